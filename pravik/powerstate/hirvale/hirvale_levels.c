/*
 * Fills a host-side image of the SMC's DPM table, smcDpmTable, with levels for graphics, memory,
 * link, ACPI, multimedia and ULV states. Clocks come from the DPM and clock/voltage tables, and
 * PLL words are built by laying computed divider fields over the saved clockRegisters, so both
 * sources have to be filled beforehand. Graphics and memory levels run through PopulateLevelSet,
 * which calls a per-level function, marks the top level, records the count and enable mask, and
 * uploads the array. The remaining populate functions change the host image without uploading it.
 * Most steps report failure through WM_Result, and a failure part-way leaves the image partly
 * written.
 */
#include <stddef.h>
#include <string.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmarithmetic.h"
#include "pravik/powerstate/common/wmclockwords.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmpcielanes.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "pravik/powerstate/hirvale/hirvale_smctable.h"

static const char kModule[] = "hirvale_hwmgr";

/* The kLevelCount values are byte positions inside the count area at HirvaleDpm_LevelCounts, not
   counts themselves. The kDll values are register numbers handed to ZYM_ReadRegister. */
enum {
    kGraphicsActivity = 50,
    kMemoryActivity = 10,
    kSvi2 = 2,
    kDllSwitchRegister = 0xA99,
    kDllOnAbove = 0xA95,
    kDllOnBelow = 0xA96,
    kLevelCountGraphics = 0,
    kLevelCountMemory = 1,
    kLevelCountLink = 2,
    kLevelCountQvx = 3,
    kLevelCountQvn = 4,
    kLevelCountSamu = 6
};

/* Offsets within a graphics level. */
enum {
    /* Byte offsets from the start of one level. The widths differ: activity is a 16-bit field, the
       post divider, watermark, enable flags and sleep divider are single bytes, and the rest are
       32-bit words. */
    kGfxMinVddc = 4,
    kGfxMinPhases = 8,
    kGfxClock = 12,
    kGfxActivity = 18,
    kGfxSpll3 = 20,
    kGfxSpll4 = 24,
    kGfxSpread = 28,
    kGfxSpread2 = 32,
    kGfxPostDivider = 44,
    kGfxWatermark = 45,
    kGfxEnabledForActivity = 46,
    kGfxEnabledForThrottle = 47,
    kGfxSleepDivider = 52
};

/* Offsets within a memory level. */
enum {
    kMemMinVddc = 0,
    kMemMinPhases = 4,
    kMemMinVddci = 8,
    kMemMinMvdd = 12,
    kMemClock = 16,
    kMemEdcRead = 20,
    kMemEdcWrite = 21,
    kMemStrobeEnable = 24,
    kMemStrobeRatio = 25,
    kMemEnabledForThrottle = 26,
    kMemEnabledForActivity = 27,
    kMemActivity = 32,
    kMemWatermark = 34,
    /* Start of nine consecutive 32-bit words, so they occupy bytes 36 to 71 in the order of
       kMemoryLevelRegisters. */
    kMemRegisters = 36
};

/* Offsets within the ACPI graphics level. */
enum {
    kAcpiMinVddc = 4,
    kAcpiMinPhases = 8,
    kAcpiClock = 12,
    kAcpiPostDivider = 16,
    /* Start of a run of 32-bit words copied from the front of clockRegisters. */
    kAcpiSpll = 20
};

/* The nine memory-clock words of a memory level, in level order. */
static const uint32_t kMemoryLevelRegisters[] = {
    HirvaleClock_MpllControl,   HirvaleClock_MpllControl1,  HirvaleClock_MpllControl2,
    HirvaleClock_MpllAdControl, HirvaleClock_MpllDqControl, HirvaleClock_MclkPowerManagement,
    HirvaleClock_DllControl,    HirvaleClock_MpllSpread1,   HirvaleClock_MpllSpread2};

/* StrobeSettings picks one of these three: the first for GDDR5 in strobe mode, the second for
   GDDR5 outside it, the third for other memory. */
static const WM_MclkRatioRange kStrobeRatio = {12500, 47500, 10000, 2500};
static const WM_MclkRatioRange kGddr5Ratio = {65000, 135000, 60000, 5000};
static const WM_MclkRatioRange kOtherRatio = {10000, 80000, 5000, 5000};

static ZylHirvaleDpmData* DpmOf(ZYM_HwMgr* hwMgr)
{
    return &ZylHirvale_PrivateDataOf(hwMgr)->dpm;
}

/* The first byte is the most significant: 00 00 27 10 reads as 0x2710, which is 10000. */
static uint32_t Read32(const uint8_t* bytes)
{
    return (uint32_t)bytes[0] << 24 | (uint32_t)bytes[1] << 16 | (uint32_t)bytes[2] << 8 | bytes[3];
}

/* The same offset is applied to the host image and to the table's start in SMC memory, so both
   must share one layout. The offset and size are in bytes. */
static WM_Result Upload(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t size)
{
    const ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    return Hirvale_CopyBytesToSmc(hwMgr, data->dpmTableStart + offset,
                                  data->dpm.smcDpmTable + offset, size, data->sramEnd);
}

