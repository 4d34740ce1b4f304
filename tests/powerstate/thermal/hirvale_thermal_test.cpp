// The Hirvale internal thermal controller (type 18) on the simulated device with the test
// Hirvale SMC, every register in the SMC's space: chosen for the power-state table's
// controller, the 9-bit temperature, the interrupt range and masks with their messages, fan
// percent and tachometer speed at the Hirvale xclk, the fan modes, and the SMC fan table of the
// start table with its fall-backs to the hardware.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pravik/platform/sim/blocks/smc_mailbox.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/zym_modules.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "pravik/powerstate/hirvale/hirvale_thermal.h"
#include "pravik/powerstate/jostra/tamsel_thermal.h"
#include "tests/powerstate/hirvale_manager_fixture.h"
#include "tests/powerstate/jostra_fixture.h"
#include "tests/powerstate/thermal/fan_slot_checks.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using pravik::sim::SmcRamBytes;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::SizeIs;

// Addresses in the SMC's register space, reached through SetSmc, Smc and SmcField. The alarm
// register holds the low limit in bits 16-23, the high limit in bits 8-15 and the interrupt masks
// in bits 24-25; the mirror repeats the high limit from bit 14 up.
constexpr std::uint32_t kAlarm = 0xC030000C;
constexpr std::uint32_t kHighMirror = 0xC0300004;
constexpr std::uint32_t kCurrentDuty = 0xC0300008;
constexpr std::uint32_t kStaticDuty = 0xC0300064;
constexpr std::uint32_t kDuty100 = 0xC0300068;
constexpr std::uint32_t kFanMode = 0xC030006C;
constexpr std::uint32_t kTachometer = 0xC0300070;
constexpr std::uint32_t kTachometerPeriod = 0xC0300074;
// Message numbers as Messages() records them. A range change sends the disable before the enable,
// and the tests compare the whole sequence, so the order counts as well as the numbers.
constexpr std::uint32_t kEnableAlert = 0x10A;
constexpr std::uint32_t kDisableAlert = 0x133;
constexpr std::uint32_t kStartFanControl = 0x5B;
constexpr std::uint32_t kStopFanControl = 0x5C;

// The table's fan curve with the type-18 controller started over the Hirvale record; 100 % at
// duty 255.
class HirvaleThermal : public HirvaleSmcManager {
protected:
    // Start-up has already built the two runtime tables, so they are destroyed before the
    // initializer under test constructs its own in the same places.
    void SetUp() override
    {
        StartHirvale(BaseImage(
            pravik::sim::WattmodeTableBytes(FanCurveTable(WM_ThermalController_Hirvale))));
        ZYM_DestroyTable(Manager(), &Manager()->startThermalControllerTable);
        ZYM_DestroyTable(Manager(), &Manager()->setTemperatureRangeTable);
        ASSERT_EQ(Hirvale_Thermal_InitializeThermalController(Manager()), 1u);
        // The expected fan table depends on these three values: duty 255 scales the slopes and the
        // minimum duty, the cycle delay gives the refresh period, and tMax 9500, in hundredths of
        // a degree, becomes the 95 after the points 30 and 60.
        SetSmc(kDuty100, 0xFF);
        Manager()->thermalController.fanControlCycleDelay = 100000;
        Manager()->thermalController.tMax = 9500;
    }
    // Both tables take the same input, a temperature range in thousandths of a degree. It lives on
    // this stack frame, which is enough because the dispatch finishes before the return.
    WM_Result Dispatch(ZYM_RuntimeTable& table, std::int32_t minimum, std::int32_t maximum)
    {
        WM_TemperatureRange range{minimum, maximum};
        return ZYM_DispatchTable(Manager(), &table, &range, nullptr);
    }
    // Binds the shared fan checks to this chip's registers by position: raw temperature, current
    // duty, 100 % duty, then a read of the static duty. Swapping two of the writers would still
    // compile. The lambdas hold the fixture's pointer, so the result must not outlive the test.
    FanRegisters Fan()
    {
        return {[this](std::uint32_t value) { SetSmc(0xC0300014, value); },
                [this](std::uint32_t value) { SetSmc(kCurrentDuty, value); },
                [this](std::uint32_t value) { SetSmc(kDuty100, value); },
                [this] { return SmcField(kStaticDuty, 0, 0xFF); }};
    }
    // A nonzero pulse count is what makes the controller treat the board as having a tachometer;
    // the two limits bound what setFanSpeedRPM accepts.
    void SetTachometer(std::uint32_t minimum, std::uint32_t maximum)
    {
        ZYM_ThermalController& fan = Manager()->thermalController;
        fan.tachPulsesPerRevolution = 2;
        fan.fanMinRPM = minimum;
        fan.fanMaxRPM = maximum;
    }
};

