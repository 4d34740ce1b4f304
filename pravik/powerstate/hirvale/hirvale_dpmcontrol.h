/* Hirvale DPM control between state changes: the multimedia blocks' DPM masks, boot levels and
 * power gating, forced and released levels, the high levels kept out, the performance-level
 * limit and the current-level, activity and thermal-range queries. Messages go through the
 * Hirvale mailbox, with their argument in 0xA4; the forced engine and memory levels are waited
 * for in the level fields of SMC 0xC0200014, which the current-level query reads. */
#ifndef PRAVIK_POWERSTATE_HIRVALE_DPMCONTROL_H
#define PRAVIK_POWERSTATE_HIRVALE_DPMCONTROL_H

#include <stdint.h>

#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The multimedia blocks with DPM of their own. */
typedef enum ZylHirvale_MultimediaBlock {
    ZylHirvale_Qvx,
    ZylHirvale_Qvn,
    ZylHirvale_Samu,
    ZylHirvale_Acp,
    ZylHirvale_MultimediaBlockCount
} ZylHirvale_MultimediaBlock;

/* Enable: the block's mask of levels within the VDDC limit (only the highest without the block's
 * capability; the ACP mask only grows) sent with the set-mask message, then the enable message;
 * disable: the disable message. 1 when the last message is accepted, else 2. */
WM_Result ZylHirvale_EnableMultimediaDPM(ZYM_HwMgr* hwMgr, ZylHirvale_MultimediaBlock block,
                                         uint32_t enable);
WM_Result ZylHirvale_EnableQvxDPM(ZYM_HwMgr* hwMgr, uint32_t enable);
WM_Result ZylHirvale_EnableQvnDPM(ZYM_HwMgr* hwMgr, uint32_t enable);
WM_Result ZylHirvale_EnableSamuDPM(ZYM_HwMgr* hwMgr, uint32_t enable);
WM_Result ZylHirvale_EnableAcpDPM(ZYM_HwMgr* hwMgr, uint32_t enable);
/* Ungating puts the block's boot level into the SMC table first (2 when it cannot be
 * written); then the block's DPM on when ungated, off when gated. */
WM_Result ZylHirvale_UpdateQvxDPM(ZYM_HwMgr* hwMgr, uint32_t gate);
WM_Result ZylHirvale_UpdateSamuDPM(ZYM_HwMgr* hwMgr, uint32_t gate);
WM_Result ZylHirvale_UpdateAcpDPM(ZYM_HwMgr* hwMgr, uint32_t gate);
/* Input {current, new state}: QVN DPM on from the boot level of the requested EVCLK when the
 * new state makes QVN active, off when it makes it inactive. */
WM_Result TF_ZylHirvale_UpdateQvnDPM(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                     WM_Result resultSoFar);

/* Forced levels; 2 after the refusal's text when the SMC refuses. */
WM_Result ZylHirvale_ForceDPMHighest(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_ForceDPMLowest(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_UnforceDPMLevels(ZYM_HwMgr* hwMgr);
/* The engine mask without its highest levels, at least one kept; always 1. */
WM_Result ZylHirvale_DisableHighLevels(ZYM_HwMgr* hwMgr, uint32_t levels);
uint32_t ZylHirvale_GetNewLevelMaskToDisableHighLevels(uint32_t levels, uint32_t mask);
WM_Result ZylHirvale_ForceHighestOrRestore(ZYM_HwMgr* hwMgr, uint32_t restore);
/* Limit 1 or 2 (messages 0x18, 0x19), other limits 3; flag 0 or 1, else 2. */
WM_Result ZylHirvale_SetPerformanceLevelLimit(ZYM_HwMgr* hwMgr, uint32_t limit, uint32_t flag);

/* Percent from the activity soft register; 50 and the failure when it cannot be read. */
WM_Result ZylHirvale_GetCurrentActivityPercent(ZYM_HwMgr* hwMgr, uint32_t* percent);
/* The engine and memory levels the SMC reports in 0xC0200014, flag 0 and the PCIe level; 2 for
 * a level the tables do not have. */
WM_Result ZylHirvale_GetCurrentPerformanceSettings(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                                   ZYM_PerformanceLevel* level, uint32_t* flag,
                                                   uint32_t* pcieLevel);
/* Low, high and critical limit (millidegrees). */
WM_Result ZylHirvale_GetThermalTemperatureRange(ZYM_HwMgr* hwMgr, uint32_t* range);

/* The slots above in the hardware manager. */
void ZylHirvale_FillDpmControlSlots(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
