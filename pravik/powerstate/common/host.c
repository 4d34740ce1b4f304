#include "pravik/powerstate/common/host.h"

#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>

static const KIVO_HostFunctions* g_host;
static char g_logText[KIVO_LOG_TEXT_LIMIT + 1];

/* A call of the installed host's function, or the fallback without one. */
#define KIVO_FORWARD(function, fallback, ...) \
    (g_host != NULL && g_host->function != NULL ? g_host->function(__VA_ARGS__) : (fallback))
#define KIVO_CALL(function, ...)                          \
    do {                                                  \
        if (g_host != NULL && g_host->function != NULL) { \
            g_host->function(__VA_ARGS__);                \
        }                                                 \
    } while (0)

void KIVO_SetHost(const KIVO_HostFunctions* host)
{
    g_host = host;
}

const KIVO_HostFunctions* KIVO_GetHost(void)
{
    return g_host;
}

int KIVO_Logging(void)
{
    return g_host != NULL && g_host->log != NULL && (g_host->logging == NULL || g_host->logging());
}

void KIVO_LOG(const char* format, ...)
{
    va_list arguments;
    if (!KIVO_Logging()) {
        return;
    }
    va_start(arguments, format);
    vsnprintf(g_logText, sizeof g_logText, format, arguments);
    va_end(arguments);
    g_host->log(g_logText);
}

WM_Result KIVO_SetupInitInfo(KIVO_Context* context, ZYM_InitInfo* info)
{
    return KIVO_FORWARD(setupInitInfo, WM_Result_Failed, context, info);
}

WM_Result KIVO_UnInitialize(KIVO_Context* context)
{
    return KIVO_FORWARD(unInitialize, WM_Result_Failed, context);
}

uint32_t KIVO_ReadRegister(KIVO_Context* context, uint32_t index)
{
    return KIVO_FORWARD(readRegister, 0, context, index);
}

void KIVO_WriteRegister(KIVO_Context* context, uint32_t index, uint32_t value)
{
    KIVO_CALL(writeRegister, context, index, value);
}

uint32_t KIVO_IOReadRegister(KIVO_Context* context, uint32_t index)
{
    return KIVO_FORWARD(ioReadRegister, 0, context, index);
}

void KIVO_IOWriteRegister(KIVO_Context* context, uint32_t index, uint32_t value)
{
    KIVO_CALL(ioWriteRegister, context, index, value);
}

WM_Result KIVO_WaitOnRegister(KIVO_Context* context, uint32_t index, uint32_t mask, uint32_t value)
{
    return KIVO_FORWARD(waitOnRegister, WM_Result_Failed, context, index, mask, value);
}

WM_Result KIVO_WaitOnRegisterUnequal(KIVO_Context* context, uint32_t index, uint32_t mask,
                                     uint32_t value)
{
    return KIVO_FORWARD(waitOnRegisterUnequal, WM_Result_Failed, context, index, mask, value);
}

void KIVO_Delay(KIVO_Context* context, uint32_t microseconds)
{
    KIVO_CALL(delay, context, microseconds);
}

WM_Result KIVO_WaitForMCIdle(KIVO_Context* context)
{
    return KIVO_FORWARD(waitForMCIdle, WM_Result_Failed, context);
}

void* KIVO_AllocateMemory(KIVO_Context* context, uint32_t size, uint32_t kind)
{
    return KIVO_FORWARD(allocateMemory, NULL, context, size, kind);
}

WM_Result KIVO_ReleaseMemory(KIVO_Context* context, void* block)
{
    return KIVO_FORWARD(releaseMemory, WM_Result_Failed, context, block);
}

WM_Result KIVO_CopyMemory(KIVO_Context* context, const void* source, void* destination,
                          uint32_t size)
{
    return KIVO_FORWARD(copyMemory, WM_Result_Failed, context, source, destination, size);
}

WM_Result KIVO_ZeroMemory(KIVO_Context* context, void* block, uint32_t size)
{
    return KIVO_FORWARD(zeroMemory, WM_Result_Failed, context, block, size);
}

WM_Result KIVO_SaveFloatingPointState(KIVO_Context* context, void* buffer)
{
    return KIVO_FORWARD(saveFloatingPointState, WM_Result_Failed, context, buffer);
}

WM_Result KIVO_RestoreFloatingPointState(KIVO_Context* context, void* buffer)
{
    return KIVO_FORWARD(restoreFloatingPointState, WM_Result_Failed, context, buffer);
}

WM_Result KIVO_SyncExecution(KIVO_Context* context, KIVO_SyncCallback callback, void* argument,
                             uint32_t mode)
{
    return KIVO_FORWARD(syncExecution, WM_Result_Failed, context, callback, argument, mode);
}

WM_Result KIVO_ReadRegistry(KIVO_Context* context, const char* key, uint32_t* value,
                            uint32_t defaultValue)
{
    return KIVO_FORWARD(readRegistry, WM_Result_Failed, context, key, value, defaultValue);
}