TEST_F(HirvaleThermal, TypeEighteenSelectsTheHirvaleController)
{
    EXPECT_EQ(ZYM_GetModules()->thermalDrivers.hirvale,
              Hirvale_Thermal_InitializeThermalController);
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 30)));
    // 1 is the value while the mode register still holds the fan's own mode; stopping the
    // controller brings it back to 1 after a manual setting.
    EXPECT_EQ(Manager()->fanControlSave.defaultMode, 1u);
}

TEST_F(HirvaleThermal, TemperatureIsBits9To17InWholeDegrees)
{
    ExpectNineBitTemperatures(Manager(), Fan());
}

TEST_F(HirvaleThermal, TheRangeIsClampedIntoTheInterruptLimitsAndItsMirror)
{
    // All four bits start set, so the result shows both that bits 24-25 are cleared to unmask the
    // interrupts and that the neighbouring bits 26-27 are left alone.
    SetSmc(kAlarm, 0xFu << 24);
    // In whole degrees this asks for -5 to 300, which is clamped to 0 and 255: 0 << 16 | 255 << 8
    // gives the 0xFF00 below.
    ASSERT_EQ(Dispatch(Manager()->setTemperatureRangeTable, -5000, 300000), 1u);
    EXPECT_EQ(Smc(kAlarm), 0x0C00FF00u);  // interrupts unmasked, bits 26-27 kept
    EXPECT_EQ(SmcField(kHighMirror, 14, 0xFF), 255u);
    // Fractions of a degree are cut off, not rounded: 40500 becomes 40 and 90999 becomes 90.
    ASSERT_EQ(Dispatch(Manager()->setTemperatureRangeTable, 40500, 90999), 1u);
    EXPECT_EQ(SmcField(kAlarm, 8, 0xFFFF), 40u << 8 | 90u);
    EXPECT_EQ(SmcField(kHighMirror, 14, 0xFF), 90u);
    EXPECT_THAT(Messages(), ElementsAre(kDisableAlert, kEnableAlert, kDisableAlert, kEnableAlert));

    const std::uint32_t alarm = Smc(kAlarm);
    const std::uint32_t mirror = Smc(kHighMirror);
    WM_TemperatureRange inverted{60000, 50000};
    EXPECT_EQ(Hirvale_Thermal_SetTemperatureRange(Manager(), &inverted), 7u);
    // Here the minimum is below the maximum as given, yet the range is refused: the low limit is
    // raised to 0 while the maximum stays at -1 degree, so the comparison has to follow the
    // clamping.
    WM_TemperatureRange belowZero{-9000, -1000};
    EXPECT_EQ(Hirvale_Thermal_SetTemperatureRange(Manager(), &belowZero), 7u);
    EXPECT_THAT(LogLines("Minimum temperature is higher than maximum temperature."), SizeIs(2));
    // A refused range must leave the former limits working, in the alarm register and in its
    // mirror alike.
    EXPECT_EQ(Smc(kAlarm), alarm);
    EXPECT_EQ(Smc(kHighMirror), mirror);
}

