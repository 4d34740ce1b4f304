/*
 * Connects the manager's BACO slots to the command-table functions, which take a host context and
 * the flags word from the private data's BACO settings. That one word feeds entry, exit, the
 * patched power state and the reset test, so the flag setter changes only its request bit.
 * Patching also stores the boot PCIe generation in the settings, and the reset task reads it from
 * there when it rewrites the initial SMC level.
 */
#include "pravik/powerstate/gorvale/gorvale_baco_state.h"

#include <stddef.h>

#include "pravik/powerstate/common/baco_commands.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/gorvale/gorvale_baco.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"

static const char kModule[] = "gvbaco_hwmgr";

enum {
    kNoBootState = 0xFFFF,
    kInitialLevelOffset = offsetof(GorvaleSmcStateTable, initialState.level),
    kLevelSize = sizeof(GorvaleSmcPerformanceLevel)
};

_Static_assert(kInitialLevelOffset == 188, "the initial level follows its state's header");

static ZylGorvaleBacoSettings* Baco(ZYM_HwMgr* hwMgr)
{
    return &ZylGorvale_PrivateDataOf(hwMgr)->BACOS;
}

WM_Result ZylGorvale_EnterBACOState(ZYM_HwMgr* hwMgr)
{
    return ZylGorvale_EnterBACOWithFlags(hwMgr->pKIVO, Baco(hwMgr)->flags);
}

WM_Result ZylGorvale_ExitBACOState(ZYM_HwMgr* hwMgr)
{
    return ZylGorvale_ExitBACOWithFlags(hwMgr->pKIVO, Baco(hwMgr)->flags);
}

WM_Result ZylGorvale_IsInBACOState(ZYM_HwMgr* hwMgr)
{
    /* The query's 0 or 1 is handed on as the result, so it is an answer and not a status. */
    return ZylGorvale_IsInBACO(hwMgr->pKIVO);
}

WM_Result ZylGorvale_IsHwBACOPresent(ZYM_HwMgr* hwMgr)
{
    return ZylGorvale_IsHwBACOPresentOn(hwMgr->pKIVO);
}

WM_Result ZylGorvale_PatchBACOState(ZYM_HwMgr* hwMgr, ZYM_PowerState* state)
{
    ZylGorvaleBacoSettings* baco = Baco(hwMgr);
    ZylGorvalePowerState* part = ZylGorvale_StateOf(state);
    part->magic = ZylGorvale_Magic;
    /* Lanes and generation are stored before the boot-state test, so they are set even on a
       refusal. Flags of 0x03100000 give 0x10 = 16 lanes and generation 3 - 1 = 2. */
    state->pcieLanes = (baco->flags >> 16) & 0xFFu;
    baco->bootLevel.pcieGen = (uint16_t)(((baco->flags >> 24) & 0xFFu) - 1);
    if (baco->bestMatch == kNoBootState) {
        WM_AssertionFailed("(pPrivate->BACOS.bestMatch != 0xffff)",
                           "Failed to find a suitable state.", kModule, __LINE__, __func__);
        return WM_Result_BadInput;
    }
    part->performanceLevelCount = 1;
    part->performanceLevels[0] = baco->bootLevel;
    part->pcieLanes = state->pcieLanes;
    return WM_Result_OK;
}

WM_Result ZylGorvale_SetBACOFlag(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    ZylGorvaleBacoSettings* baco = Baco(hwMgr);
    baco->flags = flag != 0 ? baco->flags | BACO_Flag_Requested
                            : baco->flags & ~(uint32_t)BACO_Flag_Requested;
    return WM_Result_OK;
}

static const ZYM_HwMgrFunctions kBacoFunctions = {
    .enterBACOState = ZylGorvale_EnterBACOState,
    .exitBACOState = ZylGorvale_ExitBACOState,
    .patchBACOState = ZylGorvale_PatchBACOState,
    .isInBACOState = ZylGorvale_IsInBACOState,
    .isHwBACOPresent = ZylGorvale_IsHwBACOPresent,
    .setBACOFlag = ZylGorvale_SetBACOFlag,
};

void ZylGorvale_FillBacoSlots(ZYM_HwMgr* hwMgr)
{
    ZYM_InstallFunctions(hwMgr, &kBacoFunctions);
}

static void UploadBootGeneration(ZYM_HwMgr* hwMgr)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    GorvaleSmcPerformanceLevel* level = &data->smcStateTable.initialState.level;
    /* The level is changed only after the SMC accepted the halt and went inactive; otherwise the
       cached level keeps its old generation too. */
    if (Gorvale_SendMessageResult(hwMgr, GorvaleSmc_Halt) != WM_Result_OK ||
        !Gorvale_WaitForSmcInactive(hwMgr)) {
        return;
    }
    level->pcieGen = (uint8_t)data->BACOS.bootLevel.pcieGen;
    /* Only the level inside the initial state is sent, 188 bytes past the table start; its
       remaining fields go out as cached. */
    Gorvale_CopyBytesToSmc(hwMgr, data->stateTableStart + kInitialLevelOffset,
                           (const uint8_t*)level, kLevelSize, data->smcRamLimit);
    if (Gorvale_SendMessageResult(hwMgr, GorvaleSmc_ResumeRequest) == WM_Result_OK) {
        Gorvale_SendMessageResult(hwMgr, GorvaleSmc_Resume);
    }
}

ZYLJOSTRA_TASK(TF_ZylGorvale_ResetToDefaults)
{
    const uint32_t both = BACO_Flag_Requested | ZylGorvale_BacoBootGenDiffers;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* One bit alone does not halt the SMC. The disable message follows in either case, and its
       answer is the task's result. */
    if ((Baco(hwMgr)->flags & both) == both) {
        UploadBootGeneration(hwMgr);
    }
    return Gorvale_SendMessageResult(hwMgr, GorvaleSmc_Disable);
}
