/* pravik: process-wide queries of the tool root and its environment (system_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_SYSTEM_H
#define PRAVIK_FRAME_PRAVIK_SYSTEM_H

#include "pravik/frame/pravik_types.h"

/* 1 for a bus end above 256. */
PRAVIK_API ExportResult PRAVIK_SetPCIBusEnd(uint32_t busEnd);
/* The two lists write their devices and *count; 1 (with *count 0) when the list is empty. */
PRAVIK_API ExportResult PRAVIK_GetReadROMFailedList(uint32_t* handles, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_GetULPSEnabledList(uint32_t* indices, uint32_t* count);
/* 1 for a location outside bus 0 to 255, device 0 to 31, function 0 to 7. */
PRAVIK_API ExportResult PRAVIK_EnableULPS(uint32_t bus, uint32_t device, uint32_t function,
                                          uint32_t value);
/* kind 1 processor, 2 motherboard, 3 operating system, 4 display mode; another kind is
   refused with 1, the buffer untouched; size 0 returns 1. */
PRAVIK_API ExportResult PRAVIK_SYSTEM_GetInfo(uint32_t kind, char* buffer, uint32_t size);

#endif /* PRAVIK_FRAME_PRAVIK_SYSTEM_H */