// A refused alert message fails its task; stopping warns, still returns the fan to its own mode
// and answers the refusal.
TEST_F(HirvaleThermal, AlertMessagesAnswerTheSmcAndStoppingWarnsOnARefusal)
{
    smc->SetScript(kEnableAlert, Refused());
    EXPECT_EQ(Dispatch(Manager()->setTemperatureRangeTable, 0, 90000), 2u);
    // Mode 3 in bits 11-13 and 0x20 in the low byte stand for the fan's own setting. The percent
    // call replaces them with static mode and saves them, which gives the stop something to
    // restore.
    SetSmc(kFanMode, 0x3u << 11 | 0x20);
    ASSERT_EQ(Manager()->functions.setFanSpeedPercent(Manager(), 40), 1u);
    smc->SetScript(kDisableAlert, Refused());
    EXPECT_EQ(Manager()->functions.stopThermalController(Manager()), 2u);
    EXPECT_THAT(LogLines("Failed to disable thermal alerts!"), SizeIs(1));
    // The interrupts are masked again even though the SMC refused the message.
    EXPECT_EQ(SmcField(kAlarm, 24, 0x3), 0x3u);
    // The mask 0x38FF covers bits 11-13 and the low byte, the two fields that are saved and
    // restored.
    EXPECT_EQ(Smc(kFanMode) & 0x38FFu, 0x3u << 11 | 0x20);
    EXPECT_EQ(Manager()->fanControlSave.defaultMode, 1u);
}

TEST_F(HirvaleThermal, TheStartTableLoadsTheFanTableAndHandsTheFanToTheSmcWithoutAHalt)
{
    // This field, from bit 20 up, is copied into the fan table, where it shows as the 0xAB next to
    // the end.
    SetSmc(0xC0300010, 0xABu << 20);
    SetSmc(kFanMode, 0x3u << 11 | 0x20);
    // The register takes the pulse count less one in its low three bits: 4 pulses give 3, so
    // 0xFFFFFFF8 becomes 0xFFFFFFFB and the upper bits stay as they were.
    Manager()->thermalController.tachPulsesPerRevolution = 4;
    SetSmc(kTachometer, 0xFFFFFFF8u);
    ASSERT_EQ(Dispatch(Manager()->startThermalControllerTable, 0, 90000), 1u);
    // Refresh period 2700 x 100000 / 1600 = 168750.
    EXPECT_THAT(SmcRamBytes(*smc, HirvaleImage_FanTable, ZYM_SmcFanTableSize),
                ElementsAreArray(std::vector<std::uint8_t>{
                    0, 0, 0, 30, 0, 60, 0, 95, 0, 41, 0,    68,   0,    51,   0, 1,   0,    3,
                    0, 1, 0, 5,  0, 0,  0, 0,  0, 0,  0x00, 0x02, 0x93, 0x2E, 0, 255, 0xAB, 0}));
    EXPECT_THAT(Messages(), ElementsAre(kEnableAlert, kStartFanControl));
    EXPECT_EQ(SmcField(kFanMode, 11, 7), 1u);
    EXPECT_EQ(SmcField(kFanMode, 25, 0x7F), 40u);
    EXPECT_EQ(Smc(kTachometer), 0xFFFFFFFBu);

    // Reset: static mode again and the SMC takes the fan; the default mode was saved once.
    ASSERT_EQ(Manager()->functions.resetFanSpeedToDefault(Manager()), 1u);
    EXPECT_EQ(Messages().back(), kStartFanControl);
    // Without the capability the reset no longer hands the fan to the SMC but writes the saved
    // mode back. Mode 3 with 0x20 returns, which shows that the earlier switches to static mode
    // did not overwrite the saved value.
    ZYM_ClearCap(Manager(), ZYM_CAP(1, 30));
    ASSERT_EQ(Manager()->functions.resetFanSpeedToDefault(Manager()), 1u);
    EXPECT_EQ(Smc(kFanMode) & 0x38FFu, 0x3u << 11 | 0x20);
}

// One way for the fan table upload to fail. The full duty is a separate member because it lives in
// a register, while apply changes the driver's data in memory.
struct FanTableFault {
    const char* name;
    std::function<void(ZylHirvalePrivateData&, ZYM_ThermalController&)> apply;
    std::uint32_t duty100;
    const char* warning;
};

