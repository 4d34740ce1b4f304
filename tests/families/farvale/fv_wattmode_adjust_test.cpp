// The adjust rules of the Farvale power-state control on a simulated Quist board: the table's
// states patched by the power-state manager (its dummy back end, whose adjust rule a test rule
// replaces) and appended to the device's power-state table through the exports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/farvale/fv_wattmode_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_modules.h"
#include "pravik/powerstate/dummy/dummy_hwmgr.h"
#include "tests/families/farvale/farvale_board.h"
#include "tests/support/power_state_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kMemoryClockTableEntries = 3;

std::vector<std::uint8_t> ClockInfo(std::uint32_t engineClock, std::uint32_t memoryClock,
                                    std::uint16_t vddc)
{
    std::vector<std::uint8_t> info =
        sim::WattmodeClockInfo(16, {{0, engineClock}, {3, memoryClock}});
    info[6] = static_cast<std::uint8_t>(vddc);
    info[7] = static_cast<std::uint8_t>(vddc >> 8);
    return info;
}

// Boot, performance and video decoder states as the three-state board has them, in a table
// whose memory-clock dependency lists the memory clocks 15000 and 90000.
std::vector<std::uint8_t> TableWithMemoryClocks()
{
    sim::WattmodeTable table;
    table.formatRevision = 5;
    table.headerSize = 66;
    table.clockInfoSize = 16;
    table.clockInfos = {ClockInfo(30000, 30000, 900), ClockInfo(60000, 50000, 1100),
                        ClockInfo(40000, 40000, 1000)};
    table.nonClockInfos = {
        {.classification = 0x1 | 0x8},
        {.classification = 0x5, .capabilities = 15u << 3},
        {.classification = 0x3 | 0x400, .extraClock1 = 54000, .extraClock2 = 40000}};
    table.states = {{0, {0}}, {1, {1}}, {2, {2}}};
    table.vddcOnMclk = {{{15000, 900}, {90000, 1100}}};
    return sim::WattmodeTableBytes(table);
}

// What the manager's host held while the rule ran.
std::uint32_t g_vblankSeen = 0;

// The lowest level's memory clock becomes the display power level's thousands: one patched
// state per level, whatever the displays and clocks.
WM_Result PatchByPowerLevel(ZYM_HwMgr* manager, ZYM_PowerState* state, const ZYM_PowerState*)
{
    std::uint32_t vblank = 0;
    KIVO_SwapVBlankTime(manager->pKIVO, &vblank);
    g_vblankSeen = vblank;
    KIVO_SwapVBlankTime(manager->pKIVO, &vblank);
    auto* part = reinterpret_cast<ZYM_DefaultPowerState*>(ZYM_BackEndPartOf(state));
    part->memoryClock[0] = manager->NORDOPowerLevel * 1000;
    return WM_Result_OK;
}

WM_Result DummyWithAdjustRule(ZYM_HwMgr* manager)
{
    const WM_Result result = ZylDummy_Initialize(manager);
    manager->functions.applyStateAdjustRules = PatchByPowerLevel;
    return result;
}

class FarvaleAdjustRules : public testing::Test {
protected:
    void SetUp() override
    {
        m_modules = ZYM_BuiltInModules;
        m_modules.dummy = DummyWithAdjustRule;
        FarvaleBoard board = FarvaleChipBoard(kQuistId);
        GivePowerStateTable(board, nlohmann::json::object(), TableWithMemoryClocks());
        m_handle = StartWithDummyBackEnd(board);
        ASSERT_NE(m_handle, 0u);
    }
    void TearDown() override { ZYM_SetModules(nullptr); }

    void UseAdjustRule() { ZYM_SetModules(&m_modules); }

    std::uint32_t Modes()
    {
        std::uint32_t count = 0;
        EXPECT_EQ(PRAVIK_WM_GetNumWMModes(m_handle, &count), PRAVIK_RESULT_OK);
        return count;
    }

    static CFVWattmodeControl& Control()
    {
        return dynamic_cast<CFVWattmodeControl&>(*FarvaleBoard::Device().GetWattmodeControl());
    }

    ZYM_Modules m_modules{};
    DeviceHandle m_handle = 0;
};

