/* pravik: dynamic power management (DPM) of a device's clocks: DPM of the power-state
   control's domains and of the north bridge's LCLK, single DPM states, the clock control's DPM
   monitors and residency, and the LCLK DPM tables (dpm_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_DPM_H
#define PRAVIK_FRAME_PRAVIK_DPM_H

#include "pravik/frame/pravik_types.h"

/* Components: 0x80 the engine clock (the power-state control's domain 0), 0x81 the LCLK of the
   GNB DPM control, 0x82 to 0x89 the power-state control's domains 0 to 7. An unknown
   component, control id or field is refused with an Error line and 1. The DPM enable state is
   2 for enabled. */

/* controlId for 0x81: 0 enabled (2 or 0), 1 the current state, 2 the current bus-interface
   state, 3 the mode (0 or 1); for the domains: 0 enabled (2 or 0), 1 the current state, 4 the
   number of states, 7 the domain is supported (1 or 0), 8 DPM runs (1 or 0), 9 a state is
   forced (1 or 0), 10 the domain's value (3 when the control gives none). 3 for 0x81 without a
   GNB DPM control and for control 10 without a power-state control; the other domain ids
   answer 0 without one. */
PRAVIK_API ExportResult PRAVIK_CLOCK_GetDPMStatus(DeviceHandle handle, uint32_t component,
                                                  uint32_t controlId, uint32_t* status);
/* controlId 0: value 2 enables, any other disables; for 0x81 controlId 3 also sets the mode
   (0 or 1). 3 without the component's control. */
PRAVIK_API ExportResult PRAVIK_CLOCK_SetDPMControl(DeviceHandle handle, uint32_t component,
                                                   uint32_t controlId, uint32_t value);
/* The domains only, 1 without a power-state control: controlId 5 of the state info, the
   state's description, cut to textSize - 1 characters (a textSize of 0 returns 1); controlId 6
   of the state status and control, whether the state is active (*active 1 or 0). */
PRAVIK_API ExportResult PRAVIK_CLOCK_GetDPMStateInfo(DeviceHandle handle, uint32_t component,
                                                     uint32_t controlId, uint32_t state, char* text,
                                                     uint32_t textSize);
PRAVIK_API ExportResult PRAVIK_CLOCK_GetDPMStateStatus(DeviceHandle handle, uint32_t component,
                                                       uint32_t controlId, uint32_t state,
                                                       uint8_t* active);
PRAVIK_API ExportResult PRAVIK_CLOCK_SetDPMStateControl(DeviceHandle handle, uint32_t component,
                                                        uint32_t controlId, uint32_t state,
                                                        uint32_t active);

/* The LCLK DPM tables of the GNB DPM control (3 without one). controlId 0 reads them from the
   hardware into the control, 1 writes them to it. */
PRAVIK_API ExportResult PRAVIK_CLOCK_UpdateLCLKDPMTable(DeviceHandle handle, uint32_t controlId);
/* Fields of an LCLK state: 0 valid, 1 LCLK divider id, 2 LCLK (read only), 3 VID, 4 voltage in
   units of 100 uV (read only), 5 and 6 the raising and lowering activity thresholds, 7 the
   scaling period, 8 the CAC credits; setting field 18 forces the state (value not 0) or
   releases it. */
PRAVIK_API ExportResult PRAVIK_CLOCK_GetLCLKDPMStateInfo(DeviceHandle handle, uint32_t state,
                                                         uint32_t field, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_CLOCK_SetLCLKDPMStateInfo(DeviceHandle handle, uint32_t state,
                                                         uint32_t field, uint32_t value);
/* Fields of a PCIe state: 1 LCLK divider id, 3 VID, 7 scaling period, 9 voltage tolerance, 10
   and 11 the down and up hysteresis, 12 the alternative VID, 13 the lane-counter threshold. */
PRAVIK_API ExportResult PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo(DeviceHandle handle,
                                                             uint32_t pcieState, uint32_t field,
                                                             uint32_t* value);
PRAVIK_API ExportResult PRAVIK_CLOCK_SetLCLKDPMPCIEStateInfo(DeviceHandle handle,
                                                             uint32_t pcieState, uint32_t field,
                                                             uint32_t value);
/* Activity-monitor fields: 14 and 15 the up- and down-trend coefficients of the entry, 16 the
   time period and 17 the time unit (entry not used). */
PRAVIK_API ExportResult PRAVIK_CLOCK_GetLCLKDPMAMSetting(DeviceHandle handle, uint32_t entry,
                                                         uint32_t field, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_CLOCK_SetLCLKDPMAMSetting(DeviceHandle handle, uint32_t entry,
                                                         uint32_t field, uint32_t value);
/* The control's settings file, read and written by the control. */
PRAVIK_API ExportResult PRAVIK_CLOCK_LCLKDPMLoadSettingsFromFile(DeviceHandle handle,
                                                                 const char* path);
PRAVIK_API ExportResult PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile(DeviceHandle handle,
                                                               const char* path);

/* The clock control's DPM monitors (1 without one); the arguments reach it unchanged. */
PRAVIK_API ExportResult PRAVIK_DPM_SetDPMMonitorControl(DeviceHandle handle, uint32_t argument1,
                                                        uint32_t argument2);
PRAVIK_API ExportResult PRAVIK_DPM_GetDPMMonitorStatus(DeviceHandle handle, uint32_t argument1,
                                                       uint32_t argument2);
/* Residency information id 0 to 2 and 6 to 10 of the state: 3 without a clock control or when
   it does not report the id, 1 when it fails to read it. */
PRAVIK_API ExportResult PRAVIK_CLOCK_GetDPMResidencyInfo(DeviceHandle handle, uint32_t id,
                                                         double* value, uint32_t state);

#endif /* PRAVIK_FRAME_PRAVIK_DPM_H */
