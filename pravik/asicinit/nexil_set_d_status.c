/* Set D's status, reset and window entries: the busy mask and block status, the hang and
 * read-back tests, the soft reset with the compute queues quiesced, the ASIC reset, the memory
 * window, the link width and the gfx power-gating switch; and the engines' microcode load. */
#include <stddef.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_regions.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_a.h"
#include "pravik/asicinit/nexil_set_d.h"

/* Hardware state is condensed into one word of block bits, and that word drives the rest: BusyMask
   builds it from status registers, BlockMaskOfKind builds the same kind of word from a block
   number, and the tables kBlockTests and kResetMap are matched against it. A bit that changes
   meaning must therefore change in each of these places. A soft reset runs in a fixed order:
   snapshot the busy mask, quiesce the compute queues, pulse the reset bits, restore the queues,
   then measure again. Register 0x391 selects the queue that the queue registers act on, so the
   steps depend on who set it last. The context keeps the memory window's owner and saved registers
   between calls. Nexil_InstallSetDStatus puts the entry points into the context's function table,
   through which some helpers here also call. */
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

/* kBlockMaskAll covers bits 0 to 26, so it matches every row of kResetMap as well as the two bits
   PulseSoftReset handles by hand. kConfigFailed is what ResetAsic returns when a reset through the
   bridge or configuration space cannot be carried out. */
enum {
    kTimeout = 3000,
    kSamuTimeout = 500,
    kConfigFailed = 6,
    kBlockMaskAll = 0x7FFFFFF,
    kCapHotReset = 71,
    kCapConfigReset = 160,
    kCapPowerGatingThreshold = 291,
    kSamuBusy = 0x52
};

/* ---- the microcode engines ---- */

const NexilSetDEngine NexilSetDEngines[NEXIL_MICROCODE_ENGINES] = {
    {0x30E2, 0x30E3, 0x30C0, 0x1},        {0x3400, 0x3401, 0x3412, 0x1},
    {0x3600, 0x3601, 0x3612, 0x1},        {0x305A, 0x305B, 0x21B6, 0x1000000},
    {0x3054, 0x3055, 0x21B6, 0x4000000},  {0x3057, 0x3058, 0x21B6, 0x10000000},
    {0x305C, 0x305D, 0x208D, 0x40000000}, {0x305E, 0x305F, 0x208D, 0x10000000},
};

/* The result points into the ASIC record's directory, so the caller must not free or change it.
   NULL covers a missing record or directory, an engine number out of range, and an entry without
   words; callers test for it before loading. */
const NexilMicrocode* Nexil_SetDMicrocode(const Nexil_Context* context, uint32_t engine)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    const NexilMicrocode* image = NULL;
    if (record == NULL || record->microcodeDirectory == NULL || engine >= NEXIL_MICROCODE_ENGINES) {
        return NULL;
    }
    image = &record->microcodeDirectory[engine];
    return image->count != 0 && image->words != NULL ? image : NULL;
}

/* Gives the last run of digits in the version text, because each non-digit sets the sum back to 0.
   "4.17" goes 4, 0, 1, 17 and yields 17, while text ending in a letter yields 0. A missing or
   empty text yields NEXIL_UNKNOWN instead, so it can be told from version 0. */
uint32_t Nexil_SetDMicrocodeVersion(const NexilMicrocode* image)
{
    uint32_t version = 0;
    if (image->version == NULL || image->version[0] == '\0') {
        return NEXIL_UNKNOWN;
    }
    for (const char* at = image->version; *at != '\0'; ++at) {
        version = *at >= '0' && *at <= '9' ? version * 10u + (uint32_t)(*at - '0') : 0;
    }
    return version;
}

/* Copies count words, beginning at word start, into the engine's memory: the address register is
   set once and the words then go one after another to the single data register. The engine number
   and image are used unchecked, so they must come from a successful Nexil_SetDMicrocode call. */
