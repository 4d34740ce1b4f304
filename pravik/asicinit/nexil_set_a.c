/* Function set A: the installer, the closing step list and the entries of the graphics
 * engine's configuration (select, idle, tile modes, ECC reserve). */
#include "pravik/asicinit/nexil_set_a.h"

#include <stddef.h>

#include "pravik/asicinit/nexil_clear_state.h"
#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_generation.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_options.h"
#include "pravik/asicinit/nexil_pcie_steps.h"
#include "pravik/asicinit/nexil_regions.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_shared_gating.h"

/* Configures the graphics engine from the ASIC record and hooks that work into the context's
   function table. Nexil_InstallSetA fills the table, and the final-steps entry later runs the
   closing list: golden registers and tile modes, back ends, ECC, a halt and restart of the
   graphics controller around its gating setup, then the link and PLL steps. The steps share state
   through context->gfx: SetupEcc decides the reserve that EccStep tests, and the active-unit
   masks, harvest flags and address configuration have to be filled in before the list runs.
   Register 0x200B selects which engine and array later accesses reach, so code that narrows it has
   to widen it again to all. */
#define NEXIL_SELECT_ALL 0xE0000000u
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

enum {
    kSelect = 0x200B,
    kTimeout = 3000,
    kRegister1503 = 0x1503,
    kBit12 = 0x1000,
    kMemoryConfig = 0x9D8,
    kEccControl = 0x9C9,
    kTileModeBase = 0x2644,
    /* With the base above, tile modes occupy registers 0x2644 to 0x2663; a longer record list is
       cut here so that it can't write past them. */
    kTileModeLimit = 32,
    /* The kOption values index context->options, while the kCap values are bit numbers for
       Nexil_HasCap, so the two entries equal to 46 are unrelated. */
    kOptionEccMode = 46,
    kOptionDynamicThreshold = 48,
    kCapWorkstation = 46,
    kCapSecondEngine = 275,
    kCapMemoryRows = 284,
    kCapEcc = 288,
    kCapPowerGatingThreshold = 291
};

/* ---- the ASIC record ---- */

const NexilAsicRecord* Nexil_AsicRecord(const Nexil_Context* context)
{
    /* The record hangs off the row's data, and either link may be missing; the result is then
       NULL, which callers have to test before they use it. */
    const NexilAsicRow* row = context->chip.row;
    return row != NULL && row->data != NULL ? row->data->record : NULL;
}

/* Gives 0 without a record, so loops over engines do nothing. The clamp bounds the engine index
   that the loops use on gfx.activeUnits. */
uint32_t Nexil_EngineCount(const Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    const uint32_t count = record != NULL ? record->shaderEngines : 0;
    return count < NEXIL_MAX_ENGINES ? count : NEXIL_MAX_ENGINES;
}

uint32_t Nexil_ArrayCount(const Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    const uint32_t count = record != NULL ? record->arraysPerEngine : 0;
    return count < NEXIL_MAX_ARRAYS ? count : NEXIL_MAX_ARRAYS;
}

/* The index is not range-checked; callers here pass the kOption constants. */
static uint32_t Options(const Nexil_Context* context, uint32_t index)
{
    return context->options[index];
}

/* With this state flag set, the steps from HaltStep to RestartStep in the closing list return 0
   without touching a register. */
static int SkipsHardwareSteps(const Nexil_Context* context)
{
    return (context->state & NEXIL_STATE_FLAG_400) != 0;
}

/* ---- slots 2, 3, 14, 16, 18, 21, 24 ---- */

uint32_t Nexil_SetASelectShaderEngine(Nexil_Context* context, uint32_t engine, uint32_t array)
{
    /* Bit 30 is set in every selection. Engine 1 with array 0 gives 0x40010000, engine 1 with all
       arrays 0x60010000, and both unknown gives 0xE0000000, the same as NEXIL_SELECT_ALL. */
    uint32_t value = 0x40000000u;
    value |= engine == NEXIL_UNKNOWN ? 0x80000000u : (engine & 0xFFu) << 16;
    value |= array == NEXIL_UNKNOWN ? 0x20000000u : (array & 0xFFu) << 8;
    Nexil_WriteRegister(context, kSelect, value);
    return 0;
}

