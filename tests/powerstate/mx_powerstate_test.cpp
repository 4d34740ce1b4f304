// The Mx back end through WM_Initialize and the ZYM_ front end on the simulated Tezlin APU: the
// records it reads from the integrated system info, the DPM table it builds in SMU RAM and the
// messages it sends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmpciebus.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "tests/powerstate/mx_power_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::SizeIs;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kMxPowerstateGraphicsLevels = kDpmTable + 84;

std::uint32_t LevelField(std::uint32_t level, std::uint32_t field)
{
    return kMxPowerstateGraphicsLevels + 28 * level + field;
}

using MxPowerState = MxBackEnd;

// Set up, DPM on and the performance state set: the graphics levels and the boot level in the
// DPM table, the enable mask of the state's levels, the messages in order.
TEST_F(MxPowerState, AStateChangeProgramsTheDpmTableAndTheLevelMask)
{
    ASSERT_EQ(StartMx(), 1u);
    ASSERT_EQ(ZYM_SetupAsic(hwMgr), 1u);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_EQ(NewMessages(), Values({98, 334, 83}));
    EXPECT_EQ(SmuBytes(kDpmTable + 76, 1), Bytes({3}));
    // Level 1: 4001 quarter-mV minimum voltage of VID 0x30, 40000 at 10 kHz, target 30.
    EXPECT_EQ(SmuBytes(LevelField(1, 0), 12),
              Bytes({0, 0, 0x13, 0x88, 0, 0, 0x9C, 0x40, 0, 0, 0, 30}));
    EXPECT_EQ(SmuBytes(LevelField(0, 17), 2), Bytes({1, 1}));
    EXPECT_EQ(SmuBytes(kDpmTable + 752, 4), Bytes({0, 1, 1, 1}));
    Forget();
    // No level is enabled yet: the first force is level 0's.
    SmuBox().SetEffect(
        260, [](const sim::Mailbox::Message& sent) { EXPECT_EQ(sent.arguments.at(0), 0u); });
    ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(2), State(0)), 1u);
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(2)), 1u);
    EXPECT_EQ(Private().lowestValid, 0u);
    EXPECT_EQ(Private().highestValid, 2u);
    EXPECT_EQ(NewMessages(), Values({354, 260, 65, 325, 354, 260, 65}));
    EXPECT_EQ(ArgumentOf(325), 7u);
    EXPECT_EQ(Smu().Read(0x80000068), 7u);
    // Every level enabled for activity, the top one with the display watermark.
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_EQ(SmuBytes(LevelField(level, 16), 2),
                  Bytes({static_cast<std::uint8_t>(level == 2), 1}))
            << level;
    }
}

}  // namespace
}  // namespace pravik::test

