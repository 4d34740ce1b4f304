/*
 * Turns the integrated system info into the clocks, voltages and limits of the private data, and
 * answers the state slots from them. ZylCalvik_GetSystemInfoData decodes the table, applies the
 * policy keys and derives the settings; ZylCalvik_ConstructBootState then builds the boot level
 * from the result. Later the slot functions read a power state's Calvik part together with that
 * data to report levels, compare states and patch the boot state. A level stores a voltage index,
 * which becomes a VID and then millivolts when a level is reported.
 */
#include <stddef.h>

#include "pravik/powerstate/calvik/calvik_hwmgr.h"
#include "pravik/powerstate/common/apu_state.h"
#include "pravik/powerstate/common/apu_voltage_map.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_adjustlists.h"
#include "pravik/powerstate/common/wmsysteminfo.h"
#include "pravik/powerstate/common/wmtableview.h"
#include "pravik/powerstate/common/zym_frontend.h"

static const char kModule[] = "calvik_hwmgr";

/* kSviMode and kActivity are SMU addresses and go through ZylCalvik_ReadSmu, while kLevelState is
   read directly with ZYM_ReadRegister. The two address spaces must not be mixed. */
enum {
    kSystemInfoSize = 372,
    kDefaultHtcTmpLmt = 203,
    kDefaultHtcHystLmt = 5,
    kSviMode = 0x1F428,
    kLevelState = 0x1A1,
    kActivity = 0x1F15C,
};

#define kSvi2Bit (1u << 29)

/* The shared state code finds Calvik's fields through these sizes and offsets, so moving a member
   is picked up by offsetof. The answered size is a constant that must agree with the structure: 12
   words (48 bytes), 4 p-state bytes and 5 levels of 16 bytes make 132. */
static const ApuStateLayout kStateLayout = {
    .magic = ZylCalvik_Magic,
    .magicCondition = "(ZylCalvik_Magic == pPowerState->magic)",
    .size = sizeof(ZylCalvikPowerState),
    .answeredSize = ZylCalvik_PowerStateSize,
    .levels = offsetof(ZylCalvikPowerState, levels),
    .levelSize = sizeof(ZylCalvikPerformanceLevel),
    .maxLevels = ZylCalvik_MaxLevels,
    .lastState = offsetof(ZylCalvikPrivateData, lastState),
    .memoryClocks = offsetof(ZylCalvikPrivateData, sysinfo.nbPStateMemoryClock),
    .nbPStates = ZylCalvik_NbPStates,
    .htcTmpLmt = offsetof(ZylCalvikPrivateData, sysinfo.htcTmpLmt),
    .htcHystLmt = offsetof(ZylCalvikPrivateData, sysinfo.htcHystLmt),
};

ZylCalvikPowerState* cast_ZylCalvikPowerState(ZYM_BackEndState* state)
{
    return (ZylCalvikPowerState*)(void*)ApuState_Head(&kStateLayout, state);
}

const ZylCalvikPowerState* cast_const_ZylCalvikPowerState(const ZYM_BackEndState* state)
{
    return (const ZylCalvikPowerState*)(const void*)ApuState_ConstHead(&kStateLayout, state);
}

ZylCalvikPowerState* ZylCalvik_StateOf(ZYM_PowerState* state)
{
    return cast_ZylCalvikPowerState(ZYM_BackEndPartOf(state));
}

const ZylCalvikPowerState* ZylCalvik_ConstStateOf(const ZYM_PowerState* state)
{
    /* The lookup takes a non-const state, so the const is dropped for the call and put back by the
       const cast of the result. */
    return cast_const_ZylCalvikPowerState(ZYM_BackEndPartOf((ZYM_PowerState*)(uintptr_t)state));
}

ZylCalvikPrivateData* ZylCalvik_PrivateDataOf(ZYM_HwMgr* hwMgr)
{
    /* Usable once start-up's first step has allocated the private data; before that there is
       nothing behind the pointer. */
    return (ZylCalvikPrivateData*)hwMgr->pBackEndPrivateData;
}

/* The integrated system info. */

