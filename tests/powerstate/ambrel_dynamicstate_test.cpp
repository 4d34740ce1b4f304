// The Ambrel state adjust rules on the manager of a simulated device: blacklisted clock pairs,
// a memory clock held while several displays run, the engine/memory delta and ratio, the
// voltage dependency and delta rules, battery clamping and the PCIe gen2 floor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/powerstate/ambrel/ambrel_dynamicstate.h"
#include "pravik/powerstate/common/host.h"
#include "tests/powerstate/jostra_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::SizeIs;

// A counted table of u32 words: the count, then the entries' words.
std::vector<std::uint32_t> Counted(std::uint32_t count, std::vector<std::uint32_t> words)
{
    // The count is taken as given, not derived from the words: an entry may span several words, as
    // in Counted(2, {40000, 1000, 80000, 1150}). The vector is a by-value copy, so the caller's
    // words stay as they were.
    words.insert(words.begin(), count);
    return words;
}

// Clocks are in units of 10 kHz and the last one is included: 10000 to 120000 by 5000 gives 23
// clocks behind the count word. The step must not be 0, or the loop would not end.
std::vector<std::uint32_t> EveryStep(std::uint32_t first, std::uint32_t last, std::uint32_t step)
{
    std::vector<std::uint32_t> clocks;
    for (std::uint32_t clock = first; clock <= last; clock += step) {
        clocks.push_back(clock);
    }
    return Counted(static_cast<std::uint32_t>(clocks.size()), clocks);
}

// Takes the engine clock first, while the structure it fills starts with the memory clock;
// swapping either order would exchange the two clocks unnoticed, as both are plain u32.
ZylJostraPerformanceLevel Level(std::uint32_t engine, std::uint32_t memory, std::uint16_t vddc,
                                std::uint16_t vddci)
{
    return {memory, engine, vddc, vddci, 0, 1, 0};
}

// Valid clocks every 50 MHz from 100 to 1200 MHz; AC limits 1200 MHz and 1300 mV.
class AmbrelAdjustRules : public JostraServices {
protected:
    void SetUp() override
    {
        StartJostra(BaseImage());
        // Copied only once the manager exists and before its tables are replaced, so that TearDown
        // can put back the original pointers.
        saved = Manager()->dynamicStateInformation;
        Info().ValidSclkValues = Array(sclk);
        Info().ValidMclkValues = Array(mclk);
        Info().VddcDependencyOnSCLK = nullptr;
        Info().VddciDependencyOnMCLK = nullptr;
        Info().VddcDependencyOnMCLK = nullptr;
        Info().VddcDependencyOnNORDOPWRL = nullptr;
        Info().maxClockVoltageOnAC = {120000, 120000, 1300, 1300};
        // Lower than the AC limits, so the battery test can tell from the result which set was
        // applied.
        Info().maxClockVoltageOnDC = {60000, 60000, 1000, 1000};
        vddcTable.count = 3;
        vddcTable.entries[0].voltage = 900;
        vddcTable.entries[1].voltage = 1000;
        vddcTable.entries[2].voltage = 1100;
        vddciTable = vddcTable;
    }
    void TearDown() override
    {
        // The information points into this fixture's vectors, so the saved copy goes back before
        // the base class tears the manager down.
        Manager()->dynamicStateInformation = saved;
        KIVO_ClearDisplayConfigOverride();
        JostraServices::TearDown();
    }
    ZYM_DynamicStateInformation& Info() { return Manager()->dynamicStateInformation; }
    static ZYM_ClockArray* Array(std::vector<std::uint32_t>& words)
    {
        // The view shares the vector's storage: the vector must outlive it and must not grow while
        // the manager holds the pointer.
        return reinterpret_cast<ZYM_ClockArray*>(words.data());
    }
    ZylJostraPowerState Apply(ZylJostraPerformanceLevel low, ZylJostraPerformanceLevel medium,
                              ZylJostraPerformanceLevel high)
    {
        ZylJostraPowerState state{};
        state.magic = ZylJostra_Magic;
        state.low = low;
        state.medium = medium;
        state.high = high;
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a state.
        EXPECT_EQ(ZylAmbrel_ApplyStateAdjustRulesWith(Manager(), &settings, &state), 1u);
        return state;
    }

