/*
 * Runs the Glent back end on a simulated board, through the ZYM front end and the slots of
 * hwMgr->functions, and checks what reached the registers, the log and the back end's private
 * state. GlentDpm starts the board, reads the table's states and sets the asic up before a test
 * body; GlentWithoutDpm starts with DPM switched off and skips the asic setup. States are picked
 * by index: 1 has two levels, 2 has three (20000, 40000, 60000) and 3 carries QVX clocks. Trace
 * and log grow during a test, so a check of what one call wrote takes their size first and looks
 * from that mark on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/glent/glent_dpm.h"
#include "tests/powerstate/glent_power_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kForceDone = 0x181;
// The running level shows twice in this register, in bits 17:15 and in bits 11:9.
constexpr std::uint32_t kCurrentLevel = 0x19B;
// First of the registers that hold one byte per level, four levels to a register; bit 7 of a byte
// enables its level.
constexpr std::uint32_t kLevelBytes = 0x1A1;
// Bits 2:0 hold the forced level, bit 3 holds it in force, bits 15:8 take the throttle threshold
// and bit 18 tells that DPM runs.
constexpr std::uint32_t kGlentDpmControl = 0x1B8;
// The low byte marks the top level of the state with a single bit, not one bit per enabled level;
// a boost state adds bit 7.
constexpr std::uint32_t kEnabledLevels = 0x1C7;
// One register per level from here on, so level 7 has 0x1D4 + 7 = 0x1DB.
constexpr std::uint32_t kFirstSamplePeriod = 0x1D4;
// Two bits per level, level 0 lowest: level 7 sits in bits 15:14.
constexpr std::uint32_t kVoltageIndices = 0x1E2;
constexpr std::uint32_t kDeepSleep = 0x206;
constexpr std::uint32_t kDpmRunning = 1u << 18;

// The back end started and set up, the table's states read.
class GlentDpm : public GlentBoardBackEnd, public testing::Test {
protected:
    void SetUp() override { StartAndSetUp(); }
    void StartAndSetUp(const GlentBoard& board = GlentPowerBoard())
    {
        // The order matters: the back end must exist before the states can be read into it, and
        // the tests need both before the asic setup. A failed assertion leaves just this function,
        // but as it runs within SetUp, googletest then skips the test body.
        Start(board);
        ReadStates();
        ASSERT_EQ(ZYM_SetupAsic(hwMgr), 1u);
    }
    // The table's state of the index changed to the current one.
    WM_Result Change(std::size_t from, std::size_t to)
    {
        // Goes straight to the state change without ZYM_ApplyStateAdjustRules, so the levels,
        // flags and dividers are used as read or as the test set them.
        return ZYM_SetPowerState(hwMgr, State(from), State(to));
    }
    ZylGlentPowerState& Glent(std::size_t index) { return *ZylGlent_StateOf(State(index)); }
    static bool LevelEnabled(std::uint32_t level)
    {
        // Level 5, for example, is read from register 0x1A1 + 1 at bit 8 * 1 + 7 = 15.
        return (Register(kLevelBytes + level / 4) >> (8 * (level & 3) + 7) & 1u) != 0;
    }
    // A table rebuilt from its master list, after a capability changed.
    void Rebuild(std::uint32_t table, const ZYM_MasterTable& master)
    {
        // The new task list goes into the same runtime table, so later calls that run the table by
        // its number find it. The old list is destroyed first, as construction fills the table
        // anew.
        ZYM_RuntimeTable* runtime = ZYM_RuntimeTableAt(hwMgr, table);
        ASSERT_EQ(ZYM_DestroyTable(hwMgr, runtime), 1u);
        ASSERT_EQ(ZYM_ConstructTable(hwMgr, &master, runtime), 1u);
    }
};

TEST_F(GlentDpm, SetupProgramsTheAcpiLevelAndTakesTheDisplayPhys)
{
    EXPECT_EQ(Register(0x18F) & 2u, 2u);
    EXPECT_EQ(Register(0x1E0) & (1u << 8), 0u);
    EXPECT_EQ(Register(0x1847) & 4u, 4u);
    // The release gives back what setup took: bit 2 of 0x1847, set above, must be clear
    // afterwards.
    ASSERT_EQ(hwMgr->functions.enableVerificationBeforePerformanceRequest(hwMgr), 1u);
    EXPECT_EQ(Register(0x1847) & 4u, 0u);
}

TEST_F(GlentDpm, SetupRegistersTheGraphicsActivityInterrupts)
{
    EXPECT_EQ(LogLines("KIVO_RegisterInterrupt - requested for source = 1610612737").size(), 1u);
    EXPECT_EQ(LogLines("KIVO_RegisterInterrupt - requested for source = 64").size(), 1u);
    // The host unregisters none: both are reported, the release still answers 1.
    ASSERT_EQ(hwMgr->functions.enableVerificationBeforePerformanceRequest(hwMgr), 1u);
    EXPECT_EQ(LogLines("Failed to unregister graphics busy interrupt.").size(), 1u);
    EXPECT_EQ(LogLines("Failed to unregister graphics idle interrupt.").size(), 1u);
}

TEST_F(GlentDpm, TheThermalInterruptsNeedTheThermalCapability)
{
    const ZYM_InterruptCallback callback = {nullptr, nullptr};
    // Registration answers 1 with or without the capability, so the log has to tell the two cases
    // apart.
    ZYM_ClearCap(hwMgr, ZYM_CAP(2, 8));
    ASSERT_EQ(hwMgr->functions.registerInternalThermalInterrupt(hwMgr, &callback), 1u);
    EXPECT_TRUE(LogLines("source = 4278190124").empty());
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 8));
    ASSERT_EQ(hwMgr->functions.registerInternalThermalInterrupt(hwMgr, &callback), 1u);
    // The log prints the sources in decimal: 4278190124 is 0xFF00002C and the next one 0xFF00002D.
    EXPECT_EQ(LogLines("source = 4278190124").size(), 1u);
    EXPECT_EQ(LogLines("source = 4278190125").size(), 1u);
    // As with the graphics interrupts, a failed unregistration is logged while the call still
    // answers 1.
    EXPECT_EQ(hwMgr->functions.unregisterInternalThermalInterrupt(hwMgr), 1u);
    EXPECT_EQ(LogLines("Failed to unregister high thermal interrupt!").size(), 1u);
}

TEST_F(GlentDpm, EnablingStartsDpmAndStopsWhenItRuns)
{
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_EQ(Register(kGlentDpmControl) & kDpmRunning, kDpmRunning);
    EXPECT_EQ(Register(0x1A4), 0x30033u);
    EXPECT_EQ(Register(0x1E2) & (1u << 16), 1u << 16);
    // The register packs two ten-bit fields, both 72 here; 0x1A6 below has the same layout with
    // 68.
    EXPECT_EQ(Register(0x1A5) & 0xFFFFFu, 72u | 72u << 10);
    EXPECT_EQ(Register(0x1A6) & 0xFFFFFu, 68u | 68u << 10);
    EXPECT_EQ(Register(0x1CA), 0x0000FFFFu);
    // The mask leaves out bits 2:0, so this also proves that bit 4 is the one bit set in bits
    // 15:3.
    EXPECT_EQ(Register(kDeepSleep) & 0xFFF8u, 1u << 4);
    // The mark hides the first enabling, whose write of 0x1A4 would otherwise count against the
    // second.
    const std::size_t from = TraceLines().size();
    EXPECT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_TRUE(RegisterWrites(0x1A4, from).empty());  // stopped at its first task
    ASSERT_EQ(ZYM_DisableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_EQ(Register(kGlentDpmControl) & kDpmRunning, 0u);
    EXPECT_EQ(Register(0x1A4), 0u);
    EXPECT_EQ(Register(0x1DC) & 8u, 8u);
    // A second disabling is likewise accepted with 1 and must not write 0x1A4 again.
    const std::size_t again = TraceLines().size();
    EXPECT_EQ(ZYM_DisableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_TRUE(RegisterWrites(0x1A4, again).empty());
}

TEST_F(GlentDpm, TheThrottleThresholdIsOffsetBy49)
{
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 8));
    // 203 + 49 = 252, which still fits the eight-bit field; 206 is the largest threshold that
    // does.
    Private().thermalAutoThrottlingThreshold = 203;
    // SetUp built this table before the capability was set, so without the rebuild its task list
    // would still reflect the old capabilities.
    Rebuild(ZYM_Table_EnableDynamicStateManagement, ZylGlent_EnableDynamicStateManagementMaster);
    // Bit 16 is set beforehand so that finding it clear at the end shows that enabling cleared it.
    SetRegister(kGlentDpmControl, 1u << 16);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_EQ(Register(kGlentDpmControl) >> 8 & 0xFFu, 252u);
    EXPECT_EQ(Register(kGlentDpmControl) & (1u << 16), 0u);
}

TEST_F(GlentDpm, AStateChangeProgramsEachLevel)
{
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(Change(0, 2), 1u);
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_TRUE(LevelEnabled(level)) << level;
    }
    // Level 3 is the first one past the state's three levels.
    EXPECT_FALSE(LevelEnabled(3));
    EXPECT_EQ(Register(kEnabledLevels) & 0xFFu, 1u << 2);
    // Levels 0, 1 and 2 use voltage indices 0, 1 and 2, which packs to 0 + 4 + 32 = 0x24.
    EXPECT_EQ(Register(kVoltageIndices) & 0x3Fu, 0u | 1u << 2 | 2u << 4);
    // 6553500 / 60000 = 109: the sample periods of the lower levels, then the top one.
    EXPECT_EQ(Private().activitySamplingInterval, 109u);
    // Level 2 is the top one here, so its register takes the high sample period in place of the
    // common one.
    EXPECT_EQ(Register(kFirstSamplePeriod + 2), Private().highSamplePeriodField);
    // Level 1: m = 109 * 40000 / 100 = 43600; raise 70 %, lower 20 %.
    EXPECT_EQ(Register(0x1CB), (43600u * 20 / 100) << 16 | (43600u * 70 / 100));
    EXPECT_EQ(Private().currentState.levelCount, 3u);
    // Forced to level 0 before the levels change, released after.
    const std::vector<std::uint32_t> writes = RegisterWrites(kGlentDpmControl, from);
    // Guards the call of back() below, which is undefined on an empty vector.
    ASSERT_FALSE(writes.empty());
    // Zero in the low four bits means level 0 with the hold bit released.
    EXPECT_EQ(writes.back() & 0xFu, 0u);
}

TEST_F(GlentDpm, FewerLevelsDisableTheSurplus)
{
    // Goes up to three levels first, so that level 2 is really on before the two-level state has
    // to turn it off.
    ASSERT_EQ(Change(0, 2), 1u);
    ASSERT_EQ(Change(2, 1), 1u);
    EXPECT_TRUE(LevelEnabled(1));
    EXPECT_FALSE(LevelEnabled(2));
    EXPECT_EQ(Register(kEnabledLevels) & 0xFFu, 1u << 1);
}

TEST_F(GlentDpm, ABoostStateProgramsLevel7)
{
    Private().sysinfo.enableBoost = 1;
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 18));
    // The boost capability was set after SetUp, so the state change table is built again to take
    // it into account.
    Rebuild(ZYM_Table_SetPowerState, ZylGlent_SetPowerStateMaster);
    // The flag is set by hand because Change does not run the adjust rules, which would otherwise
    // decide on it.
    Glent(2).flags = ZylGlent_BoostState;
    ASSERT_EQ(Change(0, 2), 1u);
    EXPECT_TRUE(LevelEnabled(2));
    // The boost level adds bit 7 beside the state's own top level: 0x04 | 0x80 = 0x84.
    EXPECT_EQ(Register(kEnabledLevels) & 0xFFu, 1u << 2 | 1u << 7);
    EXPECT_EQ(Private().boostLevel.engineClock, 70000u);
    EXPECT_EQ(Private().boostLevel.vddcIndex, 3u);
    EXPECT_EQ(Private().boostLevel.sclkTdpLimit, 0x123u);
    EXPECT_EQ(Register(kVoltageIndices) >> 14 & 3u, 3u);  // level 7
    EXPECT_EQ(Register(0x1DB), Private().highSamplePeriodField);
    EXPECT_NE(Register(0x1D2), 0u);
}

// Where the QVX update stands against the writes of the level registers in the log lines from
// the mark on: -1 before the first, 1 after the last, 0 when there is none.
int QvxUpdateSide(std::size_t mark)
{
    const std::vector<std::string> lines = LogLines();
    // Index 0 stands for "not found", so the mark must lie past the first log line; the callers
    // take it after SetUp has logged.
    std::size_t qvx = 0;
    // Starts past the end so that the first match lowers it; with no level write at all, an update
    // counts as being before them.
    std::size_t firstLevel = lines.size();
    std::size_t lastLevel = 0;
    for (std::size_t i = mark; i < lines.size(); ++i) {
        if (lines[i].find("KIVO_SetupQvxClocks") != std::string::npos) {
            qvx = i;
        } else if (lines[i].find("KIVO_WriteRegister [0x00000684]") != std::string::npos) {
            // The log gives byte addresses: 0x684 is 4 * 0x1A1, the register of the bytes for
            // levels 0 to 3.
            firstLevel = std::min(firstLevel, i);
            lastLevel = i;
        }
    }
    if (qvx == 0) {
        return 0;
    }
    // 2 means that the update fell between two level writes; no case expects it, so such an order
    // fails the test.
    return qvx < firstLevel ? -1 : qvx > lastLevel ? 1 : 2;
}

// QVX clocks go before the levels when the top clock drops, after them otherwise, and not at
// all for a state without them or with the current ones.
TEST_F(GlentDpm, QvxClocksFollowTheDirectionOfTheChange)
{
    // Set without a rebuild of the table, unlike the boost capability, so the QVX step must look
    // at it while the change runs.
    ZYM_SetCap(hwMgr, ZYM_CAP(1, 14));
    // In order: the top clock drops, it rises, the state changes to itself with the same QVX
    // clocks, and the target has no QVX clocks.
    const struct {
        std::size_t from;
        std::size_t to;
        int side;
    } cases[] = {{2, 3, -1}, {0, 3, 1}, {3, 3, 0}, {0, 2, 0}};
    for (const auto& c : cases) {
        // A fresh mark per case keeps the updates of earlier cases out of the count.
        const std::size_t mark = LogLines().size();
        ASSERT_EQ(Change(c.from, c.to), 1u);
        EXPECT_EQ(QvxUpdateSide(mark), c.side) << c.from << " to " << c.to;
    }
}

TEST_F(GlentDpm, QvxClocksNeedTheirCapability)
{
    const std::size_t mark = LogLines().size();
    // The same change gives -1 in the test above, where the capability is set.
    ASSERT_EQ(Change(2, 3), 1u);
    EXPECT_EQ(QvxUpdateSide(mark), 0);
}

TEST_F(GlentDpm, ForcedLevelsEnableOneLevelAndUnforceAll)
{
    ASSERT_EQ(Change(0, 2), 1u);
    ASSERT_EQ(hwMgr->functions.forceDPMHighest(hwMgr), 1u);
    // This is a mode, not a level number: 2 for highest, 1 for lowest, 0 for none. That it equals
    // the forced level 2 here is a coincidence of the three-level state.
    EXPECT_EQ(Private().forcedLevelState, 2u);
    EXPECT_TRUE(LevelEnabled(2));
    EXPECT_FALSE(LevelEnabled(0));
    EXPECT_FALSE(LevelEnabled(1));
    EXPECT_EQ(Register(kGlentDpmControl) & 7u, 2u);
    EXPECT_EQ(Register(kCurrentLevel) >> 15 & 7u, 2u);
    EXPECT_EQ(Register(kCurrentLevel) >> 9 & 7u, 2u);
    EXPECT_EQ(Register(kGlentDpmControl) & 8u, 0u);
    EXPECT_EQ(Register(kForceDone) & 4u, 0u);
    ASSERT_EQ(hwMgr->functions.forceDPMLowest(hwMgr), 1u);
    EXPECT_EQ(Private().forcedLevelState, 1u);
    EXPECT_TRUE(LevelEnabled(0));
    EXPECT_FALSE(LevelEnabled(2));
    ASSERT_EQ(hwMgr->functions.unforceDPMLevels(hwMgr), 1u);
    EXPECT_EQ(Private().forcedLevelState, 0u);
    // Forcing had switched the other levels off, so unforcing has to enable the whole range of the
    // state again.
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_TRUE(LevelEnabled(level)) << level;
    }
    // Forces once more, so that the state change below has something to clear.
    ASSERT_EQ(hwMgr->functions.forceDPMHighest(hwMgr), 1u);
    ASSERT_EQ(Change(2, 1), 1u);
    EXPECT_EQ(Private().forcedLevelState, 0u);  // every state change clears it
}

TEST_F(GlentDpm, ForcingAOneLevelStateDoesNothing)
{
    const std::size_t from = TraceLines().size();
    // Both calls answer 1 although nothing is forced; the unchanged mode and the absent register
    // writes show it.
    ASSERT_EQ(hwMgr->functions.forceDPMHighest(hwMgr), 1u);
    ASSERT_EQ(hwMgr->functions.forceDPMLowest(hwMgr), 1u);
    EXPECT_EQ(Private().forcedLevelState, 0u);
    EXPECT_TRUE(RegisterWrites(kGlentDpmControl, from).empty());
}

TEST_F(GlentDpm, TheDisplayClockTakesTheFirstLevelThatServesIt)
{
    std::uint32_t clock = 0;
    std::uint32_t raise = 9;
    // The answer is an engine clock: a display clock of 40000 needs the 60000 level, one of 10000
    // is served by the 20000 level, and 60001 below is beyond them.
    ASSERT_EQ(hwMgr->functions.getDisplayClockMapping(hwMgr, 70000, 40000, &clock, &raise), 1u);
    EXPECT_EQ(clock, 60000u);
    ASSERT_EQ(hwMgr->functions.getDisplayClockMapping(hwMgr, 20000, 10000, &clock, &raise), 1u);
    EXPECT_EQ(clock, 20000u);
    // A value no level has, to show that a failed call leaves the output alone.
    clock = 5;
    EXPECT_EQ(hwMgr->functions.getDisplayClockMapping(hwMgr, 70000, 60001, &clock, &raise), 2u);
    EXPECT_EQ(clock, 5u);
    EXPECT_FALSE(LogLines("display clock out of range!").empty());
}

TEST_F(GlentDpm, AdjustRulesSetTheFlagsDividersAndGnbSlow)
{
    ZylGlentPowerState& performance = Glent(2);
    ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(2), State(0)), 1u);
    EXPECT_EQ(performance.flags, 0u);  // no boost without capability 2:18
    EXPECT_EQ(performance.levels[0].allowGnbSlow, 1u);
    EXPECT_EQ(performance.levels[2].allowGnbSlow, 0u);
    // 20000 / 16 >= 800 (deep sleep id 4), then ss = ds - 1.
    EXPECT_EQ(performance.levels[0].dsDividerIndex, 4u);
    EXPECT_EQ(performance.levels[0].ssDividerIndex, 3u);
    ZylGlentPowerState& battery = Glent(1);
    ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(1), State(0)), 1u);
    EXPECT_EQ(battery.flags, static_cast<std::uint32_t>(ZylGlent_ForceNbPState1));
    // Level 1 is the battery state's top level and still allows it, unlike the top level of the
    // performance state above.
    EXPECT_EQ(battery.levels[1].allowGnbSlow, 1u);
    ZylGlentPowerState& video = Glent(3);
    ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(3), State(0)), 1u);
    EXPECT_EQ(video.levels[0].allowGnbSlow, 0u);  // a QVX state
}

// The host's minimum engine clock lifts the battery state's levels (20000, 40000) to the first
// system info clock at least as large, past the table to the last one; the voltage indices stay
// the levels' own (the host's floor is 0).
TEST_F(GlentDpm, TheHostMinimumLiftsTheLevels)
{
    struct Case {
        std::uint32_t minimum;
        std::uint32_t clocks[2];
        std::uint32_t indices[2];
    };
    // With a minimum of 30000, level 0 rises from 20000 to 40000, the first clock not below it,
    // and level 1 already satisfies it. 70000 exceeds the table, so both levels end at its last
    // clock, 60000.
    const Case cases[] = {{0, {20000, 40000}, {0, 1}},
                          {30000, {40000, 40000}, {0, 1}},
                          {70000, {60000, 60000}, {0, 1}}};
    for (const Case& c : cases) {
        // The rules write the lifted clocks into the state itself, so each case needs the levels
        // read afresh.
        ReadStates();
        KIVO_SetDisplayConfigOverride(1, c.minimum, 0);
        ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(1), State(0)), 1u);
        KIVO_ClearDisplayConfigOverride();
        for (std::uint32_t level = 0; level < 2; ++level) {
            EXPECT_EQ(Glent(1).levels[level].engineClock, c.clocks[level]) << c.minimum;
            EXPECT_EQ(Glent(1).levels[level].vddcIndex, c.indices[level]) << c.minimum;
        }
    }
}

TEST_F(GlentDpm, AThermalStateRunsTheCurrentLowLevel)
{
    // This classification bit makes the rules treat the state as a thermal one; the current state,
    // from which level 0 is taken, is the last argument.
    State(2)->classification |= 1u << 1;
    ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(2), State(1)), 1u);
    EXPECT_EQ(Glent(2).levels[0].engineClock, 20000u);
    EXPECT_EQ(Glent(2).levels[0].vddcIndex, Glent(1).levels[0].vddcIndex);
    EXPECT_EQ(Glent(2).levels[2].engineClock, 60000u);  // only level 0 changes
}

TEST_F(GlentDpm, ActivityComesFromTheCounterOfTheRunningLevel)
{
    ASSERT_EQ(Change(0, 2), 1u);
    // Level 1: full = 109 * 40000 / 100 = 43600.
    const struct {
        std::uint32_t level;
        std::uint32_t counter;
        std::uint32_t percent;
    } cases[] = {{1, 21800, 50}, {1, 0xFFFF, 100}, {6, 0, 0}, {6, 0xFFFF, 100}};
    for (const auto& c : cases) {
        SetRegister(kCurrentLevel, c.level << 15);
        SetRegister(0x19A, c.counter);
        // Starts at a value no case expects, so an output left unwritten is noticed.
        std::uint32_t percent = 99;
        ASSERT_EQ(hwMgr->functions.getCurrentActivityPercent(hwMgr, &percent), 1u);
        EXPECT_EQ(percent, c.percent) << c.level << " " << c.counter;
    }
    // A level without an engine clock has nothing to count against: 0 %.
    Private().currentState.levels[0].engineClock = 0;
    SetRegister(kCurrentLevel, 0);
    SetRegister(0x19A, 100);
    std::uint32_t idle = 99;
    ASSERT_EQ(hwMgr->functions.getCurrentActivityPercent(hwMgr, &idle), 1u);
    EXPECT_EQ(idle, 0u);
    ZYM_PerformanceLevel level{};
    std::uint32_t flag = 9;
    std::uint32_t index = 0;
    // The index is reported as the register has it, 6, while the settings come from the state's
    // last level.
    SetRegister(kCurrentLevel, 6u << 15);
    ASSERT_EQ(hwMgr->functions.getCurrentPerformanceSettings(hwMgr, ZYM_BackEndPartOf(State(2)),
                                                             &level, &flag, &index),
              1u);
    EXPECT_EQ(index, 6u);
    EXPECT_EQ(flag, 0u);
    EXPECT_EQ(level.engineClock, 60000u);  // bounded by the state's levels
}

TEST_F(GlentDpm, SleepClocksAndRecovery)
{
    // The rules compute the divider indices that the expected clocks below use, so they run before
    // the change makes the state current.
    ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(2), State(0)), 1u);
    ASSERT_EQ(Change(0, 2), 1u);
    // Filled with distinct values so that the check of the first word shows it is left as it was.
    std::uint32_t record[4] = {1, 2, 3, 4};
    ASSERT_EQ(hwMgr->functions.getSleepClockRange(hwMgr, record), 1u);
    EXPECT_EQ(record[0], 1u);
    // Clocks are divided by a shift: with divider index 3 for level 0, 20000 >> 3 = 2500. The
    // lowest level gives the third word, the top one the fourth.
    EXPECT_EQ(record[2], 20000u >> Glent(2).levels[0].ssDividerIndex);
    EXPECT_EQ(record[3], 60000u >> Glent(2).levels[2].ssDividerIndex);
    ASSERT_EQ(hwMgr->functions.setRecoveryClocks(hwMgr),
              1u);  // no recovery clock: the PLL's output stops
    EXPECT_EQ(Register(0x180) & 0x7Fu, 0x7Fu);
}

}  // namespace
}  // namespace pravik::test

namespace pravik::test {
namespace {

// The back end started with DPM disabled by a setting; states are read, but the asic setup is not
// run.
class GlentWithoutDpm : public GlentBoardBackEnd, public testing::Test {
protected:
    void SetUp() override
    {
        // The board is started by hand, since Initialise has to be given the setting; it must be
        // up before the back end initialises on it.
        ASSERT_NE(GlentPowerBoard().Start(), 0u);
        ASSERT_EQ(Initialise({{"WM_DisableDPM", 1}}), 1u);
        ReadStates();
    }
};

TEST_F(GlentWithoutDpm, TheDpmTablesAreEmptyAndItsSlotsAnswer3)
{
    for (std::uint32_t table :
         {ZYM_Table_ResetAsic, ZYM_Table_SetPCIeLaneWidth, ZYM_Table_EnableDynamicStateManagement,
          ZYM_Table_DisableDynamicStateManagement}) {
        ZYM_TaskFunction* list = ZYM_RuntimeTableAt(hwMgr, table)->functionList;
        ASSERT_NE(list, nullptr) << table;
        // An empty table is not a null list: it holds one empty task and the null that ends the
        // list.
        EXPECT_EQ(list[0], ZYM_EmptyTask) << table;
        EXPECT_EQ(list[1], nullptr) << table;
    }
    // 3 sets these slots apart from the 1 of a call that succeeded or had nothing to do.
    EXPECT_EQ(hwMgr->functions.forceDPMHighest(hwMgr), 3u);
    EXPECT_EQ(hwMgr->functions.unforceDPMLevels(hwMgr), 3u);
    EXPECT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(2), State(0)), 3u);
    std::uint32_t clock = 0;
    std::uint32_t raise = 9;
    // With no levels to choose from, the mapping still succeeds and hands the given clock back
    // unchanged.
    ASSERT_EQ(hwMgr->functions.getDisplayClockMapping(hwMgr, 123456, 0, &clock, &raise), 1u);
    EXPECT_EQ(clock, 123456u);
}

TEST_F(GlentWithoutDpm, AStateChangeOnlyKeepsTheState)
{
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(2)), 1u);
    // The new state is recorded as current, with its three levels, though the level bytes (0x1A1)
    // and the DPM control (0x1B8) see no write.
    EXPECT_EQ(Private().currentState.levelCount, 3u);
    EXPECT_TRUE(RegisterWrites(0x1A1, from).empty());
    EXPECT_TRUE(RegisterWrites(0x1B8, from).empty());
}

}  // namespace
}  // namespace pravik::test
