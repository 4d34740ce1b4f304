/* The default video clocks, the spread-spectrum lookup, the video-PLL divider search and set
 * A's clock- and power-gating entries and sequences. */
#include "pravik/asicinit/nexil_shared_gating.h"

#include <stddef.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_gating.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_memory_map.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_a.h"

/* Computes clock and divider values from per-context options, then programs gating through
   register writes. Gating decisions rest on two words: what the ASIC record supports, and that
   word masked by the effective setting. Support decides whether a block is touched, the enabled
   bit and the mode decide the direction, and small helpers then run the register order for it. The
   init functions apply the enabled word directly, while the later requests arrive with a block
   number and mode through the function table filled at the end. Results of register waits are
   mostly discarded, so a sequence carries on after a timeout. */
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

/* The kOption values index context->options, where NEXIL_UNKNOWN marks an option that was not
   given. Of the modes, only 2 and 3 have names here; 0 and 1 appear as literals, and their effect
   differs between the sequences. */
enum {
    kTimeout = 3000,
    kOptionVclk = 5,
    kOptionDclk = 6,
    kOptionDrmDmaOverride = 44,
    kOptionGfxThreshold = 47,
    kOptionEvclk = 51,
    kOptionEcclk = 52,
    kOptionAclk = 53,
    kOptionSamclk = 54,
    kCapNoClearState = 272,
    kMode2Disables = 2,
    kModeEnables = 3
};

/* ---- default clocks ---- */

static uint32_t OptionOr(const Nexil_Context* context, uint32_t index, uint32_t fallback)
{
    /* Only NEXIL_UNKNOWN selects the fallback, so an option explicitly set to 0 is passed on as 0. */
    return context->options[index] != NEXIL_UNKNOWN ? context->options[index] : fallback;
}

static void DefaultPair(Nexil_Context* context, uint32_t firstOption, uint32_t secondOption,
                        uint32_t* first, uint32_t* second)
{
    /* The generation picks the fallback for both clocks, but each option overrides its own clock
       alone. With only the first option set to 60000 on such a generation, the pair is 60000 and
       40000. */
    const int generation = Nexil_HasGenerationABC(context);
    *first = OptionOr(context, firstOption, generation ? 53300u : 10000u);
    *second = OptionOr(context, secondOption, generation ? 40000u : 10000u);
}

void Nexil_GetDefaultVideoClocks(Nexil_Context* context, uint32_t* vclk, uint32_t* dclk)
{
    DefaultPair(context, kOptionVclk, kOptionDclk, vclk, dclk);
}

void Nexil_GetDefaultEncoderClocks(Nexil_Context* context, uint32_t* evclk, uint32_t* ecclk)
{
    DefaultPair(context, kOptionEvclk, kOptionEcclk, evclk, ecclk);
}

uint32_t Nexil_GetDefaultSamuClock(Nexil_Context* context)
{
    return OptionOr(context, kOptionSamclk, 10000);
}

void Nexil_GetDefaultAcpClock(Nexil_Context* context, uint32_t* clock)
{
    *clock = OptionOr(context, kOptionAclk, 10000);
}

static uint32_t ReferenceClock(const Nexil_Context* context)
{
    /* Zero in the chip record is replaced before it can reach the divisions by this value in the
       divider limit and the PLL search. */
    return context->chip.referenceClock != 0 ? context->chip.referenceClock : 10000u;
}

uint32_t Nexil_GetReferenceDividerLimit(const Nexil_Context* context)
{
    /* Truncating division: the fallback reference of 10000 gives 15, and a reference above 150000
       gives 0. */
    return 150000u / ReferenceClock(context);
}

/* Returns 0 on success and 1 when no spread can be computed. A caller must check this before using
   the outputs, since the early failure writes neither of them and the later one writes only a zero
   step. */
uint32_t Nexil_GetSpreadSpectrum(Nexil_Context* context, uint32_t entry, uint32_t* step,
                                 uint32_t* amount, uint32_t feedback)
{
    uint32_t rate = 0;
    uint32_t percentage = 0;
    if (Nexil_QueryBiosTable26Entry(context, entry, &rate, &percentage) != NEXIL_OK || rate == 0 ||
        percentage == 0) {
        return 1;
    }
    *step = ReferenceClock(context) * 5u / rate;
    /* A rate above five times the reference truncates the step to 0, which would then be the
       divisor below. With a reference of 10000, a rate of 3000 gives 50000 / 3000 = 16, while
       60000 gives 0. */
    if (*step == 0) {
        return 1;
    }
    *amount = (uint32_t)(((uint64_t)(percentage / 2) * feedback * 8u / *step) / 10000u);
    return 0;
}

/* The divider for a clock at the VCO: 0 when the VCO is below the clock or the divider would
 * be 128 or more. */
static uint32_t Divider(uint32_t vco, uint32_t clock)
{
    /* Rounds the divider up so that the resulting clock does not exceed the request, then moves
       odd values above 5 to the next even one. For a VCO of 250000 and a clock of 40000, the
       quotient 6 would give 41666, so it becomes 7 and then 8, for 31250. */
    uint32_t divider = 0;
    /* The zero test also protects the division below, and the comparison makes the quotient at
       least 1, so dividing by it is valid too. */
    if (clock == 0 || vco < clock) {
        return 0;
    }
    divider = vco / clock;
    if (vco / divider > clock) {
        ++divider;
    }
    if (divider > 5 && (divider & 1u) != 0) {
        ++divider;
    }
    return divider < 128 ? divider : 0;
}

/* Orders the operands first because an unsigned subtraction the wrong way round would wrap to a
   huge score. */
static uint32_t Distance(uint32_t a, uint32_t b)
{
    return a > b ? a - b : b - a;
}

/* Tries VCO values in steps of 100 and keeps the one whose two output clocks lie closest in total
   to the requests. The record is written only when a candidate is accepted. If the first candidate
   already fails, it keeps the caller's contents and its vco is returned as it came in, so the
   caller must fill the record beforehand. */
