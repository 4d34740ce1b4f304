// Exports of a device's dynamic power management: the power-state control's DPM domains, the
// GNB DPM control's LCLK DPM and its tables, and the clock control's DPM monitors and
// residency.
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/gnb_dpm_control.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/dpm_component.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik_dpm.h"

namespace {

using pravik::ResultOf;

constexpr std::uint32_t kEnabled = 2;
constexpr std::uint32_t kEnableControl = 0;
constexpr std::uint32_t kModeControl = 3;
constexpr std::uint32_t kDescriptionControl = 5;
constexpr std::uint32_t kStateActiveControl = 6;
constexpr std::uint32_t kReadTables = 0;
constexpr std::uint32_t kWriteTables = 1;
constexpr std::uint32_t kForceStateField = 18;
constexpr double kVoltageUnitsPerVolt = 10000.0;
// The LCLK DPM mode at the exports (0 or 1) and at the control (1 or 2).
constexpr std::uint32_t kFirstControlMode = 1;
constexpr std::uint32_t kLastControlMode = 2;

// A refusal: the export's message with the value in decimal, and 1.
ExportResult Refused(const char* message, std::uint32_t value)
{
    Error() << message << std::dec << value << std::endl;
    return PRAVIK_RESULT_FAILED;
}

// A field the export's column does not list.
ExportResult FieldNotRecognized(const char* text, std::uint32_t field)
{
    Error() << text << std::dec << field << " not recognized" << std::endl;
    return PRAVIK_RESULT_FAILED;
}

// Runs body once the device is active under handler kind A; 1 without a device.
template <class Body>
ExportResult WithDeviceHandled(DeviceHandle handle, const char* exportName, const char* catchText,
                               Body&& body)
{
    CGraphicsDevice* device = pravik::ActivateDevice(handle, exportName);
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    return pravik::HandleKindA(catchText, [&] { return body(*device); });
}

// Runs body with the control under handler kind A, which starts after the getter.
template <class Control, class Body>
ExportResult WithControlHandled(DeviceHandle handle, const char* exportName,
                                Control* (CGraphicsDevice::*getter)(), ExportResult noControl,
                                const char* catchText, Body&& body)
{
    return pravik::WithControl(handle, exportName, getter, noControl, [&](Control& control) {
        return pravik::HandleKindA(catchText, [&] { return body(control); });
    });
}

template <class Body>
ExportResult WithGNBDPM(DeviceHandle handle, const char* exportName, const char* catchText,
                        Body&& body)
{
    return WithControlHandled(handle, exportName, &CGraphicsDevice::GetGNBDPMControl,
                              PRAVIK_RESULT_NOT_SUPPORTED, catchText, body);
}

// A status the export hands out, or the result of a refusal.
struct Status {
    ExportResult result = PRAVIK_RESULT_OK;
    std::uint32_t value = 0;
};

Status LCLKStatus(CGNBDPMControl& control, std::uint32_t controlId)
{
    switch (controlId) {
    case kEnableControl:
        return {PRAVIK_RESULT_OK, control.IsLCLKDPMEnabled() ? kEnabled : 0};
    case 1:
        return {PRAVIK_RESULT_OK, control.GetLCLKDPMStatus()};
    case 2:
        return {PRAVIK_RESULT_OK, control.GetCurrentBifFstate()};
    case kModeControl: {
        const std::uint32_t mode = control.GetLCLKDPMMode();
        if (mode < kFirstControlMode || mode > kLastControlMode) {
            return {PRAVIK_RESULT_FAILED, 0};
        }
        return {PRAVIK_RESULT_OK, mode - kFirstControlMode};
    }
    default:
        return {
            Refused("PRAVIK_CLOCK_GetDPMStatus() : unsupported LCLK DPM control id = ", controlId),
            0};
    }
}

Status DomainStatus(CWattmodeControl* control, std::uint32_t domain, std::uint32_t controlId)
{
    const auto flag = [](bool set) { return set ? 1u : 0u; };
    switch (controlId) {
    case kEnableControl:
        return {PRAVIK_RESULT_OK,
                control != nullptr && control->IsDPMEnabled(domain) ? kEnabled : 0};
    case 1:
        return {PRAVIK_RESULT_OK, control != nullptr ? control->GetCurrentDPMState(domain) : 0};
    case 4:
        return {PRAVIK_RESULT_OK, control != nullptr ? control->GetMaxNumDPMStates(domain) : 0};
    case 7:
        return {PRAVIK_RESULT_OK,
                flag(control != nullptr && control->IsDPMDomainSupported(domain))};
    case 8:
        return {PRAVIK_RESULT_OK, flag(control != nullptr && control->GetDPMStatus(domain) == 0)};
    case 9:
        return {PRAVIK_RESULT_OK,
                flag(control != nullptr && control->IsForcedDPMState(domain) == 0)};
    case 10: {
        // What the operation writes reaches the caller, also when it fails.
        std::uint32_t value = 0;
        if (control == nullptr) {
            return {PRAVIK_RESULT_NOT_SUPPORTED, 0};
        }
        const bool read = control->GetDPMDomainState(domain, &value);
        return {read ? PRAVIK_RESULT_OK : PRAVIK_RESULT_NOT_SUPPORTED, value};
    }
    default:
        return {
            Refused("PRAVIK_CLOCK_GetDPMStatus() : unsupported SCLK DPM control id = ", controlId),
            0};
    }
}

ExportResult SetLCLKControl(CGNBDPMControl& control, std::uint32_t controlId, std::uint32_t value)
{
    if (controlId == kEnableControl) {
        return ResultOf(control.SetDPMControl(value == kEnabled ? 1 : 0));
    }
    if (controlId != kModeControl) {
        return Refused("PRAVIK_CLOCK_SetDPMControl() : unsupported LCLK DPM control id = ",
                       controlId);
    }
    if (value > kLastControlMode - kFirstControlMode) {
        return Refused("PRAVIK_CLOCK_SetDPMControl() : unsupported LCLK DPM mode = ", value);
    }
    return ResultOf(control.SetLCLKDPMMode(value + kFirstControlMode));
}

// Runs body with the domain of a component of the power-state control; the refusal with the
// message for another component.
template <class Body>
ExportResult WithDomain(std::uint32_t component, const char* message, Body&& body)
{
    const std::optional<std::uint32_t> domain = pravik::TranslateDPMComponent(component);
    return domain ? body(*domain) : Refused(message, component);
}

// The operations of one LCLK DPM field: by index, or (the activity monitor's time fields)
// without one.
struct Field {
    std::uint32_t id;
    bool (CGNBDPMControl::*get)(std::uint32_t, std::uint32_t*);
    bool (CGNBDPMControl::*set)(std::uint32_t, std::uint32_t);
    bool (CGNBDPMControl::*getAlone)(std::uint32_t*) = nullptr;
    bool (CGNBDPMControl::*setAlone)(std::uint32_t) = nullptr;
};

using C = CGNBDPMControl;
// Field 4, the state's voltage, is read apart; field 18 is set apart.
const Field kStateFields[] = {
    {0, &C::GetFstateValidFlag, &C::SetFstateValidFlag},
    {1, &C::GetFstateLCLKDID, &C::SetFstateLCLKDID},
    {2, &C::GetFstateLCLK, nullptr},
    {3, &C::GetFstateVID, &C::SetFstateVID},
    {5, &C::GetActivityThresholdRaising, &C::SetActivityThresholdRaising},
    {6, &C::GetActivityThresholdLowering, &C::SetActivityThresholdLowering},
    {7, &C::GetFstateScalingPeriod, &C::SetFstateScalingPeriod},
    {8, &C::GetFstateCACCredits, &C::SetFstateCACCredits},
};
const Field kPCIEFields[] = {
    {1, &C::GetPcieFstateLCLKDID, &C::SetPcieFstateLCLKDID},
    {3, &C::GetPcieFstateVID, &C::SetPcieFstateVID},
    {7, &C::GetPcieFstateScalingPeriod, &C::SetPcieFstateScalingPeriod},
    {9, &C::GetPcieFstateVoltageTolerance, &C::SetPcieFstateVoltageTolerance},
    {10, &C::GetPcieFstateDownHysteresis, &C::SetPcieFstateDownHysteresis},
    {11, &C::GetPcieFstateUpHysteresis, &C::SetPcieFstateUpHysteresis},
    {12, &C::GetPcieFstateVIDAlt, &C::SetPcieFstateVIDAlt},
    {13, &C::GetPCIELaneCounterThreshold, &C::SetPCIELaneCounterThreshold},
};
const Field kMonitorFields[] = {
    {14, &C::GetActMonUptrendCoeff, &C::SetActMonUptrendCoeff},
    {15, &C::GetActMonDowntrendCoeff, &C::SetActMonDowntrendCoeff},
    {16, nullptr, nullptr, &C::GetAMTimePeriod, &C::SetAMTimePeriod},
    {17, nullptr, nullptr, &C::GetAMTimeUnit, &C::SetAMTimeUnit},
};

template <std::size_t N>
const Field* FindField(const Field (&fields)[N], std::uint32_t id)
{
    for (const Field& field : fields) {
        if (field.id == id) {
            return &field;
        }
    }
    return nullptr;
}

// The field's value of the index, written for the caller only when the control gave it;
// none for a field the column has no getter for.
std::optional<bool> GetField(CGNBDPMControl& control, const Field* field, std::uint32_t index,
                             std::uint32_t* value)
{
    if (field == nullptr || (field->get == nullptr && field->getAlone == nullptr)) {
        return std::nullopt;
    }
    std::uint32_t read = 0;
    const bool got = field->get != nullptr ? (control.*field->get)(index, &read)
                                           : (control.*field->getAlone)(&read);
    if (got) {
        *value = read;
    }
    return got;
}

std::optional<bool> SetField(CGNBDPMControl& control, const Field* field, std::uint32_t index,
                             std::uint32_t value)
{
    if (field == nullptr || (field->set == nullptr && field->setAlone == nullptr)) {
        return std::nullopt;
    }
    return field->set != nullptr ? (control.*field->set)(index, value)
                                 : (control.*field->setAlone)(value);
}

// The state's voltage in units of 100 uV, as the field gives it.
bool GetStateVoltage(CGNBDPMControl& control, std::uint32_t state, std::uint32_t* value)
{
    constexpr double kLargest = 4294967295.0;
    double volts = 0.0;
    if (!control.GetFstateVoltage(state, &volts)) {
        return false;
    }
    const double units = std::round(volts * kVoltageUnitsPerVolt);
    if (!(units >= 0.0 && units <= kLargest)) {
        return false;
    }
    *value = static_cast<std::uint32_t>(units);
    return true;
}

ExportResult FieldResult(const std::optional<bool>& done, const char* text, std::uint32_t field)
{
    return done ? ResultOf(*done) : FieldNotRecognized(text, field);
}

// The clock control's DPM-states information id of a caller's residency id (0 for ids it
// does not list).
std::uint32_t ResidencyInfoId(std::uint32_t id)
{
    constexpr std::uint32_t kLastLowId = 2;
    constexpr std::uint32_t kFirstHighId = 6;
    constexpr std::uint32_t kLastHighId = 10;
    const bool listed = id <= kLastLowId || (id >= kFirstHighId && id <= kLastHighId);
    return listed ? id + 1 : 0;
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_CLOCK_GetDPMStatus(DeviceHandle handle, uint32_t component,
                                                  uint32_t controlId, uint32_t* status)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_GetDPMStatus", {{"status", status}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithDeviceHandled(
        handle, "PRAVIK_CLOCK_GetDPMStatus",
        "PRAVIK_CLOCK_GetDPMStatus() : ", [&](CGraphicsDevice& device) {
            *status = 0;  // what every refusal past the device leaves
            Status answer;
            if (component == pravik::kLCLKComponent) {
                CGNBDPMControl* control = device.GetGNBDPMControl();
                if (control == nullptr) {
                    return PRAVIK_RESULT_NOT_SUPPORTED;
                }
                answer = LCLKStatus(*control, controlId);
            } else if (const std::optional<std::uint32_t> domain =
                           pravik::TranslateDPMComponent(component)) {
                answer = DomainStatus(device.GetWattmodeControl(), *domain, controlId);
            } else {
                return Refused("PRAVIK_CLOCK_GetDPMStatus() : dpm component id = ", component);
            }
            *status = answer.value;
            return answer.result;
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_SetDPMControl(DeviceHandle handle, uint32_t component,
                                                   uint32_t controlId, uint32_t value)
try {
    return WithDeviceHandled(
        handle, "PRAVIK_CLOCK_SetDPMControl",
        "PRAVIK_CLOCK_SetDPMControl() : ", [&](CGraphicsDevice& device) {
            if (component == pravik::kLCLKComponent) {
                CGNBDPMControl* control = device.GetGNBDPMControl();
                return control != nullptr ? SetLCLKControl(*control, controlId, value)
                                          : PRAVIK_RESULT_NOT_SUPPORTED;
            }
            return WithDomain(
                component, "PRAVIK_CLOCK_SetDPMControl() : unsupported clock id = ",
                [&](std::uint32_t domain) {
                    CWattmodeControl* control = device.GetWattmodeControl();
                    if (control == nullptr) {
                        return PRAVIK_RESULT_NOT_SUPPORTED;
                    }
                    if (controlId != kEnableControl) {
                        return Refused(
                            "PRAVIK_CLOCK_SetDPMControl() : unsupported SCLK DPM control id = ",
                            controlId);
                    }
                    return ResultOf(control->EnableDPM(domain, value == kEnabled));
                });
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_GetDPMStateInfo(DeviceHandle handle, uint32_t component,
                                                     uint32_t controlId, uint32_t state, char* text,
                                                     uint32_t textSize)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_GetDPMStateInfo", {{"text", text}}) ||
        !pravik::TextBufferHasRoom("PRAVIK_CLOCK_GetDPMStateInfo", textSize)) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithControlHandled(
        handle, "PRAVIK_CLOCK_GetDPMStateInfo", &CGraphicsDevice::GetWattmodeControl,
        PRAVIK_RESULT_FAILED, "PRAVIK_CLOCK_GetDPMStateInfo() : ", [&](CWattmodeControl& control) {
            return WithDomain(
                component, "PRAVIK_CLOCK_GetDPMStateInfo() : unsupported clock id = ",
                [&](std::uint32_t domain) {
                    if (controlId != kDescriptionControl) {
                        return Refused(
                            "PRAVIK_CLOCK_GetDPMStateInfo() : unsupported SCLK DPM "
                            "control id = ",
                            controlId);
                    }
                    return pravik::QueriedText(text, textSize, [&](char* room, std::uint32_t size) {
                        return control.GetDPMStateDescription(domain, state, room, size);
                    });
                });
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_GetDPMStateStatus(DeviceHandle handle, uint32_t component,
                                                       uint32_t controlId, uint32_t state,
                                                       uint8_t* active)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_GetDPMStateStatus", {{"active", active}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithControlHandled(
        handle, "PRAVIK_CLOCK_GetDPMStateStatus", &CGraphicsDevice::GetWattmodeControl,
        PRAVIK_RESULT_FAILED,
        "PRAVIK_CLOCK_GetDPMStateStatus() : ", [&](CWattmodeControl& control) {
            return WithDomain(component,
                              "PRAVIK_CLOCK_GetDPMStateStatus() : unsupported clock id = ",
                              [&](std::uint32_t domain) {
                                  if (controlId != kStateActiveControl) {
                                      return Refused(
                                          "PRAVIK_CLOCK_GetDPMStateStatus() : unsupported SCLK DPM "
                                          "control id = ",
                                          controlId);
                                  }
                                  *active = control.IsDpmStateActive(domain, state) ? 1 : 0;
                                  return PRAVIK_RESULT_OK;
                              });
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_SetDPMStateControl(DeviceHandle handle, uint32_t component,
                                                        uint32_t controlId, uint32_t state,
                                                        uint32_t active)
try {
    return WithControlHandled(
        handle, "PRAVIK_CLOCK_SetDPMStateControl", &CGraphicsDevice::GetWattmodeControl,
        PRAVIK_RESULT_FAILED,
        "PRAVIK_CLOCK_GetDPMStateStatus() : ", [&](CWattmodeControl& control) {
            return WithDomain(
                component, "PRAVIK_CLOCK_SetDPMStateControl() : unsupported DPM component id = ",
                [&](std::uint32_t domain) {
                    if (controlId != kStateActiveControl) {
                        return Refused(
                            "PRAVIK_CLOCK_SetDPMStateControl() : unsupported DPM control id = ",
                            controlId);
                    }
                    return ResultOf(control.SetDpmStateActive(domain, state, active != 0));
                });
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_UpdateLCLKDPMTable(DeviceHandle handle, uint32_t controlId)
try {
    return WithGNBDPM(handle, "PRAVIK_CLOCK_UpdateLCLKDPMTable",
                      "PRAVIK_CLOCK_UpdateLCLKDPMTable() : ", [&](CGNBDPMControl& control) {
                          if (controlId == kReadTables) {
                              return ResultOf(control.ReadFromHardware());
                          }
                          if (controlId == kWriteTables) {
                              return ResultOf(control.WriteToHardware());
                          }
                          return Refused(
                              "PRAVIK_CLOCK_UpdateLCLKDPMTable() - invalid DPM table "
                              "control id = ",
                              controlId);
                      });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_GetLCLKDPMStateInfo(DeviceHandle handle, uint32_t state,
                                                         uint32_t field, uint32_t* value)
try {
    constexpr std::uint32_t kVoltageField = 4;
    if (!pravik::PointersSet("PRAVIK_CLOCK_GetLCLKDPMStateInfo", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithGNBDPM(handle, "PRAVIK_CLOCK_GetLCLKDPMStateInfo",
                      "PRAVIK_CLOCK_GetLCLKDPMStateInfo() : ", [&](CGNBDPMControl& control) {
                          if (field == kVoltageField) {
                              return ResultOf(GetStateVoltage(control, state, value));
                          }
                          return FieldResult(
                              GetField(control, FindField(kStateFields, field), state, value),
                              "PRAVIK_CLOCK_GetLCLKDPMStateInfo - id ", field);
                      });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_SetLCLKDPMStateInfo(DeviceHandle handle, uint32_t state,
                                                         uint32_t field, uint32_t value)
try {
    return WithGNBDPM(handle, "PRAVIK_CLOCK_SetLCLKDPMStateInfo",
                      "PRAVIK_CLOCK_SetLCLKDPMStateInfo() : ", [&](CGNBDPMControl& control) {
                          if (field == kForceStateField) {
                              return ResultOf(control.ForceLCLKDPMState(state, value != 0));
                          }
                          return FieldResult(
                              SetField(control, FindField(kStateFields, field), state, value),
                              "PRAVIK_CLOCK_SetLCLKDPMStateInfo - id ", field);
                      });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo(DeviceHandle handle,
                                                             uint32_t pcieState, uint32_t field,
                                                             uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithGNBDPM(handle, "PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo",
                      "PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo() : ", [&](CGNBDPMControl& control) {
                          return FieldResult(
                              GetField(control, FindField(kPCIEFields, field), pcieState, value),
                              "PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo - id ", field);
                      });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_SetLCLKDPMPCIEStateInfo(DeviceHandle handle,
                                                             uint32_t pcieState, uint32_t field,
                                                             uint32_t value)
try {
    return WithGNBDPM(handle, "PRAVIK_CLOCK_SetLCLKDPMPCIEStateInfo",
                      "PRAVIK_CLOCK_SetLCLKDPMPCIEStateInfo() : ", [&](CGNBDPMControl& control) {
                          return FieldResult(
                              SetField(control, FindField(kPCIEFields, field), pcieState, value),
                              "PRAVIK_CLOCK_SetLCLKDPMPCIEStateInfo - id ", field);
                      });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_GetLCLKDPMAMSetting(DeviceHandle handle, uint32_t entry,
                                                         uint32_t field, uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_GetLCLKDPMAMSetting", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithGNBDPM(handle, "PRAVIK_CLOCK_GetLCLKDPMAMSetting",
                      "PRAVIK_CLOCK_GetLCLKDPMAMSetting() : ", [&](CGNBDPMControl& control) {
                          return FieldResult(
                              GetField(control, FindField(kMonitorFields, field), entry, value),
                              "PRAVIK_CLOCK_GetLCLKDPMAMSetting - id ", field);
                      });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_SetLCLKDPMAMSetting(DeviceHandle handle, uint32_t entry,
                                                         uint32_t field, uint32_t value)
try {
    return WithGNBDPM(handle, "PRAVIK_CLOCK_SetLCLKDPMAMSetting",
                      "PRAVIK_CLOCK_GetLCLKDPMAMSetting() : ", [&](CGNBDPMControl& control) {
                          return FieldResult(
                              SetField(control, FindField(kMonitorFields, field), entry, value),
                              "PRAVIK_CLOCK_GetLCLKDPMAMSetting - id ", field);
                      });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_LCLKDPMLoadSettingsFromFile(DeviceHandle handle,
                                                                 const char* path)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_LCLKDPMLoadSettingsFromFile", {{"path", path}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithGNBDPM(handle, "PRAVIK_CLOCK_LCLKDPMLoadSettingsFromFile",
                      "PRAVIK_CLOCK_LCLKDPMLoadSettingsToFile() : ", [&](CGNBDPMControl& control) {
                          return ResultOf(control.LoadConfiguration(path));
                      });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile(DeviceHandle handle,
                                                               const char* path)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile", {{"path", path}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithGNBDPM(handle, "PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile",
                      "PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile() : ", [&](CGNBDPMControl& control) {
                          return ResultOf(control.SaveConfiguration(path));
                      });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DPM_SetDPMMonitorControl(DeviceHandle handle, uint32_t argument1,
                                                        uint32_t argument2)
try {
    return pravik::WithControl(
        handle, "PRAVIK_DPM_SetDPMMonitorControl", &CGraphicsDevice::GetClockControl,
        PRAVIK_RESULT_FAILED, [&](CClockControl& control) {
            return ResultOf(control.SetDPMMonitorControl(argument1, argument2));
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DPM_GetDPMMonitorStatus(DeviceHandle handle, uint32_t argument1,
                                                       uint32_t argument2)
try {
    return pravik::WithControl(handle, "PRAVIK_DPM_GetDPMMonitorStatus",
                               &CGraphicsDevice::GetClockControl, PRAVIK_RESULT_FAILED,
                               [&](CClockControl& control) {
                                   // The status word the control writes stays with it.
                                   std::uint32_t status = argument2;
                                   return ResultOf(control.GetDPMMonitorStatus(argument1, &status));
                               });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_GetDPMResidencyInfo(DeviceHandle handle, uint32_t id,
                                                         double* value, uint32_t state)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_GetDPMResidencyInfo", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_CLOCK_GetDPMResidencyInfo");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    Debug() << "PRAVIK_CLOCK_GetDPMResidencyInfo() - id = " << std::dec << id
            << "  state = " << state << std::endl;
    return pravik::HandleKindA("PRAVIK_CLOCK_GetDPMResidencyInfo() - ", [&] {
        CClockControl* control = device->GetClockControl();
        const std::uint32_t infoId = ResidencyInfoId(id);
        if (control == nullptr || !control->GetDPMResidencyInfo(infoId)) {
            return PRAVIK_RESULT_NOT_SUPPORTED;
        }
        double read = 0.0;
        if (!control->GetDPMStatesInfo(infoId, &read, state)) {
            return PRAVIK_RESULT_FAILED;
        }
        *value = read;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
