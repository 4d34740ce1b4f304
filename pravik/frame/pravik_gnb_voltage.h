/* pravik: the north-bridge (GNB) voltage of APU devices: the on-chip clients' voltage
   requests, the table of GNB voltage levels, the CNB voltage and voltage ids
   (gnb_voltage_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_GNB_VOLTAGE_H
#define PRAVIK_FRAME_PRAVIK_GNB_VOLTAGE_H

#include "pravik/frame/pravik_types.h"

/* Every export goes to the device's hardware voltage control: 3 without one (or, where stated,
   when it lacks the feature), 1 when the control refuses; only the APU families' controls
   serve these. Voltages are volts; a voltage to set must be a number from 0 to 65.535. */

/* 0 when the control serves the VDDNB rail, 1 when not. */
PRAVIK_API ExportResult PRAVIK_VCTF_QueryGNBVoltageSupport(DeviceHandle handle);
/* client 0 to 9 (another is refused with 1). *flags: bit 0 the request's first (forced) flag,
   bit 1 its second. */
PRAVIK_API ExportResult PRAVIK_VCTF_GetGNBVoltageRequest(DeviceHandle handle, uint32_t client,
                                                         double* volts, uint32_t* vid,
                                                         uint32_t* flags);
/* client 0 to 3 (another is refused with 1); flags as above, other bits ignored. */
PRAVIK_API ExportResult PRAVIK_VCTF_SetGNBVoltageRequest(DeviceHandle handle, uint32_t client,
                                                         uint32_t vid, uint32_t flags);
/* The level exports need a control with 2-bit VIDs: 3 otherwise. */
PRAVIK_API ExportResult PRAVIK_VCTF_GetGNBVoltageLevel(DeviceHandle handle, uint32_t level,
                                                       double* volts);
PRAVIK_API ExportResult PRAVIK_VCTF_SetGNBVoltageLevel(DeviceHandle handle, uint32_t level,
                                                       double volts);
PRAVIK_API ExportResult PRAVIK_VCTF_ApplyGNBVoltageLevel(DeviceHandle handle, uint32_t level);
/* 0 when the control has 2-bit VIDs, 3 when not. */
PRAVIK_API ExportResult PRAVIK_VCTF_GNBVoltage2BitVIDSupported(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_VCTF_GetCNBVoltage(DeviceHandle handle, double* volts);
PRAVIK_API ExportResult PRAVIK_VCTF_SetCNBVoltage(DeviceHandle handle, double volts);
/* 3 when the control gives no largest id. */
PRAVIK_API ExportResult PRAVIK_VCTF_GetGNBVoltageIDMax(DeviceHandle handle, uint32_t* maxId);
PRAVIK_API ExportResult PRAVIK_VCTF_GetGNBVoltageFromID(DeviceHandle handle, uint32_t vid,
                                                        double* volts);

#endif /* PRAVIK_FRAME_PRAVIK_GNB_VOLTAGE_H */
