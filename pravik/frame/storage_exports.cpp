// Exports of a device's storage and identity: its ROM control's flash and EEPROM, parts on the
// display I2C lines, the efuses and the hardware-identity queries.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "pravik/device/controls/efuse_control.h"
#include "pravik/device/controls/generic_i2c_flash_control.h"
#include "pravik/device/controls/hwid_control.h"
#include "pravik/device/controls/rom_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/files.h"

namespace {

using pravik::ResultOf;

// The I2C control's line code of each caller's line number, as the I2C exports have them.
constexpr std::array<std::uint32_t, 9> kGenericI2CLines = {1, 2, 3, 4, 8, 5, 6, 7, 9};
constexpr std::uint32_t kImageBlockBytes = 512;
constexpr std::uint32_t kImageLengthByte = 2;
constexpr std::uint32_t kEfuseValueBits = 32;

template <class Body>
ExportResult WithRomControl(DeviceHandle handle, const char* exportName, Body&& body)
{
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetRomControl,
                               PRAVIK_RESULT_FAILED, body);
}

// Runs body with the line code of the caller's line number; 1 for a number without one.
template <class Body>
ExportResult WithGenericI2CLine(DeviceHandle handle, const char* exportName, std::uint32_t line,
                                Body&& body)
{
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetI2CFlashControl,
                               PRAVIK_RESULT_FAILED, [&](CGenericI2CFlashControl& control) {
                                   return line < kGenericI2CLines.size()
                                              ? ResultOf(body(control, kGenericI2CLines[line]))
                                              : PRAVIK_RESULT_FAILED;
                               });
}

template <class Body>
ExportResult WithEfuseControl(DeviceHandle handle, const char* exportName, Body&& body)
{
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetEfuseControl,
                               PRAVIK_RESULT_FAILED,
                               [&](CEfuseControl& control) { return ResultOf(body(control)); });
}

template <class Body>
ExportResult WithHWIDControl(DeviceHandle handle, const char* exportName, Body&& body)
{
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetHWIDControl,
                               PRAVIK_RESULT_FAILED,
                               [&](CHWIDControl& control) { return ResultOf(body(control)); });
}

// A text query of the hardware-id control into the caller's buffer of size bytes.
ExportResult HWIDText(DeviceHandle handle, const char* exportName, char* text, std::uint32_t size,
                      bool (CHWIDControl::*query)(char*, std::uint32_t))
{
    if (!pravik::PointersSet(exportName, {{"text", text}}) ||
        !pravik::TextBufferHasRoom(exportName, size)) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithHWIDControl(handle, exportName,
                           [&](CHWIDControl& control) { return (control.*query)(text, size); });
}

