// The Farvale back end on a simulated family-100 device without ASIC capability 194 (code 57,
// GDDR5): start-up through the module table, setup with the MC sequencer microcode, dynamic
// state management with the state table and the SPLL divider table in SMC RAM, a change of
// power state, level restriction, the disable and the tear-down; the table entries, the level
// slots and the arithmetic of the memory words.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/platform/sim/vbios/vram_info_table.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/farvale_hwmgr.h"
#include "pravik/powerstate/host.h"
#include "pravik/powerstate/processwmtables.h"
#include "pravik/powerstate/wattmode.h"
#include "pravik/powerstate/wmclockwords.h"
#include "pravik/powerstate/zym_frontend.h"
#include "tests/powerstate/power_state_fixture.h"
#include "tests/powerstate/quillet_backend_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::SizeIs;

// SMC RAM of the Farvale firmware header.
constexpr std::uint32_t kStateTable = 0xB284;
constexpr std::uint32_t kSoftRegisters = 0x138;
constexpr std::uint32_t kArbTable = 0x698;
constexpr std::uint32_t kSpllTable = 0x70DC;
constexpr std::uint32_t kInitialState = 200;
constexpr std::uint32_t kAcpiState = 352;
constexpr std::uint32_t kUlvState = 504;
constexpr std::uint32_t kDriverState = 656;
constexpr std::uint32_t kLevelSize = 148;
constexpr std::uint32_t kDriverStateSize = 2372;
// Offsets in a level.
constexpr std::uint32_t kMCRegisterSet = 1;
constexpr std::uint32_t kWatermark = 2;
constexpr std::uint32_t kEngineClock = 16 + 24;
constexpr std::uint32_t kMemoryClock = 44 + 12 + 32;
constexpr std::uint32_t kVddc = 92;
constexpr std::uint32_t kStdVddc = 104;
constexpr std::uint32_t kArbiterIndex = 115;

constexpr std::uint16_t kPerformanceClass = 5;
constexpr std::uint16_t kAcpiClassification = 1u << 12;
constexpr std::uint32_t kPcieGen2 = 0x1;
constexpr std::uint32_t kBackBias = 0x4;

// A boot state, a three-level performance state and an ACPI state at 950 mV.
sim::WattmodeTable FarvaleTable()
{
    sim::WattmodeTable table;
    table.headerSize = 88;
    // The standard VDDC of each voltage-table entry, 5 mV above it.
    table.cacLeakageTable = {{{905, 10}, {955, 20}, {1005, 30}, {1105, 40}}};
    table.vddcOnSclk = {{{10000, 900}, {50000, 0xFF01}}};
    table.vddcOnMclk = {{{15000, 900}, {90000, 1100}}};
    table.clockInfoSize = 16;
    table.clockInfos = {TamselClockInfo(10000, 15000, 900, 1000),
                        TamselClockInfo(30000, 60000, 1000, 1000, kPcieGen2),
                        TamselClockInfo(50000, 90000, 1100, 1000, kPcieGen2 | kBackBias),
                        TamselClockInfo(20000, 15000, 950, 1000, kPcieGen2),
                        TamselClockInfo(60000, 90000, 0xFF01, 1000)};
    table.nonClockInfos = {
        {}, {.classification = kPerformanceClass}, {.classification = kAcpiClassification}};
    table.states = {{.nonClockIndex = 0, .clockIndices = {0}},
                    {.nonClockIndex = 1, .clockIndices = {0, 1, 2}},
                    {.nonClockIndex = 2, .clockIndices = {3}},
                    {.nonClockIndex = 1, .clockIndices = {0, 1, 2, 3}},
                    {.nonClockIndex = 0, .clockIndices = {4}}};
    return table;
}

class FarvaleBackEnd : public QuilletBackEnd {
protected:
    void SetUp() override { Start({}); }
    void TearDown() override
    {
        KIVO_ClearDisplayConfigOverride();
        QuilletBackEnd::TearDown();
    }

