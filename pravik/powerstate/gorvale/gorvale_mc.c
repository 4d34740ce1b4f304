/*
 * Turns memory clocks into the words, register sets and arbiter timings the SMC needs, and writes
 * the sets and timings to its RAM. The private data ties the steps together:
 * TF_ZylGorvale_InitializeMcRegTable fills mcRegisterTable, TF_ZylGorvale_PopulateMCRegTable sends
 * a full table image made from it, and TF_ZylGorvale_UploadMCRegTable later replaces the level
 * sets for a new state, so they have to run in that order. MCLK words start from saved clock
 * registers, with the fields for the wanted clock merged in. Arbiter sets come from live timing
 * registers, which the video BIOS has to program first.
 */
#include "pravik/powerstate/gorvale/gorvale_mc.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/mc_firmware.h"
#include "pravik/powerstate/common/wmclockwords.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmmcregtable.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/farvale/farvale_hwmgr.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"

static const char kModule[] = "gorvale_hwmgr";

/* WriteArbSet copies the struct as raw bytes and steps by ZylGorvale_ArbSetSize, so padding or a
   new field would shift the later sets in SMC RAM. The sum is 4 + 4 + 1 + 1 + 2. */
_Static_assert(sizeof(GorvaleSmcArbSet) == ZylGorvale_ArbSetSize, "an arbiter set is 12 bytes");

enum {
    kStutterControl = 0x1B35,
    kStutterDisplays = 2,
    kDllControlA95 = 0xA95,
    kDllControlA96 = 0xA96,
    kDllEnable = 1u << 1,
    kMemoryTiming = 0xA99,
    kDramTiming = 0x9DD,
    kDramTiming2 = 0x9DE,
    kArbBurst = 0xA02,
    /* The arbiter table opens with one dword whose top byte names the current set; the sets follow
       it. */
    kArbSetsOffset = 4,
    kUlvArbSet = 2,
    kSequencerControl = 0xA32,
    kSequencerRunning = 1u << 0,
    kSoftMcRegisterTable = 92,
    /* Start of the per-level sets, behind the fixed sets data[0] to data[2], so an upload from
       here leaves those three alone. */
    kDriverSetsOffset = offsetof(GorvaleSmcMcRegisterTable, data[ZylGorvale_McDriverSets])
};

/* For 32-bit words bound for SMC RAM. Byte-sized fields such as strobe and refreshRate are stored
   without it. */
static uint32_t Swap32(uint32_t value)
{
    return ZYM_ByteSwap32(value);
}

/* Memory half of a level. */

static int StrobeMode(const ZylGorvalePrivateData* data, uint32_t memoryClock)
{
    /* A threshold of 0 turns strobe mode off for every clock; otherwise a clock equal to the
       threshold is still in strobe mode. */
    return data->strobeModeThreshold != 0 && memoryClock <= data->strobeModeThreshold;
}

/* Steps of 5000 from 10000 up, clamped to fit four bits: 9999 gives 0, 10000 gives 1, 33000 gives
   23000 / 5000 + 1 = 5, 79999 gives 14, and 80000 and above give 15. The low end is tested first,
   as the unsigned subtraction would wrap below 10000. */
static uint8_t OtherMemoryIndex(uint32_t memoryClock)
{
    if (memoryClock < 10000) {
        return 0;
    }
    return memoryClock < 80000 ? (uint8_t)((memoryClock - 10000) / 5000 + 1) : 15;
}

/* The GDDR5 ratio function is told whether strobe is on; OtherMemoryIndex does not depend on it.
   The strobe bit lies just above the four index bits, so index 5 in strobe mode gives 0x15. */
uint8_t ZylGorvale_GetStrobeModeSettings(ZYM_HwMgr* hwMgr, uint32_t memoryClock)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    const int strobe = StrobeMode(data, memoryClock);
    const uint8_t index = data->isGddr5
                              ? ZylFarvale_GetMclkFrequencyRatio(memoryClock, (uint32_t)strobe)
                              : OtherMemoryIndex(memoryClock);
    return (uint8_t)(index | (strobe ? ZylGorvale_McStrobeBit : 0));
}

static uint32_t DllBit(ZYM_HwMgr* hwMgr, uint32_t reg)
{
    return (ZYM_ReadRegister(hwMgr, reg) & kDllEnable) != 0;
}

