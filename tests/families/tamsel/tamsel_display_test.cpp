// The Tamsel display control on a simulated Tamsel GPU: the display status words and the check
// of the HDCP key selection vector they hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "pravik/device/controls/display_control.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

struct KeyCase {
    const char* name;
    std::uint32_t low;   // 7265
    std::uint32_t high;  // 7266
    // What status 2 must give: 1 when the low 40 bits hold twenty ones and the 24 bits above them
    // are zero, otherwise 0.
    std::uint32_t valid;
    // The logged count covers the 40 key bits alone: 0x000FFFFF with 0x100 in the high word has 21
    // ones in total but logs 20.
    const char* onesLine;
    const char* upperLine;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const KeyCase& test, std::ostream* out)
{
    *out << test.name;
}

class TamselKeySelectionVector : public testing::TestWithParam<KeyCase> {};

TEST_P(TamselKeySelectionVector, TwentyOnesInFortyBitsAndNothingAbove)
{
    const KeyCase& key = GetParam();
    TamselBoard board;
    board.registers = {{"7265", key.low}, {"7266", key.high}};
    ASSERT_NE(board.Start(), 0u);
    CDisplayControl& display = *TamselBoard::Device().GetDisplayControl();
    // 9 is no expected result, so a call that succeeds without writing the value fails the test.
    std::uint32_t value = 9;
    EXPECT_TRUE(display.DisplayGetStatus(2, &value));
    EXPECT_EQ(value, key.valid);
    EXPECT_EQ(
        LogLines(
            std::string("CTamselDisplayControl::DisplayGetStatus() - ones count in HDCP aKey = ") +
            key.onesLine)
            .size(),
        1u);
    EXPECT_EQ(LogLines(std::string("CTamselDisplayControl::DisplayGetStatus() - upper24 = 0x") +
                       key.upperLine)
                  .size(),
              1u);
    EXPECT_TRUE(display.DisplayGetStatus(0, &value));
    EXPECT_EQ(value, key.low);
    EXPECT_TRUE(display.DisplayGetStatus(1, &value));
    EXPECT_EQ(value, key.high);
    // A refused index still clears the value. Only the cases with a nonzero high word can show
    // this, as the value holds that word from the call before.
    EXPECT_FALSE(display.DisplayGetStatus(3, &value));
    EXPECT_EQ(value, 0u);
}

// 0x0007FFFF has nineteen ones and 0x80 in the high word adds bit 39, the last bit of the key;
// 0x100 is bit 40, the first one above it.
INSTANTIATE_TEST_SUITE_P(
    Keys, TamselKeySelectionVector,
    testing::Values(KeyCase{"TwentyInTheLowWord", 0x000FFFFF, 0x0, 1, "20", "0"},
                    KeyCase{"TwentyAcrossBothWords", 0x0007FFFF, 0x80, 1, "20", "0"},
                    KeyCase{"ABitAboveTheKey", 0x000FFFFF, 0x100, 0, "20", "1"},
                    KeyCase{"TwentyOne", 0x001FFFFF, 0x0, 0, "21", "0"}),
    [](const testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pravik::test
