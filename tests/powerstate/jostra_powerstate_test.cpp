// The Quillet power state read from a Tamsel-layout power-state table on the simulated
// device: levels filled by clock-info index, the maximum-VDDC patch, what the private record
// keeps of all states (ACPI values, VDDC range, NORDO level, BACO match), and the slot
// operations that write, read and compare states.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/jostra/jostra_powerstate.h"
#include "tests/powerstate/jostra_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using pravik::sim::WattmodeTable;
using testing::SizeIs;

constexpr std::uint32_t kJostraPowerstateAcpiClassification = 1u << 12;
// A capability bit, unlike the classification bit above; a state that carries it is read with
// dcCompatible 0.
constexpr std::uint32_t kDisallowOnDC = 1u << 14;

// States: one clock info; an ACPI state of two; a battery-refused state of three with QVX
// clocks; one whose VDDC asks for the maximum.
WattmodeTable QuilletTable()
{
    WattmodeTable table;
    // Must match the 16 bytes of a Tamsel entry, or the indices below would address the wrong
    // bytes.
    table.clockInfoSize = 16;
    // The states use these seven entries in order: 0, then 1 and 2, then 3 to 5, then 6. Flags
    // 0x25 turn on pcieGen2, backbias and lowPower together, while 0x1 turns on pcieGen2. The VDDC
    // 0xFF01 in the last entry is a request for the maximum, not a voltage.
    table.clockInfos = {
        TamselClockInfo(30000, 40000, 900, 1000, 0x25), TamselClockInfo(20000, 15000, 850, 950),
        TamselClockInfo(50000, 60000, 1100, 1000, 0x1), TamselClockInfo(10000, 20000, 1001, 900),
        TamselClockInfo(40000, 50000, 1050, 950),       TamselClockInfo(60000, 70000, 1150, 1000),
        TamselClockInfo(70000, 80000, 0xFF01, 1000)};
    table.nonClockInfos = {
        {},
        {.classification = kJostraPowerstateAcpiClassification},
        {.capabilities = kDisallowOnDC, .extraClock1 = 5400, .extraClock2 = 4000},
        {}};
    table.states = {{.nonClockIndex = 0, .clockIndices = {0}},
                    {.nonClockIndex = 1, .clockIndices = {1, 2}},
                    {.nonClockIndex = 2, .clockIndices = {3, 4, 5}},
                    {.nonClockIndex = 3, .clockIndices = {6}}};
    return table;
}

class QuilletPowerState : public JostraServices {
protected:
    void SetUp() override
    {
        StartJostra(BaseImage(pravik::sim::WattmodeTableBytes(QuilletTable())));
    }
};

// Takes the engine clock before the memory clock, the reverse of the field order in
// ZylJostraPerformanceLevel that StateOf has to follow.
void ExpectLevel(const ZylJostraPerformanceLevel& level, std::uint32_t engine, std::uint32_t memory,
                 std::uint16_t vddc, std::uint16_t vddci)
{
    EXPECT_EQ(level.engineClock, engine);
    EXPECT_EQ(level.memoryClock, memory);
    EXPECT_EQ(level.vddc, vddc);
    EXPECT_EQ(level.vddci, vddci);
}

// A clock info fills the level of its own index and the levels above it, and a later one
// overwrites those. One entry thus gives three equal levels; with two, low comes from the first
// and medium and high from the second; with three, each level has its own.
TEST_F(QuilletPowerState, LevelsAreFilledByClockInfoIndex)
{
    EXPECT_EQ(ZYM_GetPowerStateSize(Manager()), sizeof(ZylJostraPowerState));
    WM_Result result = 0;
    std::vector<std::uint8_t> one = Entry(0, &result);
    ASSERT_EQ(result, 1u);
    const ZylJostraPowerState& single = Levels(one);
    EXPECT_EQ(single.magic, ZylJostra_Magic);
    for (const ZylJostraPerformanceLevel* level : {&single.low, &single.medium, &single.high}) {
        ExpectLevel(*level, 30000, 40000, 900, 1000);
        EXPECT_EQ(level->pcieGen2, 1u);
        EXPECT_EQ(level->backbias, 1u);
        EXPECT_EQ(level->lowPower, 1u);
    }
    EXPECT_EQ(single.dcCompatible, 1u);

    std::vector<std::uint8_t> two = Entry(1, &result);
    ASSERT_EQ(result, 1u);
    ExpectLevel(Levels(two).low, 20000, 15000, 850, 950);
    ExpectLevel(Levels(two).medium, 50000, 60000, 1100, 1000);
    ExpectLevel(Levels(two).high, 50000, 60000, 1100, 1000);
    EXPECT_EQ(Levels(two).medium.pcieGen2, 1u);
    EXPECT_EQ(Levels(two).low.backbias, 0u);

    std::vector<std::uint8_t> three = Entry(2, &result);
    ASSERT_EQ(result, 1u);
    ExpectLevel(Levels(three).low, 10000, 20000, 1001, 900);
    ExpectLevel(Levels(three).medium, 40000, 50000, 1050, 950);
    ExpectLevel(Levels(three).high, 60000, 70000, 1150, 1000);
    // State 2 carries kDisallowOnDC, so this flag is 0 where state 0 has 1.
    EXPECT_EQ(Levels(three).dcCompatible, 0u);
    EXPECT_EQ(Levels(three).QvxClocks.VCLK, 5400u);
    EXPECT_EQ(Levels(three).QvxClocks.DCLK, 4000u);
}

