// The external thermal and fan chips through the whole road: the power-state table names the
// chip, start-up registers its I2C channel and picks its driver, and the driver's register
// transfers go through the host's I2C over the device's I2C control to simulated chips.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/platform/sim/i2c/adt7473_monitor.h"
#include "pravik/platform/sim/i2c/display_i2c_lines.h"
#include "pravik/platform/sim/i2c/emc2103_fan_controller.h"
#include "pravik/platform/sim/i2c/lm63_sensor.h"
#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/zym_modules.h"
#include "pravik/powerstate/dummy/dummy_hwmgr.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/powerstate/power_state_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::HasSubstr;

// Channel 4 of the table is the device's I2C line 8 on these chips.
constexpr std::uint8_t kChannel = 0x80 | 4;
constexpr std::uint32_t kLine = 8;
constexpr std::uint8_t kChipAddress = 0x98;
constexpr std::uint8_t kTwoPulsesPerRevolution = 2;

// The family's internal controller beside a fan chip: answers every task, reads 55 degrees.
WM_Result InternalTask(ZYM_HwMgr*, void*, void*, void*, WM_Result)
{
    return WM_Result_OK;
}
WM_Result InternalTemperature(ZYM_HwMgr*, std::uint32_t* temperature)
{
    *temperature = 55000;
    return WM_Result_OK;
}
WM_Result InternalStop(ZYM_HwMgr*)
{
    return WM_Result_OK;
}
const ZYM_InternalThermalController kInternal = {InternalTask, InternalTask,        InternalTask,
                                                 InternalTask, InternalTemperature, InternalStop};

// The build's modules, with the dummy back end serving the test devices' families, so start-up
// runs the thermal-controller selection of the table.
ZYM_Modules TestModules()
{
    ZYM_Modules modules = ZYM_BuiltInModules;
    modules.glent = ZylDummy_Initialize;
    modules.farvale = ZylDummy_Initialize;
    modules.thermalDrivers.farvaleInternal = &kInternal;
    return modules;
}

class ExternalChips : public PowerStateDevice {
protected:
    void TearDown() override
    {
        if (instance != nullptr) {
            EXPECT_EQ(WM_UnInitialize(instance), 1u);
        }
        PowerStateDevice::TearDown();
    }

    // Start-up on a device whose table names the controller, with the chip on line 8.
    void Start(std::uint16_t deviceId, std::uint8_t controllerType, const nlohmann::json& chip)
    {
        nlohmann::json described = chip;
        described["address"] = kChipAddress;
        StartDevice(deviceId, {{"i2c", {{"8", {{"chips", {described}}}}}}});
        sim::WattmodeTable table;
        table.thermalController = {.type = controllerType,
                                   .i2cLine = kChannel,
                                   .i2cAddress = kChipAddress,
                                   .fanParameters = kTwoPulsesPerRevolution,
                                   .fanMinRpm = 5,
                                   .fanMaxRpm = 40};
        table.clockInfoSize = 8;
        table.clockInfos = {sim::WattmodeClockInfo(8, {{0, 30000}})};
        table.nonClockInfos = {{}};
        table.states = {{.nonClockIndex = 0, .clockIndices = {0}}};
        Device().InstallImage(
            sim::VbiosImageBuilder()
                .SetDataTable(15, sim::WattmodeTableBytes(table))
                .SetDataTable(sim::VbiosImageBuilder::kFirmwareInfoTable,
                              sim::FirmwareInfoTable({}, {.size = 92, .bootVddc = 1100}))
                .Build());
        ZYM_SetModules(&modules);
        instance = TakeInstance();
        ASSERT_NE(instance, nullptr);
        ASSERT_EQ(WM_Initialize(instance, 0), 1u);
        hwMgr = instance->hwMgr;
        ASSERT_NE(hwMgr, nullptr);
    }

    template <typename Chip>
    Chip& ChipOnLine()
    {
        return *GpuOn().I2C().ChipAt<Chip>(kLine, kChipAddress);
    }

    WM_Result StartController(WM_TemperatureRange range)
    {
        return ZYM_DispatchTable(hwMgr, &hwMgr->startThermalControllerTable, &range, nullptr);
    }

    std::uint32_t Temperature()
    {
        std::uint32_t temperature = 0;
        EXPECT_EQ(hwMgr->functions.getTemperature(hwMgr, &temperature), WM_Result_OK);
        return temperature;
    }

    const ZYM_Modules modules = TestModules();
    WM_Instance* instance = nullptr;
    ZYM_HwMgr* hwMgr = nullptr;
};

