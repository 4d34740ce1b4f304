// Exports of a device's temperatures and fan (its thermal control), its board's current
// monitors (its current control) and its leakage values.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/base/text_copy.h"
#include "pravik/device/controls/current_control.h"
#include "pravik/device/controls/thermal_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik_thermal.h"

namespace {

using pravik::ResultOf;

constexpr std::uint32_t kNoControlSensor = 89;
constexpr std::uint32_t kLastThermalDeviceType = 7;
constexpr std::uint32_t kTrackingSupported = 1;
constexpr std::uint32_t kTrackingRestart = 2;
constexpr std::uint32_t kSensorServed = 0;
constexpr std::uint32_t kSensorValid = 1;
constexpr std::uint32_t kLastCurrentSource = 3;
// The on-die sensors the remote temperature prefers: the combined sensor, the older chips'
// one, then the thermal-trip sensor, replaced by the hottest-spot sensor.
constexpr std::uint32_t kInternalSensors[] = {29, 8};
constexpr std::uint32_t kTripSensor = 36;
constexpr std::uint32_t kHottestSensor = 35;

std::int32_t Signed(std::uint32_t number)
{
    return static_cast<std::int32_t>(number);
}

// The thermal control's id of a caller's sensor id.
std::uint32_t ControlSensor(std::uint32_t sensor)
{
    constexpr std::uint32_t kLastSameId = 27;
    if (sensor <= kLastSameId) {
        return sensor;
    }
    if (sensor >= 39 && sensor <= 44) {
        return sensor - 10;
    }
    if (sensor >= 50 && sensor <= 94) {
        return sensor - 6;
    }
    switch (sensor) {
    case 45:
        return 37;
    case 46:
        return 35;
    case 47:
        return 36;
    case 48:
        return 38;
    case 49:
        return 39;
    default:
        return kNoControlSensor;
    }
}

std::uint32_t BAPMEntity(std::uint32_t id)
{
    constexpr std::uint32_t kLastShiftedId = 3;
    if (id <= kLastShiftedId) {
        return id + 1;
    }
    return id >= 5 && id <= 35 ? id : 0;
}

std::uint32_t BAPMParameter(std::uint32_t parameter)
{
    constexpr std::uint32_t kLastParameter = 3;
    constexpr std::uint32_t kOtherParameter = 4;
    return parameter <= kLastParameter ? parameter : kOtherParameter;
}

bool ThermalDevicePresent(CThermalControl& control, std::uint32_t type)
{
    switch (type) {
    case 0:
        return control.IsFanControlSupported();
    case 2:
    case 3:
        return control.HasThermalDeviceType2();
    case 4:
        return control.HasThermalDeviceType4();
    case 5:
        return control.HasThermalDeviceType5();
    case 6:
        return control.HasThermalDeviceType6();
    case kLastThermalDeviceType:
        return control.HasThermalDeviceType7();
    default:
        return false;
    }
}

// The capability's answer; none for a capability above 3.
std::optional<bool> ThermalCapability(CThermalControl& control, std::uint32_t capability)
{
    switch (capability) {
    case 0:
        return control.GetThermalSensorCount() > 0;
    case 1:
        return control.QueryThermalControlCapability();
    case 2:
        return control.IsFanControlSupported();
    case 3:
        return control.QueryThermalCapabilityKind3();
    default:
        return std::nullopt;
    }
}

// 0 for a capability the control has, 3 for one it lacks.
ExportResult CapabilityResult(bool present)
{
    return present ? PRAVIK_RESULT_OK : PRAVIK_RESULT_NOT_SUPPORTED;
}

template <class Body>
ExportResult WithThermal(DeviceHandle handle, const char* exportName, ExportResult noControl,
                         Body&& body)
{
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetThermalControl, noControl,
                               body);
}

// Runs body with the thermal control under the handler, which starts once the device is active
// (so it covers the getter); noControl without the control.
template <class Handler, class Body>
ExportResult WithThermalHandled(DeviceHandle handle, const char* exportName, ExportResult noControl,
                                Handler&& handler, Body&& body)
{
    CGraphicsDevice* device = pravik::ActivateDevice(handle, exportName);
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    return handler([&] {
        CThermalControl* control = device->GetThermalControl();
        return control != nullptr ? body(*control) : noControl;
    });
}

