// The shared Quillet-generation services on the simulated device: the reference clock, the
// SMC engine-clock words from the video BIOS dividers, activity thresholds and sample
// periods, the timing soft registers, event sources, QVX clocks around a state change,
// activity, minimum power and the clock-gating status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/jostra/jostra_clockgating.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_smc.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/powerstate/jostra_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using pravik::sim::SmcRamBytes;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// A register index, not an offset: it goes through Byte() before Poke or Peek.
constexpr std::uint32_t kReferenceSelect = 0x198;

class JostraValues : public JostraServices {
protected:
    void SetUp() override { StartJostra(BaseImage()); }
    // A failed assertion leaves Run but not the calling test, which goes on with its next line.
    void Run(ZYM_TaskFunction task, void* input = nullptr)
    {
        ASSERT_EQ(task(Manager(), input, nullptr, nullptr, 1), 1u);
    }
};

TEST_F(JostraValues, TheReferenceClockFollowsTheSelectBits)
{
    // Read before any select bit is poked, so the later expectations are relative to what the
    // video BIOS gives. Bit 9 alone quarters that clock; with bits 8 and 9 both set the answer is
    // 1000, so bit 8 takes precedence. Other tests set bit 8 to get this round number for their
    // arithmetic.
    const std::uint32_t firmware = WM_VantaCtrl_GetReferenceClock(Manager());
    EXPECT_EQ(ZylJostra_GetReferenceClock(Manager()), firmware);
    GpuOn().Poke(Byte(kReferenceSelect), 1u << 9);
    EXPECT_EQ(ZylJostra_GetReferenceClock(Manager()), firmware / 4);
    GpuOn().Poke(Byte(kReferenceSelect), 1u << 8 | 1u << 9);
    EXPECT_EQ(ZylJostra_GetReferenceClock(Manager()), 1000u);
}

// Command 60 answers reference divider 3 and post divider 2: fbdiv = 50000 x 4 x 2 x 16384 /
// 1000 = 0x640000.
class JostraSclk : public JostraServices {
protected:
    void SetUp() override
    {
        StartJostra(BaseImage().SetCommandTableSource(60, "MOVE ps[1], 0x00000203\nEND\n"));
    }
};

