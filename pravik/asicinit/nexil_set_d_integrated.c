/* Set D's gfx power gating (the final list's set-up with the RLC save/restore base, its list
 * and microcode tables), the multimedia clocks' bypass selection, the integrated-GPU entries
 * and RLC safe mode (slot 70). */
#include <stddef.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_gating.h"
#include "pravik/asicinit/nexil_memory_map.h"
#include "pravik/asicinit/nexil_regions.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_a.h"
#include "pravik/asicinit/nexil_set_d.h"
#include "pravik/asicinit/nexil_shared_gating.h"

/* Programs gfx power gating and answers requests for RLC safe mode, and on integrated GPUs also
   replaces several function-table entries. Power-gating set-up writes the save/restore addresses
   and the timing fields before it sets the enable bits, and the later mode changes only flip those
   bits. The integrated memory set-up first fixes the usable size in the context and then places
   the frame-buffer region from it, so that order matters. Safe mode is counted in the context: the
   first enter and the last leave reach the hardware, the ones between only move the count. */
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

enum {
    kTimeout = 3000,
    kCapQvx = 214,
    kCapSamu = 279,
    kCapQvn = 286,
    kCapAcp = 299,
    kCapIntegratedFeature = 301,
    kFeatureSafeModeDisabled = 0x10000,
    kSafeModeRefused = 171,
    /* Combines features 0x4, 0x8, 0x10, 0x100 and 0x400. Features 0x200 and 0x800 are outside it,
       so alone they neither let SetPowerGating act nor make safe mode apply. */
    kGatedPowerBits = 0x51C
};

static void SetBitTo(Nexil_Context* context, uint32_t reg, uint32_t bit, int on)
{
    (void)Nexil_UpdateRegister(context, reg, on ? 0 : bit, on ? bit : 0);
}

/* ---- the save/restore list and microcode tables ---- */

static const NexilRlcSaveRestore* SaveRestoreOf(const Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    /* NULL covers both a missing ASIC record and a record without save/restore data, so callers
       need a single test. */
    return record != NULL ? record->rlcSaveRestore : NULL;
}

static void WriteSaveRestoreList(Nexil_Context* context)
{
    const NexilRlcSaveRestore* saveRestore = SaveRestoreOf(context);
    if (saveRestore == NULL || saveRestore->list == NULL) {
        return;
    }
    /* The start address goes first because the dwords that follow all go through the single data
       register 0x312D. */
    Nexil_WriteRegister(context, 0x312C, saveRestore->startAddress);
    /* The length is in bytes, and a remainder that does not fill a dword is dropped: 10 bytes
       write two dwords. */
    for (uint32_t i = 0; i < saveRestore->listLength / 4; ++i) {
        Nexil_WriteRegister(context, 0x312D, saveRestore->list[i]);
    }
}

/* The slices of the gfx and compute engines' images (descriptors 3 to 7) one after the other in
 * frame-buffer region 4; a slice outside its image is left out. */
static void WriteMicrocodeTables(Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    const uint32_t enabled = Nexil_PowerGatingEnabled(context);
    uint64_t offset = 0;
    /* Both features 0x4 and 0x100 have to be enabled; with only one of them no tables are written. */
    if ((enabled & 0x104u) != 0x104u || record == NULL || record->microcodeDirectory == NULL) {
        return;
    }
    for (uint32_t engine = 3; engine < NEXIL_MICROCODE_ENGINES; ++engine) {
        const NexilMicrocode* image = &record->microcodeDirectory[engine];
        /* Testing start against count first keeps the subtraction from wrapping. With count 100
           and start 90, a slice of 20 exceeds the 10 words left and is skipped. */
        if (image->words == NULL || image->start > image->count ||
            image->sliceCount > image->count - image->start) {
            continue;
        }
        /* The offset counts bytes and runs on across engines, so two slices of 64 words start at 0
           and 256. A skipped image does not advance it and leaves no gap. */
        for (uint32_t i = 0; i < image->sliceCount; ++i, offset += 4) {
            Nexil_WriteFramebufferDword(context, offset, image->words[image->start + i], 4);
        }
    }
}

void Nexil_SetDWriteSaveRestoreTables(Nexil_Context* context)
{
    WriteSaveRestoreList(context);
    WriteMicrocodeTables(context);
}

/* ---- the gfx power-gating set-up ---- */

