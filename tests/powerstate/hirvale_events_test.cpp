// The Hirvale back end's host events on a simulated device with the test Hirvale SMC: the
// throttling event sources in the SMC's space, the alert inputs of 0x185, the interrupt slots by
// the thermal controller's type and their registrations, the SMC's throttling messages, the
// vertical-blank check, the display configuration and the display gap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/hirvale/hirvale_events.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "tests/powerstate/hirvale_manager_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Bit 2 reads 1 while thermal protection is off. Bit 8 serves only as a neighbour that an update
// of bit 2 must preserve.
constexpr std::uint32_t kHirvaleEventsGeneralPm = 0xC0200000;
// The tests use three fields of this register: bits 2:0 select the event source, bit 25 is the
// alert polarity and bit 26 the alert interrupt's configuration.
constexpr std::uint32_t kThermalControl = 0xC0300004;
constexpr std::uint32_t kAlertInputs = 0x185;

// The manager must be running before its event slots are filled, and slots that depend on a
// capability or on the controller type are chosen at that moment. A test that changes such an
// input calls ZylHirvale_FillEventSlots again before it uses them.
class HirvaleEvents : public HirvaleSmcManager {
protected:
    void SetUp() override
    {
        StartHirvale(BaseImage());
        ZylHirvale_FillEventSlots(Manager());
    }
    void TearDown() override
    {
        // The override is set without naming a manager, so it is not tied to this test's instance.
        // Clearing it keeps one test's display count out of the next.
        KIVO_ClearDisplayConfigOverride();
        HirvaleSmcManager::TearDown();
    }
    WM_Result RunTask(WM_Result (*task)(ZYM_HwMgr*, void*, void*, void*, WM_Result))
    {
        return task(Manager(), nullptr, nullptr, nullptr, WM_Result_OK);
    }
};

// The steps run in sequence on one manager, so the expected fields describe the registers after
// this step and those before it.
struct SourceStep {
    bool add;
    std::uint32_t source;
    std::uint32_t sourceField;  // 0xC0300004 bits 2:0
    std::uint32_t protectionOff;
};

// Sources 0 and 1 alone and together select event sources 2, 1 and 4; none or an unknown mix
// turns thermal protection off. The thermal-protection capability keeps it on otherwise.
TEST_F(HirvaleEvents, TheActiveSourcesSelectTheThrottlingEventSource)
{
    ZYM_SetCap(Manager(), ZYM_CAP(0, 4));
    // Starting with every bit outside the field set and the field itself clear lets one comparison
    // show that only bits 2:0 change.
    SetSmc(kThermalControl, 0xFFFFFFF8);
    SetSmc(kHirvaleEventsGeneralPm, 0x4);
    // The active sources form a mask with bit 1 << source. The steps take it through 1, 3, 3, 2, 0
    // and 4, and the field through 2, 4, 4, 1, 1 and 1. Adding source 1 twice is not counted, so
    // one removal drops it. The empty mask and the unknown mask 4 leave the field at its last
    // value and only turn protection off.
    const SourceStep steps[] = {{true, 0, 2, 0},  {true, 1, 4, 0},  {true, 1, 4, 0},
                                {false, 0, 1, 0}, {false, 1, 1, 1}, {true, 2, 1, 1}};
    for (const SourceStep& step : steps) {
        // The toggle makes bit 8 alternate between 1 and 0, so both a set and a cleared neighbour
        // must survive the call.
        SetSmc(kHirvaleEventsGeneralPm,
               Smc(kHirvaleEventsGeneralPm) ^ 0x100);  // a neighbour that must stay
        const std::uint32_t neighbour = Smc(kHirvaleEventsGeneralPm) & 0x100;
        ASSERT_EQ(step.add ? Manager()->functions.addDPMEventSource(Manager(), step.source)
                           : Manager()->functions.removeDPMEventSource(Manager(), step.source),
                  1u);
        EXPECT_EQ(Smc(kThermalControl), 0xFFFFFFF8u | step.sourceField) << step.source;
        EXPECT_EQ(SmcField(kHirvaleEventsGeneralPm, 2, 1), step.protectionOff) << step.source;
        EXPECT_EQ(Smc(kHirvaleEventsGeneralPm) & 0x100, neighbour);
    }
    EXPECT_EQ(data.activeThrottleSources, 0x4u);
    // The last step logs this once; the empty mask of the step before it turns protection off
    // without a message.
    EXPECT_THAT(LogLines("Unknown throttling event sources."), SizeIs(1));
    // Source numbers become bit positions, so 31 is the highest that fits a 32-bit mask; 32 is
    // refused with 7.
    EXPECT_EQ(Manager()->functions.addDPMEventSource(Manager(), 32), 7u);

    // The lists' thermal source; without the capability protection stays off.
    ZYM_ClearCap(Manager(), ZYM_CAP(0, 4));
    // Removing source 2 empties the mask, so the enable task's source stands alone and selects
    // field value 2, as source 0 did above.
    ASSERT_EQ(Manager()->functions.removeDPMEventSource(Manager(), 2), 1u);
    ASSERT_EQ(RunTask(TF_ZylHirvale_EnableThermalEventSource), 1u);
    EXPECT_EQ(SmcField(kThermalControl, 0, 7), 2u);
    EXPECT_EQ(SmcField(kHirvaleEventsGeneralPm, 2, 1), 1u);
    ASSERT_EQ(RunTask(TF_ZylHirvale_DisableThermalEventSource), 1u);
    EXPECT_EQ(data.activeThrottleSources, 0u);
}