// Filling the saved registers with ones makes each replaced field visible. In 0xF82FFC3F bits 4 to
// 9 read 3, the reference divider, and bits 20 to 26 read 2, the post divider; the remaining bits
// are still ones. The spread-spectrum words come back exactly as saved.
TEST_F(JostraSclk, EngineClockWordsComeFromTheDividersAndTheSavedRegisters)
{
    for (const std::uint32_t index : ZYM_SavedClockRegisterIndices) {
        GpuOn().Poke(Byte(index), 0xFFFFFFFF);
    }
    // These two pokes follow the loop so that its ones cannot overwrite them. With 0x182 at zero,
    // the third control word shows just the feedback divider 0x640000 and bit 28.
    GpuOn().Poke(Byte(0x182), 0);
    GpuOn().Poke(Byte(kReferenceSelect), 1u << 8);
    // The clock words are built from the saved copies, so the save has to come after the pokes and
    // before the populate call.
    ASSERT_EQ(TF_ZYM_SaveClockRegisters(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    ZYM_SmcSclkValue value{};
    ASSERT_EQ(ZylIlvar_PopulateSCLKValue(Manager(), 50000, &value), 1u);
    EXPECT_EQ(value.vCG_SPLL_FUNC_CNTL, ZYM_ByteSwap32(0xF82FFC3F));
    EXPECT_EQ(value.vCG_SPLL_FUNC_CNTL_2, ZYM_ByteSwap32(0xFFFFFE02));
    EXPECT_EQ(value.vCG_SPLL_FUNC_CNTL_3, ZYM_ByteSwap32(0x10640000));
    EXPECT_EQ(value.vCG_SPLL_SPREAD_SPECTRUM, 0xFFFFFFFFu);
    EXPECT_EQ(value.vCG_SPLL_SPREAD_SPECTRUM_2, 0xFFFFFFFFu);
    EXPECT_EQ(value.sclk_value, ZYM_ByteSwap32(50000));
}

class JostraSclkWithoutDividers : public JostraServices {
protected:
    void SetUp() override { StartJostra(BaseImage().SetCommandTableSource(60, ".byte 0xFF\n")); }
};

// When command 60 gives no dividers, the populate call returns 2 and logs once instead of
// producing a result from unset dividers.
TEST_F(JostraSclkWithoutDividers, AFailedDividerQueryIsReported)
{
    ZYM_SmcSclkValue value{};
    EXPECT_EQ(ZylIlvar_PopulateSCLKValue(Manager(), 50000, &value), 2u);
    EXPECT_THAT(LogLines("Error retrieving Engine Clock dividers from VBIOS."), SizeIs(1));
}

TEST_F(JostraValues, ActivityThresholdsOfThreeLevelsAndTheirZeroDenominator)
{
    ZYM_DpmRecord& data = Private();
    data.activityHysteresis = 5;
    data.raisingLowPercent = 20;
    data.raisingMediumPercent = 20;
    data.loweringHighPercent = 20;
    data.loweringMediumPercent = 20;
    // The expected words fit percent x period / 200, with the raising threshold in the low half
    // and the lowering one in the high half. For the first level 36 x 1000 / 200 = 180; for the
    // second 16 gives 80 and 30 gives 150. The third level uses pbsp: 18 x 2000 / 200 = 180, and
    // its raising half is 1000, the value for 100 percent.
    data.bsp = 1000;
    data.pbsp = 2000;
    ZylJostraPowerState state{};
    state.magic = ZylJostra_Magic;
    state.low.engineClock = 10000;
    state.medium.engineClock = 20000;
    state.high.engineClock = 30000;
    std::array<std::uint32_t, 3> thresholds{};
    ASSERT_EQ(ZylJostra_PopulateActivityThresholds(Manager(), &state, thresholds.data()), 1u);
    // r0 36, l1 16, r1 30, l2 18.
    EXPECT_THAT(thresholds, ElementsAre(ZYM_ByteSwap32(180), ZYM_ByteSwap32(80u << 16 | 150),
                                        ZYM_ByteSwap32(180u << 16 | 1000)));

    // With all engine clocks zero the call returns 2 and leaves the array alone; the sevens would
    // show a partial write.
    ZylJostraPowerState idle{};
    thresholds = {7, 7, 7};
    EXPECT_EQ(ZylJostra_PopulateActivityThresholds(Manager(), &idle, thresholds.data()), 2u);
    EXPECT_THAT(thresholds, ElementsAre(7u, 7u, 7u));
}

// With a reference clock of 1000, an interval of 1000 becomes 1000 x 1000 / 100 = 10000 ticks,
// which fits 16 bits as it is. The high interval of 400000 becomes 4000000 ticks; dividing by 4
// three times gives 62500, the first result that fits, so the word carries 3 in its upper half.
TEST_F(JostraValues, SamplePeriodsGoToTheRegisterAndTheSmcLevels)
{
    GpuOn().Poke(Byte(kReferenceSelect), 1u << 8);
    Private().activitySamplingInterval = 1000;
    Private().highSamplingInterval = 400000;
    Run(TF_ZylJostra_ProgramSamplePeriod);
    EXPECT_EQ(GpuOn().Peek(Byte(0x1B4)), 10000u);
    std::array<std::uint32_t, 3> periods{};
    ZylJostra_PopulateSamplePeriods(Manager(), periods.data());
    EXPECT_THAT(periods, ElementsAre(ZYM_ByteSwap32(10000), ZYM_ByteSwap32(10000),
                                     ZYM_ByteSwap32(3u << 16 | 62500)));
}

// The table's voltage time 300 and back-bias time 20 with a reference clock of 1000.
TEST_F(JostraValues, TimingSoftRegistersFromTheResponseTimes)
{
    // Bit 8 fixes the reference clock at 1000, and the soft registers count in units of 16 ticks.
    // Thus 300 x 1000 / 100 / 16 = 187 and 20 x 1000 / 100 / 16 = 12, with remainders dropped. On
    // the same scale 9375 stands for a time of 15000 and 62500 for 100000.
    GpuOn().Poke(Byte(kReferenceSelect), 1u << 8);
    Private().softRegisterStart = 0x134;
    ASSERT_EQ(ZylJostra_ProgramTimingSoftRegisters(Manager()), 1u);
    EXPECT_EQ(Smc().Memory().Read(0x134 + 0x10), 187u);
    EXPECT_EQ(Smc().Memory().Read(0x134 + 0x0C), 12u);
    EXPECT_EQ(Smc().Memory().Read(0x134 + 0x2C), 9375u);
    EXPECT_EQ(Smc().Memory().Read(0x134 + 0x00), 62500u);
    EXPECT_EQ(Smc().Memory().Read(0x134 + 0x08), 0u);

    // From this start, offset 0x10 lands on 0x8000, which is the SMC RAM limit, and offset 0x2C
    // lies beyond it, so the call fails.
    Private().softRegisterStart = 0x7FF0;
    EXPECT_EQ(ZylJostra_ProgramTimingSoftRegisters(Manager()), 2u);
}

TEST_F(JostraValues, EventSourcesSelectTheThrottleMode)
{
    // Bit 2 set means thermal protection is off. Source 0 alone selects throttle mode 2, and
    // adding source 1 gives mode 4, so the mode depends on the whole set of enabled sources.
    GpuOn().Poke(Byte(0x18F), 1u << 2);
    ASSERT_EQ(ZylJostra_EnableDPMEventSource(Manager(), 0), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x1CB)) & 7, 2u);
    ASSERT_EQ(ZylJostra_EnableDPMEventSource(Manager(), 1), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x1CB)) & 7, 4u);
    // The table names no thermal controller, so thermal protection stays off.
    EXPECT_EQ(GpuOn().Peek(Byte(0x18F)) & (1u << 2), 1u << 2);
    // With this capability, bit 2 follows the set of sources: it clears while source 0 is still
    // enabled and is set again once the last source is disabled.
    ZYM_SetCap(Manager(), ZYM_CAP(0, 4));
    ASSERT_EQ(ZylJostra_DisableDPMEventSource(Manager(), 1), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x18F)) & (1u << 2), 0u);
    ASSERT_EQ(ZylJostra_DisableDPMEventSource(Manager(), 0), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x18F)) & (1u << 2), 1u << 2);
    // An unknown combination is logged but still returns 1, whereas source number 32 is refused
    // with 7.
    ASSERT_EQ(ZylJostra_EnableDPMEventSource(Manager(), 2), 1u);
    EXPECT_THAT(LogLines("Unknown throttling event sources."), SizeIs(1));
    EXPECT_EQ(ZylJostra_EnableDPMEventSource(Manager(), 32), 7u);
}

