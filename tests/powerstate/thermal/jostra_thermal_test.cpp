// The internal thermal controllers of the Pindle, Jostra and Tamsel generations on the
// simulated device: temperatures by register format, the alarm range, fan percent and RPM
// with the automatic setting saved and restored, and the Tamsel fan curve the SMC gets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/jostra/jostra_smc.h"
#include "pravik/powerstate/jostra/jostra_thermal.h"
#include "pravik/powerstate/jostra/tamsel_thermal.h"
#include "tests/powerstate/jostra_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using pravik::sim::SmcRamBytes;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::SizeIs;

// The controller's tables replace the dummy thermal setup's.
class InternalThermal : public JostraServices {
protected:
    // No controller is chosen here: tests first set the registers and limits that an initializer
    // may read, then call Use.
    void SetUp() override { StartJostra(BaseImage()); }
    // May be called again in one test to change generation, because it first destroys the tables
    // the previous call built. A failed assertion in here ends only this helper, not the test that
    // called it.
    void Use(ZYM_ModuleInitialize initialize)
    {
        ZYM_DestroyTable(Manager(), &Manager()->startThermalControllerTable);
        ZYM_DestroyTable(Manager(), &Manager()->setTemperatureRangeTable);
        ASSERT_EQ(initialize(Manager()), 1u);
    }
    WM_Result Range(std::int32_t minimum, std::int32_t maximum)
    {
        WM_TemperatureRange range{minimum, maximum};
        return ZYM_DispatchTable(Manager(), &Manager()->setTemperatureRangeTable, &range, nullptr);
    }
    // The driver returns signed thousandths of a degree through an unsigned variable, so the cast
    // brings negative readings back. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    std::int32_t Temperature()
    {
        std::uint32_t temperature = 0;
        EXPECT_EQ(Manager()->functions.getTemperature(Manager(), &temperature), 1u);
        return static_cast<std::int32_t>(temperature);
    }
};

TEST_F(InternalThermal, TemperaturesByRegisterFormat)
{
    Use(Jostra_Thermal_Initialize);
    // Readings are in half degrees with a 9-bit sign: 0x0B4 is 180, so 90000, and 0x1FF is -1, so
    // -500. 0x200 lies beyond the 9 bits and is answered with the cap of 255 half degrees, 127500.
    const struct {
        std::uint32_t raw;
        std::int32_t expected;
    } jostra[] = {{0x0B4, 90000}, {0x1FF, -500}, {0x001, 500}, {0x200, 127500}};
    for (const auto& c : jostra) {
        // The reading starts at bit 16; the ones below it must not leak into the result.
        GpuOn().Poke(Byte(0x1D0), c.raw << 16 | 0xFFFF);
        EXPECT_EQ(Temperature(), c.expected) << c.raw;
    }
    // Only the 0x200 reading warns; the negative one is not mistaken for an overflow.
    EXPECT_THAT(LogLines("Too High Temperature Reading!"), SizeIs(1));

    // Pindle counts whole degrees in 9 signed bits: 0x1FE is -2, so -2000. The function is called
    // directly, without switching the controller.
    GpuOn().Poke(Byte(0x1FD), 0x1FE);
    std::uint32_t pindle = 0;
    EXPECT_EQ(Pindle_Thermal_GetTemperature(Manager(), &pindle), 1u);
    EXPECT_EQ(static_cast<std::int32_t>(pindle), -2000);

    // Tamsel revisions 20 to 39: half the reading plus the offset of 0x1CB bits 13:5.
    Manager()->hwRevision = 20;
    Use(Tamsel_Thermal_Initialize);
    // 100 / 2 + 10 = 60 degrees.
    GpuOn().Poke(Byte(0x1D8), 100);
    GpuOn().Poke(Byte(0x1CB), 10u << 5);
    EXPECT_EQ(Temperature(), 60000);
    // Bit 13 is the sign of the 9-bit offset: the field reads 256, which stands for 256 - 512 =
    // -256, and 50 - 256 gives -206 degrees.
    GpuOn().Poke(Byte(0x1CB), 1u << 13);
    EXPECT_EQ(Temperature(), (50 + 256 - 512) * 1000);
}

