// Exports of a device's EDC control: the memory-training diagnostics and the EDC counters of
// the memory-controller tiles.
#include <array>
#include <cstdint>
#include <string>

#include "pravik/base/text_copy.h"
#include "pravik/device/controls/edc_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik.h"

namespace {

using pravik::ResultOf;

constexpr std::uint32_t kResetRequest = 1;
constexpr std::uint32_t kLastEventId = 7;
constexpr std::uint32_t kNoEvent = 8;
constexpr std::uint8_t kPropertyBits = 0x7;

using ChannelQuery = std::uint32_t (CEDCControl::*)(std::uint32_t);
using ChannelReset = bool (CEDCControl::*)(std::uint32_t);
using ChannelSetting = bool (CEDCControl::*)(std::uint32_t, std::uint32_t);

// The operations of kinds 1, 2, ... of the kind-selector exports.
constexpr std::array<ChannelSetting, 2> kQualityCheckSettings = {
    &CEDCControl::SetMCQualityCheckSize, &CEDCControl::SetQualityCheckControl};
constexpr std::array<ChannelQuery, 2> kQualityCheckQueries = {&CEDCControl::GetMCQualityCheckSize,
                                                              &CEDCControl::GetQualityCheckControl};
constexpr std::array<ChannelQuery, 2> kTrainingCounts = {&CEDCControl::GetMCTrainCount,
                                                         &CEDCControl::GetMCRetrainCount};
constexpr std::array<ChannelReset, 2> kTrainingCountResets = {&CEDCControl::ResetTrainingCount,
                                                              &CEDCControl::ResetRetrainingCount};
constexpr std::array<ChannelQuery, 4> kQualityCheckCounters = {
    &CEDCControl::GetMCQualityCheckFailureCount, &CEDCControl::GetMCDataFailureBits,
    &CEDCControl::GetMCEDCFailureBits, &CEDCControl::GetMCDBIFailureBits};
constexpr std::array<ChannelReset, 4> kQualityCheckCounterResets = {
    &CEDCControl::ResetMCQualityCheckFailureCount, &CEDCControl::ResetMCDataFailureBits,
    &CEDCControl::ResetMCEDCFailureBits, &CEDCControl::ResetMCDBIFailureBits};

// Runs body with the handle's EDC control (3 without one), under handler kind B: a
// std::exception leaves what() on the Error stream and gives 1, anything else gives 1 with
// "Unknown error in <name>()" when the name is given.
template <class Body>
ExportResult WithEDCControl(DeviceHandle handle, const char* exportName, Body&& body,
                            const char* unknownErrorName = nullptr)
{
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetEDCControl,
                               PRAVIK_RESULT_NOT_SUPPORTED, [&](CEDCControl& control) {
                                   return pravik::HandleKindB([&] { return body(control); },
                                                              unknownErrorName);
                               });
}

// Runs the operation of the kind (1 to N) on the control; 1 without a call for another kind.
template <class Operation, std::size_t N, class Call>
ExportResult WithKind(DeviceHandle handle, const char* exportName,
                      const std::array<Operation, N>& operations, std::uint32_t kind, Call&& call)
{
    return WithEDCControl(handle, exportName, [&](CEDCControl& control) {
        if (kind < 1 || kind > N) {
            return PRAVIK_RESULT_FAILED;
        }
        return call(control, operations[kind - 1]);
    });
}

