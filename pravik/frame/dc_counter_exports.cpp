// Exports of the display-controller counters: per controller, common and software counters.
#include <cstdint>
#include <string>

#include "pravik/base/text_copy.h"
#include "pravik/device/controls/dc_counter_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik.h"

namespace {

using pravik::HandleKindB;
using pravik::HandleKindC;

constexpr std::uint32_t kStateOn = 1;
constexpr std::uint32_t kStateOff = 2;

std::uint32_t StateOf(bool on)
{
    return on ? kStateOn : kStateOff;
}

// Runs body with the device's counter control: 1 without a device, 3 without the control.
template <class Body>
ExportResult WithCounters(DeviceHandle handle, const char* exportName, Body&& body)
{
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetDCCounterControl,
                               PRAVIK_RESULT_NOT_SUPPORTED, body);
}

// A name export: the text buffer checked, the name taken by nameOf and copied.
template <class NameOf>
ExportResult NameExport(DeviceHandle handle, const char* exportName, char* text, std::uint32_t size,
                        NameOf&& nameOf)
{
    if (!pravik::PointersSet(exportName, {{"text", text}}) ||
        !pravik::TextBufferHasRoom(exportName, size)) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithCounters(handle, exportName, [&](CDCCounterControl& counters) {
        return HandleKindC([&] {
            pravik::CopyTextToBuffer(nameOf(counters), text, size);
            return PRAVIK_RESULT_OK;
        });
    });
}

