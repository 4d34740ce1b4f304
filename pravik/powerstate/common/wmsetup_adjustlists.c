/*
 * Builds two lists that hang off the manager's dynamic state information: a counted array of
 * engine clocks and a counted table of voltages by NORDO level, which the lookup here reads back.
 * Both installers allocate and fill the new list before they release the old one, so an allocation
 * failure leaves the manager with the list it had. The lists stay with the manager until the
 * release function frees them.
 */
#include "pravik/powerstate/common/wmsetup_adjustlists.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/zym_frontend.h"

static const char kModule[] = "wmsetup_adjustlists";

enum { kValidSclkCount = 40, kValidSclkStep = 5000 };

/* A NULL list is skipped, so a first install needs no special case. A failed release is reported
   but does not stop the caller, which replaces the pointer anyway. */
static void ReleaseList(ZYM_HwMgr* hwMgr, void* list, const char* failure)
{
    if (list != NULL && KIVO_ReleaseMemory(hwMgr->pKIVO, list) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", failure);
    }
}

WM_Result ZYM_InstallValidSclkValues(ZYM_HwMgr* hwMgr)
{
    ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    uint32_t* list =
        KIVO_AllocateMemory(hwMgr->pKIVO, (uint32_t)sizeof(uint32_t) * (1 + kValidSclkCount), 1);
    uint32_t i;
    if (list == NULL) {
        WM_REPORT("FALSE", "Can not allocate space for validSclk Table!");
        return WM_Result_OutOfMemory;
    }
    list[0] = kValidSclkCount;
    for (i = 1; i <= kValidSclkCount; ++i) {
        /* Element 0 holds the count, so the clocks start at index 1: 5000, 10000 and so on to
           200000, in units of 10 kHz. */
        list[i] = kValidSclkStep * i;
    }
    ReleaseList(hwMgr, info->ValidSclkValues, "ValidSclkValues memory is not released!");
    info->ValidSclkValues = (ZYM_ClockArray*)(void*)list;
    return WM_Result_OK;
}

/* The scan stops at the first match, so with atOrAbove the entries must ascend by level to give
   the nearest one. With levels 0, 2, 3 and a wanted level of 1, atOrAbove gives the voltage of
   level 2; without it nothing matches and the last entry, level 3, is used. */
uint32_t ZYM_NORDOVoltage(ZYM_HwMgr* hwMgr, int atOrAbove)
{
    const ZYM_CountedTable* table = hwMgr->dynamicStateInformation.VddcDependencyOnNORDOPWRL;
    const ZYM_NORDOPowerLevelEntry* entries;
    const uint32_t wanted = hwMgr->NORDOPowerLevel;
    uint32_t i;
    if (table == NULL || table->count == 0) {
        return 0;
    }
    entries = (const ZYM_NORDOPowerLevelEntry*)ZYM_CountedEntries(table);
    for (i = 0; i < table->count; ++i) {
        if (entries[i].level == wanted || (atOrAbove && entries[i].level > wanted)) {
            return entries[i].vddc;
        }
    }
    return entries[table->count - 1].vddc;
}

WM_Result ZYM_InstallNORDOVoltages(ZYM_HwMgr* hwMgr,
                                   const ZYM_NORDOPowerLevelEntry voltages[ZYM_NORDOLevels])
{
    ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    ZYM_CountedTable* nordo = KIVO_AllocateMemory(
        hwMgr->pKIVO,
        (uint32_t)(sizeof(ZYM_CountedTable) + sizeof(ZYM_NORDOPowerLevelEntry) * ZYM_NORDOLevels),
        1);
    uint32_t i;
    if (nordo == NULL) {
        WM_REPORT("FALSE", "Can not allocate space for VddcDependencyOnNORDOPWRL!");
        return WM_Result_OutOfMemory;
    }
    nordo->count = ZYM_NORDOLevels;
    for (i = 0; i < ZYM_NORDOLevels; ++i) {
        ((ZYM_NORDOPowerLevelEntry*)ZYM_CountedEntries(nordo))[i] = voltages[i];
    }
    ReleaseList(hwMgr, info->VddcDependencyOnNORDOPWRL,
                "VddcDependencyOnNORDOPWRL memory is not released!");
    info->VddcDependencyOnNORDOPWRL = nordo;
    return WM_Result_OK;
}

void ZYM_ReleaseAdjustmentLists(ZYM_HwMgr* hwMgr)
{
    ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    ReleaseList(hwMgr, info->ValidSclkValues, "ValidSclkValues memory is not released!");
    /* Clearing the pointer keeps a second call or a later install from releasing the same memory
       again. */
    info->ValidSclkValues = NULL;
    ReleaseList(hwMgr, info->VddcDependencyOnNORDOPWRL,
                "VddcDependencyOnNORDOPWRL memory is not released!");
    info->VddcDependencyOnNORDOPWRL = NULL;
}
