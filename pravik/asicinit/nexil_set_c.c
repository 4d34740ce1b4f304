/* Function set C: the functions that differ from set B's. */
#include "pravik/asicinit/nexil_set_c.h"

#include <stddef.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_regions.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_a.h"
#include "pravik/asicinit/nexil_set_b.h"
#include "pravik/asicinit/nexil_shared_gating.h"

/* Works on real arrays only; given a pointer it would divide the pointer's size by the element's
   and yield a wrong count. */
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

/* Mixes indices into options, flag bits and capability numbers. The two 0x100 flags are unrelated:
   one is tested in busOptions, the other in featureDisable. */
enum {
    kOptionSqInstrCacheInit = 42,
    kOptionDynamicThreshold = 48,
    kBusDisableSE1 = 0x100,
    kFeatureQvnBypassDisabled = 0x100,
    kCapSecondEngine = 275,
    kCapMemoryRows = 284,
    kCapQvn = 286,
    kCapPowerGatingThreshold = 291
};

static int Integrated(const Nexil_Context* context)
{
    return Nexil_HasCap(context, NEXIL_CAP_INTEGRATED);
}

/* ---- slots ---- */

static void ReadGfxConfig(Nexil_Context* context)
{
    /* Without a record the values already in the context stay, and the steps below still adjust
       them. */
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    if (record != NULL) {
        context->gfx.addressConfig = record->addressConfig;
        context->rasterConfig[0] = record->rasterConfig;
        context->gfx.unitTotal = record->computeUnits;
        context->gfx.pipeCount = record->pipes < 8 ? record->pipes : 8;
    }
    /* Bits 28-29 come from bits 6-7 of 0x9D8 and replace whatever the record gave. A register
       value of 0x80 yields 2, so 0x20000000 is merged in. */
    context->gfx.addressConfig = (context->gfx.addressConfig & ~0x30000000u) |
                                 ((Nexil_ReadRegister(context, 0x9D8) >> 6) & 3u) << 28;
    /* Comes after the record and the register read so that its fixed values win. In addressConfig
       it clears bits 0, 2, 12 and 13 and sets bit 1: 0x12011003 becomes 0x12010002, with bits
       28-29 kept. */
    if ((context->busOptions & kBusDisableSE1) != 0) {
        context->gfx.addressConfig = (context->gfx.addressConfig & ~0x3005u) | 0x2u;
        context->gfx.enabledPipes[0] = 4;
        context->gfx.unitTotal = 12;
        context->rasterConfig[0] = 0x32103210u;
    }
    if (!Integrated(context)) {
        /* Pairs with Nexil_RestoreRegister1503 in RunFinalSteps, which runs under the same test;
           change both conditions together. */
        context->gfx.saved1503 = Nexil_ReadRegister(context, 0x1503);
    }
    Nexil_SetBReadShaderConfig(context, NEXIL_SET_C);
}

static uint32_t ReferenceClock(Nexil_Context* context)
{
    return Nexil_SetBReferenceClock(context, 0x19C);
}

static void ReadControllerStates(Nexil_Context* context)
{
    Nexil_SetBReadControllerStates(context, 0x19C);
}

static void Relocate(Nexil_Context* context)
{
    /* Blanking, relocation and unblanking must keep this order. The blanked value filled in by the
       first call is handed to the last, and base and oldStart travel from the relocation to the
       address move. */
    uint64_t base = 0;
    uint64_t oldStart = 0;
    uint32_t blanked = 0;
    int changed = 0;
    Nexil_SetBBlankDisplays(context, NEXIL_SET_C, &blanked);
    changed = Nexil_SetBRelocateFramebuffer(context, &base, &oldStart) != 0;
    /* With no framebuffer region there is nothing to move the addresses to, but the displays are
       still unblanked. */
    if (Nexil_FindRegion(context, NEXIL_REGION_FRAMEBUFFER) != NULL) {
        Nexil_SetBMoveAddress(context, 0xC9, 0xC4, base, oldStart, changed, 0);
    }
    Nexil_SetBUnblankDisplays(context, NEXIL_SET_C, blanked);
}

