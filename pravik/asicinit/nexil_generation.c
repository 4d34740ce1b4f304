#include "pravik/asicinit/nexil_generation.h"

#include <stddef.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_a.h"
#include "pravik/asicinit/nexil_set_b.h"
#include "pravik/asicinit/nexil_set_c.h"
#include "pravik/asicinit/nexil_set_d.h"

/* ---- the table's entries ---- */

static uint32_t TableRevisionClass(Nexil_Context* context, NexilChipInfo* chip)
{
    return context->functions.GetRevisionClass(context, chip);
}

static uint32_t TablePcieLinkCaps(Nexil_Context* context)
{
    return context->functions.GetPcieLinkCaps(context);
}

static void TableGfxConfig(Nexil_Context* context)
{
    context->functions.ReadGfxConfig(context);
}

static void TableMemoryBusWidth(Nexil_Context* context)
{
    context->functions.ReadMemoryBusWidth(context);
}

static uint32_t TableWorkstation(Nexil_Context* context, NexilChipInfo* chip)
{
    return context->functions.DetectWorkstation(context, chip);
}

static uint32_t TableReferenceClock(Nexil_Context* context)
{
    return context->functions.GetReferenceClock(context);
}

static void TableSetupMemorySize(Nexil_Context* context)
{
    context->functions.SetupMemorySize(context);
}

static uint64_t TableMemorySize(Nexil_Context* context)
{
    return context->functions.GetMemorySize(context);
}

static void TableControllerStates(Nexil_Context* context)
{
    context->functions.ReadControllerStates(context);
}

static uint32_t TableStrapRegister(Nexil_Context* context)
{
    return context->functions.ReadStrapRegister(context);
}

static void TableSaveRestoreList(Nexil_Context* context, NexilSaveRestoreList* list)
{
    context->functions.GetSaveRestoreList(context, list);
}

static uint32_t TableIdleCondition(Nexil_Context* context, NexilIdleCondition* condition)
{
    return context->functions.GetIdleCondition(context, condition);
}

static uint32_t TableWaitForGfxIdle(Nexil_Context* context)
{
    return context->functions.WaitForGfxIdle(context);
}

static uint32_t TableFinalSteps(Nexil_Context* context)
{
    return context->functions.RunFinalSteps(context);
}

#define NEXIL_TABLE_ENTRIES                                                              \
    .GetRevisionClass = TableRevisionClass, .GetPcieLinkCaps = TablePcieLinkCaps,        \
    .ReadMemoryBusWidth = TableMemoryBusWidth, .DetectWorkstation = TableWorkstation,    \
    .GetReferenceClock = TableReferenceClock, .SetupMemorySize = TableSetupMemorySize,   \
    .GetMemorySize = TableMemorySize, .ReadControllerStates = TableControllerStates,     \
    .ReadStrapRegister = TableStrapRegister, .GetSaveRestoreList = TableSaveRestoreList, \
    .GetIdleCondition = TableIdleCondition, .WaitForGfxIdle = TableWaitForGfxIdle,       \
    .RunFinalSteps = TableFinalSteps

/* Generations without a set: the default entries. */
static const NexilGeneration kTableGeneration = {NEXIL_TABLE_ENTRIES,
                                                 .ReadGfxConfig = TableGfxConfig};

/* Set A: the entries it installed, what the core copies before slot 7, and its harvest
 * detection. */
static const NexilGeneration kSetAGeneration = {NEXIL_TABLE_ENTRIES,
                                                .ReadGfxConfig = Nexil_SetAReadGfxConfigFromCore,
                                                .DetectHarvest = Nexil_SetADetectHarvest};

/* Set D: the entries it installed over set A's, and its harvest detection. */
static const NexilGeneration kSetDGeneration = {
    NEXIL_TABLE_ENTRIES, .ReadGfxConfig = TableGfxConfig, .DetectHarvest = Nexil_SetDDetectHarvest};

#undef NEXIL_TABLE_ENTRIES

const NexilGeneration* Nexil_Generation(const Nexil_Context* context)
{
    if (Nexil_HasCap(context, NEXIL_CAP_SET_A)) {
        return &kSetAGeneration;
    }
    if (Nexil_HasCap(context, NEXIL_CAP_SET_C)) {
        return &NexilSetCGeneration;
    }
    if (Nexil_HasCap(context, NEXIL_CAP_SET_B)) {
        return &NexilSetBGeneration;
    }
    if (Nexil_HasCap(context, NEXIL_CAP_SET_D)) {
        return &kSetDGeneration;
    }
    return &kTableGeneration;
}

enum { kTimeout = 3000 };

uint32_t Nexil_WaitForGpuIdle(Nexil_Context* context)
{
    NexilIdleCondition condition = {NEXIL_UNKNOWN, 0, 0};
    NexilWaitDescriptor wait = {0, 0, 0, 0, 0, 0, NULL, NULL};
    if (Nexil_Generation(context)->GetIdleCondition(context, &condition) == 0 ||
        condition.reg == NEXIL_UNKNOWN) {
        return 1;
    }
    wait.reg = condition.reg;
    wait.mask = condition.mask;
    wait.expected = condition.value;
    return Nexil_WaitForRegisters(context, &wait, 1, 1,
                                  NEXIL_WAIT_EQUAL | NEXIL_WAIT_SKIPPED_BY_ANY, kTimeout,
                                  0) == NEXIL_OK
               ? 1u
               : 0u;
}