uint32_t Nexil_FindUpllDividers(const Nexil_Context* context, NexilDividers* record, uint32_t vclk,
                                uint32_t dclk, int highRange)
{
    const uint32_t reference = ReferenceClock(context);
    const uint32_t maximum = highRange ? 500000u : 250000u;
    uint32_t best = NEXIL_UNKNOWN;
    for (uint32_t vco = 125000; vco <= maximum; vco += 100) {
        const uint32_t quotient = vco / reference;
        uint32_t first = 0;
        uint32_t second = 0;
        uint32_t score = 0;
        /* The shifted limit is 4095, the largest quotient that still fits in 26 bits once it is
           moved up by 14. Anything larger ends the whole search with NEXIL_UNKNOWN, whatever has
           been recorded so far. */
        if (quotient > (0x3FFFFFFu >> 14)) {
            return NEXIL_UNKNOWN;
        }
        first = Divider(vco, vclk);
        /* Zero from either divider ends up in second, so the single test below covers both clocks.
           It ends the search rather than skipping the candidate, and an earlier best result
           stands. */
        second = first != 0 ? Divider(vco, dclk) : 0;
        if (second == 0) {
            break;
        }
        /* At VCO 125000 with requests of 53300 and 40000, the dividers are 3 and 4. The outputs
           41666 and 31250 miss by 11634 and 8750, for a score of 20384. */
        score = Distance(vclk, vco / first) + Distance(dclk, vco / second);
        /* The strict comparison keeps the lowest VCO among equal scores. An exact match scores 0
           and cannot be beaten, hence the early exit below. */
        if (best == NEXIL_UNKNOWN || score < best) {
            record->vco = vco;
            record->feedback = quotient << 14;
            record->first = first;
            record->second = second;
            best = score;
            if (score == 0) {
                break;
            }
        }
    }
    if (best != NEXIL_UNKNOWN) {
        /* Reports the range of the chosen VCO, not the range that was searched: a high-range
           search that settles on 200000 records 0. */
        record->highRange = record->vco > 250000 ? 1u : 0u;
    }
    return record->vco;
}

/* ---- support and enabled words ---- */

uint32_t Nexil_ClockGatingSupport(const Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    /* Without an ASIC record nothing counts as supported, so the sequences that test support leave
       their blocks alone. */
    return record != NULL ? record->clockGatingSupport : 0;
}

uint32_t Nexil_ClockGatingEnabled(const Nexil_Context* context)
{
    /* Masking with support means that an enabled bit implies its support bit. The reverse does not
       hold, and a supported block with a clear enabled bit is one to switch off. */
    return Nexil_ClockGatingSupport(context) & Nexil_GetEffectiveClockGating(context);
}

uint32_t Nexil_PowerGatingSupport(const Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    return record != NULL ? record->powerGatingSupport : 0;
}

uint32_t Nexil_PowerGatingEnabled(const Nexil_Context* context)
{
    return Nexil_PowerGatingSupport(context) & Nexil_GetEffectivePowerGating(context);
}

/* A block's sequence enables in mode 3 (and mode 0 where the sequence says so) when the
 * block is enabled, disables in mode 2 or when it is not; other modes leave it. */
static int Enables(uint32_t enabled, uint32_t bit, uint32_t mode, int modeZeroEnables)
{
    /* Trace for an enabled block: mode 3 gives 1, mode 0 gives the value of modeZeroEnables, and
       modes 1 and 2 give 0. A result of 0 does not by itself mean "disable"; callers that must
       tell "leave alone" apart ask Disables as well. */
    return (enabled & bit) != 0 && (mode == kModeEnables || (modeZeroEnables && mode == 0));
}

static int Disables(uint32_t enabled, uint32_t bit, uint32_t mode)
{
    return (enabled & bit) == 0 || mode == kMode2Disables;
}

/* ---- gfx clock gating ---- */

static uint32_t HaltRlc(Nexil_Context* context)
{
    /* Clears bit 0 and waits for 0x3119 and 0x311A to read zero, so that the serdes writes which
       follow start from an idle state. If the bit was already clear, neither the write nor the
       waits happen. The untouched original value is returned and must be handed to RestoreRlc. */
    const uint32_t value = Nexil_ReadRegister(context, 0x30C0);
    if ((value & 1u) != 0) {
        Nexil_WriteRegister(context, 0x30C0, value & ~1u);
        (void)Nexil_WaitForRegister(context, 0x3119, 0xFFFFFFFFu, 0, NEXIL_WAIT_EQUAL, kTimeout, 1);
        (void)Nexil_WaitForRegister(context, 0x311A, 0xFFFFFFFFu, 0, NEXIL_WAIT_EQUAL, kTimeout, 1);
    }
    return value;
}

static void RestoreRlc(Nexil_Context* context, uint32_t saved)
{
    /* When HaltRlc found bit 0 already clear, the register normally still matches and no write is
       made. */
    if (Nexil_ReadRegister(context, 0x30C0) != saved) {
        Nexil_WriteRegister(context, 0x30C0, saved);
    }
}

static void WriteRlcSerdes(Nexil_Context* context, uint32_t control)
{
    /* Both selection registers are filled before the control word goes out. GfxCoarseGrain relies
       on them keeping these values when it later writes 0x3117 alone. */
    Nexil_WriteRegister(context, 0x3115, 0xFFFFFFFFu);
    Nexil_WriteRegister(context, 0x3116, 0xFFFFFFFFu);
    Nexil_WriteRegister(context, 0x3117, control);
}

static void GfxMediumGrain(Nexil_Context* context, int enable)
{
    uint32_t saved = 0;
    /* The two directions visit the registers in opposite order: 0x2454, 0x3079, 0x3100 to enable,
       and 0x3100, 0x3079, 0x2454 to disable. The masks are not mirror images either: enabling
       clears six bits of 0x3100, disabling sets just the low two. */
    if (enable) {
        if (Nexil_ReadRegister(context, 0x2454) != 0x96940200u) {
            Nexil_WriteRegister(context, 0x2454, 0x96940200u);
        }
        (void)Nexil_UpdateRegister(context, 0x3079, 0, 1);
        (void)Nexil_UpdateRegister(context, 0x3100, 0x3F, 0);
    } else {
        (void)Nexil_UpdateRegister(context, 0x3100, 0, 0x3);
        (void)Nexil_UpdateRegister(context, 0x3079, 1, 0);
        (void)Nexil_UpdateRegister(context, 0x2454, 0, 0x600000);
    }
    /* The serdes command is sent with bit 0 of 0x30C0 clear, and the saved value goes back
       afterwards. Halt, write and restore belong together; leaving out the restore would keep the
       bit off. */
    saved = HaltRlc(context);
    WriteRlcSerdes(context, enable ? 0xD000FFu : 0xE000FFu);
    RestoreRlc(context, saved);
}

