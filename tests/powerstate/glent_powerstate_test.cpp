/*
 * Checks what the back end takes from the system info, the power-state table and the keys, and how
 * its entry points then treat the decoded states. Most tests start the board through the fixture
 * and look at the private data or call the function table in hwMgr. Tests that pass keys or expect
 * a refusal start the board alone and call Initialise themselves, so that they can check its
 * answer. Tests working on table entries call ReadStates after Start, because State(n) refers to
 * what it read.
 */
#include <gtest/gtest.h>

#include <string>

#include "pravik/powerstate/common/apu_level_rules.h"
#include "tests/powerstate/glent_power_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

class GlentRecords : public GlentBoardBackEnd, public testing::Test {
protected:
    // Keeps the standard power-state table and varies only the system info, so a changed result
    // comes from the info.
    void StartWith(const sim::GlentSystemInfo& info)
    {
        Start(GlentPowerBoard(GlentBoardTable(), info));
    }
    // Refers into the back end's private data, so it is usable only after a successful start.
    const ZylGlentSystemInfo& SystemInfo() { return Private().sysinfo; }
};

// Looks at the decoded records and at the values start-up derives from them. Of the display levels
// only the first two have a clock, hence a count of 2. The boot level has voltage index 1 although
// the 20000 engine clock record has index 0. The state size is checked both as reported and as
// sizeof, so a changed layout shows up here.
TEST_F(GlentRecords, StartUpReadsTheSystemInfoAndBuildsTheBootState)
{
    Start();
    const ZylGlentSystemInfo& info = SystemInfo();
    EXPECT_EQ(info.bootEngineClock, 20000u);
    EXPECT_EQ(info.bootUmaClock, 53300u);
    EXPECT_EQ(info.htcTmpLmt, 90u);
    EXPECT_EQ(info.dispClkVoltageMappingTable.numMaxVoltageLevels, 2u);
    EXPECT_EQ(info.dispClkVoltageMappingTable.displayClock[1], 60000u);
    EXPECT_EQ(info.sclkVoltageMappingTable.count, 3u);
    EXPECT_EQ(info.vidMappingTable.count, 3u);
    EXPECT_EQ(Private().bootLevel.engineClock, 20000u);
    EXPECT_EQ(Private().bootLevel.vddcIndex, 1u);
    EXPECT_EQ(Private().bootLevel.allowGnbSlow, 1u);
    EXPECT_EQ(Private().acpiLevel.engineClock, 20000u);
    EXPECT_EQ(Private().currentState.levelCount, 1u);
    // 6553500 / 20000 = 327 for both intervals.
    EXPECT_EQ(Private().activitySamplingInterval, 327u);
    EXPECT_EQ(Private().highSamplingInterval, 327u);
    EXPECT_EQ(hwMgr->functions.getPowerStateSize(hwMgr), 140u);
    EXPECT_EQ(sizeof(ZylGlentPowerState), 140u);
}

// No keys are passed, so the values seen are the built-in defaults, apart from those the system
// info supplies. The checks at indices 0, 4 and 14 sample the arrays and do not cover them fully.
TEST_F(GlentRecords, KeysTakeTheirDefaults)
{
    Start();
    const ZylGlentPrivateData& data = Private();
    EXPECT_EQ(data.cgcgRampPercent, 64u);  // 25 * 256 / 100
    EXPECT_EQ(data.raisingThreshold[0], 70u);
    EXPECT_EQ(data.raisingThreshold[4], 100u);
    EXPECT_EQ(data.loweringThreshold[0], 0u);
    EXPECT_EQ(data.loweringThreshold[4], 20u);
    EXPECT_EQ(data.votingRightsClients, 0x30033u);
    EXPECT_EQ(data.rcuPowerGatingSeq0, 0x76543210u);
    EXPECT_EQ(data.smuRamFirmwareDisable, 1u);
    EXPECT_EQ(data.upTrendCoefficients[0], 72u);
    EXPECT_EQ(data.downTrendCoefficients[14], 68u);
    EXPECT_EQ(data.thermalAutoThrottlingThreshold, 90u);  // the system info's limit
    EXPECT_EQ(data.dcDpmHandshakeTimeout, 100000u);
    EXPECT_TRUE(ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 6)));
    EXPECT_TRUE(ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 7)));
    EXPECT_TRUE(ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 21)));
    EXPECT_TRUE(ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 25)));
    EXPECT_FALSE(ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 17)));  // whatever WM_ABMFeatureEnable holds
    EXPECT_FALSE(ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 5)));
    EXPECT_FALSE(ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 18)));  // the system info enables no boost
    EXPECT_EQ(hwMgr->platformDescriptor.hardwarePerformanceLevels, 5u);
    EXPECT_EQ(hwMgr->platformDescriptor.platformSetting1, 0x20000400u);
}

