// Exports of a device's video BIOS image.
#include <string>

#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/base/text_copy.h"
#include "pravik/frame/base/tool_log.h"

PRAVIK_API ExportResult PRAVIK_DumpVBIOSImage(DeviceHandle handle, char* fileName, uint32_t size)
try {
    if (!pravik::PointersSet("PRAVIK_DumpVBIOSImage", {{"fileName", fileName}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_DumpVBIOSImage");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    const std::string callerName = fileName;
    const std::string name =
        callerName.empty() ? vbios::DefaultImageFileName(device->GetDeviceID()) : callerName;
    if (!device->DumpROMImage(name.c_str(), false)) {
        CToolLog::Instance()->Error
            << "PRAVIK_DumpVBIOSImage() - failed to dump VBIOS image to a file : " << callerName
            << std::endl;
        return PRAVIK_RESULT_FAILED;
    }
    if (callerName.empty()) {
        pravik::CopyTextToBuffer(name, fileName, size);
    }
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
