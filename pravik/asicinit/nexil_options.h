/* The library's options, read from the host's option store, and what they change: the option
 * values, the flag words, the gating masks and the capability overrides. */
#ifndef PRAVIK_ASICINIT_NEXIL_OPTIONS_H
#define PRAVIK_ASICINIT_NEXIL_OPTIONS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;

/* Positions of the option values the core reads. */
enum {
    NEXIL_OPTION_AGP_LEVEL = 0,
    NEXIL_OPTION_CHECK_LINK_STATUS_DELAY = 4,
    NEXIL_OPTION_ASPM_SW_L1 = 7,
    NEXIL_OPTION_ASPM_L0S = 8,
    NEXIL_OPTION_ASPM_L1 = 9,
    NEXIL_OPTION_PLL_OFF_IN_L1 = 10,
    NEXIL_OPTION_MEMORY_BANK_DOWNGRADE = 14,
    NEXIL_OPTION_PIPE_CHANNELS = 20,
    NEXIL_OPTION_SP_AREA_REQUESTED_SIZE = 29,
    NEXIL_OPTION_MAX_DISPLAY_OVER_FETCH = 43,
    NEXIL_OPTION_FORCE_PCIE_LINK_SPEED = 45
};

/* Feature-disable, bus-option and platform-option bits the core tests. */
enum {
    NEXIL_FEATURE_ADAPTER_INIT_SKIP_DISABLED = 0x2,
    NEXIL_FEATURE_PLX_SPEED_WORKAROUND_DISABLED = 0x4000,
    NEXIL_FEATURE_INTERNAL_EASE_DISABLED = 0x2000,
    NEXIL_BUS_DMA_DISABLED = 0x200,
    NEXIL_PLATFORM_PPSM = 0x20,
    NEXIL_PLATFORM_QVX_GATING = 0x8C00
};

/* The option values, the flag words and the gating masks (the context's initialisation). */
void Nexil_ReadOptions(Nexil_Context* context);
/* "NEXILDebugLevel": clears the first one, two or three debug-level words. */
void Nexil_ReadDebugLevel(Nexil_Context* context);
/* The capability overrides of the ASIC initialisation, "MaxSamuBootRetry" last. */
void Nexil_ApplyCapabilityOverrides(Nexil_Context* context);
/* Which link power states the platform keeps off (before the overrides). */
void Nexil_ApplyAspmPlatformRules(Nexil_Context* context);
/* The value of "MaxSamuBootRetry" read last by the overrides. */
uint32_t Nexil_MaxSamuBootRetry(const Nexil_Context* context);

#ifdef __cplusplus
}
#endif

#endif