void Nexil_SetDLoadMicrocode(Nexil_Context* context, const NexilMicrocode* image, uint32_t engine,
                             uint32_t start, uint32_t count)
{
    const NexilSetDEngine* target = &NexilSetDEngines[engine];
    /* The count is compared with what is left after start, not added to it, so a huge count cannot
       wrap round. With 100 words, start 90 and count 20, 20 exceeds 10 and no register is written. */
    if (start > image->count || count > image->count - start) {
        return;
    }
    Nexil_WriteRegister(context, target->address, start);
    for (uint32_t i = 0; i < count; ++i) {
        Nexil_WriteRegister(context, target->data, image->words[start + i]);
    }
    /* The address register is left holding the version number, or NEXIL_UNKNOWN, once the words
       are in. */
    Nexil_WriteRegister(context, target->address, Nexil_SetDMicrocodeVersion(image));
}

/* ---- busy mask and block kinds ---- */

static const NexilBusySource kBusySources[] = {
    {0x2004, 0x47DEC000u, 0x2}, {0x2004, 0x30000000u, 0x4}, {0x2002, 0x1000000, 0x20},
    {0x2002, 0x70000000u, 0x4}, {0x393, 0x20, 0x1},         {0x393, 0x40, 0x20000},
    {0x393, 0x100, 0x400000},   {0x8001, 0x30, 0x100000},   {0x394, 0x40001, 0x10},
    {0x394, 0x4000, 0x40},      {0x394, 0x20000, 0x100},    {0x394, 0x20, 0x1000},
    {0x394, 0x80002, 0x2000},   {0x394, 0x100, 0x10000},    {0x394, 0x1E00, 0x8000},
};

/* This is the bit Nexil_SetDWakeSamu waits to see set, so PulseSoftReset also uses it to decide
   whether a wake is needed first. */
static int SamuBusy(Nexil_Context* context)
{
    return (context->functions.ReadIndirectSpaceB(context, kSamuBusy) & 0x2u) != 0;
}

/* The table handles the plain status bits. The tests below do not fit it: registers 0x340D and
   0x360D report busy when bit 0 is clear, and the other two sources go through the function table. */
static uint32_t BusyMask(Nexil_Context* context)
{
    uint32_t mask = Nexil_BusyBits(context, kBusySources, COUNT_OF(kBusySources));
    if ((Nexil_ReadRegister(context, 0x340D) & 1u) == 0) {
        mask |= 0x1;
    }
    if ((Nexil_ReadRegister(context, 0x360D) & 1u) == 0) {
        mask |= 0x20000;
    }
    if (context->functions.IsDisplayStalled(context) != 0) {
        mask |= 0x800;
    }
    if (SamuBusy(context)) {
        mask |= 0x200000;
    }
    return mask;
}

/* The block mask of a kind; 0 for an unknown kind. */
static uint32_t BlockMaskOfKind(uint32_t kind)
{
    /* Indexed by kind. Entry 0 is the union of the other entries; kinds 2 and 3 share a mask, and
       kind 1 selects just one of their two bits. SoftResetBlocks does not use entry 0, since it
       takes the current busy mask for kind 0. */
    static const uint32_t kMasks[] = {0x322007, 0x2,     0x6,      0x6,     0x2000,
                                      0x1,      0x20000, 0x200000, 0x100000};
    /* Kinds from 9 up give 0, which both callers turn into NEXIL_UNKNOWN_BLOCK. */
    return kind < COUNT_OF(kMasks) ? kMasks[kind] : 0;
}

/* ---- slots 3, 6, 25, 28, 29, 32, 69 ---- */

static uint32_t HaltGfxController(Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    /* 0x3054 is the address register of microcode engine 4; Nexil_SetDRestoreQueues zeroes it too
       after a reset that covers bits 0x6. */
    Nexil_WriteRegister(context, 0x3054, 0);
    if (record != NULL && (record->powerGatingSupport & 0x4u) != 0) {
        (void)Nexil_ModifyRegister(context, 0xC08D, 0xFF, 0);
    }
    /* The integrated memory size is dealt with before the RLC stop, and the result of the stop
       alone is what the caller sees. */
    if (Nexil_HasCap(context, NEXIL_CAP_INTEGRATED)) {
        Nexil_SetDFixIntegratedMemorySize(context);
    }
    return Nexil_SetDStopRlc(context);
}