// The three results are answers, not success codes: 1 means active and 0 inactive.
struct AlertCase {
    std::uint32_t inputs;    // 0x185
    std::uint32_t polarity;  // 0xC0300004 bit 25
    bool thermalCapability;  // 1:26
    WM_Result gpioAlert;
    WM_Result thermalAlert;
    WM_Result dc;
};

class HirvaleAlertInputs : public HirvaleEvents, public testing::WithParamInterface<AlertCase> {};

// SetUp has already filled the slots without capability 0:24, so they are filled again once it is
// set; otherwise the hardware DC slot would keep answering 0.
TEST_P(HirvaleAlertInputs, ReadTheirBitsOf0x185)
{
    ZYM_SetCap(Manager(), ZYM_CAP(0, 24));
    ZylHirvale_FillEventSlots(Manager());
    SetReg(kAlertInputs, GetParam().inputs);
    SetSmc(kThermalControl, GetParam().polarity << 25);
    // This capability is set after the slots are filled, so it can take effect only through a
    // check made when the alert is read.
    if (GetParam().thermalCapability) {
        ZYM_SetCap(Manager(), ZYM_CAP(1, 26));
    }
    EXPECT_EQ(Manager()->functions.isGPIOAlertActive(Manager()), GetParam().gpioAlert);
    EXPECT_EQ(Manager()->functions.isThermalAlertActive(Manager()), GetParam().thermalAlert);
    EXPECT_EQ(Manager()->functions.isHardwareDCActive(Manager()), GetParam().dc);
}

// The GPIO alert is active when bit 19 equals the polarity bit: 0 with 0 and 1 with 1 answer 1,
// mixed pairs answer 0. The thermal and DC inputs are active low, so both answer 1 while bits 17
// and 5 are clear and 0 when both are set. In the third case the thermal answer is 0 because the
// capability is missing.
INSTANTIATE_TEST_SUITE_P(Inputs, HirvaleAlertInputs,
                         testing::Values(AlertCase{0, 0, true, 1, 1, 1},
                                         AlertCase{1u << 19, 0, true, 0, 1, 1},
                                         AlertCase{1u << 19, 1, false, 1, 0, 1},
                                         AlertCase{(1u << 17) | (1u << 5), 1, true, 0, 0, 0},
                                         AlertCase{0xFFFFFFFF, 1, true, 1, 0, 0}));

// An input word of 0 would mean DC if the capability were set. The throttling function is not in
// its slot either, so it is called directly: 1 sends nothing, 0 sends 0x17, and a refusal comes
// back as 2.
TEST_F(HirvaleEvents, WithoutTheAcDcCapabilityTheHardwareIsNeverOnDc)
{
    SetReg(kAlertInputs, 0);
    EXPECT_EQ(Manager()->functions.isHardwareDCActive(Manager()), 0u);
    EXPECT_NE(Manager()->functions.setHardwareDCThrottling, ZylHirvale_SetHardwareDCThrottling);
    EXPECT_EQ(ZylHirvale_SetHardwareDCThrottling(Manager(), 1), 1u);
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(ZylHirvale_SetHardwareDCThrottling(Manager(), 0), 1u);
    smc->SetScript(0x17, Refused());
    EXPECT_EQ(ZylHirvale_SetHardwareDCThrottling(Manager(), 0), 2u);
    EXPECT_THAT(Messages(), ElementsAre(0x17, 0x17));
}