/* In strobe mode the DLL follows 0xA95 from the index in bits 16-19 of 0xA99 on, else 0xA96. */
static uint32_t StrobeDllOn(ZYM_HwMgr* hwMgr, uint8_t strobeByte)
{
    /* The mask on strobeByte is needed: with the strobe bit left in, the value would be at least
       0x10 and beat any four-bit index. With 6 in bits 16-19, strobe byte 0x17 picks 0xA95 and
       0x15 picks 0xA96. */
    const uint32_t from = (ZYM_ReadRegister(hwMgr, kMemoryTiming) >> 16) & 0xFu;
    return DllBit(hwMgr, (strobeByte & 0xFu) >= from ? kDllControlA95 : kDllControlA96);
}

static uint8_t StutterFlags(ZYM_HwMgr* hwMgr, uint32_t memoryClock)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    uint32_t displays = 0;
    /* Failing one of these tests rules out power gating too, since that flag is given only
       together with stutter. The register is tested last, so it is not read once an earlier test
       has decided. */
    if (data->stutterModeThreshold == 0 || memoryClock > data->stutterModeThreshold ||
        data->qvxActive || (ZYM_ReadRegister(hwMgr, kStutterControl) & 1u) == 0) {
        return 0;
    }
    /* Two active displays are still accepted, three are not. displays starts at 0, so it has a
       defined value even if the query writes nothing. */
    KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays);
    if (displays > kStutterDisplays) {
        return 0;
    }
    return (uint8_t)(GorvaleSmc_McStutter |
                     (KIVO_IsGmcPowerGatingSupported(hwMgr->pKIVO) ? GorvaleSmc_McPowerGating : 0));
}

/* Strictly above, with 0 meaning never. At a clock equal to its threshold an EDC flag stays off,
   while strobe and stutter, which accept equality, can still be on. */
static int Exceeds(uint32_t threshold, uint32_t clock)
{
    return threshold != 0 && clock > threshold;
}

WM_Result ZylGorvale_PopulateLevelMemory(ZYM_HwMgr* hwMgr, uint32_t memoryClock,
                                         GorvaleSmcPerformanceLevel* level)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    const uint8_t strobeByte = ZylGorvale_GetStrobeModeSettings(hwMgr, memoryClock);
    const uint32_t strobe = (strobeByte & ZylGorvale_McStrobeBit) != 0;
    /* Without GDDR5 the DLL follows the enable bit of 0xA95 as the hardware has it now; with GDDR5
       this value is replaced below. */
    uint32_t dllOn = DllBit(hwMgr, kDllControlA95);
    /* Assigned rather than or-ed, so flags left in the level from earlier use are gone before the
       EDC bits are added. */
    level->mcFlags = StutterFlags(hwMgr, memoryClock);
    level->strobe = strobeByte;
    if (data->isGddr5) {
        if (Exceeds(data->edcEnableThreshold, memoryClock)) {
            level->mcFlags |= GorvaleSmc_McEdcRead;
        }
        if (Exceeds(data->edcWrEnableThreshold, memoryClock)) {
            level->mcFlags |= GorvaleSmc_McEdcWrite;
        }
        dllOn = strobe ? StrobeDllOn(hwMgr, strobeByte) : 0;
    }
    return ZylGorvale_PopulateMCLKValue(hwMgr, memoryClock, strobe, dllOn, &level->mclk);
}

/* clk_v and clk_s of the memory spread spectrum at the data rate 2N; the words stay as saved
 * without an entry or with a zero divisor. */
static void MemorySpreadSpectrum(ZYM_HwMgr* hwMgr, uint32_t memoryClock, uint32_t* ss,
                                 uint32_t* ss2)
{
    const uint32_t n = ZylGorvale_PrivateDataOf(hwMgr)->isGddr5 ? 2 * memoryClock : memoryClock;
    const uint32_t reference = WM_VantaCtrl_GetMemoryReferenceClock(hwMgr);
    WM_VantaCtrl_SpreadSpectrum entry;
    uint64_t t;
    uint64_t clkV;
    /* entry is uninitialised until the lookup succeeds, so its rate can be tested only after that.
       n and reference are tested because both are divisors below. The lookup takes 2 * n, which
       for GDDR5 is four times the memory clock. */
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 26)) || n == 0 || reference == 0 ||
        WM_VantaCtrl_GetMemoryClockSpreadSpectrum(hwMgr, 2 * n, &entry) != WM_Result_OK ||
        entry.rate == 0) {
        return;
    }
    /* t is truncated before it is squared. Example for GDDR5 at 100000 with reference 10000,
       percentage 25 and rate 100: n = 200000, t = 40, clkV = 3275 * 1600 / 400000 = 13. That goes
       to bits 0-25 of ss, and 10000 * 5 / 100 = 500 goes to bits 0-11 of ss2. */
    t = 2ull * n / reference;
    clkV = (uint64_t)entry.percentage * entry.rate * 131 / 100 * t * t / (2ull * n);
    *ss = (*ss & ~0x3FFFFFFu) | ((uint32_t)clkV & 0x3FFFFFFu);
    *ss2 = (*ss2 & ~0xFFFu) | ((reference * 5 / entry.rate) & 0xFFFu);
}

