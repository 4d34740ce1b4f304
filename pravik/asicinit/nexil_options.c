#include "pravik/asicinit/nexil_options.h"

#include <stddef.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_host_calls.h"

#define NONE 0xFFFFFFFFu
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

typedef struct OptionValue {
    const char* key;
    uint32_t defaultValue;
} OptionValue;

static const OptionValue kOptionValues[NEXIL_OPTION_VALUE_COUNT] = {
    {"AgpLevel", NONE},
    {"AiBVersion", 0},
    {"WmAgpMaxIdleClk", NONE},
    {"MemChannels", 0},
    {"CheckLinkStatusDelay", 40},
    {"VCLKSetting", NONE},
    {"DCLKSetting", NONE},
    {"EnableAspmSWL1", NONE},
    {"EnableAspmL0s", NONE},
    {"EnableAspmL1", NONE},
    {"EnablePllOffInL1", NONE},
    {"SimdNumber", 0},
    {"RBMapOverride", NONE},
    {"RendBackendNumber", NONE},
    {"MemoryBankDowngrade", 0},
    {"PipeTilingDowngrade", NONE},
    {"GroupSizeDowngrade", NONE},
    {"RowTilingDowngrade", NONE},
    {"BankSwapDowngrade", NONE},
    {"SampleSplitDowngrade", NONE},
    {"PipeChannels", 0},
    {"PipeInterleaveSize", NONE},
    {"BankInterleaveSize", NONE},
    {"SETileSize", NONE},
    {"MultiGPUTileSize", NONE},
    {"RowSize", NONE},
    {"AddrConfigEnableBitmap", 0x03000007},
    {"LogicalMemCfg", NONE},
    {"SharedChRemap", NONE},
    {"SPAreaRequestedSize", NONE},
    {"QvxLmiIsocPrefBase1", 1},
    {"QvxLmiIsocPrefLimit1", NONE},
    {"QvxLmiIsocPrefBase2", 0},
    {"QvxLmiIsocPrefLimit2", 0},
    {"FBCSupportLevel", 3},
    {"QuorbleWaBkMap", NONE},
    {"QuorbleWaChMap", NONE},
    {"SmxEventCtl", NONE},
    {"TcpChanSteer", NONE},
    {"TcpChanSteerHi", NONE},
    {"QVXCoherencyOverride", NONE},
    {"ArbWriteMode", 2},
    {"SqInstrCacheInit", NONE},
    {"MaxDisplayEngOverFetchSize", NONE},
    {"DRMDMA_MGCG_Override", NONE},
    {"ForcePcieLinkSpeed", NONE},
    {"ECCMode", 0xFF},
    {"GfxCGPGThreshold", NONE},
    {"GfxDynamicMGPGThreshold", 4},
    {"SDmaSemIncompleteTimer", 0},
    {"SDmaSemWaitFailTimer", 0},
    {"EVCLKSetting", NONE},
    {"ECCLKSetting", NONE},
    {"ACLKSetting", NONE},
    {"SAMCLKSetting", NONE},
};

typedef struct FlagKey {
    const char* key;
    uint32_t mask;
    uint32_t defaultValue;
} FlagKey;

static const FlagKey kFeatureDisableKeys[] = {
    {"DisableAdapterInitSkip", 0x2, 0},
    {"DisableChipsetFixs", 0x4, 0},
    {"DisableALIFix", 0x8, 0},
    {"DisableQvxBypassMode", 0x10, 0},
    {"DisableMaxReadRequestWorkaround", 0x20, 0},
    {"DisableVForceMode", 0x40, 0},
    {"DisableQVN", 0x80, 0},
    {"DisableQvnBypassMode", 0x100, 0},
    {"DisableSelectiveReset", 0x200, 0},
    {"DisablePerEngineReset", 0x400, NONE},
    {"DisableQvnLmiReadReqCombine", 0x800, 1},
    {"DisableInternalEASETable", 0x2000, 1},
    {"DisablePlxLinkSpeedChangeWorkaround", 0x4000, 0},
    {"DisablePlxLinkWidthChangeWorkaround", 0x8000, 0},
    {"DisableRlcSafeMode", 0x10000, 0},
    {"DisableSamuBypassMode", 0x20000, 0},
    {"DisableClkReqSupport", 0x40000, 0},
    {"DisableAcpBypassMode", 0x80000, 0},
};