static void WriteSaveRestoreBase(Nexil_Context* context)
{
    const uint64_t address = Nexil_SaveRestoreBufferAddress(context);
    /* The address for 0x30DE is the buffer's distance from bases[1] applied to bases[4]. With the
       buffer 0x1000 above bases[1] and bases[4] at 0xF400200000, the result is 0xF400201000,
       written as 0xF4002010. */
    const uint64_t* bases = context->chip.regionBase;
    uint32_t control = 0;
    /* All ones means there is no buffer address. Both base registers are zeroed and 0x3103 is left
       as it is. */
    if (address == NEXIL_ALL_ONES64) {
        Nexil_WriteRegister(context, 0x30DD, 0);
        Nexil_WriteRegister(context, 0x30DE, 0);
        return;
    }
    control = Nexil_ReadRegister(context, 0x3103);
    /* With adapter flag bit 0 set, no save/restore base is given and bit 1 of 0x3103 goes down
       with it. Otherwise the base is written in units of 256 bytes, so the low eight address bits
       are lost. */
    if ((context->chip.adapterFlags & 1u) != 0) {
        control &= ~0x2u;
        Nexil_WriteRegister(context, 0x30DD, 0);
    } else {
        control |= 0x2u;
        Nexil_WriteRegister(context, 0x30DD, (uint32_t)(address >> 8));
    }
    Nexil_WriteRegister(context, 0x3103, control);
    /* The microcode tables' address; none when region 4 was not placed. */
    Nexil_WriteRegister(
        context, 0x30DE,
        bases[4] == NEXIL_ALL_ONES64 ? 0 : (uint32_t)((address - bases[1] + bases[4]) >> 8));
}

/* Clears bit 0 of both control registers, then reads 0xA000 and drops the value. The read is a
   deliberate last access of the sequence and should not be removed as unused. */
static void DisableCoarseGrain(Nexil_Context* context)
{
    (void)Nexil_UpdateRegister(context, 0x3103, 1, 0);
    (void)Nexil_UpdateRegister(context, 0x3115, 1, 0);
    (void)Nexil_ReadRegister(context, 0xA000);
}

static void EnableCoarseGrain(Nexil_Context* context)
{
    (void)Nexil_UpdateRegister(context, 0x3103, 0, 1);
    (void)Nexil_UpdateRegister(context, 0x3115, 0, 1);
}

static void SetUpCoarseGrain(Nexil_Context* context, uint32_t enabled)
{
    if ((context->state & NEXIL_STATE_FLAG_40) != 0) {
        return;
    }
    /* The base addresses have to be in place before EnableCoarseGrain sets the enable bits at the
       end. */
    if ((enabled & 0x4u) != 0) {
        WriteSaveRestoreBase(context);
    }
    (void)Nexil_ModifyRegister(context, 0x21C2, 0xFFFF0000u, 0x600000);
    /* The updates after this write fill whole fields: bits 8 to 15 of 0x30DF become 3 and bits 3
       to 18 of 0x3115 become 0x700. Bit 0 of 0x3115 is preserved, as it is the enable bit handled
       last. */
    Nexil_WriteRegister(context, 0x310D, 0x10101010);
    (void)Nexil_ModifyRegister(context, 0x30DF, ~0xFFFF03FFu, 0x300);
    (void)Nexil_ModifyRegister(context, 0x3115, ~0xFFF83807u, 0x3800);
    if ((enabled & 0x4u) != 0) {
        EnableCoarseGrain(context);
    } else {
        DisableCoarseGrain(context);
    }
}

uint32_t Nexil_SetDInitPowerGating(Nexil_Context* context)
{
    const uint32_t support = Nexil_PowerGatingSupport(context);
    const uint32_t enabled = Nexil_PowerGatingEnabled(context);
    if ((support & 0x800u) != 0) {
        SetBitTo(context, 0x3103, 0x10000, (enabled & 0x800u) != 0);
    }
    if ((support & 0x200u) != 0) {
        SetBitTo(context, 0x3103, 0x20000, (enabled & 0x200u) != 0);
        SetBitTo(context, 0x3103, 0x40000, (enabled & 0x200u) != 0);
    }
    if ((support & 0x4u) != 0) {
        SetUpCoarseGrain(context, enabled);
        /* These two bits have inverted sense: they are set when the feature is off. With enabled
           0x104, bit 0x8000 is cleared and bit 0x2000 is set. They are written even when
           SetUpCoarseGrain returned early. */
        SetBitTo(context, 0x3103, 0x8000, (enabled & 0x100u) == 0);
        SetBitTo(context, 0x3103, 0x2000, (enabled & 0x400u) == 0);
    }
    /* Runs whatever the support word says, and before the bits for features 0x8 and 0x10 are set. */
    Nexil_SetAlwaysOnUnits(context, 0x3113, 0x3114);
    if ((support & 0x18u) != 0) {
        SetBitTo(context, 0x3103, 0x8, (enabled & 0x8u) != 0);
        SetBitTo(context, 0x3103, 0x4, (enabled & 0x10u) != 0);
    }
    return 0;
}

