// The thermal-controller selection at start-up: the power-state table names the controller,
// start-up registers its I2C line, installs the fan defaults and runs the driver of the type.
// The dummy back end stands in for the families' back ends, so start-up takes the selection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cstring>

#include "pravik/base/registry_store.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/zym_modules.h"
#include "pravik/powerstate/dummy/dummy_hwmgr.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/powerstate/dummy_manager_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// A Glent driver of the test: the internal default's tables and slots, and a temperature slot
// of its own to tell it ran.
WM_Result DriverTemperature(ZYM_HwMgr*, std::uint32_t* temperature)
{
    *temperature = 42000;
    return WM_Result_OK;
}
WM_Result TestGlentDriver(ZYM_HwMgr* hwMgr)
{
    const WM_Result result = WM_ThermalController_InitializeInternal(hwMgr);
    hwMgr->functions.getTemperature = DriverTemperature;
    return result;
}

class ThermalSelection : public DummyManager {
protected:
    // Start-up on the device with the controller type and I2C channel byte in the table.
    WM_Result Start(std::uint16_t deviceId, std::uint8_t type, std::uint8_t i2cLine,
                    ZYM_ModuleInitialize glentDriver = nullptr)
    {
        modules.glent = ZylDummy_Initialize;
        modules.farvale = ZylDummy_Initialize;
        modules.thermalDrivers.glent = glentDriver;
        sim::WattmodeTable table = TwoStateTable(4);
        table.thermalController = {.type = type, .i2cLine = i2cLine};
        StartManager(deviceId, BaseImage(sim::WattmodeTableBytes(table)));
        GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 0);
        ZYM_SetModules(&modules);
        return WM_Initialize(instance, 0);
    }
    WM_Result StartController()
    {
        WM_TemperatureRange range{0, 90000};
        return ZYM_DispatchTable(Manager(), &Manager()->startThermalControllerTable, &range,
                                 nullptr);
    }
    WM_Result Temperature()
    {
        std::uint32_t temperature = 0;
        return Manager()->functions.getTemperature(Manager(), &temperature);
    }

    ZYM_Modules modules = ZYM_BuiltInModules;
};

// Type 0 is the internal default: without capability 1:26 it knows no temperature (13); the
// fan defaults answer 3, the fan-speed record comes back zeroed.
TEST_F(ThermalSelection, TheInternalDefaultKnowsNoTemperature)
{
    ASSERT_EQ(Start(kGlentAsicId, WM_ThermalController_Internal, 0), 1u);
    EXPECT_THAT(LogLines("KIVO_RegisterI2CChannel"), IsEmpty());
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 26)));
    EXPECT_EQ(Temperature(), WM_Result_NoTemperature);
    EXPECT_EQ(StartController(), WM_Result_NoTemperature);
    std::uint32_t value = 7;
    EXPECT_EQ(Manager()->functions.getFanSpeedPercent(Manager(), &value), WM_Result_NotImplemented);
    EXPECT_EQ(Manager()->functions.setFanSpeedRPM(Manager(), 1000), WM_Result_NotImplemented);
    EXPECT_EQ(value, 7u);
    ZYM_FanSpeedInfo info;
    std::memset(&info, 0xA5, sizeof info);
    EXPECT_EQ(Manager()->functions.getFanSpeedInfo(Manager(), &info), WM_Result_OK);
    EXPECT_EQ(info.maxRPM, 0u);
    EXPECT_EQ(info.supportsRPMWrite, 0u);
    EXPECT_EQ(Manager()->functions.resetFanSpeedToDefault(Manager()), WM_Result_OK);
    StopAndExpectEveryBlockReturned();
}

// Type 11: the thermal alert comes through an external GPIO (capability 1:26), so the same
// default answers.
TEST_F(ThermalSelection, AnExternalGpioAlertMakesTheDefaultAnswer)
{
    ASSERT_EQ(Start(kGlentAsicId, WM_ThermalController_ExternalGPIO, 0), 1u);
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 26)));
    EXPECT_EQ(Temperature(), WM_Result_OK);
    EXPECT_EQ(StartController(), WM_Result_OK);
    StopAndExpectEveryBlockReturned();
}

// Type 14 is the Glent or the Calvik controller, by family.
TEST_F(ThermalSelection, TheApuControllerRunsOnTheApuFamily)
{
    ASSERT_EQ(Start(kGlentAsicId, WM_ThermalController_Glent, 0, TestGlentDriver), 1u);
    std::uint32_t temperature = 0;
    EXPECT_EQ(Manager()->functions.getTemperature(Manager(), &temperature), WM_Result_OK);
    EXPECT_EQ(temperature, 42000u);
    StopAndExpectEveryBlockReturned();
}

// Start-up fails, with the selection's message, and gives back what it took.
struct FailureCase {
    const char* name;
    std::uint16_t deviceId;
    std::uint8_t type;
    std::uint8_t i2cLine;
    const char* message;
};
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class ThermalSelectionFailures : public ThermalSelection,
                                 public testing::WithParamInterface<FailureCase> {};

TEST_P(ThermalSelectionFailures, FailStartUp)
{
    const FailureCase& c = GetParam();
    EXPECT_EQ(Start(c.deviceId, c.type, c.i2cLine, TestGlentDriver), 0u);
    EXPECT_EQ(instance->hwMgr, nullptr);
    EXPECT_THAT(LogLines(c.message), SizeIs(1));
    ExpectEveryBlockReturned();
}

INSTANTIATE_TEST_SUITE_P(
    Selection, ThermalSelectionFailures,
    testing::Values(
        FailureCase{"ApuControllerOnADiscreteFamily", kMorvaneId, WM_ThermalController_Glent, 0,
                    "Unknown ASIC type with VANTA_WM_THERMALCONTROLLER_GLENT!"},
        FailureCase{"UnknownType", kGlentAsicId, 99, 0, "Unknown thermal controller type!"},
        FailureCase{"TypeOfNoDriver", kGlentAsicId, 2, 0, "Unknown thermal controller type!"},
        // A channel byte without bit 7 is no line the host knows.
        FailureCase{"LineTheHostRefuses", kGlentAsicId, WM_ThermalController_Internal, 0x07,
                    "Failed to register I2C line for TC."}),
    [](const testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

}  // namespace
