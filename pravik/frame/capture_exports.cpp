// Exports of the register capture and the ring-oscillator capture of a device.
#include <cstdint>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/base/settings.h"
#include "pravik/base/text_copy.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik.h"
#include "pravik/regdb/reg_capture_control.h"
#include "pravik/regdb/ro_capture_control.h"

namespace {

using pravik::ResultOf;

// Memory configuration items the log's device record carries.
constexpr std::uint32_t kMemorySizeItem = 1;
constexpr std::uint32_t kMemoryVendorItem = 20;
constexpr std::uint32_t kMemoryTypeItem = 21;
constexpr std::uint32_t kAppVersionItem = 1;

// Runs body with the engine the getter gives the handle's device: 3 for the NULL handle, an
// unknown one or a device without the engine (which leaves its last error message).
template <class Engine, class Body>
ExportResult WithEngine(DeviceHandle handle, const char* exportName, Engine* (CGraphicsDevice::*getter)(),
                        const char* missingText, Body&& body)
{
    CGraphicsDevice* device = handle == 0 ? nullptr : pravik::ActivateDevice(handle, exportName);
    if (device == nullptr) {
        return PRAVIK_RESULT_NOT_SUPPORTED;
    }
    Engine* engine = (device->*getter)();
    if (engine == nullptr) {
        g_LastErrorMessage = missingText;
        return PRAVIK_RESULT_NOT_SUPPORTED;
    }
    return body(*engine);
}

template <class Body>
ExportResult WithRegCapture(DeviceHandle handle, const char* exportName, Body&& body)
{
    return WithEngine(handle, exportName, &CGraphicsDevice::GetRegCaptureControl,
                      "Register capture not supported on this device", body);
}

template <class Body>
ExportResult WithROCapture(DeviceHandle handle, const char* exportName, Body&& body)
{
    return WithEngine(handle, exportName, &CGraphicsDevice::GetROCaptureControl,
                      "RO Capture control not supported on this device", body);
}

// 0 when a log was open and the flush or close left it good.
ExportResult LogOperation(CRegCaptureControl& capture, bool (CRegCaptureControl::*operation)())
{
    const bool open = capture.IsLogOpen();
    return ResultOf((capture.*operation)() && open);
}

ExportResult StartCapture(DeviceHandle handle, CRegCaptureControl& capture)
{
    std::uint32_t vendor = 0;
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    PRAVIK_MC_GetConfig(handle, kMemoryVendorItem, &vendor);
    PRAVIK_MC_GetConfig(handle, kMemoryTypeItem, &type);
    PRAVIK_MC_GetConfig(handle, kMemorySizeItem, &size);
    capture.SetGPUMemoryInfo(vendor, type, size);
    return ResultOf(capture.RegCaptureReset());
}

// A count of the ring-oscillator engine (0 when its definitions cannot be loaded).
ExportResult CountExport(DeviceHandle handle, const char* exportName, std::uint32_t* count,
                         std::uint32_t (CROCaptureControl::*countOf)())
{
    if (!pravik::PointersSet(exportName, {{"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithROCapture(handle, exportName, [&](CROCaptureControl& ro) {
        *count = (ro.*countOf)();
        return PRAVIK_RESULT_OK;
    });
}

bool NameArgumentsSet(const char* exportName, char* name, std::uint32_t size)
{
    return pravik::PointersSet(exportName, {{"name", name}}) && pravik::TextBufferHasRoom(exportName, size);
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_RegCaptureLoadInputFile(DeviceHandle handle, const char* path,
                                                       uint32_t flag)
try {
    if (!pravik::PointersSet(__func__, {{"path", path}})) {
        return PRAVIK_RESULT_FAILED;
    }
    g_LastErrorMessage.clear();
    return WithRegCapture(handle, __func__, [&](CRegCaptureControl& capture) {
        return ResultOf(capture.RegCaptureOpenInputFile(path, (flag & 1) != 0, g_LastErrorMessage));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RegCaptureControl(DeviceHandle handle, uint32_t command)
try {
    return WithRegCapture(handle, __func__, [&](CRegCaptureControl& capture) {
        switch (command) {
        case 1:
            return StartCapture(handle, capture);
        case 2:
            return LogOperation(capture, &CRegCaptureControl::FlushLog);
        case 3:
            return ResultOf(capture.RegCaptureTakeSample());
        case 4:
            return LogOperation(capture, &CRegCaptureControl::CloseLog);
        default:
            return PRAVIK_RESULT_FAILED;
        }
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RegCaptureOutput(DeviceHandle handle, const char* logPath)
try {
    if (!pravik::PointersSet(__func__, {{"logPath", logPath}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithRegCapture(handle, __func__,
                          [&](CRegCaptureControl& capture) { return ResultOf(capture.SetOutputFileName(logPath)); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RegCaptureDumpLogFile(DeviceHandle handle, const char* logPath,
                                                     const char* textPath)
try {
    if (!pravik::PointersSet(__func__, {{"logPath", logPath}, {"textPath", textPath}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithRegCapture(handle, __func__, [&](CRegCaptureControl& capture) {
        return ResultOf(capture.RegCaptureDumpLogFile(logPath, textPath));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RegCaptureLoadGoldenFile(DeviceHandle handle, const char* path)
try {
    if (!pravik::PointersSet(__func__, {{"path", path}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithRegCapture(handle, __func__, [&](CRegCaptureControl& capture) {
        return ResultOf(capture.RegCaptureOpenGoldenFile(path, g_LastErrorMessage));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RegCaptureGenerateReport(DeviceHandle handle, const char* logPath,
                                                        const char* reportPath)
try {
    if (!pravik::PointersSet(__func__, {{"logPath", logPath}, {"reportPath", reportPath}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithRegCapture(handle, __func__, [&](CRegCaptureControl& capture) {
        return ResultOf(capture.RegCaptureGenerateReport(logPath, g_LastErrorMessage) &&
                        capture.RegCaptureSaveReport(reportPath, g_LastErrorMessage));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RegCaptureSetConfig(DeviceHandle handle, uint32_t item,
                                                   const char* text)
try {
    if (!pravik::PointersSet(__func__, {{"text", text}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithRegCapture(handle, __func__, [&](CRegCaptureControl& capture) {
        return ResultOf(item == kAppVersionItem && capture.RegCaptureConfigAppVersion(text));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RO_SetOutputDirectory(DeviceHandle handle, const char* directory)
try {
    if (!pravik::PointersSet(__func__, {{"directory", directory}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithROCapture(handle, __func__, [&](CROCaptureControl& ro) {
        ro.SetOutputDirectory(directory);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RO_GetROSTypeCount(DeviceHandle handle, uint32_t* count)
try {
    return CountExport(handle, __func__, count, &CROCaptureControl::GetROSTypeCount);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RO_GetROSTypeInfo(DeviceHandle handle, uint32_t type,
                                                 uint32_t* typeId, char* name, uint32_t size)
try {
    if (!pravik::PointersSet(__func__, {{"typeId", typeId}}) || !NameArgumentsSet(__func__, name, size)) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithROCapture(handle, __func__, [&](CROCaptureControl& ro) {
        std::int32_t id = 0;
        std::string text;
        if (!ro.GetROSTypeInfo(type, &id, text)) {
            return PRAVIK_RESULT_FAILED;
        }
        *typeId = static_cast<std::uint32_t>(id);
        pravik::CopyTextToBuffer(text, name, size);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RO_EnableROSType(DeviceHandle handle, uint32_t type,
                                                uint32_t enable)
try {
    return WithROCapture(handle, __func__,
                         [&](CROCaptureControl& ro) { return ResultOf(ro.EnableROSType(type, enable == 1)); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RO_GetROSTypeConfigCount(DeviceHandle handle, uint32_t type,
                                                        uint32_t* count)
try {
    if (!pravik::PointersSet(__func__, {{"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithROCapture(handle, __func__, [&](CROCaptureControl& ro) {
        std::uint32_t configs = 0;
        if (!ro.GetROSInstanceConfigCount(type, &configs)) {
            return PRAVIK_RESULT_FAILED;
        }
        *count = configs;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RO_GetROSTypeConfigName(DeviceHandle handle, uint32_t type,
                                                       uint32_t configId, char* name,
                                                       uint32_t size)
try {
    if (!NameArgumentsSet(__func__, name, size)) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithROCapture(handle, __func__, [&](CROCaptureControl& ro) {
        std::string text;
        if (!ro.GetROSInstanceConfigName(type, configId, text)) {
            return PRAVIK_RESULT_FAILED;
        }
        pravik::CopyTextToBuffer(text, name, size);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RO_GetROSTypeConfig(DeviceHandle handle, uint32_t type,
                                                   uint32_t* configId, uint32_t* value)
try {
    if (!pravik::PointersSet(__func__, {{"configId", configId}, {"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithROCapture(handle, __func__, [&](CROCaptureControl& ro) {
        std::uint32_t config = 0;
        std::uint32_t derived = 0;
        if (!ro.GetROSInstanceConfig(type, &config, &derived)) {
            return PRAVIK_RESULT_FAILED;
        }
        *configId = config;
        *value = derived;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RO_SetROSTypeConfig(DeviceHandle handle, uint32_t type,
                                                   uint32_t configId)
try {
    return WithROCapture(handle, __func__,
                         [&](CROCaptureControl& ro) { return ResultOf(ro.SetROSInstanceConfig(type, configId)); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RO_GetROSTypeEnableCount(DeviceHandle handle, uint32_t type,
                                                        uint32_t* enableCount, uint32_t* minimum,
                                                        uint32_t* maximum)
try {
    if (!pravik::PointersSet(__func__, {{"enableCount", enableCount}, {"minimum", minimum}, {"maximum", maximum}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithROCapture(handle, __func__, [&](CROCaptureControl& ro) {
        std::uint32_t count = 0;
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        if (!ro.GetROSInstanceEnableCount(type, &count, &low, &high)) {
            return PRAVIK_RESULT_FAILED;
        }
        *enableCount = count;
        *minimum = low;
        *maximum = high;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RO_SetROSTypeEnableCount(DeviceHandle handle, uint32_t type,
                                                        uint32_t enableCount)
try {
    return WithROCapture(handle, __func__, [&](CROCaptureControl& ro) {
        return ResultOf(ro.SetROSInstanceEnableCount(type, enableCount));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RO_CaptureFormat(DeviceHandle handle, uint32_t format)
try {
    return WithROCapture(handle, __func__, [&](CROCaptureControl& ro) {
        ro.CaptureFormat(format == 1);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RO_GetROSInstanceCount(DeviceHandle handle, uint32_t* count)
try {
    return CountExport(handle, __func__, count, &CROCaptureControl::GetROSInstanceCount);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RO_GetROSInstanceInfo(DeviceHandle handle, uint32_t instance,
                                                     uint32_t* id, char* name, uint32_t size,
                                                     double* x, double* y)
try {
    if (!pravik::PointersSet(__func__, {{"id", id}, {"x", x}, {"y", y}}) ||
        !NameArgumentsSet(__func__, name, size)) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithROCapture(handle, __func__, [&](CROCaptureControl& ro) {
        std::int32_t instanceId = 0;
        std::string text;
        double first = 0.0;
        double second = 0.0;
        if (!ro.GetROInstanceInfo(instance, &instanceId, text, &first, &second)) {
            return PRAVIK_RESULT_FAILED;
        }
        *id = static_cast<std::uint32_t>(instanceId);
        pravik::CopyTextToBuffer(text, name, size);
        *x = first;
        *y = second;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RO_GetROSInstanceData(DeviceHandle handle, uint32_t instance,
                                                     uint32_t raw, double* value)
try {
    if (!pravik::PointersSet(__func__, {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithROCapture(handle, __func__, [&](CROCaptureControl& ro) {
        double data = 0.0;
        if (!ro.GetROInstanceData(instance, raw == 1, &data)) {
            return PRAVIK_RESULT_FAILED;
        }
        *value = data;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RO_UpdateROSInstanceData(DeviceHandle handle, uint32_t type,
                                                        uint32_t configId, uint32_t enableCount)
try {
    return WithROCapture(handle, __func__, [&](CROCaptureControl& ro) {
        return ResultOf(ro.SetROSInstanceConfig(type, configId) && ro.SetROSInstanceEnableCount(type, enableCount) &&
                        ro.UpdateROInstanceData(type));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RO_CaptureControl(DeviceHandle handle, uint32_t command,
                                                 const char* text)
try {
    if (command == 3 && !pravik::PointersSet(__func__, {{"text", text}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithROCapture(handle, __func__, [&](CROCaptureControl& ro) {
        switch (command) {
        case 1:
            return ResultOf(ro.LogReset());
        case 2:
            return ResultOf(ro.LogFlush());
        case 3:
            return ResultOf(ro.LogUpdate(text));
        case 4:
            return ResultOf(ro.LogClose());
        default:
            Error() << "PRAVIK_RO_CaptureControl() - control ID not recognized = " << std::dec
                    << static_cast<std::int32_t>(command) << std::endl;
            return PRAVIK_RESULT_FAILED;
        }
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
