// The Ambrel back end on a simulated family-100 device with ASIC capability 194 (code 54,
// revision 20, GDDR5): start-up through the module table, setup with the MC sequencer
// firmware, dynamic state management with the state table, the ULV state and the MC register
// table of the video BIOS in SMC RAM, a change of power state into ULV, the disable with the
// boot level BACO needs, and the tear-down; the revision map, the ULV rules, the display-count
// and activity-threshold rules and the adjust rules through the back end's slot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/platform/sim/vbios/vram_info_table.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/ambrel/ambrel_hwmgr.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/smc_firmware.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/powerstate/quillet_backend_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::SizeIs;

constexpr std::uint32_t kAmbrelHwmgrSoftRegisters = 0x134;
constexpr std::uint32_t kAmbrelHwmgrUlvState = 1024;
constexpr std::uint16_t kAmbrelHwmgrPerformanceClass = 5;
constexpr std::uint16_t kAmbrelHwmgrAcpiClassification = 1u << 12;
constexpr std::uint16_t kUlvClassification2 = 1u << 1;
constexpr std::uint32_t kAmbrelHwmgrPcieGen2 = 0x1;

// A boot state, a three-level performance state, the ULV state (12000/15000 at 900 mV) and an
// ACPI state at 950 mV asking for gen 2 (the level BACO takes).
sim::WattmodeTable AmbrelTable(bool withUlv)
{
    sim::WattmodeTable table;
    table.clockInfoSize = 16;
    table.clockInfos = {TamselClockInfo(10000, 15000, 900, 1000),
                        TamselClockInfo(30000, 60000, 1000, 1000, kAmbrelHwmgrPcieGen2),
                        TamselClockInfo(50000, 90000, 1100, 1000, kAmbrelHwmgrPcieGen2),
                        TamselClockInfo(20000, 15000, 950, 1000, kAmbrelHwmgrPcieGen2),
                        TamselClockInfo(12000, 15000, withUlv ? 900 : 0, 1000)};
    table.nonClockInfos = {{},
                           {.classification = kAmbrelHwmgrPerformanceClass},
                           {.classification = kAmbrelHwmgrAcpiClassification},
                           {.classification2 = kUlvClassification2}};
    table.states = {{.nonClockIndex = 0, .clockIndices = {0}},
                    {.nonClockIndex = 1, .clockIndices = {0, 1, 2}},
                    {.nonClockIndex = 2, .clockIndices = {3}},
                    {.nonClockIndex = 3, .clockIndices = {4}}};
    return table;
}

// The VRAM information of format 2: one GDDR5 module, the registers 0xA28 and 0xA81 and three
// memory-clock ranges.
sim::VramInfo AmbrelVram()
{
    sim::VramInfo vram;
    vram.modules = {{.memoryType = 5, .vendor = 1, .rangeWords = {20000, 70000, 100000}}};
    vram.registers = {{0xA28, 4}, {0xA81, 4}};
    vram.valueSets = {{0, 20000, {0x1000, 0xAAAA1111}},
                      {0, 70000, {0x2000, 0xBBBB2222}},
                      {0, 100000, {0x3000, 0xCCCC3333}}};
    return vram;
}

class AmbrelBackEnd : public QuilletBackEnd {
protected:
    void SetUp() override
    {
        // With the light-sleep tables and the back end's traces.
        StartBackEnd(kQuistId,
                     BackEndImage(sim::WattmodeTableBytes(AmbrelTable(WithUlv())),
                                  sim::VramInfoTable(Vram())),
                     {{"WM_LSCGDisable", 0}, {"WM_LogSeverityEnabled", 7}}, 4);
        GpuOn().Poke(Byte(0xA83), 0x12340000);
        GpuOn().Poke(Byte(0xAAB), 0x56780000);
        Manager()->pKIVO->vblankTime = 1000;
    }
    void TearDown() override
    {
        KIVO_ClearDisplayConfigOverride();
        QuilletBackEnd::TearDown();
    }

    virtual bool WithUlv() const { return true; }
    virtual sim::VramInfo Vram() const { return AmbrelVram(); }

    ZylAmbrelPrivateData& Data() { return *ZylAmbrel_PrivateDataOf(Manager()); }
    void Enable()
    {
        ASSERT_EQ(ZYM_SetupAsic(Manager()), 1u);
        ASSERT_EQ(ZYM_EnableDynamicStateManagement(Manager(), State(0)), 1u);
    }
};