static uint32_t SetupIntegratedMemory(Nexil_Context* context)
{
    NexilChipInfo* chip = &context->chip;
    NexilRegion region = {NEXIL_REGION_FRAMEBUFFER, 0x100000, 0, 0};
    uint64_t size = Nexil_SetAGetMemorySize(context);
    /* A size stored earlier is kept; the local size, not the stored one, is what gets placed
       below. */
    if (chip->frameBufferSize == 0) {
        chip->frameBufferSize = size;
    }
    /* A limit of 0 means no limit. Only the usable size and the region shrink: with 0x40000000 of
       memory and a limit of 0x20000000, frameBufferSize stays 0x40000000. */
    if (chip->hostFrameBufferLimit != 0 && chip->hostFrameBufferLimit < chip->frameBufferSize &&
        (context->state & NEXIL_STATE_FLAG_80) != 0) {
        size = (uint32_t)chip->hostFrameBufferLimit;
    }
    chip->usableFrameBufferSize = size;
    /* An existing region is left as it is, so a repeated call refreshes the usable size but places
       nothing twice. */
    if (Nexil_FindRegion(context, NEXIL_REGION_FRAMEBUFFER) != NULL) {
        return 0;
    }
    region.base = Nexil_SetBGetFramebufferBase(context);
    region.size = size;
    return Nexil_PlaceRegion(context, &region, NEXIL_PLACE_FIXED_BASE);
}

static void SetupMemorySize(Nexil_Context* context)
{
    uint64_t size = 0;
    /* Integrated parts skip channel placement and relocation altogether. */
    if (Integrated(context)) {
        (void)SetupIntegratedMemory(context);
        return;
    }
    /* Returns before the size is read, so frameBufferSize keeps its old value on this path. */
    if ((context->state & NEXIL_STATE_FLAG_40) != 0) {
        Nexil_ClearFramebufferLocation(context, 1);
        return;
    }
    size = Nexil_SetAGetMemorySize(context);
    if (context->chip.frameBufferSize == 0) {
        context->chip.frameBufferSize = size;
    }
    /* Relocate comes last because it looks up the framebuffer region, which has to be placed by
       then. */
    Nexil_SetBPlaceMemoryChannels(context);
    (void)Nexil_PlaceFramebufferAperture(context, size);
    Relocate(context);
}

/* The count is taken from the array, so a register can be added here without touching
   GetSaveRestoreList. */
static const uint32_t kSetCRegisters[] = {
    0x263F, 0x263C, 0x260D, 0x260E, 0x261C, 0x261D, 0x2285, 0x22C9,
};

static void GetSaveRestoreList(Nexil_Context* context, NexilSaveRestoreList* list)
{
    Nexil_SetBFillSaveRestoreList(context, list, 1768, kSetCRegisters, COUNT_OF(kSetCRegisters));
}

/* ---- closing steps ---- */

static uint32_t GoldenStep(Nexil_Context* context)
{
    /* The golden registers are applied first so that the option decides the low six bits of
       0x230C. NEXIL_UNKNOWN leaves the register alone; other values are cut to six bits in the
       stored option too, so 0x47 becomes 0x07. */
    uint32_t* option = &context->options[kOptionSqInstrCacheInit];
    Nexil_ApplyGoldenRegisters(context);
    if (*option != NEXIL_UNKNOWN) {
        *option &= 0x3Fu;
        (void)Nexil_ModifyRegister(context, 0x230C, 0x3F, *option);
    }
    return 0;
}

static uint32_t AddressStep(Nexil_Context* context)
{
    uint32_t rows = 0;
    uint32_t address = 0;
    const uint32_t result = Nexil_SetBAddressStep(context, NEXIL_SET_C);
    /* A nonzero result from the shared step is passed on, and the row setup is skipped. */
    if (result != 0 || !Nexil_HasCap(context, kCapMemoryRows)) {
        return result;
    }
    address = Nexil_ReadRegister(context, 0x2F5);
    /* Bits 5-14 of 0x325 are rebuilt from 0x2F5: bits 0-2 go to 5-7, bit 4 to 11, bits 28-29 to
       12-13, and bit 9 is set. For 0x20000013 that gives 0x60 + 0x800 + 0x2000 + 0x200 = 0x2A60. */
    rows = Nexil_ReadRegister(context, 0x325) & ~0x7FE0u;
    rows |=
        (address & 7u) << 5 | ((address >> 4) & 1u) << 11 | ((address >> 28) & 3u) << 12 | 0x200u;
    Nexil_WriteRegister(context, 0x325, rows);
    return 0;
}

/* Counts the set bits of the low 16; each round drops the lowest one. 0x1000B is cut to 0xB and
   takes three rounds, so the result is 3. */
static uint32_t UnitCount(uint32_t mask)
{
    uint32_t count = 0;
    for (mask &= 0xFFFFu; mask != 0; mask &= mask - 1) {
        ++count;
    }
    return count;
}

