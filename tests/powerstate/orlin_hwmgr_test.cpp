// The Orlin back end on a simulated family-90 device (revision 20, GDDR5): start-up through the
// module table, setup with the MC sequencer firmware, dynamic state management with the SMC
// state table and MC register table in SMC RAM, a change of power state, the disable and the
// tear-down; the memory-clock and timing arithmetic by its edge cases.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/platform/sim/blocks/command_acknowledge.h"
#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/vbios/vram_info_table.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/wmclockwords.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/powerstate/quillet_backend_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::SizeIs;

constexpr std::uint32_t kOrlinHwmgrAcpiClassification = 1u << 12;

// A boot state, a three-level performance state and an ACPI state.
sim::WattmodeTable OrlinTable()
{
    sim::WattmodeTable table;
    table.clockInfoSize = 16;
    table.clockInfos = {
        TamselClockInfo(10000, 15000, 900, 1000), TamselClockInfo(30000, 60000, 1000, 1000, 0x1),
        TamselClockInfo(50000, 90000, 1100, 1000, 0x1), TamselClockInfo(20000, 15000, 950, 1000)};
    table.nonClockInfos = {{}, {}, {.classification = kOrlinHwmgrAcpiClassification}};
    table.states = {{.nonClockIndex = 0, .clockIndices = {0}},
                    {.nonClockIndex = 1, .clockIndices = {0, 1, 2}},
                    {.nonClockIndex = 2, .clockIndices = {3}}};
    return table;
}

class OrlinBackEnd : public QuilletBackEnd {
protected:
    void SetUp() override
    {
        sim::VramInfo vram;
        vram.formatRevision = 1;
        vram.modules = {{.memoryType = 5, .vendor = 1, .rangeWords = {20000, 70000, 100000}}};
        StartBackEnd(DeviceId(),
                     BackEndImage(sim::WattmodeTableBytes(OrlinTable()), sim::VramInfoTable(vram)),
                     Keys(), 3);
    }

    virtual std::uint16_t DeviceId() const { return kOrlinId; }
    virtual QuilletBackEnd::Keys Keys() const { return {}; }
};

