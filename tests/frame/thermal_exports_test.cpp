// The thermal, fan, current and leakage exports over the test family's scripted thermal and
// current controls: the sensor and BAPM translations, the remote-temperature rule, the result
// codes and handlers; then over a simulated Tamsel GPU's thermal block.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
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

constexpr std::uint32_t kUntouchedThermalValue = 0xCAFEF00D;
constexpr double kUntouchedDegrees = -273.0;

// A device of the test family with the scripted thermal control (when given); the calls and
// lines of the start are left out.
class ThermalExports : public testing::Test {
protected:
    DeviceHandle Start(const std::optional<ThermalScript>& thermal = ThermalScript{})
    {
        PowerScript().thermal = thermal;
        StartWithGpu();
        const DeviceHandle handle = HandleAt();
        FamilyScript().controlCalls.clear();
        linesBefore = LogLines().size();
        return handle;
    }

    std::vector<std::string> NewLines(const std::string& stream = "(Debug)") const
    {
        std::vector<std::string> lines;
        const std::vector<std::string> all = LogLines();
        for (std::size_t i = linesBefore; i < all.size(); ++i) {
            if (all[i].starts_with(stream)) {
                lines.push_back(all[i]);
            }
        }
        return lines;
    }

    std::size_t linesBefore = 0;
};

struct SensorCase {
    std::uint32_t exportId;
    std::uint32_t controlId;
};

TEST_F(ThermalExports, SensorIdsReachTheControlTranslated)
{
    const DeviceHandle handle = Start();
    const SensorCase cases[] = {{0, 0},   {27, 27}, {28, 89}, {30, 89}, {38, 89},
                                {39, 29}, {44, 34}, {45, 37}, {46, 35}, {47, 36},
                                {48, 38}, {49, 39}, {50, 44}, {94, 88}, {95, 89}};
    for (const SensorCase& c : cases) {
        FamilyScript().controlCalls.clear();
        std::uint32_t answer = kUntouchedThermalValue;
        EXPECT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, c.exportId, 0, &answer), PRAVIK_RESULT_OK);
        EXPECT_EQ(answer, 0u);
        EXPECT_THAT(ControlCalls(),
                    ElementsAre("QueryThermalSensor(" + std::to_string(c.controlId) + ")"))
            << "export id " << c.exportId;
    }
}

TEST_F(ThermalExports, SensorQueriesAskServedOrValid)
{
    ThermalScript script;
    script.sensors = {{36, 70.0}};
    script.invalidSensors = {36};
    const DeviceHandle handle = Start(script);
    std::uint32_t answer = kUntouchedThermalValue;
    EXPECT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, 47, 0, &answer), PRAVIK_RESULT_OK);
    EXPECT_EQ(answer, 1u);
    EXPECT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, 47, 1, &answer), PRAVIK_RESULT_OK);
    EXPECT_EQ(answer, 0u) << "fused off";
    answer = kUntouchedThermalValue;
    EXPECT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, 47, 2, &answer), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(answer, kUntouchedThermalValue);
    EXPECT_THAT(ControlCalls(), ElementsAre("QueryThermalSensor(36)", "ThermalSensorValid(36)"));
}

TEST_F(ThermalExports, TemperatureOfAServedSensorOnly)
{
    ThermalScript script;
    script.sensors = {{36, 71.5}};
    const DeviceHandle handle = Start(script);
    double degrees = kUntouchedDegrees;
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, 46, &degrees), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(degrees, kUntouchedDegrees);
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, 47, &degrees), PRAVIK_RESULT_OK);
    EXPECT_EQ(degrees, 71.5);
    EXPECT_THAT(NewLines(), ElementsAre("(Debug) PRAVIK_VCTF_GetTemperature() - id = 46",
                                        "(Debug) PRAVIK_VCTF_GetTemperature() - id = 47"));
}

