/* The policy keys the APU back ends share: one record their private records embed, read in one
 * order, with a back end's own keys read in after the shared key each names. */
#ifndef PRAVIK_POWERSTATE_APU_POLICY_KEYS_H
#define PRAVIK_POWERSTATE_APU_POLICY_KEYS_H

#include <stddef.h>
#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wmkeys.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZYM_ApuPolicyKeys {
    uint32_t dpmInterval;
    uint32_t voltageDropThreshold;
    uint32_t votingRightsClients;
    uint32_t disableDriverThermalPolicy;
    uint32_t staticScreenThreshold;
    uint32_t gfxPowerGatingThreshold;
    uint32_t cgcgRampPercent; /* of 256 */
    uint32_t cgcgRampDelay;
    uint32_t thermalLimit; /* degrees Celsius */
    uint32_t mgcgCgttLocal0;
    uint32_t mgcgCgttLocal1;
    uint32_t tdrClockFrequency;
    uint32_t ddiPowerGatingDisable;
    uint32_t disableGfxPowerGatingInQVX;
    uint32_t qvnSlowSclkThreshold;
    uint32_t dceSlowSclkThreshold;
    uint32_t enableBAPM;
    uint32_t clockSlowDownFrequency;
    uint32_t skipClockSlowDown;
    uint32_t enableNBPSPolicy;
    uint32_t voltageDropInDCEPowerGating;
    uint32_t qvxDpmInterval;
    uint32_t overrideDynamicMGPG;
    uint32_t disableNBPS3InBattery;
} ZYM_ApuPolicyKeys;

/* A key of the back end's own record and the shared key it is read after. */
typedef struct ZYM_ApuOwnKey {
    const char* after;
    ZYM_KeyDefault key;
} ZYM_ApuOwnKey;

/* Where a back end's reading leaves the shared order. */
typedef struct ZYM_ApuKeyOrder {
    const char* rampPercentAfter; /* the shared key "WM_GlentCGCGRampPercent" follows */
    const ZYM_ApuOwnKey* ownKeys;
    size_t ownKeyCount;
} ZYM_ApuKeyOrder;

/* The shared keys into keys, from "WM_DPMInterval" to "WM_DisableNBPS3InBattery"; after each,
 * the ramp percent (default 25, kept in 1/256) where the order puts it, then the own keys that
 * name it into the back end's record. */
void ZYM_ReadApuPolicyKeys(ZYM_HwMgr* hwMgr, ZYM_ApuPolicyKeys* keys, void* record,
                           const ZYM_ApuKeyOrder* order);

#ifdef __cplusplus
}
#endif

#endif
