/*
 * Reads and writes chip registers through the host's mapped-memory callbacks and builds the other
 * access paths on top of them. A register inside the mapped aperture is reached directly; one
 * beyond it goes through the index and data registers 0 and 1. Further index and data pairs, a
 * selector register and a frame-buffer window work the same way: an address is written first, then
 * the data register is used, so nothing else may use the same pair between the two steps. The
 * waits at the end hand the host a condition that polls registers through these same readers.
 */
#include "pravik/asicinit/nexil_registers.h"

#include <string.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_host_calls.h"

/* Register numbers count dwords, not bytes; the byte offset is four times the number. */
enum {
    kIndexRegister = 0,
    kDataRegister = 1,
    kHighAddressRegister = 6,
    kLegacyIndex = 40,
    kLegacyData = 41,
    kStrapIndex = 64,
    kStrapData = 65,
    kStrapBase = 512,
    kSelectorRegister = 0x1513,
    kSelectedBase = 0x1000,
    kUpdateIndex = 0x3D28,
    kUpdateData = 0x3D29
};

/* Set in the index register, this bit makes the data register reach frame-buffer memory, with the
   address in the lower 31 bits. */
static const uint32_t kFramebufferBit = 0x80000000u;

/* The first address that no longer fits in those 31 bits. */
static const uint64_t kHighAddressStart = 0x80000000ull;

/* Without a mapping or a host callback the answer is 0, which a caller cannot tell from a register
   that holds 0. The 64-bit factor keeps the byte offset from wrapping; register 0x1513 lies at
   offset 0x544C. */
static uint32_t Load(Nexil_Context* context, uint32_t index)
{
    const DRAVO_CallbackTable* host = context->callbacks;
    if (context->chip.mappedRegisterBase == 0 || host == NULL || host->readMapped32 == NULL) {
        return 0;
    }
    return host->readMapped32(context->clientHandle,
                              context->chip.mappedRegisterBase + 4ull * index);
}

/* Does nothing without a mapping or a host callback, and the caller is not told. */
static void Store(Nexil_Context* context, uint32_t index, uint32_t value)
{
    const DRAVO_CallbackTable* host = context->callbacks;
    if (context->chip.mappedRegisterBase == 0 || host == NULL || host->writeMapped32 == NULL) {
        return;
    }
    host->writeMapped32(context->clientHandle, context->chip.mappedRegisterBase + 4ull * index,
                        value);
}

static int IsDirect(const Nexil_Context* context, uint32_t index)
{
    /* The aperture length is in bytes: with 0x40000 bytes, registers 0 to 0xFFFF are direct and
       0x10000 is the first to need the index register. */
    return (uint64_t)index < context->chip.registerApertureLength / 4;
}

static void WriteIndex(Nexil_Context* context, uint32_t value)
{
    Store(context, kIndexRegister, value);
    /* Chips with this capability get the index read back before the data register is used. */
    if (Nexil_HasCap(context, NEXIL_CAP_INDEX_READBACK)) {
        (void)Load(context, kIndexRegister);
    }
}

uint32_t Nexil_ReadRegister(Nexil_Context* context, uint32_t index)
{
    uint32_t saved = 0;
    uint32_t value = 0;
    if (context->chip.mappedRegisterBase == 0) {
        return 0;
    }
    if (IsDirect(context, index)) {
        return Load(context, index);
    }
    /* The index register is shared with the frame-buffer window and other indirect accesses, so a
       read puts its old value back. The index path of Nexil_WriteRegister leaves the index at the
       register just written. */
    saved = Load(context, kIndexRegister);
    WriteIndex(context, 4u * index);
    value = Load(context, kDataRegister);
    WriteIndex(context, saved);
    return value;
}

void Nexil_WriteRegister(Nexil_Context* context, uint32_t index, uint32_t value)
{
    if (context->chip.mappedRegisterBase == 0) {
        return;
    }
    if (IsDirect(context, index)) {
        Nexil_WriteRegisterDirect(context, index, value);
        return;
    }
    WriteIndex(context, 4u * index);
    Store(context, kDataRegister, value);
}

uint32_t Nexil_ReadRegisterDirect(Nexil_Context* context, uint32_t index)
{
    return Load(context, index);
}

/* Skips the aperture test, so the index must lie inside the mapping. A write to the index register
   gets the same read-back as in WriteIndex, which the frame-buffer window depends on. */