WM_Result KIVO_WriteRegistry(KIVO_Context* context, const char* key, uint32_t value)
{
    return KIVO_FORWARD(writeRegistry, WM_Result_Failed, context, key, value);
}

WM_Result KIVO_GetRegistrySize(KIVO_Context* context, const char* key, uint32_t* size)
{
    return KIVO_FORWARD(getRegistrySize, WM_Result_Failed, context, key, size);
}

WM_Result KIVO_ReadRegistryBytes(KIVO_Context* context, const char* key, void* buffer,
                                 uint32_t size)
{
    return KIVO_FORWARD(readRegistryBytes, WM_Result_Failed, context, key, buffer, size);
}

WM_Result KIVO_LoadConfigDefaults(KIVO_Context* context, KIVO_ConfigDefaults* defaults)
{
    return KIVO_FORWARD(loadConfigDefaults, WM_Result_Failed, context, defaults);
}

int KIVO_SetDisplayConfigOverride(uint32_t displayCount, uint32_t minEngineClock,
                                  uint32_t minMemoryClock)
{
    return KIVO_FORWARD(setDisplayConfigOverride, 0, displayCount, minEngineClock, minMemoryClock);
}

int KIVO_ClearDisplayConfigOverride(void)
{
    return g_host != NULL && g_host->clearDisplayConfigOverride != NULL
               ? g_host->clearDisplayConfigOverride()
               : 0;
}

int KIVO_SwapVBlankTime(KIVO_Context* context, uint32_t* value)
{
    return KIVO_FORWARD(swapVBlankTime, 0, context, value);
}

WM_Result KIVO_GetNumberOfActiveDisplays(KIVO_Context* context, uint32_t* count)
{
    return KIVO_FORWARD(getNumberOfActiveDisplays, WM_Result_Failed, context, count);
}

WM_Result KIVO_GetNumberOfTurnedOnDisplays(KIVO_Context* context, uint32_t* count)
{
    return KIVO_FORWARD(getNumberOfTurnedOnDisplays, WM_Result_Failed, context, count);
}

WM_Result KIVO_GetActiveControllerIndex(KIVO_Context* context, uint32_t* index)
{
    return KIVO_FORWARD(getActiveControllerIndex, WM_Result_Failed, context, index);
}

int KIVO_IsControllerIndexActive(KIVO_Context* context, uint32_t index)
{
    return KIVO_FORWARD(isControllerIndexActive, 0, context, index);
}

WM_Result KIVO_ExecuteBiosCmdTable(KIVO_Context* context, uint32_t tableIndex, void* parameters)
{
    return KIVO_FORWARD(executeBiosCmdTable, WM_Result_Failed, context, tableIndex, parameters);
}

WM_Result KIVO_LookupDataTableOffset(KIVO_Context* context, uint32_t tableIndex, uint32_t* offset)
{
    return KIVO_FORWARD(lookupDataTableOffset, WM_Result_Failed, context, tableIndex, offset);
}

WM_Result KIVO_RetrieveBiosDataTable(KIVO_Context* context, uint32_t tableIndex, void** table)
{
    return KIVO_FORWARD(retrieveBiosDataTable, WM_Result_Failed, context, tableIndex, table);
}

WM_Result KIVO_RegisterI2CChannel(KIVO_Context* context, uint32_t line, uint8_t channel)
{
    return KIVO_FORWARD(registerI2CChannel, WM_Result_Failed, context, line, channel);
}

WM_Result KIVO_ExecuteI2C(KIVO_Context* context, const WM_I2CRequest* request,
                          WM_I2CResult* result)
{
    return KIVO_FORWARD(executeI2C, WM_Result_Failed, context, request, result);
}

WM_Result KIVO_ReadPCIeConfigDword(KIVO_Context* context, uint32_t deviceKind, uint32_t offset,
                                   uint32_t* data)
{
    return KIVO_FORWARD(readPCIeConfigDword, WM_Result_Failed, context, deviceKind, offset, data);
}

WM_Result KIVO_WritePCIeConfigDwords(KIVO_Context* context, uint32_t deviceKind, uint32_t offset,
                                     const uint32_t* data, uint32_t count)
{
    return KIVO_FORWARD(writePCIeConfigDwords, WM_Result_Failed, context, deviceKind, offset, data,
                        count);
}

WM_Result KIVO_GetPcieCapabilities(KIVO_Context* context, uint32_t* caps)
{
    return KIVO_FORWARD(getPcieCapabilities, WM_Result_Failed, context, caps);
}

uint16_t KIVO_SelectPCIeGen(KIVO_Context* context, uint32_t caps, uint16_t requested)
{
    return KIVO_FORWARD(selectPCIeGen, 0, context, caps, requested);
}

WM_Result KIVO_SetPCIeLaneWidth(KIVO_Context* context, uint32_t lanes)
{
    return KIVO_FORWARD(setPCIeLaneWidth, WM_Result_Failed, context, lanes);
}