TEST_F(ExternalChips, Lm63ProgramsItsRangeReadsTemperatureAndTachometerAndDrivesThePwm)
{
    Start(kGlentAsicId, WM_ThermalController_LM63,
          {{"chip", "lm63"}, {"temperature", 61.5}, {"fan_rpm", 2700}});
    EXPECT_THAT(LogLines("KIVO_RegisterI2CChannel - I2C Line"),
                ElementsAre(HasSubstr("I2C Line for device(0) = 8")));
    auto& chip = ChipOnLine<sim::Lm63Sensor>();

    EXPECT_EQ(StartController({-5000, 90500}), WM_Result_OK);
    EXPECT_EQ(chip.Register(0x16), 0xE5);  // ALERT mask 0xFD, remote alerts unmasked
    EXPECT_EQ(chip.Register(0x04), 0x08);
    EXPECT_EQ(chip.Register(0xBF), 0x01);
    // Limits in 8.8 fixed point: -5 degrees is 0xFB00, 90.5 is 0x5A80.
    EXPECT_EQ(chip.Register(0x08), 0xFB);
    EXPECT_EQ(chip.Register(0x14), 0x00);
    EXPECT_EQ(chip.Register(0x07), 0x5A);
    EXPECT_EQ(chip.Register(0x13), 0x80);

    EXPECT_EQ(Temperature(), 61500u);
    chip.SetTemperature(-10.25);
    EXPECT_EQ(static_cast<std::int32_t>(Temperature()), -10250);

    std::uint32_t rpm = 0;
    EXPECT_EQ(hwMgr->functions.getFanSpeedRPM(hwMgr, &rpm), WM_Result_OK);
    EXPECT_EQ(rpm, 2700u);
    chip.SetFanRpm(0);
    EXPECT_EQ(hwMgr->functions.getFanSpeedRPM(hwMgr, &rpm), WM_Result_Failed);

    // Full scale is twice the PWM frequency register (0x17): 50 % is 23 of 46.
    EXPECT_EQ(hwMgr->functions.setFanSpeedPercent(hwMgr, 50), WM_Result_OK);
    EXPECT_EQ(chip.Register(sim::Lm63Sensor::kPwmValue), 23);
    EXPECT_EQ(chip.Register(sim::Lm63Sensor::kPwmConfiguration) & 0x20, 0x20);
    std::uint32_t percent = 0;
    EXPECT_EQ(hwMgr->functions.getFanSpeedPercent(hwMgr, &percent), WM_Result_OK);
    EXPECT_EQ(percent, 50u);
    EXPECT_EQ(hwMgr->functions.setFanSpeedPercent(hwMgr, 101), WM_Result_BadInput);
    EXPECT_EQ(hwMgr->functions.resetFanSpeedToDefault(hwMgr), WM_Result_OK);
    EXPECT_EQ(chip.Register(sim::Lm63Sensor::kPwmConfiguration) & 0x20, 0);

    // Every transfer went over line 8, and the caller's selection came back.
    EXPECT_THAT(TraceLines("i2c "), testing::Each(HasSubstr("line=8")));
}

// A transfer that throws in the host is a failed transfer to the library, which goes on.
TEST_F(ExternalChips, ATransferThatThrowsFailsItsCallAndTheDriverGoesOn)
{
    Start(kGlentAsicId, WM_ThermalController_LM63,
          {{"chip", "lm63"}, {"temperature", 61.5}, {"fan_rpm", 2700}});
    auto& chip = ChipOnLine<sim::Lm63Sensor>();
    for (const auto thrown :
         {GraphicsFamilyScript::Thrown::StdException, GraphicsFamilyScript::Thrown::Other}) {
        FamilyScript().controlsThrow = thrown;
        EXPECT_EQ(hwMgr->functions.setFanSpeedPercent(hwMgr, 50), WM_Result_Failed);
    }
    EXPECT_THAT(LogLines("PRAVIK_ERROR : KIVO_"),
                ElementsAre("(Error) PRAVIK_ERROR : KIVO_ExecuteI2C() : CSimI2CControl::SetData() "
                            "- scripted failure",
                            "(Error) PRAVIK_ERROR : KIVO_ExecuteI2C() : unknown exception"));
    FamilyScript().controlsThrow = GraphicsFamilyScript::Thrown::Nothing;
    EXPECT_EQ(hwMgr->functions.setFanSpeedPercent(hwMgr, 50), WM_Result_OK);
    EXPECT_EQ(chip.Register(sim::Lm63Sensor::kPwmValue), 23);
    EXPECT_EQ(Temperature(), 61500u);
}

