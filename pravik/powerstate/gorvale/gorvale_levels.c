/*
 * Reads, limits, compares and checks the performance levels kept in a Gorvale power state, and
 * reports the level and activity the chip is running at. Callers reach the functions through one
 * table, which ZylGorvale_FillStateSlots hands to ZYM_InstallFunctions, so that call comes before
 * the first use through the manager. Setting a level edits the back-end state in memory and writes
 * no register. The readers draw on that state, on live registers and on the private data, and
 * leave the common level format to the shared WM_ helpers.
 */
#include <stddef.h>

#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmlevels.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"

static const char kModule[] = "gorvale_hwmgr";

enum {
    kCurrentLevelRegister = 0x1E6,
    kActivityRegister = 0x1E5,
    kActivityValid = 1u << 16,
    kSamplePeriodRegister = 0x1FF,
    kNearTdpBelowPercent = 40,
    kNearTdpAbovePercent = 10,
    kResultOutOfRange = 24
};

/* Lowers the target to value, or stores value outright when exactly is set. With a target of 600,
   a value of 800 leaves 600 and a value of 500 gives 500; with exactly set, 800 is stored. */
static void TakeValue(uint32_t* target, uint32_t value, int exactly)
{
    if (exactly || *target > value) {
        *target = value;
    }
}

/* The comparison uses the full 32-bit value before the cast, so a value above 0xFFFF cannot wrap
   around and look like a lower voltage. */
static void TakeVoltage(uint16_t* target, uint32_t value, int exactly)
{
    if (exactly || *target > value) {
        *target = (uint16_t)value;
    }
}

/* Clocks and voltages are capped one by one, so a level can end with some fields from the request
   and others of its own. pcieGen is left as it was. */
static void TakeLevel(ZylGorvalePerformanceLevel* target, const ZYM_PerformanceLevel* level,
                      int exactly)
{
    TakeValue(&target->engineClock, level->engineClock, exactly);
    TakeValue(&target->memoryClock, level->memoryClock, exactly);
    TakeVoltage(&target->vddc, level->vddc, exactly);
    TakeVoltage(&target->vddci, level->vddci, exactly);
}

/* Index 0 edits the first level alone; with another index the request becomes the new top for
   levels 1 and up, whatever the exact number. Example with three levels at engine clocks 300, 600
   and 1000: a request of 800 at index 2 gives 300, 600, 800, and one of 500 gives 300, 500, 500. */
WM_Result ZylGorvale_SetPerformanceLevel(ZYM_HwMgr* hwMgr, ZYM_BackEndState* backEnd,
                                         uint32_t designation, uint32_t levelIndex,
                                         const ZYM_PerformanceLevel* level)
{
    ZylGorvalePowerState* state = cast_ZylGorvalePowerState(backEnd);
    uint32_t i;
    (void)hwMgr;
    /* The check comes before the state is touched, so a refused designation changes nothing. */
    if (designation != ZYM_PerformanceLevelDesignation_Activity) {
        WM_REPORT("(ZYM_PerformanceLevelDesignation_Activity == performanceLevelDesignation)",
                  "Invalid Input!");
        return WM_Result_BadInput;
    }
    if (levelIndex == 0) {
        TakeLevel(&state->performanceLevels[0], level, 1);
        return WM_Result_OK;
    }
    /* The last counted level takes the request exactly and so may rise; those before it can only
       be lowered, which keeps them from ending above it. */
    for (i = 1; i < state->performanceLevelCount && i < GORVALE_MAX_HARDWARE_POWERLEVELS; ++i) {
        TakeLevel(&state->performanceLevels[i], level, i + 1 == state->performanceLevelCount);
    }
    return WM_Result_OK;
}

/* The shared level helpers are given Gorvale levels, so these four fields have to sit where
   WM_LevelHead has them. Shifting one stops the build here instead of giving wrong clocks at run
   time. */