/* The voltage of the first entry whose clock is at least the given one, else of the last. */
static WM_Result VoltageForClock(const ZYM_ClockVoltageDependencyTable* table, uint32_t clock,
                                 uint32_t* voltage)
{
    uint32_t i;
    /* With no entries the loop below would stop at index 0 and read an entry that does not exist.
       The table pointer itself must not be null. */
    if (table->count == 0) {
        return WM_Result_Failed;
    }
    /* The bound stops at the last entry rather than past it, which gives clocks above the table
       the last voltage. With clocks 300, 600 and 900, a request for 700 stops at index 2, and so
       does one for 1000. Entries must be in ascending clock order for the first match to be the
       lowest sufficient one. */
    for (i = 0; i + 1 < table->count && ZYM_DependencyEntries(table)[i].clock < clock; ++i) {
    }
    *voltage = ZYM_DependencyEntries(table)[i].voltage;
    return WM_Result_OK;
}

/* The 1-based index of the first phase-shedding entry whose clock is at least the given one;
 * the count + 1 when none. */
static uint32_t PhasesFor(ZYM_HwMgr* hwMgr, uint32_t clock, int memory)
{
    const ZYM_PhaseSheddingLimitsTable* table =
        hwMgr->dynamicStateInformation.vddcPhaseShedLimitsTable;
    uint32_t i;
    /* Zero means that no phase limit applies and cannot be confused with a match, since matches
       are numbered from 1. */
    if (!ZylHirvale_PrivateDataOf(hwMgr)->vddcPhaseShedding || table == NULL) {
        return 0;
    }
    for (i = 0; i < table->count; ++i) {
        const ZYM_PhaseSheddingLimitsEntry* entry = &ZYM_PhaseSheddingEntries(table)[i];
        if ((memory ? entry->mclk : entry->sclk) >= clock) {
            break;
        }
    }
    /* With limits 300, 600 and 900, a clock of 600 breaks at index 1 and returns 2, while 1000
       runs off the end and returns 4. */
    return i + 1;
}

/* Graphics levels. */

static void EngineSpreadSpectrum(ZYM_HwMgr* hwMgr, uint32_t engineClock,
                                 const WM_VantaCtrl_EnginePLLDividers* dividers, uint32_t* spread,
                                 uint32_t* spread2)
{
    /* Both spread words arrive holding the saved register values. The early returns leave them as
       they are, so a level without spread spectrum keeps the saved settings. */
    const uint32_t reference = WM_VantaCtrl_GetReferenceClock(hwMgr);
    const uint32_t feedback = dividers->feedback & 0x3FFFFFFu;
    WM_VantaCtrl_SpreadSpectrum entry;
    uint32_t clkS;
    /* The order of these tests matters: entry has no initial value and may be read only after the
       lookup has succeeded. A zero rate is refused because it is a divisor below. */
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 27)) ||
        WM_VantaCtrl_GetEngineClockSpreadSpectrum(hwMgr, engineClock * dividers->vcoMultiplier,
                                                  &entry) != WM_Result_OK ||
        entry.rate == 0) {
        return;
    }
    /* Integer division can bring this to zero, and it is a divisor for the second word, hence the
       test. With reference 10000, rate 100 and reference divider 0 it is 500, stored as 500 << 4
       with bit 0 set. With percentage 50 and feedback 1000000 the second word's field becomes
       200000000 / 5000000 = 40. The products are 64-bit because they can exceed 32 bits. */
    clkS = reference * 5 / (entry.rate * (dividers->referenceDivider + 1u));
    if (clkS == 0) {
        return;
    }
    *spread = (*spread & 0xFFFF000Du) | (clkS & 0xFFFu) << 4 | 1u;
    *spread2 =
        (*spread2 & ~0x3FFFFFFu) |
        ((uint32_t)(4ull * entry.percentage * feedback / ((uint64_t)clkS * 10000)) & 0x3FFFFFFu);
}

static WM_Result CalculateSclkParams(ZYM_HwMgr* hwMgr, uint32_t engineClock, uint8_t* level)
{
    /* The saved words are read and never changed here, so each level is derived from the same base
       whatever order levels are built in. If the divider lookup fails, nothing has been written to
       the level yet. */
    const uint32_t* saved = DpmOf(hwMgr)->clockRegisters;
    uint32_t spread = saved[HirvaleClock_SpllSpread];
    uint32_t spread2 = saved[HirvaleClock_SpllSpread2];
    WM_VantaCtrl_EnginePLLDividers dividers = {0, 0, 0, 0, 0, 0};
    const WM_Result result = WM_VantaCtrl_ComputeEnginePLLDividers(hwMgr, engineClock, &dividers);
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Error retrieving Engine Clock dividers from VBIOS.");
        return result;
    }
    EngineSpreadSpectrum(hwMgr, engineClock, &dividers, &spread, &spread2);
    /* The low 26 bits take the feedback divider, the top six come from the saved register, and bit
       28 is forced on. */
    ZylHirvale_Put32(level, kGfxSpll3,
                     (saved[HirvaleClock_SpllControl3] & 0xFC000000u) |
                         (dividers.feedback & 0x3FFFFFFu) | 0x10000000u);
    ZylHirvale_Put32(level, kGfxSpll4, saved[HirvaleClock_SpllControl4]);
    ZylHirvale_Put32(level, kGfxSpread, spread);
    ZylHirvale_Put32(level, kGfxSpread2, spread2);
    ZylHirvale_Put32(level, kGfxClock, engineClock);
    level[kGfxPostDivider] = (uint8_t)dividers.dividerId;
    return WM_Result_OK;
}

