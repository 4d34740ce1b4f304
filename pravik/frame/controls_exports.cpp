// Exports of a device's small controls: display status, VIP, soft reset, BACO, PCIe debug
// items and the serial id.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "pravik/base/hex_field.h"
#include "pravik/base/settings.h"
#include "pravik/base/text_copy.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/controls/baco_control.h"
#include "pravik/device/controls/display_control.h"
#include "pravik/device/controls/pcie_control.h"
#include "pravik/device/controls/reset_control.h"
#include "pravik/device/controls/sid_control.h"
#include "pravik/device/controls/vip_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik.h"
#include "pravik/hwaccess/environment/environment.h"

namespace {

using pravik::ResultOf;

constexpr std::uint32_t kLastDisplayItem = 2;
constexpr std::uint32_t kLastVIPDevice = 3;
constexpr std::uint32_t kLastVIPRegister = 0xFFF;
constexpr std::uint32_t kFirstResetBranch = 1;
constexpr std::uint32_t kLastResetBranch = 3;
constexpr std::uint32_t kBacoSettleMilliseconds = 1000;
constexpr std::uint32_t kBacoInBaco = 1;
constexpr std::uint32_t kBacoNotInBaco = 2;
constexpr std::uint32_t kBacoNotCapable = 3;
constexpr std::uint32_t kNoCode = 0xFFFFFFFF;
// The PCIe control's status and control codes by the caller's item number.
constexpr std::array<std::uint32_t, 15> kPCIEStatusCodes = {
    0, 1, 2, 3, kNoCode, 4, kNoCode, 5, kNoCode, kNoCode, 6, kNoCode, kNoCode, 7, 8};
constexpr std::array<std::uint32_t, 16> kPCIEControlCodes = {
    kNoCode, kNoCode, kNoCode, kNoCode, 0, kNoCode, 1,       kNoCode,
    2,       3,       kNoCode, 4,       5, kNoCode, kNoCode, 6};
constexpr std::uint32_t kLinkWidthItem = 8;
constexpr std::uint32_t kLinkWidthSecondMethod = 5;

template <std::size_t N>
std::optional<std::uint32_t> CodeOf(const std::array<std::uint32_t, N>& codes, std::uint32_t item)
{
    if (item >= codes.size() || codes[item] == kNoCode) {
        return std::nullopt;
    }
    return codes[item];
}

CDisplayControl* GetDisplayControlForHandle(DeviceHandle handle, const char* exportName)
{
    CGraphicsDevice* device = pravik::ActivateDevice(handle, exportName);
    if (device == nullptr) {
        return nullptr;
    }
    CDisplayControl* control = device->GetDisplayControl();
    if (control == nullptr) {
        g_LastErrorMessage = "Display control not supported on this device";
    }
    return control;
}

// The stutter-mode and pipe exports: they look for the control and do nothing.
ExportResult DisplayStub(DeviceHandle handle, const char* exportName)
{
    GetDisplayControlForHandle(handle, exportName);
    return PRAVIK_RESULT_FAILED;
}

template <class Control, class Body>
ExportResult WithBoolControl(DeviceHandle handle, const char* exportName,
                             Control* (CGraphicsDevice::*getter)(), Body&& body)
{
    return pravik::WithControl(handle, exportName, getter, PRAVIK_RESULT_FAILED,
                               [&](Control& control) { return ResultOf(body(control)); });
}

bool VIPRegisterInRange(const char* exportName, std::uint32_t vipDevice, std::uint32_t reg)
{
    if (vipDevice <= kLastVIPDevice && reg <= kLastVIPRegister) {
        return true;
    }
    pravik::RefuseArgument(exportName, "VIP device " + std::to_string(vipDevice) + ", register " +
                                           pravik::HexNumber(reg) +
                                           " is none (devices 0 to 3, registers up to 0xFFF)");
    return false;
}

// Runs body with the reset control for a branch of 1 to 3; 1 for another branch.
template <class Body>
ExportResult WithResetBranch(DeviceHandle handle, const char* exportName, std::uint32_t branch,
                             Body&& body)
{
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetResetControl,
                               PRAVIK_RESULT_FAILED, [&](CResetControl& control) {
                                   return branch >= kFirstResetBranch && branch <= kLastResetBranch
                                              ? body(control)
                                              : PRAVIK_RESULT_FAILED;
                               });
}

// A name of the reset control, read into room of its own and cut for the caller.
template <class Query>
bool ResetName(Query query, char* name)
{
    return pravik::CopyQueriedText(query, name, PRAVIK_RESET_NAME_SIZE);
}

