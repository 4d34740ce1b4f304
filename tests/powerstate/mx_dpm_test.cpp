// The Mx DPM rules on the simulated Tezlin APU: the level range a new state spans, the
// deep-sleep dividers and DFS bypass codes of the graphics levels in SMU RAM, and the gating of
// the multimedia blocks with their DPM.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/powerstate/common/zym_frontend.h"
#include "tests/powerstate/display_paths.h"
#include "tests/powerstate/mx_power_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::SizeIs;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kMxDpmGraphicsLevels = kDpmTable + 84;

// A state of the given level clocks (voltage index 0) after the boot state.
sim::WattmodeTable TableWithState(const std::vector<std::uint32_t>& clocks)
{
    sim::WattmodeTable table = MxBoardTable();
    sim::WattmodeState state{.nonClockIndex = 2, .clockIndices = {}};
    for (const std::uint32_t clock : clocks) {
        state.clockIndices.push_back(static_cast<std::uint8_t>(table.clockInfos.size()));
        table.clockInfos.push_back(sim::WattmodeClockInfo(6, {{0, clock}}));
    }
    table.states.push_back(state);
    return table;
}

sim::MxSystemInfo WithMapping(const std::vector<std::uint32_t>& clocks)
{
    sim::MxSystemInfo info = MxBoardSystemInfo();
    info.common.engineClocks = {};
    for (std::size_t i = 0; i < clocks.size(); ++i) {
        info.common.engineClocks[i] = {clocks[i], static_cast<std::uint16_t>(i),
                                       static_cast<std::uint16_t>(0x40 - 0x10 * i)};
    }
    return info;
}

class MxDpm : public MxBackEnd {
protected:
    // The board with its mapping clocks and a state of its level clocks (the last state), set up
    // with DPM on.
    void StartWith(const sim::MxSystemInfo& info, const std::vector<std::uint32_t>& levels = {})
    {
        MxBoard board = MxPowerBoard(
            TableWithState(levels.empty() ? std::vector<std::uint32_t>{20000} : levels), info);
        ASSERT_EQ(StartMx(info, {}, 0, &board), 1u);
        ASSERT_EQ(ZYM_SetupAsic(hwMgr), 1u);
        ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
        Forget();
    }
    WM_Result SetLast() { return ZYM_SetPowerState(hwMgr, State(0), State(states.size() - 1)); }
    static std::uint32_t LevelByte(std::uint32_t level, std::uint32_t field)
    {
        return SmuBytes(kMxDpmGraphicsLevels + 28 * level + field, 1)[0];
    }
};

// Levels at 250 and 260 MHz between table clocks 200 and 300 take the nearer, 300, for both
// bounds: the mask, the watermark and the activity enable are level 1's.
TEST_F(MxDpm, AStateBetweenTwoLevelsTakesTheNearerOne)
{
    StartWith(WithMapping({20000, 30000}), {25000, 26000});
    ASSERT_EQ(SetLast(), 1u);
    EXPECT_EQ(Private().lowestValid, 1u);
    EXPECT_EQ(Private().highestValid, 1u);
    EXPECT_EQ(ArgumentOf(325), 2u);
    EXPECT_EQ(LevelByte(1, 16), 1u);
    EXPECT_EQ(LevelByte(1, 17), 1u);
}

// The deep-sleep divider id keeps the clock at 800 or more: 3000 takes 1.
TEST_F(MxDpm, TheDeepSleepDividerKeepsTheClockAbove800)
{
    StartWith(WithMapping({3000, 40000}), {3000, 40000});
    ASSERT_EQ(SetLast(), 1u);
    EXPECT_EQ(LevelByte(0, 22), 1u);
    EXPECT_EQ(LevelByte(1, 22), 5u);
}

// With the DFS bypass flag of the system info each level takes the code of the frequency its
// clock lies within 200 of.
TEST_F(MxDpm, TheBypassCodesFollowTheLevelClocks)
{
    sim::MxSystemInfo info = WithMapping({10100, 19900, 26650, 40000});
    info.dfsBypassFlags = 1u << 4;
    StartWith(info);
    EXPECT_EQ(LevelByte(0, 23), 8u);
    EXPECT_EQ(LevelByte(1, 23), 6u);
    EXPECT_EQ(LevelByte(2, 23), 7u);
    EXPECT_EQ(LevelByte(3, 23), 3u);
}

// A block is gated with its DPM once per request: the DPM off and the power off, the power on
// and the DPM on with its boot level; without the block's gating capability the power messages
// stay away.
TEST_F(MxDpm, GatingFollowsTheRequestsOnce)
{
    StartWith(MxBoardSystemInfo());
    // Without QVX DPM the ungated QVX runs its top level alone.
    ZYM_ClearCap(hwMgr, ZYM_CAP(2, 28));
    const struct {
        ZYM_ValueSlot ZYM_HwMgrFunctions::*slot;
        std::uint32_t cap;
        bool capSet;
        std::uint32_t gate;
        Values messages;
    } cases[] = {
        {&ZYM_HwMgrFunctions::setQVXPowerGating, ZYM_CAP(2, 25), true, 1, {341, 96}},
        {&ZYM_HwMgrFunctions::setQVXPowerGating, ZYM_CAP(2, 25), true, 1, {}},
        {&ZYM_HwMgrFunctions::setQVXPowerGating, ZYM_CAP(2, 25), true, 0, {97, 301, 340}},

        {&ZYM_HwMgrFunctions::setQVXPowerGating, ZYM_CAP(2, 25), false, 1, {341}},
        {&ZYM_HwMgrFunctions::setSAMUPowerGating, ZYM_CAP(2, 27), true, 1, {343, 313}},
        {&ZYM_HwMgrFunctions::setSAMUPowerGating, ZYM_CAP(2, 27), true, 0, {314, 342}},
        {&ZYM_HwMgrFunctions::setACPPowerGating, ZYM_CAP(3, 16), true, 1, {345, 311}},
        {&ZYM_HwMgrFunctions::powerGateQVN, ZYM_CAP(2, 26), true, 1, {270}},
        {&ZYM_HwMgrFunctions::powerGateQVN, ZYM_CAP(2, 26), true, 1, {}},
    };
    for (const auto& c : cases) {
        if (c.capSet) {
            ZYM_SetCap(hwMgr, c.cap);
        } else {
            ZYM_ClearCap(hwMgr, c.cap);
        }
        Forget();
        EXPECT_EQ((hwMgr->functions.*c.slot)(hwMgr, c.gate), 1u);
        EXPECT_EQ(NewMessages(), c.messages) << c.cap << " " << c.gate;
    }
}

