/*
 * Decodes the integrated system info table into the private data and answers the power state slots
 * from it. The decoded sysinfo is shared by nearly everything here: boot level, voltage
 * conversion, memory clock and thermal limits come from it, so ZylGlent_GetSystemInfoData has to
 * run before ZylGlent_ConstructBootAndAcpiState and before the slots can give meaningful answers.
 * Wattmode table entries become states tagged with a magic number, which the cast functions check
 * when a slot is handed a back-end state. The slots that look at the running hardware combine the
 * level index register with a state's levels, and the activity slot also needs the intervals left
 * by ZylGlent_CalculateSamplePeriods.
 */
#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/wmarithmetic.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsysteminfo.h"
#include "pravik/powerstate/common/wmtableview.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/dummy/dummy_hwmgr.h"
#include "pravik/powerstate/glent/glent_hwmgr.h"

static const char kModule[] = "glent_hwmgr";

enum {
    kSystemInfoSize = 308,
    kDefaultHtcTmpLmt = 203,
    kDefaultHtcHystLmt = 5,
    kDefaultDisplayClock = 80000,
    /* This is 65535 * 100, so the full count of an interval, interval * clock / 100, stays within
       the 16 bits GetCurrentActivityPercent keeps of the counter, for clocks up to the highest
       one. */
    kSamplingScale = 6553500,
    kReferenceClock = 10000,
    kPeriodShift = 16,
    kLevelIndexRegister = 0x19B,
    kActivityCounterRegister = 0x19A,
    kDeepSleepDsDivider = 5,
    kDeepSleepSsDivider = 4
};

#define kDeepSleepCap ZYM_CAP(2, 6)

/* A mismatch is reported but stops nothing: the casts below return the pointer either way, so
   callers get no error to test for. A state must carry the magic before it first goes through a
   cast. */
static void CheckMagic(uint32_t magic)
{
    if (magic != ZylGlent_Magic) {
        WM_REPORT("(ZylGlent_Magic == pPowerState->magic)", "Invalid Powerstate Type!");
    }
}

ZylGlentPowerState* cast_ZylGlentPowerState(ZYM_BackEndState* state)
{
    ZylGlentPowerState* glent = (ZylGlentPowerState*)(void*)state;
    CheckMagic(glent->magic);
    return glent;
}

const ZylGlentPowerState* cast_const_ZylGlentPowerState(const ZYM_BackEndState* state)
{
    const ZylGlentPowerState* glent = (const ZylGlentPowerState*)(const void*)state;
    CheckMagic(glent->magic);
    return glent;
}

ZylGlentPowerState* ZylGlent_StateOf(ZYM_PowerState* state)
{
    return cast_ZylGlentPowerState(ZYM_BackEndPartOf(state));
}

const ZylGlentPowerState* ZylGlent_ConstStateOf(const ZYM_PowerState* state)
{
    /* ZYM_BackEndPartOf is called with a non-const state, so const is dropped for the call and
       comes back with the return type. */
    return cast_const_ZylGlentPowerState(ZYM_BackEndPartOf((ZYM_PowerState*)(uintptr_t)state));
}

/* The integrated system info. */

static void DecodeDisplayLevels(const WM_TableView* table, ZylGlentSystemInfo* info)
{
    uint32_t count = 0;
    /* The list ends at the first zero clock or when the mapping table is full; clocks after a zero
       are not looked at. They lie 8 bytes apart from offset 20, so level 2 is read at 36. */
    while (count < ZylGlent_DisplayVoltageLevels && WM_ViewDword(table, 20 + 8 * count) != 0) {
        info->dispClkVoltageMappingTable.displayClock[count] = WM_ViewDword(table, 20 + 8 * count);
        ++count;
    }
    /* An empty list still yields one level at the default clock, so the count is at least 1. */
    if (count == 0) {
        info->dispClkVoltageMappingTable.displayClock[0] = kDefaultDisplayClock;
        count = 1;
    }
    info->dispClkVoltageMappingTable.numMaxVoltageLevels = count;
}

