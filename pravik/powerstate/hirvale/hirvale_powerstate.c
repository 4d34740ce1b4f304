/*
 * Turns entries of the power-state table into Hirvale power states and answers the hardware
 * manager's questions about them. A table read clears and marks the back-end part, lets a callback
 * append one performance level per clock-info record, then folds what it learned into the shared
 * private data: boot clocks, thermal limits and PCIe ranges. ZylHirvale_InitStateDefaults has to
 * run before the first table read, because those folds start from its markers and empty ranges.
 * The get, set and compare functions reach a state through a cast that checks its magic number.
 * ZylHirvale_FillStateSlots publishes them through the function table at the end.
 */
#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmlevels.h"
#include "pravik/powerstate/common/wmtableview.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"

static const char kModule[] = "hirvale_hwmgr";

/* The size the back end reports leaves room after the part. */
_Static_assert(sizeof(ZylHirvalePowerState) <= ZylHirvale_PowerStateSize,
               "the Hirvale part fits the size the back end reports");

/* These values mix flag bits, label numbers, byte offsets and defaults. The offsets must agree
   with the packed tables they are read from, since nothing but a length check stands between them
   and the raw bytes. */
enum {
    kClassificationACPI = 1u << 11,
    kBatteryUiLabel = 1,
    kPerformanceUiLabel = 5,
    /* Clock-info entry. */
    kInfoEngineClock = 0,
    kInfoMemoryClock = 3,
    kInfoPcieGen = 6,
    kInfoPcieLane = 7,
    /* The sum of the packed fields: 3 bytes of engine clock, 3 of memory clock, 1 of PCIe
       generation at offset 6 and 2 of lanes at offset 7 make 9. */
    kInfoSize = 9,
    /* Defaults, millidegrees. */
    kThermalLowLimit = 99500,
    kThermalHighLimit = 100000,
    kThermalCriticalLimit = 104000,
    /* A percentage, so 100 leaves the clock unscaled in ZylHirvale_GetPerformanceLevel. */
    kFastWatermarkDefault = 100,
    /* The generation and lane bounds serve as the starting minimums of an empty PCIe range. */
    kLastPcieGen = 2,
    kMostPcieLanes = 16,
    /* Firmware information. */
    kBootEngineClock = 8,
    kBootMemoryClock = 12,
    kBootVddc = 46,
    kBootVddci = 78,
    kBootMvdd = 92
};

/* The back-end part is opaque to the common code, so the magic number is the one check that this
   state belongs to Hirvale. A mismatch is reported, yet the pointer is still returned and the
   caller goes on with it. The state must therefore have been marked by
   ZylHirvale_GetWattmodeTableEntry first. */
ZylHirvalePowerState* cast_ZylHirvalePowerState(ZYM_BackEndState* state)
{
    ZylHirvalePowerState* hirvale = (ZylHirvalePowerState*)(void*)state;
    if (hirvale->magic != ZylHirvale_Magic) {
        WM_REPORT("(ZylHirvale_Magic == pPowerState->magic)", "Invalid Powerstate Type!");
    }
    return hirvale;
}

const ZylHirvalePowerState* cast_const_ZylHirvalePowerState(const ZYM_BackEndState* state)
{
    /* Const is dropped only to share the check above, which reads the state and writes nothing;
       the result is const again. */
    return cast_ZylHirvalePowerState((ZYM_BackEndState*)(uintptr_t)state);
}

/* An empty range is inverted, with its maximum at 0 and its minimum at the top, so that the first
   level widened into it sets both ends. A level of generation 1 with 8 lanes turns 0/2 and 0/16
   into 1/1 and 8/8. */
static void EmptyRange(ZylHirvalePcieRange* range)
{
    range->maxGen = 0;
    range->minGen = kLastPcieGen;
    range->maxLanes = 0;
    range->minLanes = kMostPcieLanes;
}

/* These are the values that stay when the tables say nothing. Calling this again after table
   entries were read would throw away the recorded PCIe ranges and reopen the boot clocks for
   recording. */
void ZylHirvale_InitStateDefaults(ZylHirvalePrivateData* data)
{
    data->thermalLowLimit = kThermalLowLimit;
    data->thermalHighLimit = kThermalHighLimit;
    data->thermalCriticalLimit = kThermalCriticalLimit;
    data->fastWatermarkThreshold = kFastWatermarkDefault;
    data->BACOS.bestMatch = ZylHirvale_NoBacoClocks;
    EmptyRange(&data->performancePcie);
    EmptyRange(&data->batteryPcie);
}