/* The words start from the register copies saved in the private data, so bits no parameter covers
   keep their saved setting. If the video BIOS gives no parameters, its result is passed on and
   value is left as it was. */
WM_Result ZylGorvale_PopulateMCLKValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock, uint32_t strobe,
                                       uint32_t dllOn, GorvaleSmcMclkValue* value)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    const uint32_t* saved = data->savedClockRegisters;
    WM_VantaCtrl_MemoryClockParameters parameters = {0, 0, 0, 0, 0, 0, 0, 0};
    uint32_t ss = saved[ZylGorvale_SavedMpllSs1];
    uint32_t ss2 = saved[ZylGorvale_SavedMpllSs2];
    uint32_t dq = saved[ZylGorvale_SavedMpllDqFuncCntl];
    const WM_Result result =
        WM_VantaCtrl_ComputeMemoryClockParameters(hwMgr, memoryClock, strobe, &parameters);
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)",
                  "Error retrieving Memory Clock Parameters from VBIOS.");
        return result;
    }
    if (data->isGddr5) {
        /* The mask clears bits 0-2 and bit 4 and keeps bit 3: postDivider 3 with yclkSelect 1 puts
           in 0x13. Without GDDR5 the saved word goes through unchanged. */
        dq = (dq & ~0x17u) | (parameters.postDivider & 7u) | (parameters.yclkSelect & 1u) << 4;
    }
    MemorySpreadSpectrum(hwMgr, memoryClock, &ss, &ss2);
    value->vMPLL_FUNC_CNTL = Swap32((saved[ZylGorvale_SavedMpllFuncCntl] & ~0x0FF00000u) |
                                    (parameters.bandwidthControl & 0xFFu) << 20);
    /* feedback is split into two 12-bit halves, the low one in bits 16-27 and the high one in bits
       4-15, with vcoMode in bits 0-1; saved bits 2-3 and 28-31 are kept. Feedback 0x5032 with
       vcoMode 1 puts in 0x00320051. */
    value->vMPLL_FUNC_CNTL_1 =
        Swap32((saved[ZylGorvale_SavedMpllFuncCntl1] & 0xF000000Cu) |
               (parameters.feedback & 0xFFFu) << 16 | ((parameters.feedback >> 12) & 0xFFFu) << 4 |
               (parameters.vcoMode & 3u));
    value->vMPLL_FUNC_CNTL_2 = Swap32(saved[ZylGorvale_SavedMpllFuncCntl2]);
    value->vMPLL_AD_FUNC_CNTL =
        Swap32((saved[ZylGorvale_SavedMpllAdFuncCntl] & ~7u) | (parameters.postDivider & 7u));
    value->vMPLL_DQ_FUNC_CNTL = Swap32(dq);
    /* dllSpeed fills bits 0-4. Bits 8 and 9 are set or cleared together, by any nonzero dllOn or
       by zero. */
    value->vMCLK_PWRMGT_CNTL = Swap32((saved[ZylGorvale_SavedMclkPwrmgtCntl] & ~0x31Fu) |
                                      (parameters.dllSpeed & 0x1Fu) | (dllOn ? 0x300u : 0u));
    value->vDLL_CNTL = Swap32(saved[ZylGorvale_SavedDllCntl]);
    value->vMPLL_SS = Swap32(ss);
    value->vMPLL_SS2 = Swap32(ss2);
    /* The clock as asked for, not one worked out again from the dividers. */
    value->mclk_value = Swap32(memoryClock);
    return WM_Result_OK;
}

uint8_t ZylGorvale_CalculateMemoryRefreshRate(ZYM_HwMgr* hwMgr, uint32_t engineClock)
{
    return ZylJostra_CalculateMemoryRefreshRate(hwMgr, engineClock);
}

/* Arbiter sets. */

