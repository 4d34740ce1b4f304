// The Farvale back end's MC register table, CAC, power containment and clock gating through the
// manager on a simulated code-57 board (GDDR5, xclk 1000): the SMC MC register table after the
// enable and its driver sets after a memory-clock switch, the CAC table and the hardware CAC
// weights, the TDP limits, CAC and containment switched around a state change (and kept off
// for a state with QVX clocks), the clock-gating tables of enable and disable, and the TDP
// arithmetic through the back end's slot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pravik/platform/sim/vbios/vram_info_table.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/farvale/farvale_cacleakage.h"
#include "pravik/powerstate/farvale/farvale_dynamicstate.h"
#include "pravik/powerstate/farvale/farvale_hwmgr.h"
#include "pravik/powerstate/farvale/farvale_mc.h"
#include "tests/powerstate/power_state_fixture.h"
#include "tests/powerstate/quillet_backend_fixture.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smc_backend_tables.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::SizeIs;

constexpr std::uint32_t kFarvalePowerPerformanceClass = 5;
constexpr std::uint32_t kFarvalePowerPcieGen2 = 0x1;
constexpr std::uint32_t kScaling = 132 * 100;  // 0x223 bits 0-13 x 1000000000 / xclk / 10000
constexpr std::uint32_t kTdpLimits = 184;
constexpr std::uint32_t kFarvalePowerDriverState = 656;
constexpr std::uint32_t kFarvalePowerLevelSize = 148;
constexpr std::uint32_t kMaxPulseSkip = 132;

// A boot state and a three-level performance state; TDP 100 and near-TDP 90, SQ ramping from
// 40000, four CAC leakage entries for the VDDC table's 900, 950, 1000 and 1100 mV; the internal
// thermal controller with a fan curve.
sim::WattmodeTable PowerTable()
{
    sim::WattmodeTable table;
    table.headerSize = 88;
    table.tdpLimit = 100;
    table.nearTdpLimit = 90;
    table.tdpAdjustmentLimit = 20;
    table.sqRampingThreshold = 40000;
    table.cacLeakage = 1000;
    table.cacLeakageTable = {{{905, 10}, {955, 20}, {1005, 30}, {1105, 40}}};
    table.thermalController = {.type = WM_ThermalController_Farvale, .fanParameters = 2};
    table.fanTable = FanCurveTable(WM_ThermalController_Farvale).fanTable;
    table.clockInfoSize = 16;
    table.clockInfos = {TamselClockInfo(10000, 15000, 900, 1000),
                        TamselClockInfo(30000, 60000, 1000, 1000, kFarvalePowerPcieGen2),
                        TamselClockInfo(50000, 90000, 1100, 1000, kFarvalePowerPcieGen2)};
    table.nonClockInfos = {{}, {.classification = kFarvalePowerPerformanceClass}};
    table.states = {{.nonClockIndex = 0, .clockIndices = {0}},
                    {.nonClockIndex = 1, .clockIndices = {0, 1, 2}}};
    return table;
}

class FarvalePower : public QuilletBackEnd {
protected:
    void SetUp() override { Start(StartKeys()); }
    virtual Keys StartKeys() const { return {}; }
    void TearDown() override
    {
        KIVO_ClearDisplayConfigOverride();
        QuilletBackEnd::TearDown();
    }
    void Start(const Keys& keys)
    {
        StartBackEnd(kMorvaneId,
                     BackEndImage(sim::WattmodeTableBytes(PowerTable()),
                                  sim::VramInfoTable(SmcBackEndVramInfo())),
                     keys, 0);
        for (std::uint32_t i = 0; i < 2; ++i) {
            farvaleStates.emplace_back(sizeof(ZYM_PowerState) + ZylFarvale_PowerStateSize, 0);
            ASSERT_EQ(ZYM_GetWattmodeTableEntry(Manager(), i, Farvale(i)), 1u) << i;
        }
        GpuOn().Poke(Byte(0x198), 1u << 8);
        GpuOn().Poke(Byte(0xA83), 0xABCD0000u);
        GpuOn().Poke(Byte(0xAAB), 0xBEEF0000u);
        ASSERT_EQ(ZYM_SetupAsic(Manager()), 1u);
        ASSERT_EQ(ZYM_EnableDynamicStateManagement(Manager(), Farvale(0)), 1u);
    }
    ZYM_PowerState* Farvale(std::size_t index)
    {
        return reinterpret_cast<ZYM_PowerState*>(farvaleStates[index].data());
    }
    ZylFarvalePrivateData& Data() { return *ZylFarvale_PrivateDataOf(Manager()); }
    std::uint32_t McWord(std::uint32_t offset)
    {
        return RamWord(Data().jostra.mcRegisterTableStart + offset);
    }
    std::uint32_t Cac(std::uint32_t offset) { return Data().cacConfigTableStart + offset; }
    std::uint32_t DriverLevel(std::uint32_t level, std::uint32_t offset)
    {
        return Data().jostra.stateTableStart + kFarvalePowerDriverState + 4 +
               level * kFarvalePowerLevelSize + offset;
    }
    std::uint32_t Register(std::uint32_t index) { return GpuOn().Peek(Byte(index)); }

