/* The level adjust rules: performance levels made safe in place before they are programmed
 * (battery limits, a fixed memory clock while switching it would disturb the displays, the
 * display library's minimum clocks, clock pairs the hardware cannot run, clocks kept in ratio,
 * voltages raised to what the clocks need). The Ambrel back end runs them on its states, later
 * back ends on their levels in this form. Clocks in 10 kHz, voltages in mV. */
#ifndef PRAVIK_POWERSTATE_LEVEL_ADJUST_RULES_H
#define PRAVIK_POWERSTATE_LEVEL_ADJUST_RULES_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/performance_level.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmvantactrl.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What the rules take from the back end besides the manager. */
typedef struct ZYM_LevelAdjustSettings {
    uint32_t mclkSclkRatio;          /* 4 */
    uint32_t sclkMclkDelta;          /* 10000 or 15000 */
    uint32_t vddcVddciDelta;         /* 200 */
    uint32_t minimumVddcForPCIeGen2; /* 900 */
    const WM_VantaCtrl_VoltageTable* vddcTable;
    const WM_VantaCtrl_VoltageTable* vddciTable;
    /* Every level's VDDC is raised to it after the battery limits and the clock rules, before
     * the dependency tables (0: none). */
    uint32_t minimumVddc;
} ZYM_LevelAdjustSettings;

/* The levels the rules work on, lowest first, and how they fix the memory clock while
 * switching it would disturb the displays: the lowest level takes the memory clock and VDDCI
 * of level memorySource, then every level the highest memory clock of the first pooledLevels
 * (fixedMemoryClock in its place when not 0). With emptyTableClearsVoltage the VDDC-VDDCI
 * rule gives 0 when the voltage table it looks in is empty, else it keeps the voltage. */
typedef struct ZYM_AdjustedLevels {
    ZylJostraPerformanceLevel* levels;
    uint32_t count;
    uint32_t memorySource;
    uint32_t pooledLevels;
    uint32_t fixedMemoryClock;
    int emptyTableClearsVoltage;
} ZYM_AdjustedLevels;

/* The rules on the levels; answers whether the state may run on battery. */
uint32_t ZYM_ApplyLevelAdjustRules(ZYM_HwMgr* hwMgr, const ZYM_LevelAdjustSettings* settings,
                                   const ZYM_AdjustedLevels* state);
/* The rules on levels that are all pooled for the memory clock, the lowest level taking the
 * top level's memory clock and VDDCI when it cannot switch. */
uint32_t ZYM_ApplyLevelAdjustRulesToAll(ZYM_HwMgr* hwMgr, const ZYM_LevelAdjustSettings* settings,
                                        ZylJostraPerformanceLevel* levels, uint32_t count,
                                        int emptyTableClearsVoltage);
/* The first listed clock at or above the request (the last one when none), capped at the
 * maximum; without a list the request, capped. */
uint32_t ZylAmbrel_FindValidClock(const ZYM_ClockArray* clocks, uint32_t maximum,
                                  uint32_t requested);
void ZylAmbrel_SkipBlacklistedClocks(ZYM_HwMgr* hwMgr, uint32_t maximumEngineClock,
                                     uint32_t* engineClock, uint32_t* memoryClock);
void ZylAmbrel_AdjustClockCombinations(ZYM_HwMgr* hwMgr, const ZYM_LevelAdjustSettings* settings,
                                       const ZYM_ClockVoltageLimits* limits,
                                       ZylJostraPerformanceLevel* level);
void ZylAmbrel_ApplyVoltageDependencyRules(const ZYM_ClockVoltageDependencyTable* table,
                                           uint32_t clock, uint32_t maximum, uint16_t* voltage);
void ZylAmbrel_ApplyVoltageDeltaRules(const ZYM_LevelAdjustSettings* settings, uint32_t maximumVddc,
                                      uint32_t maximumVddci, uint16_t* vddc, uint16_t* vddci);

#ifdef __cplusplus
}
#endif

#endif