TEST_F(OrlinBackEnd, RunsFromSetupToTearDown)
{
    // Setup: the MC sequencer firmware (version below 0x7E02 on GDDR5) ends with its load
    // acknowledged; the saved clock registers feed the initial state.
    ASSERT_EQ(ZYM_SetupAsic(Manager()), 1u);
    EXPECT_EQ(firmwareLoaded->Requests(), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0xA33)), 0x5A000000u | 4188);

    ASSERT_EQ(ZYM_EnableDynamicStateManagement(Manager(), State(0)), 1u);
    EXPECT_THAT(Messages(), ElementsAre(93u));
    // Both MC register sets were switched by the sequencer: set 0, then set 1 for the boot
    // clock.
    EXPECT_THAT(sequencer->Commands(), ElementsAre(4u, 5u, 10u, 4u, 6u, 10u));

    // The header: no thermal controller, GDDR5, the first VDDC entry at or above the highest
    // high VDDC (1100: entry 3), the SMIOs and mask of the VDDC table.
    EXPECT_THAT(Ram(kSmcStateTable, 4), ElementsAre(0xFF, 0x04, 3, 0));
    const std::uint32_t millivolts[] = {900, 950, 1000, 1100};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(RamWord(kSmcStateTable + 36 + 4 * i), 0x00A00000u | millivolts[i]);
    }
    EXPECT_EQ(RamWord(kSmcStateTable + 168), 0x700u);
    // Initial state: usable on DC, arbiter set 10, MC set 0, the saved SCLK and MCLK images and
    // the boot clocks, VDDC 900 at index 0, MVDD index 0 at 0xFFFF, aT 0xFFFF, strobe ratio of
    // 15000 in strobe mode (2 | 0x10), EDC off below 40000.
    EXPECT_EQ(Ram(kSmcStateTable + kSmcInitialState, 1)[0], 1);
    EXPECT_THAT(Ram(kSmcStateTable + kSmcInitialState + 4, 8),
                ElementsAre(10, 0, 0, 0, 0, 0, 0x12, 0));
    EXPECT_EQ(LevelWord(kSmcInitialState, 0, 8), 0xFFFFu);
    EXPECT_EQ(LevelWord(kSmcInitialState, 0, 16), 0x01010101u);
    EXPECT_EQ(LevelWord(kSmcInitialState, 0, 36), 10000u);
    EXPECT_EQ(LevelWord(kSmcInitialState, 0, 40), 0x06060606u);
    EXPECT_EQ(LevelWord(kSmcInitialState, 0, 72), 15000u);
    EXPECT_THAT(Ram(kSmcStateTable + kSmcInitialState + 4 + 76, 8),
                ElementsAre(0x03, 0x84, 0, 0, 0xFF, 0xFF, 0, 0));
    EXPECT_EQ(Ram(kSmcStateTable + kSmcInitialState + 4 + kSmcLevelSize, kSmcLevelSize),
              Ram(kSmcStateTable + kSmcInitialState + 4, kSmcLevelSize));
    // ACPI state: not on DC, MC set 1, engine and memory clock 0, VDDC of the ACPI level (950).
    EXPECT_EQ(Ram(kSmcStateTable + kSmcAcpiState, 1)[0], 0);
    EXPECT_EQ(LevelByte(kSmcAcpiState, 0, 1), 1);
    EXPECT_EQ(LevelWord(kSmcAcpiState, 0, 20), (0x02020202u & ~0x1FFu) | 4u);
    EXPECT_EQ(LevelWord(kSmcAcpiState, 0, 36), 0u);
    EXPECT_EQ(LevelWord(kSmcAcpiState, 0, 72), 0u);
    EXPECT_THAT(Ram(kSmcStateTable + kSmcAcpiState + 4 + 76, 4), ElementsAre(0x03, 0xB6, 1, 0));
    // The driver state starts as the initial state.
    EXPECT_EQ(Ram(kSmcStateTable + kSmcDriverState, kSmcStateSize),
              Ram(kSmcStateTable + kSmcInitialState, kSmcStateSize));
    // The MC register table: register 0xA28 is the one that differs between the ranges.
    EXPECT_THAT(Ram(kSmcMCRegisterTable, 8), ElementsAre(1, 0, 0, 0, 0x0A, 0x9B, 0x0A, 0x28));
    EXPECT_EQ(RamWord(kSmcMCRegisterTable + 68), 0x01000000u | 20000);       // boot low: range 0
    EXPECT_EQ(RamWord(kSmcMCRegisterTable + 68 + 64), 0x01000000u | 20000);  // first range
    EXPECT_EQ(RamWord(kSmcMCRegisterTable + 68 + 4 * 64), 0x01000000u | 20000);  // boot high

    // A change to the performance state: force low, halt, upload, resume, switch.
    ASSERT_EQ(ZYM_SetPowerState(Manager(), State(0), State(1)), 1u);
    EXPECT_THAT(Messages(), ElementsAre(93u, 65u, 21u, 16u, 17u, 32u));
    EXPECT_EQ(Ram(kSmcStateTable + kSmcDriverState, 1)[0], 1);
    struct Level {
        std::uint32_t engineClock;
        std::uint32_t memoryClock;
        std::uint8_t vddcIndex;
    };
    const Level levels[] = {{10000, 15000, 0}, {30000, 60000, 2}, {50000, 90000, 3}};
    for (std::uint32_t level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(LevelByte(kSmcDriverState, level, 0), 11 + level);
        EXPECT_EQ(LevelByte(kSmcDriverState, level, 1), 2 + level);
        EXPECT_EQ(LevelByte(kSmcDriverState, level, 2), level == 2 ? 1 : 0);
        EXPECT_EQ(LevelWord(kSmcDriverState, level, 36), levels[level].engineClock);
        EXPECT_EQ(LevelWord(kSmcDriverState, level, 72), levels[level].memoryClock);
        EXPECT_EQ(LevelByte(kSmcDriverState, level, 78), levels[level].vddcIndex);
    }
    // The new state's ranges in sets 2 to 4; the DRAM timing of each level was copied.
    EXPECT_EQ(RamWord(kSmcMCRegisterTable + 196 + 64), 0x01000000u | 70000);
    EXPECT_EQ(RamWord(kSmcMCRegisterTable + 196 + 128), 0x01000000u | 100000);
    EXPECT_EQ(GpuOn().Peek(Byte(0x9FE)), 90000u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x9FC)), 15000u);

    ASSERT_EQ(ZYM_DisableDynamicStateManagement(Manager(), State(1)), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x18F)) & 1u, 0u);
    StopAndExpectEveryBlockReturned();
    ExpectNoFailedChecks();
}