uint32_t ZylHirvale_GetPowerStateSize(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    /* The reported size may exceed the struct, and the same constant is used when a state is
       cleared, so both must change together. */
    return ZylHirvale_PowerStateSize;
}

uint32_t ZylHirvale_GetNumberOfWattmodeTableEntries(ZYM_HwMgr* hwMgr)
{
    uint32_t count = 0;
    /* A failed read counts as an empty table, so a caller looping up to this number reads no
       entries. */
    return WM_Tables_GetNumberOfWattmodeTableEntries(hwMgr, &count) == WM_Result_OK ? count : 0;
}

/* Table entries. */

/* The count stays at the levels the state holds, so later loops never pass them. */
static int RoomForLevel(ZYM_HwMgr* hwMgr, uint32_t count)
{
    /* With this test a state ends up with at most ZylHirvale_MaxSmcLevels - 1 levels. */
    if (count + 1 >= ZylHirvale_MaxSmcLevels) {
        WM_REPORT("(pPowerState->performanceLevelCount < SMU7_MAX_LEVELS_GRAPHICS)",
                  "Performance levels exceeds SMC limit!");
        return 0;
    }
    /* The board's own limit comes from the platform descriptor. If that is 2, counts 0 and 1 pass
       and count 2 is refused, as 2 + 1 > 2. The second half guards the performanceLevels array
       itself, whatever the descriptor says. */
    if (count + 1 > hwMgr->platformDescriptor.hardwareActivityPerformanceLevels ||
        count >= ZylHirvale_MaxLevels) {
        WM_REPORT(
            "(pPowerState->performanceLevelCount <= "
            "pHwMgr->platformDescriptor.hardwareActivityPerformanceLevels)",
            "Performance levels exceeds Driver limit!");
        return 0;
    }
    return 1;
}

/* Callback for WM_Tables_GetWattmodeTableEntry. It appends at performanceLevelCount and ignores
   levelIndex, so the levels stay dense and in the order of the calls. A short record or a full
   state fails the call and leaves the count as it was. */
static WM_Result DecodeClockInfo(ZYM_HwMgr* hwMgr, ZYM_BackEndState* backEnd, uint32_t levelIndex,
                                 const WM_TableView* clockInfo)
{
    ZylHirvalePowerState* state = cast_ZylHirvalePowerState(backEnd);
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    ZylHirvalePerformanceLevel* level;
    const uint32_t slot = state->performanceLevelCount;
    (void)levelIndex;
    /* The length is checked once for the whole record, before any field of it is read. */
    if (!WM_ViewHolds(clockInfo, 0, kInfoSize)) {
        return WM_Result_Failed;
    }
    /* The highest memory clock seen across the table is kept in the private data. This happens
       before the room check, so a record refused for lack of room can still raise it. */
    if ((data->mcFlags & ZylHirvale_McDownloadDisabled) == 0 &&
        data->maxTableMemoryClock < WM_ViewClock24(clockInfo, kInfoMemoryClock)) {
        data->maxTableMemoryClock = WM_ViewClock24(clockInfo, kInfoMemoryClock);
    }
    if (!RoomForLevel(hwMgr, slot)) {
        return WM_Result_Failed;
    }
    /* The slot is claimed here, after both checks; the narrowing cast is harmless because
       RoomForLevel has bounded the count. */
    state->performanceLevelCount = (uint16_t)(slot + 1);
    level = &state->performanceLevels[slot];
    level->engineClock = WM_ViewClock24(clockInfo, kInfoEngineClock);
    level->memoryClock = WM_ViewClock24(clockInfo, kInfoMemoryClock);
    /* The generation in the table is a wish: it is passed with the platform's PCIe capabilities to
       KIVO_SelectPCIeGen, and the answer is what gets stored. The lane count is taken as it
       stands. */
    level->pcieGen = KIVO_SelectPCIeGen(hwMgr->pKIVO, data->pcieCapabilities,
                                        WM_ViewByte(clockInfo, kInfoPcieGen));
    level->pcieLane = WM_ViewWord(clockInfo, kInfoPcieLane);
    return WM_Result_OK;
}

/* Only the first level of a state matters here. The ACPI bit is tested first, so a state carrying
   both bits counts as ACPI and leaves the boot clocks alone. */
