// The device, video BIOS and clock exports on a simulated Tamsel board: its identity, its image
// from each source the caller names (the expansion ROM, the shadow copy at 0xC0000, the ACPI
// video-ROM method and the image file set by the caller), the dump, the board's texts from the
// image and the base clock control over the image's firmware information.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "pravik/families/tamsel/tamsel_clock_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/vbios/vbios_image_description.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

constexpr std::uint16_t kBoardId = 0x6898;
// Preset for output values, so that a test can tell a call that wrote nothing from one that wrote
// zero.
constexpr std::uint32_t kUntouchedValue = 0xCAFEF00D;
constexpr std::uint32_t kImageBytes = 0x10000;

// A 64 KB image of the board's device whose product name says where it lies.
nlohmann::json ImageNamed(const std::string& productName, std::uint16_t deviceId = kBoardId)
{
    nlohmann::json image = TamselBoard::Image(deviceId);
    // Expansion ROM sizes count in blocks of 512 bytes: 128 * 512 is 0x10000, the same as
    // kImageBytes.
    image["sizeBlocks"] = 128u;
    image["firmwareInfo"]["defaultEngineClock"] = 50000u;
    image["firmwareInfo"]["defaultMemoryClock"] = 80000u;
    image["strings"] = {
        {"partNumber", "11C69801-100"}, {"asicType", "ORLIN"}, {"productName", productName}};
    return image;
}

std::vector<std::uint8_t> ImageBytes(const nlohmann::json& image)
{
    // The export hands out a full 64 KB, so a shorter built image is filled up with 0xFF before
    // the two are compared.
    std::vector<std::uint8_t> bytes = sim::BuildVbiosImage(image);
    bytes.resize(kImageBytes, 0xFF);
    return bytes;
}

std::vector<std::uint8_t> FileBytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The images of the sources besides the expansion ROM; none: the source has none.
struct Sources {
    std::optional<nlohmann::json> shadow;
    std::optional<nlohmann::json> method;
    nlohmann::json rom = ImageNamed("from the ROM");
};

// A source left empty is not put into the machine at all: no memory at 0xC0000, or no ACPI entry
// for the method. The device then has to do with the expansion ROM, which this board has in every
// test.
DeviceHandle StartSourcesBoard(const Sources& sources)
{
    TamselBoard board(kBoardId);
    board.image = sources.rom;
    nlohmann::json machine = board.Machine();
    if (sources.shadow) {
        machine["memory"].push_back({{"name", "shadow"},
                                     {"base", "0xC0000"},
                                     {"size", "0x10000"},
                                     {"model", "vbios_image"},
                                     {"params", {{"image", *sources.shadow}}}});
    }
    if (sources.method) {
        machine["acpi"] = {{"qxnm", {{{"vbios", *sources.method}}}}};
    }
    return StartMachine(machine);
}

// What PRAVIK_RetrieveVBIOSImage gave: its result, the bytes and the count written.
struct Retrieved {
    ExportResult result;
    // Sixteen bytes longer than an image and filled with 0x5A. The full length is passed to the
    // export, so it is free to write past 64 KB, and a test can see whether it did.
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kImageBytes + 16, 0x5A);
    std::uint32_t written = kUntouchedValue;
};

Retrieved Retrieve(DeviceHandle handle, std::uint32_t source)
{
    Retrieved retrieved{};
    retrieved.result = PRAVIK_RetrieveVBIOSImage(handle, retrieved.bytes.data(),
                                                 static_cast<std::uint32_t>(retrieved.bytes.size()),
                                                 &retrieved.written, source);
    return retrieved;
}

std::vector<std::uint8_t> First64KB(const Retrieved& retrieved)
{
    return {retrieved.bytes.begin(), retrieved.bytes.begin() + kImageBytes};
}