_Static_assert(offsetof(ZylGorvalePerformanceLevel, memoryClock) ==
                       offsetof(WM_LevelHead, memoryClock) &&
                   offsetof(ZylGorvalePerformanceLevel, engineClock) ==
                       offsetof(WM_LevelHead, engineClock) &&
                   offsetof(ZylGorvalePerformanceLevel, vddc) == offsetof(WM_LevelHead, vddc) &&
                   offsetof(ZylGorvalePerformanceLevel, vddci) == offsetof(WM_LevelHead, vddci),
               "a Gorvale level begins with the shared head");

/* Gives the first level for index 0 and the last one for other indexes: with three levels, index 1
   and index 2 both give entry 2. The count == 0 test keeps count - 1 from wrapping to 0xFFFFFFFF. */
static const ZylGorvalePerformanceLevel* LevelOfIndex(const ZylGorvalePowerState* state,
                                                      uint32_t levelIndex)
{
    const uint32_t count = state->performanceLevelCount;
    return &state->performanceLevels[levelIndex == 0 || count == 0 ? 0 : count - 1];
}

WM_Result ZylGorvale_GetPerformanceLevel(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* backEnd,
                                         uint32_t designation, uint32_t levelIndex,
                                         ZYM_PerformanceLevel* level)
{
    const ZylGorvalePowerState* state = cast_const_ZylGorvalePowerState(backEnd);
    return WM_ReadLevel(
        LevelOfIndex(state, levelIndex), designation,
        ZylGorvale_PrivateDataOf(hwMgr)->fastWatermarkThreshold,
        "(ZYM_PerformanceLevelDesignation_Activity == performanceLevelDesignation || "
        "ZYM_PerformanceLevelDesignation_PowerContainment == performanceLevelDesignation)",
        level);
}

WM_Result ZylGorvale_GetCurrentPerformanceSettings(ZYM_HwMgr* hwMgr,
                                                   const ZYM_BackEndState* backEnd,
                                                   ZYM_PerformanceLevel* level, uint32_t* flag,
                                                   uint32_t* levelIndex)
{
    const ZylGorvalePowerState* state = cast_const_ZylGorvalePowerState(backEnd);
    /* The stride lets shared code step through Gorvale levels without knowing their full type, and
       the count is clamped so that the records offered never run past the array. */
    const WM_LevelRecords levels = {state->performanceLevels, sizeof(state->performanceLevels[0]),
                                    state->performanceLevelCount < GORVALE_MAX_HARDWARE_POWERLEVELS
                                        ? state->performanceLevelCount
                                        : GORVALE_MAX_HARDWARE_POWERLEVELS};
    return WM_ReadCurrentLevel(hwMgr, kCurrentLevelRegister, &levels, level, flag, levelIndex);
}

/* The count is scaled by 200, so a count of half the period reads as 100 percent: with a period of
   1000, a count of 250 gives 50. */
WM_Result ZylGorvale_GetCurrentActivityPercent(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    const uint32_t period = ZYM_ReadRegister(hwMgr, kSamplePeriodRegister) & 0xFFFFu;
    const uint32_t activity = ZYM_ReadRegister(hwMgr, kActivityRegister);
    uint32_t count = activity & 0xFFFFu;
    /* With bit 16 clear, the SMC's soft register supplies the count instead of the low 16 bits.
       That number can use all 32 bits, so the product below needs 64: above 21474836, count * 200
       would overflow. A zero period gives 0 instead of a division by zero. */
    if ((activity & kActivityValid) == 0) {
        ZylGorvale_ReadSoftRegister(hwMgr, GorvaleSoftRegister_ActivityCount, &count);
    }
    *percent = period == 0 ? 0 : (uint32_t)((uint64_t)count * 200 / period);
    return WM_Result_OK;
}

/* Compares named fields rather than raw bytes, so padding and fields outside this list cannot make
   two levels differ. */
static int LevelsEqual(const ZylGorvalePerformanceLevel* a, const ZylGorvalePerformanceLevel* b)
{
    return a->memoryClock == b->memoryClock && a->engineClock == b->engineClock &&
           a->vddc == b->vddc && a->vddci == b->vddci && a->pcieGen == b->pcieGen;
}