TEST_F(AmbrelBackEnd, RunsFromSetupToTearDown)
{
    // Setup: the chip's MC sequencer firmware (29 pairs, 6024 words) ends acknowledged.
    ASSERT_EQ(ZYM_SetupAsic(Manager()), 1u);
    EXPECT_EQ(firmwareLoaded->Requests(), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0xA33)), 0x6A000000u | 6023);

    ASSERT_EQ(ZYM_EnableDynamicStateManagement(Manager(), State(0)), 1u);
    // ULV is switched off once the SMC runs, then the SMC hears there is no display.
    EXPECT_THAT(Messages(), ElementsAre(99u, 93u));
    // The boot level: 10000/15000 at VDDC index 0, arbiter set 10.
    EXPECT_EQ(LevelByte(kSmcInitialState, 0, 0), 10);
    EXPECT_EQ(LevelWord(kSmcInitialState, 0, 36), 10000u);
    EXPECT_EQ(LevelWord(kSmcInitialState, 0, 72), 15000u);
    // The ACPI state keeps no MC register set.
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_EQ(LevelByte(kSmcAcpiState, level, 1), 0) << level;
    }
    // The ULV state: usable on DC, arbiter set 10, MC set 1, the ULV clocks, VDDC 900 at
    // index 0, in all three levels; its control and parameter registers.
    EXPECT_EQ(Ram(kSmcStateTable + kAmbrelHwmgrUlvState, 1)[0], 1);
    EXPECT_THAT(Ram(kSmcStateTable + kAmbrelHwmgrUlvState + 4, 2), ElementsAre(10, 1));
    EXPECT_EQ(LevelWord(kAmbrelHwmgrUlvState, 0, 36), 12000u);
    EXPECT_EQ(LevelWord(kAmbrelHwmgrUlvState, 0, 72), 15000u);
    EXPECT_THAT(Ram(kSmcStateTable + kAmbrelHwmgrUlvState + 4 + 76, 3), ElementsAre(0x03, 0x84, 0));
    EXPECT_EQ(Ram(kSmcStateTable + kAmbrelHwmgrUlvState + 4 + 2 * kSmcLevelSize, kSmcLevelSize),
              Ram(kSmcStateTable + kAmbrelHwmgrUlvState + 4, kSmcLevelSize));
    EXPECT_EQ(GpuOn().Peek(Byte(0x232)), 0x1450u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x233)), 0x40035u);
    // The MC register table of the video BIOS: 0xA28 with its SMC partner, 0xA81 as its own,
    // and the two registers derived from 0xA81 on GDDR5; the live values went to the partners.
    EXPECT_THAT(Ram(kSmcMCRegisterTable, 20),
                ElementsAre(4, 0, 0, 0, 0x0A, 0x9B, 0x0A, 0x28, 0x0A, 0x81, 0x0A, 0x81, 0x0A, 0xA1,
                            0x0A, 0x83, 0x0A, 0xA2, 0x0A, 0xAB));
    EXPECT_EQ(RamWord(kSmcMCRegisterTable + 68), 0x1000u);
    EXPECT_EQ(RamWord(kSmcMCRegisterTable + 72), 0xAAAA1111u);
    EXPECT_EQ(RamWord(kSmcMCRegisterTable + 76), 0x1234AAAAu);
    EXPECT_EQ(RamWord(kSmcMCRegisterTable + 80), 0x56781111u);
    EXPECT_EQ(GpuOn().Peek(Byte(0xAA1)), 0x12340000u);
    // The revision's clock-gating tables ran: the MG enable's sequencer control and the light
    // sleep enables.
    EXPECT_EQ(GpuOn().Peek(Byte(0x2454)), 0x81944000u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x1B7F)), 0x00080100u);

    // A change to the performance state, ending in ULV (its low level runs the ULV memory
    // clock and VDDCI).
    ASSERT_EQ(ZYM_SetPowerState(Manager(), State(0), State(1)), 1u);
    EXPECT_THAT(Messages(), ElementsAre(99u, 93u, 99u, 65u, 21u, 16u, 17u, 32u, 98u));
    const std::uint32_t engineClocks[] = {10000, 30000, 50000};
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_EQ(LevelWord(kSmcDriverState, level, 36), engineClocks[level]) << level;
    }
    EXPECT_EQ(RamWord(kSmcMCRegisterTable + 196 + 64), 0x2000u);
    EXPECT_EQ(RamWord(kSmcMCRegisterTable + 196 + 128 + 8), 0x1234CCCCu);
    EXPECT_EQ(RamWord(kAmbrelHwmgrSoftRegisters + 0x9C), 0u);
    // The ULV DRAM timing: the video BIOS's for 12000/15000, burst 2 in bits 4:0 of 0xA02.
    EXPECT_EQ(GpuOn().Peek(Byte(0x9DD)), 15000u);
    EXPECT_EQ(GpuOn().Peek(Byte(0xA02)) & 0x1Fu, 2u);

    // The disable with BACO asked for: the SMC is forced low, the boot level with the BACO
    // level's gen 2 goes back into the initial state while the SMC is halted, then the SMC is
    // told.
    ASSERT_EQ(Manager()->functions.setBACOFlag(Manager(), 1), 1u);
    ASSERT_EQ(ZYM_DisableDynamicStateManagement(Manager(), State(1)), 1u);
    EXPECT_THAT(Messages(),
                ElementsAre(99u, 93u, 99u, 65u, 21u, 16u, 17u, 32u, 98u, 21u, 16u, 17u, 132u));
    EXPECT_EQ(LevelByte(kSmcInitialState, 0, 3), 1);
    EXPECT_EQ(GpuOn().Peek(Byte(0x2454)), 0x00600000u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x18F)) & 1u, 0u);
    StopAndExpectEveryBlockReturned();
    ExpectNoFailedChecks();
    EXPECT_THAT(LogLines("ULV State Found in WMTable"), SizeIs(1));
    EXPECT_THAT(LogLines("ULV State Populated"), SizeIs(1));
}