    std::vector<std::vector<std::uint8_t>> farvaleStates;
};

TEST_F(FarvalePower, TheMCRegisterTableFollowsTheMemoryClock)
{
    // 0xA28 (shadow 0xA9B), 0xA81 and the two registers it gives, 0xA83 and 0xAAB, are listed;
    // 0xA50 and 0xAD1 do not change.
    const std::uint32_t mc = Data().jostra.mcRegisterTableStart;
    EXPECT_EQ(Ram(mc, 1)[0], 4u);
    EXPECT_THAT(Ram(mc + 4, 16), ElementsAre(0x0A, 0x9B, 0x0A, 0x28, 0x0A, 0x81, 0x0A, 0x81, 0x0A,
                                             0xA1, 0x0A, 0x83, 0x0A, 0xA2, 0x0A, 0xAB));
    // The initial state (15000), ACPI and the boot state's level take the first set; 0xA83 and
    // 0xAAB keep the high halves of their current values.
    for (const std::uint32_t set : {132u, 260u, 388u}) {
        EXPECT_EQ(McWord(set), 0x100u) << set;
        EXPECT_EQ(McWord(set + 8), 0xABCD1111u) << set;
        EXPECT_EQ(McWord(set + 12), 0xBEEF2222u) << set;
        EXPECT_EQ(McWord(set + 16), 0u) << set;
    }
    // The shadows got the current values first.
    EXPECT_EQ(Register(0xAA1), 0xABCD0000u);

    // The switch to 15000, 60000, 90000: one set per level from 388, each level naming its set.
    ASSERT_EQ(ZYM_SetPowerState(Manager(), Farvale(0), Farvale(1)), 1u);
    EXPECT_EQ(McWord(388), 0x100u);
    EXPECT_EQ(McWord(388 + 128), 0x200u);
    EXPECT_EQ(McWord(388 + 256), 0x300u);
    EXPECT_EQ(McWord(388 + 256 + 8), 0xABCD5555u);
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_EQ(Ram(DriverLevel(level, 1), 1)[0], level + 2) << level;
    }
}