TEST_F(InternalThermal, TheAlarmRangeIsClampedAndChecked)
{
    Use(Jostra_Thermal_Initialize);
    RunSmc();
    // Both mask bits start set; the exact comparison below shows them cleared, with the low limit
    // clamped to 0 and the high one to 255.
    GpuOn().Poke(Byte(0x1CD), 3u << 24);
    ASSERT_EQ(Range(-5000, 300000), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x1CD)), 255u << 8);
    // The high limit is written a second time, from bit 14 of another register, and must agree
    // with the alarm register.
    EXPECT_EQ(GpuOn().Peek(Byte(0x1CB)), 255u << 14);
    EXPECT_EQ(Messages(), std::vector<std::uint32_t>{22});
    ASSERT_EQ(Range(40000, 90000), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x1CD)), 40u << 16 | 90u << 8);
    EXPECT_EQ(Range(90000, 40000), 7u);
    EXPECT_THAT(LogLines("Minimum temperature is higher than maximum temperature."), SizeIs(1));

    // Pindle keeps the same layout for the limits in a different register, but its copy of the
    // high limit starts at bit 12 instead of 14.
    Use(Pindle_Thermal_Initialize);
    ASSERT_EQ(Range(10000, 80000), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x1FE)), 10u << 16 | 80u << 8);
    EXPECT_EQ(GpuOn().Peek(Byte(0x1FC)), 80u << 12);
}

TEST_F(InternalThermal, FanPercentSavesAndRestoresTheAutomaticSetting)
{
    // Set before Use, because the initializer works out the default percentage from it: 64 x 100 /
    // 255 = 25.
    GpuOn().Poke(Byte(0x1DC), 0x40FF);  // 100 % = 255, automatic duty 64
    GpuOn().Poke(Byte(0x1DD), 3u << 11 | 0x22);
    Use(Jostra_Thermal_Initialize);
    EXPECT_EQ(Manager()->defaultFanPercent, 25u);
    ASSERT_EQ(Manager()->functions.setFanSpeedPercent(Manager(), 50), 1u);
    // 50 x 255 / 100 is 127.5, rounded up to 128.
    EXPECT_EQ(GpuOn().Peek(Byte(0x1DB)) & 0xFF, 128u);
    // Static mode also clears the 0x22 in the low byte, so both fields have to be saved for the
    // reset below to bring them back.
    EXPECT_EQ(GpuOn().Peek(Byte(0x1DD)), 1u << 11);
    EXPECT_EQ(Manager()->functions.setFanSpeedPercent(Manager(), 101), 7u);
    EXPECT_THAT(LogLines("Cannot set more than 100% duty cycle."), SizeIs(1));

    // The percentage is read from the duty the fan is running at, kept from bit 9 here, not from
    // the static setting: 128 x 100 / 255 gives 50.
    GpuOn().Poke(Byte(0x1CC), 128u << 9);
    std::uint32_t percent = 0;
    ASSERT_EQ(Manager()->functions.getFanSpeedPercent(Manager(), &percent), 1u);
    EXPECT_EQ(percent, 50u);

    ASSERT_EQ(Manager()->functions.resetFanSpeedToDefault(Manager()), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x1DD)), 3u << 11 | 0x22);

    // The flag is looked at on each call, so it takes effect without initializing again. The two
    // functions answer a missing fan differently, with 3 and 14.
    Manager()->thermalController.noFan = 1;
    EXPECT_EQ(Manager()->functions.getFanSpeedPercent(Manager(), &percent), 3u);
    ZYM_FanSpeedInfo info{};
    EXPECT_EQ(Manager()->functions.getFanSpeedInfo(Manager(), &info), 14u);
}

