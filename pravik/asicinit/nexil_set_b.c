/* Function set B, and the functions set C shares with it. */
#include "pravik/asicinit/nexil_set_b.h"

#include <stddef.h>
#include <string.h>

#include "pravik/asicinit/nexil_clear_state.h"
#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_memory_map.h"
#include "pravik/asicinit/nexil_options.h"
#include "pravik/asicinit/nexil_regions.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_a.h"
#include "pravik/asicinit/nexil_shared_gating.h"

/* Implements one chip function set as a table of callbacks, NexilSetBGeneration at the end, with
   the exported functions taking a NexilSetKind wherever set C needs a variation. Early callbacks
   read registers, straps and the chip record into the context, chiefly context->gfx, and later
   ones turn that state and the option overrides into register writes. RunFinalSteps drives the
   last phase through an ordered step list, so the configuration, bus width and harvest callbacks
   must have filled the context before it runs. Steps report 0 for success and 1 for failure.
   Engine selection is shared hardware state, so a loop that selects single engines ends by
   selecting all of them again. */
#define NEXIL_ALL_ENGINES 0xC0000000u
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

/* Three kinds of number share this enum. kOption values index context->options, kCap values are
   bit numbers in the capability words (46 is bit 14 of word 1), and the kBus, kPlatform and
   kFeature values are masks, each for its own context field. */
enum {
    kTimeout = 3000,
    kSelect = 0x200B,
    kOptionMemChannels = 3,
    kOptionSimdNumber = 11,
    kOptionRBMapOverride = 12,
    kOptionRendBackendNumber = 13,
    kOptionPipeChannels = 20,
    kOptionAddrConfigEnable = 26,
    kOptionSharedChRemap = 28,
    kOptionTcpChanSteer = 38,
    kOptionSqInstrCacheInit = 42,
    kBusDisableSE1 = 0x100,
    kPlatformDowngradeSuperGlent = 0x20000,
    kFeatureQvxBypassDisabled = 0x10,
    kFeatureMaxReadRequestWorkaroundDisabled = 0x20,
    kCapWorkstation = 46,
    kCapQvx = 214,
    kCapSuperGlent = 227,
    kCapBridgeWord = 269,
    kCapQvxWide = 270,
    kCapNoClearState = 272,
    kFamily100 = 100
};

static int IsFamily100(const Nexil_Context* context)
{
    return context->chip.familyId == kFamily100;
}

static int Integrated(const Nexil_Context* context)
{
    return Nexil_HasCap(context, NEXIL_CAP_INTEGRATED);
}

/* Returns the raw option without a range check, so the index must be one of the constants. What
   counts as "not set" differs by option: the callers treat 0 as unset for the SIMD, memory channel
   and pipe channel options, and NEXIL_UNKNOWN as unset for the others they read here. */
static uint32_t Option(const Nexil_Context* context, uint32_t index)
{
    return context->options[index];
}

/* Counts units that are enabled in a mask where a set bit means disabled. With value 0x3 and bits
   16 the result is 14. bits must not exceed 32, since a shift by 32 is undefined. */
static uint32_t ClearBitsBelow(uint32_t value, uint32_t bits)
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < bits; ++i) {
        count += (value & (1u << i)) == 0 ? 1u : 0u;
    }
    return count;
}

/* Engines 0 to the address configuration's bits 13:12. */
static uint32_t ConfiguredEngines(const Nexil_Context* context)
{
    const uint32_t engines = ((context->gfx.addressConfig >> 12) & 3u) + 1u;
    return engines < NEXIL_MAX_ENGINES ? engines : NEXIL_MAX_ENGINES;
}

/* Later accesses to per-engine registers depend on this choice, so callers pair it with
   SelectAllEngines once their loop is done. */
static void SelectEngine(Nexil_Context* context, uint32_t engine)
{
    (void)Nexil_SetASelectShaderEngine(context, engine, NEXIL_UNKNOWN);
}

/* Ends a per-engine loop. Without it, writes meant for the whole chip could reach just the engine
   selected last. Two select registers take the same value and have to stay in step. */
static void SelectAllEngines(Nexil_Context* context)
{
    Nexil_WriteRegister(context, kSelect, NEXIL_ALL_ENGINES);
    Nexil_WriteRegister(context, 0xFF1, NEXIL_ALL_ENGINES);
}

/* ---- slots 5, 7, 8, 10, 12, 13, 20, 24 ---- */

uint32_t Nexil_SetBGetPcieLinkCaps(Nexil_Context* context)
{
    /* The speed mask is bit coded: bit 0 yields capability 0x10000 and bit 1 may yield 0x20000. */
    const uint32_t speeds = Nexil_GetAllowedLinkSpeeds(context);
    uint32_t caps = 0;
    if (!Nexil_HasCap(context, NEXIL_CAP_PCIE)) {
        return 0;
    }
    caps = (speeds & 1u) != 0 ? 0x10000u : 0;
    /* The second speed needs agreement from both sides: it must be allowed in the mask, and at
       least one of bits 24:23 of port register 0xA4 must be set. A mask of 3 with both bits clear
       gives just 0x10000. */
    if ((speeds & 2u) != 0 && (Nexil_ReadIndexedRegister14(context, 0xA4) & 0x1800000u) != 0) {
        caps |= 0x20000u;
    }
    return caps;
}

/* Rewrites the cached configuration for one engine. Clearing 0x3005 and setting 0x2 makes bits
   13:12 zero, which ConfiguredEngines reads as one engine, and makes the low three bits 2. For
   example 0x12011003 becomes 0x12010002. With writeHardware zero just the context changes. */
static void UseSingleEngine(Nexil_Context* context, uint32_t units, int writeHardware)
{
    static const uint32_t kUnitRegisters[] = {0x2464, 0x246B, 0x2472, 0x2479, 0x2481, 0x2488,
                                              0x248F, 0x2496, 0x249D, 0x24A4, 0x24B0, 0x24B7,
                                              0x24BE, 0x24C5, 0x24CC, 0x24D3};
    context->gfx.addressConfig = (context->gfx.addressConfig & ~0x3005u) | 0x2u;
    context->gfx.enabledPipes[0] = 4;
    context->gfx.unitTotal = units;
    context->rasterConfig[0] = 0x32103210u;
    if (!writeHardware) {
        return;
    }
    Nexil_WriteRegister(context, 0x2453, 0);
    for (size_t i = 0; i < COUNT_OF(kUnitRegisters); ++i) {
        Nexil_WriteRegister(context, kUnitRegisters[i], 0x800000);
    }
}

/* Seeds the context from the static chip record. Without a record the fields keep their earlier
   values. The pipe count is capped at 8 because ConfigureEnginePipes works on an eight-bit pipe
   field. */
static void CopyRecord(Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    if (record != NULL) {
        context->gfx.addressConfig = record->addressConfig;
        context->rasterConfig[0] = record->rasterConfig;
        context->gfx.unitTotal = record->computeUnits;
        context->gfx.pipeCount = record->pipes < 8 ? record->pipes : 8;
    }
}

/* Moves bits 7:6 of register 0x9D8 into bits 29:28 of the address configuration. A register value
   of 0x80 gives row code 2, so the field becomes 0x20000000. */
static void SetAddressRowSize(Nexil_Context* context)
{
    const uint32_t rows = (Nexil_ReadRegister(context, 0x9D8) >> 6) & 3u;
    context->gfx.addressConfig = (context->gfx.addressConfig & ~0x30000000u) | rows << 28;
}

static void ReadGfxConfig(Nexil_Context* context)
{
    /* The record replaces the whole address configuration, so it has to be copied before the row
       size field is patched in. The other order would lose the row size read from hardware. */
    CopyRecord(context);
    SetAddressRowSize(context);
    /* This must come before the shader configuration is read: it reduces the engine field, and the
       loop in Nexil_SetBReadShaderConfig takes its bound from that field. */
    if ((context->busOptions & kBusDisableSE1) != 0) {
        UseSingleEngine(context, 10, 1);
    }
    /* Kept for RunFinalSteps, which puts one bit of this register back on the same family once the
       closing steps have run. */
    if (IsFamily100(context)) {
        context->gfx.saved1503 = Nexil_ReadRegister(context, 0x1503);
    }
    Nexil_SetBReadShaderConfig(context, NEXIL_SET_B);
}

/* Adjusts an integrated chip by external revision. Revisions 1 to 16 change only when the platform
   downgrade option is set, revisions 17 to 32 choose the raster value from whichever single unit
   is enabled, and other revisions are left alone. */
static void IntegratedShaderConfig(Nexil_Context* context)
{
    const uint32_t revision = context->chip.externalRevision;
    if (revision >= 1 && revision <= 16) {
        if ((context->platformOptions & kPlatformDowngradeSuperGlent) != 0) {
            context->chip.enabledUnitMask = 1;
            context->rasterConfig[0] = 0;
            Nexil_SetCap(context, kCapSuperGlent);
            /* Supplies a limit only where none was configured, so an explicit SIMD option wins. */
            if (context->options[kOptionSimdNumber] == 0) {
                context->options[kOptionSimdNumber] = 2;
            }
        }
    } else if (revision >= 17 && revision <= 32) {
        /* A mask of 1 leaves unit 0 and a mask of 2 leaves unit 1; the raster value repeats that
           unit's number in each hex digit. Both units enabled keeps the value already in the
           context. */
        if (context->chip.enabledUnitMask == 1) {
            context->rasterConfig[0] = 0;
        } else if (context->chip.enabledUnitMask == 2) {
            context->rasterConfig[0] = 0x11111111u;
        }
    }
}