// Whether bits firstBit to lastBit fit in the 32-bit value; a wider range is refused.
bool EfuseRangeFits(const char* exportName, std::uint32_t firstBit, std::uint32_t lastBit)
{
    if (lastBit < firstBit || lastBit - firstBit < kEfuseValueBits) {
        return true;
    }
    pravik::RefuseArgument(exportName, "bits " + std::to_string(firstBit) + " to " +
                                           std::to_string(lastBit) + " do not fit in 32 bits");
    return false;
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_ROM_Select(DeviceHandle handle, uint32_t selector, uint32_t index)
try {
    return WithRomControl(handle, "PRAVIK_ROM_Select",
                          [&](CRomControl& control) { return control.Select(selector, index); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ROM_GetInfoStr(DeviceHandle handle, uint32_t item, char* text)
try {
    if (!pravik::PointersSet("PRAVIK_ROM_GetInfoStr", {{"text", text}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithRomControl(handle, "PRAVIK_ROM_GetInfoStr", [&](CRomControl& control) {
        return control.GetInfoStr(item, text, PRAVIK_ROM_TEXT_SIZE);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ROM_GetInfoVal(DeviceHandle handle, uint32_t item, uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_ROM_GetInfoVal", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithRomControl(handle, "PRAVIK_ROM_GetInfoVal",
                          [&](CRomControl& control) { return control.GetInfoVal(item, value); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ROM_Read(DeviceHandle handle, uint32_t offset, uint32_t* length,
                                        uint8_t* buffer)
try {
    if (!pravik::PointersSet("PRAVIK_ROM_Read", {{"length", length}, {"buffer", buffer}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithRomControl(handle, "PRAVIK_ROM_Read", [&](CRomControl& control) {
        return control.Read(offset, length, buffer);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ROM_Erase(DeviceHandle handle, uint32_t offset, uint32_t* length)
try {
    if (!pravik::PointersSet("PRAVIK_ROM_Erase", {{"length", length}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithRomControl(handle, "PRAVIK_ROM_Erase",
                          [&](CRomControl& control) { return control.Erase(offset, length); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ROM_Write(DeviceHandle handle, uint32_t offset, uint32_t* length,
                                         const uint8_t* buffer)
try {
    if (!pravik::PointersSet("PRAVIK_ROM_Write", {{"length", length}, {"buffer", buffer}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithRomControl(handle, "PRAVIK_ROM_Write", [&](CRomControl& control) {
        return control.Write(offset, length, buffer);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ROM_MiscFunc(DeviceHandle handle, uint32_t function,
                                            uint32_t argument)
try {
    return WithRomControl(handle, "PRAVIK_ROM_MiscFunc", [&](CRomControl& control) {
        return control.MiscFunc(function, &argument);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ROM_RompointerRead(DeviceHandle handle, const char* path)
try {
    if (!pravik::PointersSet("PRAVIK_ROM_RompointerRead", {{"path", path}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_ROM_RompointerRead");
    const std::uint8_t* image = device != nullptr ? device->GetVBIOSImage() : nullptr;
    if (image == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    const std::uint32_t size = image[kImageLengthByte] * kImageBlockBytes;
    std::string error;
    return ResultOf(pravik::platform::WriteWholeFile(path, std::span(image, size), &error));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ROM_GenericI2CFlash(DeviceHandle handle, uint32_t line,
                                                   uint8_t address, uint32_t start,
                                                   const char* inputPath, uint32_t flags)
try {
    if (!pravik::PointersSet("PRAVIK_ROM_GenericI2CFlash", {{"inputPath", inputPath}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithGenericI2CLine(handle, "PRAVIK_ROM_GenericI2CFlash", line,
                              [&](CGenericI2CFlashControl& control, std::uint32_t code) {
                                  return control.GenericI2CFlash(code, address, start, inputPath,
                                                                 flags);
                              });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ROM_GenericI2CErase(DeviceHandle handle, uint32_t line,
                                                   uint8_t address, uint32_t start, uint32_t count,
                                                   uint32_t flags)
try {
    return WithGenericI2CLine(handle, "PRAVIK_ROM_GenericI2CErase", line,
                              [&](CGenericI2CFlashControl& control, std::uint32_t code) {
                                  return control.GenericI2CErase(code, address, start, count,
                                                                 flags);
                              });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ROM_GenericI2CRead(DeviceHandle handle, uint32_t line,
                                                  uint8_t address, uint32_t start,
                                                  const char* outputPath, uint32_t count,
                                                  uint32_t flags)
try {
    if (!pravik::PointersSet("PRAVIK_ROM_GenericI2CRead", {{"outputPath", outputPath}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithGenericI2CLine(handle, "PRAVIK_ROM_GenericI2CRead", line,
                              [&](CGenericI2CFlashControl& control, std::uint32_t code) {
                                  return control.GenericI2CRead(code, address, start, outputPath,
                                                                count, flags);
                              });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ROM_ToggleGPIO(DeviceHandle handle, uint32_t pad, uint32_t extra)
try {
    return pravik::WithControl(
        handle, "PRAVIK_ROM_ToggleGPIO", &CGraphicsDevice::GetI2CFlashControl, PRAVIK_RESULT_FAILED,
        [&](CGenericI2CFlashControl& control) { return ResultOf(control.ToggleGPIO(pad, extra)); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ReadEfuseByFile(DeviceHandle handle, const char* path,
                                               bool stopAtFirstMismatch)
try {
    if (!pravik::PointersSet("PRAVIK_ReadEfuseByFile", {{"path", path}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithEfuseControl(handle, "PRAVIK_ReadEfuseByFile", [&](CEfuseControl& control) {
        return control.ReadEfuseByFile(path, stopAtFirstMismatch);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ReadEfuseByIndexFile(DeviceHandle handle, const char* path,
                                                    bool stopAtFirstMismatch, bool secondFlag)
try {
    if (!pravik::PointersSet("PRAVIK_ReadEfuseByIndexFile", {{"path", path}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithEfuseControl(handle, "PRAVIK_ReadEfuseByIndexFile", [&](CEfuseControl& control) {
        return control.ReadEfuseByIndexFile(path, stopAtFirstMismatch, secondFlag ? 1 : 0);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ReadEfuseByIndex(DeviceHandle handle, uint32_t firstBit,
                                                uint32_t lastBit, uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_ReadEfuseByIndex", {{"value", value}}) ||
        !EfuseRangeFits("PRAVIK_ReadEfuseByIndex", firstBit, lastBit)) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithEfuseControl(handle, "PRAVIK_ReadEfuseByIndex", [&](CEfuseControl& control) {
        std::uint64_t bits = 0;
        if (!control.ReadEfuseByIndex(firstBit, lastBit, &bits)) {
            return false;
        }
        *value = static_cast<std::uint32_t>(bits);
        return true;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetBiosPN(DeviceHandle handle, char* text, uint32_t size)
try {
    return HWIDText(handle, "PRAVIK_GetBiosPN", text, size, &CHWIDControl::GetBiosPN);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetROMInfo(DeviceHandle handle, uint8_t* buffer, uint32_t count,
                                          uint16_t* vendorId, uint16_t* deviceId)
try {
    if (!pravik::PointersSet(
            "PRAVIK_GetROMInfo",
            {{"buffer", buffer}, {"vendorId", vendorId}, {"deviceId", deviceId}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithHWIDControl(handle, "PRAVIK_GetROMInfo", [&](CHWIDControl& control) {
        return control.GetROMInfo(reinterpret_cast<char*>(buffer), count, vendorId, deviceId);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetShaderConfig(DeviceHandle handle, char* text, uint32_t size)
try {
    return HWIDText(handle, "PRAVIK_GetShaderConfig", text, size, &CHWIDControl::GetShaderConfig);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetSIMDConfig(DeviceHandle handle, char* text, uint32_t size)
try {
    return HWIDText(handle, "PRAVIK_GetSIMDConfig", text, size, &CHWIDControl::GetSIMDConfig);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetCUConfig(DeviceHandle handle, char* text, uint32_t size)
try {
    return HWIDText(handle, "PRAVIK_GetCUConfig", text, size, &CHWIDControl::GetCUConfig);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetLeakageID(DeviceHandle handle, uint32_t* leakageId,
                                            float* leakageCurrent)
try {
    if (!pravik::PointersSet("PRAVIK_GetLeakageID",
                             {{"leakageId", leakageId}, {"leakageCurrent", leakageCurrent}})) {
        return PRAVIK_RESULT_FAILED;
    }
    // Each read writes its value, also the 0 it refuses; a refused id leaves the current.
    return WithHWIDControl(handle, "PRAVIK_GetLeakageID", [&](CHWIDControl& control) {
        return control.GetLeakageID(leakageId) && control.GetLeakageCurrentValue(leakageCurrent);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
