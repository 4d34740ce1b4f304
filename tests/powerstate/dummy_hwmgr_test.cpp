// The power-state manager end to end with the dummy back end: WM_Initialize on a simulated
// device whose video BIOS holds the power-state table, the entry points answering from the
// table, malformed tables refused, and WM_UnInitialize returning every pool block.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/platform/sim/vbios/system_info_table.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmpciebus.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/dummy/dummy_hwmgr.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/powerstate/dummy_manager_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using pravik::sim::WattmodeClockInfo;
using pravik::sim::WattmodeTable;
using testing::ElementsAre;
using testing::HasSubstr;

// Fixture for reading table entries back through a dummy-managed device. A decoded state is
// handled as raw bytes, the generic ZYM_PowerState first and the back end's part straight behind
// it, and the casts in the helpers and tests rely on that order.
class DummyBackEnd : public DummyManager {
protected:
    // Only prepares the device and the image; the test calls WM_Initialize itself, because the
    // malformed tables have to see that call fail.
    void StartWithTable(std::uint16_t deviceId, const std::vector<std::uint8_t>& wattmodeTable)
    {
        StartManager(deviceId, BaseImage(wattmodeTable));
    }

    // A power state of the manager's size, read from table entry index.
    std::vector<std::uint8_t> Entry(std::uint32_t index, WM_Result* result)
    {
        // The back end's size is asked of the running manager, so Entry works only after
        // WM_Initialize has succeeded. The zero fill gives the decoder a blank state, so no value
        // from an earlier entry can pass for a decoded one.
        std::vector<std::uint8_t> state(sizeof(ZYM_PowerState) + ZYM_GetPowerStateSize(Manager()),
                                        0);
        *result = ZYM_GetWattmodeTableEntry(Manager(), index,
                                            reinterpret_cast<ZYM_PowerState*>(state.data()));
        return state;
    }
    // The reference points into the vector's storage, so the vector must outlive it; the result of
    // Entry is kept in a named variable before it is looked at.
    static const ZYM_PowerState& Generic(const std::vector<std::uint8_t>& state)
    {
        return *reinterpret_cast<const ZYM_PowerState*>(state.data());
    }
    static const ZYM_DefaultPowerState& Levels(const std::vector<std::uint8_t>& state)
    {
        // The offset is the size of the generic structure, matching the buffer Entry allocates.
        return *reinterpret_cast<const ZYM_DefaultPowerState*>(state.data() +
                                                               sizeof(ZYM_PowerState));
    }
};