/* Records for each configured engine how many units work and which, applying the SIMD limit.
   Results go to the context only; ConfigureEnginePipes later reads them and writes the limit to
   hardware. It expects the address configuration to be final, because that gives the engine count. */
void Nexil_SetBReadShaderConfig(Nexil_Context* context, NexilSetKind set)
{
    const uint32_t simd = Option(context, kOptionSimdNumber);
    NexilGfxState* gfx = &context->gfx;
    if (set == NEXIL_SET_B && Integrated(context)) {
        IntegratedShaderConfig(context);
    }
    for (uint32_t e = 0; e < ConfiguredEngines(context); ++e) {
        uint32_t disable = 0;
        uint32_t disabled = 0;
        uint32_t units = 0;
        SelectEngine(context, e);
        disable = Nexil_ReadRegister(context, 0x2255);
        /* The raw value is saved because ConfigureEnginePipes builds its new register value from
           it instead of reading 0x2255 again. */
        gfx->engineDisable[e] = disable;
        /* A unit is off if either register says so. Both keep their unit bits in 31:16, so the
           values are combined before the shift. */
        disabled = ((Nexil_ReadRegister(context, 0x2254) | disable) >> 16) & 0xFFFFu;
        units = ClearBitsBelow(disabled, 16);
        gfx->engineUnits[e] = units;
        gfx->engineWorkingUnits[e] = units;
        gfx->engineUnitMask[e] = ~disabled & 0xFFFFu;
        /* The limit can only lower the count. Zero means no limit, and a limit equal to or above
           the present count changes nothing. */
        if (simd != 0 && simd < units) {
            uint32_t beyond = 0;
            uint32_t kept = 0;
            gfx->engineWorkingUnits[e] = simd;
            /* Walks from bit 0 upwards, keeps the first simd enabled units and collects the rest
               in beyond. With disabled 0x0003 and a limit of 2, units 2 and 3 are kept, beyond
               becomes 0xFFF0 and the stored mask is 0x000F. */
            for (uint32_t bit = 0; bit < 16; ++bit) {
                if ((disabled & (1u << bit)) == 0) {
                    if (kept < simd) {
                        ++kept;
                    } else {
                        beyond |= 1u << bit;
                    }
                }
            }
            gfx->engineUnitMask[e] = ~beyond & 0xFFFFu;
        }
    }
    SelectAllEngines(context);
}

/* Works out two channel indexes, each the base-2 logarithm of a channel count: entry 0 is what the
   hardware reports and entry 1 is what will be used. Nexil_SetBPlaceMemoryChannels compares the
   two to decide whether the memory layout must be reprogrammed. */
void Nexil_SetBReadMemoryBusWidth(Nexil_Context* context)
{
    static const uint32_t kLimits[][2] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}};
    const uint32_t index = (Nexil_ReadRegister(context, 0x801) >> 12) & 3u;
    const uint32_t wanted = Option(context, kOptionMemChannels);
    uint32_t effective = index;
    context->gfx.channelIndex[0] = index;
    for (size_t i = 0; i < COUNT_OF(kLimits); ++i) {
        /* The option is a channel count and can only reduce. With hardware index 2, meaning four
           channels, an option of 2 gives index 1, while 8 or an unlisted value such as 3 leaves
           index 2. */
        if (wanted == kLimits[i][0] && kLimits[i][1] < effective) {
            effective = kLimits[i][1];
        }
    }
    context->gfx.channelIndex[1] = effective;
    context->gfx.busWidth = Nexil_ChannelWidth(context) << effective;
}

/* Integrated chips choose between two fixed clocks by bit 15 of a register whose number the caller
   supplies, which lets sets with different register layouts share this. Other chips start from the
   BIOS clock and divide it by four when bit 9 of 0x198 is set. */
uint32_t Nexil_SetBReferenceClock(Nexil_Context* context, uint32_t integratedRegister)
{
    if (Integrated(context)) {
        return (Nexil_ReadRegister(context, integratedRegister) & 0x8000u) != 0 ? 5000u : 10000u;
    }
    return (Nexil_ReadRegister(context, 0x198) & 0x200u) != 0 ? context->bios.referenceClock / 4
                                                              : context->bios.referenceClock;
}

static uint32_t ReferenceClock(Nexil_Context* context)
{
    return Nexil_SetBReferenceClock(context, 0x18F);
}

/* Yields 0 while state flag 40 is set. A register that reads as all ones becomes the 64-bit
   all-ones marker, so that it is not taken for a real size. */
static uint64_t GetMemorySize(Nexil_Context* context)
{
    const uint32_t value = Nexil_ReadRegister(context, 0x150A);
    if ((context->state & NEXIL_STATE_FLAG_40) != 0) {
        return 0;
    }
    if (value == NEXIL_UNKNOWN) {
        return NEXIL_ALL_ONES64;
    }
    return Integrated(context) ? value : (uint64_t)value << 20;
}

/* The low half of 0x809 holds the start in units of 16 MB: 0x00F4 stands for address 0xF4000000.
   Nexil_SetBRelocateFramebuffer writes the same encoding. */
uint64_t Nexil_SetBGetFramebufferBase(Nexil_Context* context)
{
    return (uint64_t)(Nexil_ReadRegister(context, 0x809) & 0xFFFFu) << 24;
}

/* Samples whether the display and graphics controllers are running and stores that in two run
   flags. Both flags are cleared first, so a second call does not keep a stale state. For graphics
   it tests bit 0 of 0xFC0, the bit SaveListStep sets at its end. */
void Nexil_SetBReadControllerStates(Nexil_Context* context, uint32_t integratedRegister)
{
    const int display = Integrated(context)
                            ? (Nexil_ReadRegister(context, integratedRegister) & 0x10000u) != 0
                            : (Nexil_ReadRegister(context, 0x180) & 1u) != 0;
    const int gfx = (Nexil_ReadRegister(context, 0xFC0) & 1u) != 0;
    context->runFlags = (context->runFlags & ~(NEXIL_RUN_BUS_STATE_1 | NEXIL_RUN_BUS_STATE_11)) |
                        (display ? NEXIL_RUN_BUS_STATE_1 : 0) | (gfx ? NEXIL_RUN_BUS_STATE_11 : 0);
}

static void ReadControllerStates(Nexil_Context* context)
{
    Nexil_SetBReadControllerStates(context, 0x18F);
}

/* Returns 1 when idle and 0 on timeout, the reverse of the step functions, which is why callers
   negate it. The second wait is skipped if the first one fails. */
static uint32_t WaitForGfxIdle(Nexil_Context* context)
{
    return Nexil_WaitForRegister(context, 0x2004, 0x80000000u, 0, NEXIL_WAIT_EQUAL, kTimeout, 1) ==
                       NEXIL_OK &&
                   Nexil_WaitForRegister(context, 0x340D, 1, 1, NEXIL_WAIT_EQUAL, kTimeout, 5) ==
                       NEXIL_OK
               ? 1u
               : 0u;
}

uint32_t Nexil_SetBGetIdleCondition(Nexil_Context* context, NexilIdleCondition* condition)
{
    return Nexil_SetAGetIdleCondition(context, condition);
}

/* Runs the set A detection first, then forces the capability for one device id whatever that
   detection found. The bit goes into the chip structure passed in, and the return value is 0
   either way. */
static uint32_t DetectWorkstation(Nexil_Context* context, NexilChipInfo* chip)
{
    (void)Nexil_SetADetectWorkstation(context, chip);
    if (chip->deviceId == 0x68F2) {
        chip->caps[kCapWorkstation / 32] |= 1u << (kCapWorkstation % 32);
    }
    return 0;
}

/* ---- slot 65 ---- */

static const uint32_t kSetBRegisters[] = {
    0x263F, 0x260C, 0x260D, 0x260E, 0x261C, 0x261D, 0x2285, 0x22C9,
};

/* Describes a save list without copying it: the register array is stored by pointer and must
   outlive the list, which is why the array for this set is static. Chips with the no-clear-state
   capability get a null table and a count of 0. */
void Nexil_SetBFillSaveRestoreList(Nexil_Context* context, NexilSaveRestoreList* list,
                                   uint32_t saveAreaSize, const uint32_t* registers, uint32_t count)
{
    const int noTables = Nexil_HasCap(context, kCapNoClearState);
    list->saveAreaSize = saveAreaSize;
    list->tableSet = noTables ? NULL : Nexil_ClearStateTables(context->chip.familyId);
    list->count = noTables ? 0 : 32;
    list->registerList = registers;
    /* Four for each 32-bit register number, so the eight entries of kSetBRegisters give 32. */
    list->listLength = 4u * count;
}

static void GetSaveRestoreList(Nexil_Context* context, NexilSaveRestoreList* list)
{
    Nexil_SetBFillSaveRestoreList(context, list, 1984, kSetBRegisters, COUNT_OF(kSetBRegisters));
}

/* ---- slot 11: memory placement and the frame buffer's location ---- */