// Reference clock 1000 (0x198 bit 8): 1000 x 600000 / 3000000 = 200 RPM.
TEST_F(InternalThermal, FanSpeedByTachometerWithinTheTableRange)
{
    GpuOn().Poke(Byte(0x198), 1u << 8);
    Manager()->thermalController.tachPulsesPerRevolution = 2;
    Manager()->thermalController.fanMinRPM = 100;
    Manager()->thermalController.fanMaxRPM = 3000;
    Use(Jostra_Thermal_Initialize);
    // Called directly instead of through the start table, as this test needs no range and no SMC.
    // It stores the pulse count less one in the low three bits: 2 pulses give 1.
    ASSERT_EQ(TF_Jostra_Thermal_InitializeFanControl(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x1E2)) & 7, 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x1DD)) >> 25, 40u);

    std::uint32_t rpm = 0;
    // The period register still reads 0 here, which must give an error and not a division by zero.
    EXPECT_EQ(Manager()->functions.getFanSpeedRPM(Manager(), &rpm), 2u);
    GpuOn().Poke(Byte(0x1E3), 3000000);
    ASSERT_EQ(Manager()->functions.getFanSpeedRPM(Manager(), &rpm), 1u);
    EXPECT_EQ(rpm, 200u);

    ASSERT_EQ(Manager()->functions.setFanSpeedRPM(Manager(), 2000), 1u);
    // 1000 x 600000 / (8 x 2000) = 37500, placed above the low three bits so that the pulse
    // setting 1 stays.
    EXPECT_EQ(GpuOn().Peek(Byte(0x1E2)), 37500u * 8 | 1);
    EXPECT_EQ((GpuOn().Peek(Byte(0x1DD)) >> 11) & 7, 5u);
    EXPECT_EQ(Manager()->functions.setFanSpeedRPM(Manager(), 99), 3u);
    // Lowering the minimum to 0 does not make 0 RPM valid, since the speed is a divisor in the
    // period.
    Manager()->thermalController.fanMinRPM = 0;
    EXPECT_EQ(Manager()->functions.setFanSpeedRPM(Manager(), 0), 3u);

    ZYM_FanSpeedInfo info{};
    ASSERT_EQ(Manager()->functions.getFanSpeedInfo(Manager(), &info), 1u);
    EXPECT_EQ(info.maxRPM, 3000u);
    EXPECT_EQ(info.supportsRPMWrite, 1u);
}

// tMin 30 °C, tMed 60 °C, tHigh 90 °C at 20 %, 50 % and 100 % with duty100 255; reference
// clock 1000 and a cycle delay of 16000.
class TamselFanTable : public InternalThermal {
protected:
    // Fills in what the start table needs for the upload: the full duty, the curve, the capability
    // and the table's address in SMC RAM. A test that wants a fault changes one value after this
    // call and before StartController.
    void StartWithFanTable()
    {
        GpuOn().Poke(Byte(0x198), 1u << 8);
        GpuOn().Poke(Byte(0x1DC), 0xFF);
        // The duty the fan is running at. The start carries it over as the static duty, so the
        // speed does not jump when the mode changes.
        GpuOn().Poke(Byte(0x1CC), 77u << 9);
        ZYM_ThermalController& fan = Manager()->thermalController;
        fan.tMin = 3000;
        fan.tMed = 6000;
        fan.tHigh = 9000;
        fan.pwmMin = 2000;
        fan.pwmMed = 5000;
        fan.pwmHigh = 10000;
        fan.tHyst = 3;
        // The refresh period is 1000 x 16000 / 1600 = 10000, the bytes 0x27, 0x10 in the uploaded
        // table.
        fan.fanControlCycleDelay = 16000;
        ZYM_SetCap(Manager(), ZYM_CAP(1, 30));
        Private().fanTableStart = 0x7000;
        RunSmc();
        Use(Tamsel_Thermal_Initialize);
    }
    // The range is needed because the start table also sets the alarm limits, which accounts for
    // message 22 at the head of the expected sequences.
    WM_Result StartController()
    {
        WM_TemperatureRange range{0, 90000};
        return ZYM_DispatchTable(Manager(), &Manager()->startThermalControllerTable, &range,
                                 nullptr);
    }
};