// A new state is ULV-compatible only with the ULV memory clock and VDDCI, minimum clocks at or
// below the ULV clocks, a valid NORDO level whose voltage ULV meets and no QVX clocks.
// An SMC microcode override (the image of an S-record file) repointing the Ambrel and Farvale
// firmware records is what the next upload writes into SMC RAM.
TEST_F(AmbrelBackEnd, TheNextUploadWritesAnOverride)
{
    const ZYM_SmcFirmwareSection own = ZYM_GetSmcFirmware(ZYM_AmbrelImage20)->sections[0];
    std::vector<std::uint8_t> image(0x10000, 0);
    std::copy(own.bytes, own.bytes + own.length, image.begin() + own.startAddress);
    constexpr std::uint32_t kMarked = 0x2100;
    image[kMarked] = 0xA5;
    const ZYM_SmcFirmwareSection code = {own.startAddress, own.length,
                                         image.data() + own.startAddress};
    ZYM_OverrideAmbrelAndFarvaleFirmware(&code, nullptr);
    Enable();
    ZYM_RestoreAmbrelAndFarvaleFirmware();
    EXPECT_EQ(Ram(kMarked, 1)[0], 0xA5);
    EXPECT_EQ(ZYM_GetSmcFirmware(ZYM_AmbrelImage20)->sections[0].bytes, own.bytes);
}