uint32_t Nexil_SetATileModeValue(Nexil_Context* context, uint32_t index)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    const NexilTileMode* mode = NULL;
    /* Tile modes are read only from records of version 4 or later; an older record or an index
       past the list answers 0. */
    if (record == NULL || record->version < 4 || index >= record->tileModes.count) {
        return 0;
    }
    mode = &record->tileModes.modes[index];
    if (mode->type == 1) {
        /* Type 1 modes take bits 11 to 13 from the row code found for this context instead of from
           the table; the other bits stay as listed. */
        return (mode->value & ~0x3800u) | (context->gfx.rowCode & 0x3800u);
    }
    return mode->value;
}

/* Answers 1 when idle and 0 when a wait fails, the opposite sense of Nexil_WaitForRegister, whose
   0 means success. Bit 31 of 0x2004 has to clear first, then bit 0 of 0x340D has to be set, and
   that of 0x360D too where the second engine exists. */
uint32_t Nexil_SetAWaitForGfxIdle(Nexil_Context* context)
{
    if (Nexil_WaitForRegister(context, 0x2004, 0x80000000u, 0, NEXIL_WAIT_EQUAL, kTimeout, 1) !=
            NEXIL_OK ||
        Nexil_WaitForRegister(context, 0x340D, 1, 1, NEXIL_WAIT_EQUAL, kTimeout, 5) != NEXIL_OK) {
        return 0;
    }
    if (Nexil_HasCap(context, kCapSecondEngine) &&
        Nexil_WaitForRegister(context, 0x360D, 1, 1, NEXIL_WAIT_EQUAL, kTimeout, 6) != NEXIL_OK) {
        return 0;
    }
    return 1;
}

/* Only describes the condition and waits for nothing: idle means that bits 8 to 12 of register
   0x394 are all zero. */
uint32_t Nexil_SetAGetIdleCondition(Nexil_Context* context, NexilIdleCondition* condition)
{
    (void)context;
    condition->reg = 0x394;
    condition->mask = 0x1F00;
    condition->value = 0;
    return 1;
}

static uint32_t SetupEcc(Nexil_Context* context)
{
    uint32_t config = 0;
    uint32_t mode = Options(context, kOptionEccMode);
    int compute = 0;
    /* Cleared before the early returns, so a context without ECC never keeps a reserve from an
       earlier call. */
    context->gfx.eccReserve = 0;
    if (!Nexil_HasCap(context, kCapEcc)) {
        return 0;
    }
    config = Nexil_ReadRegister(context, kMemoryConfig);
    /* ECC needs the workstation capability, a frame buffer larger than the aperture, and a value
       below 3 in bits 6 and 7 of the memory configuration. Dropping the capability here also makes
       EccStep return early later. */
    if (!Nexil_HasCap(context, kCapWorkstation) ||
        context->chip.frameBufferSize <= context->chip.memoryApertureLength ||
        (config & 0xC0u) > 0x80u) {
        Nexil_ClearCap(context, kCapEcc);
        return 0;
    }
    /* The host has no option write, so the default is never stored. */
    (void)Nexil_OptionValue(context, "ECCDefault", NEXIL_UNKNOWN);
    /* Mode 2 always reserves; higher modes follow bit 0 of the ECC control register, and modes 0
       and 1 leave the reserve at 0. */
    compute = mode == 2 || (mode > 2 && (Nexil_ReadRegister(context, kEccControl) & 1u) != 0);
    if (compute) {
        /* Fifteen sixteenths of the frame buffer, rounded down to 32 KiB. A size of 0x10010000
           gives 0x0F00F000, which rounds to 0x0F008000. The line below keeps the low 40 bits. */
        const uint64_t reserve = (context->chip.frameBufferSize * 15u / 16u) & ~0x7FFFull;
        context->gfx.eccReserve = reserve & 0xFFFFFFFFFFull;
    }
    return 0;
}

/* The table's entry for halting. Unlike HaltStep it does not look at the skip flag, and it clears
   two further controls before the shared halt sequence. */