void Nexil_SetBPlaceMemoryChannels(Nexil_Context* context)
{
    static const uint32_t kPlacement[] = {0x53210, 0x64321, 0x75432, 0x86543};
    const uint32_t remap = Option(context, kOptionSharedChRemap);
    const uint32_t steer = Option(context, kOptionTcpChanSteer);
    const uint32_t effective = context->gfx.channelIndex[1];
    /* NEXIL_UNKNOWN leaves the register as it is; every other value, zero included, is written
       unchanged. */
    if (remap != NEXIL_UNKNOWN) {
        Nexil_WriteRegister(context, 0x802, remap);
    }
    if (steer != NEXIL_UNKNOWN) {
        Nexil_WriteRegister(context, 0x2583, steer);
    }
    /* Reprograms only if the option lowered the channel index, so Nexil_SetBReadMemoryBusWidth
       must have run. The array bound is checked as well because the index selects a placement
       word. */
    if (effective < context->gfx.channelIndex[0] && effective < COUNT_OF(kPlacement)) {
        uint32_t blanked = 0;
        /* Displays are blanked before the channel layout changes underneath them. The same set
           kind must go to the blank and the unblank call, since it decides which register holds
           the blank bit. */
        Nexil_SetBBlankDisplays(
            context, Nexil_HasCap(context, NEXIL_CAP_SET_C) ? NEXIL_SET_C : NEXIL_SET_B, &blanked);
        /* The placement word and the channel field in bits 13:12 of 0x801 describe the same layout
           and are changed together. Index 1 writes 0x64321 and then 0x1000 into the field. */
        Nexil_WriteRegister(context, 0x9D7, kPlacement[effective]);
        (void)Nexil_ModifyRegister(context, 0x801, 0x3000, effective << 12);
        Nexil_SetBUnblankDisplays(
            context, Nexil_HasCap(context, NEXIL_CAP_SET_C) ? NEXIL_SET_C : NEXIL_SET_B, blanked);
    }
}

/* Bounds every display loop here. A chip without a record counts as having no controllers, and the
   cap keeps the index within the supported controllers. */
static uint32_t Displays(const Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    const uint32_t count = record != NULL ? record->displayCount : 0;
    return count < NEXIL_DISPLAY_CONTROLLERS ? count : NEXIL_DISPLAY_CONTROLLERS;
}

/* Waits for the controller's next vertical period; a position that does not move ends it. */
static void WaitVerticalPeriod(Nexil_Context* context, uint32_t offset)
{
    enum { kPolls = 100000 };
    uint32_t polls = 0;
    /* Phase 0 waits for the status bit to be clear and phase 1 for it to be set, so the function
       returns at the start of a period and not somewhere inside one. The poll count carries over,
       making 100000 the limit for both phases together. */
    for (int phase = 0; phase < 2; ++phase) {
        for (; polls < kPolls; ++polls) {
            const uint32_t status = Nexil_ReadRegister(context, 0x1BA3 + offset) & 1u;
            if ((phase == 0) == (status == 0)) {
                break;
            }
            /* Every hundredth poll, the first included, reads the position twice. Equal readings
               mean the scan is not advancing, so waiting for an edge would only use up the limit. */
            if (polls % 100 == 0) {
                const uint32_t first = Nexil_ReadRegister(context, 0x1BA4 + offset);
                const uint32_t second = Nexil_ReadRegister(context, 0x1BA4 + offset);
                if ((first & 0x1FFF1FFFu) == (second & 0x1FFF1FFFu)) {
                    return;
                }
            }
        }
    }
}

/* Blank bit of a controller: bit 8 of 0x1B9D on an integrated set-C part, else bit 24 of
 * 0x1B9C. */
static void BlankBit(const Nexil_Context* context, NexilSetKind set, uint32_t* reg, uint32_t* bit)
{
    if (set == NEXIL_SET_C && Integrated(context)) {
        *reg = 0x1B9D;
        *bit = 0x100;
    } else {
        *reg = 0x1B9C;
        *bit = 0x1000000;
    }
}

/* Blanks each running controller at a period boundary and reports in blanked, one bit per
   controller, those it changed itself. Nexil_SetBUnblankDisplays needs that mask to leave all
   others alone. */
void Nexil_SetBBlankDisplays(Nexil_Context* context, NexilSetKind set, uint32_t* blanked)
{
    uint32_t reg = 0;
    uint32_t bit = 0;
    BlankBit(context, set, &reg, &bit);
    *blanked = 0;
    for (uint32_t i = 0; i < Displays(context); ++i) {
        const uint32_t offset = Nexil_DisplayOffset(i);
        /* Controllers that are off, or that were blank already, are skipped and not recorded, so
           the later unblank does not light a display that was dark before. */
        if ((Nexil_ReadRegister(context, 0x1B9C + offset) & 1u) == 0 ||
            (Nexil_ReadRegister(context, reg + offset) & bit) != 0) {
            continue;
        }
        WaitVerticalPeriod(context, offset);
        (void)Nexil_ModifyRegister(context, reg + offset, 0, bit);
        *blanked |= 1u << i;
    }
    /* Just set B makes these further register changes. They are not part of the blanked mask, and
       the unblank function clears only blank bits. */
    if (set == NEXIL_SET_B) {
        (void)Nexil_ModifyRegister(context, 0x83B, 0, 0x200);
        (void)Nexil_ModifyRegister(context, 0x844, 0xC00000, 0x3F0000);
        for (uint32_t r = 0x851; r <= 0x854; ++r) {
            (void)Nexil_ModifyRegister(context, r, 0x30000, 0xF800);
        }
    }
}

/* Clears the blank bit for exactly the controllers named in the mask, so a mask of 0 writes
   nothing. Use the set kind that was given to the blank call. */
void Nexil_SetBUnblankDisplays(Nexil_Context* context, NexilSetKind set, uint32_t blanked)
{
    uint32_t reg = 0;
    uint32_t bit = 0;
    BlankBit(context, set, &reg, &bit);
    for (uint32_t i = 0; i < Displays(context); ++i) {
        if ((blanked & (1u << i)) != 0) {
            (void)Nexil_ModifyRegister(context, reg + Nexil_DisplayOffset(i), bit, 0);
        }
    }
}

/* Programs the frame buffer region's place in the address space and returns 1 if it moved. A
   return of 0 means either that there is no region, with both outputs untouched, or that the
   location was right already, with both outputs filled. */
uint32_t Nexil_SetBRelocateFramebuffer(Nexil_Context* context, uint64_t* base, uint64_t* oldStart)
{
    const NexilRegion* region = Nexil_FindRegion(context, NEXIL_REGION_FRAMEBUFFER);
    const uint32_t old = Nexil_ReadRegister(context, 0x809);
    uint32_t location = 0;
    if (region == NULL) {
        return 0;
    }
    /* Packs first and last address in 16 MB units, start in the low half and inclusive end in the
       high half. A base of 0xF400000000 with a size of 0x80000000 ends at 0xF47FFFFFFF and gives
       0xF47FF400. */
    location = (uint32_t)((region->base >> 24) & 0xFFFFu) |
               (uint32_t)(((region->base + region->size - 1) >> 24) & 0xFFFFu) << 16;
    *base = region->base;
    *oldStart = (uint64_t)(old & 0xFFFFu) << 24;
    if (location == old) {
        return 0;
    }
    Nexil_WriteRegister(context, 0xB01, (uint32_t)(region->base >> 8));
    Nexil_WriteRegister(context, 0x809, location);
    return 1;
}

/* Corrects an address held in a high and low register pair after the frame buffer moved. Bits in
   keptLowBits are not address bits: they are masked out of the arithmetic and written back as
   read. */
void Nexil_SetBMoveAddress(Nexil_Context* context, uint32_t high, uint32_t low, uint64_t base,
                           uint64_t oldStart, int changed, uint32_t keptLowBits)
{
    const uint32_t lowValue = Nexil_ReadRegister(context, low);
    uint64_t address =
        ((uint64_t)Nexil_ReadRegister(context, high) << 32) | (lowValue & ~keptLowBits);
    /* An empty address is pointed at the new base even if nothing moved. Any other address keeps
       its offset: 0x100000 with an old start of 0 and a base of 0xF400000000 becomes 0xF400100000.
       Unsigned wraparound makes the same addition work for a move downwards. */
    if (address == 0) {
        address = base;
    } else if (changed) {
        address += base - oldStart;
    } else {
        return;
    }
    if (address == NEXIL_ALL_ONES64) {
        return;
    }
    Nexil_WriteRegister(context, high, (uint32_t)(address >> 32));
    Nexil_WriteRegister(context, low,
                        ((uint32_t)address & ~keptLowBits) | (lowValue & keptLowBits));
}

/* Holds the enabled controllers' surface updates: the bits it set, three per controller. */
static uint32_t HoldDisplays(Nexil_Context* context)
{
    static const uint32_t kHold[][2] = {{0x1A11, 0x10000}, {0x1A76, 0x10000}, {0x1BBD, 0x1}};
    uint32_t held = 0;
    for (uint32_t i = 0; i < Displays(context); ++i) {
        const uint32_t offset = Nexil_DisplayOffset(i);
        if ((Nexil_ReadRegister(context, 0x1B9C + offset) & 1u) == 0) {
            continue;
        }
        /* Enabled controllers are marked from bit 31 downwards and the hold bits from bit 0
           upwards, three each. Controller 1 uses bit 30 and bits 3 to 5. */
        held |= 0x80000000u >> i;
        for (size_t k = 0; k < COUNT_OF(kHold); ++k) {
            const uint32_t value = Nexil_ReadRegister(context, kHold[k][0] + offset);
            if ((value & kHold[k][1]) == 0) {
                Nexil_WriteRegister(context, kHold[k][0] + offset, value | kHold[k][1]);
            } else {
                /* Records a hold that was in place beforehand, so that ReleaseDisplays can put it
                   back after its own release. */
                held |= 1u << (3 * i + k);
            }
        }
    }
    return held;
}

