/* Function set A's reset and busy-status entries, with the display blank and the
 * memory-controller stop they use. */
#include <stddef.h>
#include <string.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_generation.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_a.h"

/* Resets the chip or single blocks of it and reports which blocks are busy, through five entries
   that Nexil_InstallSetAReset puts into the context's function table. Busy state travels as a mask
   of block bits: BusyMask gathers it from status registers, and SoftReset turns the same bits into
   reset bits of registers 0x2008 and 0x398. A full reset goes through a bridge, the own
   configuration space or a soft reset, chosen by capability, and the displays are blanked before
   each of them. The record filled by Nexil_BlankDisplays tells Nexil_UnblankDisplays what to put
   back. */
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

enum {
    kConfigFailed = 6,
    /* Bits 0 to 26, which takes in every block bit of kResetMap, whose highest is bit 25. */
    kBlockMaskAll = 0x7FFFFFF,
    kCapHotReset = 71,
    kCapConfigReset = 160,
    kCapSecondEngine = 275,
    kCapPowerGatingThreshold = 291,
    kCommandRegister = 4,
    kResetRequestRegister = 0x7C,
    /* The reset request of the own configuration space (a value of this project). */
    kResetRequest = 0x4E58524Cu
};

/* ---- busy mask ---- */

static const NexilBusySource kBusySources[] = {
    {0x2004, 0x47DEC000u, 0x2}, {0x2004, 0x30000180u, 0x4}, {0x2004, 0x400, 0x1006},
    {0x2002, 0x101, 0x20},      {0x393, 0x20, 0x1},         {0x393, 0x40, 0x20000},
    {0x393, 0x100, 0x400000},   {0x393, 0x10, 0x4000},      {0x393, 0x2, 0x4000000},
    {0x8001, 0x30, 0x100000},   {0x394, 0x40001, 0x10},     {0x394, 0x4000, 0x40},
    {0x394, 0x20000, 0x100},    {0x394, 0x20, 0x1000},      {0x394, 0x80002, 0x2000},
    {0x394, 0x100, 0x10000},    {0x394, 0x1E00, 0x8000},    {0x503, 0x1FFFF, 0x10000},
};

/* A source counts as busy when at least one of its bits is set, and its mask may name several
   blocks: 0x400 in register 0x2004 gives 0x1006, block bits 1, 2 and 12. The register is read anew
   for each entry, so entries that share one may see different moments. An empty table gives 0. */
uint32_t Nexil_BusyBits(Nexil_Context* context, const NexilBusySource* sources, size_t count)
{
    uint32_t mask = 0;
    for (size_t i = 0; i < count; ++i) {
        if ((Nexil_ReadRegister(context, sources[i].reg) & sources[i].bits) != 0) {
            mask |= sources[i].mask;
        }
    }
    return mask;
}

static uint32_t BusyMask(Nexil_Context* context)
{
    uint32_t mask = Nexil_BusyBits(context, kBusySources, COUNT_OF(kBusySources));
    /* This bit has the opposite sense to the table's bits, clear means busy, so it cannot be a
       table entry. */
    if ((Nexil_ReadRegister(context, 0x340D) & 1u) == 0) {
        mask |= 0x1;
    }
    /* IsDisplayStalled must be in the function table before a busy query runs. Its block bit 0x800
       leads to 0x20 in register 0x398 on a soft reset. */
    if (context->functions.IsDisplayStalled(context) != 0) {
        mask |= 0x800;
    }
    return mask;
}

/* ---- display blank ---- */

typedef NexilDisplayBlank DisplayBlank;

/* Without an ASIC record the count is 0 and the display loops do nothing. The upper limit keeps
   WaitFrames inside its waits array. */
static uint32_t Displays(const Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    const uint32_t count = record != NULL ? record->displayCount : 0;
    return count < NEXIL_DISPLAY_CONTROLLERS ? count : NEXIL_DISPLAY_CONTROLLERS;
}

/* Waits, never skipped, until the frame counters of the controllers move on. */
static void WaitFrames(Nexil_Context* context, uint32_t controllers)
{
    NexilWaitDescriptor waits[NEXIL_DISPLAY_CONTROLLERS];
    uint32_t count = 0;
    memset(waits, 0, sizeof waits);
    for (uint32_t i = 0; i < Displays(context); ++i) {
        if ((controllers & (1u << i)) != 0) {
            /* Entries are packed by count, not by controller: controllers 0 and 2 fill waits[0]
               and waits[1]. The present 24-bit counter value is stored as expected, because the
               wait asks for a value that differs from it. */
            waits[count].reg = 0x1BA6 + Nexil_DisplayOffset(i);
            waits[count].mask = 0xFFFFFF;
            waits[count].expected = Nexil_ReadRegister(context, waits[count].reg) & 0xFFFFFFu;
            ++count;
        }
    }
    if (count != 0) {
        (void)Nexil_WaitForRegisters(context, waits, count, 1,
                                     NEXIL_WAIT_NOT_EQUAL | NEXIL_WAIT_NEVER_SKIPPED, 3000, 0);
    }
}