WM_Result ZylGorvale_PopulateMemoryTimingParameters(ZYM_HwMgr* hwMgr,
                                                    const ZylGorvalePerformanceLevel* level,
                                                    GorvaleSmcArbSet* set)
{
    WM_Result result;
    set->refreshRate = ZylGorvale_CalculateMemoryRefreshRate(hwMgr, level->engineClock);
    /* This has to come before the reads below, which pick up the timings the video BIOS leaves in
       the registers. It changes live hardware state as a side effect; on failure the timing words
       of set stay as they were. */
    result = WM_VantaCtrl_SetDRAMTiming(hwMgr, level->engineClock, level->memoryClock);
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Error calling VBIOS to set DRAM_TIMING.");
        return result;
    }
    set->dramTiming = Swap32(ZYM_ReadRegister(hwMgr, kDramTiming));
    set->dramTiming2 = Swap32(ZYM_ReadRegister(hwMgr, kDramTiming2));
    set->burstTime = (uint8_t)(ZYM_ReadRegister(hwMgr, kArbBurst) & 0x1Fu);
    return WM_Result_OK;
}

static WM_Result WriteArbSet(ZYM_HwMgr* hwMgr, uint32_t index, const GorvaleSmcArbSet* set)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    /* The address skips the head dword: index 3 lands at arbTableStart + 4 + 12 * 3 =
       arbTableStart + 40. */
    return Gorvale_CopyBytesToSmc(
        hwMgr, data->arbTableStart + kArbSetsOffset + ZylGorvale_ArbSetSize * index,
        (const uint8_t*)set, ZylGorvale_ArbSetSize, data->smcRamLimit);
}

WM_Result ZylGorvale_ProgramMemoryTimingSets(ZYM_HwMgr* hwMgr, const ZylGorvalePowerState* state,
                                             uint32_t firstSet)
{
    uint32_t i;
    for (i = 0; i < state->performanceLevelCount && i < GORVALE_MAX_HARDWARE_POWERLEVELS; ++i) {
        /* A freshly zeroed set for each level keeps the two reserved bytes zero in SMC RAM. */
        GorvaleSmcArbSet set = {0, 0, 0, 0, {0, 0}};
        WM_Result result =
            ZylGorvale_PopulateMemoryTimingParameters(hwMgr, &state->performanceLevels[i], &set);
        if (result == WM_Result_OK) {
            result = WriteArbSet(hwMgr, firstSet + i, &set);
        }
        /* Sets written before the failure stay in SMC RAM; nothing is rolled back. */
        if (result != WM_Result_OK) {
            return result;
        }
    }
    return WM_Result_OK;
}

/* Takes the levels from the new state of the pair: level 0 goes to set 3 and level 1 to set 4,
   which leaves set 2 to the ULV level. */
ZYLJOSTRA_TASK(TF_ZylGorvale_ProgramMemoryTimingParameters)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    return ZylGorvale_ProgramMemoryTimingSets(hwMgr, ZylGorvale_ConstStateOf(pair->newState),
                                              ZylGorvale_McDriverSets);
}

WM_Result ZylGorvale_ProgramULVMemoryTimingParameters(ZYM_HwMgr* hwMgr)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    GorvaleSmcArbSet set = {0, 0, 0, 0, {0, 0}};
    WM_Result result = ZylGorvale_PopulateMemoryTimingParameters(hwMgr, &data->ulvLevel, &set);
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to retrieve ARB settings for the ULV state.");
        return result;
    }
    /* Reached only once the timings are known, so a video BIOS failure leaves both this soft
       register and set 2 unwritten. */
    ZylGorvale_WriteSoftRegister(hwMgr, GorvaleSoftRegister_UlvVoltageChangeDelay,
                                 data->ulvVoltageChangeDelay);
    return WriteArbSet(hwMgr, kUlvArbSet, &set);
}

WM_Result ZylGorvale_CopyArbSet(ZYM_HwMgr* hwMgr, uint32_t source, uint32_t destination)
{
    return ZylFarvale_CopyArbSettings(hwMgr, source, destination);
}

/* Copies set 10 into set 11, the id that TF_ZylGorvale_SetArbTableCurrentSet puts in the table
   head. */
ZYLJOSTRA_TASK(TF_ZylGorvale_InitializeArbSets)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZylGorvale_CopyArbSet(hwMgr, ZylGorvale_FirstArbSet, ZylGorvale_DriverArbSet);
}

static WM_Result ReadArbTableHead(ZYM_HwMgr* hwMgr, uint32_t* value)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    return Gorvale_ReadSmcDword(hwMgr, data->arbTableStart, value, data->smcRamLimit);
}

