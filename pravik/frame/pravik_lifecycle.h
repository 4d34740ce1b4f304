/* pravik: life cycle and devices, with their legacy names (lifecycle_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_LIFECYCLE_H
#define PRAVIK_FRAME_PRAVIK_LIFECYCLE_H

#include "pravik/frame/pravik_types.h"

/* Life cycle and devices. A device handle is a non-zero token of the library, issued when a
   device enters the device list and never issued again: after PRAVIK_DeInitialize with flag
   0x20 the earlier handles name no device, and every device export refuses them with 1.
   PRAVIK_FindDevice refuses a location outside bus 0 to 255, device 0 to 31 and function 0 to
   7 with 1; a search that finds no device returns 1 without writing the handle. */
PRAVIK_API ExportResult PRAVIK_Initialize(char* errorText); /* errorText: 255 bytes */
PRAVIK_API ExportResult PRAVIK_DeInitialize(void);
PRAVIK_API ExportResult PRAVIK_EnumerateDevices(DeviceHandle* handle);
PRAVIK_API ExportResult PRAVIK_GetDevice(uint32_t index, DeviceHandle* handle);
PRAVIK_API ExportResult PRAVIK_GetDeviceCount(uint32_t* count);
PRAVIK_API ExportResult PRAVIK_FindDevice(uint32_t bus, uint32_t device, uint32_t function,
                                          DeviceHandle* handle);
/* kind 1 status flag, 2 BACO (1 on, 2 off), 3 status value x 100, 4 ASIC init done (1/0) */
PRAVIK_API ExportResult PRAVIK_DEVICE_GetStatus(DeviceHandle handle, uint32_t kind,
                                                uint32_t* value);
PRAVIK_API ExportResult InitializePravik(char* errorText);
/* The next device's handle, or 0 after the last one (the sequence then starts again). */
PRAVIK_API DeviceHandle EnumerateDevices(void);
/* Only restarts the enumeration. */
PRAVIK_API ExportResult DeInitializePravik(void);

#endif /* PRAVIK_FRAME_PRAVIK_LIFECYCLE_H */