/* Clears the record first, so the caller need not prepare it. Each step then notes only what it
   changes itself, because a bit that already had the wanted value must keep it after the unblank. */
void Nexil_BlankDisplays(Nexil_Context* context, DisplayBlank* blank)
{
    const uint32_t control = Nexil_ReadRegister(context, 0xC0);
    memset(blank, 0, sizeof *blank);
    if ((control & 0x30000u) != 0) {
        blank->controlBits = control & 0x30000u;
        Nexil_WriteRegister(context, 0xC0, control & ~0x30000u);
    }
    for (uint32_t i = 0; i < Displays(context); ++i) {
        const uint32_t offset = Nexil_DisplayOffset(i);
        /* The disabled mask is tested first, so the registers of a disabled controller are not
           read. */
        if ((context->gfx.disabledDisplayMask & (1u << i)) != 0 ||
            (Nexil_ReadRegister(context, 0x1B9C + offset) & 1u) == 0) {
            continue;
        }
        blank->enabled |= 1u << i;
        /* A controller whose 0x100 bit is already set goes into enabled but not into requestSet,
           and the unblank then leaves that bit set. */
        if ((Nexil_ReadRegister(context, 0x1B9D + offset) & 0x100u) == 0) {
            blank->requestSet |= 1u << i;
            (void)Nexil_ModifyRegister(context, 0x1B9D + offset, 0, 0x100);
        }
    }
    WaitFrames(context, blank->enabled);
    (void)Nexil_WaitForGpuIdle(context);
    /* With bit 0 already set, blanked stays 0 and the unblank leaves 0x82B and 0x1524 alone. */
    if ((Nexil_ReadRegister(context, 0x82B) & 1u) != 0) {
        return;
    }
    blank->bits1524 = Nexil_ReadRegister(context, 0x1524) & 0x3u;
    if (blank->bits1524 != 0) {
        (void)Nexil_ModifyRegister(context, 0x1524, 0x3, 0);
    }
    (void)Nexil_ModifyRegister(context, 0x82B, 0, 1);
    blank->blanked = 1;
}

/* Needs the record of the matching Nexil_BlankDisplays call. 0x82B is released before 0x1524 gets
   its bits back, the reverse of blanking, and the bits of 0xC0 return last, after the frame wait. */
void Nexil_UnblankDisplays(Nexil_Context* context, const DisplayBlank* blank, int waitForEnabled)
{
    if (blank->blanked) {
        (void)Nexil_ModifyRegister(context, 0x82B, 0x7, 0);
        if (blank->bits1524 != 0) {
            (void)Nexil_ModifyRegister(context, 0x1524, 0, blank->bits1524);
        }
    }
    for (uint32_t i = 0; i < Displays(context); ++i) {
        if ((blank->requestSet & (1u << i)) != 0) {
            (void)Nexil_ModifyRegister(context, 0x1B9D + Nexil_DisplayOffset(i), 0x100, 0);
        }
    }
    /* With waitForEnabled 0, only controllers whose 0x100 bit was just cleared are waited for; an
       empty set returns without a wait. */
    WaitFrames(context, waitForEnabled ? blank->enabled : blank->requestSet);
    if (blank->controlBits != 0) {
        (void)Nexil_ModifyRegister(context, 0xC0, 0, blank->controlBits);
    }
}

/* Runs before the bridge and configuration resets, after the displays are blanked; the soft reset
   does without it. Bit 0x800000 of 0x181 is raised only until 0x185 answers with bit 0x2, and bit
   0x1 of 0x186 is held only while bits 0x1 and 0x2 of 0x180 are set. A timeout of the wait does
   not end the sequence. */
static void StopMemoryController(Nexil_Context* context)
{
    (void)Nexil_ModifyRegister(context, 0x180, 0, 0x8);
    (void)Nexil_ModifyRegister(context, 0x181, 0, 0x800000);
    (void)Nexil_WaitForRegister(context, 0x185, 0x2, 0x2,
                                NEXIL_WAIT_EQUAL | NEXIL_WAIT_NEVER_SKIPPED, 3000, 0);
    (void)Nexil_ModifyRegister(context, 0x181, 0x4800000, 0);
    (void)Nexil_ModifyRegister(context, 0xAEC, 0x800, 0);
    (void)Nexil_ModifyRegister(context, 0x186, 0, 0x1);
    (void)Nexil_ModifyRegister(context, 0x180, 0, 0x1);
    (void)Nexil_ModifyRegister(context, 0x180, 0, 0x2);
    (void)Nexil_ModifyRegister(context, 0x186, 0x1, 0);
}

