// Exports of a device's video BIOS image.
#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/base/text_copy.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik.h"

namespace {

constexpr std::uint32_t kRetrievedBytes = 0x10000;

// A source of PRAVIK_RetrieveVBIOSImage: the device's reader, the checks it is given and the
// line of its failure.
struct ImageSource {
    CGraphicsDevice::ROMSource source;
    std::uint32_t checks;
    const char* failure;
};

constexpr std::array<ImageSource, 4> kImageSources = {{
    {CGraphicsDevice::kROMSourceFile, CGraphicsDevice::kValidateAll,
     "PRAVIK_RetrieveVBIOSImage - failed to read VBIOS image from a file"},
    {CGraphicsDevice::kROMSourceShadow,
     CGraphicsDevice::kValidateAll | CGraphicsDevice::kImageFromMemory,
     "PRAVIK_RetrieveVBIOSImage - failed to read VBIOS image from C0000 shadow area."},
    {CGraphicsDevice::kROMSourceDevice,
     CGraphicsDevice::kValidateSignature | CGraphicsDevice::kValidateZebSignature |
         CGraphicsDevice::kValidateChecksum | CGraphicsDevice::kWarnDeviceID,
     "PRAVIK_RetrieveVBIOSImage - failed to read VBIOS image from ROM device."},
    {CGraphicsDevice::kROMSourceQXNM, CGraphicsDevice::kValidateAll,
     "PRAVIK_RetrieveVBIOSImage - failed to read VBIOS image using QXNM method."},
}};

// Reads the device's image from the source; when that fails, the device reads its image again
// from its usual sources, and the caller is not given it.
bool ReadImageFrom(CGraphicsDevice& device, const ImageSource& source)
{
    if (device.ReadROMFrom(source.source, source.checks)) {
        return true;
    }
    Error() << source.failure << std::endl;
    if (!device.ReadROM(CGraphicsDevice::kROMSourceAll, CGraphicsDevice::kValidateAll)) {
        Error() << "PRAVIK_RetrieveVBIOSImage - failed to recover VBIOS image with default "
                   "sequence."
                << std::endl;
    }
    return false;
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_DumpVBIOSImage(DeviceHandle handle, char* fileName, uint32_t size)
try {
    if (!pravik::PointersSet("PRAVIK_DumpVBIOSImage", {{"fileName", fileName}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_DumpVBIOSImage");
    if (device == nullptr || !pravik::TextBufferHasRoom("PRAVIK_DumpVBIOSImage", size)) {
        return PRAVIK_RESULT_FAILED;
    }
    const std::string callerName = fileName;
    const std::string name =
        callerName.empty() ? vbios::DefaultImageFileName(device->GetDeviceID()) : callerName;
    if (!device->DumpROMImage(name.c_str(), false)) {
        Error() << "PRAVIK_DumpVBIOSImage() - failed to dump VBIOS image to a file : " << callerName
                << std::endl;
        return PRAVIK_RESULT_FAILED;
    }
    if (callerName.empty()) {
        pravik::CopyTextToBuffer(name, fileName, size);
    }
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RetrieveVBIOSImage(DeviceHandle handle, uint8_t* buffer,
                                                  uint32_t size, uint32_t* written, uint32_t source)
try {
    if (!pravik::PointersSet("PRAVIK_RetrieveVBIOSImage",
                             {{"buffer", buffer}, {"written", written}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_RetrieveVBIOSImage");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    if (size < kRetrievedBytes) {
        Error() << "PRAVIK_RetrieveVBIOSImage - buffer size for VBIOS image too small = 0x"
                << std::hex << size << std::endl;
        return PRAVIK_RESULT_FAILED;
    }
    if (source > kImageSources.size()) {
        Error() << "PRAVIK_RetrieveVBIOSImage - vbios_source not supported = " << std::dec << source
                << std::endl;
        return PRAVIK_RESULT_NOT_SUPPORTED;
    }
    if (source != 0 && !ReadImageFrom(*device, kImageSources[source - 1])) {
        return PRAVIK_RESULT_FAILED;
    }
    const std::uint8_t* image = device->GetVBIOSImage();
    if (image == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    std::copy_n(image, kRetrievedBytes, buffer);
    *written = kRetrievedBytes;
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