/* ---- bypass selection ---- */

typedef struct Bypass {
    uint32_t capability;
    uint32_t field;
    uint32_t bit;
} Bypass;

/* The item number passed to Nexil_SetDSelectBypass is the index here, so the order is part of the
   interface. Two of the capabilities own two items each. */
static const Bypass kBypasses[] = {
    {kCapQvx, 0xE00, 1u << 3},       {kCapQvx, 0x7000, 1u << 4},   {kCapQvn, 0x7, 1u << 0},
    {kCapSamu, 0x7000000, 1u << 10}, {kCapAcp, 0xE00000, 1u << 7}, {kCapAcp, 0x38000000, 1u << 8},
};

void Nexil_SetDSelectBypass(Nexil_Context* context, uint32_t item)
{
    /* The range test stands first so that the table is not read past its end; an item out of range
       or without its capability is ignored. */
    if (item >= COUNT_OF(kBypasses) || !Nexil_HasCap(context, kBypasses[item].capability)) {
        return;
    }
    /* The field is cleared before the bypass bit is set. Both are read-modify-write, so the other
       clocks' settings survive. */
    Nexil_WriteIndexedRegister80(
        context, 0xC05001C8,
        Nexil_ReadIndexedRegister80(context, 0xC05001C8) & ~kBypasses[item].field);
    Nexil_WriteIndexedRegister80(
        context, 0xC0500118,
        Nexil_ReadIndexedRegister80(context, 0xC0500118) | kBypasses[item].bit);
}

/* ---- the integrated-GPU entries ---- */

static uint32_t RowNibble(uint32_t nibble)
{
    /* Codes 3, 4 and those above 12 count as 0, so 13 gives 0 while 11 passes unchanged. */
    return nibble == 3 || nibble == 4 || nibble > 12 ? 0 : nibble;
}

static void ReadIntegratedGfxConfig(Nexil_Context* context)
{
    const uint32_t values[2] = {Nexil_ReadRegister(context, 0xA11),
                                Nexil_ReadRegister(context, 0xA12)};
    uint32_t field = 0;
    for (int i = 0; i < 2; ++i) {
        /* One nibble of 11 among the four is enough. A low byte of 0xB5 in either register makes
           the field 1 and the row code 5 << 11, or 0x2800, instead of 0x2000. */
        if (RowNibble(values[i] & 0xFu) == 11 || RowNibble((values[i] >> 4) & 0xFu) == 11) {
            field = 1;
        }
    }
    context->gfx.rowCode = (field != 0 ? 5u : 4u) << 11;
    Nexil_SetDCopyGfxConfig(context);
    /* Done after Nexil_SetDCopyGfxConfig so that bits 28 and 29 are replaced in the value that
       call leaves behind. */
    context->gfx.addressConfig = (context->gfx.addressConfig & ~0x30000000u) | field << 28;
}

static uint32_t GetIntegratedReferenceClock(Nexil_Context* context)
{
    return (Nexil_ReadIndexedRegister80(context, 0xC0200000) & 0x8000u) != 0 ? 5000 : 10000;
}

static uint64_t FramebufferBase(Nexil_Context* context)
{
    /* The register holds the base in units of 16 MB. The cast before the shift keeps the upper
       bits: 0xF400 becomes 0xF400000000, which does not fit in 32 bits. */
    return (uint64_t)(Nexil_ReadRegister(context, 0x809) & 0xFFFFu) << 24;
}

/* Places the frame-buffer region of the size the context keeps at its fixed base. */
static uint32_t AddFramebufferRegion(Nexil_Context* context)
{
    NexilRegion region = {NEXIL_REGION_FRAMEBUFFER, 0x100000, 0, 0};
    /* An existing region counts as success, which makes a repeated call harmless. */
    if (Nexil_FindRegion(context, NEXIL_REGION_FRAMEBUFFER) != NULL) {
        return 0;
    }
    region.base = FramebufferBase(context);
    region.size = context->chip.usableFrameBufferSize;
    return Nexil_PlaceRegion(context, &region, NEXIL_PLACE_FIXED_BASE);
}