/* Each record above the last one taken, so the table rises. */
static void DecodeEngineClocks(const WM_TableView* table, ZylGlentSystemInfo* info)
{
    uint32_t count = 0;
    uint32_t i;
    for (i = 0; i < ZylGlent_MaxLevels; ++i) {
        /* Records are 8 bytes long from offset 212, with the clock at 212, the voltage index at
           216 and the 7-bit code at 218; record 2 has them at 228, 232 and 234. DecodeVidMapping
           walks the same records. */
        const uint32_t clock = WM_ViewDword(table, 212 + 8 * i);
        const uint32_t last =
            count > 0 ? info->sclkVoltageMappingTable.entries[count - 1].engineClock : 0;
        /* Zero, repeated and falling clocks are dropped here: 20000, 30000, 30000, 25000, 40000
           becomes 20000, 30000, 40000 with a count of 3. ZylGlent_GetValidEngineClock depends on
           this order. */
        if (clock > last) {
            info->sclkVoltageMappingTable.entries[count].engineClock = clock;
            info->sclkVoltageMappingTable.entries[count].voltageIndex =
                WM_ViewWord(table, 216 + 8 * i);
            ++count;
        }
    }
    info->sclkVoltageMappingTable.count = count;
}

/* Moves the first later entry with a code into each entry without one; the count is where
 * no later entry has one. */
static uint32_t CompactVidEntries(ZylGlentVidEntry* entries)
{
    uint32_t i;
    for (i = 0; i < ZylGlent_VidEntries; ++i) {
        uint32_t j = i + 1;
        if (entries[i].vid7bit != 0) {
            continue;
        }
        while (j < ZylGlent_VidEntries && entries[j].vid7bit == 0) {
            ++j;
        }
        if (j == ZylGlent_VidEntries) {
            return i;
        }
        /* The whole entry moves, so its 2-bit index travels with its code and no longer matches
           the slot. Codes 0, 40, 0, 30 with the rest 0 become 40, 30 with indices 1 and 3, and the
           count is 2. */
        entries[i] = entries[j];
        /* Without clearing the source, the next round would find the same code there and the entry
           would be counted twice. */
        entries[j].vid7bit = 0;
    }
    return ZylGlent_VidEntries;
}

static void DecodeVidMapping(const WM_TableView* table, ZylGlentSystemInfo* info)
{
    ZylGlentVidEntry* entries = info->vidMappingTable.entries;
    uint32_t i;
    for (i = 0; i < ZylGlent_MaxLevels; ++i) {
        /* The mask keeps the index within 0 to 3, as it picks the slot to write. When several
           records share an index, the last one with a non-zero clock wins. */
        const uint32_t index = WM_ViewWord(table, 216 + 8 * i) & 3u;
        if (WM_ViewDword(table, 212 + 8 * i) != 0) {
            entries[index].vid2bit = (uint16_t)index;
            entries[index].vid7bit = WM_ViewWord(table, 218 + 8 * i);
        }
    }
    /* Slots that no record names must already hold code 0 here, since a zero code is how the
       compaction recognises an empty slot. */
    info->vidMappingTable.count = CompactVidEntries(entries);
}

static void CopyDwords(const WM_TableView* table, uint32_t offset, uint32_t* words)
{
    uint32_t i;
    for (i = 0; i < ZylGlent_M3ArbiterWords; ++i) {
        words[i] = WM_ViewDword(table, offset + 4 * i);
    }
}

void ZylGlent_DecodeSystemInfo(const WM_TableView* table, void* record)
{
    ZylGlentSystemInfo* info = (ZylGlentSystemInfo*)record;
    info->bootEngineClock = WM_ViewDword(table, 4);
    info->dentistVcoFrequency = WM_ViewDword(table, 8);
    info->bootUmaClock = WM_ViewDword(table, 12);
    info->sbMmioBase = WM_ViewDword(table, 60);
    /* A zero byte means the table gives no limit, so the default is used; the same goes for the
       hysteresis below. */
    info->htcTmpLmt = WM_ViewByte(table, 66) != 0 ? WM_ViewByte(table, 66) : kDefaultHtcTmpLmt;
    info->htcHystLmt = WM_ViewByte(table, 67) != 0 ? WM_ViewByte(table, 67) : kDefaultHtcHystLmt;
    info->systemConfig = WM_ViewDword(table, 72);
    info->nbP0VoltageIndex = WM_ViewWord(table, 80);
    info->nbP1VoltageIndex = WM_ViewWord(table, 82);
    info->bootNbVoltageIndex = WM_ViewWord(table, 84);
    CopyDwords(table, 92, info->m3ArbiterDefault);
    CopyDwords(table, 132, info->m3ArbiterQvx);
    CopyDwords(table, 172, info->m3Arbiter3D);
    info->sclkDpmBoostMargin = WM_ViewDword(table, 288);
    info->sclkDpmThrottleMargin = WM_ViewDword(table, 292);
    info->sclkDpmTdpLimitPG = WM_ViewWord(table, 296);
    info->sclkDpmTdpLimitBoost = WM_ViewWord(table, 298);
    info->boostEngineClock = WM_ViewDword(table, 300);
    info->boostVid2bit = WM_ViewByte(table, 304);
    info->enableBoost = WM_ViewByte(table, 305);
    info->gnbTdpLimit = WM_ViewWord(table, 306);
    /* These three derive counted tables from the raw records. They do not use each other's
       results, so their order is free. */
    DecodeDisplayLevels(table, info);
    DecodeEngineClocks(table, info);
    DecodeVidMapping(table, info);
}

