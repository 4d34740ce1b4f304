/* pravik: the VTMM measurement chip on a display I2C line (vtmm_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_VTMM_H
#define PRAVIK_FRAME_PRAVIK_VTMM_H

#include "pravik/frame/pravik_types.h"

/* The chip answers at address byte 0x40 on the line set first; line numbers are those of the
   display I2C exports (0 to 8), any other number selects no line and every later access
   fails. Commands: 0 and 1 calibrate the chip and put it in that mode (1 when the calibration
   or the mode write fails); 2 with option 0 answers whether the chip is there, 2 with another
   option whether it can be read; any other command returns 1. Items: 0 and 1 read the two
   channels, corrected by the last calibration; a failed read writes 0.0 and returns 1, any
   other item returns 1 and writes nothing. A device without the control returns 1 and leaves
   "VTMM control not supported on this device" as the last error message. */
PRAVIK_API ExportResult PRAVIK_VCTF_VTMM_SetI2CLine(DeviceHandle handle, uint32_t line);
PRAVIK_API ExportResult PRAVIK_VCTF_VTMM_Control(DeviceHandle handle, int32_t command,
                                                 int8_t option);
PRAVIK_API ExportResult PRAVIK_VCTF_VTMM_GetItemValue(DeviceHandle handle, int32_t item,
                                                      double* value);

#endif /* PRAVIK_FRAME_PRAVIK_VTMM_H */