TEST_F(GlentRecords, KeysOverrideTheDefaultsAndBoostNeedsTheSystemInfo)
{
    sim::GlentSystemInfo info = GlentBoardSystemInfo();
    info.enableBoost = 1;
    // Starts only the board; the back end is started by Initialise below, which takes the keys.
    ASSERT_NE(GlentPowerBoard(GlentBoardTable(), info).Start(), 0u);
    ASSERT_EQ(Initialise({{"WM_GlentCGCGRampPercent", 50},
                          {"WM_GlentRaising2", 60},
                          {"WM_GlentThermalAutoThrottlingThreshold", 80},
                          {"WM_SclkDeepSleepDisable", 1},
                          {"WM_BoostTimerInterval", 250}}),
              1u);
    // The percentage is scaled to 256ths: 50 * 256 / 100 = 128.
    EXPECT_EQ(Private().cgcgRampPercent, 128u);
    EXPECT_EQ(Private().raisingThreshold[2], 60u);
    EXPECT_EQ(Private().thermalAutoThrottlingThreshold, 80u);
    // The disable key turns off the deep sleep capability that is on by default.
    EXPECT_FALSE(ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 6)));
    // Set here because enableBoost is 1; with the unmodified info the same capability is clear.
    EXPECT_TRUE(ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 18)));
    EXPECT_EQ(Private().boostTimerInterval, 250u);
}

