#include "pravik/powerstate/common/wmkeys.h"

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "wmkeys";

uint32_t ZYM_ReadKey(ZYM_HwMgr* hwMgr, const char* key, uint32_t defaultValue)
{
    uint32_t value = defaultValue;
    if (KIVO_ReadRegistry(hwMgr->pKIVO, key, &value, defaultValue) != WM_Result_OK) {
        value = defaultValue;
    }
    return value;
}

void ZYM_ReadKeyTable(ZYM_HwMgr* hwMgr, void* record, const ZYM_KeyDefault* keys, size_t count)
{
    uint8_t* bytes = (uint8_t*)record;
    size_t i;
    for (i = 0; i < count; ++i) {
        *(uint32_t*)(void*)(bytes + keys[i].field) =
            ZYM_ReadKey(hwMgr, keys[i].key, keys[i].defaultValue);
    }
}

void ZYM_ReadActivityTargets(ZYM_HwMgr* hwMgr, uint32_t targets[5])
{
    static const char* const kTargets[5] = {"WM_ActivityTarget0", "WM_ActivityTarget1",
                                            "WM_ActivityTarget2", "WM_ActivityTarget3",
                                            "WM_ActivityTarget4"};
    const uint32_t target = ZYM_ReadKey(hwMgr, "WM_ActivityTarget", 30);
    uint32_t i;
    for (i = 0; i < 5; ++i) {
        targets[i] = ZYM_ReadKey(hwMgr, kTargets[i], target);
    }
}

void ZYM_ReadTrendCoefficientsOr(ZYM_HwMgr* hwMgr, const char* key, uint32_t* coefficients,
                                 uint32_t first, uint32_t others)
{
    uint32_t i;
    if (KIVO_ReadRegistryBytes(hwMgr->pKIVO, key, coefficients,
                               ZYM_TrendCoefficients * sizeof(uint32_t)) == WM_Result_OK) {
        return;
    }
    coefficients[0] = first;
    for (i = 1; i < ZYM_TrendCoefficients; ++i) {
        coefficients[i] = others;
    }
}

void ZYM_ReadTrendCoefficients(ZYM_HwMgr* hwMgr, const char* key, uint32_t* coefficients)
{
    ZYM_ReadTrendCoefficientsOr(hwMgr, key, coefficients, 36, 34);
}

uint8_t ZYM_ReadBoundedByteKey(ZYM_HwMgr* hwMgr, const char* key, uint32_t defaultValue,
                               uint32_t low, uint32_t high, const char* invalid)
{
    const uint32_t value = ZYM_ReadKey(hwMgr, key, defaultValue);
    if (value < low || value > high) {
        WM_Warning("FALSE", invalid, kModule, __LINE__, __func__);
        return (uint8_t)defaultValue;
    }
    return (uint8_t)value;
}

void ZYM_ReadDpm2Parameters(ZYM_HwMgr* hwMgr, uint32_t incrementLimit,
                            const ZYM_Dpm2Parameters* defaults, ZYM_Dpm2Parameters* dpm2)
{
    dpm2->nearTdpDec =
        ZYM_ReadBoundedByteKey(hwMgr, "WM_NearTDPDec", defaults->nearTdpDec, 0, incrementLimit,
                               "Invalid NearTDPDec from registry, using default.");
    dpm2->aboveSafeInc =
        ZYM_ReadBoundedByteKey(hwMgr, "WM_AboveSafeInc", defaults->aboveSafeInc, 0, incrementLimit,
                               "Invalid AboveSafeInc from registry, using default.");
    dpm2->belowSafeInc =
        ZYM_ReadBoundedByteKey(hwMgr, "WM_BelowSafeInc", defaults->belowSafeInc, 0, incrementLimit,
                               "Invalid BelowSafeInc from registry, using default.");
    dpm2->tdpSafeLimitPercent =
        ZYM_ReadBoundedByteKey(hwMgr, "WM_TDPSafeLimitPercent", defaults->tdpSafeLimitPercent, 1,
                               100, "Invalid TDPSafeLimitPercent from registry, using default.");
    dpm2->maxPSPercentH =
        ZYM_ReadBoundedByteKey(hwMgr, "WM_MaxPSPercent_H", defaults->maxPSPercentH, 0, 255,
                               "Invalid MaxPSPercent_H from registry, using default.");
    dpm2->maxPSPercentM =
        ZYM_ReadBoundedByteKey(hwMgr, "WM_MaxPSPercent_M", defaults->maxPSPercentM, 0, 255,
                               "Invalid MaxPSPercent_M from registry, using default.");
}

void ZYM_ReadMemoryTransitionKeys(ZYM_HwMgr* hwMgr)
{
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(1, 25), ZYM_ReadKey(hwMgr, "WM_DisableDynamicACTiming", 0) == 0);
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(0, 8), ZYM_ReadKey(hwMgr, "WM_DisableMemoryTransition", 0) != 0);
}
