#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flashapp/core/mcs_file.h"
#include "tests/support/reader_fixture.h"

namespace {

using pravik::test::Bytes;
using pravik::test::HexRecord;

struct ExpectedBlock {
    std::uint32_t upper;
    std::uint32_t offset;
    Bytes bytes;
};

std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\n")
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

std::string Segment(std::uint16_t upper)
{
    return HexRecord(4, 0,
                     {static_cast<std::uint8_t>(upper >> 8), static_cast<std::uint8_t>(upper)});
}

std::string Data(std::uint16_t offset, const Bytes& bytes)
{
    return HexRecord(0, offset, bytes);
}

const std::string kEnd = ":00000001FF";

bool Parse(CMCSFile& file, const std::string& text)
{
    return file.Parse(text.data(), text.size());
}

void ExpectBlocks(const CMCSFile& file, const std::vector<ExpectedBlock>& expected)
{
    ASSERT_EQ(file.GetBlocks().size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        const CMCSRecord& block = file.GetBlocks()[index];
        SCOPED_TRACE("block " + std::to_string(index));
        EXPECT_EQ(block.GetUpperAddress(), expected[index].upper);
        EXPECT_EQ(block.GetOffset(), expected[index].offset);
        EXPECT_EQ(block.GetStartAddress(), expected[index].upper + expected[index].offset);
        EXPECT_EQ(Bytes(block.GetData(), block.GetData() + block.GetLength()),
                  expected[index].bytes);
        EXPECT_TRUE(block.IsSelected());
    }
}

// Places every block's bytes at its linear address, relative to base, in an image of size
// bytes; bytes that no block covers stay 0xEE, bytes outside the image fail the test.
Bytes ImageFromBlocks(const CMCSFile& file, std::uint32_t base, std::size_t size)
{
    Bytes image(size, 0xEE);
    for (const CMCSRecord& block : file.GetBlocks()) {
        for (std::uint32_t index = 0; index < block.GetLength(); ++index) {
            const std::size_t at = block.GetStartAddress() + index - base;
            if (at >= size) {
                ADD_FAILURE() << "byte outside the image at 0x" << std::hex << at + base;
                return image;
            }
            image[at] = block.GetData()[index];
        }
    }
    return image;
}

struct LayoutCase {
    const char* name;
    std::string text;
    std::vector<ExpectedBlock> blocks;
    std::int32_t errors;
    std::string log;
};

void PrintTo(const LayoutCase& layout, std::ostream* out)
{
    *out << layout.name;
}

std::vector<LayoutCase> LayoutCases()
{
    const Bytes a = {0x01, 0x02, 0x03, 0x04};
    const Bytes b = {0x05, 0x06};
    const Bytes ab = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    return {
        {"ConsecutiveRecordsExtendOneBlock",
         Lines({Segment(0x12), Data(0x100, a), Data(0x104, b), kEnd}),
         {{0x120000, 0x100, ab}},
         0,
         ""},
        {"ForwardGapStartsBlockInSameSegment",
         Lines({Segment(0x12), Data(0x100, a), Data(0x200, b), kEnd}),
         {{0x120000, 0x100, a}, {0x120000, 0x200, b}},
         0,
         ""},
        {"BackwardJumpStartsBlockInSameSegment",
         Lines({Segment(0x12), Data(0x100, a), Data(0x0F0, b), kEnd}),
         {{0x120000, 0x100, a}, {0x120000, 0x0F0, b}},
         0,
         ""},
        {"EverySegmentRecordStartsBlockEvenWhenContinuing",
         Lines({Segment(1), Data(0xFFFC, a), Segment(2), Data(0, b), kEnd}),
         {{0x10000, 0xFFFC, a}, {0x20000, 0, b}},
         0,
         ""},
        {"SameSegmentTwiceAndEmptySegmentBlock",
         Lines({Segment(3), Data(0, a), Segment(3), Segment(4), kEnd}),
         {{0x30000, 0, a}, {0x30000, 0, {}}, {0x40000, 0, {}}},
         0,
         ""},
        {"RecordStraddlingSegmentContinuesLinearly",
         Lines({Segment(1), Data(0xFFFE, a), Segment(2), Data(2, b), kEnd}),
         {{0x10000, 0xFFFE, a}, {0x20000, 2, b}},
         0,
         ""},
        {"DataBeforeSegmentIsDropped",
         Lines({Data(0, a), Data(4, b), kEnd}),
         {},
         2,
         "MCS pointer is NULL!\nMCS pointer is NULL!\n"},
        {"BadChecksumLineSkippedNextStartsBlock",
         Lines({Segment(0), Data(0, a), ":02000400050600", Data(6, b), kEnd}),
         {{0, 0, a}, {0, 6, b}},
         1,
         "Checksum incorrect, current location = 52\n"},
        {"TextAfterEndRecordIgnored",
         Lines({Segment(0), Data(0, a), kEnd, Data(4, b), "garbage", ":zz"}),
         {{0, 0, a}},
         0,
         ""},
        {"OtherRecordTypesCounted",
         Lines({Segment(0), HexRecord(2, 0, {0x10, 0x00}), HexRecord(5, 0, {0, 0, 0, 0}),
                Data(0, a), kEnd}),
         {{0, 0, a}},
         2,
         "Unexpected record type = 0x02\nUnexpected record type = 0x05\n"},
        {"LowerCaseHexAndTypeAsItStands",
         Lines({":020000040012e8", ":020000000aBB39", ":00000a0aec", kEnd}),
         {{0x120000, 0, {0x0A, 0xBB}}},
         1,
         "Unexpected record type = 0x0a\n"},
        {"HeaderShorterThanLineUsesHeaderLength",
         Lines({Segment(0), ":02000000010203F8", Data(2, b), kEnd}),
         {{0, 0, {0x01, 0x02, 0x05, 0x06}}},
         1,
         "Length of record inconsistent with number of records seen. RECLEN = 2, number of bytes "
         "in current record = 3\n"},
        {"HeaderLongerThanLineTakesOnlyBytesPresent",
         Lines({Segment(0), ":040000000102F9", Data(4, b), kEnd}),
         {{0, 0, {0x01, 0x02}}, {0, 4, b}},
         1,
         "Length of record inconsistent with number of records seen. RECLEN = 4, number of bytes "
         "in current record = 2\n"},
        {"TrailingOddDigitIgnored",
         Lines({Segment(0), Data(0, a) + "7", kEnd}),
         {{0, 0, a}},
         0,
         ""},
        {"MissingDigitFailsChecksum",
         Lines({Segment(0), Data(0, a).substr(0, 18), kEnd}),
         {{0, 0, {}}},
         1,
         "Checksum incorrect, current location = 35\n"},
        {"NonHexDigitRefused",
         Lines({Segment(0), ":0400000001G20304F2", kEnd}),
         {{0, 0, {}}},
         1,
         "Invalid hexadecimal digit, current location = 36\n"},
        {"LinesTooShortForTheirFields",
         Lines({":", ":0", ":00", ":0000", Segment(0), kEnd}),
         {{0, 0, {}}},
         4,
         "Record too short, current location = 2\nRecord too short, current location = 5\n"
         "Record too short, current location = 9\nRecord too short, current location = 15\n"},
        {"ShortSegmentRecordDropsFollowingData",
         Lines({Segment(0), Data(0, a), ":0000000400FC", Data(4, b), kEnd}),
         {{0, 0, a}},
         2,
         "Record too short, current location = 50\nMCS pointer is NULL!\n"},
        {"EndRecordMissing",
         Lines({Segment(0), Data(0, a)}),
         {{0, 0, a}},
         1,
         "End of file record missing\n"},
        {"EmptyText", "", {}, 1, "End of file record missing\n"},
    };
}

class McsLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(McsLayout, BlocksErrorsAndLog)
{
    const LayoutCase& layout = GetParam();
    CMCSFile file;
    EXPECT_EQ(Parse(file, layout.text), layout.errors == 0);
    EXPECT_EQ(file.GetErrorCount(), layout.errors);
    EXPECT_EQ(file.GetLog(), layout.log);
    ExpectBlocks(file, layout.blocks);
}

INSTANTIATE_TEST_SUITE_P(Cases, McsLayout, testing::ValuesIn(LayoutCases()),
                         [](const testing::TestParamInfo<LayoutCase>& test) {
                             return std::string(test.param.name);
                         });

TEST(McsFile, LineEndsAndBlankLinesReadAlike)
{
    const Bytes image = pravik::test::PatternBytes(300, 7);
    const std::string lf = pravik::test::HexImage(image, 0x3FFC0, 16, "\n");
    CMCSFile reference;
    ASSERT_TRUE(Parse(reference, lf));
    for (const std::string end : {"\r\n", "\r", "\n\n", "\r\n\r\n\n", "\n\r"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        CMCSFile file;
        EXPECT_TRUE(Parse(file, end + pravik::test::HexImage(image, 0x3FFC0, 16, end)));
        EXPECT_EQ(file.GetLog(), "");
        EXPECT_EQ(ImageFromBlocks(file, 0x3FFC0, image.size()), image);
        EXPECT_EQ(file.GetBlocks().size(), reference.GetBlocks().size());
    }
}

TEST(McsFile, ChecksumLocationIsOffsetAfterTheLineEnds)
{
    const std::string bad = ":0400000001020304F0";
    CMCSFile file;
    EXPECT_FALSE(Parse(file, Segment(0) + "\r\n" + bad + "\r\n\r\n" + kEnd));
    const std::size_t location = Segment(0).size() + 2 + bad.size() + 4;
    EXPECT_EQ(file.GetLog(),
              "Checksum incorrect, current location = " + std::to_string(location) + "\n");

    CMCSFile last;
    EXPECT_FALSE(Parse(last, Segment(0) + "\n" + bad));
    EXPECT_EQ(last.GetLog(), "Checksum incorrect, current location = "
                                 + std::to_string(Segment(0).size() + 1 + bad.size())
                                 + "\nEnd of file record missing\n");
}

// A second file's log holds its own faults only, not those of the file before it.
TEST(McsFile, ParseReplacesBlocksAndStartsTheLogAfresh)
{
    CMCSFile file;
    EXPECT_FALSE(Parse(file, Lines({Segment(0), Data(0, {1}), Data(1, {2}), Data(9, {3})})));
    EXPECT_EQ(file.GetBlocks().size(), 2u);
    file.GetBlock(0).SetSelected(false);
    EXPECT_FALSE(file.GetBlocks()[0].IsSelected());

    EXPECT_TRUE(Parse(file, Lines({Segment(5), Data(0x10, {4, 5}), kEnd})));
    EXPECT_EQ(file.GetErrorCount(), 0);
    ExpectBlocks(file, {{0x50000, 0x10, {4, 5}}});
    EXPECT_EQ(file.GetLog(), "");

    EXPECT_FALSE(Parse(file, Lines({Segment(5), ":00000002FE"})));
    EXPECT_EQ(file.GetErrorCount(), 2);
    EXPECT_EQ(file.GetLog(), "Unexpected record type = 0x02\nEnd of file record missing\n");
}

TEST(McsFile, WholeImageAcrossManySegments)
{
    const Bytes image = pravik::test::PatternBytes(5 * 0x10000 + 123, 11);
    CMCSFile file;
    ASSERT_TRUE(Parse(file, pravik::test::HexImage(image, 0x7FF00, 255)));
    EXPECT_EQ(file.GetBlocks().size(), 6u);
    EXPECT_EQ(ImageFromBlocks(file, 0x7FF00, image.size()), image);
}

// Images written by an independent Intel HEX tool (srecord).
class McsFromSrecCat : public testing::TestWithParam<const char*> {};

TEST_P(McsFromSrecCat, ReaderImageEqualsTheBinary)
{
    if (!pravik::test::HaveProgram("srec_cat")) {
        GTEST_SKIP() << "srec_cat is not installed";
    }
    const std::filesystem::path binary = std::filesystem::absolute("image.bin");
    const std::filesystem::path mcs = std::filesystem::absolute("image.mcs");
    const Bytes image = pravik::test::PatternBytes(3 * 0x10000 + 4321, 3);
    pravik::test::WriteBytes(binary, image);
    ASSERT_EQ(pravik::test::RunProgram({"srec_cat", binary.string(), "-binary", "-offset",
                                        "0x2FFF0", "-o", mcs.string(), "-Intel",
                                        std::string("-line-termination=") + GetParam()}),
              0);
    const Bytes text = pravik::test::ReadBytes(mcs);
    CMCSFile file;
    EXPECT_TRUE(file.Parse(reinterpret_cast<const char*>(text.data()), text.size()));
    EXPECT_EQ(file.GetLog(), "");
    EXPECT_EQ(file.GetBlocks().size(), 5u);
    EXPECT_EQ(ImageFromBlocks(file, 0x2FFF0, image.size()), image);
}

INSTANTIATE_TEST_SUITE_P(LineEnds, McsFromSrecCat, testing::Values("nl", "crlf", "cr"));

}  // namespace