TEST_F(FarvalePower, TheCacTablesAndHardwareWeightsAreLoaded)
{
    const ZylFarvaleCacWeights* weights = ZylFarvale_ChooseCacWeights(kMorvaneId);
    // 0x223: weight word 58 in bits 14-17, word 57 (132) in bits 0-13.
    EXPECT_EQ(Register(0x223) & 0x3FFFFu, 5u << 14 | 132u);
    // The table head is weight words 69-72 as they are, then the leakage look-up table: each
    // entry's leakage x scaling x 4 in every row, the largest in the columns beyond.
    EXPECT_THAT(Ram(Cac(0), 8), ElementsAre(0, 0, 1, 0, 0, 0, 2, 0));
    for (const std::uint32_t row : {0u, 15u}) {
        EXPECT_EQ(RamWord(Cac(16 + 64 * row)), 10u * kScaling * 4) << row;
        EXPECT_EQ(RamWord(Cac(16 + 64 * row + 12)), 40u * kScaling * 4) << row;
        EXPECT_EQ(RamWord(Cac(16 + 64 * row + 60)), 40u * kScaling * 4) << row;
    }
    EXPECT_EQ(RamWord(Cac(1044)), weights->words[61]);
    // Bytes 224 and 225 of the set (word 56, 7954), the LTA window size (7), the LTS truncate.
    EXPECT_THAT(Ram(Cac(1064), 3), ElementsAre(0, 0x1F, 0x12));
    EXPECT_EQ(Ram(Cac(1078), 1)[0], 7u);
    EXPECT_EQ(Ram(Cac(1144), 1)[0], 0u);
    // The hardware weights beyond the indexed ones.
    EXPECT_EQ(Register(0x2393) & 0xFFFFFFu,
              weights->words[53] | weights->words[54] << 8 | weights->words[55] << 16);
    EXPECT_EQ(Register(0x96F), 0x2750Fu);
    EXPECT_EQ(Register(0xA21), (31u << 6 | 18u) * 2);
    // TDP 100, near-TDP 90, safe 90 x 80 %; no power boost for the one-level boot state.
    const std::uint32_t tdp = Data().jostra.stateTableStart + kTdpLimits;
    EXPECT_EQ(RamWord(tdp), 100u * kScaling * 4);
    EXPECT_EQ(RamWord(tdp + 4), 90u * kScaling * 4);
    EXPECT_EQ(RamWord(tdp + 8), 72u * kScaling * 4);
    EXPECT_EQ(RamWord(tdp + 12), 0u);
    EXPECT_THAT(LogLines("Invalid number of performance levels"), SizeIs(1));
}

TEST_F(FarvalePower, CacAndContainmentAreSwitchedAroundAStateChange)
{
    ASSERT_EQ(ZYM_SetPowerState(Manager(), Farvale(0), Farvale(1)), 1u);
    EXPECT_THAT(Messages(), ElementsAre(93u, 65u, 130u, 16u, 17u, 32u, 122u, 110u, 83u, 89u));
    // Power boost: 90 x 1005^2 x 90 / (1105^2 x 100) = 67 from the medium and top levels'
    // standard VDDC; pulse skip of the top level from its engine clock down to 90 % of the
    // medium one's (the high percentage): ((50000 - 27000) << 8) / 50000.
    EXPECT_EQ(RamWord(Data().jostra.stateTableStart + kTdpLimits + 12), 67u * kScaling * 4);
    EXPECT_EQ(Ram(DriverLevel(0, kMaxPulseSkip), 1)[0], 0u);
    EXPECT_EQ(Ram(DriverLevel(1, kMaxPulseSkip), 1)[0], 0u);  // the medium percentage is 0
    EXPECT_EQ(Ram(DriverLevel(2, kMaxPulseSkip), 1)[0], ((50000 - 27000) << 8) / 50000);

    // The next change turns both off first; a state with both QVX clocks keeps them off and
    // every level without pulse skip.
    ZylFarvalePowerState* video = ZylFarvale_StateOf(Farvale(1));
    video->qvxVclk = 5000;
    video->qvxDclk = 4000;
    ASSERT_EQ(ZYM_SetPowerState(Manager(), Farvale(1), Farvale(1)), 1u);
    EXPECT_THAT(Messages(), ElementsAre(93u, 65u, 130u, 16u, 17u, 32u, 122u, 110u, 83u, 89u, 65u,
                                        130u, 90u, 84u, 111u, 16u, 17u, 32u));
    EXPECT_EQ(RamWord(Data().jostra.softRegisterStart + 0x98), 1u);
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_EQ(Ram(DriverLevel(level, kMaxPulseSkip), 1)[0], 0u) << level;
    }
    EXPECT_EQ(Data().cacEnabledInSmc, 0u);
    EXPECT_EQ(Data().powerContainmentEnabledInSmc, 0u);
}

class FarvaleLightSleep : public FarvalePower {
protected:
    Keys StartKeys() const override { return {{"WM_LSCGDisable", 0}}; }
};