TEST_F(DummyBackEnd, StartsOnAnApuAnswersFromTheTableAndReturnsEveryBlock)
{
    StartWithTable(kGlentAsicId, pravik::sim::WattmodeTableBytes(TwoStateTable(4)));
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(instance->initialised, 1u);

    EXPECT_EQ(ZYM_GetNumberOfWattmodeTableEntries(Manager()), 2u);
    // The back end's part of a state.
    EXPECT_EQ(ZYM_GetPowerStateSize(Manager()), 40u);
    WM_Result result = 0;
    const std::vector<std::uint8_t> boot = Entry(0, &result);
    EXPECT_EQ(result, WM_Result_OK);
    // The magic is the sign that the back end filled its own part, since the buffer started as
    // zeros.
    EXPECT_EQ(Levels(boot).magic, ZYM_DefaultStateMagic);
    // The boot state takes the firmware information's default clocks in every level.
    EXPECT_THAT(Levels(boot).engineClock, ElementsAre(60000u, 60000u, 60000u));
    // The system's 66600, which the other state gets below, does not reach the boot state.
    EXPECT_THAT(Levels(boot).memoryClock, ElementsAre(90000u, 90000u, 90000u));
    // Temperatures here are thousandths of a degree, so the range is 10 to 90 degrees.
    EXPECT_EQ(Generic(boot).minTemperature, 10000u);
    EXPECT_EQ(Generic(boot).maxTemperature, 90000u);
    EXPECT_EQ(Generic(boot).pcieLanes, 16u);

    const std::vector<std::uint8_t> state = Entry(1, &result);
    EXPECT_EQ(result, WM_Result_OK);
    // Decoder C: level 0 from the first entry; every entry sets levels 1 and 2, so the last one
    // stays; memory runs at the system's clock from table 30.
    EXPECT_THAT(Levels(state).engineClock, ElementsAre(40000u, 80000u, 80000u));
    EXPECT_THAT(Levels(state).memoryClock, ElementsAre(66600u, 66600u, 66600u));
    EXPECT_EQ(Generic(state).pcieLanes, 8u);
    // Entries count from 0, so index 2 is the first one past the two in the table. It must fail
    // and log one line.
    Entry(2, &result);
    EXPECT_EQ(result, WM_Result_Failed);
    EXPECT_THAT(LogLines("Invalid Wattmode Table Entry."), testing::SizeIs(1));

    // The fixed answers and the one real task.
    EXPECT_EQ(ZYM_GetPCIeLaneWidth(Manager()), 16u);
    // 1 and 16 are the ends of the accepted range; 0 and 17 just outside it are refused below.
    EXPECT_EQ(ZYM_SetPCIeLaneWidth(Manager(), 1), WM_Result_OK);
    EXPECT_EQ(ZYM_GetPCIeLaneWidth(Manager()), 1u);
    for (const std::uint32_t lanes : {0u, 17u}) {
        EXPECT_EQ(ZYM_SetPCIeLaneWidth(Manager(), lanes), WM_Result_Failed) << lanes;
    }
    EXPECT_THAT(LogLines("Invalid number of PCIe Lanes!"), testing::SizeIs(2));
    // The refused requests leave the last accepted width in place.
    EXPECT_EQ(ZYM_GetPCIeLaneWidth(Manager()), 1u);
    std::uint32_t temperature = 0;
    EXPECT_EQ(Manager()->functions.getTemperature(Manager(), &temperature), WM_Result_OK);
    EXPECT_EQ(temperature, 88000u);
    ZYM_BusParameters bus{};
    EXPECT_EQ(ZYM_GetBusParameters(Manager(), &bus), WM_Result_OK);
    EXPECT_EQ(bus.linkSpeed, 2500u);
    // Still 16 although the lane width was set to 1 above: the bus parameters are a fixed answer
    // and do not follow ZYM_SetPCIeLaneWidth.
    EXPECT_EQ(bus.currentWidth, 16u);
    EXPECT_EQ(bus.maximumWidth, 16u);
    std::uint32_t voltageTime = 0;
    std::uint32_t backBiasTime = 0;
    EXPECT_EQ(WM_Tables_GetResponseTimes(Manager(), &voltageTime, &backBiasTime), WM_Result_OK);
    EXPECT_EQ(voltageTime, 300u);
    EXPECT_EQ(backBiasTime, 20u);

    // The manager holds its pool blocks until it is shut down, so the block count can be checked
    // only after this call.
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
    EXPECT_EQ(instance->hwMgr, nullptr);
    ExpectEveryBlockReturned();
}

// The fixed layout (format revisions below 6): decoder A for 20-byte clock infos, decoder B
// for 16-byte ones, whatever the family; the variable layout on a discrete chip: decoder D.
struct DecoderCase {
    const char* name;
    // Revision 5 selects the fixed layout, where the clock-info size then picks decoder A or B;
    // revision 6 selects the variable layout.
    std::uint8_t formatRevision;
    std::uint8_t clockInfoSize;
    std::vector<std::vector<std::uint8_t>> clockInfos;
    std::vector<std::uint8_t> levels;  // the state's clock-info indices
    // The expected clocks of levels 0, 1 and 2, in that order, as are the memory clocks.
    std::vector<std::uint32_t> engineClocks;
    std::vector<std::uint32_t> memoryClocks;
};

class DummyDecoders : public DummyBackEnd, public testing::WithParamInterface<DecoderCase> {};

