#include "pravik/powerstate/wattmode.h"

#include <stddef.h>

#include "pravik/powerstate/common/zym_frontend.h"

static const char kModule[] = "wattmode";

static void ClearInstance(WM_Instance* instance)
{
    instance->initialised = 0;
    instance->legacy = 0;
    instance->clearedWords[0] = 0;
    instance->clearedWords[1] = 0;
    instance->hwMgr = NULL;
    KIVO_ZeroMemory(&instance->hostContext, instance->zeroedWords, sizeof instance->zeroedWords);
}

/* A family without back end: the instance stands without a manager unless the key refuses
 * such families. */
static uint32_t StandWithoutManager(WM_Instance* instance)
{
    uint32_t refuse = 0;
    instance->initialised = 0;
    KIVO_ReadRegistry(&instance->hostContext, "WM_DisableWMLibForLegacy", &refuse, 0);
    if (refuse != 0) {
        instance->legacy = 1;
        return 0;
    }
    ZYM_UnInitialize(instance->hwMgr);
    KIVO_ReleaseMemory(&instance->hostContext, instance->hwMgr);
    instance->hwMgr = NULL;
    return 1;
}

uint32_t WM_Initialize_internal(WM_Instance* instance, const void* softTable,
                                uint32_t softTableSize)
{
    ZYM_InitInfo initInfo;
    uint32_t size;
    WM_Result result;
    if (instance == NULL) {
        WM_AssertionFailed("(NULL != pInstance)", "Invalid Wattmode Instance.", kModule, __LINE__,
                           __func__);
        return 0;
    }
    KIVO_LOG("WM_Initialize_internal...\n");
    ClearInstance(instance);
    if (WM_InitializeDebugSettings(&instance->hostContext) != 1 ||
        KIVO_SetupInitInfo(&instance->hostContext, &initInfo) != WM_Result_OK) {
        return 0;
    }
    initInfo.softTable = softTable;
    initInfo.softTableSize = softTableSize;

    size = ZYM_GetExtensionSize();
    KIVO_LOG("ZYM_GetExtensionSize = %d\n", (int)size);
    instance->hwMgr = (ZYM_HwMgr*)KIVO_AllocateMemory(&instance->hostContext, size, 2);
    if (instance->hwMgr == NULL) {
        WM_AssertionFailed("(NULL != pInstance->hwMgr)",
                           "Could not allocate memory for Hardware Manager.", kModule, __LINE__,
                           __func__);
        return 0;
    }

    KIVO_LOG("ZYM_Initialize, hwrev = %d\n", (int)initInfo.hardwareRevision);
    result = ZYM_Initialize(instance, &initInfo);
    KIVO_LOG("ZYM_Initialize = %d\n", (int)result);
    if (result == WM_Result_OK) {
        KIVO_LOG("WM_Initialize_Internal - Success\n");
        instance->initialised = 1;
        return 1;
    }
    if (result == WM_Result_NotSupported) {
        return StandWithoutManager(instance);
    }
    return 0;
}

uint32_t WM_Initialize(WM_Instance* instance, uint32_t ignored)
{
    (void)ignored;
    if (WM_Initialize_internal(instance, NULL, 0) == 0) {
        WM_UnInitialize(instance);
        return 0;
    }
    return 1;
}

uint32_t WM_UnInitialize(WM_Instance* instance)
{
    uint32_t ok = 1;
    if (instance == NULL) {
        WM_AssertionFailed("(NULL != pInstance)", "Invalid Wattmode Instance.", kModule, __LINE__,
                           __func__);
        return 0;
    }
    instance->initialised = 0;
    if (instance->hwMgr != NULL) {
        ok = ZYM_UnInitialize(instance->hwMgr) == WM_Result_OK;
        KIVO_ReleaseMemory(&instance->hostContext, instance->hwMgr);
        instance->hwMgr = NULL;
    }
    ok = ok && KIVO_UnInitialize(&instance->hostContext) == WM_Result_OK;
    if (!ok) {
        WM_Warning("result", "Wattmode uninitialization failed.", kModule, __LINE__, __func__);
    }
    return ok;
}