TEST(TamselImageExports, EachSourceGivesItsOwnImage)
{
    Sources sources;
    sources.shadow = ImageNamed("from the shadow copy");
    sources.method = ImageNamed("from the video-ROM method");
    const DeviceHandle handle = StartSourcesBoard(sources);
    ASSERT_NE(handle, 0u);
    const nlohmann::json file = ImageNamed("from the caller's file");
    const std::vector<std::uint8_t> fileBytes = ImageBytes(file);
    WriteFile("board.rom", std::string(fileBytes.begin(), fileBytes.end()));
    ASSERT_EQ(PRAVIK_SetVBIOSImageFilename("board.rom"), PRAVIK_RESULT_OK);

    // The device took the shadow copy, the first source that holds a valid image.
    const struct {
        // The source numbers as the cases show them: 0 is the image the device holds now, 1 the
        // caller's file, 2 the shadow copy, 3 the expansion ROM and 4 the ACPI method.
        std::uint32_t source;
        nlohmann::json image;
    } cases[] = {{0, *sources.shadow}, {3, sources.rom},     {0, sources.rom},
                 {2, *sources.shadow}, {4, *sources.method}, {1, file}};
    // The cases share one device and their order matters. Reading source 3 also makes the ROM's
    // image the device's current one, so source 0 gives the shadow copy in the first case but the
    // ROM's image in the third.
    for (const auto& test : cases) {
        const Retrieved retrieved = Retrieve(handle, test.source);
        EXPECT_EQ(retrieved.result, PRAVIK_RESULT_OK) << test.source;
        EXPECT_EQ(retrieved.written, kImageBytes);
        EXPECT_EQ(First64KB(retrieved), ImageBytes(test.image))
            << test.image["strings"]["productName"];
        EXPECT_EQ(retrieved.bytes[kImageBytes], 0x5A) << "64 KB and no more";
    }
    EXPECT_THAT(LogLines("PRAVIK_RetrieveVBIOSImage"), IsEmpty());
}

TEST(TamselImageExports, AFailedSourceIsReportedAndTheUsualSourcesReadAgain)
{
    const DeviceHandle handle = StartSourcesBoard(Sources{});
    ASSERT_NE(handle, 0u);
    // The board has only its expansion ROM and the test sets no image file, so none of these three
    // sources has an image. The failure must leave both the count and the buffer as the caller
    // preset them.
    for (std::uint32_t source : {1u, 2u, 4u}) {
        const Retrieved failed = Retrieve(handle, source);
        EXPECT_EQ(failed.result, PRAVIK_RESULT_FAILED) << source;
        EXPECT_EQ(failed.written, kUntouchedValue);
        EXPECT_EQ(failed.bytes, Retrieved{}.bytes) << "nothing written";
    }
    EXPECT_THAT(LogLines("PRAVIK_RetrieveVBIOSImage"),
                ElementsAre("(Error) PRAVIK_RetrieveVBIOSImage - failed to read VBIOS image from a "
                            "file",
                            "(Error) PRAVIK_RetrieveVBIOSImage - failed to read VBIOS image from "
                            "C0000 shadow area.",
                            "(Error) PRAVIK_RetrieveVBIOSImage - failed to read VBIOS image using "
                            "QXNM method."));
    // The usual sources found the ROM's image again each time.
    const Retrieved current = Retrieve(handle, 0);
    EXPECT_EQ(current.result, PRAVIK_RESULT_OK);
    EXPECT_EQ(First64KB(current), ImageBytes(Sources{}.rom));
}

TEST(TamselImageExports, ASmallBufferAndAnUnknownSourceAreRefused)
{
    const DeviceHandle handle = StartSourcesBoard(Sources{});
    ASSERT_NE(handle, 0u);
    // Exactly 64 KB, the smallest size the export accepts; the first call states one byte less,
    // 0xFFFF, and is refused although the buffer itself is large enough.
    std::vector<std::uint8_t> buffer(kImageBytes, 0x5A);
    std::uint32_t written = kUntouchedValue;
    EXPECT_EQ(PRAVIK_RetrieveVBIOSImage(handle, buffer.data(), 0xFFFF, &written, 0),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_RetrieveVBIOSImage(handle, buffer.data(), kImageBytes, &written, 5),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_RetrieveVBIOSImage(0, buffer.data(), kImageBytes, &written, 0),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(written, kUntouchedValue);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(kImageBytes, 0x5A));
    // Two lines for three refused calls: the call with handle 0 fails without a log line under the
    // export's name.
    EXPECT_THAT(LogLines("PRAVIK_RetrieveVBIOSImage"),
                ElementsAre("(Error) PRAVIK_RetrieveVBIOSImage - buffer size for VBIOS image too "
                            "small = 0xffff",
                            "(Error) PRAVIK_RetrieveVBIOSImage - vbios_source not supported = 5"));
}