TEST_P(DummyDecoders, DecodeEachLevelAsTheLayoutSays)
{
    const DecoderCase& c = GetParam();
    WattmodeTable table;
    table.formatRevision = c.formatRevision;
    table.clockInfoSize = c.clockInfoSize;
    table.clockInfos = c.clockInfos;
    table.nonClockSize = 12;
    // One blank non-clock info, which must exist because the state below refers to index 0.
    table.nonClockInfos = {{}};
    table.states = {{.nonClockIndex = 0, .clockIndices = c.levels}};
    // The discrete chip matters for the revision 6 case: on an APU the variable layout goes to
    // decoder C instead of D.
    StartWithTable(kBorrakAsicId, pravik::sim::WattmodeTableBytes(table));
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    WM_Result result = 0;
    const std::vector<std::uint8_t> state = Entry(0, &result);
    EXPECT_EQ(result, WM_Result_OK);
    EXPECT_THAT(Levels(state).engineClock, testing::ElementsAreArray(c.engineClocks));
    EXPECT_THAT(Levels(state).memoryClock, testing::ElementsAreArray(c.memoryClocks));
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
    ExpectEveryBlockReturned();
}

// Clock infos are given as byte offset and value. A: offset 0 is level 0's engine clock, offset 3
// that of levels 1 and 2, offset 6 the memory clock of all three; 0x20000 does not fit 16 bits, so
// losing the third byte would show. B: one info per level, and with two infos level 2 repeats
// level 1. D: the last info fills every level, hence 20000 and 50000 throughout. The names become
// part of the test names, so googletest needs them unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DummyDecoders,
    testing::Values(
        DecoderCase{"A", 5, 20, {WattmodeClockInfo(20, {{0, 10000}, {3, 0x20000}, {6, 50000}})},
                    {0}, {10000, 0x20000, 0x20000}, {50000, 50000, 50000}},
        DecoderCase{"B",
                    5,
                    16,
                    {WattmodeClockInfo(16, {{0, 10000}, {3, 40000}}),
                     WattmodeClockInfo(16, {{0, 20000}, {3, 50000}}),
                     WattmodeClockInfo(16, {{0, 30000}, {3, 60000}})},
                    {0, 1, 2},
                    {10000, 20000, 30000},
                    {40000, 50000, 60000}},
        DecoderCase{"BMiddleStandsForHighest",
                    5,
                    16,
                    {WattmodeClockInfo(16, {{0, 10000}, {3, 40000}}),
                     WattmodeClockInfo(16, {{0, 20000}, {3, 50000}})},
                    {0, 1},
                    {10000, 20000, 20000},
                    {40000, 50000, 50000}},
        DecoderCase{"D",
                    6,
                    8,
                    {WattmodeClockInfo(8, {{0, 10000}, {3, 40000}}),
                     WattmodeClockInfo(8, {{0, 20000}, {3, 50000}})},
                    {0, 1},
                    {20000, 20000, 20000},
                    {50000, 50000, 50000}}),
    [](const testing::TestParamInfo<DecoderCase>& param) { return param.param.name; });

// A fixed-layout table with another clock-info size has no decoder; a second clock index is
// refused by decoder A.
TEST_F(DummyBackEnd, FixedLayoutsWithoutADecoderOrWithASecondLevelForDecoderAFail)
{
    WattmodeTable table;
    table.formatRevision = 5;
    table.clockInfoSize = 20;
    table.clockInfos = {WattmodeClockInfo(20, {}), WattmodeClockInfo(20, {})};
    table.nonClockSize = 12;
    table.nonClockInfos = {{}};
    // Two clock indices make two levels. Decoder A accepts the first and refuses the second.
    table.states = {{.nonClockIndex = 0, .clockIndices = {0, 1}}};
    std::vector<std::uint8_t> bytes = pravik::sim::WattmodeTableBytes(table);
    StartWithTable(kBorrakAsicId, bytes);
    // Start-up succeeds, since every index lies inside its array; the refusal comes only when the
    // entry is decoded.
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    WM_Result result = 0;
    Entry(0, &result);
    EXPECT_EQ(result, WM_Result_Failed);
    EXPECT_THAT(LogLines("Wrong clock index."),
                ElementsAre(HasSubstr("'(0 == index)' has failed: Wrong clock index.")));
    // A failed decode must not keep the manager from shutting down and giving back its blocks.
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
    ExpectEveryBlockReturned();
}

