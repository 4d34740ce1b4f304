// The Farvale back end on a simulated family-100 device without ASIC capability 194 (code 57,
// GDDR5): start-up through the module table, setup with the MC sequencer microcode, dynamic
// state management with the state table and the SPLL divider table in SMC RAM, a change of
// power state, level restriction, the disable and the tear-down; the table entries, the level
// slots and the arithmetic of the memory words.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/platform/sim/vbios/vram_info_table.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmclockwords.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/farvale/farvale_hwmgr.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/powerstate/power_state_fixture.h"
#include "tests/powerstate/quillet_backend_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::SizeIs;

// SMC RAM of the Farvale firmware header.
constexpr std::uint32_t kFarvaleHwmgrStateTable = 0xB284;
constexpr std::uint32_t kFarvaleHwmgrSoftRegisters = 0x138;
constexpr std::uint32_t kArbTable = 0x698;
constexpr std::uint32_t kFarvaleHwmgrSpllTable = 0x70DC;
constexpr std::uint32_t kFarvaleHwmgrInitialState = 200;
constexpr std::uint32_t kFarvaleHwmgrAcpiState = 352;
constexpr std::uint32_t kFarvaleHwmgrUlvState = 504;
constexpr std::uint32_t kFarvaleHwmgrDriverState = 656;
constexpr std::uint32_t kFarvaleHwmgrLevelSize = 148;
constexpr std::uint32_t kDriverStateSize = 2372;
// Offsets in a level.
constexpr std::uint32_t kMCRegisterSet = 1;
constexpr std::uint32_t kFarvaleHwmgrEngineClock = 16 + 24;
constexpr std::uint32_t kFarvaleHwmgrMemoryClock = 44 + 12 + 32;
constexpr std::uint32_t kFarvaleHwmgrVddc = 92;
constexpr std::uint32_t kStdVddc = 104;
constexpr std::uint32_t kArbiterIndex = 115;

constexpr std::uint16_t kFarvaleHwmgrPerformanceClass = 5;
constexpr std::uint16_t kFarvaleHwmgrAcpiClassification = 1u << 12;
constexpr std::uint32_t kFarvaleHwmgrPcieGen2 = 0x1;
constexpr std::uint32_t kBackBias = 0x4;

// A boot state, a three-level performance state and an ACPI state at 950 mV.
sim::WattmodeTable FarvaleTable()
{
    sim::WattmodeTable table;
    table.headerSize = 88;
    table.sqRampingThreshold = 40000;
    // The standard VDDC of each voltage-table entry, 5 mV above it.
    table.cacLeakageTable = {{{905, 10}, {955, 20}, {1005, 30}, {1105, 40}}};
    table.vddcOnSclk = {{{10000, 900}, {50000, 0xFF01}}};
    table.vddcOnMclk = {{{15000, 900}, {90000, 1100}}};
    table.clockInfoSize = 16;
    table.clockInfos = {
        TamselClockInfo(10000, 15000, 900, 1000),
        TamselClockInfo(30000, 60000, 1000, 1000, kFarvaleHwmgrPcieGen2),
        TamselClockInfo(50000, 90000, 1100, 1000, kFarvaleHwmgrPcieGen2 | kBackBias),
        TamselClockInfo(20000, 15000, 950, 1000, kFarvaleHwmgrPcieGen2),
        TamselClockInfo(60000, 90000, 0xFF01, 1000)};
    table.nonClockInfos = {{},
                           {.classification = kFarvaleHwmgrPerformanceClass},
                           {.classification = kFarvaleHwmgrAcpiClassification}};
    table.states = {{.nonClockIndex = 0, .clockIndices = {0}},
                    {.nonClockIndex = 1, .clockIndices = {0, 1, 2}},
                    {.nonClockIndex = 2, .clockIndices = {3}},
                    {.nonClockIndex = 1, .clockIndices = {0, 1, 2, 3}},
                    {.nonClockIndex = 0, .clockIndices = {4}}};
    return table;
}

