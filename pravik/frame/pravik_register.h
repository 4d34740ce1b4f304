/* pravik: registers, configuration space, memory, indirect spaces and SMU services
   (register_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_REGISTER_H
#define PRAVIK_FRAME_PRAVIK_REGISTER_H

#include "pravik/frame/pravik_types.h"

/* Registers, configuration space, frame buffer and indirect spaces. Configuration space by
   location: device 0 to 31, function 0 to 7, bus 0 to 255 and registers whose access ends
   inside the 4096 bytes of a function; anything else returns 1 and touches nothing. A read
   writes *value only when it succeeded. Registers by handle are dword indices, 0 to
   0x3FFFFFFF (byte offsets inside the 4 GB register space); configuration registers by handle
   end inside the function's 4096 bytes; others return 1. Frame-buffer access: offset high and
   low make the 64-bit offset into the memory aperture; access code 0 bytes, 1 words
   (count / 2), 2 dwords (count / 4); an area past the first 128 MB of the aperture returns 1. */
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
/* Leaves the active device as it was. A wait over a millisecond sleeps its whole milliseconds;
   the device counts the rest on its clock counter, which it reads at least once (also for 0). */
PRAVIK_API ExportResult PRAVIK_MicroSecondDelay(DeviceHandle handle, uint32_t microseconds);
/* Indirect spaces of the APU families. A read writes *value only when it returns 0. A device
   without the space returns 1 with "<export> : Not supported" on the Error stream (the NBMISC
   pair logs "PRAVIK_ReadNBMISC32 : " and "PRAVIK_WriteNBMISC32 : "), except where said:
   - SMU: Glent, Calvik, Moxen, Tezlin, Yarrel and Varrow (north-bridge-only devices too).
   - RCU: Glent. Calvik returns 1 with its own line ("... should not be used on Calvik").
   - NBMISC: Glent and Calvik.
   - TCC: Glent and Calvik, once a thermal export has built the thermal control (before that
     1, "Not supported"). Moxen returns 1.
   - Varrow: RCU, NBMISC and TCC log "CVarrowGraphicsDevice::ReadTCC32 - not supported on
     Varrow." (and the like for each), touch nothing and return 0 with *value 0. */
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

#endif /* PRAVIK_FRAME_PRAVIK_REGISTER_H */