static void RecordClassification(ZylHirvalePrivateData* data, const ZYM_PowerState* generic,
                                 const ZylHirvalePerformanceLevel* first)
{
    if ((generic->classification & kClassificationACPI) != 0) {
        data->acpiPcieGen = first->pcieGen;
    } else if ((generic->classification & ZYM_Classification_Boot) != 0 &&
               data->BACOS.bestMatch == ZylHirvale_NoBacoClocks) {
        /* Boot clocks are taken only while bestMatch still holds the marker from
           ZylHirvale_InitStateDefaults; writing 1 here records that they are filled in. */
        data->BACOS.bestMatch = 1;
        data->BACOS.memoryClock = first->memoryClock;
        data->BACOS.engineClock = first->engineClock;
        data->BACOS.pcieGen = first->pcieGen;
        data->BACOS.pcieLanes = first->pcieLane;
    }
}

/* One custom thermal policy at most; its temperatures in order become the limits. */
static void ReadThermalPolicy(ZYM_HwMgr* hwMgr, ZylHirvalePrivateData* data)
{
    uint32_t count = 0;
    /* Low, high and critical temperature, in that order, in whole degrees. */
    uint32_t entry[3] = {0, 0, 0};
    if (WM_Tables_GetNumberOfCustomThermalPolicyEntry(hwMgr, &count) != WM_Result_OK ||
        count == 0) {
        return;
    }
    /* More than one entry is reported but does not stop the read; entry 0 is used. */
    if (count > 1) {
        WM_REPORT("(numberOfThermalStateEntries <= 1)", "Cannot have more than 1 thermal state!");
    }
    if (WM_Tables_GetCustomThermalPolicyEntry(hwMgr, 0, entry) != WM_Result_OK) {
        return;
    }
    /* The three limits change together or not at all. Degrees become millidegrees, so 90, 95 and
       105 give 90000, 95000 and 105000. When low is not below high, a warning is given and the
       earlier limits stay. */
    if (entry[0] < entry[1]) {
        data->thermalLowLimit = entry[0] * 1000;
        data->thermalHighLimit = entry[1] * 1000;
        data->thermalCriticalLimit = entry[2] * 1000;
    } else {
        WM_Warning("(lowTemperature < highTemperature)",
                   "HighTemperature needs to be higher than LowTemperature!", kModule, __LINE__,
                   __func__);
    }
}

/* Grows the range over the levels the state holds and never shrinks it, so calls for several
   states add up to one range. With levels of generation 0 and 2 the range ends as 0 to 2. A state
   without levels changes nothing. */
static void Widen(ZylHirvalePcieRange* range, const ZylHirvalePowerState* state)
{
    uint32_t i;
    for (i = 0; i < state->performanceLevelCount; ++i) {
        const ZylHirvalePerformanceLevel* level = &state->performanceLevels[i];
        range->maxGen = level->pcieGen > range->maxGen ? level->pcieGen : range->maxGen;
        range->minGen = level->pcieGen < range->minGen ? level->pcieGen : range->minGen;
        range->maxLanes = level->pcieLane > range->maxLanes ? level->pcieLane : range->maxLanes;
        range->minLanes = level->pcieLane < range->minLanes ? level->pcieLane : range->minLanes;
    }
}

/* Battery and performance states feed separate ranges, and the flag tells later code that the
   matching range has been filled from a state. Other labels leave both untouched. */
static void RecordPcieRange(ZylHirvalePrivateData* data, const ZYM_PowerState* generic,
                            const ZylHirvalePowerState* state)
{
    if (generic->uiLabel == kBatteryUiLabel) {
        data->usePciePowerSavingLevels = 1;
        Widen(&data->batteryPcie, state);
    } else if (generic->uiLabel == kPerformanceUiLabel) {
        data->usePciePerformanceLevels = 1;
        Widen(&data->performancePcie, state);
    }
}