static const FlagKey kBusOptionKeys[] = {
    {"DisablePCIEGen2Support", 0x1, 0}, {"DisablePCIEGen3Support", 0x2, 0},
    {"DisablePCIEx1LaneQVX", 0x80, 1},  {"DisableProluxTandemax", 0x20, 0},
    {"DisableSE1", 0x100, 0},           {"DisableDMA", NEXIL_BUS_DMA_DISABLED, 0},
};

static const FlagKey kPlatformOptionKeys[] = {
    {"MobilePlatform", 0x1, 0},
    {"EnableOCD", 0x10, 0},
    {"EnablePPSMSupport", NEXIL_PLATFORM_PPSM, 0},
    {"EnableUPLLProgramming", 0x40, 1},
    {"EnableVantaworkDebugger", 0x80, 0},
    {"EnableStallOverride", 0x100, 1},
    {"EnableSpreadSpectrum", 0x200, 0},
    {"EnableMaxPayloadSizeSync", 0x10000, 1},
    {"DowngradeSuperGLENT", 0x20000, 0},
    {"EnableQvnPllSpreadSpectrum", 0x40000, 0},
    {"EnableFLRStrap", 0x100000, 0},
    {"EnableQvnSwClockGating", 0x80000, 0},
    {"EnableCvTdrWorkaround", 0x200000, 1},
};

static const FlagKey kClockGatingKeys[] = {
    {"DisableQvnClockGating", 0x2, NONE},
    {"DisableGfxCoarseGrainClockGating", 0x4, NONE},
    {"DisableGfxMediumGrainClockGating", 0x10, NONE},
    {"DisableMcLightSleep", 0x400, NONE},
    {"DisableMcMGCG", 0x800, NONE},
    {"DisableBifLightSleep", 0x1000, NONE},
    {"DisableXdmaSclkGating", 0x4000, NONE},
    {"DisableXdmaLightSleep", 0x20000, NONE},
    {"DisableHdpMGClockGating", 0x8000, NONE},
    {"DisableHdpLightSleep", 0x2000, NONE},
    {"DisableDrmLightSleep", 0x40000, NONE},
    {"DisableGfxCGTS", 0x10000, NONE},
    {"DisableGfxCGTS_LS", 0x80000, NONE},
    {"DisableDrmdmaMGCG", 0x20, NONE},
    {"DisableSdmaMGCG", 0x100000, NONE},
    {"DisableSdmaMGLS", 0x200000, NONE},
    {"DisableSpuMGCG", 0x80, NONE},
    {"DisableSamuClockGating", 0x400000, NONE},
};

static const FlagKey kPowerGatingKeys[] = {
    {"DisableGmcPowerGating", 0x1, NONE},           {"DisableDrmdmaPowerGating", 0x2, NONE},
    {"DisableGfxCGPowerGating", 0x4, NONE},         {"DisableStaticGfxMGPowerGating", 0x8, NONE},
    {"DisableDynamicGfxMGPowerGating", 0x10, NONE}, {"DisableQVXPowerGating", 0x20, NONE},
    {"DisableQVNPowerGating", 0x40, NONE},          {"DisableSAMUPowerGating", 0x80, NONE},
    {"DisableCpPowerGating", 0x100, NONE},          {"DisableRlcSmuPGHandshake", 0x200, NONE},
    {"DisableGDSPowerGating", 0x400, NONE},         {"DisableRlcChubHandshaking", 0x800, NONE},
};

/* Mode 2: 1 sets, 0 clears; mode 1: 1 clears; mode 0: 1 sets. */
typedef struct CapabilityKey {
    const char* key;
    uint32_t bit;
    uint32_t defaultValue;
    uint32_t mode;
} CapabilityKey;