void Nexil_WriteRegisterDirect(Nexil_Context* context, uint32_t index, uint32_t value)
{
    Store(context, index, value);
    if (index == kIndexRegister && Nexil_HasCap(context, NEXIL_CAP_INDEX_READBACK)) {
        (void)Load(context, kIndexRegister);
    }
}

uint32_t Nexil_WriteThenReadRegister(Nexil_Context* context, uint32_t indexA, uint32_t indexB,
                                     uint32_t value)
{
    Nexil_WriteRegister(context, indexA, value);
    return Nexil_ReadRegister(context, indexB);
}

void Nexil_WriteRegisterPair(Nexil_Context* context, uint32_t indexA, uint32_t indexB,
                             uint32_t valueA, uint32_t valueB)
{
    Nexil_WriteRegister(context, indexA, valueA);
    Nexil_WriteRegister(context, indexB, valueB);
}

static int HasPairGeneration(const Nexil_Context* context)
{
    return Nexil_HasGenerationABC(context);
}

/* The data register of a pair is always the one after its index register, so pair 14 means
   registers 14 and 15. */
static uint32_t ReadPair(Nexil_Context* context, uint32_t index, uint32_t address)
{
    Nexil_WriteRegister(context, index, address);
    return Nexil_ReadRegister(context, index + 1);
}

static void WritePair(Nexil_Context* context, uint32_t index, uint32_t address, uint32_t value)
{
    Nexil_WriteRegister(context, index, address);
    Nexil_WriteRegister(context, index + 1, value);
}

static uint32_t ReadPairOrHook(Nexil_Context* context, uint32_t index, uint32_t address)
{
    if (HasPairGeneration(context)) {
        return ReadPair(context, index, address);
    }
    /* The hook gets only the address, not the pair number. On these chips pairs 2, 4, 12 and 14
       therefore all lead to the same hook. */
    return context->functions.ReadIndexedRegisterHook(context, address);
}

static void WritePairOrHook(Nexil_Context* context, uint32_t index, uint32_t address,
                            uint32_t value)
{
    if (HasPairGeneration(context)) {
        WritePair(context, index, address, value);
        return;
    }
    context->functions.WriteIndexedRegisterHook(context, address, value);
}

uint32_t Nexil_UpdateRegister(Nexil_Context* context, uint32_t index, uint32_t clear, uint32_t set)
{
    const uint32_t old = Nexil_ReadRegister(context, index);
    const uint32_t value = (old & ~clear) | set;
    /* An unchanged value is not written. Use Nexil_ModifyRegister where the write itself matters,
       since that one writes in every case. */
    if (value != old) {
        Nexil_WriteRegister(context, index, value);
    }
    return value;
}

uint32_t Nexil_ModifyRegister(Nexil_Context* context, uint32_t index, uint32_t clear, uint32_t set)
{
    const uint32_t value = (Nexil_ReadRegister(context, index) & ~clear) | set;
    Nexil_WriteRegister(context, index, value);
    return value;
}

/* Changes are applied in array order, each with its own read, so a later entry sees the effect of
   an earlier one on the same register. */
void Nexil_ModifyRegisters(Nexil_Context* context, const NexilRegisterChange* changes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        (void)Nexil_ModifyRegister(context, changes[i].reg, changes[i].clear, changes[i].set);
    }
}

void Nexil_UpdateRegisters(Nexil_Context* context, const NexilRegisterChange* changes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        (void)Nexil_UpdateRegister(context, changes[i].reg, changes[i].clear, changes[i].set);
    }
}

uint32_t Nexil_ReadIndexedRegister12(Nexil_Context* context, uint32_t address)
{
    return ReadPairOrHook(context, 12, address);
}

void Nexil_WriteIndexedRegister12(Nexil_Context* context, uint32_t address, uint32_t value)
{
    WritePairOrHook(context, 12, address, value);
}

uint32_t Nexil_ReadIndexedRegister14(Nexil_Context* context, uint32_t address)
{
    return ReadPairOrHook(context, 14, address);
}

void Nexil_WriteIndexedRegister14(Nexil_Context* context, uint32_t address, uint32_t value)
{
    WritePairOrHook(context, 14, address, value);
}

uint32_t Nexil_ReadIndexedRegister2(Nexil_Context* context, uint32_t address)
{
    return ReadPairOrHook(context, 2, address);
}

void Nexil_WriteIndexedRegister2(Nexil_Context* context, uint32_t address, uint32_t value)
{
    WritePairOrHook(context, 2, address, value);
}