TEST_F(FarvaleLightSleep, EnableAndDisableRunTheClockGatingTables)
{
    // MGCG and light sleep on after the enable.
    EXPECT_EQ(Register(0x2454), 0x96944200u);
    EXPECT_EQ(Register(0x157A), 1u);
    EXPECT_EQ(Register(0xBD4), 0x903u);
    EXPECT_EQ(Register(0x24A5), 0u);
    ASSERT_EQ(ZYM_DisableDynamicStateManagement(Manager(), Farvale(0)), 1u);
    EXPECT_EQ(Register(0x2454), 0x600000u);
    EXPECT_EQ(Register(0x193B), 0x7FFDu);
    EXPECT_EQ(Register(0x1B7F), 0x7Fu);
    EXPECT_EQ(Register(0x3D29), 0x680000u);
    StopAndExpectEveryBlockReturned();
}

// Throttling event sources: the enable adds the thermal one (bit 0); with the external one
// too the source is 4. Thermal protection stays on with capability 2:4 only.
TEST_F(FarvalePower, EventSourcesFollowTheMask)
{
    const struct {
        bool protection;
        std::uint32_t bit;
        bool add;
        std::uint32_t source;
        std::uint32_t protectionOff;
    } cases[] = {{true, 1, true, 4, 0}, {false, 0, false, 1, 1}, {true, 1, false, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bit << " " << c.add);
        if (c.protection) {
            ZYM_SetCap(Manager(), ZYM_CAP(2, 4));
        } else {
            ZYM_ClearCap(Manager(), ZYM_CAP(2, 4));
        }
        ASSERT_EQ(c.add ? Manager()->functions.addDPMEventSource(Manager(), c.bit)
                        : Manager()->functions.removeDPMEventSource(Manager(), c.bit),
                  1u);
        EXPECT_EQ(Register(0x1CB) & 7, c.source);
        EXPECT_EQ(Register(0x18F) >> 2 & 1, c.protectionOff);
    }
}

// An SMC that refuses the long-term average and CAC: the change answers 2, the average is off
// for good and the next change has no CAC to disable.
TEST_F(FarvalePower, RefusedCacMessagesAreReportedAndRemembered)
{
    sim::Mailbox::Script refused;
    refused.answer = sim::Mailbox::Answer::kNotOk;
    Smc().SetScript(110, refused);
    Smc().SetScript(83, refused);
    EXPECT_EQ(ZYM_SetPowerState(Manager(), Farvale(0), Farvale(1)), 2u);
    EXPECT_THAT(LogLines("Failed to enable CAC long term average, disabling LTA."), SizeIs(1));
    EXPECT_THAT(LogLines("Failed to enable CAC in SMC."), SizeIs(1));
    EXPECT_EQ(Data().cacLongTermAverage, 0u);
    EXPECT_EQ(Data().cacEnabledInSmc, 0u);
    EXPECT_EQ(Data().powerContainmentEnabledInSmc, 1u);
    ASSERT_EQ(ZYM_SetPowerState(Manager(), Farvale(1), Farvale(1)), 2u);
    const std::vector<std::uint32_t> messages = Messages();
    ASSERT_GE(messages.size(), 9u);
    EXPECT_THAT(std::vector<std::uint32_t>(messages.end() - 9, messages.end()),
                ElementsAre(65u, 130u, 90u, 16u, 17u, 32u, 122u, 83u, 89u));
}

// A VRAM table of 17 sets fails the MC register table with 2, and no part of it reaches the SMC.
TEST_F(FarvalePower, AMalformedMCRegisterBlockFailsWithoutAnSmcWrite)
{
    sim::VramInfo vram = SmcBackEndVramInfo();
    vram.valueSets.assign(17, {0, 20000, {0x100, 0x11112222, 7}});
    Device().InstallImage(
        BackEndImage(sim::WattmodeTableBytes(PowerTable()), sim::VramInfoTable(vram)).Build());
    const std::uint32_t mc = Data().jostra.mcRegisterTableStart;
    const std::vector<std::uint8_t> before = Ram(mc, 2692);
    const std::size_t messages = Messages().size();
    EXPECT_EQ(TF_ZylFarvale_InitializeMCRegTable(Manager(), nullptr, nullptr, nullptr, 1), 2u);
    EXPECT_THAT(LogLines("(pTable->num_entries <= MAX_AC_TIMING_ENTRIES)"), SizeIs(1));
    // The tasks after it in the enable and the state change have nothing to upload.
    EXPECT_EQ(TF_ZylFarvale_PopulateMCRegTable(Manager(), Farvale(0), nullptr, nullptr, 2), 1u);
    ZYM_PowerStatePair pair = {Farvale(0), Farvale(1)};
    EXPECT_EQ(TF_ZylFarvale_UploadMCRegTable(Manager(), &pair, nullptr, nullptr, 2), 1u);
    EXPECT_EQ(Ram(mc, 2692), before);
    EXPECT_EQ(Messages().size(), messages);
}