static const CapabilityKey kCapabilityKeys[] = {
    {"Qvx_Dentrel", 234, NONE, 2},
    {"CpWriteStrictOrder", 250, NONE, 2},
    {"DBTextureLatencyBug", 254, NONE, 2},
    {"SmxMultiFlushMode", 249, NONE, 2},
    {"DisableSmxAutoFlush", 247, NONE, 2},
    {"QuorbleWa", 30, NONE, 2},
    {"DisableRejectKw", 13, NONE, 2},
    {"MaxDPMClock", 256, NONE, 2},
    {"EnablePeerDataAperture", 264, NONE, 2},
    {"EnableWDBRealtime", 233, NONE, 2},
    {"EnableLBPWSupport", 291, NONE, 2},
    {"EnableXdmaSupport", 290, NONE, 2},
    {"DisableVForceMode", 214, 0, 1},
    {"DisableAGPFW", 93, 0, 1},
    {"DisableExtendDesktop", 2, 0, 1},
    {"DisableAGP", 1, 0, 1},
    {"DisableWorkstation", 46, 0, 1},
    {"DisableAGPWrite", 43, 0, 1},
    {"DisableAGPCalibrationFix", 134, 0, 1},
    {"DisableAuxwinInterrupt", 150, 0, 1},
    {"DisablePCIConfigAsicReset", 160, 0, 1},
    {"DisablePCIEHotReset", 71, 0, 1},
    {"DisablePCIEGen2Support", 248, 0, 1},
    {"DisableKwP2PAperture", 23, 0, 1},
    {"DisableKwSpSupport", 41, 1, 1},
    {"Disable36BitMcAddressSupport", 239, 0, 1},
    {"DisableGfxPGCondClearStateWA", 272, 0, 1},
    {"DisableDRMDMA1Engine", 275, 0, 1},
    {"DisableQVN", 286, 0, 1},
    {"DisableFLRSupport", 289, 0, 1},
    {"DisableForceQvxToSclk", 296, NONE, 1},
    {"DisableGraphicsHwRotation", 297, 0, 1},
    {"DisableAcpSupport", 299, 0, 1},
    {"ForceAGPFastWriteON", 93, 0, 0},
};

enum {
    kAllGatingClock = 0x7FFFFE,
    kAllGatingPower = 0xFFF,
    kGfxGating = 0x9035C,
    kSysGating = 0x76FCA2,
    kPerEngineReset = 0x400,
    kCapFbcBlocked = 300,
    kCapFbc = 219,
    kCapFbcPpsm = 220,
    kCapFbcPpsmOn = 246,
    kCapLbpw = 291,
    kCapSamuRetry = 302
};

void Nexil_ReadDebugLevel(Nexil_Context* context)
{
    const uint32_t level = Nexil_OptionValue(context, "NEXILDebugLevel", 0);
    for (uint32_t i = 0; i < 3 && i < level; ++i) {
        context->debugLevels[i] = 0;
    }
}

static void ReadOptionValues(Nexil_Context* context)
{
    for (size_t i = 0; i < COUNT_OF(kOptionValues); ++i) {
        context->options[i] =
            Nexil_OptionValue(context, kOptionValues[i].key, kOptionValues[i].defaultValue);
    }
}

static int PerEngineResetByDefault(const Nexil_Context* context)
{
    return Nexil_HasCap(context, NEXIL_CAP_SET_A) ||
           (Nexil_HasCap(context, NEXIL_CAP_SET_C) && Nexil_HasCap(context, NEXIL_CAP_INTEGRATED));
}

static void ReadFeatureDisable(Nexil_Context* context)
{
    uint32_t word = 0;
    for (size_t i = 0; i < COUNT_OF(kFeatureDisableKeys); ++i) {
        const FlagKey* key = &kFeatureDisableKeys[i];
        const uint32_t value = Nexil_OptionValue(context, key->key, key->defaultValue);
        if (value == NONE && key->mask == kPerEngineReset) {
            word = PerEngineResetByDefault(context) ? word | key->mask : word & ~key->mask;
        } else if (value == 0) {
            word &= ~key->mask;
        } else if (value != NONE) {
            word |= key->mask;
        }
    }
    context->featureDisable = word;
}

static uint32_t ReadSetOrClearWord(Nexil_Context* context, const FlagKey* keys, size_t count)
{
    uint32_t word = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t value = Nexil_OptionValue(context, keys[i].key, keys[i].defaultValue);
        word = value != 0 ? word | keys[i].mask : word & ~keys[i].mask;
    }
    return word;
}

