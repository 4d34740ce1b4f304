/*
 * Computes the divider, spread-spectrum, bias and ratio fields of engine and memory clock register
 * words, and builds the SMC's SPLL divider table. The field helpers work on values the caller
 * passes in and leave register writes to it. For the table, WM_InitSmcSpllTable has BuildSpllTable
 * allocate a buffer, FillSpllTable pack it from the back end's words, and the target's copy
 * function upload it. If that fails, power containment loses its capability bit.
 */
#include "pravik/powerstate/common/wmclockwords.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/zym_frontend.h"

static const char kModule[] = "wmclockwords";

enum { kDllTableRows = 16 };

uint64_t WM_SpllFeedbackDivider(uint32_t engineClock,
                                const WM_VantaCtrl_EngineClockDividers* dividers,
                                uint32_t reference)
{
    /* The result is fixed point with 14 fraction bits: clock 30000, reference divider 0, post
       divider 4 and reference 10000 give 196608, which is 12 * 16384. The product is formed in 64
       bits because it soon exceeds 32. */
    return (uint64_t)engineClock * (dividers->referenceDivider + 1) * dividers->postDivider *
           16384 / reference;
}

int WM_EngineSpreadSpectrum(ZYM_HwMgr* hwMgr, uint32_t engineClock, uint32_t reference,
                            const WM_VantaCtrl_EngineClockDividers* dividers, uint64_t feedback,
                            uint32_t* spread, uint32_t* spread2)
{
    WM_VantaCtrl_SpreadSpectrum entry;
    uint32_t clkS;
    /* The entry is looked up by the clock before the post divider, and is read only after a
       successful lookup. A rate of 0 is refused because it divides below. Returning 0 leaves both
       words as they were. */
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 27)) ||
        WM_VantaCtrl_GetEngineClockSpreadSpectrum(hwMgr, dividers->postDivider * engineClock,
                                                  &entry) != WM_Result_OK ||
        entry.rate == 0) {
        return 0;
    }
    /* Integer division can yield 0 for a high rate; the test that follows protects the division by
       clkS. Reference 10000, divider 0 and rate 50 give 1000. */
    clkS = reference * 5 / ((dividers->referenceDivider + 1) * entry.rate);
    if (clkS == 0) {
        return 0;
    }
    *spread = (*spread & ~0xFFF1u) | (clkS & 0xFFFu) << 4 | 1u;
    *spread2 = (*spread2 & ~0x3FFFFFFu) |
               ((uint32_t)((uint64_t)entry.percentage * feedback * 4 / ((uint64_t)clkS * 10000)) &
                0x3FFFFFFu);
    return 1;
}

uint32_t WM_MpllFeedbackInteger(const WM_VantaCtrl_MemoryClockDividers* dividers)
{
    return (dividers->feedback >> 14) & 0xFFFu;
}

uint32_t WM_MpllFunctionControl(uint32_t kept, const WM_VantaCtrl_MemoryClockDividers* dividers,
                                uint32_t postDivider, uint32_t bias)
{
    /* The fields are ORed in: bits 0-6 feedback integer, 7-11 reference divider, 12-16 low
       feedback bits, 17-19 post divider, 20-29 bias. The caller must pass kept with bits 0-29
       clear, or old bits mix into the new values. */
    return kept | (WM_MpllFeedbackInteger(dividers) & 0x7Fu) |
           (dividers->referenceDivider & 0x1Fu) << 7 | (dividers->feedback & 0x1Fu) << 12 |
           (postDivider & 7u) << 17 | (bias & 0x3FFu) << 20;
}

uint32_t WM_MpllBias(uint32_t reference, uint32_t feedbackInteger)
{
    /* {v above, bias}, highest first; the last row takes the rest. */
    static const uint32_t k100MHz[][2] = {{500000, 198}, {400000, 157}, {330000, 108}, {250000, 43},
                                          {160000, 91},  {120000, 10},  {0, 75}};
    static const uint32_t kOther[][2] = {{250000, 139}, {200000, 204}, {150000, 155}, {0, 107}};
    const uint64_t v = (uint64_t)reference * feedbackInteger;
    const uint32_t(*rows)[2] = reference == 10000 ? k100MHz : kOther;
    const size_t count =
        reference == 10000 ? sizeof k100MHz / sizeof k100MHz[0] : sizeof kOther / sizeof kOther[0];
    size_t i;
    /* The bounds are exclusive and the last row is taken untested. Reference 10000 with feedback
       40 gives v = 400000, which is not above 400000 but is above 330000, so the bias is 108. */
    for (i = 0; i + 1 < count && v <= rows[i][0]; ++i) {
    }
    return rows[i][1];
}

uint32_t WM_DecodedReferenceDivider(uint32_t code)
{
    switch (code) {
    case 0:
        return 1;
    case 16:
    case 18:
        return 2;
    case 17:
    case 19:
        return 3;
    case 20:
        return 4;
    case 21:
        return 5;
    default:
        /* 0 is not a valid divider, so it serves as the error answer; WM_MemorySpreadSpectrum
           tests for it before dividing. */
        WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Error,
                      "Invalid encoded Reference Divider\n");
        return 0;
    }
}