WM_Result ZylHirvale_GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state)
{
    ZylHirvalePowerState* hirvale = (ZylHirvalePowerState*)(void*)ZYM_BackEndPartOf(state);
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    WM_Result result;
    /* Clearing has to come before the table read: DecodeClockInfo appends at performanceLevelCount
       and needs it to begin at 0. The magic number follows at once, because the callback's cast
       checks it. */
    KIVO_ZeroMemory(hwMgr->pKIVO, hirvale, ZylHirvale_PowerStateSize);
    hirvale->magic = ZylHirvale_Magic;
    result = WM_Tables_GetWattmodeTableEntry(hwMgr, index, state, DecodeClockInfo);
    /* A clear bit 14 means the state may be used on DC power. The clocks and lanes copied below
       are likewise read from the generic state after the table call has had its turn with it. */
    if (state->capabilityBit14 == 0) {
        hirvale->dcCompatible = 1;
        hirvale->reserved = 0;
    }
    RecordClassification(data, state, &hirvale->performanceLevels[0]);
    hirvale->qvxVclk = state->extraClock1;
    hirvale->qvxDclk = state->extraClock2;
    hirvale->pcieLanes = state->pcieLanes;
    /* The thermal policy belongs to the whole table, so reading it again for a further entry works
       out the same limits. */
    ReadThermalPolicy(hwMgr, data);
    /* The ranges would keep the levels of a half-decoded state for good, so only a complete one is
       let in. */
    if (result == WM_Result_OK) {
        RecordPcieRange(data, state, hirvale);
    }
    return result;
}

/* Levels. */

static void TakeLevel(ZylHirvalePerformanceLevel* target, const ZYM_PerformanceLevel* level)
{
    target->engineClock = level->engineClock;
    target->memoryClock = level->memoryClock;
}

/* Index 0 sets the lowest level alone, while any other index sets all the levels above it. With
   three levels, index 1 and index 2 both write levels 1 and 2. A refused designation keeps the
   loop from running and is returned. Only the clocks change; PCIe generation and lanes stay. */
WM_Result ZylHirvale_SetPerformanceLevel(ZYM_HwMgr* hwMgr, ZYM_BackEndState* backEnd,
                                         uint32_t designation, uint32_t levelIndex,
                                         const ZYM_PerformanceLevel* level)
{
    ZylHirvalePowerState* state = cast_ZylHirvalePowerState(backEnd);
    const WM_Result result = WM_CheckActivityDesignation(designation);
    const uint32_t first = levelIndex == 0 ? 0 : 1;
    const uint32_t end = levelIndex == 0 ? 1 : state->performanceLevelCount;
    uint32_t i;
    (void)hwMgr;
    for (i = first; result == WM_Result_OK && i < end && i < ZylHirvale_MaxLevels; ++i) {
        TakeLevel(&state->performanceLevels[i], level);
    }
    return result;
}

WM_Result ZylHirvale_GetPerformanceLevel(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* backEnd,
                                         uint32_t designation, uint32_t high,
                                         ZYM_PerformanceLevel* level)
{
    const ZylHirvalePowerState* state = cast_const_ZylHirvalePowerState(backEnd);
    const uint32_t count = state->performanceLevelCount;
    /* A zero high picks the first level, anything else the last. The test for a count of 0 keeps
       count - 1 from wrapping round to a huge index. */
    const ZylHirvalePerformanceLevel* chosen =
        &state->performanceLevels[high == 0 || count == 0 ? 0 : count - 1];
    if (designation != ZYM_PerformanceLevelDesignation_Activity &&
        designation != ZYM_PerformanceLevelDesignation_PowerContainment) {
        WM_REPORT(
            "(ZYM_PerformanceLevelDesignation_Activity == performanceLevelDesignation || "
            "ZYM_PerformanceLevelDesignation_PowerContainment == performanceLevelDesignation)",
            "Invalid Input!");
        return WM_Result_BadInput;
    }
    /* Power containment gets the engine clock scaled by a percentage: 80000 at a threshold of 90
       gives 72000. The product is formed in 64 bits, since a large clock times the percentage can
       overflow 32. The memory clock is never scaled. */
    level->engineClock =
        designation == ZYM_PerformanceLevelDesignation_Activity
            ? chosen->engineClock
            : (uint32_t)((uint64_t)chosen->engineClock *
                         ZylHirvale_PrivateDataOf(hwMgr)->fastWatermarkThreshold / 100);
    level->memoryClock = chosen->memoryClock;
    return WM_Result_OK;
}

static int LevelsMatch(const ZylHirvalePerformanceLevel* a, const ZylHirvalePerformanceLevel* b)
{
    return a->memoryClock == b->memoryClock && a->engineClock == b->engineClock &&
           a->pcieGen == b->pcieGen && a->pcieLane == b->pcieLane;
}

/* The answer goes out through equal; the return value is OK for equal and unequal states alike.
   Comparing the counts first makes one index valid for both level arrays, and the loop ends at the
   first difference. The video clocks are compared last. */
