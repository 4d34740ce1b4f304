// Exports of a device's memory-controller tools: thin forwards to its memory-controller control.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <tuple>

#include "pravik/device/controls/mc_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik.h"

namespace {

using pravik::ResultOf;

constexpr std::uint32_t kLastConfigItem = 21;
constexpr std::uint32_t kLastGddr5Function = 31;
constexpr std::uint32_t kLastMiscFunction = 20;
constexpr std::uint32_t kSpreadSpectrumOn = 1;
constexpr std::uint32_t kSpreadSpectrumOff = 2;
constexpr std::uint32_t kSpreadSpectrumUnknown = 4;

// The selector maps: numbers 1 to the last one reach the control as they are, others none.
bool MapSelector(std::uint32_t number, std::uint32_t last, std::uint32_t* mapped)
{
    if (number < 1 || number > last) {
        return false;
    }
    *mapped = number;
    return true;
}

bool MapMcConfigItem(std::uint32_t item, std::uint32_t* mapped)
{
    return MapSelector(item, kLastConfigItem, mapped);
}

bool MapMcGddr5Function(std::uint32_t function, std::uint32_t* mapped)
{
    return MapSelector(function, kLastGddr5Function, mapped);
}

bool MapMcMiscFunction(std::uint32_t function, std::uint32_t* mapped)
{
    return MapSelector(function, kLastMiscFunction, mapped);
}

// Runs body (which gives the export's result) with the handle's memory-controller control; 1
// without one.
template <class Body>
ExportResult WithMcControlResult(DeviceHandle handle, const char* exportName, Body&& body)
{
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetMCControl,
                               PRAVIK_RESULT_FAILED, body);
}

// As above for a body that answers true or false.
template <class Body>
ExportResult WithMcControl(DeviceHandle handle, const char* exportName, Body&& body)
{
    return WithMcControlResult(handle, exportName,
                               [&](CMcControl& control) { return ResultOf(body(control)); });
}

// A caller's field as the control gets it: a copy of its value, NULL for a NULL field, given
// back to the caller only when Return is called.
template <class Value>
class FieldCopy {
public:
    explicit FieldCopy(Value* caller)
        : m_caller(caller), m_value(caller != nullptr ? *caller : Value{})
    {
    }
    Value* Get() { return m_caller != nullptr ? &m_value : nullptr; }
    void Return() const
    {
        if (m_caller != nullptr) {
            *m_caller = m_value;
        }
    }

private:
    Value* m_caller;
    Value m_value;
};

// Runs operation (the control, then one pointer per field) on copies of the caller's fields
// and gives them back when it succeeds.
template <class Operation, class... Values>
bool ThroughCopies(CMcControl& control, Operation&& operation, Values*... fields)
{
    std::tuple<FieldCopy<Values>...> copies{FieldCopy<Values>(fields)...};
    const bool done = std::apply(
        [&](auto&... copy) { return std::invoke(operation, control, copy.Get()...); }, copies);
    if (done) {
        std::apply([](const auto&... copy) { (copy.Return(), ...); }, copies);
    }
    return done;
}

template <class Operation, class... Values>
ExportResult WithFields(DeviceHandle handle, const char* exportName, Operation&& operation,
                        Values*... fields)
{
    return WithMcControl(handle, exportName, [&](CMcControl& control) {
        return ThroughCopies(control, operation, fields...);
    });
}

// The required out-values of an export: checked for NULL first, then as WithFields.
template <class Operation, class... Values>
ExportResult WithOutValues(DeviceHandle handle, const char* exportName,
                           std::initializer_list<pravik::PointerArgument> arguments,
                           Operation&& operation, Values*... values)
{
    if (!pravik::PointersSet(exportName, arguments)) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithFields(handle, exportName, operation, values...);
}