static uint32_t ComputePowerGatingStep(Nexil_Context* context)
{
    const uint32_t engines = Nexil_EngineCount(context);
    const uint32_t threshold = context->options[kOptionDynamicThreshold];
    uint32_t sum = 0;
    if (!Integrated(context) || !Nexil_HasCap(context, kCapPowerGatingThreshold)) {
        return 0;
    }
    for (uint32_t e = 0; e < engines; ++e) {
        sum += UnitCount(context->gfx.engineUnitMask[e]);
    }
    /* Goes on only when the engine masks add up to unitTotal. Clearing the capability also makes
       the later SaveListStep skip its change to the top bits of 0xFC0. */
    if (sum != context->gfx.unitTotal) {
        Nexil_ClearCap(context, kCapPowerGatingThreshold);
        return 0;
    }
    /* The modulo keeps the shift below 32, where it would be undefined. One engine gives 0x30003;
       two engines shift by 0 and give 3. */
    Nexil_WriteRegister(context, 0xFFA, (3u << ((16u * engines) % 32u)) | 3u);
    Nexil_WriteRegister(context, 0xFFB, 0x601004);
    /* A threshold of 0 keeps the default 0x10 in bits 8-15; 0x20 turns 0x601004 into 0x602004. */
    if (threshold != 0) {
        (void)Nexil_ModifyRegister(context, 0xFFB, 0xFF00, (threshold & 0xFFu) << 8);
    }
    Nexil_WriteRegister(context, 0xFF9, 0xFFFFFFFFu);
    Nexil_WriteRegister(context, 0xFC6, 0);
    Nexil_WriteRegister(context, 0xFC5, 0x2000);
    Nexil_WriteRegister(context, 0xFC3, 0);
    return 0;
}

static uint32_t SaveListStep(Nexil_Context* context)
{
    /* On integrated parts, any of gating bits 2-4 makes the save list start write addresses; bits
       2 and 4 are tested again below for 0xFC0. */
    const uint32_t gating = Nexil_GetEffectiveClockGating(context);
    (void)Nexil_SetBSaveListStart(context, Integrated(context) && (gating & 0x1Cu) != 0);
    if (Nexil_HasCap(context, kCapSecondEngine)) {
        (void)Nexil_ModifyRegister(context, 0x3604, 1, 0);
    }
    (void)Nexil_ModifyRegister(context, 0x3041, 0x1000000, 0);
    Nexil_SetBWriteSaveList(context);
    /* Other parts need just this one write; the bit-by-bit setup of 0xFC0 below is for integrated
       parts. */
    if (!Integrated(context)) {
        Nexil_WriteRegister(context, 0xFC0, 1);
        return 0;
    }
    (void)Nexil_ModifyRegister(context, 0xFC0, 0, 0x200);
    /* Must be tested after ComputePowerGatingStep, which may have withdrawn this capability. */
    if (Nexil_HasCap(context, kCapPowerGatingThreshold)) {
        (void)Nexil_ModifyRegister(context, 0xFC0, 0xF0000000u, 0xC0000000u);
    }
    if ((gating & 0x4u) != 0) {
        (void)Nexil_ModifyRegister(context, 0xFC0, 0, 0x80);
    }
    if ((gating & 0x10u) != 0) {
        (void)Nexil_ModifyRegister(context, 0xFC0, 0, 0x8000000);
    }
    (void)Nexil_ModifyRegister(context, 0xFC0, 0, 0x101);
    return 0;
}

/* Step functions take only the context, so this wrapper and the next two supply the set. */
static uint32_t LinkStep(Nexil_Context* context)
{
    return Nexil_SetBLinkStep(context, NEXIL_SET_C);
}

static uint32_t PortStep(Nexil_Context* context)
{
    return Nexil_SetBPortStep(context, NEXIL_SET_C);
}

static uint32_t UpllStep(Nexil_Context* context)
{
    return Nexil_SetBUpllStep(context, NEXIL_SET_C);
}

static uint32_t QvxGatingStep(Nexil_Context* context)
{
    const uint32_t mode = Nexil_QvxClockGatingMode(context);
    if (!Nexil_HasCap(context, 214)) {
        return 0;
    }
    /* In modes 1 and up only bits 1 and 31 of 0x3D2C survive: 0x80000003 becomes 0x80000107 in
       mode 1 and 0xFFFFF907 above it. Mode 0 merely clears bit 0. */
    if (mode == 1) {
        (void)Nexil_ModifyRegister(context, 0x3D2A, 0, 0xFFFBF);
        (void)Nexil_ModifyRegister(context, 0x3D2C, ~0x80000107u, 0x105);
        Nexil_UpdateQvxContextRegister(context, 0xC1, 0x1F, 0x1F);
    } else if (mode >= 2) {
        (void)Nexil_ModifyRegister(context, 0x3D2C, ~0xFFFFF907u, 0x7FFFF905u);
        Nexil_UpdateQvxContextRegister(context, 0xC1, 0x1F, 0);
    } else {
        (void)Nexil_ModifyRegister(context, 0x3D2C, 1, 0);
    }
    return 0;
}