static void SetupIntegratedMemorySize(Nexil_Context* context)
{
    NexilChipInfo* chip = &context->chip;
    const uint64_t size = context->functions.GetMemorySize(context);
    /* A size already in the context wins over the one read from the hardware. */
    if (chip->frameBufferSize == 0) {
        chip->frameBufferSize = size;
    }
    chip->usableFrameBufferSize = chip->frameBufferSize;
    /* The host limit applies only when it is non-zero, below the full size and state flag 80 is
       set. With 1 GB of memory and a limit of 256 MB, the usable size becomes 256 MB while
       frameBufferSize stays at 1 GB. */
    if (chip->hostFrameBufferLimit != 0 && chip->hostFrameBufferLimit < chip->frameBufferSize &&
        (context->state & NEXIL_STATE_FLAG_80) != 0) {
        chip->usableFrameBufferSize = (uint32_t)chip->hostFrameBufferLimit;
    }
    (void)context->functions.AddFramebufferRegion(context);
}

static void GetSaveRestoreList(Nexil_Context* context, NexilSaveRestoreList* list)
{
    const NexilRlcSaveRestore* saveRestore = SaveRestoreOf(context);
    /* The save area is reported in bytes, so 100 dwords give 400. Without data the sizes are 0 and
       the pointer NULL; otherwise the pointer refers to the record's own list, not a copy. */
    list->saveAreaSize = saveRestore != NULL ? 4u * saveRestore->saveAreaDwords : 0;
    list->registerList = saveRestore != NULL ? saveRestore->list : NULL;
    list->listLength = saveRestore != NULL ? saveRestore->listLength : 0;
}

static uint32_t SetPowerGating(Nexil_Context* context, uint32_t block, uint32_t mode)
{
    const uint32_t support = Nexil_PowerGatingSupport(context);
    const uint32_t enabled = Nexil_PowerGatingEnabled(context);
    if (block != 0 && block != 10) {
        return NEXIL_BAD_ARGUMENT;
    }
    if ((enabled & kGatedPowerBits) == 0) {
        return 0;
    }
    if ((support & 0x4u) != 0) {
        /* A feature that is not enabled is switched off in any mode, even mode 1. When it is
           enabled, mode 1 changes nothing. */
        if ((enabled & 0x4u) == 0 || mode == 2) {
            DisableCoarseGrain(context);
        } else if (mode == 0 || mode == 3) {
            EnableCoarseGrain(context);
        }
    }
    /* Unlike the coarse-grain part, mode 1 skips these two bits entirely. Mode 2 clears both, and
       modes 0 and 3 make them follow the enabled word. */
    if ((support & 0x18u) != 0 && (mode == 0 || mode == 2 || mode == 3)) {
        SetBitTo(context, 0x3103, 0x8, mode != 2 && (enabled & 0x8u) != 0);
        SetBitTo(context, 0x3103, 0x4, mode != 2 && (enabled & 0x10u) != 0);
    }
    return 0;
}

static void CheckIntegratedFeature(Nexil_Context* context)
{
    if ((context->functions.ReadIndexedRegister80Hook(context, 0xC00C0000) & 0x1000000u) != 0) {
        Nexil_ClearCap(context, kCapIntegratedFeature);
    }
}

void Nexil_SetDFixIntegratedMemorySize(Nexil_Context* context)
{
    const uint64_t size = context->chip.frameBufferSize;
    /* The register counts megabytes, so 512 MB is stored as 512. It is written only when it
       disagrees with the context. */
    if ((uint64_t)Nexil_ReadRegister(context, 0x150A) << 20 != size) {
        Nexil_WriteRegister(context, 0x150A, (uint32_t)(size >> 20));
    }
}

/* ---- RLC safe mode ---- */

static int SafeModeApplies(const Nexil_Context* context)
{
    /* Entering and leaving test this same condition, so they pair up only while the feature words
       stay unchanged between the two. */
    return (context->featureDisable & kFeatureSafeModeDisabled) == 0 &&
           ((Nexil_ClockGatingEnabled(context) & 0x7Fu) != 0 ||
            (Nexil_PowerGatingEnabled(context) & kGatedPowerBits) != 0);
}