class HirvaleFanTableFault : public HirvaleThermal,
                             public testing::WithParamInterface<FanTableFault> {};

// Each leaves the fan to the hardware: the start table still succeeds, nothing reaches the fan
// table and the SMC is not given the fan.
TEST_P(HirvaleFanTableFault, LeavesTheFanToTheHardware)
{
    // The fault goes in after SetUp has initialized the controller and before the dispatch, since
    // the start table reads these values when it runs.
    GetParam().apply(data, Manager()->thermalController);
    SetSmc(kDuty100, GetParam().duty100);
    ASSERT_EQ(Dispatch(Manager()->startThermalControllerTable, 0, 90000), 1u);
    // Clearing the capability makes the fall-back last: later resets also go to the hardware
    // instead of the SMC.
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 30)));
    EXPECT_THAT(LogLines(GetParam().warning), SizeIs(1));
    EXPECT_THAT(Messages(), ElementsAre(kEnableAlert));
    EXPECT_EQ(Smc(HirvaleImage_FanTable), 0u);
}

// Each slope is divided by the difference of two temperature points, so equal points would divide
// by zero and falling ones give a negative slope. The table takes 36 bytes, so a RAM end 32 bytes
// past its start is 4 short, and the load is refused before the first word is written.
INSTANTIATE_TEST_SUITE_P(
    Faults, HirvaleFanTableFault,
    testing::Values(
        FanTableFault{"NoTable", [](auto& d, auto&) { d.fanTableStart = 0; }, 0xFF,
                      "Fan table is missing from the firmware. Using hardware fan control."},
        FanTableFault{"NoFullDuty", [](auto&, auto&) {}, 0,
                      "Could not determine 100% PWM settings. Using hardware fan control."},
        FanTableFault{"FlatFirstSlope", [](auto&, auto& fan) { fan.tMed = fan.tMin; }, 0xFF,
                      "The fan table's temperatures do not rise. Using hardware fan control."},
        FanTableFault{"FallingSecondSlope", [](auto&, auto& fan) { fan.tHigh = fan.tMed - 1; },
                      0xFF,
                      "The fan table's temperatures do not rise. Using hardware fan control."},
        FanTableFault{"PastTheRam", [](auto& d, auto&) { d.sramEnd = HirvaleImage_FanTable + 32; },
                      0xFF, "Failed to load fan table to the SMC."}),
    [](const auto& test) { return std::string(test.param.name); });

// The SMC let go of the fan before each setting in range, the one without a 100 % duty too.
TEST_F(HirvaleThermal, FanPercentRoundsHalfUpBothWays)
{
    ExpectFanPercentRoundsHalfUp(Manager(), Fan());
    EXPECT_THAT(Messages(),
                ElementsAre(kStopFanControl, kStopFanControl, kStopFanControl, kStopFanControl));
    EXPECT_THAT(LogLines("Cannot set more than 100% duty cycle."), SizeIs(1));
    EXPECT_EQ(SmcField(kFanMode, 11, 7), 1u);
}

// Two registers decide the clock: bit 1 of the first divides 2700 by four, giving 675, and bit 8
// of the second selects 1000 whatever the first says.
struct XclkCase {
    std::uint32_t divide;  // 0xC05001A0
    std::uint32_t fixed;   // 0xC05001A4
    std::uint32_t xclk;
};

class HirvaleXclk : public HirvaleThermal, public testing::WithParamInterface<XclkCase> {};