// Malformed tables: start-up fails with the check's "Invalid Wattmode Table!" line and gives
// back what it took.
struct MalformedCase {
    const char* name;
    // Offsets 10 and 20 are the high bytes of little-endian 16-bit fields, so 0x40 moves the state
    // array to 0x4000 or beyond, and 0x10 makes the header at least 4096 bytes. Header size 36 is
    // one byte short of the 37 where the state array starts, and a clock array at 36 begins one
    // byte before the states and runs into them.
    std::size_t offset;  // the byte changed
    std::uint8_t value;
    // The text of the failed check as the log quotes it, so rewording the condition in the table
    // check means changing it here too.
    const char* condition;
};

class MalformedTables : public DummyBackEnd, public testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedTables, FailStartUpWithTheirCheck)
{
    // The table is valid before the change, so the one altered byte alone causes the failure.
    std::vector<std::uint8_t> bytes = pravik::sim::WattmodeTableBytes(TwoStateTable(4));
    bytes.at(GetParam().offset) = GetParam().value;
    StartWithTable(kGlentAsicId, bytes);
    EXPECT_EQ(WM_Initialize(instance, 0), 0u);
    EXPECT_EQ(instance->hwMgr, nullptr);
    // Exactly one line: the first failed check ends the reading, and no later check reports as
    // well.
    EXPECT_THAT(LogLines("Invalid Wattmode Table!"),
                ElementsAre(HasSubstr(std::string("'") + GetParam().condition + "'")));
    ExpectEveryBlockReturned();
}

// Header: state array at 9, clock infos at 11, non-clock infos at 13, header size at 19; the
// builder puts the state array (count, then {levels, non-clock index, indices}) at 37.
INSTANTIATE_TEST_SUITE_P(
    Checks, MalformedTables,
    testing::Values(
        MalformedCase{"HeaderShorterThanBasic", 19, 36,
                      "(pWattmodeTable->usTableSize >= sizeof(VANTA_WMLIB_WATTMODETABLE))"},
        MalformedCase{"HeaderPastTable", 20, 0x10, "(pWattmodeTable->usTableSize <= tablesEnd)"},
        MalformedCase{"NoStates", 37, 0, "(0 < pStateArrays->ucNumEntries)"},
        MalformedCase{"StateArrayPastTable", 10, 0x40, "(statesEnd <= tablesEnd)"},
        MalformedCase{"LevelCountPastTable", 38, 0xFF, "(statesEnd <= tablesEnd)"},
        MalformedCase{"ClockIndexPastTable", 40, 0xFF, "(clocksEnd <= tablesEnd)"},
        MalformedCase{"NonClockIndexPastTable", 39, 0xFF, "(nonClocksEnd <= tablesEnd)"},
        MalformedCase{"ClockArrayOverStates", 11, 36,
                      "checkForNotOverlap(statesStart, statesEnd, clocksStart, clocksEnd)"}),
    [](const testing::TestParamInfo<MalformedCase>& param) { return param.param.name; });

// A table whose structure size says more than the image holds is not read at all.
TEST_F(DummyBackEnd, ATableLongerThanItsImageIsNotRead)
{
    std::vector<std::uint8_t> bytes = pravik::sim::WattmodeTableBytes(TwoStateTable(4));
    // The device is set up step by step here because the image has to be cut between building and
    // installing it.
    StartDevice(kGlentAsicId);
    std::vector<std::uint8_t> image =
        pravik::sim::VbiosImageBuilder().SetDataTable(kWattmodeTable, bytes).Build();
    // The builder chooses where the table goes, so its place is found by searching for its bytes.
    const auto at = std::search(image.begin(), image.end(), bytes.begin(), bytes.end());
    ASSERT_NE(at, image.end());
    const std::size_t offset = static_cast<std::size_t>(at - image.begin());
    // Drops everything from the table's last byte onwards. The table's own size field is unchanged
    // and now claims one byte more than the image has.
    image.resize(offset + bytes.size() - 1);
    Device().InstallImage(image);
    // Must be written before WM_Initialize.
    GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 1);
    instance = TakeInstance();
    EXPECT_EQ(WM_Initialize(instance, 0), 0u);
    // The table counts as missing, not invalid: it is turned away before the checks of its
    // contents run.
    EXPECT_THAT(LogLines("Missing Wattmode Table!"), testing::SizeIs(1));
    ExpectEveryBlockReturned();
}

