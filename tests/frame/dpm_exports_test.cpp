// The DPM exports over the test family's scripted power-state, GNB DPM and clock controls: the
// component translation, the status table, the LCLK field tables with their refusals, the
// residency ids and the handlers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scripted_power_controls.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kUntouchedDpmValue = 0xCAFEF00D;

DeviceHandle Start(const std::optional<WattmodeScript>& wattmode,
                   const std::optional<GNBDPMScript>& gnbDpm = std::nullopt)
{
    PowerScript().wattmode = wattmode;
    PowerScript().gnbDpm = gnbDpm;
    StartWithGpu();
    FamilyScript().controlCalls.clear();
    return HandleAt();
}

std::size_t ErrorLines(const std::string& text)
{
    return LogLines("(Error) " + text).size();
}

TEST(DPMExports, ComponentsReachTheirDomains)
{
    const DeviceHandle handle = Start(WattmodeScript{});
    std::uint32_t status = kUntouchedDpmValue;
    for (const std::uint32_t component : {0x80u, 0x82u, 0x83u, 0x89u}) {
        EXPECT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, component, 1, &status), PRAVIK_RESULT_OK);
    }
    EXPECT_THAT(ControlCalls(), ElementsAre("GetCurrentDPMState(0)", "GetCurrentDPMState(0)",
                                            "GetCurrentDPMState(1)", "GetCurrentDPMState(7)"));
    for (const std::uint32_t component : {0x7Fu, 0x8Au}) {
        status = kUntouchedDpmValue;
        EXPECT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, component, 1, &status), PRAVIK_RESULT_FAILED);
        EXPECT_EQ(status, 0u) << "written 0 first";
    }
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_GetDPMStatus() : dpm component id = 138"), 1u);
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, 0x81, 0, &status), PRAVIK_RESULT_NOT_SUPPORTED)
        << "0x81 is the GNB DPM control's, which the device lacks";
}

struct DpmStatusCase {
    std::uint32_t controlId;
    ExportResult result;
    std::uint32_t status;
};

TEST(DPMExports, TheDomainStatusTable)
{
    WattmodeScript script;
    script.currentState = 4;
    script.forceAnswer = 0;
    script.mode = 77;  // the domain's value
    const DeviceHandle handle = Start(script);
    const DpmStatusCase cases[] = {{0, 0, 2}, {1, 0, 4},   {4, 0, 5}, {7, 0, 1}, {8, 0, 1},
                                   {9, 0, 1}, {10, 0, 77}, {2, 1, 0}, {5, 1, 0}, {11, 1, 0}};
    for (const DpmStatusCase& c : cases) {
        std::uint32_t status = kUntouchedDpmValue;
        EXPECT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, 0x84, c.controlId, &status), c.result)
            << "control " << c.controlId;
        EXPECT_EQ(status, c.status) << "control " << c.controlId;
    }
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_GetDPMStatus() : unsupported SCLK DPM control id = 11"), 1u);

    PowerScript().wattmode->forceAnswer = 2;
    PowerScript().wattmode->succeeds = false;
    for (const DpmStatusCase& c :
         {DpmStatusCase{0, 0, 0}, DpmStatusCase{7, 0, 0}, DpmStatusCase{8, 0, 0},
          DpmStatusCase{9, 0, 0}, DpmStatusCase{10, 3, 77}}) {
        std::uint32_t status = kUntouchedDpmValue;
        EXPECT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, 0x80, c.controlId, &status), c.result)
            << "control " << c.controlId;
        EXPECT_EQ(status, c.status) << "control " << c.controlId;
    }
}

TEST(DPMExports, WithoutAPowerStateControlTheStatusIsZero)
{
    const DeviceHandle handle = Start(std::nullopt);
    for (const std::uint32_t controlId : {0u, 1u, 4u, 7u, 8u, 9u}) {
        std::uint32_t status = kUntouchedDpmValue;
        EXPECT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, 0x80, controlId, &status), PRAVIK_RESULT_OK);
        EXPECT_EQ(status, 0u) << controlId;
    }
    std::uint32_t status = kUntouchedDpmValue;
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, 0x80, 10, &status), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x80, 0, 2), PRAVIK_RESULT_NOT_SUPPORTED);
    char text[8] = "keep";
    std::uint8_t active = 0xEE;
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStateInfo(handle, 0x80, 5, 0, text, sizeof text),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStateStatus(handle, 0x80, 6, 0, &active), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMStateControl(handle, 0x80, 6, 0, 1), PRAVIK_RESULT_FAILED);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(active, 0xEE);
}