class FarvaleBackEnd : public QuilletBackEnd {
protected:
    // Without the power boost limit, which a state of fewer than three levels cannot have.
    void SetUp() override { Start({{"WM_UsePowerBoostLimit", 0}}); }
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

    std::uint32_t TableWord(std::uint32_t offset)
    {
        return RamWord(kFarvaleHwmgrStateTable + offset);
    }
    std::uint8_t TableByte(std::uint32_t offset)
    {
        return Ram(kFarvaleHwmgrStateTable + offset, 1)[0];
    }
    std::uint32_t Level(std::uint32_t state, std::uint32_t level, std::uint32_t offset)
    {
        return kFarvaleHwmgrStateTable + state + 4 + level * kFarvaleHwmgrLevelSize + offset;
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
    EXPECT_EQ(Manager()->functions.getPowerStateSize(Manager()), 404u);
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
    EXPECT_EQ(Data().jostra.stateTableStart, kFarvaleHwmgrStateTable);
    EXPECT_EQ(Data().jostra.softRegisterStart, kFarvaleHwmgrSoftRegisters);
    EXPECT_EQ(Data().arbTableStart, kArbTable);
    EXPECT_EQ(Data().spllTableStart, kFarvaleHwmgrSpllTable);
    // The state table: GDDR5 flag, the boot level (10000/15000, VDDC 900 at index 0) in the
    // initial, ULV and driver states, the ACPI state at 950 mV with no clocks.
    EXPECT_EQ(TableByte(1), 4u);
    EXPECT_EQ(RamWord(Level(kFarvaleHwmgrInitialState, 0, kFarvaleHwmgrEngineClock)), 10000u);
    EXPECT_EQ(RamWord(Level(kFarvaleHwmgrInitialState, 0, kFarvaleHwmgrMemoryClock)), 15000u);
    EXPECT_THAT(Ram(Level(kFarvaleHwmgrInitialState, 0, kFarvaleHwmgrVddc), 3),
                ElementsAre(0x03, 0x84, 0));
    EXPECT_THAT(Ram(Level(kFarvaleHwmgrInitialState, 0, kStdVddc), 3), ElementsAre(0x03, 0x89, 0));
    EXPECT_EQ(Ram(Level(kFarvaleHwmgrUlvState, 0, 0), kFarvaleHwmgrLevelSize),
              Ram(Level(kFarvaleHwmgrInitialState, 0, 0), kFarvaleHwmgrLevelSize));
    EXPECT_EQ(Ram(Level(kFarvaleHwmgrDriverState, 0, 0), kFarvaleHwmgrLevelSize),
              Ram(Level(kFarvaleHwmgrInitialState, 0, 0), kFarvaleHwmgrLevelSize));
    EXPECT_THAT(Ram(Level(kFarvaleHwmgrAcpiState, 0, kFarvaleHwmgrVddc), 3),
                ElementsAre(0x03, 0xB6, 1));
    EXPECT_EQ(RamWord(Level(kFarvaleHwmgrAcpiState, 0, kFarvaleHwmgrEngineClock)), 0u);
    EXPECT_EQ(RamWord(Level(kFarvaleHwmgrAcpiState, 0, kFarvaleHwmgrMemoryClock)), 0u);
    EXPECT_EQ(TableByte(kFarvaleHwmgrAcpiState + 4 + kMCRegisterSet), 1u);
    // The SPLL divider table, entry i for engine clock 512 i: the dividers of command 60 (post
    // divider 2, reference divider 3) with feedback 2 x 4 x clock x 16384 / 2700, and the
    // saved spread-spectrum words' CLKS and CLKV.
    for (const std::uint32_t i : {0u, 1u, 100u, 255u}) {
        const std::uint64_t feedback = 2ull * 4 * 512 * i * 16384 / 2700;
        EXPECT_EQ(RamWord(kFarvaleHwmgrSpllTable + 4 * i),
                  2u << 25 | ((feedback >> 1) & 0x1FFF000u))
            << i;
        EXPECT_EQ(RamWord(kFarvaleHwmgrSpllTable + 1024 + 4 * i),
                  0x040u << 20 | (0x05050505u >> 6 & 0xFFFFFu))
            << i;
    }
    // The arbiter table takes set 11.
    EXPECT_EQ(Ram(kArbTable, 1)[0], 11u);
    // The soft registers.
    EXPECT_EQ(RamWord(kFarvaleHwmgrSoftRegisters + 0x68), 1u);
    EXPECT_EQ(RamWord(kFarvaleHwmgrSoftRegisters + 0x84), 170u);

    // A change to the performance state: the driver state of three levels and zeros beyond,
    // then CAC (with its long-term average) and power containment on again.
    ASSERT_EQ(ZYM_SetPowerState(Manager(), Farvale(0), Farvale(1)), 1u);
    EXPECT_THAT(Messages(), ElementsAre(93u, 65u, 130u, 16u, 17u, 32u, 122u, 110u, 83u, 89u));
    EXPECT_EQ(GpuOn().Peek(Byte(0x207)), 1u);
    EXPECT_THAT(Ram(kFarvaleHwmgrStateTable + kFarvaleHwmgrDriverState, 2), ElementsAre(1, 3));
    const std::uint32_t engineClocks[] = {10000, 30000, 50000};
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_EQ(RamWord(Level(kFarvaleHwmgrDriverState, level, kFarvaleHwmgrEngineClock)),
                  engineClocks[level])
            << level;
        EXPECT_EQ(TableByte(kFarvaleHwmgrDriverState + 4 + level * kFarvaleHwmgrLevelSize +
                            kArbiterIndex),
                  level + 3);
        EXPECT_EQ(TableByte(kFarvaleHwmgrDriverState + 4 + level * kFarvaleHwmgrLevelSize +
                            kMCRegisterSet),
                  level + 2);
    }
    const std::vector<std::uint8_t> beyond = Ram(Level(kFarvaleHwmgrDriverState, 3, 0),
                                                 kDriverStateSize - 4 - 3 * kFarvaleHwmgrLevelSize);
    EXPECT_EQ(beyond, std::vector<std::uint8_t>(beyond.size(), 0));

