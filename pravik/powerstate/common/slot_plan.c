#include "pravik/powerstate/common/slot_plan.h"

#include <stddef.h>

#include "pravik/powerstate/common/default_slots.h"
#include "pravik/powerstate/common/slot_answers.h"

const ZYM_HwMgrFunctions ZYM_NoHardwareDCFunctions = {
    .isHardwareDCActive = ZYM_AnswerZero,
};

static void InstallWhen(ZYM_HwMgr* hwMgr, int chosen, const ZYM_HwMgrFunctions* functions)
{
    if (chosen && functions != NULL) {
        ZYM_InstallFunctions(hwMgr, functions);
    }
}

void ZYM_FillSlotsByPlan(ZYM_HwMgr* hwMgr, const ZYM_SlotPlan* plan)
{
    const int hardwareDC = ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 24)) != 0;
    const ZYM_HwMgrFunctions* const* set;
    ZYM_FillDefaultSlots(hwMgr);
    for (set = plan->sets; *set != NULL; ++set) {
        ZYM_InstallFunctions(hwMgr, *set);
    }
    if (plan->thermal != NULL) {
        ZYM_FillThermalInterruptSlots(hwMgr, plan->internalThermalType, plan->thermal);
    }
    InstallWhen(hwMgr, hardwareDC, plan->hardwareDC);
    InstallWhen(hwMgr, !hardwareDC, plan->noHardwareDC);
    InstallWhen(hwMgr, ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 3)) != 0, plan->baco);
}
