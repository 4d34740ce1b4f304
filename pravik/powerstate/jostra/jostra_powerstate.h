/* The Quillet power state: the back-end part of every power state of the Orlin and Ambrel back
 * ends, three performance levels (high, medium, low) read from the Tamsel clock-info layout of
 * the power-state table, and the slot operations that read, write and compare it. */
#ifndef PRAVIK_POWERSTATE_JOSTRA_POWERSTATE_H
#define PRAVIK_POWERSTATE_JOSTRA_POWERSTATE_H

#include <stdint.h>

#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/level_adjust_rules.h"
#include "pravik/powerstate/common/quillet_power_state.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmsetup_qvx.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The state's Quillet part; a part of another back end is reported and taken as it is. */
ZylJostraPowerState* cast_ZylJostraPowerState(ZYM_BackEndState* state);
const ZylJostraPowerState* cast_const_ZylJostraPowerState(const ZYM_BackEndState* state);

uint32_t ZylJostra_GetPowerStateSize(ZYM_HwMgr* hwMgr);
uint32_t ZylJostra_GetNumberOfWattmodeTableEntries(ZYM_HwMgr* hwMgr);
WM_Result ZylOrlin_GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state);
WM_Result ZylOrlin_PatchBootState(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state);
WM_Result ZylJostra_SetPerformanceLevel(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state,
                                        uint32_t designation, uint32_t levelIndex,
                                        const ZYM_PerformanceLevel* level);
WM_Result ZylJostra_GetPerformanceLevel(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                        uint32_t designation, uint32_t levelIndex,
                                        ZYM_PerformanceLevel* level);
/* 1 equal, 2 the first higher, 3 the first lower, 4 not comparable. */
WM_Result ZylJostra_ComparePowerStates(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                       const ZYM_BackEndState* second);
WM_Result ZylJostra_ArePowerStatesEqual(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                        const ZYM_BackEndState* second, uint32_t* equal);
/* The level the hardware runs now (bits 7:4 of dword 0x19B). */
WM_Result ZylJostra_GetCurrentPerformanceLevel(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                               ZYM_PerformanceLevel* level, uint32_t* designation,
                                               uint32_t* levelIndex);

#ifdef __cplusplus
}
#endif

#endif
