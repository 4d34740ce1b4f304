/* The host functions of the power-state library: the only way the library reaches the
 * device, the registry and the log. The library calls the KIVO_ functions; they forward to
 * one installed table of host functions, which the C++ binding fills over the tool root's
 * active device (device_host.h) and a test may replace to record calls or inject failures. */
#ifndef PRAVIK_POWERSTATE_HOST_H
#define PRAVIK_POWERSTATE_HOST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The host words of a library instance; the library owns the record. */
typedef struct KIVO_Context KIVO_Context;

typedef struct KIVO_HostFunctions {
    uint32_t (*readRegister)(KIVO_Context* context, uint32_t index);
    void (*writeRegister)(KIVO_Context* context, uint32_t index, uint32_t value);
    uint32_t (*ioReadRegister)(KIVO_Context* context, uint32_t index);
    void (*ioWriteRegister)(KIVO_Context* context, uint32_t index, uint32_t value);
    void (*delay)(KIVO_Context* context, uint32_t microseconds);
    /* One formatted trace text of at most KIVO_LOG_TEXT_LIMIT characters. */
    void (*log)(const char* text);
} KIVO_HostFunctions;

enum { KIVO_LOG_TEXT_LIMIT = 255 };

#if defined(__GNUC__)
#define KIVO_PRINTF_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define KIVO_PRINTF_FORMAT
#endif

/* Installs the table the KIVO_ functions forward to (kept by pointer); null installs none. */
void KIVO_SetHost(const KIVO_HostFunctions* host);
const KIVO_HostFunctions* KIVO_GetHost(void);

/* Without a host, reads give 0 and writes, delays and traces do nothing. */
uint32_t KIVO_ReadRegister(KIVO_Context* context, uint32_t index);
void KIVO_WriteRegister(KIVO_Context* context, uint32_t index, uint32_t value);
uint32_t KIVO_IOReadRegister(KIVO_Context* context, uint32_t index);
void KIVO_IOWriteRegister(KIVO_Context* context, uint32_t index, uint32_t value);
void KIVO_Delay(KIVO_Context* context, uint32_t microseconds);
/* printf-style trace of the library; a text longer than KIVO_LOG_TEXT_LIMIT is cut. */
void KIVO_LOG(const char* format, ...) KIVO_PRINTF_FORMAT;

#ifdef __cplusplus
}
#endif

#endif