static uint32_t SleepDividerId(ZYM_HwMgr* hwMgr, uint32_t engineClock)
{
    KIVO_ConfigDefaults minimum = {0, 0, 0, 0};
    int tooLow = 0;
    uint32_t id;
    (void)KIVO_LoadConfigDefaults(hwMgr->pKIVO, &minimum);
    /* Each call refreshes savedMinEngineClock as a side effect. The load's result is discarded, so
       the value used is whatever minimum holds afterwards. */
    DpmOf(hwMgr)->savedMinEngineClock = minimum.minEngineClock;
    id = WM_SleepDividerIdFromClock(engineClock, minimum.minEngineClock, &tooLow);
    /* A clock that is too low produces a warning and not a failure: the id is still returned and
       the level is still built. */
    if (tooLow) {
        WM_WARN("FALSE", "Engine clock can't satisfy stutter requirement!");
    }
    return id;
}

WM_Result ZylHirvale_PopulateSingleGraphicLevel(ZYM_HwMgr* hwMgr, uint32_t engineClock,
                                                uint8_t* level)
{
    /* Writes selected fields only, so the caller should pass a zeroed level, as PopulateLevelSet
       does. If the voltage lookup fails, the clock words are already in the level, which must then
       be discarded. */
    uint32_t vddc = 0;
    WM_Result result = CalculateSclkParams(hwMgr, engineClock, level);
    if (result != WM_Result_OK) {
        return result;
    }
    if (VoltageForClock(hwMgr->dynamicStateInformation.VddcDependencyOnSCLK, engineClock, &vddc) !=
        WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)",
                  "can not find VDDC voltage value for VDDC engine clock dependency table");
        return WM_Result_Failed;
    }
    ZylHirvale_Put32(level, 0, 0);
    /* Voltages are stored in quarter units of the table's value: 900 becomes 3600. The other
       levels use the same scaling. */
    ZylHirvale_Put32(level, kGfxMinVddc, vddc * 4);
    ZylHirvale_Put32(level, kGfxMinPhases, PhasesFor(hwMgr, engineClock, 0));
    ZylHirvale_Put16(level, kGfxActivity, kGraphicsActivity);
    /* Cleared for each level here; PopulateLevelSet raises it on the top one afterwards. */
    level[kGfxWatermark] = 0;
    level[kGfxEnabledForActivity] = 1;
    level[kGfxEnabledForThrottle] = 1;
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 6))) {
        level[kGfxSleepDivider] = (uint8_t)SleepDividerId(hwMgr, engineClock);
    }
    return WM_Result_OK;
}

/* The count is stored in one byte. Callers clamp it to the size of their level array first. */
static void SetCount(ZYM_HwMgr* hwMgr, uint32_t which, uint32_t count)
{
    DpmOf(hwMgr)->smcDpmTable[HirvaleDpm_LevelCounts + which] = (uint8_t)count;
}

/* Describes one level array for PopulateLevelSet. The offset is relative to smcDpmTable, size is
   the bytes of one level, limit is how many levels the array holds, and watermark is a byte offset
   inside a level. */
typedef struct LevelSet {
    uint32_t offset;
    uint32_t size;
    uint32_t limit;
    uint32_t countIndex;
    uint32_t watermark;
    WM_Result (*populate)(ZYM_HwMgr* hwMgr, uint32_t clock, uint8_t* level);
} LevelSet;

/* One level per table level, the top one with the display watermark, and the set uploaded. */
static WM_Result PopulateLevelSet(ZYM_HwMgr* hwMgr, const ZylHirvaleSingleDpmTable* table,
                                  const LevelSet* set, uint32_t* mask)
{
    uint8_t* levels = DpmOf(hwMgr)->smcDpmTable + set->offset;
    /* Table entries beyond the array's limit are dropped instead of being written past its end. */
    const uint32_t count = table->count < set->limit ? table->count : set->limit;
    uint32_t i;
    /* Clears the whole array, not just the levels in use, so that unused slots are uploaded as
       zeros and fields the populate function skips start at zero. */
    memset(levels, 0, set->size * set->limit);
    for (i = 0; i < count; ++i) {
        const WM_Result result =
            set->populate(hwMgr, table->dpmLevels[i].value, levels + i * set->size);
        /* Leaving here skips the count, the mask and the upload. The SMC then keeps the array it
           had, while the host image is already cleared and partly refilled. */
        if (result != WM_Result_OK) {
            return result;
        }
    }
    /* This has to follow the loop, because the graphics populate function clears the watermark.
       The test on count prevents an index below the array: with three levels the mark goes into
       level 2, with none there is no top level. */
    if (count > 0) {
        levels[(count - 1) * set->size + set->watermark] = 1;
    }
    /* SetCount touches the host image alone; the upload below carries the level array. */
    SetCount(hwMgr, set->countIndex, count);
    *mask = ZylHirvale_EnableMask(table, set->limit);
    return Upload(hwMgr, set->offset, set->size * set->limit);
}