TEST_F(HirvaleEvents, WithoutTheFpsCapabilityFpsIsLeftAlone)
{
    GetRegistryStore(0)->WriteValue("WM_FPSFeatureForceOn", 1);
    Manager()->fpsState = 0;
    EXPECT_EQ(Manager()->functions.setFPSFeature(Manager()), 1u);
    EXPECT_EQ(Manager()->functions.clearFPSFeature(Manager()), 1u);
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(Manager()->fpsState, 0u);
}

struct FpsStep {
    const char* name;
    std::uint32_t activity;  // into the word of this index + 1, 0: none
    std::uint32_t displays;
    std::uint32_t battery;
    std::uint32_t forced;
    std::vector<std::uint32_t> messages;
    std::uint32_t state;
};

// FPS runs with one display on battery and no multimedia activity, or when forced; the SMC is
// told only of a change.
TEST_F(HirvaleEvents, FpsFollowsTheDisplaysBatteryAndActivityAndIsToldOnlyOfAChange)
{
    // Each step starts from the state the last one left, which is why "two displays" sends
    // nothing: "activity" has already switched FPS off with 0x15E. The forced steps stay on
    // despite activity, mains power and zero or two displays.
    const FpsStep steps[] = {
        {"on", 0, 1, 1, 0, {0x15D}, 1},       {"still on", 0, 1, 1, 0, {}, 1},
        {"activity", 2, 1, 1, 0, {0x15E}, 0}, {"two displays", 0, 2, 1, 0, {}, 0},
        {"no display", 0, 0, 1, 0, {}, 0},    {"mains", 0, 1, 0, 0, {}, 0},
        {"forced", 1, 2, 0, 1, {0x15D}, 1},   {"forced again", 3, 0, 0, 1, {}, 1},
    };
    ZYM_SetCap(Manager(), ZYM_CAP(3, 15));
    Manager()->fpsState = 0;
    for (const FpsStep& step : steps) {
        SCOPED_TRACE(step.name);
        for (std::uint32_t i = 0; i < 3; ++i) {
            Manager()->fpsBlockingActivity[i] = step.activity == i + 1 ? 1 : 0;
        }
        KIVO_SetDisplayConfigOverride(step.displays, 0, 0);
        data.isBatteryState = step.battery;
        GetRegistryStore(0)->WriteValue("WM_FPSFeatureForceOn", step.forced);
        const std::size_t before = Messages().size();
        EXPECT_EQ(Manager()->functions.setFPSFeature(Manager()), 1u);
        // Both iterators must come from the same vector, so the messages are held in a local
        // before this step's tail is cut off.
        const std::vector<std::uint32_t> all = Messages();
        EXPECT_EQ(std::vector<std::uint32_t>(all.begin() + static_cast<std::ptrdiff_t>(before),
                                             all.end()),
                  step.messages);
        EXPECT_EQ(Manager()->fpsState, step.state);
    }
}

// Switching off works here without capability 3:15. The first call sends 0x15E and sets the state
// to 0, which makes the second call silent.
TEST_F(HirvaleEvents, ClearingFpsSwitchesItOffOnceAndAnswersTheSmcsReplyByte)
{
    Manager()->fpsState = 1;
    EXPECT_EQ(Manager()->functions.clearFPSFeature(Manager()), 1u);
    EXPECT_EQ(Manager()->functions.clearFPSFeature(Manager()), 1u);
    EXPECT_THAT(Messages(), ElementsAre(0x15E));
    EXPECT_EQ(Manager()->fpsState, 0u);

    ZYM_SetCap(Manager(), ZYM_CAP(3, 15));
    GetRegistryStore(0)->WriteValue("WM_FPSFeatureForceOn", 1);
    smc->SetScript(0x15D, Refused());
    // A refusal is passed on as its reply byte, 0xFF, and not as the result 2 that the throttling
    // function gives. The state still moves to 1.
    EXPECT_EQ(Manager()->functions.setFPSFeature(Manager()), 0xFFu);
    EXPECT_EQ(Manager()->fpsState, 1u);
}

struct ControllerCase {
    std::uint8_t type;
    bool internal;
    bool regulatorHot;
};

class HirvaleThermalInterruptSlots : public HirvaleEvents,
                                     public testing::WithParamInterface<ControllerCase> {};