// Two states compare by level 2, then 0, then 1: the first level that differs decides (2: the
// first is at least the second in both clocks, 3: at most, 4: mixed); equality also counts the
// voltages.
TEST_F(DummyBackEnd, StatesCompareLevelByLevelInTheDummysOrder)
{
    StartInitialised(kGlentAsicId, BaseImage());
    struct Clocks {
        std::uint32_t engine;
        std::uint32_t memory;
    };
    struct Case {
        const char* name;
        std::array<Clocks, 3> first;  // levels 0, 1, 2; the second state is all {500, 500}
        // OK for equal clocks, otherwise one of the codes 2, 3 and 4.
        WM_Result compared;
    };
    // Level2DecidesBeforeLevel0: level 0 is lower (100 against 500) and alone would give 3, but
    // level 2 is looked at first and its 600 gives 2. Level0Lower: level 2 is equal, so level 0
    // decides with 400 against 500 and the higher level 1 is never reached. Level1Mixed: levels 2
    // and 0 are equal, and level 1 has the higher engine clock but the lower memory clock, which
    // gives 4.
    const Case cases[] = {
        {"Equal", {{{500, 500}, {500, 500}, {500, 500}}}, WM_Result_OK},
        {"Level2Higher", {{{500, 500}, {500, 500}, {600, 500}}}, 2},
        {"Level2DecidesBeforeLevel0", {{{100, 100}, {500, 500}, {600, 600}}}, 2},
        {"Level0Lower", {{{400, 500}, {900, 900}, {500, 500}}}, 3},
        {"Level1Mixed", {{{500, 500}, {600, 400}, {500, 500}}}, 4},
    };
    // Starts from a decoded entry so that the buffer carries the generic part and the back end's
    // magic, then replaces all three levels, leaving none of the table's clocks.
    const auto makeState = [this](const std::array<Clocks, 3>& levels, std::uint32_t vddc) {
        WM_Result result = 0;
        std::vector<std::uint8_t> state = Entry(0, &result);
        auto* part = reinterpret_cast<ZYM_BackEndState*>(state.data() + sizeof(ZYM_PowerState));
        for (std::uint32_t i = 0; i < 3; ++i) {
            const ZYM_PerformanceLevel level{.engineClock = levels[i].engine,
                                             .memoryClock = levels[i].memory,
                                             .vddc = vddc,
                                             .vddci = 0,
                                             .backEndWords = {}};
            // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda
            // returns the state.
            EXPECT_EQ(ZYM_SetPerformanceLevel(Manager(), part, 0, i, &level), WM_Result_OK);
        }
        return state;
    };
    // The pointer does not own the bytes, so the vector passed in must stay alive while it is
    // used.
    const auto part = [](const std::vector<std::uint8_t>& state) {
        return reinterpret_cast<const ZYM_BackEndState*>(state.data() + sizeof(ZYM_PowerState));
    };
    const std::vector<std::uint8_t> second =
        makeState({{{500, 500}, {500, 500}, {500, 500}}}, 1000);
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> first = makeState(c.first, 1000);
        // The stored clocks are compared. With the system's memory clock put in their place, as on
        // reading a level, both sides would match in memory and Level1Mixed could not give 4.
        EXPECT_EQ(Manager()->functions.comparePowerStates(Manager(), part(first), part(second)),
                  c.compared)
            << c.name;
        // 7 is neither answer, so a call that leaves the flag unwritten fails the check.
        std::uint32_t equal = 7;
        EXPECT_EQ(
            Manager()->functions.arePowerStatesEqual(Manager(), part(first), part(second), &equal),
            WM_Result_OK);
        EXPECT_EQ(equal, c.compared == WM_Result_OK ? 1u : 0u) << c.name;
    }
    // The same clocks at another voltage compare equal but are not the same state.
    const std::vector<std::uint8_t> otherVoltage =
        makeState({{{500, 500}, {500, 500}, {500, 500}}}, 1050);
    EXPECT_EQ(Manager()->functions.comparePowerStates(Manager(), part(otherVoltage), part(second)),
              WM_Result_OK);
    std::uint32_t equal = 7;
    Manager()->functions.arePowerStatesEqual(Manager(), part(otherVoltage), part(second), &equal);
    EXPECT_EQ(equal, 0u);
    StopAndExpectEveryBlockReturned();
}

