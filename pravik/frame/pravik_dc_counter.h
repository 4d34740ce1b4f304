/* pravik: display-controller counters (dc_counter_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_DC_COUNTER_H
#define PRAVIK_FRAME_PRAVIK_DC_COUNTER_H

#include "pravik/frame/pravik_types.h"

/* Counters of each display controller and common counters shared by all of them, as the
   device's family defines them. Controllers, counters and common counters are numbered from 0
   to their count minus 1; an index the family refuses returns 1 and writes nothing. States are
   written as 1 (on, supported) and 2 (off); an enable argument is true only when it is 1.
   Names are copied into size bytes, cut and always terminated (size 0 returns 1).
   Results: 0 success; 1 NULL or unknown handle, a refused operation or an error (the common
   counter, urgent-only setting and software-counter exports log its text as an Error line);
   3 the device has no display-controller counters. The refresh, reset and enable exports
   return 0 even when the family reports failure; only an error makes them fail. */
PRAVIK_API ExportResult PRAVIK_DC_GetNoOfControllers(DeviceHandle handle, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_DC_GetNoOfCounters(DeviceHandle handle, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_DC_GetCounterName(DeviceHandle handle, uint32_t counter, char* text,
                                                 uint32_t size);
PRAVIK_API ExportResult PRAVIK_DC_RefreshCounters(DeviceHandle handle, uint32_t controller);
PRAVIK_API ExportResult PRAVIK_DC_ReadCounter(DeviceHandle handle, uint32_t controller,
                                              uint32_t counter, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_DC_ResetCounter(DeviceHandle handle, uint32_t controller);
PRAVIK_API ExportResult PRAVIK_DC_EnableCounter(DeviceHandle handle, uint32_t controller,
                                                uint32_t enable);
PRAVIK_API ExportResult PRAVIK_DC_GetCounterStatus(DeviceHandle handle, uint32_t controller,
                                                   uint32_t* state);
PRAVIK_API ExportResult PRAVIK_DC_GetNoOfCommonCounters(DeviceHandle handle, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_DC_GetCommonCounterName(DeviceHandle handle, uint32_t index,
                                                       char* text, uint32_t size);
PRAVIK_API ExportResult PRAVIK_DC_RefreshCommonCounters(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_DC_ReadCommonCounter(DeviceHandle handle, uint32_t index,
                                                    uint32_t* value);
PRAVIK_API ExportResult PRAVIK_DC_ResetCommonCounter(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_DC_EnableCommonCounter(DeviceHandle handle, uint32_t enable);
PRAVIK_API ExportResult PRAVIK_DC_GetCommonCounterStatus(DeviceHandle handle, uint32_t* state);
PRAVIK_API ExportResult PRAVIK_DC_GetCommonCounterSourceSelSupport(DeviceHandle handle,
                                                                   uint32_t* state);
PRAVIK_API ExportResult PRAVIK_DC_SetCommonCounterSource(DeviceHandle handle, uint32_t source);
PRAVIK_API ExportResult PRAVIK_DC_GetCommonCounterUrgentOnly(DeviceHandle handle,
                                                             uint32_t* state);
PRAVIK_API ExportResult PRAVIK_DC_SetCommonCounterUrgentOnly(DeviceHandle handle, uint32_t on);
PRAVIK_API ExportResult PRAVIK_DC_SetSWCounterStatus(DeviceHandle handle, uint32_t enable);
PRAVIK_API ExportResult PRAVIK_DC_GetSWCounterStatus(DeviceHandle handle, uint32_t* state);

#endif /* PRAVIK_FRAME_PRAVIK_DC_COUNTER_H */