WM_Result ZylHirvale_PopulateAllGraphicLevels(ZYM_HwMgr* hwMgr)
{
    static const LevelSet kGraphics = {HirvaleDpm_GraphicsLevels,
                                       HirvaleDpm_GraphicsLevelSize,
                                       ZylHirvale_MaxDpmLevels,
                                       kLevelCountGraphics,
                                       kGfxWatermark,
                                       ZylHirvale_PopulateSingleGraphicLevel};
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    return PopulateLevelSet(hwMgr, &data->dpm.dpmTable.SclkTable, &kGraphics,
                            &data->sclkDpmEnableMask);
}

/* Memory levels. */

static uint32_t Bit1(ZYM_HwMgr* hwMgr, uint32_t reg)
{
    return (ZYM_ReadRegister(hwMgr, reg) >> 1) & 1u;
}

static void MemorySpreadSpectrum(ZYM_HwMgr* hwMgr, uint32_t memoryClock, uint32_t* spread1,
                                 uint32_t* spread2)
{
    /* The spread lookup takes the memory clock times four for GDDR5 and times two otherwise, so
       125000 on GDDR5 is looked up as 500000. The later divisions depend on reference, nominal and
       rate being non-zero; if one is zero, both words keep their saved values. */
    const uint32_t nominal =
        memoryClock * (ZylHirvale_PrivateDataOf(hwMgr)->memoryIsGddr5 ? 4u : 2u);
    const uint32_t reference = WM_VantaCtrl_GetMemoryReferenceClock(hwMgr);
    WM_VantaCtrl_SpreadSpectrum entry;
    uint64_t tmp;
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 26)) || reference == 0 || nominal == 0 ||
        WM_VantaCtrl_GetMemoryClockSpreadSpectrum(hwMgr, nominal, &entry) != WM_Result_OK ||
        entry.rate == 0) {
        return;
    }
    /* The quotient is truncated, then squared in 64-bit arithmetic. With nominal 500000 and
       reference 10000 it is 50; percentage 50 and rate 100 then give 6550 * 2500 / 500000 = 32 for
       the first word, and 50000 / 100 = 500 for the second. Dividing by nominal last avoids losing
       the small factors to rounding. */
    tmp = nominal / reference;
    *spread1 =
        (*spread1 & ~0x3FFFFFFu) |
        ((uint32_t)((uint64_t)entry.percentage * entry.rate * 131 / 100 * tmp * tmp / nominal) &
         0x3FFFFFFu);
    *spread2 = (*spread2 & ~0xFFFu) | ((reference * 5 / entry.rate) & 0xFFFu);
}

static WM_Result CalculateMclkParams(ZYM_HwMgr* hwMgr, uint32_t memoryClock, uint8_t* level,
                                     uint32_t strobe, uint32_t dllOn)
{
    /* Works on a copy of the saved words, replacing selected bit fields and leaving the other bits
       as saved. The saved array must stay untouched because later levels start from it too. */
    const uint32_t* saved = DpmOf(hwMgr)->clockRegisters;
    const uint32_t gddr5 = ZylHirvale_PrivateDataOf(hwMgr)->memoryIsGddr5;
    WM_VantaCtrl_MemoryClockParameters p = {0, 0, 0, 0, 0, 0, 0, 0};
    uint32_t words[HirvaleClock_Count];
    const WM_Result result =
        WM_VantaCtrl_ComputeMemoryClockParameters(hwMgr, memoryClock, strobe, &p);
    size_t i;
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)",
                  "Error retrieving Memory Clock Parameters from VBIOS.");
        return result;
    }
    for (i = 0; i < HirvaleClock_Count; ++i) {
        words[i] = saved[i];
    }
    words[HirvaleClock_MpllControl] =
        (saved[HirvaleClock_MpllControl] & ~0x0FF00000u) | (p.bandwidthControl & 0xFFu) << 20;
    /* The feedback value is split: its low 12 bits go to bits 16 to 27, and its bits 12 to 23 go
       to bits 4 to 15. A feedback of 0x123456 contributes 0x04560000 and 0x1230. Bits 2, 3 and 28
       to 31 stay as saved, and the VCO mode fills bits 0 and 1. */
    words[HirvaleClock_MpllControl1] = (p.feedback & 0xFFFu) << 16 | ((p.feedback >> 8) & 0xFFF0u) |
                                       (saved[HirvaleClock_MpllControl1] & 0xF000000Cu) |
                                       (p.vcoMode & 3u);
    words[HirvaleClock_MpllAdControl] =
        (saved[HirvaleClock_MpllAdControl] & ~7u) | (p.postDivider & 7u);
    /* Other memory types keep the saved DQ word. For GDDR5, bits 0 to 2 take the post divider and
       bit 4 the yclk selection, with bit 3 preserved. */
    if (gddr5) {
        words[HirvaleClock_MpllDqControl] = (saved[HirvaleClock_MpllDqControl] & 0xFFFFFFE8u) |
                                            (p.yclkSelect & 1u) << 4 | (p.postDivider & 7u);
    }
    MemorySpreadSpectrum(hwMgr, memoryClock, &words[HirvaleClock_MpllSpread1],
                         &words[HirvaleClock_MpllSpread2]);
    /* The low five bits take the DLL speed. Bits 8 and 9 are set or cleared together according to
       dllOn. */
    words[HirvaleClock_MclkPowerManagement] =
        (saved[HirvaleClock_MclkPowerManagement] & 0xFFFFFCE0u) | (p.dllSpeed & 0x1Fu) |
        (dllOn ? 3u : 0u) << 8;
    /* Only the words named in kMemoryLevelRegisters reach the level, in that order, since the
       level's layout is positional. */
    for (i = 0; i < sizeof(kMemoryLevelRegisters) / sizeof(kMemoryLevelRegisters[0]); ++i) {
        ZylHirvale_Put32(level, kMemRegisters + 4 * (uint32_t)i, words[kMemoryLevelRegisters[i]]);
    }
    ZylHirvale_Put32(level, kMemClock, memoryClock);
    return WM_Result_OK;
}

