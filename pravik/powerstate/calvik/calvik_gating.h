/* Clock and power gating of the Calvik APUs: the graphics clock-gating lists and bits, graphics
 * power gating, the QVX video decoder and QVN video encoder powered through SMU messages, and
 * the PCIe and display PHY lanes, with the settings and the state of the private data. */
#ifndef PRAVIK_POWERSTATE_CALVIK_GATING_H
#define PRAVIK_POWERSTATE_CALVIK_GATING_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The tasks of the gating tables that need no settings of the back end. */
WM_Result TF_ZylCalvik_ProgramClockGatingRegisters(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                   void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylCalvik_EnableMGClockGating(ZYM_HwMgr* hwMgr, void* input, void* output,
                                           void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylCalvik_DisableMGClockGating(ZYM_HwMgr* hwMgr, void* input, void* output,
                                            void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylCalvik_EnableGfxClockGating(ZYM_HwMgr* hwMgr, void* input, void* output,
                                            void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylCalvik_DisableGfxClockGating(ZYM_HwMgr* hwMgr, void* input, void* output,
                                             void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylCalvik_EnableGfxPowerGating(ZYM_HwMgr* hwMgr, void* input, void* output,
                                            void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylCalvik_DisableGfxPowerGating(ZYM_HwMgr* hwMgr, void* input, void* output,
                                             void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylCalvik_EnableQvxClockGating(ZYM_HwMgr* hwMgr, void* input, void* output,
                                            void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylCalvik_DisableQvxClockGating(ZYM_HwMgr* hwMgr, void* input, void* output,
                                             void* scratch, WM_Result resultSoFar);

/* The graphics idle threshold into 0x1B6 bits 15:0 and the CGCG ramp into 0x1A3. */
WM_Result ZylCalvik_InitializeGfxClockGating(ZYM_HwMgr* hwMgr);
/* The clock slow-down divider into SMU register 0x1F38C, the power-gating threshold into 0x1B8
 * and 0x1B6 bits 31:16, and on hardware revisions 0x01, 0x11, 0x21 and 0x41 with
 * overrideDynamicMGPG the dynamic MGPG settings; 1, or the video BIOS's failure. */
WM_Result ZylCalvik_InitializeGfxPowerGating(ZYM_HwMgr* hwMgr);
/* The clock-gating locals 0 and 1 (pair 0x23E/0x23F) from the settings, their kept bits
 * staying; then 0x2454. The reset sets every bit outside the kept ones. */
WM_Result ZylCalvik_ProgramCgttLocal(ZYM_HwMgr* hwMgr);
WM_Result TF_ZylCalvik_ResetCgttLocal(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                      WM_Result resultSoFar);

/* With capability 1:10 clear: graphics power gating on or off (then a posting read); 1. */
WM_Result ZylCalvik_SetGfxPowerGating(ZYM_HwMgr* hwMgr, uint32_t enable);

/* The QVX and QVN power sequences. Each waits in 10 us steps for the SMU's power status; a
 * status that has not changed after about 3 s answers 2. Otherwise 1. */
WM_Result ZylCalvik_PowerDownQVX(ZYM_HwMgr* hwMgr);
WM_Result ZylCalvik_PowerUpQVX(ZYM_HwMgr* hwMgr);
WM_Result ZylCalvik_PowerDownQVN(ZYM_HwMgr* hwMgr);
WM_Result ZylCalvik_PowerUpQVN(ZYM_HwMgr* hwMgr);
/* QVX to follow QVN, then the QVX power-down. */
WM_Result ZylCalvik_PowerGateQVX(ZYM_HwMgr* hwMgr, uint32_t unused);
/* A non-zero gate powers QVN down, 0 up. */
WM_Result ZylCalvik_PowerGateQVN(ZYM_HwMgr* hwMgr, uint32_t gate);
/* Blocks 2 to 5 (the video decoder): action 1 gates QVX, any other ungates it; other blocks
 * answer 1 at once. */
WM_Result ZylCalvik_UpdateClockGating(ZYM_HwMgr* hwMgr, uint32_t block, uint32_t action);
WM_Result ZylCalvik_SetDisplayPhyFlag(ZYM_HwMgr* hwMgr, uint32_t flag);

/* PCIe targets 1 to 3 powered up or down with the argument, graphics clock and power gating
 * held off around the message; 2 for another target (the gating stays off). Nothing while
 * ddiPowerGatingDisable is set. */
WM_Result ZylCalvik_SMU_PowerUpDownPCIe(ZYM_HwMgr* hwMgr, uint32_t target, uint32_t up,
                                        uint32_t argument);
/* The PHY records and the usage mask of the display paths; the mask goes to SMU register
 * 0x1F614 with message 287 when it changed. 2 for a PHY id of 8 or more. */
WM_Result ZylCalvik_GetDisplayPhyAccessInfo(ZYM_HwMgr* hwMgr);
WM_Result ZylCalvik_PowerDownDisplayPhys(ZYM_HwMgr* hwMgr);
WM_Result ZylCalvik_PowerUpDisplayPhys(ZYM_HwMgr* hwMgr);

/* The tables' tasks in order, each under its capability, and the slots. */
extern const ZYM_MasterTable ZylCalvik_EnableClockPowerGatingsMaster;
extern const ZYM_MasterTable ZylCalvik_DisableClockPowerGatingsMaster;
void ZylCalvik_FillGatingSlots(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