    ZYM_DynamicStateInformation saved{};
    std::vector<std::uint32_t> sclk = EveryStep(10000, 120000, 5000);
    std::vector<std::uint32_t> mclk = EveryStep(10000, 120000, 5000);
    WM_VantaCtrl_VoltageTable vddcTable{};
    WM_VantaCtrl_VoltageTable vddciTable{};
    // Memory to engine ratio 4, engine over memory delta 10000, voltage delta 200 mV and PCIe gen2
    // floor 900 mV, then the voltage steps the delta rules round up to.
    ZYM_LevelAdjustSettings settings{4, 10000, 200, 900, &vddcTable, &vddciTable, 0};
};

TEST_F(AmbrelAdjustRules, ABlacklistedPairRaisesTheEngineClockUntilItIsNoLongerListed)
{
    const ZylJostraPowerState state =
        Apply(Level(20000, 30000, 950, 950), Level(40000, 30000, 1000, 1000),
              Level(60000, 30000, 1100, 1100));
    EXPECT_EQ(state.low.engineClock, 30000u);
    EXPECT_EQ(state.low.memoryClock, 30000u);

    // At memory clock 30000 the engine clock passes the valid steps 15000, 20000 and 25000 as well
    // and stops at 30000.
    std::uint32_t engine = 10000;
    std::uint32_t memory = 30000;
    ZylAmbrel_SkipBlacklistedClocks(Manager(), 120000, &engine, &memory);
    EXPECT_EQ(engine, 30000u);
}

TEST_F(AmbrelAdjustRules, SeveralDisplaysHoldTheHighestMemoryClock)
{
    KIVO_SetDisplayConfigOverride(2, 0, 0);
    ZylJostraPowerState state = Apply(Level(30000, 20000, 950, 900), Level(40000, 40000, 1000, 950),
                                      Level(50000, 50000, 1100, 1000));
    for (const ZylJostraPerformanceLevel* level : {&state.low, &state.medium, &state.high}) {
        EXPECT_EQ(level->memoryClock, 50000u);
        EXPECT_EQ(level->vddci, 1000);
    }
    // With this cap the medium level's memory clock and VDDCI are held instead. The high level's
    // 50000 - 40000 just meets the delta of 10000, so the memory clock is not raised again.
    ZYM_SetCap(Manager(), ZYM_CAP(3, 23));
    state = Apply(Level(30000, 20000, 950, 900), Level(40000, 40000, 1000, 950),
                  Level(50000, 50000, 1100, 1000));
    EXPECT_EQ(state.high.memoryClock, 40000u);
    EXPECT_EQ(state.low.vddci, 950);

    // One display, with the cap cleared again: each level keeps its own memory clock. The low
    // level's 30000 - 20000 is exactly the allowed delta.
    KIVO_SetDisplayConfigOverride(1, 0, 0);
    ZYM_ClearCap(Manager(), ZYM_CAP(3, 23));
    state = Apply(Level(30000, 20000, 950, 900), Level(40000, 40000, 1000, 950),
                  Level(50000, 50000, 1100, 1000));
    EXPECT_EQ(state.low.memoryClock, 20000u);
    EXPECT_EQ(state.medium.memoryClock, 40000u);
}

TEST_F(AmbrelAdjustRules, EngineAndMemoryClocksStayWithinTheirDeltaAndRatio)
{
    // 80000 - 30000 exceeds the delta, so the memory clock rises to 80000 - 10000 = 70000.
    ZylJostraPerformanceLevel apart = Level(80000, 30000, 1000, 1000);
    ZylAmbrel_AdjustClockCombinations(Manager(), &settings, &Info().maxClockVoltageOnAC, &apart);
    EXPECT_EQ(apart.memoryClock, 70000u);
    EXPECT_EQ(apart.engineClock, 80000u);

    // 120000 / 20000 = 6 exceeds the ratio 4, so the engine clock rises to 120000 / 4 = 30000.
    ZylJostraPerformanceLevel fastMemory = Level(20000, 120000, 1000, 1000);
    ZylAmbrel_AdjustClockCombinations(Manager(), &settings, &Info().maxClockVoltageOnAC,
                                      &fastMemory);
    EXPECT_EQ(fastMemory.engineClock, 30000u);

    // A zero clock cannot form a ratio; the level is left alone and one line is logged.
    ZylJostraPerformanceLevel zero = Level(0, 120000, 1000, 1000);
    ZylAmbrel_AdjustClockCombinations(Manager(), &settings, &Info().maxClockVoltageOnAC, &zero);
    EXPECT_EQ(zero.engineClock, 0u);
    EXPECT_THAT(LogLines("Trying to adjust a clock that is zero."), SizeIs(1));
}