static void GfxCoarseGrain(Nexil_Context* context, int enable)
{
    /* Read once on entry and used by both branches at their end, where bits 0 and 1 are set or
       cleared only if that changes the value. */
    const uint32_t value = Nexil_ReadRegister(context, 0x3101);
    if (enable) {
        uint32_t saved = 0;
        (void)Nexil_UpdateRegister(context, 0x306A, 0, 0x180000);
        Nexil_WriteRegister(context, 0x311E, 0x80);
        saved = HaltRlc(context);
        /* The second pair of waits lets this command drain before the saved value is restored. The
           follow-up command 0x7000FF is written after the restore, and the two low bits of 0x3101
           are set last of all. */
        WriteRlcSerdes(context, 0xB000FFu);
        (void)Nexil_WaitForRegister(context, 0x3119, 0xFFFFFFFFu, 0, NEXIL_WAIT_EQUAL, kTimeout, 1);
        (void)Nexil_WaitForRegister(context, 0x311A, 0xFFFFFFFFu, 0, NEXIL_WAIT_EQUAL, kTimeout, 1);
        RestoreRlc(context, saved);
        Nexil_WriteRegister(context, 0x3117, 0x7000FFu);
        if ((value | 3u) != value) {
            Nexil_WriteRegister(context, 0x3101, value | 3u);
        }
        return;
    }
    {
        const uint32_t old = Nexil_ReadRegister(context, 0x306A);
        /* Enabling sets 0x180000 here, but only 0x100000 is taken back, so bit 0x80000 stays set.
           The wait for 0x30D3 to show 6 in its low four bits is needed only if the bit was really
           on, hence the test. */
        if ((old & 0x100000u) != 0) {
            Nexil_WriteRegister(context, 0x306A, old & ~0x100000u);
            (void)Nexil_ReadRegister(context, 0xA00F);
            (void)Nexil_WaitForRegister(context, 0x30D3, 0xF, 6, NEXIL_WAIT_EQUAL, kTimeout, 1);
        }
    }
    /* The values read are discarded; the four reads matter for their place between the change to
       0x306A and the clearing of 0x3101. */
    for (int i = 0; i < 4; ++i) {
        (void)Nexil_ReadRegister(context, 0x2698);
    }
    if ((value & ~3u) != value) {
        Nexil_WriteRegister(context, 0x3101, value & ~3u);
    }
}

static void GfxClockGating(Nexil_Context* context, uint32_t mode)
{
    const uint32_t support = Nexil_ClockGatingSupport(context);
    const uint32_t enabled = Nexil_ClockGatingEnabled(context);
    /* Switching off runs coarse grain before medium grain, the reverse of the order used below. It
       asks only for support, so a block is switched off even if its enabled bit is clear. */
    if (mode == kMode2Disables) {
        if ((support & 0x4u) != 0) {
            GfxCoarseGrain(context, 0);
        }
        if ((support & 0x1u) != 0) {
            GfxMediumGrain(context, 0);
        }
        return;
    }
    /* Mode 2 has already returned, so Disables is true here only for a block that is not enabled.
       Mode 0 counts as an enabling mode for both gfx steps, unlike the per-block sequences. */
    if ((support & 0x1u) != 0 && (Enables(enabled, 0x1, mode, 1) || Disables(enabled, 0x1, mode))) {
        GfxMediumGrain(context, Enables(enabled, 0x1, mode, 1));
    }
    if ((support & 0x4u) != 0 && (Enables(enabled, 0x4, mode, 1) || Disables(enabled, 0x4, mode))) {
        GfxCoarseGrain(context, Enables(enabled, 0x4, mode, 1));
    }
}

/* Brings each supported gfx feature to the state of its enabled bit without a mode, so a supported
   but disabled feature is actively switched off rather than left as found. */
void Nexil_InitGfxClockGating(Nexil_Context* context)
{
    const uint32_t support = Nexil_ClockGatingSupport(context);
    const uint32_t enabled = Nexil_ClockGatingEnabled(context);
    if ((support & 0x1u) != 0) {
        GfxMediumGrain(context, (enabled & 0x1u) != 0);
    }
    if ((support & 0x4u) != 0) {
        GfxCoarseGrain(context, (enabled & 0x4u) != 0);
    }
}

/* ---- per-block clock gating ---- */

static void McLightSleep(Nexil_Context* context, int enable, uint32_t bit)
{
    /* Two features share these nine registers, one using bit 0x80000 and the other 0x40000.
       Changing only the caller's bit keeps one feature from undoing the other. */
    static const uint32_t kRegisters[] = {0x82E, 0x830, 0x82F, 0x91E, 0xCD4,
                                          0x993, 0x992, 0x994, 0x570};
    for (size_t i = 0; i < COUNT_OF(kRegisters); ++i) {
        (void)Nexil_UpdateRegister(context, kRegisters[i], enable ? 0 : bit, enable ? bit : 0);
    }
}

static void DmaMediumGrain(Nexil_Context* context, int enable)
{
    static const uint32_t kEngines[][2] = {{0x342F, 0x3430}, {0x362F, 0x3630}};
    /* The override matters only when gating is switched off: it then goes into each engine's
       second register, written only if the value differs. Without it that register is left as it
       is, and it may still hold the 0x100 from an earlier enable. */
    const uint32_t override = context->options[kOptionDrmDmaOverride];
    for (size_t i = 0; i < COUNT_OF(kEngines); ++i) {
        if (enable) {
            (void)Nexil_UpdateRegister(context, kEngines[i][0], 0x100, 0);
            Nexil_WriteRegister(context, kEngines[i][1], 0x100);
        } else {
            (void)Nexil_UpdateRegister(context, kEngines[i][0], 0, 0x100);
            if (override != NEXIL_UNKNOWN &&
                Nexil_ReadRegister(context, kEngines[i][1]) != override) {
                Nexil_WriteRegister(context, kEngines[i][1], override);
            }
        }
    }
}

static void BusLightSleep(Nexil_Context* context, int enable)
{
    const uint32_t old = Nexil_ReadIndexedRegister12(context, 0x1C);
    const uint32_t value = enable ? old | 0xF0000u : old & ~0xF0000u;
    if (value != old) {
        Nexil_WriteIndexedRegister12(context, 0x11, value);
    }
}

