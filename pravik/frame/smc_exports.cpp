// Exports of a device's system management controller, through its SMC control.
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

#include "pravik/base/text_copy.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik_smc.h"

namespace {

using pravik::ResultOf;

constexpr std::uint32_t kMonitorFlags = 0x3FFFE;
constexpr std::uint32_t kOn = 1;
constexpr std::uint32_t kFirstNamedUnit = 2;
constexpr std::uint32_t kLastNamedUnit = 6;
constexpr std::uint32_t kOtherUnit = 1;

// Runs body with the SMC control; 3 without it.
template <class Body>
ExportResult WithSMC(DeviceHandle handle, const char* exportName, Body&& body)
{
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetSMCControl,
                               PRAVIK_RESULT_NOT_SUPPORTED, body);
}

// 0/1 from an operation of the SMC control.
template <class Operation>
ExportResult SMCOperation(DeviceHandle handle, const char* exportName, Operation&& operation)
{
    return WithSMC(handle, exportName,
                   [&](CSMCControl& control) { return ResultOf(operation(control)); });
}

// A word an operation reads, written to the caller's out-value only when it succeeded.
template <class Read>
ExportResult SMCRead(DeviceHandle handle, const char* exportName, const char* argument,
                     std::uint32_t* out, Read&& read)
{
    if (!pravik::PointersSet(exportName, {{argument, out}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return SMCOperation(handle, exportName, [&](CSMCControl& control) {
        std::uint32_t value = 0;
        if (!read(control, &value)) {
            return false;
        }
        *out = value;
        return true;
    });
}

std::uint32_t SwitchingUnit(std::uint32_t unit)
{
    return unit >= kFirstNamedUnit && unit <= kLastNamedUnit ? unit : kOtherUnit;
}

std::string UcodeVersionText(std::uint32_t first, std::uint32_t second)
{
    std::ostringstream text;
    text << std::uppercase << std::hex << first << '.' << std::setw(4) << std::setfill('0')
         << second;
    return text.str();
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_SMC_EnableCACMonitor(DeviceHandle handle, uint32_t enable,
                                                    uint32_t flags)
try {
    return SMCOperation(handle, "PRAVIK_SMC_EnableCACMonitor", [&](CSMCControl& control) {
        return control.enable_cac_monitor(enable == kOn ? 1 : 0, flags & kMonitorFlags);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_EnableDPMMonitor(DeviceHandle handle, uint32_t enable)
try {
    return SMCOperation(handle, "PRAVIK_SMC_EnableDPMMonitor", [&](CSMCControl& control) {
        return control.enable_dpm_monitor(enable == kOn ? 1 : 0);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_GetCACMonitorLog(DeviceHandle handle, const char* fileName,
                                                    uint32_t flags)
try {
    if (!pravik::PointersSet("PRAVIK_SMC_GetCACMonitorLog", {{"fileName", fileName}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return SMCOperation(handle, "PRAVIK_SMC_GetCACMonitorLog", [&](CSMCControl& control) {
        return control.get_cac_monitor_log(fileName, flags & kMonitorFlags);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_GetDPMMonitorLog(DeviceHandle handle, const char* fileName)
try {
    if (!pravik::PointersSet("PRAVIK_SMC_GetDPMMonitorLog", {{"fileName", fileName}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return SMCOperation(handle, "PRAVIK_SMC_GetDPMMonitorLog", [&](CSMCControl& control) {
        return control.get_dpm_monitor_log(fileName);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_UpdateDPMCACHistory(DeviceHandle handle, uint32_t* overflow,
                                                       uint32_t flags)
try {
    return SMCRead(handle, "PRAVIK_SMC_UpdateDPMCACHistory", "overflow", overflow,
                   [&](CSMCControl& control, std::uint32_t* value) {
                       return control.get_dpmcac_history_table(value, flags & kMonitorFlags);
                   });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_GetCACHistoryNumEntries(DeviceHandle handle, uint32_t* count)
try {
    return SMCRead(handle, "PRAVIK_SMC_GetCACHistoryNumEntries", "count", count,
                   [](CSMCControl& control, std::uint32_t* value) {
                       return control.GetCACHistoryNumEntries(value);
                   });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_GetDPMHistoryNumEntries(DeviceHandle handle, uint32_t* count)
try {
    return SMCRead(handle, "PRAVIK_SMC_GetDPMHistoryNumEntries", "count", count,
                   [](CSMCControl& control, std::uint32_t* value) {
                       return control.GetDPMHistoryNumEntries(value);
                   });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_GetCACVDDCPowerConsumption(DeviceHandle handle, float* power)
try {
    if (!pravik::PointersSet("PRAVIK_SMC_GetCACVDDCPowerConsumption", {{"power", power}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return SMCOperation(handle, "PRAVIK_SMC_GetCACVDDCPowerConsumption", [&](CSMCControl& control) {
        float watts = 0;
        if (!control.GetCACVDDCPowerConsumption(&watts)) {
            return false;
        }
        *power = watts;
        return true;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_SendMsg(DeviceHandle handle, uint32_t message,
                                           uint32_t* argument, uint32_t* response)
try {
    return SMCOperation(handle, "PRAVIK_SMC_SendMsg", [&](CSMCControl& control) {
        if (argument == nullptr || response == nullptr) {
            return control.send_cmd(message);
        }
        std::uint32_t answer = 0;
        if (!control.send_cmd(message, *argument, &answer)) {
            return false;
        }
        *response = answer;
        return true;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_ProgramSwitchingDelay(DeviceHandle handle, uint32_t delay,
                                                         uint32_t unit)
try {
    return SMCOperation(handle, "PRAVIK_SMC_ProgramSwitchingDelay", [&](CSMCControl& control) {
        return control.ProgramSwitchingDelay(delay, SwitchingUnit(unit));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_ProgramSwitchingRange(DeviceHandle handle, uint32_t low,
                                                         uint32_t high)
try {
    return SMCOperation(handle, "PRAVIK_SMC_ProgramSwitchingRange", [&](CSMCControl& control) {
        return control.ProgramSwitchingRange(low, high);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_IsCACSMCEnabled(DeviceHandle handle, uint8_t* enabled)
try {
    if (!pravik::PointersSet("PRAVIK_SMC_IsCACSMCEnabled", {{"enabled", enabled}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithSMC(handle, "PRAVIK_SMC_IsCACSMCEnabled", [&](CSMCControl& control) {
        *enabled = control.IsCACSMCEnabled() ? 1 : 0;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_IsPPMStatusAvailable(DeviceHandle handle)
try {
    return SMCOperation(handle, "PRAVIK_SMC_IsPPMStatusAvailable",
                        [](CSMCControl& control) { return control.IsPPMStatusAvailable(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_GetPPMStatus(DeviceHandle handle, uint32_t* status)
try {
    return SMCRead(
        handle, "PRAVIK_SMC_GetPPMStatus", "status", status,
        [](CSMCControl& control, std::uint32_t* value) { return control.GetPPMStatus(value); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_GetTdpLimit(DeviceHandle handle, uint32_t* limit)
try {
    return SMCRead(
        handle, "PRAVIK_SMC_GetTdpLimit", "limit", limit,
        [](CSMCControl& control, std::uint32_t* value) { return control.GetTdpLimit(value); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_SetTdpLimit(DeviceHandle handle, uint32_t limit)
try {
    return SMCOperation(handle, "PRAVIK_SMC_SetTdpLimit",
                        [&](CSMCControl& control) { return control.SetTdpLimit(limit); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_GetNearTdpLimit(DeviceHandle handle, uint32_t* limit)
try {
    return SMCRead(
        handle, "PRAVIK_SMC_GetNearTdpLimit", "limit", limit,
        [](CSMCControl& control, std::uint32_t* value) { return control.GetNearTdpLimit(value); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_SetNearTdpLimit(DeviceHandle handle, uint32_t limit)
try {
    return SMCOperation(handle, "PRAVIK_SMC_SetNearTdpLimit",
                        [&](CSMCControl& control) { return control.SetNearTdpLimit(limit); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_SaveAndDisableCACAndLoadtrim(DeviceHandle handle)
try {
    return SMCOperation(handle, "PRAVIK_SMC_SaveAndDisableCACAndLoadtrim",
                        [](CSMCControl& control) {
                            return control.SaveAndDisableCAC() && control.SaveAndDisableLoadtrim();
                        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_RestoreCACAndLoadtrim(DeviceHandle handle)
try {
    return SMCOperation(handle, "PRAVIK_SMC_RestoreCACAndLoadtrim", [](CSMCControl& control) {
        return control.RestoreCAC() && control.RestoreLoadtrim();
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMC_GetUcodeVersion(DeviceHandle handle, char* text,
                                                   uint32_t textSize)
try {
    if (!pravik::PointersSet("PRAVIK_SMC_GetUcodeVersion", {{"text", text}}) ||
        !pravik::TextBufferHasRoom("PRAVIK_SMC_GetUcodeVersion", textSize)) {
        return PRAVIK_RESULT_FAILED;
    }
    return SMCOperation(handle, "PRAVIK_SMC_GetUcodeVersion", [&](CSMCControl& control) {
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        return control.GetUcodeVersion(&first, &second) &&
               pravik::CopyTextToBuffer(UcodeVersionText(first, second), text, textSize);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