static uint32_t HaltGfxController(Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    Nexil_WriteRegister(context, 0x3054, 0);
    if (record != NULL && (record->clockGatingSupport & 0x4u) != 0) {
        (void)Nexil_ModifyRegister(context, 0x218D, 1, 0);
    }
    Nexil_HaltGfxControllerSteps(context);
    return 0;
}

/* ---- the closing list ---- */

static uint32_t GoldenStep(Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    /* Older records have no tile modes to use, so the count stays 0 and only the golden registers
       are written. */
    uint32_t count = record != NULL && record->version >= 4 ? record->tileModes.count : 0;
    Nexil_ApplyGoldenRegisters(context);
    count = count < kTileModeLimit ? count : kTileModeLimit;
    for (uint32_t i = 0; i < count; ++i) {
        /* Written after the golden registers, so a tile mode wins where both name the same
           register. The value comes through the function table, so a replaced entry takes effect
           here. */
        Nexil_WriteRegister(context, kTileModeBase + i,
                            context->functions.GetTileModeValue(context, i));
    }
    return 0;
}

/* Row code from the channel count: 1 for 1 or 2, 2 for 4 to 7, 3 for 8 to 14; 0 for others. */
static uint32_t RowCode(uint32_t channels)
{
    if (channels == 1 || channels == 2) {
        return 1;
    }
    if (channels >= 4 && channels <= 7) {
        return 2;
    }
    if (channels >= 8 && channels <= 14) {
        return 3;
    }
    return 0;
}

/* Rebuilds bits 5 to 14 of register 0x325 and keeps the rest. Answers 1 before any write when the
   channel count has no row code. */
static uint32_t SetupMemoryRows(Nexil_Context* context)
{
    const uint32_t value = Nexil_ReadRegister(context, 0x325);
    const uint32_t config = Nexil_ReadRegister(context, kMemoryConfig);
    const uint32_t code =
        RowCode(Nexil_ChannelCount((Nexil_ReadRegister(context, 0x801) >> 12) & 0xFu));
    uint32_t rows = value & ~0x7FE0u;
    if (code == 0) {
        return 1;
    }
    /* Worked example: row code 2 gives 0x40, bit 4 of register 0x300 set gives 0x800, and a
       configuration of 0x42 gives 0x300 from its low bits (2 + 1) and 0x1000 from bits 6 and 7,
       together 0x1B40. */
    rows |= code << 5;
    rows |= ((Nexil_ReadRegister(context, 0x300) >> 4) & 1u) << 11;
    rows |= (((config & 3u) + 1u) & 7u) << 8;
    rows |= ((config >> 6) & 3u) << 12;
    Nexil_WriteRegister(context, 0x325, rows);
    return 0;
}

/* The harvested back ends, two bits per (engine, array): 0 fails. */
static uint32_t ApplyBackEndCodes(Nexil_Context* context)
{
    uint32_t bitmap = context->gfx.backEndBitmap;
    const uint32_t arrays = Nexil_ArrayCount(context);
    for (uint32_t e = 0; e < Nexil_EngineCount(context); ++e) {
        uint32_t raster = 0;
        (void)context->functions.SelectShaderEngine(context, e, NEXIL_UNKNOWN);
        raster = Nexil_ReadRegister(context, 0xA0D4);
        /* The bitmap is shifted across both loops, so each engine continues where the previous one
           stopped. With two arrays, 0xE9 gives engine 0 the codes 1 and 2 and engine 1 the codes 2
           and 3. */
        for (uint32_t a = 0; a < arrays; ++a, bitmap >>= 2) {
            const uint32_t code = bitmap & 3u;
            const uint32_t field = 3u << (2 * a);
            if (code == 0) {
                /* The selection must return to all engines on the failing path too, or later
                   writes would reach only this engine. Engines already handled keep their new
                   values. */
                Nexil_WriteRegister(context, kSelect, NEXIL_SELECT_ALL);
                return 1;
            }
            /* Code 1 clears the array's two-bit field, code 2 sets both of its bits, and code 3
               leaves the field as the hardware reported it. */
            if (code == 1) {
                raster &= ~field;
            } else if (code == 2) {
                raster |= field;
            }
        }
        Nexil_WriteRegister(context, 0xA0D4, raster);
        /* Overwritten on each round, so the context ends up with the last engine's value. */
        context->rasterConfig[0] = raster;
    }
    Nexil_WriteRegister(context, kSelect, NEXIL_SELECT_ALL);
    return 0;
}