/* Pairs a dependency table with the level offset its voltage goes to and the message reported when
   the lookup fails. */
typedef struct MemoryVoltage {
    const ZYM_ClockVoltageDependencyTable* table;
    uint32_t offset;
    const char* missing;
} MemoryVoltage;

static WM_Result PopulateMemoryVoltages(ZYM_HwMgr* hwMgr, uint32_t memoryClock, uint8_t* level)
{
    const ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    const MemoryVoltage voltages[] = {
        {info->VddcDependencyOnMCLK, kMemMinVddc,
         "can not find MinVddc voltage value from memory VDDC voltage dependency table"},
        {info->VddciDependencyOnMCLK, kMemMinVddci,
         "can not find minVddci voltage value for memory VDDCI voltage dependency table"},
        {info->MvddDependencyOnMCLK, kMemMinMvdd,
         "can not find minMVDD voltage value for memory MVDD voltage dependency table"},
    };
    size_t i;
    for (i = 0; i < sizeof(voltages) / sizeof(voltages[0]); ++i) {
        uint32_t voltage = 0;
        /* A missing table is not an error: its voltage word is left as the caller prepared it,
           which is zero when called through PopulateLevelSet. A table that exists but has no
           entries does fail. */
        if (voltages[i].table == NULL) {
            continue;
        }
        if (VoltageForClock(voltages[i].table, memoryClock, &voltage) != WM_Result_OK) {
            WM_REPORT("(WM_Result_OK == result)", voltages[i].missing);
            return WM_Result_Failed;
        }
        ZylHirvale_Put32(level, voltages[i].offset, voltage * 4);
    }
    return WM_Result_OK;
}

/* Strobe ratio and whether the DLL stays on. */
static void StrobeSettings(ZYM_HwMgr* hwMgr, uint32_t memoryClock, uint32_t strobe, uint8_t* ratio,
                           uint32_t* dllOn)
{
    /* Strobe mode does not influence other memory types, whose DLL state comes directly from bit 1
       of one register. */
    if (!ZylHirvale_PrivateDataOf(hwMgr)->memoryIsGddr5) {
        *ratio = WM_MclkFrequencyRatio(memoryClock, &kOtherRatio);
        *dllOn = Bit1(hwMgr, kDllOnAbove);
        return;
    }
    *ratio = WM_MclkFrequencyRatio(memoryClock, strobe ? &kStrobeRatio : &kGddr5Ratio);
    *dllOn = 0;
    /* For GDDR5 the DLL is considered only in strobe mode and is off otherwise. Bits 16 to 19 of
       the switch register hold the ratio at which the choice changes: with a switch value of 5,
       ratios 5 and up consult kDllOnAbove, and 4 consults kDllOnBelow. */
    if (strobe) {
        const uint32_t switchRatio = (ZYM_ReadRegister(hwMgr, kDllSwitchRegister) >> 16) & 0xFu;
        *dllOn = Bit1(hwMgr, *ratio >= switchRatio ? kDllOnAbove : kDllOnBelow);
    }
}

/* A zero threshold turns the feature off. The comparison is strict: with threshold 40000, a clock
   of 40000 gives 0 and 40001 gives 1. */
static uint8_t Above(uint32_t clock, uint32_t threshold)
{
    return threshold != 0 && clock > threshold ? 1 : 0;
}

WM_Result ZylHirvale_PopulateSingleMemoryLevel(ZYM_HwMgr* hwMgr, uint32_t memoryClock,
                                               uint8_t* level)
{
    const ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    /* Unlike Above, this includes the threshold itself: with 40000, a clock of 40000 uses strobe
       mode and 40001 does not. Zero disables strobe mode. */
    const uint32_t strobe =
        data->mclkStrobeModeThreshold != 0 && memoryClock <= data->mclkStrobeModeThreshold;
    uint32_t dllOn = 0;
    WM_Result result = PopulateMemoryVoltages(hwMgr, memoryClock, level);
    if (result != WM_Result_OK) {
        return result;
    }
    ZylHirvale_Put32(level, kMemMinPhases, PhasesFor(hwMgr, memoryClock, 1));
    level[kMemEnabledForThrottle] = 1;
    level[kMemEnabledForActivity] = 1;
    ZylHirvale_Put16(level, kMemActivity, kMemoryActivity);
    level[kMemStrobeEnable] = (uint8_t)strobe;
    /* Must run before CalculateMclkParams, which puts dllOn into the power management word. */
    StrobeSettings(hwMgr, memoryClock, strobe, &level[kMemStrobeRatio], &dllOn);
    /* Other memory types leave both EDC bytes untouched, so they rely on the level having been
       zeroed. */
    if (data->memoryIsGddr5) {
        level[kMemEdcRead] = Above(memoryClock, data->mclkEdcReadEnableThreshold);
        level[kMemEdcWrite] = Above(memoryClock, data->mclkEdcWriteEnableThreshold);
    }
    return CalculateMclkParams(hwMgr, memoryClock, level, strobe, dllOn);
}