TEST_F(ThermalExports, AThrowingControlGivesTheExportsLines)
{
    ThermalScript script;
    script.sensors = {{36, 71.5}};
    script.locations = {{36, {1.0, 2.0}}};
    const DeviceHandle handle = Start(script);
    FamilyScript().controlsThrow = GraphicsFamilyScript::Thrown::StdException;
    double degrees = kUntouchedDegrees;
    double y = kUntouchedDegrees;
    std::uint32_t answer = kUntouchedThermalValue;
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, 47, &degrees), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_GetSensorLocation(handle, 47, &degrees, &y), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, 47, 0, &answer), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(degrees, kUntouchedDegrees);
    EXPECT_EQ(y, kUntouchedDegrees);
    EXPECT_EQ(answer, kUntouchedThermalValue);
    EXPECT_THAT(NewLines("(Error)"),
                ElementsAre("(Error) PRAVIK_VCTF_GetTemperature() - QueryThermalSensor(36) - "
                            "scripted failure",
                            "(Error) PRAVIK_VCTF_GetSensorLocation() - GetSensorLocation(36) - "
                            "scripted failure"))
        << "the sensor query fails silently";
}

struct RemoteCase {
    const char* name;
    std::map<std::uint32_t, double> sensors;
    std::optional<double> board;
    std::optional<double> expected;
    std::vector<std::string> lines;
};

TEST_F(ThermalExports, RemoteTemperatureIsTheHotterOfTheDieAndTheBoard)
{
    const std::string tss = "(Debug) PRAVIK_VCTF_GetRemoteTemperature() - using internal TSS";
    const std::string ctf = "(Debug) PRAVIK_VCTF_GetRemoteTemperature() - using CTF";
    const std::string hottest = "(Debug) PRAVIK_VCTF_GetRemoteTemperature() - using ASIC_MAX";
    const RemoteCase cases[] = {
        {"combined sensor",
         {{29, 50.0}, {8, 90.0}},
         std::nullopt,
         50.0,
         {tss, "(Debug) TSS available = 1, temp = 50", "(Debug) LM6x available = 0, temp = 0"}},
        {"older chips' sensor",
         {{8, 45.0}},
         40.0,
         45.0,
         {tss, "(Debug) TSS available = 1, temp = 45", "(Debug) LM6x available = 1, temp = 40"}},
        {"hottest spot replaces the trip sensor, the board is hotter",
         {{36, 70.0}, {35, 60.0}},
         65.0,
         65.0,
         {ctf, hottest, "(Debug) TSS available = 1, temp = 60",
          "(Debug) LM6x available = 1, temp = 65"}},
        {"trip sensor alone",
         {{36, 70.0}},
         std::nullopt,
         70.0,
         {ctf, "(Debug) TSS available = 1, temp = 70", "(Debug) LM6x available = 0, temp = 0"}},
        {"board alone",
         {},
         41.5,
         41.5,
         {"(Debug) TSS available = 0, temp = 0", "(Debug) LM6x available = 1, temp = 41.5"}},
        {"neither",
         {},
         std::nullopt,
         std::nullopt,
         {"(Debug) TSS available = 0, temp = 0", "(Debug) LM6x available = 0, temp = 0"}},
    };
    const DeviceHandle handle = Start();
    for (const RemoteCase& c : cases) {
        ThermalScript& script = *PowerScript().thermal;
        script.sensors = c.sensors;
        script.remoteSensor = c.board.has_value();
        script.remote = c.board.value_or(0.0);
        linesBefore = LogLines().size();
        double degrees = kUntouchedDegrees;
        EXPECT_EQ(PRAVIK_VCTF_GetRemoteTemperature(handle, &degrees),
                  c.expected ? PRAVIK_RESULT_OK : PRAVIK_RESULT_FAILED)
            << c.name;
        EXPECT_EQ(degrees, c.expected.value_or(kUntouchedDegrees)) << c.name;
        EXPECT_EQ(NewLines(), c.lines) << c.name;
    }
}

TEST_F(ThermalExports, DeviceTypesAndCapabilities)
{
    ThermalScript script;
    script.fanControl = true;
    script.deviceTypes[2] = true;
    script.deviceTypes[6] = true;
    script.sensorCount = 2;
    script.capabilityKind3 = true;
    const DeviceHandle handle = Start(script);
    const ExportResult types[] = {0, 1, 0, 0, 1, 1, 0, 1, 1};
    for (std::uint32_t type = 0; type < std::size(types); ++type) {
        EXPECT_EQ(PRAVIK_VCTF_DetectThermalControlDevice(handle, type), types[type])
            << "type " << type;
    }
    const ExportResult capabilities[] = {0, 3, 0, 0, 1};
    for (std::uint32_t id = 0; id < std::size(capabilities); ++id) {
        EXPECT_EQ(PRAVIK_VCTF_QueryThermalControlCapability(handle, id), capabilities[id])
            << "capability " << id;
    }
}