TEST_F(AmbrelBackEnd, UlvRunsOnlyWithCompatibleStates)
{
    Enable();
    struct Case {
        const char* name;
        void (*change)(ZylJostraPowerState& state, ZylAmbrelPrivateData& data, ZYM_HwMgr* hwMgr);
        const char* trace;
    };
    const Case cases[] = {
        {"compatible", [](ZylJostraPowerState&, ZylAmbrelPrivateData&, ZYM_HwMgr*) {}, nullptr},
        {"memory clock",
         [](ZylJostraPowerState& s, ZylAmbrelPrivateData&, ZYM_HwMgr*) {
             s.low.memoryClock = 20000;
         },
         "NewState.low.MemoryClock is not the same as the ULVstate.MemoryClock!"},
        {"vddci",
         [](ZylJostraPowerState& s, ZylAmbrelPrivateData&, ZYM_HwMgr*) { s.low.vddci = 1100; },
         "NewState.low.vddci is not the same as the ULVstate.vddci!"},
        {"minimum clocks",
         [](ZylJostraPowerState&, ZylAmbrelPrivateData&, ZYM_HwMgr*) {
             KIVO_SetDisplayConfigOverride(1, 12001, 0);
         },
         "Minimum clock settings by NORDO are higher than ULV clock settings!"},
        {"no NORDO level",
         [](ZylJostraPowerState&, ZylAmbrelPrivateData&, ZYM_HwMgr* hwMgr) {
             hwMgr->NORDOPowerLevel = 0;
         },
         "NORDOPowerLevel = WM_NORDO_POWERLEVEL_INVALID"},
        // Level 9 lies beyond the table: its last entry (800 mV) counts.
        {"NORDO voltage",
         [](ZylJostraPowerState&, ZylAmbrelPrivateData& data, ZYM_HwMgr* hwMgr) {
             hwMgr->NORDOPowerLevel = 9;
             data.ulvLevel.vddc = 750;
         },
         "Minimum voltage by NORDO exceeds ULV voltage!"},
        {"QVX",
         [](ZylJostraPowerState& s, ZylAmbrelPrivateData&, ZYM_HwMgr*) { s.QvxClocks.DCLK = 1; },
         "No ULV support for QVX states!"},
    };
    const ZylAmbrelPrivateData saved = Data();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> state = states[1];
        ZylJostraPowerState& levels = Levels(state);
        Manager()->NORDOPowerLevel = 4;
        c.change(levels, Data(), Manager());
        EXPECT_EQ(ZylAmbrel_IsStateULVCompatible(Manager(), &levels), c.trace == nullptr ? 1u : 0u);
        if (c.trace != nullptr) {
            EXPECT_THAT(LogLines(c.trace), SizeIs(1));
        }
        Data().ulvLevel = saved.ulvLevel;
        KIVO_ClearDisplayConfigOverride();
    }
    // An incompatible state changes without ULV.
    Levels(states[1]).QvxClocks = {100, 200};
    ASSERT_EQ(ZYM_SetPowerState(Manager(), State(0), State(1)), 1u);
    EXPECT_EQ(Messages().back(), 32u);
}

// Without a ULV voltage the ULV state stays empty and ULV off: no ULV message is ever sent.
class AmbrelWithoutUlvVoltage : public AmbrelBackEnd {
protected:
    bool WithUlv() const override { return false; }
};

TEST_F(AmbrelWithoutUlvVoltage, LeavesTheUlvStateEmptyAndUlvOff)
{
    Enable();
    EXPECT_EQ(Data().ulvSupported, 0u);
    EXPECT_THAT(LogLines("Failed to populate ULV State!"), SizeIs(1));
    EXPECT_EQ(Ram(kSmcStateTable + kAmbrelHwmgrUlvState, kSmcStateSize),
              std::vector<std::uint8_t>(kSmcStateSize, 0));
    ASSERT_EQ(ZYM_SetPowerState(Manager(), State(0), State(1)), 1u);
    EXPECT_THAT(Messages(), ElementsAre(93u, 65u, 21u, 16u, 17u, 32u));
}

// Fifteen registers of the video BIOS leave no room for the two registers 0xA81 gives: the table
// is refused and the enable fails instead of writing past the table.
class AmbrelWithAFullRegisterList : public AmbrelBackEnd {
protected:
    sim::VramInfo Vram() const override
    {
        sim::VramInfo vram = AmbrelVram();
        vram.registers.clear();
        for (std::uint16_t i = 0; i < 14; ++i) {
            vram.registers.push_back({static_cast<std::uint16_t>(0xA40 + i), 4});
        }
        vram.registers.push_back({0xA81, 4});
        for (sim::McValueSet& set : vram.valueSets) {
            set.values.assign(15, set.highestClock);
        }
        return vram;
    }
};

TEST_F(AmbrelWithAFullRegisterList, RefusesTheRegisterTable)
{
    ASSERT_EQ(ZYM_SetupAsic(Manager()), 1u);
    EXPECT_EQ(ZYM_EnableDynamicStateManagement(Manager(), State(0)), 2u);
    EXPECT_THAT(LogLines("(j < SMC_TAMSEL_MC_REGISTER_ARRAY_SIZE)"), SizeIs(1));
    EXPECT_EQ(ZYM_StateTableRecordOf(Manager())->mcRegisterTable.addressCount, 16u);
    StopAndExpectEveryBlockReturned();
}