WM_Result ZylGlent_GetSystemInfoData(ZYM_HwMgr* hwMgr)
{
    static const WM_SystemInfoLayout kLayout = {kSystemInfoSize, ZylGlent_DecodeSystemInfo};
    ZylGlentSystemInfo* info = &ZylGlent_PrivateDataOf(hwMgr)->sysinfo;
    const WM_Result result = WM_ReadSystemInfo(hwMgr, &kLayout, info);
    /* The limits are compared only after a successful read. The report leaves the result as it is,
       so the caller still sees OK; the two defaults, 203 and 5, pass the check. */
    if (result == WM_Result_OK && info->htcTmpLmt <= info->htcHystLmt) {
        WM_REPORT("(pPrivateData->sysinfo.htcTmpLmt > pPrivateData->sysinfo.htcHystLmt)",
                  "The htcTmpLmt should be larger than htcHystLmt.");
    }
    return result;
}

/* Conversions. */

uint32_t ZylGlent_ConvertVid2ToVid7(const ZylGlentPrivateData* data, uint32_t voltageIndex)
{
    const uint32_t count = data->sysinfo.vidMappingTable.count;
    const ZylGlentVidEntry* entries = data->sysinfo.vidMappingTable.entries;
    uint32_t i;
    /* The search goes by the stored index and not by position, because CompactVidEntries may have
       moved entries down. */
    for (i = 0; i < count; ++i) {
        if (entries[i].vid2bit == voltageIndex) {
            return entries[i].vid7bit;
        }
    }
    /* An unknown index gets the code of the last entry, and an empty table that of entry 0, so the
       subscript never wraps below zero. */
    return entries[count > 0 ? count - 1 : 0].vid7bit;
}

uint32_t ZylGlent_Vid7ToMillivolts(uint32_t vid7)
{
    /* Works in tenths of a millivolt and truncates: code 0 gives 1550, code 40 gives 10505 / 10 =
       1050, code 124 gives 5 / 10 = 0. From 125 on the unsigned subtraction would wrap to a huge
       voltage, hence the bound. */
    return vid7 <= 124 ? (15505 - 125 * vid7) / 10 : 0;
}

uint32_t ZylGlent_GetValidEngineClock(const ZylGlentPrivateData* data, uint32_t clock)
{
    const uint32_t count = data->sysinfo.sclkVoltageMappingTable.count;
    const ZylGlentSclkVoltageEntry* entries = data->sysinfo.sclkVoltageMappingTable.entries;
    uint32_t i;
    /* The table rises, so the first clock that is high enough is also the lowest such clock. With
       20000, 30000, 40000 a request for 25000 gives 30000, and 50000 falls through to the top
       entry, 40000. An empty table returns the request unchanged. */
    for (i = 0; i < count; ++i) {
        if (entries[i].engineClock >= clock) {
            return entries[i].engineClock;
        }
    }
    return count > 0 ? entries[count - 1].engineClock : clock;
}

static uint32_t PeriodField(uint32_t period, uint32_t unit)
{
    /* The unit goes to bits 19:16 and the period to bits 15:0; period 0x1234 with unit 2 gives
       0x21234. Higher bits of either are cut off, so they cannot spill into the other field. */
    return (unit & 0xFu) << 16 | (period & 0xFFFFu);
}

