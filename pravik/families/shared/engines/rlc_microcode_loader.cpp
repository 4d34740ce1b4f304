#include "pravik/families/shared/engines/rlc_microcode_loader.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/graphics_device.h"
#include "pravik/hwaccess/environment/environment.h"

namespace pravik::rlc {

namespace {

constexpr std::uint32_t kRun = 0x1;
constexpr std::uint32_t kClockSet = (1u << 19) | (1u << 20);

}  // namespace

std::vector<std::uint32_t> BuildImage(const BuiltInImage& layout)
{
    std::vector<std::uint32_t> words(layout.count);
    for (std::uint32_t i = 0; i < layout.programWords && i < layout.count; ++i) {
        words[i] = layout.tag | ((i * layout.step) & 0xFFFFFFu);
    }
    return words;
}

std::optional<Mismatch> WriteImage(CGraphicsDevice& device, const Registers& rlc,
                                   std::span<const std::uint32_t> image, std::uint32_t* clocks)
{
    const auto wait = [&rlc] {
        if (rlc.resetWait != 0) {
            pravik::toolroot::Environment()->MicroSecondDelay(rlc.resetWait);
        }
    };
    device.MMRegWrite32(rlc.reset, device.MMRegRead32(rlc.reset) | rlc.resetBit);
    wait();
    device.MMRegWrite32(rlc.reset, device.MMRegRead32(rlc.reset) & ~rlc.resetBit);
    wait();
    device.MMRegRead32(rlc.reset);
    device.MMRegWrite32(rlc.control, 0);
    *clocks = device.MMRegRead32(rlc.clock) & ~rlc.clockClear;
    device.MMRegWrite32(rlc.clock, *clocks);
    for (const std::uint32_t reg : rlc.cleared) {
        device.MMRegWrite32(reg, 0);
    }
    for (const std::uint32_t word : image) {
        device.MMRegWrite32(rlc.data, word);
    }
    for (std::uint32_t i = 0; i < image.size(); ++i) {
        device.MMRegWrite32(rlc.address, i);
        const std::uint32_t read = device.MMRegRead32(rlc.data);
        if (read != image[i]) {
            return Mismatch{i, read};
        }
    }
    return std::nullopt;
}

void Start(CGraphicsDevice& device, const Registers& rlc, std::uint32_t clocks)
{
    device.MMRegWrite32(rlc.control, kRun);
    device.MMRegWrite32(rlc.clock, clocks | kClockSet);
    if (rlc.status == 0) {
        return;
    }
    Debug() << "CG_RLC_GFX_STATUS = 0x" << std::hex << device.MMRegRead32(rlc.status) << std::endl;
    device.MMRegWrite32(rlc.status, 0);
}

bool Load(CGraphicsDevice& device, const Registers& rlc,
          const std::function<std::span<const std::uint32_t>()>& image, bool force)
{
    if ((device.MMRegRead32(rlc.control) & kRun) != 0) {
        device.MMRegWrite32(rlc.clock, device.MMRegRead32(rlc.clock) | kClockSet);
        if (!force) {
            return true;
        }
    }
    const std::span<const std::uint32_t> words = image();
    if (words.empty()) {
        return false;
    }
    std::uint32_t clocks = 0;
    if (WriteImage(device, rlc, words, &clocks)) {
        Debug() << "RLC load error!" << std::endl;
        return false;
    }
    Start(device, rlc, clocks);
    return true;
}

}  // namespace pravik::rlc