/* Pairs a pattern of disabled units with the value that register 0x2B03 takes for it. */
typedef struct BackEndMap {
    uint32_t disabled;
    uint32_t value;
} BackEndMap;

/* Each pattern has one disabled unit in every group of three bits, four in total: 0x249 is bits 0,
   3, 6 and 9. The search compares a 16-bit pattern, so the all-ones end mark can't match one. */
static const BackEndMap kBackEndMap[] = {
    {0x249, 0x54BA2187}, {0x451, 0x53B92187}, {0x861, 0x43A92187}, {0x28A, 0x54BA2086},
    {0x492, 0x53B92086}, {0x8A2, 0x43A92086}, {0x30C, 0x54BA1076}, {0x514, 0x53B91076},
    {0x924, 0x43A91076}, {0xFFFFFFFFu, 0},
};

/* Each round clears the lowest set bit, so the loop runs once per set bit: four rounds for 0x249,
   none for 0. */
uint32_t Nexil_CountBits(uint32_t value)
{
    uint32_t count = 0;
    for (; value != 0; value &= value - 1) {
        ++count;
    }
    return count;
}

/* 0 when the harvest wait fails and the step ends. */
static int ApplyBackEndHarvest(Nexil_Context* context)
{
    /* The upper half of 0x2452 counts only when its bit 0 is set, while that of 0x2453 always
       counts. The shift leaves one bit per disabled unit. */
    const uint32_t first = Nexil_ReadRegister(context, 0x2452);
    const uint32_t disabled =
        (((first & 1u) != 0 ? first & 0xFFFF0000u : 0) | Nexil_ReadRegister(context, 0x2453)) >> 16;
    const uint32_t units = Nexil_ArrayCount(context) * Nexil_EngineCount(context) * 3u;
    uint32_t original = 0;
    /* The never-skipped flag matters because a skipped wait answers success at once, and the
       registers below are to be changed only after bit 0 of 0x2B01 has really cleared. */
    if (Nexil_WaitForRegister(context, 0x2B01, 1, 0, NEXIL_WAIT_EQUAL | NEXIL_WAIT_NEVER_SKIPPED,
                              kTimeout, 0) != NEXIL_OK) {
        return 0;
    }
    original = Nexil_ReadRegister(context, 0x2B05);
    /* The low four bits hold the number of remaining units minus one: two engines of two arrays
       make 12 units, and with pattern 0x249 disabled the field becomes 12 - 4 - 1 = 7. */
    Nexil_WriteRegister(context, 0x2B05,
                        (original & ~0xFu) | ((units - Nexil_CountBits(disabled) - 1u) & 0xFu));
    for (size_t i = 0; kBackEndMap[i].disabled != 0xFFFFFFFFu; ++i) {
        if (kBackEndMap[i].disabled == disabled) {
            Nexil_WriteRegister(context, 0x2B03, kBackEndMap[i].value);
            Nexil_WriteRegister(context, 0x2B04, 0);
            return 1;
        }
    }
    /* A pattern outside the table has no mapping, so the unit count written above is taken back. */
    Nexil_WriteRegister(context, 0x2B05, original);
    return 1;
}

/* Clears, for each engine and array, the register bit that matches the lowest active unit. It
   leaves the last pair selected, so the caller has to restore the selection, as BackEndStep does. */
