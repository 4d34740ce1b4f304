// Exports that start, enumerate and stop the library, and the legacy names of the life cycle.
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

#include "pravik/asicinit/host/nexil_control.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/text_copy.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/tool_exception.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/tool.h"

namespace {

// Position of the next device PRAVIK_EnumerateDevices hands out.
std::uint32_t g_nEnumerationCursor = 0;

constexpr std::uint32_t kInitializeErrorTextSize = 255;
constexpr std::uint32_t kStatusOn = 1;
constexpr std::uint32_t kStatusOff = 2;

enum StatusKind : std::uint32_t {
    kStatusFlag = 1,
    kStatusBaco = 2,
    kStatusValue = 3,
    kStatusNexilInit = 4,
};

std::uint32_t OnOff(bool on)
{
    return on ? kStatusOn : kStatusOff;
}

// value x 100 cut toward zero, kept inside the 32-bit range.
std::uint32_t Percent(double value)
{
    const double scaled = std::trunc(value * 100.0);
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(scaled)) {
        return 0;
    }
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled < low    ? low
                                                                : scaled > high ? high
                                                                                : scaled));
}

ExportResult ReportStatus(CGraphicsDevice* device, std::uint32_t kind, std::uint32_t* value)
{
    switch (kind) {
    case kStatusFlag: {
        bool flag = false;
        if (!device->GetDeviceStatusFlag(&flag)) {
            return PRAVIK_RESULT_NOT_SUPPORTED;
        }
        *value = OnOff(flag);
        return PRAVIK_RESULT_OK;
    }
    case kStatusBaco: {
        bool inBaco = false;
        if (!device->IsInBaco(&inBaco)) {
            return PRAVIK_RESULT_NOT_SUPPORTED;
        }
        *value = OnOff(inBaco);
        return PRAVIK_RESULT_OK;
    }
    case kStatusValue: {
        double ratio = 0.0;
        if (!device->GetDeviceStatusValue(&ratio)) {
            return PRAVIK_RESULT_NOT_SUPPORTED;
        }
        *value = Percent(ratio);
        return PRAVIK_RESULT_OK;
    }
    case kStatusNexilInit: {
        CNexilControl* nexil = device->GetNexilControl();
        if (nexil == nullptr) {
            return PRAVIK_RESULT_NOT_SUPPORTED;
        }
        *value = nexil->GetNexilInitStatus() ? 1 : 0;
        return PRAVIK_RESULT_OK;
    }
    default:
        return PRAVIK_RESULT_FAILED;
    }
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_Initialize(char* errorText)
try {
    if (!pravik::PointersSet("PRAVIK_Initialize", {{"errorText", errorText}})) {
        return PRAVIK_RESULT_FAILED;
    }
    Debug() << "PRAVIK_Initialize()" << std::endl;
    try {
        CTool& tool = CTool::Instance();
        if (tool.GetDeviceCount() == 0) {
            tool.EnumerateDevices();
            if (tool.GetDeviceCount() == 0) {
                Error() << "PRAVIK_Initialize() - no supported graphics device found" << std::endl;
                throw CToolException("No valid devices found!");
            }
            tool.SetActiveDevice(tool.GetDevice(0));
        }
        g_nEnumerationCursor = 0;
        return PRAVIK_RESULT_OK;
    } catch (const std::exception& error) {
        Debug() << error.what() << std::endl;
        pravik::CopyTextToBuffer(error.what(), errorText, kInitializeErrorTextSize);
        return PRAVIK_RESULT_FAILED;
    }
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DeInitialize(void)
try {
    Debug() << "PRAVIK_DeInitialize()" << std::endl;
    CTool::Instance().Deinitialize();
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_EnumerateDevices(DeviceHandle* handle)
try {
    if (!pravik::PointersSet("PRAVIK_EnumerateDevices", {{"handle", handle}})) {
        return PRAVIK_RESULT_FAILED;
    }
    const CTool& tool = CTool::Instance();
    if (g_nEnumerationCursor >= tool.GetDeviceCount()) {
        g_nEnumerationCursor = 0;
        return PRAVIK_RESULT_FAILED;
    }
    *handle = tool.GetDeviceHandle(g_nEnumerationCursor++);
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetDevice(uint32_t index, DeviceHandle* handle)
try {
    if (!pravik::PointersSet("PRAVIK_GetDevice", {{"handle", handle}})) {
        return PRAVIK_RESULT_FAILED;
    }
    const CTool& tool = CTool::Instance();
    if (index >= tool.GetDeviceCount()) {
        return PRAVIK_RESULT_FAILED;
    }
    *handle = tool.GetDeviceHandle(index);
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetDeviceCount(uint32_t* count)
try {
    if (!pravik::PointersSet("PRAVIK_GetDeviceCount", {{"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    *count = CTool::Instance().GetDeviceCount();
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_FindDevice(uint32_t bus, uint32_t device, uint32_t function,
                                          DeviceHandle* handle)
try {
    if (!pravik::PointersSet("PRAVIK_FindDevice", {{"handle", handle}}) ||
        !pravik::PciLocationInRange("PRAVIK_FindDevice", bus, device, function)) {
        return PRAVIK_RESULT_FAILED;
    }
    CTool& tool = CTool::Instance();
    const auto devfn = static_cast<std::uint8_t>((device << 3) | function);
    std::uint32_t index = 0;
    if (!tool.SearchDeviceAt(static_cast<std::uint8_t>(bus), devfn, &index)) {
        Debug() << "PRAVIK_FindDevice(), cannot find a device at : bn = " << bus
                << ", dn = " << device << ", fn = " << function << std::endl;
        *handle = 0;
        return PRAVIK_RESULT_FAILED;
    }
    *handle = tool.GetDeviceHandle(index);
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DEVICE_GetStatus(DeviceHandle handle, uint32_t kind, uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_DEVICE_GetStatus", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_DEVICE_GetStatus");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    return ReportStatus(device, kind, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult InitializePravik(char* errorText)
try {
    return PRAVIK_Initialize(errorText);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API DeviceHandle EnumerateDevices(void)
try {
    DeviceHandle handle = 0;
    if (PRAVIK_EnumerateDevices(&handle) != PRAVIK_RESULT_OK) {
        return 0;
    }
    return handle;
}
PRAVIK_EXPORT_BARRIER(0)

PRAVIK_API ExportResult DeInitializePravik(void)
try {
    g_nEnumerationCursor = 0;
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
