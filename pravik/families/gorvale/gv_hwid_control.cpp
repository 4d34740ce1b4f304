/*
 * Counts the active compute units by stepping a select register through the shader arrays and
 * reading two inactive-unit masks for each. The stream processor count and the configuration text
 * both derive from that count, so a failed count fails them too. The walk borrows a register
 * shared with the rest of the device, so it saves the value first and puts it back last.
 */
#include "pravik/families/gorvale/gv_hwid_control.h"

#include <bit>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kIndexSelect = 0x200B;
constexpr std::uint32_t kKeptSelectBits = 0x1F000000;
constexpr std::uint32_t kSelectByIndex = 1u << 30;
constexpr unsigned kEngineShift = 16;
constexpr unsigned kArrayShift = 8;
constexpr std::uint32_t kShaderArrays = 2;
constexpr std::uint32_t kInactiveMasks[] = {0x2270, 0x226F};
constexpr unsigned kInactiveShift = 16;
constexpr std::uint32_t kStreamProcessorsPerCU = 64;
constexpr std::uint32_t kHardwareIdWord = 0x17D8;

}  // namespace

std::uint32_t CGVHWIDControl::ArraySelectRegister() const
{
    return kIndexSelect;
}

std::uint32_t CGVHWIDControl::ShaderEngineCount()
{
    return pravik::IsOstrelDevice(m_pDevice) ? 1 : 2;
}

bool CGVHWIDControl::GetCUCount(std::uint32_t* count)
{
    const std::uint32_t engines = ShaderEngineCount();
    const std::uint32_t select = ArraySelectRegister();
    const std::uint32_t saved = m_pDevice->MMRegRead32(select);
    std::uint32_t active = 0;
    for (std::uint32_t engine = 0; engine < engines; ++engine) {
        for (std::uint32_t array = 0; array < kShaderArrays; ++array) {
            // Index selection replaces the old engine and array, while bits 24 to 28 of the saved
            // value are carried over. Engine 1, array 1 adds 0x10100.
            m_pDevice->MMRegWrite32(select, (saved & kKeptSelectBits) | kSelectByIndex |
                                                (engine << kEngineShift) | (array << kArrayShift));
            // A unit is out if either mask marks it, hence the OR before the upper half is taken.
            const std::uint32_t inactive = (m_pDevice->MMRegRead32(kInactiveMasks[0]) |
                                            m_pDevice->MMRegRead32(kInactiveMasks[1])) >>
                                           kInactiveShift;
            // Inverting turns inactive bits into active ones, and the 16-bit mask drops the ones
            // that inversion sets above them: inactive 0xFF00 counts 8.
            active += static_cast<std::uint32_t>(std::popcount(~inactive & 0xFFFFu));
        }
    }
    m_pDevice->MMRegWrite32(select, saved);
    *count = active;
    return true;
}

bool CGVHWIDControl::GetStreamProcessorCount(std::uint32_t* count)
{
    std::uint32_t units = 0;
    if (!GetCUCount(&units)) {
        Error() << ClassName() << "::GetStreamProcessorCount - failed to determine CU count"
                << std::endl;
        return false;
    }
    *count = units * kStreamProcessorsPerCU;
    return true;
}

bool CGVHWIDControl::GetCUConfig(char* text, std::uint32_t size)
{
    std::uint32_t units = 0;
    if (!GetCUCount(&units)) {
        Error() << ClassName() << "::GetCUConfig - failed to determine CU count" << std::endl;
        return false;
    }
    return CopyWholeText(std::to_string(units) + " Active CUs", text, size);
}

bool CGVHWIDControl::GetHWConfigRegister(std::uint32_t* value)
{
    // Other devices are refused before the register is read, and the output keeps its old value.
    if (!pravik::IsZibenDevice(m_pDevice)) {
        return false;
    }
    *value = m_pDevice->MMRegRead32(kHardwareIdWord);
    return true;
}
