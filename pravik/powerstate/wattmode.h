/* The Wattmode instance: the caller-owned record that holds the power-state manager of one
 * device, its start-up and tear-down, the library's debug settings, its debug print and the
 * two reporters every module calls when a check fails (they only print). */
#ifndef PRAVIK_POWERSTATE_WATTMODE_H
#define PRAVIK_POWERSTATE_WATTMODE_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct WM_Instance {
    uint32_t initialised;
    KIVO_Context hostContext; /* the first argument of every KIVO_ call */
    uint32_t clearedWords[2];
    ZYM_HwMgr* hwMgr; /* owned by the instance; null when none */
    uint32_t legacy;  /* unsupported family refused through "WM_DisableWMLibForLegacy" */
    uint32_t reservedWord;
    uint32_t zeroedWords[3];
    uint8_t remainder[16];
} WM_Instance;

/* Message severities and the sources the library's modules print as. */
enum { WM_Severity_Error = 0, WM_Severity_Warning = 1, WM_Severity_Information = 2 };
enum { WM_Source_HardwareManager = 2, WM_Source_Reporter = 4 };

/* 1 on success (also for a family without back end, left without a manager), else 0 after a
 * tear-down of what was built. The second argument is not used. */
uint32_t WM_Initialize(WM_Instance* instance, uint32_t ignored);
uint32_t WM_Initialize_internal(WM_Instance* instance, const void* softTable,
                                uint32_t softTableSize);
uint32_t WM_UnInitialize(WM_Instance* instance);
uint32_t WM_InitializeDebugSettings(KIVO_Context* hostContext);

/* Formats one line (at most 255 characters) and logs it when the debug settings let its
 * source and severity through; only the format and its arguments reach the output. */
void WM_DebugPrint(uint32_t source, const char* functionName, uint32_t line, const char* fileName,
                   uint32_t severity, const char* format, ...) WM_PRINTF_FORMAT(6, 7);
void WM_AssertionFailed(const char* condition, const char* message, const char* fileName,
                        uint32_t line, const char* functionName);
void WM_Warning(const char* condition, const char* message, const char* fileName, uint32_t line,
                const char* functionName);

#ifdef __cplusplus
}
#endif

#endif