// Only the performance entry is patched (boot and video decoder entries are skipped); of its
// 2 x 20 x 3 x 3 patches the three levels give three new states, the rest are duplicates.
TEST_F(FarvaleAdjustRules, DistinctPatchedStatesAreAppended)
{
    UseAdjustRule();
    ASSERT_EQ(PRAVIK_WM_ApplyStateAdjustRules(m_handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Modes(), kMemoryClockTableEntries + 3);
    EXPECT_EQ(g_vblankSeen, 500u);
    EXPECT_EQ(LogLines("CFVWattmodeControl::ApplyStateAdjustRules - append adjusted state").size(),
              3u);
    EXPECT_EQ(LogLines("CFVWattmodeControl::ApplyStateAdjustRules - append adjusted state : "
                       "primary = 1 num of displays = 1 sclk = 5000 mclk = ")
                  .size(),
              3u);
    EXPECT_EQ(LogLines("skiping (boot, qvx or ulv) entry ").size(), 2u);
    EXPECT_EQ(LogLines("state appended. Status so far is = true").size(), 3u);

    // The running manager keeps the table it started with: the same three are made again.
    std::string summary;
    ASSERT_TRUE(Control().ApplyStateAdjustRules(&summary));
    EXPECT_EQ(summary,
              "Total number of primary WM states: 3\nTotal number of patched WM states created: "
              "3\n");
    EXPECT_EQ(Modes(), kMemoryClockTableEntries + 6);
}

// A back end whose adjust rule fails patches nothing: true, and a summary of 0 patched states.
TEST_F(FarvaleAdjustRules, WithoutPatchesNothingIsAppended)
{
    std::string summary;
    ASSERT_TRUE(Control().ApplyStateAdjustRules(&summary));
    EXPECT_EQ(summary,
              "Total number of primary WM states: 3\nTotal number of patched WM states created: "
              "0\n");
    EXPECT_EQ(Modes(), kMemoryClockTableEntries);
    EXPECT_EQ(LogLines("CFVWattmodeControl::ApplyStateAdjustRules - no adjusted states were "
                       "created.")
                  .size(),
              1u);
    CFVWattmodeControl::UniqueAdjustCounts counts;
    ASSERT_TRUE(Control().ApplyStateUniqueAdjustRules(&counts));
    EXPECT_EQ(counts.primary, kMemoryClockTableEntries);
    EXPECT_EQ(counts.adjusted + counts.fromPrimary + counts.fromAdjusted, 0u);
    EXPECT_EQ(Modes(), kMemoryClockTableEntries);
    std::uint32_t words[3] = {7, 8, 9};
    ASSERT_EQ(PRAVIK_WM_ApplyStateUniqueAdjustRules(m_handle, 1, &words[0], &words[1], &words[2]),
              PRAVIK_RESULT_OK);
    EXPECT_THAT(words, testing::ElementsAre(0u, 0u, 0u));
}

// Each distinct level once: the primary states but the boot state (the video decoder state
// too), then the patched ones, each appended as a state of three copies of the level.
TEST_F(FarvaleAdjustRules, DistinctLevelsAreAppendedOnce)
{
    UseAdjustRule();
    CFVWattmodeControl::UniqueAdjustCounts counts;
    ASSERT_TRUE(Control().ApplyStateUniqueAdjustRules(&counts));
    EXPECT_EQ(counts.primary, kMemoryClockTableEntries);
    EXPECT_EQ(counts.adjusted, 3u);
    EXPECT_GT(counts.fromPrimary, 0u);
    EXPECT_EQ(counts.fromAdjusted, 3u) << "each patch changes one level";
    EXPECT_EQ(Modes(), kMemoryClockTableEntries + counts.fromPrimary + counts.fromAdjusted);
    // The export's words are the counts of another run on the manager's unchanged table.
    std::uint32_t words[3] = {};
    ASSERT_EQ(PRAVIK_WM_ApplyStateUniqueAdjustRules(m_handle, 1, &words[0], &words[1], &words[2]),
              PRAVIK_RESULT_OK);
    EXPECT_THAT(words,
                testing::ElementsAre(counts.adjusted, counts.fromPrimary, counts.fromAdjusted));
}

}  // namespace
}  // namespace pravik::test