static void QvxMediumGrain(Nexil_Context* context, int enable)
{
    Nexil_UpdateQvxContextRegister(context, 0xC0, 0xFFF, enable ? 0xFFFu : 0);
    (void)Nexil_UpdateRegister(context, 0x3D2C, enable ? 0 : 1, enable ? 1 : 0);
    /* The two SMC pages use inverted sense: zero goes with enabling and all ones with disabling. */
    Nexil_WriteSmcPage(context, 0x400, enable ? 0 : 0xFFFFFFFFu);
    Nexil_WriteSmcPage(context, 0x401, enable ? 0 : 0xFFFFFFFFu);
}

static void SpuMediumGrain(Nexil_Context* context, int enable)
{
    /* Bit 0 of 0x3D2C is the one QvxMediumGrain sets when it enables. While it is clear this
       function does nothing in either direction, so the order of the two steps in
       Nexil_SetBlockClockGating matters. */
    if ((Nexil_ReadRegister(context, 0x3D2C) & 1u) != 0) {
        (void)Nexil_UpdateRegister(context, 0x3D2A, enable ? 0 : 0x80000, enable ? 0x80000 : 0);
    }
}

/* A register's bits: cleared to enable (set to disable), or set to enable. */
static void BlockBits(Nexil_Context* context, uint32_t reg, uint32_t bits, int enable,
                      int setEnables)
{
    /* With setEnables 0 and enable 1, set is 0 and the bits are cleared; with setEnables 1 and
       enable 1 they are set. Both masks are derived from this one flag, so a bit is never in both. */
    const int set = setEnables ? enable : !enable;
    (void)Nexil_UpdateRegister(context, reg, set ? 0 : bits, set ? bits : 0);
}

void Nexil_SetBlockClockGating(Nexil_Context* context, uint32_t mode)
{
    const uint32_t support = Nexil_ClockGatingSupport(context);
    const uint32_t enabled = Nexil_ClockGatingEnabled(context);
/* Both macros read the local variables support, enabled and mode, and are undefined at the end of
   the function. Mode 0 does not enable here. */
#define NEXIL_BLOCK_ON(bit) Enables(enabled, (bit), mode, 0)
/* Skips a supported block when the mode asks for neither direction. An enabled block in mode 0 is
   left alone; the same block in mode 2, or a block that is not enabled in any mode, is run with
   NEXIL_BLOCK_ON giving 0, which switches it off. */
#define NEXIL_BLOCK_RUNS(bit) \
    ((support & (bit)) != 0 && (NEXIL_BLOCK_ON(bit) || Disables(enabled, (bit), mode)))
    if (NEXIL_BLOCK_RUNS(0x80u)) {
        McLightSleep(context, NEXIL_BLOCK_ON(0x80u), 0x80000);
    }
    if (NEXIL_BLOCK_RUNS(0x100u)) {
        McLightSleep(context, NEXIL_BLOCK_ON(0x100u), 0x40000);
    }
    if (NEXIL_BLOCK_RUNS(0x200u)) {
        DmaMediumGrain(context, NEXIL_BLOCK_ON(0x200u));
    }
    if (NEXIL_BLOCK_RUNS(0x400u)) {
        BusLightSleep(context, NEXIL_BLOCK_ON(0x400u));
    }
    /* Tests support alone and hands over the enabled word and the raw mode, so the choice of
       direction is left to the called function. */
    if ((support & 0x800u) != 0) {
        (void)Nexil_SwitchQvnClockGating(context, enabled, mode);
    }
    if (NEXIL_BLOCK_RUNS(0x1000u)) {
        QvxMediumGrain(context, NEXIL_BLOCK_ON(0x1000u));
    }
    if (NEXIL_BLOCK_RUNS(0x2000u)) {
        SpuMediumGrain(context, NEXIL_BLOCK_ON(0x2000u));
    }
    if (NEXIL_BLOCK_RUNS(0x4000u)) {
        BlockBits(context, 0x409, 0x1F8000, NEXIL_BLOCK_ON(0x4000u), 0);
    }
    if (NEXIL_BLOCK_RUNS(0x40000u)) {
        BlockBits(context, 0x40B, 0x101, NEXIL_BLOCK_ON(0x40000u), 0);
    }
    if (NEXIL_BLOCK_RUNS(0x8000u)) {
        BlockBits(context, 0xB00, 0x800000, NEXIL_BLOCK_ON(0x8000u), 0);
    }
    if (NEXIL_BLOCK_RUNS(0x10000u)) {
        BlockBits(context, 0xBD4, 0x1, NEXIL_BLOCK_ON(0x10000u), 1);
    }
    if (NEXIL_BLOCK_RUNS(0x80000u)) {
        BlockBits(context, 0x157A, 0x1, NEXIL_BLOCK_ON(0x80000u), 1);
    }
#undef NEXIL_BLOCK_RUNS
#undef NEXIL_BLOCK_ON
}

/* ---- power gating ---- */

static void McPowerGating(Nexil_Context* context, int enable)
{
    static const uint32_t kPairs[][2] = {{0x1A9, 0x409A7}, {0x1AF, 0xCDC}, {0x1B1, 0x800}};
    /* Disabling clears bit 0 of 0xD42 first and then 0x800 in 0xD43; enabling sets them in the
       opposite order, after the setup values are in place. */
    if (!enable) {
        (void)Nexil_UpdateRegister(context, 0xD42, 1, 0);
        (void)Nexil_UpdateRegister(context, 0xD43, 0x800, 0);
        return;
    }
    /* The same two registers serve all three pairs, so each first word must be followed by its own
       second word before the next pair starts. */
    for (size_t i = 0; i < COUNT_OF(kPairs); ++i) {
        Nexil_WriteRegister(context, 0xD40, kPairs[i][0]);
        Nexil_WriteRegister(context, 0xD41, kPairs[i][1]);
    }
    /* Keeps the low 12 bits, bit 0 among them, and replaces everything above with the fixed value.
       Bit 0 is set separately as the final step. */
    Nexil_WriteRegister(context, 0xD42,
                        (Nexil_ReadRegister(context, 0xD42) & 0xFFFu) | 0x6C9B2000u);
    (void)Nexil_UpdateRegister(context, 0xD43, 0, 0x800);
    (void)Nexil_UpdateRegister(context, 0xD42, 0, 1);
}