// A text the control writes into a buffer of no stated size, cut for the caller.
template <class Query>
ExportResult ControlText(DeviceHandle handle, const char* exportName, char* text, Query&& query)
{
    if (!pravik::PointersSet(exportName, {{"text", text}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithMcControl(handle, exportName, [&](CMcControl& control) {
        return pravik::CopyQueriedText([&](char* room) { return query(control, room); }, text,
                                       PRAVIK_MC_TEXT_SIZE);
    });
}

// Runs operation with the mapped selector; a number the map refuses gives 1 without a call.
template <class Operation>
ExportResult WithSelector(DeviceHandle handle, const char* exportName,
                          bool (*map)(std::uint32_t, std::uint32_t*), std::uint32_t number,
                          Operation&& operation)
{
    return WithMcControl(handle, exportName, [&](CMcControl& control) {
        std::uint32_t mapped = 0;
        return map(number, &mapped) && operation(control, mapped);
    });
}

// 0 when the operation succeeds, 3 when it fails.
ExportResult SupportedResult(bool succeeded)
{
    return succeeded ? PRAVIK_RESULT_OK : PRAVIK_RESULT_NOT_SUPPORTED;
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_MC_GetChannel(DeviceHandle handle, char* text)
try {
    return ControlText(handle, "PRAVIK_MC_GetChannel", text,
                       [](CMcControl& control, char* room) { return control.GetChannel(room); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetChannel(DeviceHandle handle, const char* text)
try {
    if (!pravik::PointersSet("PRAVIK_MC_SetChannel", {{"text", text}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithMcControl(handle, "PRAVIK_MC_SetChannel",
                         [&](CMcControl& control) { return control.SetChannel(text); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetAdj(DeviceHandle handle, uint32_t* adj0, uint32_t* adj1,
                                         uint32_t* adj2, uint32_t* adj3)
try {
    return WithFields(handle, "PRAVIK_MC_GetAdj", &CMcControl::GetAdj, adj0, adj1, adj2, adj3);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetAdj(DeviceHandle handle, uint32_t* adj0, uint32_t* adj1,
                                         uint32_t* adj2, uint32_t* adj3)
try {
    return WithFields(handle, "PRAVIK_MC_SetAdj", &CMcControl::SetAdj, adj0, adj1, adj2, adj3);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetWdly(DeviceHandle handle, uint32_t* wdly0, uint32_t* wdly1,
                                          uint32_t* wdly2, uint32_t* wdly3, uint32_t* wdly4,
                                          uint32_t* wdly5, uint32_t* wdly6)
try {
    return WithFields(handle, "PRAVIK_MC_GetWdly", &CMcControl::GetWdly, wdly0, wdly1, wdly2, wdly3,
                      wdly4, wdly5, wdly6);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetWdly(DeviceHandle handle, uint32_t* wdly0, uint32_t* wdly1,
                                          uint32_t* wdly2, uint32_t* wdly3, uint32_t* wdly4,
                                          uint32_t* wdly5, uint32_t* wdly6)
try {
    return WithFields(handle, "PRAVIK_MC_SetWdly", &CMcControl::SetWdly, wdly0, wdly1, wdly2, wdly3,
                      wdly4, wdly5, wdly6);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetTRxoffset(DeviceHandle handle, uint32_t* txOffset,
                                               uint32_t* rxOffset, uint32_t* offset2)
try {
    return WithFields(handle, "PRAVIK_MC_GetTRxoffset", &CMcControl::GetTRxoffset, txOffset,
                      rxOffset, offset2);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetTRxoffset(DeviceHandle handle, uint32_t* txOffset,
                                               uint32_t* rxOffset, uint32_t* offset2)
try {
    return WithFields(handle, "PRAVIK_MC_SetTRxoffset", &CMcControl::SetTRxoffset, txOffset,
                      rxOffset, offset2);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetAutocal(DeviceHandle handle, uint32_t* autocal0,
                                             uint32_t* autocal1, uint32_t* autocal2,
                                             uint32_t* enable, uint32_t* extra)
try {
    return WithFields(handle, "PRAVIK_MC_GetAutocal", &CMcControl::GetAutocal, autocal0, autocal1,
                      autocal2, enable, extra);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetAutocal(DeviceHandle handle, uint32_t autocal0,
                                             uint32_t autocal1, uint32_t autocal2, uint32_t* enable,
                                             uint32_t* extra)
try {
    return WithFields(
        handle, "PRAVIK_MC_SetAutocal",
        [&](CMcControl& control, std::uint32_t* on, std::uint32_t* more) {
            return control.SetAutocal(autocal0, autocal1, autocal2, on, more);
        },
        enable, extra);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetRcvdc(DeviceHandle handle, uint32_t* rcvdc0, uint32_t* rcvdc1)
try {
    return WithFields(handle, "PRAVIK_MC_GetRcvdc", &CMcControl::GetRcvdc, rcvdc0, rcvdc1);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetRcvdc(DeviceHandle handle, uint32_t* rcvdc0, uint32_t* rcvdc1)
try {
    return WithFields(handle, "PRAVIK_MC_SetRcvdc", &CMcControl::SetRcvdc, rcvdc0, rcvdc1);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetDrvdc(DeviceHandle handle, uint32_t* drvdc0, uint32_t* drvdc1,
                                           uint32_t* drvdc2, uint32_t* drvdc3, uint32_t* drvdc4)
try {
    return WithFields(handle, "PRAVIK_MC_GetDrvdc", &CMcControl::GetDrvdc, drvdc0, drvdc1, drvdc2,
                      drvdc3, drvdc4);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetDrvdc(DeviceHandle handle, uint32_t* drvdc0, uint32_t* drvdc1,
                                           uint32_t* drvdc2, uint32_t* drvdc3, uint32_t* drvdc4)
try {
    return WithFields(handle, "PRAVIK_MC_SetDrvdc", &CMcControl::SetDrvdc, drvdc0, drvdc1, drvdc2,
                      drvdc3, drvdc4);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetDrv(DeviceHandle handle, uint32_t* drv0, uint32_t* drv1,
                                         uint32_t* drv2, uint32_t* drv3, uint32_t* drv4)
try {
    return WithFields(handle, "PRAVIK_MC_GetDrv", &CMcControl::GetDrv, drv0, drv1, drv2, drv3,
                      drv4);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetDrv(DeviceHandle handle, uint32_t* drv0, uint32_t* drv1,
                                         uint32_t* drv2, uint32_t* drv3, uint32_t* drv4)
try {
    return WithFields(handle, "PRAVIK_MC_SetDrv", &CMcControl::SetDrv, drv0, drv1, drv2, drv3,
                      drv4);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetStr(DeviceHandle handle, uint32_t* str0, uint32_t* str1,
                                         uint32_t* str2, uint32_t* str3, uint32_t* str4)
try {
    return WithFields(handle, "PRAVIK_MC_GetStr", &CMcControl::GetStr, str0, str1, str2, str3,
                      str4);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetStr(DeviceHandle handle, uint32_t* str0, uint32_t* str1,
                                         uint32_t* str2, uint32_t* str3, uint32_t* str4)
try {
    return WithFields(handle, "PRAVIK_MC_SetStr", &CMcControl::SetStr, str0, str1, str2, str3,
                      str4);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetTerm(DeviceHandle handle, uint32_t* dataTerm,
                                          uint32_t* strobeTerm)
try {
    return WithFields(handle, "PRAVIK_MC_GetTerm", &CMcControl::GetTerm, dataTerm, strobeTerm);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetTerm(DeviceHandle handle, uint32_t* dataTerm,
                                          uint32_t* strobeTerm)
try {
    return WithFields(handle, "PRAVIK_MC_SetTerm", &CMcControl::SetTerm, dataTerm, strobeTerm);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_DecodeDrv(DeviceHandle handle, uint32_t code, uint32_t* first,
                                            uint32_t* second)
try {
    return WithOutValues(
        handle, "PRAVIK_MC_DecodeDrv", {{"first", first}, {"second", second}},
        [&](CMcControl& control, std::uint32_t* a, std::uint32_t* b) {
            return control.DecodeDrv(code, a, b);
        },
        first, second);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_DecodeTerm(DeviceHandle handle, uint32_t code, uint32_t* first,
                                             uint32_t* second)
try {
    return WithOutValues(
        handle, "PRAVIK_MC_DecodeTerm", {{"first", first}, {"second", second}},
        [&](CMcControl& control, std::uint32_t* a, std::uint32_t* b) {
            return control.DecodeTerm(code, a, b);
        },
        first, second);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_ReadReg(DeviceHandle handle, uint32_t offset, uint32_t* value)
try {
    return WithOutValues(
        handle, "PRAVIK_MC_ReadReg", {{"value", value}},
        [&](CMcControl& control, std::uint32_t* read) { return control.ReadReg(offset, read); },
        value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_WriteReg(DeviceHandle handle, uint32_t offset, uint32_t value)
try {
    return WithMcControl(handle, "PRAVIK_MC_WriteReg",
                         [&](CMcControl& control) { return control.WriteReg(offset, value); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_RegOffToName(DeviceHandle handle, uint32_t offset,
                                               uint32_t instance, uint32_t flag, char* name)
try {
    if (!pravik::PointersSet("PRAVIK_MC_RegOffToName", {{"name", name}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithMcControl(handle, "PRAVIK_MC_RegOffToName", [&](CMcControl& control) {
        return pravik::CopyQueriedText(
            [&](char* room) { return control.RegOffToName(offset, instance, flag, room); }, name,
            PRAVIK_MC_TEXT_SIZE);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_RegNameToOff(DeviceHandle handle, const char* name,
                                               uint32_t* offset)
try {
    return WithOutValues(
        handle, "PRAVIK_MC_RegNameToOff", {{"name", name}, {"offset", offset}},
        [&](CMcControl& control, std::uint32_t* found) {
            return control.RegNameToOff(name, found);
        },
        offset);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetRegList(DeviceHandle handle, uint32_t* offsets,
                                             uint32_t* instances, uint32_t includeAll,
                                             uint32_t* count)
try {
    if (!pravik::PointersSet("PRAVIK_MC_GetRegList",
                             {{"offsets", offsets}, {"instances", instances}, {"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithMcControl(handle, "PRAVIK_MC_GetRegList", [&](CMcControl& control) {
        return control.GetRegList(offsets, instances, includeAll, count);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_ReadRegList(DeviceHandle handle, const uint32_t* offsets,
                                              const uint32_t* instances, uint32_t flag,
                                              uint32_t* values, uint32_t* count)
try {
    if (!pravik::PointersSet("PRAVIK_MC_ReadRegList", {{"offsets", offsets},
                                                       {"instances", instances},
                                                       {"values", values},
                                                       {"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithMcControl(handle, "PRAVIK_MC_ReadRegList", [&](CMcControl& control) {
        return control.ReadRegList(offsets, instances, flag, values, count);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_WriteRegList(DeviceHandle handle, const uint32_t* offsets,
                                               const uint32_t* instances, const uint32_t* values,
                                               uint32_t* count)
try {
    if (!pravik::PointersSet("PRAVIK_MC_WriteRegList", {{"offsets", offsets},
                                                        {"instances", instances},
                                                        {"values", values},
                                                        {"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithMcControl(handle, "PRAVIK_MC_WriteRegList", [&](CMcControl& control) {
        return control.WriteRegList(offsets, instances, values, count);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_ReadRegGroup(DeviceHandle handle, uint32_t offset,
                                               uint32_t* offsets, uint32_t* instances,
                                               uint32_t includeAll, uint32_t* values,
                                               uint32_t* count)
try {
    if (!pravik::PointersSet("PRAVIK_MC_ReadRegGroup", {{"offsets", offsets},
                                                        {"instances", instances},
                                                        {"values", values},
                                                        {"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithMcControl(handle, "PRAVIK_MC_ReadRegGroup", [&](CMcControl& control) {
        return control.ReadRegGroup(offset, offsets, instances, includeAll, values, count);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_WriteRegGroup(DeviceHandle handle, uint32_t offset,
                                                uint32_t value, uint32_t* offsets,
                                                uint32_t* instances, uint32_t includeAll,
                                                uint32_t* count)
try {
    if (!pravik::PointersSet("PRAVIK_MC_WriteRegGroup",
                             {{"offsets", offsets}, {"instances", instances}, {"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithMcControl(handle, "PRAVIK_MC_WriteRegGroup", [&](CMcControl& control) {
        return control.WriteRegGroup(offset, value, offsets, instances, includeAll, count);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_RegOffToGroupName(DeviceHandle handle, uint32_t offset,
                                                    int32_t flag, char* name)
try {
    if (!pravik::PointersSet("PRAVIK_MC_RegOffToGroupName", {{"name", name}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithMcControl(handle, "PRAVIK_MC_RegOffToGroupName", [&](CMcControl& control) {
        return pravik::CopyQueriedText(
            [&](char* room) { return control.RegOffToGroupName(offset, flag, room); }, name,
            PRAVIK_MC_TEXT_SIZE);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_RegGroupNameToOff(DeviceHandle handle, const char* name,
                                                    uint32_t* offset, uint32_t flag)
try {
    return WithOutValues(
        handle, "PRAVIK_MC_RegGroupNameToOff", {{"name", name}, {"offset", offset}},
        [&](CMcControl& control, std::uint32_t* found) {
            return control.RegGroupNameToOff(name, found, flag);
        },
        offset);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetConfig(DeviceHandle handle, uint32_t item, uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_MC_GetConfig", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithSelector(
        handle, "PRAVIK_MC_GetConfig", MapMcConfigItem, item,
        [&](CMcControl& control, std::uint32_t mapped) {
            return ThroughCopies(
                control,
                [&](CMcControl& mc, std::uint32_t* read) { return mc.GetConfig(mapped, read); },
                value);
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetConfig(DeviceHandle handle, uint32_t item, uint32_t value)
try {
    return WithSelector(handle, "PRAVIK_MC_SetConfig", MapMcConfigItem, item,
                        [&](CMcControl& control, std::uint32_t mapped) {
                            return control.SetConfig(mapped, value);
                        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SyncMclkYclk(DeviceHandle handle)
try {
    return WithMcControl(handle, "PRAVIK_MC_SyncMclkYclk",
                         [](CMcControl& control) { return control.SyncMclkYclk(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_ResetAsicDll(DeviceHandle handle)
try {
    return WithMcControl(handle, "PRAVIK_MC_ResetAsicDll",
                         [](CMcControl& control) { return control.ResetAsicDll(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_Help(DeviceHandle handle, uint32_t extended)
try {
    return WithMcControl(handle, "PRAVIK_MC_Help",
                         [&](CMcControl& control) { return control.Help(extended); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_DisplaySettings(DeviceHandle handle)
try {
    return WithMcControl(handle, "PRAVIK_MC_DisplaySettings",
                         [](CMcControl& control) { return control.DisplaySettings(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_DisplayAcParams(DeviceHandle handle, uint32_t value)
try {
    return WithMcControl(handle, "PRAVIK_MC_DisplayAcParams",
                         [&](CMcControl& control) { return control.DisplayAcParams(value); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetVrefInt(DeviceHandle handle, uint32_t* dqPercent,
                                             uint32_t* dqOffset, uint32_t* qsPercent,
                                             uint32_t* qsOffset)
try {
    return WithFields(handle, "PRAVIK_MC_GetVrefInt", &CMcControl::GetVrefInt, dqPercent, dqOffset,
                      qsPercent, qsOffset);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetVref(DeviceHandle handle, uint32_t mode, uint32_t* dqPercent,
                                          int32_t* dqOffset, uint32_t* qsPercent, int32_t* qsOffset)
try {
    return WithFields(
        handle, "PRAVIK_MC_SetVref",
        [&](CMcControl& control, std::uint32_t* dq, std::int32_t* dqShift, std::uint32_t* qs,
            std::int32_t* qsShift) { return control.SetVref(mode, dq, dqShift, qs, qsShift); },
        dqPercent, dqOffset, qsPercent, qsOffset);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_Gddr5Functions(DeviceHandle handle, uint32_t function,
                                                 uint32_t* value, char* text)
try {
    return WithSelector(handle, "PRAVIK_MC_Gddr5Functions", MapMcGddr5Function, function,
                        [&](CMcControl& control, std::uint32_t mapped) {
                            return ThroughCopies(
                                control,
                                [&](CMcControl& mc, std::uint32_t* first) {
                                    return mc.Gddr5Functions(mapped, first, text);
                                },
                                value);
                        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_MiscFunctions(DeviceHandle handle, uint32_t function,
                                                uint32_t* value, uint32_t* extra)
try {
    return WithSelector(handle, "PRAVIK_MC_MiscFunctions", MapMcMiscFunction, function,
                        [&](CMcControl& control, std::uint32_t mapped) {
                            return ThroughCopies(
                                control,
                                [&](CMcControl& mc, std::uint32_t* first, std::uint32_t* second) {
                                    return mc.MiscFunctions(mapped, first, second);
                                },
                                value, extra);
                        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetGECC(DeviceHandle handle, uint32_t* state)
try {
    if (!pravik::PointersSet("PRAVIK_MC_GetGECC", {{"state", state}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithMcControlResult(handle, "PRAVIK_MC_GetGECC", [&](CMcControl& control) {
        std::uint32_t read = 0;
        if (!control.GetGECC(&read)) {
            return PRAVIK_RESULT_NOT_SUPPORTED;
        }
        *state = read;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetGECC(DeviceHandle handle, uint32_t state)
try {
    return WithMcControlResult(handle, "PRAVIK_MC_SetGECC", [&](CMcControl& control) {
        return SupportedResult(control.SetGECC(state));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_MemoryCopyDMA(DeviceHandle handle, uint32_t source,
                                                uint32_t chunkSize, uint32_t destination,
                                                uint32_t byteCount)
try {
    return WithMcControlResult(handle, "PRAVIK_MC_MemoryCopyDMA", [&](CMcControl& control) {
        return SupportedResult(control.MemoryCopyDMA(source, chunkSize, destination, byteCount));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetMCLKPLLSpreadSpectrumStatus(DeviceHandle handle,
                                                                 uint32_t* status)
try {
    if (!pravik::PointersSet("PRAVIK_MC_GetMCLKPLLSpreadSpectrumStatus", {{"status", status}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithMcControlResult(
        handle, "PRAVIK_MC_GetMCLKPLLSpreadSpectrumStatus", [&](CMcControl& control) {
            std::uint32_t read = kSpreadSpectrumUnknown;
            const bool known = control.GetMCLKPLLSpreadSpectrumStatus(&read) &&
                               (read == kSpreadSpectrumOn || read == kSpreadSpectrumOff);
            *status = known ? read : kSpreadSpectrumUnknown;
            return PRAVIK_RESULT_OK;
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetMCLKPLLSpreadSpectrumStatus(DeviceHandle handle,
                                                                 uint32_t status)
try {
    return WithMcControl(handle, "PRAVIK_MC_SetMCLKPLLSpreadSpectrumStatus",
                         [&](CMcControl& control) {
                             return (status == kSpreadSpectrumOn || status == kSpreadSpectrumOff) &&
                                    control.SetMCLKPLLSpreadSpectrumStatus(status);
                         });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_SetMCLKPLLSpreadSpectrum(DeviceHandle handle, uint32_t first,
                                                           double second)
try {
    if (!pravik::NumbersFinite("PRAVIK_MC_SetMCLKPLLSpreadSpectrum", {{"second", second}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithMcControl(handle, "PRAVIK_MC_SetMCLKPLLSpreadSpectrum", [&](CMcControl& control) {
        return control.SetMCLKPLLSpreadSpectrum(first, second);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MC_GetMCLKPLLSpreadSpectrum(DeviceHandle handle, uint32_t* first,
                                                           double* second)
try {
    return WithOutValues(handle, "PRAVIK_MC_GetMCLKPLLSpreadSpectrum",
                         {{"first", first}, {"second", second}},
                         &CMcControl::GetMCLKPLLSpreadSpectrum, first, second);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
