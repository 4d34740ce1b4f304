/* pravik: the plain names of the older interface (legacy_exports.cpp). Each forwards to the
   export it names here and fails as that export does; those that return a value give 0 (0.0)
   when the export they call fails. */
#ifndef PRAVIK_FRAME_PRAVIK_LEGACY_H
#define PRAVIK_FRAME_PRAVIK_LEGACY_H

#include <stdbool.h>

#include "pravik/frame/pravik_types.h"

/* Legacy voltage flags (only the low 12 bits count), one rail each: 0x20 VDDC, 0x40 MVDDC,
   0x80 MVDDQ, 0x100 VDDCI, 0x200 VDDNB. Any other value, a combination included, returns 1. */
#define PRAVIK_LEGACY_VOLTAGE_VDDC 0x20u
#define PRAVIK_LEGACY_VOLTAGE_MVDDC 0x40u
#define PRAVIK_LEGACY_VOLTAGE_MVDDQ 0x80u
#define PRAVIK_LEGACY_VOLTAGE_VDDCI 0x100u
#define PRAVIK_LEGACY_VOLTAGE_VDDNB 0x200u

/* PRAVIK_GetVersion into a buffer of 32 bytes. */
PRAVIK_API ExportResult GetPravikVersion(char* buffer);
/* 1 when the list holds at least one device, 0 when it is empty (NULL pointers return 1 with
   a line): the opposite sense of PRAVIK_GetReadROMFailedList. */
PRAVIK_API ExportResult GetReadROMFailedList(uint32_t* handles, uint32_t* count);
/* 1 when at least one device's video BIOS image came from a file, else 0 (NULL pointers
   return 1 with a line). */
PRAVIK_API ExportResult GetROMReadFromFile(uint32_t* handles, uint32_t* count);
/* PRAVIK_VCTF_GetVoltage of the flag's rail by the automatic method. */
PRAVIK_API ExportResult GetVoltage(DeviceHandle handle, double* volts, uint32_t legacyFlags);
/* PRAVIK_VCTF_SetVoltage of the flag's rail by the automatic method, then the voltage in
   effect read back into *readBack; 1 when either fails (a failed set reads nothing back). */
PRAVIK_API ExportResult SetVoltage(DeviceHandle handle, double volts, double* readBack,
                                   uint32_t legacyFlags);
/* 1 when the fan is under manual control, 0 otherwise or when it cannot be had; the setter
   takes the same sense (non-zero selects manual control). */
PRAVIK_API uint32_t GetManualFanSpeedControl(DeviceHandle handle);
PRAVIK_API ExportResult SetManualFanSpeedControl(DeviceHandle handle, uint32_t on);
/* The fan speed setting's byte. */
PRAVIK_API uint8_t GetFanSpeed(DeviceHandle handle);
PRAVIK_API uint32_t GetRPMs(DeviceHandle handle);
/* Sources 0 to 3 as given, any other as 0. */
PRAVIK_API double GetCurrent(DeviceHandle handle, uint8_t source);
PRAVIK_API double GetRemoteTemperature(DeviceHandle handle);
/* The PCI device id. */
PRAVIK_API uint32_t GetDeviceID(DeviceHandle handle);
PRAVIK_API uint32_t MMRegRead32(DeviceHandle handle, uint32_t index);
/* PRAVIK_QVX_GetQVXStatus of the block's power state (2 off, 1 active, 0 idle). */
PRAVIK_API ExportResult GetQVXStatus(DeviceHandle handle, uint32_t* status);
/* PRAVIK_WM_QueryWattmodeSupport of query kind 0. */
PRAVIK_API ExportResult WMLIB_QueryWattmodeSupport(DeviceHandle handle);
/* PRAVIK_WM_ForceDPMState with state code 0x80 (DPM state 0). */
PRAVIK_API ExportResult WMLIB_ForceDPMState(DeviceHandle handle, uint32_t value);
PRAVIK_API ExportResult McDisplayAcParams(DeviceHandle handle);
/* Waits on the device the handle names without making it the active device; a handle that
   names no device does nothing. */