static void DecodeNbPStates(const WM_TableView* table, ZylCalvikSystemInfo* info)
{
    /* The voltage indices sit in two separate places in the table, so they need a list of offsets.
       The clocks are contiguous: entry 2 takes its memory clock from byte 332 and its NB clock
       from byte 352. */
    static const uint32_t kVoltageIndexOffsets[ZylCalvik_NbPStates] = {80, 82, 340, 342};
    uint32_t i;
    for (i = 0; i < ZylCalvik_NbPStates; ++i) {
        info->nbPStateMemoryClock[i] = WM_ViewDword(table, 324 + 4 * i);
        info->nbPStateNbClock[i] = WM_ViewDword(table, 344 + 4 * i);
        info->nbPStateVoltageIndex[i] = WM_ViewWord(table, kVoltageIndexOffsets[i]);
    }
    info->nbPStateFlag = WM_ViewByte(table, 360);
}

void ZylCalvik_DecodeSystemInfo(const WM_TableView* table, void* record)
{
    ZylCalvikSystemInfo* info = (ZylCalvikSystemInfo*)record;
    uint32_t i;
    info->bootUpEngineClock = WM_ViewDword(table, 4);
    info->dentistVcoFreq = WM_ViewDword(table, 8);
    info->bootUpUmaClock = WM_ViewDword(table, 12);
    info->systemInfoWord60 = WM_ViewDword(table, 60);
    /* A zero byte stands for no limit given and takes the default. A table too short to hold the
       field reads as 0 and so ends up with the default as well. */
    info->htcTmpLmt = WM_ViewByte(table, 66) != 0 ? WM_ViewByte(table, 66) : kDefaultHtcTmpLmt;
    info->htcHystLmt = WM_ViewByte(table, 67) != 0 ? WM_ViewByte(table, 67) : kDefaultHtcHystLmt;
    info->systemConfig = WM_ViewDword(table, 72);
    info->bootUpNbVoltageIndex = WM_ViewWord(table, 84);
    info->extraSystemInfo = WM_ViewByte(table, 91);
    DecodeNbPStates(table, info);
    ApuMap_DecodeEngineClocks(table, &info->sclkVoltageMappingTable);
    ApuMap_DecodeVids(table, &info->vidMappingTable);
    /* Eight bytes from 364 to 371 end exactly at kSystemInfoSize. They alternate between vclk and
       dclk, so the second setting uses bytes 366 and 367. */
    for (i = 0; i < 2 * ZylCalvik_QvxSettings; ++i) {
        info->qvxDividerCodes[i] = WM_ViewByte(table, 364 + i);
    }
}

/* The divisor is kept in hundredths and its step widens with the code: 0.25 for codes 8 to 63, 0.5
   for 64 to 95, 1 for 96 to 126, and a fixed 128 for code 127. The division rounds up. At a VCO
   frequency of 360000, code 8 gives divisor 200 and clock 180000; code 11 gives divisor 275, and
   130909.09 becomes 130910. The 64-bit product keeps the multiplication by 100 from overflowing. */
uint32_t ZylCalvik_ClockOfDividerCode(uint32_t vcoFrequency, uint32_t code)
{
    uint32_t divisor;
    if (code < 8 || code > 127) {
        return 10000;
    }
    if (code < 64) {
        divisor = code * 25;
    } else if (code < 96) {
        divisor = (code - 32) * 50;
    } else if (code < 127) {
        divisor = (code - 64) * 100;
    } else {
        divisor = 12800;
    }
    return (uint32_t)(((uint64_t)vcoFrequency * 100 + divisor - 1) / divisor);
}

static void FillQvxClockSettings(ZylCalvikPrivateData* data)
{
    const ZylCalvikSystemInfo* info = &data->sysinfo;
    uint32_t k;
    for (k = 0; k < ZylCalvik_QvxSettings; ++k) {
        ZylCalvikQvxClockSetting* setting = &data->qvxClockSettings[k];
        /* An absent code reads as 0, which is out of range, so its clock becomes 10000 rather than
           a division by zero. */
        setting->vclkDid = info->qvxDividerCodes[2 * k];
        setting->dclkDid = info->qvxDividerCodes[2 * k + 1];
        setting->vclk = ZylCalvik_ClockOfDividerCode(info->dentistVcoFreq, setting->vclkDid);
        setting->dclk = ZylCalvik_ClockOfDividerCode(info->dentistVcoFreq, setting->dclkDid);
    }
}

/* Without NB p-states every entry takes entry 0's values. */
static void CollapseNbPStates(ZylCalvikSystemInfo* info)
{
    uint32_t i;
    for (i = 1; i < ZylCalvik_NbPStates; ++i) {
        info->nbPStateMemoryClock[i] = info->nbPStateMemoryClock[0];
        info->nbPStateNbClock[i] = info->nbPStateNbClock[0];
        info->nbPStateVoltageIndex[i] = info->nbPStateVoltageIndex[0];
    }
}