// Reading an entry also updates the private record, so the values depend on which entries have
// been read. Entry 3 is left out: with no maximum VDDC known it would fail.
TEST_F(QuilletPowerState, ThePrivateRecordKeepsWhatAllStatesShow)
{
    WM_Result result = 0;
    for (std::uint32_t i = 0; i < 3; ++i) {
        Entry(i, &result);
        ASSERT_EQ(result, 1u);
    }
    const ZYM_DpmRecord& data = Private();
    // The ACPI values come from that state's first clock info, 850 and 950, and not from its
    // second, 1100 and 1000. PCIe gen 2 is likewise 0, although the second entry has the flag.
    EXPECT_EQ(data.acpiVddc, 850);
    EXPECT_EQ(data.acpiVddci, 950);
    EXPECT_EQ(data.acpiPcieGen2, 0u);
    // The range spans the levels of the three states read: 850 from state 1 and 1150 from state 2,
    // which also supplies the highest memory clock, 70000.
    EXPECT_EQ(data.lowestVddc, 850);
    EXPECT_EQ(data.highestVddc, 1150);
    EXPECT_EQ(data.highestMemoryClock, 70000u);
    EXPECT_EQ(data.nordoPowerLimits.engineClock, 30000u);
    EXPECT_EQ(data.nordoPowerLimits.memoryClock, 40000u);
    // 900 mV is 100 from 1000; 1001 mV counts as 1001 and never wins.
    EXPECT_EQ(data.bacoDistance, 100u);
    ExpectLevel(data.bacoLevel, 30000, 40000, 900, 1000);
}

TEST_F(QuilletPowerState, TheMaximumVddcPatchNeedsAMaximum)
{
    WM_Result result = 0;
    // No maximum is recorded yet, so the request 0xFF01 cannot be replaced and the whole entry
    // fails with 2 and a log line.
    Entry(3, &result);
    EXPECT_EQ(result, 2u);
    EXPECT_THAT(LogLines("Cannot patch maxium VDDC value!"), SizeIs(1));

    // With a maximum in the record, the same entry now succeeds and 0xFF01 is read as 1200.
    Private().maxVDDC = 1200;
    std::vector<std::uint8_t> state = Entry(3, &result);
    ASSERT_EQ(result, 1u);
    ExpectLevel(Levels(state).low, 70000, 80000, 1200, 1000);
}

// Voltages are fixed per level, so two states built here differ only in their clocks.
ZylJostraPowerState StateOf(std::uint32_t lowEngine, std::uint32_t lowMemory,
                            std::uint32_t mediumEngine, std::uint32_t mediumMemory,
                            std::uint32_t highEngine, std::uint32_t highMemory)
{
    ZylJostraPowerState state{};
    state.magic = ZylJostra_Magic;
    // The memory clock is the first field of a level, so the arguments are swapped against the
    // parameter order.
    state.low = {lowMemory, lowEngine, 900, 1000, 0, 0, 0};
    state.medium = {mediumMemory, mediumEngine, 1000, 1000, 0, 0, 0};
    state.high = {highMemory, highEngine, 1100, 1000, 0, 0, 0};
    return state;
}

// The slot operations take the back end's part alone, so a bare ZylJostraPowerState without the
// ZYM_PowerState in front will do. The magic value is what identifies it, and the state must
// outlive the pointer.
ZYM_BackEndState* BackEnd(ZylJostraPowerState& state)
{
    return reinterpret_cast<ZYM_BackEndState*>(&state);
}

// Result 1 means equal, 2 the first state is higher, 3 it is lower and 4 the two cannot be
// ordered. Within a level one differing clock is enough to decide, as 300/290 against 300/300
// gives 3, but clocks that move in opposite directions, as 310/290, give 4. A lower-priority level
// counts only when the ones before it are equal.
TEST_F(QuilletPowerState, ComparisonGoesHighThenLowThenMedium)
{
    struct Case {
        ZylJostraPowerState first;
        ZylJostraPowerState second;
        WM_Result expected;
    };
    const ZylJostraPowerState base = StateOf(100, 100, 200, 200, 300, 300);
    std::vector<Case> cases = {
        {base, base, 1},
        {StateOf(100, 100, 200, 200, 310, 310), base, 2},
        {StateOf(100, 100, 200, 200, 300, 290), base, 3},
        {StateOf(100, 100, 200, 200, 310, 290), base, 4},
        // Low higher in engine clock, lower in memory clock: not comparable whatever medium is.
        {StateOf(110, 90, 250, 250, 300, 300), base, 4},
        {StateOf(100, 100, 250, 200, 300, 300), base, 2},
        {StateOf(100, 100, 190, 200, 300, 300), base, 3},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Called through the function table, so this also checks that the Quillet state slots
        // replaced the dummy's.
        EXPECT_EQ(Manager()->functions.comparePowerStates(Manager(), BackEnd(cases[i].first),
                                                          BackEnd(cases[i].second)),
                  cases[i].expected);
    }
}