TEST(OrlinArithmetic, MemoryClockRatiosBurstTimesAndDllSpeeds)
{
    struct Ratio {
        std::uint32_t clock;
        std::uint32_t strobe;
        std::uint8_t ratio;
    };
    for (const Ratio& c :
         {Ratio{47500, 1, 15}, Ratio{47501, 1, 15}, Ratio{9999, 1, 0}, Ratio{12500, 1, 1},
          Ratio{39999, 0, 0}, Ratio{115000, 0, 15}, Ratio{45000, 0, 1}}) {
        EXPECT_EQ(ZylOrlin_GetMclkFrequencyRatio(c.clock, c.strobe), c.ratio) << c.clock;
    }
    // t = engine x 4 / (memory / 2) on GDDR5: 4 gives 0, 7 gives 3, 40 gives 18; a memory clock
    // below 2 gives no burst instead of a division by zero.
    EXPECT_EQ(ZylOrlin_CalculateBurstTime(1, 10000, 20000), 0u);
    EXPECT_EQ(ZylOrlin_CalculateBurstTime(1, 17500, 20000), 3u);
    EXPECT_EQ(ZylOrlin_CalculateBurstTime(1, 100000, 20000), 18u);
    EXPECT_EQ(ZylOrlin_CalculateBurstTime(0, 100000, 1), 0u);
    // v = 4 x clock / 1000 on GDDR5.
    EXPECT_EQ(ZylIlvar_GetDLLSpeed(1, 80000), 15);
    EXPECT_EQ(ZylIlvar_GetDLLSpeed(1, 10750), 1);   // 43
    EXPECT_EQ(ZylIlvar_GetDLLSpeed(0, 21500), 1);   // 43
    EXPECT_EQ(ZylIlvar_GetDLLSpeed(1, 10500), 0);   // 42, the top of the lowest range
    EXPECT_EQ(ZylIlvar_GetDLLSpeed(1, 67500), 14);  // 270
    for (const std::uint32_t code : {0u, 16u, 17u, 18u, 19u, 20u, 21u}) {
        EXPECT_NE(WM_DecodedReferenceDivider(code), 0u) << code;
    }
}

TEST_F(OrlinBackEnd, DllSpeedAboveTheListIsReported)
{
    EXPECT_EQ(ZylIlvar_GetDLLSpeed(1, 80250), 15);
    EXPECT_THAT(LogLines("Target MCLK greater than largest MCLK in DLLSpeed list!"), SizeIs(1));
    EXPECT_EQ(WM_DecodedReferenceDivider(3), 0u);
    EXPECT_THAT(LogLines("Invalid encoded Reference Divider"), SizeIs(1));
}

TEST_F(OrlinBackEnd, StartUpChoosesTheChipAndItsSettings)
{
    uint32_t variant = 0;
    ASSERT_EQ(Manager()->functions.getMaximumDisplays(Manager(), &variant), 1u);
    EXPECT_EQ(variant, 3u);
    const ZYM_StateTableRecord& data = *ZYM_StateTableRecordOf(Manager());
    EXPECT_EQ(data.jostra.smcRamLimit, 0x8000u);
    EXPECT_EQ(data.dllDefault, 1u);
    EXPECT_EQ(data.jostra.cgtsSmControl, 0x81944BC0u);
    EXPECT_EQ(data.jostra.upTrendCoefficients[0], 36u);
    EXPECT_EQ(data.jostra.upTrendCoefficients[14], 34u);
    EXPECT_EQ(data.jostra.bacoFlags, 1u << 24 | 1u << 16);
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 21)));
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 17)));
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 25)));
    EXPECT_EQ(Manager()->platformDescriptor.platformSetting1, 0x20000400u);
    // A VBlank of 400 us is too short for GDDR5 once the memory type is known.
    ASSERT_EQ(ZYM_SetupAsic(Manager()), 1u);
    Manager()->pKIVO->vblankTime = 400;
    uint32_t flag = 0;
    ASSERT_EQ(ZYM_CheckVBlankTime(Manager(), &flag), 1u);
    EXPECT_EQ(flag, 1u);
    StopAndExpectEveryBlockReturned();
}

TEST_F(OrlinBackEnd, AVoltageAboveTheTableFailsTheState)
{
    ASSERT_EQ(ZYM_SetupAsic(Manager()), 1u);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(Manager(), State(0)), 1u);
    ZYM_SmcVoltage voltage{};
    EXPECT_EQ(ZylOrlin_PopulateVoltageValue(
                  Manager(), &ZYM_StateTableRecordOf(Manager())->vddcTable, 1200, &voltage),
              2u);
    EXPECT_THAT(LogLines("Voltage is outside the supported range."), SizeIs(1));
}

