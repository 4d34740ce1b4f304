#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/base/settings.h"
#include "pravik/platform/sim/vbios/vbios_image_description.h"
#include "tests/support/sim_machine.h"
#include "tests/support/vbios_image_fixture.h"

namespace {

using pravik::test::CImageTestDevice;
using pravik::test::ImageBuilder;
using pravik::test::ImageMachine;
using pravik::test::InstallImageMachine;
using pravik::test::LogLines;
using pravik::test::WriteBytesFile;

constexpr std::uint32_t kFullChecks = CGraphicsDevice::kValidateAll;
const char* const kDefaultFile = "vanta0fe8.bin";

// The status lines of ReadROM's attempts, in order.
std::vector<std::string> Attempts()
{
    return LogLines("CGraphicsDevice::ReadROM() - reading VBIOS ROM image");
}

std::string Attempt(const std::string& how, int status)
{
    return "(Debug) CGraphicsDevice::ReadROM() - reading VBIOS ROM image " + how +
           ", status = " + std::to_string(status);
}

// An image larger than 64 KB whose first byte past 64 KB is the given one.
std::vector<std::uint8_t> ImageWithTailByte(std::uint8_t sizeBlocks, std::uint8_t tail)
{
    std::vector<std::uint8_t> image = ImageBuilder().SetSizeBlocks(sizeBlocks).Build();
    image[0x10000] = tail;
    pravik::test::FixChecksum(image);
    return image;
}

TEST(VbiosImageSources, FileImageIsTakenFirstAndReadOnce)
{
    InstallImageMachine({});
    WriteBytesFile(kDefaultFile, ImageBuilder().Build());
    CImageTestDevice device;
    EXPECT_TRUE(device.ReadROM(CGraphicsDevice::kROMSourceAll, kFullChecks));
    EXPECT_TRUE(device.IsROMReadFromFile());
    EXPECT_EQ(Attempts(), (std::vector<std::string>{Attempt("from a file", 1)}));
    EXPECT_EQ(LogLines("reading VBIOS ROM image from a file = vanta0fe8.bin").size(), 1u);
    EXPECT_EQ(LogLines("ROM size = 65536").size(), 1u) << "byte 2 is 0x80";
    EXPECT_EQ(LogLines("(Debug) (DBG) ROM - 0x").size(), 4u) << "64 bytes, 16 to a line";

    EXPECT_TRUE(device.ReadROM(CGraphicsDevice::kROMSourceAll, kFullChecks));
    EXPECT_TRUE(device.IsROMImageAvailable());
    EXPECT_EQ(Attempts().size(), 1u) << "a valid image is not read again";
    EXPECT_EQ(device.GetROMSize(), 65536u);
    EXPECT_NE(device.GetVBIOSImage(), nullptr);
}

// File, C000 shadow, ROM device: the ROM device's image is the first that passes, so the
// ACPI sources are not asked.
TEST(VbiosImageSources, SourcesAreTriedInOrderUntilOnePasses)
{
    std::vector<std::uint8_t> broken = ImageBuilder().Build();
    broken[0x40] ^= 1;
    ImageMachine machine;
    machine.shadow = broken;
    machine.expansionRom = ImageBuilder().Build();
    InstallImageMachine(machine);
    CImageTestDevice device;
    EXPECT_TRUE(device.IsROMImageAvailable());
    EXPECT_EQ(Attempts(), (std::vector<std::string>{Attempt("from a file", 0),
                                                    Attempt("from C000 shadow adrea", 0),
                                                    Attempt("from ROM device", 1)}));
    EXPECT_EQ(LogLines("(Error) CGraphicsDevice::ValidateROM() - checksum failed").size(), 1u);
    EXPECT_FALSE(device.IsROMReadFromFile());
}

TEST(VbiosImageSources, WithoutAnyImageEverySourceFailsAndTheAnswerIsKept)
{
    InstallImageMachine({});
    CImageTestDevice device;
    EXPECT_FALSE(device.IsROMImageAvailable());
    EXPECT_EQ(Attempts(), (std::vector<std::string>{
                              Attempt("from a file", 0), Attempt("from C000 shadow adrea", 0),
                              Attempt("from ROM device", 0), Attempt("using QXNM method", 0),
                              Attempt("from VFCT", 0)}));
    EXPECT_EQ(LogLines("(Warning) CGraphicsDevice::ReadVBIOSFromROM() - method not defined.").size(),
              1u);
    EXPECT_EQ(LogLines("(Debug) CGraphicsDevice::ReadVBIOSFromQXNM() - QXNM : ROM images = 0").size(),
              1u);
    EXPECT_EQ(LogLines("(Debug) CGraphicsDevice::ReadROM() - ROM read status = 0").size(), 1u);
    EXPECT_EQ(
        LogLines("(Error) Cannot obtain VBIOS ROM image. Device not available.").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) (DBG) ROM - 0x").size(), 6u * 4u)
        << "the head after each attempt and once more at the end";

    WriteBytesFile(kDefaultFile, ImageBuilder().Build());
    EXPECT_FALSE(device.IsROMImageAvailable()) << "its single attempt is remembered";
    EXPECT_EQ(device.GetVBIOSImage(), nullptr);
    EXPECT_EQ(device.GetROMSize(), 0u);
    EXPECT_EQ(LogLines("(Debug) == Read ROM ==").size(), 1u);
    EXPECT_TRUE(device.ReadROM(CGraphicsDevice::kROMSourceFile, kFullChecks))
        << "ReadROM itself tries again";
}

TEST(VbiosImageSources, NoSourceReadsNothingUnlessFileReadingIsConfigured)
{
    InstallImageMachine({});
    WriteBytesFile(kDefaultFile, ImageBuilder().Build());
    CImageTestDevice device;
    EXPECT_FALSE(device.ReadROM(0, kFullChecks));
    EXPECT_TRUE(Attempts().empty());

    pravik::SetConfigurationFlags(pravik::kConfigReadVBIOSFromFile);
    EXPECT_TRUE(device.ReadROM(0, kFullChecks));
    EXPECT_EQ(Attempts(), (std::vector<std::string>{Attempt("from a file", 1)}));
}

TEST(VbiosImageSources, ConfiguredFileNameIsCutTo255Characters)
{
    InstallImageMachine({});
    const std::string name(255, 'v');
    WriteBytesFile(name, ImageBuilder().Build());
    pravik::SetVBIOSImageFileName(name + "-more");
    CImageTestDevice device;
    EXPECT_TRUE(device.ReadVBIOSFromFile(kFullChecks));
    EXPECT_EQ(LogLines("reading VBIOS ROM image from a file = "),
              (std::vector<std::string>{"(Debug) CGraphicsDevice::ReadVBIOSFromFile() - reading "
                                        "VBIOS ROM image from a file = " +
                                        name}));
}

// Only the first 64 KB of a file are read; the checksum covers what byte 2 declares, and the
// declared bytes past the file's 64 KB are zero, not what an earlier source left.
TEST(VbiosImageSources, FileFillsOnlyTheFirst64KBOfTheBuffer)
{
    ImageMachine machine;
    machine.expansionRom = ImageWithTailByte(0xFF, 0x5A);
    (*machine.expansionRom)[0] = 0;  // the ROM device's image fails, its tail stays behind
    InstallImageMachine(machine);
    CImageTestDevice device;
    EXPECT_FALSE(device.ReadVBIOSFromROM(kFullChecks));

    std::vector<std::uint8_t> image = ImageWithTailByte(0x89, 0);  // 70,144 bytes declared
    image.resize(70000);
    WriteBytesFile(kDefaultFile, image);
    EXPECT_TRUE(device.ReadVBIOSFromFile(kFullChecks));
    EXPECT_EQ(device.ImageSize(), 0x89u * 512u);

    image = ImageWithTailByte(0x89, 0x11);
    image.resize(70000);
    WriteBytesFile("tail.bin", image);
    pravik::SetVBIOSImageFileName("tail.bin");
    EXPECT_FALSE(device.ReadVBIOSFromFile(kFullChecks)) << "bytes past 64 KB are not read";
    EXPECT_EQ(LogLines("(Debug) CGraphicsDevice::ValidateROM() - ROM size = 70144").size(), 2u);
}

// The ROM device and the file are read with the device-id check as a warning.
TEST(VbiosImageSources, DeviceIdMismatchOnlyWarnsForTheROMDevice)
{
    ImageMachine machine;
    machine.shadow = ImageBuilder().SetPciIds(0x1002, 0x6801).Build();
    machine.expansionRom = machine.shadow;
    InstallImageMachine(machine);
    CImageTestDevice device;
    EXPECT_TRUE(device.ReadROM(CGraphicsDevice::kROMSourceAll, kFullChecks));
    EXPECT_EQ(Attempts(), (std::vector<std::string>{Attempt("from a file", 0),
                                                    Attempt("from C000 shadow adrea", 0),
                                                    Attempt("from ROM device", 1)}));
    EXPECT_EQ(LogLines("(Warning) CGraphicsDevice::ValidateROM() - PCI device ID mismatch, "
                       "hardware = 0xfe8, VBIOS = 0x6801")
                  .size(),
              2u);
    EXPECT_EQ(device.Status(), 0x08u);
}

struct ShadowCase {
    const char* name;
    std::uint32_t otherDisplays;
    std::uint16_t busDevFnCode;
    bool accepted;
    std::uint32_t status;
    const char* line;
};

void PrintTo(const ShadowCase& test, std::ostream* out)
{
    *out << test.name;
}

class VbiosImageShadow : public testing::TestWithParam<ShadowCase> {};

// With several display devices the shadow copy must be this device's; with one a copy built
// for another location is taken with a warning.
TEST_P(VbiosImageShadow, BusDevFnCodeOfTheCopy)
{
    const ShadowCase& param = GetParam();
    ImageMachine machine;
    machine.shadow = ImageBuilder().SetBusDevFnCode(param.busDevFnCode).Build();
    machine.otherDisplays = param.otherDisplays;
    InstallImageMachine(machine);
    CImageTestDevice device;
    EXPECT_EQ(device.ReadVBIOSFromC000(kFullChecks | CGraphicsDevice::kImageFromMemory),
              param.accepted);
    EXPECT_EQ(device.Status(), param.status);
    EXPECT_EQ(LogLines(param.line).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VbiosImageShadow,
    testing::Values(
        ShadowCase{"TwoDevicesOtherCode", 1, 0x0200, false, 0,
                   "(Debug) CGraphicsDevice::ValidateROM() - ROM not valid, validation failed."},
        ShadowCase{"OneDeviceOtherCode", 0, 0x0200, true, 0x20,
                   "(Debug) CGraphicsDevice::ValidateROM() - ROM not valid, but warning only"},
        ShadowCase{"OneDeviceFlags", 0, 0x0100, true, 0,
                   "(Debug) CGraphicsDevice::ReadVBIOSFromC000() - no of VGA devices detected = "
                   "1, validate_flags = 0x90f"},
        ShadowCase{"TwoDevicesOwnCode", 1, 0x0100, true, 0,
                   "(Debug) CGraphicsDevice::ReadVBIOSFromC000() - getting ROM from shadowed "
                   "copy at c000:0000"}),
    [](const testing::TestParamInfo<ShadowCase>& test) { return test.param.name; });

TEST(VbiosImageSources, ReferenceClockComesFromTheFirmwareInformation)
{
    InstallImageMachine({});
    pravik::sim::VbiosFirmwareInfo info;
    info.referenceClock = 10000;
    WriteBytesFile(kDefaultFile, ImageBuilder().SetFirmwareInfo(info).Build());
    CImageTestDevice device;
    EXPECT_TRUE(device.Initialize());
    EXPECT_EQ(device.GetReferenceClock(), 10000u);
    EXPECT_EQ(LogLines("(Debug) Reference Clock = 10000").size(), 1u);
}

TEST(VbiosImageSources, ZeroReferenceClockBecomes27MHz)
{
    InstallImageMachine({});
    pravik::sim::VbiosFirmwareInfo info;
    info.referenceClock = 0;
    WriteBytesFile(kDefaultFile, ImageBuilder().SetFirmwareInfo(info).Build());
    CImageTestDevice device;
    EXPECT_TRUE(device.Initialize());
    EXPECT_EQ(device.GetReferenceClock(), 2700u);
    EXPECT_EQ(LogLines("(Error) cannot obtain reference clock frequency. Assuming XTAL = 27Mhz "
                       "and this may be incorrect.")
                  .size(),
              1u);
}

TEST(VbiosImageSources, InitializationFailsWithoutAnImage)
{
    InstallImageMachine({});
    CImageTestDevice device;
    EXPECT_FALSE(device.Initialize());
    EXPECT_EQ(LogLines("(Error) cannot obtain VBIOS ROM image. Device not available.").size(), 1u);
}

}  // namespace

namespace {

// The firmware's VFCT with an image for each location; the test device is at 1:0.0.
nlohmann::json VfctMachine(const std::vector<nlohmann::json>& records)
{
    return {{"vfct", records}};
}

nlohmann::json VfctRecord(int bus, int device, int function)
{
    return {{"bus", bus},
            {"device", device},
            {"function", function},
            {"vendor_id", "0x1002"},
            {"device_id", "0x0FE8"},
            {"vbios", {{"vendorId", "0x1002"}, {"deviceId", "0x0FE8"}}}};
}

TEST(VbiosImageSources, VfctImageIsTheRecordOfTheDevicesOwnLocation)
{
    nlohmann::json other = VfctRecord(2, 0, 0);
    other["vbios"]["strings"] = {{"partNumber", "OTHER-BOARD"}};
    ImageMachine machine;
    machine.acpi = VfctMachine({other, VfctRecord(1, 0, 0)});
    InstallImageMachine(machine);
    CImageTestDevice device;
    EXPECT_TRUE(device.ReadROM(CGraphicsDevice::kROMSourceVFCT, kFullChecks));
    EXPECT_EQ(Attempts(), (std::vector<std::string>{Attempt("from VFCT", 1)}));
    EXPECT_EQ(device.GetROMSize(), 65536u);
    const std::vector<std::uint8_t> expected =
        pravik::sim::BuildVbiosImage(VfctRecord(1, 0, 0)["vbios"]);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), device.GetVBIOSImage()))
        << "the second record's image, not the first";
    EXPECT_EQ(
        LogLines("CEnvironmentWin32::GetRomImagefromACPIVFCT() - image of 65536 bytes").size(), 1u);
}