namespace pravik::test {
namespace {

sim::MxSystemInfo WithClocks(const std::array<sim::GlentEngineClock, 5>& clocks)
{
    sim::MxSystemInfo info = MxBoardSystemInfo();
    info.common.engineClocks = clocks;
    return info;
}

struct MappingCase {
    const char* name;
    std::array<sim::GlentEngineClock, 5> clocks;
    std::vector<std::uint32_t> mapped;
    std::vector<std::uint16_t> vids;
    std::uint32_t acClock;
};

class MxMapping : public MxBackEnd, public testing::WithParamInterface<MappingCase> {};

// The mapping table keeps rising clocks; the VID map closes its gaps; an empty table is
// reported and leaves the AC limit without a clock, but with its memory clock.
TEST_P(MxMapping, TheSystemInfoGivesTheMappingTables)
{
    const MappingCase& c = GetParam();
    ASSERT_EQ(StartMx(WithClocks(c.clocks)), 1u);
    const ZylMxSystemInfo& info = Private().sysinfo;
    std::vector<std::uint32_t> mapped;
    for (std::uint32_t i = 0; i < info.sclkVoltageMappingTable.numMaxDPMEntries; ++i) {
        mapped.push_back(info.sclkVoltageMappingTable.entries[i].engineClock);
    }
    std::vector<std::uint16_t> vids;
    for (std::uint32_t i = 0; i < info.vidMappingTable.count; ++i) {
        vids.push_back(info.vidMappingTable.entries[i].vid);
    }
    EXPECT_EQ(mapped, c.mapped);
    EXPECT_EQ(vids, c.vids);
    EXPECT_EQ(hwMgr->dynamicStateInformation.maxClockVoltageOnAC.engineClock, c.acClock);
    EXPECT_EQ(hwMgr->dynamicStateInformation.maxClockVoltageOnAC.memoryClock, 53300u);
    EXPECT_THAT(LogLines("Invalid number of hardware powerlevel!"),
                SizeIs(c.mapped.empty() ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, MxMapping,
    testing::Values(MappingCase{"AllZero", {}, {}, {}, 0},
                    MappingCase{"NotRising",
                                {{{30000, 0, 0x40}, {20000, 1, 0x30}, {40000, 2, 0x20}}},
                                {30000, 40000},
                                {0x40, 0x30, 0x20},
                                40000},
                    MappingCase{
                        "Gaps",
                        {{{30000, 0, 0}, {40000, 1, 0x40}, {50000, 2, 0}, {60000, 3, 0x50}}},
                        {30000, 40000, 50000, 60000},
                        {0x40, 0x50},
                        60000}),
    [](const testing::TestParamInfo<MappingCase>& p) { return p.param.name; });

// HTC bytes of 0 take 203 and 5 degrees; the thermal limit follows; the range is the limit
// less and plus the hysteresis.
TEST_F(MxPowerState, ThermalDefaultsAndRange)
{
    sim::MxSystemInfo info = MxBoardSystemInfo();
    info.common.htcTmpLmt = 0;
    info.common.htcHystLmt = 0;
    ASSERT_EQ(StartMx(info), 1u);
    std::uint32_t limit = 0;
    std::uint32_t hysteresis = 0;
    ASSERT_EQ(hwMgr->functions.getThermalLimits(hwMgr, &limit, &hysteresis), 1u);
    EXPECT_EQ(limit, 203u);
    EXPECT_EQ(hysteresis, 5u);
    std::uint32_t range[3] = {};
    ASSERT_EQ(hwMgr->functions.getThermalTemperatureRange(hwMgr, range), 1u);
    EXPECT_THAT(range, ElementsAre(198000u, 208000u, 208000u));
}

struct RevisionCase {
    std::uint32_t revision;
    std::uint32_t keyValue; /* 0: no key */
    std::uint32_t threshold;
};

class MxRevision : public MxBackEnd, public testing::WithParamInterface<RevisionCase> {};

// Only the revisions 129 to 254 read the high-voltage threshold.
TEST_P(MxRevision, TheHighVoltageThresholdDependsOnTheRevision)
{
    const RevisionCase& c = GetParam();
    const Keys keys = c.keyValue != 0 ? Keys{{"WM_HighVoltageThreshold", c.keyValue}} : Keys{};
    ASSERT_EQ(StartMx(MxBoardSystemInfo(), keys, c.revision), 1u);
    EXPECT_EQ(Private().highVoltageThreshold, c.threshold);
}

INSTANTIATE_TEST_SUITE_P(Revisions, MxRevision,
                         testing::Values(RevisionCase{128, 0, 0}, RevisionCase{129, 0, 4001},
                                         RevisionCase{254, 5000, 5000},
                                         RevisionCase{255, 5000, 0}));

// A table 30 shorter than the Mx layout fails the back end's start (and WM_Initialize); nothing
// reaches the SMU.
TEST_F(MxPowerState, AShortSystemInfoFailsTheStart)
{
    sim::MxSystemInfo info = MxBoardSystemInfo();
    info.common.size = 368;
    EXPECT_EQ(StartMx(info), 0u);
    EXPECT_EQ(hwMgr, nullptr);
    EXPECT_THAT(LogLines("Invalid Integrated System Info Table!"), SizeIs(1));
    EXPECT_TRUE(SmuBox().Log().empty());
    EXPECT_EQ(SmuBytes(kDpmTable + 76, 8), Bytes(8, 0));
}

// The levels read from the table: five at most, each with its clock and voltage index; the
// queries answer the level asked for, or the last one.
TEST_F(MxPowerState, TheTableStatesAndTheirQueries)
{
    ASSERT_EQ(StartMx(), 1u);
    const ZylMxPowerState& performance = Mx(2);
    ASSERT_EQ(performance.levelCount, 3u);
    EXPECT_EQ(performance.levels[2].engineClock, 60000u);
    EXPECT_EQ(performance.levels[2].vddcIndex, 2u);
    EXPECT_EQ(performance.levels[2].ssDividerId, 5u);
    ZYM_PerformanceLevel level{};
    ASSERT_EQ(
        hwMgr->functions.getPerformanceLevel(hwMgr, ZYM_BackEndPartOf(State(2)), 0, 7, &level), 1u);
    EXPECT_EQ(level.engineClock, 60000u);
    EXPECT_EQ(level.memoryClock, 53300u);
    // VID 0x20: (6202 - 800) >> 2 mV.
    EXPECT_EQ(level.vddc, 1350u);
    std::uint32_t equal = 0;
    ASSERT_EQ(hwMgr->functions.arePowerStatesEqual(hwMgr, ZYM_BackEndPartOf(State(2)),
                                                   ZYM_BackEndPartOf(State(1)), &equal),
              1u);
    EXPECT_EQ(equal, 0u);
}

// The SMU's current level index must be one of the state's levels.
TEST_F(MxPowerState, TheCurrentLevelIsChecked)
{
    ASSERT_EQ(StartMx(), 1u);
    const struct {
        std::uint32_t level;
        WM_Result result;
        std::uint32_t clock;
    } cases[] = {{1, 1, 40000}, {3, 2, 0}, {15, 2, 0}};
    for (const auto& c : cases) {
        Smu().Write(0xC0200014, c.level << 4);
        ZYM_PerformanceLevel level{};
        std::uint32_t flag = 9;
        std::uint32_t index = 0;
        EXPECT_EQ(hwMgr->functions.getCurrentPerformanceSettings(hwMgr, ZYM_BackEndPartOf(State(2)),
                                                                 &level, &flag, &index),
                  c.result)
            << c.level;
        EXPECT_EQ(index, c.level);
        EXPECT_EQ(level.engineClock, c.clock);
    }
    EXPECT_THAT(LogLines("Invalid current level index!"), SizeIs(2));
}

}  // namespace
}  // namespace pravik::test

namespace pravik::test {
namespace {

// Without DPM the dynamic-state tables are empty and a state change keeps only the QVN DPM
// update; the force slots are the dummy back end's.
TEST_F(MxPowerState, WithoutDpmOnlyTheQvnUpdateRuns)
{
    ASSERT_EQ(StartMx(MxBoardSystemInfo(), {{"WM_DisableDPM", 1}}), 1u);
    ASSERT_TRUE(ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 4)));
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(2)), 1u);
    EXPECT_TRUE(NewMessages().empty());
    EXPECT_NE(hwMgr->functions.forceDPMLowest(hwMgr), 1u);
    EXPECT_TRUE(NewMessages().empty());
}

