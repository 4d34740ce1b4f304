/* The library's debug settings, its debug print and the two reporters every module calls
 * when a check fails (they only print). */
#ifndef PRAVIK_POWERSTATE_COMMON_WMDIAGNOSTICS_H
#define PRAVIK_POWERSTATE_COMMON_WMDIAGNOSTICS_H

#include <stdint.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Message severities and the sources the library's modules print as. */
enum { WM_Severity_Error = 0, WM_Severity_Warning = 1, WM_Severity_Information = 2 };
enum { WM_Source_HardwareManager = 2, WM_Source_Reporter = 4 };

uint32_t WM_InitializeDebugSettings(KIVO_Context* hostContext);

/* Formats one line (at most 255 characters) and logs it when the debug settings let its
 * source and severity through; only the format and its arguments reach the output. */
void WM_DebugPrint(uint32_t source, const char* functionName, uint32_t line, const char* fileName,
                   uint32_t severity, const char* format, ...) WM_PRINTF_FORMAT(6, 7);
void WM_AssertionFailed(const char* condition, const char* message, const char* fileName,
                        uint32_t line, const char* functionName);
void WM_Warning(const char* condition, const char* message, const char* fileName, uint32_t line,
                const char* functionName);

/* The two reports of a source that names itself in a constant kModule. */
#define WM_REPORT(condition, message) \
    WM_AssertionFailed(condition, message, kModule, __LINE__, __func__)
#define WM_WARN(condition, message) WM_Warning(condition, message, kModule, __LINE__, __func__)

/* The number of elements of an array. */
#define WM_COUNT(array) (sizeof(array) / sizeof((array)[0]))

#ifdef __cplusplus
}
#endif

#endif