TEST_F(AmbrelAdjustRules, ValidClocksAreTheFirstAtOrAboveTheRequestCappedAtTheMaximum)
{
    EXPECT_EQ(ZylAmbrel_FindValidClock(Array(sclk), 120000, 30001), 35000u);
    // The next valid clock, 35000, is over the maximum, so the maximum itself is returned although
    // it is not in the list.
    EXPECT_EQ(ZylAmbrel_FindValidClock(Array(sclk), 32000, 30001), 32000u);
    // A request beyond the list gives its last clock, not the larger maximum.
    EXPECT_EQ(ZylAmbrel_FindValidClock(Array(sclk), 200000, 150000), 120000u);
    EXPECT_EQ(ZylAmbrel_FindValidClock(nullptr, 50000, 70000), 50000u);
}

TEST_F(AmbrelAdjustRules, VoltagesFollowTheirDependenciesAndDeltas)
{
    std::vector<std::uint32_t> bySclk = Counted(2, {40000, 1000, 80000, 1150});
    const auto* table = reinterpret_cast<ZYM_ClockVoltageDependencyTable*>(bySclk.data());
    std::uint16_t vddc = 900;
    // 50000 falls to the 80000 entry, whose 1150 mV is cut to the maximum of 1100.
    ZylAmbrel_ApplyVoltageDependencyRules(table, 50000, 1100, &vddc);
    EXPECT_EQ(vddc, 1100);
    vddc = 1200;
    // The 40000 entry asks for only 1000 mV; the rule raises a voltage but never lowers it.
    ZylAmbrel_ApplyVoltageDependencyRules(table, 30000, 1300, &vddc);
    EXPECT_EQ(vddc, 1200);
    vddc = 900;
    // Past the last entry the maximum applies, not that entry's 1150 mV.
    ZylAmbrel_ApplyVoltageDependencyRules(table, 90000, 1300, &vddc);
    EXPECT_EQ(vddc, 1300);

    std::uint16_t low = 800;
    std::uint16_t high = 1150;
    // 1150 - 200 = 950 is no step of the table, so the lower voltage rises to the next one, 1000.
    ZylAmbrel_ApplyVoltageDeltaRules(&settings, 1300, 1300, &low, &high);
    EXPECT_EQ(low, 1000);
    low = 1150;
    high = 800;
    ZylAmbrel_ApplyVoltageDeltaRules(&settings, 1300, 1300, &low, &high);
    EXPECT_EQ(high, 1000);
    low = 0;
    ZylAmbrel_ApplyVoltageDeltaRules(&settings, 1300, 1300, &low, &high);
    EXPECT_EQ(high, 1000);
}

TEST_F(AmbrelAdjustRules, BatteryLimitsClampAndLowVoltagesLosePCIeGen2)
{
    // The low level's 850 mV is under the 900 mV floor. The high level exceeds even the AC limits
    // of 120000 and 1300 mV.
    ZylJostraPowerState state = Apply(Level(30000, 30000, 850, 900), Level(40000, 40000, 1000, 950),
                                      Level(130000, 130000, 1400, 1000));
    EXPECT_EQ(state.low.pcieGen2, 0u);
    EXPECT_EQ(state.medium.pcieGen2, 1u);
    // On AC nothing is clamped.
    EXPECT_EQ(state.high.engineClock, 130000u);
    EXPECT_EQ(state.dcCompatible, 0u);

    Manager()->onDCPower = 1;
    state = Apply(Level(30000, 30000, 850, 900), Level(40000, 40000, 1000, 950),
                  Level(130000, 130000, 1400, 1000));
    EXPECT_EQ(state.high.engineClock, 60000u);
    EXPECT_EQ(state.high.memoryClock, 60000u);
    EXPECT_EQ(state.high.vddc, 1000);
    // The same input was not DC compatible on AC, so compatibility is judged on the clamped
    // levels.
    EXPECT_EQ(state.dcCompatible, 1u);
}

}  // namespace
