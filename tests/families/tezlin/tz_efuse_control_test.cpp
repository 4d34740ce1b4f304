// The Tezlin efuse control through the efuse exports on a simulated Tezlin APU: fuse words from
// the SMU at 0xC0100000, the fuse and register check files with their empty lines skipped, and a
// register file that writes only once every line checked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/device/controls/efuse_control.h"
#include "pravik/frame/pravik_storage.h"
#include "tests/families/tezlin/tezlin_board.h"
#include "tests/support/efuse_check_report.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

const std::string kAdvice = ".  Please correct them before proceeding!";
constexpr std::uint32_t kPlainRegister = 0x3001;

CEfuseControl& Efuses()
{
    return *TezlinBoard::Device().GetEfuseControl();
}

// Fuse words 0 to 2.
DeviceHandle StartWithFuses()
{
    TezlinBoard board = TezlinApuBoard();
    board.block["smu"]["0xC0100000"] = "0xC0000020";
    board.block["smu"]["0xC0100004"] = "0x00000002";
    board.block["smu"]["0xC0100008"] = "0x0FEDCBA9";
    return board.Start();
}

TEST(TZEfuse, BitRangesJoinTheSmuFuseWordsLowestFirst)
{
    const DeviceHandle handle = StartWithFuses();
    ASSERT_NE(handle, 0u);
    const EfuseField fields[] = {{5, 0, 1}, {6, 0, 0}, {28, 35, 0x2C}};
    ExpectEfuseFields(handle, fields);
    std::uint64_t wide = 0;
    ASSERT_TRUE(Efuses().ReadEfuseByIndex(16, 79, &wide));
    EXPECT_EQ(wide, 0xCBA900000002C000u);
}

// An empty line is skipped: the checks after it are made; the total counts every line read,
// the comment lines too.
TEST(TZEfuse, FuseFileGoesOnAfterAnEmptyLine)
{
    ASSERT_NE(StartWithFuses(), 0u);
    struct FuseFile {
        const char* content;
        bool result;
        std::string report;
    };
    const FuseFile files[] = {
        {"# name, first, last, expected\nBIT5, 5, 0, 1\n\nWORD1, 32, 35, 0010\nTEST, 40, 47, FT\n",
         true, EfuseLinesTotal(0, 4)},
        {"BIT5, 5, 0, 1\n\nBIT6, 6, 0, 1\n", false,
         EfuseMismatch(2, "0", "1") + EfuseLinesTotal(1, 2)},
        {"BIT5, 5, 0, 1\n\nSPEED, 10, 13, 1012\nBIT6, 6, 0, 1\n", false,
         EfuseInvalidFormat(2, " 1012", kAdvice)},
        {"SPEED, 10, 13, 0000, x\n", false, EfuseInvalidFormat(1, " x", kAdvice)},
    };
    for (const FuseFile& file : files) {
        const EfuseReport report = CheckEfuseFields(Efuses(), file.content, false, 0);
        EXPECT_EQ(report.result, file.result) << file.content;
        EXPECT_EQ(report.text, file.report) << file.content;
    }
}

// A mode-1 line writes the index of the SMU pair 0x80/0x81 and reads a fuse word through it.
TEST(TZEfuse, RegisterFileReadsThroughAnIndexPairAfterAnEmptyLine)
{
    const DeviceHandle handle = StartWithFuses();
    ASSERT_NE(handle, 0u);
    const EfuseReport report =
        CheckEfuseRegisters(Efuses(),
                            "# mode, index, value, data, mask, expected\n\n"
                            "1, 80, C0100008, 81, FF00, CB\n1, 80, C0100000, 81, FFFFFFFF, 0\n");
    EXPECT_FALSE(report.result);
    EXPECT_EQ(report.text, EfuseMismatch(3, "C0000020", "0") + EfuseTotal(1));
    EXPECT_EQ(PRAVIK_ReadEfuseByFile(handle, "missing.txt", false), PRAVIK_RESULT_FAILED);
}

// Every line is checked before the first write; a zero mask is a format error.
TEST(TZEfuse, ARegisterFileWithABadLineWritesNothing)
{
    ASSERT_NE(StartWithFuses(), 0u);
    const BadEfuseFile files[] = {
        {"1, 3001, 1, 3001, F, 1\n1, 3001, 1, 3001, 0, 1\n", EfuseInvalidFormat(2, " 0", kAdvice)},
        {"1, 3001, 1, 3001, F, 1\n\n0, 30G0, 0, 0, F, 0\n",
         EfuseInvalidFormat(2, " 30G0", kAdvice)},
    };
    ExpectEfuseRegisterFilesRefused(Efuses(), files);
    EXPECT_TRUE(RegisterWrites(kPlainRegister).empty());
}

}  // namespace
}  // namespace pravik::test