static uint32_t QvnClockStep(Nexil_Context* context)
{
    NexilClockPair* clocks = &context->gfx.encoderClocks;
    uint32_t clock = 0;
    if (!Nexil_HasCap(context, kCapQvn)) {
        return 0;
    }
    (void)Nexil_ModifyRegister(context, 0x188, 0x100, 0);
    Nexil_GetDefaultEncoderClocks(context, &clocks->requested[0], &clocks->requested[1]);
    /* The requested clock is used only when the bypass is disabled; otherwise the target is 10000. */
    clock =
        (context->featureDisable & kFeatureQvnBypassDisabled) != 0 ? clocks->requested[0] : 10000u;
    /* Programming is skipped if the clock already matches. On failure the current clocks stay
       unchanged, so a later run tries again. */
    if (clocks->current[1] != clock && Nexil_SetBProgramClock(context, 0x188, 0x189, clock) != 0) {
        return 1;
    }
    clocks->current[0] = clock;
    clocks->current[1] = clock;
    return 0;
}

static uint32_t QvnGatingStep(Nexil_Context* context)
{
    /* In 0x816F, bits 12-20 are cleared and bits 23-31 set; the rest is kept. */
    if (!Nexil_HasCap(context, kCapQvn)) {
        return 0;
    }
    (void)Nexil_ModifyRegister(context, 0x80BE, 0, 0x10000);
    (void)Nexil_ModifyRegister(context, 0x816F, ~0xFFE00FFFu, 0xFF800000u);
    (void)Nexil_ModifyRegister(context, 0x8170, 0x3FF, 0);
    return 0;
}

/* Order matters: ComputePowerGatingStep has to precede SaveListStep, which reads the capability it
   may clear. */
static const NexilStep kClosingSteps[] = {
    {0xFFFF, 0, GoldenStep},
    {0xFFFF, 0, AddressStep},
    {0xFFFF, 0, Nexil_WriteB02B03Step},
    {0xFFFF, 0, ComputePowerGatingStep},
    {0xFFFF, 0, SaveListStep},
    {0xFFFF, 0, LinkStep},
    {0xFFFF, 0, PortStep},
    {0xFFFF, 0, Nexil_SetFunctionBit8Step},
    {0xFFFF, 0, UpllStep},
    {0xFFFF, 0, QvxGatingStep},
    {0xFFFF, 0, QvnClockStep},
    {0xFFFF, 0, QvnGatingStep},
};

static uint32_t RunFinalSteps(Nexil_Context* context)
{
    /* The result is held back so that register 0x1503 is restored even when a step fails. */
    const uint32_t result = Nexil_RunStepList(context, kClosingSteps, COUNT_OF(kClosingSteps));
    if (!Integrated(context)) {
        Nexil_RestoreRegister1503(context);
    }
    return result;
}

static uint32_t DetectHarvest(Nexil_Context* context)
{
    return Nexil_SetBHarvest(context, NEXIL_SET_C);
}

/* The core sees 0 whatever the link width preparation returns. */
static uint32_t PrepareBus(Nexil_Context* context)
{
    (void)Nexil_SetBPrepareLinkWidth(context, NEXIL_SET_C);
    return 0;
}

/* Slots not named here are null. Local entries either hold set C's own logic or bind NEXIL_SET_C
   or register 0x19C to a shared function. */
const NexilGeneration NexilSetCGeneration = {
    .GetRevisionClass = Nexil_SetARevisionClass1559,
    .GetPcieLinkCaps = Nexil_SetBGetPcieLinkCaps,
    .ReadGfxConfig = ReadGfxConfig,
    .ReadMemoryBusWidth = Nexil_SetBReadMemoryBusWidth,
    .DetectWorkstation = Nexil_SetADetectWorkstation,
    .GetReferenceClock = ReferenceClock,
    .SetupMemorySize = SetupMemorySize,
    .GetMemorySize = Nexil_SetAGetMemorySize,
    .ReadControllerStates = ReadControllerStates,
    .ReadStrapRegister = Nexil_SetAReadStrapRegister,
    .GetSaveRestoreList = GetSaveRestoreList,
    .GetIdleCondition = Nexil_SetAGetIdleCondition,
    .WaitForGfxIdle = Nexil_SetAWaitForGfxIdle,
    .DetectHarvest = DetectHarvest,
    .PrepareBus = PrepareBus,
    .GetFramebufferBase = Nexil_SetBGetFramebufferBase,
    .RunFinalSteps = RunFinalSteps,
};
