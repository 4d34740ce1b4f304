#include "pravik/powerstate/common/wmdiagnostics.h"

#include <stdarg.h>
#include <stdio.h>

/* Process-wide: each start-up re-reads them with the current value as the default. */
static uint32_t g_breakOnAssert = 0;
static uint32_t g_breakOnWarn = 0;
static uint32_t g_logSourceEnabled = 31;
static uint32_t g_logSeverityEnabled = 3;
static uint32_t g_logDestinations = 1;

uint32_t WM_InitializeDebugSettings(KIVO_Context* hostContext)
{
    KIVO_ReadRegistry(hostContext, "WM_BreakOnAssert", &g_breakOnAssert, g_breakOnAssert);
    KIVO_ReadRegistry(hostContext, "WM_BreakOnWarn", &g_breakOnWarn, g_breakOnWarn);
    KIVO_ReadRegistry(hostContext, "WM_LogSourceEnabled", &g_logSourceEnabled, g_logSourceEnabled);
    KIVO_ReadRegistry(hostContext, "WM_LogSeverityEnabled", &g_logSeverityEnabled,
                      g_logSeverityEnabled);
    KIVO_ReadRegistry(hostContext, "WM_LogDestinations", &g_logDestinations, g_logDestinations);
    return 1;
}

static int PassesFilter(uint32_t source, uint32_t severity)
{
    if (g_logDestinations == 0) {
        return 0;
    }
    if (severity <= WM_Severity_Warning) {
        return 1;
    }
    return severity < 32 && source < 32 && ((g_logSeverityEnabled >> severity) & 1u) != 0 &&
           ((g_logSourceEnabled >> source) & 1u) != 0;
}

void WM_DebugPrint(uint32_t source, const char* functionName, uint32_t line, const char* fileName,
                   uint32_t severity, const char* format, ...)
{
    char text[256];
    va_list arguments;
    (void)functionName;
    (void)line;
    (void)fileName;
    if (!PassesFilter(source, severity) || !KIVO_Logging()) {
        return;
    }
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    KIVO_LOG("%s", text);
}

void WM_AssertionFailed(const char* condition, const char* message, const char* fileName,
                        uint32_t line, const char* functionName)
{
    (void)functionName;
    WM_DebugPrint(WM_Source_Reporter, "", line, fileName, WM_Severity_Error,
                  "Assertion '%s' has failed: %s\n", condition, message);
}

void WM_Warning(const char* condition, const char* message, const char* fileName, uint32_t line,
                const char* functionName)
{
    (void)functionName;
    WM_DebugPrint(WM_Source_Reporter, "", line, fileName, WM_Severity_Warning,
                  "'%s' is false: %s\n", condition, message);
}
