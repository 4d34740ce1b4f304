/* pravik: the system management controller (SMC) of a device: its CAC and DPM monitors and
   histories, messages, DPM switching, PPM status, TDP limits, CAC and loadtrim, and its
   microcode version (smc_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_SMC_H
#define PRAVIK_FRAME_PRAVIK_SMC_H

#include "pravik/frame/pravik_types.h"

/* Every export returns 3 when the device has no SMC control, 1 when the control refuses.
   enable is on only as 1. Monitor flags: bits 1 to 17 reach the control, the others are
   cleared. */
PRAVIK_API ExportResult PRAVIK_SMC_EnableCACMonitor(DeviceHandle handle, uint32_t enable,
                                                    uint32_t flags);
PRAVIK_API ExportResult PRAVIK_SMC_EnableDPMMonitor(DeviceHandle handle, uint32_t enable);
PRAVIK_API ExportResult PRAVIK_SMC_GetCACMonitorLog(DeviceHandle handle, const char* fileName,
                                                    uint32_t flags);
PRAVIK_API ExportResult PRAVIK_SMC_GetDPMMonitorLog(DeviceHandle handle, const char* fileName);
/* *overflow 1 when the SMC's history ring advanced further than it holds since the last
   update, else 0. */
PRAVIK_API ExportResult PRAVIK_SMC_UpdateDPMCACHistory(DeviceHandle handle, uint32_t* overflow,
                                                       uint32_t flags);
PRAVIK_API ExportResult PRAVIK_SMC_GetCACHistoryNumEntries(DeviceHandle handle, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_SMC_GetDPMHistoryNumEntries(DeviceHandle handle, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_SMC_GetCACVDDCPowerConsumption(DeviceHandle handle, float* power);
/* With both argument and response, the word at argument goes with the message and the SMC's
   answer comes back at response; with either NULL the message goes alone and neither is
   touched. */
PRAVIK_API ExportResult PRAVIK_SMC_SendMsg(DeviceHandle handle, uint32_t message,
                                           uint32_t* argument, uint32_t* response);
/* unit 2 to 6 reaches the control as it is, any other as 1 (the families take 3 seconds,
   4 milliseconds, 5 microseconds). */
PRAVIK_API ExportResult PRAVIK_SMC_ProgramSwitchingDelay(DeviceHandle handle, uint32_t delay,
                                                         uint32_t unit);
PRAVIK_API ExportResult PRAVIK_SMC_ProgramSwitchingRange(DeviceHandle handle, uint32_t low,
                                                         uint32_t high);
/* *enabled 1 or 0; 0 whenever the control exists. */
PRAVIK_API ExportResult PRAVIK_SMC_IsCACSMCEnabled(DeviceHandle handle, uint8_t* enabled);
/* 0 when the PPM status is available, 1 when not. */
PRAVIK_API ExportResult PRAVIK_SMC_IsPPMStatusAvailable(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_SMC_GetPPMStatus(DeviceHandle handle, uint32_t* status);
PRAVIK_API ExportResult PRAVIK_SMC_GetTdpLimit(DeviceHandle handle, uint32_t* limit);
PRAVIK_API ExportResult PRAVIK_SMC_SetTdpLimit(DeviceHandle handle, uint32_t limit);
PRAVIK_API ExportResult PRAVIK_SMC_GetNearTdpLimit(DeviceHandle handle, uint32_t* limit);
PRAVIK_API ExportResult PRAVIK_SMC_SetNearTdpLimit(DeviceHandle handle, uint32_t limit);
/* CAC first; loadtrim only after CAC succeeded; 0 when both did. */
PRAVIK_API ExportResult PRAVIK_SMC_SaveAndDisableCACAndLoadtrim(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_SMC_RestoreCACAndLoadtrim(DeviceHandle handle);
/* The version as "<first half in hexadecimal>.<second half in four hexadecimal digits>"
   (upper case, "1.002A"), cut to textSize - 1 characters and terminated; a textSize of 0
   returns 1. */
PRAVIK_API ExportResult PRAVIK_SMC_GetUcodeVersion(DeviceHandle handle, char* text,
                                                   uint32_t textSize);

#endif /* PRAVIK_FRAME_PRAVIK_SMC_H */