static void EnterSafeMode(Nexil_Context* context)
{
    if (!SafeModeApplies(context)) {
        return;
    }
    /* Entering writes 3 and leaving writes 1. After the request, the code waits for bits 1 and 2
       of 0x3100 and then for bit 0 of 0x313A to clear. A timeout is not reported to the caller. */
    Nexil_WriteRegister(context, 0x313A, 3);
    (void)Nexil_WaitForRegister(context, 0x3100, 6, 6, NEXIL_WAIT_EQUAL, kTimeout, 1);
    (void)Nexil_WaitForRegister(context, 0x313A, 1, 0, NEXIL_WAIT_EQUAL, kTimeout, 1);
}

static void ExitSafeMode(Nexil_Context* context)
{
    if (SafeModeApplies(context)) {
        Nexil_WriteRegister(context, 0x313A, 1);
    }
}

static void RequestGatings(Nexil_Context* context, uint32_t block, const uint32_t codes[3])
{
    for (int i = 0; i < 3; ++i) {
        (void)Nexil_RequestGating(context, block, codes[i]);
    }
}

static const uint32_t kEnterCodes[3] = {2, 4, 8};
static const uint32_t kLeaveCodes[3] = {0x10000000u, 0x20000000u, 0x40000000u};

static void ForceSafeMode(Nexil_Context* context)
{
    NexilSetDState* state = &context->setD;
    state->safeModeForced = 1;
    if (state->inSafeMode) {
        EnterSafeMode(context);
        RequestGatings(context, 10, kEnterCodes);
        ExitSafeMode(context);
    } else {
        RequestGatings(context, 10, kEnterCodes);
    }
}

static int SafeModeDisabled(const Nexil_Context* context)
{
    return (context->featureDisable & kFeatureSafeModeDisabled) != 0;
}

/* Requests 0 to 7 enter (even) and leave (odd) by count, 8 forces; 171 for another request, a
 * leave without an enter, or a lock already held. The library runs one context at a time, so
 * the lock is the context's own word. */
static uint32_t RequestRlcSafeMode(Nexil_Context* context, uint32_t request)
{
    NexilSetDState* state = &context->setD;
    uint32_t result = 0;
    /* A request made from within another one, for example through a gating call, is refused here.
       This return comes before the lock is taken, so it must not release it. */
    if (state->safeModeLock != 0) {
        return kSafeModeRefused;
    }
    state->safeModeLock = 1;
    /* An odd request at count 0 is refused before the decrement, so the count cannot drop below
       zero. Request 8 is even but is handled ahead of the even branch, so it leaves the count
       alone. */
    if (request > 8 || (request % 2 == 1 && state->safeModeCount == 0)) {
        result = kSafeModeRefused;
    } else if (request == 8) {
        ForceSafeMode(context);
    } else if (request % 2 == 0) {
        /* Two enters take the count to 2, but only the first acts because inSafeMode is then set.
           The first leave brings it to 1 and does nothing; the second reaches 0 and leaves. */
        if (++state->safeModeCount > 0 && !state->inSafeMode) {
            /* With safe mode disabled by the feature word, the three gating codes are requested
               instead, and the leave branch sends its own set. */
            if (SafeModeDisabled(context)) {
                RequestGatings(context, 0, kEnterCodes);
            } else {
                EnterSafeMode(context);
            }
            state->inSafeMode = 1;
        }
    } else if (--state->safeModeCount == 0 && state->inSafeMode) {
        if (SafeModeDisabled(context)) {
            RequestGatings(context, 0, kLeaveCodes);
        } else {
            ExitSafeMode(context);
        }
        state->inSafeMode = 0;
    }
    state->safeModeLock = 0;
    return result;
}

void Nexil_InstallSetDIntegrated(Nexil_Context* context)
{
    NexilAsicFunctionTable* table = &context->functions;
    table->RequestRlcSafeMode = RequestRlcSafeMode;
    /* RLC safe mode is installed for every chip of this set. Without the integrated capability the
       remaining slots keep the entries they already have. */
    if (!Nexil_HasCap(context, NEXIL_CAP_INTEGRATED)) {
        return;
    }
    table->ReadGfxConfig = ReadIntegratedGfxConfig;
    table->GetReferenceClock = GetIntegratedReferenceClock;
    table->SetupMemorySize = SetupIntegratedMemorySize;
    table->GetFramebufferBase = FramebufferBase;
    table->AddFramebufferRegion = AddFramebufferRegion;
    table->GetSaveRestoreList = GetSaveRestoreList;
    table->SetPowerGating = SetPowerGating;
    table->CheckIntegratedFeature = CheckIntegratedFeature;
}