struct VfctCase {
    const char* name;
    nlohmann::json acpi;  // null: no ACPI at all
    const char* line;
};

void PrintTo(const VfctCase& test, std::ostream* out)
{
    *out << test.name;
}

class VbiosImageVfct : public testing::TestWithParam<VfctCase> {};

TEST_P(VbiosImageVfct, WithoutAUsableRecordTheSourceFails)
{
    ImageMachine machine;
    if (!GetParam().acpi.is_null()) {
        machine.acpi = GetParam().acpi;
    }
    InstallImageMachine(machine);
    CImageTestDevice device;
    EXPECT_FALSE(device.ReadROM(CGraphicsDevice::kROMSourceVFCT, kFullChecks));
    EXPECT_EQ(Attempts(), (std::vector<std::string>{Attempt("from VFCT", 0)}));
    if (GetParam().line[0] != '\0') {
        EXPECT_EQ(LogLines(GetParam().line).size(), 1u) << GetParam().line;
    } else {
        EXPECT_EQ(LogLines("GetRomImagefromACPIVFCT").size(), 0u) << "no table: no message";
    }
    EXPECT_EQ(device.GetVBIOSImage(), nullptr);
}

nlohmann::json WithLength(nlohmann::json record, std::uint32_t length)
{
    record["length"] = length;
    return record;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VbiosImageVfct,
    testing::Values(
        VfctCase{"NoAcpi", nullptr,
                 "(Error) CEnvironmentWin32::GetRomImagefromACPIVFCT() - Valid XSDT/RSDT Address "
                 "Not Found."},
        VfctCase{"NoVfctTable", nlohmann::json::object(), ""},
        VfctCase{"OnlyAnotherFunctionsImage", VfctMachine({VfctRecord(1, 0, 1)}),
                 "(Debug) CEnvironmentWin32::GetRomImagefromACPIVFCT() - no image for bus 0x1, "
                 "device 0x0, "
                 "function 0x0"},
        VfctCase{"ImageLengthPastTheTable", VfctMachine({WithLength(VfctRecord(1, 0, 0), 65537)}),
                 "(Error) CEnvironmentWin32::GetRomImagefromACPIVFCT() - the image of 65537 bytes "
                 "at 0x4C runs "
                 "past the table of 65640 bytes"},
        VfctCase{"EarlierRecordPastTheTable",
                 VfctMachine({WithLength(VfctRecord(2, 0, 0), 0xFFFFFFF0), VfctRecord(1, 0, 0)}),
                 "(Error) CEnvironmentWin32::GetRomImagefromACPIVFCT() - the image of 4294967280 "
                 "bytes at 0x4C"}),
    [](const testing::TestParamInfo<VfctCase>& param) { return std::string(param.param.name); });

}  // namespace