// A value of the control written by the export itself.
template <class Value, class Query>
ExportResult QueryValue(DeviceHandle handle, const char* exportName, const char* argument,
                        Value* value, Query&& query)
{
    if (!pravik::PointersSet(exportName, {{argument, value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithEDCControl(handle, exportName, [&](CEDCControl& control) {
        const Value read = query(control);
        *value = read;
        return PRAVIK_RESULT_OK;
    });
}

// A name of the control copied into the caller's buffer of size bytes.
template <class Query>
ExportResult NameOf(DeviceHandle handle, const char* exportName, char* text, std::uint32_t size,
                    Query&& query)
{
    if (!pravik::PointersSet(exportName, {{"text", text}}) ||
        !pravik::TextBufferHasRoom(exportName, size)) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithEDCControl(handle, exportName, [&](CEDCControl& control) {
        const std::string name = query(control);
        pravik::CopyTextToBuffer(name, text, size);
        return PRAVIK_RESULT_OK;
    });
}

// The two values an error-injection query writes, given back only when it succeeds.
ExportResult ErrorInjection(DeviceHandle handle, const char* exportName, std::uint32_t* setting,
                            std::uint32_t* enable,
                            bool (CEDCControl::*query)(std::uint32_t*, std::uint32_t*))
{
    if (!pravik::PointersSet(exportName, {{"setting", setting}, {"enable", enable}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithEDCControl(
        handle, exportName,
        [&](CEDCControl& control) {
            std::uint32_t readSetting = 0;
            std::uint32_t readEnable = 0;
            if (!(control.*query)(&readSetting, &readEnable)) {
                return PRAVIK_RESULT_FAILED;
            }
            *setting = readSetting;
            *enable = readEnable;
            return PRAVIK_RESULT_OK;
        },
        exportName);
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_MC_MaxTrainigTimeReset(DeviceHandle handle, uint32_t reset)
try {
    return WithEDCControl(handle, "PRAVIK_MC_MaxTrainigTimeReset", [&](CEDCControl& control) {
        if (reset != kResetRequest) {
            return PRAVIK_RESULT_OK;
        }
        return control.MaxTrainigTimeReset() ? PRAVIK_RESULT_OK : PRAVIK_RESULT_NOT_SUPPORTED;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetMaxTrainigTime(DeviceHandle handle, uint32_t* maximum,
                                                    uint32_t* unit)
try {
    if (!pravik::PointersSet("PRAVIK_MC_GetMaxTrainigTime",
                             {{"maximum", maximum}, {"unit", unit}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithEDCControl(handle, "PRAVIK_MC_GetMaxTrainigTime", [&](CEDCControl& control) {
        // A family without one of the two leaves it as the caller passed it.
        std::uint32_t readMaximum = *maximum;
        std::uint32_t readUnit = *unit;
        if (!control.GetMaxTrainigTime(&readMaximum, &readUnit)) {
            return PRAVIK_RESULT_NOT_SUPPORTED;
        }
        *maximum = readMaximum;
        *unit = readUnit;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetChannels(DeviceHandle handle, uint32_t* count)
try {
    return QueryValue(handle, "PRAVIK_MC_GetChannels", "count", count,
                      [](CEDCControl& control) { return control.GetMCChannels(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetChannelName(DeviceHandle handle, uint32_t channel, char* text,
                                                 uint32_t size)
try {
    return NameOf(handle, "PRAVIK_MC_GetChannelName", text, size,
                  [&](CEDCControl& control) { return control.GetMCChannelName(channel); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetSubChannels(DeviceHandle handle, uint32_t* count)
try {
    return QueryValue(handle, "PRAVIK_MC_GetSubChannels", "count", count,
                      [](CEDCControl& control) { return 2 * control.GetMCChannels(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetSubChannelName(DeviceHandle handle, uint32_t subChannel,
                                                    char* text, uint32_t size)
try {
    return NameOf(handle, "PRAVIK_MC_GetSubChannelName", text, size,
                  [&](CEDCControl& control) { return control.GetMCSubChannelName(subChannel); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetQualityCheckControl(DeviceHandle handle, uint32_t kind,
                                                         uint32_t channel, uint32_t value)
try {
    return WithKind(handle, "PRAVIK_MC_SetQualityCheckControl", kQualityCheckSettings, kind,
                    [&](CEDCControl& control, ChannelSetting setting) {
                        (control.*setting)(channel, value);
                        return PRAVIK_RESULT_OK;
                    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetQualityCheckControl(DeviceHandle handle, uint32_t kind,
                                                         uint32_t channel, uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_MC_GetQualityCheckControl", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithKind(handle, "PRAVIK_MC_GetQualityCheckControl", kQualityCheckQueries, kind,
                    [&](CEDCControl& control, ChannelQuery query) {
                        *value = (control.*query)(channel);
                        return PRAVIK_RESULT_OK;
                    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetTrainingCount(DeviceHandle handle, uint32_t channel,
                                                   uint32_t kind, uint32_t* count)
try {
    if (!pravik::PointersSet("PRAVIK_MC_GetTrainingCount", {{"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithKind(handle, "PRAVIK_MC_GetTrainingCount", kTrainingCounts, kind,
                    [&](CEDCControl& control, ChannelQuery query) {
                        *count = (control.*query)(channel);
                        return PRAVIK_RESULT_OK;
                    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_ResetTrainingCount(DeviceHandle handle, uint32_t channel,
                                                     uint32_t kind)
try {
    return WithKind(handle, "PRAVIK_MC_ResetTrainingCount", kTrainingCountResets, kind,
                    [&](CEDCControl& control, ChannelReset reset) {
                        (control.*reset)(channel);
                        return PRAVIK_RESULT_OK;
                    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetQualityCheckCounter(DeviceHandle handle, uint32_t subChannel,
                                                         uint32_t kind, uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_MC_GetQualityCheckCounter", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithKind(handle, "PRAVIK_MC_GetQualityCheckCounter", kQualityCheckCounters, kind,
                    [&](CEDCControl& control, ChannelQuery query) {
                        *value = (control.*query)(subChannel);
                        return PRAVIK_RESULT_OK;
                    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_ResetQualityCheckCounter(DeviceHandle handle, uint32_t subChannel,
                                                           uint32_t kind)
try {
    return WithKind(handle, "PRAVIK_MC_ResetQualityCheckCounter", kQualityCheckCounterResets, kind,
                    [&](CEDCControl& control, ChannelReset reset) {
                        (control.*reset)(subChannel);
                        return PRAVIK_RESULT_OK;
                    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetEDCReadErrorInjection(DeviceHandle handle, uint32_t /*unused*/,
                                                           uint32_t setting, uint32_t enable)
try {
    return WithEDCControl(
        handle, "PRAVIK_MC_SetEDCReadErrorInjection",
        [&](CEDCControl& control) {
            return ResultOf(control.SetEDCReadErrorInjection(setting, enable));
        },
        "PRAVIK_MC_SetEDCReadErrorInjection");
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetEDCReadErrorInjection(DeviceHandle handle, uint32_t /*unused*/,
                                                           uint32_t* setting, uint32_t* enable)
try {
    return ErrorInjection(handle, "PRAVIK_MC_GetEDCReadErrorInjection", setting, enable,
                          &CEDCControl::GetEDCReadErrorInjection);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetEDCWriteErrorInjection(DeviceHandle handle,
                                                            uint32_t /*unused*/, uint32_t setting,
                                                            uint32_t enable)
try {
    return WithEDCControl(
        handle, "PRAVIK_MC_SetEDCWriteErrorInjection",
        [&](CEDCControl& control) {
            return ResultOf(control.SetEDCWriteErrorInjection(setting, enable));
        },
        "PRAVIK_MC_SetEDCWriteErrorInjection");
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetEDCWriteErrorInjection(DeviceHandle handle,
                                                            uint32_t /*unused*/, uint32_t* setting,
                                                            uint32_t* enable)
try {
    return ErrorInjection(handle, "PRAVIK_MC_GetEDCWriteErrorInjection", setting, enable,
                          &CEDCControl::GetEDCWriteErrorInjection);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_OutlierInit(DeviceHandle handle, uint32_t id,
                                              const char* fileName, uint32_t detail)
try {
    if (!pravik::PointersSet("PRAVIK_MC_OutlierInit", {{"fileName", fileName}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithEDCControl(
        handle, "PRAVIK_MC_OutlierInit",
        [&](CEDCControl& control) { return ResultOf(control.OutlierInit(id, fileName, detail)); },
        "PRAVIK_MC_OutlierInit");
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_OutlierDumpInfo(DeviceHandle handle, uint32_t id)
try {
    return WithEDCControl(
        handle, "PRAVIK_MC_OutlierDumpInfo",
        [&](CEDCControl& control) { return ResultOf(control.OutlierDumpInfo(id)); },
        "PRAVIK_MC_OutlierDumpInfo");
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_OutlierEnd(DeviceHandle handle)
try {
    return WithEDCControl(
        handle, "PRAVIK_MC_OutlierEnd",
        [](CEDCControl& control) { return ResultOf(control.OutlierEnd()); },
        "PRAVIK_MC_OutlierEnd");
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_EDC_GetMCTiles(DeviceHandle handle, uint32_t* tiles)
try {
    if (!pravik::PointersSet("PRAVIK_EDC_GetMCTiles", {{"tiles", tiles}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return pravik::WithControl(handle, "PRAVIK_EDC_GetMCTiles", &CGraphicsDevice::GetEDCControl,
                               PRAVIK_RESULT_NOT_SUPPORTED, [&](CEDCControl& control) {
                                   *tiles = control.GetTileCount();
                                   return PRAVIK_RESULT_OK;
                               });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_EDC_GetNoOfCounters(DeviceHandle handle, uint32_t* counters,
                                                   uint32_t* errorRateFields, uint32_t* events)
try {
    if (!pravik::PointersSet(
            "PRAVIK_EDC_GetNoOfCounters",
            {{"counters", counters}, {"errorRateFields", errorRateFields}, {"events", events}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return pravik::WithControl(handle, "PRAVIK_EDC_GetNoOfCounters",
                               &CGraphicsDevice::GetEDCControl, PRAVIK_RESULT_NOT_SUPPORTED,
                               [&](CEDCControl& control) {
                                   *counters = control.GetCounterCount();
                                   *errorRateFields = control.GetErrorRateFieldCount();
                                   *events = control.GetEventCount();
                                   return PRAVIK_RESULT_OK;
                               });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_EDC_GetMCTileName(DeviceHandle handle, uint32_t tile, char* text,
                                                 uint32_t size)
try {
    return NameOf(handle, "PRAVIK_EDC_GetMCTileName", text, size,
                  [&](CEDCControl& control) { return control.GetMCTileName(tile); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_EDC_GetCounterProperty(DeviceHandle handle, uint32_t tile,
                                                      uint32_t counter, uint32_t* properties)
try {
    return QueryValue(handle, "PRAVIK_EDC_GetCounterProperty", "properties", properties,
                      [&](CEDCControl& control) -> std::uint32_t {
                          return control.GetCounterProperty(tile, counter) & kPropertyBits;
                      });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_EDC_GetCounterName(DeviceHandle handle, uint32_t tile,
                                                  uint32_t counter, char* text, uint32_t size)
try {
    return NameOf(handle, "PRAVIK_EDC_GetCounterName", text, size,
                  [&](CEDCControl& control) { return control.GetCounterName(tile, counter); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_EDC_GetCounterEventName(DeviceHandle handle, uint32_t tile,
                                                       uint32_t counter, char* text, uint32_t size)
try {
    return NameOf(handle, "PRAVIK_EDC_GetCounterEventName", text, size,
                  [&](CEDCControl& control) { return control.GetCounterEventName(tile, counter); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_EDC_GetErrorRateFieldName(DeviceHandle handle, uint32_t tile,
                                                         uint32_t field, char* text, uint32_t size)
try {
    return NameOf(handle, "PRAVIK_EDC_GetErrorRateFieldName", text, size,
                  [&](CEDCControl& control) { return control.GetErrorRateFieldName(tile, field); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_EDC_SetEventID(DeviceHandle handle, uint32_t tile, uint32_t counter,
                                              uint32_t event)
try {
    return WithEDCControl(handle, "PRAVIK_EDC_SetEventID", [&](CEDCControl& control) {
        control.SetEventID(tile, counter, event);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_EDC_GetEventID(DeviceHandle handle, uint32_t tile, uint32_t counter,
                                              uint32_t* event)
try {
    return QueryValue(handle, "PRAVIK_EDC_GetEventID", "event", event, [&](CEDCControl& control) {
        std::uint32_t read = kNoEvent;
        control.GetEventID(tile, counter, &read);
        return read <= kLastEventId ? read : kNoEvent;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_EDC_ResetCounters(DeviceHandle handle, uint32_t tile)
try {
    return WithEDCControl(handle, "PRAVIK_EDC_ResetCounters", [&](CEDCControl& control) {
        control.ResetCounters(tile);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_EDC_LatchCounters(DeviceHandle handle, uint32_t tile)
try {
    return WithEDCControl(handle, "PRAVIK_EDC_LatchCounters", [&](CEDCControl& control) {
        return control.LatchCounters(tile) ? PRAVIK_RESULT_OK : PRAVIK_RESULT_NOT_SUPPORTED;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_EDC_ReadCounter(DeviceHandle handle, uint32_t tile, uint32_t counter,
                                               uint64_t* value)
try {
    return QueryValue(handle, "PRAVIK_EDC_ReadCounter", "value", value,
                      [&](CEDCControl& control) { return control.ReadCounter(tile, counter); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_EDC_ReadErrorRateField(DeviceHandle handle, uint32_t tile,
                                                      uint32_t field, double* value)
try {
    return QueryValue(
        handle, "PRAVIK_EDC_ReadErrorRateField", "value", value,
        [&](CEDCControl& control) { return control.ReadErrorRateField(tile, field); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_EDC_HasEDCHardwareCountBug(DeviceHandle handle, uint32_t* flag)
try {
    return QueryValue(handle, "PRAVIK_EDC_HasEDCHardwareCountBug", "flag", flag,
                      [](CEDCControl& control) -> std::uint32_t {
                          return control.HasEDCHardwareCountBug() ? 1 : 0;
                      });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