static void FillMaxClockVoltage(ZYM_HwMgr* hwMgr, const ZylCalvikSystemInfo* info)
{
    ZYM_ClockVoltageLimits* limits = &hwMgr->dynamicStateInformation.maxClockVoltageOnAC;
    /* The last entry is taken as the highest, which relies on the mapping table being in ascending
       order. The vddc limit receives a voltage index here, not millivolts. With an empty table
       both limits keep their earlier values, and the test also stops count - 1 from wrapping. */
    const uint32_t count = info->sclkVoltageMappingTable.numMaxDPMEntries;
    if (count != 0) {
        limits->engineClock = info->sclkVoltageMappingTable.entries[count - 1].engineClock;
        limits->vddc = info->sclkVoltageMappingTable.entries[count - 1].voltageIndex;
    }
    limits->memoryClock = info->nbPStateMemoryClock[0];
}

WM_Result ZylCalvik_GetSystemInfoData(ZYM_HwMgr* hwMgr)
{
    static const WM_SystemInfoLayout kLayout = {kSystemInfoSize, ZylCalvik_DecodeSystemInfo};
    ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    ZylCalvikSystemInfo* info = &data->sysinfo;
    /* The result is checked before any field is used, so after a failure none of the derived
       settings below are written. */
    const WM_Result result = WM_ReadSystemInfo(hwMgr, &kLayout, info);
    if (result != WM_Result_OK) {
        return result;
    }
    /* A limit given by the policy key wins; 0 means the key set none, and the system info's limit
       is taken. */
    if (data->keys.thermalLimit == 0) {
        data->keys.thermalLimit = info->htcTmpLmt;
    }
    /* A limit at or below its hysteresis is only reported. Start-up goes on with the values as
       decoded. */
    if (info->htcTmpLmt <= info->htcHystLmt) {
        WM_REPORT("(pPrivateData->sysinfo.htcTmpLmt > pPrivateData->sysinfo.htcHystLmt)",
                  "The htcTmpLmt should be larger than htcHystLmt.");
    }
    /* NB p-states need both the policy key and the flag from the system info. Collapsing the
       entries otherwise lets later code index all four without testing for support. Entry 0 is
       never changed, so the memory clock limit taken from it below is the same either way. */
    data->nbPStateSupported = data->keys.enableNBPSPolicy != 0 && info->nbPStateFlag != 0;
    if (!data->nbPStateSupported) {
        CollapseNbPStates(info);
    }
    FillMaxClockVoltage(hwMgr, info);
    ZylCalvik_InitializeDynamicStateAdjustmentRuleSettings(hwMgr);
    FillQvxClockSettings(data);
    return result;
}

WM_Result ZylCalvik_InitializeDynamicStateAdjustmentRuleSettings(ZYM_HwMgr* hwMgr)
{
    /* The pairs are constants, so this step does not depend on the decoded system info even though
       it is called while that is processed. */
    static const ZYM_NORDOPowerLevelEntry kVoltageIndices[ZYM_NORDOLevels] = {
        {1, 0}, {2, 1}, {3, 2}, {4, 3}};
    return ZYM_InstallNORDOVoltages(hwMgr, kVoltageIndices);
}

WM_Result ZylCalvik_ConstructBootState(ZYM_HwMgr* hwMgr)
{
    ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    ZylCalvikPerformanceLevel* boot = &data->bootLevel;
    /* Clearing the level first leaves the dividers, watermark and hysteresis at 0, since only
       three fields are set afterwards. */
    KIVO_ZeroMemory(hwMgr->pKIVO, boot, (uint32_t)sizeof *boot);
    boot->engineClock = data->sysinfo.bootUpEngineClock;
    /* The system info holds a 16-bit index and the level an 8-bit one, so only the low byte is
       kept. */
    boot->vddcIndex = (uint8_t)data->sysinfo.bootUpNbVoltageIndex;
    boot->nbSlowAllowed = 1;
    /* The last state starts as the boot level alone. Its magic has to be set because the casts to
       the Calvik part check it. */
    data->lastState.magic = ZylCalvik_Magic;
    data->lastState.levelCount = 1;
    data->lastState.levels[0] = *boot;
    return WM_Result_OK;
}

/* Voltages. */

