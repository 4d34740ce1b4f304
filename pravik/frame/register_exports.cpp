// Exports that reach a device's registers, configuration space, frame buffer and indirect
// register spaces, and configuration space of any function by its location.
#include <cstdint>
#include <optional>
#include <string>

#include "pravik/base/hex_field.h"
#include "pravik/device/controls/hwid_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/tool.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/hwaccess/pci_device_tree/platform_service.h"

namespace {

constexpr std::uint32_t kConfigurationSpaceSize = 4096;
// Register indices whose byte offset (index x 4) stays inside the 4 GB register space.
constexpr std::uint32_t kLastRegisterIndex = 0x3FFFFFFF;

using pravik::ResultOf;

[[gnu::cold]] void RefuseConfigurationRegister(const char* exportName, std::uint32_t reg,
                                               std::uint32_t width)
{
    pravik::RefuseArgument(exportName,
                           "register " + pravik::HexNumber(reg) + " of " + std::to_string(width) +
                               " bytes ends past the 4096 bytes of configuration space");
}

[[gnu::cold]] void RefuseRegisterIndex(const char* exportName, std::uint32_t index)
{
    pravik::RefuseArgument(exportName,
                           "register index " + pravik::HexNumber(index) +
                               " lies past the 4 GB register space (indices up to 0x3FFFFFFF)");
}

// A register whose access of width bytes ends inside the 4096 bytes of a function's
// configuration space; one that does not is refused with a line.
inline bool InsideConfigurationSpace(const char* exportName, std::uint32_t reg, std::uint32_t width)
{
    if (reg <= kConfigurationSpaceSize - width) [[likely]] {
        return true;
    }
    RefuseConfigurationRegister(exportName, reg, width);
    return false;
}

inline bool RegisterIndexInRange(const char* exportName, std::uint32_t index)
{
    if (index <= kLastRegisterIndex) [[likely]] {
        return true;
    }
    RefuseRegisterIndex(exportName, index);
    return false;
}

// A location whose access of Value's width stays inside one function's configuration space.
template <class Value, class Access>
ExportResult AccessConfiguration(const char* exportName, std::uint32_t bus, std::uint32_t device,
                                 std::uint32_t function, std::uint16_t reg, Access access)
{
    if (!pravik::PciLocationInRange(exportName, bus, device, function) ||
        !InsideConfigurationSpace(exportName, reg, sizeof(Value))) {
        return PRAVIK_RESULT_FAILED;
    }
    return ResultOf(access(*pravik::CPlatformService::Instance(), static_cast<std::uint8_t>(bus),
                           static_cast<std::uint8_t>(device), static_cast<std::uint8_t>(function)));
}

// The same for a read. Once the location is taken, the caller gets what the service left in
// its out-value, also after a failed read (all ones from a failed access).
template <class Value, class Read>
ExportResult ReadConfiguration(const char* exportName, std::uint32_t bus, std::uint32_t device,
                               std::uint32_t function, std::uint16_t reg, Value* value, Read read)
{
    if (!pravik::PointersSet(exportName, {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return AccessConfiguration<Value>(exportName, bus, device, function, reg,
                                      [&](auto& service, auto b, auto d, auto f) {
                                          Value local = 0;
                                          const bool succeeded = read(service, b, d, f, &local);
                                          *value = local;
                                          return succeeded;
                                      });
}

std::optional<std::uint32_t> AccessSize(std::uint32_t code)
{
    switch (code) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 4;
    default:
        return std::nullopt;
    }
}

std::uint64_t Offset(std::uint32_t low, std::uint32_t high)
{
    return (std::uint64_t{high} << 32) | low;
}

// Runs operation on the handle's device, made the active device; 1 without one.
template <class Operation>
ExportResult DeviceExport(DeviceHandle handle, const char* exportName, Operation operation)
{
    CGraphicsDevice* device = pravik::ActivateDevice(handle, exportName);
    return device == nullptr ? PRAVIK_RESULT_FAILED : operation(*device);
}

// The same for the exports that catch: text and what() of a std::exception on the Error
// stream, and 1.
template <class Operation>
ExportResult GuardedDeviceExport(DeviceHandle handle, const char* exportName, std::string_view text,
                                 Operation operation)
{
    return DeviceExport(handle, exportName, [&](CGraphicsDevice& device) {
        return pravik::HandleKindA(text, [&] { return operation(device); });
    });
}

template <class Read>
ExportResult IndirectRead(DeviceHandle handle, const char* exportName, std::string_view text,
                          std::uint32_t* value, Read read)
{
    if (!pravik::PointersSet(exportName, {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return GuardedDeviceExport(handle, exportName, text, [&](CGraphicsDevice& device) {
        *value = read(device);
        return PRAVIK_RESULT_OK;
    });
}

template <class Write>
ExportResult IndirectWrite(DeviceHandle handle, const char* exportName, std::string_view text,
                           Write write)
{
    return GuardedDeviceExport(handle, exportName, text, [&](CGraphicsDevice& device) {
        write(device);
        return PRAVIK_RESULT_OK;
    });
}

bool ReadHWInfo(CHWIDControl& control, std::uint32_t id, std::uint32_t* value)
{
    switch (id) {
    case 1:
        return control.GetSIMDCount(value);
    case 2:
        return control.GetCUCount(value);
    case 3:
        return control.GetStreamProcessorCount(value);
    case 4:
        return control.GetHWConfigRegister(value);
    default:
        return false;
    }
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_ReadPCIConfigReg32(uint32_t bus, uint32_t device, uint32_t function,
                                                  uint16_t reg, uint32_t* value)
try {
    return ReadConfiguration("PRAVIK_ReadPCIConfigReg32", bus, device, function, reg, value,
                             [&](auto& service, auto b, auto d, auto f, uint32_t* out) {
                                 return service.ReadConfig32(b, d, f, reg, out);
                             });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ReadPCIConfigReg16(uint32_t bus, uint32_t device, uint32_t function,
                                                  uint16_t reg, uint16_t* value)
try {
    return ReadConfiguration("PRAVIK_ReadPCIConfigReg16", bus, device, function, reg, value,
                             [&](auto& service, auto b, auto d, auto f, uint16_t* out) {
                                 return service.ReadConfig16(b, d, f, reg, out);
                             });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ReadPCIConfigReg8(uint32_t bus, uint32_t device, uint32_t function,
                                                 uint16_t reg, uint8_t* value)
try {
    return ReadConfiguration("PRAVIK_ReadPCIConfigReg8", bus, device, function, reg, value,
                             [&](auto& service, auto b, auto d, auto f, uint8_t* out) {
                                 return service.ReadConfig8(b, d, f, reg, out);
                             });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WritePCIConfigReg32(uint32_t bus, uint32_t device, uint32_t function,
                                                   uint16_t reg, uint32_t value)
try {
    return AccessConfiguration<uint32_t>("PRAVIK_WritePCIConfigReg32", bus, device, function, reg,
                                         [&](auto& service, auto b, auto d, auto f) {
                                             return service.WriteConfig32(b, d, f, reg, value);
                                         });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WritePCIConfigReg16(uint32_t bus, uint32_t device, uint32_t function,
                                                   uint16_t reg, uint32_t value)
try {
    return AccessConfiguration<uint16_t>("PRAVIK_WritePCIConfigReg16", bus, device, function, reg,
                                         [&](auto& service, auto b, auto d, auto f) {
                                             return service.WriteConfig16(
                                                 b, d, f, reg, static_cast<uint16_t>(value));
                                         });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WritePCIConfigReg8(uint32_t bus, uint32_t device, uint32_t function,
                                                  uint16_t reg, uint32_t value)
try {
    return AccessConfiguration<uint8_t>("PRAVIK_WritePCIConfigReg8", bus, device, function, reg,
                                        [&](auto& service, auto b, auto d, auto f) {
                                            return service.WriteConfig8(
                                                b, d, f, reg, static_cast<uint8_t>(value));
                                        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MMRegRead32(DeviceHandle handle, uint32_t index, uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_MMRegRead32", {{"value", value}}) ||
        !RegisterIndexInRange("PRAVIK_MMRegRead32", index)) {
        return PRAVIK_RESULT_FAILED;
    }
    return DeviceExport(handle, "PRAVIK_MMRegRead32", [&](CGraphicsDevice& device) {
        *value = device.MMRegRead32(index);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MMRegWrite32(DeviceHandle handle, uint32_t index, uint32_t value)
try {
    if (!RegisterIndexInRange("PRAVIK_MMRegWrite32", index)) {
        return PRAVIK_RESULT_FAILED;
    }
    return DeviceExport(handle, "PRAVIK_MMRegWrite32", [&](CGraphicsDevice& device) {
        device.MMRegWrite32(index, value);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PCIConfigRegRead32(DeviceHandle handle, uint32_t reg,
                                                  uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_PCIConfigRegRead32", {{"value", value}}) ||
        !InsideConfigurationSpace("PRAVIK_PCIConfigRegRead32", reg, sizeof(uint32_t))) {
        return PRAVIK_RESULT_FAILED;
    }
    return DeviceExport(handle, "PRAVIK_PCIConfigRegRead32", [&](CGraphicsDevice& device) {
        *value = device.ReadPCIReg32(reg);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_PCIConfigRegWrite32(DeviceHandle handle, uint32_t reg,
                                                   uint32_t value)
try {
    if (!InsideConfigurationSpace("PRAVIK_PCIConfigRegWrite32", reg, sizeof(uint32_t))) {
        return PRAVIK_RESULT_FAILED;
    }
    return DeviceExport(handle, "PRAVIK_PCIConfigRegWrite32", [&](CGraphicsDevice& device) {
        device.WritePCIReg32(reg, value);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GPU_MemRead(DeviceHandle handle, uint32_t offsetLow,
                                           uint32_t offsetHigh, void* buffer, uint32_t count,
                                           uint32_t accessCode)
try {
    if (!pravik::PointersSet("PRAVIK_GPU_MemRead", {{"buffer", buffer}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return DeviceExport(handle, "PRAVIK_GPU_MemRead", [&](CGraphicsDevice& device) {
        const std::optional<std::uint32_t> size = AccessSize(accessCode);
        return ResultOf(size &&
                        device.MemRead(Offset(offsetLow, offsetHigh), buffer, count, *size));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GPU_MemWrite(DeviceHandle handle, uint32_t offsetLow,
                                            uint32_t offsetHigh, const void* buffer, uint32_t count,
                                            uint32_t accessCode)
try {
    if (!pravik::PointersSet("PRAVIK_GPU_MemWrite", {{"buffer", buffer}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return DeviceExport(handle, "PRAVIK_GPU_MemWrite", [&](CGraphicsDevice& device) {
        const std::optional<std::uint32_t> size = AccessSize(accessCode);
        return ResultOf(size &&
                        device.MemWrite(Offset(offsetLow, offsetHigh), buffer, count, *size));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_MicroSecondDelay(DeviceHandle handle, uint32_t microseconds)
try {
    CGraphicsDevice* device = CTool::Instance().FindDeviceByHandle(handle);
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    // A wait of more than a millisecond sleeps its whole milliseconds instead of spinning on
    // the device's counter; the device counts the rest, and latches its counter once for none.
    constexpr std::uint32_t kMicrosecondsPerMillisecond = 1000;
    if (microseconds > kMicrosecondsPerMillisecond) {
        CTool::Instance().GetEnvironment()->Sleep(microseconds / kMicrosecondsPerMillisecond);
        microseconds %= kMicrosecondsPerMillisecond;
    }
    device->MicroSecondDelay(microseconds);
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMUINDRead32(DeviceHandle handle, uint32_t reg, uint32_t* value)
try {
    return IndirectRead(handle, "PRAVIK_SMUINDRead32", "PRAVIK_SMUINDRead32 : ", value,
                        [&](CGraphicsDevice& device) { return device.SMUINDConfigRegRead32(reg); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SMUINDWrite32(DeviceHandle handle, uint32_t reg, uint32_t value)
try {
    return IndirectWrite(handle, "PRAVIK_SMUINDWrite32",
                         "PRAVIK_SMUINDWrite32 : ", [&](CGraphicsDevice& device) {
                             device.SMUINDConfigRegWrite32(reg, value);
                         });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RCUINDRead32(DeviceHandle handle, uint32_t reg, uint32_t* value)
try {
    return IndirectRead(handle, "PRAVIK_RCUINDRead32", "PRAVIK_RCUINDRead32 : ", value,
                        [&](CGraphicsDevice& device) { return device.ReadRCUIND32(reg); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RCUINDWrite32(DeviceHandle handle, uint32_t reg, uint32_t value)
try {
    return IndirectWrite(handle, "PRAVIK_RCUINDWrite32", "PRAVIK_RCUINDWrite32 : ",
                         [&](CGraphicsDevice& device) { device.WriteRCUIND32(reg, value); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_NBMISCRead32(DeviceHandle handle, uint32_t reg, uint32_t* value)
try {
    return IndirectRead(handle, "PRAVIK_NBMISCRead32", "PRAVIK_ReadNBMISC32 : ", value,
                        [&](CGraphicsDevice& device) { return device.ReadNBMISC32(reg); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_NBMISCWrite32(DeviceHandle handle, uint32_t reg, uint32_t value)
try {
    return IndirectWrite(handle, "PRAVIK_NBMISCWrite32", "PRAVIK_WriteNBMISC32 : ",
                         [&](CGraphicsDevice& device) { device.WriteNBMISC32(reg, value); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_TCCRead32(DeviceHandle handle, uint32_t reg, uint32_t* value)
try {
    return IndirectRead(handle, "PRAVIK_TCCRead32", "PRAVIK_TCCRead32 : ", value,
                        [&](CGraphicsDevice& device) { return device.ReadTCC32(reg); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_TCCWrite32(DeviceHandle handle, uint32_t reg, uint32_t value)
try {
    return IndirectWrite(handle, "PRAVIK_TCCWrite32", "PRAVIK_TCCWrite32 : ",
                         [&](CGraphicsDevice& device) { device.WriteTCC32(reg, value); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_BIOSService(DeviceHandle handle, uint32_t request)
try {
    return GuardedDeviceExport(handle, "PRAVIK_BIOSService",
                               "RequestBIOSService : ", [&](CGraphicsDevice& device) {
                                   return ResultOf(device.SMU_BIOS_ServiceRequest(request, 0));
                               });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DRIVERService(DeviceHandle handle, uint32_t request)
try {
    return GuardedDeviceExport(handle, "PRAVIK_DRIVERService",
                               "RequestDRIVERService : ", [&](CGraphicsDevice& device) {
                                   return ResultOf(device.DriverServiceRequest(request));
                               });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetISRNumber(DeviceHandle handle, uint32_t* numberLow,
                                            uint32_t* numberHigh)
try {
    if (!pravik::PointersSet("PRAVIK_GetISRNumber",
                             {{"numberLow", numberLow}, {"numberHigh", numberHigh}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return DeviceExport(handle, "PRAVIK_GetISRNumber", [&](CGraphicsDevice& device) {
        return pravik::HandleKindF("PRAVIK_GetISRNumber() - unexpected exception occurred", [&] {
            std::uint32_t low = 0;
            std::uint32_t high = 0;
            if (!device.GetISRNumber(&low, &high)) {
                return PRAVIK_RESULT_FAILED;
            }
            *numberLow = low;
            *numberHigh = high;
            return PRAVIK_RESULT_OK;
        });
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetHWInfo(DeviceHandle handle, uint32_t id, uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_GetHWInfo", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    const std::string text =
        "PRAVIK_GetHWInfo() - id = " + std::to_string(id) + ", unexpected error : ";
    return GuardedDeviceExport(handle, "PRAVIK_GetHWInfo", text, [&](CGraphicsDevice& device) {
        CHWIDControl* control = device.GetHWIDControl();
        std::uint32_t read = 0;
        if (control == nullptr || !ReadHWInfo(*control, id, &read)) {
            return PRAVIK_RESULT_FAILED;
        }
        *value = read;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