// The APUs' integrated system info (the Glent layout: the memory clock at 12) gives the memory
// clock of every level read; without it, or when it is too short, levels keep their own.
struct SystemInfoCase {
    const char* name;
    // Without a value the table is taken out of the image altogether.
    std::optional<pravik::sim::GlentSystemInfo> systemInfo;
    std::uint32_t memoryClock;
    const char* report;  // "" for none
};
// googletest finds this by the argument's namespace, so it must stay beside the type. Failure
// messages then show the case's name instead of its bytes.
void PrintTo(const SystemInfoCase& c, std::ostream* os)
{
    *os << c.name;
}

class DummySystemInfo : public DummyBackEnd, public testing::WithParamInterface<SystemInfoCase> {};

TEST_P(DummySystemInfo, GivesTheMemoryClockOfTheLevels)
{
    const SystemInfoCase& c = GetParam();
    pravik::sim::VbiosImageBuilder image = BaseImage();
    if (c.systemInfo) {
        image.SetDataTable(kSystemInfoTable, pravik::sim::IntegratedSystemInfoTable(*c.systemInfo));
    } else {
        // The base image brings a system info table of its own, so the missing case has to remove
        // it.
        image.RemoveDataTable(kSystemInfoTable);
    }
    StartInitialised(kGlentAsicId, image);
    WM_Result result = 0;
    std::vector<std::uint8_t> state = Entry(1, &result);
    ASSERT_EQ(result, WM_Result_OK);
    auto* levels = reinterpret_cast<ZYM_BackEndState*>(state.data() + sizeof(ZYM_PowerState));
    // 50000 differs from the system's 66600, so the value read back tells which source was used.
    const ZYM_PerformanceLevel set{
        .engineClock = 70000, .memoryClock = 50000, .vddc = 1100, .vddci = 0, .backEndWords = {}};
    ASSERT_EQ(ZYM_SetPerformanceLevel(Manager(), levels, 0, 1, &set), WM_Result_OK);
    ZYM_PerformanceLevel read{};
    // The memory clock is replaced when the level is read; the engine clock and voltage come back
    // as they were set.
    ASSERT_EQ(Manager()->functions.getPerformanceLevel(Manager(), levels, 0, 1, &read),
              WM_Result_OK);
    EXPECT_EQ(read.engineClock, 70000u);
    EXPECT_EQ(read.memoryClock, c.memoryClock);
    EXPECT_EQ(read.vddc, 1100u);
    // Both reports end in this text, so the count covers either. One line is expected over
    // start-up, decoding and reading together.
    EXPECT_THAT(LogLines("Integrated System Info Table!"),
                *c.report == '\0' ? testing::SizeIs(0) : testing::SizeIs(1));
    if (*c.report != '\0') {
        EXPECT_THAT(LogLines(c.report), testing::SizeIs(1));
    }
    StopAndExpectEveryBlockReturned();
}

// In the short case the structure ends at byte 12, just where its memory clock would begin, so the
// field lies outside and the level keeps 50000.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DummySystemInfo,
    testing::Values(SystemInfoCase{"Glent", pravik::sim::GlentSystemInfo{.memoryClock = 66600},
                                   66600, ""},
                    SystemInfoCase{"Missing", std::nullopt, 50000,
                                   "Could not retrieve the Integrated System Info Table!"},
                    SystemInfoCase{"ShorterThanItsLayout",
                                   pravik::sim::GlentSystemInfo{.memoryClock = 66600, .size = 12},
                                   50000, "Invalid Integrated System Info Table!"}),
    [](const testing::TestParamInfo<SystemInfoCase>& param) { return param.param.name; });

}  // namespace