/* ---- soft reset ---- */

typedef struct ResetBits {
    /* One common bit with the requested mask is enough to select the entry, so 0x2000 alone picks
       the entry for bits 13 and 21. */
    uint32_t mask;
    uint32_t gfx;   /* dword 0x2008 */
    uint32_t other; /* dword 0x398 */
} ResetBits;

/* Results are combined by OR, so the order of entries does not matter and two entries may share a
   reset bit, as bits 2 and 12 do with 0x100. Bit 1 has no entry, because PulseSoftReset treats it
   by itself. */
static const ResetBits kResetMap[] = {
    {1u << 2, 0xDDFB, 0x100}, {1u << 5, 0x4, 0},      {1u << 0, 0, 0x100000},
    {1u << 17, 0, 0x40},      {1u << 4, 0, 0x80},     {1u << 6, 0, 0x8000},
    {1u << 8, 0, 0x400},      {1u << 12, 0, 0x100},   {1u << 13 | 1u << 21, 0, 0x40000},
    {1u << 20, 0, 0x1000000}, {1u << 16, 0, 0x20000}, {1u << 22, 0, 0x2000000},
    {1u << 15, 0, 0x800},     {1u << 19, 0, 0x200},   {1u << 11, 0, 0x20},
    {1u << 24, 0, 0x4000},    {1u << 25, 0, 0x2},
};

/* Carries the two arguments through the single pointer that a deferred call passes on. */
typedef struct ResetPulse {
    Nexil_Context* context;
    uint32_t mask;
} ResetPulse;

static void PulseWord(Nexil_Context* context, uint32_t reg, uint32_t bits)
{
    /* With no bits to pulse the register is left alone, without the two delays. */
    if (bits == 0) {
        return;
    }
    (void)Nexil_ModifyRegister(context, reg, 0, bits);
    /* The bits stay set across this delay, a read of the register and the longer delay below
       before they are cleared again. */
    Nexil_Delay(context, 1);
    (void)Nexil_ReadRegister(context, reg);
    Nexil_Delay(context, 50);
    (void)Nexil_ModifyRegister(context, reg, bits, 0);
    (void)Nexil_ReadRegister(context, reg);
}

static void PulseSoftReset(void* argument)
{
    const ResetPulse* pulse = argument;
    /* Bit 1 without bit 2 resets all of the 0xDDFB group except its lowest bit. With both set, as
       in 0x6, this starts at 0 and the map's entry for bit 2 supplies the full 0xDDFB and also
       0x100 for register 0x398. */
    uint32_t gfx = (pulse->mask & 0x6u) == 0x2u ? 0xDDFAu : 0;
    uint32_t other = 0;
    for (size_t i = 0; i < COUNT_OF(kResetMap); ++i) {
        if ((pulse->mask & kResetMap[i].mask) != 0) {
            gfx |= kResetMap[i].gfx;
            other |= kResetMap[i].other;
        }
    }
    PulseWord(pulse->context, 0x2008, gfx);
    PulseWord(pulse->context, 0x398, other);
}

static void SoftReset(Nexil_Context* context, uint32_t mask)
{
    /* The callback gets a pointer to this local, so it must be finished with it before SoftReset
       returns. */
    ResetPulse pulse = {context, mask};
    (void)Nexil_DeferredCall(context, 1, PulseSoftReset, &pulse);
    if ((mask & 0x6u) != 0) {
        Nexil_WriteRegister(context, 0x3054, 0);
    }
}

/* The block mask of a kind; 0 for an unknown kind. */
static uint32_t BlockMaskOfKind(uint32_t kind)
{
    /* Indexed by kind, 0 to 8. Kind 0 is the union of the others: 0x6, 0x202000, 0x1, 0x20000 and
       0x100000 give 0x322007. */
    static const uint32_t kMasks[] = {0x322007, 0x6,     0x6,      0x6,     0x202000,
                                      0x1,      0x20000, 0x202000, 0x100000};
    return kind < COUNT_OF(kMasks) ? kMasks[kind] : 0;
}

/* ---- slots 26, 28, 29, 30, 32 ---- */

