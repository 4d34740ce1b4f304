/* Loadtrim power containment of the Gorvale back end in the SMC: the SPLL divider table, the
 * DTE table, the TDP limit words, and the messages that switch power containment, CAC, its
 * long-term average and DTE on and off (flags following the SMC's answers). */
#ifndef PRAVIK_POWERSTATE_GORVALE_CAC_H
#define PRAVIK_POWERSTATE_GORVALE_CAC_H

#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Messages of the Gorvale SMC for containment. */
enum {
    GorvaleSmc_EnableCac = 0x53,
    GorvaleSmc_DisableCac = 0x54,
    GorvaleSmc_EnablePowerContainment = 0x59,
    GorvaleSmc_DisablePowerContainment = 0x5A,
    GorvaleSmc_EnableLongTermAverage = 0x6E,
    GorvaleSmc_DisableLongTermAverage = 0x6F,
    GorvaleSmc_EnableDte = 0x87,
    GorvaleSmc_DisableDte = 0x88
};

ZYLJOSTRA_TASK(TF_ZylGorvale_InitSmcSpllTable);
/* (bits 16-23 of 0x22E) x (bits 0-15) x 100 / XCLK; 0 without an XCLK. */
uint32_t ZylGorvale_CalculateCacWinTime(ZYM_HwMgr* hwMgr);
/* With capability 2:14: the 1064-byte CAC table (leakage look-up, voltages, window) to
 * cacConfigTableStart; a failure turns CAC and power containment off. */
ZYLJOSTRA_TASK(TF_ZylGorvale_InitializeSmcCacTables);
/* Each field of the table, read-modify-write; 2 without a table. */
WM_Result ZylGorvale_ProgramCACConfigRegisters(ZYM_HwMgr* hwMgr,
                                               const struct ZylGorvaleCacConfigReg* table);
/* With capability 2:14 and CAC configuration required: local CAC, overrides, then weights. */
ZYLJOSTRA_TASK(TF_ZylGorvale_InitializeHardwareCacManager);
/* With capability 2:12: TDP, near-TDP and safe words at the state table's offset 164, then with
 * capability 3:8 the platform power-management words. */
ZYLJOSTRA_TASK(TF_ZylGorvale_PopulateSmcTDPLimits);
/* With capability 2:12: each level's MaxPS from the clock it may be throttled to, the three
 * increments and the efficiency ratio from the standard VDDCs; 2 for a level below the one before.
 */
WM_Result ZylGorvale_PopulatePowerContainmentValues(ZYM_HwMgr* hwMgr,
                                                    const ZylGorvalePowerState* state,
                                                    GorvaleSmcSoftwareState* smcState);
/* The SQ throttle words: ramping at and above the threshold with capability 2:13. */
WM_Result ZylGorvale_PopulateSQRampingValues(ZYM_HwMgr* hwMgr, const ZylGorvalePowerState* state,
                                             GorvaleSmcSoftwareState* smcState);
/* Soft registers 188, 192, 172, 176 and the two words of ((c << 22) + e) x 1024 + d at 180 and
 * 184, the same six values to the keys "WM_CacInfo1" to "WM_CacInfo6". */
WM_Result ZylGorvale_SetCacInfo(ZYM_HwMgr* hwMgr, const uint32_t* values, uint32_t count);
/* With capability 2:24: the DTE table of the variant to dteConfigurationStart; 2 for a table
 * without stages; a failed upload turns DTE off. */
ZYLJOSTRA_TASK(TF_ZylGorvale_InitializeSmcDteTables);
/* With capability 2:12: the near-TDP and safe words at the state table's offset 168. */
ZYLJOSTRA_TASK(TF_ZylGorvale_PopulateSmcTDPLimits_2);
/* Enable tasks take the new state of a change (or none) and skip a QVX state while QVX
 * Loadtrim is off. */
ZYLJOSTRA_TASK(TF_ZylGorvale_EnablePowerContainment);
ZYLJOSTRA_TASK(TF_ZylGorvale_DisablePowerContainment);
ZYLJOSTRA_TASK(TF_ZylGorvale_EnableSmcCac);
ZYLJOSTRA_TASK(TF_ZylGorvale_DisableSmcCac);

#ifdef __cplusplus
}
#endif

#endif
