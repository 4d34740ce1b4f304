/* pravik: process-wide queries of the tool root and its environment (system_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_SYSTEM_H
#define PRAVIK_FRAME_PRAVIK_SYSTEM_H

#include "pravik/frame/pravik.h"

PRAVIK_API ExportResult PRAVIK_SetPCIBusEnd(uint32_t busEnd);
PRAVIK_API ExportResult PRAVIK_GetReadROMFailedList(uint32_t* handles, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_GetULPSEnabledList(uint32_t* indices, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_EnableULPS(uint32_t bus, uint32_t device, uint32_t function,
                                          uint32_t value);
PRAVIK_API ExportResult PRAVIK_SYSTEM_GetInfo(uint32_t kind, char* buffer, uint32_t size);

#endif /* PRAVIK_FRAME_PRAVIK_SYSTEM_H */