TEST(TamselImageExports, TheStatusReportsAnImageOfAnotherDeviceButNotOfAnotherLocation)
{
    Sources sources;
    sources.shadow = ImageNamed("at another location");
    (*sources.shadow)["busDevFn"] = "0x0200";
    // 0x6899 instead of 0x6898. This image does not count at the start, because the device takes
    // the shadow copy first; it matters once source 3 is read below.
    sources.rom = ImageNamed("of another device", kBoardId + 1);
    const DeviceHandle handle = StartSourcesBoard(sources);
    ASSERT_NE(handle, 0u);
    std::uint32_t status = kUntouchedValue;
    EXPECT_EQ(PRAVIK_GetDeviceInitializationStatus(handle, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u) << "the only display device's shadow copy is taken with a warning";

    // Reading the ROM makes it the current image and so changes the status, which is why the
    // status is read once before this call and once after it.
    EXPECT_EQ(Retrieve(handle, 3).result, PRAVIK_RESULT_OK) << "the ROM's id only warns";
    EXPECT_EQ(PRAVIK_GetDeviceInitializationStatus(handle, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0x8u);
    // The log shows the device's full status, the export only a part of it. The shadow copy's
    // location sets 0x20, which the caller sees as 0. The ROM's device id then adds 0x8: the log
    // has 0x28 and the caller gets 0x8.
    EXPECT_THAT(LogLines("GetInitializationStatus()"),
                ElementsAre("(Debug) GetInitializationStatus() = 0x20",
                            "(Debug) GetInitializationStatus() = 0x28"));
}

TEST(TamselImageExports, AnEmptyNameDumpsTheImageToTheDevicesDefaultFile)
{
    const DeviceHandle handle = StartSourcesBoard(Sources{});
    ASSERT_NE(handle, 0u);
    // The buffer goes both ways: an empty string asks for the default name, and the export writes
    // the name it used back into it. That name holds the device id in hexadecimal and needs 14
    // bytes with its end.
    char name[32] = "";
    EXPECT_EQ(PRAVIK_DumpVBIOSImage(handle, name, sizeof name), PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "vanta6898.bin");
    EXPECT_EQ(FileBytes("vanta6898.bin"), ImageBytes(Sources{}.rom));
}

TEST(TamselIdentityExports, TheBoardsTextsAndItsIdentificationComeFromTheImage)
{
    const DeviceHandle handle = StartSourcesBoard(Sources{});
    ASSERT_NE(handle, 0u);
    char board[PRAVIK_BOARD_ID_SIZE] = {};
    char asic[PRAVIK_ASIC_TYPE_SIZE] = {};
    char product[PRAVIK_PRODUCT_NAME_SIZE] = {};
    EXPECT_EQ(PRAVIK_GetBoardID(handle, board), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_GetASICType(handle, asic), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_GetProductName(handle, product), PRAVIK_RESULT_OK);
    // The board id is the middle of the part number: 11C69801-100 loses the leading 11 and
    // everything from the dash on.
    EXPECT_STREQ(board, "C69801");
    EXPECT_STREQ(asic, "ORLIN");
    EXPECT_STREQ(product, "from the ROM");
    char identity[256] = {};
    EXPECT_EQ(PRAVIK_GetDeviceIDString(handle, identity, sizeof identity), PRAVIK_RESULT_OK);
    // The same two texts, board id and ASIC type, close the identification string, joined by a
    // dash and in brackets.
    EXPECT_THAT(std::string(identity), EndsWith("(C69801-ORLIN)"));
}

// A PCI device id and the family number the device information must give for it; the four ids
// tested map to 2, 3, 4 and 5.
struct FamilyCase {
    std::uint16_t deviceId;
    std::uint32_t familyCode;
};

class TamselFamilyCodes : public testing::TestWithParam<FamilyCase> {};

TEST_P(TamselFamilyCodes, TheInformationNamesTheDeviceAndItsFamily)
{
    const DeviceHandle handle = TamselBoard(GetParam().deviceId).Start();
    ASSERT_NE(handle, 0u);
    // One variable serves all four queries. Each expected value differs from the one before it, so
    // a query that reports success without writing is still caught.
    std::uint32_t value = kUntouchedValue;
    EXPECT_EQ(PRAVIK_GetDeviceInfo(handle, PRAVIK_DEVICE_INFO_FAMILY, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, GetParam().familyCode);
    EXPECT_EQ(PRAVIK_GetDeviceInfo(handle, PRAVIK_DEVICE_INFO_DEVICE_ID, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, GetParam().deviceId);
    EXPECT_EQ(PRAVIK_GetDeviceInfo(handle, PRAVIK_DEVICE_INFO_VENDOR_ID, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x1002u);
    EXPECT_EQ(PRAVIK_GetDeviceInfo(handle, PRAVIK_DEVICE_INFO_KIND, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 2u) << "discrete";
}

INSTANTIATE_TEST_SUITE_P(Ids, TamselFamilyCodes,
                         testing::Values(FamilyCase{0x6898, 2}, FamilyCase{0x68A0, 3},
                                         FamilyCase{0x68C0, 4}, FamilyCase{0x68E0, 5}),
                         [](const auto& test) {
                             // GoogleTest wants unique names of letters, digits and underscores.
                             // The number comes out in decimal, so 0x6898 runs as Id26776.
                             return "Id" + std::to_string(test.param.deviceId);
                         });

TEST(TamselClockExports, TheBaseClockControlAnswersFromTheFirmwareInformation)
{
    const DeviceHandle handle = StartSourcesBoard(Sources{});
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_DEVICE_LoadAllControls(handle), PRAVIK_RESULT_OK);
    // The device's own clock control, built by Initialize on the video BIOS clock control.
    EXPECT_THAT(LogLines("== Clock Control =="), testing::IsEmpty());
    // The type is checked after all controls were loaded, so loading them must have kept the
    // device's own clock control in place.
    EXPECT_NE(dynamic_cast<CTamselClockControl*>(TamselBoard::Device().GetClockControl()), nullptr);
    std::uint32_t mask = kUntouchedValue;
    EXPECT_EQ(PRAVIK_CLOCK_QueryClock(handle, 0, &mask), PRAVIK_RESULT_OK);
    EXPECT_EQ(mask, 0x007u);
    // Clock 11 answers with one bit less than clock 0: 0x005 lacks the 0x002 that 0x007 has.
    EXPECT_EQ(PRAVIK_CLOCK_QueryClock(handle, 11, &mask), PRAVIK_RESULT_OK);
    EXPECT_EQ(mask, 0x005u);
    std::uint32_t clock = kUntouchedValue;
    // ImageNamed sets only the two default clocks, so this value is the one TamselBoard::Image put
    // into the firmware information.
    EXPECT_EQ(PRAVIK_CLOCK_GetClock(handle, 11, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 10000u) << "the reference clock";
    std::uint32_t engine = kUntouchedValue;
    std::uint32_t memory = kUntouchedValue;
    EXPECT_EQ(PRAVIK_CLOCK_GetDefaultClocks(handle, &engine, &memory), PRAVIK_RESULT_OK);
    // The two defaults are the numbers ImageNamed wrote into the image, which shows that they
    // travel from the firmware information to the export unchanged.
    EXPECT_EQ(engine, 50000u);
    EXPECT_EQ(memory, 80000u);
}

}  // namespace
}  // namespace pravik::test