// The small slots: the low engine clock is pending at 100 MHz and below, BAPM on is message 288,
// the NORDO level's voltage goes with message 293, the TDR words to 0x3F314 and 0x3F33C.
TEST_F(MxPowerState, TheSmallSlotsTellTheSmu)
{
    ASSERT_EQ(StartMx(), 1u);
    ASSERT_EQ(hwMgr->functions.setEngineClockThreshold(hwMgr, 10001), 1u);
    EXPECT_EQ(Private().lowSclkPending, 0u);
    ASSERT_EQ(hwMgr->functions.setEngineClockThreshold(hwMgr, 10000), 1u);
    EXPECT_EQ(Private().lowSclkPending, 1u);
    ASSERT_EQ(hwMgr->functions.spareSlotE(hwMgr), 1u);
    hwMgr->NORDOPowerLevel = 2;
    ASSERT_EQ(hwMgr->functions.updateNORDOPowerLevel(hwMgr), 1u);
    EXPECT_EQ(NewMessages(), Values({288, 293}));
    // Level 2 is voltage index 1, VID 0x30: (248 - 48) x 25.
    EXPECT_EQ(ArgumentOf(293), 5000u);
    ASSERT_EQ(hwMgr->functions.setSmuRegisterPair(hwMgr, 0x12, 0x3456, 0x1FF), 1u);
    EXPECT_EQ(Smu().Read(0x3F314), 0x3456u);
    EXPECT_EQ(Smu().Read(0x3F33C), 0x1200FFu);
}

