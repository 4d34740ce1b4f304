// The Hirvale back end's states on the manager of a simulated device: table entries of 9-byte
// clock infos (the two-level limit, the BACO clocks of the first boot state, the ACPI gen, the
// PCIe ranges by class, the thermal policy), the level slots and the state comparison.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "tests/powerstate/dummy_manager_fixture.h"
#include "tests/powerstate/hirvale_power_table.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::SizeIs;

// Bits 17 and 18, 0x60000 together. With them in pcieCapabilities the gen of a clock info comes
// through unchanged in the entry tests: gen 1 of info 1 and gen 2 of info 2 read back as 1 and 2.
constexpr std::uint32_t kGenPassesThrough = (1u << 17) | (1u << 18);
constexpr std::uint16_t kHirvalePowerstateBoot = 0x0008;
constexpr std::uint16_t kHirvalePowerstateBattery = 0x0001;
constexpr std::uint16_t kHirvalePowerstatePerformance = 0x0005;
constexpr std::uint16_t kAcpi = 0x1000;  // bit 12 of the table's flags: the ACPI state

// One state of the test table: the classification goes into its non-clock info, and the indices
// pick from the four clock infos of HirvaleTable, one performance level per index in the given
// order.
struct TableState {
    std::uint16_t classification;
    std::vector<std::uint8_t> clockIndices;
};

// Clock infos 0 to 3: 300/150 MHz Gen1 x4, 600/500 MHz Gen2 x8, 800/600 MHz Gen3 x16 and
// 400/300 MHz Gen1 x8.
sim::WattmodeTable HirvaleTable(const std::vector<TableState>& states,
                                std::vector<std::array<std::uint8_t, 3>> policies = {})
{
    sim::WattmodeTable table;
    // Has to agree with the 9-byte records HirvaleClockInfo makes, since a state refers to a clock
    // info by index: info 2 starts at byte 18 of the array.
    table.clockInfoSize = 9;
    table.clockInfos = {HirvaleClockInfo(30000, 15000, 0, 4), HirvaleClockInfo(60000, 50000, 1, 8),
                        HirvaleClockInfo(80000, 60000, 2, 16),
                        HirvaleClockInfo(40000, 30000, 0, 8)};
    for (std::size_t i = 0; i < states.size(); ++i) {
        // State i gets non-clock info i of its own, so two states can differ in classification
        // while they share clock infos. The index is stored in one byte, which bounds such a table
        // to 256 states.
        table.nonClockInfos.push_back({.classification = states[i].classification});
        table.states.push_back({.nonClockIndex = static_cast<std::uint8_t>(i),
                                .clockIndices = states[i].clockIndices});
    }
    // The header size is set to 40 just for a table that carries policies. Without them the
    // builder's own header size stands, and the last policy case then reads a table with no policy
    // part.
    if (!policies.empty()) {
        table.headerSize = 40;
        table.customThermalPolicies = std::move(policies);
    }
    return table;
}

// Start builds a device around a table and hooks the fixture's private data into its manager;
// Entry then reads one state at a time. The reads also collect results in data (BACO clocks, PCIe
// ranges, thermal limits), so the order of Entry calls within a test matters.
class HirvaleStates : public DummyManager {
protected:
    void Start(const sim::WattmodeTable& table)
    {
        StartInitialised(kVarrowAsicId, BaseImage(sim::WattmodeTableBytes(table)));
        // Copied before the private data, the level limit and the slots are changed, so that
        // TearDown can give the base fixture the manager it started.
        saved = *Manager();
        ZylHirvale_InitStateDefaults(&data);
        // Set after the defaults, so that whatever they put in this field does not decide the gens
        // the tests expect.
        data.pcieCapabilities = kGenPassesThrough;
        Manager()->pBackEndPrivateData = &data;
        Manager()->platformDescriptor.hardwareActivityPerformanceLevels = ZylHirvale_MaxLevels;
        // Comes last, when the private data and the level limit are already in place on the
        // manager.
        ZylHirvale_FillStateSlots(Manager());
    }
    void TearDown() override
    {
        // The manager is put back before the base teardown, because its private data pointer
        // refers to a member of this fixture. With no instance there is no manager to restore.
        if (instance != nullptr) {
            *Manager() = saved;
        }
        DummyManager::TearDown();
    }
    // The result of one read together with the buffer it filled. Part gives a reference into that
    // buffer, so it holds as long as the Read lives and its vector is not resized.
    struct Read {
        WM_Result result;
        std::vector<std::uint8_t> state;
        ZylHirvalePowerState& Part()
        {
            // The back end's part lies directly behind the common ZYM_PowerState in the same
            // buffer.
            return *static_cast<ZylHirvalePowerState*>(
                static_cast<void*>(state.data() + sizeof(ZYM_PowerState)));
        }
    };
    Read Entry(std::uint32_t index)
    {
        // The buffer has room for both parts and starts as zeros, so a field the read leaves alone
        // shows up as 0.
        Read read{0, std::vector<std::uint8_t>(sizeof(ZYM_PowerState) + ZylHirvale_PowerStateSize)};
        read.result = ZylHirvale_GetWattmodeTableEntry(
            Manager(), index, static_cast<ZYM_PowerState*>(static_cast<void*>(read.state.data())));
        return read;
    }