WM_Result ZylHirvale_ArePowerStatesEqual(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* a,
                                         const ZYM_BackEndState* b, uint32_t* equal)
{
    const ZylHirvalePowerState* first = cast_const_ZylHirvalePowerState(a);
    const ZylHirvalePowerState* second = cast_const_ZylHirvalePowerState(b);
    uint32_t i;
    (void)hwMgr;
    *equal = first->performanceLevelCount == second->performanceLevelCount;
    for (i = 0; *equal && i < first->performanceLevelCount && i < ZylHirvale_MaxLevels; ++i) {
        *equal = LevelsMatch(&first->performanceLevels[i], &second->performanceLevels[i]);
    }
    *equal = *equal && first->qvxVclk == second->qvxVclk && first->qvxDclk == second->qvxDclk &&
             first->qvnEvclk == second->qvnEvclk && first->qvnEcclk == second->qvnEcclk;
    return WM_Result_OK;
}

WM_Result ZylHirvale_ComparePowerStates(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* a,
                                        const ZYM_BackEndState* b)
{
    (void)hwMgr;
    (void)b;
    /* The cast is made for its magic check alone. */
    cast_const_ZylHirvalePowerState(a);
    return WM_Result_OK;
}

/* A field of the firmware information; 0 where the table ends before it. */
static uint32_t BootDword(const WM_TableView* info, uint32_t offset)
{
    /* Older or shorter tables may end early. A table of 90 bytes still yields the word at 78,
       while the one at 92 reads as 0. */
    return WM_ViewHolds(info, offset, 4) ? WM_ViewDword(info, offset) : 0;
}

static uint32_t BootWord(const WM_TableView* info, uint32_t offset)
{
    return WM_ViewHolds(info, offset, 2) ? WM_ViewWord(info, offset) : 0;
}

/* Replaces the clocks of the state's first level with those the video BIOS booted with, and keeps
   a copy with the boot voltages in the DPM data. Without the firmware table this is still a
   success: the clocks from the power-state table stay, and the PCIe link is not read again. */
WM_Result ZylHirvale_PatchBootState(ZYM_HwMgr* hwMgr, ZYM_BackEndState* backEnd)
{
    ZylHirvalePerformanceLevel* level = &cast_ZylHirvalePowerState(backEnd)->performanceLevels[0];
    ZylHirvaleDpmData* dpm = &ZylHirvale_PrivateDataOf(hwMgr)->dpm;
    WM_TableView info;
    if (WM_FetchBiosTable(hwMgr, WM_VantaCtrl_FirmwareInfoTable, &info) != WM_Result_OK) {
        return WM_Result_OK;
    }
    level->memoryClock = BootDword(&info, kBootMemoryClock);
    level->engineClock = BootDword(&info, kBootEngineClock);
    dpm->bootMemoryClock = level->memoryClock;
    dpm->bootEngineClock = level->engineClock;
    dpm->bootVddc = BootWord(&info, kBootVddc);
    dpm->bootVddci = BootWord(&info, kBootVddci);
    dpm->bootMvdd = BootWord(&info, kBootMvdd);
    ZylHirvale_ReadPcieSpeedAndLanes(hwMgr);
    /* The fetched table must be handed back after the last read through info; only the successful
       fetch reaches this line. */
    WM_ReturnBiosTable(hwMgr, &info);
    return WM_Result_OK;
}

/* Slots not named here are null by the rules of C initialisers. */
static const ZYM_HwMgrFunctions kStateFunctions = {
    .patchBootState = ZylHirvale_PatchBootState,
    .getPowerStateSize = ZylHirvale_GetPowerStateSize,
    .comparePowerStates = ZylHirvale_ComparePowerStates,
    .getNumberOfWattmodeTableEntries = ZylHirvale_GetNumberOfWattmodeTableEntries,
    .getWattmodeTableEntry = ZylHirvale_GetWattmodeTableEntry,
    .setPerformanceLevel = ZylHirvale_SetPerformanceLevel,
    .getPerformanceLevel = ZylHirvale_GetPerformanceLevel,
    .arePowerStatesEqual = ZylHirvale_ArePowerStatesEqual,
};

void ZylHirvale_FillStateSlots(ZYM_HwMgr* hwMgr)
{
    ZYM_InstallFunctions(hwMgr, &kStateFunctions);
}
