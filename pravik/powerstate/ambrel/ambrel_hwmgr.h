/* The back end of family 100 on the chips with ASIC capability 194 (three chips told apart by
 * the hardware revision: 20 to 39, 40 to 59 with a sub-variant from 50, 60 to 79): the Orlin
 * back end with an ultra-low-voltage state the SMC enters between state changes, clock gating
 * by register tables, its own SMC and MC firmware images, an MC register table taken from the
 * video BIOS, activity thresholds for QVX playback, memory stutter, SCLK deep sleep and the
 * state adjust rules. */
#ifndef PRAVIK_POWERSTATE_AMBREL_HWMGR_H
#define PRAVIK_POWERSTATE_AMBREL_HWMGR_H

#include <stdint.h>

#include "pravik/powerstate/ambrel/ambrel_dynamicstate.h"
#include "pravik/powerstate/common/cg_register_triples.h"
#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/mc_firmware.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmsetup_dramtiming.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZylAmbrel_ActivityThresholds = 4 };

typedef struct ZylAmbrelPrivateData {
    ZYM_StateTableRecord orlin;
    /* The SMC initial state's level 0 with the BACO level's PCIe gen2 flag. */
    ZYM_SmcLevel bootLevelCopy;
    uint32_t chipVariant;
    uint32_t savedDramTiming[ZYM_SavedDramTimings]; /* 0x9DD, 0x9DE, 0x9EC, 0xA02 */
    uint32_t ulvSupported;
    ZylJostraPerformanceLevel ulvLevel;
    uint32_t ulvControl;
    uint32_t ulvParameter;
    /* Raising low, raising medium, lowering high, lowering medium. */
    uint32_t normalThresholds[ZylAmbrel_ActivityThresholds];
    uint32_t qvxThresholds[ZylAmbrel_ActivityThresholds];
    uint32_t deepSleepFrequency;
    uint32_t deepSleepMinimumKnown;
    uint32_t deepSleepMinimumEngineClock;
    uint32_t deepSleepMinimumMemoryClock;
    ZYM_LevelAdjustSettings adjustSettings;
} ZylAmbrelPrivateData;

ZylAmbrelPrivateData* ZylAmbrel_PrivateDataOf(ZYM_HwMgr* hwMgr);

/* Start-up and tear-down. */
WM_Result ZylAmbrel_Initialize(ZYM_HwMgr* hwMgr);
WM_Result ZylAmbrel_UnInitialize(ZYM_HwMgr* hwMgr);
void ZylAmbrel_ReadDynamicStateParameters(ZYM_HwMgr* hwMgr);
WM_Result ZylAmbrel_InitializeDynamicStateAdjustmentRuleSettings(ZYM_HwMgr* hwMgr);
uint8_t ZylAmbrel_GetMclkFrequencyRatio(uint32_t memoryClock, uint32_t strobe);

/* Slots. */
WM_Result ZylAmbrel_GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state);
WM_Result ZylAmbrel_GetChipVariant(ZYM_HwMgr* hwMgr, uint32_t* variant);
WM_Result ZylAmbrel_CheckVBlankTime(ZYM_HwMgr* hwMgr, uint32_t* flag);
/* The front end's lookup in VddcDependencyOnNORDOPWRL under the DC limits. */
WM_Result ZylAmbrel_GetNORDOPowerLevel(ZYM_HwMgr* hwMgr, ZYM_NORDOPowerLimits* limits);
WM_Result ZylAmbrel_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* newState,
                                          const ZYM_PowerState* currentState);
/* 1 when the active displays and the previous count lie on different sides of 3, else 0. */
WM_Result ZylAmbrel_DisplayCountChanged(ZYM_HwMgr* hwMgr);
WM_Result ZylAmbrel_EnableLowPowerMode(ZYM_HwMgr* hwMgr);
WM_Result ZylAmbrel_DisableLowPowerMode(ZYM_HwMgr* hwMgr);

/* Tasks of the back end's tables. Inputs: the boot state in setup and the enable, the
 * ZYM_PowerStatePair of a change. */