uint32_t Nexil_ReadIndexedRegister4(Nexil_Context* context, uint32_t address)
{
    return ReadPairOrHook(context, 4, address);
}

void Nexil_WriteIndexedRegister4(Nexil_Context* context, uint32_t address, uint32_t value)
{
    WritePairOrHook(context, 4, address, value);
}

uint32_t Nexil_ReadIndexedRegister80(Nexil_Context* context, uint32_t address)
{
    if (HasPairGeneration(context)) {
        return ReadPair(context, 0x80, address);
    }
    /* Pair 0x80 has hooks of its own, apart from the ones the other pairs share. */
    return context->functions.ReadIndexedRegister80Hook(context, address);
}

void Nexil_WriteIndexedRegister80(Nexil_Context* context, uint32_t address, uint32_t value)
{
    if (HasPairGeneration(context)) {
        WritePair(context, 0x80, address, value);
        return;
    }
    context->functions.WriteIndexedRegister80Hook(context, address, value);
}

void Nexil_UpdateIndexedRegister3D28(Nexil_Context* context, uint32_t address, uint32_t mask,
                                     uint32_t value)
{
    /* The index is saved and put back, so code that set it earlier still finds its own address
       there. */
    const uint32_t saved = Nexil_ReadRegister(context, kUpdateIndex);
    uint32_t old = 0;
    Nexil_WriteRegister(context, kUpdateIndex, address);
    old = Nexil_ReadRegister(context, kUpdateData);
    /* Bits of value outside the mask are dropped: old 0xF0, mask 0x0F and value 0x35 give 0xF5. */
    Nexil_WriteRegister(context, kUpdateData, (old & ~mask) | (value & mask));
    Nexil_WriteRegister(context, kUpdateIndex, saved);
}

uint32_t Nexil_ReadIndexedRegister64(Nexil_Context* context, uint32_t address)
{
    return ReadPair(context, kStrapIndex, address);
}

uint32_t Nexil_ReadStrapBit(Nexil_Context* context, uint32_t n)
{
    /* Strap bits are packed 32 to a word from address 512. Bit 70 is bit 6 of the word at 514. */
    return (Nexil_ReadIndexedRegister64(context, kStrapBase + n / 32) >> (n % 32)) & 1u;
}

uint32_t Nexil_ReadSelectedRegister(Nexil_Context* context, uint32_t selector, uint32_t n)
{
    uint32_t value = 0;
    if (!HasPairGeneration(context)) {
        return context->functions.ReadSelectedRegisterHook(context, selector, n);
    }
    Nexil_WriteRegister(context, kSelectorRegister, selector);
    value = Nexil_ReadRegister(context, kSelectedBase + n);
    /* The selector is left at 0 after each access, so other code that reads from 0x1000 up finds
       selector 0 in force. With selector 0 the second write would change nothing and is left out. */
    if (selector != 0) {
        Nexil_WriteRegister(context, kSelectorRegister, 0);
    }
    return value;
}

void Nexil_WriteSelectedRegister(Nexil_Context* context, uint32_t selector, uint32_t n,
                                 uint32_t value)
{
    if (!HasPairGeneration(context)) {
        context->functions.WriteSelectedRegisterHook(context, selector, n, value);
        return;
    }
    Nexil_WriteRegister(context, kSelectorRegister, selector);
    Nexil_WriteRegister(context, kSelectedBase + n, value);
    /* As in the read, the selector goes back to 0 once the value is written. */
    if (selector != 0) {
        Nexil_WriteRegister(context, kSelectorRegister, 0);
    }
}

void Nexil_WriteRegisterList(Nexil_Context* context, const uint32_t* list)
{
    /* The list holds triples of register, clear mask and set bits, and ends at a NEXIL_UNKNOWN in
       the register place; the end needs no further words. */
    for (; list[0] != NEXIL_UNKNOWN; list += 3) {
        const uint32_t clear = list[1];
        /* A clear mask of NEXIL_UNKNOWN writes the third word as it is, without reading the
           register first. */
        const uint32_t value = clear == NEXIL_UNKNOWN
                                   ? list[2]
                                   : (Nexil_ReadRegister(context, list[0]) & ~clear) | list[2];
        Nexil_WriteRegister(context, list[0], value);
    }
}

