/* pravik: small controls of a device: display status, VIP host port, soft reset, bus-active
   chip-off (BACO), PCIe debug items and the serial id (controls_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_CONTROLS_H
#define PRAVIK_FRAME_PRAVIK_CONTROLS_H

#include "pravik/frame/pravik_types.h"

/* Display. Status items 0 and 1 as the control has them, item 2 as 1 or 0; another item
   returns 1. The six stutter-mode and pipe exports do no work and return 1. A device without
   a display control returns 1 and leaves "Display control not supported on this device" as
   the last error message. */
PRAVIK_API ExportResult PRAVIK_DISPLAY_GetDebugStatus(DeviceHandle handle, uint32_t item,
                                                      uint32_t* value);
PRAVIK_API ExportResult PRAVIK_DISPLAY_QueryStutterMode(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_DISPLAY_GetLegacyStutterModeStatus(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_DISPLAY_SetLegacyStutterModeControl(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_DISPLAY_GetDisplayPipes(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_DISPLAY_GetEnhancedStutterModeStatus(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_DISPLAY_SetEnhancedStutterModeControl(DeviceHandle handle);

/* VIP devices 0 to 3, registers 0 to 0xFFF; others are refused. */
PRAVIK_API ExportResult PRAVIK_VIP_Init(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_VIP_RegRead(DeviceHandle handle, uint32_t vipDevice, uint32_t reg,
                                           uint32_t* value);
PRAVIK_API ExportResult PRAVIK_VIP_RegWrite(DeviceHandle handle, uint32_t vipDevice, uint32_t reg,
                                            uint32_t value);

/* Soft reset of the blocks of branch 1 to 3 (another branch returns 1); bit i of the mask is
   block i of the branch's names. Names are cut to PRAVIK_RESET_NAME_SIZE bytes with their
   terminator, and name must have room for them. */
#define PRAVIK_RESET_NAME_SIZE 64u
PRAVIK_API ExportResult PRAVIK_RESET_ResetDevice(DeviceHandle handle, uint32_t branch,
                                                 uint32_t blockMask);
PRAVIK_API ExportResult PRAVIK_RESET_GetControlBranchCount(DeviceHandle handle, uint32_t branch,
                                                           uint32_t* count);
PRAVIK_API ExportResult PRAVIK_RESET_GetControlBranchName(DeviceHandle handle, uint32_t branch,
                                                          uint32_t block, char* name);
PRAVIK_API ExportResult PRAVIK_RESET_GetStatusCount(DeviceHandle handle, uint32_t branch,
                                                    uint32_t* count);
PRAVIK_API ExportResult PRAVIK_RESET_GetStatus(DeviceHandle handle, uint32_t branch, uint32_t index,
                                               char* name, uint32_t* value);

/* BACO. Toggle enters, waits one second and leaves with the chip's re-initialisation, leaving
   even when the entry failed; it returns 0 when both succeeded. Status writes 1 (capable, in
   BACO), 2 (capable, not in BACO) or 3 (not capable); 3 also with result 1 when the device or
   its control is missing. The elapsed time is in microseconds. */
PRAVIK_API ExportResult PRAVIK_BACO_Enable(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_BACO_Enable2(DeviceHandle handle, uint32_t option1, uint32_t option2,
                                            uint32_t option3);
PRAVIK_API ExportResult PRAVIK_BACO_Disable(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_BACO_DisableWithChipInit(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_BACO_Toggle(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_BACO_Toggle2(DeviceHandle handle, uint32_t option1, uint32_t option2,
                                            uint32_t option3);
PRAVIK_API ExportResult PRAVIK_BACO_Capable(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_BACO_Status(DeviceHandle handle, uint32_t* state);
PRAVIK_API ExportResult PRAVIK_BACO_GetTimeElaspedAfterFREnON(DeviceHandle handle,
                                                              uint32_t* elapsed);

/* PCIe debug items. Status items 0, 1, 2, 3, 5, 7, 10, 13, 14; control items 4 (upper half of
   indirect register 0x43), 6 (reset the counters), 8 (link width), 9 (link speed), 11 and 12
   (link width by the second and third method), 15 (ASPM). Another item returns 1. */
PRAVIK_API ExportResult PRAVIK_PCIE_GetDebugStatus(DeviceHandle handle, uint32_t item,
                                                   uint32_t* value);
PRAVIK_API ExportResult PRAVIK_PCIE_SetDebugControl(DeviceHandle handle, uint32_t item,
                                                    uint32_t value);

/* Serial id: decoded fields and raw bytes. Texts are cut to size - 1 characters and
   terminated; an index past the fields or bytes logs the control's error and returns 1. A
   device without a serial-id control returns 3. */
PRAVIK_API ExportResult PRAVIK_SID_GetNoOfFields(DeviceHandle handle, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_SID_GetFieldName(DeviceHandle handle, uint32_t field, char* text,
                                                uint32_t size);
PRAVIK_API ExportResult PRAVIK_SID_GetFieldValue(DeviceHandle handle, uint32_t field, char* text,
                                                 uint32_t size);
PRAVIK_API ExportResult PRAVIK_SID_GetSerialIdDataSizeInBytes(DeviceHandle handle, uint32_t* size);
PRAVIK_API ExportResult PRAVIK_SID_GetSerialIDData(DeviceHandle handle, uint32_t index,
                                                   uint8_t* value);

#endif /* PRAVIK_FRAME_PRAVIK_CONTROLS_H */