// Stutter is set up only with a stutter threshold; the low-power mode takes it away and gives
// it back. The clock-gating tables refuse a revision they have no table for.
TEST_F(AmbrelBackEnd, StutterLowPowerModeAndClockGatingRevisions)
{
    GpuOn().Poke(Byte(0xA35), 0x1F0);
    ASSERT_EQ(TF_ZylAmbrel_EnableStutter(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0xA35)), 0x1F0u);
    ZYM_StateTableRecordOf(Manager())->stutterThreshold = 30000;
    ASSERT_EQ(TF_ZylAmbrel_EnableStutter(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0xA35)), 0x204u);
    ASSERT_EQ(Manager()->functions.enableLowPowerMode(Manager()), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0xA35)), 0x004u);
    EXPECT_EQ(Data().orlin.lowPowerMC, 1u);
    ASSERT_EQ(Manager()->functions.disableLowPowerMode(Manager()), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0xA35)), 0x204u);
    EXPECT_EQ(Data().orlin.lowPowerMC, 0u);

    Manager()->hwRevision = 85;
    EXPECT_EQ(ZylAmbrel_CGClockGatingDefault(Manager(), nullptr, nullptr, nullptr, 1), 2u);
    EXPECT_THAT(LogLines("Invalid ASIC family!"), SizeIs(1));
    Manager()->hwRevision = 20;
}

// SCLK deep sleep divides the deep-sleep frequency by the lowest engine clock of the states
// into bits 23:16 of 0x230; without a usable lowest clock (none, or 0) it is switched off
// instead of dividing by zero.
TEST_F(AmbrelBackEnd, DeepSleepNeedsALowestEngineClock)
{
    ZYM_SetCap(Manager(), ZYM_CAP(2, 6));
    Data().deepSleepFrequency = 4000;
    Data().deepSleepMinimumKnown = 1;
    Data().deepSleepMinimumEngineClock = 10000;
    Enable();
    EXPECT_EQ((GpuOn().Peek(Byte(0x230)) >> 16) & 0xFFu, 4000u * 256 / 10000);
    ASSERT_EQ(ZYM_DisableDynamicStateManagement(Manager(), State(0)), 1u);

    Data().deepSleepMinimumEngineClock = 0;
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(Manager(), State(0)), 1u);
    EXPECT_THAT(LogLines("Invalid Minimum SCLK Value!"), SizeIs(1));
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 6)));
}

// The QVX thresholds need both QVX clocks; the SMC hears of a QVX state.
TEST_F(AmbrelBackEnd, QvxThresholdsNeedBothQvxClocks)
{
    Enable();
    struct Case {
        std::uint32_t vclk;
        std::uint32_t dclk;
        std::uint32_t raisingLow;
        std::uint32_t loweringHigh;
        std::uint32_t notified;
    };
    for (const Case& c :
         {Case{100, 0, 10, 25, 0}, Case{100, 200, 20, 50, 1}, Case{0, 0, 10, 25, 0}}) {
        SCOPED_TRACE(c.vclk + c.dclk);
        Levels(states[1]).QvxClocks = {c.vclk, c.dclk};
        ZYM_PowerStatePair pair{State(0), State(1)};
        ASSERT_EQ(TF_ZylAmbrel_SelectActivityThresholds(Manager(), &pair, nullptr, nullptr, 1), 1u);
        ASSERT_EQ(TF_ZylAmbrel_NotifyQvxState(Manager(), &pair, nullptr, nullptr, 1), 1u);
        EXPECT_EQ(Data().orlin.jostra.raisingLowPercent, c.raisingLow);
        EXPECT_EQ(Data().orlin.jostra.loweringHighPercent, c.loweringHigh);
        EXPECT_EQ(Data().orlin.qvxStateActive, c.notified);
        EXPECT_EQ(RamWord(kAmbrelHwmgrSoftRegisters + 0x9C), c.notified);
    }
}

// The display count matters only where it crosses 3.
TEST_F(AmbrelBackEnd, DisplayCountChangesAcrossThree)
{
    struct Case {
        std::uint32_t displays;
        WM_Result changed;
    };
    for (const Case& c : {Case{2, 0}, Case{3, 1}, Case{5, 0}, Case{1, 1}}) {
        KIVO_SetDisplayConfigOverride(c.displays, 0, 0);
        EXPECT_EQ(Manager()->functions.isDisplayConfigurationChanged(Manager()), c.changed)
            << c.displays;
    }
}

