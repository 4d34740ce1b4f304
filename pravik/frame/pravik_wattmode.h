/* pravik: the power states of a device: its power-state (Wattmode) control's modes and DPM
   states, its copy of the video BIOS power-state table with its text and binary dumps and
   overrides and its upload to the display driver, firmware overrides and the SMC's DPM levels
   (wattmode_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_WATTMODE_H
#define PRAVIK_FRAME_PRAVIK_WATTMODE_H

#include "pravik/frame/pravik_types.h"

/* The exports that ask the power-state control return 1 when the device has none, and so do
   those of the power-state table. A mode is an index into the table's modes. */
PRAVIK_API ExportResult PRAVIK_WM_SetWattmodeMode(DeviceHandle handle, uint32_t mode);
PRAVIK_API ExportResult PRAVIK_WM_GetWattmodeMode(DeviceHandle handle, uint32_t* mode);
/* The mode's text at detail kind 0 to 3 (the lower 16 bits of kind; above 3 returns 1), cut to
   textSize - 1 characters and zero-filled; a textSize of 0 returns 1. */
PRAVIK_API ExportResult PRAVIK_WM_QueryWattmodeMode(DeviceHandle handle, char* text,
                                                    uint32_t textSize, uint32_t mode,
                                                    uint16_t kind);
/* The control's DPM status report, cut to reportSize - 1 characters; a reportSize of 0
   returns 1. */
PRAVIK_API ExportResult PRAVIK_WM_QueryDPMStatusReport(DeviceHandle handle, char* report,
                                                       uint32_t reportSize);
/* component 0x80 (the engine clock) or 0x82 to 0x89 (domains 0 to 7); another is refused with
   1. 0 when the control answers 0. */
PRAVIK_API ExportResult PRAVIK_WM_ForceDPMState(DeviceHandle handle, uint32_t component,
                                                uint32_t state);
PRAVIK_API ExportResult PRAVIK_WM_UnForceDPMState(DeviceHandle handle, uint32_t component);
/* kind 0 the control, 1 a Gorvale-family or Morvane device, 2 not a Gorvale-family device,
   3 the display driver's power-state control for the device: 0 supported, 1 not (or another
   kind). */
PRAVIK_API ExportResult PRAVIK_WM_QueryWattmodeSupport(DeviceHandle handle, uint32_t kind);
PRAVIK_API ExportResult PRAVIK_WM_QueryInferredStatesGeneration(DeviceHandle handle);
/* The number of entries of the device's VDDC list. */
PRAVIK_API ExportResult PRAVIK_WM_GetVDDCListSize(DeviceHandle handle, uint32_t* size);
/* The SMC microcode from a text image, or with fromBinFile non-zero a raw one: 3 when the
   control does not take one. */
PRAVIK_API ExportResult PRAVIK_WM_OverrideSMCUcode(DeviceHandle handle, const char* fileName,
                                                   uint8_t fromBinFile);
PRAVIK_API ExportResult PRAVIK_WM_OverrideMCUcode(DeviceHandle handle, const char* fileName);
/* paramId 1 only (another returns 1). */
PRAVIK_API ExportResult PRAVIK_WM_OverrideParam(DeviceHandle handle, uint32_t paramId,
                                                const uint32_t* value);
/* Bit 0 of flags clears the control's mode flags and returns 0; without it the export
   returns 1. */
PRAVIK_API ExportResult PRAVIK_WM_SetWattmodeModeFlags(DeviceHandle handle, uint32_t flags);
PRAVIK_API ExportResult PRAVIK_WM_ApplyStateAdjustRules(DeviceHandle handle, uint32_t value);
/* first, second and third each point to a 32-bit word that receives, on success, the number of
   patched states, of the states appended from the primary states' levels and of those appended
   from the patched states' levels; a value of 0 returns 1. */
PRAVIK_API ExportResult PRAVIK_WM_ApplyStateUniqueAdjustRules(DeviceHandle handle, uint32_t value,
                                                              void* first, void* second,
                                                              void* third);

/* The power-state table: mode names "BOOT", "PERF", "PERFINT", "PERFDUAL", "BAT", "BAL",
   "QVX", "3D". */
PRAVIK_API ExportResult PRAVIK_WM_GetWattmodeModeFromName(DeviceHandle handle, uint32_t* mode,
                                                          const char* name);
PRAVIK_API ExportResult PRAVIK_WM_GetNumWMModes(DeviceHandle handle, uint32_t* count);
/* Needs the power-state control and the table; 1 for an index past the list. */
PRAVIK_API ExportResult PRAVIK_WM_GetVDDCListEntry(DeviceHandle handle, uint32_t index,
                                                   uint32_t* value);
/* The table as text into "wmtable.txt" in the working directory, and that file (edited) read
   back: it is checked whole before any record changes. */
PRAVIK_API ExportResult PRAVIK_WM_DumpWMTableForOverride(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_WM_OverrideWMTable(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_WM_DumpWMTableToBinFile(DeviceHandle handle, const char* fileName);
/* Needs the power-state control and the table. */
PRAVIK_API ExportResult PRAVIK_WM_OverrideWMTableFromBinFile(DeviceHandle handle,
                                                             const char* fileName);
/* Sends the table to the display driver, which then switches mode; 1 when the table could not
   be exported or the driver did not take it. */
PRAVIK_API ExportResult PRAVIK_WM_UploadUpdatedWMTable(DeviceHandle handle);

/* The SMC's DPM information: kind 1 whether it is available (*value 1), 2 the number of
   levels, 3 the current DPM state of the power-state control (3 without one), 4 the engine
   clock, 5 the memory clock, 6 and 7 the two 16-bit values of level index. 3 without an SMC
   control and for another kind. */
PRAVIK_API ExportResult PRAVIK_WM_GetDpmInfo(DeviceHandle handle, uint32_t kind, uint32_t index,
                                             uint32_t* value);
/* Always 1. */
PRAVIK_API ExportResult PRAVIK_WM_GetTable(DeviceHandle handle);

#endif /* PRAVIK_FRAME_PRAVIK_WATTMODE_H */
