/* The Mx back end's records: the power state, the integrated system info, the defaults and the
 * state queries. */
#include <stddef.h>

#include "pravik/powerstate/common/apu_state.h"
#include "pravik/powerstate/common/apu_voltage_map.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmsetup_adjustlists.h"
#include "pravik/powerstate/common/wmsysteminfo.h"
#include "pravik/powerstate/common/wmtableview.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/mx/mx_hwmgr.h"
#include "pravik/powerstate/mx/mx_smu.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

/* Decodes the integrated system info into the private data, derives limits, capabilities and the
   boot level from it, and answers queries about power states. ZylMx_InitializeDefaults has to run
   before ZylMx_GetSystemInfoData, which uses the policy keys, and ZylMx_ConstructBootState after
   it, since the boot level comes from the decoded info. The state queries then turn a level's
   voltage index into a VID through the decoded mapping table, and the VID into a voltage. The
   private data behind the hardware manager is the shared store for all of this. */
static const char kModule[] = "mx_hwmgr";

enum {
    kSystemInfoSize = 370,
    kDefaultHtcTmpLmt = 203,
    kDefaultHtcHystLmt = 5,
    kTopVid = 248,
    kVidStep = 25,
    kMillivoltTop = 6202,
    kNbPStateBit = 1u << 3,
    kDfsBypassBit = 1u << 4
};

#define kDfsBypassCap ZYM_CAP(3, 20)

/* Describes the Mx records to the shared ApuState helpers by byte offset. The levels offset counts
   from the start of ZylMxPowerState, while lastState, memoryClocks and the two htc offsets count
   from ZylMxPrivateData, so a field must not be described against the wrong record. */
static const ApuStateLayout kStateLayout = {
    .magic = ZylMx_Magic,
    .magicCondition = "(ZylMx_Magic == pPowerState->magic)",
    .size = sizeof(ZylMxPowerState),
    .answeredSize = ZylMx_PowerStateSize,
    .levels = offsetof(ZylMxPowerState, levels),
    .levelSize = sizeof(ZylMxPerformanceLevel),
    .maxLevels = ZylMx_MaxLevels,
    .lastState = offsetof(ZylMxPrivateData, lastState),
    .memoryClocks = offsetof(ZylMxPrivateData, sysinfo.nbPStateMemoryClock),
    .nbPStates = ZylMx_NbPStates,
    .htcTmpLmt = offsetof(ZylMxPrivateData, sysinfo.htcTmpLmt),
    .htcHystLmt = offsetof(ZylMxPrivateData, sysinfo.htcHystLmt),
};

ZylMxPowerState* cast_ZylMxPowerState(ZYM_BackEndState* state)
{
    return (ZylMxPowerState*)(void*)ApuState_Head(&kStateLayout, state);
}

const ZylMxPowerState* cast_const_ZylMxPowerState(const ZYM_BackEndState* state)
{
    return (const ZylMxPowerState*)(const void*)ApuState_ConstHead(&kStateLayout, state);
}

const ZylMxPowerState* ZylMx_ConstStateOf(const ZYM_PowerState* state)
{
    /* The trip through uintptr_t drops const for the call to ZYM_BackEndPartOf, and the return
       type puts it back, so callers still cannot write through the result. */
    return cast_const_ZylMxPowerState(ZYM_BackEndPartOf((ZYM_PowerState*)(uintptr_t)state));
}

ZylMxPrivateData* ZylMx_PrivateDataOf(ZYM_HwMgr* hwMgr)
{
    return (ZylMxPrivateData*)hwMgr->pBackEndPrivateData;
}

int ZylMx_IsLaterRevision(const ZYM_HwMgr* hwMgr)
{
    /* Both ends are included: 129 and 254 count as later, 128 and 255 do not. */
    return hwMgr->hwRevision >= 129 && hwMgr->hwRevision <= 254;
}

/* Voltages. */

uint32_t ZylMx_VoltageOfVid(uint32_t vid)
{
    /* Each VID step lowers the result by 25, and four units make one millivolt: VID 48 gives (248
       - 48) * 25 = 5000, which is 1250 mV. A VID above 248 answers 0, because the unsigned
       subtraction would otherwise wrap to a huge voltage. */
    return vid <= kTopVid ? (kTopVid - vid) * kVidStep : 0;
}

