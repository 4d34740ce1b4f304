#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/sim_machine.h"
#include "tests/support/vbios_image_fixture.h"

namespace {

using pravik::test::CImageTestDevice;
using pravik::test::ImageBuilder;
using pravik::test::LinesOf;
using pravik::test::LogLines;
using pravik::test::ReadBytesFile;
using pravik::test::WriteBytesFile;

using Image = std::vector<std::uint8_t>;

void InstallWithImage(const Image& image)
{
    pravik::test::InstallImageMachine({});
    WriteBytesFile("vanta0fe8.bin", image);
}

TEST(VbiosImageDump, BinaryDumpIsTheFirst64KB)
{
    const Image image = ImageBuilder().SetSizeBlocks(0xA0).Build();
    InstallWithImage(image);
    CImageTestDevice device;
    EXPECT_TRUE(device.DumpROMImage("dump.bin", false));
    EXPECT_EQ(ReadBytesFile("dump.bin"), Image(image.begin(), image.begin() + 0x10000));
}

TEST(VbiosImageDump, TextDumpHas4096LinesOf16Bytes)
{
    Image image = ImageBuilder().Build();
    image[0xFFFF] = 0xAB;
    pravik::test::FixChecksum(image);
    InstallWithImage(image);
    CImageTestDevice device;
    EXPECT_TRUE(device.DumpROMImage("dump.txt", true));
    const std::vector<std::string> lines = LinesOf("dump.txt");
    ASSERT_EQ(lines.size(), 4096u);
    EXPECT_EQ(lines[0].substr(0, 19), "0000 : 55 aa 80 00 ");
    EXPECT_EQ(lines[0].size(), 7u + 16u * 3u) << "each byte is followed by a blank";
    EXPECT_TRUE(lines[4095].ends_with(" 00 00 ab ")) << lines[4095];
    EXPECT_EQ(lines[4095].substr(0, 7), "fff0 : ");
}

// Without an image the text dump writes nothing and succeeds; the binary dump writes the
// buffer anyway and warns.
TEST(VbiosImageDump, WithoutAnImage)
{
    pravik::test::InstallImageMachine({});
    CImageTestDevice device;
    EXPECT_TRUE(device.DumpROMImage("dump.txt", true));
    EXPECT_FALSE(std::filesystem::exists("dump.txt"));
    EXPECT_TRUE(device.DumpROMImage("dump.bin", false));
    EXPECT_EQ(std::filesystem::file_size("dump.bin"), 0x10000u);
    EXPECT_EQ(LogLines("(Warning) CGraphicsDevice::DumpROMImage() - VBIOS image not valid.").size(),
              1u);
}

TEST(VbiosImageDump, FileThatCannotBeWrittenFailsTheDump)
{
    InstallWithImage(ImageBuilder().Build());
    CImageTestDevice device;
    EXPECT_FALSE(device.DumpROMImage("no/such/directory/dump.bin", false));
    EXPECT_FALSE(device.DumpROMImage("no/such/directory/dump.txt", true));
    EXPECT_EQ(LogLines("(Error) CGraphicsDevice::DumpROMImage() - error while saving ROM image in "
                       "binary mode.")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("(Error) CGraphicsDevice::DumpROMImage() - error while saving ROM image in "
                       "text mode.")
                  .size(),
              1u);
}

TEST(VbiosImageDump, ImageHeadIsLogged16BytesToALine)
{
    InstallWithImage(ImageBuilder().Build());
    CImageTestDevice device;
    ASSERT_TRUE(device.IsROMImageAvailable());
    const std::size_t before = LogLines("(DBG) ROM - ").size();
    device.LogImageHead(20);
    const std::vector<std::string> lines = LogLines("(DBG) ROM - ");
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before].substr(0, 44), "(Debug) (DBG) ROM - 0x00000000 : 55 aa 80 00");
    EXPECT_EQ(lines[before + 1].substr(0, 33), "(Debug) (DBG) ROM - 0x00000010 : ");
    EXPECT_EQ(lines[before + 1].size(), 33u + 4u * 3u);
}

struct IsrCase {
    const char* name;
    std::function<void(Image&)> change;
    bool valid;
    const char* line;  // the line it logs, "" for none
};

void PrintTo(const IsrCase& test, std::ostream* out)
{
    *out << test.name;
}

class VbiosImageIsr : public testing::TestWithParam<IsrCase> {};

TEST_P(VbiosImageIsr, RecordAtFFF0)
{
    Image image = ImageBuilder().SetIsrRecord(0x12345678, 0x9ABCDEF0).Build();
    GetParam().change(image);
    pravik::test::FixChecksum(image);
    InstallWithImage(image);
    CImageTestDevice device;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    EXPECT_EQ(device.GetISRNumber(&first, &second), GetParam().valid);
    if (GetParam().valid) {
        EXPECT_EQ(first, 0x12345678u);
        EXPECT_EQ(second, 0x9ABCDEF0u);
    }
    if (std::string(GetParam().line).empty()) {
        EXPECT_TRUE(LogLines("GetISRNumber").empty());
    } else {
        EXPECT_EQ(LogLines(GetParam().line).size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VbiosImageIsr,
    testing::Values(
        IsrCase{"Valid", [](Image&) {}, true, ""},
        IsrCase{"ByteElevenIsFree", [](Image& i) { i[0xFFF0 + 11] ^= 0x5A; }, true, ""},
        IsrCase{"ByteTwelveIsTheChecksum", [](Image& i) { i[0xFFF0 + 12] += 3; }, false,
                "(Error) CGraphicsDevice::GetISRNumber - checksum incorrect : 0x3"},
        IsrCase{"TrailingSignature", [](Image& i) { i[0xFFF0 + 15] = 'X'; }, false,
                "(Error) CGraphicsDevice::GetISRNumber - signature 'ISR' not found"},
        IsrCase{"RecordBytesAreLogged", [](Image& i) { i[0xFFF0] = 'J'; }, false,
                "(Debug) last 16 bytes of VBIOS image : 4a 53 52 78 56 34 12 f0 de bc 9a "},
        IsrCase{"ImageEndsBeforeTheRecord", [](Image& i) { i[2] = 0x7F; }, false,
                "(Error) CGraphicsDevice::GetISRNumber - VBIOS ROM image of 65024 bytes ends "
                "before the ISR record"}),
    [](const testing::TestParamInfo<IsrCase>& test) { return test.param.name; });

// The numbers are handed out before the checksum is tested.
TEST(VbiosImageIsrNumbers, NumbersAreWrittenEvenWhenTheChecksumFails)
{
    Image image = ImageBuilder().SetIsrRecord(0x12345678, 0x9ABCDEF0).Build();
    image[0xFFF0 + 12] ^= 1;
    pravik::test::FixChecksum(image);
    InstallWithImage(image);
    CImageTestDevice device;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    EXPECT_FALSE(device.GetISRNumber(&first, &second));
    EXPECT_EQ(first, 0x12345678u);
    EXPECT_EQ(second, 0x9ABCDEF0u);
}

TEST(VbiosImageIsrNumbers, WithoutAnImageTheSizeIsZero)
{
    pravik::test::InstallImageMachine({});
    CImageTestDevice device;
    std::uint32_t first = 7;
    std::uint32_t second = 7;
    EXPECT_FALSE(device.GetISRNumber(&first, &second));
    EXPECT_EQ(first, 7u);
    EXPECT_EQ(LogLines("(Error) CGraphicsDevice::GetISRNumber - VBIOS ROM image size is zero, ROM "
                       "image not available")
                  .size(),
              1u);
}

}  // namespace