// A clock-info entry gives its 24-bit engine clock and the memory clock of the lowest NB p-state,
// or of the highest with the flag.
TEST_F(MxPowerState, ClockInfoEntriesGiveTheEngineClockAndAnNbPStateMemoryClock)
{
    sim::MxSystemInfo info = MxBoardSystemInfo();
    info.common.systemConfig |= 1u << 3;
    MxBoard board = MxPowerBoard(MxBoardTable(), info);
    ASSERT_EQ(StartMx(info, {}, 0, &board), 1u);
    const struct {
        std::array<std::uint8_t, 4> entry;
        std::uint32_t flag;
        Values record;  // the first two words stay
    } cases[] = {
        {{0x20, 0x4E, 0x00, 1}, 0, {1, 2, 20000, 53300}},
        {{0xFF, 0xFF, 0xFF, 0}, 1, {1, 2, 0xFFFFFF, 26600}},
        {{0x40, 0x9C, 0x00, 2}, 9, {1, 2, 40000, 26600}},
    };
    for (const auto& c : cases) {
        std::uint32_t record[4] = {1, 2, 0, 0};
        const WM_TableView view{c.entry.data(), static_cast<std::uint32_t>(c.entry.size())};
        ASSERT_EQ(hwMgr->functions.getClockInfoFromTable(hwMgr, record, &view, c.flag), 1u);
        EXPECT_EQ(Values(record, record + 4), c.record) << c.flag;
    }
}

// The slots that only answer: 3 for the level and override requests, 1 for the PHY and gating
// ones; the NORDO limits come from the front end's rule.
TEST_F(MxPowerState, TheFixedAnswers)
{
    ASSERT_EQ(StartMx(), 1u);
    ZYM_PerformanceLevel level{};
    EXPECT_EQ(hwMgr->functions.setPerformanceLevel(hwMgr, nullptr, 0, 0, &level), 3u);
    EXPECT_EQ(hwMgr->functions.setClockGatingOverride(hwMgr, 1), 3u);
    EXPECT_EQ(hwMgr->functions.enableNbPowerGating(hwMgr, 1), 1u);
    EXPECT_EQ(hwMgr->functions.setDisplayPhyFlag(hwMgr, 1), 1u);
    EXPECT_EQ(hwMgr->functions.powerDownDisplayPhys(hwMgr), 1u);
    EXPECT_EQ(hwMgr->functions.powerUpDisplayPhys(hwMgr), 1u);
    EXPECT_EQ(hwMgr->functions.enableVerificationBeforePerformanceRequest(hwMgr), 1u);
    EXPECT_EQ(hwMgr->functions.powerUpDownPCIe(hwMgr, 0, 1, 16), 1u);
    EXPECT_EQ(hwMgr->functions.getNORDOPowerLevel, ZYM_GetNORDOPowerLevel);
    ZYM_BusParameters bus{7, 7, 7};
    ASSERT_EQ(hwMgr->functions.getBusParameters(hwMgr, &bus), 1u);
    EXPECT_EQ(std::vector<std::uint32_t>({bus.linkSpeed, bus.currentWidth, bus.maximumWidth}),
              Values({2500, 16, 16}));
    std::uint32_t flag = 7;
    ASSERT_EQ(hwMgr->functions.checkVBlankTime(hwMgr, &flag), 1u);
    EXPECT_EQ(flag, 0u);
    EXPECT_TRUE(NewMessages().empty());
}

// The display-PHY flag slot keeps its word (1 for any request but 0) and touches neither a
// register nor the SMU.
TEST_F(MxPowerState, TheDisplayPhyFlagIsOnlyKept)
{
    ASSERT_EQ(StartMx(), 1u);
    Forget();
    const std::size_t from = TraceLines().size();
    const struct {
        std::uint32_t on;
        std::uint32_t flag;
    } cases[] = {{1, 1}, {0, 0}, {5, 1}, {0x80000000u, 1}, {0, 0}};
    for (const auto& c : cases) {
        Private().displayPhyGatingOn = 7;
        ASSERT_EQ(hwMgr->functions.setDisplayPhyFlag(hwMgr, c.on), 1u) << c.on;
        EXPECT_EQ(Private().displayPhyGatingOn, c.flag) << c.on;
    }
    EXPECT_EQ(TraceLines().size(), from);
    EXPECT_TRUE(NewMessages().empty());
}