static void GfxPowerGating(Nexil_Context* context, int enable)
{
    /* Disabling undoes only bit 0 of 0x310D; the bit set in 0x30D7 stays. The value read from
       0xA000 afterwards is not used. */
    if (enable) {
        Nexil_WriteRegister(context, 0x3105, 0x10101010u);
        (void)Nexil_ModifyRegister(context, 0x30D7, 0, 1);
        (void)Nexil_ModifyRegister(context, 0x310D, 0, 1);
    } else {
        (void)Nexil_UpdateRegister(context, 0x310D, 1, 0);
        (void)Nexil_ReadRegister(context, 0xA000);
    }
}

static void MediumGrainPowerGating(Nexil_Context* context, uint32_t enabled, uint32_t mode)
{
    /* The enabled bits map to different positions in the register: 0x8 stays 0x8, but 0x10 becomes
       0x4. An enabled word holding just 0x10 therefore writes 0x4 into the 0xC field. Mode 1
       leaves the field alone. */
    if (mode == kMode2Disables) {
        (void)Nexil_UpdateRegister(context, 0x30D7, 0xC, 0);
    } else if (mode == 0 || mode == kModeEnables) {
        (void)Nexil_UpdateRegister(
            context, 0x30D7, 0xC,
            ((enabled & 0x8u) != 0 ? 0x8u : 0) | ((enabled & 0x10u) != 0 ? 0x4u : 0));
    }
}

/* Waits until the low two bits of both registers equal the value: the power-up path expects 0 and
   the power-down path 2. */
static void WaitQvxPower(Nexil_Context* context, uint32_t value)
{
    (void)Nexil_WaitForRegister(context, 0x38FA, 3, value, NEXIL_WAIT_EQUAL, kTimeout, 4);
    (void)Nexil_WaitForRegister(context, 0x38FB, 3, value, NEXIL_WAIT_EQUAL, kTimeout, 4);
}

void Nexil_PowerUpQvx(Nexil_Context* context)
{
    /* Power comes first, and 0x38FC is cleared only after the wait for it. Bit 0x10 of 0x44 is
       then raised until 0x3D57 shows bit 0x200000 or the wait times out, and dropped again in
       either case. */
    Nexil_WriteRegister(context, 0x38F8, 0x6FF);
    WaitQvxPower(context, 0);
    Nexil_WriteRegister(context, 0x38FC, 0);
    (void)Nexil_UpdateRegister(context, 0x44, 0, 0x10);
    (void)Nexil_WaitForRegister(context, 0x3D57, 0x200000, 0x200000, NEXIL_WAIT_EQUAL, kTimeout, 4);
    (void)Nexil_UpdateRegister(context, 0x44, 0x10, 0);
}

static void PowerDownQvx(Nexil_Context* context)
{
    /* Mirrors the power-up: 0x38FC is set before power is removed, and bit 0 of 0x18D is set only
       after both status registers have been waited for. */
    Nexil_WriteRegister(context, 0x38FC, 1);
    Nexil_WriteRegister(context, 0x38F8, 0x5FF);
    WaitQvxPower(context, 2);
    (void)Nexil_UpdateRegister(context, 0x18D, 0, 1);
    (void)Nexil_ReadRegister(context, 0x18D);
}

static void QvnPowerStep(Nexil_Context* context, int up)
{
    /* Bit 0x1000000 of 0x83FE brackets the powered-down period: set before power goes, cleared
       once the power-up wait is over. The same register carries the status in its low two bits, 0
       for up and 2 for down. */
    if (!up) {
        (void)Nexil_UpdateRegister(context, 0x83FE, 0, 0x1000000);
    }
    Nexil_WriteRegister(context, 0x83FC, up ? 0x6FFu : 0x5FFu);
    Nexil_WriteRegister(context, 0x83FC, 0x2400);
    (void)Nexil_WaitForRegister(context, 0x83FE, 3, up ? 0u : 2u, NEXIL_WAIT_EQUAL, kTimeout, 8);
    if (up) {
        (void)Nexil_UpdateRegister(context, 0x83FE, 0x1000000, 0);
    }
}

void Nexil_PowerUpQvn(Nexil_Context* context)
{
    const int switching = (Nexil_ClockGatingSupport(context) & 0x800u) != 0;
    const uint32_t enabled = Nexil_ClockGatingEnabled(context);
    /* Undone in Nexil_PowerDownQvn, which sets this bit again as its last step. Here it is cleared
       before anything else happens to the block. */
    Nexil_WriteSmcPage(context, 0x600, Nexil_ReadSmcPage(context, 0x600) & ~0x2u);
    if (switching) {
        (void)Nexil_SwitchQvnClockGating(context, enabled, 2);
    }
    /* Each attempt powers the block, raises bit 0x40 of 0x44 and waits for bit 0x100 of 0x8384. A
       failed attempt drops the bit and powers down again, so the next one starts afresh. After ten
       failures the block is left powered down, and the caller gets no result to tell it so. */
    for (int attempt = 0; attempt < 10; ++attempt) {
        QvnPowerStep(context, 1);
        (void)Nexil_UpdateRegister(context, 0x44, 0, 0x40);
        Nexil_Delay(context, 50);
        if (Nexil_WaitForRegister(context, 0x8384, 0x100, 0x100, NEXIL_WAIT_EQUAL, 10, 8) ==
            NEXIL_OK) {
            break;
        }
        (void)Nexil_UpdateRegister(context, 0x44, 0x40, 0);
        QvnPowerStep(context, 0);
    }
    (void)Nexil_UpdateRegister(context, 0x44, 0x40, 0);
    if (switching) {
        (void)Nexil_SwitchQvnClockGating(context, enabled, 1);
    }
}

void Nexil_PowerDownQvn(Nexil_Context* context)
{
    /* Clock gating is switched with mode 2 before the power is removed, as it is before power-up,
       but no matching call with mode 1 follows here. */
    if ((Nexil_ClockGatingSupport(context) & 0x800u) != 0) {
        (void)Nexil_SwitchQvnClockGating(context, Nexil_ClockGatingEnabled(context), 2);
    }
    QvnPowerStep(context, 0);
    Nexil_WriteSmcPage(context, 0x600, Nexil_ReadSmcPage(context, 0x600) | 0x2u);
}