/* Undoes HoldDisplays so that the new addresses take effect, then restores holds that existed
   earlier. Its table must list the same registers in the same order as the one in HoldDisplays,
   because the bit position in held is derived from the table index. */
static void ReleaseDisplays(Nexil_Context* context, uint32_t held)
{
    static const uint32_t kHold[][2] = {{0x1A11, 0x10000}, {0x1A76, 0x10000}, {0x1BBD, 0x1}};
    for (uint32_t i = 0; i < Displays(context); ++i) {
        const uint32_t offset = Nexil_DisplayOffset(i);
        const uint32_t update = Nexil_ReadRegister(context, 0x1BBE + offset);
        if ((held & (0x80000000u >> i)) == 0) {
            continue;
        }
        /* The low three bits of the update register are zeroed while the holds are lifted, and the
           value read at the start is written back at the end of the pass. */
        if ((update & 7u) != 0) {
            Nexil_WriteRegister(context, 0x1BBE + offset, update & ~7u);
        }
        for (size_t k = 0; k < COUNT_OF(kHold); ++k) {
            (void)Nexil_ModifyRegister(context, kHold[k][0] + offset, kHold[k][1], 0);
        }
        (void)Nexil_WaitForRegister(context, 0x1A11 + offset, 0x4, 0,
                                    NEXIL_WAIT_EQUAL | NEXIL_WAIT_NEVER_SKIPPED, 500, 0);
        (void)Nexil_WaitForRegister(context, 0x1A76 + offset, 0x1, 0,
                                    NEXIL_WAIT_EQUAL | NEXIL_WAIT_NEVER_SKIPPED, 500, 0);
        /* Earlier holds return only after both waits, so that the released updates have had their
           chance to finish. The waits are bounded and their results ignored, so a stuck controller
           delays this without stopping it. */
        for (size_t k = 0; k < COUNT_OF(kHold); ++k) {
            if ((held & (1u << (3 * i + k))) != 0) {
                (void)Nexil_ModifyRegister(context, kHold[k][0] + offset, 0, kHold[k][1]);
            }
        }
        if ((update & 7u) != 0) {
            Nexil_WriteRegister(context, 0x1BBE + offset, update);
        }
    }
}

/* Moves the frame buffer while displays may be scanning from it. The nesting matters: blank, hold
   updates, move, fix the surface addresses, release, unblank. With updates held, a controller does
   not pick up an address of which only one half has been written. */
static void RelocateWithDisplays(Nexil_Context* context)
{
    uint64_t base = 0;
    uint64_t oldStart = 0;
    uint32_t blanked = 0;
    uint32_t held = 0;
    int changed = 0;
    Nexil_SetBBlankDisplays(context, NEXIL_SET_B, &blanked);
    held = HoldDisplays(context);
    changed = Nexil_SetBRelocateFramebuffer(context, &base, &oldStart) != 0;
    /* A zero from the relocation does not say whether a region exists, and without one base and
       oldStart mean nothing. The region is therefore looked up again before any address is
       touched. */
    if (Nexil_FindRegion(context, NEXIL_REGION_FRAMEBUFFER) != NULL) {
        Nexil_SetBMoveAddress(context, 0xC9, 0xC4, base, oldStart, changed, 0);
        for (uint32_t i = 0; i < Displays(context); ++i) {
            const uint32_t offset = Nexil_DisplayOffset(i);
            Nexil_SetBMoveAddress(context, 0x1A72 + offset, 0x1A70 + offset, base, oldStart,
                                  changed, 0);
        }
        for (uint32_t i = 0; i < Displays(context); ++i) {
            const uint32_t offset = Nexil_DisplayOffset(i);
            /* Bit 0 of the low register is preserved for this pair and the next one, while the
               earlier pairs treat the whole word as address. */
            Nexil_SetBMoveAddress(context, 0x1A07 + offset, 0x1A04 + offset, base, oldStart,
                                  changed, 1);
        }
        for (uint32_t i = 0; i < Displays(context); ++i) {
            const uint32_t offset = Nexil_DisplayOffset(i);
            Nexil_SetBMoveAddress(context, 0x1A08 + offset, 0x1A05 + offset, base, oldStart,
                                  changed, 1);
        }
    }
    ReleaseDisplays(context, held);
    Nexil_SetBUnblankDisplays(context, NEXIL_SET_B, blanked);
}

static void SetupMemorySize(Nexil_Context* context)
{
    uint64_t size = 0;
    /* With this flag set the location is cleared and none of the placement below runs. */
    if ((context->state & NEXIL_STATE_FLAG_40) != 0) {
        Nexil_ClearFramebufferLocation(context, 1);
        return;
    }
    size = GetMemorySize(context);
    /* A size that is already known is kept. The value just read is still the one passed to the
       aperture placement. */
    if (context->chip.frameBufferSize == 0) {
        context->chip.frameBufferSize = size;
    }
    Nexil_SetBPlaceMemoryChannels(context);
    (void)Nexil_PlaceFramebufferAperture(context, size);
    /* Comes last because it looks up the frame buffer region and moves the hardware and the
       displays to the base found there. */
    RelocateWithDisplays(context);
}

/* ---- closing steps ---- */

static void ApplyInstructionCacheOption(Nexil_Context* context)
{
    uint32_t* option = &context->options[kOptionSqInstrCacheInit];
    if (*option != NEXIL_UNKNOWN) {
        *option &= 0x3Fu;
        (void)Nexil_ModifyRegister(context, 0x230C, 0x3F, *option);
    }
}

/* Applies the default register values, then the more specific ones. Order decides the result: the
   integrated list and the cache option both touch the low bits of 0x230C, and the option, when
   set, is written later and wins. */
static uint32_t GoldenStep(Nexil_Context* context)
{
    /* Entries are triples of register, mask and value, closed by 0xFFFFFFFF. The fourth one
       touches the low four bits of 0x230C and gives them the value 5. */
    static const uint32_t kIntegratedGolden[] = {
        0x2403, 0x00FFFFFF, 0x17071F, 0x2306, 0xFFFFFFFF, 0x10101060, 0x2307, 0xFFFFFFFF,
        0x1010, 0x230C,     0xF,      0x5,    0x25A2,     0xF,        0x7,    0xFFFFFFFF,
    };
    const uint32_t revision = context->chip.externalRevision;
    Nexil_ApplyGoldenRegisters(context);
    if (Integrated(context) && revision >= 1 && revision <= 16 &&
        (context->platformOptions & kPlatformDowngradeSuperGlent) != 0) {
        Nexil_WriteRegisterList(context, kIntegratedGolden);
    }
    ApplyInstructionCacheOption(context);
    if (Integrated(context)) {
        (void)Nexil_ModifyRegister(context, 0x845, 0xF3, 0xC);
    }
    return 0;
}

/* Pairs a set of disabled back ends with the raster map to use for it. Each hex digit of map names
   an enabled back end. A disabled value of 0xFFFFFFFF ends a table, so it cannot be used as a real
   entry. */
typedef struct MapPair {
    uint32_t disabled;
    uint32_t map;
} MapPair;

/* In the first entry 0x55 turns off units 0, 2, 4 and 6, and the map 0x77553311 uses 1, 3, 5 and
   7. Combinations not listed keep the map from the context. */
static const MapPair kMap8[] = {{0x55, 0x77553311}, {0x56, 0x77553300}, {0x59, 0x77552211},
                                {0x66, 0x77443300}, {0x99, 0x66552211}, {0x5A, 0x77552200},
                                {0xAA, 0x66442200}, {0x95, 0x66553311}, {0xFFFFFFFFu, 0}};
static const MapPair kMap4[] = {
    {0x5, 0x3311}, {0x6, 0x3300}, {0x9, 0x2211}, {0xA, 0x2200}, {0xFFFFFFFFu, 0}};
static const MapPair kMap2[] = {{0x1, 0x11111111}, {0x2, 0}, {0xFFFFFFFFu, 0}};

/* Picks the table by number of back ends. Eight is served for both sets, while four has a table
   only for set B. A null result tells BackEndMap to skip the lookup. */
static const MapPair* BackEndTable(const Nexil_Context* context, NexilSetKind set, uint32_t total)
{
    if (Integrated(context) || (set == NEXIL_SET_B && total == 2)) {
        return set == NEXIL_SET_C && !Integrated(context) ? NULL : kMap2;
    }
    if (total == 8) {
        return kMap8;
    }
    return set == NEXIL_SET_B && total == 4 ? kMap4 : NULL;
}

/* Builds the address configuration with option overrides applied and leaves the stored one
   unchanged. No field in the table covers bits 13:12, so options cannot alter the engine count
   that ConfiguredEngines derives. */