void WM_MemorySpreadSpectrum(ZYM_HwMgr* hwMgr, uint32_t memoryClock, uint32_t postDivider,
                             const WM_VantaCtrl_MemoryClockDividers* dividers, uint32_t* spread1,
                             uint32_t* spread2)
{
    WM_VantaCtrl_SpreadSpectrum entry;
    uint32_t divider;
    uint32_t clkS;
    uint64_t step;
    /* Each early return leaves both spread words unchanged, and the caller is not told whether
       they were set. */
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 26)) ||
        WM_VantaCtrl_GetMemoryClockSpreadSpectrum(hwMgr, postDivider * memoryClock, &entry) !=
            WM_Result_OK ||
        entry.rate == 0) {
        return;
    }
    divider = WM_DecodedReferenceDivider(dividers->referenceDivider);
    if (divider == 0) {
        return;
    }
    clkS = WM_VantaCtrl_GetMemoryReferenceClock(hwMgr) * 5 / (entry.rate * divider);
    /* clkS divides the step below, so a quotient rounded down to 0 must stop here. */
    if (clkS == 0) {
        return;
    }
    step = ((uint64_t)(dividers->feedback & 0x3FFFu) + WM_MpllFeedbackInteger(dividers) * 8) *
           entry.percentage * 2048 / ((uint64_t)clkS * 625);
    *spread1 = (*spread1 & ~0x3FFFFFFu) | ((uint32_t)step & 0x3FFFFFFu);
    *spread2 = (*spread2 & ~0xFFFu) | (clkS & 0xFFFu);
}

uint8_t WM_DllSpeedCode(uint32_t dataRate)
{
    /* {lowest rate excluded, code}, highest range first; each range ends where the one above
     * begins, the first at 320. */
    static const uint16_t kRows[kDllTableRows][2] = {
        {270, 15}, {240, 14}, {200, 13}, {180, 12}, {160, 11}, {140, 10}, {120, 9}, {110, 8},
        {95, 7},   {85, 6},   {78, 5},   {70, 4},   {65, 3},   {60, 2},   {42, 1},  {0, 0},
    };
    size_t i;
    for (i = 0; i < kDllTableRows; ++i) {
        /* Bounds are exclusive: 150 gives code 10, while exactly 120 falls through to the row of
           110 and gives 8. Rates above 270 all give 15, and a rate of 0 matches no row. */
        if (dataRate > kRows[i][0]) {
            return (uint8_t)kRows[i][1];
        }
    }
    return 0;
}

/* From 10000 to 47500 in steps of 2500 there are 15 steps, which fills the ratio's span of 0 to
   15. */
const WM_MclkRatioRange WM_StrobeRatioRange = {10000, 47500, 10000, 2500};

uint8_t WM_MclkFrequencyRatio(uint32_t memoryClock, const WM_MclkRatioRange* range)
{
    if (memoryClock < range->floor) {
        return 0;
    }
    /* In the strobe range a clock of 30000 gives 20000 / 2500 = 8. A range needs a base no higher
       than its floor, or the unsigned subtraction wraps, and a step other than 0. */
    return memoryClock <= range->top ? (uint8_t)((memoryClock - range->base) / range->step) : 15;
}

/* The SPLL divider table. */

static uint32_t BigEndian(uint32_t value)
{
    /* Swaps the four bytes, 0x11223344 becoming 0x44332211, so that a little-endian host holds the
       word in big-endian byte order when the table is copied as bytes. */
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

static WM_Result FillSpllTable(ZYM_HwMgr* hwMgr, const WM_SpllTableTarget* target, uint32_t* table)
{
    uint32_t i;
    for (i = 0; i < WM_SpllTableEntries; ++i) {
        uint32_t words[4] = {0, 0, 0, 0};
        /* Entry i describes engine clock 512 * i. The first error abandons the table. */
        const WM_Result result = target->wordsOf(hwMgr, 512 * i, words);
        if (result != WM_Result_OK) {
            return result;
        }
        table[i] = BigEndian(((words[0] >> 20) & 0x7Fu) << 25 | ((words[1] >> 1) & 0x1FFF000u));
        /* The second half of the table holds the spread-spectrum words, one per entry. Bits 4-15
           and 6-25 are taken, which fit the fields WM_EngineSpreadSpectrum writes; the lowest 6
           bits of the second value are dropped. */
        table[WM_SpllTableEntries + i] =
            BigEndian(((words[2] >> 4) & 0xFFFu) << 20 | ((words[3] >> 6) & 0xFFFFFu));
    }
    return WM_Result_OK;
}

static WM_Result BuildSpllTable(ZYM_HwMgr* hwMgr, const WM_SpllTableTarget* target)
{
    uint32_t* table;
    WM_Result result;
    if (target->start == 0) {
        WM_AssertionFailed("(0 != pPrivate->spllTableStart)", "No SMC SPLL divider table.",
                           target->module, __LINE__, __func__);
        return WM_Result_Failed;
    }
    table = (uint32_t*)KIVO_AllocateMemory(hwMgr->pKIVO, WM_SpllTableSize, 2);
    if (table == NULL) {
        WM_AssertionFailed("(NULL != spllTable)",
                           "Failed to allocate space for SPLL divider table.", target->module,
                           __LINE__, __func__);
        return WM_Result_Failed;
    }
    result = FillSpllTable(hwMgr, target, table);
    /* The copy runs only on a completely filled table, so a failed entry leaves SMC RAM unwritten.
       Both outcomes reach the release below. */
    if (result == WM_Result_OK) {
        result = target->copy(hwMgr, target->start, (const uint8_t*)table, WM_SpllTableSize,
                              target->limit);
    }
    KIVO_ReleaseMemory(hwMgr->pKIVO, table);
    return result;
}

WM_Result WM_InitSmcSpllTable(ZYM_HwMgr* hwMgr, const WM_SpllTableTarget* target)
{
    const WM_Result result = BuildSpllTable(hwMgr, target);
    if (result != WM_Result_OK) {
        WM_AssertionFailed("(WM_Result_OK == result)",
                           "Power containment disabled due to SPLL divider table init failure.",
                           target->module, __LINE__, __func__);
        /* Clearing the capability records that power containment cannot be used. The error is
           still returned, so the caller decides whether to go on. */
        ZYM_ClearCap(hwMgr, ZYM_CAP(2, 12));
    }
    return result;
}
