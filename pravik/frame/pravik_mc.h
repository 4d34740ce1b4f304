/* pravik: the memory-controller tools of a device: channel configuration, PHY tuning fields,
   memory-controller registers, register lists and groups, configuration items, the numbered
   functions, ECC and the memory PLL's spread spectrum (mc_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_MC_H
#define PRAVIK_FRAME_PRAVIK_MC_H

#include "pravik/frame/pravik_types.h"

/* Every export goes to the device's memory-controller control and returns 0 when its operation
   succeeds, 1 when it fails or the device has no such control; what the fields, items and
   functions mean is the device family's.

   Tuning fields (Adj, Wdly, TRxoffset, Autocal, Rcvdc, Drvdc, Drv, Str, Term, VrefInt, Vref):
   a NULL field is left out by the control, so these pointers may be NULL; the others are
   written back only when the operation succeeds. Signed offsets travel as two's complement. */
PRAVIK_API ExportResult PRAVIK_MC_GetAdj(DeviceHandle handle, uint32_t* adj0, uint32_t* adj1,
                                         uint32_t* adj2, uint32_t* adj3);
PRAVIK_API ExportResult PRAVIK_MC_SetAdj(DeviceHandle handle, uint32_t* adj0, uint32_t* adj1,
                                         uint32_t* adj2, uint32_t* adj3);
PRAVIK_API ExportResult PRAVIK_MC_GetWdly(DeviceHandle handle, uint32_t* wdly0, uint32_t* wdly1,
                                          uint32_t* wdly2, uint32_t* wdly3, uint32_t* wdly4,
                                          uint32_t* wdly5, uint32_t* wdly6);
PRAVIK_API ExportResult PRAVIK_MC_SetWdly(DeviceHandle handle, uint32_t* wdly0, uint32_t* wdly1,
                                          uint32_t* wdly2, uint32_t* wdly3, uint32_t* wdly4,
                                          uint32_t* wdly5, uint32_t* wdly6);
PRAVIK_API ExportResult PRAVIK_MC_GetTRxoffset(DeviceHandle handle, uint32_t* txOffset,
                                               uint32_t* rxOffset, uint32_t* offset2);
PRAVIK_API ExportResult PRAVIK_MC_SetTRxoffset(DeviceHandle handle, uint32_t* txOffset,
                                               uint32_t* rxOffset, uint32_t* offset2);
PRAVIK_API ExportResult PRAVIK_MC_GetAutocal(DeviceHandle handle, uint32_t* autocal0,
                                             uint32_t* autocal1, uint32_t* autocal2,
                                             uint32_t* enable, uint32_t* extra);
PRAVIK_API ExportResult PRAVIK_MC_SetAutocal(DeviceHandle handle, uint32_t autocal0,
                                             uint32_t autocal1, uint32_t autocal2, uint32_t* enable,
                                             uint32_t* extra);
PRAVIK_API ExportResult PRAVIK_MC_GetRcvdc(DeviceHandle handle, uint32_t* rcvdc0, uint32_t* rcvdc1);
PRAVIK_API ExportResult PRAVIK_MC_SetRcvdc(DeviceHandle handle, uint32_t* rcvdc0, uint32_t* rcvdc1);
PRAVIK_API ExportResult PRAVIK_MC_GetDrvdc(DeviceHandle handle, uint32_t* drvdc0, uint32_t* drvdc1,
                                           uint32_t* drvdc2, uint32_t* drvdc3, uint32_t* drvdc4);
PRAVIK_API ExportResult PRAVIK_MC_SetDrvdc(DeviceHandle handle, uint32_t* drvdc0, uint32_t* drvdc1,
                                           uint32_t* drvdc2, uint32_t* drvdc3, uint32_t* drvdc4);
PRAVIK_API ExportResult PRAVIK_MC_GetDrv(DeviceHandle handle, uint32_t* drv0, uint32_t* drv1,
                                         uint32_t* drv2, uint32_t* drv3, uint32_t* drv4);
PRAVIK_API ExportResult PRAVIK_MC_SetDrv(DeviceHandle handle, uint32_t* drv0, uint32_t* drv1,
                                         uint32_t* drv2, uint32_t* drv3, uint32_t* drv4);
PRAVIK_API ExportResult PRAVIK_MC_GetStr(DeviceHandle handle, uint32_t* str0, uint32_t* str1,
                                         uint32_t* str2, uint32_t* str3, uint32_t* str4);
PRAVIK_API ExportResult PRAVIK_MC_SetStr(DeviceHandle handle, uint32_t* str0, uint32_t* str1,
                                         uint32_t* str2, uint32_t* str3, uint32_t* str4);
PRAVIK_API ExportResult PRAVIK_MC_GetTerm(DeviceHandle handle, uint32_t* dataTerm,
                                          uint32_t* strobeTerm);
PRAVIK_API ExportResult PRAVIK_MC_SetTerm(DeviceHandle handle, uint32_t* dataTerm,
                                          uint32_t* strobeTerm);
PRAVIK_API ExportResult PRAVIK_MC_GetVrefInt(DeviceHandle handle, uint32_t* dqPercent,
                                             uint32_t* dqOffset, uint32_t* qsPercent,
                                             uint32_t* qsOffset);
PRAVIK_API ExportResult PRAVIK_MC_SetVref(DeviceHandle handle, uint32_t mode, uint32_t* dqPercent,
                                          int32_t* dqOffset, uint32_t* qsPercent,
                                          int32_t* qsOffset);

/* Texts: the channel configuration (two characters a channel), register and group names. A
   text the control gives is cut to PRAVIK_MC_TEXT_SIZE bytes with its terminator, and the
   caller's buffer must have room for what is written. */
