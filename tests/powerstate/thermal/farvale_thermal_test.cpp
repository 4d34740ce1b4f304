// The Farvale internal thermal controller (type 15) on the simulated device: chosen for the
// power-state table's controller at start-up, its 11-bit temperature reading, the alarm range
// with the high-temperature interrupt field held at 0xFF, fan percent and tachometer speed with
// the SMC letting go of the fan first, and the SMC fan table of the start table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/farvale/farvale_thermal.h"
#include "pravik/powerstate/jostra/tamsel_thermal.h"
#include "tests/powerstate/jostra_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using pravik::sim::SmcRamBytes;
using testing::ElementsAreArray;
using testing::SizeIs;

constexpr std::uint32_t kFarvaleThermalFanTable = 0x7000;

// Start-up with the table's type-15 controller and its fan curve; xclk 1000 (0x198 bit 8) and
// 100 % at duty 255.
class FarvaleThermal : public JostraServices {
protected:
    void SetUp() override
    {
        StartJostra(BaseImage(
            pravik::sim::WattmodeTableBytes(FanCurveTable(WM_ThermalController_Farvale))));
        GpuOn().Poke(Byte(0x198), 1u << 8);
        GpuOn().Poke(Byte(0x1DC), 0xFF);
        Manager()->thermalController.fanControlCycleDelay = 16000;
        Private().fanTableStart = kFarvaleThermalFanTable;
        RunSmc();
    }
    WM_Result Dispatch(ZYM_RuntimeTable& table, std::int32_t minimum, std::int32_t maximum)
    {
        WM_TemperatureRange range{minimum, maximum};
        return ZYM_DispatchTable(Manager(), &table, &range, nullptr);
    }
    WM_Result StartController()
    {
        return Dispatch(Manager()->startThermalControllerTable, 0, 90000);
    }
    std::uint32_t Field(std::uint32_t index, std::uint32_t shift, std::uint32_t mask)
    {
        return GpuOn().Peek(Byte(index)) >> shift & mask;
    }
};

TEST_F(FarvaleThermal, TheTablesControllerIsTheFarvaleOne)
{
    EXPECT_EQ(Manager()->thermalController.type, WM_ThermalController_Farvale);
    EXPECT_EQ(Manager()->functions.getTemperature, Farvale_Thermal_GetTemperature);
    EXPECT_EQ(Manager()->functions.setFanSpeedRPM, Farvale_FanCtrl_SetFanSpeedRPM);
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 30)));
}

// Half degrees in bits 16-26 of 0x1D0: 9-bit two's complement, bit 9 too high, above too low.
TEST_F(FarvaleThermal, TemperatureReadings)
{
    const struct {
        std::uint32_t raw;
        std::int32_t expected;
    } cases[] = {{0x1FF, -500},   {0x100, -128000}, {0x0FF, 127500}, {0x0B4, 90000},
                 {0x200, 127500}, {0x400, -128000}, {0x7FF, -128000}};
    for (const auto& c : cases) {
        GpuOn().Poke(Byte(0x1D0), c.raw << 16 | 0xFFFF);
        std::uint32_t temperature = 0;
        ASSERT_EQ(Manager()->functions.getTemperature(Manager(), &temperature), 1u);
        EXPECT_EQ(static_cast<std::int32_t>(temperature), c.expected) << c.raw;
    }
    EXPECT_THAT(LogLines("Too High Temperature Reading!"), SizeIs(1));
    EXPECT_THAT(LogLines("Too Low Temperature Reading!"), SizeIs(2));
}

TEST_F(FarvaleThermal, TheRangeIsClampedAndTheHighInterruptFieldHeldAtFF)
{
    GpuOn().Poke(Byte(0x1CD), 3u << 24);
    ASSERT_EQ(Dispatch(Manager()->setTemperatureRangeTable, -5000, 300000), 1u);
    EXPECT_EQ(Field(0x1CD, 8, 0xFF), 0xFFu);
    EXPECT_EQ(Field(0x1CD, 16, 0xFF), 0u);
    EXPECT_EQ(Field(0x1CD, 24, 3), 0u);  // the alarms unmasked again
    EXPECT_EQ(Field(0x1CB, 14, 0xFF), 255u);
    ASSERT_EQ(Dispatch(Manager()->setTemperatureRangeTable, 40000, 90000), 1u);
    EXPECT_EQ(Field(0x1CD, 16, 0xFF), 40u);
    EXPECT_EQ(Field(0x1CB, 14, 0xFF), 90u);
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{22, 22}));
    EXPECT_EQ(Dispatch(Manager()->setTemperatureRangeTable, 90000, 40000), 7u);
}