// The display levels, the engine clocks and the VID mapping the records give.
struct SystemInfoCase {
    const char* name;
    std::array<std::uint32_t, 4> displayClocks;
    // Records a case leaves out are zero, and a zero clock contributes nothing to the expected
    // tables.
    std::array<sim::GlentEngineClock, 5> engineClocks;
    std::vector<std::uint32_t> expectedDisplay;
    std::vector<std::uint32_t> expectedEngine;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> expectedVids;  // {vid2bit, vid7bit}
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct. It has to stay in the namespace of SystemInfoCase for
// that.
void PrintTo(const SystemInfoCase& c, std::ostream* os)
{
    *os << c.name;
}

class GlentSystemInfoTables : public GlentRecords,
                              public testing::WithParamInterface<SystemInfoCase> {};

// Feeds one set of records through start-up and compares the three resulting tables. Only the
// entries within each table's own count are copied out, so a wrong count fails as a vector of the
// wrong length.
TEST_P(GlentSystemInfoTables, GiveTheMappingTables)
{
    const SystemInfoCase& c = GetParam();
    sim::GlentSystemInfo info = GlentBoardSystemInfo();
    for (std::size_t i = 0; i < 4; ++i) {
        // Replaces all four levels, so none of the board's standard display clocks is left behind
        // to affect the case.
        info.displayLevels[i] = {static_cast<std::uint32_t>(i), c.displayClocks[i]};
    }
    info.engineClocks = c.engineClocks;
    StartWith(info);
    const ZylGlentSystemInfo& decoded = SystemInfo();
    std::vector<std::uint32_t> display(decoded.dispClkVoltageMappingTable.displayClock,
                                       decoded.dispClkVoltageMappingTable.displayClock +
                                           decoded.dispClkVoltageMappingTable.numMaxVoltageLevels);
    EXPECT_EQ(display, c.expectedDisplay);
    std::vector<std::uint32_t> engine;
    for (std::uint32_t i = 0; i < decoded.sclkVoltageMappingTable.count; ++i) {
        engine.push_back(decoded.sclkVoltageMappingTable.entries[i].engineClock);
    }
    EXPECT_EQ(engine, c.expectedEngine);
    std::vector<std::pair<std::uint16_t, std::uint16_t>> vids;
    for (std::uint32_t i = 0; i < decoded.vidMappingTable.count; ++i) {
        vids.emplace_back(decoded.vidMappingTable.entries[i].vid2bit,
                          decoded.vidMappingTable.entries[i].vid7bit);
    }
    EXPECT_EQ(vids, c.expectedVids);
}

// With no display clock at all, one level of 80000 is expected. In the second case 50000 sits
// behind a zero and is not reached. In the third, the repeated 30000 and the zero are dropped from
// the engine clocks, leaving 30000, 40000 and 50000. In the last, the only VID has index 3 yet is
// expected as entry 0, so a position in the VID table is not a voltage index.
INSTANTIATE_TEST_SUITE_P(
    Records, GlentSystemInfoTables,
    testing::Values(
        SystemInfoCase{
            "AllDisplayRecordsZero", {0, 0, 0, 0}, {{{20000, 0, 64}}}, {80000}, {20000}, {{0, 64}}},
        SystemInfoCase{"DisplayRecordsStopAtTheFirstZero",
                       {30000, 0, 50000, 0},
                       {{{20000, 0, 64}}},
                       {30000},
                       {20000},
                       {{0, 64}}},
        SystemInfoCase{
            "EngineClocksOnlyRise",
            {30000, 0, 0, 0},
            {{{30000, 0, 60}, {30000, 1, 50}, {40000, 1, 40}, {0, 2, 30}, {50000, 3, 20}}},
            {30000},
            {30000, 40000, 50000},
            // index 1 keeps the later record's VID; the zero clock leaves index 2 out
            {{0, 60}, {1, 40}, {3, 20}}},
        SystemInfoCase{"VidEntriesMoveDown",
                       {30000, 0, 0, 0},
                       {{{20000, 3, 10}}},
                       {30000},
                       {20000},
                       {{3, 10}}}),
    [](const testing::TestParamInfo<SystemInfoCase>& param) { return param.param.name; });

// Both limits are zero in the records, and 203 and 5 are expected in their place. Zero is not
// above zero, so the empty log also shows that the comparison of the limits does not complain
// about the raw zeros.
TEST_F(GlentRecords, ZeroTemperatureLimitsTakeTheirDefaultsWithoutAReport)
{
    sim::GlentSystemInfo info = GlentBoardSystemInfo();
    info.htcTmpLmt = 0;
    info.htcHystLmt = 0;
    StartWith(info);
    std::uint32_t limit = 0;
    std::uint32_t hysteresis = 0;
    EXPECT_EQ(hwMgr->functions.getThermalLimits(hwMgr, &limit, &hysteresis), 1u);
    EXPECT_EQ(limit, 203u);
    EXPECT_EQ(hysteresis, 5u);
    EXPECT_TRUE(LogLines("htcTmpLmt should be larger").empty());
}

// Equal values are the edge of the rule: 5 is not above 5, so the report is due.
TEST_F(GlentRecords, ALimitNotAboveItsHysteresisIsReported)
{
    sim::GlentSystemInfo info = GlentBoardSystemInfo();
    info.htcTmpLmt = 5;
    info.htcHystLmt = 5;
    StartWith(info);
    EXPECT_FALSE(LogLines("The htcTmpLmt should be larger than htcHystLmt.").empty());
}

// Start-up refuses a system info it cannot use with 2 (WM_Initialize then answers 0).
struct RefusedCase {
    const char* name;
    std::uint16_t size;
    std::uint32_t bootEngineClock;
    // Text looked for in the log, which tells the reasons for a refusal apart; the result of
    // Initialise is 0 for each.
    const char* report;
};

class GlentRefusedSystemInfo : public GlentRecords,
                               public testing::WithParamInterface<RefusedCase> {};

TEST_P(GlentRefusedSystemInfo, StopsTheStartUp)
{
    sim::GlentSystemInfo info = GlentBoardSystemInfo();
    info.size = GetParam().size;
    info.bootEngineClock = GetParam().bootEngineClock;
    // The board itself must come up, so that the 0 below can only be the back end's refusal.
    ASSERT_NE(GlentPowerBoard(GlentBoardTable(), info).Start(), 0u);
    EXPECT_EQ(Initialise(), 0u);
    EXPECT_FALSE(LogLines(GetParam().report).empty());
}

// The first case has a valid clock but only 300 bytes, the second the full size but no boot clock.
// That clock is the divisor of the sampling interval (6553500 / clock), so zero cannot be let
// through.
INSTANTIATE_TEST_SUITE_P(
    Records, GlentRefusedSystemInfo,
    testing::Values(RefusedCase{"ShorterThanTheLayout", 300, 20000,
                                "Invalid Integrated System Info Table!"},
                    RefusedCase{"NoBootEngineClock", sim::kGlentSystemInfoSize, 0,
                                "No engine clock to sample the activity of!"}),
    [](const testing::TestParamInfo<RefusedCase>& param) { return param.param.name; });

TEST_F(GlentRecords, AMissingSystemInfoStopsTheStartUp)
{
    GlentBoard board = GlentPowerBoard();
    // Taken out of the finished image before the board starts; the power-state table stays in
    // place, so only the system info is missing.
    board.image->operator[]("dataTables").erase("30");
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(Initialise(), 0u);
    EXPECT_FALSE(LogLines("Could not retrieve the Integrated System Info Table!").empty());
}

// The expected values follow (15505 - 125 * vid7) / 10, cut to whole millivolts: 123 gives 130 /
// 10 = 13 and 124 gives 5 / 10 = 0. From 125 on the difference would be negative, and 0 is
// expected rather than a wrapped unsigned value. No board is needed for this.
TEST(GlentVoltage, Vid7GivesMillivolts)
{
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, 1550}, {123, 13}, {124, 0}, {125, 0}, {127, 0}};
    for (const auto& [vid7, millivolts] : cases) {
        EXPECT_EQ(ZylGlent_Vid7ToMillivolts(vid7), millivolts) << vid7;
    }
}