static WM_Result PopulateMemoryLevelOfClock(ZYM_HwMgr* hwMgr, uint32_t memoryClock, uint8_t* level)
{
    /* Checked before anything is written to the level. A single zero clock in the table makes
       PopulateLevelSet abandon the whole set, without an upload. */
    if (memoryClock == 0) {
        WM_REPORT("(0!=pDpmTable->MclkTable.dpmLevels[i].value)",
                  "can not populate memory level as memory clock is zero");
        return WM_Result_Failed;
    }
    return ZylHirvale_PopulateSingleMemoryLevel(hwMgr, memoryClock, level);
}

WM_Result ZylHirvale_PopulateAllMemoryLevels(ZYM_HwMgr* hwMgr)
{
    static const LevelSet kMemory = {HirvaleDpm_MemoryLevels,
                                     HirvaleDpm_MemoryLevelSize,
                                     ZylHirvale_MaxMemoryLevels,
                                     kLevelCountMemory,
                                     kMemWatermark,
                                     PopulateMemoryLevelOfClock};
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    return PopulateLevelSet(hwMgr, &data->dpm.dpmTable.MclkTable, &kMemory,
                            &data->mclkDpmEnableMask);
}

/* Link levels. */

void ZylHirvale_PopulateSMCLinkLevel(ZYM_HwMgr* hwMgr)
{
    /* {down, up} thresholds of gens 1 to 3. */
    static const uint32_t kThresholds[3][2] = {{0, 30}, {5, 30}, {5, 100}};
    /* Slots past count keep their earlier contents, as the link array is not cleared first; the
       count stored at the end tells how many are valid. */
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    const ZylHirvaleSingleDpmTable* table = &data->dpm.dpmTable.PcieSpeedTable;
    const uint32_t count =
        table->count < ZylHirvale_MaxDpmLevels ? table->count : ZylHirvale_MaxDpmLevels;
    uint32_t i;
    for (i = 0; i < count; ++i) {
        uint8_t* level =
            data->dpm.smcDpmTable + HirvaleDpm_LinkLevels + i * HirvaleDpm_LinkLevelSize;
        uint32_t gen = table->dpmLevels[i].value;
        level[0] = (uint8_t)gen;
        level[1] = WM_EncodePCIeLaneWidth(table->dpmLevels[i].param1);
        level[2] = 1;
        /* The table's value is zero-based, so 0 to 2 select the rows for gens 1 to 3. The clamp
           keeps the index inside kThresholds; a value of 1 selects {5, 30}. */
        if (gen > 2) {
            WM_WARN("FALSE", "Invalid PCIe gen speed, assume Gen3");
            gen = 2;
        }
        ZylHirvale_Put32(level, 4, kThresholds[gen][0]);
        ZylHirvale_Put32(level, 8, kThresholds[gen][1]);
    }
    SetCount(hwMgr, kLevelCountLink, count);
    data->pcieDpmEnableMask = ZylHirvale_EnableMask(table, ZylHirvale_MaxDpmLevels);
}

/* ACPI levels. */

static uint32_t MvddForAcpi(ZYM_HwMgr* hwMgr)
{
    /* Looks for the voltage of the lowest memory dependency entry in the MVDD voltage table and
       returns it times four, so 1500 gives 6000. Zero is returned when MVDD is not controlled,
       when there is no dependency entry, or when no table entry matches exactly. */
    const ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    const ZYM_ClockVoltageDependencyTable* mvdd =
        hwMgr->dynamicStateInformation.MvddDependencyOnMCLK;
    const WM_VantaCtrl_VoltageTable* table = &data->dpm.mvddVoltageTable;
    uint32_t i;
    if (data->mvddControl == 0 || mvdd == NULL || mvdd->count == 0) {
        return 0;
    }
    /* The second bound keeps the search inside the fixed array even if count is larger. */
    for (i = 0; i < table->count && i < WM_VANTACTRL_MAX_VOLTAGE_ENTRIES; ++i) {
        if (table->entries[i].voltage == ZYM_DependencyEntries(mvdd)[0].voltage) {
            return table->entries[i].voltage * 4u;
        }
    }
    return 0;
}

static void PopulateMemoryAcpiLevel(ZYM_HwMgr* hwMgr, uint32_t vddc, uint32_t phases)
{
    ZylHirvaleDpmData* dpm = DpmOf(hwMgr);
    uint8_t* level = dpm->smcDpmTable + HirvaleDpm_MemoryAcpiLevel;
    size_t i;
    /* The ACPI level shares the layout of an ordinary memory level, so the same size and offsets
       apply. Fields not set below, such as the clock, VDDCI and the strobe settings, stay zero. */
    memset(level, 0, HirvaleDpm_MemoryLevelSize);
    ZylHirvale_Put32(level, kMemMinVddc, vddc * 4);
    ZylHirvale_Put32(level, kMemMinPhases, phases);
    ZylHirvale_Put32(level, kMemMinMvdd, MvddForAcpi(hwMgr));
    level[kMemEnabledForThrottle] = 1;
    level[kMemEnabledForActivity] = 1;
    ZylHirvale_Put16(level, kMemActivity, kMemoryActivity);
    /* The saved register values go in unmodified, whereas CalculateMclkParams first merges in
       values for a particular clock. */
    for (i = 0; i < sizeof(kMemoryLevelRegisters) / sizeof(kMemoryLevelRegisters[0]); ++i) {
        ZylHirvale_Put32(level, kMemRegisters + 4 * (uint32_t)i,
                         dpm->clockRegisters[kMemoryLevelRegisters[i]]);
    }
}