TEST_F(ExternalChips, AChipThatDoesNotAnswerFailsItsReadsWithTheNack)
{
    Start(kGlentAsicId, WM_ThermalController_LM64, {{"chip", "register_pointer"}});
    std::uint32_t temperature = 0;
    // No chip at the address the table gives for the read.
    hwMgr->thermalController.i2cAddress = 0x9A;
    EXPECT_EQ(hwMgr->functions.getTemperature(hwMgr, &temperature), WM_Result_Failed);
    EXPECT_THAT(LogLines("KIVO_ExecuteI2C - line 8, address 0x9a"),
                testing::Not(testing::IsEmpty()));
}

TEST_F(ExternalChips, Adt7473ReadsTheRemoteDiodeInTheOffsetFormatAndItsTachometer)
{
    Start(kGlentAsicId, WM_ThermalController_ADT7473,
          {{"chip", "adt7473"}, {"remote1_temperature", 70.75}, {"fan_rpm", {3000}}});
    auto& chip = ChipOnLine<sim::Adt7473Monitor>();
    EXPECT_EQ(chip.Register(0x25), 0);  // a plain byte behind the reading
    EXPECT_EQ(Temperature(), 70750u);
    chip.SetTemperature(1, -20.5);
    EXPECT_EQ(static_cast<std::int32_t>(Temperature()), -20500);
    std::uint32_t rpm = 0;
    EXPECT_EQ(hwMgr->functions.getFanSpeedRPM(hwMgr, &rpm), WM_Result_OK);
    EXPECT_EQ(rpm, 3000u);
    chip.SetFanRpm(0, 0);
    EXPECT_EQ(hwMgr->functions.getFanSpeedRPM(hwMgr, &rpm), WM_Result_Failed);
    EXPECT_THAT(LogLines("Bad tachometer reading!"), testing::SizeIs(1));
}

TEST_F(ExternalChips, Emc2103DrivesTheFanBesideTheInternalSensor)
{
    Start(kMorvaneId, WM_ThermalController_EMC2103WithInternal,
          {{"chip", "emc2103"}, {"fan_rpm", 2400}, {"registers", {{"80", 0x20}}}});
    auto& chip = ChipOnLine<sim::Emc2103FanController>();
    EXPECT_EQ(StartController({0, 90000}), WM_Result_OK);
    // The temperature is the internal controller's.
    EXPECT_EQ(Temperature(), 55000u);

    // Range 1, edges 1 at power-on: rpm = 2 * 2 * 3932160 / (2 * count).
    std::uint32_t rpm = 0;
    EXPECT_EQ(hwMgr->functions.getFanSpeedRPM(hwMgr, &rpm), WM_Result_OK);
    EXPECT_EQ(rpm, 7864320u / sim::Emc2103FanController::TachCountOf(2400, 0x2B));
    EXPECT_NEAR(rpm, 2400, 2);

    // A percentage takes the fan from the LUT and sets the drive.
    EXPECT_EQ(hwMgr->functions.setFanSpeedPercent(hwMgr, 40), WM_Result_OK);
    EXPECT_EQ(chip.Register(sim::Emc2103FanController::kLutConfiguration) & 0x20, 0);
    EXPECT_EQ(chip.Register(sim::Emc2103FanController::kFanSetting), (40 * 255 + 99) / 100);
    std::uint32_t percent = 0;
    EXPECT_EQ(hwMgr->functions.getFanSpeedPercent(hwMgr, &percent), WM_Result_OK);
    EXPECT_EQ(percent, 40u);

    // An RPM target in RPM mode, clamped to the table's 500 to 4000.
    EXPECT_EQ(hwMgr->functions.setFanSpeedRPM(hwMgr, 100000), WM_Result_OK);
    EXPECT_EQ(chip.Register(sim::Emc2103FanController::kFanConfiguration1) & 0x80, 0x80);
    const std::uint32_t target = chip.Register(sim::Emc2103FanController::kTachTargetHigh) << 5 |
                                 chip.Register(sim::Emc2103FanController::kTachTargetLow) >> 3;
    EXPECT_EQ(target, 7864320u / 4000);

    // Back to the chip's own control: the LUT configuration as start-up found it.
    EXPECT_EQ(hwMgr->functions.resetFanSpeedToDefault(hwMgr), WM_Result_OK);
    EXPECT_EQ(chip.Register(sim::Emc2103FanController::kLutConfiguration), 0x20);
}

}  // namespace
