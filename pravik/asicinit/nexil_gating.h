/* The gating requests every generation shares: the request dispatcher, the per-block gating
 * state and the closing steps that clear it. An ASIC with capability bit 274 reaches set A's
 * gating routines through the table's entries, which set A installed. */
#ifndef PRAVIK_ASICINIT_NEXIL_GATING_H
#define PRAVIK_ASICINIT_NEXIL_GATING_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;

/* The target's result; 1 for a block above 10 or an unknown code; 0 for an ASIC of set B or
 * C alone. */
uint32_t Nexil_RequestGating(Nexil_Context* context, uint32_t block, uint32_t code);
/* The block's state under the mode's mask, or -1 when an override forbids the mode. */
int32_t Nexil_BlockGatingMode(const Nexil_Context* context, uint32_t block, uint32_t mode);
/* Clears the gating table and captures the save list; 0. */
uint32_t Nexil_FinishGating(Nexil_Context* context);
void Nexil_CaptureSaveList(Nexil_Context* context);
/* Clears the safe-mode counters; 0. */
uint32_t Nexil_ResetGatingCounters(Nexil_Context* context);

#ifdef __cplusplus
}
#endif

#endif