PRAVIK_API void MicroSecondDelay(DeviceHandle handle, uint32_t microseconds);
/* Fixed values: they read no argument and touch nothing. */
PRAVIK_API ExportResult SetBoardID(void);
PRAVIK_API ExportResult GetASICType(void);
PRAVIK_API ExportResult WMLIB_GetTable(void);
PRAVIK_API ExportResult SetCGPerfMonitorControl(void);
PRAVIK_API ExportResult GetCGPerfMonitorStatus(void);
PRAVIK_API double GetTSSCurrent(void);

/* Forwarders to the settings, device-information and register exports. */
PRAVIK_API ExportResult SetVerbosity(uint32_t level);
PRAVIK_API ExportResult ConfigurePravik(uint32_t flags);
PRAVIK_API ExportResult GetBoardID(DeviceHandle handle, char* boardId);
PRAVIK_API ExportResult GetDeviceInfo(DeviceHandle handle, uint32_t item, uint32_t* value);
PRAVIK_API ExportResult OverrideBoardID(const char* boardId);
PRAVIK_API ExportResult MMRegWrite32(DeviceHandle handle, uint32_t index, uint32_t value);
PRAVIK_API ExportResult ReadPCIConfigReg32(uint32_t bus, uint32_t device, uint32_t function,
                                           uint16_t reg, uint32_t* value);
PRAVIK_API ExportResult WritePCIConfigReg32(uint32_t bus, uint32_t device, uint32_t function,
                                            uint16_t reg, uint32_t value);
PRAVIK_API ExportResult SetFanSpeed(DeviceHandle handle, uint32_t speed);
/* Forwarders to the display-controller counter exports. */
PRAVIK_API ExportResult DCGetNoOfControllers(DeviceHandle handle, uint32_t* count);
PRAVIK_API ExportResult DCGetNoOfCounters(DeviceHandle handle, uint32_t* count);
PRAVIK_API ExportResult DCGetCounterName(DeviceHandle handle, uint32_t counter, char* text,
                                         uint32_t size);
PRAVIK_API ExportResult DCRefreshCounters(DeviceHandle handle, uint32_t controller);
PRAVIK_API ExportResult DCReadCounter(DeviceHandle handle, uint32_t controller, uint32_t counter,
                                      uint32_t* value);
PRAVIK_API ExportResult DCResetCounter(DeviceHandle handle, uint32_t controller);
PRAVIK_API ExportResult DCEnableCounter(DeviceHandle handle, uint32_t controller, uint32_t enable);
PRAVIK_API ExportResult DCGetCounterStatus(DeviceHandle handle, uint32_t controller,
                                           uint32_t* state);
PRAVIK_API ExportResult DCGetNoOfCommonCounters(DeviceHandle handle, uint32_t* count);
PRAVIK_API ExportResult DCGetCommonCounterName(DeviceHandle handle, uint32_t index, char* text,
                                               uint32_t size);
PRAVIK_API ExportResult DCRefreshCommonCounters(DeviceHandle handle);
PRAVIK_API ExportResult DCReadCommonCounter(DeviceHandle handle, uint32_t index, uint32_t* value);
PRAVIK_API ExportResult DCResetCommonCounter(DeviceHandle handle);
PRAVIK_API ExportResult DCEnableCommonCounter(DeviceHandle handle, uint32_t enable);
PRAVIK_API ExportResult DCGetCommonCounterStatus(DeviceHandle handle, uint32_t* state);
PRAVIK_API ExportResult DCSetSWCounterStatus(DeviceHandle handle, uint32_t enable);
PRAVIK_API ExportResult DCGetSWCounterStatus(DeviceHandle handle, uint32_t* state);
PRAVIK_API ExportResult DCGetCommonCounterSourceSelSupport(DeviceHandle handle, uint32_t* state);
PRAVIK_API ExportResult DCSetCommonCounterSource(DeviceHandle handle, uint32_t source);
PRAVIK_API ExportResult DCSetCommonCounterUrgentOnly(DeviceHandle handle, uint32_t on);
PRAVIK_API ExportResult DCGetCommonCounterUrgentOnly(DeviceHandle handle, uint32_t* state);
/* Forwarders to the clock and DPM-monitor exports. */
PRAVIK_API ExportResult SetClocks(DeviceHandle handle, uint32_t engineClock,
                                  uint32_t* engineClockOut, uint32_t memoryClock,
                                  uint32_t* memoryClockOut, uint32_t flags);
