// Exports of a device's clock and power gating, power numbers and BAPM parameters, and of the
// power-management registers its family lists.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/base/settings.h"
#include "pravik/base/text_copy.h"
#include "pravik/device/controls/power_management_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik.h"

namespace {

using pravik::ResultOf;

// A block's display name and the control's id of it.
struct GatedBlock {
    const char* name;
    std::uint32_t id;
};

constexpr std::array<GatedBlock, 16> kClockGating = {{
    {"GFX Medium Grain Clock Gating   ", 1},
    {"GFX Coarse Grain Clock Gating   ", 3},
    {"GFX Coarse Grain Light Sleep    ", 4},
    {"MC Light Sleep                  ", 8},
    {"MC Medium Grain Clock Gating    ", 9},
    {"DRMDMA Medium Grain Clock Gating", 10},
    {"SDMA Light Sleep                ", 22},
    {"BIF Light Sleep                 ", 11},
    {"QVN Medium Grain Clock Gating   ", 12},
    {"QVX Medium Grain Clock Gating   ", 13},
    {"SPU Medium Grain Clock Gating   ", 14},
    {"XDMA SClock Gating              ", 15},
    {"XDMA Light Sleep                ", 19},
    {"HDP Medium Grain Clock Gating   ", 16},
    {"HDP Light Sleep                 ", 17},
    {"DRM Light Sleep                 ", 20},
}};
// Block 5 of the families whose DMA engine is the SDMA.
constexpr GatedBlock kSdmaClockGating = {"SDMA Medium Grain Clock Gating  ", 21};
constexpr std::uint32_t kSdmaBlock = 5;

constexpr std::array<GatedBlock, 16> kPowerGating = {{
    {"QVN Power Gating                     ", 1},
    {"QVX Power Gating                     ", 2},
    {"MC Power Gating                      ", 4},
    {"DRMDMA Power Gating                  ", 3},
    {"GFX Coarse Grain Power Gating        ", 6},
    {"GFX Dynamic Medium Grain Power Gating", 7},
    {"GFX Static Medium Grain Power Gating ", 8},
    {"DCE Pipe 0 Power Gating              ", 12},
    {"DCE Pipe 1 Power Gating              ", 13},
    {"DCE Pipe 2 Power Gating              ", 14},
    {"DCE Pipe 3 Power Gating              ", 15},
    {"DCE Pipe 4 Power Gating              ", 16},
    {"DCE Pipe 5 Power Gating              ", 17},
    {"SDMA Power Gating                    ", 11},
    {"SAMU Power Gating                    ", 9},
    {"ACP Power Gating                     ", 10},
}};

constexpr std::uint32_t kLastPowerNumber = 18;
constexpr std::uint32_t kLastBAPMParameter = 8;
constexpr std::uint32_t kLastBAPMEntity = 4;

// Capability bits of the two query exports.
constexpr std::uint32_t kStatusReadable = 0x1;
constexpr std::uint32_t kSwitchable = 0x2;
constexpr std::uint32_t kStateReadable = 0x4;
constexpr std::uint32_t kCountReadable = 0x8;

std::optional<GatedBlock> ClockGatingBlock(CGraphicsDevice& device, std::uint32_t index)
{
    if (index >= kClockGating.size()) {
        return std::nullopt;
    }
    if (index == kSdmaBlock && pravik::IsVarrowTezlinMoxenYarrelDevice(&device)) {
        return kSdmaClockGating;
    }
    return kClockGating[index];
}

std::optional<GatedBlock> PowerGatingBlock(std::uint32_t index)
{
    if (index >= kPowerGating.size()) {
        return std::nullopt;
    }
    return kPowerGating[index];
}

CGraphicsDevice* ActiveDeviceOf(DeviceHandle handle, const char* exportName)
{
    return handle == 0 ? nullptr : pravik::ActivateDevice(handle, exportName);
}

// Runs body with the device and its control: 3 for the NULL handle, an unknown one or a device
// without the control (which leaves its last error message). Without a handler, for the
// exports that catch nothing.
template <class Body>
ExportResult WithPowerManagement(DeviceHandle handle, const char* exportName, Body&& body)
{
    CGraphicsDevice* device = ActiveDeviceOf(handle, exportName);
    if (device == nullptr) {
        return PRAVIK_RESULT_NOT_SUPPORTED;
    }
    CPowerManagementControl* control = device->GetPowerManagementControl();
    if (control == nullptr) {
        g_LastErrorMessage = "PowerManagementControl not supported on this device";
        return PRAVIK_RESULT_NOT_SUPPORTED;
    }
    return body(*device, *control);
}

// The same with a std::exception after the getter logged as "<export>() - unexpected error : "
// and its text, and 1.
template <class Body>
ExportResult GuardedPowerManagement(DeviceHandle handle, const char* exportName, Body&& body)
{
    return WithPowerManagement(handle, exportName,
                               [&](CGraphicsDevice& device, CPowerManagementControl& control) {
                                   return pravik::HandleKindA(std::string(exportName) + "() - unexpected error : ",
                                                              [&] { return body(device, control); });
                               });
}

// A clock-gating export: body gets the control and the block's id; 1 for a block past the table.
template <class Body>
ExportResult ClockGatingExport(DeviceHandle handle, const char* exportName, std::uint32_t index, Body&& body)
{
    return GuardedPowerManagement(handle, exportName, [&](CGraphicsDevice& device, CPowerManagementControl& control) {
        const std::optional<GatedBlock> block = ClockGatingBlock(device, index);
        return block ? body(control, block->id) : PRAVIK_RESULT_FAILED;
    });
}

template <class Body>
ExportResult PowerGatingExport(DeviceHandle handle, const char* exportName, std::uint32_t index, Body&& body)
{
    return GuardedPowerManagement(handle, exportName, [&](CGraphicsDevice&, CPowerManagementControl& control) {
        const std::optional<GatedBlock> block = PowerGatingBlock(index);
        return block ? body(control, block->id) : PRAVIK_RESULT_FAILED;
    });
}

// The register at the position; a position past the list throws std::out_of_range for the
// handler, an empty entry gives the export's Error line and null.
CPowerManagementControl::CRegister* RegisterAt(CPowerManagementControl& control, std::uint32_t reg,
                                               const char* exportName)
{
    if (reg >= control.GetRegisterCount()) {
        throw std::out_of_range("register index " + std::to_string(reg) + " is past the " +
                                std::to_string(control.GetRegisterCount()) + " registers");
    }
    CPowerManagementControl::CRegister* entry = control.GetRegister(reg);
    if (entry == nullptr) {
        Error() << exportName << "() - can't find a register at index = " << std::dec << reg
                << std::endl;
    }
    return entry;
}

// A register export: body gets the control and the register; 1 for an empty entry.
template <class Body>
ExportResult RegisterExport(DeviceHandle handle, const char* exportName, std::uint32_t reg, Body&& body)
{
    return GuardedPowerManagement(handle, exportName, [&](CGraphicsDevice&, CPowerManagementControl& control) {
        CPowerManagementControl::CRegister* entry = RegisterAt(control, reg, exportName);
        return entry != nullptr ? body(control, *entry) : PRAVIK_RESULT_FAILED;
    });
}

// 1 with the export's Error line, the text and the number, when the operation refused.
ExportResult Reported(bool succeeded, const std::string& failureText, std::uint32_t number)
{
    if (!succeeded) {
        Error() << failureText << std::dec << number << std::endl;
    }
    return ResultOf(succeeded);
}

// Function 0:24.5's registers that power numbers 9 and 10 need changed first, once per process.
void PreparePowerNumbersOnce()
{
    static bool prepared = false;
    if (prepared) {
        return;
    }
    constexpr std::uint32_t kBit = 0x40;
    std::uint32_t value = 0;
    if (PRAVIK_ReadPCIConfigReg32(0, 24, 5, 0x12C, &value) == PRAVIK_RESULT_OK) {
        PRAVIK_WritePCIConfigReg32(0, 24, 5, 0x12C, value & ~kBit);
    }
    if (PRAVIK_ReadPCIConfigReg32(0, 24, 5, 0x188, &value) == PRAVIK_RESULT_OK) {
        PRAVIK_WritePCIConfigReg32(0, 24, 5, 0x188, value | kBit);
    }
    prepared = true;
}

bool TextArgumentsSet(const char* exportName, char* text, std::uint32_t size)
{
    return pravik::PointersSet(exportName, {{"text", text}}) && pravik::TextBufferHasRoom(exportName, size);
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_PM_QueryClockGatingIpBlockName(DeviceHandle handle, uint32_t index,
                                                               const char** name)
try {
    if (!pravik::PointersSet(__func__, {{"name", name}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, __func__);
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    const std::optional<GatedBlock> block = ClockGatingBlock(*device, index);
    if (!block) {
        return PRAVIK_RESULT_FAILED;
    }
    *name = block->name;
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PM_QueryPowerGatingIpBlockName(DeviceHandle, uint32_t index,
                                                               const char** name)
try {
    if (!pravik::PointersSet(__func__, {{"name", name}})) {
        return PRAVIK_RESULT_FAILED;
    }
    const std::optional<GatedBlock> block = PowerGatingBlock(index);
    if (!block) {
        return PRAVIK_RESULT_FAILED;
    }
    *name = block->name;
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PM_QueryClockGating(DeviceHandle handle, uint32_t index,
                                                    uint32_t* capabilities)
try {
    if (!pravik::PointersSet(__func__, {{"capabilities", capabilities}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return ClockGatingExport(handle, __func__, index, [&](CPowerManagementControl& control, std::uint32_t id) {
        std::uint32_t bits = control.QueryClockGating(id) ? kStatusReadable : 0;
        bits |= control.QueryClockGatingControl(id) ? kSwitchable : 0;
        *capabilities = bits;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PM_GetClockGatingStatus(DeviceHandle handle, uint32_t index,
                                                        uint32_t* status)
try {
    if (!pravik::PointersSet(__func__, {{"status", status}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return ClockGatingExport(handle, __func__, index, [&](CPowerManagementControl& control, std::uint32_t id) {
        *status = control.GetClockGatingStatus(id) ? 1 : 0;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PM_SetClockGatingControl(DeviceHandle handle, uint32_t index,
                                                         uint32_t enable)
try {
    return ClockGatingExport(handle, __func__, index, [&](CPowerManagementControl& control, std::uint32_t id) {
        control.SetClockGatingControl(id, enable == 1 ? 1 : 0);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PM_QueryPowerGating(DeviceHandle handle, uint32_t index,
                                                    uint32_t* capabilities)
try {
    if (!pravik::PointersSet(__func__, {{"capabilities", capabilities}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return PowerGatingExport(handle, __func__, index, [&](CPowerManagementControl& control, std::uint32_t id) {
        std::uint32_t bits = control.QueryPowerGating(id) ? kStatusReadable : 0;
        bits |= control.QueryPowerGatingControl(id) ? kSwitchable : 0;
        bits |= control.QueryPowerGatingState(id) ? kStateReadable : 0;
        bits |= control.QueryPowerGatingCount(id) ? kCountReadable : 0;
        *capabilities = bits;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PM_SetPowerGatingControl(DeviceHandle handle, uint32_t index,
                                                         uint32_t enable)
try {
    return PowerGatingExport(handle, __func__, index, [&](CPowerManagementControl& control, std::uint32_t id) {
        return control.SetPowerGatingControl(id, enable == 1 ? 1 : 0) ? PRAVIK_RESULT_OK
                                                                      : PRAVIK_RESULT_FAILED;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PM_GetPowerGatingStatus(DeviceHandle handle, uint32_t index,
                                                        uint32_t* status)
try {
    if (!pravik::PointersSet(__func__, {{"status", status}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return PowerGatingExport(handle, __func__, index, [&](CPowerManagementControl& control, std::uint32_t id) {
        *status = control.GetPowerGatingStatus(id) ? 1 : 0;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PM_GetPowerGatingState(DeviceHandle handle, uint32_t index,
                                                       uint32_t* state)
try {
    if (!pravik::PointersSet(__func__, {{"state", state}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return PowerGatingExport(handle, __func__, index, [&](CPowerManagementControl& control, std::uint32_t id) {
        *state = control.GetPowerGatingState(id) ? 0 : 1;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PM_GetPowerGatingCount(DeviceHandle handle, uint32_t index,
                                                       uint32_t* count)
try {
    if (!pravik::PointersSet(__func__, {{"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return PowerGatingExport(handle, __func__, index, [&](CPowerManagementControl& control, std::uint32_t id) {
        if (!control.QueryPowerGatingCount(id)) {
            return PRAVIK_RESULT_NOT_SUPPORTED;
        }
        *count = control.GetPowerGatingCount(id);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PM_QueryPowerNumber(DeviceHandle handle, uint32_t number)
try {
    return WithPowerManagement(handle, __func__, [&](CGraphicsDevice&, CPowerManagementControl& control) {
        return ResultOf(number <= kLastPowerNumber && control.QueryPowerNumber(number + 1));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PM_GetPowerNumber(DeviceHandle handle, uint32_t number,
                                                  uint32_t* value)
try {
    if (!pravik::PointersSet(__func__, {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return GuardedPowerManagement(handle, __func__, [&](CGraphicsDevice&, CPowerManagementControl& control) {
        const std::uint32_t id = number + 1;
        if (number > kLastPowerNumber || !control.QueryPowerNumber(id)) {
            return PRAVIK_RESULT_FAILED;
        }
        if (number == 9 || number == 10) {
            PreparePowerNumbersOnce();
        }
        std::uint32_t read = 0;
        if (!control.GetPowerNumber(id, &read)) {
            return PRAVIK_RESULT_FAILED;
        }
        *value = read;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PM_GetBAPMParameter(DeviceHandle handle, uint32_t parameter,
                                                    uint32_t entity, double* value)
try {
    if (!pravik::PointersSet(__func__, {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, __func__);
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    Debug() << "PRAVIK_VOLT_GetBAPMParameter() - id = " << std::dec << parameter << std::endl;
    CPowerManagementControl* control = device->GetPowerManagementControl();
    if (control == nullptr) {
        return PRAVIK_RESULT_NOT_SUPPORTED;
    }
    return pravik::HandleKindA("PRAVIK_VCTF_GetVoltBAPMParameter() - ", [&] {
        const std::uint32_t entityId = entity <= kLastBAPMEntity ? entity : kLastBAPMEntity + 1;
        const std::uint32_t parameterId = parameter <= kLastBAPMParameter ? parameter : kLastBAPMParameter + 1;
        if (!control->QueryBAPMParameter(parameterId) || !control->QueryBAPMEntity(entityId)) {
            return PRAVIK_RESULT_NOT_SUPPORTED;
        }
        *value = control->GetVoltBAPMParameter(entityId, parameterId);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PMM_GetRegCount(DeviceHandle handle, uint32_t* count)
try {
    if (!pravik::PointersSet(__func__, {{"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithPowerManagement(handle, __func__, [&](CGraphicsDevice&, CPowerManagementControl& control) {
        *count = control.GetRegisterCount();
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PMM_GetRegName(DeviceHandle handle, uint32_t reg, char* text,
                                              uint32_t size)
try {
    if (!TextArgumentsSet(__func__, text, size)) {
        return PRAVIK_RESULT_FAILED;
    }
    return RegisterExport(handle, __func__, reg,
                          [&](CPowerManagementControl&, CPowerManagementControl::CRegister& entry) {
                              pravik::CopyTextToBuffer(entry.GetName(), text, size);
                              return PRAVIK_RESULT_OK;
                          });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PMM_ReadReg(DeviceHandle handle, uint32_t reg)
try {
    return RegisterExport(handle, __func__, reg,
                          [&](CPowerManagementControl&, CPowerManagementControl::CRegister& entry) {
                              return Reported(entry.Read(),
                                              "PRAVIK_PMM_ReadReg() - read from hardware failed, register index = ",
                                              reg);
                          });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PMM_WriteReg(DeviceHandle handle, uint32_t reg)
try {
    return RegisterExport(handle, __func__, reg,
                          [&](CPowerManagementControl&, CPowerManagementControl::CRegister& entry) {
                              return Reported(entry.Write(),
                                              "PRAVIK_PMM_WriteReg() - write to hardware failed, register index = ",
                                              reg);
                          });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PMM_GetRegFieldCount(DeviceHandle handle, uint32_t reg,
                                                    uint32_t* count)
try {
    if (!pravik::PointersSet(__func__, {{"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return RegisterExport(handle, __func__, reg,
                          [&](CPowerManagementControl&, CPowerManagementControl::CRegister& entry) {
                              *count = entry.GetFieldCount();
                              return PRAVIK_RESULT_OK;
                          });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PMM_GetRegFieldInfo(DeviceHandle handle, uint32_t reg,
                                                   uint32_t field, char* text, uint32_t size)
try {
    if (!TextArgumentsSet(__func__, text, size)) {
        return PRAVIK_RESULT_FAILED;
    }
    return RegisterExport(handle, __func__, reg,
                          [&](CPowerManagementControl&, CPowerManagementControl::CRegister& entry) {
                              pravik::CopyTextToBuffer(entry.GetField(field)->m_name, text, size);
                              return PRAVIK_RESULT_OK;
                          });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PMM_GetRegFieldVal(DeviceHandle handle, uint32_t reg,
                                                  uint32_t field, uint32_t* value)
try {
    if (!pravik::PointersSet(__func__, {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return RegisterExport(handle, __func__, reg,
                          [&](CPowerManagementControl& control, CPowerManagementControl::CRegister& entry) {
                              std::uint32_t read = 0;
                              const ExportResult result = Reported(
                                  control.GetRegFieldValue(entry.GetField(field), &read),
                                  "PRAVIK_PMM_GetRegFieldVal() - failed to get field value, field_index = ", field);
                              if (result == PRAVIK_RESULT_OK) {
                                  *value = read;
                              }
                              return result;
                          });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PMM_SetRegFieldVal(DeviceHandle handle, uint32_t reg,
                                                  uint32_t field, uint32_t value)
try {
    return RegisterExport(handle, __func__, reg,
                          [&](CPowerManagementControl& control, CPowerManagementControl::CRegister& entry) {
                              return Reported(
                                  control.SetRegFieldValue(entry.GetField(field), value),
                                  "PRAVIK_PMM_SetRegFieldVal() - failed to set field value, field_index = ", field);
                          });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