static uint32_t ResetThroughBridge(Nexil_Context* context)
{
    DisplayBlank blank;
    void* buffer = NULL;
    Nexil_BlankDisplays(context, &blank);
    StopMemoryController(context);
    if (Nexil_Allocate(context, 0x200, 0, 1, &buffer) != NEXIL_OK || buffer == NULL) {
        return kConfigFailed;
    }
    (void)Nexil_SaveConfigSpace(context, buffer);
    (void)Nexil_ResetBusSecondary(context);
    (void)Nexil_WaitAfterReset(context, 0);
    (void)Nexil_RestoreConfigSpace(context, buffer);
    (void)Nexil_Free(context, buffer, 1);
    return 0;
}

uint32_t Nexil_SetBusMasterCommand(Nexil_Context* context, int on)
{
    uint16_t command = 0;
    if (Nexil_ReadConfig(context, NEXIL_TARGET_OWN, kCommandRegister, 2, &command) != NEXIL_OK) {
        return kConfigFailed;
    }
    /* Bit 2 of the PCI command register enables bus mastering. The other bits keep their values,
       so switching off turns 0x0007 into 0x0003. */
    command = (uint16_t)(on ? command | 0x4u : command & ~0x4u);
    return Nexil_WriteConfig(context, NEXIL_TARGET_OWN, kCommandRegister, 2, &command) == NEXIL_OK
               ? 0u
               : (uint32_t)kConfigFailed;
}

uint32_t Nexil_RequestConfigurationReset(Nexil_Context* context)
{
    const uint32_t request = kResetRequest;
    return Nexil_WriteConfig(context, NEXIL_TARGET_OWN, kResetRequestRegister, 4, &request) ==
                   NEXIL_OK
               ? 0u
               : (uint32_t)kConfigFailed;
}

static uint32_t ResetThroughConfiguration(Nexil_Context* context)
{
    DisplayBlank blank;
    Nexil_BlankDisplays(context, &blank);
    StopMemoryController(context);
    /* Bus mastering goes off before the reset is requested and comes back only after the wait, so
       the device starts no transfers of its own while it is being reset. If the first write fails,
       no reset is requested. */
    if (Nexil_SetBusMasterCommand(context, 0) != 0 ||
        Nexil_RequestConfigurationReset(context) != 0) {
        return kConfigFailed;
    }
    (void)Nexil_WaitAfterReset(context, 1);
    return Nexil_SetBusMasterCommand(context, 1);
}

static uint32_t ResetAsic(Nexil_Context* context)
{
    (void)Nexil_ModifyRegister(context, 0x5CC, 0, 0x20000000);
    Nexil_HaltGfxControllerSteps(context);
    /* The bridge path needs both capabilities and a bridge with a nonzero capability offset in one
       of the two locations. If a part is missing, the configuration reset is tried next, and the
       soft reset is what remains when neither applies. */
    if (Nexil_HasCap(context, kCapHotReset) && Nexil_HasCap(context, NEXIL_CAP_PCIE) &&
        (context->locations[NEXIL_LOCATION_HOST_BRIDGE].capability != 0 ||
         context->locations[NEXIL_LOCATION_BRIDGE].capability != 0)) {
        return ResetThroughBridge(context);
    }
    if (Nexil_HasCap(context, kCapConfigReset)) {
        return ResetThroughConfiguration(context);
    }
    {
        DisplayBlank blank;
        Nexil_BlankDisplays(context, &blank);
        /* Every entry of the map matches here, so register 0x2008 is pulsed with 0xDDFB | 0x4 =
           0xDDFF. */
        SoftReset(context, kBlockMaskAll);
        Nexil_Delay(context, 50);
        Nexil_UnblankDisplays(context, &blank, 0);
    }
    return 0;
}

/* An unknown kind returns before status or flags are touched. For a known kind status becomes 0 or
   2, while flags are only added to, so the caller must clear them beforehand. */