WM_Result ZylGlent_CalculateSamplePeriods(ZYM_HwMgr* hwMgr, uint32_t highestEngineClock)
{
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    /* Guards the division below; on failure the intervals and fields in the private data keep
       their former values. */
    if (highestEngineClock == 0) {
        WM_REPORT("(0 != engineClock)", "No engine clock to sample the activity of!");
        return WM_Result_Failed;
    }
    data->activitySamplingInterval = kSamplingScale / highestEngineClock;
    /* Both intervals are the same here, but they are stored separately because
       GetCurrentActivityPercent picks the high one for the top level and the other one for the
       rest. */
    data->highSamplingInterval = data->activitySamplingInterval;
    WM_CalculatePeriodAndUnit(data->activitySamplingInterval, kReferenceClock, kPeriodShift,
                              &data->samplePeriod, &data->samplePeriodUnit);
    WM_CalculatePeriodAndUnit(data->highSamplingInterval, kReferenceClock, kPeriodShift,
                              &data->highSamplePeriod, &data->highSamplePeriodUnit);
    data->samplePeriodField = PeriodField(data->samplePeriod, data->samplePeriodUnit);
    data->highSamplePeriodField = PeriodField(data->highSamplePeriod, data->highSamplePeriodUnit);
    return WM_Result_OK;
}

void ZylGlent_ConstructBootAndAcpiState(ZYM_HwMgr* hwMgr)
{
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    ZylGlentPerformanceLevel* boot = &data->bootLevel;
    /* Zeroing first leaves the fields not set below, such as the divider indices and the TDP
       limit, at 0. */
    KIVO_ZeroMemory(hwMgr->pKIVO, boot, (uint32_t)sizeof *boot);
    boot->engineClock = data->sysinfo.bootEngineClock;
    boot->vddcIndex = data->sysinfo.bootNbVoltageIndex;
    boot->allowGnbSlow = 1;
    /* The ACPI level and the current state get copies, so a later change to one of them does not
       reach the boot level that PatchBootState hands out. */
    data->acpiLevel = *boot;
    data->forcedLevelState = ZylGlent_NoLevelForced;
    data->currentState.levelCount = 1;
    data->currentState.levels[0] = *boot;
}

/* State slots. */

static uint32_t PowerStateSize(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return ZylGlent_PowerStateSize;
}

static uint32_t TopEngineClock(const ZylGlentPowerState* state)
{
    /* The last level stands for the highest one, which holds as long as the levels were filled in
       rising order; a state without levels counts as 0. */
    return state->levelCount > 0 ? state->levels[state->levelCount - 1].engineClock : 0;
}

static WM_Result ComparePowerStates(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                    const ZYM_BackEndState* second)
{
    const uint32_t a = TopEngineClock(cast_const_ZylGlentPowerState(first));
    const uint32_t b = TopEngineClock(cast_const_ZylGlentPowerState(second));
    (void)hwMgr;
    /* The result is an ordering and not a status: OK for equal top clocks, 2 when the first state
       is faster, 3 when the second is. The 2 has the same value as WM_Result_Failed, so it must
       not be tested as a failure. */
    return a == b ? WM_Result_OK : a > b ? 2 : 3;
}

static int LevelsEqual(const ZylGlentPerformanceLevel* a, const ZylGlentPerformanceLevel* b)
{
    return a->engineClock == b->engineClock && a->vddcIndex == b->vddcIndex &&
           a->dsDividerIndex == b->dsDividerIndex && a->ssDividerIndex == b->ssDividerIndex &&
           a->allowGnbSlow == b->allowGnbSlow;
}

static WM_Result ArePowerStatesEqual(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                     const ZYM_BackEndState* second, uint32_t* equal)
{
    const ZylGlentPowerState* a = cast_const_ZylGlentPowerState(first);
    const ZylGlentPowerState* b = cast_const_ZylGlentPowerState(second);
    /* The counts are compared before any level, so the loop may run on the first state's count
       alone. It stops at the first difference and never goes past the array. */
    uint32_t same = a->levelCount == b->levelCount && a->vclk == b->vclk && a->dclk == b->dclk &&
                    a->flags == b->flags;
    uint32_t i;
    (void)hwMgr;
    for (i = 0; same && i < a->levelCount && i < ZylGlent_MaxLevels; ++i) {
        same = LevelsEqual(&a->levels[i], &b->levels[i]);
    }
    *equal = same;
    return WM_Result_OK;
}

static uint32_t GetNumberOfWattmodeTableEntries(ZYM_HwMgr* hwMgr)
{
    uint32_t count = 0;
    /* A failed lookup is answered as 0 entries, since this slot has no way to return an error. */
    return WM_Tables_GetNumberOfWattmodeTableEntries(hwMgr, &count) == WM_Result_OK ? count : 0;
}