void Nexil_TrimActiveUnits(Nexil_Context* context, uint32_t reg)
{
    for (uint32_t e = 0; e < Nexil_EngineCount(context); ++e) {
        for (uint32_t a = 0; a < Nexil_ArrayCount(context); ++a) {
            const uint32_t mask = context->gfx.activeUnits[e][a] & 0xFFFFu;
            uint32_t value = 0;
            (void)context->functions.SelectShaderEngine(context, e, a);
            value = Nexil_ReadRegister(context, reg);
            if (mask != 0) {
                /* A mask ANDed with its negation keeps only its lowest set bit: 0xC yields 0x4, so
                   bit 2 is cleared. An empty mask writes nothing. */
                Nexil_WriteRegister(context, reg, value & ~(mask & (0u - mask)));
            }
        }
    }
}

static uint32_t BackEndStep(Nexil_Context* context)
{
    static const uint32_t kAddressCopies[] = {0x300, 0x3BD4, 0x3BD5, 0x3BD3, 0x8252, 0x8253};
    const uint32_t address = context->gfx.addressConfig;
    /* The address configuration is changed only once the engine is idle; a failed wait ends the
       step before any write. */
    if (!Nexil_SetAWaitForGfxIdle(context)) {
        return 1;
    }
    /* This register takes the whole address configuration; the copies below take only bits 28 and
       29 and keep their other bits. */
    Nexil_WriteRegister(context, 0x263E, address);
    for (size_t i = 0; i < COUNT_OF(kAddressCopies); ++i) {
        (void)Nexil_ModifyRegister(context, kAddressCopies[i], 0x30000000u, address & 0x30000000u);
    }
    context->gfx.addressConfigCopy = address;
    /* Records the value in force after the golden registers; ApplyBackEndCodes replaces it when it
       patches the register. */
    context->rasterConfig[0] = Nexil_ReadRegister(context, 0xA0D4);
    if (Nexil_HasCap(context, kCapMemoryRows) && SetupMemoryRows(context) != 0) {
        return 1;
    }
    if ((context->gfx.harvestFlags & 0x8u) != 0 && ApplyBackEndCodes(context) != 0) {
        return 1;
    }
    if ((context->gfx.harvestFlags & 0x20u) != 0 && !ApplyBackEndHarvest(context)) {
        return 0;
    }
    Nexil_TrimActiveUnits(context, 0x243A);
    /* Nexil_TrimActiveUnits leaves one engine and array selected, so writes are widened to all
       again. */
    Nexil_WriteRegister(context, kSelect, NEXIL_SELECT_ALL);
    if ((context->featureDisable & 0x200u) != 0) { /* "DisableSelectiveReset" */
        (void)Nexil_ModifyRegister(context, 0x43, 1, 0);
    }
    return 0;
}

static void FillFramebuffer(Nexil_Context* context)
{
    uint64_t address = 0;
    uint64_t remaining = context->functions.GetMemorySize(context);
    int first = 1;
    (void)Nexil_FramebufferBaseAddress(context, &address);
    Nexil_WriteRegister(context, 0x2140, 0);
    /* An all-ones size is not a usable length and fills nothing. Otherwise the range goes out in
       chunks of at most 0x180000 bytes, so 0x200000 takes one full chunk and one of 0x80000, and
       the remainder reaches exactly 0. */
    while (remaining != 0 && remaining != NEXIL_ALL_ONES64) {
        const uint32_t chunk = remaining < 0x180000u ? (uint32_t)remaining : 0x180000u;
        Nexil_WriteRegister(context, 0x2180, first ? 0x8500u : 0);
        Nexil_WriteRegister(context, 0x2181, first ? 0 : (uint32_t)(address >> 32));
        Nexil_WriteRegister(context, 0x2182, (uint32_t)address);
        Nexil_WriteRegister(context, 0x2183, (uint32_t)(address >> 32));
        Nexil_WriteRegister(context, 0x2184, first ? chunk | 0x14000000u : chunk);
        address += chunk;
        remaining -= chunk;
        first = 0;
        (void)Nexil_WaitForRegister(context, 0x21A0, 0x80000000u, 0, NEXIL_WAIT_EQUAL, kTimeout, 1);
    }
}