    // Zeroed for each test, as googletest makes a new fixture object per test; ranges and the BACO
    // match do not carry over from one test to the next.
    ZylHirvalePrivateData data{};
    ZYM_HwMgr saved{};
};

TEST_F(HirvaleStates, AThirdClockInfoFailsAndTheStateKeepsTwoLevels)
{
    // State 0 names three clock infos where two levels fit; state 1 names infos 0 and 2 and stays
    // within the limit.
    Start(HirvaleTable(
        {{kHirvalePowerstatePerformance, {0, 1, 2}}, {kHirvalePowerstatePerformance, {0, 2}}}));
    Read three = Entry(0);
    EXPECT_EQ(three.result, 2u);
    EXPECT_THAT(LogLines("Performance levels exceeds Driver limit!"), SizeIs(1));
    // The failure comes at the third info, after two levels were stored, so the caller gets result
    // 2 together with a partly filled state that already has its magic.
    EXPECT_EQ(three.Part().performanceLevelCount, 2u);
    EXPECT_EQ(three.Part().magic, ZylHirvale_Magic);
    // A failed entry does not mark the performance range as usable, although its classification is
    // performance.
    EXPECT_EQ(data.usePciePerformanceLevels, 0u);

    // Read on the same private data after the failure, which shows that the failed entry does not
    // block later ones.
    Read two = Entry(1);
    ASSERT_EQ(two.result, 1u);
    const ZylHirvalePerformanceLevel& high = two.Part().performanceLevels[1];
    EXPECT_EQ(high.engineClock, 80000u);
    EXPECT_EQ(high.memoryClock, 60000u);
    EXPECT_EQ(high.pcieGen, 2u);
    EXPECT_EQ(high.pcieLane, 16u);
    EXPECT_EQ(two.Part().dcCompatible, 1u);
    EXPECT_EQ(data.maxTableMemoryClock, 60000u);
    EXPECT_EQ(data.usePciePerformanceLevels, 1u);
    // The range spans the levels of the state: infos 0 and 2 have gens 0 and 2 and 4 and 16 lanes,
    // which gives gen 0 to 2 and 4 to 16 lanes.
    EXPECT_EQ(data.performancePcie.maxGen, 2u);
    EXPECT_EQ(data.performancePcie.minGen, 0u);
    EXPECT_EQ(data.performancePcie.maxLanes, 16u);
    EXPECT_EQ(data.performancePcie.minLanes, 4u);
}

TEST_F(HirvaleStates, TheFirstBootStateGivesTheBacoClocksAndTheAcpiStateItsGen)
{
    Start(
        HirvaleTable({{kHirvalePowerstateBoot, {1}}, {kHirvalePowerstateBoot, {2}}, {kAcpi, {2}}}));
    Read boot = Entry(0);
    ASSERT_EQ(boot.result, 1u);
    const ZylHirvalePerformanceLevel& first = boot.Part().performanceLevels[0];
    // The first boot state is taken as the match; its single level is info 1, hence gen 1 and 8
    // lanes below.
    EXPECT_EQ(data.BACOS.bestMatch, 1u);
    EXPECT_EQ(data.BACOS.engineClock, first.engineClock);
    EXPECT_EQ(data.BACOS.memoryClock, first.memoryClock);
    EXPECT_EQ(data.BACOS.pcieGen, 1u);
    EXPECT_EQ(data.BACOS.pcieLanes, 8u);
    // No clock info has this value. Had the second boot state, with info 2, replaced the match,
    // the engine clock would read 80000 and the gen 2.
    data.BACOS.engineClock = 1234;
    ASSERT_EQ(Entry(1).result, 1u);
    EXPECT_EQ(data.BACOS.engineClock, 1234u);
    EXPECT_EQ(data.BACOS.pcieGen, 1u);
    ASSERT_EQ(Entry(2).result, 1u);
    EXPECT_EQ(data.acpiPcieGen, 2u);
}

