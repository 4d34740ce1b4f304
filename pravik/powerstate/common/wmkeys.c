#include "pravik/powerstate/common/wmkeys.h"

#include "pravik/powerstate/common/host.h"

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