static void ReadQvxClockGating(Nexil_Context* context)
{
    const NexilAsicInfo* info = Nexil_AsicInfo(context);
    switch (Nexil_OptionValue(context, "EnableQvxClockGating", NONE)) {
        case 0:
            break;
        case 1:
            context->platformOptions |= 0x400;
            break;
        case 2:
            context->platformOptions |= 0x800;
            break;
        case 3:
            context->platformOptions |= 0x8000;
            break;
        default:
            context->platformOptions |= info != NULL ? info->clockGatingFlags & 0x8C00u : 0;
            break;
    }
}

/* -1 takes the ASIC's default bit, 1 sets the mask, 0 clears it. */
static uint32_t ReadGatingMask(Nexil_Context* context, const FlagKey* keys, size_t count,
                               uint32_t defaults)
{
    uint32_t mask = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t value = Nexil_OptionValue(context, keys[i].key, keys[i].defaultValue);
        if (value == NONE) {
            mask = (mask & ~keys[i].mask) | (defaults & keys[i].mask);
        } else if (value == 1) {
            mask |= keys[i].mask;
        } else if (value == 0) {
            mask &= ~keys[i].mask;
        }
    }
    return mask;
}

static void ReadGatingMasks(Nexil_Context* context)
{
    const NexilAsicInfo* info = Nexil_AsicInfo(context);
    const uint32_t version = info != NULL ? info->version : 0;
    context->clockGatingDisable =
        version >= 4 ? ReadGatingMask(context, kClockGatingKeys, COUNT_OF(kClockGatingKeys),
                                      info->clockGatingDefaults)
                     : NONE;
    context->powerGatingDisable =
        version >= 3 ? ReadGatingMask(context, kPowerGatingKeys, COUNT_OF(kPowerGatingKeys),
                                      info->powerGatingDefaults)
                     : NONE;
}

static void DisableAllClockGating(Nexil_Context* context)
{
    context->clockGatingDisable |= kAllGatingClock;
    context->platformOptions &= ~(uint32_t)NEXIL_PLATFORM_QVX_GATING;
}

static void ReadGatingSwitches(Nexil_Context* context)
{
    if (Nexil_OptionValue(context, "DisableGfxClockGating", 0) == 1) {
        context->clockGatingDisable |= kGfxGating;
    }
    if (Nexil_OptionValue(context, "DisableSysClockGating", 0) == 1) {
        context->clockGatingDisable |= kSysGating;
        context->platformOptions &= ~(uint32_t)NEXIL_PLATFORM_QVX_GATING;
    }
    if (Nexil_OptionValue(context, "DisableAllClockGating", 0) == 1) {
        DisableAllClockGating(context);
    }
    if (Nexil_OptionValue(context, "DisablePowerGating", 0) == 1) {
        context->powerGatingDisable |= kAllGatingPower;
    }
}

void Nexil_ReadOptions(Nexil_Context* context)
{
    ReadOptionValues(context);
    ReadFeatureDisable(context);
    context->busOptions = ReadSetOrClearWord(context, kBusOptionKeys, COUNT_OF(kBusOptionKeys));
    context->platformOptions =
        ReadSetOrClearWord(context, kPlatformOptionKeys, COUNT_OF(kPlatformOptionKeys));
    ReadQvxClockGating(context);
    ReadGatingMasks(context);
    ReadGatingSwitches(context);
}

/* ---- capability overrides ---- */

static void ClearCapabilityWithDependants(Nexil_Context* context, uint32_t bit)
{
    Nexil_ClearCap(context, bit);
    if (bit == 1) {
        Nexil_ClearCap(context, 93);
        Nexil_ClearCap(context, 43);
        Nexil_ClearCap(context, 134);
    } else if (bit == 23 || bit == 239) {
        Nexil_ClearCap(context, 23);
        Nexil_ClearCap(context, 41);
        Nexil_ClearCap(context, 264);
    }
}