static uint32_t AddressConfigValue(Nexil_Context* context)
{
    static const uint32_t kFields[][2] = {{0x7, 15},     {0x70, 21},      {0x700, 22},
                                          {0x70000, 23}, {0x3000000, 24}, {0x30000000, 25}};
    const uint32_t enable = Option(context, kOptionAddrConfigEnable);
    uint32_t value = context->gfx.addressConfig;
    for (size_t i = 0; i < COUNT_OF(kFields); ++i) {
        const uint32_t field = kFields[i][0];
        const uint32_t option = Option(context, kFields[i][1]);
        uint32_t shift = 0;
        /* An override needs every bit of its field set in the enable option as well as a value of
           its own; a partly enabled field is ignored. */
        if ((enable & field) != field || option == NEXIL_UNKNOWN) {
            continue;
        }
        /* Finds the lowest bit of the field to place the option there. Field 0x700 gives shift 8,
           so option 2 becomes 0x200. Bits too large for the field are masked off. */
        while (((field >> shift) & 1u) == 0) {
            ++shift;
        }
        value = (value & ~field) | ((option << shift) & field);
    }
    return value;
}

/* Chooses the raster map from several sources, each overriding the one before: the context's
   value, a table match for the disabled back ends, a map built for the back end number option, and
   finally the explicit override. */
static uint32_t BackEndMap(Nexil_Context* context, NexilSetKind set)
{
    const NexilAsicInfo* info = Nexil_AsicInfo(context);
    /* A missing record or a count of 32 or more becomes 0. That avoids an undefined shift in the
       next line and leaves disabled at 0, which skips the table. */
    const uint32_t total = info != NULL && info->unitCount < 32 ? info->unitCount : 0;
    const uint32_t all = (1u << total) - 1u;
    const uint32_t disabled = ~context->chip.enabledUnitMask & all;
    const MapPair* table = BackEndTable(context, set, total);
    const uint32_t override = Option(context, kOptionRBMapOverride);
    uint32_t map = context->rasterConfig[0];
    if (disabled != 0 && table != NULL) {
        for (; table->disabled != 0xFFFFFFFFu; ++table) {
            if (table->disabled == disabled) {
                map = table->map;
                break;
            }
        }
    }
    if (Option(context, kOptionRendBackendNumber) != NEXIL_UNKNOWN) {
        /* Register 0x263E is read back here, so Nexil_SetBAddressStep must have written the new
           address configuration first. */
        const uint32_t built =
            Nexil_BuildUnitMap(context, Nexil_ReadRegister(context, 0x263E) & 7u);
        if (built != NEXIL_UNKNOWN) {
            map = built;
        }
    }
    return override != NEXIL_UNKNOWN ? override : map;
}

/* Writes the SIMD and pipe limits to each engine's disable register, starting from the value saved
   by Nexil_SetBReadShaderConfig. An engine that needs no limit is not written at all. */
static void ConfigureEnginePipes(Nexil_Context* context)
{
    const uint32_t simd = Option(context, kOptionSimdNumber);
    const uint32_t wanted = Option(context, kOptionPipeChannels);
    const uint32_t pipes = context->gfx.pipeCount;
    NexilGfxState* gfx = &context->gfx;
    for (uint32_t e = 0; e < ConfiguredEngines(context); ++e) {
        uint32_t disable = gfx->engineDisable[e];
        uint32_t pipeBits = 0;
        uint32_t enabled = 0;
        int changed = 0;
        SelectEngine(context, e);
        pipeBits = ((disable | Nexil_ReadRegister(context, 0x2254)) >> 8) & 0xFFu;
        enabled = ClearBitsBelow(pipeBits, pipes);
        gfx->enabledPipes[0] = enabled;
        gfx->enabledPipes[1] = enabled;
        if (simd != 0 && simd < gfx->engineUnits[e]) {
            /* The unit bits occupy the upper half of the register, so the complement of the stored
               unit mask is shifted there and the lower half is preserved. */
            disable = (disable & 0xFFFFu) | (~gfx->engineUnitMask[e] & 0xFFFFu) << 16;
            changed = 1;
        }
        if (wanted != 0 && wanted < enabled) {
            uint32_t kept = 0;
            disable &= ~0xFF00u;
            gfx->enabledPipes[0] = wanted;
            for (uint32_t i = 0; i < pipes; ++i) {
                /* The counter advances only for enabled pipes, thanks to the short circuit. With
                   four pipes all enabled and a limit of 2, pipes 0 and 1 pass and pipes 2 and 3
                   set bits 10 and 11, giving 0xC00. */
                if ((pipeBits & (1u << i)) == 0 && kept++ >= wanted) {
                    disable |= 1u << (8 + i);
                }
            }
            changed = 1;
        }
        if (changed) {
            Nexil_WriteRegister(context, 0x2255, disable);
        }
    }
    SelectAllEngines(context);
}

/* Distributes one address configuration to every block that keeps a copy. The copies must agree,
   so all are written in one pass and only once graphics is idle. If the idle wait times out, it
   returns 1 before writing anything. */
uint32_t Nexil_SetBAddressStep(Nexil_Context* context, NexilSetKind set)
{
    static const uint32_t kSetBWrites[] = {0x263E, 0x2F5, 0x342E, 0xBD2};
    static const uint32_t kSetCWrites[] = {0x263E, 0x2F5,  0x342E, 0x362E,
                                           0xBD2,  0x3BD4, 0x3BD5, 0x3BD3};
    const uint32_t* writes = set == NEXIL_SET_C ? kSetCWrites : kSetBWrites;
    const size_t count = set == NEXIL_SET_C ? COUNT_OF(kSetCWrites) : COUNT_OF(kSetBWrites);
    const uint32_t value = AddressConfigValue(context);
    if (!Nexil_Generation(context)->WaitForGfxIdle(context)) {
        return 1;
    }
    for (size_t i = 0; i < count; ++i) {
        /* Register 0x362E is written only on chips with capability 275; the other registers in the
           list have no condition. */
        if (writes[i] != 0x362E || Nexil_HasCap(context, 275)) {
            Nexil_WriteRegister(context, writes[i], value);
        }
    }
    /* Holds the value with the overrides applied, while addressConfig stays as it was read. */
    context->gfx.addressConfigCopy = value;
    context->gfx.backEndMap = BackEndMap(context, set);
    Nexil_WriteRegister(context, 0x263F, context->gfx.backEndMap);
    ConfigureEnginePipes(context);
    return 0;
}

static uint32_t AddressStep(Nexil_Context* context)
{
    return Nexil_SetBAddressStep(context, NEXIL_SET_B);
}

/* Stops the controller behind 0xFC0 and resets its registers before a new list is loaded. The
   caller has to start it again, as SaveListStep does with its last write. Addresses are programmed
   in units of 256 bytes, hence the shifts by 8. */
uint32_t Nexil_SetBSaveListStart(Nexil_Context* context, int writeAddresses)
{
    Nexil_WriteRegister(context, 0xFC0, 0);
    if (writeAddresses) {
        NexilSaveRestoreList list;
        const uint64_t buffer = Nexil_SaveRestoreBufferAddress(context);
        uint64_t state = NEXIL_ALL_ONES64;
        memset(&list, 0, sizeof list);
        if (buffer != NEXIL_ALL_ONES64) {
            Nexil_WriteRegister(context, 0xFC4, (uint32_t)(buffer >> 8));
        }
        /* Fetched through the function table, so a chip that uses another set supplies its own
           list. Only the table set is used from it here. */
        Nexil_Generation(context)->GetSaveRestoreList(context, &list);
        if (!Nexil_HasCap(context, kCapNoClearState)) {
            state = Nexil_PlaceRegisterState(context, list.tableSet);
        }
        /* Without a placed state the register is set to 0 and does not keep an old address. The
           save buffer register above is handled differently and is skipped when there is no
           buffer. */
        Nexil_WriteRegister(context, 0xFC8, state == NEXIL_ALL_ONES64 ? 0 : (uint32_t)(state >> 8));
    }
    Nexil_WriteRegister(context, 0xFD1, 0);
    Nexil_WriteRegister(context, 0xFD2, 0);
    (void)Nexil_ModifyRegister(context, 0x3404, 1, 0);
    return 0;
}

/* Writes 0 to 0xFCB once, then sends every value to the single register 0xFCC, so the order of the
   record's values matters. A chip without a record gets just the first write. */
void Nexil_SetBWriteSaveList(Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    Nexil_WriteRegister(context, 0xFCB, 0);
    for (uint32_t i = 0; record != NULL && i < record->saveList.count; ++i) {
        Nexil_WriteRegister(context, 0xFCC, record->saveList.values[i]);
    }
}

/* Loads the save list while the controller is stopped and starts it with the final write.
   Integrated chips also get their buffer addresses written and start with 0x181, where others
   start with 1. */
static uint32_t SaveListStep(Nexil_Context* context)
{
    (void)Nexil_SetBSaveListStart(context, Integrated(context));
    (void)Nexil_ModifyRegister(context, 0x3041, 0x1000000, 0);
    Nexil_SetBWriteSaveList(context);
    Nexil_WriteRegister(context, 0xFC0, Integrated(context) ? 0x181u : 1u);
    return 0;
}

/* ---- PCI Express ---- */

static const NexilLocation* Upstream(const Nexil_Context* context)
{
    return &context->locations[context->upstreamRecord < NEXIL_LOCATION_COUNT
                                   ? context->upstreamRecord
                                   : NEXIL_LOCATION_HOST_BRIDGE];
}

/* Asks the port for a link speed change in stages through register 0xA4. Bits 3 and 4 are altered
   just for the request and remembered, so that they can be set back once it has gone through. */