// Without the MC firmware download the configuration key is not read and nothing is loaded.
class OrlinWithoutMCDownload : public OrlinBackEnd {
protected:
    QuilletBackEnd::Keys Keys() const override
    {
        return {{"WM_DisableMCDownLoadFeature", 1}, {"WM_DisableMCCfgProgramming", 1}};
    }
};

TEST_F(OrlinWithoutMCDownload, LoadsNoSequencerFirmware)
{
    EXPECT_EQ(ZYM_StateTableRecordOf(Manager())->mcProgrammingFlags,
              std::uint32_t{ZYM_MCDownloadDisabled});
    ASSERT_EQ(ZYM_SetupAsic(Manager()), 1u);
    EXPECT_EQ(firmwareLoaded->Requests(), 0u);
    EXPECT_EQ(GpuOn().Peek(Byte(0xA33)), 0u);
}

// The oldest chip (revision 1): no CGCG, the old CGTSSM default, variant 2, the 25079-byte SMC
// image, and four MC channel instances to wait for.
class OldestOrlin : public OrlinBackEnd {
protected:
    std::uint16_t DeviceId() const override { return kOrlinR1Id; }
};

TEST_F(OldestOrlin, TakesTheOldestChipsSettingsAndImage)
{
    std::uint32_t variant = 0;
    ASSERT_EQ(Manager()->functions.getMaximumDisplays(Manager(), &variant), 1u);
    EXPECT_EQ(variant, 2u);
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(0, 22)));
    EXPECT_EQ(ZYM_DpmRecordOf(Manager())->cgtsSmControl, 0x81944BC0u);
    ASSERT_EQ(ZYM_SetupAsic(Manager()), 1u);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(Manager(), State(0)), 1u);
    // The image's last byte (its filler: offset x 7 + image 3) and nothing after it.
    constexpr std::uint32_t kLength = 25079;
    EXPECT_THAT(Ram(0x100 + kLength - 1, 2),
                ElementsAre(static_cast<std::uint8_t>((kLength - 1) * 7 + 3), 0));
    // The channel selects (bits 10:8 of 0x828) were given back after each wait.
    EXPECT_EQ(GpuOn().Peek(Byte(0x828)), 0xFu);
}

// A sequencer that never acknowledges fails the enable instead of hanging or passing.
TEST_F(OrlinBackEnd, ASilentSequencerFailsTheEnable)
{
    sequencer->SetDeaf(true);
    ASSERT_EQ(ZYM_SetupAsic(Manager()), 1u);
    EXPECT_EQ(ZYM_EnableDynamicStateManagement(Manager(), State(0)), 2u);
}

// A display change sets the display level bits for one display and tells the running SMC; a
// state change registers a gen 2 request only when the new state wants gen 2 and the current
// one does not, and the slot withdraws it.
TEST_F(OrlinBackEnd, DisplayChangesAndPCIeRequestsFollowTheStates)
{
    RunSmc();
    GpuOn().Poke(Byte(0x1C5), 0xF0);
    ASSERT_EQ(ZYM_DisplayConfigurationChanged(Manager()), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x1C5)), 0xFCu);
    EXPECT_THAT(Messages(), ElementsAre(94u));

    ZYM_StateTableRecord& data = *ZYM_StateTableRecordOf(Manager());
    ZYM_PowerStatePair up{State(0), State(1)};
    ZYM_PowerStatePair down{State(1), State(0)};
    ASSERT_EQ(TF_ZylOrlin_RequestPCIeGen1AfterStateChange(Manager(), &up, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(data.pciePerformanceRequestRegistered, 0u);
    ASSERT_EQ(TF_ZylOrlin_RequestPCIeGen2BeforeStateChange(Manager(), &up, nullptr, nullptr, 1),
              1u);
    EXPECT_EQ(data.pciePerformanceRequestRegistered, 1u);
    ASSERT_EQ(Manager()->functions.enableVerificationBeforePerformanceRequest(Manager()), 1u);
    EXPECT_EQ(data.pciePerformanceRequestRegistered, 0u);
    ASSERT_EQ(TF_ZylOrlin_RequestPCIeGen2BeforeStateChange(Manager(), &down, nullptr, nullptr, 1),
              1u);
    EXPECT_EQ(data.pciePerformanceRequestRegistered, 0u);
}

}  // namespace