/* Writes only when the value would change. Set bits are applied after clear bits, so a bit named
   in both ends up set. */
static void UpdateLinkControl(Nexil_Context* context, uint32_t clear, uint32_t set)
{
    const uint32_t old = Nexil_ReadIndexedRegister14(context, 0x100100A2);
    if (((old & ~clear) | set) != old) {
        Nexil_WriteIndexedRegister14(context, 0x100100A2, (old & ~clear) | set);
    }
}

/* The width is cut to three bits, so 9 would be written as 1. The four updates are separate on
   purpose of order: bit 0x200000 is driven low by the second and high again by the last, and one
   merged write would lose that transition. */
static uint32_t SetPcieLinkWidth(Nexil_Context* context, uint32_t width)
{
    UpdateLinkControl(context, 0x7, width & 0x7u);
    UpdateLinkControl(context, 0x200000, 0x400000);
    UpdateLinkControl(context, 0, 0x1500);
    UpdateLinkControl(context, 0, 0x600000);
    return 0;
}

/* A stricter test than a zero busy mask: register 0x394 must equal 0x20000040 exactly, so a
   missing bit there fails it just as an extra one does. The low four bits of 0x2002 are ignored.
   Reading stops at the first register that fails. */
static uint32_t IsGfxIdle(Nexil_Context* context)
{
    return (Nexil_ReadRegister(context, 0x2004) & 0x80000000u) == 0 &&
                   (Nexil_ReadRegister(context, 0x2002) & 0xFFFFFFF0u) == 0 &&
                   Nexil_ReadRegister(context, 0x393) == 0 &&
                   Nexil_ReadRegister(context, 0x394) == 0x20000040u
               ? 1u
               : 0u;
}

/* One row per hardware test: blocks holds the block bits that make the test relevant, flags what
   is reported to the caller if busy returns nonzero. */
typedef struct BlockTest {
    uint32_t blocks;
    uint32_t flags;
    int (*busy)(Nexil_Context* context);
} BlockTest;

static int GfxBusy(Nexil_Context* context)
{
    return (Nexil_ReadRegister(context, 0x2004) & 0x775EC000u) != 0;
}

static int DmaBusy(Nexil_Context* context)
{
    return (Nexil_ReadRegister(context, 0x394) & 0x80002u) != 0;
}

/* A DMA engine counts as idle only when both sources agree: its bit in the shared register 0x393
   is clear and bit 0 of its own status register is set. */
static int EngineBusy(Nexil_Context* context, uint32_t bit, uint32_t status)
{
    return (Nexil_ReadRegister(context, 0x393) & bit) != 0 ||
           (Nexil_ReadRegister(context, status) & 1u) == 0;
}

static int Dma0Busy(Nexil_Context* context)
{
    return EngineBusy(context, 0x20, 0x340D);
}

static int Dma1Busy(Nexil_Context* context)
{
    return EngineBusy(context, 0x40, 0x360D);
}

static int EncoderBusy(Nexil_Context* context)
{
    return (Nexil_ReadRegister(context, 0x393) & 0x88u) != 0;
}

/* Rows may overlap. Kind 7 has mask 0x200000, which matches both the SamuBusy and DmaBusy rows, so
   either can report; kind 4 has mask 0x2000 and matches DmaBusy alone. */
static const BlockTest kBlockTests[] = {
    {0x6, 0x2, GfxBusy},   {0x200000, 0x80, SamuBusy}, {0x202000, 0x90, DmaBusy},
    {0x1, 0x20, Dma0Busy}, {0x20000, 0x40, Dma1Busy},  {0x100000, 0x100, EncoderBusy},
};

/* Status is reset to 0 and becomes 2 if a matching test is busy, but flags are only ORed in, so
   the caller must initialise them. For kind 5 the mask is 0x1 and only Dma0Busy runs; if busy, the
   status is 2 and 0x20 is added to flags. On an error neither output is touched. */