TEST_F(ThermalExports, WithoutAThermalControl)
{
    const DeviceHandle handle = Start(std::nullopt);
    double degrees = kUntouchedDegrees;
    double other = kUntouchedDegrees;
    std::uint32_t word = kUntouchedThermalValue;
    char text[8] = "keep";
    EXPECT_EQ(PRAVIK_VCTF_DetectThermalControlDevice(handle, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_QueryThermalControlCapability(handle, 0), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_GetThermalInfo(handle, 1, text, 8, text, 8), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_TempMinMaxControl(handle, 2), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_GetTempMinMax(handle, &degrees, &other), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, 0, 0, &word), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, 0, &degrees), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_GetRemoteTemperature(handle, &degrees), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_GetSensorLocation(handle, 0, &degrees, &other),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_QueryChipDimension(handle, &degrees, &other, &other, &other),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_GetThermalBAPMParameter(handle, 0, 0, &degrees),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_GetFanRPM(handle, &word), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_SetFanSpeed(handle, 50), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(degrees, kUntouchedDegrees);
    EXPECT_EQ(other, kUntouchedDegrees);
    EXPECT_EQ(word, kUntouchedThermalValue);
    EXPECT_STREQ(text, "keep");
}

TEST_F(ThermalExports, InformationTextsAreCutToTheirBuffers)
{
    ThermalScript script;
    script.info = {{0x1234, {"throttle threshold", "95 C"}}};
    const DeviceHandle handle = Start(script);
    char name[8];
    char value[16];
    std::memset(name, 'x', sizeof name);
    std::memset(value, 'x', sizeof value);
    EXPECT_EQ(PRAVIK_VCTF_GetThermalInfo(handle, 0x1234, name, sizeof name, value, sizeof value),
              PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "throttl");
    EXPECT_STREQ(value, "95 C");
    EXPECT_EQ(value[15], '\0') << "zero-filled";
    char untouched[4] = "abc";
    EXPECT_EQ(PRAVIK_VCTF_GetThermalInfo(handle, 0x1234, untouched, 0, value, sizeof value),
              PRAVIK_RESULT_OK);
    EXPECT_STREQ(untouched, "abc") << "a size of 0 receives nothing";
    EXPECT_EQ(PRAVIK_VCTF_GetThermalInfo(handle, 7, name, sizeof name, value, sizeof value),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_STREQ(name, "throttl");
}

TEST_F(ThermalExports, TrackingCommandsAndTheTrackedExtremes)
{
    const DeviceHandle handle = Start();
    double minimum = kUntouchedDegrees;
    double maximum = kUntouchedDegrees;
    EXPECT_EQ(PRAVIK_VCTF_TempMinMaxControl(handle, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_TempMinMaxControl(handle, 2), PRAVIK_RESULT_OK)
        << "a restart is no question of support";
    EXPECT_EQ(PRAVIK_VCTF_TempMinMaxControl(handle, 3), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_GetTempMinMax(handle, &minimum, &maximum), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(minimum, kUntouchedDegrees);
    EXPECT_THAT(ControlCalls(), ElementsAre("TempMinMaxControl()"));

    PowerScript().thermal->minMax = true;
    PowerScript().thermal->minimum = 31.0;
    PowerScript().thermal->maximum = 77.5;
    EXPECT_EQ(PRAVIK_VCTF_TempMinMaxControl(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_GetTempMinMax(handle, &minimum, &maximum), PRAVIK_RESULT_OK);
    EXPECT_EQ(minimum, 31.0);
    EXPECT_EQ(maximum, 77.5);
}

TEST_F(ThermalExports, BapmIdsAndParametersAreTranslated)
{
    ThermalScript script;
    script.bapmEntities = {0, 1, 5};
    script.bapmParameters = {2, 4};
    script.bapmValue = 0.25;
    const DeviceHandle handle = Start(script);
    double value = kUntouchedDegrees;
    EXPECT_EQ(PRAVIK_VCTF_GetThermalBAPMParameter(handle, 4, 9, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0.25);
    EXPECT_EQ(PRAVIK_VCTF_GetThermalBAPMParameter(handle, 0, 2, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_GetThermalBAPMParameter(handle, 36, 3, &value),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_GetThermalBAPMParameter(handle, 1, 2, &value),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_THAT(ControlCalls(),
                ElementsAre("IsThermalBAPMEntitySupported(0)", "IsThermalBAPMParameterSupported(4)",
                            "GetThermalBAPMParameter(0, 4)", "IsThermalBAPMEntitySupported(1)",
                            "IsThermalBAPMParameterSupported(2)", "GetThermalBAPMParameter(1, 2)",
                            "IsThermalBAPMEntitySupported(0)", "IsThermalBAPMParameterSupported(3)",
                            "IsThermalBAPMEntitySupported(2)"));
    EXPECT_THAT(NewLines(), Contains("(Debug) PRAVIK_VCTF_BAPMParameter() - id = 36"));
}

TEST_F(ThermalExports, SensorPositionsAndTheDiesExtent)
{
    ThermalScript script;
    script.locations = {{36, {-0.5, 0.25}}};
    script.chipDimension = {{-5681.48, -5584.5, 5681.48, 5584.5}};
    const DeviceHandle handle = Start(script);
    double x = kUntouchedDegrees;
    double y = kUntouchedDegrees;
    EXPECT_EQ(PRAVIK_VCTF_GetSensorLocation(handle, 46, &x, &y), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(x, kUntouchedDegrees);
    EXPECT_EQ(PRAVIK_VCTF_GetSensorLocation(handle, 47, &x, &y), PRAVIK_RESULT_OK);
    EXPECT_EQ(x, -0.5);
    EXPECT_EQ(y, 0.25);

    double extent[4] = {0, 0, 0, 0};
    EXPECT_EQ(
        PRAVIK_VCTF_QueryChipDimension(handle, &extent[0], &extent[1], &extent[2], &extent[3]),
        PRAVIK_RESULT_OK);
    EXPECT_THAT(extent, ElementsAre(-5681.48, -5584.5, 5681.48, 5584.5));
    PowerScript().thermal->dimensionFails = true;
    double kept[4] = {1, 2, 3, 4};
    EXPECT_EQ(PRAVIK_VCTF_QueryChipDimension(handle, &kept[0], &kept[1], &kept[2], &kept[3]),
              PRAVIK_RESULT_FAILED);
    EXPECT_THAT(kept, ElementsAre(1, 2, 3, 4)) << "a failed query writes nothing";
}

TEST_F(ThermalExports, ManualFanControlIsInvertedAtTheExports)
{
    ThermalScript script;
    script.fanControl = true;
    script.manual = true;
    const DeviceHandle handle = Start(script);
    std::uint32_t manual = kUntouchedThermalValue;
    EXPECT_EQ(PRAVIK_VCTF_GetManualFanSpeedControl(handle, &manual), PRAVIK_RESULT_OK);
    EXPECT_EQ(manual, 0u) << "0: under manual control";
    EXPECT_EQ(PRAVIK_VCTF_SetManualFanSpeedControl(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_SetManualFanSpeedControl(handle, 5), PRAVIK_RESULT_OK);
    EXPECT_THAT(ControlCalls(), ElementsAre("GetManualRPMControl()", "SetManualRPMControl(1)",
                                            "SetManualRPMControl(0)"));
}

TEST_F(ThermalExports, ARefusedFanSettingIsAFailure)
{
    ThermalScript script;
    script.fanControl = true;
    script.setsSucceed = false;
    script.fanSpeed = 0x1A2;
    script.rpm = 1800;
    const DeviceHandle handle = Start(script);
    EXPECT_EQ(PRAVIK_VCTF_SetFanSpeed(handle, 150), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_SetManualFanSpeedControl(handle, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_SetFanEdgePerRevolution(handle, 9), PRAVIK_RESULT_FAILED);
    std::uint32_t edges = kUntouchedThermalValue;
    EXPECT_EQ(PRAVIK_VCTF_GetFanEdgePerRevolution(handle, &edges), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(edges, kUntouchedThermalValue);

    std::uint8_t speed[2] = {0xEE, 0xEE};
    EXPECT_EQ(PRAVIK_VCTF_GetFanSpeed(handle, speed), PRAVIK_RESULT_OK);
    EXPECT_THAT(speed, ElementsAre(0xA2, 0xEE)) << "one byte";
    std::uint32_t rpm = 0;
    EXPECT_EQ(PRAVIK_VCTF_GetFanRPM(handle, &rpm), PRAVIK_RESULT_OK);
    EXPECT_EQ(rpm, 1800u);
}

TEST_F(ThermalExports, AThermalControlWithoutAFanAnswersNoFanExport)
{
    const DeviceHandle handle = Start();
    std::uint32_t rpm = kUntouchedThermalValue;
    EXPECT_EQ(PRAVIK_VCTF_GetFanRPM(handle, &rpm), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(rpm, 0u);
    EXPECT_EQ(PRAVIK_VCTF_SetManualFanSpeedControl(handle, 0), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(ControlCalls(), IsEmpty());
}

TEST_F(ThermalExports, CurrentCapabilities)
{
    std::array<bool, 13> types{};
    types[11] = true;
    types[5] = true;
    FamilyScript().currentDeviceTypes = types;
    const DeviceHandle handle = Start();
    EXPECT_EQ(PRAVIK_VCTF_QueryCurrentControlCapability(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_QueryCurrentControlCapability(handle, 5), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_QueryCurrentControlCapability(handle, 11), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_QueryCurrentControlCapability(handle, 4), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_QueryCurrentControlCapability(handle, 12), PRAVIK_RESULT_FAILED);
}

TEST_F(ThermalExports, NoMonitorTypeAndNoCurrentControl)
{
    FamilyScript().currentDeviceTypes = std::array<bool, 13>{};
    const DeviceHandle handle = Start();
    EXPECT_EQ(PRAVIK_VCTF_QueryCurrentControlCapability(handle, 0), PRAVIK_RESULT_FAILED);
    char text[PRAVIK_CURRENT_FIRMWARE_TEXT_SIZE + 2];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(PRAVIK_VCTF_GetFirmwareVersion(handle, text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "Unsupported !");
    EXPECT_EQ(text[PRAVIK_CURRENT_FIRMWARE_TEXT_SIZE], 'x');
}

TEST_F(ThermalExports, CurrentOfASourceAboveThreeIsSourceZero)
{
    FamilyScript().currentDeviceTypes = std::array<bool, 13>{};
    FamilyScript().current = 12.5;
    const DeviceHandle handle = Start();
    double amperes = -1.0;
    EXPECT_EQ(PRAVIK_VCTF_GetCurrent(handle, &amperes, 7), PRAVIK_RESULT_OK);
    EXPECT_EQ(amperes, 12.5);
    EXPECT_EQ(PRAVIK_VCTF_GetCurrent(handle, &amperes, 2), PRAVIK_RESULT_OK);
    EXPECT_THAT(ControlCalls(), ElementsAre("GetCurrent(0)", "GetCurrent(2)"));
    for (const double reading : {0.0, -3.0, std::nan("")}) {
        FamilyScript().current = reading;
        amperes = -1.0;
        EXPECT_EQ(PRAVIK_VCTF_GetCurrent(handle, &amperes, 0), PRAVIK_RESULT_FAILED) << reading;
        EXPECT_TRUE(amperes == reading || (std::isnan(reading) && std::isnan(amperes)))
            << "a failed reading stays in amperes: " << reading;
    }
}

TEST_F(ThermalExports, WithoutACurrentControl)
{
    const DeviceHandle handle = Start();
    double amperes = -1.0;
    char text[PRAVIK_CURRENT_FIRMWARE_TEXT_SIZE] = "keep";
    EXPECT_EQ(PRAVIK_VCTF_QueryCurrentControlCapability(handle, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_GetCurrent(handle, &amperes, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_GetFirmwareVersion(handle, text), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(amperes, 0.0);
    EXPECT_STREQ(text, "keep");
}

TEST_F(ThermalExports, LeakageValuesOfTheDevice)
{
    FamilyScript().leakageId = 0xFF03;
    const DeviceHandle handle = Start();
    std::uint32_t id = kUntouchedThermalValue;
    float value[2] = {-1.0f, -1.0f};
    EXPECT_EQ(PRAVIK_VCTF_GetLeakageID(handle, &id), PRAVIK_RESULT_OK);
    EXPECT_EQ(id, 0xFF03u);
    EXPECT_EQ(PRAVIK_VCTF_GetLeakageCurrentValue(handle, value), PRAVIK_RESULT_OK);
    EXPECT_THAT(value, ElementsAre(0.0f, -1.0f)) << "one float";
    EXPECT_EQ(PRAVIK_VCTF_GetLeakageID(0x7777, &id), PRAVIK_RESULT_FAILED);
}

}  // namespace
