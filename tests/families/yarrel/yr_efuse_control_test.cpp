// The Yarrel efuse control through the efuse exports on a simulated Yarrel APU: fuse words from
// the SMU at 0xC0100000, the check files with their empty lines skipped and their zero masks
// refused, and a register file that writes only once every line is checked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/device/controls/efuse_control.h"
#include "pravik/frame/pravik_storage.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/efuse_check_report.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

const std::string kAdvice = ".  Please correct them before proceeding!";
constexpr std::uint32_t kPlainRegister = 0x3001;

CEfuseControl& Efuses()
{
    return *YarrelBoard::Device().GetEfuseControl();
}

// Fuse words 0, 1 and 9 (the leakage id 0x155 in bits 301 to 310).
DeviceHandle StartWithFuses()
{
    YarrelBoard board = YarrelApuBoard();
    board.block["fuses"] = {{"0", "0xC0000020"}, {"1", "0x00000002"}, {"9", "0x002AA000"}};
    return board.Start();
}

TEST(YarrelEfuse, BitRangesJoinTheFuseWordsLowestFirst)
{
    const DeviceHandle handle = StartWithFuses();
    ASSERT_NE(handle, 0u);
    const EfuseField fields[] = {{5, 0, 1}, {28, 35, 0x2C}, {301, 310, 0x155}};
    ExpectEfuseFields(handle, fields);
    std::uint64_t field = 7;
    EXPECT_FALSE(Efuses().ReadEfuseByIndex(10, 9, &field)) << "last bit below the first";
    EXPECT_FALSE(Efuses().ReadEfuseByIndex(0, 64, &field)) << "65 bits";
}

TEST(YarrelEfuse, FuseFileGoesOnAfterAnEmptyLine)
{
    ASSERT_NE(StartWithFuses(), 0u);
    const EfuseReport passing = CheckEfuseFields(
        Efuses(), "# name, first, last, expected\nBIT5, 5, 0, 1\n\nLEAKAGE, 301, 310, 0101010101\n",
        false, 0);
    EXPECT_TRUE(passing.result);
    EXPECT_EQ(passing.text, EfuseLinesTotal(0, 3)) << "the comment line counts";
    const EfuseReport failing =
        CheckEfuseFields(Efuses(), "BIT5, 5, 0, 1\n\nBIT6, 6, 0, 1\n", false, 0);
    EXPECT_FALSE(failing.result) << "a mismatch after an empty line still counts";
    EXPECT_EQ(failing.text, EfuseMismatch(2, "0", "1") + EfuseLinesTotal(1, 2));
}

// A mode-1 line writes the index of the SMU pair 0x80/0x81 and reads a fuse word through it.
TEST(YarrelEfuse, RegisterFileReadsThroughAnIndexPair)
{
    const DeviceHandle handle = StartWithFuses();
    ASSERT_NE(handle, 0u);
    const EfuseReport report =
        CheckEfuseRegisters(Efuses(),
                            "# mode, index, value, data, mask, expected\r\n\r\n"
                            "1, 80, C0100024, 81, 7FE000, 155\r\n1, 80, C0100000, 81, F0, 3\r\n");
    EXPECT_FALSE(report.result);
    EXPECT_EQ(report.text, EfuseMismatch(3, "2", "3") + EfuseTotal(1)) << "bits 7:4 of word 0";
    EXPECT_EQ(PRAVIK_ReadEfuseByFile(handle, "missing.txt", false), PRAVIK_RESULT_FAILED);
}

// Every line is checked before the first write; a zero mask is a format error.
TEST(YarrelEfuse, ARegisterFileWithABadLineWritesNothing)
{
    ASSERT_NE(StartWithFuses(), 0u);
    const BadEfuseFile files[] = {
        {"1, 3001, 1, 3001, F, 1\n1, 3001, 1, 3001, 0, 1\n", EfuseInvalidFormat(2, " 0", kAdvice)},
        {"1, 3001, 1, 3001, F, 1\n\n1, 3001, 2, 3001, F\n", EfuseInvalidFormat(2, " F", kAdvice)},
    };
    ExpectEfuseRegisterFilesRefused(Efuses(), files);
    EXPECT_TRUE(RegisterWrites(kPlainRegister).empty());
    const EfuseReport good = CheckEfuseRegisters(Efuses(), "1, 3001, 5, 3001, F, 5\n");
    EXPECT_TRUE(good.result);
    EXPECT_EQ(RegisterWrites(kPlainRegister), std::vector<std::uint32_t>{5});
}

}  // namespace
}  // namespace pravik::test