static void RequestSpeedChange(Nexil_Context* context)
{
    uint32_t value = Nexil_ReadIndexedRegister14(context, 0xA4);
    int setBit3 = 0;
    int clearedBit4 = 0;
    if ((value & 0x800u) == 0) {
        value |= 0x1u;
        Nexil_WriteIndexedRegister14(context, 0xA4, value);
        if ((Nexil_ReadSelectedRegister(context, 0, 0x22) & 0x20u) != 0) {
            value |= 0x8u;
            Nexil_WriteIndexedRegister14(context, 0xA4, value);
            setBit3 = 1;
        }
        if ((value & 0x10u) != 0) {
            value &= ~0x10u;
            Nexil_WriteIndexedRegister14(context, 0xA4, value);
            clearedBit4 = 1;
        }
        /* The request bit is added only to the written word and not to value. After the delay, the
           change counts as accepted when that bit has cleared itself and bit 27 is set; otherwise
           the function gives up. */
        Nexil_WriteIndexedRegister14(context, 0xA4, value | 0x40000u);
        Nexil_Delay(context, 1000);
        value = Nexil_ReadIndexedRegister14(context, 0xA4);
        if ((value & 0x40000u) != 0 || (value & 0x8000000u) == 0) {
            return;
        }
        if ((value & 0x800u) == 0) {
            Nexil_WriteIndexedRegister14(context, 0xA4, value | 0x80u);
            Nexil_Delay(context, 1000);
            if ((Nexil_ReadIndexedRegister14(context, 0xA4) & 0x80u) != 0) {
                return;
            }
        }
    }
    value = Nexil_ReadIndexedRegister14(context, 0xA4);
    if (setBit3) {
        value &= ~0x8u;
    }
    if (clearedBit4) {
        value |= 0x10u;
    }
    Nexil_WriteIndexedRegister14(context, 0xA4, value);
}

/* Compares the host bridge's vendor and device word while ignoring bits 19:16, so 0x01508086 to
   0x015F8086 all match through that one digit. Nexil_SetBLinkStep uses it to rule out link width
   changes. */
static int IsExcludedHostPair(const Nexil_Context* context)
{
    const uint32_t pair = context->locations[NEXIL_LOCATION_HOST_BRIDGE].config[0];
    return (pair & ~0x000F0000u) == 0x01508086u;
}

/* Prepares the port for the higher link speed and decides whether link width changes are allowed,
   which it leaves in context->state. If the higher speed is not allowed, it returns success early
   and the width flag keeps its earlier value. */
uint32_t Nexil_SetBLinkStep(Nexil_Context* context, NexilSetKind set)
{
    uint32_t speed = 0;
    uint32_t control = 0;
    uint32_t old = 0;
    if (set == NEXIL_SET_C && !Nexil_HasCap(context, NEXIL_CAP_PCIE)) {
        return 0;
    }
    if (!Nexil_Generation(context)->WaitForGfxIdle(context)) {
        return 1;
    }
    if ((Nexil_GetAllowedLinkSpeeds(context) & 0x2u) == 0) {
        return 0;
    }
    speed = Nexil_ReadIndexedRegister14(context, 0xA4);
    old = Nexil_ReadIndexedRegister14(context, 0xA2);
    control = old;
    if ((context->pcieLinkCaps & 0x20000u) != 0) {
        control &= ~0x2000u;
        if (set == NEXIL_SET_B && Nexil_HasCap(context, kCapBridgeWord)) {
            uint32_t word = 0;
            if (Nexil_ReadConfig(context, NEXIL_TARGET_UPSTREAM,
                                 Upstream(context)->capability + 0x30, 4, &word) != NEXIL_OK) {
                return 1;
            }
            Nexil_WriteRegister(
                context, 0x14FA,
                (word & ~0x1FFFC0u) | 0x20u | ((word & 0x40u) == 0 ? 0x206000u : 0x202000u));
        }
        /* Bit 21 is set and then cleared, a pulse, while bit 1 is off in both writes. Both words
           derive from the value read at the start, so nothing between may change 0xA4. */
        Nexil_WriteIndexedRegister14(context, 0xA4, (speed & ~0x2u) | 0x200000u);
        Nexil_WriteIndexedRegister14(context, 0xA4, speed & ~0x200002u);
        if (context->options[NEXIL_OPTION_FORCE_PCIE_LINK_SPEED] == 2) {
            RequestSpeedChange(context);
        }
    } else {
        /* The low half of the first configuration word is the PCI vendor id. For two vendors bit
           13 of the control is set, and that also keeps the width flag off further down. */
        const uint32_t vendor = Upstream(context)->config[0] & 0xFFFFu;
        control = vendor == 0x111D || vendor == 0x1106 ? control | 0x2000u : control & ~0x2000u;
    }
    if (control != old) {
        Nexil_WriteIndexedRegister14(context, 0xA2, control);
    }
    /* The excluded host bridges are tested first, so they lose the flag whatever the control bits
       say. Otherwise it needs bit 9 set and bit 13 clear: a control of 0x200 allows width changes
       and 0x2200 does not. */
    if ((set == NEXIL_SET_C || IsFamily100(context)) && IsExcludedHostPair(context)) {
        context->state &= ~NEXIL_STATE_LINK_WIDTH_CHANGE;
    } else if ((control & 0x200u) != 0 && (control & 0x2000u) == 0) {
        context->state |= NEXIL_STATE_LINK_WIDTH_CHANGE;
    } else {
        context->state &= ~NEXIL_STATE_LINK_WIDTH_CHANGE;
    }
    return 0;
}

static uint32_t LinkStep(Nexil_Context* context)
{
    return Nexil_SetBLinkStep(context, NEXIL_SET_B);
}

/* Reads, modifies and writes back only on a difference, which avoids needless port writes. The
   clear mask is applied first, so a bit named in both masks ends up set. */
static void UpdatePort(Nexil_Context* context, uint32_t reg, uint32_t clear, uint32_t set)
{
    const uint32_t old = Nexil_ReadIndexedRegister14(context, reg);
    if (((old & ~clear) | set) != old) {
        Nexil_WriteIndexedRegister14(context, reg, (old & ~clear) | set);
    }
}

/* Does the same for one register number in two index spaces. Each side is compared and written on
   its own, because the two may hold different values. */
static void UpdateLinks(Nexil_Context* context, uint32_t reg, uint32_t clear, uint32_t set)
{
    const uint32_t first = Nexil_ReadIndexedRegister2(context, reg);
    const uint32_t second = Nexil_ReadIndexedRegister4(context, reg);
    if (((first & ~clear) | set) != first) {
        Nexil_WriteIndexedRegister2(context, reg, (first & ~clear) | set);
    }
    if (((second & ~clear) | set) != second) {
        Nexil_WriteIndexedRegister4(context, reg, (second & ~clear) | set);
    }
}

/* Builds the port control word from the capabilities. Bits 15:8 start from zero and each missing
   capability fills in its part: for set B with neither 216 nor 217 that adds 0x18300, or 0x7700 on
   family 100. */
uint32_t Nexil_SetBPortStep(Nexil_Context* context, NexilSetKind set)
{
    const int family100Form = set == NEXIL_SET_C || IsFamily100(context);
    const uint32_t old = Nexil_ReadIndexedRegister14(context, 0xA0);
    uint32_t control = old & ~0xFF00u;
    if (!Nexil_HasCap(context, NEXIL_CAP_PCIE)) {
        return 0;
    }
    UpdateLinks(context, 0x11, 0x2000000u,
                (context->state & NEXIL_STATE_SECOND_DISPLAY_FUNCTION) != 0 ? 0 : 0x2000000u);
    if (!Nexil_HasCap(context, 216)) {
        control |= family100Form ? 0x700u : 0x300u;
    }
    if (!Nexil_HasCap(context, 217)) {
        control |= family100Form ? 0x7000u : 0x8000u;
    }
    if (!Nexil_HasCap(context, 217) && !Nexil_HasCap(context, 277)) {
        UpdateLinks(context, 0x12, 0, 0x1F80);
        UpdateLinks(context, 0x13, 0, 0x1F80);
        if (family100Form) {
            UpdateLinks(context, 0x12, 0x3000000, 0x4000000);
            UpdateLinks(context, 0x13, 0x3000000, 0x4000000);
        }
        UpdatePort(context, 0xA2, 0, 0x600000);
        if (family100Form) {
            UpdateLinks(context, 0x10, 0xC0000, 0x20000);
        }
    }
    if (set == NEXIL_SET_B && !IsFamily100(context)) {
        control |= 0x10000u;
    }
    if (control != old) {
        Nexil_WriteIndexedRegister14(context, 0xA0, control);
    }
    return 0;
}

static uint32_t PortStep(Nexil_Context* context)
{
    return Nexil_SetBPortStep(context, NEXIL_SET_B);
}

/* ---- the UPLL ---- */

static const NexilPll kSetBUpll = {0,     0x1C6, 0x1C7, 0x1C8, 0x215, 0,       0x216, 0x1E7,
                                   0x1E8, 0x200, 0x1,   0x2,   3,     kCapQvx, 0x10,  0};

/* Changes one clock divider between two waits on its status bit: the first makes sure an earlier
   change has finished, the second that this one has. The divider comes from the command table and
   just its low seven bits are replaced. Any failure returns 1. */