static void ApplyCapabilityKeys(Nexil_Context* context)
{
    for (size_t i = 0; i < COUNT_OF(kCapabilityKeys); ++i) {
        const CapabilityKey* key = &kCapabilityKeys[i];
        const uint32_t value = Nexil_OptionValue(context, key->key, key->defaultValue);
        if (key->mode == 2 && value == 0) {
            ClearCapabilityWithDependants(context, key->bit);
        } else if (key->mode != 1 && value == 1) {
            Nexil_SetCap(context, key->bit);
        } else if (key->mode == 1 && value == 1) {
            ClearCapabilityWithDependants(context, key->bit);
        }
    }
}

static void ApplyMemoryOptions(Nexil_Context* context)
{
    if (context->options[NEXIL_OPTION_AGP_LEVEL] == 0) {
        Nexil_ClearCap(context, 93);
        Nexil_ClearCap(context, 43);
        Nexil_ClearCap(context, 1);
        Nexil_ClearCap(context, 134);
    }
    if (context->options[NEXIL_OPTION_PIPE_CHANNELS] != 0) {
        Nexil_SetCap(context, 209);
    }
    if (context->options[NEXIL_OPTION_MEMORY_BANK_DOWNGRADE] != 0) {
        Nexil_SetCap(context, 242);
        if (context->options[NEXIL_OPTION_MEMORY_BANK_DOWNGRADE] == 4) {
            Nexil_ClearCap(context, 80);
        }
    }
}

static void ApplyFramebufferCompression(Nexil_Context* context)
{
    if (Nexil_HasCap(context, kCapFbcBlocked)) {
        Nexil_ClearCap(context, kCapFbc);
    } else {
        const uint32_t value = Nexil_OptionValue(context, "DisableFBCSupport", NONE);
        if (value == 0) {
            Nexil_SetCap(context, kCapFbc);
        } else if (value == 1) {
            Nexil_ClearCap(context, kCapFbc);
        }
    }
    if ((context->platformOptions & NEXIL_PLATFORM_PPSM) != 0 &&
        Nexil_HasCap(context, kCapFbcPpsm)) {
        Nexil_SetCap(context, kCapFbcPpsmOn);
        Nexil_ClearCap(context, kCapFbc);
    } else {
        Nexil_ClearCap(context, kCapFbcPpsmOn);
    }
}

static void ApplyCapabilityWords(Nexil_Context* context)
{
    uint32_t values[NEXIL_CAPABILITY_WORDS];
    if (Nexil_ReadOption(context, "AsicUnSetCaps", 0, NEXIL_CAPABILITY_WORDS, values) == NEXIL_OK) {
        for (uint32_t i = 0; i < NEXIL_CAPABILITY_WORDS; ++i) {
            context->chip.caps[i] &= ~values[i];
        }
    }
    (void)Nexil_ReadOption(context, "AsicSetCaps", 0, NEXIL_CAPABILITY_WORDS, values);
    for (uint32_t i = 0; i < NEXIL_CAPABILITY_WORDS; ++i) {
        context->chip.caps[i] |= values[i];
    }
}

/* 1 clears the bit, 0 sets it; other values leave it. */
static void ApplyLinkStateOption(Nexil_Context* context, uint32_t option, uint32_t bit)
{
    if (context->options[option] == 1) {
        Nexil_ClearCap(context, bit);
    } else if (context->options[option] == 0) {
        Nexil_SetCap(context, bit);
    }
}

static void ApplyAspmOptions(Nexil_Context* context)
{
    if (!Nexil_HasCap(context, NEXIL_CAP_PCIE) && !Nexil_HasCap(context, NEXIL_CAP_LEGACY_PAIR)) {
        return;
    }
    ApplyLinkStateOption(context, NEXIL_OPTION_ASPM_SW_L1, 162);
    ApplyLinkStateOption(context, NEXIL_OPTION_ASPM_L0S, 216);
    ApplyLinkStateOption(context, NEXIL_OPTION_ASPM_L1, 217);
    ApplyLinkStateOption(context, NEXIL_OPTION_PLL_OFF_IN_L1, 277);
    if (Nexil_HasCap(context, 217)) {
        Nexil_SetCap(context, 277);
    }
}

static const NexilLocation* UpstreamLocation(const Nexil_Context* context)
{
    return context->upstreamRecord < NEXIL_LOCATION_COUNT
               ? &context->locations[context->upstreamRecord]
               : NULL;
}

static uint32_t VendorOf(const NexilLocation* location)
{
    return location->config[0] & 0xFFFFu;
}

