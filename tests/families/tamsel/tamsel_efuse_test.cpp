// The Tamsel efuse control on a simulated Tamsel GPU's fuses: bit ranges across fuse words and
// the two checkers of expected-value files with their coloured report on the standard output.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/efuse_control.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/efuse_check_report.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Looks the control up on each call, so it follows the board that was started last; a test has to
// start its board first.
CEfuseControl& Efuses()
{
    return *TamselBoard::Device().GetEfuseControl();
}

// Fuse words 0 to 3; plain registers 0x3000 and 0x3001 for the register checks.
TamselBoard FuseBoard()
{
    TamselBoard board;
    board.block = {
        {"efuses",
         {{"0", "0xC0000020"}, {"1", "0x87654303"}, {"2", "0x0FEDCBA9"}, {"3", "0xFFFFFF5A"}}}};
    // The board's keys are decimal while the check files write registers in hexadecimal: 12288 is
    // 0x3000 and 12289 is 0x3001.
    board.registers = {{"12288", "0x1234"}, {"12289", "0xA0"}};
    return board;
}

EfuseReport CheckRegisters(const std::string& content, bool stopAtFirstMismatch = false)
{
    return CheckEfuseRegisters(Efuses(), content, stopAtFirstMismatch);
}

EfuseReport CheckFuses(const std::string& content, bool stopAtFirstMismatch, std::uint32_t option)
{
    return CheckEfuseFields(Efuses(), content, stopAtFirstMismatch, option);
}

TEST(TamselEfuse, BitRangesAcrossFuseWords)
{
    ASSERT_NE(FuseBoard().Start(), 0u);
    struct Range {
        std::uint32_t first;
        std::uint32_t last;
        std::uint64_t value;
    };
    // A last bit of 0 means the single bit first. Range 30-33 joins the top two bits of word 0
    // (11) with the low two of word 1 (11) to 0xF. Range 40-103 is the widest allowed, 64 bits:
    // 0x876543 from word 1, all of word 2 above it and 0x5A from word 3 on top.
    for (const Range range : {Range{5, 0, 1}, Range{4, 4, 0}, Range{30, 33, 0xF},
                              Range{32, 63, 0x87654303}, Range{40, 103, 0x5A0FEDCBA9876543}}) {
        std::uint64_t value = 0;
        EXPECT_TRUE(Efuses().ReadEfuseByIndex(range.first, range.last, &value)) << range.first;
        EXPECT_EQ(value, range.value) << range.first << "-" << range.last;
    }
    // Bit 103 lies in fuse word 3 (103 / 32), so the last value written to register 64 ends with
    // that word's number.
    EXPECT_EQ(RegisterWrites(64).back(), 512u + 3);

    std::uint64_t value = 7;
    EXPECT_FALSE(Efuses().ReadEfuseByIndex(40, 104, &value)) << "65 bits do not fit";
    // A last bit below the first is refused unless it is 0; like the range that is too wide, it
    // leaves the caller's value at 7.
    EXPECT_FALSE(Efuses().ReadEfuseByIndex(33, 32, &value));
    EXPECT_EQ(value, 7u);
}

TEST(TamselEfuse, RegisterChecksReportMismatchesByLineAndTheTotal)
{
    ASSERT_NE(FuseBoard().Start(), 0u);
    // The fifth field is a mask and the result is shifted down to the mask's lowest bit before the
    // comparison: 0x1234 with FF00 gives 12. Access type 1 first writes the third field to the
    // register in the second, so 0xBEEF with F0 gives E. Fields may be split by commas or
    // semicolons, with or without 0x.
    const EfuseReport report = CheckRegisters(
        "# register checks\n"
        "0, 3000, 0, 0, FF00, 12\n"
        "\n"
        "1; 0x3001; 0xBEEF; 0x3001; 0xF0; E\n"
        "0, 3001, 0, 0, F, 5\n"
        "7, 3000, 0, 0, 1, 1\n");
    EXPECT_FALSE(report.result);
    // Each mismatch carries the line, the value read and the value expected. The numbers run one
    // behind the lines of this text: its fifth line is reported as 4 and its sixth as 5.
    EXPECT_EQ(report.text, EfuseMismatch(4, "F", "5") + EfuseMismatch(5, "0", "1") + EfuseTotal(2));
    EXPECT_EQ(RegisterWrites(12289), std::vector<std::uint32_t>{0xBEEF})
        << "the write of access type 1";

    const EfuseReport clean = CheckRegisters("0, 3000, 0, 0, FFFF, 1234\n");
    EXPECT_TRUE(clean.result);
    EXPECT_EQ(clean.text, EfuseTotal(0));
}

TEST(TamselEfuse, TheFirstMismatchCanEndTheCheckWithoutATotal)
{
    ASSERT_NE(FuseBoard().Start(), 0u);
    // 0x1234 with mask F reads 4 against the expected 0, so the first line fails. The second would
    // write 0x3001, which makes a run past the mismatch visible.
    const EfuseReport report = CheckRegisters(
        "0, 3000, 0, 0, F, 0\n"
        "1, 3001, 1, 3001, F, 1\n",
        true);
    EXPECT_FALSE(report.result);
    EXPECT_EQ(report.text, EfuseMismatch(1, "4", "0"));
    EXPECT_TRUE(RegisterWrites(12289).empty()) << "the line after the mismatch did not run";
}

