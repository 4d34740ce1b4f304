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

/* Process-wide queries of the tool root and its environment */
PRAVIK_API ExportResult PRAVIK_SetPCIBusEnd(uint32_t busEnd);
PRAVIK_API ExportResult PRAVIK_GetReadROMFailedList(uint32_t* handles, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_GetULPSEnabledList(uint32_t* indices, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_EnableULPS(uint32_t bus, uint32_t device, uint32_t function,
                                          uint32_t value);
PRAVIK_API ExportResult PRAVIK_SYSTEM_GetInfo(uint32_t kind, char* buffer, uint32_t size);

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

/* Display I2C lines. Line numbers 0 to 8 select the control's line codes 1, 2, 3, 4, 8, 5, 6,
   7, 9; any other number selects nothing (result 1). Transfer modes: 0 START, bytes, STOP;
   1 START, bytes, no STOP (a repeated START follows); 2 no START, bytes, STOP. A write's bytes
   begin with the 8-bit device address and its count includes it; a read takes the address
   byte with the read bit set. Status bits: 1 not acknowledged, 2 engine time-out, 4 the
   control's own time limit, 8 no line selected; they reach *status only when the transfer
   succeeded (result 0): a failed transfer returns 1 and leaves *status as it was. A device
   without an I2C control returns 1 and leaves "I2C control not supported on this device" as
   the last error message. Clocks are in kHz. */
PRAVIK_API ExportResult PRAVIK_I2C_SetLine(DeviceHandle handle, uint32_t line);
PRAVIK_API ExportResult PRAVIK_I2C_SetLine_Debug(DeviceHandle handle, uint32_t line);
PRAVIK_API ExportResult PRAVIK_I2C_SetData(DeviceHandle handle, uint32_t count, uint8_t* bytes,
                                           uint32_t mode, uint32_t* status);
PRAVIK_API ExportResult PRAVIK_I2C_GetData(DeviceHandle handle, uint32_t address, uint32_t count,
                                           uint8_t* buffer, uint32_t mode, uint32_t* status);
PRAVIK_API ExportResult PRAVIK_I2C_FreeBus(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_I2C_SetI2CClock(DeviceHandle handle, uint32_t clock,
                                               uint32_t* clockInEffect);
PRAVIK_API ExportResult PRAVIK_I2C_GetI2CClock(DeviceHandle handle, uint32_t* clock);
PRAVIK_API ExportResult PRAVIK_I2C_GetNumOEMI2CLines(DeviceHandle handle, uint32_t* count);
/* The line number of the board maker's line at index; 255 when it has none. */
PRAVIK_API ExportResult PRAVIK_I2C_GetOEMI2CLine(DeviceHandle handle, uint32_t index,
                                                 uint32_t* line);
PRAVIK_API ExportResult DCI2C_SetLine(DeviceHandle handle, uint8_t line);
PRAVIK_API ExportResult DCI2C_SetData(DeviceHandle handle, uint32_t count, uint8_t* bytes,
                                      uint32_t mode, uint32_t* status);
PRAVIK_API ExportResult DCI2C_GetData(DeviceHandle handle, uint32_t address, uint32_t count,
                                      uint8_t* buffer, uint32_t mode, uint32_t* status);
PRAVIK_API ExportResult DCI2C_FreeBus(DeviceHandle handle);
PRAVIK_API ExportResult SetI2CClock(DeviceHandle handle, uint32_t clock);
/* The clock in kHz, 0 when it cannot be had. */
PRAVIK_API uint32_t GetI2CClock(DeviceHandle handle);

/* Registers, configuration space, frame buffer and indirect spaces. Configuration space by
   location: device 0 to 31, function 0 to 7, bus 0 to 255 and registers whose access ends
   inside the 4096 bytes of a function; anything else returns 1 and touches nothing. A read
   that reaches the hardware writes *value even when it fails. Registers by handle are dword
   indices. Frame-buffer access: offset high and low make the 64-bit offset into the memory
   aperture; access code 0 bytes, 1 words (count / 2), 2 dwords (count / 4); an area past the
   first 128 MB of the aperture returns 1. */
PRAVIK_API ExportResult PRAVIK_ReadPCIConfigReg32(uint32_t bus, uint32_t device, uint32_t function,
                                                  uint16_t reg, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_ReadPCIConfigReg16(uint32_t bus, uint32_t device, uint32_t function,
                                                  uint16_t reg, uint16_t* value);
PRAVIK_API ExportResult PRAVIK_ReadPCIConfigReg8(uint32_t bus, uint32_t device, uint32_t function,
                                                 uint16_t reg, uint8_t* value);
PRAVIK_API ExportResult PRAVIK_WritePCIConfigReg32(uint32_t bus, uint32_t device,
                                                   uint32_t function, uint16_t reg, uint32_t value);
PRAVIK_API ExportResult PRAVIK_WritePCIConfigReg16(uint32_t bus, uint32_t device,
                                                   uint32_t function, uint16_t reg, uint32_t value);
PRAVIK_API ExportResult PRAVIK_WritePCIConfigReg8(uint32_t bus, uint32_t device,
                                                  uint32_t function, uint16_t reg, uint32_t value);
PRAVIK_API ExportResult PRAVIK_MMRegRead32(DeviceHandle handle, uint32_t index, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_MMRegWrite32(DeviceHandle handle, uint32_t index, uint32_t value);
PRAVIK_API ExportResult PRAVIK_PCIConfigRegRead32(DeviceHandle handle, uint32_t reg,
                                                  uint32_t* value);
PRAVIK_API ExportResult PRAVIK_PCIConfigRegWrite32(DeviceHandle handle, uint32_t reg,
                                                   uint32_t value);
PRAVIK_API ExportResult PRAVIK_GPU_MemRead(DeviceHandle handle, uint32_t offsetLow,
                                           uint32_t offsetHigh, void* buffer, uint32_t count,
                                           uint32_t accessCode);
PRAVIK_API ExportResult PRAVIK_GPU_MemWrite(DeviceHandle handle, uint32_t offsetLow,
                                            uint32_t offsetHigh, const void* buffer,
                                            uint32_t count, uint32_t accessCode);
/* Leaves the active device as it was. */
PRAVIK_API ExportResult PRAVIK_MicroSecondDelay(DeviceHandle handle, uint32_t microseconds);
/* Indirect spaces of the APU families; 1 (with a log line) on a device without the space. */
PRAVIK_API ExportResult PRAVIK_SMUINDRead32(DeviceHandle handle, uint32_t reg, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_SMUINDWrite32(DeviceHandle handle, uint32_t reg, uint32_t value);
PRAVIK_API ExportResult PRAVIK_RCUINDRead32(DeviceHandle handle, uint32_t reg, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_RCUINDWrite32(DeviceHandle handle, uint32_t reg, uint32_t value);
PRAVIK_API ExportResult PRAVIK_NBMISCRead32(DeviceHandle handle, uint32_t reg, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_NBMISCWrite32(DeviceHandle handle, uint32_t reg, uint32_t value);
PRAVIK_API ExportResult PRAVIK_TCCRead32(DeviceHandle handle, uint32_t reg, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_TCCWrite32(DeviceHandle handle, uint32_t reg, uint32_t value);
/* SMU service requests; 0 only when the request succeeded. */
PRAVIK_API ExportResult PRAVIK_BIOSService(DeviceHandle handle, uint32_t request);
PRAVIK_API ExportResult PRAVIK_DRIVERService(DeviceHandle handle, uint32_t request);
/* The two numbers of the video BIOS image's ISR record. */
PRAVIK_API ExportResult PRAVIK_GetISRNumber(DeviceHandle handle, uint32_t* numberLow,
                                            uint32_t* numberHigh);
/* id 1 active SIMDs, 2 active compute units, 3 stream processors, 4 a family-specific
   identification word. */
PRAVIK_API ExportResult PRAVIK_GetHWInfo(DeviceHandle handle, uint32_t id, uint32_t* value);

/* Register expressions of the device's register database, of the form
   SPACE:REGISTER(instance).FIELD[high:low]=value with every part but the register optional.
   The evaluation reads the register and gives its byte offset, the register or field value
   and the field value's name (size - 1 characters at most, terminated; nothing for size 0)
   with *isRead 1, or writes the value with *isRead 0. The details are the space kind, byte
   offset and first and last bit, without touching the hardware. 3 on a device without
   register capture. */
PRAVIK_API ExportResult PRAVIK_EvaluateRegisterExpression(DeviceHandle handle,
                                                          const char* expression,
                                                          uint32_t* offset, uint32_t* value,
                                                          uint32_t* isRead, char* valueName,
                                                          uint32_t valueNameSize);
PRAVIK_API ExportResult PRAVIK_RetrieveRegisterDetails(DeviceHandle handle, const char* expression,
                                                       uint32_t* space, uint32_t* offset,
                                                       uint32_t* fieldStart, uint32_t* fieldEnd);

/* Video BIOS image. The dump writes the device's first 64 KB as raw bytes (the buffer even
   when no valid image was read) to fileName; an empty fileName dumps to vanta<device id>.bin
   (four lower-case hexadecimal digits), whose name is copied back into fileName (size bytes,
   terminated). 1 when the file cannot be written. */
PRAVIK_API ExportResult PRAVIK_DumpVBIOSImage(DeviceHandle handle, char* fileName,
                                              uint32_t size);

#endif /* PRAVIK_FRAME_PRAVIK_H */
