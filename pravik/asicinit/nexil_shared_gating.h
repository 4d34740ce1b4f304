/* Routines the function sets share: the default video clocks, the spread-spectrum lookup and
 * the video-PLL divider search (sets A to D), and set A's gating entries and sequences
 * (slots 65 to 68 and what the closing list calls). */
#ifndef PRAVIK_ASICINIT_NEXIL_SHARED_GATING_H
#define PRAVIK_ASICINIT_NEXIL_SHARED_GATING_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;
typedef struct NexilAsicFunctionTable NexilAsicFunctionTable;

/* What the divider search chose. */
typedef struct NexilDividers {
    uint32_t vco;
    uint32_t feedback;
    uint32_t first;
    uint32_t second;
    uint32_t highRange; /* 1 when the VCO is above 250000 */
} NexilDividers;

void Nexil_GetDefaultVideoClocks(Nexil_Context* context, uint32_t* vclk, uint32_t* dclk);
void Nexil_GetDefaultEncoderClocks(Nexil_Context* context, uint32_t* evclk, uint32_t* ecclk);
uint32_t Nexil_GetDefaultSamuClock(Nexil_Context* context);
void Nexil_GetDefaultAcpClock(Nexil_Context* context, uint32_t* clock);
/* 150000 over the reference clock (10000 when it is 0). */
uint32_t Nexil_GetReferenceDividerLimit(const Nexil_Context* context);
/* Entry 3 the UPLL, 4 the encoder PLL: 0 with the step and amount, 1 without a usable entry. */
uint32_t Nexil_GetSpreadSpectrum(Nexil_Context* context, uint32_t entry, uint32_t* step,
                                 uint32_t* amount, uint32_t feedback);
/* The chosen VCO, or the record's own VCO when no VCO was stored; 0xFFFFFFFF when the feedback
 * divider overflows. */
uint32_t Nexil_FindUpllDividers(const Nexil_Context* context, NexilDividers* record, uint32_t vclk,
                                uint32_t dclk, int highRange);

/* Writes set A's slots 65 to 68. */
void Nexil_InstallSharedGating(NexilAsicFunctionTable* table);

/* The clock-gating and power-gating support words of the ASIC record and the enabled ones. */
uint32_t Nexil_ClockGatingSupport(const Nexil_Context* context);
uint32_t Nexil_ClockGatingEnabled(const Nexil_Context* context);
uint32_t Nexil_PowerGatingSupport(const Nexil_Context* context);
uint32_t Nexil_PowerGatingEnabled(const Nexil_Context* context);

uint32_t Nexil_InitPowerGating(Nexil_Context* context, uint64_t clearStateAddress);
/* Two always-on compute units per (engine, array): their bits packed into the mask register
 * (a byte per array, two bytes per engine) and their count into bits 7:0 of the count
 * register. */
void Nexil_SetAlwaysOnUnits(Nexil_Context* context, uint32_t maskRegister, uint32_t countRegister);
void Nexil_InitGfxClockGating(Nexil_Context* context);
void Nexil_SetBlockClockGating(Nexil_Context* context, uint32_t mode);
void Nexil_SetAllPowerGating(Nexil_Context* context, uint32_t mode);
uint32_t Nexil_SetQvxPowerGating(Nexil_Context* context, uint32_t enabled, uint32_t mode);
uint32_t Nexil_SetQvnPowerGating(Nexil_Context* context, uint32_t enabled, uint32_t mode);
void Nexil_PowerUpQvx(Nexil_Context* context);
void Nexil_PowerUpQvn(Nexil_Context* context);
void Nexil_PowerDownQvn(Nexil_Context* context);

#ifdef __cplusplus
}
#endif

#endif
