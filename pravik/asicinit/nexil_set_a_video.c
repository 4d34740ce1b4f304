/* Function set A's video-decoder (QVX) and video-encoder (QVN) entries and their PLLs. */
#include <stddef.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_generation.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_a.h"
#include "pravik/asicinit/nexil_shared_gating.h"

#define NEXIL_SMC_PAGE 0xC0030000u

enum {
    kTimeout = 3000,
    kStatusIndex = 0x23C,
    kStatusData = 0x23D,
    kStatusAcknowledge = 0x600,
    kStatusSpread = 0x605,
    kCapQvx = 214,
    kCapQvn = 286,
    kCapBypassOnStart = 296
};

const NexilPll NexilSetAUpll = {0,     0x18D, 0x18E, 0x18F, 0x191, 0x192, 0x193, 0x194,
                                0x195, 0x600, 0x3,   0x3,   3,     kCapQvx, 0x10, 0};
static const NexilPll kSetAQvnPll = {1,           0xC0030600u, 0xC0030601u, 0xC0030602u,
                                     0xC0030603u, 0xC0030604u, 0,           0xC0030606u,
                                     0xC0030607u, 0x600,       0x3,         0x3,
                                     4,           kCapQvn,     0x100,       1};

static uint32_t ReadPll(Nexil_Context* context, const NexilPll* pll, uint32_t reg)
{
    return pll->smc ? Nexil_ReadIndexedRegister80(context, reg) : Nexil_ReadRegister(context, reg);
}

static void WritePll(Nexil_Context* context, const NexilPll* pll, uint32_t reg, uint32_t value)
{
    if (pll->smc) {
        Nexil_WriteIndexedRegister80(context, reg, value);
    } else {
        Nexil_WriteRegister(context, reg, value);
    }
}

static void ModifyPll(Nexil_Context* context, const NexilPll* pll, uint32_t reg, uint32_t clear,
                      uint32_t set)
{
    WritePll(context, pll, reg, (ReadPll(context, pll, reg) & ~clear) | set);
}

/* Waits, never skipped, for the bits: the control register's acknowledge or the spread
 * status; the encoder PLL through the status window. */
static uint32_t WaitPll(Nexil_Context* context, const NexilPll* pll, uint32_t windowIndex,
                        uint32_t reg, uint32_t mask)
{
    if (pll->smc) {
        Nexil_WriteRegister(context, kStatusIndex, windowIndex);
        reg = kStatusData;
    }
    return Nexil_WaitForRegister(context, reg, mask, mask,
                                 NEXIL_WAIT_EQUAL | NEXIL_WAIT_NEVER_SKIPPED, kTimeout, 0);
}

static NexilClockPair* Clocks(Nexil_Context* context, const NexilPll* pll)
{
    return pll->encoder ? &context->gfx.encoderClocks : &context->gfx.decoderClocks;
}

static uint32_t ToBypass(Nexil_Context* context, const NexilPll* pll)
{
    ModifyPll(context, pll, pll->post, ~0xC21FFFFFu, 0x2100000);
    ModifyPll(context, pll, pll->control, 0, 0x4);
    ModifyPll(context, pll, pll->control, 0, 0x8);
    if (WaitPll(context, pll, kStatusAcknowledge, pll->control, 0xC0000000u) != NEXIL_OK) {
        return 1;
    }
    ModifyPll(context, pll, pll->control, 0x8, 0);
    return 0;
}

static uint32_t OutOfBypass(Nexil_Context* context, const NexilPll* pll)
{
    const int bypassOnStart = !pll->smc && Nexil_HasCap(context, kCapBypassOnStart);
    ModifyPll(context, pll, pll->control, 0x4, bypassOnStart ? 0x4u : 0);
    ModifyPll(context, pll, pll->control, 0, 0x8);
    if (WaitPll(context, pll, kStatusAcknowledge, pll->control, 0xC0000000u) != NEXIL_OK) {
        return 1;
    }
    ModifyPll(context, pll, pll->control, 0x8, 0);
    if (pll->smc) {
        ModifyPll(context, pll, pll->post, ~0xC42FFFFFu, 0x4200000);
    } else {
        ModifyPll(context, pll, pll->post, ~0xC00FFFFFu, bypassOnStart ? 0x10800000u : 0x4200000u);
    }
    return 0;
}

