/* Loadtrim power containment of the Gorvale back end in the SMC: the SPLL divider table, the
 * DTE table, the TDP limit words, and the messages that switch power containment, CAC, its
 * long-term average and DTE on and off (flags following the SMC's answers). */
#ifndef PRAVIK_POWERSTATE_GORVALE_CAC_H
#define PRAVIK_POWERSTATE_GORVALE_CAC_H

#include "pravik/powerstate/gorvale_hwmgr.h"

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
