#include <gtest/gtest.h>

#include "tests/powerstate/glent_power_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

class GlentBackEnd : public GlentBoardBackEnd, public testing::Test {};

TEST_F(GlentBackEnd, StartsOnTheBoardThroughWMInitialize)
{
    Start();
    EXPECT_EQ(hwMgr->chipFamily, 95u);
    EXPECT_EQ(hwMgr->functions.unInitialize, ZylGlent_UnInitialize);
    EXPECT_NE(hwMgr->pABM, nullptr);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
}

// Boot, then the performance state with its top level forced, then DPM stopped, through the
// front end on the board.
TEST_F(GlentBackEnd, RunsAStateChangeOnTheBoard)
{
    Start();
    ReadStates();
    ASSERT_EQ(ZYM_SetupAsic(hwMgr), 1u);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(2), State(0)), 1u);
    const std::size_t reports = LogLines("Assertion").size();
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(2)), 1u);
    // Forced to level 0 (bits 2:0) and held (bit 3) while the levels change, then released,
    // forced once more and released.
    std::vector<std::uint32_t> forced;
    for (std::uint32_t value : RegisterWrites(0x1B8, from)) {
        forced.push_back(value & 0xFu);
    }
    EXPECT_EQ(forced, (std::vector<std::uint32_t>{0, 8, 8, 8, 8, 8, 0, 8, 0}));
    // Level 0 enabled, then each level's post divider (12 from the dividers command) and enable.
    EXPECT_EQ(RegisterWrites(0x1A1, from),
              (std::vector<std::uint32_t>{0x8C, 0x8C, 0x8C, 0xC8C, 0x8C8C, 0xC8C8C, 0x8C8C8C}));
    EXPECT_EQ(Register(0x1C7) & 0xFFu, 1u << 2);
    // Allow-GNB-slow for the lower levels, not the top one.
    EXPECT_EQ(Register(0x1B8) >> 23 & 7u, 3u);
    const std::size_t forcing = TraceLines().size();
    ASSERT_EQ(hwMgr->functions.forceDPMHighest(hwMgr), 1u);
    std::vector<std::uint32_t> highest;
    for (std::uint32_t value : RegisterWrites(0x1B8, forcing)) {
        highest.push_back(value & 0xFu);
    }
    EXPECT_EQ(highest, (std::vector<std::uint32_t>{2, 0xA, 2, 0xA, 2}));
    EXPECT_EQ(Register(0x19B), 2u << 9 | 2u << 15);
    ASSERT_EQ(ZYM_DisableDynamicStateManagement(hwMgr, State(2)), 1u);
    EXPECT_EQ(Register(0x1B8) & (1u << 18), 0u);
    EXPECT_EQ(LogLines("Assertion").size(), reports);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
}

}  // namespace
}  // namespace pravik::test