TEST(DPMExports, TheLCLKStatusTable)
{
    GNBDPMScript gnb;
    gnb.enabled = true;
    gnb.status = 3;
    gnb.bifState = 6;
    gnb.mode = 2;
    const DeviceHandle handle = Start(std::nullopt, gnb);
    const DpmStatusCase cases[] = {{0, 0, 2}, {1, 0, 3}, {2, 0, 6}, {3, 0, 1}, {4, 1, 0}};
    for (const DpmStatusCase& c : cases) {
        std::uint32_t status = kUntouchedDpmValue;
        EXPECT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, 0x81, c.controlId, &status), c.result)
            << "control " << c.controlId;
        EXPECT_EQ(status, c.status) << "control " << c.controlId;
    }
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_GetDPMStatus() : unsupported LCLK DPM control id = 4"), 1u);
    for (const DpmStatusCase& c :
         {DpmStatusCase{1, 0, 0}, DpmStatusCase{0, 1, 0}, DpmStatusCase{3, 1, 0}}) {
        PowerScript().gnbDpm->mode = c.controlId;
        std::uint32_t status = kUntouchedDpmValue;
        EXPECT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, 0x81, 3, &status), c.result) << c.controlId;
        EXPECT_EQ(status, c.status) << "mode " << c.controlId;
    }
}

TEST(DPMExports, EnablingAndModes)
{
    WattmodeScript wattmode;
    const DeviceHandle handle = Start(wattmode, GNBDPMScript{});
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x81, 0, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x81, 0, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x81, 3, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x81, 3, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x81, 3, 2), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x81, 1, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x80, 0, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x85, 0, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x85, 1, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x90, 0, 2), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(ControlCalls(),
                ElementsAre("SetDPMControl(1)", "SetDPMControl(0)", "SetLCLKDPMMode(1)",
                            "SetLCLKDPMMode(2)", "EnableDPM(0, 1)", "EnableDPM(3, 0)"));
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_SetDPMControl() : unsupported LCLK DPM mode = 2"), 1u);
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_SetDPMControl() : unsupported LCLK DPM control id = 1"), 1u);
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_SetDPMControl() : unsupported SCLK DPM control id = 1"), 1u);
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_SetDPMControl() : unsupported clock id = 144"), 1u);
}

TEST(DPMExports, ARefusedEnableIsAFailure)
{
    WattmodeScript wattmode;
    wattmode.succeeds = false;
    const DeviceHandle handle = Start(wattmode);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x80, 0, 2), PRAVIK_RESULT_FAILED);
}

TEST(DPMExports, SingleStates)
{
    WattmodeScript wattmode;
    wattmode.text = "state 2: 600 MHz";
    wattmode.currentState = 2;  // three states
    const DeviceHandle handle = Start(wattmode);
    char text[8];
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStateInfo(handle, 0x83, 5, 2, text, sizeof text),
              PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "state 2");
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStateInfo(handle, 0x83, 6, 2, text, sizeof text),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStateInfo(handle, 0x81, 5, 2, text, sizeof text),
              PRAVIK_RESULT_FAILED);
    std::uint8_t active[2] = {0xEE, 0xEE};
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStateStatus(handle, 0x80, 6, 2, active), PRAVIK_RESULT_OK);
    EXPECT_THAT(active, ElementsAre(1, 0xEE));
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStateStatus(handle, 0x80, 6, 3, active), PRAVIK_RESULT_OK);
    EXPECT_EQ(active[0], 0) << "past the domain's states";
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMStateControl(handle, 0x80, 6, 1, 5), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMStateControl(handle, 0x80, 5, 1, 5), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMStateControl(handle, 0x7F, 6, 1, 5), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(ControlCalls(), Contains("GetDPMStateDescription(1, 2, 8)"));
    EXPECT_THAT(ControlCalls(), Contains("SetDpmStateActive(0, 1, 1)"));
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_GetDPMStateInfo() : unsupported SCLK DPM control id = 6"),
              1u);
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_GetDPMStateInfo() : unsupported clock id = 129"), 1u);
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_SetDPMStateControl() : unsupported DPM control id = 5"), 1u);
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_SetDPMStateControl() : unsupported DPM component id = 127"),
              1u);
}