    // Restricting levels: all, then none.
    ASSERT_EQ(Restrict(3), 1u);
    ASSERT_EQ(Restrict(0), 1u);
    EXPECT_THAT(Messages(), ElementsAre(93u, 65u, 130u, 16u, 17u, 32u, 122u, 110u, 83u, 89u, 130u,
                                        131u, 131u, 130u));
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

namespace {

// The entries of the table: levels in order with their flags, the ACPI values, the QVX clocks,
// the largest top-level values on AC; four clock infos are one too many, 0xFF01 takes maxVDDC.
TEST_F(FarvaleBackEnd, ReadsTheTableEntries)
{
    ZylFarvalePowerState& performance = Part(farvaleStates[1]);
    ASSERT_EQ(performance.magic, ZylFarvale_Magic);
    ASSERT_EQ(performance.performanceLevelCount, 3u);
    EXPECT_EQ(performance.performanceLevels[0].engineClock, 10000u);
    EXPECT_EQ(performance.performanceLevels[2].engineClock, 50000u);
    EXPECT_EQ(performance.performanceLevels[2].memoryClock, 90000u);
    EXPECT_EQ(performance.performanceLevels[2].vddc, 1100u);
    EXPECT_EQ(performance.performanceLevels[2].backBias, 1u);
    EXPECT_EQ(performance.performanceLevels[1].backBias, 0u);
    EXPECT_EQ(performance.performanceLevels[1].pcieGen2, 1u);
    EXPECT_EQ(performance.dcCompatible, 1u);
    EXPECT_EQ(Data().jostra.acpiVddc, 950u);
    EXPECT_EQ(Data().jostra.acpiPcieGen2, 1u);
    EXPECT_EQ(Data().jostra.lowestVddc, 900u);
    EXPECT_EQ(Data().jostra.highestVddc, 1100u);
    EXPECT_EQ(Manager()->dynamicStateInformation.maxClockVoltageOnAC.engineClock, 50000u);
    EXPECT_EQ(Manager()->dynamicStateInformation.maxClockVoltageOnAC.vddc, 1100u);

    WM_Result result = 0;
    FarvaleEntry(3, &result);
    EXPECT_EQ(result, 2u);
    EXPECT_THAT(LogLines("Too many Performance levels!"), SizeIs(1));

    std::vector<std::uint8_t> patched = FarvaleEntry(4, &result);
    ASSERT_EQ(result, 1u);
    EXPECT_EQ(Part(patched).performanceLevels[0].vddc, Data().jostra.maxVDDC);
    Data().jostra.maxVDDC = 0;
    FarvaleEntry(4, &result);
    EXPECT_EQ(result, 2u);
    EXPECT_THAT(LogLines("Cannot patch maxium VDDC value!"), SizeIs(1));
}

// The level slots: designation 1 scales by the fast watermark threshold, bad indexes and
// designations answer 7, a level beyond the state's is refused; equality looks at back bias.
TEST_F(FarvaleBackEnd, LevelSlotsCheckTheirInput)
{
    ZYM_BackEndState* performance = ZYM_BackEndPartOf(Farvale(1));
    ZYM_BackEndState* boot = ZYM_BackEndPartOf(Farvale(0));
    ZYM_PerformanceLevel level{};
    Data().fastWaterMarkThreshold = 150;
    ASSERT_EQ(Manager()->functions.getPerformanceLevel(Manager(), performance, 1, 2, &level), 1u);
    EXPECT_EQ(level.engineClock, 75000u);
    EXPECT_EQ(level.memoryClock, 90000u);
    ASSERT_EQ(Manager()->functions.getPerformanceLevel(Manager(), performance, 0, 2, &level), 1u);
    EXPECT_EQ(level.engineClock, 50000u);
    EXPECT_EQ(Manager()->functions.getPerformanceLevel(Manager(), performance, 2, 0, &level), 7u);
    EXPECT_EQ(Manager()->functions.getPerformanceLevel(Manager(), performance, 0, 3, &level), 7u);

    level = {40000, 80000, 1000, 1000, {0, 0}};
    ASSERT_EQ(Manager()->functions.setPerformanceLevel(Manager(), performance, 0, 1, &level), 1u);
    EXPECT_EQ(Part(farvaleStates[1]).performanceLevels[1].engineClock, 40000u);
    EXPECT_EQ(Manager()->functions.setPerformanceLevel(Manager(), boot, 0, 1, &level), 7u);
    EXPECT_THAT(LogLines("Attempting to set the clocks in a non-existent performance level."),
                SizeIs(1));
    EXPECT_EQ(Manager()->functions.setPerformanceLevel(Manager(), performance, 1, 1, &level), 7u);

    std::vector<std::uint8_t> copy = farvaleStates[1];
    std::uint32_t equal = 0;
    ASSERT_EQ(Manager()->functions.arePowerStatesEqual(
                  Manager(), performance,
                  ZYM_BackEndPartOf(reinterpret_cast<ZYM_PowerState*>(copy.data())), &equal),
              1u);
    EXPECT_EQ(equal, 1u);
    Part(copy).performanceLevels[0].backBias = 1;
    ASSERT_EQ(Manager()->functions.arePowerStatesEqual(
                  Manager(), performance,
                  ZYM_BackEndPartOf(reinterpret_cast<ZYM_PowerState*>(copy.data())), &equal),
              1u);
    EXPECT_EQ(equal, 0u);
}

// The level the hardware reports (bits 7:4 of 0x19B) must exist; the activity needs bit 16 of
// 0x19A and a sample period.
TEST_F(FarvaleBackEnd, ReadsTheCurrentLevelAndActivity)
{
    ZYM_PerformanceLevel level{};
    std::uint32_t flag = 9;
    std::uint32_t index = 9;
    GpuOn().Poke(Byte(0x19B), 2u << 4);
    ASSERT_EQ(Manager()->functions.getCurrentPerformanceSettings(
                  Manager(), ZYM_BackEndPartOf(Farvale(1)), &level, &flag, &index),
              1u);
    EXPECT_EQ(level.engineClock, 50000u);
    EXPECT_EQ(flag, 0u);
    EXPECT_EQ(index, 2u);
    GpuOn().Poke(Byte(0x19B), 3u << 4);
    EXPECT_EQ(Manager()->functions.getCurrentPerformanceSettings(
                  Manager(), ZYM_BackEndPartOf(Farvale(1)), &level, &flag, &index),
              2u);
    EXPECT_THAT(LogLines("Hardware has reported an impossible performance level."), SizeIs(1));

    struct Case {
        std::uint32_t activity;
        std::uint32_t samplePeriod;
        WM_Result result;
        std::uint32_t percent;
    };
    for (const Case& c : {Case{0x00000064, 400, 2, 50}, Case{0x00010064, 400, 1, 50},
                          Case{0x000100C8, 400, 1, 100}, Case{0x00010064, 0, 1, 0}}) {
        GpuOn().Poke(Byte(0x19A), c.activity);
        GpuOn().Poke(Byte(0x1B4), c.samplePeriod);
        std::uint32_t percent = 99;
        EXPECT_EQ(Manager()->functions.getCurrentActivityPercent(Manager(), &percent), c.result);
        EXPECT_EQ(percent, c.percent) << c.activity << " " << c.samplePeriod;
    }
}

// The display count matters only where it crosses 3.
TEST_F(FarvaleBackEnd, DisplayCountCrossesAtThree)
{
    struct Case {
        std::uint32_t displays;
        WM_Result crossed;
    };
    for (const Case& c : {Case{2, 0}, Case{3, 1}, Case{4, 0}, Case{2, 1}, Case{2, 0}}) {
        KIVO_SetDisplayConfigOverride(c.displays, 0, 0);
        EXPECT_EQ(Manager()->functions.isDisplayConfigurationChanged(Manager()), c.crossed)
            << c.displays;
    }
}

// The memory words: the DLL speed code of the data rate (GDDR5: 4 x clock / 1000) with the
// debug message from 320 on, and the frequency ratio in and out of strobe mode.
TEST_F(FarvaleBackEnd, MemoryWordsFollowTheDataRate)
{
    ASSERT_EQ(ZYM_SetupAsic(Manager()), 1u);
    struct Case {
        std::uint32_t memoryClock;
        std::uint32_t code;
    };
    for (const Case& c : {Case{80000, 15}, Case{67500, 14}, Case{67750, 15}, Case{10500, 0},
                          Case{10750, 1}, Case{90000, 15}}) {
        ZYM_SmcMclkValue value{};
        ASSERT_EQ(ZylFarvale_PopulateMCLKValue(Manager(), c.memoryClock, &value, 0, 1), 1u);
        EXPECT_EQ(ZYM_ByteSwap32(value.vMCLK_PWRMGT_CNTL) & 0x1Fu, c.code) << c.memoryClock;
    }
    EXPECT_THAT(LogLines("Target MCLK greater than largest MCLK in DLLSpeed list!"), SizeIs(2));

    struct RatioCase {
        std::uint32_t memoryClock;
        std::uint32_t strobe;
        std::uint8_t ratio;
    };
    for (const RatioCase& c :
         {RatioCase{9999, 1, 0}, RatioCase{10000, 1, 0}, RatioCase{47499, 1, 14},
          RatioCase{47500, 1, 15}, RatioCase{47501, 1, 15}, RatioCase{64999, 0, 0},
          RatioCase{65000, 0, 1}, RatioCase{135000, 0, 15}, RatioCase{135001, 0, 15}}) {
        EXPECT_EQ(ZylFarvale_GetMclkFrequencyRatio(c.memoryClock, c.strobe), c.ratio)
            << c.memoryClock << " " << c.strobe;
    }
}

// The MC download switched off: no microcode is loaded and the configuration key is not read.
class FarvaleWithoutMCDownload : public FarvaleBackEnd {
protected:
    void SetUp() override { Start({{"WM_DisableMCDownLoadFeature", 1}}); }
};

TEST_F(FarvaleWithoutMCDownload, NeverLoadsTheMCMicrocode)
{
    Enable();
    EXPECT_EQ(firmwareLoaded->Requests(), 0u);
    EXPECT_EQ(Data().mcFlags, 1u);
    std::ostringstream keys;
    GetRegistryStore(0)->WriteEntries(keys);
    EXPECT_THAT(keys.str(), testing::Not(testing::HasSubstr("WM_DisableMCCfgProgramming")));
    EXPECT_THAT(keys.str(), testing::HasSubstr("WM_DisableMCDownLoadFeature"));
}

// The DPM2 and CAC keys fall back to their defaults out of range.
class FarvaleWithBadDpm2Keys : public FarvaleBackEnd {
protected:
    void SetUp() override
    {
        Start({{"WM_TDPSafeLimitPercent", GetParamPercent()},
               {"WM_LTAWindowSize", 0},
               {"WM_NearTDPDec", 256},
               {"WM_MaxPSPercent_M", 40}});
    }
    virtual std::uint32_t GetParamPercent() const { return 101; }
};

TEST_F(FarvaleWithBadDpm2Keys, FallsBackToTheDefaults)
{
    EXPECT_EQ(Data().dpm2.tdpSafeLimitPercent, 80u);
    EXPECT_EQ(Data().dpm2.nearTdpDec, 10u);
    EXPECT_EQ(Data().dpm2.maxPSPercentM, 40u);
    EXPECT_EQ(Data().ltaWindowSize, Data().CACWeights->words[59]);
    EXPECT_THAT(LogLines("Invalid TDPSafeLimitPercent from registry, using default."), SizeIs(1));
    EXPECT_THAT(LogLines("Invalid LTA window size from registry, using default."), SizeIs(1));
    EXPECT_THAT(LogLines("Invalid NearTDPDec from registry, using default."), SizeIs(1));
}

class FarvaleWithZeroPercent : public FarvaleWithBadDpm2Keys {
protected:
    std::uint32_t GetParamPercent() const override { return 0; }
};

TEST_F(FarvaleWithZeroPercent, FallsBackToTheDefaultPercent)
{
    EXPECT_EQ(Data().dpm2.tdpSafeLimitPercent, 80u);
}

// The CAC weight set by device id; an unknown id takes the Morvane Pro set with a warning.
TEST(FarvaleCacWeights, ChosenByDeviceId)
{
    const ZylFarvaleCacWeights* first = ZylFarvale_ChooseCacWeights(0x6700);
    const ZylFarvaleCacWeights* second = ZylFarvale_ChooseCacWeights(0x6704);
    const ZylFarvaleCacWeights* pro = ZylFarvale_ChooseCacWeights(0x6705);
    EXPECT_THAT(std::vector<std::uint32_t>(first->words, first->words + 4),
                ElementsAre(21, 2, 25, 2));
    EXPECT_EQ(first->words[56], 7954u);
    EXPECT_EQ(first->words[57], 132u);
    EXPECT_THAT(std::vector<std::uint32_t>(first->words + 58, first->words + 61),
                ElementsAre(5, 7, 0));
    EXPECT_EQ(first->words[73], 1u);
    for (const std::uint32_t id : {0x6701u, 0x6702u, 0x6703u, 0x6718u}) {
        EXPECT_EQ(ZylFarvale_ChooseCacWeights(id), first) << id;
    }
    for (const std::uint32_t id : {0x6706u, 0x6707u, 0x6708u, 0x6709u}) {
        EXPECT_EQ(ZylFarvale_ChooseCacWeights(id), second) << id;
    }
    for (const std::uint32_t id : {0x6719u, 0x671Cu, 0x671Du, 0x671Fu}) {
        EXPECT_EQ(ZylFarvale_ChooseCacWeights(id), pro) << id;
    }
    EXPECT_NE(first, second);
    EXPECT_NE(second, pro);
}

}  // namespace

namespace {

// The SMC's resume answer is awaited about 3 s of virtual time, then given up with 2; halt
// and resume are the mailbox's messages 81 and 82.
TEST_F(FarvaleBackEnd, ResumeGivesUpOnASilentSmc)
{
    Enable();
    ASSERT_EQ(Manager()->functions.haltSmc(Manager()), 1u);
    ASSERT_EQ(Manager()->functions.resumeSmc(Manager()), 1u);
    EXPECT_THAT(Messages(), ElementsAre(93u, 81u, 82u));
    smc->SetScript(82, {.answer = sim::Mailbox::Answer::kNever, .response = {}, .results = {}});
    EXPECT_EQ(Manager()->functions.resumeSmc(Manager()), 2u);
    EXPECT_THAT(LogLines("SMC did not answer the resume message."), SizeIs(1));
}

// A state of more than sixteen levels is reported and converted up to the sixteenth only (its
// activity thresholds, which have room for eight levels, then fail the conversion); an arbiter
// entry that cannot be written ends the timing upload with its failure.
TEST_F(FarvaleBackEnd, StopsAtSixteenLevelsAndPassesArbiterFailuresUp)
{
    Enable();
    ZylFarvalePowerState state = Part(farvaleStates[1]);
    for (std::uint32_t i = 0; i < ZylFarvale_MaxLevels; ++i) {
        state.performanceLevels[i] = state.performanceLevels[0];
    }
    state.performanceLevelCount = 17;
    ZylFarvaleSmcSwState smcState{};
    ASSERT_EQ(ZylFarvale_ConvertPowerStateToSMC(Manager(), &state, &smcState), 2u);
    EXPECT_THAT(LogLines("Too many performance levels!"), SizeIs(1));
    EXPECT_EQ(smcState.levelCount, 16u);
    EXPECT_EQ(smcState.levels[15].arbiterIndex, 18u);
    EXPECT_THAT(LogLines("Index of performanceLevels array out of boundary"), SizeIs(1));

    // The second entry would lie past the SMC RAM limit 0xC000.
    Data().arbTableStart = 0xBFF0;
    EXPECT_EQ(ZylFarvale_ProgramMemoryTimingParameters(Manager(), &Part(farvaleStates[1]), 0), 2u);
}

}  // namespace

namespace {

// The boot state from the firmware information (VDDC 1100 at byte 46) into levels 0 to 2: a
// one-level state takes level 0 and ends with the second call's 7.
TEST_F(FarvaleBackEnd, PatchesTheBootStateFromTheFirmwareInformation)
{
    EXPECT_EQ(Manager()->functions.patchBootState(Manager(), ZYM_BackEndPartOf(Farvale(0))), 7u);
    EXPECT_EQ(Part(farvaleStates[0]).performanceLevels[0].vddc, 1100u);
    EXPECT_THAT(LogLines("Could not set clocks/voltage in boot state."), SizeIs(1));
    ASSERT_EQ(Manager()->functions.patchBootState(Manager(), ZYM_BackEndPartOf(Farvale(1))), 1u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Part(farvaleStates[1]).performanceLevels[i].vddc, 1100u) << i;
    }
}

}  // namespace