static uint32_t MillivoltsOfVid(uint32_t vid)
{
    /* The top is 6202 rather than 6200 so that the shift by two rounds to the nearest millivolt:
       VID 1 gives 6177 >> 2 = 1544 for an exact 1543.75. From VID 249 on the product exceeds the
       top, and 0 is answered instead of a wrapped value. */
    return vid * kVidStep <= kMillivoltTop ? (kMillivoltTop - kVidStep * vid) >> 2 : 0;
}

uint32_t ZylMx_ConvertVoltageIndexToVid(ZYM_HwMgr* hwMgr, uint32_t voltageIndex)
{
    return ApuMap_VidOfIndex(&ZylMx_PrivateDataOf(hwMgr)->sysinfo.vidMappingTable, voltageIndex);
}

uint32_t ZylMx_ConvertVidToVoltageIndex(ZYM_HwMgr* hwMgr, uint32_t vid)
{
    return ApuMap_IndexOfVid(&ZylMx_PrivateDataOf(hwMgr)->sysinfo.vidMappingTable, vid);
}

/* The integrated system info. */

void ZylMx_DecodeSystemInfo(const WM_TableView* table, void* record)
{
    ZylMxSystemInfo* info = (ZylMxSystemInfo*)record;
    uint32_t i;
    info->bootUpEngineClock = WM_ViewDword(table, 4);
    info->dentistVcoFreq = WM_ViewDword(table, 8);
    info->bootUpUmaClock = WM_ViewDword(table, 12);
    info->dfsBypassFlags = WM_ViewByte(table, 56);
    /* A zero byte in the table means no limit was given, so 203 and 5 stand in. Later code can
       therefore rely on both values being nonzero. */
    info->htcTmpLmt = WM_ViewByte(table, 66) != 0 ? WM_ViewByte(table, 66) : kDefaultHtcTmpLmt;
    info->htcHystLmt = WM_ViewByte(table, 67) != 0 ? WM_ViewByte(table, 67) : kDefaultHtcHystLmt;
    info->systemConfig = WM_ViewDword(table, 72);
    info->extraSystemInfo = WM_ViewByte(table, 91);
    /* The NB p-states lie in three parallel arrays, clocks as dwords and voltage indices as words.
       State 1, for example, is read from offsets 328, 348 and 362. */
    for (i = 0; i < ZylMx_NbPStates; ++i) {
        info->nbPStateMemoryClock[i] = WM_ViewDword(table, 324 + 4 * i);
        info->nbPStateNbClock[i] = WM_ViewDword(table, 344 + 4 * i);
        info->nbPStateVoltageIndex[i] = WM_ViewWord(table, 360 + 2 * i);
    }
    /* This word ends at byte 370, which is the size that kSystemInfoSize gives for the table. */
    info->bootUpNbVoltageIndex = WM_ViewWord(table, 368);
    ApuMap_DecodeEngineClocks(table, &info->sclkVoltageMappingTable);
    ApuMap_DecodeVids(table, &info->vidMappingTable);
}

/* Without NB p-states every entry takes entry 0's values. */
static void CollapseNbPStates(ZylMxSystemInfo* info)
{
    uint32_t i;
    for (i = 1; i < ZylMx_NbPStates; ++i) {
        info->nbPStateMemoryClock[i] = info->nbPStateMemoryClock[0];
        info->nbPStateNbClock[i] = info->nbPStateNbClock[0];
        info->nbPStateVoltageIndex[i] = info->nbPStateVoltageIndex[0];
    }
}