PRAVIK_API ExportResult GetClocks(DeviceHandle handle, uint32_t* engineClock, uint32_t* memoryClock,
                                  uint32_t flags);
PRAVIK_API ExportResult GetDefaultClocks(DeviceHandle handle, uint32_t* engineClock,
                                         uint32_t* memoryClock);
PRAVIK_API ExportResult RealTimeClockInfo(DeviceHandle handle);
PRAVIK_API ExportResult GetRealTimeClockInfo(DeviceHandle handle, uint32_t* firstClock,
                                             uint32_t* secondClock, uint32_t argument);
PRAVIK_API ExportResult GetCGOutputClockDescription(DeviceHandle handle, uint32_t pin,
                                                    uint32_t clock, char* description);
PRAVIK_API ExportResult GetClockCounter(DeviceHandle handle, char* name, uint32_t counterId,
                                        uint32_t* clock);
/* Written "Ouput" in the older interface. */
PRAVIK_API ExportResult SetCGClockOuputPinControl(DeviceHandle handle, uint32_t pin,
                                                  uint32_t clock);
PRAVIK_API ExportResult SetDPMMonitorControl(DeviceHandle handle, uint32_t argument1,
                                             uint32_t argument2);
PRAVIK_API ExportResult GetDPMMonitorStatus(DeviceHandle handle, uint32_t argument1,
                                            uint32_t argument2);
/* Forwarders to the video PLL and Wattmode exports. */
PRAVIK_API ExportResult GetUPLLVCO(DeviceHandle handle, uint32_t* vco);
PRAVIK_API ExportResult UpdateUPLL(DeviceHandle handle, uint32_t updateAsic);
PRAVIK_API ExportResult SetQVXCLK(DeviceHandle handle, uint32_t clock1, uint32_t* clock1Set,
                                  uint32_t clock2, uint32_t* clock2Set, uint32_t flags);
PRAVIK_API ExportResult SetUPLLMaxVCO(DeviceHandle handle, uint32_t maxVco);
PRAVIK_API ExportResult GetUPLLMaxVCO(DeviceHandle handle, uint32_t* maxVco);
PRAVIK_API ExportResult GetQVXCLK(DeviceHandle handle, uint32_t* clock1, uint32_t* clock2);
PRAVIK_API ExportResult SetQVXClockGating(DeviceHandle handle, uint32_t gatingFlags);
PRAVIK_API ExportResult GetQVXClockGating(DeviceHandle handle, uint32_t* gatingFlags);
PRAVIK_API ExportResult GetUPLLSpreadSpectrumStatus(DeviceHandle handle, uint32_t* status);
PRAVIK_API ExportResult SetUPLLSpreadSpectrumStatus(DeviceHandle handle, uint32_t status);
PRAVIK_API ExportResult SetUPLLSpreadSpectrum(DeviceHandle handle, uint32_t modulationKHz,
                                              double depthPercent);
PRAVIK_API ExportResult GetUPLLSpreadSpectrum(DeviceHandle handle, uint32_t* modulationKHz,
                                              double* depthPercent);
PRAVIK_API ExportResult WMLIB_GetVDDCListEntry(DeviceHandle handle, uint32_t index,
                                               uint32_t* value);
PRAVIK_API ExportResult WMLIB_GetVDDCListSize(DeviceHandle handle, uint32_t* size);
PRAVIK_API ExportResult WMLIB_SetWattmodeMode(DeviceHandle handle, uint32_t mode);
PRAVIK_API ExportResult WMLIB_GetWattmodeMode(DeviceHandle handle, uint32_t* mode);
PRAVIK_API ExportResult WMLIB_QueryWattmodeMode(DeviceHandle handle, char* text, uint32_t textSize,
                                                uint32_t mode, uint16_t kind);
PRAVIK_API ExportResult WMLIB_GetWattmodeModeFromName(DeviceHandle handle, uint32_t* mode,
                                                      const char* name);
