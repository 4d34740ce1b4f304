#include "pravik/powerstate/ambrel/ambrel_dynamicstate.h"

WM_Result ZylAmbrel_ApplyStateAdjustRulesWith(ZYM_HwMgr* hwMgr,
                                              const ZYM_LevelAdjustSettings* settings,
                                              ZylJostraPowerState* state)
{
    const int mediumKeepsMemory = ZYM_IsCapSet(hwMgr, ZYM_CAP(3, 23)) != 0;
    ZylJostraPerformanceLevel levels[ZylJostra_LevelCount];
    ZYM_AdjustedLevels view;
    levels[0] = state->low;
    levels[1] = state->medium;
    levels[2] = state->high;
    view.levels = levels;
    view.count = ZylJostra_LevelCount;
    view.memorySource = mediumKeepsMemory ? 1 : 2;
    view.pooledLevels = mediumKeepsMemory ? 2 : 3;
    view.fixedMemoryClock = ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 19))
                                ? hwMgr->dynamicStateInformation.maxClockVoltageOnDC.memoryClock
                                : 0;
    view.emptyTableClearsVoltage = 0;
    state->dcCompatible = ZYM_ApplyLevelAdjustRules(hwMgr, settings, &view);
    state->low = levels[0];
    state->medium = levels[1];
    state->high = levels[2];
    return WM_Result_OK;
}