static void FillMaxClockVoltage(ZYM_HwMgr* hwMgr)
{
    const ZylMxSystemInfo* info = &ZylMx_PrivateDataOf(hwMgr)->sysinfo;
    ZYM_ClockVoltageLimits* limits = &hwMgr->dynamicStateInformation.maxClockVoltageOnAC;
    const uint32_t count = info->sclkVoltageMappingTable.numMaxDPMEntries;
    /* An empty mapping table has no last entry, and count - 1 would wrap. In that case the engine
       clock and vddc limits keep their earlier values, and only the memory clock is set. */
    if (count != 0) {
        const ApuSclkVoltageEntry* top = &info->sclkVoltageMappingTable.entries[count - 1];
        limits->engineClock = top->engineClock;
        limits->vddc = ZylMx_VoltageOfVid(ZylMx_ConvertVoltageIndexToVid(hwMgr, top->voltageIndex));
    }
    limits->memoryClock = info->nbPStateMemoryClock[0];
}

static void CheckSystemInfo(ZylMxPrivateData* data)
{
    const ZylMxSystemInfo* info = &data->sysinfo;
    /* Both checks only report. Initialization goes on with the values as they were read. */
    if (info->htcTmpLmt <= info->htcHystLmt) {
        WM_REPORT("(pPrivateData->sysinfo.htcTmpLmt > pPrivateData->sysinfo.htcHystLmt)",
                  "The htcTmpLmt should be larger than htcHystLmt.");
    }
    if (info->sclkVoltageMappingTable.numMaxDPMEntries == 0) {
        WM_REPORT("(pPrivateData->sysinfo.sclkVoltageMappingTable.numMaxDPMEntries > 0)",
                  "Invalid number of hardware powerlevel!");
    }
}

static WM_Result InstallNordoVoltages(ZYM_HwMgr* hwMgr)
{
    static const ZYM_NORDOPowerLevelEntry kVoltageIndices[ZYM_NORDOLevels] = {
        {1, 0}, {2, 1}, {3, 2}, {4, 3}};
    return ZYM_InstallNORDOVoltages(hwMgr, kVoltageIndices);
}

WM_Result ZylMx_GetSystemInfoData(ZYM_HwMgr* hwMgr)
{
    static const WM_SystemInfoLayout kLayout = {kSystemInfoSize, ZylMx_DecodeSystemInfo};
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    ZylMxSystemInfo* info = &data->sysinfo;
    const WM_Result result = WM_ReadSystemInfo(hwMgr, &kLayout, info);
    /* A failed read returns before anything is derived, so capabilities, limits and NORDO voltages
       stay as they were. */
    if (result != WM_Result_OK) {
        return result;
    }
    /* A thermalLimit key of 0 means no override, and the table's limit takes its place. A nonzero
       key wins over the table. */
    if (data->keys.thermalLimit == 0) {
        data->keys.thermalLimit = info->htcTmpLmt;
    }
    /* NB p-states need both the policy key and bit 3 of systemConfig. Either one missing makes the
       states collapse, so code that picks a clock by p-state gets entry 0's values without testing
       the flag itself. */
    data->nbPStateSupported =
        data->keys.enableNBPSPolicy != 0 && (info->systemConfig & kNbPStateBit);
    if (!data->nbPStateSupported) {
        CollapseNbPStates(info);
    }
    /* The key can only veto the bypass: it is read when the table's bit 4 is set, and it defaults
       to 1. A key of 1 without that bit does not set the capability. */
    if ((info->dfsBypassFlags & kDfsBypassBit) != 0 &&
        ZYM_ReadKey(hwMgr, "WM_EnableDFSBypass", 1) == 1) {
        ZYM_SetCap(hwMgr, kDfsBypassCap);
    }
    CheckSystemInfo(data);
    /* This converts a voltage index to a VID, so it needs the mapping tables that the read above
       decoded. */
    FillMaxClockVoltage(hwMgr);
    InstallNordoVoltages(hwMgr);
    return result;
}

/* The multimedia dependency tables hold VIDs in the low 16 bits of their voltage words. */
static void PatchVoltages(uint32_t* voltage, uint32_t count, uint32_t stride)
{
    uint32_t i;
    /* The stride counts dwords, not bytes, and the words are rewritten in place: a word whose low
       half is 48 becomes 5000. A second pass would take 5000 for a VID and turn it into 0, so a
       table must be patched exactly once. */
    for (i = 0; i < count; ++i, voltage += stride) {
        *voltage = ZylMx_VoltageOfVid(*voltage & 0xFFFFu);
    }
}