uint32_t Nexil_ReadRegisterLegacy(Nexil_Context* context, uint32_t index)
{
    if (!Nexil_HasCap(context, NEXIL_CAP_LEGACY_PAIR)) {
        return Nexil_ReadRegister(context, index);
    }
    /* Chips with this capability use registers 40 and 41 for every register, even one inside the
       aperture. The index takes a byte offset. */
    Nexil_WriteRegisterDirect(context, kLegacyIndex, 4u * index);
    return Nexil_ReadRegisterDirect(context, kLegacyData);
}

/* Points the window at the dword of the frame-buffer address; a transfer that reaches 2 GB
 * or more sets the high-address register for every dword. */
static void SelectFramebufferDword(Nexil_Context* context, uint64_t address, int highUsed)
{
    if (highUsed) {
        /* Address 0x123456780 is split into 2 for the high register and 0x23456780 for the index,
           which becomes 0xA3456780 with the frame-buffer bit. */
        Nexil_WriteRegisterDirect(context, kHighAddressRegister, (uint32_t)(address >> 31));
    }
    Nexil_WriteRegisterDirect(context, kIndexRegister,
                              kFramebufferBit | (uint32_t)(address & 0x7FFFFFFFu));
}

typedef struct FramebufferWindow {
    int highUsed;
    /* Holds a register value only when highUsed is set. */
    uint32_t savedHigh;
} FramebufferWindow;

static FramebufferWindow OpenWindow(Nexil_Context* context, uint64_t address, uint32_t length)
{
    FramebufferWindow window = {0, 0};
    /* The last byte decides for the whole transfer: 8 bytes from 0x7FFFFFFC end at 0x80000003, so
       even the first dword sets the high register, to 0. The length test keeps an empty transfer
       from wrapping the end address. */
    if (length != 0 && address + length - 1 >= kHighAddressStart) {
        window.highUsed = 1;
        window.savedHigh = Nexil_ReadRegisterDirect(context, kHighAddressRegister);
    }
    return window;
}

/* Must follow each OpenWindow, or the high-address register stays at the last dword's value. The
   index register is not put back. */
static void CloseWindow(Nexil_Context* context, const FramebufferWindow* window)
{
    if (window->highUsed) {
        Nexil_WriteRegisterDirect(context, kHighAddressRegister, window->savedHigh);
    }
}

static uint32_t ReadFramebufferDword(Nexil_Context* context, uint64_t address, int highUsed)
{
    SelectFramebufferDword(context, address, highUsed);
    return Nexil_ReadRegisterDirect(context, kDataRegister);
}

static void StoreFramebufferDword(Nexil_Context* context, uint64_t address, uint32_t value,
                                  int highUsed)
{
    SelectFramebufferDword(context, address, highUsed);
    Nexil_WriteRegisterDirect(context, kDataRegister, value);
}

void Nexil_ReadFramebuffer(Nexil_Context* context, uint64_t address, void* destination,
                           uint32_t length)
{
    const FramebufferWindow window = OpenWindow(context, address, length);
    uint8_t* out = destination;
    uint32_t done = 0;
    /* Comparing the remainder, not done + 4, avoids overflow for lengths near the 32-bit maximum.
       The copy lets the destination have any alignment. */
    for (; length - done >= 4; done += 4) {
        const uint32_t value = ReadFramebufferDword(context, address + done, window.highUsed);
        memcpy(out + done, &value, 4);
    }
    /* One to three bytes are left. A full dword is read and only its low bytes are stored, so
       nothing past the caller's buffer is written. */
    if (done < length) {
        const uint32_t value = ReadFramebufferDword(context, address + done, window.highUsed);
        for (uint32_t i = 0; done + i < length; ++i) {
            out[done + i] = (uint8_t)(value >> (8 * i));
        }
    }
    CloseWindow(context, &window);
}

void Nexil_WriteFramebuffer(Nexil_Context* context, uint64_t address, const void* source,
                            uint32_t length)
{
    const FramebufferWindow window = OpenWindow(context, address, length);
    const uint8_t* in = source;
    uint32_t done = 0;
    for (; length - done >= 4; done += 4) {
        uint32_t value = 0;
        memcpy(&value, in + done, 4);
        StoreFramebufferDword(context, address + done, value, window.highUsed);
    }
    if (done < length) {
        /* The window writes whole dwords, so the last one is read first to keep the bytes after
           the transfer. With 0xAABBCCDD in memory and the two bytes 0x11 and 0x22 left, 0xAABB2211
           is written. */
        uint32_t value = ReadFramebufferDword(context, address + done, window.highUsed);
        for (uint32_t i = 0; done + i < length; ++i) {
            value = (value & ~(0xFFu << (8 * i))) | ((uint32_t)in[done + i] << (8 * i));
        }
        StoreFramebufferDword(context, address + done, value, window.highUsed);
    }
    CloseWindow(context, &window);
}

