/* pravik: video BIOS image (vbios_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_VBIOS_H
#define PRAVIK_FRAME_PRAVIK_VBIOS_H

#include "pravik/frame/pravik.h"

/* Video BIOS image. The dump writes the device's first 64 KB as raw bytes (the buffer even
   when no valid image was read) to fileName; an empty fileName dumps to vanta<device id>.bin
   (four lower-case hexadecimal digits), whose name is copied back into fileName (size bytes,
   terminated). 1 when the file cannot be written. */
PRAVIK_API ExportResult PRAVIK_DumpVBIOSImage(DeviceHandle handle, char* fileName,
                                              uint32_t size);

#endif /* PRAVIK_FRAME_PRAVIK_VBIOS_H */
