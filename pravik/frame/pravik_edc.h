/* pravik: a device's memory error detection (EDC): the memory-training diagnostics (training
   time, channels, quality checks, training counts, error injection, outlier reports) and the
   EDC and traffic counters of the memory-controller tiles (edc_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_EDC_H
#define PRAVIK_FRAME_PRAVIK_EDC_H

#include "pravik/frame/pravik_types.h"

/* Every export goes to the device's EDC control and returns 3 when the device has none. A
   channel, sub-channel (s is half s mod 2 of channel s / 2), tile, counter or field the control
   refuses, or an operation the family lacks, leaves the control's message on the Error stream
   and returns 1, with nothing written. Names are cut to size - 1 characters, zero-filled and
   terminated; a size of 0 returns 1. */

/* Training. MaxTrainigTimeReset resets only for reset 1 (another value returns 0 and changes
   nothing); it and GetMaxTrainigTime return 3 when the control fails (a family without a
   maximum training time leaves *maximum as passed). GetSubChannels gives
   twice the channel count. */
PRAVIK_API ExportResult PRAVIK_MC_MaxTrainigTimeReset(DeviceHandle handle, uint32_t reset);
PRAVIK_API ExportResult PRAVIK_MC_GetMaxTrainigTime(DeviceHandle handle, uint32_t* maximum,
                                                    uint32_t* unit);
PRAVIK_API ExportResult PRAVIK_MC_GetChannels(DeviceHandle handle, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_MC_GetChannelName(DeviceHandle handle, uint32_t channel, char* text,
                                                 uint32_t size);
PRAVIK_API ExportResult PRAVIK_MC_GetSubChannels(DeviceHandle handle, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_MC_GetSubChannelName(DeviceHandle handle, uint32_t subChannel,
                                                    char* text, uint32_t size);

/* Quality checks and training counts by kind: quality-check control kind 1 the check size, 2
   the check control (kind first, then the channel); training count kind 1 trainings, 2
   retrainings; quality-check counter kind 1 failures, 2 data, 3 EDC and 4 DBI failure bits (the
   channel or sub-channel first, then the kind). Another kind returns 1 without reaching the
   control. The set and reset exports return 0 whatever the control answers. */
PRAVIK_API ExportResult PRAVIK_MC_SetQualityCheckControl(DeviceHandle handle, uint32_t kind,
                                                         uint32_t channel, uint32_t value);
PRAVIK_API ExportResult PRAVIK_MC_GetQualityCheckControl(DeviceHandle handle, uint32_t kind,
                                                         uint32_t channel, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_MC_GetTrainingCount(DeviceHandle handle, uint32_t channel,
                                                   uint32_t kind, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_MC_ResetTrainingCount(DeviceHandle handle, uint32_t channel,
                                                     uint32_t kind);
PRAVIK_API ExportResult PRAVIK_MC_GetQualityCheckCounter(DeviceHandle handle, uint32_t subChannel,
                                                         uint32_t kind, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_MC_ResetQualityCheckCounter(DeviceHandle handle, uint32_t subChannel,
                                                           uint32_t kind);

/* EDC error injection (the second parameter reaches nothing) and the outlier reports of the
   training results: one per id, started with its report file and detail flag, reported, and
   all ended. These return 1 when the control fails. */
PRAVIK_API ExportResult PRAVIK_MC_SetEDCReadErrorInjection(DeviceHandle handle, uint32_t unused,
                                                           uint32_t setting, uint32_t enable);
PRAVIK_API ExportResult PRAVIK_MC_GetEDCReadErrorInjection(DeviceHandle handle, uint32_t unused,
                                                           uint32_t* setting, uint32_t* enable);
PRAVIK_API ExportResult PRAVIK_MC_SetEDCWriteErrorInjection(DeviceHandle handle, uint32_t unused,
                                                            uint32_t setting, uint32_t enable);
PRAVIK_API ExportResult PRAVIK_MC_GetEDCWriteErrorInjection(DeviceHandle handle, uint32_t unused,
                                                            uint32_t* setting, uint32_t* enable);
PRAVIK_API ExportResult PRAVIK_MC_OutlierInit(DeviceHandle handle, uint32_t id,
                                              const char* fileName, uint32_t detail);
PRAVIK_API ExportResult PRAVIK_MC_OutlierDumpInfo(DeviceHandle handle, uint32_t id);
PRAVIK_API ExportResult PRAVIK_MC_OutlierEnd(DeviceHandle handle);

/* EDC counters: tiles, counters per tile, error-rate fields per tile and selectable events.
   Property bits are bits 0 to 2 of the control's; an event id is 0 to 7, 8 for anything else.
   SetEventID, GetEventID and ResetCounters return 0 whatever the control answers;
   LatchCounters returns 3 when it fails. */
PRAVIK_API ExportResult PRAVIK_EDC_GetMCTiles(DeviceHandle handle, uint32_t* tiles);
PRAVIK_API ExportResult PRAVIK_EDC_GetNoOfCounters(DeviceHandle handle, uint32_t* counters,
                                                   uint32_t* errorRateFields, uint32_t* events);
PRAVIK_API ExportResult PRAVIK_EDC_GetMCTileName(DeviceHandle handle, uint32_t tile, char* text,
                                                 uint32_t size);
PRAVIK_API ExportResult PRAVIK_EDC_GetCounterProperty(DeviceHandle handle, uint32_t tile,
                                                      uint32_t counter, uint32_t* properties);
PRAVIK_API ExportResult PRAVIK_EDC_GetCounterName(DeviceHandle handle, uint32_t tile,
                                                  uint32_t counter, char* text, uint32_t size);
PRAVIK_API ExportResult PRAVIK_EDC_GetCounterEventName(DeviceHandle handle, uint32_t tile,
                                                       uint32_t counter, char* text, uint32_t size);
PRAVIK_API ExportResult PRAVIK_EDC_GetErrorRateFieldName(DeviceHandle handle, uint32_t tile,
                                                         uint32_t field, char* text, uint32_t size);
PRAVIK_API ExportResult PRAVIK_EDC_SetEventID(DeviceHandle handle, uint32_t tile, uint32_t counter,
                                              uint32_t event);
PRAVIK_API ExportResult PRAVIK_EDC_GetEventID(DeviceHandle handle, uint32_t tile, uint32_t counter,
                                              uint32_t* event);
PRAVIK_API ExportResult PRAVIK_EDC_ResetCounters(DeviceHandle handle, uint32_t tile);
PRAVIK_API ExportResult PRAVIK_EDC_LatchCounters(DeviceHandle handle, uint32_t tile);
PRAVIK_API ExportResult PRAVIK_EDC_ReadCounter(DeviceHandle handle, uint32_t tile, uint32_t counter,
                                               uint64_t* value);
PRAVIK_API ExportResult PRAVIK_EDC_ReadErrorRateField(DeviceHandle handle, uint32_t tile,
                                                      uint32_t field, double* value);
PRAVIK_API ExportResult PRAVIK_EDC_HasEDCHardwareCountBug(DeviceHandle handle, uint32_t* flag);

#endif /* PRAVIK_FRAME_PRAVIK_EDC_H */