static void ApplyEccMode2(Nexil_Context* context)
{
    static const NexilRegisterChange kChanges[] = {
        {0x9D6, 1u << 19, 1u << 23},       {0x9F1, 1u << 17, 0},
        {0x9D5, 1u << 17, 0x1E1C000},      {0x9C3, 0xB, 0x4},
        {0xA25, 0xF0000000u, 0x10000000u}, {0x1B33, 0xFFFFFFFFu, 0x7FFF},
    };
    /* Applied after the memory configuration change. An all-ones clear mask replaces the whole
       register; 0x9C9 is the ECC control, whose bit 0 is set here and cleared by EccStep in mode
       0. */
    static const NexilRegisterChange kAfter[] = {
        {0x9DF, 0, 0x3},
        {0x9D9, 0x38, 0x4},
        {0x9E9, 0, 0x1000003},
        {0x9C9, 0xFFFFFFFFu, 0x1009},
        {0x9F6, 0xFFFFFFFFu, 0xFFF000},
        {0x9F7, 0xFFFFFFFFu, 0x103FFFF},
        {0x9C6, 0xFFFFFFFFu, 0x302},
    };
    uint32_t config = 0;
    Nexil_ModifyRegisters(context, kChanges, COUNT_OF(kChanges));
    config = Nexil_ReadRegister(context, kMemoryConfig);
    /* Only the value 2 in bits 6 and 7 is converted: it becomes 1 while the field in bits 3 to 5
       goes up by one. A low byte of 0x90 becomes 0x58. */
    if ((config & 0xC0u) == 0x80u) {
        Nexil_WriteRegister(context, kMemoryConfig,
                            (config & 0xFFFFFF47u) | ((config & 0x38u) + 8u) | 0x40u);
        (void)Nexil_ModifyRegister(context, 0x9D0, 0, 1u << 20);
    }
    Nexil_ModifyRegisters(context, kAfter, COUNT_OF(kAfter));
}

static uint32_t EccStep(Nexil_Context* context)
{
    const uint32_t mode = Options(context, kOptionEccMode);
    if (!Nexil_HasCap(context, kCapEcc)) {
        return 0;
    }
    /* The reserve is nonzero only if SetupEcc has run and chosen one. The fill comes before the
       mode is applied. */
    if (Nexil_HasCap(context, NEXIL_CAP_SET_A) && context->gfx.eccReserve != 0) {
        FillFramebuffer(context);
    }
    /* Modes other than 0 and 2 leave the ECC control registers as they are. */
    if (mode == 0) {
        (void)Nexil_ModifyRegister(context, kEccControl, 1, 0);
    } else if (mode == 2) {
        ApplyEccMode2(context);
    }
    return 0;
}

/* Takes a void pointer so that it can be handed to Nexil_DeferredCall; the argument has to be the
   context. */
void Nexil_ClearBits306A(void* context)
{
    (void)Nexil_ModifyRegister(context, 0x306A, 0x180000u, 0);
}

void Nexil_SetBits306A(void* context)
{
    (void)Nexil_ModifyRegister(context, 0x306A, 0, 0x180000u);
}

/* Clears the run bit of 0x30C0, has bits 19 and 20 of 0x306A cleared through the deferred call,
   then waits for 0x3119 and 0x311A to read zero. The wait results are dropped, so a timeout does
   not stop the caller. RestartStep sets the same bits again. */
void Nexil_HaltGfxControllerSteps(Nexil_Context* context)
{
    (void)Nexil_ModifyRegister(context, 0x30C0, 1, 0);
    (void)Nexil_DeferredCall(context, 1, Nexil_ClearBits306A, context);
    (void)Nexil_WaitForRegister(context, 0x3119, 0xFFFFFFFFu, 0, NEXIL_WAIT_EQUAL, kTimeout, 1);
    (void)Nexil_WaitForRegister(context, 0x311A, 0xFFFFFFFFu, 0, NEXIL_WAIT_EQUAL, kTimeout, 1);
}

static uint32_t HaltStep(Nexil_Context* context)
{
    if (!SkipsHardwareSteps(context)) {
        Nexil_HaltGfxControllerSteps(context);
    }
    return 0;
}

/* Sets bit 2 of 0x2008 and clears it again. The first delay holds the bit set, and the second lets
   time pass before the next step touches the engine. */