static void ProgramDividers(Nexil_Context* context, const NexilPll* pll, const NexilDividers* record)
{
    const uint32_t range = ReadPll(context, pll, pll->control) & pll->rangeBits;
    ModifyPll(context, pll, pll->control, 0, 0x1);
    ModifyPll(context, pll, pll->spreadControl, pll->spreadBits, 0);
    if (record->highRange && range != 0) {
        ModifyPll(context, pll, pll->control, pll->rangeBits, 0);
    } else if (!record->highRange && range == 0) {
        ModifyPll(context, pll, pll->control, 0, pll->rangeBits);
    }
    ModifyPll(context, pll, pll->feedback, 0x3FFFFFFu, record->feedback & 0x3FFFFFFu);
    ModifyPll(context, pll, pll->control, 0x3F0000u, 0);
    ModifyPll(context, pll, pll->highVco, 0x20000u, record->vco >= 187500 ? 0x20000u : 0);
    ModifyPll(context, pll, pll->post, ~0xFFFF8080u,
              ((record->second & 0x7Fu) << 8) | (record->first & 0x7Fu));
    Nexil_Delay(context, 15);
    ModifyPll(context, pll, pll->control, 0x1, 0);
    Nexil_Delay(context, Nexil_GetReferenceDividerLimit(context));
}

static uint32_t ProgramRequested(Nexil_Context* context, const NexilPll* pll, int highRange)
{
    NexilClockPair* clocks = Clocks(context, pll);
    NexilDividers record = {NEXIL_UNKNOWN, 0, 0, 0, 0};
    ModifyPll(context, pll, pll->control, 0, 0x1);
    ModifyPll(context, pll, pll->spreadControl, pll->spreadBits, 0);
    if (Nexil_FindUpllDividers(context, &record, clocks->requested[0], clocks->requested[1],
                               highRange) == NEXIL_UNKNOWN) {
        return 1;
    }
    ProgramDividers(context, pll, &record);
    clocks->current[0] = clocks->requested[0];
    clocks->current[1] = clocks->requested[1];
    return 0;
}

uint32_t Nexil_StartUpPll(Nexil_Context* context, const NexilPll* pll, int highRange)
{
    NexilClockPair* clocks = Clocks(context, pll);
    if (!Nexil_HasCap(context, pll->capability)) {
        return 0;
    }
    if (pll->startupRegister != 0) {
        ModifyPll(context, pll, pll->startupRegister, 0x200, 0);
    }
    ModifyPll(context, pll, pll->control, 0x3F0000u, 0);
    ModifyPll(context, pll, pll->control, 0, pll->rangeBits);
    ModifyPll(context, pll, pll->feedback, 0x3FAFFFFu, 0x50000);
    ModifyPll(context, pll, pll->control, 0, 0x2);
    ModifyPll(context, pll, pll->control, 0x2, 0);
    ModifyPll(context, pll, pll->control, 0x1, 0);
    Nexil_Delay(context, 1000);
    clocks->current[0] = 0;
    clocks->current[1] = 0;
    if (pll->encoder) {
        Nexil_GetDefaultEncoderClocks(context, &clocks->requested[0], &clocks->requested[1]);
    } else {
        Nexil_GetDefaultVideoClocks(context, &clocks->requested[0], &clocks->requested[1]);
    }
    if (ToBypass(context, pll) != 0 || ProgramRequested(context, pll, highRange) != 0) {
        return 0;
    }
    Nexil_Delay(context, 10);
    if ((context->featureDisable & pll->bypassDisable) == 0) {
        ModifyPll(context, pll, pll->control, 0, pll->sleepBits);
    } else {
        (void)OutOfBypass(context, pll);
    }
    return 0;
}

uint32_t Nexil_UpllStartupStep(Nexil_Context* context)
{
    return Nexil_StartUpPll(context, &NexilSetAUpll, 1);
}

uint32_t Nexil_QvnPllStartupStep(Nexil_Context* context)
{
    return Nexil_StartUpPll(context, &kSetAQvnPll, 1);
}

/* ---- clock gating of the engines ---- */

uint32_t Nexil_QvxClockGatingMode(const Nexil_Context* context)
{
    const uint32_t bits = context->platformOptions;
    if ((bits & 0x8000u) != 0) {
        return 3;
    }
    if ((bits & 0x800u) != 0) {
        return 2;
    }
    return (bits & 0x400u) != 0 ? 1u : 0u;
}

void Nexil_UpdateQvxContextRegister(Nexil_Context* context, uint32_t reg, uint32_t mask,
                                    uint32_t value)
{
    Nexil_UpdateIndexedRegister3D28(context, reg, mask, value);
}

void Nexil_SetQvxClockGatingMode(Nexil_Context* context)
{
    const uint32_t mode = Nexil_QvxClockGatingMode(context);
    if (!Nexil_HasCap(context, kCapQvx)) {
        return;
    }
    if (mode == 1) {
        (void)Nexil_ModifyRegister(context, 0x3D2A, 0, 0xFFFB7);
        (void)Nexil_ModifyRegister(context, 0x3D2C, ~0x80000107u, 0x105);
        Nexil_UpdateQvxContextRegister(context, 0xC1, 0x1F, 0x1F);
    } else if (mode >= 2) {
        (void)Nexil_ModifyRegister(context, 0x3D2C, ~0xFFF7F907u, 0x7FF7F905u);
        Nexil_UpdateQvxContextRegister(context, 0xC1, 0x1F, 0);
    } else {
        (void)Nexil_ModifyRegister(context, 0x3D2C, 1, 0);
    }
}

