/* pravik: the exported C interface of the library. */
#ifndef PRAVIK_FRAME_PRAVIK_H
#define PRAVIK_FRAME_PRAVIK_H

#include <stdint.h>

#ifdef __cplusplus
#define PRAVIK_EXTERN_C extern "C"
#else
#define PRAVIK_EXTERN_C
#endif

#define PRAVIK_API PRAVIK_EXTERN_C __attribute__((visibility("default")))

/* A 32-bit value handed out by the enumeration exports; callers pass it back unchanged. */
typedef uint32_t DeviceHandle;

/* Result of every export that does not return a value directly. */
typedef uint32_t ExportResult;
#define PRAVIK_RESULT_OK 0u
#define PRAVIK_RESULT_FAILED 1u
#define PRAVIK_RESULT_NOT_SUPPORTED 3u

/* Process-wide settings */
PRAVIK_API ExportResult PRAVIK_GetVersion(char* buffer, uint32_t size);

#endif /* PRAVIK_FRAME_PRAVIK_H */