// Low and medium stay zero, since the QVX ordering is decided here by the high engine clock alone.
std::vector<std::uint8_t> StateWith(std::uint32_t highEngineClock, std::uint32_t vclk,
                                    std::uint32_t dclk)
{
    std::vector<std::uint8_t> bytes(sizeof(ZYM_PowerState) + sizeof(ZylJostraPowerState), 0);
    auto& state = *reinterpret_cast<ZylJostraPowerState*>(bytes.data() + sizeof(ZYM_PowerState));
    state.magic = ZylJostra_Magic;
    state.high.engineClock = highEngineClock;
    state.QvxClocks = {vclk, dclk};
    return bytes;
}

TEST_F(JostraValues, QvxClocksChangeBeforeALowerEngineClockAndAfterAHigherOne)
{
    ZYM_SetCap(Manager(), ZYM_CAP(1, 14));
    // The log lines serve as evidence of the clock calls, so the severity is raised and the debug
    // settings are initialized again before anything runs.
    GetRegistryStore(0)->WriteValue("WM_LogSeverityEnabled", 7);
    WM_InitializeDebugSettings(Manager()->pKIVO);
    const auto run = [this](ZYM_TaskFunction task, const std::vector<std::uint8_t>& current,
                            const std::vector<std::uint8_t>& next) {
        ZYM_PowerStatePair pair = {reinterpret_cast<const ZYM_PowerState*>(current.data()),
                                   reinterpret_cast<const ZYM_PowerState*>(next.data())};
        return task(Manager(), &pair, nullptr, nullptr, 1);
    };
    const std::vector<std::uint8_t> fast = StateWith(80000, 0, 0);
    const std::vector<std::uint8_t> video = StateWith(50000, 5400, 4000);
    EXPECT_EQ(run(TF_ZylJostra_SetQVXClocksBeforeSetEngClock, video, fast), 1u);
    EXPECT_EQ(run(TF_ZylJostra_SetQVXClocksAfterSetEngClock, video, fast), 1u);
    EXPECT_THAT(LogLines("KIVO_SetupQvxClocks"), IsEmpty());

    // Going from 80000 down to 50000, the change belongs to the step before the engine clock, so
    // the step after it must stay silent. The silent call runs first because the log accumulates:
    // a line from the other step would spoil the IsEmpty check.
    EXPECT_EQ(run(TF_ZylJostra_SetQVXClocksAfterSetEngClock, fast, video), 1u);
    EXPECT_THAT(LogLines("KIVO_SetupQvxClocks"), IsEmpty());
    EXPECT_EQ(run(TF_ZylJostra_SetQVXClocksBeforeSetEngClock, fast, video), 1u);
    EXPECT_THAT(LogLines("KIVO_SetupQvxClocks - VClkFreq = 5400 DClkFreq = 4000"), SizeIs(1));
    EXPECT_THAT(LogLines("SetQVXClocksBeforeSetEngClock: Curr->SCLK=80000, VCLK=0, DCLK=0  "
                         "New->SCLK=50000, VCLK=5400, DCLK=4000"),
                SizeIs(1));
    // The same clocks again: nothing to change.
    EXPECT_EQ(run(TF_ZylJostra_SetQVXClocksBeforeSetEngClock, video, video), 1u);
    // Still the one line from the earlier change, not a new one.
    EXPECT_THAT(LogLines("KIVO_SetupQvxClocks"), SizeIs(1));
}

