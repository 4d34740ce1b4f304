#include "tests/support/vbios_image_fixture.h"

#include <fstream>
#include <iterator>
#include <numeric>

#include <nlohmann/json.hpp>

#include "pravik/base/device_access.h"
#include "pravik/frame/tool.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

namespace {

constexpr std::uint32_t kShadowAddress = 0xC0000;
constexpr std::uint32_t kExpansionRomRegister = 0x30;
constexpr std::uint32_t kExpansionRomEnable = 0x1;
constexpr std::uint32_t kExpansionRomAddressMask = 0xFFFFF800;
constexpr std::uint32_t kExpansionRomSize = 0x20000;
constexpr std::uint32_t kShadowSize = 0x10000;

std::string HexBytes(const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

nlohmann::json Region(const char* name, std::uint32_t base, std::uint32_t size,
                      const std::vector<std::uint8_t>& bytes)
{
    return {{"name", name},
            {"base", base},
            {"size", size},
            {"params", {{"bytes", {{"0", HexBytes(bytes)}}}}}};
}

}  // namespace

void InstallImageMachine(const ImageMachine& machine)
{
    sim::PciFunctionBuilder display = sim::DisplayFunction(1, 0, 0, 0x1002, kImageDeviceId);
    display.Bar(0, "mem32", kImageRegisterBase, 0x1000000).Dword(0x04, kInitialCommand);
    if (machine.expansionRom) {
        display.Dword(kExpansionRomRegister, kExpansionRomBase | kExpansionRomEnable);
    }
    std::vector<sim::PciFunctionBuilder> functions{display};
    for (std::uint32_t i = 0; i < machine.otherDisplays; ++i) {
        functions.push_back(sim::DisplayFunction(static_cast<std::uint8_t>(2 + i), 0, 0, 0x1234,
                                                 0x1111));
    }
    nlohmann::json description = sim::MachineWithFunctions(functions);
    description["memory"] = nlohmann::json::array();
    if (machine.shadow) {
        description["memory"].push_back(
            Region("shadow", kShadowAddress, kShadowSize, *machine.shadow));
    }
    if (machine.expansionRom) {
        description["memory"].push_back(
            Region("expansion rom", kExpansionRomBase, kExpansionRomSize, *machine.expansionRom));
    }
    if (machine.acpi) {
        description["acpi"] = *machine.acpi;
    }
    InstallTestMachine(description);
    CTool::Instance().EnumerateDevices();
}

CImageTestDevice::CImageTestDevice()
    : CGraphicsDevice(1, 0, kImageRegisterBase, 0xD0000000, 0)
{
}

bool CImageTestDevice::Initialize()
{
    CTool::Instance().SetActiveDevice(this);
    return ReadImageAndReferenceClock();
}

bool CImageTestDevice::PostASICIfNeeded()
{
    return PostVBIOS();
}

bool CImageTestDevice::ReadVBIOSFromROM(std::uint32_t flags)
{
    const std::uint32_t rom = ReadPCIReg32(kExpansionRomRegister);
    if ((rom & kExpansionRomEnable) == 0) {
        return CGraphicsDevice::ReadVBIOSFromROM(flags);
    }
    if (!Access().ReadPhysicalMemory(rom & kExpansionRomAddressMask, 0, kExpansionRomSize,
                                     m_VBIOSImage.data(), 0)) {
        return false;
    }
    return ValidateROM(flags);
}

sim::VbiosImageBuilder ImageBuilder()
{
    sim::VbiosImageBuilder builder;
    builder.SetPciIds(0x1002, kImageDeviceId);
    return builder;
}

void FixChecksum(std::vector<std::uint8_t>& image)
{
    image[0x21] = 0;
    const std::size_t declared = std::min<std::size_t>(image[2] * 512u, image.size());
    const unsigned sum = std::accumulate(image.begin(), image.begin() + static_cast<long>(declared), 0u);
    image[0x21] = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

void WriteBytesFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytesFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace pravik::test
