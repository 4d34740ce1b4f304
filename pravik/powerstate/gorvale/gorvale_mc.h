/* The memory side of the Gorvale back end: the memory half of an SMC level (strobe byte, memory
 * flags, the ten MCLK words), the MC register table the SMC loads at a level switch (one set of
 * register values per level, from video BIOS table 28), the DRAM arbiter sets and the MC
 * sequencer microcode. Everything written to SMC RAM is big-endian. */
#ifndef PRAVIK_POWERSTATE_GORVALE_MC_H
#define PRAVIK_POWERSTATE_GORVALE_MC_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/mc_firmware.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmmcregtable.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZylGorvale_FirstArbSet = 10,
    ZylGorvale_LastArbSet = 13,
    ZylGorvale_DriverArbSet = 11,
    ZylGorvale_ArbSetSize = 12,
    ZylGorvale_McDriverSets = 3,
    ZylGorvale_McStrobeBit = 0x10
};

/* One arbiter set of the SMC arbiter table (big-endian words). */
typedef struct GorvaleSmcArbSet {
    uint32_t dramTiming;
    uint32_t dramTiming2;
    uint8_t refreshRate;
    uint8_t burstTime;
    uint8_t reserved[2];
} GorvaleSmcArbSet;

/* Memory index in bits 0-3, the strobe bit 0x10. */
uint8_t ZylGorvale_GetStrobeModeSettings(ZYM_HwMgr* hwMgr, uint32_t memoryClock);
WM_Result ZylGorvale_PopulateMCLKValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock, uint32_t strobe,
                                       uint32_t dllOn, GorvaleSmcMclkValue* value);
/* Strobe byte, memory flags and MCLK words of a level at this memory clock. */
WM_Result ZylGorvale_PopulateLevelMemory(ZYM_HwMgr* hwMgr, uint32_t memoryClock,
                                         GorvaleSmcPerformanceLevel* level);
uint8_t ZylGorvale_CalculateMemoryRefreshRate(ZYM_HwMgr* hwMgr, uint32_t engineClock);

/* The arbiter set of a level, from the DRAM timings the video BIOS programs for it. */
WM_Result ZylGorvale_PopulateMemoryTimingParameters(ZYM_HwMgr* hwMgr,
                                                    const ZylGorvalePerformanceLevel* level,
                                                    GorvaleSmcArbSet* set);
/* One set per level of the state from firstSet on; the first failure stops. */
WM_Result ZylGorvale_ProgramMemoryTimingSets(ZYM_HwMgr* hwMgr, const ZylGorvalePowerState* state,
                                             uint32_t firstSet);
WM_Result ZylGorvale_ProgramULVMemoryTimingParameters(ZYM_HwMgr* hwMgr);
/* 1, or 2 for an id outside 10 to 13. */
WM_Result ZylGorvale_CopyArbSet(ZYM_HwMgr* hwMgr, uint32_t source, uint32_t destination);

/* The shadow of an MC register, the register itself when it has none. */
uint16_t ZylGorvale_GetShadowMCRegister(uint16_t reg);
/* The back end's table from the video BIOS's: copied, shadows set, the registers derived from
 * 0xA81 and 0xA82 appended and the registers that change between entries marked; 2 with
 * "Invalid VramInfo table." when it does not fit in 16 registers and 16 entries. */
WM_Result ZylGorvale_BuildMcRegTable(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_MCRegisterTable* vbios,
                                     ZYM_McRegisterTable* table);
/* The MC sequencer microcode of a chip by hwRevision (placeholders of the real sizes). */
const ZYM_MCFirmware* ZylGorvale_GetMcFirmware(uint32_t hwRevision);

ZYLJOSTRA_TASK(TF_ZylGorvale_UploadMCFirmware);
ZYLJOSTRA_TASK(TF_ZylGorvale_InitializeMcRegTable);
ZYLJOSTRA_TASK(TF_ZylGorvale_PopulateMCRegTable);
ZYLJOSTRA_TASK(TF_ZylGorvale_UploadMCRegTable);
ZYLJOSTRA_TASK(TF_ZylGorvale_ProgramMemoryTimingParameters);
ZYLJOSTRA_TASK(TF_ZylGorvale_InitializeArbSets);
ZYLJOSTRA_TASK(TF_ZylGorvale_SetArbTableCurrentSet);
ZYLJOSTRA_TASK(TF_ZylGorvale_ResetArbSets);

#ifdef __cplusplus
}
#endif

#endif