uint32_t Nexil_SetBProgramClock(Nexil_Context* context, uint32_t divider, uint32_t status,
                                uint32_t clock)
{
    uint32_t value = 0;
    uint32_t code = 0;
    if (Nexil_WaitForRegister(context, status, 1, 1, NEXIL_WAIT_EQUAL | NEXIL_WAIT_NEVER_SKIPPED,
                              kTimeout, 0) != NEXIL_OK ||
        Nexil_QueryCommandTable60(context, clock, &value, &code) != NEXIL_OK) {
        return 1;
    }
    (void)Nexil_ModifyRegister(context, divider, 0x7F, value & 0x7Fu);
    return Nexil_WaitForRegister(context, status, 1, 1, NEXIL_WAIT_EQUAL | NEXIL_WAIT_NEVER_SKIPPED,
                                 kTimeout, 0) != NEXIL_OK
               ? 1u
               : 0u;
}

/* Programs both decoder clocks, skipping one that already runs at the wanted rate. The requested
   clocks are used when the bypass feature is disabled, and otherwise both are set to 10000. */
static uint32_t ProgramClockPair(Nexil_Context* context, int writeSummary)
{
    NexilClockPair* clocks = &context->gfx.decoderClocks;
    static const uint32_t kRegisters[2][2] = {{0x186, 0x187}, {0x184, 0x185}};
    (void)Nexil_ModifyRegister(context, 0x186, 0x100, 0);
    (void)Nexil_ModifyRegister(context, 0x184, 0x100, 0);
    Nexil_GetDefaultVideoClocks(context, &clocks->requested[0], &clocks->requested[1]);
    for (int i = 0; i < 2; ++i) {
        const uint32_t clock = (context->featureDisable & kFeatureQvxBypassDisabled) != 0
                                   ? clocks->requested[i]
                                   : 10000u;
        if (clock == clocks->current[i]) {
            continue;
        }
        if (Nexil_SetBProgramClock(context, kRegisters[i][0], kRegisters[i][1], clock) != 0) {
            return 1;
        }
        /* Updated only after success, so a failed clock is not mistaken for a programmed one on
           the next call. */
        clocks->current[i] = clock;
    }
    if (writeSummary) {
        /* Packs both clocks divided by 100 into one word, the first in the low half. Two clocks of
           10000 give 0x00640064. */
        Nexil_WriteRegister(
            context, 0x208,
            (clocks->current[0] / 100u & 0xFFFFu) | (clocks->current[1] / 100u & 0xFFFFu) << 16);
    }
    return 0;
}

/* Integrated chips program two dividers, while others start a PLL described by kSetBUpll. Without
   the capability there is nothing to do and the step succeeds. */
uint32_t Nexil_SetBUpllStep(Nexil_Context* context, NexilSetKind set)
{
    if (!Nexil_HasCap(context, kCapQvx)) {
        return 0;
    }
    if (Integrated(context)) {
        return ProgramClockPair(context, set == NEXIL_SET_B);
    }
    return Nexil_StartUpPll(context, &kSetBUpll, set == NEXIL_SET_C || IsFamily100(context));
}

static uint32_t UpllStep(Nexil_Context* context)
{
    return Nexil_SetBUpllStep(context, NEXIL_SET_B);
}

/* Sets clock gating by mode: 1 and the values from 2 upwards select different masks, and 0 clears
   bit 0 of 0x3D2C. The clear masks are written as complements, so the constants list the bits that
   survive before 0x105 is added. */
static uint32_t QvxGatingStep(Nexil_Context* context)
{
    const uint32_t mode = Nexil_QvxClockGatingMode(context);
    const int wide = Nexil_HasCap(context, kCapQvxWide);
    if (!Nexil_HasCap(context, kCapQvx)) {
        return 0;
    }
    if (mode == 1) {
        (void)Nexil_ModifyRegister(context, 0x3D2A, 0, wide ? 0xFFFBFu : 0x3FFBFu);
        if (wide) {
            Nexil_UpdateQvxContextRegister(context, 0xC1, 0x1F, 0x1F);
        }
        (void)Nexil_ModifyRegister(context, 0x3D2C, ~(wide ? 0x80000107u : 0xE0000107u), 0x105);
    } else if (mode >= 2) {
        if (wide) {
            Nexil_UpdateQvxContextRegister(context, 0xC1, 0x1F, 0);
        }
        (void)Nexil_ModifyRegister(context, 0x3D2C, ~0xE0000107u,
                                   0x105u | 0x1FFFF800u | (wide ? 0x60000000u : 0));
    } else {
        (void)Nexil_ModifyRegister(context, 0x3D2C, 1, 0);
    }
    return 0;
}

/* Takes only bit 12 from the saved value and the rest from the current register, so other changes
   made in the meantime stay. The saved value must have been stored by ReadGfxConfig. */
void Nexil_RestoreRegister1503(Nexil_Context* context)
{
    const uint32_t now = Nexil_ReadRegister(context, 0x1503);
    Nexil_WriteRegister(context, 0x1503, (now & ~0x1000u) | (context->gfx.saved1503 & 0x1000u));
}

/* The golden values go first, so registers that later steps also write keep the later value.
   AddressStep relies on that when it sets the address configuration, and the clock step precedes
   the gating step for the same block. */
static const NexilStep kClosingSteps[] = {
    {0xFFFF, 0, GoldenStep},
    {0xFFFF, 0, AddressStep},
    {0xFFFF, 0, Nexil_WriteB02B03Step},
    {0xFFFF, 0, SaveListStep},
    {0xFFFF, 0, LinkStep},
    {0xFFFF, 0, PortStep},
    {0xFFFF, 0, Nexil_SetFunctionBit8Step},
    {0xFFFF, 0, UpllStep},
    {0xFFFF, 0, QvxGatingStep},
};

static uint32_t RunFinalSteps(Nexil_Context* context)
{
    const uint32_t result = Nexil_RunStepList(context, kClosingSteps, COUNT_OF(kClosingSteps));
    /* Runs even if a step failed, and the step list's result is still what the caller receives. */
    if (IsFamily100(context)) {
        Nexil_RestoreRegister1503(context);
    }
    return result;
}

/* ---- harvest ---- */

static uint32_t StrapBackEnds(Nexil_Context* context)
{
    uint32_t mask = 0;
    /* Reads from the highest strap bit down and shifts left each time, so strap 124 ends in bit 0
       and 131 in bit 7. If only strap 126 is set, the mask is 0x4. */
    for (uint32_t bit = 131; bit >= 124; --bit) {
        mask = (mask << 1) | Nexil_ReadStrapBit(context, bit);
    }
    return mask;
}

/* Collects disabled back ends from registers, engine by engine. It walks from the last engine to
   the first so that engine 0 lands in the lowest bits, with four bits of shift per engine. Set C
   combines two registers. */
static uint32_t EngineBackEnds(Nexil_Context* context, NexilSetKind set)
{
    uint32_t mask = 0;
    for (uint32_t e = Nexil_EngineCount(context); e-- > 0;) {
        uint32_t bits = 0;
        SelectEngine(context, e);
        bits = (Nexil_ReadRegister(context, 0x263D) >> 16) & 0xFFu;
        if (set == NEXIL_SET_C) {
            bits |= (Nexil_ReadRegister(context, 0x26DF) >> 16) & 0xFFu;
        }
        mask = (mask << 4) | bits;
    }
    SelectAllEngines(context);
    return mask;
}

/* The override's mapping of fused-off back ends: 1 when it maps one. */
static uint32_t ApplyBackEndOverride(Nexil_Context* context, uint32_t* mask)
{
    const uint32_t override = Option(context, kOptionRBMapOverride) & 0x33333333u;
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    const NexilAsicInfo* info = Nexil_AsicInfo(context);
    const uint32_t engines = Nexil_EngineCount(context);
    const uint32_t total = info != NULL ? info->unitCount : 0;
    /* Zero engines would divide by zero, so both quotients fall back to 0 and the loops have no
       work. */
    const uint32_t perEngine = engines != 0 ? total / engines : 0;
    const uint32_t pipes = record != NULL && engines != 0 ? record->pipes / engines : 0;
    for (uint32_t e = 0; e < engines; ++e) {
        for (uint32_t j = 0; j < perEngine && 4 * e + j < 32; ++j) {
            int mapped = 0;
            for (uint32_t k = 0; k < pipes && k < 4; ++k) {
                /* Each hex digit of the override names a back end within its engine. For one
                   engine with four back ends and four pipes, 0x3300 maps 0 and 3, so 1 and 2 are
                   added to the disabled mask as 0x6, matching that entry of kMap4. */
                mapped |= ((override >> (16 * e + 4 * k)) & 0xFu) == j;
            }
            if (!mapped) {
                *mask |= 1u << (4 * e + j);
            } else if ((*mask & (1u << (4 * e + j))) != 0) {
                return 1;
            }
        }
    }
    return 0;
}

/* Finds the disabled back ends and hands the mask on to compute the enabled units. Discrete chips
   read straps, except family 100 in set B, which reads the engine registers as integrated chips
   do. If the override maps a disabled back end it returns 1 before the enabled units are computed. */
uint32_t Nexil_SetBHarvest(Nexil_Context* context, NexilSetKind set)
{
    uint32_t mask = 0;
    if (!Integrated(context) && (set == NEXIL_SET_C || !IsFamily100(context))) {
        mask = StrapBackEnds(context);
    } else {
        mask = EngineBackEnds(context, set);
    }
    if (set == NEXIL_SET_B && Option(context, kOptionRBMapOverride) != NEXIL_UNKNOWN &&
        ApplyBackEndOverride(context, &mask) != 0) {
        return 1;
    }
    Nexil_ComputeEnabledUnits(context, 1, mask);
    return 0;
}

