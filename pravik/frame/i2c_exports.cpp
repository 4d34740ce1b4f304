// Exports that run raw transfers on a device's display I2C lines, and their legacy names.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "pravik/base/hex_field.h"
#include "pravik/base/settings.h"
#include "pravik/device/controls/i2c_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/i2c_line_codes.h"
#include "pravik/frame/pravik.h"

namespace {

constexpr std::uint32_t kLastAddressByte = 0xFF;
constexpr I2CResult kStatusBits =
    kI2CResultNak | kI2CResultTimeout | kI2CResultSoftwareTimeout | kI2CResultNoLine;

std::optional<I2CTransferMode> TransferMode(std::uint32_t mode)
{
    switch (mode) {
    case 0:
        return kI2CWholeTransaction;
    case 1:
        return kI2COpenTransaction;
    case 2:
        return kI2CClosingTransaction;
    default:
        return std::nullopt;
    }
}

using pravik::I2CLineCode;
using pravik::I2CLineNumber;
using pravik::ResultOf;

CI2CControl* GetI2CControlForHandle(DeviceHandle handle, const char* exportName)
{
    CGraphicsDevice* device = pravik::ActivateDevice(handle, exportName);
    if (device == nullptr) {
        return nullptr;
    }
    CI2CControl* control = device->GetI2CControl();
    if (control == nullptr) {
        g_LastErrorMessage = "I2C control not supported on this device";
    }
    return control;
}

// The control's status reaches the caller only when the transfer succeeded.
template <class Transfer>
ExportResult RunTransfer(Transfer transfer, std::uint32_t* status)
{
    I2CResult result = 0;
    if (!transfer(&result)) {
        return PRAVIK_RESULT_FAILED;
    }
    *status = result & kStatusBits;
    return PRAVIK_RESULT_OK;
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_I2C_SetLine(DeviceHandle handle, uint32_t line)
try {
    CI2CControl* control = GetI2CControlForHandle(handle, "PRAVIK_I2C_SetLine");
    return ResultOf(control != nullptr && control->SetDDCLine(I2CLineCode(line)));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_I2C_SetLine_Debug(DeviceHandle handle, uint32_t line)
try {
    CI2CControl* control = GetI2CControlForHandle(handle, "PRAVIK_I2C_SetLine_Debug");
    return ResultOf(control != nullptr && control->SetLine_Debug(I2CLineCode(line)));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_I2C_SetData(DeviceHandle handle, uint32_t count, uint8_t* bytes,
                                           uint32_t mode, uint32_t* status)
try {
    if (!pravik::PointersSet("PRAVIK_I2C_SetData", {{"bytes", bytes}, {"status", status}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CI2CControl* control = GetI2CControlForHandle(handle, "PRAVIK_I2C_SetData");
    if (control == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    const std::optional<I2CTransferMode> flag = TransferMode(mode);
    if (!flag) {
        *status = 1;
        return PRAVIK_RESULT_FAILED;
    }
    return RunTransfer(
        [&](I2CResult* result) { return control->SetData(count, bytes, *flag, result); }, status);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_I2C_GetData(DeviceHandle handle, uint32_t address, uint32_t count,
                                           uint8_t* buffer, uint32_t mode, uint32_t* status)
try {
    if (!pravik::PointersSet("PRAVIK_I2C_GetData", {{"buffer", buffer}, {"status", status}})) {
        return PRAVIK_RESULT_FAILED;
    }
    if (address > kLastAddressByte) {
        pravik::RefuseArgument("PRAVIK_I2C_GetData", "address " + pravik::HexNumber(address) +
                                                         " is no 8-bit address byte");
        return PRAVIK_RESULT_FAILED;
    }
    CI2CControl* control = GetI2CControlForHandle(handle, "PRAVIK_I2C_GetData");
    const std::optional<I2CTransferMode> flag = TransferMode(mode);
    if (control == nullptr || !flag) {
        return PRAVIK_RESULT_FAILED;
    }
    return RunTransfer(
        [&](I2CResult* result) { return control->GetData(address, count, buffer, *flag, result); },
        status);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_I2C_FreeBus(DeviceHandle handle)
try {
    CI2CControl* control = GetI2CControlForHandle(handle, "PRAVIK_I2C_FreeBus");
    I2CResult dropped = 0;
    return ResultOf(control != nullptr && control->FreeBus(&dropped));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_I2C_SetI2CClock(DeviceHandle handle, uint32_t clock,
                                               uint32_t* clockInEffect)
try {
    if (!pravik::PointersSet("PRAVIK_I2C_SetI2CClock", {{"clockInEffect", clockInEffect}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CI2CControl* control = GetI2CControlForHandle(handle, "PRAVIK_I2C_SetI2CClock");
    if (control == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    *clockInEffect = control->SetI2CClock(clock);
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_I2C_GetI2CClock(DeviceHandle handle, uint32_t* clock)
try {
    if (!pravik::PointersSet("PRAVIK_I2C_GetI2CClock", {{"clock", clock}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CI2CControl* control = GetI2CControlForHandle(handle, "PRAVIK_I2C_GetI2CClock");
    if (control == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    *clock = control->GetI2CClock();
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_I2C_GetNumOEMI2CLines(DeviceHandle handle, uint32_t* count)
try {
    if (!pravik::PointersSet("PRAVIK_I2C_GetNumOEMI2CLines", {{"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CI2CControl* control = GetI2CControlForHandle(handle, "PRAVIK_I2C_GetNumOEMI2CLines");
    if (control == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    *count = control->GetNumOEMI2CLines();
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_I2C_GetOEMI2CLine(DeviceHandle handle, uint32_t index,
                                                 uint32_t* line)
try {
    if (!pravik::PointersSet("PRAVIK_I2C_GetOEMI2CLine", {{"line", line}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CI2CControl* control = GetI2CControlForHandle(handle, "PRAVIK_I2C_GetOEMI2CLine");
    if (control == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    *line = pravik::kNoI2CLine;
    std::uint32_t code = 0;
    if (!control->GetOEMI2CLine(index, &code)) {
        return PRAVIK_RESULT_FAILED;
    }
    *line = I2CLineNumber(code);
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCI2C_SetLine(DeviceHandle handle, uint8_t line)
try {
    return PRAVIK_I2C_SetLine(handle, line);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCI2C_SetData(DeviceHandle handle, uint32_t count, uint8_t* bytes,
                                      uint32_t mode, uint32_t* status)
try {
    return PRAVIK_I2C_SetData(handle, count, bytes, mode, status);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCI2C_GetData(DeviceHandle handle, uint32_t address, uint32_t count,
                                      uint8_t* buffer, uint32_t mode, uint32_t* status)
try {
    return PRAVIK_I2C_GetData(handle, address, count, buffer, mode, status);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCI2C_FreeBus(DeviceHandle handle)
try {
    return PRAVIK_I2C_FreeBus(handle);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SetI2CClock(DeviceHandle handle, uint32_t clock)
try {
    uint32_t inEffect = 0;
    return PRAVIK_I2C_SetI2CClock(handle, clock, &inEffect);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API uint32_t GetI2CClock(DeviceHandle handle)
try {
    uint32_t clock = 0;
    return PRAVIK_I2C_GetI2CClock(handle, &clock) == PRAVIK_RESULT_OK ? clock : 0;
}
PRAVIK_EXPORT_BARRIER(0)