uint32_t ZylCalvik_MillivoltsOfVid(uint32_t vid, int svi2)
{
    /* Voltages are counted down from 155000, in hundredths of a millivolt. In SVI2 mode VID 247
       gives code 154425 and 5 mV, while VID 248 gives 155050 and answers 0. In SVI1 mode the last
       VID above 0 is 123, with 12 mV. The comparison has to come before the subtraction, which
       would wrap in unsigned arithmetic. */
    const uint32_t code = vid * (svi2 ? 625u : 1250u) + 50;
    return code > 155000 ? 0 : (155000 - code) / 100;
}

uint32_t ZylCalvik_ConvertVoltageIndexToVid(ZYM_HwMgr* hwMgr, uint32_t voltageIndex)
{
    return ApuMap_VidOfIndex(&ZylCalvik_PrivateDataOf(hwMgr)->sysinfo.vidMappingTable,
                             voltageIndex);
}

uint32_t ZylCalvik_GetVoltageFromVid(ZYM_HwMgr* hwMgr, uint32_t voltageIndex)
{
    /* The mode is read from the SMU on every call, so each voltage lookup costs a register access.
       The same VID gives different millivolts in the two modes. */
    const int svi2 = (ZylCalvik_ReadSmu(hwMgr, kSviMode) & kSvi2Bit) != 0;
    return ZylCalvik_MillivoltsOfVid(ZylCalvik_ConvertVoltageIndexToVid(hwMgr, voltageIndex), svi2);
}

/* State slots. */

static WM_Result PatchBootState(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state)
{
    /* The state must already carry the Calvik magic, as this cast checks it. Level 0 is replaced
       by the boot level, while the QVX, QVN and NB p-state fields stay as the caller left them. */
    ZylCalvikPowerState* calvik = cast_ZylCalvikPowerState(state);
    calvik->stateWord = 0;
    calvik->stateFlags = 0;
    calvik->levelCount = 1;
    calvik->levels[0] = ZylCalvik_PrivateDataOf(hwMgr)->bootLevel;
    return WM_Result_OK;
}

/* Every field but upHysteresis. */
static int LevelsEqual(const ZylCalvikPerformanceLevel* a, const ZylCalvikPerformanceLevel* b)
{
    /* Fields are compared one by one because the structure ends in padding, which a memory compare
       would include. Two levels that differ only in upHysteresis count as equal. */
    return a->engineClock == b->engineClock && a->vddcIndex == b->vddcIndex &&
           a->dsDividerId == b->dsDividerId && a->ssDividerId == b->ssDividerId &&
           a->nbSlowAllowed == b->nbSlowAllowed && a->forceNbPState1 == b->forceNbPState1 &&
           a->displayWatermark == b->displayWatermark && a->qvnSlowSclk == b->qvnSlowSclk &&
           a->reserved == b->reserved;
}

/* Covers everything outside the level array except the magic, which the casts have already looked
   at. A new field of the state has to be added here, or a change in it goes unnoticed. */
static int WordsEqual(const ZylCalvikPowerState* a, const ZylCalvikPowerState* b)
{
    return a->levelCount == b->levelCount && a->qvxVclk == b->qvxVclk && a->qvxDclk == b->qvxDclk &&
           a->qvxVclkDid == b->qvxVclkDid && a->qvxVclkDidLow == b->qvxVclkDidLow &&
           a->qvxDclkDid == b->qvxDclkDid && a->qvxDclkDidLow == b->qvxDclkDidLow &&
           a->qvnEvclk == b->qvnEvclk && a->qvnEcclk == b->qvnEcclk &&
           a->stateWord == b->stateWord && a->stateFlags == b->stateFlags &&
           a->nbPStateLow0 == b->nbPStateLow0 && a->nbPStateHigh0 == b->nbPStateHigh0 &&
           a->nbPStateLowX == b->nbPStateLowX && a->nbPStateHighX == b->nbPStateHighX;
}

static WM_Result ArePowerStatesEqual(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                     const ZYM_BackEndState* second, uint32_t* equal)
{
    const ZylCalvikPowerState* a = cast_const_ZylCalvikPowerState(first);
    const ZylCalvikPowerState* b = cast_const_ZylCalvikPowerState(second);
    uint32_t same = (uint32_t)WordsEqual(a, b);
    uint32_t i;
    (void)hwMgr;
    /* The level counts are known to be equal by now, so a's count serves for both states. The
       second bound keeps the index inside the array, and levels beyond the count do not affect the
       answer. */
    for (i = 0; same && i < a->levelCount && i < ZylCalvik_MaxLevels; ++i) {
        same = (uint32_t)LevelsEqual(&a->levels[i], &b->levels[i]);
    }
    *equal = same;
    return WM_Result_OK;
}

