/* The core's per-generation dispatch: the functions its steps call for an ASIC of set A, C or
 * B (tested in that order), or the function table's entries for the others. Sets A and D
 * reach their functions through the entries they installed (set D adding its harvest
 * detection); sets B and C install nothing and are called here directly. */
#ifndef PRAVIK_ASICINIT_NEXIL_GENERATION_H
#define PRAVIK_ASICINIT_NEXIL_GENERATION_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;
typedef struct NexilChipInfo NexilChipInfo;
typedef struct NexilSaveRestoreList NexilSaveRestoreList;

/* {register, mask, value} of an idle wait. */
typedef struct NexilIdleCondition {
    uint32_t reg;
    uint32_t mask;
    uint32_t value;
} NexilIdleCondition;

typedef struct NexilGeneration {
    uint32_t (*GetRevisionClass)(Nexil_Context* context, NexilChipInfo* chip);
    uint32_t (*GetPcieLinkCaps)(Nexil_Context* context);
    /* The graphics-configuration read with what the core copies before it and the
     * shader-configuration read after it. */
    void (*ReadGfxConfig)(Nexil_Context* context);
    void (*ReadMemoryBusWidth)(Nexil_Context* context);
    uint32_t (*DetectWorkstation)(Nexil_Context* context, NexilChipInfo* chip);
    uint32_t (*GetReferenceClock)(Nexil_Context* context);
    void (*SetupMemorySize)(Nexil_Context* context);
    uint64_t (*GetMemorySize)(Nexil_Context* context);
    void (*ReadControllerStates)(Nexil_Context* context);
    uint32_t (*ReadStrapRegister)(Nexil_Context* context);
    void (*GetSaveRestoreList)(Nexil_Context* context, NexilSaveRestoreList* list);
    /* 0 or the condition's register left at 0xFFFFFFFF: no condition. */
    uint32_t (*GetIdleCondition)(Nexil_Context* context, NexilIdleCondition* condition);
    /* 1 idle, 0 not. */
    uint32_t (*WaitForGfxIdle)(Nexil_Context* context);
    /* The harvest detection; null for a generation without one. */
    uint32_t (*DetectHarvest)(Nexil_Context* context);
    /* The bus-level step of the adapter set-up and the post-initialisation; null for none. */
    uint32_t (*PrepareBus)(Nexil_Context* context);
    /* The soft-reset check of the adapter set-up; null for none. */
    void (*CheckSoftReset)(Nexil_Context* context);
    /* The integrated frame-buffer base (slot 13's function); null for the table's entry. */
    uint64_t (*GetFramebufferBase)(Nexil_Context* context);
    /* The closing step list of the finish. */
    uint32_t (*RunFinalSteps)(Nexil_Context* context);
} NexilGeneration;

const NexilGeneration* Nexil_Generation(const Nexil_Context* context);

/* The GPU idle wait every set shares: 1 idle, 0 not. */
uint32_t Nexil_WaitForGpuIdle(Nexil_Context* context);

#ifdef __cplusplus
}
#endif

#endif