static uint32_t SetEnginePower(Nexil_Context* context, uint32_t enabled, uint32_t mode,
                               uint32_t bit, uint32_t block, void (*up)(Nexil_Context*),
                               void (*down)(Nexil_Context*))
{
    /* Disabled power gating means the engine must have power, so both a clear enabled bit and mode
       2 lead to up. Mode 0 on an enabled engine matches no branch and changes nothing. */
    if ((enabled & bit) == 0 || mode == kMode2Disables) {
        up(context);
    } else if (mode == 1) {
        down(context);
    } else if (mode == kModeEnables) {
        /* Mode 3 follows the block's reported state: 2 powers it up, 0x40 powers it down, and
           other values leave it as it is. The block number is the one SetPowerGating uses for the
           same engine, 5 for Qvx and 4 for Qvn. */
        const int32_t state = Nexil_BlockGatingMode(context, block, 1);
        if (state == 2) {
            up(context);
        } else if (state == 0x40) {
            down(context);
        }
    }
    return 0;
}

uint32_t Nexil_SetQvxPowerGating(Nexil_Context* context, uint32_t enabled, uint32_t mode)
{
    return SetEnginePower(context, enabled, mode, 0x20, 5, Nexil_PowerUpQvx, PowerDownQvx);
}

uint32_t Nexil_SetQvnPowerGating(Nexil_Context* context, uint32_t enabled, uint32_t mode)
{
    return SetEnginePower(context, enabled, mode, 0x40, 4, Nexil_PowerUpQvn, Nexil_PowerDownQvn);
}

void Nexil_SetAllPowerGating(Nexil_Context* context, uint32_t mode)
{
    const uint32_t support = Nexil_PowerGatingSupport(context);
    const uint32_t enabled = Nexil_PowerGatingEnabled(context);
    /* Unlike the clock path, these steps do not ask Disables: a supported block runs in every
       mode, and any mode other than 0 or 3 switches it off. The medium-grain and engine steps take
       the mode itself and can leave their block alone. */
    if ((support & 0x1u) != 0) {
        McPowerGating(context, Enables(enabled, 0x1, mode, 1));
    }
    if ((support & 0x2u) != 0) {
        (void)Nexil_UpdateRegister(context, 0x3435, 1, Enables(enabled, 0x2, mode, 1) ? 1u : 0);
    }
    if ((support & 0x4u) != 0) {
        GfxPowerGating(context, Enables(enabled, 0x4, mode, 1));
    }
    if ((support & 0x18u) != 0) {
        MediumGrainPowerGating(context, enabled, mode);
    }
    if ((support & 0x20u) != 0) {
        (void)Nexil_SetQvxPowerGating(context, enabled, mode);
    }
    if ((support & 0x40u) != 0) {
        (void)Nexil_SetQvnPowerGating(context, enabled, mode);
    }
}

/* ---- the always-on compute units ---- */

void Nexil_SetAlwaysOnUnits(Nexil_Context* context, uint32_t maskRegister, uint32_t countRegister)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    /* The cap at 16 keeps the shift that builds the unit mask in range: 16 units give 0xFFFF. A
       missing record also counts as 16. */
    const uint32_t units =
        record != NULL && record->unitsPerArray < 16 ? record->unitsPerArray : 16;
    uint32_t packed = 0;
    uint32_t count = 0;
    for (uint32_t e = 0; e < Nexil_EngineCount(context); ++e) {
        for (uint32_t a = 0; a < Nexil_ArrayCount(context); ++a) {
            uint32_t remaining = context->gfx.activeUnits[e][a] & ((1u << units) - 1u);
            uint32_t mask = 0;
            /* Takes at most the two lowest active units of each array. From 0xB4, the first pass
               isolates 0x04 and the second 0x10, giving 0x14; an array with one active unit
               contributes one and an empty array none. */
            for (int taken = 0; taken < 2 && remaining != 0; ++taken) {
                const uint32_t lowest = remaining & (0u - remaining);
                mask |= lowest;
                remaining &= ~lowest;
            }
            context->gfx.alwaysOnUnits[e][a] = mask;
            /* Each engine has 16 bits and each array 8 within them, so engine 1, array 1 starts at
               bit 24. The shift must stay below 32, which holds for up to two engines of two
               arrays. */
            packed |= mask << (16 * e + 8 * a);
            /* Every pass clears the lowest set bit, so the loop runs once per chosen unit. It uses
               mask up, which is why the mask is stored and packed first. */
            for (; mask != 0; mask &= mask - 1) {
                ++count;
            }
        }
    }
    Nexil_WriteRegister(context, maskRegister, packed);
    (void)Nexil_ModifyRegister(context, countRegister, 0xFF, count & 0xFFu);
}

static void WriteSaveRestoreBase(Nexil_Context* context)
{
    const uint64_t address = Nexil_SaveRestoreBufferAddress(context);
    /* All ones means there is no buffer: the base register is zeroed and 0x30D7 is not touched. */
    if (address == NEXIL_ALL_ONES64) {
        Nexil_WriteRegister(context, 0x30C4, 0);
        return;
    }
    /* The register takes the address in units of 256 bytes, so 0x12345600 is written as 0x123456
       and the low eight bits are lost. */
    Nexil_WriteRegister(context, 0x30C4, (uint32_t)(address >> 8));
    (void)Nexil_UpdateRegister(context, 0x30D7, (context->chip.adapterFlags & 1u) != 0 ? 0x2u : 0,
                               (context->chip.adapterFlags & 1u) != 0 ? 0 : 0x2u);
}

static void SetUpGfxPowerGating(Nexil_Context* context, uint32_t enabled, uint64_t clearState)
{
    const uint32_t threshold = context->options[kOptionGfxThreshold];
    /* Multiplying by 8 moves the threshold above the three low bits that are kept below. The
       fallback 0x3800 corresponds to a threshold of 0x700. */
    const uint32_t field = threshold != NEXIL_UNKNOWN ? threshold * 8u : 0x3800u;
    if ((context->state & NEXIL_STATE_FLAG_40) != 0) {
        return;
    }
    if ((enabled & 0x4u) != 0) {
        WriteSaveRestoreBase(context);
    }
    Nexil_WriteRegister(context, 0x30C8,
                        Nexil_HasCap(context, kCapNoClearState) || clearState == NEXIL_ALL_ONES64
                            ? 0
                            : (uint32_t)(clearState >> 8));
    /* Replaces bits 3 to 18 with the field and keeps bits 0 to 2. The outer mask clears everything
       from bit 19 up, including any part of a large threshold that reaches there. */
    Nexil_WriteRegister(context, 0x310D,
                        (((Nexil_ReadRegister(context, 0x310D) & 0xFFF80007u) | field) & 0x7FFFFu));
    /* Comes last so that the base addresses and threshold are in place before bit 0 of 0x310D can
       turn gating on. */
    GfxPowerGating(context, (enabled & 0x4u) != 0);
}