// The adjust rules through the back end's slot, with its valid engine clocks (every 5000) and
// settings (ratio 4, delta 10000): a blacklisted pair moves up past the next blacklisted one, a
// memory clock too far above the engine clock raises the engine clock, an engine clock too far
// above the memory clock raises the memory clock.
TEST_F(AmbrelBackEnd, AdjustRulesTakeTheBackEndsSettings)
{
    Enable();
    struct Case {
        std::uint32_t engine;
        std::uint32_t memory;
        std::uint32_t adjustedEngine;
        std::uint32_t adjustedMemory;
    };
    for (const Case& c : {Case{20000, 30000, 30000, 30000}, Case{10000, 90000, 25000, 90000},
                          Case{50000, 30000, 50000, 40000}}) {
        SCOPED_TRACE(c.engine);
        std::vector<std::uint8_t> state = states[1];
        for (ZylJostraPerformanceLevel* level :
             {&Levels(state).low, &Levels(state).medium, &Levels(state).high}) {
            level->engineClock = c.engine;
            level->memoryClock = c.memory;
        }
        ASSERT_EQ(Manager()->functions.applyStateAdjustRules(
                      Manager(), reinterpret_cast<ZYM_PowerState*>(state.data()), State(0)),
                  1u);
        EXPECT_EQ(Levels(state).high.engineClock, c.adjustedEngine);
        EXPECT_EQ(Levels(state).high.memoryClock, c.adjustedMemory);
    }
}

// The revision map, through the module table with the manager's revision set first.
std::uint32_t g_revision = 0;
WM_Result g_initialized = 0;

WM_Result AmbrelOfRevision(ZYM_HwMgr* hwMgr)
{
    hwMgr->hwRevision = g_revision;
    g_initialized = ZylAmbrel_Initialize(hwMgr);
    return g_initialized;
}

struct RevisionCase {
    std::uint32_t revision;
    WM_Result result;
    std::uint32_t displays;
    std::uint32_t variant;
    std::uint32_t stutterThreshold;
    bool deepSleep;
    std::uint32_t delta;
};

class AmbrelRevisions : public JostraServices, public testing::WithParamInterface<RevisionCase> {
protected:
    void SetUp() override
    {
        g_revision = GetParam().revision;
        modules.ambrel = AmbrelOfRevision;
        StartManager(kQuistId, BaseImage(sim::WattmodeTableBytes(AmbrelTable(true))));
        GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 0);
        ZYM_SetModules(&modules);
    }
};

TEST_P(AmbrelRevisions, ChipsAreToldApartByRevision)
{
    const RevisionCase& c = GetParam();
    if (c.result != 1) {
        EXPECT_NE(WM_Initialize(instance, 0), 1u);
        EXPECT_EQ(g_initialized, c.result);
        ExpectEveryBlockReturned();
        return;
    }
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    std::uint32_t displays = 99;
    ASSERT_EQ(Manager()->functions.getMaximumDisplays(Manager(), &displays), 1u);
    const ZylAmbrelPrivateData& data = *ZylAmbrel_PrivateDataOf(Manager());
    EXPECT_EQ(displays, c.displays);
    EXPECT_EQ(data.chipVariant, c.variant);
    EXPECT_EQ(data.orlin.stutterThreshold, c.stutterThreshold);
    EXPECT_EQ(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 6)) != 0, c.deepSleep);
    EXPECT_EQ(data.deepSleepFrequency, c.deepSleep ? 4000u : 0u);
    EXPECT_EQ(data.adjustSettings.sclkMclkDelta, c.delta);
    EXPECT_EQ(data.orlin.dllDefault, c.revision < 40 ? 1u : 0u);
    StopAndExpectEveryBlockReturned();
}

// Revisions 19 and 80 are refused with 9; 55 has the stutter default 30000 and SCLK deep sleep.
INSTANTIATE_TEST_SUITE_P(Ambrel, AmbrelRevisions,
                         testing::Values(RevisionCase{19, 9, 0, 0, 0, false, 0},
                                         RevisionCase{80, 9, 0, 0, 0, false, 0},
                                         RevisionCase{20, 1, 5, 4, 0, false, 10000},
                                         RevisionCase{45, 1, 6, 2, 0, false, 15000},
                                         RevisionCase{55, 1, 7, 2, 30000, true, 15000},
                                         RevisionCase{79, 1, 6, 1, 0, false, 10000}),
                         [](const testing::TestParamInfo<RevisionCase>& param) {
                             return "Revision" + std::to_string(param.param.revision);
                         });

}  // namespace