void Nexil_WriteFramebufferDword(Nexil_Context* context, uint64_t offset, uint32_t value,
                                 uint32_t baseIndex)
{
    uint64_t base = 0;
    if (baseIndex >= NEXIL_FRAMEBUFFER_BASES) {
        return;
    }
    base = context->chip.regionBase[baseIndex];
    /* All ones marks a base that is not set; the write is then dropped without notice, as it is
       for an index out of range. */
    if (base == NEXIL_ALL_ONES64) {
        return;
    }
    Nexil_WriteFramebuffer(context, base + offset, &value, 4);
}

/* ---- register waits ---- */

typedef struct WaitContext {
    Nexil_Context* context;
    /* Rounds still to be met; WaitCondition counts it down. */
    uint32_t repeat;
    uint32_t count;
    uint32_t flags;
    /* The caller's own array; the wait writes results into it and must end before the array does. */
    NexilWaitDescriptor* descriptors;
} WaitContext;

static uint32_t ReadWaitRegister(Nexil_Context* context, uint32_t flags,
                                 const NexilWaitDescriptor* descriptor)
{
    /* The top six bits are compared as one number, so a wait reads from exactly one space; any
       value not listed means an ordinary register. */
    switch (flags & 0xFC000000u) {
        case NEXIL_WAIT_SPACE_INDIRECT_A:
            return context->functions.ReadIndirectSpaceA(context, descriptor->reg);
        case NEXIL_WAIT_SPACE_INDIRECT_B:
            return context->functions.ReadIndirectSpaceB(context, descriptor->reg);
        case NEXIL_WAIT_SPACE_PAIR_80:
            return Nexil_ReadIndexedRegister80(context, descriptor->reg);
        case NEXIL_WAIT_SPACE_SELECTED:
            /* Here space carries the selector, of which only the lowest bit counts; for the
               configuration space it is passed on whole. */
            return Nexil_ReadSelectedRegister(context, descriptor->space & 1u, descriptor->reg);
        case NEXIL_WAIT_SPACE_PAIR_14:
            return Nexil_ReadIndexedRegister14(context, descriptor->reg);
        case NEXIL_WAIT_SPACE_CONFIG:
            return Nexil_ReadConfigDword(context, descriptor->space, descriptor->reg);
        default:
            return Nexil_ReadRegister(context, descriptor->reg);
    }
}

/* If several comparison flags are set, the first one tested wins; with none, the wait cannot
   match. Expected is compared with the masked value: 0x1234 with mask 0xF0 gives 0x30, so an
   expected value with bits outside the mask never equals it. */
static int Matches(uint32_t flags, uint32_t value, const NexilWaitDescriptor* descriptor)
{
    const uint32_t masked = value & descriptor->mask;
    if ((flags & NEXIL_WAIT_EQUAL) != 0) {
        return masked == descriptor->expected;
    }
    if ((flags & NEXIL_WAIT_NOT_EQUAL) != 0) {
        return masked != descriptor->expected;
    }
    if ((flags & NEXIL_WAIT_ANY_BIT) != 0) {
        return (descriptor->expected & value & descriptor->mask) != 0;
    }
    return 0;
}

static int CallbackStops(WaitContext* wait, NexilWaitDescriptor* descriptor)
{
    return descriptor->callback != NULL &&
           descriptor->callback(wait->context, descriptor->callbackArgument) != 0;
}

/* Re-arms the descriptors for the next round; 0 when a callback ends the round. */
static int Rearm(WaitContext* wait)
{
    for (uint32_t i = 0; i < wait->count; ++i) {
        NexilWaitDescriptor* descriptor = &wait->descriptors[i];
        if (descriptor->reg == NEXIL_UNKNOWN) {
            continue;
        }
        /* The value seen last becomes the new expected one. With the not-equal flag every further
           round thus waits for another change, while with the equal flag the value must be read
           again. This overwrites the expected field in the caller's array. */
        descriptor->expected = descriptor->lastValue;
        descriptor->matched = 0;
        if (CallbackStops(wait, descriptor)) {
            return 0;
        }
    }
    return 1;
}