// Runs body with a thermal control that has fan control; 1 otherwise, and when body refuses.
template <class Body>
ExportResult WithFan(DeviceHandle handle, const char* exportName, Body&& body)
{
    return WithThermal(handle, exportName, PRAVIK_RESULT_FAILED, [&](CThermalControl& control) {
        return ResultOf(control.IsFanControlSupported() && body(control));
    });
}

// The on-die temperature the remote temperature takes, with its Debug lines.
std::optional<double> InternalTemperature(CThermalControl& control)
{
    for (const std::uint32_t sensor : kInternalSensors) {
        if (control.QueryThermalSensor(sensor)) {
            Debug() << "PRAVIK_VCTF_GetRemoteTemperature() - using internal TSS" << std::endl;
            return control.GetThermalSensorReading(sensor);
        }
    }
    std::optional<double> reading;
    if (control.QueryThermalSensor(kTripSensor)) {
        Debug() << "PRAVIK_VCTF_GetRemoteTemperature() - using CTF" << std::endl;
        reading = control.GetThermalSensorReading(kTripSensor);
    }
    if (control.QueryThermalSensor(kHottestSensor)) {
        Debug() << "PRAVIK_VCTF_GetRemoteTemperature() - using ASIC_MAX" << std::endl;
        reading = control.GetThermalSensorReading(kHottestSensor);
    }
    return reading;
}

void LogReading(const char* source, const std::optional<double>& reading)
{
    Debug() << source << " available = " << (reading ? 1 : 0)
            << ", temp = " << reading.value_or(0.0) << std::endl;
}

// The current control's monitor-type flags, by type number (1 to 11).
using CurrentTypeFlag = bool (CCurrentControl::*)();
constexpr std::array<CurrentTypeFlag, 12> kCurrentTypes = {
    nullptr,
    &CCurrentControl::HasCurrentDeviceType1,
    &CCurrentControl::HasCurrentDeviceType2,
    &CCurrentControl::HasCurrentDeviceType3,
    &CCurrentControl::HasCurrentDeviceType4,
    &CCurrentControl::HasCurrentDeviceType5,
    &CCurrentControl::HasCurrentDeviceType6,
    &CCurrentControl::HasCurrentDeviceType7,
    &CCurrentControl::HasCurrentDeviceType8,
    &CCurrentControl::HasCurrentDeviceType9,
    &CCurrentControl::HasCurrentDeviceType10,
    &CCurrentControl::HasCurrentDeviceType11,
};
// The order capability 0 asks them in.
constexpr std::uint32_t kAnyCurrentTypeOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10};

ExportResult CurrentCapability(CCurrentControl& control, std::uint32_t capability)
{
    if (capability >= kCurrentTypes.size()) {
        return PRAVIK_RESULT_FAILED;
    }
    if (capability != 0) {
        return CapabilityResult((control.*kCurrentTypes[capability])());
    }
    for (const std::uint32_t type : kAnyCurrentTypeOrder) {
        if ((control.*kCurrentTypes[type])()) {
            return PRAVIK_RESULT_OK;
        }
    }
    return PRAVIK_RESULT_FAILED;
}

template <class Body>
ExportResult WithCurrent(DeviceHandle handle, const char* exportName, Body&& body)
{
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetCurrentControl,
                               PRAVIK_RESULT_FAILED, body);
}

