/* pravik: video BIOS image (vbios_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_VBIOS_H
#define PRAVIK_FRAME_PRAVIK_VBIOS_H

#include "pravik/frame/pravik_types.h"

/* Video BIOS image. The dump writes the device's first 64 KB as raw bytes (the buffer even
   when no valid image was read) to fileName; an empty fileName dumps to vanta<device id>.bin
   (four lower-case hexadecimal digits), whose name is copied back into fileName (size bytes,
   terminated). 1 when the file cannot be written, and for a size of 0 (no room for a name). */
PRAVIK_API ExportResult PRAVIK_DumpVBIOSImage(DeviceHandle handle, char* fileName,
                                              uint32_t size);
/* Copies the first 64 KB of the device's image into buffer (size at least 0x10000) and 0x10000
   to *written. source 0: the image the device has; 1 the image file (PRAVIK_SetVBIOSImageFilename
   or vanta<device id>.bin), 2 the C000 shadow copy, 3 the device's ROM, 4 the ACPI video-ROM
   method, read and checked afresh: an image that fails its checks returns 1, and the device
   then reads its image again from its usual sources. Another source returns 3. */
PRAVIK_API ExportResult PRAVIK_RetrieveVBIOSImage(DeviceHandle handle, uint8_t* buffer,
                                                  uint32_t size, uint32_t* written,
                                                  uint32_t source);

#endif /* PRAVIK_FRAME_PRAVIK_VBIOS_H */