WM_Result KIVO_SetupQvxClocks(KIVO_Context* context, uint32_t vclk, uint32_t dclk)
{
    return KIVO_FORWARD(setupQvxClocks, WM_Result_Failed, context, vclk, dclk);
}

int KIVO_IsAsicCapEnabled(KIVO_Context* context, uint32_t capability)
{
    return KIVO_FORWARD(isAsicCapEnabled, 0, context, capability);
}

WM_Result KIVO_QueryPlatformCaps(KIVO_Context* context, uint32_t* flags)
{
    return KIVO_FORWARD(queryPlatformCaps, WM_Result_Failed, context, flags);
}

WM_Result KIVO_RegisterInterruptWithPolarity(KIVO_Context* context, const void* callback,
                                             uint32_t source, uint32_t polarity)
{
    return KIVO_FORWARD(registerInterruptWithPolarity, WM_Result_Failed, context, callback, source,
                        polarity);
}

WM_Result KIVO_RegisterInterrupt(KIVO_Context* context, const void* callback, uint32_t source)
{
    return KIVO_FORWARD(registerInterrupt, WM_Result_Failed, context, callback, source);
}

WM_Result KIVO_UnregisterInterrupt(KIVO_Context* context, uint32_t source)
{
    return KIVO_FORWARD(unregisterInterrupt, WM_Result_Failed, context, source);
}

WM_Result KIVO_GetRefreshRate(KIVO_Context* context, uint32_t* rate)
{
    return KIVO_FORWARD(getRefreshRate, WM_Result_Failed, context, rate);
}

WM_Result KIVO_GetABMPipe(KIVO_Context* context, uint32_t* pipe)
{
    return KIVO_FORWARD(getABMPipe, WM_Result_Failed, context, pipe);
}

int KIVO_IsPCIEPerformanceRequestSupported(KIVO_Context* context)
{
    return KIVO_FORWARD(isPCIEPerformanceRequestSupported, 0, context);
}

WM_Result KIVO_PCIEPerformanceRequest(KIVO_Context* context, uint32_t request)
{
    return KIVO_FORWARD(pciePerformanceRequest, WM_Result_Failed, context, request);
}

uint32_t KIVO_GetNORDOMinVoltageRequirement(KIVO_Context* context)
{
    return KIVO_FORWARD(getNORDOMinVoltageRequirement, 0, context);
}

WM_Result KIVO_UpdateNORDOMinVoltageRequirement(KIVO_Context* context, uint32_t value)
{
    return KIVO_FORWARD(updateNORDOMinVoltageRequirement, WM_Result_Failed, context, value);
}

WM_Result KIVO_PCIENotifyDeviceReady(KIVO_Context* context)
{
    return KIVO_FORWARD(pcieNotifyDeviceReady, WM_Result_Failed, context);
}

int KIVO_IsGfxPowerGatingSupported(KIVO_Context* context)
{
    return KIVO_FORWARD(isGfxPowerGatingSupported, 0, context);
}

int KIVO_IsQvxPowerGatingSupported(KIVO_Context* context)
{
    return KIVO_FORWARD(isQvxPowerGatingSupported, 0, context);
}

int KIVO_IsPowerGatingSupported(KIVO_Context* context)
{
    return KIVO_FORWARD(isPowerGatingSupported, 0, context);
}

WM_Result KIVO_PowerUpDownQVX(KIVO_Context* context, uint32_t up)
{
    return KIVO_FORWARD(powerUpDownQVX, WM_Result_Failed, context, up);
}

int KIVO_IsQvnPowerGatingSupported(KIVO_Context* context)
{
    return KIVO_FORWARD(isQvnPowerGatingSupported, 0, context);
}

WM_Result KIVO_SetupQvnClocks(KIVO_Context* context, uint32_t evclk, uint32_t ecclk)
{
    return KIVO_FORWARD(setupQvnClocks, WM_Result_Failed, context, evclk, ecclk);
}

WM_Result KIVO_SetSAMUClocks(KIVO_Context* context, uint32_t clock)
{
    return KIVO_FORWARD(setSAMUClocks, WM_Result_Failed, context, clock);
}

WM_Result KIVO_PowerUpDownQVN(KIVO_Context* context, uint32_t up)
{
    return KIVO_FORWARD(powerUpDownQVN, WM_Result_Failed, context, up);
}

int KIVO_IsGmcPowerGatingSupported(KIVO_Context* context)
{
    return KIVO_FORWARD(isGmcPowerGatingSupported, 0, context);
}

WM_Result KIVO_DiDtUpdateStart(KIVO_Context* context)
{
    return KIVO_FORWARD(diDtUpdateStart, WM_Result_Failed, context);
}

WM_Result KIVO_DiDtUpdateEnd(KIVO_Context* context)
{
    return KIVO_FORWARD(diDtUpdateEnd, WM_Result_Failed, context);
}

int KIVO_IsDCESupport(KIVO_Context* context)
{
    return KIVO_FORWARD(isDCESupport, 0, context);
}
