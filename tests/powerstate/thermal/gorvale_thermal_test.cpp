// The Gorvale internal thermal controller (type 16) on the simulated device with a test-only
// Gorvale SMC: chosen for the power-state table's controller, its 9-bit temperature, the
// interrupt range and masks, fan percent and tachometer speed at the Gorvale XCLK, the default
// fan mode, and the SMC fan table of the start table with its fall-back to the hardware.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/smc_mailbox.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/zym_modules.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"
#include "pravik/powerstate/gorvale/gorvale_thermal.h"
#include "pravik/powerstate/jostra/tamsel_thermal.h"
#include "tests/powerstate/gorvale_fixture.h"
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

// The table's fan curve with the type-16 controller started over the Gorvale record (in place
// of the dummy back end's); 100 % at duty 255, the SMC running.
class GorvaleThermal : public GorvaleSmcManager {
protected:
    void SetUp() override
    {
        StartGorvale(BaseImage(
            pravik::sim::WattmodeTableBytes(FanCurveTable(WM_ThermalController_Gorvale))));
        ZYM_DestroyTable(Manager(), &Manager()->startThermalControllerTable);
        ZYM_DestroyTable(Manager(), &Manager()->setTemperatureRangeTable);
        ASSERT_EQ(Gorvale_Thermal_InitializeThermalController(Manager()), 1u);
        SetReg(0x1D6, 0xFF);
        Manager()->thermalController.fanControlCycleDelay = 100000;
        Manager()->thermalController.tMax = 9500;
        RunSmc();
    }
    WM_Result Dispatch(ZYM_RuntimeTable& table, std::int32_t minimum, std::int32_t maximum)
    {
        WM_TemperatureRange range{minimum, maximum};
        return ZYM_DispatchTable(Manager(), &table, &range, nullptr);
    }
    FanRegisters Fan()
    {
        return {[this](std::uint32_t value) { SetReg(0x1C5, value); },
                [this](std::uint32_t value) { SetReg(0x1C1, value); },
                [this](std::uint32_t value) { SetReg(0x1D6, value); },
                [this] { return Field(0x1D5, 0, 0xFF); }};
    }
    std::uint32_t Field(std::uint32_t index, std::uint32_t shift, std::uint32_t mask)
    {
        return Reg(index) >> shift & mask;
    }
};

TEST_F(GorvaleThermal, TypeSixteenSelectsTheGorvaleController)
{
    EXPECT_EQ(ZYM_GetModules()->thermalDrivers.gorvale,
              Gorvale_Thermal_InitializeThermalController);
    EXPECT_EQ(ZYM_GetModules()->thermalDrivers.gorvaleInternal, &Gorvale_InternalThermalController);
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 30)));
}

TEST_F(GorvaleThermal, TemperatureIsBits9To17InWholeDegrees)
{
    ExpectNineBitTemperatures(Manager(), Fan());
}

TEST_F(GorvaleThermal, TheRangeIsClampedIntoTheInterruptLimitsAndItsMirror)
{
    SetReg(0x1C2, 0xF << 24);
    ASSERT_EQ(Dispatch(Manager()->setTemperatureRangeTable, -5000, 300000), 1u);
    EXPECT_EQ(Reg(0x1C2), 0x0C00FF00u);  // interrupts unmasked, bits 26-27 kept
    EXPECT_EQ(Field(0x1C0, 14, 0xFF), 255u);
    ASSERT_EQ(Dispatch(Manager()->setTemperatureRangeTable, 40500, 90999), 1u);
    EXPECT_EQ(Field(0x1C2, 8, 0xFFFF), 40u << 8 | 90u);
    EXPECT_THAT(Messages(), ElementsAre(0x16, 0x16));

    const std::uint32_t before = Reg(0x1C2);
    WM_TemperatureRange inverted{60000, 50000};
    EXPECT_EQ(Gorvale_Thermal_SetTemperatureRange(Manager(), &inverted), 7u);
    EXPECT_THAT(LogLines("Minimum temperature is higher than maximum temperature."), SizeIs(1));
    EXPECT_EQ(Reg(0x1C2), before);
    ASSERT_EQ(Manager()->functions.stopThermalController(Manager()), 1u);
    EXPECT_EQ(Field(0x1C2, 24, 0xF), 0xFu);
}

