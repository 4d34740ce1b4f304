/* pravik: display I2C lines, with their legacy names (i2c_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_I2C_H
#define PRAVIK_FRAME_PRAVIK_I2C_H

#include "pravik/frame/pravik_types.h"

/* Display I2C lines. Line numbers 0 to 8 select the control's line codes 1, 2, 3, 4, 8, 5, 6,
   7, 9; any other number selects nothing (result 1). Transfer modes: 0 START, bytes, STOP;
   1 START, bytes, no STOP (a repeated START follows); 2 no START, bytes, STOP. A write's bytes
   begin with the 8-bit device address and its count includes it; a read takes the address
   byte with the read bit set (0 to 0xFF; a larger number returns 1). Status bits: 1 not
   acknowledged, 2 engine time-out, 4 the control's own time limit, 8 no line selected; they
   reach *status only when the transfer succeeded (result 0). A failed transfer returns 1 and
   leaves *status as it was; every family's control fails a transfer that raised any of these
   bits (a missing acknowledge or a time-out is result 1), so a result 0 comes with *status
   0. A mode outside 0 to 2 returns 1: SetData writes 1 to *status, GetData leaves it as it
   was. A device without an I2C control returns 1, leaves *status as it was and "I2C control
   not supported on this device" as the last error message. Clocks are in kHz. */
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
/* The line number of the board maker's line at index, 255 for a line code without a line
   number; an index past the list returns 1. */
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

#endif /* PRAVIK_FRAME_PRAVIK_I2C_H */