TEST(DPMExports, LCLKStateFields)
{
    GNBDPMScript gnb;
    gnb.value = 9;
    gnb.volts = 1.1625;
    const DeviceHandle handle = Start(std::nullopt, gnb);
    for (std::uint32_t field = 0; field <= 8; ++field) {
        std::uint32_t value = kUntouchedDpmValue;
        EXPECT_EQ(PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, 3, field, &value), PRAVIK_RESULT_OK)
            << field;
        EXPECT_EQ(value, field == 4 ? 11625u : 9u) << field;
    }
    EXPECT_THAT(ControlCalls(),
                ElementsAre("GetFstateValidFlag(3)", "GetFstateLCLKDID(3)", "GetFstateLCLK(3)",
                            "GetFstateVID(3)", "GetFstateVoltage(3)",
                            "GetActivityThresholdRaising(3)", "GetActivityThresholdLowering(3)",
                            "GetFstateScalingPeriod(3)", "GetFstateCACCredits(3)"));
    FamilyScript().controlCalls.clear();
    for (const std::uint32_t field : {0u, 1u, 3u, 5u, 6u, 7u, 8u}) {
        EXPECT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 2, field, 4), PRAVIK_RESULT_OK) << field;
    }
    EXPECT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 2, 18, 5), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 2, 18, 0), PRAVIK_RESULT_OK);
    EXPECT_THAT(ControlCalls(), Contains("ForceLCLKDPMState(2, 1)"));
    EXPECT_THAT(ControlCalls(), Contains("ForceLCLKDPMState(2, 0)"));
    for (const std::uint32_t field : {2u, 4u, 9u}) {
        EXPECT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 2, field, 4), PRAVIK_RESULT_FAILED);
    }
    std::uint32_t value = kUntouchedDpmValue;
    EXPECT_EQ(PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, 2, 18, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_SetLCLKDPMStateInfo - id 4 not recognized"), 1u);
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_GetLCLKDPMStateInfo - id 18 not recognized"), 1u);

    PowerScript().gnbDpm->succeeds = false;
    value = kUntouchedDpmValue;
    EXPECT_EQ(PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, 2, 1, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedDpmValue);
}