PRAVIK_API ExportResult WMLIB_DumpWMTableForOverride(DeviceHandle handle);
PRAVIK_API ExportResult WMLIB_DumpWMTableToBinFile(DeviceHandle handle, const char* fileName);
PRAVIK_API ExportResult WMLIB_OverrideWMTable(DeviceHandle handle);
PRAVIK_API ExportResult WMLIB_OverrideWMTableFromBinFile(DeviceHandle handle, const char* fileName);
PRAVIK_API ExportResult WMLIB_GetNumWMModes(DeviceHandle handle, uint32_t* count);
PRAVIK_API ExportResult WMLIB_QueryDPMStatus(DeviceHandle handle, char* report,
                                             uint32_t reportSize);
PRAVIK_API ExportResult WMLIB_SetClock(DeviceHandle handle, uint32_t stateId, uint32_t level);
/* Forwarders to the display, PCIE, VIP, reset and serial-id exports. */
PRAVIK_API ExportResult Display_GetDebugStatus(DeviceHandle handle, uint32_t item, uint32_t* value);
PRAVIK_API ExportResult PCIE_GetDebugStatus(DeviceHandle handle, uint32_t item, uint32_t* value);
PRAVIK_API ExportResult PCIE_SetDebugControl(DeviceHandle handle, uint32_t item, uint32_t value);
PRAVIK_API ExportResult VIP_Init(DeviceHandle handle);
PRAVIK_API ExportResult VIP_RegRead(DeviceHandle handle, uint32_t vipDevice, uint32_t reg,
                                    uint32_t* value);
PRAVIK_API ExportResult VIP_RegWrite(DeviceHandle handle, uint32_t vipDevice, uint32_t reg,
                                     uint32_t value);
PRAVIK_API ExportResult ResetDevice(DeviceHandle handle, uint32_t branch, uint32_t blockMask);
PRAVIK_API ExportResult ResetGetControlBranchCount(DeviceHandle handle, uint32_t branch,
                                                   uint32_t* count);
PRAVIK_API ExportResult ResetGetControlBranchName(DeviceHandle handle, uint32_t branch,
                                                  uint32_t block, char* name);
PRAVIK_API ExportResult ResetGetStatusCount(DeviceHandle handle, uint32_t branch, uint32_t* count);
PRAVIK_API ExportResult ResetGetStatus(DeviceHandle handle, uint32_t branch, uint32_t index,
                                       char* name, uint32_t* value);
PRAVIK_API ExportResult SIDGetNoOfFields(DeviceHandle handle, uint32_t* count);
PRAVIK_API ExportResult SIDGetFieldName(DeviceHandle handle, uint32_t field, char* text,
                                        uint32_t size);
PRAVIK_API ExportResult SIDGetFieldValue(DeviceHandle handle, uint32_t field, char* text,
                                         uint32_t size);
PRAVIK_API ExportResult SIDGetSerialIdDataSizeInBytes(DeviceHandle handle, uint32_t* size);
PRAVIK_API ExportResult SIDGetSerialIDData(DeviceHandle handle, uint32_t index, uint8_t* value);
/* Forwarders to the ROM storage, efuse and hardware-identity exports. */
PRAVIK_API ExportResult RomSelect(DeviceHandle handle, uint32_t selector, uint32_t index);
PRAVIK_API ExportResult RomGetInfoStr(DeviceHandle handle, uint32_t item, char* text);
PRAVIK_API ExportResult RomGetInfoVal(DeviceHandle handle, uint32_t item, uint32_t* value);
PRAVIK_API ExportResult RomRead(DeviceHandle handle, uint32_t offset, uint32_t* length,
                                uint8_t* buffer);
PRAVIK_API ExportResult RomErase(DeviceHandle handle, uint32_t offset, uint32_t* length);
PRAVIK_API ExportResult RomWrite(DeviceHandle handle, uint32_t offset, uint32_t* length,
                                 const uint8_t* buffer);
PRAVIK_API ExportResult RomMiscFunc(DeviceHandle handle, uint32_t function, uint32_t argument);
PRAVIK_API ExportResult ReadEfuseByFile(DeviceHandle handle, const char* path,
                                        bool stopAtFirstMismatch);
