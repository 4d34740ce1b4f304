/* The Hirvale memory controller: the MC sequencer microcode load, the MC register table the SMC
 * programs per memory level (from the video BIOS VRAM information), the arbiter timing table per
 * engine and memory level pair, and the switch between the arbiter's two register sets. */
#ifndef PRAVIK_POWERSTATE_HIRVALE_MC_H
#define PRAVIK_POWERSTATE_HIRVALE_MC_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/mc_firmware.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Arbiter register sets. */
enum { HirvaleArbSet_F0 = 0x0A, HirvaleArbSet_F1 = 0x0B };

enum {
    ZylHirvale_ArbTableSize = 576,
    ZylHirvale_ArbRecordSize = 12,
    ZylHirvale_McTableSize = 452,
    ZylHirvale_McRegisters = 16,
    ZylHirvale_McEntries = 16
};

/* The MC register table: the driver's copy of the video BIOS table (16 registers, 16 entries,
 * the shape the Gorvale back end keeps) and the SMC image, 16 {shadow, register} pairs at byte 4
 * and a block of 16 values per memory level at byte 68. */
enum { ZylHirvale_McBlocksOffset = 68, ZylHirvale_McBlockSize = 64 };
typedef struct ZylHirvaleMcData {
    ZYM_McRegisterTable mcRegTable;
    uint8_t smcMcRegisterTable[ZylHirvale_McTableSize];
} ZylHirvaleMcData;

/* The register the SMC writes in low-power mode for a register, the register itself when it has
 * none. */
uint16_t ZylHirvale_GetLowPowerMcRegister(uint16_t reg);
/* The driver's table from the video BIOS's; 2 with "Invalid VramInfo table." when it does not
 * fit. */
WM_Result ZylHirvale_BuildMcRegTable(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_MCRegisterTable* vbios);
/* The MC sequencer microcode (placeholder of the real size: 36 pairs, 8067 words). */
const ZYM_MCFirmware* ZylHirvale_GetMcFirmware(void);

/* The 12-byte arbiter record of a level pair: DRAM timings (big-endian) and the burst time. */
WM_Result ZylHirvale_PopulateMemoryTimingParameters(ZYM_HwMgr* hwMgr, uint32_t engineClock,
                                                    uint32_t memoryClock, uint8_t* record);
/* The 8 x 6 records of the level tables, uploaded whole; the first failure without upload. */
WM_Result ZylHirvale_ProgramMemoryTimingParameters(ZYM_HwMgr* hwMgr);
/* The timings of set from copied into set to, and the arbiter switched to it; 2 for a set that
 * is neither F0 nor F1. */
WM_Result ZylHirvale_TransferArbSet(ZYM_HwMgr* hwMgr, uint32_t from, uint32_t to);

WM_Result TF_ZylHirvale_UploadMCFirmware(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                         WM_Result resultSoFar);
WM_Result TF_ZylHirvale_InitializeMcRegTable(ZYM_HwMgr* hwMgr, void* input, void* output,
                                             void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylHirvale_PopulateMCRegTable(ZYM_HwMgr* hwMgr, void* input, void* output,
                                           void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylHirvale_UpdateMcRegTable(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                         WM_Result resultSoFar);
WM_Result TF_ZylHirvale_InitializeArbSets(ZYM_HwMgr* hwMgr, void* input, void* output,
                                          void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylHirvale_ResetToDefaultArbSet(ZYM_HwMgr* hwMgr, void* input, void* output,
                                             void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylHirvale_UpdateArbTable(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                       WM_Result resultSoFar);

#ifdef __cplusplus
}
#endif

#endif
