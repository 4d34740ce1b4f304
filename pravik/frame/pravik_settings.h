/* pravik: process-wide settings (settings_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_SETTINGS_H
#define PRAVIK_FRAME_PRAVIK_SETTINGS_H

#include "pravik/frame/pravik_types.h"

/* Process-wide settings. Set them before PRAVIK_Initialize; the log directory only takes
   effect when set before the first call that logs. String arguments are copied; NULL is
   refused with 1. Text results copy at most size - 1 characters and terminate inside the
   buffer; a size of 0 writes nothing and returns 1. */
PRAVIK_API ExportResult PRAVIK_GetVersion(char* buffer, uint32_t size);
/* The log streams TOOL.LOG gets: 0 none (no file is made), 1 Error (the default), 2 Error,
   Warning and Info, 3 those and Debug, 4 those and Register (every register access). Levels 3
   and 4 also reopen the file for every line and stamp every line, and both stay on when a
   lower level follows. A level above 4 returns 1 and changes nothing. */
PRAVIK_API ExportResult PRAVIK_SetVerbosity(uint32_t level);
PRAVIK_API ExportResult PRAVIK_SetLogFilePath(const char* directory);
PRAVIK_API ExportResult PRAVIK_SetDriverPath(const char* directory);
PRAVIK_API ExportResult PRAVIK_SetVBIOSImageFilename(const char* fileName);
PRAVIK_API ExportResult PRAVIK_OverrideBoardID(const char* boardId);
PRAVIK_API ExportResult PRAVIK_GetLastErrorMessage(char* buffer, uint32_t size);
/* which 1: the power-state library's registry (wmreg.dat), 2: the ASIC-init library's
   (nexilreg.dat); the file is written at process exit. */
PRAVIK_API ExportResult PRAVIK_SetupRegistryOutput(uint32_t which, const char* fileName);
/* Flags 0x2, 0x4, 0x8, 0x10, 0x20; a set flag stays set. */
PRAVIK_API ExportResult PRAVIK_Configure(uint32_t flags);

#endif /* PRAVIK_FRAME_PRAVIK_SETTINGS_H */
