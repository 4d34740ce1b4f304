#include "pravik/powerstate/host.h"

#include <stdarg.h>
#include <stdio.h>

static const KIVO_HostFunctions* g_host;
static char g_logText[KIVO_LOG_TEXT_LIMIT + 1];

void KIVO_SetHost(const KIVO_HostFunctions* host)
{
    g_host = host;
}

const KIVO_HostFunctions* KIVO_GetHost(void)
{
    return g_host;
}

uint32_t KIVO_ReadRegister(KIVO_Context* context, uint32_t index)
{
    return g_host != NULL && g_host->readRegister != NULL ? g_host->readRegister(context, index)
                                                          : 0;
}

void KIVO_WriteRegister(KIVO_Context* context, uint32_t index, uint32_t value)
{
    if (g_host != NULL && g_host->writeRegister != NULL) {
        g_host->writeRegister(context, index, value);
    }
}

uint32_t KIVO_IOReadRegister(KIVO_Context* context, uint32_t index)
{
    return g_host != NULL && g_host->ioReadRegister != NULL ? g_host->ioReadRegister(context, index)
                                                            : 0;
}

void KIVO_IOWriteRegister(KIVO_Context* context, uint32_t index, uint32_t value)
{
    if (g_host != NULL && g_host->ioWriteRegister != NULL) {
        g_host->ioWriteRegister(context, index, value);
    }
}

void KIVO_Delay(KIVO_Context* context, uint32_t microseconds)
{
    if (g_host != NULL && g_host->delay != NULL) {
        g_host->delay(context, microseconds);
    }
}

void KIVO_LOG(const char* format, ...)
{
    va_list arguments;
    if (g_host == NULL || g_host->log == NULL) {
        return;
    }
    va_start(arguments, format);
    vsnprintf(g_logText, sizeof g_logText, format, arguments);
    va_end(arguments);
    g_host->log(g_logText);
}