TEST_F(TamselFanTable, TheSmcGetsTheFanCurveAndRunsTheFan)
{
    StartWithFanTable();
    ASSERT_EQ(StartController(), 1u);
    // Slopes: (3000 x 255 x 16 / 3000 + 50) / 100 = 41, (5000 x 255 x 16 / 3000 + 50) / 100 = 68;
    // minimum duty 2000 x 255 / 10000 = 51.
    EXPECT_THAT(SmcRamBytes(Smc(), 0x7000, ZYM_SmcFanTableSize),
                ElementsAreArray(std::vector<std::uint8_t>{
                    0, 0, 0, 30, 0, 60, 0, 109, 0, 41, 0, 68, 0,    51,   0, 1,   0, 3,
                    0, 1, 0, 5,  0, 0,  0, 0,   0, 0,  0, 0,  0x27, 0x10, 0, 255, 0, 0}));
    // The order matters: the alarm message, then 16 and 17, which are also sent when there is no
    // table to load, and last 91, which gives the SMC the fan once the table is in place.
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{22, 16, 17, 91}));
    EXPECT_EQ(GpuOn().Peek(Byte(0x1DB)) & 0xFF, 77u);
    EXPECT_EQ((GpuOn().Peek(Byte(0x1DD)) >> 11) & 7, 1u);

    ASSERT_EQ(Manager()->functions.setFanSpeedPercent(Manager(), 50), 1u);
    ASSERT_EQ(Manager()->functions.resetFanSpeedToDefault(Manager()), 1u);
    ASSERT_EQ(Manager()->functions.uninitializeThermalController(Manager()), 1u);
    // A manual percentage takes the fan from the SMC with 92, the reset gives it back with 91, and
    // uninitializing takes it away again with 92.
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{22, 16, 17, 91, 92, 91, 92}));
}

TEST_F(TamselFanTable, WithoutAFanTableAddressTheHardwareRunsTheFan)
{
    StartWithFanTable();
    Private().fanTableStart = 0;
    ASSERT_EQ(StartController(), 1u);
    EXPECT_THAT(LogLines("Fan table is missing from the firmware. Using hardware fan control."),
                SizeIs(1));
    // The capability is dropped so that later calls do not try to hand the fan to an SMC without a
    // table; accordingly no 91 follows below.
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 30)));
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{22, 16, 17}));
}

TEST_F(TamselFanTable, EqualTemperaturePointsLeaveTheFanToTheHardware)
{
    StartWithFanTable();
    // Equal to tMin, so the first slope would be divided by zero.
    Manager()->thermalController.tMed = 3000;
    ASSERT_EQ(StartController(), 1u);
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 30)));
    // The fourth byte would be 30, the first temperature point, had the table been uploaded.
    EXPECT_THAT(SmcRamBytes(Smc(), 0x7000, 4), ElementsAre(0, 0, 0, 0));
}

// Start-up picks the Tamsel controller for type 12, and the table's fan curve reaches the SMC.
class TamselStartUp : public JostraServices {
protected:
    // Use is not called in this class: the controller must come from the type in the power-state
    // table, not from the test.
    void SetUp() override
    {
        StartJostra(
            BaseImage(pravik::sim::WattmodeTableBytes(FanCurveTable(WM_ThermalController_Tamsel))));
    }
};

TEST_F(TamselStartUp, TheTablesControllerAndFanCurveReachTheSmc)
{
    EXPECT_EQ(Manager()->thermalController.type, WM_ThermalController_Tamsel);
    // Code 54 is hardware revision 20, which reads its own temperature register.
    EXPECT_EQ(Manager()->hwRevision, 20u);
    EXPECT_EQ(Manager()->functions.getTemperature, Tamsel_Thermal_GetTemperature);
    ASSERT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 30)));
    // The full duty and the table address have to be in place before the dispatch; without the
    // address the start falls back to hardware control.
    GpuOn().Poke(Byte(0x1DC), 0xFF);
    Private().fanTableStart = 0x76B0;
    RunSmc();
    WM_TemperatureRange range{0, 90000};
    ASSERT_EQ(
        ZYM_DispatchTable(Manager(), &Manager()->startThermalControllerTable, &range, nullptr), 1u);
    // These bytes cover the temperature points and both slopes, 41 and 68, the same as for the
    // curve set by hand above, so the values parsed from the table use the same units.
    EXPECT_THAT(SmcRamBytes(Smc(), 0x76B0, 12),
                ElementsAre(0, 0, 0, 30, 0, 60, 0, 109, 0, 41, 0, 68));
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{22, 16, 17, 91}));
    StopAndExpectEveryBlockReturned();
}

}  // namespace
