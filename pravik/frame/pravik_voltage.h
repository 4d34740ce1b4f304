/* pravik: supply voltages of a device (voltage_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_VOLTAGE_H
#define PRAVIK_FRAME_PRAVIK_VOLTAGE_H

#include "pravik/frame/pravik_types.h"

/* Rails: 0 VDDC, 1 VDDCI, 2 MVDDC, 3 MVDDQ, 4 VDDNB. Methods: 0 automatic, 1 the board's
   hardware voltage control, 2 the video BIOS VID voltage control, 3 the display driver's
   power-state voltage control. A method's control that the device lacks, a rail or method
   outside its numbers, or a control that does not serve the rail gives 1. Voltages are volts;
   a voltage to set must be a number from 0 to 65.535 (NaN, a negative or a larger value is
   refused with 1). *methodUsed names the method that served the request. */

/* type 0 to 12: whether the hardware voltage control found a regulator of that type (0 yes,
   3 no); without that control, types 0, 1, 2, 3, 5, 6, 7 and 11 are asked of the current
   control; 1 when neither answers. */
PRAVIK_API ExportResult PRAVIK_VCTF_DetectVoltageControlDevice(DeviceHandle handle,
                                                               uint32_t type);
/* capability 0 to 3: the rails VDDC to MVDDQ, 4 to 7 further capabilities, of the hardware
   voltage control or else the VID one: 0 supported, 3 not supported or no such control, 1 for
   a capability above 7. */
PRAVIK_API ExportResult PRAVIK_VCTF_QueryVoltageControlCapability(DeviceHandle handle,
                                                                  uint32_t capability);
/* With flag 0x200000 the maximum VDDC of the hardware, else the VID voltage control; 1 (volts
   untouched) without the flag or when neither gives one. */
PRAVIK_API ExportResult PRAVIK_VCTF_GetVoltageLegacy(DeviceHandle handle, double* volts,
                                                     uint32_t flags);
/* *capabilities 3 when the method's control (method 0: the first of hardware, VID, driver)
   serves the rail. */
PRAVIK_API ExportResult PRAVIK_VCTF_QueryVoltageCap(DeviceHandle handle, uint32_t rail,
                                                    uint32_t method, uint32_t* capabilities);
/* Method 0 reads through hardware, VID, driver in this order, the first non-zero voltage. */
PRAVIK_API ExportResult PRAVIK_VCTF_GetVoltage(DeviceHandle handle, double* volts, uint32_t rail,
                                               uint32_t method, uint32_t* methodUsed);
/* Method 0 writes through hardware (rails 0 to 4), driver (0 and 1), VID (0 to 3) in this
   order, until one accepts the voltage. */
PRAVIK_API ExportResult PRAVIK_VCTF_SetVoltage(DeviceHandle handle, double volts, uint32_t rail,
                                               uint32_t method, uint32_t* methodUsed);
/* The rail's settable levels in millivolts from list[0] on and their number in *count, at
   most PRAVIK_VOLTAGE_LIST_ENTRIES (a longer list is cut there): list must have room for
   them. Rails 0 to 3 (the driver control: 0 and 1); method 0 takes the first of hardware, VID,
   driver that gives a list. */
#define PRAVIK_VOLTAGE_LIST_ENTRIES 128u
PRAVIK_API ExportResult PRAVIK_VCTF_GetVoltageList(DeviceHandle handle, uint32_t* list,
                                                   uint32_t* count, uint32_t rail,
                                                   uint32_t method);
/* The VID voltage control's description of the rail's regulator (rails 0 to 3), cut to
   textSize - 1 characters; a textSize of 0 returns 1. */
PRAVIK_API ExportResult PRAVIK_VCTF_GetVoltageTable(DeviceHandle handle, char* text,
                                                    uint32_t textSize, uint32_t rail);
/* Hands the memory-voltage look-up file to the hardware voltage control. */
PRAVIK_API ExportResult PRAVIK_VCTF_LoadMVDDLookupTable(DeviceHandle handle,
                                                        const char* fileName);

#endif /* PRAVIK_FRAME_PRAVIK_VOLTAGE_H */