/* Levels past the fifth do not fit the state and are refused. */
static WM_Result SetClockInfoToLevel(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state, uint32_t index,
                                     const WM_TableView* clockInfo)
{
    ZylGlentPowerState* glent = cast_ZylGlentPowerState(state);
    ZylGlentPerformanceLevel* level;
    if (index >= ZylGlent_MaxLevels) {
        WM_REPORT("(ZylGlent_MaxLevels > index)", "Too many performance levels!");
        return WM_Result_Failed;
    }
    level = &glent->levels[index];
    /* A record holds a 24-bit clock in bytes 0 to 2, the voltage index in byte 3 and the TDP limit
       in the word at 4. */
    level->engineClock = WM_ViewClock24(clockInfo, 0);
    level->vddcIndex = WM_ViewByte(clockInfo, 3);
    level->sclkTdpLimit = WM_ViewWord(clockInfo, 4);
    /* The count follows the last index written, so levels have to arrive in rising order: 0, 1, 2
       ends with a count of 3. */
    glent->levelCount = index + 1;
    /* Without the capability both divider indices keep the 0 that GetWattmodeTableEntry put there. */
    if (ZYM_IsCapSet(hwMgr, kDeepSleepCap)) {
        level->dsDividerIndex = kDeepSleepDsDivider;
        level->ssDividerIndex = kDeepSleepSsDivider;
    }
    return WM_Result_OK;
}

static WM_Result GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state)
{
    /* A plain cast, because the memory has no magic yet and the checking cast would report it. */
    ZylGlentPowerState* glent = (ZylGlentPowerState*)(void*)ZYM_BackEndPartOf(state);
    WM_Result result;
    KIVO_ZeroMemory(hwMgr->pKIVO, glent, (uint32_t)sizeof *glent);
    /* Must come after the zeroing and before the table read, as SetClockInfoToLevel goes through
       the checking cast for each level. */
    glent->magic = ZylGlent_Magic;
    result = WM_Tables_GetWattmodeTableEntry(hwMgr, index, state, SetClockInfoToLevel);
    glent->vclk = state->extraClock1;
    glent->dclk = state->extraClock2;
    return result;
}

static WM_Result PatchBootState(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state)
{
    ZylGlentPowerState* glent = cast_ZylGlentPowerState(state);
    /* Reduces the state to the boot level alone. Old entries above index 0 stay in memory but lie
       beyond the count, and clearing the flags also takes away the boost flag RunningLevel looks
       for. */
    glent->levelCount = 1;
    glent->flags = 0;
    glent->levels[0] = ZylGlent_PrivateDataOf(hwMgr)->bootLevel;
    return WM_Result_OK;
}

static void FillGenericLevel(ZYM_HwMgr* hwMgr, const ZylGlentPerformanceLevel* level,
                             ZYM_PerformanceLevel* generic)
{
    const ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    generic->engineClock = level->engineClock;
    /* Memory clock does not vary by level here; each one reports the boot UMA clock. */
    generic->memoryClock = data->sysinfo.bootUmaClock;
    /* Two steps lead from the level's index to millivolts: the index is looked up for its 7-bit
       code, then the code is converted. */
    generic->vddc = ZylGlent_Vid7ToMillivolts(ZylGlent_ConvertVid2ToVid7(data, level->vddcIndex));
    generic->backEndWords[0] = 0;
    generic->backEndWords[1] = 0;
}

static uint32_t ClampedLevel(const ZylGlentPowerState* state, uint32_t index)
{
    /* Treating an empty state as having one level keeps count - 1 from wrapping, so the answer is
       index 0. With three levels, index 7 becomes 2. */
    const uint32_t count = state->levelCount > 0 ? state->levelCount : 1;
    return index < count ? index : count - 1;
}

static WM_Result GetPerformanceLevel(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                     uint32_t designation, uint32_t levelIndex,
                                     ZYM_PerformanceLevel* level)
{
    const ZylGlentPowerState* glent = cast_const_ZylGlentPowerState(state);
    if (designation != ZYM_PerformanceLevelDesignation_Activity) {
        WM_REPORT("(ZYM_PerformanceLevelDesignation_Activity == performanceLevelDesignation)",
                  "Invalid Input!");
        return WM_Result_BadInput;
    }
    /* An index past the end is not refused; it yields the state's last level. */
    FillGenericLevel(hwMgr, &glent->levels[ClampedLevel(glent, levelIndex)], level);
    return WM_Result_OK;
}