TEST_F(HirvaleStates, ABatteryOnlyTableGivesTheBatteryRange)
{
    // Infos 0 and 3 are both gen 0 and differ in lanes, 4 and 8, so the gen range collapses to one
    // value while the lane range does not.
    Start(HirvaleTable({{kHirvalePowerstateBattery, {0, 3}}}));
    ASSERT_EQ(Entry(0).result, 1u);
    EXPECT_EQ(data.usePciePowerSavingLevels, 1u);
    EXPECT_EQ(data.usePciePerformanceLevels, 0u);
    EXPECT_EQ(data.batteryPcie.maxGen, 0u);
    EXPECT_EQ(data.batteryPcie.minGen, 0u);
    EXPECT_EQ(data.batteryPcie.maxLanes, 8u);
    EXPECT_EQ(data.batteryPcie.minLanes, 4u);
}

// The policies to put in the table, the three limits expected after a read, and the log line
// expected with them, or null when no line is checked.
struct PolicyCase {
    std::vector<std::array<std::uint8_t, 3>> policies;
    std::uint32_t low;
    std::uint32_t high;
    std::uint32_t critical;
    const char* report;
};

class HirvaleThermalPolicy : public HirvaleStates,
                             public testing::WithParamInterface<PolicyCase> {};

TEST_P(HirvaleThermalPolicy, OneOrderedPolicyReplacesTheLimits)
{
    const PolicyCase& c = GetParam();
    Start(HirvaleTable({{kHirvalePowerstatePerformance, {0}}}, c.policies));
    // The limits are checked after a state has been read; Start alone has just put the defaults in
    // data.
    ASSERT_EQ(Entry(0).result, 1u);
    // A policy byte appears times 1000 in the limits: 80, 90, 95 become 80000, 90000, 95000.
    EXPECT_EQ(data.thermalLowLimit, c.low);
    EXPECT_EQ(data.thermalHighLimit, c.high);
    EXPECT_EQ(data.thermalCriticalLimit, c.critical);
    if (c.report != nullptr) {
        EXPECT_THAT(LogLines(c.report), SizeIs(1));
    }
}

// An ordered policy replaces the defaults 99500, 100000, 104000. One with low 90 above high 80 is
// refused as a whole, so its critical 95 is not taken either. Of two policies the first is used
// and the surplus is reported. An empty list leaves the defaults without a checked report.
INSTANTIATE_TEST_SUITE_P(
    Policies, HirvaleThermalPolicy,
    testing::Values(PolicyCase{{{80, 90, 95}}, 80000, 90000, 95000, nullptr},
                    PolicyCase{{{90, 80, 95}},
                               99500,
                               100000,
                               104000,
                               "HighTemperature needs to be higher than LowTemperature!"},
                    PolicyCase{{{70, 85, 90}, {60, 65, 70}},
                               70000,
                               85000,
                               90000,
                               "Cannot have more than 1 thermal state!"},
                    PolicyCase{{}, 99500, 100000, 104000, nullptr}));