/* The condition the host polls: 1 ends the wait, 0 asks for another poll. A wait without
   descriptors never reports 1. */
static uint32_t WaitCondition(void* argument)
{
    WaitContext* wait = argument;
    int pending = 0;
    if (wait->count == 0 || wait->descriptors == NULL) {
        return 0;
    }
    for (uint32_t i = 0; i < wait->count; ++i) {
        NexilWaitDescriptor* descriptor = &wait->descriptors[i];
        uint32_t value = 0;
        /* A match is remembered for the rest of the round, so the registers need not all match in
           the same poll. An unknown register number counts as nothing to wait for. */
        if (descriptor->reg == NEXIL_UNKNOWN || descriptor->matched) {
            continue;
        }
        value = ReadWaitRegister(wait->context, wait->flags, descriptor);
        if (Matches(wait->flags, value, descriptor)) {
            descriptor->lastValue = value & descriptor->mask;
            descriptor->matched = 1;
            continue;
        }
        /* The callback runs for each descriptor that does not match yet, and a nonzero answer
           skips the rest of this poll. */
        if (CallbackStops(wait, descriptor)) {
            return 0;
        }
        pending = 1;
    }
    if (pending) {
        return 0;
    }
    /* Counts of 0 and 1 both mean a single round. */
    if (wait->repeat <= 1) {
        return 1;
    }
    --wait->repeat;
    (void)Rearm(wait);
    return 0;
}

static int WaitSkipped(const Nexil_Context* context, uint32_t flags, uint32_t kind)
{
    /* The never-skipped flag beats the skip mask but not NEXIL_RUN_SKIP_WAITS, which the caller
       tests on its own. */
    if ((flags & NEXIL_WAIT_NEVER_SKIPPED) != 0) {
        return 0;
    }
    if ((flags & NEXIL_WAIT_SKIPPED_BY_ANY) != 0) {
        return context->waitSkipMask != 0;
    }
    /* The bound keeps the shift within the 32-bit mask; kind 3 is skipped by mask bit 0x8, and a
       kind of 32 or more is never skipped this way. */
    return kind < 32 && (context->waitSkipMask & (1u << kind)) != 0;
}

static uint32_t WaitResult(uint32_t hostResult)
{
    switch (hostResult) {
        case 0:
        /* Host result 117 counts as success just like 0. */
        case 117:
            return NEXIL_OK;
        case 2:
            return NEXIL_BAD_ARGUMENT;
        case 115:
        case 116:
        case 118:
            return NEXIL_WAIT_TIMED_OUT;
        default:
            return NEXIL_FAILED;
    }
}

uint32_t Nexil_WaitForRegisters(Nexil_Context* context, NexilWaitDescriptor* descriptors,
                                uint32_t count, uint32_t repeat, uint32_t flags, uint32_t timeout,
                                uint32_t kind)
{
    WaitContext wait = {context, repeat, count, flags, descriptors};
    /* Tested before the skip flags, so a host without a wait callback gets a failure even when
       waits are to be skipped. */
    if (context->callbacks == NULL || context->callbacks->waitFor == NULL) {
        return NEXIL_FAILED;
    }
    if ((context->runFlags & NEXIL_RUN_SKIP_WAITS) != 0 || WaitSkipped(context, flags, kind)) {
        return NEXIL_OK;
    }
    /* Clears what an earlier wait left behind, as an old match would end the first round too soon.
       The expected values are not reset, so descriptors used with several rounds need them filled
       in again. */
    for (uint32_t i = 0; i < count; ++i) {
        descriptors[i].lastValue = 0;
        descriptors[i].matched = 0;
    }
    return WaitResult(Nexil_HostWait(context, WaitCondition, &wait, timeout));
}

uint32_t Nexil_WaitForRegister(Nexil_Context* context, uint32_t reg, uint32_t mask,
                               uint32_t expected, uint32_t flags, uint32_t timeout, uint32_t kind)
{
    NexilWaitDescriptor wait;
    /* Zeroing leaves the callback null and the space 0, so only reg, mask and expected take part
       in the single round. */
    memset(&wait, 0, sizeof wait);
    wait.reg = reg;
    wait.mask = mask;
    wait.expected = expected;
    return Nexil_WaitForRegisters(context, &wait, 1, 1, flags, timeout, kind);
}
