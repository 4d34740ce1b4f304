/*
 * Reads the shared policy keys one by one in table order, weaving in the ramp percent and the back
 * end's own keys. The insertion points are given as key names and compared as strings with the
 * shared key just read. Shared values land in the keys record, own values in the back end's
 * record.
 */
#include "pravik/powerstate/common/apu_policy_keys.h"

#include <string.h>

#define FIELD(name) offsetof(ZYM_ApuPolicyKeys, name)

/* The order of the rows is the order of reading, and the names double as the anchors a back end's
   order refers to, so renaming a row means changing those too. The ramp percent is absent because
   it is scaled before it is stored. */
static const ZYM_KeyDefault kSharedKeys[] = {
    {"WM_DPMInterval", 400, FIELD(dpmInterval)},
    {"WM_VoltageDropThreshold", 0, FIELD(voltageDropThreshold)},
    {"WM_GlentVotgingRightsClients", 0xC00033, FIELD(votingRightsClients)},
    {"WM_DisableDriverThermalPolicy", 1, FIELD(disableDriverThermalPolicy)},
    {"WM_GlentStaticScreenThreshold", 8, FIELD(staticScreenThreshold)},
    {"WM_GlentGfxPowerGatingThreshold", 500, FIELD(gfxPowerGatingThreshold)},
    {"WM_GlentCGCGRampDelay", 1, FIELD(cgcgRampDelay)},
    {"WM_GlentThermalAutoThrottlingThreshold", 0, FIELD(thermalLimit)},
    {"WM_MGCGCGTTLocal0", 0, FIELD(mgcgCgttLocal0)},
    {"WM_MGCGCGTTLocal1", 0, FIELD(mgcgCgttLocal1)},
    {"WM_TDRClockFrequency", 0, FIELD(tdrClockFrequency)},
    {"WM_Glent_DDIPowerGatingDisable", 0, FIELD(ddiPowerGatingDisable)},
    {"WM_Glent_DisableGfxPowerGatingInQVX", 0, FIELD(disableGfxPowerGatingInQVX)},
    {"WM_QVNSlowSclkThreshold", 20000, FIELD(qvnSlowSclkThreshold)},
    {"WM_DCESlowSclkThreshold", 30000, FIELD(dceSlowSclkThreshold)},
    {"WM_EnableBAPM", 1, FIELD(enableBAPM)},
    {"WM_ClockSlowDownFrequency", 25000, FIELD(clockSlowDownFrequency)},
    {"WM_SkipClockSlowDown", 1, FIELD(skipClockSlowDown)},
    {"WM_EnableNBPSPolicy", 1, FIELD(enableNBPSPolicy)},
    {"WM_VoltageDropInDCEPowerGating", 0, FIELD(voltageDropInDCEPowerGating)},
    {"WM_QVXDPMInterval", 3000, FIELD(qvxDpmInterval)},
    {"WM_OverrideDynamicMGPG", 1, FIELD(overrideDynamicMGPG)},
    {"WM_DisableNBPS3InBattery", 0, FIELD(disableNBPS3InBattery)},
};

#undef FIELD

/* Own keys with the same anchor are read in list order; one whose anchor matches no shared key is
   never read. */
static void ReadOwnKeysAfter(ZYM_HwMgr* hwMgr, void* record, const ZYM_ApuKeyOrder* order,
                             const char* shared)
{
    size_t i;
    for (i = 0; i < order->ownKeyCount; ++i) {
        if (strcmp(order->ownKeys[i].after, shared) == 0) {
            ZYM_ReadKeyTable(hwMgr, record, &order->ownKeys[i].key, 1);
        }
    }
}

void ZYM_ReadApuPolicyKeys(ZYM_HwMgr* hwMgr, ZYM_ApuPolicyKeys* keys, void* record,
                           const ZYM_ApuKeyOrder* order)
{
    size_t i;
    for (i = 0; i < sizeof kSharedKeys / sizeof kSharedKeys[0]; ++i) {
        ZYM_ReadKeyTable(hwMgr, keys, &kSharedKeys[i], 1);
        if (strcmp(order->rampPercentAfter, kSharedKeys[i].key) == 0) {
            /* Multiplying first keeps the integer division useful: 25 * 256 / 100 is 64, while 25
               / 100 would be 0. */
            keys->cgcgRampPercent = ZYM_ReadKey(hwMgr, "WM_GlentCGCGRampPercent", 25) * 256 / 100;
        }
        ReadOwnKeysAfter(hwMgr, record, order, kSharedKeys[i].key);
    }
}