#define PRAVIK_MC_TEXT_SIZE 256u
PRAVIK_API ExportResult PRAVIK_MC_GetChannel(DeviceHandle handle, char* text);
PRAVIK_API ExportResult PRAVIK_MC_SetChannel(DeviceHandle handle, const char* text);
PRAVIK_API ExportResult PRAVIK_MC_DecodeDrv(DeviceHandle handle, uint32_t code, uint32_t* first,
                                            uint32_t* second);
PRAVIK_API ExportResult PRAVIK_MC_DecodeTerm(DeviceHandle handle, uint32_t code, uint32_t* first,
                                             uint32_t* second);

/* Registers by offset and name. The lists and groups fill the caller's arrays, which have room
   for *count entries; *count comes back as the entries handled, also when the export returns 1
   (the list then stopped at a register the table does not have). */
PRAVIK_API ExportResult PRAVIK_MC_ReadReg(DeviceHandle handle, uint32_t offset, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_MC_WriteReg(DeviceHandle handle, uint32_t offset, uint32_t value);
PRAVIK_API ExportResult PRAVIK_MC_RegOffToName(DeviceHandle handle, uint32_t offset,
                                               uint32_t instance, uint32_t flag, char* name);
PRAVIK_API ExportResult PRAVIK_MC_RegNameToOff(DeviceHandle handle, const char* name,
                                               uint32_t* offset);
PRAVIK_API ExportResult PRAVIK_MC_GetRegList(DeviceHandle handle, uint32_t* offsets,
                                             uint32_t* instances, uint32_t includeAll,
                                             uint32_t* count);
PRAVIK_API ExportResult PRAVIK_MC_ReadRegList(DeviceHandle handle, const uint32_t* offsets,
                                              const uint32_t* instances, uint32_t flag,
                                              uint32_t* values, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_MC_WriteRegList(DeviceHandle handle, const uint32_t* offsets,
                                               const uint32_t* instances, const uint32_t* values,
                                               uint32_t* count);
PRAVIK_API ExportResult PRAVIK_MC_ReadRegGroup(DeviceHandle handle, uint32_t offset,
                                               uint32_t* offsets, uint32_t* instances,
                                               uint32_t includeAll, uint32_t* values,
                                               uint32_t* count);
PRAVIK_API ExportResult PRAVIK_MC_WriteRegGroup(DeviceHandle handle, uint32_t offset,
                                                uint32_t value, uint32_t* offsets,
                                                uint32_t* instances, uint32_t includeAll,
                                                uint32_t* count);
PRAVIK_API ExportResult PRAVIK_MC_RegOffToGroupName(DeviceHandle handle, uint32_t offset,
                                                    int32_t flag, char* name);
PRAVIK_API ExportResult PRAVIK_MC_RegGroupNameToOff(DeviceHandle handle, const char* name,
                                                    uint32_t* offset, uint32_t flag);

/* Configuration items 1 to 21, GDDR5 functions 1 to 31 and miscellaneous functions 1 to 20;
   another number returns 1 without reaching the control. The functions' two arguments are the
   family's (GDDR5 function 17 writes the microcode version, 32 bytes, into text); a NULL one
   reaches the control as NULL, value comes back only when the function succeeds. */
PRAVIK_API ExportResult PRAVIK_MC_GetConfig(DeviceHandle handle, uint32_t item, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_MC_SetConfig(DeviceHandle handle, uint32_t item, uint32_t value);
PRAVIK_API ExportResult PRAVIK_MC_Gddr5Functions(DeviceHandle handle, uint32_t function,
                                                 uint32_t* value, char* text);
PRAVIK_API ExportResult PRAVIK_MC_MiscFunctions(DeviceHandle handle, uint32_t function,
                                                uint32_t* value, uint32_t* extra);

/* Operations and printouts (the help, settings and AC parameters go to standard output). */
PRAVIK_API ExportResult PRAVIK_MC_SyncMclkYclk(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_MC_ResetAsicDll(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_MC_Help(DeviceHandle handle, uint32_t extended);
PRAVIK_API ExportResult PRAVIK_MC_DisplaySettings(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_MC_DisplayAcParams(DeviceHandle handle, uint32_t value);

/* ECC and the DMA copy in video memory return 3 when the operation fails (1 without the
   control). */
PRAVIK_API ExportResult PRAVIK_MC_GetGECC(DeviceHandle handle, uint32_t* state);
PRAVIK_API ExportResult PRAVIK_MC_SetGECC(DeviceHandle handle, uint32_t state);
PRAVIK_API ExportResult PRAVIK_MC_MemoryCopyDMA(DeviceHandle handle, uint32_t source,
                                                uint32_t chunkSize, uint32_t destination,
                                                uint32_t byteCount);

/* The memory PLL's spread spectrum. The status is 1 on, 2 off, and 4 when it cannot be read,
   which GetMCLKPLLSpreadSpectrumStatus reports with result 0; SetMCLKPLLSpreadSpectrumStatus
   takes 1 or 2 (another status returns 1). */
PRAVIK_API ExportResult PRAVIK_MC_GetMCLKPLLSpreadSpectrumStatus(DeviceHandle handle,
                                                                 uint32_t* status);
PRAVIK_API ExportResult PRAVIK_MC_SetMCLKPLLSpreadSpectrumStatus(DeviceHandle handle,
                                                                 uint32_t status);
PRAVIK_API ExportResult PRAVIK_MC_SetMCLKPLLSpreadSpectrum(DeviceHandle handle, uint32_t first,
                                                           double second);
PRAVIK_API ExportResult PRAVIK_MC_GetMCLKPLLSpreadSpectrum(DeviceHandle handle, uint32_t* first,
                                                           double* second);

#endif /* PRAVIK_FRAME_PRAVIK_MC_H */