// rpm = xclk x 600000 / period; a target of 3000 RPM is xclk x 600000 / 24000, times 8, beside
// the edge count.
TEST_P(HirvaleXclk, TachometerSpeedsUseIt)
{
    SetSmc(0xC05001A0, GetParam().divide);
    SetSmc(0xC05001A4, GetParam().fixed);
    EXPECT_EQ(ZylHirvale_GetXclk(Manager()), GetParam().xclk);
    SetTachometer(1000, 5000);
    SetSmc(kTachometerPeriod, 8100);
    std::uint32_t rpm = 0;
    ASSERT_EQ(Manager()->functions.getFanSpeedRPM(Manager(), &rpm), 1u);
    // For 2700 this is 1620000000 / 8100 = 200000; the product still fits in 32 bits.
    EXPECT_EQ(rpm, GetParam().xclk * 600000 / 8100);
    SetSmc(kTachometer, 0x5);
    ASSERT_EQ(Manager()->functions.setFanSpeedRPM(Manager(), 3000), 1u);
    // For 2700 the period is 67500. Multiplying by 8 moves it above the low three bits, where the
    // edge count 5 written before must survive.
    EXPECT_EQ(Smc(kTachometer), (GetParam().xclk * 600000 / 24000) * 8 | 0x5);
    EXPECT_EQ(SmcField(kFanMode, 11, 7), 5u);
}

// The third pair sets all bits except the two that matter and must still give 2700, so the other
// bits are shown to be ignored. The last sets both and shows that the fixed clock wins.
INSTANTIATE_TEST_SUITE_P(Clocks, HirvaleXclk,
                         testing::Values(XclkCase{0, 0, 2700}, XclkCase{0x2, 0, 675},
                                         XclkCase{0xFFFFFFFD, 0xFFFFFEFF, 2700},
                                         XclkCase{0x2, 0x100, 1000}));

TEST_F(HirvaleThermal, RpmOutsideTheTableOrWithoutTachometerIsRefused)
{
    // With a minimum of 0 the range check alone would let 0 RPM through, but the speed is a
    // divisor in the period, so it has to be refused separately.
    SetTachometer(0, 5000);
    for (const std::uint32_t outside : {0u, 5001u}) {
        EXPECT_EQ(Manager()->functions.setFanSpeedRPM(Manager(), outside), 3u) << outside;
    }
    SetTachometer(1000, 5000);
    EXPECT_EQ(Manager()->functions.setFanSpeedRPM(Manager(), 999), 3u);
    // The refusals come before the SMC is told to let go of the fan, so a bad request does not
    // disturb automatic control.
    EXPECT_THAT(Messages(), IsEmpty());
    std::uint32_t rpm = 0;
    // A period of 0 would be a division by zero; it is answered with 2, unlike the 3 for a board
    // without tachometer.
    SetSmc(kTachometerPeriod, 0);
    EXPECT_EQ(Manager()->functions.getFanSpeedRPM(Manager(), &rpm), 2u);

    // Without tachometer: no RPM, and the information says so.
    Manager()->thermalController.tachPulsesPerRevolution = 0;
    EXPECT_EQ(Manager()->functions.getFanSpeedRPM(Manager(), &rpm), 3u);
    EXPECT_EQ(Manager()->functions.setFanSpeedRPM(Manager(), 3000), 3u);
    ZYM_FanSpeedInfo info{};
    // A stale value, so that the 0 expected below proves the call writes the field and does not
    // merely leave it.
    info.maxRPM = 7;
    ASSERT_EQ(Manager()->functions.getFanSpeedInfo(Manager(), &info), 1u);
    EXPECT_EQ(info.maxPercent, 100u);
    EXPECT_EQ(info.supportsPercentRead, 1u);
    EXPECT_EQ(info.supportsPercentWrite, 1u);
    EXPECT_EQ(info.minRPM, 0u);
    EXPECT_EQ(info.maxRPM, 0u);
    EXPECT_EQ(info.supportsRPMRead, 0u);
    EXPECT_EQ(info.supportsRPMWrite, 0u);
    SetTachometer(1000, 5000);
    ASSERT_EQ(Manager()->functions.getFanSpeedInfo(Manager(), &info), 1u);
    EXPECT_EQ(info.maxRPM, 5000u);
    EXPECT_EQ(info.supportsRPMWrite, 1u);
}

TEST_F(HirvaleThermal, ABoardWithoutFanAnswersThreeOrNothingDone)
{
    // A pattern that a write to the mode register would be likely to disturb; it must read back
    // whole after the shared checks.
    SetSmc(kFanMode, 0x12345678);
    ExpectNoFanAnswers(Manager());
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(Smc(kFanMode), 0x12345678u);
}

}  // namespace