uint32_t Nexil_InitPowerGating(Nexil_Context* context, uint64_t clearStateAddress)
{
    const uint32_t support = Nexil_PowerGatingSupport(context);
    const uint32_t enabled = Nexil_PowerGatingEnabled(context);
    if ((support & 0x1u) != 0) {
        (void)Nexil_UpdateRegister(context, 0xA35, 0, 0x100);
        McPowerGating(context, (enabled & 0x1u) != 0);
    }
    if ((support & 0x2u) != 0) {
        Nexil_WriteRegister(context, 0x3437, 0x2000);
        Nexil_WriteRegister(context, 0x3436, 0x100010FFu);
        /* Five zero writes go to the same register on purpose; the loop is part of the setup
           sequence and runs before the enable bit is decided. */
        for (int i = 0; i < 5; ++i) {
            Nexil_WriteRegister(context, 0x3437, 0);
        }
        (void)Nexil_UpdateRegister(context, 0x3435, 1, (enabled & 0x2u) != 0 ? 1u : 0);
    }
    if ((support & 0x4u) != 0) {
        SetUpGfxPowerGating(context, enabled, clearStateAddress);
    }
    /* Runs whatever the support word says, and also fills the context's alwaysOnUnits. */
    Nexil_SetAlwaysOnUnits(context, 0x310B, 0x310C);
    if ((support & 0x18u) != 0) {
        (void)Nexil_UpdateRegister(
            context, 0x30D7, 0xC,
            ((enabled & 0x8u) != 0 ? 0x8u : 0) | ((enabled & 0x10u) != 0 ? 0x4u : 0));
    }
    /* Only an engine that is supported but not enabled for gating is powered up here. One that is
       enabled keeps its present state until a later request sets it. */
    if ((support & 0x20u) != 0 && (enabled & 0x20u) == 0) {
        Nexil_PowerUpQvx(context);
    }
    if ((support & 0x40u) != 0 && (enabled & 0x40u) == 0) {
        Nexil_PowerUpQvn(context);
    }
    return 0;
}

/* ---- slots 65 to 68 ---- */

enum { kSaveRestoreDwords = 872, kSaveRestorePairs = kSaveRestoreDwords / 2 };

/* The save/restore list: {selector and register, value} pairs. The first six pairs are the
 * generation's; the rest are placeholders of this project over registers 0x2800 on. */
#define NEXIL_PAIR(n) 0x80002800u + (n), 0u
/* The argument is parenthesised because callers pass sums. One use expands to 10 pairs, or 20
   dwords, covering ten consecutive registers. */
#define NEXIL_PAIRS_10(n)                                                                   \
    NEXIL_PAIR(n), NEXIL_PAIR((n) + 1), NEXIL_PAIR((n) + 2), NEXIL_PAIR((n) + 3),           \
        NEXIL_PAIR((n) + 4), NEXIL_PAIR((n) + 5), NEXIL_PAIR((n) + 6), NEXIL_PAIR((n) + 7), \
        NEXIL_PAIR((n) + 8), NEXIL_PAIR((n) + 9)
#define NEXIL_PAIRS_100(n)                                                            \
    NEXIL_PAIRS_10(n), NEXIL_PAIRS_10((n) + 10), NEXIL_PAIRS_10((n) + 20),            \
        NEXIL_PAIRS_10((n) + 30), NEXIL_PAIRS_10((n) + 40), NEXIL_PAIRS_10((n) + 50), \
        NEXIL_PAIRS_10((n) + 60), NEXIL_PAIRS_10((n) + 70), NEXIL_PAIRS_10((n) + 80), \
        NEXIL_PAIRS_10((n) + 90)

/* The first six pairs name three registers, each under two selectors. The expansions then cover
   offsets 0 to 429, ending at 0x800029AD. */
static const uint32_t kSaveRestoreList[kSaveRestoreDwords] = {
    0x8000263D,           0,
    0x8040263D,           0,
    0x800003A0,           0,
    0x804003A0,           0,
    0x8000226F,           0,
    0x8040226F,           0,
    NEXIL_PAIRS_100(0),   NEXIL_PAIRS_100(100),
    NEXIL_PAIRS_100(200), NEXIL_PAIRS_100(300),
    NEXIL_PAIRS_10(400),  NEXIL_PAIRS_10(410),
    NEXIL_PAIRS_10(420),
};
/* Checks the stated counts, not the initialisers: 6 + 430 = 436 is half of 872. C fills missing
   array elements with zero, so when the expansions change, the 430 and kSaveRestoreDwords must be
   changed with them. */
_Static_assert(6 + 430 == kSaveRestorePairs, "the list's pairs");

#undef NEXIL_PAIRS_100
#undef NEXIL_PAIRS_10
#undef NEXIL_PAIR

static void GetSaveRestoreList(Nexil_Context* context, NexilSaveRestoreList* list)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    /* Both sizes are in bytes, converted from dwords: the list gives 4 * 872 = 3488. The area size
       comes from the fourth microcode word and is 0 when there is no record or microcode. */
    list->saveAreaSize =
        record != NULL && record->microcode != NULL ? 4u * record->microcode[3] : 0;
    /* Points at constant storage shared by every context, so the receiver must neither modify nor
       free it. */
    list->registerList = kSaveRestoreList;
    list->listLength = 4u * kSaveRestoreDwords;
}

static void GetPowerGatingRegisterList(Nexil_Context* context, NexilSaveList* list)
{
    static const NexilSaveRecord kRecords[NEXIL_POWER_GATING_RECORDS] = {
        {{2, 0}, 0x3430, 0x100},
        {{2, 0}, 0x3630, 0x100},
        {{0xFFFFFFFFu, 0xFFFFFFFFu}, 0xFFFFFFFFu, 0}};
    /* The context keeps the list, so that a capture's values stay. */
    if (context->gfx.powerGatingList[0].reg == 0) {
        /* A zero register in the first record marks a list not yet filled, so this copy happens on
           first use and later calls return the records as they then stand. */
        for (size_t i = 0; i < COUNT_OF(kRecords); ++i) {
            context->gfx.powerGatingList[i] = kRecords[i];
        }
    }
    /* Hands out the context's own array, valid only as long as the context. The count includes the
       closing record of all ones. */
    list->records = context->gfx.powerGatingList;
    list->count = COUNT_OF(kRecords);
}