TEST_F(GorvaleThermal, TheStartTableLoadsTheFanTableAndHandsTheFanToTheSmc)
{
    SetReg(0x1C4, 0xAB << 20);
    SetReg(0x1D7, 0x3u << 11 | 0x20);
    ASSERT_EQ(Dispatch(Manager()->startThermalControllerTable, 0, 90000), 1u);
    // Refresh period 2700 x 100000 / 1600 = 168750.
    EXPECT_THAT(SmcRamBytes(*smc, kGorvaleFanTable, ZYM_SmcFanTableSize),
                ElementsAreArray(std::vector<std::uint8_t>{
                    0, 0, 0, 30, 0, 60, 0, 95, 0, 41, 0,    68,   0,    51,   0, 1,   0,    3,
                    0, 1, 0, 5,  0, 0,  0, 0,  0, 0,  0x00, 0x02, 0x93, 0x2E, 0, 255, 0xAB, 0}));
    EXPECT_THAT(Messages(), ElementsAre(0x16, GorvaleSmc_Halt, GorvaleSmc_ResumeRequest,
                                        GorvaleSmc_Resume, 0x5B));
    EXPECT_EQ(Field(0x1D7, 11, 7), 1u);
    EXPECT_EQ(Field(0x1D7, 25, 0x7F), 40u);

    // Reset: static mode again and the SMC takes the fan; the default mode was saved once.
    ASSERT_EQ(Manager()->functions.resetFanSpeedToDefault(Manager()), 1u);
    EXPECT_EQ(Messages().back(), 0x5Bu);
    ZYM_ClearCap(Manager(), ZYM_CAP(1, 30));
    ASSERT_EQ(Manager()->functions.resetFanSpeedToDefault(Manager()), 1u);
    EXPECT_EQ(Reg(0x1D7) & 0x38FFu, 0x3u << 11 | 0x20);
}

TEST_F(GorvaleThermal, WithoutAFanTableTheFanStaysWithTheHardware)
{
    data.fanTableStart = 0;
    ASSERT_EQ(Dispatch(Manager()->startThermalControllerTable, 0, 90000), 1u);
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 30)));
    EXPECT_THAT(LogLines("Fan table is missing from the firmware. Using hardware fan control."),
                SizeIs(1));
    // Halted for the upload and resumed in every case, but not given the fan.
    EXPECT_THAT(Messages(),
                ElementsAre(0x16, GorvaleSmc_Halt, GorvaleSmc_ResumeRequest, GorvaleSmc_Resume));
}

// The SMC let go of the fan before each setting in range, the one without a 100 % duty too.
TEST_F(GorvaleThermal, FanPercentRoundsHalfUpBothWays)
{
    ExpectFanPercentRoundsHalfUp(Manager(), Fan());
    EXPECT_THAT(Messages(), ElementsAre(0x5C, 0x5C, 0x5C, 0x5C));
    EXPECT_THAT(LogLines("Cannot set more than 100% duty cycle."), SizeIs(1));
    EXPECT_EQ(Field(0x1D7, 11, 7), 1u);
}

TEST_F(GorvaleThermal, TachometerSpeedsUseTheXclk)
{
    ZYM_ThermalController& fan = Manager()->thermalController;
    fan.tachPulsesPerRevolution = 2;
    fan.fanMinRPM = 1000;
    fan.fanMaxRPM = 5000;
    SetReg(0x1DD, 8100);
    std::uint32_t rpm = 0;
    ASSERT_EQ(Manager()->functions.getFanSpeedRPM(Manager(), &rpm), 1u);
    EXPECT_EQ(rpm, 200000u);

    SetReg(0x1DC, 0x5);
    ASSERT_EQ(Manager()->functions.setFanSpeedRPM(Manager(), 3000), 1u);
    EXPECT_EQ(Reg(0x1DC), 540000u | 0x5);
    EXPECT_EQ(Field(0x1D7, 11, 7), 5u);
    for (const std::uint32_t outside : {999u, 5001u}) {
        EXPECT_EQ(Manager()->functions.setFanSpeedRPM(Manager(), outside), 3u);
    }
    EXPECT_THAT(Messages(), ElementsAre(0x5C));
    SetReg(0x1DD, 0);
    EXPECT_EQ(Manager()->functions.getFanSpeedRPM(Manager(), &rpm), 2u);

    // Without tachometer: no RPM, and the information says so.
    fan.tachPulsesPerRevolution = 0;
    EXPECT_EQ(Manager()->functions.getFanSpeedRPM(Manager(), &rpm), 3u);
    EXPECT_EQ(Manager()->functions.setFanSpeedRPM(Manager(), 3000), 3u);
    ZYM_FanSpeedInfo info{};
    ASSERT_EQ(Manager()->functions.getFanSpeedInfo(Manager(), &info), 1u);
    EXPECT_EQ(info.maxPercent, 100u);
    EXPECT_EQ(info.supportsPercentWrite, 1u);
    EXPECT_EQ(info.maxRPM, 0u);
    EXPECT_EQ(info.supportsRPMRead, 0u);
}

TEST_F(GorvaleThermal, ABoardWithoutFanAnswersThreeOrNothingDone)
{
    ExpectNoFanAnswers(Manager());
    EXPECT_THAT(Messages(), IsEmpty());
}

}  // namespace