uint32_t Nexil_PulseGfxReset(Nexil_Context* context)
{
    (void)Nexil_ModifyRegister(context, 0x2008, 0, 0x4);
    Nexil_Delay(context, 50);
    (void)Nexil_ModifyRegister(context, 0x2008, 0x4, 0);
    Nexil_Delay(context, 50);
    return 0;
}

static uint32_t ResetPulseStep(Nexil_Context* context)
{
    return SkipsHardwareSteps(context) ? 0 : Nexil_PulseGfxReset(context);
}

static uint32_t GatingInitStep(Nexil_Context* context)
{
    if (SkipsHardwareSteps(context)) {
        return 0;
    }
    return Nexil_InitPowerGating(context, Nexil_PlaceRegisterState(context, NULL));
}

static uint32_t ThresholdStep(Nexil_Context* context)
{
    const uint32_t threshold = Options(context, kOptionDynamicThreshold);
    if (SkipsHardwareSteps(context) || !Nexil_HasCap(context, kCapPowerGatingThreshold)) {
        return 0;
    }
    Nexil_WriteRegister(context, 0x30C6, 0);
    Nexil_WriteRegister(context, 0x3107, 0xFFFFFFFFu);
    /* A threshold of 0 keeps the value already in the register. Otherwise its low byte goes to
       bits 8 to 15, so 0x14 becomes 0x1400. */
    if (threshold != 0) {
        (void)Nexil_ModifyRegister(context, 0x3109, 0xFF00u, (threshold & 0xFFu) << 8);
    }
    return 0;
}

static uint32_t GatingStartStep(Nexil_Context* context)
{
    if (SkipsHardwareSteps(context)) {
        return 0;
    }
    Nexil_InitGfxClockGating(context);
    Nexil_SetBlockClockGating(context, 0);
    Nexil_SetQvxClockGatingMode(context);
    return 0;
}

static uint32_t SaveListStep(Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    if (SkipsHardwareSteps(context)) {
        return 0;
    }
    Nexil_WriteRegister(context, 0x30CB, 0);
    /* All values go to the same register 0x30CC in list order, after 0x30CB was set to 0, so
       neither the order nor the leading write may change. Without a record nothing is sent. */
    for (uint32_t i = 0; record != NULL && i < record->saveList.count; ++i) {
        Nexil_WriteRegister(context, 0x30CC, record->saveList.values[i]);
    }
    if (Nexil_HasCap(context, kCapPowerGatingThreshold)) {
        (void)Nexil_ModifyRegister(context, 0x30C3, 0, 1);
    }
    return 0;
}

/* Counterpart of HaltStep: sets the bits that the halt cleared, with 0x306A again through a
   deferred call. */
static uint32_t RestartStep(Nexil_Context* context)
{
    if (SkipsHardwareSteps(context)) {
        return 0;
    }
    (void)Nexil_ModifyRegister(context, 0x30C0, 0, 1);
    (void)Nexil_DeferredCall(context, 1, Nexil_SetBits306A, context);
    return 0;
}

uint32_t Nexil_WriteB02B03Step(Nexil_Context* context)
{
    Nexil_WriteRegister(context, 0xB02, 0x82);
    Nexil_WriteRegister(context, 0xB03, 0xFFFFFFFFu);
    return 0;
}

/* ---- PCI Express ---- */

static uint32_t ReadLink(Nexil_Context* context, int side, uint32_t reg)
{
    return side == 0 ? Nexil_ReadIndexedRegister2(context, reg)
                     : Nexil_ReadIndexedRegister4(context, reg);
}

static void WriteLink(Nexil_Context* context, int side, uint32_t reg, uint32_t value)
{
    if (side == 0) {
        Nexil_WriteIndexedRegister2(context, reg, value);
    } else {
        Nexil_WriteIndexedRegister4(context, reg, value);
    }
}