TEST_F(HirvaleStates, LevelsAreSetAndReadByDesignation)
{
    Start(HirvaleTable({{kHirvalePowerstatePerformance, {0, 2}}}));
    Read read = Entry(0);
    // Points into the buffer that Part reads too, so a level set through this pointer is visible
    // in the last check of the test.
    ZYM_BackEndState* state =
        ZYM_BackEndPartOf(static_cast<ZYM_PowerState*>(static_cast<void*>(read.state.data())));
    ZYM_PerformanceLevel level{};
    // A percentage of the top engine clock: 80000 x 50 / 100 gives the 40000 expected below, while
    // the memory clock stays that of the top level, 60000.
    data.fastWatermarkThreshold = 50;
    ASSERT_EQ(ZylHirvale_GetPerformanceLevel(
                  Manager(), state, ZYM_PerformanceLevelDesignation_PowerContainment, 1, &level),
              1u);
    EXPECT_EQ(level.engineClock, 40000u);
    EXPECT_EQ(level.memoryClock, 60000u);
    // A designation the getter does not handle gives 7. Together with the refused set of a power
    // containment level this makes the two log lines counted further down.
    EXPECT_EQ(ZylHirvale_GetPerformanceLevel(Manager(), state, 2, 0, &level), 7u);

    const ZYM_PerformanceLevel low{11, 12, 0, 0, {0, 0}};
    const ZYM_PerformanceLevel top{21, 22, 0, 0, {0, 0}};
    ASSERT_EQ(ZylHirvale_SetPerformanceLevel(Manager(), state,
                                             ZYM_PerformanceLevelDesignation_Activity, 0, &low),
              1u);
    // Index 5 is past the two levels and lands on the last one: reading index 1 below returns 21.
    ASSERT_EQ(ZylHirvale_SetPerformanceLevel(Manager(), state,
                                             ZYM_PerformanceLevelDesignation_Activity, 5, &top),
              1u);
    EXPECT_EQ(ZylHirvale_SetPerformanceLevel(
                  Manager(), state, ZYM_PerformanceLevelDesignation_PowerContainment, 0, &low),
              7u);
    EXPECT_THAT(LogLines("Invalid Input!"), SizeIs(2));
    ASSERT_EQ(ZylHirvale_GetPerformanceLevel(Manager(), state,
                                             ZYM_PerformanceLevelDesignation_Activity, 0, &level),
              1u);
    EXPECT_EQ(level.engineClock, 11u);
    EXPECT_EQ(level.memoryClock, 12u);
    ASSERT_EQ(ZylHirvale_GetPerformanceLevel(Manager(), state,
                                             ZYM_PerformanceLevelDesignation_Activity, 1, &level),
              1u);
    EXPECT_EQ(level.engineClock, 21u);
    // Setting a level replaces its clocks and leaves the PCIe values; the 16 lanes of info 2 are
    // still there.
    EXPECT_EQ(read.Part().performanceLevels[1].pcieLane, 16u);
}

TEST(HirvaleStateComparison, AnyLevelOrVideoClockDifferenceMakesStatesUnequal)
{
    ZylHirvalePowerState base{};
    base.magic = ZylHirvale_Magic;
    base.performanceLevelCount = 2;
    // The fields are positional: memory clock, engine clock, gen, lanes.
    base.performanceLevels[0] = {15000, 30000, 0, 4};
    base.performanceLevels[1] = {60000, 80000, 2, 16};
    base.qvxVclk = 1;
    base.qvxDclk = 2;
    using Change = void (*)(ZylHirvalePowerState&);
    // Each case is one change to a copy of the base and the answer expected for it. A difference
    // in reserved does not count, whereas the level count, the four fields of a level and the
    // clocks of QVX and QVN do.
    const std::vector<std::pair<Change, std::uint32_t>> cases = {
        {[](ZylHirvalePowerState&) {}, 1},
        {[](ZylHirvalePowerState& s) { s.reserved = 9; }, 1},
        {[](ZylHirvalePowerState& s) { s.performanceLevelCount = 1; }, 0},
        {[](ZylHirvalePowerState& s) { s.performanceLevels[1].engineClock++; }, 0},
        {[](ZylHirvalePowerState& s) { s.performanceLevels[0].memoryClock++; }, 0},
        {[](ZylHirvalePowerState& s) { s.performanceLevels[1].pcieGen = 1; }, 0},
        {[](ZylHirvalePowerState& s) { s.performanceLevels[0].pcieLane = 8; }, 0},
        {[](ZylHirvalePowerState& s) { s.qvxVclk = 0; }, 0},
        {[](ZylHirvalePowerState& s) { s.qvxDclk = 0; }, 0},
        {[](ZylHirvalePowerState& s) { s.qvnEvclk = 1; }, 0},
        {[](ZylHirvalePowerState& s) { s.qvnEcclk = 1; }, 0}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // A fresh copy per case, so that one change is compared at a time.
        ZylHirvalePowerState other = base;
        cases[i].first(other);
        // Neither 0 nor 1, so a comparison that succeeds without writing its answer fails the
        // check.
        std::uint32_t equal = 7;
        ASSERT_EQ(ZylHirvale_ArePowerStatesEqual(
                      nullptr, static_cast<ZYM_BackEndState*>(static_cast<void*>(&base)),
                      static_cast<ZYM_BackEndState*>(static_cast<void*>(&other)), &equal),
                  1u);
        EXPECT_EQ(equal, cases[i].second);
    }
}

}  // namespace
