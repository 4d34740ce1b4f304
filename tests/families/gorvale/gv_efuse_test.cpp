// The Gorvale efuse control on simulated Gorvale fuses: bit ranges through the export and the
// control, and the two checkers of expected-value files with their coloured report on the
// standard output; a register file is refused whole at its first bad line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/efuse_control.h"
#include "pravik/frame/pravik_storage.h"
#include "tests/families/gorvale/gv_control_boards.h"
#include "tests/support/efuse_check_report.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

const std::string kAdvice = ".  Please correct them before proceeding!";

CEfuseControl& Efuses()
{
    return *GorvaleBoard::Device().GetEfuseControl();
}

// Fuse words 0 to 2; plain registers 0x3000 and 0x3001 for the register checks.
DeviceHandle StartFuseBoard(std::uint16_t deviceId)
{
    return StartGorvale(
        deviceId, {{"12288", "0x1234"}, {"12289", "0xA0"}},
        {{"efuses", {{"0", "0xC0000020"}, {"1", "0x00000002"}, {"2", "0x0FEDCBA9"}}}});
}

class GVEfuseChips : public testing::TestWithParam<std::uint16_t> {};

INSTANTIATE_TEST_SUITE_P(BorrakOstrelZiben, GVEfuseChips, testing::ValuesIn(kCheckedGorvaleChips));

TEST_P(GVEfuseChips, BitRangesJoinTheWordsLowestFirst)
{
    const DeviceHandle handle = StartFuseBoard(GetParam());
    ASSERT_NE(handle, 0u);
    struct Range {
        std::uint32_t first;
        std::uint32_t last;
        std::uint32_t value;
    };
    for (const Range range : {Range{5, 0, 1}, Range{30, 33, 0xB}, Range{32, 63, 2}}) {
        std::uint32_t value = 0;
        ASSERT_EQ(PRAVIK_ReadEfuseByIndex(handle, range.first, range.last, &value),
                  PRAVIK_RESULT_OK)
            << range.first;
        EXPECT_EQ(value, range.value) << range.first << "-" << range.last;
    }
    EXPECT_EQ(RegisterWrites(0x40).back(), 0x200u + 1) << "word w at index 0x200 + w";

    std::uint64_t wide = 0;
    ASSERT_TRUE(Efuses().ReadEfuseByIndex(16, 79, &wide));
    EXPECT_EQ(wide, 0xCBA900000002C000u) << "the middle word right after the first's 16 bits";
    EXPECT_FALSE(Efuses().ReadEfuseByIndex(33, 32, &wide)) << "a range that runs backwards";
}

// The total counts every line read, the comment line too.
TEST_P(GVEfuseChips, FieldChecksCountTheirLinesAndSkipUnreadFields)
{
    ASSERT_NE(StartFuseBoard(GetParam()), 0u);
    const std::size_t mark = TraceLines().size();
    const EfuseReport report = CheckEfuseFields(Efuses(),
                                                "# name, first, last, expected\n"
                                                "BIT5, 5, 0, 1\n"
                                                "SPAN, 30, 33, 1111\n"
                                                "TEST, 40, 47, FT\n"
                                                "WAFER, 48, 50, WS\r\n"
                                                "WORD1, 32, 63, 10\n",
                                                false, 0);
    EXPECT_FALSE(report.result);
    EXPECT_EQ(report.text, EfuseMismatch(3, "B", "F") + EfuseLinesTotal(1, 6));
    EXPECT_EQ(RegisterWrites(0x40, mark), (std::vector<std::uint32_t>{0x200, 0x200, 0x201, 0x201}))
        << "the FT and WS lines read nothing";
}

TEST(GVEfuse, AFieldFileEndsAtABadLineOrAnEmptyLine)
{
    ASSERT_NE(StartFuseBoard(kBorrakId), 0u);
    struct File {
        const char* content;
        bool stop;
        bool result;
        std::string report;
    };
    const File files[] = {
        {"BIT5, 5, 0, 0\nBAD, 5, 0, 1, extra\nBIT4, 4, 0, 1\n", false, false,
         EfuseMismatch(1, "1", "0") + EfuseInvalidFormat(2, " extra", kAdvice)},
        {"BIT5, 5, 0, 1\nBAD, 5a, 0, 1\n", false, false, EfuseInvalidFormat(2, " 5a", kAdvice)},
        {"BIT5, 5, 0, 1\nEMPTY, 5, 0, 1,\n", false, true, EfuseLinesTotal(0, 2)},
        {"BIT5, 5, 0, 0\n\nBIT4, 4, 0, 1\n", false, false,
         EfuseMismatch(1, "1", "0") + EfuseLinesTotal(1, 1)},
        {"BIT5, 5, 0, 0\nBIT4, 4, 0, 1\n", true, false, EfuseMismatch(1, "1", "0")},
    };
    for (const File& file : files) {
        const EfuseReport report = CheckEfuseFields(Efuses(), file.content, file.stop, 0);
        EXPECT_EQ(report.result, file.result) << file.content;
        EXPECT_EQ(report.text, file.report) << file.content;
    }
}

TEST(GVEfuse, RegisterChecksReportByLineAndEndAtAnEmptyLine)
{
    const DeviceHandle handle = StartFuseBoard(kOstrelId);
    ASSERT_NE(handle, 0u);
    const EfuseReport report = CheckEfuseRegisters(Efuses(),
                                                   "# register checks\n"
                                                   "0, 3000, 0, 0, FF00, 12\n"
                                                   "1; 0x3001; 0xBEEF; 0x3001; 0xF0; E\n"
                                                   "7, 3000, 0, 0, 1, 1\n"
                                                   "\n"
                                                   "1, 3000, 0, 3000, F, 0\n");
    EXPECT_FALSE(report.result);
    EXPECT_EQ(report.text, EfuseMismatch(4, "0", "1") + EfuseTotal(1));
    EXPECT_EQ(RegisterWrites(0x3001), std::vector<std::uint32_t>{0xBEEF});
    EXPECT_TRUE(RegisterWrites(0x3000).empty()) << "the line after the empty one did not run";

    EXPECT_EQ(PRAVIK_ReadEfuseByFile(handle, "missing.txt", false), PRAVIK_RESULT_FAILED);
}

// A file of register checks writes registers: every line is checked, and every register index
// bounded, before the first write.
TEST(GVEfuse, ARegisterFileWithABadLineWritesNothing)
{
    ASSERT_NE(StartFuseBoard(kZibenId), 0u);
    struct BadFile {
        const char* content;
        std::string report;
    };
    const BadFile files[] = {
        {"1, 3001, 1, 3001, F, 1\n0, 30G0, 0, 0, F, 0\n", EfuseInvalidFormat(2, " 30G0", kAdvice)},
        {"1, 3001, 1, 3001, F, 1\n1, 40000000, 1, 3001, F, 1\n",
         EfuseInvalidFormat(2, " 40000000", kAdvice)},
        {"1, 3001, 1, 40000000, F, 1\n", EfuseInvalidFormat(1, " 40000000", kAdvice)},
        {"1, 3001, 1, 3001, 0, 1\n", EfuseInvalidFormat(1, " 0", kAdvice)},
        {"1, 3001, 1, 3001, F\n", EfuseInvalidFormat(1, " F", kAdvice)},
    };
    for (const BadFile& file : files) {
        const EfuseReport report = CheckEfuseRegisters(Efuses(), file.content);
        EXPECT_FALSE(report.result) << file.content;
        EXPECT_EQ(report.text, file.report) << file.content;
    }
    EXPECT_TRUE(RegisterWrites(0x3001).empty());
}

}  // namespace
}  // namespace pravik::test
