/* pravik: the exported C interface of the library. */
#ifndef PRAVIK_FRAME_PRAVIK_H
#define PRAVIK_FRAME_PRAVIK_H

#include <stdint.h>

#ifdef __cplusplus
#define PRAVIK_EXTERN_C extern "C"
#else
#define PRAVIK_EXTERN_C
#endif

#define PRAVIK_API PRAVIK_EXTERN_C __attribute__((visibility("default")))

/* A 32-bit value handed out by the enumeration exports; callers pass it back unchanged. */
typedef uint32_t DeviceHandle;

/* Result of every export that does not return a value directly. */
typedef uint32_t ExportResult;
#define PRAVIK_RESULT_OK 0u
#define PRAVIK_RESULT_FAILED 1u
#define PRAVIK_RESULT_NOT_SUPPORTED 3u

/* Process-wide settings. Set them before PRAVIK_Initialize; the log directory only takes
   effect when set before the first call that logs. String arguments are copied; NULL is
   refused with 1. Text results copy at most size - 1 characters and terminate inside the
   buffer; a size of 0 writes nothing and returns 1. */
PRAVIK_API ExportResult PRAVIK_GetVersion(char* buffer, uint32_t size);
PRAVIK_API ExportResult PRAVIK_SetVerbosity(uint32_t level);
PRAVIK_API ExportResult PRAVIK_SetLogFilePath(const char* directory);
PRAVIK_API ExportResult PRAVIK_SetDriverPath(const char* directory);
PRAVIK_API ExportResult PRAVIK_SetVBIOSImageFilename(const char* fileName);
PRAVIK_API ExportResult PRAVIK_OverrideBoardID(const char* boardId);
PRAVIK_API ExportResult PRAVIK_GetLastErrorMessage(char* buffer, uint32_t size);
/* which 1: the power-state library's registry (wmreg.dat), 2: the ASIC-init library's
   (nexilreg.dat); the file is written at process exit. */
PRAVIK_API ExportResult PRAVIK_SetupRegistryOutput(uint32_t which, const char* fileName);
/* Flags 0x2, 0x4, 0x8, 0x10, 0x20; a set flag stays set. */
PRAVIK_API ExportResult PRAVIK_Configure(uint32_t flags);

/* Life cycle and devices. A device handle is a non-zero token of the library, issued when a
   device enters the device list and never issued again: after PRAVIK_DeInitialize with flag
   0x20 the earlier handles name no device, and every device export refuses them with 1. */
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

#endif /* PRAVIK_FRAME_PRAVIK_H */