WM_Result ZylMx_PatchDependencyVoltages(ZYM_HwMgr* hwMgr)
{
    ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    const uint32_t qvxStride = sizeof(ZYM_QVXClockVoltageEntry) / sizeof(uint32_t);
    const uint32_t qvnStride = sizeof(ZYM_QVNClockVoltageEntry) / sizeof(uint32_t);
    const uint32_t mmStride = sizeof(ZYM_ClockVoltageEntry) / sizeof(uint32_t);
    /* Adding 1 to the table pointer steps over the header to the first entry, and adding 2 dwords
       then steps over the two clocks that precede the voltage. The SAMU and ACP entries below hold
       one clock, hence their offset of 1. An absent table is skipped. A change to an entry's
       layout has to be matched in these offsets. */
    if (info->qvxClockVoltageTable != NULL) {
        PatchVoltages((uint32_t*)(void*)(info->qvxClockVoltageTable + 1) + 2,
                      info->qvxClockVoltageTable->count, qvxStride);
    }
    if (info->qvnClockVoltageTable != NULL) {
        PatchVoltages((uint32_t*)(void*)(info->qvnClockVoltageTable + 1) + 2,
                      info->qvnClockVoltageTable->count, qvnStride);
    }
    if (info->samuClockVoltageTable != NULL) {
        PatchVoltages((uint32_t*)(void*)(info->samuClockVoltageTable + 1) + 1,
                      info->samuClockVoltageTable->count, mmStride);
    }
    if (info->acpClockVoltageTable != NULL) {
        PatchVoltages((uint32_t*)(void*)(info->acpClockVoltageTable + 1) + 1,
                      info->acpClockVoltageTable->count, mmStride);
    }
    return WM_Result_OK;
}

WM_Result ZylMx_ConstructBootState(ZYM_HwMgr* hwMgr)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    ZylMxPerformanceLevel* boot = &data->bootLevel;
    /* Clearing the level first leaves the divider ids and the remaining flags at zero, as only the
       clock, the voltage index and the first flag are filled in. */
    KIVO_ZeroMemory(hwMgr->pKIVO, boot, (uint32_t)sizeof *boot);
    boot->engineClock = data->sysinfo.bootUpEngineClock;
    /* The table holds this index as a word, but a level keeps only its low byte. */
    boot->vddcIndex = (uint8_t)data->sysinfo.bootUpNbVoltageIndex;
    boot->levelFlags[0] = 1;
    /* lastState lives in the private data, so its magic is written here by hand. It starts out as
       a one-level state equal to the boot level. */
    data->lastState.magic = ZylMx_Magic;
    data->lastState.levelCount = 1;
    data->lastState.levels[0] = *boot;
    return WM_Result_OK;
}

/* Defaults. */

static void ReadKeys(ZYM_HwMgr* hwMgr, ZylMxPrivateData* data)
{
    static const ZYM_ApuKeyOrder kOrder = {"WM_DisableNBPS3InBattery", NULL, 0};
    ZYM_ReadApuPolicyKeys(hwMgr, &data->keys, data, &kOrder);
}

/* The SAMU query answers a result: only a success means SAMU gating. */
static void SetCapabilities(ZYM_HwMgr* hwMgr)
{
    KIVO_Context* host = hwMgr->pKIVO;
    ZYM_ClearCap(hwMgr, ZYM_CAP(1, 17));
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 21));
    /* This key is a disable switch: 0, which is also its default, sets the capability.
       WM_SclkThrottleLowNotification below works the other way round and enables by default with
       1. */
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 6), ZYM_ReadKey(hwMgr, "WM_SclkDeepSleepDisable", 0) == 0);
    ZYM_ClearCap(hwMgr, ZYM_CAP(2, 5));
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 25), KIVO_IsQvxPowerGatingSupported(host) != 0);
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 22), KIVO_IsPowerGatingSupported(host) != 0);
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 26), KIVO_IsQvnPowerGatingSupported(host) != 0);
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 27), KIVO_SetSAMUClocks(host, 0) == WM_Result_OK);
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 7));
    ZYM_SetCap(hwMgr, ZYM_CAP(3, 16));
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(3, 17),
                   ZYM_ReadKey(hwMgr, "WM_SclkThrottleLowNotification", 1) != 0);
    ZYM_SetCap(hwMgr, ZYM_CAP(3, 1));
}