// An id n stands for a division by 2 to the n, and the largest that keeps the clock at or above
// the minimum is expected, up to 5. For 4000 and 800, 4000 / 4 = 1000 is enough but 4000 / 8 = 500
// is not, so the id is 2. For 1600 and 900, even 1600 / 2 = 800 is too low, so it is 0. A clock of
// 799 gets 0 although its minimum is 0.
TEST_F(GlentRecords, SleepDividerIdsFollowTheClockAndTheMinimum)
{
    Start();
    const struct {
        std::uint32_t clock;
        std::uint32_t minimum;
        std::uint32_t id;
    } cases[] = {{100000, 0, 5}, {4000, 800, 2}, {800, 800, 0}, {1600, 900, 0}, {799, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZylApu_SleepDividerIdFromClock(hwMgr, c.clock, c.minimum), c.id)
            << c.clock << " " << c.minimum;
    }
    EXPECT_FALSE(LogLines("Engine clock can't satisfy stutter requirement!").empty());
    // Without the deep sleep capability the same clock that gave 5 above gives 0.
    ZYM_ClearCap(hwMgr, ZYM_CAP(2, 6));
    EXPECT_EQ(ZylApu_SleepDividerIdFromClock(hwMgr, 100000, 0), 0u);
}

// The lowest listed clock not below the request is chosen, so 20001 moves up to 40000. A request
// beyond the list, such as 90000, gets the top clock, 60000.
TEST_F(GlentRecords, ValidEngineClocksComeFromTheSystemInfo)
{
    Start();
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, 20000}, {20000, 20000}, {20001, 40000}, {60000, 60000}, {90000, 60000}};
    for (const auto& [clock, valid] : cases) {
        EXPECT_EQ(ZylGlent_GetValidEngineClock(&Private(), clock), valid) << clock;
    }
}