// A file of register checks may write registers: a bad line anywhere refuses the file before
// any register is touched.
TEST(TamselEfuse, ARegisterFileWithABadLineWritesNothing)
{
    ASSERT_NE(FuseBoard().Start(), 0u);
    struct BadFile {
        const char* content;
        std::string report;
    };
    // The bad fields are, in order: a letter that is no hex digit, a missing sixth field (the last
    // one present is named), an empty mask, an expected value above 32 bits, an access type that
    // is no number and a register index whose byte offset, times 4, no longer fits 32 bits. The
    // report keeps the blank before the field.
    const BadFile files[] = {
        {"1, 3001, 1, 3001, F, 1\n0, 30G0, 0, 0, F, 0\n", EfuseInvalidFormat(2, " 30G0")},
        {"1, 3001, 1, 3001, F, 1\n0, 3000, 0, 0, F\n", EfuseInvalidFormat(2, " F")},
        {"1, 3001, 1, 3001, 0, 1\n", EfuseInvalidFormat(1, " 0")},
        {"1, 3001, 1, 3001, F, 100000000\n", EfuseInvalidFormat(1, " 100000000")},
        {"x, 3001, 1, 3001, F, 1\n", EfuseInvalidFormat(1, "x")},
        {"1, 3001, 1, 40000000, F, 1\n", EfuseInvalidFormat(1, " 40000000")},
    };
    for (const BadFile& file : files) {
        const EfuseReport report = CheckRegisters(file.content);
        EXPECT_FALSE(report.result) << file.content;
        EXPECT_EQ(report.text, file.report) << file.content;
    }
    EXPECT_TRUE(RegisterWrites(12289).empty());
}

TEST(TamselEfuse, AMissingFileIsReported)
{
    ASSERT_NE(FuseBoard().Start(), 0u);
    const std::string notFound = EfuseFileNotFound();
    CaptureStdout();
    EXPECT_FALSE(Efuses().ReadEfuseByFile("missing.txt", false));
    EXPECT_FALSE(Efuses().ReadEfuseByIndexFile("missing.txt", false, 1));
    EXPECT_EQ(GetCapturedStdout(), notFound + notFound);
}

TEST(TamselEfuse, FuseChecksTakeTheChosenColumn)
{
    ASSERT_NE(FuseBoard().Start(), 0u);
    // Expected values are binary here, though mismatches are printed in hexadecimal: SPAN reads
    // 1111 and reports F against B for 1011. Option 1 takes the fourth column and option 0 the
    // fifth.
    const std::string content =
        "# name, first, last, expected, expected, description\n"
        "BIT5, 5, 0, 1, 0, a single bit\n"
        "SPAN, 30, 33, 1111, 1011, two words\n"
        "WORD1, 32, 63, 10000111011001010100001100000011, 2, only the first column is binary\n";
    const EfuseReport first = CheckFuses(content, false, 1);
    EXPECT_TRUE(first.result);
    EXPECT_EQ(first.text, EfuseTotal(0));

    const EfuseReport second = CheckFuses(content, false, 0);
    EXPECT_FALSE(second.result);
    EXPECT_EQ(second.text, EfuseMismatch(2, "1", "0") + EfuseMismatch(3, "F", "B") +
                               EfuseInvalidFormat(4, " 2") + EfuseTotal(2));
}

TEST(TamselEfuse, AFuseFileEndsAtItsFirstBadLine)
{
    ASSERT_NE(FuseBoard().Start(), 0u);
    // Unlike a register file, a fuse file is checked line by line, so the mismatch before the bad
    // line is still reported. Bit 4 is 0 and would fail the third line; the total of 1 shows that
    // line was not reached.
    const EfuseReport report = CheckFuses(
        "BIT5, 5, 0, 0, 0, x\n"
        "BAD, 5a, 0, 1, 1, x\n"
        "BIT4, 4, 0, 1, 1, x\n",
        false, 1);
    EXPECT_FALSE(report.result);
    EXPECT_EQ(report.text,
              EfuseMismatch(1, "1", "0") + EfuseInvalidFormat(2, " 5a") + EfuseTotal(1));

    const EfuseReport stopped = CheckFuses("BIT5, 5, 0, 0, 0, x\nBIT4, 4, 0, 1, 1, x\n", true, 1);
    EXPECT_EQ(stopped.text, EfuseMismatch(1, "1", "0"));
    // Bits 0 to 64 are 65 bits; the report names the last-bit field, and the total still follows
    // it.
    const EfuseReport tooWide = CheckFuses("WIDE, 0, 64, 0, 0, x\n", false, 1);
    EXPECT_EQ(tooWide.text, EfuseInvalidFormat(1, " 64") + EfuseTotal(0));
}

}  // namespace
}  // namespace pravik::test