TEST_F(FarvaleThermal, TheSmcGetsTheFanTableAndLetsGoOfTheFanForASetting)
{
    ASSERT_EQ(StartController(), 1u);
    EXPECT_THAT(SmcRamBytes(Smc(), kFarvaleThermalFanTable, ZYM_SmcFanTableSize),
                ElementsAreArray(std::vector<std::uint8_t>{
                    0, 0, 0, 30, 0, 60, 0, 109, 0, 41, 0, 68, 0,    51,   0, 1,   0, 3,
                    0, 1, 0, 5,  0, 0,  0, 0,   0, 0,  0, 0,  0x27, 0x10, 0, 255, 0, 0}));
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{22, 16, 17, 91}));
    EXPECT_EQ(Field(0x1DD, 11, 7), 1u);

    const struct {
        std::uint32_t percent;
        std::uint32_t duty;
    } cases[] = {{50, 128}, {100, 255}, {0, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(Manager()->functions.setFanSpeedPercent(Manager(), c.percent), 1u);
        EXPECT_EQ(Field(0x1DB, 0, 0xFF), c.duty) << c.percent;
    }
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{22, 16, 17, 91, 92, 92, 92}));
    ASSERT_EQ(Manager()->functions.uninitializeThermalController(Manager()), 1u);
    EXPECT_EQ(Messages().back(), 92u);
}

// A request the fan cannot take is refused before the SMC lets go of the fan: no message 92.
TEST_F(FarvaleThermal, ARefusedFanSettingLeavesTheFanWithTheSmc)
{
    ASSERT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 30)));
    ZYM_ThermalController& fan = Manager()->thermalController;
    fan.fanMinRPM = 500;
    fan.fanMaxRPM = 3000;
    const struct {
        std::uint32_t noFan;
        std::uint8_t tachometer;
        bool rpm;
        std::uint32_t value;
        WM_Result result;
    } cases[] = {
        {1, 2, false, 50, 3},  {0, 2, false, 101, 7}, {1, 2, true, 2000, 3},
        {0, 0, true, 2000, 3}, {0, 2, true, 499, 3},  {0, 2, true, 3001, 3},
    };
    const std::vector<std::uint32_t> before = Messages();
    for (const auto& c : cases) {
        fan.noFan = c.noFan;
        fan.tachPulsesPerRevolution = c.tachometer;
        const WM_Result result = c.rpm
                                     ? Manager()->functions.setFanSpeedRPM(Manager(), c.value)
                                     : Manager()->functions.setFanSpeedPercent(Manager(), c.value);
        EXPECT_EQ(result, c.result) << c.rpm << " " << c.value;
    }
    EXPECT_EQ(Messages(), before);
    EXPECT_THAT(LogLines("Cannot set more than 100% duty cycle."), SizeIs(1));
}

// Device 0x6707 has its third temperature point at 84 °C; a firmware without a fan table
// leaves the fan to the hardware and the start table still succeeds.
TEST_F(FarvaleThermal, TheFanTableByDeviceAndWithoutOne)
{
    Manager()->chipId = 0x6707;
    ASSERT_EQ(StartController(), 1u);
    EXPECT_THAT(SmcRamBytes(Smc(), kFarvaleThermalFanTable + 6, 2), ElementsAreArray({0, 84}));

    Private().fanTableStart = 0;
    ZYM_SetCap(Manager(), ZYM_CAP(1, 30));
    ASSERT_EQ(StartController(), 1u);
    EXPECT_THAT(LogLines("Fan table is missing from the firmware. Using hardware fan control."),
                SizeIs(1));
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 30)));
}

TEST_F(FarvaleThermal, FanSpeedWithAndWithoutTachometer)
{
    ZYM_ThermalController& fan = Manager()->thermalController;
    fan.fanMinRPM = 0;
    fan.fanMaxRPM = 3000;
    std::uint32_t rpm = 0;
    ZYM_FanSpeedInfo info{};
    // No tachometer: 3 both ways, and no RPM in the information.
    fan.tachPulsesPerRevolution = 0;
    EXPECT_EQ(Manager()->functions.getFanSpeedRPM(Manager(), &rpm), 3u);
    EXPECT_EQ(Manager()->functions.setFanSpeedRPM(Manager(), 2000), 3u);
    ASSERT_EQ(Manager()->functions.getFanSpeedInfo(Manager(), &info), 1u);
    EXPECT_EQ(info.minRPM + info.maxRPM + info.supportsRPMRead + info.supportsRPMWrite, 0u);

    // 1000 x 600000 / (2000 x 8) = 37500 periods; a speed of 0 has no period and answers 2.
    fan.tachPulsesPerRevolution = 2;
    ASSERT_EQ(Manager()->functions.setFanSpeedRPM(Manager(), 2000), 1u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x1E2)) >> 3, 37500u);
    EXPECT_EQ(Field(0x1DD, 11, 7), 5u);
    EXPECT_EQ(Manager()->functions.setFanSpeedRPM(Manager(), 0), 2u);
    EXPECT_EQ(Manager()->functions.getFanSpeedRPM(Manager(), &rpm), 2u);  // no period measured
    GpuOn().Poke(Byte(0x1E3), 3000000);
    ASSERT_EQ(Manager()->functions.getFanSpeedRPM(Manager(), &rpm), 1u);
    EXPECT_EQ(rpm, 200u);
}

}  // namespace
