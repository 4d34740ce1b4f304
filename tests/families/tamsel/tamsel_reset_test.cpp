// The Tamsel reset control on a simulated Tamsel GPU: the soft-reset pulse of the graphics
// engine's branches and its status bits by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/reset_control.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Starts a simulated board in each test, drives its reset control and judges the outcome by return
// values and by the register traffic the simulator recorded. Reset() fetches the control through
// the board's static Device(), so a test has to start a board before using it. The recorded writes
// add up within a test, which is why later expectations repeat the earlier values.
constexpr std::uint32_t kGraphicsEngine = 1;
constexpr std::uint32_t kSoftReset = 8200;

CResetControl& Reset()
{
    return *TamselBoard::Device().GetResetControl();
}

TEST(TamselReset, TheBranchMaskPulsesTheBlocksBits)
{
    ASSERT_NE(TamselBoard().Start(), 0u);
    EXPECT_TRUE(Reset().ResetDevice(kGraphicsEngine, 0xFFF));
    // The twelve mask bits land on twelve register bits with gaps between them: 0x7F6B leaves out
    // bits 2, 4, 7 and 15. That is why mask 0x4, branch 2, comes out as 0x8 below.
    EXPECT_EQ(RegisterWrites(kSoftReset), (std::vector<std::uint32_t>{0x7F6B, 0}));
    EXPECT_EQ(TraceLines(" READ direct offset=0x8020 ").size(), 1u)
        << "read back between the writes";
    EXPECT_TRUE(Reset().ResetDevice(kGraphicsEngine, 0x1000 | 0x4)) << "bits above 11 ignored";
    EXPECT_TRUE(Reset().ResetDevice(kGraphicsEngine, 0x1000));
    // A mask with only bit 12 set selects no branch, yet the call succeeds and still makes both
    // writes, giving the last two zeros.
    EXPECT_EQ(RegisterWrites(kSoftReset), (std::vector<std::uint32_t>{0x7F6B, 0, 0x8, 0, 0, 0}));

    EXPECT_FALSE(Reset().ResetDevice(2, 0xFFF));
    EXPECT_EQ(RegisterWrites(kSoftReset).size(), 6u) << "another reset type touches nothing";
}

TEST(TamselReset, BranchAndStatusNamesOfTheGraphicsEngineOnly)
{
    ASSERT_NE(TamselBoard().Start(), 0u);
    EXPECT_TRUE(Reset().IsResetTypeSupported(kGraphicsEngine));
    EXPECT_FALSE(Reset().IsResetTypeSupported(2));
    EXPECT_EQ(Reset().GetControlBranchCount(kGraphicsEngine), 12u);
    EXPECT_EQ(Reset().GetControlBranchCount(2), 0u);
    EXPECT_EQ(Reset().GetStatusCount(kGraphicsEngine), 41u);
    EXPECT_EQ(Reset().GetStatusCount(2), 0u);

    char name[32] = {};
    EXPECT_TRUE(Reset().GetControlBranchName(kGraphicsEngine, 11, name));
    EXPECT_STREQ(name, "VGT");
    // Indexes end one below the count, so 12 fails where 11 still had a name.
    EXPECT_FALSE(Reset().GetControlBranchName(kGraphicsEngine, 12, name));
    EXPECT_FALSE(Reset().GetControlBranchName(2, 0, name));
    EXPECT_TRUE(Reset().GetStatusName(kGraphicsEngine, 17, name));
    EXPECT_STREQ(name, "CP_COHERENCY_BUSY");
    EXPECT_TRUE(Reset().GetStatusName(kGraphicsEngine, 40, name));
    EXPECT_STREQ(name, "CB_BUSY (SE1)");
    EXPECT_FALSE(Reset().GetStatusName(kGraphicsEngine, 41, name));
}

TEST(TamselReset, StatusItemsAreFieldsOfTheThreeStatusRegisters)
{
    TamselBoard board;
    // Item 0 below gets its 0xA from the low bits of 8196.
    board.registers = {{"8196", "0x8000000A"}, {"8197", "0x02000001"}, {"8198", "0x80000000"}};
    ASSERT_NE(board.Start(), 0u);
    struct Item {
        std::uint32_t index;
        std::uint32_t value;
    };
    for (const Item item : {Item{0, 0xA}, Item{1, 0}, Item{20, 1}, Item{21, 1}, Item{22, 0},
                            Item{24, 1}, Item{31, 0}, Item{40, 1}}) {
        // Starting at 7 shows that an expected 0 was stored by the call and not left over.
        std::uint32_t value = 7;
        EXPECT_TRUE(Reset().GetStatus(kGraphicsEngine, item.index, &value)) << item.index;
        EXPECT_EQ(value, item.value) << item.index;
    }
    EXPECT_EQ(TraceLines(" READ direct offset=0x8014 ").size(), 8u) << "8197 read on every call";

    std::uint32_t value = 7;
    EXPECT_FALSE(Reset().GetStatus(kGraphicsEngine, 41, &value)) << "no item past the names";
    EXPECT_FALSE(Reset().GetStatus(2, 0, &value));
    // Both refused calls must leave the caller's variable as it was.
    EXPECT_EQ(value, 7u);
}

}  // namespace
}  // namespace pravik::test