// Adjustment 10 on TDP 100 and near-TDP 90: 110/100 when positive, 90/80 otherwise; above the
// UPR limit of 20 it is refused.
TEST_F(FarvalePower, TdpAdjustmentsThroughTheSlot)
{
    const struct {
        std::uint32_t adjustment;
        std::uint32_t positive;
        WM_Result result;
        std::uint32_t tdp;
        std::uint32_t nearTdp;
    } cases[] = {{10, 1, 1, 110, 100}, {10, 0, 1, 90, 80}, {0, 1, 1, 100, 90}, {21, 1, 2, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.adjustment << " " << c.positive);
        EXPECT_EQ(
            Manager()->functions.validatePowerLevelRequest(Manager(), c.adjustment, c.positive),
            c.result);
        std::uint32_t tdp = 0;
        std::uint32_t nearTdp = 0;
        EXPECT_EQ(ZylFarvale_CalculateAdjustedTDPLimits(Manager(), c.adjustment, c.positive, &tdp,
                                                        &nearTdp),
                  c.result);
        EXPECT_EQ(tdp, c.tdp);
        EXPECT_EQ(nearTdp, c.nearTdp);
    }
    EXPECT_THAT(LogLines("TDP adjustment exceeds TDP UPR limit"), SizeIs(2));
    // Without a scaling factor (0x223 bits 0-13 clear) no request is valid.
    GpuOn().Poke(Byte(0x223), 0);
    EXPECT_EQ(Manager()->functions.validatePowerLevelRequest(Manager(), 0, 1), 2u);
    EXPECT_THAT(LogLines("Invalid SMC power scaling factor"), SizeIs(1));
    EXPECT_EQ(Manager()->functions.applyStateAdjustRules, ZylFarvale_ApplyStateAdjustRules);
}

// With the driver computing the leakage, rows 0 to 9 (8000 to 80000 thousandths of a degree)
// are all at the 80000 floor.
// The alert slots: the GPIO alert on 0x5E9 bit 19 (inverted while 0x1CB bit 25 is clear), the
// thermal alert on bit 17 only with capability 1:26, throttling off by message 22, and no
// alert interrupt while 0x1CB bit 26 equals 0x50 bit 18.
TEST_F(FarvalePower, AlertSlots)
{
    const struct {
        std::uint32_t pins;
        std::uint32_t control;
        WM_Result gpio;
    } cases[] = {{1u << 19, 0, 0}, {0, 0, 1}, {1u << 19, 1u << 25, 1}, {0, 1u << 25, 0}};
    for (const auto& c : cases) {
        GpuOn().Poke(Byte(0x5E9), c.pins);
        GpuOn().Poke(Byte(0x1CB), c.control);
        EXPECT_EQ(Manager()->functions.isGPIOAlertActive(Manager()), c.gpio)
            << c.pins << " " << c.control;
    }
    GpuOn().Poke(Byte(0x5E9), 0);
    ZYM_ClearCap(Manager(), ZYM_CAP(1, 26));
    EXPECT_EQ(Manager()->functions.isThermalAlertActive(Manager()), 0u);
    ZYM_SetCap(Manager(), ZYM_CAP(1, 26));
    EXPECT_EQ(Manager()->functions.isThermalAlertActive(Manager()), 1u);
    GpuOn().Poke(Byte(0x5E9), 1u << 17);
    EXPECT_EQ(Manager()->functions.isThermalAlertActive(Manager()), 0u);

    ASSERT_EQ(Manager()->functions.setAlertThrottling(Manager(), 0), 1u);
    ASSERT_EQ(Manager()->functions.setAlertThrottling(Manager(), 1), 1u);
    EXPECT_EQ(Messages().back(), 22u);
    EXPECT_EQ(Messages().size(), 2u);

    int calls = 0;
    GpuOn().Poke(Byte(0x1CB), 0);
    GpuOn().Poke(Byte(0x50), GpuOn().Peek(Byte(0x50)) & ~(1u << 18));
    ASSERT_EQ(Manager()->functions.registerGPIOAlertInterrupt(
                  Manager(), [](void* context) { ++*static_cast<int*>(context); }, &calls),
              1u);
    EXPECT_EQ(calls, 0);
}