static uint32_t GetBlockBusyStatus(Nexil_Context* context, uint32_t kind, uint32_t* status,
                                   uint32_t* flags)
{
    const uint32_t mask = BlockMaskOfKind(kind);
    if (mask == 0) {
        return NEXIL_UNKNOWN_BLOCK;
    }
    *status = 0;
    if ((mask & 0x6u) != 0 && (Nexil_ReadRegister(context, 0x2004) & 0x775EC580u) != 0) {
        *status = 2;
        *flags |= 0x2;
    }
    if ((mask & 0x202000u) != 0 && (Nexil_ReadRegister(context, 0x394) & 0x80002u) != 0) {
        *status = 2;
        *flags |= 0x90;
    }
    if ((mask & 0x1u) != 0 && ((Nexil_ReadRegister(context, 0x393) & 0x20u) != 0 ||
                               (Nexil_ReadRegister(context, 0x340D) & 1u) == 0)) {
        *status = 2;
        *flags |= 0x20;
    }
    /* The capability is tested before the registers, so those of the second engine are read only
       where it is present. */
    if ((mask & 0x20000u) != 0 && Nexil_HasCap(context, kCapSecondEngine) &&
        ((Nexil_ReadRegister(context, 0x393) & 0x40u) != 0 ||
         (Nexil_ReadRegister(context, 0x360D) & 1u) == 0)) {
        *status = 2;
        *flags |= 0x40;
    }
    if ((mask & 0x100000u) != 0 && (Nexil_ReadRegister(context, 0x8001) & 0x30u) != 0) {
        *status = 2;
        *flags |= 0x100;
    }
    return 0;
}

/* Reports activity as soon as one of four registers reads nonzero after a trigger. out is written
   only in that case, so the caller must set it to 0 first; a return of 0 alone does not mean that
   activity was seen. */
static uint32_t ProbeReadbackActivity(Nexil_Context* context, uint32_t* out)
{
    if (out == NULL) {
        return NEXIL_BAD_ARGUMENT;
    }
    if (Nexil_HasCap(context, kCapPowerGatingThreshold)) {
        return 1;
    }
    Nexil_WriteRegister(context, 0x2398, 5);
    /* At most 400 rounds with a delay of 1000 each, thus 400000 delay units when nothing shows up.
       Both ways out of the loop write 0 to 0x2398 again. */
    for (int round = 0; round < 400; ++round) {
        Nexil_Delay(context, 1000);
        Nexil_WriteRegister(context, 0x2398, 7);
        if (Nexil_ReadRegister(context, 0x2399) != 0 || Nexil_ReadRegister(context, 0x239B) != 0 ||
            Nexil_ReadRegister(context, 0x239A) != 0 || Nexil_ReadRegister(context, 0x239C) != 0) {
            *out = 1;
            Nexil_WriteRegister(context, 0x2398, 0);
            return 0;
        }
    }
    Nexil_WriteRegister(context, 0x2398, 0);
    return 0;
}

/* Kind 0 resets exactly the busy blocks. Another kind resets its whole mask if at least one of its
   blocks is busy: with busy 0x2000, kind 4 resets 0x202000. */
static uint32_t SoftResetBlocks(Nexil_Context* context, const NexilResetRequest* request,
                                NexilResetResult* result)
{
    const uint32_t busy = BusyMask(context);
    uint32_t mask = busy;
    result->resetMask = 0;
    result->stillBusy = 0;
    /* An idle chip returns success before the kind is looked at, so an unknown kind is reported
       only while something is busy. */
    if (busy == 0) {
        return 0;
    }
    if (request->kind != 0) {
        mask = BlockMaskOfKind(request->kind);
        if (mask == 0) {
            return NEXIL_UNKNOWN_BLOCK;
        }
        if ((mask & busy) == 0) {
            return 0;
        }
    }
    result->resetMask = mask;
    SoftReset(context, mask);
    /* Blocks outside the reset mask may still be busy; they do not count against this reset. */
    result->stillBusy = BusyMask(context) & mask;
    if (result->stillBusy == 0) {
        /* Waits are allowed again only once the reset blocks have gone idle; otherwise the flag
           stays as it was. */
        context->runFlags &= ~NEXIL_RUN_SKIP_WAITS;
        return 0;
    }
    return NEXIL_BLOCKS_BUSY;
}

/* Busy bits inside 0x322007, the mask of kind 0, do not count as hung by themselves. A busy mask
   of 0x6 gives hung 0, while 0x1006 leaves 0x1000 and gives 1. mask receives the full busy mask in
   both cases. */
static uint32_t IsGpuHung(Nexil_Context* context, uint32_t* hung, uint32_t* mask)
{
    if (hung == NULL || mask == NULL) {
        return NEXIL_BAD_ARGUMENT;
    }
    *mask = BusyMask(context);
    *hung = (*mask & ~0x322007u) != 0 ? 1u : 0u;
    return 0;
}

/* Fills these five entries and leaves the rest of the table as it is. */
void Nexil_InstallSetAReset(Nexil_Context* context)
{
    NexilAsicFunctionTable* table = &context->functions;
    table->ResetAsic = ResetAsic;
    table->GetBlockBusyStatus = GetBlockBusyStatus;
    table->ProbeReadbackActivity = ProbeReadbackActivity;
    table->SoftResetBlocks = SoftResetBlocks;
    table->IsGpuHung = IsGpuHung;
}