TEST_F(JostraValues, ActivityNeedsAValidSampleAndAPeriod)
{
    std::uint32_t percent = 0;
    // Bit 16 marks a valid sample and is clear here, so the call returns 2, yet it still stores 50
    // as a fallback percentage.
    GpuOn().Poke(Byte(0x19A), 25);
    EXPECT_EQ(ZylJostra_GetCurrentActivity(Manager(), &percent), 2u);
    EXPECT_EQ(percent, 50u);
    GpuOn().Poke(Byte(0x19A), 1u << 16 | 25);
    // A zero period yields 0 percent with success rather than a division by zero.
    GpuOn().Poke(Byte(0x1B4), 0);
    EXPECT_EQ(ZylJostra_GetCurrentActivity(Manager(), &percent), 1u);
    EXPECT_EQ(percent, 0u);
    // Just the low 16 bits are the period: 25 x 200 / 100 = 50. Had the 7 above them counted, the
    // result would round down to 0.
    GpuOn().Poke(Byte(0x1B4), 7u << 16 | 100);
    EXPECT_EQ(ZylJostra_GetCurrentActivity(Manager(), &percent), 1u);
    EXPECT_EQ(percent, 50u);
}

// Entering clears bit 7 of 0x191 and succeeds without an answer from the SMC. Leaving sets the bit
// again only after 0x52 is answered, so a failed exit keeps the minimum-power setting and can be
// retried.
TEST_F(JostraValues, LeavingMinimumPowerGivesUpWhenTheSmcNeverAnswers)
{
    ZYM_SetCap(Manager(), ZYM_CAP(0, 22));
    GpuOn().Poke(Byte(0x191), 1u << 7);
    ASSERT_EQ(ZylJostra_EnterMinimumPower(Manager()), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x191)) & (1u << 7), 0u);
    EXPECT_EQ(GpuOn().Peek(kJostraSmc.message) & 0xFF, 0x51u);
    // The SMC does not run, so nothing answers 0x52.
    EXPECT_EQ(ZylJostra_ExitMinimumPower(Manager()), 2u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x191)) & (1u << 7), 0u);

    RunSmc();
    EXPECT_EQ(ZylJostra_ExitMinimumPower(Manager()), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x191)) & (1u << 7), 1u << 7);
    // The log also holds messages sent while the SMC was halted, hence 0x52 twice: the unanswered
    // try and the successful one.
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{0x51, 0x52, 0x52}));
}