static void EnableClockRequests(Nexil_Context* context)
{
    static const NexilRegisterChange kChanges[] = {
        {0x19B, 0xFEFE, 0x101}, {0x19C, 0xFEFE, 0x101}, {0x198, 0x4, 0},
        {0x199, 0x8, 0},        {0x197, 0xFB00, 0x400}, {0x186, 0xC000000, 0},
    };
    /* The update form writes only registers whose value changes, so a repeated call causes no
       further writes. */
    Nexil_UpdateRegisters(context, kChanges, COUNT_OF(kChanges));
}

/* Port registers behind pair 14, root registers behind pair 12, links behind pairs 2 and 4. */
static const NexilPcieLayout kPcieLayout = {
    0, Nexil_ReadIndexedRegister12, Nexil_WriteIndexedRegister12, ReadLink, WriteLink,
    4, EnableClockRequests};

static uint32_t LinkSpeedStep(Nexil_Context* context)
{
    return Nexil_PcieLinkSpeedStep(context, &kPcieLayout);
}

static uint32_t PortSettingsStep(Nexil_Context* context)
{
    return Nexil_PciePortSettingsStep(context, &kPcieLayout);
}

/* The order matters: the golden registers come before the steps that read back and patch
   registers, and the gating, threshold and save-list steps sit between HaltStep and RestartStep so
   that they run while the controller is halted. */
static const NexilStep kClosingSteps[] = {
    {0xFFFF, 0, GoldenStep},
    {0xFFFF, 0, BackEndStep},
    {0xFFFF, 0, EccStep},
    {0xFFFF, 0, HaltStep},
    {0xFFFF, 0, ResetPulseStep},
    {0xFFFF, 0, GatingInitStep},
    {0xFFFF, 0, ThresholdStep},
    {0xFFFF, 0, GatingStartStep},
    {0xFFFF, 0, SaveListStep},
    {0xFFFF, 0, RestartStep},
    {0xFFFF, 0, Nexil_WriteB02B03Step},
    {0xFFFF, 0, LinkSpeedStep},
    {0xFFFF, 0, PortSettingsStep},
    {0xFFFF, 0, Nexil_SetFunctionBit8Step},
    {0xFFFF, 0, Nexil_UpllStartupStep},
    {0xFFFF, 0, Nexil_QvnPllStartupStep},
};

static uint32_t RunFinalSteps(Nexil_Context* context)
{
    const uint32_t result = Nexil_RunStepList(context, kClosingSteps, COUNT_OF(kClosingSteps));
    /* Done whatever the list answered: bit 12 of 0x1503 returns to its state in gfx.saved1503,
       which must have been captured beforehand, while the other bits keep what the steps left. The
       list's result is still the one returned. */
    const uint32_t now = Nexil_ReadRegister(context, kRegister1503);
    Nexil_WriteRegister(context, kRegister1503,
                        (now & ~kBit12) | (context->gfx.saved1503 & kBit12));
    return result;
}

/* Does nothing when the row, its data or the list is missing. The list has to end with register
   0xFFFFFFFF, since no count is passed. */
void Nexil_ApplyGoldenRegisters(Nexil_Context* context)
{
    const NexilAsicRow* row = context->chip.row;
    if (row != NULL && row->data != NULL && row->data->goldenRegisters != NULL) {
        Nexil_WriteRegisterList(context, row->data->goldenRegisters);
    }
}

/* ---- the installer ---- */

void Nexil_InstallSetA(Nexil_Context* context)
{
    /* The table lives inside the context, so these are per-context entries. Assignments below
       replace the same slots set by the two calls before them, and the two calls at the end can
       replace these in turn, so the order decides which entry wins. */
    NexilAsicFunctionTable* table = &context->functions;
    Nexil_InstallSetAEntries(context);
    Nexil_InstallSetAReset(context);
    table->RunFinalSteps = RunFinalSteps;
    table->HaltGfxController = HaltGfxController;
    table->SetupEcc = SetupEcc;
    table->GetTileModeValue = Nexil_SetATileModeValue;
    table->SelectShaderEngine = Nexil_SetASelectShaderEngine;
    table->WaitForGfxIdle = Nexil_SetAWaitForGfxIdle;
    table->GetIdleCondition = Nexil_SetAGetIdleCondition;
    Nexil_InstallSetAVideo(context);
    Nexil_InstallSharedGating(table);
}