static uint32_t GetBlockBusyStatus(Nexil_Context* context, uint32_t kind, uint32_t* status,
                                   uint32_t* flags)
{
    const uint32_t mask = BlockMaskOfKind(kind);
    if (status == NULL || flags == NULL) {
        return NEXIL_BAD_ARGUMENT;
    }
    if (mask == 0) {
        return NEXIL_UNKNOWN_BLOCK;
    }
    *status = 0;
    for (size_t i = 0; i < COUNT_OF(kBlockTests); ++i) {
        /* The mask is checked first, so hardware is read only for the blocks asked about. */
        if ((mask & kBlockTests[i].blocks) != 0 && kBlockTests[i].busy(context)) {
            *status = 2;
            *flags |= kBlockTests[i].flags;
        }
    }
    return 0;
}

static int AnyReadback(Nexil_Context* context)
{
    static const uint32_t kCounters[] = {0x2399, 0x239B, 0x239A, 0x239C};
    for (size_t i = 0; i < COUNT_OF(kCounters); ++i) {
        if (Nexil_ReadRegister(context, kCounters[i]) != 0) {
            return 1;
        }
    }
    return 0;
}

/* Polls the counters for up to 400 rounds, each with a delay of 1000. The output is written only
   when activity is found, as 1, so the caller must clear it beforehand; the return value is 0 with
   or without activity. */
static uint32_t ProbeReadbackActivity(Nexil_Context* context, uint32_t* out)
{
    const int gated = Nexil_HasCap(context, kCapPowerGatingThreshold);
    if (out == NULL) {
        return NEXIL_BAD_ARGUMENT;
    }
    /* With the threshold capability, bit 0 of 0x30D9, the bit SetGfxPowerGatingState switches, is
       held clear while the counters are sampled and set afterwards. */
    if (gated) {
        (void)Nexil_ModifyRegister(context, 0x30D9, 1, 0);
    }
    Nexil_WriteRegister(context, 0x2398, 5);
    for (int round = 0; round < 400; ++round) {
        Nexil_Delay(context, 1000);
        Nexil_WriteRegister(context, 0x2398, 7);
        if (AnyReadback(context)) {
            *out = 1;
            /* Leaves the loop instead of returning, so that the writes below which end the
               sampling also run after a hit. */
            break;
        }
    }
    Nexil_WriteRegister(context, 0x2398, 0);
    if (gated) {
        (void)Nexil_ModifyRegister(context, 0x30D9, 0, 1);
    }
    return 0;
}

/* A single snapshot, not a test over time. The constant is the complement of 0x322007, the mask of
   kind 0, so work in those blocks alone does not count as a hang: mask 0x3 gives 0, while the
   display-stall bit 0x800 gives 1. The full busy mask is handed back too. */
static uint32_t IsGpuHung(Nexil_Context* context, uint32_t* hung, uint32_t* mask)
{
    if (hung == NULL || mask == NULL) {
        return NEXIL_BAD_ARGUMENT;
    }
    *mask = BusyMask(context);
    *hung = (*mask & 0xFFCDDFF8u) != 0 ? 1u : 0u;
    return 0;
}

static uint32_t SetGfxPowerGatingState(Nexil_Context* context, uint32_t on)
{
    (void)Nexil_UpdateRegister(context, 0x30D9, on != 0 ? 0 : 1, on != 0 ? 1 : 0);
    return 0;
}

/* ---- soft reset ---- */

uint32_t Nexil_SetDWakeSamu(Nexil_Context* context)
{
    const NexilAsicFunctionTable* table = &context->functions;
    table->WriteIndirectSpaceB(context, 1, table->ReadIndirectSpaceB(context, 1) | 0x20u);
    /* The wait polls the indirect space, and carries the never-skipped flag because a reset pulse
       follows on the strength of the block being awake. */
    return Nexil_WaitForRegister(
        context, kSamuBusy, 0x2, 0x2,
        NEXIL_WAIT_EQUAL | NEXIL_WAIT_SPACE_INDIRECT_B | NEXIL_WAIT_NEVER_SKIPPED, kSamuTimeout, 0);
}

/* Links block bits to the reset bits they need. One matching bit in mask is enough to select the
   whole row. */
