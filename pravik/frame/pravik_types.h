/* pravik: the types and declaration macros every export shares. Each export family's header
   (pravik_<family>.h) includes this one; pravik.h includes them all. */
#ifndef PRAVIK_FRAME_PRAVIK_TYPES_H
#define PRAVIK_FRAME_PRAVIK_TYPES_H

#include <stdint.h>

#ifdef __cplusplus
#define PRAVIK_EXTERN_C extern "C"
#else
#define PRAVIK_EXTERN_C
#endif

#define PRAVIK_API PRAVIK_EXTERN_C __attribute__((visibility("default")))
/* An exported data object, declared. */
#ifdef __cplusplus
#define PRAVIK_DATA_API extern "C" __attribute__((visibility("default")))
#else
#define PRAVIK_DATA_API extern __attribute__((visibility("default")))
#endif

/* A 32-bit value handed out by the enumeration exports; callers pass it back unchanged. */
typedef uint32_t DeviceHandle;

/* Result of every export that does not return a value directly. No export lets an exception
   reach its caller: one that its own handling does not catch gives an Error line
   "PRAVIK_ERROR : <export>() : <message>", the same text without the prefix as the last error
   message, and result 1 (0 from the exports that return a value instead of a result).
   Every pointer argument is checked first: NULL gives result 1 and an Error line
   "PRAVIK_ERROR : <export>() - <argument> is NULL" (PRAVIK_SetLogFilePath refuses it without a
   line, which would start the log before its directory is set), except the memory-controller
   fields a NULL leaves out (pravik_mc.h). A PCI location, register or
   address outside its range is refused the same way, with a line naming it, and touches
   nothing. An export that fails writes its failure value where it has one (a value 0, handle
   0, line 255, status 1 of an I2C write in a bad mode, all ones from a failed configuration
   read, the reading it refused) and
   otherwise none of its out-values; PRAVIK_Initialize's error text, the counts of the two list
   exports, the lengths done of the ROM exports, the entries done of the memory-controller
   register lists and the BACO state are also written with result 1. Data buffers (I2C and
   frame-buffer reads, register lists) may hold part of a transfer that failed.
   Device exports are for one caller thread at a time: they share the active device and the
   devices' state. The log alone is safe when threads meet, each line written whole. */
typedef uint32_t ExportResult;
#define PRAVIK_RESULT_OK 0u
#define PRAVIK_RESULT_FAILED 1u
#define PRAVIK_RESULT_NOT_SUPPORTED 3u

#endif /* PRAVIK_FRAME_PRAVIK_TYPES_H */
