/* The MC register table of the Farvale back end: the video BIOS's AC timing and mode register
 * values per memory-clock range, each register redirected to the shadow register the SMC
 * programs, registers derived from the mode registers added, and an SMC copy holding the
 * value sets of the boot, ACPI and driver levels (values big-endian). */
#ifndef PRAVIK_POWERSTATE_FARVALE_MC_H
#define PRAVIK_POWERSTATE_FARVALE_MC_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmmcregtable.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/farvale/farvale_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZylFarvale_SmcMCDriverSets = 2, ZylFarvale_MCValidFlagBits = 16 };

/* The current values of the registers the derived registers keep the high half of. */
typedef struct ZylFarvaleMCCurrentValues {
    uint32_t a83;
    uint32_t aab;
    uint32_t ad1;
} ZylFarvaleMCCurrentValues;

/* The shadow of an MC register, the register itself when it has none. */
uint16_t ZylFarvale_GetShadowMCRegister(uint16_t reg);
/* Each register of the shadow list copied into its shadow. */
void ZylFarvale_CopyRegistersToShadows(ZYM_HwMgr* hwMgr);
/* The back end's table from the video BIOS's: copied (at most 32 registers and 16 sets),
 * shadows set, derived registers added and the valid flags marked; 2 with "Invalid VramInfo
 * table." when the table does not fit. What was copied so far stays. */
WM_Result ZylFarvale_BuildMCRegTable(const WM_VantaCtrl_MCRegisterTable* vbios,
                                     const ZylFarvaleMCCurrentValues* current, uint32_t gddr5,
                                     ZylFarvaleMCRegisterTable* table);
/* The values of the valid registers of a set, big-endian, from out's first word. */
void ZylFarvale_ConvertMCRegisters(const ZylFarvaleMCRegisterEntry* set, uint32_t last,
                                   uint32_t validFlags, uint32_t* out);
/* The set of a memory clock (the first whose highest clock is at or above it, else the last)
 * converted into out; out stays as it is when the table has no sets. */
void ZylFarvale_ConvertMCRegistersForLevel(const ZylFarvaleMCRegisterTable* table,
                                           uint32_t memoryClock, uint32_t* out);
/* The SMC image: the valid registers, the initial state's set (from its level-0 memory
 * clock), the ACPI set (the first) and one set per level of the driver state. */
void ZylFarvale_BuildSmcMCRegTable(const ZylFarvaleMCRegisterTable* table,
                                   uint32_t initialMemoryClock, const ZylFarvalePowerState* driver,
                                   ZylFarvaleSmcMCRegisterTable* image);

/* Tasks: the table from the video BIOS (enable-dynamic-state table; a failure leaves it
 * empty), the SMC copy for the state given to the enable, and the sets of the new state's levels
 * at a state change; the last two write nothing for an empty table. */
ZYLJOSTRA_TASK(TF_ZylFarvale_InitializeMCRegTable);
ZYLJOSTRA_TASK(TF_ZylFarvale_PopulateMCRegTable);
ZYLJOSTRA_TASK(TF_ZylFarvale_UploadMCRegTable);

#ifdef __cplusplus
}
#endif

#endif