WM_Result ZylMx_InitializeDefaults(ZYM_HwMgr* hwMgr)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    ZYM_ReadActivityTargets(hwMgr, data->activityTarget);
    ReadKeys(hwMgr, data);
    SetCapabilities(hwMgr);
    return WM_Result_OK;
}

/* State slots. */

static WM_Result PatchBootState(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state)
{
    ZylMxPowerState* mx = cast_ZylMxPowerState(state);
    /* The slot keeps a single level, copied from bootLevel, so ZylMx_ConstructBootState must have
       filled that first. The other fields of the state are not touched. */
    mx->levelCount = 1;
    mx->levels[0] = ZylMx_PrivateDataOf(hwMgr)->bootLevel;
    return WM_Result_OK;
}

static int LevelsEqual(const ZylMxPerformanceLevel* a, const ZylMxPerformanceLevel* b)
{
    uint32_t i;
    /* A new field in the performance level has to be added here, or states that differ only in it
       will compare as equal. */
    int same = a->engineClock == b->engineClock && a->vddcIndex == b->vddcIndex &&
               a->dsDividerId == b->dsDividerId && a->ssDividerId == b->ssDividerId;
    for (i = 0; same && i < ZylMx_LevelFlags; ++i) {
        same = a->levelFlags[i] == b->levelFlags[i];
    }
    return same;
}

/* needDfsBypass is not compared. */
static int WordsEqual(const ZylMxPowerState* a, const ZylMxPowerState* b)
{
    return a->levelCount == b->levelCount && a->qvxVclk == b->qvxVclk && a->qvxDclk == b->qvxDclk &&
           a->qvnEvclk == b->qvnEvclk && a->qvnEcclk == b->qvnEcclk &&
           a->nbPStateLow0 == b->nbPStateLow0 && a->nbPStateHigh0 == b->nbPStateHigh0 &&
           a->nbPStateLowX == b->nbPStateLowX && a->nbPStateHighX == b->nbPStateHighX;
}

static WM_Result ArePowerStatesEqual(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                     const ZYM_BackEndState* second, uint32_t* equal)
{
    const ZylMxPowerState* a = cast_const_ZylMxPowerState(first);
    const ZylMxPowerState* b = cast_const_ZylMxPowerState(second);
    /* The words are compared first because they include levelCount. Once that matches, a's count
       bounds the levels of both states in the loop, and ZylMx_MaxLevels keeps the index inside the
       arrays. */
    uint32_t same = (uint32_t)WordsEqual(a, b);
    uint32_t i;
    (void)hwMgr;
    for (i = 0; same && i < a->levelCount && i < ZylMx_MaxLevels; ++i) {
        same = (uint32_t)LevelsEqual(&a->levels[i], &b->levels[i]);
    }
    *equal = same;
    return WM_Result_OK;
}

static uint32_t MemoryClockOfLevel(const ZylMxPrivateData* data, const ZylMxPowerState* state,
                                   uint32_t index)
{
    /* Only level 0 follows the state's low NB p-state, whose two low bits pick the entry:
       nbPStateLow0 = 2 reads entry 2. Higher levels take entry 0. */
    const uint32_t entry = index == 0 ? (state->nbPStateLow0 & 3u) : 0;
    return data->sysinfo.nbPStateMemoryClock[entry];
}

static uint32_t LevelCountOf(const ZylMxPowerState* state)
{
    return ApuState_LevelCount(&kStateLayout, (const ApuStateHead*)(const void*)state);
}

