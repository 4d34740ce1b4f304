#include "pravik/asicinit/nexil_gating.h"

#include <string.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_registers.h"

enum {
    kClockMask = 0x20000024u,
    kPowerMask = 0x40000042u,
    kMode2Mask = 0x10000018u,
    kLastBlock = 10,
    kCapGfxPowerGating = 291
};

static const uint32_t kModeMasks[3] = {kClockMask, kPowerMask, kMode2Mask};

static int SetBOrCOnly(const Nexil_Context* context)
{
    return !Nexil_HasCap(context, NEXIL_CAP_SET_A) &&
           (Nexil_HasCap(context, NEXIL_CAP_SET_B) || Nexil_HasCap(context, NEXIL_CAP_SET_C));
}

/* Mode 3 when the state has none of the mask, 1 with the bit, else 2. */
static uint32_t ModeOfState(uint32_t state, uint32_t mask, uint32_t bit)
{
    if ((state & mask) == 0) {
        return 3;
    }
    return (state & bit) != 0 ? 1 : 2;
}

static uint32_t GfxPowerGating(Nexil_Context* context, uint32_t block, uint32_t on)
{
    if (!Nexil_HasCap(context, kCapGfxPowerGating) || (block != 0 && block != kLastBlock)) {
        return 0;
    }
    return context->functions.SetGfxPowerGatingState(context, on);
}

uint32_t Nexil_RequestGating(Nexil_Context* context, uint32_t block, uint32_t code)
{
    uint32_t state = 0;
    if (block > kLastBlock) {
        return 1;
    }
    state = context->gating[block].state;
    if (SetBOrCOnly(context)) {
        return code == 0x4 || code == 0x20 || code == 0x20000000u || code == 0x2 || code == 0x40 ||
                       code == 0x40000000u || code == 0x8 || code == 0x10 || code == 0x10000000u
                   ? 0
                   : 1;
    }
    switch (code) {
        case 0x4:
            return context->functions.SetClockGating(context, block, 2);
        case 0x20:
            return context->functions.SetClockGating(context, block, 1);
        case 0x20000000u:
            return context->functions.SetClockGating(context, block,
                                                     ModeOfState(state, kClockMask, 1u << 5));
        case 0x2:
            return context->functions.SetPowerGating(context, block, 2);
        case 0x40:
            return context->functions.SetPowerGating(context, block, 1);
        case 0x40000000u:
            return context->functions.SetPowerGating(context, block,
                                                     ModeOfState(state, kPowerMask, 1u << 6));
        case 0x8:
            return GfxPowerGating(context, block, 0);
        case 0x10:
        case 0x10000000u:
            return GfxPowerGating(context, block, 1);
        default:
            return 1;
    }
}

int32_t Nexil_BlockGatingMode(const Nexil_Context* context, uint32_t block, uint32_t mode)
{
    uint32_t state = 0;
    int32_t override = 0;
    if (mode > 2 || block > kLastBlock) {
        return 0;
    }
    state = context->gating[block].state & kModeMasks[mode];
    override = context->gating[block].overrides[mode];
    if (override > 0 && (state & 0xEu) != 0) {
        return -1;
    }
    if (override < 0 && (state & 0x70u) != 0) {
        return -1;
    }
    return (int32_t)state;
}

void Nexil_CaptureSaveList(Nexil_Context* context)
{
    NexilSaveList list = {NULL, 0};
    if (SetBOrCOnly(context)) {
        return; /* sets B and C keep no list */
    }
    /* Set A installed its provider in the table. */
    context->functions.GetPowerGatingRegisterList(context, &list);
    if (list.records == NULL || list.count == 0 ||
        list.records[list.count - 1].value == NEXIL_UNKNOWN) {
        return;
    }
    for (uint32_t i = 0; i + 1 < list.count; ++i) {
        list.records[i].value = Nexil_ReadRegister(context, list.records[i].reg);
    }
    list.records[list.count - 1].value = NEXIL_UNKNOWN;
}

uint32_t Nexil_FinishGating(Nexil_Context* context)
{
    memset(context->gating, 0, sizeof context->gating);
    if (!Nexil_HasCap(context, NEXIL_CAP_SET_B) && !Nexil_HasCap(context, NEXIL_CAP_SET_C) &&
        (context->clockGatingDisable != 0 || context->powerGatingDisable != 0)) {
        Nexil_CaptureSaveList(context);
    }
    return 0;
}

uint32_t Nexil_ResetGatingCounters(Nexil_Context* context)
{
    context->safeModeCounters[0] = 0;
    context->safeModeCounters[1] = 0;
    return 0;
}