typedef struct ResetBits {
    uint32_t mask;
    uint32_t gfx;   /* register 0x2008 */
    uint32_t other; /* register 0x398 */
} ResetBits;

/* Different rows can lead to the same reset bit, as 0x6 and 0x1000 both do with 0x100 in register
   0x398; the bits are ORed, so it is pulsed once. Blocks 0x8000 and 0x200000 depend on further
   conditions and are added in PulseSoftReset. */
static const ResetBits kResetMap[] = {
    {0x1, 0, 0x100000},       {0x20000, 0, 0x40},    {0x6, 0xF0001, 0x100},
    {0x10, 0, 0x80},          {0x20, 0x4, 0},        {0x40, 0, 0x8000},
    {0x100, 0, 0x400},        {0x1000, 0, 0x100},    {0x202000, 0, 0x40000},
    {0x100000, 0, 0x1000000}, {0x10000, 0, 0x20000}, {0x400000, 0, 0x2000000},
};

/* Bundles the arguments for a callback that takes a single pointer. */
typedef struct ResetPulse {
    Nexil_Context* context;
    uint32_t mask;
} ResetPulse;

/* Sets the bits, holds them for a delay of 50 and clears them, leaving other bits as they read
   back. With no bits it does not touch the register. The read after each write makes sure a posted
   write has reached the device, so the delay is not spent before the reset begins. */
void Nexil_SetDPulseBits(Nexil_Context* context, uint32_t reg, uint32_t bits)
{
    uint32_t value = 0;
    if (bits == 0) {
        return;
    }
    Nexil_WriteRegister(context, reg, Nexil_ReadRegister(context, reg) | bits);
    value = Nexil_ReadRegister(context, reg);
    Nexil_Delay(context, 50);
    Nexil_WriteRegister(context, reg, value & ~bits);
    (void)Nexil_ReadRegister(context, reg);
}

/* Collects the bits for both reset registers first and then pulses each register once. For mask
   0x7 that gives 0xF0001 for 0x2008 and 0x100100 for 0x398. */
static void PulseSoftReset(void* argument)
{
    const ResetPulse* pulse = argument;
    Nexil_Context* context = pulse->context;
    uint32_t gfx = 0;
    uint32_t other = 0;
    for (size_t i = 0; i < COUNT_OF(kResetMap); ++i) {
        if ((pulse->mask & kResetMap[i].mask) != 0) {
            gfx |= kResetMap[i].gfx;
            other |= kResetMap[i].other;
        }
    }
    if ((pulse->mask & 0x8000u) != 0 && !Nexil_HasCap(context, NEXIL_CAP_INTEGRATED)) {
        other |= 0x800;
    }
    /* The SAMU is woken before its reset bit is raised. A failed wake does not stop the reset, as
       its result is dropped. */
    if ((pulse->mask & 0x200000u) != 0) {
        if (!SamuBusy(context)) {
            (void)Nexil_SetDWakeSamu(context);
        }
        other |= 0x8000000;
    }
    Nexil_SetDPulseBits(context, 0x2008, gfx);
    Nexil_SetDPulseBits(context, 0x398, other);
}

static void SoftReset(Nexil_Context* context, uint32_t mask)
{
    /* The structure lives on this stack frame, so the callback must not keep the pointer. */
    ResetPulse pulse = {context, mask};
    (void)Nexil_DeferredCall(context, 1, PulseSoftReset, &pulse);
}

/* Queue n of the compute engines selected and, while active, asked to dequeue. */
static int DequeueQueue(Nexil_Context* context, uint32_t queue, uint32_t group)
{
    /* The selection stays on this queue on return. ClearQueueState relies on that, and
       Nexil_SetDRestoreQueues later sets it back to 0. */
    Nexil_WriteRegister(context, 0x391, queue);
    if ((Nexil_ReadRegister(context, 0x3247) & 1u) == 0) {
        return 0;
    }
    Nexil_WriteRegister(context, 0x325D, 2);
    (void)Nexil_WaitForRegister(context, 0x3247, 1, 0, NEXIL_WAIT_EQUAL, kTimeout, group);
    /* Means the queue was active, not that it has drained: the result of the wait is ignored. */
    return 1;
}