    void Start(const Keys& keys)
    {
        sim::VramInfo vram;
        vram.modules = {{.memoryType = 5, .vendor = 1, .rangeWords = {100000}}};
        StartBackEnd(
            kMorvaneId,
            BackEndImage(sim::WattmodeTableBytes(FarvaleTable()), sim::VramInfoTable(vram)), keys,
            0);
        for (std::uint32_t i = 0; i < 3; ++i) {
            WM_Result result = 0;
            farvaleStates.push_back(FarvaleEntry(i, &result));
            ASSERT_EQ(result, 1u) << i;
        }
    }

    std::vector<std::uint8_t> FarvaleEntry(std::uint32_t index, WM_Result* result)
    {
        std::vector<std::uint8_t> state(sizeof(ZYM_PowerState) + ZylFarvale_PowerStateSize, 0);
        *result = ZYM_GetWattmodeTableEntry(Manager(), index,
                                            reinterpret_cast<ZYM_PowerState*>(state.data()));
        return state;
    }
    ZYM_PowerState* Farvale(std::size_t index)
    {
        return reinterpret_cast<ZYM_PowerState*>(farvaleStates[index].data());
    }
    static ZylFarvalePowerState& Part(std::vector<std::uint8_t>& state)
    {
        return *reinterpret_cast<ZylFarvalePowerState*>(state.data() + sizeof(ZYM_PowerState));
    }
    ZylFarvalePrivateData& Data() { return *ZylFarvale_PrivateDataOf(Manager()); }

    std::uint32_t TableWord(std::uint32_t offset) { return RamWord(kStateTable + offset); }
    std::uint8_t TableByte(std::uint32_t offset) { return Ram(kStateTable + offset, 1)[0]; }
    std::uint32_t Level(std::uint32_t state, std::uint32_t level, std::uint32_t offset)
    {
        return kStateTable + state + 4 + level * kLevelSize + offset;
    }

    void Enable()
    {
        ASSERT_EQ(ZYM_SetupAsic(Manager()), 1u);
        ASSERT_EQ(ZYM_EnableDynamicStateManagement(Manager(), Farvale(0)), 1u);
    }
    WM_Result Restrict(std::uint16_t levels)
    {
        return ZYM_DispatchTable(Manager(), &Manager()->updateMMClockGatingTable, &levels, nullptr);
    }

    std::vector<std::vector<std::uint8_t>> farvaleStates;
};

