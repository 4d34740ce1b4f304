/* DiDt ramping of the four shader blocks (SQ, DB, TD, TCP at bases 0x00, 0x20, 0x40, 0x60 of
 * the DiDt space) several SMC back ends share: the power-tune configuration records, the
 * configuration table that sets the blocks' weights and thresholds, and the enable bit of each
 * block whose ramping capability is on (SQ 2:13, DB 3:11, TD 3:12, TCP 3:13). The back end gives
 * its register pairs. */
#ifndef PRAVIK_POWERSTATE_WMDIDT_H
#define PRAVIK_POWERSTATE_WMDIDT_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Where a record's register lies; the cache accumulates into the next write. */
enum {
    WM_ConfigRegister_Mmio = 0,
    WM_ConfigRegister_Smc = 1,
    WM_ConfigRegister_Didt = 2,
    WM_ConfigRegister_Cache = 3
};

#define WM_ConfigRegister_End 0xFFFFFFFFu

typedef struct WM_PTConfigRegister {
    uint32_t offset; /* WM_ConfigRegister_End ends the table */
    uint32_t mask;
    uint32_t shift;
    uint32_t value;
    uint32_t type;
} WM_PTConfigRegister;

/* The back end's index/data pairs of the SMC and DiDt spaces (dword indices). */
typedef struct WM_DidtPorts {
    uint32_t smcIndex;
    uint32_t didtIndex;
    uint32_t didtData;
    const char* module;
} WM_DidtPorts;

/* The ramping capabilities cleared, then, unless "WM_DisableDIDT" (default 1) is set, each
 * block's set unless its key ("WM_DisableSQRamping", ...) is. */
void WM_ReadDidtRampingCapabilities(ZYM_HwMgr* hwMgr);

/* The 72 records of the four blocks and the end record. */
const WM_PTConfigRegister* WM_DidtConfigTable(void);

/* Each record until the end one read, changed in its field and written back (with the cache
 * gathered since the last write); "Invalid config register table." and 2 for no table. */
WM_Result WM_ProgramPTConfigRegisters(ZYM_HwMgr* hwMgr, const WM_DidtPorts* ports,
                                      const WM_PTConfigRegister* table);
/* Bit 0 of each ramping block's control register = enable. */
void WM_SetDidtControl(ZYM_HwMgr* hwMgr, const WM_DidtPorts* ports, uint32_t enable);
/* True when a block's ramping capability is on. */
int WM_IsDidtRampingOn(const ZYM_HwMgr* hwMgr);
/* Nothing (1) without ramping; else the host's clock-gating bracket around the configuration
 * table (enable only) and the blocks' enable bits; the first failure with its message. */
WM_Result WM_EnableDidt(ZYM_HwMgr* hwMgr, const WM_DidtPorts* ports);
WM_Result WM_DisableDidt(ZYM_HwMgr* hwMgr, const WM_DidtPorts* ports);

#ifdef __cplusplus
}
#endif

#endif