WM_Result ZylGorvale_ArePowerStatesEqual(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                         const ZYM_BackEndState* second, uint32_t* equal)
{
    const ZylGorvalePowerState* a = cast_const_ZylGorvalePowerState(first);
    const ZylGorvalePowerState* b = cast_const_ZylGorvalePowerState(second);
    uint32_t i;
    (void)hwMgr;
    *equal = a->performanceLevelCount == b->performanceLevelCount &&
             a->QvxClocks.VCLK == b->QvxClocks.VCLK && a->QvxClocks.DCLK == b->QvxClocks.DCLK &&
             a->QvnClocks.EVCLK == b->QvnClocks.EVCLK && a->QvnClocks.ECCLK == b->QvnClocks.ECCLK;
    /* The loop takes its bound from a alone, which is sound because unequal counts have already
       cleared *equal. The first differing level ends it. */
    for (i = 0; *equal && i < a->performanceLevelCount && i < GORVALE_MAX_HARDWARE_POWERLEVELS;
         ++i) {
        *equal = LevelsEqual(&a->performanceLevels[i], &b->performanceLevels[i]);
    }
    return WM_Result_OK;
}

WM_Result ZylGorvale_ComparePowerStates(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                        const ZYM_BackEndState* second)
{
    (void)hwMgr;
    cast_const_ZylGorvalePowerState(first);
    cast_const_ZylGorvalePowerState(second);
    return WM_Result_OK;
}

WM_Result ZylGorvale_ReservedQuery(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return 0;
}

/* The SMC power scaling factor of these chips is 1. */
WM_Result ZylGorvale_ValidatePowerLevelRequest(ZYM_HwMgr* hwMgr, uint32_t tdpPercentage,
                                               uint32_t tdpAbsolute)
{
    const ZYM_PlatformDescriptor* platform = &hwMgr->platformDescriptor;
    /* The absolute value decides which limit is tested: one that differs from nearTDPLimitAdjusted
       is held against the range around nearTDPLimit, and one that repeats it leaves the percentage
       to be tested. */
    if (tdpAbsolute != platform->nearTDPLimitAdjusted) {
        const uint32_t nearTdp = platform->nearTDPLimit;
        /* Both ends are allowed and the divisions drop fractions: a nearTDPLimit of 200 accepts
           120 to 220, one of 101 accepts 61 to 111. */
        if (tdpAbsolute < nearTdp - nearTdp * kNearTdpBelowPercent / 100 ||
            tdpAbsolute > nearTdp + nearTdp * kNearTdpAbovePercent / 100) {
            WM_REPORT("(tdpAbsoluteValueAdjustment within the nearTDP range)",
                      "Requested nearTDP limit exceeds allowable limit");
            return kResultOutOfRange;
        }
    } else if (tdpPercentage > platform->TDPUPRLimit) {
        WM_REPORT("(tdpPercentageAdjustment <= (ULONG)pHwMgr->platformDescriptor.TDPUPRLimit)",
                  "TDP adjustment exceeds TDP UPR limit");
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

/* Slots not named here are null in this table, by the rules of C initialisation. */
static const ZYM_HwMgrFunctions kStateFunctions = {
    .getPowerStateSize = ZylGorvale_GetPowerStateSize,
    .comparePowerStates = ZylGorvale_ComparePowerStates,
    .reservedQuery = ZylGorvale_ReservedQuery,
    .getNumberOfWattmodeTableEntries = ZylGorvale_GetNumberOfWattmodeTableEntries,
    .getWattmodeTableEntry = ZylGorvale_GetWattmodeTableEntry,
    .patchBootState = ZylGorvale_PatchBootState,
    .setPerformanceLevel = ZylGorvale_SetPerformanceLevel,
    .getPerformanceLevel = ZylGorvale_GetPerformanceLevel,
    .getCurrentPerformanceSettings = ZylGorvale_GetCurrentPerformanceSettings,
    .getCurrentActivityPercent = ZylGorvale_GetCurrentActivityPercent,
    .arePowerStatesEqual = ZylGorvale_ArePowerStatesEqual,
    .validatePowerLevelRequest = ZylGorvale_ValidatePowerLevelRequest,
};

void ZylGorvale_FillStateSlots(ZYM_HwMgr* hwMgr)
{
    ZYM_InstallFunctions(hwMgr, &kStateFunctions);
}