TEST_P(HirvaleThermalInterruptSlots, FollowTheControllerType)
{
    // Taken before the type is set, so that an unchanged slot can later be recognised as one the
    // type gives no function of its own.
    const auto defaultRegister = Manager()->functions.registerInternalThermalInterrupt;
    Manager()->thermalController.type = GetParam().type;
    ZYM_SetCap(Manager(), ZYM_CAP(1, 26));
    ZylHirvale_FillEventSlots(Manager());
    EXPECT_EQ(Manager()->functions.registerInternalThermalInterrupt ==
                  ZylHirvale_RegisterInternalThermalInterrupt,
              GetParam().internal);
    if (Manager()->functions.registerInternalThermalInterrupt == defaultRegister) {
        return;
    }
    const ZYM_InterruptCallback callback{nullptr, nullptr};
    EXPECT_EQ(Manager()->functions.registerInternalThermalInterrupt(Manager(), &callback), 1u);
    EXPECT_EQ(Manager()->functions.unregisterInternalThermalInterrupt(Manager()), 1u);
    EXPECT_EQ(Messages(), GetParam().regulatorHot ? std::vector<std::uint32_t>{0x16}
                                                  : std::vector<std::uint32_t>{});
    // For the internal types the failed unregistration shows only in the log; the call itself
    // still answers 1.
    EXPECT_THAT(LogLines("Failed to unregister high thermal interrupt!"),
                SizeIs(GetParam().internal ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Types, HirvaleThermalInterruptSlots,
                         testing::Values(ControllerCase{0x12, true, false},
                                         ControllerCase{0x8D, true, false},
                                         ControllerCase{0x11, false, true},
                                         ControllerCase{0, false, false}));

void CountCall(void* context)
{
    ++*static_cast<int*>(context);
}

// The alert's configuration bit 26 of 0xC0300004 must match its strap, bit 25 of 0xC0300080.
TEST_F(HirvaleEvents, TheGpioAlertInterruptNeedsItsConfigurationToMatchTheStrap)
{
    int calls = 0;
    // Bit 26 is now 1 while the strap is still 0. Registering answers 1 even so, but the callback
    // is not run and the host gets no request.
    SetSmc(kThermalControl, 1u << 26);
    EXPECT_EQ(Manager()->functions.registerGPIOAlertInterrupt(Manager(), CountCall, &calls), 1u);
    EXPECT_EQ(Manager()->functions.unregisterGPIOAlertInterrupt(Manager()), 1u);
    EXPECT_EQ(calls, 0);
    SetSmc(0xC0300080, 1u << 25);
    EXPECT_EQ(Manager()->functions.registerGPIOAlertInterrupt(Manager(), CountCall, &calls), 1u);
    EXPECT_EQ(calls, 1);
    // 4278190158 is 0xFF00004E. A single line shows that only the second attempt, made with the
    // strap set, reached the host.
    EXPECT_THAT(LogLines("KIVO_RegisterInterrupt - requested for source = 4278190158"), SizeIs(1));
    EXPECT_EQ(data.gpioAlertInterrupt.hwMgr, Manager());
    EXPECT_EQ(data.gpioAlertInterrupt.clientContext, &calls);
}

// The AC/DC pin's source, 0x80000000 | 1 << pin, after message 0x149.
TEST_F(HirvaleEvents, TheGpioInterruptIsTheAcDcPins)
{
    int calls = 0;
    // The source is computed from the pin: 1 << 4 is 0x10, and with bit 31 set that gives
    // 0x80000010, or 2147483664.
    data.acDcGpioPin = 4;
    EXPECT_EQ(Manager()->functions.registerGPIOInterrupt(Manager(), CountCall, &calls), 1u);
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(Messages(), ElementsAre(0x149));
    EXPECT_THAT(LogLines("KIVO_RegisterInterruptWithPolarity - requested for source = 2147483664"),
                SizeIs(1));
    EXPECT_EQ(data.gpioInterrupt.clientCallback, CountCall);
    Manager()->functions.unregisterGPIOInterrupt(Manager());
    EXPECT_THAT(LogLines("KIVO_UnregisterInterrupt"), testing::Not(IsEmpty()));
}

TEST_F(HirvaleEvents, TheSmcToHostInterruptAnswersOneEitherWay)
{
    int calls = 0;
    EXPECT_EQ(Manager()->functions.registerSmcToHostInterrupt(Manager(), CountCall, &calls), 1u);
    EXPECT_EQ(data.smcToHostInterrupt.context, &calls);
    EXPECT_EQ(Manager()->functions.unregisterSmcToHostInterrupt(Manager()), 1u);
    EXPECT_THAT(LogLines("Failed to unregister smc to host interrupt!"), SizeIs(1));
    EXPECT_EQ(calls, 0);
}

// The limit is 450 and is itself long enough: 449 is too short, 450 is not. Without GDDR5 even 100
// passes.
TEST_F(HirvaleEvents, AShortVerticalBlankMattersOnlyWithGddr5)
{
    for (const auto& [gddr5, vblank, tooShort] :
         {std::tuple{1u, 449u, 1u}, std::tuple{1u, 450u, 0u}, std::tuple{0u, 100u, 0u}}) {
        data.memoryIsGddr5 = gddr5;
        Manager()->pKIVO->vblankTime = vblank;
        // The 7 is neither possible answer, so the function must write its output in both cases.
        std::uint32_t out = 7;
        ASSERT_EQ(Manager()->functions.checkVBlankTime(Manager(), &out), 1u);
        EXPECT_EQ(out, tooShort) << vblank;
    }
    std::uint32_t displays = 0;
    ASSERT_EQ(Manager()->functions.getMaximumDisplays(Manager(), &displays), 1u);
    EXPECT_EQ(displays, 12u);
}

TEST_F(HirvaleEvents, TheDisplayConfigurationChangesAcrossThreeDisplaysOrANewCrtc)
{
    KIVO_Context* host = Manager()->pKIVO;
    // With the saved values equal to the host's, only the display count can cause a change until
    // the divisor is flipped below.
    data.savedCrtcIndex = host->crtcIndex;
    data.savedScanlineDivisor = host->scanlineDivisor;
    KIVO_SetDisplayConfigOverride(2, 0, 0);
    EXPECT_EQ(Manager()->functions.isDisplayConfigurationChanged(Manager()), 0u);
    // The query itself stores the new count, so the next one compares against it. Going from 2 to
    // 3 is a change, while 3 to 5 stays on the same side of three.
    EXPECT_EQ(data.activeDisplayCount, 2u);
    KIVO_SetDisplayConfigOverride(3, 0, 0);
    EXPECT_EQ(Manager()->functions.isDisplayConfigurationChanged(Manager()), 1u);
    KIVO_SetDisplayConfigOverride(5, 0, 0);
    EXPECT_EQ(Manager()->functions.isDisplayConfigurationChanged(Manager()), 0u);
    EXPECT_EQ(data.activeDisplayCount, 5u);
    host->scanlineDivisor ^= 1;
    EXPECT_EQ(Manager()->functions.isDisplayConfigurationChanged(Manager()), 1u);
}

// The time before the blank is the frame less the vertical blank less 200 us, and never below 0:
// 16666 - 500 - 200 = 15966 us, or 27 * 15966 ticks. The timeout is the rest of the frame, 16666 -
// 15966 = 700. A blank of 20000 exceeds the frame, so the ticks are 0 and the timeout is the whole
// 16666.
struct GapCase {
    std::uint32_t displays;
    std::uint32_t vblank;
    std::uint32_t gapBits;
    std::uint32_t ticks;  // 0xC0200230
    std::uint32_t timeout;
    std::uint32_t message;
};

class HirvaleDisplayGap : public HirvaleEvents, public testing::WithParamInterface<GapCase> {};

// 60 Hz: a frame of 16666 us; the time before the blank at the 27 MHz reference clock.
TEST_P(HirvaleDisplayGap, ProgramsTheTimeBeforeTheBlank)
{
    KIVO_SetDisplayConfigOverride(GetParam().displays, 0, 0);
    Manager()->pKIVO->vblankTime = GetParam().vblank;
    // Bit 0 starts set so that clearing the gap bits is visible, and bit 24 must survive the
    // update.
    SetSmc(0xC0200060, 0x01000001);
    ASSERT_EQ(RunTask(TF_ZylHirvale_ProgramDisplayGap), 1u);
    EXPECT_EQ(Smc(0xC0200060), 0x01000000u | GetParam().gapBits);
    EXPECT_EQ(Smc(0xC0200230), GetParam().ticks);
    EXPECT_EQ(Smc(std::uint32_t{HirvaleImage_SoftRegisters} + HirvaleSoft_PreVblankGap), 100u);
    EXPECT_EQ(Smc(std::uint32_t{HirvaleImage_SoftRegisters} + HirvaleSoft_VblankTimeout),
              GetParam().timeout);
    EXPECT_THAT(Messages(), ElementsAre(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Displays, HirvaleDisplayGap,
                         testing::Values(GapCase{1, 500, 0, 27 * 15966, 700, 0x5E},
                                         GapCase{0, 500, 3, 27 * 15966, 700, 0x5D},
                                         GapCase{2, 20000, 0, 0, 16666, 0x5E}));

}  // namespace