WM_Result ZylHirvale_PopulateSMCACPILevel(ZYM_HwMgr* hwMgr)
{
    ZylHirvaleDpmData* dpm = DpmOf(hwMgr);
    uint8_t* level = dpm->smcDpmTable + HirvaleDpm_AcpiLevel;
    /* The ACPI level runs at the reference clock, which is both stored as its clock and used to
       look up its post divider. */
    const uint32_t reference = WM_VantaCtrl_GetReferenceClock(hwMgr);
    /* No ACPI VDDC of its own on these parts: the table's lowest. */
    const uint32_t vddc = ZylHirvale_PrivateDataOf(hwMgr)->acpiVddcFromTable;
    const uint32_t phases = PhasesFor(hwMgr, Read32(level + kAcpiClock), 0);
    WM_VantaCtrl_EnginePLLDividers dividers = {0, 0, 0, 0, 0, 0};
    WM_Result result;
    uint32_t i;
    ZylHirvale_Put32(level, 0, 0);
    ZylHirvale_Put32(level, kAcpiMinVddc, vddc * 4);
    ZylHirvale_Put32(level, kAcpiMinPhases, phases);
    ZylHirvale_Put32(level, kAcpiClock, reference);
    result = WM_VantaCtrl_ComputeEnginePLLDividers(hwMgr, reference, &dividers);
    /* On failure the first four words have already been replaced, but the post divider, the SPLL
       words and the memory ACPI level have not. */
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Error retrieving Engine Clock dividers from VBIOS.");
        return result;
    }
    level[kAcpiPostDivider] = (uint8_t)dividers.dividerId;
    /* Depends on the SPLL words being the first entries of clockRegisters, ending with
       SpllSpread2. Word i lands at byte 20 + 4 * i, so inserting another register before that
       index would shift the level's contents. */
    for (i = 0; i <= HirvaleClock_SpllSpread2; ++i) {
        ZylHirvale_Put32(level, kAcpiSpll + 4 * i, dpm->clockRegisters[i]);
    }
    PopulateMemoryAcpiLevel(hwMgr, vddc, phases);
    return WM_Result_OK;
}

/* Multimedia levels. */

static WM_Result DividerId(ZYM_HwMgr* hwMgr, uint32_t clock, const char* failed, uint8_t* id)
{
    /* On failure the message is reported and the byte behind id is left unchanged. */
    WM_VantaCtrl_DividerId divider = {0, 0};
    const WM_Result result = WM_VantaCtrl_GetClockDividerId(hwMgr, clock, &divider);
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", failed);
        return result;
    }
    *id = (uint8_t)divider.dividerId;
    return WM_Result_OK;
}

/* Turns a null table into a count of zero, so callers need one test for both missing and empty.
   Entries beyond ZylHirvale_MaxDpmLevels are ignored. */
static uint32_t CountOf(const ZYM_CountedTable* table)
{
    if (table == NULL || table->count == 0) {
        return 0;
    }
    return table->count < ZylHirvale_MaxDpmLevels ? table->count : ZylHirvale_MaxDpmLevels;
}

WM_Result ZylHirvale_PopulateSMCQvxLevel(ZYM_HwMgr* hwMgr)
{
    const ZYM_CountedTable* table = hwMgr->dynamicStateInformation.qvxClockVoltageTable;
    const uint32_t count = CountOf(table);
    uint32_t i;
    if (count == 0) {
        return WM_Result_Failed;
    }
    /* Stored before the levels are built, so after a failed divider lookup the image holds the
       full count alongside levels that are only partly filled. */
    SetCount(hwMgr, kLevelCountQvx, count);
    for (i = 0; i < count; ++i) {
        const ZYM_QVXClockVoltageEntry* entry =
            &((const ZYM_QVXClockVoltageEntry*)ZYM_CountedEntries(table))[i];
        uint8_t* level =
            DpmOf(hwMgr)->smcDpmTable + HirvaleDpm_QvxLevels + i * HirvaleDpm_QvxLevelSize;
        WM_Result result;
        ZylHirvale_Put32(level, 0, entry->vclk);
        ZylHirvale_Put32(level, 4, entry->dclk);
        /* A 16-bit field, so the table voltage must be below 16384 for the scaled value to fit;
           900 is stored as 3600. */
        ZylHirvale_Put16(level, 8, entry->voltage * 4);
        level[10] = 1;
        result = DividerId(hwMgr, entry->vclk, "can not find divide id for Vclk clock", &level[11]);
        /* The second lookup runs only if the first succeeded, which keeps the first error as the
           result. */
        if (result == WM_Result_OK) {
            result =
                DividerId(hwMgr, entry->dclk, "can not find divide id for Dclk clock", &level[12]);
        }
        if (result != WM_Result_OK) {
            return result;
        }
    }
    return WM_Result_OK;
}