static WM_Result GetPerformanceLevel(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                     uint32_t designation, uint32_t levelIndex,
                                     ZYM_PerformanceLevel* level)
{
    const ZylMxPowerState* mx = cast_const_ZylMxPowerState(state);
    const ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    const uint32_t count = LevelCountOf(mx);
    /* An index past the end is clamped to the last level instead of failing: with three levels,
       index 7 answers level 2. */
    const uint32_t index = levelIndex < count ? levelIndex : count - 1;
    uint32_t clock = mx->levels[index].engineClock;
    /* Containment replaces only the engine clock. Memory clock and voltage still come from the
       level itself, and a state with a single level keeps its own clock. */
    if (designation == ZYM_PerformanceLevelDesignation_PowerContainment && count >= 2) {
        clock = ApuState_PowerContainmentClock(&kStateLayout, (const ApuStateHead*)(const void*)mx,
                                               data->keys.dceSlowSclkThreshold, index);
    }
    level->engineClock = clock;
    level->memoryClock = MemoryClockOfLevel(data, mx, index);
    /* This voltage is in whole millivolts, whereas GetCurrentPerformanceSettings answers in
       quarter millivolts: VID 48 gives 1250 here and 5000 there. Do not compare the two directly. */
    level->vddc =
        MillivoltsOfVid(ZylMx_ConvertVoltageIndexToVid(hwMgr, mx->levels[index].vddcIndex));
    level->backEndWords[0] = 0;
    level->backEndWords[1] = 0;
    return WM_Result_OK;
}

/* A hardware level index the state has no level of answers 2. */
static WM_Result GetCurrentPerformanceSettings(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                               ZYM_PerformanceLevel* level, uint32_t* flag,
                                               uint32_t* levelIndex)
{
    const ZylMxPowerState* mx = cast_const_ZylMxPowerState(state);
    /* Bits 4 to 7 of the status register hold the running level, so a value of 0x35 means level 3. */
    const uint32_t index = (ZylMx_ReadSmu(hwMgr, MxSmu_LevelStatus) >> 4) & 0xFu;
    *flag = 0;
    *levelIndex = index;
    /* The hardware index may not fit the state passed in. The caller still receives the index and
       a zero flag, but level is left unwritten. */
    if (index >= LevelCountOf(mx)) {
        WM_REPORT("(index < pPowerState->levelCount)", "Invalid current level index!");
        return WM_Result_Failed;
    }
    level->engineClock = mx->levels[index].engineClock;
    level->memoryClock = MemoryClockOfLevel(ZylMx_PrivateDataOf(hwMgr), mx, index);
    level->vddc =
        ZylMx_VoltageOfVid(ZylMx_ConvertVoltageIndexToVid(hwMgr, mx->levels[index].vddcIndex));
    level->backEndWords[0] = 0;
    level->backEndWords[1] = 0;
    return WM_Result_OK;
}

/* Millidegrees: the limit less and plus the hysteresis, and the maximum again. */
static WM_Result GetThermalTemperatureRange(ZYM_HwMgr* hwMgr, uint32_t* range)
{
    const ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    if (data == NULL) {
        WM_REPORT("(NULL != pData)", "Invalid pData");
        return WM_Result_Failed;
    }
    /* With a limit of 203 and a hysteresis of 5 the range is 198000 to 208000. thermalLimit is
       final only after ZylMx_GetSystemInfoData has replaced a zero key. */
    range[0] = (data->keys.thermalLimit - data->sysinfo.htcHystLmt) * 1000;
    range[1] = (data->keys.thermalLimit + data->sysinfo.htcHystLmt) * 1000;
    range[2] = range[1];
    return WM_Result_OK;
}

/* Slots not named here are null in this table, as C zeroes members left out of an initializer. */
static const ZYM_HwMgrFunctions kStateFunctions = {
    .getPerformanceLevel = GetPerformanceLevel,
    .getCurrentActivityPercent = ZylMx_GetCurrentActivityPercent,
    .getCurrentPerformanceSettings = GetCurrentPerformanceSettings,
    .arePowerStatesEqual = ArePowerStatesEqual,
    .patchBootState = PatchBootState,
    .getThermalTemperatureRange = GetThermalTemperatureRange,
};

void ZylMx_FillStateSlots(ZYM_HwMgr* hwMgr)
{
    ApuState_FillSlots(hwMgr, &kStateLayout);
    ZYM_InstallFunctions(hwMgr, &kStateFunctions);
}