// The thermal controller of the table through the back end: the start table loads the fan
// table at the firmware's address and hands the fan to the SMC, the range and fan slots follow.
TEST_F(FarvalePower, TheThermalControllerThroughTheBackEnd)
{
    ASSERT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 30)));
    ASSERT_NE(Data().jostra.fanTableStart, 0u);
    GpuOn().Poke(Byte(0x1DC), 0xFF);
    WM_TemperatureRange range{-5000, 300000};
    ASSERT_EQ(
        ZYM_DispatchTable(Manager(), &Manager()->startThermalControllerTable, &range, nullptr), 1u);
    EXPECT_THAT(Ram(Data().jostra.fanTableStart, 8), ElementsAre(0, 0, 0, 30, 0, 60, 0, 109));
    EXPECT_THAT(Messages(), ElementsAre(93u, 22u, 16u, 17u, 91u));
    EXPECT_EQ(Register(0x1CD) >> 8 & 0xFFFF, 0xFFu);
    EXPECT_EQ(Register(0x1CB) >> 14 & 0xFF, 255u);

    GpuOn().Poke(Byte(0x1D0), 0x1FFu << 16);
    std::uint32_t temperature = 0;
    ASSERT_EQ(Manager()->functions.getTemperature(Manager(), &temperature), 1u);
    EXPECT_EQ(static_cast<std::int32_t>(temperature), -500);
    ASSERT_EQ(Manager()->functions.setFanSpeedPercent(Manager(), 50), 1u);
    EXPECT_EQ(Register(0x1DB) & 0xFF, 128u);
    EXPECT_EQ(Messages().back(), 92u);
}

// A rule case through the manager: 20000/30000 is a forbidden pair, 25000/30000 too.
TEST_F(FarvalePower, TheAdjustRulesThroughTheManager)
{
    std::vector<std::uint8_t> requested = farvaleStates[1];
    auto* state = reinterpret_cast<ZYM_PowerState*>(requested.data());
    ZylFarvale_StateOf(state)->performanceLevels[0].engineClock = 20000;
    ZylFarvale_StateOf(state)->performanceLevels[0].memoryClock = 30000;
    ASSERT_EQ(ZYM_ApplyStateAdjustRules(Manager(), state, Farvale(0)), 1u);
    EXPECT_EQ(ZylFarvale_StateOf(state)->performanceLevels[0].engineClock, 30000u);
}

class FarvaleDriverLeakage : public FarvalePower {
protected:
    Keys StartKeys() const override { return {{"WM_DriverCalculateCACLeakage", 1}}; }
};

TEST_F(FarvaleDriverLeakage, RowsBelowTheFloorAreEqual)
{
    const std::vector<std::uint8_t> row0 = Ram(Cac(16), 64);
    for (std::uint32_t row = 1; row < 10; ++row) {
        EXPECT_EQ(Ram(Cac(16 + 64 * row), 64), row0) << row;
    }
    EXPECT_NE(Ram(Cac(16 + 64 * 10), 64), row0);
    EXPECT_NE(RamWord(Cac(16)), 0u);
    EXPECT_EQ(ZYM_Exp(0.0), 1.0);
    EXPECT_EQ(ZYM_Exp(-1.5), 1.0 / ZYM_Exp(1.5));
}

}  // namespace