TEST_F(FarvaleBackEnd, RunsFromSetupToTearDown)
{
    EXPECT_EQ(Manager()->getPowerStateSize(Manager()), 404u);
    // The maximum VDDC replaced the dependency table's 0xFF01.
    ASSERT_NE(Data().jostra.maxVDDC, 0u);
    EXPECT_EQ(
        ZYM_DependencyEntries(Manager()->dynamicStateInformation.VddcDependencyOnSCLK)[1].voltage,
        Data().jostra.maxVDDC);
    // Setup: the Morvane MC microcode (29 pairs, 6037 words) ends acknowledged.
    ASSERT_EQ(ZYM_SetupAsic(Manager()), 1u);
    EXPECT_EQ(firmwareLoaded->Requests(), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0xA33)) & 0xFFFFu, 6036u);

    ASSERT_EQ(ZYM_EnableDynamicStateManagement(Manager(), Farvale(0)), 1u);
    EXPECT_THAT(Messages(), ElementsAre(93u));
    // The header words of the firmware.
    EXPECT_EQ(Data().jostra.stateTableStart, kStateTable);
    EXPECT_EQ(Data().jostra.softRegisterStart, kSoftRegisters);
    EXPECT_EQ(Data().arbTableStart, kArbTable);
    EXPECT_EQ(Data().spllTableStart, kSpllTable);
    // The state table: GDDR5 flag, the boot level (10000/15000, VDDC 900 at index 0) in the
    // initial, ULV and driver states, the ACPI state at 950 mV with no clocks.
    EXPECT_EQ(TableByte(1), 4u);
    EXPECT_EQ(RamWord(Level(kInitialState, 0, kEngineClock)), 10000u);
    EXPECT_EQ(RamWord(Level(kInitialState, 0, kMemoryClock)), 15000u);
    EXPECT_THAT(Ram(Level(kInitialState, 0, kVddc), 3), ElementsAre(0x03, 0x84, 0));
    EXPECT_THAT(Ram(Level(kInitialState, 0, kStdVddc), 3), ElementsAre(0x03, 0x89, 0));
    EXPECT_EQ(Ram(Level(kUlvState, 0, 0), kLevelSize), Ram(Level(kInitialState, 0, 0), kLevelSize));
    EXPECT_EQ(Ram(Level(kDriverState, 0, 0), kLevelSize),
              Ram(Level(kInitialState, 0, 0), kLevelSize));
    EXPECT_THAT(Ram(Level(kAcpiState, 0, kVddc), 3), ElementsAre(0x03, 0xB6, 1));
    EXPECT_EQ(RamWord(Level(kAcpiState, 0, kEngineClock)), 0u);
    EXPECT_EQ(RamWord(Level(kAcpiState, 0, kMemoryClock)), 0u);
    EXPECT_EQ(TableByte(kAcpiState + 4 + kMCRegisterSet), 1u);
    // The arbiter table takes set 11.
    EXPECT_EQ(Ram(kArbTable, 1)[0], 11u);
    // The soft registers.
    EXPECT_EQ(RamWord(kSoftRegisters + 0x68), 1u);
    EXPECT_EQ(RamWord(kSoftRegisters + 0x84), 170u);

    // A change to the performance state: the driver state of three levels and zeros beyond.
    ASSERT_EQ(ZYM_SetPowerState(Manager(), Farvale(0), Farvale(1)), 1u);
    EXPECT_THAT(Messages(), ElementsAre(93u, 65u, 130u, 16u, 17u, 32u));
    EXPECT_EQ(GpuOn().Peek(Byte(0x207)), 1u);
    EXPECT_THAT(Ram(kStateTable + kDriverState, 2), ElementsAre(1, 3));
    const std::uint32_t engineClocks[] = {10000, 30000, 50000};
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_EQ(RamWord(Level(kDriverState, level, kEngineClock)), engineClocks[level]) << level;
        EXPECT_EQ(TableByte(kDriverState + 4 + level * kLevelSize + kArbiterIndex), level + 3);
        EXPECT_EQ(TableByte(kDriverState + 4 + level * kLevelSize + kMCRegisterSet), level + 2);
    }
    const std::vector<std::uint8_t> beyond =
        Ram(Level(kDriverState, 3, 0), kDriverStateSize - 4 - 3 * kLevelSize);
    EXPECT_EQ(beyond, std::vector<std::uint8_t>(beyond.size(), 0));

    // Restricting levels: all, then none.
    ASSERT_EQ(Restrict(3), 1u);
    ASSERT_EQ(Restrict(0), 1u);
    EXPECT_THAT(Messages(), ElementsAre(93u, 65u, 130u, 16u, 17u, 32u, 130u, 131u, 131u, 130u));
    EXPECT_EQ(GpuOn().Peek(Byte(0x207)), 0u);

    ASSERT_EQ(ZYM_DisableDynamicStateManagement(Manager(), Farvale(1)), 1u);
    EXPECT_EQ(Messages().back(), 132u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x18F)) & 1u, 0u);
    StopAndExpectEveryBlockReturned();
    ExpectNoFailedChecks();
}

// More levels than the table gives are refused before any message.
TEST_F(FarvaleBackEnd, RefusesToRestrictToMoreLevelsThanItHas)
{
    Enable();
    EXPECT_EQ(Restrict(4), 7u);
    EXPECT_THAT(LogLines("TF_ZylFarvale_RestrictPerformanceLevels Invalid Input!"), SizeIs(1));
    EXPECT_THAT(Messages(), ElementsAre(93u));
}

}  // namespace