ZYLJOSTRA_TASK(TF_ZylAmbrel_StopIfSMCRunning);
ZYLJOSTRA_TASK(TF_ZylAmbrel_StopIfSMCStopped);
ZYLJOSTRA_TASK(TF_ZylAmbrel_DetectMemoryTypes);
ZYLJOSTRA_TASK(TF_ZylAmbrel_UploadMCFirmware);
ZYLJOSTRA_TASK(TF_ZylAmbrel_UploadSMCFirmware);
ZYLJOSTRA_TASK(TF_ZylAmbrel_ProgramTimingSoftRegisters);
ZYLJOSTRA_TASK(TF_ZylAmbrel_SaveDRAMTiming);
ZYLJOSTRA_TASK(TF_ZylAmbrel_RestoreULVDramTiming);
ZYLJOSTRA_TASK(TF_ZylAmbrel_SelectActivityThresholds);
ZYLJOSTRA_TASK(TF_ZylAmbrel_NotifyQvxState);
ZYLJOSTRA_TASK(TF_ZylAmbrel_EnableStutter);
ZYLJOSTRA_TASK(TF_ZylAmbrel_DisableStutter);
ZYLJOSTRA_TASK(TF_ZylAmbrel_DisableDynamicPCIeGen2);
ZYLJOSTRA_TASK(TF_ZylAmbrel_RestoreBootLevel);
ZYLJOSTRA_TASK(TF_ZylAmbrel_StopSMCWhenIdle);

/* Clock gating by the register tables of the revision range (ambrel_clockgating.c): triples
 * {dword, value, mask} applied in order; 2 for a revision outside 20 to 79. */
enum {
    ZylAmbrel_CGDefault,
    ZylAmbrel_CGEnable,
    ZylAmbrel_CGDisable,
    ZylAmbrel_MGDefault,
    ZylAmbrel_MGEnable,
    ZylAmbrel_MGDisable,
    ZylAmbrel_LSDefault,
    ZylAmbrel_LSEnable,
    ZylAmbrel_LSDisable,
    ZylAmbrel_ClockGatingOperations
};
/* The table of an operation for a revision; null outside 20 to 79. */
const ZylAmbrelRegisterTable* ZylAmbrel_ClockGatingTable(uint32_t operation, uint32_t revision);
ZYLJOSTRA_TASK(ZylAmbrel_CGClockGatingDefault);
ZYLJOSTRA_TASK(ZylAmbrel_CGClockGatingEnable);
ZYLJOSTRA_TASK(ZylAmbrel_CGClockGatingDisable);
ZYLJOSTRA_TASK(ZylAmbrel_MGClockGatingDefault);
ZYLJOSTRA_TASK(ZylAmbrel_MGClockGatingEnable);
ZYLJOSTRA_TASK(ZylAmbrel_MGClockGatingDisable);
ZYLJOSTRA_TASK(ZylAmbrel_LSClockGatingDefault);
ZYLJOSTRA_TASK(ZylAmbrel_LSClockGatingEnable);
ZYLJOSTRA_TASK(ZylAmbrel_LSClockGatingDisable);

/* ULV and the state table (ambrel_smc.c). */
ZYLJOSTRA_TASK(ZylAmbrel_DisableULV);
WM_Result ZylAmbrel_EnableULV(ZYM_HwMgr* hwMgr);
uint32_t ZylAmbrel_IsStateULVCompatible(ZYM_HwMgr* hwMgr, const ZylJostraPowerState* state);
WM_Result ZylAmbrel_SetULVDramTiming(ZYM_HwMgr* hwMgr);
WM_Result ZylAmbrel_PopulateULVState(ZYM_HwMgr* hwMgr);
ZYLJOSTRA_TASK(TF_ZylAmbrel_EnableULVIfCompatible);
ZYLJOSTRA_TASK(TF_AmbrelInitSMCTable);
ZYLJOSTRA_TASK(TF_ZylAmbrel_InitializeMVDDSplit);
ZYLJOSTRA_TASK(TF_ZylAmbrel_InitializeMCRegTable);

/* The MC sequencer firmware: one descriptor per revision range and one for the second GDDR5
 * variant (ambrel_mcfirmware.c). */
enum {
    ZylAmbrel_MCFirmware20,
    ZylAmbrel_MCFirmware40,
    ZylAmbrel_MCFirmware60,
    ZylAmbrel_MCFirmwareSecondGDDR5,
    ZylAmbrel_MCFirmwares
};
const ZYM_MCFirmware* ZylAmbrel_GetMCFirmware(uint32_t which);

#ifdef __cplusplus
}
#endif

#endif