/* Works on whichever queue 0x391 selects. Registers 0x3254 and 0x3244 lose only the named bits,
   since the rest of them is to be kept. */
static void ClearQueueState(Nexil_Context* context)
{
    static const uint32_t kCleared[] = {0x3252, 0x3253, 0x3250, 0x3251, 0x324D, 0x324E, 0x3245,
                                        0x3246, 0x324F, 0x3255, 0x3241, 0x3242, 0x3243};
    Nexil_WriteRegister(context, 0x3248, 0);
    (void)Nexil_ModifyRegister(context, 0x3254, 0x40000000u, 0);
    for (size_t i = 0; i < COUNT_OF(kCleared); ++i) {
        Nexil_WriteRegister(context, kCleared[i], 0);
    }
    (void)Nexil_ModifyRegister(context, 0x3244, 0x3F, 0);
}

/* Mode 0 takes queues 4 and 5, mode 2 queue 4 and mode 3 queue 5; other modes do nothing. Call
   Nexil_SetDRestoreQueues afterwards with the same mode, because the dequeue requests remain
   pending and 0x391 is left on the last queue. */
void Nexil_SetDQuiesceQueues(Nexil_Context* context, uint32_t mode)
{
    if (mode == 0) {
        (void)DequeueQueue(context, 4, 0);
        (void)DequeueQueue(context, 5, 0);
    } else if (mode == 3) {
        (void)DequeueQueue(context, 5, 3);
    } else if (mode == 2 && DequeueQueue(context, 4, 2)) {
        ClearQueueState(context);
    }
}

/* Withdraws the dequeue request of the selected queue and zeroes the two registers that go with
   its position. */
static void ReleaseQueue(Nexil_Context* context)
{
    Nexil_WriteRegister(context, 0x325D, 0);
    Nexil_WriteRegister(context, 0x324F, 0);
    Nexil_WriteRegister(context, 0x3255, 0);
}

/* Loads only the slice described by the image, not all of it; an engine without an image is passed
   over silently. */
static void ReloadDma(Nexil_Context* context, uint32_t engine)
{
    const NexilMicrocode* image = Nexil_SetDMicrocode(context, engine);
    if (image != NULL) {
        Nexil_SetDLoadMicrocode(context, image, engine, image->start, image->sliceCount);
    }
}

/* Modes 2 and 3 release the queue that quiescing left selected, while mode 0 has to select each
   queue again. The mask should be the one that was reset: it decides whether 0x3054 is zeroed and
   which DMA engines get their microcode slice again. */
void Nexil_SetDRestoreQueues(Nexil_Context* context, uint32_t mode, uint32_t mask)
{
    if (mode == 2 || mode == 3) {
        ReleaseQueue(context);
        Nexil_WriteRegister(context, 0x391, 0);
    } else if (mode == 0) {
        Nexil_WriteRegister(context, 0x391, 4);
        ReleaseQueue(context);
        Nexil_WriteRegister(context, 0x391, 5);
        ReleaseQueue(context);
        Nexil_WriteRegister(context, 0x391, 0);
    }
    if ((mask & 0x6u) != 0) {
        Nexil_WriteRegister(context, 0x3054, 0);
    }
    if ((mask & 0x1u) != 0) {
        ReloadDma(context, 1);
    }
    if ((mask & 0x20000u) != 0) {
        ReloadDma(context, 2);
    }
}

/* Resets the blocks of the requested kind if one of them is busy, and reports what was reset and
   what stayed busy. An idle device returns 0 before the kind is even looked at, so an unknown kind
   is noticed only while something is busy. */