static uint32_t HardwareLevelIndex(ZYM_HwMgr* hwMgr)
{
    /* The index sits in bits 17:15, so a register value of 0x18000 means level 3 and the range is
       0 to 7. */
    return (ZYM_ReadRegister(hwMgr, kLevelIndexRegister) >> 15) & 7u;
}

/* The level the hardware runs: the boost level at index 7 of a boost state, else the state's
 * level of the index, bounded by its count. */
static const ZylGlentPerformanceLevel* RunningLevel(ZYM_HwMgr* hwMgr,
                                                    const ZylGlentPowerState* state, uint32_t index,
                                                    int* top)
{
    const uint32_t level = ClampedLevel(state, index);
    /* With five levels this is true only for 7. The boost level lives in the private data and not
       in the state's array, so it has to be picked before the clamped index is used. Without the
       boost flag, 7 simply becomes the state's last level. */
    if (index > ZylGlent_MaxLevels + 1 && (state->flags & ZylGlent_BoostState) != 0) {
        *top = 1;
        return &ZylGlent_PrivateDataOf(hwMgr)->boostLevel;
    }
    *top = level + 1 >= state->levelCount;
    return &state->levels[level];
}

static WM_Result GetCurrentPerformanceSettings(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                               ZYM_PerformanceLevel* level, uint32_t* flag,
                                               uint32_t* levelIndex)
{
    const ZylGlentPowerState* glent = cast_const_ZylGlentPowerState(state);
    /* The caller receives this raw index, while the level data comes from the bounded one, so the
       two can differ for a state with fewer levels. */
    const uint32_t index = HardwareLevelIndex(hwMgr);
    int top = 0;
    *flag = 0;
    *levelIndex = index;
    FillGenericLevel(hwMgr, RunningLevel(hwMgr, glent, index, &top), level);
    return WM_Result_OK;
}

static WM_Result GetCurrentActivityPercent(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    const ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    const uint32_t counter = ZYM_ReadRegister(hwMgr, kActivityCounterRegister) & 0xFFFFu;
    int top = 0;
    const ZylGlentPerformanceLevel* level =
        RunningLevel(hwMgr, &data->currentState, HardwareLevelIndex(hwMgr), &top);
    const uint32_t interval = top ? data->highSamplingInterval : data->activitySamplingInterval;
    /* The count a fully busy interval would reach. With a highest clock of 60000 the interval is
       109, and a level at 30000 gives 32700, so a counter of 16350 reads as 50 percent. A zero
       clock or interval makes this 0 and the answer 0, which avoids dividing by zero; a counter
       above it is cut to 100 percent. */
    const uint32_t full = interval * level->engineClock / 100;
    *percent = full != 0 ? (counter < full ? counter : full) * 100 / full : 0;
    return WM_Result_OK;
}

static WM_Result GetThermalLimits(ZYM_HwMgr* hwMgr, uint32_t* first, uint32_t* second)
{
    const ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    *first = data->sysinfo.htcTmpLmt;
    *second = data->sysinfo.htcHystLmt;
    return WM_Result_OK;
}

/* Setting a performance level is answered with the shared not-implemented function; the other
   slots listed lead to the functions above. */
static const ZYM_HwMgrFunctions kStateFunctions = {
    .getPowerStateSize = PowerStateSize,
    .comparePowerStates = ComparePowerStates,
    .getNumberOfWattmodeTableEntries = GetNumberOfWattmodeTableEntries,
    .getWattmodeTableEntry = GetWattmodeTableEntry,
    .patchBootState = PatchBootState,
    .setPerformanceLevel = ZYM_AnswerNotImplementedLevel,
    .getPerformanceLevel = GetPerformanceLevel,
    .getCurrentActivityPercent = GetCurrentActivityPercent,
    .getCurrentPerformanceSettings = GetCurrentPerformanceSettings,
    .arePowerStatesEqual = ArePowerStatesEqual,
    .getThermalLimits = GetThermalLimits,
};

void ZylGlent_FillStateSlots(ZYM_HwMgr* hwMgr)
{
    ZYM_InstallFunctions(hwMgr, &kStateFunctions);
}