// An export that writes one value: the pointer checked, the value got by valueOf inside the
// handler kind and written only when it was got.
template <class Handler, class ValueOf>
ExportResult ValueExport(DeviceHandle handle, const char* exportName, const char* argument,
                         std::uint32_t* out, Handler&& handler, ValueOf&& valueOf)
{
    if (!pravik::PointersSet(exportName, {{argument, out}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithCounters(handle, exportName, [&](CDCCounterControl& counters) {
        return handler([&] {
            *out = valueOf(counters);
            return PRAVIK_RESULT_OK;
        });
    });
}

// A count the family filled when it built the control: nothing is caught.
template <class CountOf>
ExportResult CountExport(DeviceHandle handle, const char* exportName, std::uint32_t* count,
                         CountOf&& countOf)
{
    return ValueExport(handle, exportName, "count", count, [](auto&& body) { return body(); },
                       countOf);
}

// An operation whose answer is not the result, under the handler kind.
template <class Handler, class Operation>
ExportResult Unchecked(DeviceHandle handle, const char* exportName, Handler&& handler,
                       Operation&& operation)
{
    return WithCounters(handle, exportName, [&](CDCCounterControl& counters) {
        return handler([&] {
            operation(counters);
            return PRAVIK_RESULT_OK;
        });
    });
}

// An operation whose answer is the result, under the handler kind.
template <class Handler, class Operation>
ExportResult Checked(DeviceHandle handle, const char* exportName, Handler&& handler,
                     Operation&& operation)
{
    return WithCounters(handle, exportName, [&](CDCCounterControl& counters) {
        return handler([&] { return pravik::ResultOf(operation(counters)); });
    });
}

const auto kSilent = [](auto&& body) { return HandleKindC(body); };
const auto kLogged = [](auto&& body) { return HandleKindB(body); };

}  // namespace

PRAVIK_API ExportResult PRAVIK_DC_GetNoOfControllers(DeviceHandle handle, uint32_t* count)
try {
    return CountExport(handle, __func__, count,
                       [](CDCCounterControl& counters) { return counters.GetControllerCount(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_GetNoOfCounters(DeviceHandle handle, uint32_t* count)
try {
    return CountExport(handle, __func__, count, [](CDCCounterControl& counters) {
        return counters.GetCounterCountPerController();
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_GetCounterName(DeviceHandle handle, uint32_t counter, char* text,
                                                 uint32_t size)
try {
    return NameExport(handle, __func__, text, size, [counter](CDCCounterControl& counters) {
        return counters.GetCounterName(counter);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_RefreshCounters(DeviceHandle handle, uint32_t controller)
try {
    return Unchecked(handle, __func__, kSilent,
                     [controller](CDCCounterControl& counters) { counters.RefreshCounters(controller); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_ReadCounter(DeviceHandle handle, uint32_t controller,
                                              uint32_t counter, uint32_t* value)
try {
    return ValueExport(handle, __func__, "value", value, kSilent,
                       [controller, counter](CDCCounterControl& counters) {
                           return counters.ReadCounter(controller, counter);
                       });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_ResetCounter(DeviceHandle handle, uint32_t controller)
try {
    return Unchecked(handle, __func__, kSilent,
                     [controller](CDCCounterControl& counters) { counters.ResetCounter(controller); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_EnableCounter(DeviceHandle handle, uint32_t controller,
                                                uint32_t enable)
try {
    return Unchecked(handle, __func__, kSilent, [controller, enable](CDCCounterControl& counters) {
        counters.EnableCounter(controller, enable == 1);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_GetCounterStatus(DeviceHandle handle, uint32_t controller,
                                                   uint32_t* state)
try {
    return ValueExport(handle, __func__, "state", state, kSilent,
                       [controller](CDCCounterControl& counters) {
                           return StateOf(counters.GetCounterStatus(controller) != 0);
                       });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_GetNoOfCommonCounters(DeviceHandle handle, uint32_t* count)
try {
    return CountExport(handle, __func__, count,
                       [](CDCCounterControl& counters) { return counters.GetCommonCounterCount(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_GetCommonCounterName(DeviceHandle handle, uint32_t index,
                                                       char* text, uint32_t size)
try {
    return NameExport(handle, __func__, text, size, [index](CDCCounterControl& counters) {
        return counters.GetCommonCounterName(index);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_RefreshCommonCounters(DeviceHandle handle)
try {
    return Unchecked(handle, __func__, kLogged,
                           [](CDCCounterControl& counters) { counters.RefreshCommonCounters(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_ReadCommonCounter(DeviceHandle handle, uint32_t index,
                                                    uint32_t* value)
try {
    return ValueExport(handle, __func__, "value", value, kLogged,
                       [index](CDCCounterControl& counters) { return counters.ReadCommonCounter(index); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_ResetCommonCounter(DeviceHandle handle)
try {
    return Unchecked(handle, __func__, kLogged,
                           [](CDCCounterControl& counters) { counters.ResetCommonCounter(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_EnableCommonCounter(DeviceHandle handle, uint32_t enable)
try {
    return Unchecked(handle, __func__, kLogged, [enable](CDCCounterControl& counters) {
        counters.EnableCommonCounter(enable == 1);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_GetCommonCounterStatus(DeviceHandle handle, uint32_t* state)
try {
    return ValueExport(handle, __func__, "state", state, kLogged, [](CDCCounterControl& counters) {
        return StateOf(counters.GetCommonCounterStatus());
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_GetCommonCounterSourceSelSupport(DeviceHandle handle,
                                                                   uint32_t* state)
try {
    return ValueExport(handle, __func__, "state", state, kSilent, [](CDCCounterControl& counters) {
        return StateOf(counters.GetCommonCounterSourceSelSupport() != 0);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_SetCommonCounterSource(DeviceHandle handle, uint32_t source)
try {
    return Checked(handle, __func__, kSilent, [source](CDCCounterControl& counters) {
        return counters.SetCommonCounterSource(source);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_GetCommonCounterUrgentOnly(DeviceHandle handle, uint32_t* state)
try {
    return ValueExport(handle, __func__, "state", state, kSilent, [](CDCCounterControl& counters) {
        return StateOf(counters.GetCommonCounterUrgentOnly() != 0);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_SetCommonCounterUrgentOnly(DeviceHandle handle, uint32_t on)
try {
    return Checked(handle, __func__, kLogged, [on](CDCCounterControl& counters) {
        return counters.SetCommonCounterUrgentOnly(on == 1);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_SetSWCounterStatus(DeviceHandle handle, uint32_t enable)
try {
    return Checked(handle, __func__, kLogged, [enable](CDCCounterControl& counters) {
        return counters.SetSWCounterStatus(enable == 1);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DC_GetSWCounterStatus(DeviceHandle handle, uint32_t* state)
try {
    return ValueExport(handle, __func__, "state", state, kLogged, [](CDCCounterControl& counters) {
        return StateOf(counters.GetSWCounterStatus() != 0);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
