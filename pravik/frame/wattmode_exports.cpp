// Exports of a device's power states: its power-state (Wattmode) control, its copy of the
// video BIOS power-state table and the SMC's DPM levels.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/text_copy.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/frame/dpm_component.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik_wattmode.h"
#include "pravik/hwaccess/environment/environment.h"

namespace {

using pravik::ResultOf;

constexpr std::uint32_t kLastQueryKind = 3;
constexpr std::uint32_t kOverridableParameter = 1;
constexpr std::uint32_t kClearModeFlags = 1u << 0;
// The display driver's request flag of a table upload.
constexpr std::uint32_t kUploadFlags = 1;

template <class Body>
ExportResult WithWattmode(DeviceHandle handle, const char* exportName, Body&& body)
{
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetWattmodeControl,
                               PRAVIK_RESULT_FAILED, body);
}

template <class Body>
ExportResult WithTable(DeviceHandle handle, const char* exportName, Body&& body)
{
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetWattmodeTable,
                               PRAVIK_RESULT_FAILED, body);
}

// Runs body with the device, which must have both the power-state control and the table.
template <class Body>
ExportResult WithControlAndTable(DeviceHandle handle, const char* exportName, Body&& body)
{
    CGraphicsDevice* device = pravik::ActivateDevice(handle, exportName);
    if (device == nullptr || device->GetWattmodeControl() == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    CWattmodeTable* table = device->GetWattmodeTable();
    return table != nullptr ? body(*device, *table) : PRAVIK_RESULT_FAILED;
}

// The domain of a caller's component, refused with a line when it names none.
std::optional<std::uint32_t> DomainOf(const char* exportName, std::uint32_t component)
{
    const std::optional<std::uint32_t> domain = pravik::TranslateDPMComponent(component);
    if (!domain) {
        pravik::RefuseArgument(exportName, "component " + pravik::HexNumber(component) +
                                               " is no DPM component (0x80, 0x82 to 0x89)");
    }
    return domain;
}

bool WattmodeSupported(CGraphicsDevice& device, std::uint32_t kind)
{
    switch (kind) {
    case 0:
        return true;
    case 1:
        return pravik::IsGorvaleFamilyDevice(&device) || pravik::IsMorvaneDevice(&device);
    case 2:
        return !pravik::IsGorvaleFamilyDevice(&device);
    case kLastQueryKind:
        return pravik::toolroot::Environment()->isDriverWattmodeControlSupported(&device);
    default:
        return false;
    }
}

// A word a power-state operation reads, written for the caller only when it succeeded.
template <class Read>
bool ReadWord(std::uint32_t* out, Read&& read)
{
    std::uint32_t value = 0;
    if (!read(&value)) {
        return false;
    }
    *out = value;
    return true;
}

ExportResult SMCDpmInfo(CSMCControl& control, std::uint32_t kind, std::uint32_t index,
                        std::uint32_t* value)
{
    using LevelRead = bool (CSMCControl::*)(std::uint32_t, std::uint32_t*);
    constexpr LevelRead kLevelReads[] = {
        &CSMCControl::GetDpmLevelValue0, &CSMCControl::GetDpmLevelValue1,
        &CSMCControl::GetDpmLevelValue2, &CSMCControl::GetDpmLevelValue3};
    constexpr std::uint32_t kFirstLevelKind = 4;
    switch (kind) {
    case 1: {
        const bool available = control.IsDpmInfoAvailable();
        *value = available ? 1 : 0;
        return ResultOf(available);
    }
    case 2:
        return ResultOf(control.GetDpmLevelCount(value));
    default:
        break;
    }
    if (kind < kFirstLevelKind || kind >= kFirstLevelKind + std::size(kLevelReads)) {
        return PRAVIK_RESULT_NOT_SUPPORTED;
    }
    const LevelRead read = kLevelReads[kind - kFirstLevelKind];
    return ResultOf((control.*read)(index, value));
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_WM_SetWattmodeMode(DeviceHandle handle, uint32_t mode)
try {
    return WithWattmode(handle, "PRAVIK_WM_SetWattmodeMode", [&](CWattmodeControl& control) {
        return ResultOf(control.SetWMMode(mode));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_GetWattmodeMode(DeviceHandle handle, uint32_t* mode)
try {
    if (!pravik::PointersSet("PRAVIK_WM_GetWattmodeMode", {{"mode", mode}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithWattmode(handle, "PRAVIK_WM_GetWattmodeMode", [&](CWattmodeControl& control) {
        return ResultOf(ReadWord(mode, [&](std::uint32_t* out) { return control.GetWMMode(out); }));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_QueryWattmodeMode(DeviceHandle handle, char* text,
                                                    uint32_t textSize, uint32_t mode, uint16_t kind)
try {
    if (!pravik::PointersSet("PRAVIK_WM_QueryWattmodeMode", {{"text", text}}) ||
        !pravik::TextBufferHasRoom("PRAVIK_WM_QueryWattmodeMode", textSize)) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_WM_QueryWattmodeMode");
    if (device == nullptr || kind > kLastQueryKind) {
        return PRAVIK_RESULT_FAILED;
    }
    CWattmodeControl* control = device->GetWattmodeControl();
    if (control == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    return pravik::QueriedText(text, textSize, [&](char* room, std::uint32_t size) {
        return control->QueryWattmodeMode(room, size, mode, kind);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_QueryDPMStatusReport(DeviceHandle handle, char* report,
                                                       uint32_t reportSize)
try {
    if (!pravik::PointersSet("PRAVIK_WM_QueryDPMStatusReport", {{"report", report}}) ||
        !pravik::TextBufferHasRoom("PRAVIK_WM_QueryDPMStatusReport", reportSize)) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithWattmode(handle, "PRAVIK_WM_QueryDPMStatusReport", [&](CWattmodeControl& control) {
        return pravik::QueriedText(report, reportSize, [&](char* room, std::uint32_t size) {
            return control.QueryDPMStatusReport(room, size, 0);
        });
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_ForceDPMState(DeviceHandle handle, uint32_t component,
                                                uint32_t state)
try {
    const std::optional<std::uint32_t> domain = DomainOf("PRAVIK_WM_ForceDPMState", component);
    if (!domain) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithWattmode(handle, "PRAVIK_WM_ForceDPMState", [&](CWattmodeControl& control) {
        return ResultOf(control.ForceDPMState(*domain, state) == 0);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_UnForceDPMState(DeviceHandle handle, uint32_t component)
try {
    const std::optional<std::uint32_t> domain = DomainOf("PRAVIK_WM_UnForceDPMState", component);
    if (!domain) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithWattmode(handle, "PRAVIK_WM_UnForceDPMState", [&](CWattmodeControl& control) {
        return ResultOf(control.UnForceDPMState(*domain) == 0);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_QueryWattmodeSupport(DeviceHandle handle, uint32_t kind)
try {
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_WM_QueryWattmodeSupport");
    if (device == nullptr || device->GetWattmodeControl() == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    return ResultOf(WattmodeSupported(*device, kind));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_QueryInferredStatesGeneration(DeviceHandle handle)
try {
    return WithWattmode(handle, "PRAVIK_WM_QueryInferredStatesGeneration",
                        [](CWattmodeControl& control) {
                            return ResultOf(control.QueryInferredStatesGeneration());
                        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_GetVDDCListSize(DeviceHandle handle, uint32_t* size)
try {
    if (!pravik::PointersSet("PRAVIK_WM_GetVDDCListSize", {{"size", size}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_WM_GetVDDCListSize");
    if (device == nullptr || device->GetWattmodeControl() == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    *size = device->GetVDDCListSize();
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_OverrideSMCUcode(DeviceHandle handle, const char* fileName,
                                                   uint8_t fromBinFile)
try {
    if (!pravik::PointersSet("PRAVIK_WM_OverrideSMCUcode", {{"fileName", fileName}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithWattmode(handle, "PRAVIK_WM_OverrideSMCUcode", [&](CWattmodeControl& control) {
        if (!control.IsSMCUcodeOverrideSupported()) {
            return PRAVIK_RESULT_NOT_SUPPORTED;
        }
        return ResultOf(fromBinFile != 0 ? control.OverrideSMCUcodeFromBinFile(fileName)
                                         : control.OverrideSMCUcode(fileName));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_OverrideMCUcode(DeviceHandle handle, const char* fileName)
try {
    if (!pravik::PointersSet("PRAVIK_WM_OverrideMCUcode", {{"fileName", fileName}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithWattmode(handle, "PRAVIK_WM_OverrideMCUcode", [&](CWattmodeControl& control) {
        return ResultOf(control.OverrideMCUcode(fileName));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_OverrideParam(DeviceHandle handle, uint32_t paramId,
                                                const uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_WM_OverrideParam", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithWattmode(handle, "PRAVIK_WM_OverrideParam", [&](CWattmodeControl& control) {
        return ResultOf(paramId == kOverridableParameter && control.OverrideParam(*value));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_SetWattmodeModeFlags(DeviceHandle handle, uint32_t flags)
try {
    return WithWattmode(handle, "PRAVIK_WM_SetWattmodeModeFlags", [&](CWattmodeControl& control) {
        if ((flags & kClearModeFlags) == 0) {
            return PRAVIK_RESULT_FAILED;
        }
        control.SetWattmodeModeFlags(0);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_ApplyStateAdjustRules(DeviceHandle handle, uint32_t value)
try {
    return WithWattmode(handle, "PRAVIK_WM_ApplyStateAdjustRules", [&](CWattmodeControl& control) {
        return ResultOf(control.ApplyStateAdjustRules(value));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_ApplyStateUniqueAdjustRules(DeviceHandle handle, uint32_t value,
                                                              void* first, void* second,
                                                              void* third)
try {
    if (!pravik::PointersSet("PRAVIK_WM_ApplyStateUniqueAdjustRules",
                             {{"first", first}, {"second", second}, {"third", third}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithWattmode(
        handle, "PRAVIK_WM_ApplyStateUniqueAdjustRules", [&](CWattmodeControl& control) {
            std::uint32_t counts[3] = {};
            if (value == 0 ||
                !control.ApplyStateUniqueAdjustRules(value, &counts[0], &counts[1], &counts[2])) {
                return PRAVIK_RESULT_FAILED;
            }
            *static_cast<std::uint32_t*>(first) = counts[0];
            *static_cast<std::uint32_t*>(second) = counts[1];
            *static_cast<std::uint32_t*>(third) = counts[2];
            return PRAVIK_RESULT_OK;
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_GetWattmodeModeFromName(DeviceHandle handle, uint32_t* mode,
                                                          const char* name)
try {
    if (!pravik::PointersSet("PRAVIK_WM_GetWattmodeModeFromName",
                             {{"mode", mode}, {"name", name}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithTable(handle, "PRAVIK_WM_GetWattmodeModeFromName", [&](CWattmodeTable& table) {
        return ResultOf(
            ReadWord(mode, [&](std::uint32_t* out) { return table.GetWMModeFromName(name, out); }));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_GetNumWMModes(DeviceHandle handle, uint32_t* count)
try {
    if (!pravik::PointersSet("PRAVIK_WM_GetNumWMModes", {{"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithTable(handle, "PRAVIK_WM_GetNumWMModes", [&](CWattmodeTable& table) {
        *count = table.GetNumWMModes();
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_GetVDDCListEntry(DeviceHandle handle, uint32_t index,
                                                   uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_WM_GetVDDCListEntry", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithControlAndTable(handle, "PRAVIK_WM_GetVDDCListEntry",
                               [&](CGraphicsDevice& device, CWattmodeTable&) {
                                   const std::vector<std::uint32_t>& list = device.GetVDDCList();
                                   if (index >= list.size()) {
                                       return PRAVIK_RESULT_FAILED;
                                   }
                                   *value = list[index];
                                   return PRAVIK_RESULT_OK;
                               });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_DumpWMTableForOverride(DeviceHandle handle)
try {
    return WithTable(handle, "PRAVIK_WM_DumpWMTableForOverride", [](CWattmodeTable& table) {
        return ResultOf(table.DumpWMTableForOverride(nullptr));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_OverrideWMTable(DeviceHandle handle)
try {
    return WithTable(handle, "PRAVIK_WM_OverrideWMTable", [](CWattmodeTable& table) {
        return ResultOf(table.ReadOverrideFile(nullptr) && table.ReadOverrideFile2(nullptr) &&
                        table.OverrideWMTable(nullptr));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_DumpWMTableToBinFile(DeviceHandle handle, const char* fileName)
try {
    if (!pravik::PointersSet("PRAVIK_WM_DumpWMTableToBinFile", {{"fileName", fileName}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithTable(handle, "PRAVIK_WM_DumpWMTableToBinFile", [&](CWattmodeTable& table) {
        return ResultOf(table.DumpWMTableToBinFile(fileName));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_OverrideWMTableFromBinFile(DeviceHandle handle,
                                                             const char* fileName)
try {
    if (!pravik::PointersSet("PRAVIK_WM_OverrideWMTableFromBinFile", {{"fileName", fileName}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithControlAndTable(handle, "PRAVIK_WM_OverrideWMTableFromBinFile",
                               [&](CGraphicsDevice&, CWattmodeTable& table) {
                                   return ResultOf(table.OverrideWMTableFromBinFile(fileName, 0));
                               });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_UploadUpdatedWMTable(DeviceHandle handle)
try {
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_WM_UploadUpdatedWMTable");
    CWattmodeTable* table = device != nullptr ? device->GetWattmodeTable() : nullptr;
    if (table == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    const std::uint32_t room = table->GetTableSize();
    std::vector<std::uint8_t> bytes(room);
    std::uint32_t size = room;
    // The driver gets nothing but a whole table of the copy.
    if (room == 0 || !table->ExportWattmodeTable(bytes.data(), &size) || size == 0 || size > room) {
        Error() << "PRAVIK_WM_UploadUpdatedWMTable() - the power-state table could not be exported"
                << std::endl;
        return PRAVIK_RESULT_FAILED;
    }
    return ResultOf(pravik::toolroot::Environment()->WriteWattmodeTable(device, bytes.data(), size,
                                                                        kUploadFlags));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_GetDpmInfo(DeviceHandle handle, uint32_t kind, uint32_t index,
                                             uint32_t* value)
try {
    constexpr std::uint32_t kCurrentStateKind = 3;
    if (!pravik::PointersSet("PRAVIK_WM_GetDpmInfo", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_WM_GetDpmInfo");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    CSMCControl* smc = device->GetSMCControl();
    if (smc == nullptr) {
        return PRAVIK_RESULT_NOT_SUPPORTED;
    }
    if (kind != kCurrentStateKind) {
        return SMCDpmInfo(*smc, kind, index, value);
    }
    CWattmodeControl* control = device->GetWattmodeControl();
    if (control == nullptr) {
        return PRAVIK_RESULT_NOT_SUPPORTED;
    }
    *value = control->GetCurrentDPMState(0);
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_GetTable(DeviceHandle /*handle*/)
try {
    return PRAVIK_RESULT_FAILED;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