static uint32_t SetClockGating(Nexil_Context* context, uint32_t block, uint32_t mode)
{
    const uint32_t support = Nexil_ClockGatingSupport(context);
    const uint32_t enabled = Nexil_ClockGatingEnabled(context);
    /* Block 10 stands for all blocks together, with gfx first. Mode 1 is refused because only
       blocks 4 and 5 accept it. */
    if (block == 10) {
        if (mode == 1) {
            return NEXIL_GATING_MODE_REFUSED;
        }
        GfxClockGating(context, mode);
        Nexil_SetBlockClockGating(context, mode);
        return 0;
    }
    /* Tested before the range check, so block 12 returns NEXIL_GATING_MODE_REFUSED in mode 1 and
       NEXIL_BAD_ARGUMENT in mode 0. */
    if (mode == 1 && block != 4 && block != 5) {
        return NEXIL_GATING_MODE_REFUSED;
    }
    if (block > 9) {
        return NEXIL_BAD_ARGUMENT;
    }
    /* Apart from blocks 0 and 4, these cases do not ask Disables, so mode 0 switches an enabled
       block off here, whereas the block 10 path leaves it alone. A block without support is
       skipped and still returns 0. */
    switch (block) {
        case 0:
            GfxClockGating(context, mode);
            break;
        case 1:
            if ((support & 0x80u) != 0) {
                McLightSleep(context, Enables(enabled, 0x80, mode, 0), 0x80000);
            }
            if ((support & 0x100u) != 0) {
                McLightSleep(context, Enables(enabled, 0x100, mode, 0), 0x40000);
            }
            break;
        case 2:
            if ((support & 0x200u) != 0) {
                DmaMediumGrain(context, Enables(enabled, 0x200, mode, 0));
            }
            break;
        case 3:
            if ((support & 0x400u) != 0) {
                BusLightSleep(context, Enables(enabled, 0x400, mode, 0));
            }
            break;
        case 4:
            if ((support & 0x800u) != 0) {
                (void)Nexil_SwitchQvnClockGating(context, enabled, mode);
            }
            break;
        case 5:
            if ((support & 0x1000u) != 0) {
                QvxMediumGrain(context, Enables(enabled, 0x1000, mode, 0));
            }
            break;
        case 6:
            if ((support & 0x2000u) != 0) {
                SpuMediumGrain(context, Enables(enabled, 0x2000, mode, 0));
            }
            break;
        case 7:
            if ((support & 0x4000u) != 0) {
                BlockBits(context, 0x409, 0x1F8000, Enables(enabled, 0x4000, mode, 0), 0);
            }
            if ((support & 0x40000u) != 0) {
                BlockBits(context, 0x40B, 0x101, Enables(enabled, 0x40000, mode, 0), 0);
            }
            break;
        case 8:
            if ((support & 0x8000u) != 0) {
                BlockBits(context, 0xB00, 0x800000, Enables(enabled, 0x8000, mode, 0), 0);
            }
            if ((support & 0x10000u) != 0) {
                BlockBits(context, 0xBD4, 0x1, Enables(enabled, 0x10000, mode, 0), 1);
            }
            break;
        /* The range check above leaves only block 9 to reach this case. */
        default:
            if ((support & 0x80000u) != 0) {
                BlockBits(context, 0x157A, 0x1, Enables(enabled, 0x80000, mode, 0), 1);
            }
            break;
    }
    return 0;
}

static uint32_t SetPowerGating(Nexil_Context* context, uint32_t block, uint32_t mode)
{
    const uint32_t support = Nexil_PowerGatingSupport(context);
    const uint32_t enabled = Nexil_PowerGatingEnabled(context);
    /* Comes before the argument checks: with no bit enabled in the low twelve, any block and mode
       return 0 and no register is written. */
    if ((enabled & 0xFFFu) == 0) {
        return 0;
    }
    if (block == 10) {
        if (mode == 1) {
            return NEXIL_GATING_MODE_REFUSED;
        }
        Nexil_SetAllPowerGating(context, mode);
        return 0;
    }
    if (mode == 1 && block != 4 && block != 5) {
        return NEXIL_GATING_MODE_REFUSED;
    }
    /* Block 3 has clock gating but no power-gating sequence, so it is rejected along with
       everything above 5. */
    if (block > 5 || block == 3) {
        return NEXIL_BAD_ARGUMENT;
    }
    /* Block numbers and support bits do not run in step: block 0 covers 0x4 and 0x18, block 1 is
       0x1, block 4 is 0x40 and block 5 is 0x20. */
    if (block == 0) {
        if ((support & 0x4u) != 0) {
            GfxPowerGating(context, Enables(enabled, 0x4, mode, 1));
        }
        if ((support & 0x18u) != 0) {
            MediumGrainPowerGating(context, enabled, mode);
        }
    } else if (block == 1 && (support & 0x1u) != 0) {
        McPowerGating(context, Enables(enabled, 0x1, mode, 1));
    } else if (block == 2 && (support & 0x2u) != 0) {
        (void)Nexil_UpdateRegister(context, 0x3435, 1, Enables(enabled, 0x2, mode, 1) ? 1u : 0);
    } else if (block == 4 && (support & 0x40u) != 0) {
        (void)Nexil_SetQvnPowerGating(context, enabled, mode);
    } else if (block == 5 && (support & 0x20u) != 0) {
        (void)Nexil_SetQvxPowerGating(context, enabled, mode);
    }
    return 0;
}

/* Fills four slots and leaves the rest of the table as it was. The functions are static, so code
   elsewhere reaches them through these pointers; the table must exist before the call. */
void Nexil_InstallSharedGating(NexilAsicFunctionTable* table)
{
    table->GetSaveRestoreList = GetSaveRestoreList;
    table->GetPowerGatingRegisterList = GetPowerGatingRegisterList;
    table->SetClockGating = SetClockGating;
    table->SetPowerGating = SetPowerGating;
}