TEST_F(QuilletPowerState, EqualityIgnoresLowPowerAndBattery)
{
    ZylJostraPowerState a = StateOf(100, 100, 200, 200, 300, 300);
    // Each step starts from a copy of the first state, so that a single kind of difference decides
    // the answer.
    ZylJostraPowerState b = a;
    b.low.lowPower = 1;
    b.dcCompatible = 1;
    std::uint32_t equal = 0;
    ASSERT_EQ(ZylJostra_ArePowerStatesEqual(Manager(), BackEnd(a), BackEnd(b), &equal), 1u);
    EXPECT_EQ(equal, 1u);
    b.medium.vddci = 999;
    ZylJostra_ArePowerStatesEqual(Manager(), BackEnd(a), BackEnd(b), &equal);
    EXPECT_EQ(equal, 0u);
    // Resetting drops the vddci change; otherwise the DCLK difference would prove nothing.
    b = a;
    b.QvxClocks.DCLK = 1;
    ZylJostra_ArePowerStatesEqual(Manager(), BackEnd(a), BackEnd(b), &equal);
    EXPECT_EQ(equal, 0u);

    // A state without the magic value is reported in the log; the equality output is not checked
    // for it.
    ZylJostraPowerState wrong = a;
    wrong.magic = 0;
    ZylJostra_ArePowerStatesEqual(Manager(), BackEnd(a), BackEnd(wrong), &equal);
    EXPECT_THAT(LogLines("Invalid Powerstate Type!"), SizeIs(1));
}

TEST_F(QuilletPowerState, LevelsAreWrittenByIndexOrAllAtOnceWithOneLevel)
{
    ZylJostraPowerState state = StateOf(100, 100, 200, 200, 300, 300);
    // This type puts the engine clock first, unlike the Jostra level. The VDDC of 0x10000 + 1050
    // does not fit the level's 16-bit field, which keeps the low half, 1050.
    const ZYM_PerformanceLevel level = {55000, 66000, 0x10000 + 1050, 975, {0, 0}};
    ASSERT_EQ(ZYM_SetPerformanceLevel(Manager(), BackEnd(state), 0, 0, &level), 1u);
    ExpectLevel(state.low, 55000, 66000, 1050, 975);
    ExpectLevel(state.medium, 200, 200, 1000, 1000);

    // Levels have indices 0 to 2 and the designation here is 0, so index 3 and designation 1 are
    // each refused with 7 and a log line.
    EXPECT_EQ(ZylJostra_SetPerformanceLevel(Manager(), BackEnd(state), 0, 3, &level), 7u);
    EXPECT_EQ(ZylJostra_SetPerformanceLevel(Manager(), BackEnd(state), 1, 0, &level), 7u);
    EXPECT_THAT(LogLines("Invalid Input!"), SizeIs(2));

    ZYM_PerformanceLevel read{};
    ASSERT_EQ(ZylJostra_GetPerformanceLevel(Manager(), BackEnd(state), 0, 2, &read), 1u);
    EXPECT_EQ(read.engineClock, 300u);
    EXPECT_EQ(read.vddc, 1100u);

    // Under this capability a write to index 0 reaches all three levels; without it, medium kept
    // its old values above.
    ZYM_SetCap(Manager(), ZYM_CAP(0, 14));
    ASSERT_EQ(ZylJostra_SetPerformanceLevel(Manager(), BackEnd(state), 0, 0, &level), 1u);
    for (const ZylJostraPerformanceLevel* each : {&state.low, &state.medium, &state.high}) {
        ExpectLevel(*each, 55000, 66000, 1050, 975);
    }
}

TEST_F(QuilletPowerState, TheCurrentLevelComesFromBits7To4Of0x19B)
{
    ZylJostraPowerState state = StateOf(100, 110, 200, 210, 300, 310);
    ZYM_PerformanceLevel level{};
    // Preset to 9, which is no expected answer, so the checks show that the call really wrote both
    // outputs.
    std::uint32_t designation = 9;
    std::uint32_t index = 9;
    // The bits around the field are ones to show that they are ignored: bits 4 to 7 hold 1, which
    // selects medium with 200 and 210.
    GpuOn().Poke(0x19B * 4, 0xFF0F | 1u << 4);
    ASSERT_EQ(ZylJostra_GetCurrentPerformanceLevel(Manager(), BackEnd(state), &level, &designation,
                                                   &index),
              1u);
    EXPECT_EQ(level.engineClock, 200u);
    EXPECT_EQ(level.memoryClock, 210u);
    EXPECT_EQ(designation, 0u);
    EXPECT_EQ(index, 1u);
    // Index 3 is past the high level, so the call fails with 2.
    GpuOn().Poke(0x19B * 4, 3u << 4);
    EXPECT_EQ(ZylJostra_GetCurrentPerformanceLevel(Manager(), BackEnd(state), &level, &designation,
                                                   &index),
              2u);
}

}  // namespace