static uint32_t SoftResetBlocks(Nexil_Context* context, const NexilResetRequest* request,
                                NexilResetResult* result)
{
    uint32_t busy = 0;
    uint32_t mask = 0;
    if (request == NULL || result == NULL) {
        return NEXIL_BAD_ARGUMENT;
    }
    result->resetMask = 0;
    result->stillBusy = 0;
    busy = BusyMask(context);
    if (busy == 0) {
        return 0;
    }
    /* Kind 0 resets exactly what is busy now. Other kinds reset their whole mask if a single bit
       of it is busy; kind 4 with busy mask 0x3 shares no bit and returns 0 with resetMask still 0. */
    mask = request->kind == 0 ? busy : BlockMaskOfKind(request->kind);
    if (mask == 0) {
        return NEXIL_UNKNOWN_BLOCK;
    }
    if ((mask & busy) == 0) {
        return 0;
    }
    result->resetMask = mask;
    Nexil_WriteRegister(context, 0x391, 0);
    /* Kind 1 with a known value is handled by writing that value to 0x3045, without a pulse and
       without a second look at the busy mask. */
    if (request->kind == 1 && request->value != NEXIL_UNKNOWN) {
        (void)Nexil_ModifyRegister(context, 0x30B3, 0, 0xFFFF);
        Nexil_WriteRegister(context, 0x3045, request->value);
        context->runFlags &= ~NEXIL_RUN_SKIP_WAITS;
        return 0;
    }
    /* These kinds are not pulsed here; their whole mask is reported as still busy. */
    if (request->kind == 2 || request->kind == 3) {
        result->stillBusy = mask;
        return NEXIL_BLOCKS_BUSY;
    }
    Nexil_SetDQuiesceQueues(context, request->kind);
    SoftReset(context, mask);
    Nexil_Delay(context, 50);
    Nexil_SetDRestoreQueues(context, request->kind, mask);
    /* Blocks outside the reset mask may still be working and do not count as failure. */
    result->stillBusy = BusyMask(context) & mask;
    if (result->stillBusy != 0) {
        return NEXIL_BLOCKS_BUSY;
    }
    /* Waits are enabled again only after success; when blocks stay busy the flag is left as it
       was. */
    context->runFlags &= ~NEXIL_RUN_SKIP_WAITS;
    return 0;
}

/* ---- the ASIC reset ---- */

static uint32_t ResetThroughBridge(Nexil_Context* context)
{
    /* A secondary bus reset loses the device's configuration space, so it is saved before and
       written back once the device has had its wait. Only a failed allocation is reported. */
    void* buffer = NULL;
    if (Nexil_Allocate(context, 0x200, 0, 2, &buffer) != NEXIL_OK || buffer == NULL) {
        return kConfigFailed;
    }
    (void)Nexil_SaveConfigSpace(context, buffer);
    (void)Nexil_ResetBusSecondary(context);
    (void)Nexil_WaitAfterReset(context, 0);
    (void)Nexil_RestoreConfigSpace(context, buffer);
    (void)Nexil_Free(context, buffer, 2);
    return 0;
}

/* Bus mastering is off across the reset so that the device starts no transfers during it. If
   switching it off fails, the reset is not requested. The final result is that of switching it on
   again. */
static uint32_t ResetThroughConfiguration(Nexil_Context* context)
{
    if (Nexil_SetBusMasterCommand(context, 0) != 0 ||
        Nexil_RequestConfigurationReset(context) != 0) {
        return kConfigFailed;
    }
    Nexil_Delay(context, 100);
    (void)Nexil_WaitAfterReset(context, 1);
    return Nexil_SetBusMasterCommand(context, 1);
}

static uint32_t ResetAsic(Nexil_Context* context)
{
    NexilDisplayBlank blank;
    (void)Nexil_ModifyRegister(context, 0x5CC, 0, 0x20000000);
    (void)Nexil_SetDStopRlc(context);
    Nexil_BlankDisplays(context, &blank);
    /* The choice runs from widest to narrowest: the bridge path needs both capabilities and a host
       bridge or bridge with a capability entry, then comes the configuration reset, and the soft
       reset is the fallback. */
    if (Nexil_HasCap(context, kCapHotReset) && Nexil_HasCap(context, NEXIL_CAP_PCIE) &&
        (context->locations[NEXIL_LOCATION_HOST_BRIDGE].capability != 0 ||
         context->locations[NEXIL_LOCATION_BRIDGE].capability != 0)) {
        return ResetThroughBridge(context);
    }
    if (Nexil_HasCap(context, kCapConfigReset)) {
        return ResetThroughConfiguration(context);
    }
    (void)Nexil_ModifyRegister(context, 0xBD3, 0, 1);
    /* Quiesce and restore use the same mode 0, and the full mask makes the restore reload both DMA
       engines. */
    Nexil_SetDQuiesceQueues(context, 0);
    SoftReset(context, kBlockMaskAll);
    Nexil_Delay(context, 100);
    Nexil_SetDRestoreQueues(context, 0, kBlockMaskAll);
    Nexil_UnblankDisplays(context, &blank, 1);
    return 0;
}

