/*
 * Exercises the Xilinx bit file reader on synthetic files and on real compressed samples. Accepted
 * cases change the fields before the file is built, so text and bitstream lengths follow the
 * content; refused cases patch the finished bytes at fixed offsets to break a chosen check. Both
 * run through ParseBytes, and BitstreamOf copies out the result for comparison. Further tests cut
 * the file at each size, reuse one reader for several files, and compare unpacked samples with
 * tabulated header values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "flashapp/core/xilinx_bit_file.h"
#include "tests/support/reader_fixture.h"
#include "tests/support/source_paths.h"

namespace {

using pravik::test::BitFields;
using pravik::test::Bytes;

// Callers pass temporary vectors and read the bitstream afterwards, so the tests depend on the
// reader's results outliving the input. EXPECT is used because a fatal ASSERT can't return from a
// function that yields a bool.
bool ParseBytes(CXilinxBITFile& reader, const Bytes& bytes)
{
    EXPECT_TRUE(reader.SetData(bytes.data(), bytes.size()));
    return reader.Parse();
}

Bytes BitstreamOf(const CXilinxBITFile& reader)
{
    if (reader.GetBitstream() == nullptr) {
        return {};
    }
    return Bytes(reader.GetBitstream(), reader.GetBitstream() + reader.GetBitstreamLength());
}

TEST(XilinxBitFile, HeaderFieldsAndBitstream)
{
    BitFields fields;
    // Stored with length 9: eight characters, one of them a zero, plus the closing zero. The name
    // must end at the first zero, yet key 'b' is found only if all nine bytes are skipped.
    fields.design = std::string("d") + '\0' + "hidden";
    CXilinxBITFile reader;
    ASSERT_TRUE(ParseBytes(reader, pravik::test::BuildBitFile(fields)));
    EXPECT_EQ(reader.GetLog(), "");
    EXPECT_EQ(reader.GetDesignName(), "d");
    EXPECT_EQ(reader.GetPartName(), "7s6ftgb196");
    EXPECT_EQ(reader.GetDate(), "2024/01/31");
    EXPECT_EQ(reader.GetTime(), "12:34:56");
    EXPECT_EQ(BitstreamOf(reader), fields.bitstream);
}

struct AcceptedCase {
    const char* name;
    std::function<void(BitFields&)> change;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const AcceptedCase& accepted, std::ostream* out)
{
    *out << accepted.name;
}

class BitAccepted : public testing::TestWithParam<AcceptedCase> {};

TEST_P(BitAccepted, Parses)
{
    BitFields fields;
    GetParam().change(fields);
    CXilinxBITFile reader;
    EXPECT_TRUE(ParseBytes(reader, pravik::test::BuildBitFile(fields))) << reader.GetLog();
    EXPECT_EQ(BitstreamOf(reader), fields.bitstream);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BitAccepted,
    testing::Values(
        // 79 characters and the zero: a length field of exactly 80.
        AcceptedCase{"DesignNameOfEighty", [](BitFields& f) { f.design = std::string(79, 'n'); }},
        AcceptedCase{"SyncWordWithoutPadding",
                     [](BitFields& f) {
                         // The sync start may be the very first byte, with nothing after it.
                         f.bitstream = {0xAA, 0x99};
                     }},
        // A length of 0x18C: its low byte has the top bit set.
        AcceptedCase{"LengthWithTopBitBytes",
                     [](BitFields& f) {
                         // The length is stored as 00 00 01 8C; reading 8C as a signed char would
                         // make it negative and spoil the sum.
                         f.bitstream = Bytes(0x18C, 0x20);
                         f.bitstream[0] = 0xFF;
                         f.bitstream[1] = 0xAA;
                         f.bitstream[2] = 0x99;
                     }},
        AcceptedCase{"OnlySyncStartIsChecked",
                     [](BitFields& f) {
                         f.bitstream = {0xFF, 0xAA, 0x99, 0x00, 0x00};
                     }},
        AcceptedCase{"BusWidthWordsBeforeSync",
                     [](BitFields& f) {
                         // The search has to pass 000000BB and 11220044 to reach AA 99, and the
                         // returned bitstream still begins at the first byte.
                         f.bitstream = {0xFF, 0xFF, 0x00, 0x00, 0x00, 0xBB, 0x11, 0x22,
                                        0x00, 0x44, 0xFF, 0xFF, 0xAA, 0x99, 0x55, 0x66};
                     }},
        AcceptedCase{"EmptyFieldOneAndTexts",
                     [](BitFields& f) {
                         // Field one gets length 0 and no bytes, whereas part and date keep length
                         // 1 for their zero.
                         f.fieldOne.clear();
                         f.part.clear();
                         f.date.clear();
                     }}),
    [](const testing::TestParamInfo<AcceptedCase>& test) { return std::string(test.param.name); });

struct RefusedCase {
    const char* name;
    std::function<void(Bytes&)> change;
    // Compared exactly, line end included: the messages about data past the end carry a newline,
    // the others here don't.
    std::string log;
};

void PrintTo(const RefusedCase& refused, std::ostream* out)
{
    *out << refused.name;
}

// Offsets in the file that BuildBitFile makes from the default fields.
constexpr std::size_t kFieldTwo = 11;
constexpr std::size_t kKeyA = 13;
// A text takes three bytes for key and length, then its characters and zero, 26 for the default
// design name. The keys 'b' to 'e' thus sit at 42, 56, 70 and 82, and the bitstream starts at 87.
constexpr std::size_t kKeyB = kKeyA + 3 + 26;
constexpr std::size_t kKeyC = kKeyB + 3 + 11;
constexpr std::size_t kKeyD = kKeyC + 3 + 11;
constexpr std::size_t kKeyE = kKeyD + 3 + 9;
constexpr std::size_t kBitstream = kKeyE + 5;

class BitRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(BitRefused, OneLogLine)
{
    Bytes bytes = pravik::test::BuildBitFile(BitFields{});
    // Guards the offsets: if a default text changes length, the test stops before a patch hits the
    // wrong byte.
    ASSERT_EQ(bytes[kKeyE], 'e');
    GetParam().change(bytes);
    CXilinxBITFile reader;
    EXPECT_FALSE(ParseBytes(reader, bytes));
    EXPECT_EQ(reader.GetLog(), GetParam().log);
    EXPECT_EQ(reader.GetBitstream(), nullptr);
}

// The numbers in the messages follow from the patched bytes: a high byte of 1 turns field two's
// length 1 into 0x0101, 257, and a top byte of FF turns the bitstream length 0x0000000A into
// 0xFF00000A, 4278190090.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitRefused,
    testing::Values(
        RefusedCase{"FieldTwoLength", [](Bytes& b) { b[kFieldTwo + 1] = 2; },
                    "Field 2 length unexpected, expected = 1, got = 2"},
        RefusedCase{"FieldTwoLengthBigEndian", [](Bytes& b) { b[kFieldTwo] = 1; },
                    "Field 2 length unexpected, expected = 1, got = 257"},
        RefusedCase{"KeyA", [](Bytes& b) { b[kKeyA] = 'A'; }, "Key 'a' check failed"},
        RefusedCase{"DesignNameOfEightyOne", [](Bytes& b) { b[kKeyA + 2] = 81; },
                    "Design name length too large"},
        RefusedCase{"KeyB", [](Bytes& b) { b[kKeyB] = 'x'; }, "Key 'b' check failed"},
        RefusedCase{"KeyC", [](Bytes& b) { b[kKeyC] = 'd'; }, "Key 'c' check failed"},
        RefusedCase{"KeyD", [](Bytes& b) { b[kKeyD] = 0; }, "Key 'd' check failed"},
        RefusedCase{"KeyE", [](Bytes& b) { b[kKeyE] = 'f'; }, "Key 'e' check failed"},
        RefusedCase{"SyncWordWrong", [](Bytes& b) { b[kBitstream + 5] = 0x98; },
                    "Bit stream sync word incorrect : 0xaa, 0x98"},
        RefusedCase{
            "BusWidthWordsDoNotHideWrongSync",
            [](Bytes& b) {
                // Swaps the ten default bytes for eight that the search passes over and a wrong
                // pair, 12 34, which the message must quote. The length stays 10, so the sync
                // check is reached.
                b.resize(kBitstream);
                b[kKeyE + 4] = 10;
                b.insert(b.end(), {0x00, 0x00, 0x00, 0xBB, 0x11, 0x22, 0x00, 0x44, 0x12, 0x34});
            },
            "Bit stream sync word incorrect : 0x12, 0x34"},
        RefusedCase{"OnlyPadding",
                    [](Bytes& b) { std::fill(b.begin() + kBitstream, b.end(), 0xFF); },
                    "Bit stream sync word check failed"},
        RefusedCase{"SyncStartIsLastByte",
                    [](Bytes& b) {
                        // The five bytes kept end in AA, with none left for the 99. The length is
                        // lowered to match, otherwise the length check would refuse the file
                        // first.
                        b.resize(kBitstream + 5);
                        b[kKeyE + 4] = 5;
                    },
                    "Bit stream sync word check failed"},
        RefusedCase{"EmptyBitstream",
                    [](Bytes& b) {
                        b.resize(kBitstream);
                        b[kKeyE + 4] = 0;
                    },
                    "Bit stream sync word check failed"},
        RefusedCase{"BitstreamLengthPastEnd", [](Bytes& b) { b[kKeyE + 4] = 11; },
                    "Bit stream length exceeds the file, length = 11, bytes left = 10\n"},
        RefusedCase{"HugeBitstreamLength", [](Bytes& b) { b[kKeyE + 1] = 0xFF; },
                    "Bit stream length exceeds the file, length = 4278190090, bytes left = 10\n"},
        RefusedCase{"FieldOneLengthPastEnd", [](Bytes& b) { b[0] = 0xFF; },
                    "Field 1 runs past the end of the file\n"},
        RefusedCase{"TextLengthPastEnd", [](Bytes& b) { b[kKeyC + 1] = 0x7F; },
                    "Field 'c' runs past the end of the file\n"}),
    [](const testing::TestParamInfo<RefusedCase>& test) { return std::string(test.param.name); });

// Every prefix of a file is refused with one line naming what was cut, and never read beyond.
TEST(XilinxBitFile, EveryTruncationRefused)
{
    const Bytes whole = pravik::test::BuildBitFile(BitFields{});
    // Size 0 is included, so SetData is expected to accept an empty buffer. The whole file is left
    // out because it parses.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        CXilinxBITFile reader;
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(ParseBytes(reader, prefix)) << size;
        const std::string log = reader.GetLog();
        std::string expected = "runs past the end of the file";
        // From offset 87 on the header is complete: its length says 10, but fewer bytes are left.
        if (size >= kBitstream) {
            expected = "Bit stream length exceeds the file";
        }
        EXPECT_NE(log.find(expected), std::string::npos) << size << ": " << log;
        // The first newline must also be the last character. An empty log would pass here, since
        // both sides wrap to the same value, but the search above fails on it.
        EXPECT_EQ(log.find('\n'), log.size() - 1) << size << ": one line, ended";
    }
}

TEST(XilinxBitFile, NewDataForgetsTheOldBitstream)
{
    CXilinxBITFile reader;
    ASSERT_TRUE(ParseBytes(reader, pravik::test::BuildBitFile(BitFields{})));
    Bytes broken = pravik::test::BuildBitFile(BitFields{});
    // Key 'c' precedes the bitstream, so this parse stops before reaching one; a pointer left over
    // could only stem from the first file.
    broken[kKeyC] = 'x';
    EXPECT_FALSE(ParseBytes(reader, broken));
    EXPECT_EQ(reader.GetBitstream(), nullptr);
    EXPECT_EQ(reader.GetBitstreamLength(), 0u);
    EXPECT_EQ(reader.GetLog(), "Key 'c' check failed");

    ASSERT_TRUE(ParseBytes(reader, pravik::test::BuildBitFile(BitFields{})));
    EXPECT_EQ(reader.GetLog(), "");
}

struct RealBitstream {
    const char* file;
    std::size_t size;
    const char* design;
    const char* part;
    const char* date;
    const char* time;
    std::uint32_t length;
};

void PrintTo(const RealBitstream& real, std::ostream* out)
{
    *out << real.file;
}

class RealBitstreams : public testing::TestWithParam<RealBitstream> {};

// Bitstreams made by two generations of the FPGA vendor's tools.
TEST_P(RealBitstreams, Parse)
{
    const RealBitstream& expected = GetParam();
    const std::filesystem::path packed =
        pravik::test::SharedDataDir() / "bit" / (std::string(expected.file) + ".gz");
    // Absent samples or a missing tool skip the test instead of failing it.
    if (!std::filesystem::exists(packed)) {
        GTEST_SKIP() << packed << " is absent";
    }
    if (!pravik::test::HaveProgram("gunzip")) {
        GTEST_SKIP() << "gunzip is not installed";
    }
    const std::filesystem::path unpacked = std::filesystem::absolute(expected.file);
    // With -c gunzip writes to standard output, which RunProgram redirects into the file, and the
    // packed sample is kept.
    ASSERT_EQ(pravik::test::RunProgram({"gunzip", "-c", packed.string()}, unpacked), 0);
    const Bytes bytes = pravik::test::ReadBytes(unpacked);
    ASSERT_EQ(bytes.size(), expected.size);

    CXilinxBITFile reader;
    ASSERT_TRUE(ParseBytes(reader, bytes)) << reader.GetLog();
    EXPECT_EQ(reader.GetDesignName(), expected.design);
    EXPECT_EQ(reader.GetPartName(), expected.part);
    EXPECT_EQ(reader.GetDate(), expected.date);
    EXPECT_EQ(reader.GetTime(), expected.time);
    EXPECT_EQ(reader.GetBitstreamLength(), expected.length);
    // The bitstream is the tail of the file: in the first sample, 283872 - 283776 leaves 96 header
    // bytes.
    EXPECT_EQ(BitstreamOf(reader), Bytes(bytes.end() - expected.length, bytes.end()));
}

INSTANTIATE_TEST_SUITE_P(
    SharedData, RealBitstreams,
    testing::Values(RealBitstream{"spiOverJtag_xc3s500evq100.bit", 283872,
                                  "spiOverJtag.ncd;UserID=0xFFFFFFFF", "3s500evq100", "2022/03/22",
                                  "20:45:07", 283776},
                    RealBitstream{"spiOverJtag_xc6slx9tqg144.bit", 340707,
                                  "xilinx_spiOverJtag.ncd;UserID=0xFFFFFFFF", "6slx9tqg144",
                                  "2022/12/04", "14:27:53", 340604},
                    RealBitstream{"spiOverJtag_xc7s6.bit", 139340,
                                  "spiOverJtag;COMPRESS=TRUE;UserID=0XFFFFFFFF;Version=2021.1",
                                  "7s6ftgb196", "2025/05/09", "11:59:56", 139220}),
    [](const testing::TestParamInfo<RealBitstream>& test) {
        std::string name = test.param.file;
        // Drops the 12 characters of the common prefix and the 4 of ".bit", since a test name
        // can't hold a dot: the 21 characters of the last sample leave "xc7s6".
        return name.substr(12, name.size() - 16);
    });

}  // namespace