// The later revisions leave the ACP alone and keep no request.
TEST_F(MxDpm, TheLaterRevisionsDoNotGateTheAcp)
{
    ASSERT_EQ(StartMx(MxBoardSystemInfo(), {}, 129), 1u);
    ASSERT_EQ(hwMgr->functions.setACPPowerGating(hwMgr, 1), 1u);
    EXPECT_TRUE(NewMessages().empty());
    EXPECT_EQ(Private().acpPowerGated, 0u);
}

// A path's PHYs take the code of their signal type and lane count in the soft registers 16 to
// 23; a primary id of 8 stops the records with 2 after the paths before it; a path without a
// primary is skipped whatever its secondary.
TEST_F(MxDpm, TheDisplayPhysGetTheirCodes)
{
    StartWith(MxBoardSystemInfo());
    HostDisplayPaths paths;
    KIVO_DisplayEntry path = Path(2, 0x0F, 3, 0x03);
    path.pathWords[4] = 1;
    paths.Set(hwMgr->pKIVO, {path, Path(-1, 0, 9, 0)});
    ASSERT_EQ(hwMgr->functions.getDisplayPhyAccessInfo(hwMgr), 1u);
    Smu().Write(kSoftRegisters + 24, 0xFFFFFFFF);
    ASSERT_EQ(ZYM_DisplayConfigurationChanged(hwMgr), 1u);
    EXPECT_EQ(SmuBytes(kSoftRegisters + 16, 9), Bytes({0, 0, 2, 3, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(LogLines("PhyID").empty());
    paths.Set(hwMgr->pKIVO, {Path(5, 0x01, -1, 0), Path(8, 0x0F, -1, 0)});
    EXPECT_EQ(hwMgr->functions.getDisplayPhyAccessInfo(hwMgr), 2u);
    EXPECT_THAT(LogLines("Invalid primary PhyID"), SizeIs(1));
    EXPECT_EQ(Private().displayPhy[5].laneMask, 1u);
    EXPECT_EQ(Private().displayPhy[2].laneMask, 0u);
    HostDisplayPaths::Clear(hwMgr->pKIVO);
}

// Ten dependency clocks and ten SAMU entries: the image keeps eight graphics levels and eight
// SAMU levels, and the levels past the fifth take the fifth's activity target.
TEST_F(MxDpm, LevelsAndTargetsAreHeldToTheirRecords)
{
    sim::WattmodeTable table = MxBoardTable();
    table.headerSize = 66;
    table.vddcOnSclk.emplace();
    std::vector<sim::WattmodeClockVoltage> samu;
    for (std::uint32_t i = 0; i < 10; ++i) {
        table.vddcOnSclk->push_back({20000 + 2000 * i, 0x40});
        samu.push_back({20000 + 1000 * i, 0x40});
    }
    table.extendedHeader.emplace();
    table.extendedHeader->samu = samu;
    MxBoard board = MxPowerBoard(table);
    ASSERT_EQ(StartMx(MxBoardSystemInfo(),
                      {{"WM_ActivityTarget0", 11},
                       {"WM_ActivityTarget1", 12},
                       {"WM_ActivityTarget2", 13},
                       {"WM_ActivityTarget3", 14},
                       {"WM_ActivityTarget4", 15}},
                      0, &board),
              1u);
    ASSERT_EQ(ZYM_SetupAsic(hwMgr), 1u);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_EQ(SmuBytes(kDpmTable + MxDpm_GraphicsLevelCount, 1), Bytes({8}));
    EXPECT_EQ(SmuBytes(kDpmTable + MxDpm_SamuLevelCount, 1), Bytes({8}));
    const std::uint32_t targets[] = {11, 12, 13, 14, 15, 15, 15, 15};
    for (std::uint32_t level = 0; level < 8; ++level) {
        const Bytes word = SmuBytes(kMxDpmGraphicsLevels + 28 * level + MxLevel_ActivityTarget, 2);
        EXPECT_EQ(static_cast<std::uint32_t>(word[0] << 8 | word[1]), targets[level]) << level;
        const Bytes clock = SmuBytes(kMxDpmGraphicsLevels + 28 * level + MxLevel_SclkFrequency, 4);
        EXPECT_EQ(static_cast<std::uint32_t>(clock[1] << 16 | clock[2] << 8 | clock[3]),
                  20000 + 2000 * level)
            << level;
    }
    // The record after the eighth level is not a ninth level's.
    EXPECT_NE(SmuBytes(kMxDpmGraphicsLevels + 28 * 8 + MxLevel_SclkFrequency, 4),
              Bytes({0, 0, 0x9C, 0x40}));
}

}  // namespace
}  // namespace pravik::test