ZYLJOSTRA_TASK(TF_ZylGorvale_SetArbTableCurrentSet)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    uint32_t head = 0;
    WM_Result result = ReadArbTableHead(hwMgr, &head);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Just the top byte is replaced: a head of 0x0A123456 becomes 0x0B123456. After a failed read
       the other three bytes are unknown, so nothing is written back. */
    if (result == WM_Result_OK) {
        result = Gorvale_WriteSmcDword(
            hwMgr, data->arbTableStart,
            (head & 0x00FFFFFFu) | (uint32_t)ZylGorvale_DriverArbSet << 24, data->smcRamLimit);
    }
    return result;
}

ZYLJOSTRA_TASK(TF_ZylGorvale_ResetArbSets)
{
    uint32_t head = 0;
    const WM_Result result = ReadArbTableHead(hwMgr, &head);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* When the head already names set 10 there is nothing to copy, and result, which is OK at that
       point, is returned. A failed read leaves by the same line before head is used. */
    if (result != WM_Result_OK || head >> 24 == ZylGorvale_FirstArbSet) {
        return result;
    }
    return ZylGorvale_CopyArbSet(hwMgr, head >> 24, ZylGorvale_FirstArbSet);
}

/* MC register table. */

/* The sequencer reports each MCD done in 0xA3A: bit 30, then bit 31. */
/* Registers and their shadows, in the order the shadows are loaded. */
static const WM_MCShadow kShadows[] = {
    {0xA9B, 0xA28}, {0xA9C, 0xA29}, {0xA9D, 0xA2A}, {0xA9E, 0xA2B}, {0xAA1, 0xA83},
    {0xAA2, 0xAAB}, {0xAD2, 0xAD1}, {0xA9F, 0xA2F}, {0xAA0, 0xA30}, {0xAC7, 0xA2D},
    {0xAC8, 0xA2E}, {0xAD3, 0xA2C}, {0xAD8, 0xAD7}, {0xAD6, 0xAD5},
};

uint16_t ZylGorvale_GetShadowMCRegister(uint16_t reg)
{
    return WM_MCShadowOf(kShadows, (uint32_t)WM_COUNT(kShadows), reg);
}

/* Shares kShadows with ZylGorvale_GetShadowMCRegister, so a pair added there is both loaded and
   looked up. */
static void CopyRegistersToShadows(ZYM_HwMgr* hwMgr)
{
    WM_MCCopyToShadows(hwMgr, kShadows, (uint32_t)WM_COUNT(kShadows));
}

/* Filled by position, so the order has to follow the members of WM_MCRegisterTableShape: two
   limits, three condition texts, then the shadow lookup. */
static const WM_MCRegisterTableShape kShape = {
    SMC_GORVALE_MC_REGISTER_ARRAY_SIZE,
    GORVALE_MAX_AC_TIMING_ENTRIES,
    "(pTable->last <= SMC_GORVALE_MC_REGISTER_ARRAY_SIZE)",
    "(pTable->num_entries <= MAX_AC_TIMING_ENTRIES)",
    "(j < SMC_GORVALE_MC_REGISTER_ARRAY_SIZE)",
    ZylGorvale_GetShadowMCRegister};

/* 0xA81 gives 0xA83 its high half and 0xAAB its low half (and, without GDDR5, 0xA34 its high
 * half alone); 0xA82 gives 0xAD1 its low half. */
WM_Result ZylGorvale_BuildMcRegTable(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_MCRegisterTable* vbios,
                                     ZYM_McRegisterTable* table)
{
    return ZYM_BuildMcRegisterTable(hwMgr, vbios, &kShape, ZylGorvale_PrivateDataOf(hwMgr)->isGddr5,
                                    table);
}

/* Callback that fixes the target to the mcRegisterTable in the private data, which the populate
   and upload tasks read later. */
static WM_Result BuildFromVBIOS(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_MCRegisterTable* vbios)
{
    return ZylGorvale_BuildMcRegTable(hwMgr, vbios,
                                      &ZylGorvale_PrivateDataOf(hwMgr)->mcRegisterTable);
}

ZYLJOSTRA_TASK(TF_ZylGorvale_InitializeMcRegTable)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return WM_MCRegisterTable_ReadAndBuild(hwMgr, CopyRegistersToShadows, BuildFromVBIOS);
}

/* Level i lands in data[3 + i], so two levels fill data[3] and data[4], and data[0] to data[2] are
   left to the caller. */