TEST_F(GlentRecords, TableEntriesGiveTheirLevelsAndQvxClocks)
{
    Start();
    ReadStates();
    ASSERT_EQ(states.size(), 4u);
    const ZylGlentPowerState* performance = ZylGlent_StateOf(State(2));
    EXPECT_EQ(performance->magic, ZylGlent_Magic);
    EXPECT_EQ(performance->levelCount, 3u);
    EXPECT_EQ(performance->levels[2].engineClock, 60000u);
    EXPECT_EQ(performance->levels[2].vddcIndex, 2u);
    // 300 does not fit in one byte, so this also checks that both bytes of the limit are read.
    EXPECT_EQ(performance->levels[2].sclkTdpLimit, 300u);
    // Deep sleep (capability 2:6) gives every level the dividers 5 and 4.
    EXPECT_EQ(performance->levels[0].dsDividerIndex, 5u);
    EXPECT_EQ(performance->levels[0].ssDividerIndex, 4u);
    const ZylGlentPowerState* video = ZylGlent_StateOf(State(3));
    EXPECT_EQ(video->vclk, 54000u);
    EXPECT_EQ(video->dclk, 40000u);
    // The boot entry names no extra clocks, so its QVX clocks stay 0.
    EXPECT_EQ(ZylGlent_StateOf(State(0))->vclk, 0u);
}

TEST_F(GlentRecords, AnEntryWithMoreLevelsThanTheStateHoldsIsRefused)
{
    sim::WattmodeTable table = GlentBoardTable();
    // Six clock indices, one more than a state can hold. The entry is appended, so its index is 4
    // and the standard entries keep theirs.
    table.states.push_back({.nonClockIndex = 2, .clockIndices = {0, 0, 1, 1, 2, 2}});
    Start(GlentPowerBoard(table));
    // Zeroed room for the common state and the back end's part, with 64 bytes to spare, since this
    // entry is read directly and not through ReadStates.
    std::vector<std::uint8_t> bytes(sizeof(ZYM_PowerState) + ZylGlent_PowerStateSize + 64, 0);
    auto* state = static_cast<ZYM_PowerState*>(static_cast<void*>(bytes.data()));
    EXPECT_EQ(ZYM_GetWattmodeTableEntry(hwMgr, 4, state), 2u);
    // The refusal still leaves the state partly filled: five levels are counted when the sixth is
    // turned down.
    EXPECT_EQ(ZylGlent_StateOf(state)->levelCount, 5u);
    EXPECT_FALSE(LogLines("Too many performance levels!").empty());
}

// Covers two different comparisons. comparePowerStates looks at the top level's engine clock and
// answers 2 when the first state is higher, 3 when it is lower and 1 when they match.
// arePowerStatesEqual writes its verdict through a pointer and also considers the lower levels and
// the flags.
TEST_F(GlentRecords, StatesCompareByTheirTopEngineClock)
{
    Start();
    ReadStates();
    // Copies, so the edits below leave the states that were read untouched.
    ZylGlentPowerState a = *ZylGlent_StateOf(State(2));
    ZylGlentPowerState b = a;
    b.levels[2].engineClock = 50000;
    // These point at a and b themselves, so each later change to b is seen through second without
    // a new cast.
    const auto* first = reinterpret_cast<const ZYM_BackEndState*>(&a);
    const auto* second = reinterpret_cast<const ZYM_BackEndState*>(&b);
    EXPECT_EQ(hwMgr->functions.comparePowerStates(hwMgr, first, second), 2u);
    EXPECT_EQ(hwMgr->functions.comparePowerStates(hwMgr, second, first), 3u);
    // The top clocks match again while lower levels differ: the ordering calls the states the
    // same, the equality check does not.
    b.levels[2].engineClock = 60000;
    b.levels[0].engineClock = 10000;
    b.levels[1].vddcIndex = 3;
    EXPECT_EQ(hwMgr->functions.comparePowerStates(hwMgr, first, second), 1u);
    // Preset to the opposite of the expected answer, so a call that writes nothing fails the test.
    std::uint32_t equal = 1;
    EXPECT_EQ(hwMgr->functions.arePowerStatesEqual(hwMgr, first, second, &equal), 1u);
    EXPECT_EQ(equal, 0u);
    b = a;
    b.levels[1].sclkTdpLimit = 7;  // not compared
    EXPECT_EQ(hwMgr->functions.arePowerStatesEqual(hwMgr, first, second, &equal), 1u);
    EXPECT_EQ(equal, 1u);
    // The levels count as equal at this point, so the flag alone makes the difference.
    b.flags = ZylGlent_BoostState;
    EXPECT_EQ(hwMgr->functions.arePowerStatesEqual(hwMgr, first, second, &equal), 1u);
    EXPECT_EQ(equal, 0u);
}