/* Where a QVN or SAMU table keeps an entry's clock and voltage, and where its levels go. */
typedef struct MultimediaSet {
    uint32_t countIndex;
    uint32_t offset;
    /* The tables' entry types differ, so entries are reached by byte stride and field offset
       instead of through a typed pointer. */
    size_t entrySize;
    size_t clockField;
    size_t voltageField;
    const char* failed;
} MultimediaSet;

static uint32_t EntryWord(const ZYM_CountedTable* table, size_t entrySize, uint32_t index,
                          size_t field)
{
    uint32_t word;
    /* The address is computed in bytes: entry size 12, index 2 and field 4 give byte 28. Copying
       avoids reading through a cast pointer and its alignment and aliasing demands. Four bytes are
       always read, so the field must be a 32-bit one. */
    memcpy(&word, (const uint8_t*)ZYM_CountedEntries(table) + entrySize * index + field,
           sizeof(word));
    return word;
}

/* Per entry: clock, voltage x 4, one phase, post divider; 2 for an empty table. */
static WM_Result PopulateMultimediaLevels(ZYM_HwMgr* hwMgr, const ZYM_CountedTable* table,
                                          const MultimediaSet* set)
{
    const uint32_t count = CountOf(table);
    uint32_t i;
    if (count == 0) {
        return WM_Result_Failed;
    }
    /* As with the QVX levels, the count is already in place if a later lookup fails. */
    SetCount(hwMgr, set->countIndex, count);
    for (i = 0; i < count; ++i) {
        uint8_t* level =
            DpmOf(hwMgr)->smcDpmTable + set->offset + i * HirvaleDpm_MultimediaLevelSize;
        const uint32_t clock = EntryWord(table, set->entrySize, i, set->clockField);
        WM_Result result;
        ZylHirvale_Put32(level, 0, clock);
        ZylHirvale_Put16(level, 4, EntryWord(table, set->entrySize, i, set->voltageField) * 4);
        level[6] = 1;
        result = DividerId(hwMgr, clock, set->failed, &level[7]);
        if (result != WM_Result_OK) {
            return result;
        }
    }
    return WM_Result_OK;
}

WM_Result ZylHirvale_PopulateSMCQvnLevel(ZYM_HwMgr* hwMgr)
{
    static const MultimediaSet kQvn = {kLevelCountQvn,
                                       HirvaleDpm_QvnLevels,
                                       sizeof(ZYM_QVNClockVoltageEntry),
                                       offsetof(ZYM_QVNClockVoltageEntry, evclk),
                                       offsetof(ZYM_QVNClockVoltageEntry, voltage),
                                       "can not find divide id for engine clock"};
    return PopulateMultimediaLevels(hwMgr, hwMgr->dynamicStateInformation.qvnClockVoltageTable,
                                    &kQvn);
}

WM_Result ZylHirvale_PopulateSMCSamuLevel(ZYM_HwMgr* hwMgr)
{
    static const MultimediaSet kSamu = {kLevelCountSamu,
                                        HirvaleDpm_SamuLevels,
                                        sizeof(ZYM_ClockVoltageEntry),
                                        offsetof(ZYM_ClockVoltageEntry, clock),
                                        offsetof(ZYM_ClockVoltageEntry, voltage),
                                        "can not find divide id for samu clock"};
    /* The SAMU table has its own type and is viewed here as a counted table. This holds only while
       both begin with the count and keep their entries at the same position. */
    return PopulateMultimediaLevels(
        hwMgr,
        (const ZYM_CountedTable*)(const void*)hwMgr->dynamicStateInformation.samuClockVoltageTable,
        &kSamu);
}

/* ULV. */

WM_Result ZylHirvale_PopulateUlvLevel(ZYM_HwMgr* hwMgr)
{
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    const ZYM_ClockVoltageDependencyTable* sclk =
        hwMgr->dynamicStateInformation.VddcDependencyOnSCLK;
    uint8_t* ulv = data->dpm.smcDpmTable + HirvaleDpm_Ulv;
    uint32_t voltageTime = 0;
    uint32_t ulvVoltage = 0;
    uint32_t first;
    uint32_t offset;
    const WM_Result result = WM_Tables_GetResponseTimes(hwMgr, &voltageTime, &ulvVoltage);
    if (result != WM_Result_OK) {
        return result;
    }
    /* No ULV voltage means that the state is unavailable, which is not an error. The flag is
       cleared and the ULV block is left as it was; a non-zero voltage does not set the flag here. */
    if (ulvVoltage == 0) {
        data->ulvEnabled = 0;
        return WM_Result_OK;
    }
    first = sclk != NULL && sclk->count > 0 ? ZYM_DependencyEntries(sclk)[0].voltage : 0;
    /* The offset is how far ULV lies below the lowest engine clock voltage: 900 against 800 gives
       100. The comparison prevents unsigned wrap-around when ULV is higher, and a missing or empty
       table counts as 0, which also yields no offset. */
    offset = ulvVoltage > first ? 0 : first - ulvVoltage;
    memset(ulv, 0, 12);
    /* With SVI2 the offset is a one-byte count of 6.25-unit steps, so 100 becomes 10000 / 625 =
       16. Otherwise the plain offset goes into the 16-bit field at byte 8. The field not chosen
       stays zero from the memset. */
    if (data->vddcControl == kSvi2) {
        ulv[10] = (uint8_t)(offset * 100 / 625);
    } else {
        ZylHirvale_Put16(ulv, 8, offset);
    }
    return WM_Result_OK;
}