// Runs body with the handle's device; 1 without one.
template <class Body>
ExportResult WithDevice(DeviceHandle handle, const char* exportName, Body&& body)
{
    CGraphicsDevice* device = pravik::ActivateDevice(handle, exportName);
    return device != nullptr ? body(*device) : PRAVIK_RESULT_FAILED;
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_VCTF_DetectThermalControlDevice(DeviceHandle handle, uint32_t type)
try {
    return WithThermal(
        handle, "PRAVIK_VCTF_DetectThermalControlDevice", PRAVIK_RESULT_FAILED,
        [&](CThermalControl& control) { return ResultOf(ThermalDevicePresent(control, type)); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_QueryThermalControlCapability(DeviceHandle handle,
                                                                  uint32_t capability)
try {
    return WithThermalHandled(
        handle, "PRAVIK_VCTF_QueryThermalControlCapability", PRAVIK_RESULT_NOT_SUPPORTED,
        [](auto&& body) { return pravik::HandleKindC(body); },
        [&](CThermalControl& control) {
            const std::optional<bool> present = ThermalCapability(control, capability);
            return present ? CapabilityResult(*present) : PRAVIK_RESULT_FAILED;
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetThermalInfo(DeviceHandle handle, uint16_t item, char* name,
                                                   uint32_t nameSize, char* value,
                                                   uint32_t valueSize)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetThermalInfo", {{"name", name}, {"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithThermalHandled(
        handle, "PRAVIK_VCTF_GetThermalInfo", PRAVIK_RESULT_NOT_SUPPORTED,
        [](auto&& body) { return pravik::HandleKindC(body); },
        [&](CThermalControl& control) {
            std::string itemName;
            std::string itemValue;
            if (!control.GetThermalInfo(item, itemName, itemValue)) {
                return PRAVIK_RESULT_NOT_SUPPORTED;
            }
            pravik::CopyTextToBuffer(itemName, name, nameSize);
            pravik::CopyTextToBuffer(itemValue, value, valueSize);
            return PRAVIK_RESULT_OK;
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_TempMinMaxControl(DeviceHandle handle, uint32_t command)
try {
    return WithThermal(handle, "PRAVIK_VCTF_TempMinMaxControl", PRAVIK_RESULT_FAILED,
                       [&](CThermalControl& control) {
                           if (command == kTrackingSupported) {
                               return ResultOf(control.IsTempMinMaxSupported());
                           }
                           if (command == kTrackingRestart) {
                               control.TempMinMaxControl();
                               return PRAVIK_RESULT_OK;
                           }
                           return PRAVIK_RESULT_FAILED;
                       });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetTempMinMax(DeviceHandle handle, double* minimum,
                                                  double* maximum)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetTempMinMax",
                             {{"minimum", minimum}, {"maximum", maximum}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithThermal(handle, "PRAVIK_VCTF_GetTempMinMax", PRAVIK_RESULT_FAILED,
                       [&](CThermalControl& control) {
                           if (!control.IsTempMinMaxSupported()) {
                               return PRAVIK_RESULT_FAILED;
                           }
                           const double lowest = control.GetTempMin();
                           const double highest = control.GetTempMax();
                           *minimum = lowest;
                           *maximum = highest;
                           return PRAVIK_RESULT_OK;
                       });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_QueryTempSensor(DeviceHandle handle, uint32_t sensor,
                                                    uint32_t query, uint32_t* answer)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_QueryTempSensor", {{"answer", answer}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithThermalHandled(
        handle, "PRAVIK_VCTF_QueryTempSensor", PRAVIK_RESULT_NOT_SUPPORTED,
        [](auto&& body) { return pravik::HandleKindC(body); },
        [&](CThermalControl& control) {
            const std::uint32_t id = ControlSensor(sensor);
            if (query != kSensorServed && query != kSensorValid) {
                return PRAVIK_RESULT_NOT_SUPPORTED;
            }
            const bool yes = query == kSensorServed ? control.QueryThermalSensor(id)
                                                    : control.ThermalSensorValid(id);
            *answer = yes ? 1 : 0;
            return PRAVIK_RESULT_OK;
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetTemperature(DeviceHandle handle, uint32_t sensor,
                                                   double* degrees)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetTemperature", {{"degrees", degrees}})) {
        return PRAVIK_RESULT_FAILED;
    }
    Debug() << "PRAVIK_VCTF_GetTemperature() - id = " << std::dec << Signed(sensor) << std::endl;
    return WithThermalHandled(
        handle, "PRAVIK_VCTF_GetTemperature", PRAVIK_RESULT_NOT_SUPPORTED,
        [](auto&& body) { return pravik::HandleKindA("PRAVIK_VCTF_GetTemperature() - ", body); },
        [&](CThermalControl& control) {
            const std::uint32_t id = ControlSensor(sensor);
            if (!control.QueryThermalSensor(id)) {
                return PRAVIK_RESULT_NOT_SUPPORTED;
            }
            *degrees = control.GetThermalSensorReading(id);
            return PRAVIK_RESULT_OK;
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetRemoteTemperature(DeviceHandle handle, double* degrees)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetRemoteTemperature", {{"degrees", degrees}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithThermal(handle, "PRAVIK_VCTF_GetRemoteTemperature", PRAVIK_RESULT_FAILED,
                       [&](CThermalControl& control) {
                           const std::optional<double> internal = InternalTemperature(control);
                           std::optional<double> board;
                           if (control.HasThermalSensor()) {
                               board = control.GetRemoteTemperature();
                           }
                           LogReading("TSS", internal);
                           LogReading("LM6x", board);
                           if (!internal && !board) {
                               return PRAVIK_RESULT_FAILED;
                           }
                           *degrees = internal && board ? std::max(*internal, *board)
                                                        : internal.value_or(board.value_or(0.0));
                           return PRAVIK_RESULT_OK;
                       });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetSensorLocation(DeviceHandle handle, uint32_t sensor,
                                                      double* x, double* y)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetSensorLocation", {{"x", x}, {"y", y}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithThermal(
        handle, "PRAVIK_VCTF_GetSensorLocation", PRAVIK_RESULT_NOT_SUPPORTED,
        [&](CThermalControl& control) {
            return pravik::HandleKindA("PRAVIK_VCTF_GetSensorLocation() - ", [&] {
                double across = 0.0;
                double down = 0.0;
                if (!control.GetSensorLocation(ControlSensor(sensor), &across, &down)) {
                    return PRAVIK_RESULT_NOT_SUPPORTED;
                }
                *x = across;
                *y = down;
                return PRAVIK_RESULT_OK;
            });
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_QueryChipDimension(DeviceHandle handle, double* xMin,
                                                       double* yMin, double* xMax, double* yMax)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_QueryChipDimension",
                             {{"xMin", xMin}, {"yMin", yMin}, {"xMax", xMax}, {"yMax", yMax}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithThermal(
        handle, "PRAVIK_VCTF_QueryChipDimension", PRAVIK_RESULT_NOT_SUPPORTED,
        [&](CThermalControl& control) {
            return pravik::HandleKindA("PRAVIK_VCTF_QueryChipDimension() - ", [&] {
                if (!control.QueryChipDimension()) {
                    return PRAVIK_RESULT_NOT_SUPPORTED;
                }
                std::array<double, 4> extent{};
                if (!control.GetChipDimension(&extent[0], &extent[1], &extent[2], &extent[3])) {
                    return PRAVIK_RESULT_FAILED;
                }
                *xMin = extent[0];
                *yMin = extent[1];
                *xMax = extent[2];
                *yMax = extent[3];
                return PRAVIK_RESULT_OK;
            });
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetThermalBAPMParameter(DeviceHandle handle, uint32_t id,
                                                            uint32_t parameter, double* value)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetThermalBAPMParameter", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    Debug() << "PRAVIK_VCTF_BAPMParameter() - id = " << std::dec << Signed(id) << std::endl;
    return WithThermalHandled(
        handle, "PRAVIK_VCTF_GetThermalBAPMParameter", PRAVIK_RESULT_NOT_SUPPORTED,
        [](auto&& body) {
            return pravik::HandleKindA("PRAVIK_VCTF_GetThermalBAPMParameter() - ", body);
        },
        [&](CThermalControl& control) {
            const std::uint32_t entity = BAPMEntity(id);
            const std::uint32_t translated = BAPMParameter(parameter);
            if (!control.IsThermalBAPMEntitySupported(entity) ||
                !control.IsThermalBAPMParameterSupported(translated)) {
                return PRAVIK_RESULT_NOT_SUPPORTED;
            }
            *value = control.GetThermalBAPMParameter(entity, translated);
            return PRAVIK_RESULT_OK;
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetManualFanSpeedControl(DeviceHandle handle, uint32_t* manual)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetManualFanSpeedControl", {{"manual", manual}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithFan(handle, "PRAVIK_VCTF_GetManualFanSpeedControl", [&](CThermalControl& control) {
        *manual = control.GetManualRPMControl() ? 0 : 1;
        return true;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_SetManualFanSpeedControl(DeviceHandle handle, uint32_t manual)
try {
    return WithFan(handle, "PRAVIK_VCTF_SetManualFanSpeedControl", [&](CThermalControl& control) {
        return control.SetManualRPMControl(manual == 0);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetFanSpeed(DeviceHandle handle, uint8_t* speed)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetFanSpeed", {{"speed", speed}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithFan(handle, "PRAVIK_VCTF_GetFanSpeed", [&](CThermalControl& control) {
        *speed = static_cast<std::uint8_t>(control.GetFanSpeedSetting());
        return true;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_SetFanSpeed(DeviceHandle handle, uint32_t speed)
try {
    return WithFan(handle, "PRAVIK_VCTF_SetFanSpeed",
                   [&](CThermalControl& control) { return control.SetFanSpeedSetting(speed); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetFanRPM(DeviceHandle handle, uint32_t* rpm)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetFanRPM", {{"rpm", rpm}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithThermal(handle, "PRAVIK_VCTF_GetFanRPM", PRAVIK_RESULT_FAILED,
                       [&](CThermalControl& control) {
                           *rpm = 0;
                           if (!control.IsFanControlSupported()) {
                               return PRAVIK_RESULT_FAILED;
                           }
                           *rpm = control.GetRPMs();
                           return PRAVIK_RESULT_OK;
                       });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetFanEdgePerRevolution(DeviceHandle handle, uint32_t* edges)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetFanEdgePerRevolution", {{"edges", edges}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithFan(handle, "PRAVIK_VCTF_GetFanEdgePerRevolution", [&](CThermalControl& control) {
        std::uint32_t read = 0;
        if (!control.GetFanEdgePerRevolution(&read)) {
            return false;
        }
        *edges = read;
        return true;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_SetFanEdgePerRevolution(DeviceHandle handle, uint32_t edges)
try {
    return WithFan(handle, "PRAVIK_VCTF_SetFanEdgePerRevolution", [&](CThermalControl& control) {
        return control.SetFanEdgePerRevolution(edges);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_QueryCurrentControlCapability(DeviceHandle handle,
                                                                  uint32_t capability)
try {
    return WithCurrent(
        handle, "PRAVIK_VCTF_QueryCurrentControlCapability",
        [&](CCurrentControl& control) { return CurrentCapability(control, capability); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetCurrent(DeviceHandle handle, double* amperes,
                                               uint32_t source)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetCurrent", {{"amperes", amperes}})) {
        return PRAVIK_RESULT_FAILED;
    }
    *amperes = 0.0;
    return WithCurrent(handle, "PRAVIK_VCTF_GetCurrent", [&](CCurrentControl& control) {
        // A reading of 0.0 or below, or no number, fails and stays in amperes.
        *amperes = control.GetCurrent(source <= kLastCurrentSource ? source : 0);
        return ResultOf(*amperes > 0.0);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetFirmwareVersion(DeviceHandle handle, char* text)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetFirmwareVersion", {{"text", text}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithCurrent(handle, "PRAVIK_VCTF_GetFirmwareVersion", [&](CCurrentControl& control) {
        std::array<char, PRAVIK_CURRENT_FIRMWARE_TEXT_SIZE> version{};
        control.GetFirmwareVersion(version.data(), PRAVIK_CURRENT_FIRMWARE_TEXT_SIZE);
        version.back() = '\0';
        pravik::CopyTerminatedText(version.data(), text, PRAVIK_CURRENT_FIRMWARE_TEXT_SIZE);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetLeakageID(DeviceHandle handle, uint32_t* leakageId)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetLeakageID", {{"leakageId", leakageId}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithDevice(handle, "PRAVIK_VCTF_GetLeakageID", [&](CGraphicsDevice& device) {
        *leakageId = device.GetLeakageID();
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetLeakageCurrentValue(DeviceHandle handle, float* value)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetLeakageCurrentValue", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithDevice(handle, "PRAVIK_VCTF_GetLeakageCurrentValue", [&](CGraphicsDevice& device) {
        *value = device.GetLeakageCurrentValue();
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
