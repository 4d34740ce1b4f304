/* pravik: clock and power gating, power numbers, BAPM parameters and the power-management
   register list of a device (pm_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_PM_H
#define PRAVIK_FRAME_PRAVIK_PM_H

#include "pravik/frame/pravik_types.h"

/* Blocks are numbered 0 to 15 in the clock-gating and the power-gating tables, power numbers 0
   to 18; larger numbers return 1 and reach nothing. The two name exports hand out the address
   of a constant display name (32 characters for clock gating, 37 for power gating, space
   padded) that the caller must neither change nor free. Query exports write capability bits:
   clock gating 1 status readable, 2 switchable; power gating 1 status readable, 2 switchable,
   4 state readable, 8 count readable. Status exports write 1 for on, 0 for off;
   PRAVIK_PM_GetPowerGatingState writes 0 when the block is gated and 1 when not. An enable
   argument is true only when it is 1; the set exports return 0 whatever the device does.
   Results: 0 success; 1 a number outside its table, a refused operation or an error (logged);
   3 no power-management control (also for the NULL handle; "PowerManagementControl not
   supported on this device" is the last error message), a power-gating count the block does
   not keep, or a BAPM parameter or entity the device does not know. */
PRAVIK_API ExportResult PRAVIK_PM_QueryClockGatingIpBlockName(DeviceHandle handle, uint32_t index,
                                                               const char** name);
PRAVIK_API ExportResult PRAVIK_PM_QueryPowerGatingIpBlockName(DeviceHandle handle, uint32_t index,
                                                               const char** name);
PRAVIK_API ExportResult PRAVIK_PM_QueryClockGating(DeviceHandle handle, uint32_t index,
                                                    uint32_t* capabilities);
PRAVIK_API ExportResult PRAVIK_PM_GetClockGatingStatus(DeviceHandle handle, uint32_t index,
                                                        uint32_t* status);
PRAVIK_API ExportResult PRAVIK_PM_SetClockGatingControl(DeviceHandle handle, uint32_t index,
                                                         uint32_t enable);
PRAVIK_API ExportResult PRAVIK_PM_QueryPowerGating(DeviceHandle handle, uint32_t index,
                                                    uint32_t* capabilities);
PRAVIK_API ExportResult PRAVIK_PM_SetPowerGatingControl(DeviceHandle handle, uint32_t index,
                                                         uint32_t enable);
PRAVIK_API ExportResult PRAVIK_PM_GetPowerGatingStatus(DeviceHandle handle, uint32_t index,
                                                        uint32_t* status);
PRAVIK_API ExportResult PRAVIK_PM_GetPowerGatingState(DeviceHandle handle, uint32_t index,
                                                       uint32_t* state);
PRAVIK_API ExportResult PRAVIK_PM_GetPowerGatingCount(DeviceHandle handle, uint32_t index,
                                                       uint32_t* count);
PRAVIK_API ExportResult PRAVIK_PM_QueryPowerNumber(DeviceHandle handle, uint32_t number);
/* Numbers 9 and 10 first clear bit 0x40 of configuration register 0x12C and set it in 0x188 of
   PCI function 0:24.5, once per process. */
PRAVIK_API ExportResult PRAVIK_PM_GetPowerNumber(DeviceHandle handle, uint32_t number,
                                                  uint32_t* value);
/* Parameters 0 to 8 and entities 0 to 4; others are passed as 9 and 5, which no device knows. */
PRAVIK_API ExportResult PRAVIK_PM_GetBAPMParameter(DeviceHandle handle, uint32_t parameter,
                                                    uint32_t entity, double* value);

/* The named power-management registers of the device, numbered from 0: ReadReg fills a
   register's value from the hardware, the field exports work on that value and WriteReg writes
   it back. Names are copied cut and terminated into size bytes (size 0 returns 1). A register
   or field number past the list returns 1 with an Error line. */
PRAVIK_API ExportResult PRAVIK_PMM_GetRegCount(DeviceHandle handle, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_PMM_GetRegName(DeviceHandle handle, uint32_t reg, char* text,
                                              uint32_t size);
PRAVIK_API ExportResult PRAVIK_PMM_ReadReg(DeviceHandle handle, uint32_t reg);
PRAVIK_API ExportResult PRAVIK_PMM_WriteReg(DeviceHandle handle, uint32_t reg);
PRAVIK_API ExportResult PRAVIK_PMM_GetRegFieldCount(DeviceHandle handle, uint32_t reg,
                                                    uint32_t* count);
PRAVIK_API ExportResult PRAVIK_PMM_GetRegFieldInfo(DeviceHandle handle, uint32_t reg,
                                                   uint32_t field, char* text, uint32_t size);
PRAVIK_API ExportResult PRAVIK_PMM_GetRegFieldVal(DeviceHandle handle, uint32_t reg,
                                                  uint32_t field, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_PMM_SetRegFieldVal(DeviceHandle handle, uint32_t reg,
                                                  uint32_t field, uint32_t value);

#endif /* PRAVIK_FRAME_PRAVIK_PM_H */