PRAVIK_API ExportResult ReadEfuseByIndexFile(DeviceHandle handle, const char* path,
                                             bool stopAtFirstMismatch, bool secondFlag);
PRAVIK_API ExportResult ReadEfuseByIndex(DeviceHandle handle, uint32_t firstBit, uint32_t lastBit,
                                         uint32_t* value);
PRAVIK_API ExportResult GetBiosPN(DeviceHandle handle, char* text, uint32_t size);
PRAVIK_API ExportResult GetROMInfo(DeviceHandle handle, uint8_t* buffer, uint32_t count,
                                   uint16_t* vendorId, uint16_t* deviceId);
PRAVIK_API ExportResult GetShaderConfig(DeviceHandle handle, char* text, uint32_t size);
PRAVIK_API ExportResult GetSIMDConfig(DeviceHandle handle, char* text, uint32_t size);
PRAVIK_API ExportResult GetLeakageID(DeviceHandle handle, uint32_t* leakageId,
                                     float* leakageCurrent);
/* Forwarders to the memory-controller exports (the tuning fields may be NULL, as there). */
PRAVIK_API ExportResult McGetChannel(DeviceHandle handle, char* text);
PRAVIK_API ExportResult McSetChannel(DeviceHandle handle, const char* text);
PRAVIK_API ExportResult McGetAdj(DeviceHandle handle, uint32_t* adj0, uint32_t* adj1,
                                 uint32_t* adj2, uint32_t* adj3);
PRAVIK_API ExportResult McSetAdj(DeviceHandle handle, uint32_t* adj0, uint32_t* adj1,
                                 uint32_t* adj2, uint32_t* adj3);
PRAVIK_API ExportResult McGetWdly(DeviceHandle handle, uint32_t* wdly0, uint32_t* wdly1,
                                  uint32_t* wdly2, uint32_t* wdly3, uint32_t* wdly4,
                                  uint32_t* wdly5, uint32_t* wdly6);
PRAVIK_API ExportResult McSetWdly(DeviceHandle handle, uint32_t* wdly0, uint32_t* wdly1,
                                  uint32_t* wdly2, uint32_t* wdly3, uint32_t* wdly4,
                                  uint32_t* wdly5, uint32_t* wdly6);
PRAVIK_API ExportResult McGetTRxoffset(DeviceHandle handle, uint32_t* txOffset, uint32_t* rxOffset,
                                       uint32_t* offset2);
PRAVIK_API ExportResult McSetTRxoffset(DeviceHandle handle, uint32_t* txOffset, uint32_t* rxOffset,
                                       uint32_t* offset2);
PRAVIK_API ExportResult McGetAutocal(DeviceHandle handle, uint32_t* autocal0, uint32_t* autocal1,
                                     uint32_t* autocal2, uint32_t* enable, uint32_t* extra);
PRAVIK_API ExportResult McSetAutocal(DeviceHandle handle, uint32_t autocal0, uint32_t autocal1,
                                     uint32_t autocal2, uint32_t* enable, uint32_t* extra);
PRAVIK_API ExportResult McGetRcvdc(DeviceHandle handle, uint32_t* rcvdc0, uint32_t* rcvdc1);
PRAVIK_API ExportResult McSetRcvdc(DeviceHandle handle, uint32_t* rcvdc0, uint32_t* rcvdc1);
PRAVIK_API ExportResult McGetDrvdc(DeviceHandle handle, uint32_t* drvdc0, uint32_t* drvdc1,
                                   uint32_t* drvdc2, uint32_t* drvdc3, uint32_t* drvdc4);
PRAVIK_API ExportResult McSetDrvdc(DeviceHandle handle, uint32_t* drvdc0, uint32_t* drvdc1,
                                   uint32_t* drvdc2, uint32_t* drvdc3, uint32_t* drvdc4);
PRAVIK_API ExportResult McGetDrv(DeviceHandle handle, uint32_t* drv0, uint32_t* drv1,
                                 uint32_t* drv2, uint32_t* drv3, uint32_t* drv4);