/* ---- the memory window ---- */

static const uint32_t kWindowRegisters[5] = {0xB07, 0xB05, 0xB06, 0xB09, 0xB08};

/* 1 while a window is open, for owner 0 (no window), or when the owner's frame-buffer offset
 * has no GPU address (nothing is then written). */
static uint32_t OpenMemoryWindow(Nexil_Context* context, uint32_t start, uint32_t owner,
                                 uint32_t size)
{
    NexilSetDState* state = &context->setD;
    uint64_t address = 0;
    /* Owner is a frame-buffer offset in units of 256, widened before the shift so that no high
       bits are lost: owner 0x10 means offset 0x1000. The address is looked up only if no window is
       open. */
    if (state->windowOwner != 0 || owner == 0 ||
        Nexil_FramebufferAddressOfOffset(
            context, (int64_t)(((uint64_t)owner << 8) & 0xFFFFFFFFFFull), &address) != NEXIL_OK) {
        return 1;
    }
    /* Saved by position in kWindowRegisters, which CloseMemoryWindow walks in the same order. */
    for (size_t i = 0; i < COUNT_OF(kWindowRegisters); ++i) {
        state->windowSaved[i] = Nexil_ReadRegister(context, kWindowRegisters[i]);
    }
    state->windowOwner = owner;
    Nexil_WriteRegister(context, 0xB07, (uint32_t)(address >> 8));
    Nexil_WriteRegister(context, 0xB05, start);
    /* The end is inclusive, and the next register takes the size in steps of 64, less one, from
       bit 11 up. Start 0x1000 and size 0x400 give end 0x13FF and 0xF << 11 | 0x3FF = 0x7BFF. The
       size has to be at least 64, or the subtraction wraps. */
    Nexil_WriteRegister(context, 0xB06, start + size - 1u);
    Nexil_WriteRegister(context, 0xB09, ((size >> 6) - 1u) << 11 | 0x3FFu);
    Nexil_WriteRegister(context, 0xB08, 0);
    return 0;
}

/* Only the owner that opened the window can close it; for another owner, or with no window open,
   it returns 1 and writes nothing. */
static uint32_t CloseMemoryWindow(Nexil_Context* context, uint32_t owner)
{
    NexilSetDState* state = &context->setD;
    if (state->windowOwner == 0 || owner != state->windowOwner) {
        return 1;
    }
    for (size_t i = 0; i < COUNT_OF(kWindowRegisters); ++i) {
        Nexil_WriteRegister(context, kWindowRegisters[i], state->windowSaved[i]);
    }
    state->windowOwner = 0;
    return 0;
}

/* The indirect-space accessors that SamuBusy and the wake use are not set here, so they must be in
   the table before these entries are called. */
void Nexil_InstallSetDStatus(Nexil_Context* context)
{
    NexilAsicFunctionTable* table = &context->functions;
    table->HaltGfxController = HaltGfxController;
    table->SetPcieLinkWidth = SetPcieLinkWidth;
    table->IsDisplayStalled = Nexil_IsDisplayStalled;
    table->IsGfxIdle = IsGfxIdle;
    table->ResetAsic = ResetAsic;
    table->GetBlockBusyStatus = GetBlockBusyStatus;
    table->ProbeReadbackActivity = ProbeReadbackActivity;
    table->SoftResetBlocks = SoftResetBlocks;
    table->IsGpuHung = IsGpuHung;
    table->CloseMemoryWindow = CloseMemoryWindow;
    table->OpenMemoryWindow = OpenMemoryWindow;
    table->SetGfxPowerGatingState = SetGfxPowerGatingState;
}