TEST_F(JostraValues, ClockGatingStatusReadsAndClearsItsBits)
{
    GpuOn().Poke(Byte(0x5CF), 1u << 30 | 1u << 28 | 1u << 10 | 1u);
    GpuOn().Poke(Byte(0x5CB), 1u << 28 | 1u << 27 | 0xAB00);
    // Code 3 in bits 29 to 31 is reported as level 2, one less than the code, while the 5 in bits
    // 26 to 28 is reported unchanged. The 0xAB comes from bits 8 to 15 of 0x5CB.
    GpuOn().Poke(Byte(0x5C9), 3u << 29 | 5u << 26);
    std::array<std::uint32_t, 8> status{};
    ASSERT_EQ(ZylJostra_GetClockGatingStatus(Manager(), status.data()), 1u);
    EXPECT_THAT(status, ElementsAre(1u, 5u, 1u, 2u, 1u, 1u, 0xABu, 1u));
    // Reading has side effects: bits 30, 28 and 10 of 0x5CF and bit 28 of 0x5CB are gone, while
    // bit 0, bit 27 and the 0xAB field remain. A second read therefore needs its bits poked again.
    EXPECT_EQ(GpuOn().Peek(Byte(0x5CF)), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x5CB)), 1u << 27 | 0xAB00);

    // Codes outside 1 to 4 give level 0 and hide bit 28.
    GpuOn().Poke(Byte(0x5CF), 1u << 28);
    GpuOn().Poke(Byte(0x5C9), 6u << 29);
    ASSERT_EQ(ZylJostra_GetClockGatingStatus(Manager(), status.data()), 1u);
    EXPECT_EQ(status[2], 0u);
    EXPECT_EQ(status[3], 0u);

    ASSERT_EQ(ZylJostra_SetClockGatingLevel(Manager(), 0x5A), 1u);
    EXPECT_EQ(ZylJostra_GetClockGatingLevel(Manager()), 0x5Au);
    ASSERT_EQ(ZylJostra_SetClockGatingOverride(Manager(), 3), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x5CB)) & (1u << 29), 1u << 29);
}

TEST_F(JostraValues, MultimediaClockTablesRunOnlyWithMultimediaGating)
{
    ZYM_SetCap(Manager(), ZYM_CAP(0, 23));
    // The tables must be constructed before the gating calls that run them.
    ASSERT_EQ(ZYM_ConstructMMClockTables(Manager(), ZylOrlin_Masters.mmClockTables), 1u);
    ASSERT_EQ(ZylJostra_SetMMClockGating(Manager(), 1, 0), 1u);
    ASSERT_EQ(ZylJostra_SetMMClockGating(Manager(), 6, 0), 1u);
    // Passing 0 sets a block's bit in 0x18F and passing 1 clears it. Gating block 1 takes 0x3000
    // to 0x2000, so block 1 owns bit 12 and block 6 owns bit 13. Block 9 succeeds as well.
    EXPECT_EQ(GpuOn().Peek(Byte(0x18F)) & 0x3000, 0x3000u);
    ASSERT_EQ(ZylJostra_SetMMClockGating(Manager(), 1, 1), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x18F)) & 0x3000, 0x2000u);
    EXPECT_EQ(ZylJostra_SetMMClockGating(Manager(), 9, 1), 1u);
}

TEST_F(JostraValues, ProfileRegisterIsRestoredFromTheSelectedCopy)
{
    GpuOn().Poke(Byte(0x19E), 0x11);
    GpuOn().Poke(Byte(0x1A0), 0x22);
    // The 2 in bits 6 and 7 selects the copy in 0x1A0. Restoring therefore writes 0x22 and not the
    // saved 0x11, then clears the selection and keeps bit 0.
    GpuOn().Poke(Byte(0x18F), 2u << 6 | 1u);
    Run(TF_ZylJostra_SaveProfileRegister);
    EXPECT_EQ(Private().savedProfileRegister, 0x11u);
    Run(TF_ZylJostra_RestoreProfileRegister);
    EXPECT_EQ(GpuOn().Peek(Byte(0x19E)), 0x22u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x18F)), 1u);
}

}  // namespace