uint32_t Nexil_SwitchQvnClockGating(Nexil_Context* context, uint32_t mask, uint32_t mode)
{
    if (!Nexil_HasCap(context, kCapQvn)) {
        return 0;
    }
    if ((mask & 0x800u) != 0 && (mode == 0 || mode == 1 || mode == 3)) {
        (void)Nexil_ModifyRegister(context, 0x80BE, 0, 0x10000);
        (void)Nexil_ModifyRegister(context, 0x816F, ~0xFFE00FFFu, 0xFF800000u);
        (void)Nexil_ModifyRegister(context, 0x8170, 0x3FF, 0);
    } else {
        (void)Nexil_ModifyRegister(context, 0x80BE, 0x10000, 0);
        (void)Nexil_ModifyRegister(context, 0x816F, ~0x600FFFu, 0x1FF000);
        (void)Nexil_ModifyRegister(context, 0x8170, 0, 0x3FF);
    }
    return 0;
}

uint32_t Nexil_ReadSmcPage(Nexil_Context* context, uint32_t reg)
{
    return Nexil_ReadIndexedRegister80(context, NEXIL_SMC_PAGE | reg);
}

void Nexil_WriteSmcPage(Nexil_Context* context, uint32_t reg, uint32_t value)
{
    Nexil_WriteIndexedRegister80(context, NEXIL_SMC_PAGE | reg, value);
}

/* ---- slots 35 to 37 and 40, 41 ---- */

static uint32_t ChangeClocks(Nexil_Context* context, const NexilPll* pll, uint32_t busy,
                             uint32_t busyMask, uint32_t engineIdle, uint32_t first,
                             uint32_t second)
{
    NexilClockPair* clocks = Clocks(context, pll);
    const uint32_t group = pll->encoder ? 8u : 4u;
    if (first == clocks->requested[0] && second == clocks->requested[1]) {
        return 0;
    }
    if (Nexil_WaitForRegister(context, busy, busyMask, 0, NEXIL_WAIT_EQUAL, kTimeout, group) !=
        NEXIL_OK) {
        return 1;
    }
    (void)context->functions.WaitForGfxIdle(context);
    if (Nexil_WaitForRegister(context, engineIdle, 1, 0, NEXIL_WAIT_EQUAL, kTimeout, group) !=
        NEXIL_OK) {
        return 1;
    }
    clocks->requested[0] = first;
    clocks->requested[1] = second;
    return ToBypass(context, pll) != 0 || ProgramRequested(context, pll, 1) != 0 ||
                   OutOfBypass(context, pll) != 0
               ? 1u
               : 0u;
}

static uint32_t SetQvxClocks(Nexil_Context* context, uint32_t vclk, uint32_t dclk)
{
    return ChangeClocks(context, &NexilSetAUpll, 0x3DAF, 0x4, 0x3D57, vclk, dclk);
}

static uint32_t SetQvnClocks(Nexil_Context* context, uint32_t evclk, uint32_t ecclk)
{
    return ChangeClocks(context, &kSetAQvnPll, 0x8001, 0x4, 0x8384, evclk, ecclk);
}

static uint32_t SetupQvxMemory(Nexil_Context* context, const NexilVideoRequest* request)
{
    const uint32_t count = request->count < NEXIL_VIDEO_WINDOWS ? request->count : NEXIL_VIDEO_WINDOWS;
    (void)Nexil_ModifyRegister(context, 0x3D65, 0xF, (uint32_t)request->base >> 28);
    Nexil_WriteRegister(context, 0x3D26, request->byte | 0x80090000u);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t address = (request->windows[i].address & 0x0FFFFFFFu) + (i == 0 ? 0x40u : 0);
        Nexil_WriteRegister(context, 0x3D82 + 2 * i, address >> 3);
        Nexil_WriteRegister(context, 0x3D83 + 2 * i, request->windows[i].size);
    }
    /* The platform query has no host answer, so the set-up is not confirmed. */
    return 1;
}

static uint32_t EngineIdle(Nexil_Context* context)
{
    (void)context;
    return 1;
}

void Nexil_InstallSetAVideo(Nexil_Context* context)
{
    NexilAsicFunctionTable* table = &context->functions;
    table->SetQvxClocks = SetQvxClocks;
    table->SetupQvxMemory = SetupQvxMemory;
    table->IsQvxIdle = EngineIdle;
    table->SetQvnClocks = SetQvnClocks;
    table->IsQvnIdle = EngineIdle;
}