// Enters BACO with enter, waits and leaves, whatever the entry gave.
template <class Enter>
ExportResult ToggleBaco(DeviceHandle handle, const char* exportName, Enter&& enter)
{
    return WithBoolControl(handle, exportName, &CGraphicsDevice::GetBacoControl,
                           [&](CBacoControl& control) {
                               const bool entered = enter(control);
                               pravik::toolroot::Environment()->Sleep(kBacoSettleMilliseconds);
                               const bool left = control.DisableWithChipInit();
                               return entered && left;
                           });
}

// Runs body with the serial-id control after its one read, under handler kind B; 3 without
// the control, 1 (body not run) when the read fails, so no stale or empty field reads as the
// chip's.
template <class Body>
ExportResult WithSerialId(DeviceHandle handle, const char* exportName, Body&& body)
{
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetSIDControl,
                               PRAVIK_RESULT_NOT_SUPPORTED, [&](CSIDControl& control) {
                                   return pravik::HandleKindB([&] {
                                       if (!control.ReadSerialID(false)) {
                                           return PRAVIK_RESULT_FAILED;
                                       }
                                       body(control);
                                       return PRAVIK_RESULT_OK;
                                   });
                               });
}

ExportResult SerialIdText(DeviceHandle handle, const char* exportName, char* text,
                          std::uint32_t size,
                          const std::string& (CSIDControl::*field)(std::uint32_t),
                          std::uint32_t index)
{
    if (!pravik::PointersSet(exportName, {{"text", text}}) ||
        !pravik::TextBufferHasRoom(exportName, size)) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithSerialId(handle, exportName, [&](CSIDControl& control) {
        pravik::CopyTextToBuffer((control.*field)(index), text, size);
    });
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_DISPLAY_GetDebugStatus(DeviceHandle handle, uint32_t item,
                                                      uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_DISPLAY_GetDebugStatus", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CDisplayControl* control = GetDisplayControlForHandle(handle, "PRAVIK_DISPLAY_GetDebugStatus");
    if (control == nullptr || item > kLastDisplayItem) {
        return PRAVIK_RESULT_FAILED;
    }
    std::uint32_t status = 0;
    if (!control->DisplayGetStatus(item, &status)) {
        return PRAVIK_RESULT_FAILED;
    }
    *value = item == kLastDisplayItem ? (status == 1 ? 1 : 0) : status;
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DISPLAY_QueryStutterMode(DeviceHandle handle)
try {
    return DisplayStub(handle, "PRAVIK_DISPLAY_QueryStutterMode");
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DISPLAY_GetLegacyStutterModeStatus(DeviceHandle handle)
try {
    return DisplayStub(handle, "PRAVIK_DISPLAY_GetLegacyStutterModeStatus");
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DISPLAY_SetLegacyStutterModeControl(DeviceHandle handle)
try {
    return DisplayStub(handle, "PRAVIK_DISPLAY_SetLegacyStutterModeControl");
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DISPLAY_GetDisplayPipes(DeviceHandle handle)
try {
    return DisplayStub(handle, "PRAVIK_DISPLAY_GetDisplayPipes");
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DISPLAY_GetEnhancedStutterModeStatus(DeviceHandle handle)
try {
    return DisplayStub(handle, "PRAVIK_DISPLAY_GetEnhancedStutterModeStatus");
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DISPLAY_SetEnhancedStutterModeControl(DeviceHandle handle)
try {
    return DisplayStub(handle, "PRAVIK_DISPLAY_SetEnhancedStutterModeControl");
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VIP_Init(DeviceHandle handle)
try {
    return WithBoolControl(handle, "PRAVIK_VIP_Init", &CGraphicsDevice::GetVIPControl,
                           [](CVIPControl& control) { return control.Init(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VIP_RegRead(DeviceHandle handle, uint32_t vipDevice, uint32_t reg,
                                           uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_VIP_RegRead", {{"value", value}}) ||
        !VIPRegisterInRange("PRAVIK_VIP_RegRead", vipDevice, reg)) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithBoolControl(
        handle, "PRAVIK_VIP_RegRead", &CGraphicsDevice::GetVIPControl, [&](CVIPControl& control) {
            std::uint32_t read = 0;
            if (!control.RegRead(static_cast<std::uint8_t>(vipDevice), reg, &read)) {
                return false;
            }
            *value = read;
            return true;
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VIP_RegWrite(DeviceHandle handle, uint32_t vipDevice, uint32_t reg,
                                            uint32_t value)
try {
    if (!VIPRegisterInRange("PRAVIK_VIP_RegWrite", vipDevice, reg)) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithBoolControl(
        handle, "PRAVIK_VIP_RegWrite", &CGraphicsDevice::GetVIPControl, [&](CVIPControl& control) {
            return control.RegWrite(static_cast<std::uint8_t>(vipDevice), reg, value);
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RESET_ResetDevice(DeviceHandle handle, uint32_t branch,
                                                 uint32_t blockMask)
try {
    return WithResetBranch(handle, "PRAVIK_RESET_ResetDevice", branch, [&](CResetControl& control) {
        return ResultOf(control.ResetDevice(branch, blockMask));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RESET_GetControlBranchCount(DeviceHandle handle, uint32_t branch,
                                                           uint32_t* count)
try {
    if (!pravik::PointersSet("PRAVIK_RESET_GetControlBranchCount", {{"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithResetBranch(handle, "PRAVIK_RESET_GetControlBranchCount", branch,
                           [&](CResetControl& control) {
                               *count = control.GetControlBranchCount(branch);
                               return PRAVIK_RESULT_OK;
                           });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RESET_GetControlBranchName(DeviceHandle handle, uint32_t branch,
                                                          uint32_t block, char* name)
try {
    if (!pravik::PointersSet("PRAVIK_RESET_GetControlBranchName", {{"name", name}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithResetBranch(
        handle, "PRAVIK_RESET_GetControlBranchName", branch, [&](CResetControl& control) {
            return ResultOf(ResetName(
                [&](char* text) { return control.GetControlBranchName(branch, block, text); },
                name));
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RESET_GetStatusCount(DeviceHandle handle, uint32_t branch,
                                                    uint32_t* count)
try {
    if (!pravik::PointersSet("PRAVIK_RESET_GetStatusCount", {{"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithResetBranch(handle, "PRAVIK_RESET_GetStatusCount", branch,
                           [&](CResetControl& control) {
                               *count = control.GetStatusCount(branch);
                               return PRAVIK_RESULT_OK;
                           });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RESET_GetStatus(DeviceHandle handle, uint32_t branch, uint32_t index,
                                               char* name, uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_RESET_GetStatus", {{"name", name}, {"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithResetBranch(handle, "PRAVIK_RESET_GetStatus", branch, [&](CResetControl& control) {
        std::array<char, PRAVIK_RESET_NAME_SIZE> text{};
        std::uint32_t status = 0;
        const bool named = ResetName(
            [&](char* room) { return control.GetStatusName(branch, index, room); }, text.data());
        if (!named || !control.GetStatus(branch, index, &status)) {
            return PRAVIK_RESULT_FAILED;
        }
        pravik::CopyTerminatedText(text.data(), name, PRAVIK_RESET_NAME_SIZE);
        *value = status;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_BACO_Enable(DeviceHandle handle)
try {
    return WithBoolControl(handle, "PRAVIK_BACO_Enable", &CGraphicsDevice::GetBacoControl,
                           [](CBacoControl& control) { return control.Enable(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_BACO_Enable2(DeviceHandle handle, uint32_t option1, uint32_t option2,
                                            uint32_t option3)
try {
    return WithBoolControl(
        handle, "PRAVIK_BACO_Enable2", &CGraphicsDevice::GetBacoControl,
        [&](CBacoControl& control) { return control.Enable2(option1, option2, option3); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_BACO_Disable(DeviceHandle handle)
try {
    return WithBoolControl(handle, "PRAVIK_BACO_Disable", &CGraphicsDevice::GetBacoControl,
                           [](CBacoControl& control) { return control.Disable(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_BACO_DisableWithChipInit(DeviceHandle handle)
try {
    return WithBoolControl(handle, "PRAVIK_BACO_DisableWithChipInit",
                           &CGraphicsDevice::GetBacoControl,
                           [](CBacoControl& control) { return control.DisableWithChipInit(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_BACO_Toggle(DeviceHandle handle)
try {
    return ToggleBaco(handle, "PRAVIK_BACO_Toggle",
                      [](CBacoControl& control) { return control.Enable(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_BACO_Toggle2(DeviceHandle handle, uint32_t option1, uint32_t option2,
                                            uint32_t option3)
try {
    return ToggleBaco(handle, "PRAVIK_BACO_Toggle2", [&](CBacoControl& control) {
        return control.Enable2(option1, option2, option3);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_BACO_Capable(DeviceHandle handle)
try {
    return WithBoolControl(handle, "PRAVIK_BACO_Capable", &CGraphicsDevice::GetBacoControl,
                           [](CBacoControl& control) { return control.Capable(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_BACO_Status(DeviceHandle handle, uint32_t* state)
try {
    if (!pravik::PointersSet("PRAVIK_BACO_Status", {{"state", state}})) {
        return PRAVIK_RESULT_FAILED;
    }
    *state = kBacoNotCapable;
    return pravik::WithControl(handle, "PRAVIK_BACO_Status", &CGraphicsDevice::GetBacoControl,
                               PRAVIK_RESULT_FAILED, [&](CBacoControl& control) {
                                   if (control.Capable()) {
                                       *state = control.Status() ? kBacoInBaco : kBacoNotInBaco;
                                   }
                                   return PRAVIK_RESULT_OK;
                               });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_BACO_GetTimeElaspedAfterFREnON(DeviceHandle handle,
                                                              uint32_t* elapsed)
try {
    if (!pravik::PointersSet("PRAVIK_BACO_GetTimeElaspedAfterFREnON", {{"elapsed", elapsed}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return pravik::WithControl(handle, "PRAVIK_BACO_GetTimeElaspedAfterFREnON",
                               &CGraphicsDevice::GetBacoControl, PRAVIK_RESULT_FAILED,
                               [&](CBacoControl& control) {
                                   *elapsed = control.GetTimeElaspedAfterFREnON();
                                   return PRAVIK_RESULT_OK;
                               });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PCIE_GetDebugStatus(DeviceHandle handle, uint32_t item,
                                                   uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_PCIE_GetDebugStatus", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithBoolControl(handle, "PRAVIK_PCIE_GetDebugStatus", &CGraphicsDevice::GetPCIEControl,
                           [&](CPCIEControl& control) {
                               const std::optional<std::uint32_t> code =
                                   CodeOf(kPCIEStatusCodes, item);
                               std::uint32_t status = 0;
                               if (!code || !control.GetDebugStatus(*code, &status)) {
                                   return false;
                               }
                               *value = status;
                               return true;
                           });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PCIE_SetDebugControl(DeviceHandle handle, uint32_t item,
                                                    uint32_t value)
try {
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_PCIE_SetDebugControl");
    CPCIEControl* control = device != nullptr ? device->GetPCIEControl() : nullptr;
    std::optional<std::uint32_t> code = CodeOf(kPCIEControlCodes, item);
    if (control == nullptr || !code) {
        return PRAVIK_RESULT_FAILED;
    }
    if (item == kLinkWidthItem &&
        (pravik::IsGorvaleFamilyDevice(device) || pravik::IsVarrowDevice(device))) {
        code = kLinkWidthSecondMethod;
    }
    return ResultOf(control->SetDebugControl(*code, value) != 0);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SID_GetNoOfFields(DeviceHandle handle, uint32_t* count)
try {
    if (!pravik::PointersSet("PRAVIK_SID_GetNoOfFields", {{"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithSerialId(handle, "PRAVIK_SID_GetNoOfFields",
                        [&](CSIDControl& control) { *count = control.GetNumFields(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SID_GetFieldName(DeviceHandle handle, uint32_t field, char* text,
                                                uint32_t size)
try {
    return SerialIdText(handle, "PRAVIK_SID_GetFieldName", text, size, &CSIDControl::GetFieldName,
                        field);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SID_GetFieldValue(DeviceHandle handle, uint32_t field, char* text,
                                                 uint32_t size)
try {
    return SerialIdText(handle, "PRAVIK_SID_GetFieldValue", text, size, &CSIDControl::GetFieldValue,
                        field);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SID_GetSerialIdDataSizeInBytes(DeviceHandle handle, uint32_t* size)
try {
    if (!pravik::PointersSet("PRAVIK_SID_GetSerialIdDataSizeInBytes", {{"size", size}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithSerialId(handle, "PRAVIK_SID_GetSerialIdDataSizeInBytes",
                        [&](CSIDControl& control) { *size = control.GetDataSize(); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SID_GetSerialIDData(DeviceHandle handle, uint32_t index,
                                                   uint8_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_SID_GetSerialIDData", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithSerialId(handle, "PRAVIK_SID_GetSerialIDData",
                        [&](CSIDControl& control) { *value = control.GetDataValue(index); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
