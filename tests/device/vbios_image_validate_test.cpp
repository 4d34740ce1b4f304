#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/sim_machine.h"
#include "tests/support/vbios_image_fixture.h"

namespace {

using pravik::test::CImageTestDevice;
using pravik::test::ImageBuilder;
using pravik::test::LogLines;

using Image = std::vector<std::uint8_t>;

void PutWord(Image& image, std::size_t offset, std::uint16_t value)
{
    image[offset] = static_cast<std::uint8_t>(value);
    image[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

struct ValidationCase {
    const char* name;
    std::function<Image()> image;
    std::uint32_t flags;
    bool valid;
    std::uint32_t status;
    const char* line;  // a line the check logs
};

void PrintTo(const ValidationCase& test, std::ostream* out)
{
    *out << test.name;
}

Image Built()
{
    return ImageBuilder().Build();
}

Image Changed(std::function<void(Image&)> change, bool fixChecksum = true)
{
    Image image = Built();
    change(image);
    if (fixChecksum) {
        pravik::test::FixChecksum(image);
    }
    return image;
}

class VbiosImageValidation : public testing::TestWithParam<ValidationCase> {};

// Each check on an image read from a file: its verdict, the status bit of its warning form,
// its log line, and the image size it leaves.
TEST_P(VbiosImageValidation, CheckOfTheFlags)
{
    const ValidationCase& param = GetParam();
    pravik::test::InstallImageMachine({});
    const Image image = param.image();
    pravik::test::WriteBytesFile("vanta0fe8.bin", image);
    CImageTestDevice device;
    EXPECT_EQ(device.ReadVBIOSFromFile(param.flags), param.valid);
    EXPECT_EQ(device.IsROMReadFromFile(), param.valid);
    EXPECT_EQ(device.Status(), param.status);
    EXPECT_EQ(LogLines(param.line).size(), 1u) << param.line;
    if (param.valid) {
        EXPECT_EQ(device.ImageSize(), image[2] * 512u);
    }
}

constexpr std::uint32_t kAll = CGraphicsDevice::kValidateAll;

INSTANTIATE_TEST_SUITE_P(
    Cases, VbiosImageValidation,
    testing::Values(
        ValidationCase{"Signature", [] { return Changed([](Image& i) { i[1] = 0; }); }, 0x001,
                       false, 0,
                       "(Debug) CGraphicsDevice::ValidateROM() - ROM signature incorrect = "
                       "0x55, 0x00"},
        ValidationCase{"ZebSignature", [] { return Changed([](Image& i) { i[0x31] = '8'; }); },
                       0x002, false, 0,
                       "(Debug) CGraphicsDevice::ValidateROM() - current signature : 0x20 0x38 "
                       "0x36 0x31 0x32 0x39 0x35 0x35 0x32 0x30"},
        ValidationCase{"Checksum",
                       [] { return Changed([](Image& i) { i[0x8000] = 1; }, false); }, 0x004,
                       false, 0, "(Debug) CGraphicsDevice::ValidateROM() - checksum calculated = 0x01"},
        ValidationCase{"ChecksumOverDeclaredSizeOnly",
                       [] { return Changed([](Image& i) { i[2] = 0x40; }, false); }, kAll, false,
                       0, "(Debug) CGraphicsDevice::ValidateROM() - ROM size = 32768"},
        ValidationCase{"ChecksumPasses", Built, kAll, true, 0,
                       "(Debug) CGraphicsDevice::ValidateROM() - checksum calculated = 0x00"},
        ValidationCase{"DeviceIdFails",
                       [] { return ImageBuilder().SetPciIds(0x1002, 0x6800).Build(); }, kAll,
                       false, 0,
                       "(Warning) CGraphicsDevice::ValidateROM() - PCI device ID mismatch, "
                       "hardware = 0xfe8, VBIOS = 0x6800"},
        ValidationCase{"DeviceIdWarns",
                       [] { return ImageBuilder().SetPciIds(0x1002, 0x6800).Build(); },
                       kAll | CGraphicsDevice::kWarnDeviceID, true, 0x08,
                       "(Debug) CGraphicsDevice::ValidateROM() - offset_rom_header_info expected "
                       "= 0x00000"},
        ValidationCase{"BusDevFnFails",
                       [] { return ImageBuilder().SetBusDevFnCode(0x0308).Build(); },
                       kAll | CGraphicsDevice::kValidateBusDevFn, false, 0,
                       "(Warning) CGraphicsDevice::ValidateROM() - PCI BusDevInit code mismatch, "
                       "hardware = 0x0100, VBIOS = 0x0308"},
        ValidationCase{"BusDevFnWarns",
                       [] { return ImageBuilder().SetBusDevFnCode(0x0308).Build(); },
                       kAll | CGraphicsDevice::kWarnBusDevFn, true, 0x20,
                       "(Debug) CGraphicsDevice::ValidateROM() - ROM not valid, but warning only"},
        ValidationCase{"PCIDataOutsideImage",
                       [] {
                           Image image = ImageBuilder().SetSizeBlocks(0x10).Build();
                           PutWord(image, 0x18, 0x1FFC);
                           pravik::test::FixChecksum(image);
                           return image;
                       },
                       kAll, false, 0,
                       "(Error) CGraphicsDevice::ValidateROM() - PCI data structure at 0x1ffc lies "
                       "outside the image of 8192 bytes"},
        ValidationCase{"RomHeaderOutsideImage",
                       [] {
                           Image image = ImageBuilder().SetSizeBlocks(0x10).Build();
                           PutWord(image, 0x48, 0xFFFF);
                           pravik::test::FixChecksum(image);
                           return image;
                       },
                       kAll | CGraphicsDevice::kWarnBusDevFn, false, 0,
                       "(Error) CGraphicsDevice::ValidateROM() - ROM header at 0xffff lies outside "
                       "the image of 8192 bytes"},
        ValidationCase{"NoChecks", [] { return Image(100, 0xEE); }, 0, true, 0,
                       "(Debug) CGraphicsDevice::ReadVBIOSFromFile() - reading VBIOS ROM image "
                       "from a file = vanta0fe8.bin"}),
    [](const testing::TestParamInfo<ValidationCase>& test) { return test.param.name; });

}  // namespace