TEST_F(GlentRecords, AStateOfAnotherBackEndIsReportedAndTaken)
{
    Start();
    // Zeroed, so the magic is not filled in. The mismatch is only logged; the comparison goes on
    // and finds the state equal to itself.
    ZylGlentPowerState a{};
    a.levelCount = 1;
    a.levels[0].engineClock = 1;
    const auto* state = reinterpret_cast<const ZYM_BackEndState*>(&a);
    EXPECT_EQ(hwMgr->functions.comparePowerStates(hwMgr, state, state), 1u);
    EXPECT_FALSE(LogLines("Invalid Powerstate Type!").empty());
}

TEST_F(GlentRecords, PerformanceLevelsTakeTheMemoryClockAndTheVidVoltage)
{
    Start();
    ReadStates();
    const ZYM_BackEndState* performance = ZYM_BackEndPartOf(State(2));
    ZYM_PerformanceLevel level{};
    // A marker value: it must still be there after the call, which shows that this field is not
    // written.
    level.vddci = 77;
    ASSERT_EQ(hwMgr->functions.getPerformanceLevel(hwMgr, performance, 0, 1, &level), 1u);
    EXPECT_EQ(level.engineClock, 40000u);
    // The clock infos carry no memory clock, so it comes from the system info.
    EXPECT_EQ(level.memoryClock, 53300u);
    // Works out as 9505 / 10 = 950 in whole millivolts.
    EXPECT_EQ(level.vddc, (15505u - 125u * 48u) / 10u);  // index 1 maps to VID7 48
    EXPECT_EQ(level.vddci, 77u);
    ASSERT_EQ(hwMgr->functions.getPerformanceLevel(hwMgr, performance, 0, 9, &level), 1u);
    EXPECT_EQ(level.engineClock, 60000u);  // clamped to the top level
    // A third argument of 1 is turned down with 7, whereas an index that is too high is clamped.
    EXPECT_EQ(hwMgr->functions.getPerformanceLevel(hwMgr, performance, 1, 0, &level), 7u);
    EXPECT_EQ(hwMgr->functions.setPerformanceLevel(hwMgr, nullptr, 0, 0, &level), 3u);
}

// Starts from a state with three levels and the boost flag, so the patch has something to remove.
// Voltage index 1 shows that the level was taken from the boot level: the state's own first level
// had index 0.
TEST_F(GlentRecords, TheBootStatePatchTakesTheBootLevel)
{
    Start();
    ReadStates();
    ZylGlentPowerState* performance = ZylGlent_StateOf(State(2));
    performance->flags = ZylGlent_BoostState;
    ASSERT_EQ(hwMgr->functions.patchBootState(hwMgr, ZYM_BackEndPartOf(State(2))), 1u);
    EXPECT_EQ(performance->levelCount, 1u);
    EXPECT_EQ(performance->flags, 0u);
    EXPECT_EQ(performance->levels[0].vddcIndex, 1u);
    EXPECT_EQ(performance->levels[0].allowGnbSlow, 1u);
}

}  // namespace
}  // namespace pravik::test