static void ConvertDriverLevels(const ZYM_McRegisterTable* table, const ZylGorvalePowerState* state,
                                GorvaleSmcMcRegisterTable* image)
{
    uint32_t i;
    for (i = 0; i < state->performanceLevelCount && i < GORVALE_MAX_HARDWARE_POWERLEVELS; ++i) {
        ZYM_ConvertMcRegisters(table, state->performanceLevels[i].memoryClock,
                               &image->data[ZylGorvale_McDriverSets + i]);
    }
}

/* One byte offset serves both the local image and SMC RAM, so the two must share one layout. */
static WM_Result CopyImageToSmc(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t size)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    return Gorvale_CopyBytesToSmc(hwMgr, data->mcRegisterTableStart + offset,
                                  (const uint8_t*)&data->smcMcRegisterTable + offset, size,
                                  data->smcRamLimit);
}

/* 0 takes the first entry. */
static uint32_t UlvMemoryClock(const ZylGorvalePrivateData* data)
{
    /* A ULV level with zero vddc counts as absent even when ULV is enabled. */
    return data->ulvEnabled && data->ulvLevel.vddc != 0 ? data->ulvLevel.memoryClock : 0;
}

ZYLJOSTRA_TASK(TF_ZylGorvale_PopulateMCRegTable)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    GorvaleSmcMcRegisterTable* image = &data->smcMcRegisterTable;
    const ZYM_McRegisterTable* table = &data->mcRegisterTable;
    const ZylGorvalePowerState* state;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (input == NULL) {
        return WM_Result_BadInput;
    }
    /* input is a single power state here, not the pair that the upload task takes. */
    state = ZylGorvale_ConstStateOf((const ZYM_PowerState*)input);
    /* Zeroed first, so sets without a level reach the SMC as zeros rather than as values of an
       earlier state. */
    KIVO_ZeroMemory(hwMgr->pKIVO, image, (uint32_t)sizeof *image);
    ZylGorvale_WriteSoftRegister(hwMgr, kSoftMcRegisterTable, 1);
    /* A failure here returns before the copy, so the table in SMC RAM keeps its previous contents. */
    if (ZYM_ListMcAddresses(table, "(i < SMC_GORVALE_MC_REGISTER_ARRAY_SIZE)", &image->last,
                            image->address) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)",
                  "Failed to initialize MCRegTable for the MC register addresses!");
        return WM_Result_Failed;
    }
    /* data[0] takes the state's first level, data[1] the first table entry and data[2] the ULV
       level. Level 0 has to be filled in, as it is read without regard to the count. */
    ZYM_ConvertMcRegisters(table, state->performanceLevels[0].memoryClock, &image->data[0]);
    ZYM_ConvertMcRegisters(table, 0, &image->data[1]);
    ZYM_ConvertMcRegisters(table, UlvMemoryClock(data), &image->data[2]);
    ConvertDriverLevels(table, state, image);
    return CopyImageToSmc(hwMgr, 0, (uint32_t)sizeof *image);
}

ZYLJOSTRA_TASK(TF_ZylGorvale_UploadMCRegTable)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    const ZylGorvalePowerState* state;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    state = ZylGorvale_ConstStateOf(pair->newState);
    /* Clears the whole local image, addresses and last included. The SMC keeps its own addresses,
       because the copy below starts at data[3] and sends one set per level. */
    KIVO_ZeroMemory(hwMgr->pKIVO, &data->smcMcRegisterTable,
                    (uint32_t)sizeof data->smcMcRegisterTable);
    ConvertDriverLevels(&data->mcRegisterTable, state, &data->smcMcRegisterTable);
    return CopyImageToSmc(hwMgr, kDriverSetsOffset,
                          state->performanceLevelCount * (uint32_t)sizeof(ZYM_SmcMcRegisterSet));
}

/* MC sequencer microcode. */

ZYLJOSTRA_TASK(TF_ZylGorvale_UploadMCFirmware)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    const ZYM_MCFirmware* firmware = ZylGorvale_GetMcFirmware(hwMgr->hwRevision);
    const ZYM_MCLoad load = {data->mcDownloadFlags, data->maxMemoryClock, ZYM_WaitMcSequencerDone};
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* A running sequencer keeps the microcode it has; the load is skipped and the task counts as
       done. */
    if ((ZYM_ReadRegister(hwMgr, kSequencerControl) & kSequencerRunning) != 0) {
        return WM_Result_OK;
    }
    /* A sequencer that never reports done leaves the levels' MC sets to the SMC; the list goes
     * on. */
    ZYM_LoadMCFirmware(hwMgr, firmware, &load);
    return WM_Result_OK;
}