int g_smcCalls = 0;
void CountSmcCall(void*)
{
    ++g_smcCalls;
}

// The SMC-to-host interrupt keeps the caller's record and answers 1 either way.
TEST_F(MxPowerState, TheSmcToHostInterruptAnswersOneEitherWay)
{
    ASSERT_EQ(StartMx(), 1u);
    int context = 0;
    g_smcCalls = 0;
    EXPECT_EQ(hwMgr->functions.registerSmcToHostInterrupt(hwMgr, CountSmcCall, &context), 1u);
    EXPECT_EQ(Private().smcToHostInterrupt.context, &context);
    EXPECT_EQ(Private().smcToHostInterrupt.callback, CountSmcCall);
    EXPECT_THAT(LogLines("source = 4278190179"), SizeIs(1));
    EXPECT_EQ(hwMgr->functions.unregisterSmcToHostInterrupt(hwMgr), 1u);
    EXPECT_EQ(g_smcCalls, 0);
}

struct FpsStep {
    const char* name;
    std::uint32_t activity;  // into the word of this index - 1, 0: none
    std::uint32_t displays;
    std::uint32_t battery;
    std::uint32_t forced;
    Values messages;
    std::uint32_t state;
};

// With the FPS capability FPS runs with one display on battery and no multimedia activity, or
// when forced; the SMU is told only of a change. Without it nothing is sent.
TEST_F(MxPowerState, FpsFollowsTheDisplaysBatteryAndActivity)
{
    ASSERT_EQ(StartMx(MxBoardSystemInfo(), {{"WM_FPSFeatureForceOn", 1}}), 1u);
    hwMgr->fpsState = 0;
    EXPECT_EQ(hwMgr->functions.setFPSFeature(hwMgr), 1u);
    EXPECT_EQ(hwMgr->functions.clearFPSFeature(hwMgr), 1u);
    EXPECT_TRUE(NewMessages().empty());
    EXPECT_EQ(hwMgr->fpsState, 0u);

    const FpsStep steps[] = {
        {"forced", 1, 2, 0, 1, {349}, 1},  {"forced again", 3, 0, 0, 1, {}, 1},
        {"still on", 0, 1, 1, 0, {}, 1},   {"activity", 2, 1, 1, 0, {350}, 0},
        {"on", 0, 1, 1, 0, {349}, 1},      {"two displays", 0, 2, 1, 0, {350}, 0},
        {"no display", 0, 0, 1, 0, {}, 0}, {"mains", 0, 1, 0, 0, {}, 0},
    };
    ZYM_SetCap(hwMgr, ZYM_CAP(3, 15));
    for (const FpsStep& step : steps) {
        SCOPED_TRACE(step.name);
        for (std::uint32_t i = 0; i < 3; ++i) {
            hwMgr->fpsBlockingActivity[i] = step.activity == i + 1 ? 1 : 0;
        }
        KIVO_SetDisplayConfigOverride(step.displays, 0, 0);
        Private().onBattery = step.battery;
        GetRegistryStore(0)->WriteValue("WM_FPSFeatureForceOn", step.forced);
        Forget();
        EXPECT_EQ(hwMgr->functions.setFPSFeature(hwMgr), 1u);
        EXPECT_EQ(NewMessages(), step.messages);
        EXPECT_EQ(hwMgr->fpsState, step.state);
    }
    hwMgr->fpsState = 1;
    Forget();
    EXPECT_EQ(hwMgr->functions.clearFPSFeature(hwMgr), 1u);
    EXPECT_EQ(hwMgr->functions.clearFPSFeature(hwMgr), 1u);
    EXPECT_EQ(NewMessages(), Values({350}));
    EXPECT_EQ(hwMgr->fpsState, 0u);
    KIVO_SetDisplayConfigOverride(0, 0, 0);
}

}  // namespace
}  // namespace pravik::test