PRAVIK_API ExportResult McSetDrv(DeviceHandle handle, uint32_t* drv0, uint32_t* drv1,
                                 uint32_t* drv2, uint32_t* drv3, uint32_t* drv4);
PRAVIK_API ExportResult McGetStr(DeviceHandle handle, uint32_t* str0, uint32_t* str1,
                                 uint32_t* str2, uint32_t* str3, uint32_t* str4);
PRAVIK_API ExportResult McSetStr(DeviceHandle handle, uint32_t* str0, uint32_t* str1,
                                 uint32_t* str2, uint32_t* str3, uint32_t* str4);
PRAVIK_API ExportResult McGetTerm(DeviceHandle handle, uint32_t* dataTerm, uint32_t* strobeTerm);
PRAVIK_API ExportResult McSetTerm(DeviceHandle handle, uint32_t* dataTerm, uint32_t* strobeTerm);
PRAVIK_API ExportResult McDecodeDrv(DeviceHandle handle, uint32_t code, uint32_t* first,
                                    uint32_t* second);
PRAVIK_API ExportResult McDecodeTerm(DeviceHandle handle, uint32_t code, uint32_t* first,
                                     uint32_t* second);
PRAVIK_API ExportResult McReadReg(DeviceHandle handle, uint32_t offset, uint32_t* value);
PRAVIK_API ExportResult McWriteReg(DeviceHandle handle, uint32_t offset, uint32_t value);
PRAVIK_API ExportResult McRegOffToName(DeviceHandle handle, uint32_t offset, uint32_t instance,
                                       uint32_t flag, char* name);
PRAVIK_API ExportResult McRegNameToOff(DeviceHandle handle, const char* name, uint32_t* offset);
PRAVIK_API ExportResult McGetRegList(DeviceHandle handle, uint32_t* offsets, uint32_t* instances,
                                     uint32_t includeAll, uint32_t* count);
PRAVIK_API ExportResult McReadRegList(DeviceHandle handle, const uint32_t* offsets,
                                      const uint32_t* instances, uint32_t flag, uint32_t* values,
                                      uint32_t* count);
PRAVIK_API ExportResult McWriteRegList(DeviceHandle handle, const uint32_t* offsets,
                                       const uint32_t* instances, const uint32_t* values,
                                       uint32_t* count);
PRAVIK_API ExportResult McReadRegGroup(DeviceHandle handle, uint32_t offset, uint32_t* offsets,
                                       uint32_t* instances, uint32_t includeAll, uint32_t* values,
                                       uint32_t* count);
PRAVIK_API ExportResult McWriteRegGroup(DeviceHandle handle, uint32_t offset, uint32_t value,
                                        uint32_t* offsets, uint32_t* instances, uint32_t includeAll,
                                        uint32_t* count);
PRAVIK_API ExportResult McRegOffToGroupName(DeviceHandle handle, uint32_t offset, int32_t flag,
                                            char* name);
PRAVIK_API ExportResult McRegGroupNameToOff(DeviceHandle handle, const char* name, uint32_t* offset,
                                            uint32_t flag);
PRAVIK_API ExportResult McGetConfig(DeviceHandle handle, uint32_t item, uint32_t* value);
PRAVIK_API ExportResult McSetConfig(DeviceHandle handle, uint32_t item, uint32_t value);
PRAVIK_API ExportResult McSyncMclkYclk(DeviceHandle handle);
PRAVIK_API ExportResult McResetAsicDll(DeviceHandle handle);
PRAVIK_API ExportResult McHelp(DeviceHandle handle, uint32_t extended);
PRAVIK_API ExportResult McDisplaySettings(DeviceHandle handle);
PRAVIK_API ExportResult McSetVref(DeviceHandle handle, uint32_t mode, uint32_t* dqPercent,
                                  int32_t* dqOffset, uint32_t* qsPercent, int32_t* qsOffset);
PRAVIK_API ExportResult McGddr5Functions(DeviceHandle handle, uint32_t function, uint32_t* value,
                                         char* text);
PRAVIK_API ExportResult McMiscFunctions(DeviceHandle handle, uint32_t function, uint32_t* value,
                                        uint32_t* extra);

#endif /* PRAVIK_FRAME_PRAVIK_LEGACY_H */