static uint32_t MemoryClockOfLevel(const ZylCalvikPrivateData* data,
                                   const ZylCalvikPowerState* state, uint32_t index)
{
    /* Level 0 uses the p-state stored in nbPStateLow0, and higher levels use entry 0. The mask
       keeps the index within the four entries: a stored 5 selects entry 1. */
    const uint32_t entry = index == 0 ? (state->nbPStateLow0 & 3u) : 0;
    return data->sysinfo.nbPStateMemoryClock[entry];
}

static void FillGenericLevel(ZYM_HwMgr* hwMgr, const ZylCalvikPowerState* state, uint32_t index,
                             uint32_t engineClock, ZYM_PerformanceLevel* generic)
{
    /* The engine clock is passed in rather than read from the level, because power containment may
       report another one. The voltage is given in millivolts, converted from the level's index. */
    generic->engineClock = engineClock;
    generic->memoryClock = MemoryClockOfLevel(ZylCalvik_PrivateDataOf(hwMgr), state, index);
    generic->vddc = ZylCalvik_GetVoltageFromVid(hwMgr, state->levels[index].vddcIndex);
    generic->backEndWords[0] = 0;
    generic->backEndWords[1] = 0;
}

static WM_Result GetPerformanceLevel(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                     uint32_t designation, uint32_t levelIndex,
                                     ZYM_PerformanceLevel* level)
{
    const ZylCalvikPowerState* calvik = cast_const_ZylCalvikPowerState(state);
    /* A level past the end answers with the last one: with 3 levels, index 7 becomes 2. A count of
       0 is treated as 1, so that count - 1 cannot wrap. */
    const uint32_t count = calvik->levelCount > 0 ? calvik->levelCount : 1;
    const uint32_t index = levelIndex < count ? levelIndex : count - 1;
    uint32_t clock = calvik->levels[index].engineClock;
    /* Only the engine clock changes for power containment; memory clock and voltage still come
       from the chosen level. A state with a single level keeps its own clock. */
    if (designation == ZYM_PerformanceLevelDesignation_PowerContainment && count >= 2) {
        clock = ApuState_PowerContainmentClock(
            &kStateLayout, (const ApuStateHead*)(const void*)calvik,
            ZylCalvik_PrivateDataOf(hwMgr)->keys.dceSlowSclkThreshold, index);
    }
    FillGenericLevel(hwMgr, calvik, index, clock, level);
    return WM_Result_OK;
}

/* A hardware level index the state has no level of answers 2. */
static WM_Result GetCurrentPerformanceSettings(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                               ZYM_PerformanceLevel* level, uint32_t* flag,
                                               uint32_t* levelIndex)
{
    const ZylCalvikPowerState* calvik = cast_const_ZylCalvikPowerState(state);
    /* Bits 7:4 hold the level the hardware is running, so a register value of 0x35 means level 3.
       The index is handed out before the check, so the caller gets it even on failure, but the
       level is then left unwritten. */
    const uint32_t index = (ZYM_ReadRegister(hwMgr, kLevelState) >> 4) & 0xFu;
    *flag = 0;
    *levelIndex = index;
    if (index >= calvik->levelCount || index >= ZylCalvik_MaxLevels) {
        WM_REPORT("(index < pPowerState->levelCount)", "Invalid current level index!");
        return WM_Result_Failed;
    }
    FillGenericLevel(hwMgr, calvik, index, calvik->levels[index].engineClock, level);
    return WM_Result_OK;
}

/* Hands on the low 8 bits of the SMU's activity register without scaling them. */
static WM_Result GetCurrentActivityPercent(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    *percent = ZylCalvik_ReadSmu(hwMgr, kActivity) & 0xFFu;
    return WM_Result_OK;
}

static const ZYM_HwMgrFunctions kStateFunctions = {
    .getPerformanceLevel = GetPerformanceLevel,
    .getCurrentActivityPercent = GetCurrentActivityPercent,
    .getCurrentPerformanceSettings = GetCurrentPerformanceSettings,
    .arePowerStatesEqual = ArePowerStatesEqual,
    .patchBootState = PatchBootState,
};

void ZylCalvik_FillStateSlots(ZYM_HwMgr* hwMgr)
{
    /* The shared APU slots go in first and Calvik's own functions after them. Keep that order, as
       a slot present in both must end up with the Calvik version. */
    ApuState_FillSlots(hwMgr, &kStateLayout);
    ZYM_InstallFunctions(hwMgr, &kStateFunctions);
}