static uint32_t DeviceOf(const NexilLocation* location)
{
    return location->config[0] >> 16;
}

static void ApplySwitchLinkSpeed(Nexil_Context* context)
{
    const NexilLocation* upstream = UpstreamLocation(context);
    uint16_t status = 0;
    uint32_t revision = 0;
    if ((context->featureDisable & NEXIL_FEATURE_PLX_SPEED_WORKAROUND_DISABLED) != 0 ||
        context->options[NEXIL_OPTION_FORCE_PCIE_LINK_SPEED] != NONE ||
        Nexil_HasCap(context, NEXIL_CAP_SET_B) || Nexil_HasCap(context, NEXIL_CAP_SET_C) ||
        upstream == NULL) {
        return;
    }
    revision = upstream->config[2] & 0xFFu;
    if (VendorOf(upstream) != 0x10B5 || (DeviceOf(upstream) & 0xFF00u) != 0x8700 ||
        (revision != 0xAA && revision != 0xBA)) {
        return;
    }
    if (Nexil_ReadConfig(context, NEXIL_TARGET_OWN, 0x6A, 2, &status) == NEXIL_OK &&
        (status & 0xF) >= 1 && (status & 0xF) <= 3) {
        context->options[NEXIL_OPTION_FORCE_PCIE_LINK_SPEED] = status & 0xFu;
    }
}

void Nexil_ApplyCapabilityOverrides(Nexil_Context* context)
{
    ApplyCapabilityKeys(context);
    ApplyMemoryOptions(context);
    ApplyFramebufferCompression(context);
    ApplyCapabilityWords(context);
    if ((context->busOptions & NEXIL_BUS_DMA_DISABLED) != 0) {
        context->runFlags2 |= NEXIL_RUN2_DMA_DISABLED;
    } else {
        context->runFlags2 &= ~(uint32_t)NEXIL_RUN2_DMA_DISABLED;
    }
    ApplyAspmOptions(context);
    ApplySwitchLinkSpeed(context);
    if ((context->state & NEXIL_STATE_FLAG_400) != 0 && Nexil_HasCap(context, NEXIL_CAP_SET_A)) {
        DisableAllClockGating(context);
        context->powerGatingDisable |= kAllGatingPower;
        Nexil_ClearCap(context, kCapLbpw);
    }
    context->maxSamuBootRetry = Nexil_OptionValue(context, "MaxSamuBootRetry",
                                                  Nexil_HasCap(context, kCapSamuRetry) ? 10 : 0);
}

uint32_t Nexil_MaxSamuBootRetry(const Nexil_Context* context)
{
    return context->maxSamuBootRetry;
}

static int InList(uint32_t value, const uint32_t* list, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (list[i] == value) {
            return 1;
        }
    }
    return 0;
}

void Nexil_ApplyAspmPlatformRules(Nexil_Context* context)
{
    static const uint32_t kPlxDevices[] = {0x8647, 0x8547, 0x8516, 0x8517};
    static const uint32_t kIntelDevices[] = {0x2E20, 0x2E21, 0x2E30, 0x2E31,
                                             0x29E9, 0x2E10, 0x2E11};
    const NexilLocation* upstream = UpstreamLocation(context);
    uint32_t vendor = 0;
    uint32_t device = 0;
    if (!(!Nexil_HasCap(context, 217) && Nexil_HasCap(context, 60))) {
        Nexil_SetCap(context, 277);
    }
    if (Nexil_HasCap(context, 204) || Nexil_HasCap(context, NEXIL_CAP_LEGACY_PAIR) ||
        upstream == NULL) {
        return;
    }
    vendor = VendorOf(upstream);
    device = DeviceOf(upstream);
    if ((vendor == 0x10B5 &&
         ((device & 0xFF00u) == 0x8700 || InList(device, kPlxDevices, COUNT_OF(kPlxDevices)))) ||
        vendor == 0x111D) {
        Nexil_SetCap(context, 216);
        Nexil_SetCap(context, 217);
        Nexil_SetCap(context, 277);
    } else if (vendor == 0x8086 && InList(device, kIntelDevices, COUNT_OF(kIntelDevices))) {
        Nexil_SetCap(context, 216);
    }
}