TEST(DPMExports, PCIEStateAndActivityMonitorFields)
{
    GNBDPMScript gnb;
    gnb.value = 12;
    const DeviceHandle handle = Start(std::nullopt, gnb);
    std::uint32_t value = kUntouchedDpmValue;
    EXPECT_EQ(PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo(handle, 9, 13, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 12u);
    for (const std::uint32_t field : {1u, 3u, 7u, 9u, 10u, 11u, 12u}) {
        EXPECT_EQ(PRAVIK_CLOCK_SetLCLKDPMPCIEStateInfo(handle, 1, field, 2), PRAVIK_RESULT_OK);
    }
    for (const std::uint32_t field : {0u, 8u}) {
        EXPECT_EQ(PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo(handle, 1, field, &value),
                  PRAVIK_RESULT_FAILED);
    }
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo - id 8 not recognized"), 1u);
    EXPECT_EQ(PRAVIK_CLOCK_SetLCLKDPMAMSetting(handle, 99, 16, 7), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_SetLCLKDPMAMSetting(handle, 4, 14, 7), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_GetLCLKDPMAMSetting(handle, 99, 17, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_SetLCLKDPMAMSetting(handle, 4, 18, 7), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_GetLCLKDPMAMSetting - id 18 not recognized"), 1u);
    const std::vector<std::string> calls(ControlCalls().end() - 3, ControlCalls().end());
    EXPECT_THAT(
        calls, ElementsAre("SetAMTimePeriod(7)", "SetActMonUptrendCoeff(4, 7)", "GetAMTimeUnit()"));
}

TEST(DPMExports, TablesAndSettingsFiles)
{
    const DeviceHandle handle = Start(std::nullopt, GNBDPMScript{});
    EXPECT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 2), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile(handle, "lclk.cfg"), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_LCLKDPMLoadSettingsFromFile(handle, "lclk.cfg"), PRAVIK_RESULT_OK);
    EXPECT_THAT(ControlCalls(),
                ElementsAre("ReadFromHardware()", "WriteToHardware()",
                            "SaveConfiguration(lclk.cfg)", "LoadConfiguration(lclk.cfg)"));
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_UpdateLCLKDPMTable() - invalid DPM table control id = 2"),
              1u);
    FamilyScript().controlsThrow = GraphicsFamilyScript::Thrown::StdException;
    EXPECT_EQ(PRAVIK_CLOCK_LCLKDPMLoadSettingsFromFile(handle, "lclk.cfg"), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(ErrorLines("PRAVIK_CLOCK_LCLKDPMLoadSettingsToFile() : LoadConfiguration(lclk.cfg) - "
                         "scripted failure"),
              1u);
}

TEST(DPMExports, WithoutAGNBDPMControlEveryLCLKExportIsNotSupported)
{
    const DeviceHandle handle = Start(std::nullopt);
    std::uint32_t value = kUntouchedDpmValue;
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x81, 0, 2), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, 0, 0, &value), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 0, 0, 0), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo(handle, 0, 1, &value),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_SetLCLKDPMAMSetting(handle, 0, 16, 0), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile(handle, "a"), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(value, kUntouchedDpmValue);
}

TEST(DPMExports, MonitorsAndResidencyThroughTheClockControl)
{
    GraphicsFamilyScript::ClockScript clock;
    clock.clockInfoItems = {1, 11};
    clock.clockInfo = 0.375;
    FamilyScript().clockControl = clock;
    const DeviceHandle handle = Start(std::nullopt);
    EXPECT_EQ(PRAVIK_DPM_SetDPMMonitorControl(handle, 1, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_DPM_GetDPMMonitorStatus(handle, 3, 4), PRAVIK_RESULT_OK);
    double value = -1.0;
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMResidencyInfo(handle, 0, &value, 5), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0.375);
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMResidencyInfo(handle, 10, &value, 5), PRAVIK_RESULT_OK);
    value = -1.0;
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMResidencyInfo(handle, 3, &value, 5), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMResidencyInfo(handle, 1, &value, 5), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(value, -1.0);
    EXPECT_THAT(
        ControlCalls(),
        ElementsAre("SetDPMMonitorControl(1, 2)", "GetDPMMonitorStatus(3, 4)",
                    "GetDPMResidencyInfo(1)", "GetDPMStatesInfo(1, 5)", "GetDPMResidencyInfo(11)",
                    "GetDPMStatesInfo(11, 5)", "GetDPMResidencyInfo(0)", "GetDPMResidencyInfo(2)"));
    EXPECT_EQ(LogLines("(Debug) PRAVIK_CLOCK_GetDPMResidencyInfo() - id = 3  state = 5").size(),
              1u);

    FamilyScript().clockControl->succeeds = false;
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMResidencyInfo(handle, 0, &value, 5), PRAVIK_RESULT_FAILED)
        << "an unreadable value is a failure";
    EXPECT_EQ(value, -1.0);
    EXPECT_EQ(PRAVIK_DPM_SetDPMMonitorControl(handle, 1, 2), PRAVIK_RESULT_FAILED);
}

TEST(DPMExports, WithoutAClockControl)
{
    const DeviceHandle handle = Start(std::nullopt);
    double value = -1.0;
    EXPECT_EQ(PRAVIK_DPM_SetDPMMonitorControl(handle, 1, 2), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_DPM_GetDPMMonitorStatus(handle, 1, 2), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMResidencyInfo(handle, 0, &value, 0), PRAVIK_RESULT_NOT_SUPPORTED);
}

}  // namespace
