#include "tests/support/vbios_control_fixture.h"

#include <sstream>

#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/vbios_locators.h"
#include "tests/support/sim_machine.h"
#include "tests/support/vbios_image_fixture.h"

namespace pravik::test {

namespace {

// The power-state table's data table index.
constexpr std::uint8_t kWattmodeInfoTable = 15;

}  // namespace

sim::VbiosImageBuilder FamilyImageBuilder()
{
    sim::VbiosImageBuilder builder;
    builder.SetPciIds(0x1002, kRegisterTestId);
    return builder;
}

std::vector<std::uint8_t> ImageWithTable(const std::vector<std::uint8_t>& table,
                                         const sim::VbiosFirmwareInfo& firmware)
{
    sim::VbiosImageBuilder builder = FamilyImageBuilder();
    builder.SetFirmwareInfo(firmware).SetDataTable(kWattmodeInfoTable, table);
    std::vector<std::uint8_t> image = builder.Build();
    image.resize(kVBIOSImageBufferSize, 0);
    return image;
}

CRegisterTestDevice& StartWithImage(const sim::VbiosImageBuilder& builder, const TestGpu& gpu)
{
    WriteBytesFile(vbios::DefaultImageFileName(gpu.deviceId), builder.Build());
    FamilyScript().readImage = true;
    StartWithGpu(gpu);
    return static_cast<CRegisterTestDevice&>(DeviceAt());
}

sim::GpioVidPins& AddGpioVidPins(std::uint32_t output, std::uint32_t pins,
                                 const std::vector<std::uint32_t>& pinRegisters)
{
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t index : pinRegisters) {
        offsets.push_back(index * 4);
    }
    return GpuOn().AddBlock<sim::GpioVidPins>(GpuOn(),
                                              sim::GpioVidPins::Layout{output * 4, pins, offsets});
}

std::size_t TraceMark()
{
    return TraceLines().size();
}

std::vector<std::string> TraceSince(std::size_t mark, const std::string& containing)
{
    std::vector<std::string> lines;
    const std::vector<std::string> all = TraceLines();
    for (std::size_t i = mark; i < all.size(); ++i) {
        if (all[i].find(containing) != std::string::npos) {
            lines.push_back(all[i]);
        }
    }
    return lines;
}

std::vector<std::string> RegisterWritesSince(std::size_t mark)
{
    std::vector<std::string> writes;
    for (const std::string& line : TraceSince(mark, " WRITE ")) {
        const std::size_t offset = line.find("offset=");
        if (line.rfind("gpu ", 0) == 0 && offset != std::string::npos) {
            writes.push_back(line.substr(offset));
        }
    }
    return writes;
}

std::string RegisterWrite(std::uint32_t dwordIndex, std::uint32_t value)
{
    std::ostringstream text;
    text << std::uppercase << std::hex << "offset=0x" << dwordIndex * 4 << " value=0x" << value;
    return text.str();
}

}  // namespace pravik::test