static uint32_t DetectHarvest(Nexil_Context* context)
{
    return Nexil_SetBHarvest(context, NEXIL_SET_B);
}

/* ---- link width, bridge reset, soft reset ---- */

static uint32_t MaxReadRequest(Nexil_Context* context, uint32_t selector)
{
    return (Nexil_ReadSelectedRegister(context, selector, 0x18) >> 12) & 7u;
}

static int SecondPortExists(const Nexil_Context* context)
{
    return context->chip.audioDevfn != NEXIL_UNKNOWN;
}

/* Adjusts port register 0x11 to suit the read request codes of the chip's functions and returns 1
   if it wrote. PrepareBus uses that result to decide whether the bridge needs checking. The
   feature flag can switch off the first part for set C only. */
uint32_t Nexil_SetBPrepareLinkWidth(Nexil_Context* context, NexilSetKind set)
{
    uint32_t root = 0;
    int wrote = 0;
    uint32_t own = 0;
    if (set == NEXIL_SET_B && !Nexil_HasCap(context, NEXIL_CAP_PCIE)) {
        return 0;
    }
    if (set == NEXIL_SET_B ||
        (context->featureDisable & kFeatureMaxReadRequestWorkaroundDisabled) == 0) {
        const uint32_t a = MaxReadRequest(context, 0);
        uint32_t bits = 0;
        root = Nexil_ReadIndexedRegister12(context, 0x11) & ~0xE00000u;
        if (SecondPortExists(context)) {
            const uint32_t b = MaxReadRequest(context, 1);
            /* The adjustment applies when either function uses code 5, and the extra bit is added
               if the other one is not 0. Codes 5 and 0 give 0x100000, codes 2 and 5 give 0x500000,
               and without a second function code 5 gives 0x500000. */
            if (a == 5) {
                bits = 0x100000u | (b != 0 ? 0x400000u : 0);
            } else if (b == 5) {
                bits = 0x100000u | (a != 0 ? 0x400000u : 0);
            }
        } else if (a == 5) {
            bits = 0x500000u;
        }
        if (bits != 0) {
            Nexil_WriteIndexedRegister12(context, 0x11, root | bits);
            wrote = 1;
        }
    }
    if (Nexil_ReadConfig(context, NEXIL_TARGET_OWN, 0x60, 4, &own) != NEXIL_OK) {
        return 0;
    }
    own = (own >> 12) & 7u;
    /* Codes 0, 6 and 7 in the chip's own configuration word replace the choice made above. The
       register is read again so that the field is rebuilt from its present content: 0 gives
       0x300000, the others 0x500000. */
    if (own == 0 || own == 6 || own == 7) {
        root = Nexil_ReadIndexedRegister12(context, 0x11) & ~0xE00000u;
        Nexil_WriteIndexedRegister12(context, 0x11,
                                     root | 0x100000u | (own == 0 ? 0x200000u : 0x400000u));
        return 1;
    }
    return wrote ? 1u : 0u;
}

static void StopMemoryHostPath(Nexil_Context* context)
{
    (void)Nexil_ModifyRegister(context, 0x181, 0x1FE, 0x4000001);
    (void)Nexil_WaitForRegister(context, 0x183, 0x2, 0x2,
                                NEXIL_WAIT_EQUAL | NEXIL_WAIT_NEVER_SKIPPED, kTimeout, 0);
    (void)Nexil_ModifyRegister(context, 0x181, 0x4000000, 0);
    (void)Nexil_ModifyRegister(context, 0x187, 0x800, 0);
}

/* Resets the chip through the bridge above it. The buffer is allocated first, so running out of
   memory returns 6 before any register is touched. */
static uint32_t RecoverBridge(Nexil_Context* context)
{
    void* buffer = NULL;
    uint32_t blanked = 0;
    if (Nexil_Allocate(context, 0x200, 0, 1, &buffer) != NEXIL_OK || buffer == NULL) {
        return 6;
    }
    StopMemoryHostPath(context);
    (void)Nexil_ModifyRegister(context, 0x21B6, 0, 0x14000000);
    Nexil_Delay(context, 50000);
    Nexil_WriteRegister(context, 0xFC0, 0);
    Nexil_Delay(context, 50000);
    (void)Nexil_SaveConfigSpace(context, buffer);
    Nexil_SetBBlankDisplays(context, NEXIL_SET_B, &blanked);
    (void)Nexil_ResetBusSecondary(context);
    (void)Nexil_WaitAfterReset(context, 0);
    (void)Nexil_RestoreConfigSpace(context, buffer);
    (void)Nexil_Free(context, buffer, 1);
    return 0;
}

/* Returns 1 only if the bridge had to be reset and that worked. The two setup registers are saved
   up front and put back when no reset was needed. */
static uint32_t CheckBridgeReset(Nexil_Context* context)
{
    const uint32_t saved[2] = {Nexil_ReadRegister(context, 0x151C),
                               Nexil_ReadRegister(context, 0x151D)};
    if (!Nexil_HasCap(context, NEXIL_CAP_PCIE) ||
        (context->locations[NEXIL_LOCATION_HOST_BRIDGE].capability == 0 &&
         context->locations[NEXIL_LOCATION_BRIDGE].capability == 0)) {
        return 0;
    }
    Nexil_WriteRegister(context, 0x151C, 0x201);
    Nexil_WriteRegister(context, 0x151D, 9);
    /* The bit must still be set after a short delay before the reset is started, so a passing
       condition does not trigger one. */
    if ((Nexil_ReadRegister(context, 0x151E) & 1u) != 0) {
        Nexil_Delay(context, 50);
        if ((Nexil_ReadRegister(context, 0x151E) & 1u) != 0) {
            return RecoverBridge(context) == 0 ? 1u : 0u;
        }
    }
    Nexil_WriteRegister(context, 0x151C, saved[0]);
    Nexil_WriteRegister(context, 0x151D, saved[1]);
    return 0;
}

/* Repeats the link preparation after a successful bridge reset, since the reset can undo it. It
   stops as soon as nothing was written, there is no second function or no reset took place, and
   after three rounds at most. */
static uint32_t PrepareBus(Nexil_Context* context)
{
    for (int round = 0; round < 3; ++round) {
        if (Nexil_SetBPrepareLinkWidth(context, NEXIL_SET_B) != 1 || !SecondPortExists(context) ||
            CheckBridgeReset(context) == 0) {
            break;
        }
    }
    return 0;
}

enum { kSoftResetPattern = 0x5A3CC3A5u };

/* Drives bit 1 of 0x398 low, high and low again, with a delay while it is high. The closing read
   makes sure the last write has reached the device, because PCI writes may be posted. */
static void PulseSoftReset(Nexil_Context* context)
{
    Nexil_WriteRegister(context, 0x398, 0);
    Nexil_WriteRegister(context, 0x398, 2);
    Nexil_Delay(context, 100);
    Nexil_WriteRegister(context, 0x398, 0);
    (void)Nexil_ReadRegister(context, 0x398);
}

/* Probes the chip by writing a pattern to 0x150E and reading it back. It pulses a reset in two
   cases: the pattern was lost on a link wider than 8, or it was kept while bit 0 of 0x180 shows
   the display controller running. */
static void CheckSoftReset(Nexil_Context* context)
{
    int kept = 0;
    if (Integrated(context) || IsFamily100(context)) {
        return;
    }
    Nexil_WriteRegister(context, 0x150E, kSoftResetPattern);
    kept = Nexil_ReadRegister(context, 0x150E) == kSoftResetPattern;
    if ((!kept && context->currentLinkWidth > 8) ||
        (kept && (Nexil_ReadRegister(context, 0x180) & 1u) != 0)) {
        PulseSoftReset(context);
    }
}

/* Entry points for this set, reached through Nexil_Generation. Members not named here are null
   under C's initializer rules, so a caller of an optional one has to check it. Shared functions
   call back through this table, so a replaced entry such as WaitForGfxIdle affects the steps above
   too. */
const NexilGeneration NexilSetBGeneration = {
    .GetRevisionClass = Nexil_SetARevisionClass1559,
    .GetPcieLinkCaps = Nexil_SetBGetPcieLinkCaps,
    .ReadGfxConfig = ReadGfxConfig,
    .ReadMemoryBusWidth = Nexil_SetBReadMemoryBusWidth,
    .DetectWorkstation = DetectWorkstation,
    .GetReferenceClock = ReferenceClock,
    .SetupMemorySize = SetupMemorySize,
    .GetMemorySize = GetMemorySize,
    .ReadControllerStates = ReadControllerStates,
    .ReadStrapRegister = Nexil_SetAReadStrapRegister,
    .GetSaveRestoreList = GetSaveRestoreList,
    .GetIdleCondition = Nexil_SetBGetIdleCondition,
    .WaitForGfxIdle = WaitForGfxIdle,
    .DetectHarvest = DetectHarvest,
    .PrepareBus = PrepareBus,
    .CheckSoftReset = CheckSoftReset,
    .GetFramebufferBase = Nexil_SetBGetFramebufferBase,
    .RunFinalSteps = RunFinalSteps,
};
