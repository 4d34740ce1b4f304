/*
 * Implements the power-state functions of the APU back ends over records whose shape differs by
 * back end. A layout supplies the offsets, sizes and limits, and the code addresses levels and
 * private fields from it by byte arithmetic. Filling the slots stores the layout in the private
 * data, where the installed functions find it again. A table entry is read by preparing an empty
 * state and letting the table reader call back for its clock-info entries.
 */
#include "pravik/powerstate/common/apu_state.h"

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "apu_state";

enum { kDividerIdForDeepSleep = 5 };

#define kDeepSleepCap ZYM_CAP(2, 6)

/* A wrong magic is reported but not returned, so the caller still receives the head. */
static void CheckMagic(const ApuStateLayout* layout, uint32_t magic)
{
    if (magic != layout->magic) {
        WM_AssertionFailed(layout->magicCondition, "Invalid Powerstate Type!", kModule, __LINE__,
                           __func__);
    }
}

ApuStateHead* ApuState_Head(const ApuStateLayout* layout, ZYM_BackEndState* state)
{
    ApuStateHead* head = (ApuStateHead*)(void*)state;
    CheckMagic(layout, head->magic);
    return head;
}

const ApuStateHead* ApuState_ConstHead(const ApuStateLayout* layout, const ZYM_BackEndState* state)
{
    const ApuStateHead* head = (const ApuStateHead*)(const void*)state;
    CheckMagic(layout, head->magic);
    return head;
}

/* The level size comes from the layout, so plain array indexing would miss. With levels at offset
   16 and a size of 12, index 2 lies at byte 40. The index is not checked; callers keep it below
   maxLevels. */
ApuLevelHead* ApuState_Level(const ApuStateLayout* layout, ApuStateHead* state, uint32_t index)
{
    return (ApuLevelHead*)(void*)((uint8_t*)state + layout->levels + layout->levelSize * index);
}

const ApuLevelHead* ApuState_ConstLevel(const ApuStateLayout* layout, const ApuStateHead* state,
                                        uint32_t index)
{
    return (const ApuLevelHead*)(const void*)((const uint8_t*)state + layout->levels +
                                              layout->levelSize * index);
}

/* The answer is at least 1, so count - 1 is a usable index. With maxLevels 8, stored counts of 0,
   3 and 12 give 1, 3 and 8. */
uint32_t ApuState_LevelCount(const ApuStateLayout* layout, const ApuStateHead* state)
{
    if (state->levelCount == 0) {
        return 1;
    }
    return state->levelCount < layout->maxLevels ? state->levelCount : layout->maxLevels;
}

uint32_t ApuState_PowerContainmentClock(const ApuStateLayout* layout, const ApuStateHead* state,
                                        uint32_t threshold, uint32_t index)
{
    uint32_t i;
    /* Level 0 is left out of the search, and the comparison is strict: clocks 20000, 40000 and
       60000 with threshold 40000 give 60000. If none is above the threshold, the clock of the
       level at index is answered. */
    for (i = 1; i < state->levelCount && i < layout->maxLevels; ++i) {
        const uint32_t clock = ApuState_ConstLevel(layout, state, i)->engineClock;
        if (clock > threshold) {
            return clock;
        }
    }
    return ApuState_ConstLevel(layout, state, index)->engineClock;
}

/* Relies on ApuPrivateHead being the start of the back end's private data. */
static const ApuStateLayout* LayoutOf(ZYM_HwMgr* hwMgr)
{
    return ((const ApuPrivateHead*)hwMgr->pBackEndPrivateData)->stateLayout;
}

static const uint8_t* PrivateField(ZYM_HwMgr* hwMgr, size_t offset)
{
    return (const uint8_t*)hwMgr->pBackEndPrivateData + offset;
}

static uint32_t PowerStateSize(ZYM_HwMgr* hwMgr)
{
    return LayoutOf(hwMgr)->answeredSize;
}

static WM_Result CheckPowerStates(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                  const ZYM_BackEndState* second)
{
    /* Called for the magic check alone; the heads are discarded and the contents are not compared. */
    ApuState_ConstHead(LayoutOf(hwMgr), first);
    ApuState_ConstHead(LayoutOf(hwMgr), second);
    return WM_Result_OK;
}

/* Clock, voltage index and, with engine-clock deep sleep, divider ids 5; a level past the last
 * the part holds is refused with 2. */
static WM_Result SetClockInfoToLevel(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state, uint32_t index,
                                     const WM_TableView* clockInfo)
{
    const ApuStateLayout* layout = LayoutOf(hwMgr);
    ApuStateHead* head = ApuState_Head(layout, state);
    ApuLevelHead* level;
    /* Checked before the level's address is formed, as a write past the last level would run
       beyond the level array. */
    if (index >= layout->maxLevels) {
        WM_AssertionFailed("(GLENT_MAX_HARDWARE_POWERLEVELS > index)",
                           "Too many performance levels!", kModule, __LINE__, __func__);
        return WM_Result_Failed;
    }
    level = ApuState_Level(layout, head, index);
    /* The clock takes bytes 0 to 2 of the entry, which leaves byte 3 for the voltage index. */
    level->engineClock = WM_ViewClock24(clockInfo, 0);
    level->vddcIndex = WM_ViewByte(clockInfo, 3);
    /* The count follows the latest index, not the highest, so levels have to arrive in ascending
       order. */
    head->levelCount = index + 1;
    if (ZYM_IsCapSet(hwMgr, kDeepSleepCap)) {
        level->dsDividerId = kDividerIdForDeepSleep;
        level->ssDividerId = kDividerIdForDeepSleep;
    }
    return WM_Result_OK;
}

/* The part zeroed with its magic, the entry's clock-info entries into its levels, the QVX
 * clocks. */
static WM_Result GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state)
{
    const ApuStateLayout* layout = LayoutOf(hwMgr);
    /* A plain cast, because ApuState_Head would report the magic that is not yet written. */
    ApuStateHead* head = (ApuStateHead*)(void*)ZYM_BackEndPartOf(state);
    WM_Result result;
    KIVO_ZeroMemory(hwMgr->pKIVO, head, layout->size);
    /* Must come after the zeroing and before the table read, whose callback checks the magic. */
    head->magic = layout->magic;
    result = WM_Tables_GetWattmodeTableEntry(hwMgr, index, state, SetClockInfoToLevel);
    /* Copied whatever the read's result, which is passed back to the caller. */
    head->qvxVclk = state->extraClock1;
    head->qvxDclk = state->extraClock2;
    return result;
}

/* 0 when the table cannot be read. */
static uint32_t NumberOfTableEntries(ZYM_HwMgr* hwMgr)
{
    uint32_t count = 0;
    return WM_Tables_GetNumberOfWattmodeTableEntries(hwMgr, &count) == WM_Result_OK ? count : 0;
}

/* The mask keeps the shift below 32, since a wider shift of a 32-bit value is undefined in C. A
   clock of 60000 with divider id 5 gives 1875. */
static uint32_t SleepClock(const ApuLevelHead* level)
{
    return level->engineClock >> (level->ssDividerId & 31u);
}

/* Level 0's and the last level's engine clock over their deep-sleep dividers, of the last state
 * set (the boot level before the first). */
static WM_Result GetSleepClocks(ZYM_HwMgr* hwMgr, uint32_t* record)
{
    const ApuStateLayout* layout = LayoutOf(hwMgr);
    const ApuStateHead* last =
        (const ApuStateHead*)(const void*)PrivateField(hwMgr, layout->lastState);
    /* Words 0 and 1 of the record are left untouched. With a single level, words 2 and 3 come out
       equal. */
    record[2] = SleepClock(ApuState_ConstLevel(layout, last, 0));
    record[3] =
        SleepClock(ApuState_ConstLevel(layout, last, ApuState_LevelCount(layout, last) - 1));
    return WM_Result_OK;
}

/* The entry's 24-bit engine clock into the record's third word, and the memory clock of the
 * first NB p-state, or with the flag of the last, into its fourth. */
static WM_Result GetClockInfoFromTable(ZYM_HwMgr* hwMgr, uint32_t* record,
                                       const WM_TableView* clockInfoEntry, uint32_t flag)
{
    const ApuStateLayout* layout = LayoutOf(hwMgr);
    const uint32_t* memoryClocks =
        (const uint32_t*)(const void*)PrivateField(hwMgr, layout->memoryClocks);
    record[2] = WM_ViewClock24(clockInfoEntry, 0);
    /* With four NB p-states the flag selects entry 3, otherwise entry 0. A flagged call needs
       nbPStates to be at least 1, or the index wraps. */
    record[3] = memoryClocks[flag != 0 ? layout->nbPStates - 1 : 0];
    return WM_Result_OK;
}

/* Each limit is a single byte in the private data, widened to 32 bits for the caller. */
static WM_Result GetThermalLimits(ZYM_HwMgr* hwMgr, uint32_t* first, uint32_t* second)
{
    const ApuStateLayout* layout = LayoutOf(hwMgr);
    *first = *PrivateField(hwMgr, layout->htcTmpLmt);
    *second = *PrivateField(hwMgr, layout->htcHystLmt);
    return WM_Result_OK;
}

/* Slots not named here are null in this table. */
static const ZYM_HwMgrFunctions kStateFunctions = {
    .getPowerStateSize = PowerStateSize,
    .comparePowerStates = CheckPowerStates,
    .getNumberOfWattmodeTableEntries = NumberOfTableEntries,
    .getWattmodeTableEntry = GetWattmodeTableEntry,
    .getSleepClockRange = GetSleepClocks,
    .getClockInfoFromTable = GetClockInfoFromTable,
    .getThermalLimits = GetThermalLimits,
};

/* The private data must already be allocated. The layout is kept by pointer, so it has to outlive
   the back end's use of it. */
void ApuState_FillSlots(ZYM_HwMgr* hwMgr, const ApuStateLayout* layout)
{
    ((ApuPrivateHead*)hwMgr->pBackEndPrivateData)->stateLayout = layout;
    /* Installed after the layout is stored, because the functions read it from the private data. */
    ZYM_InstallFunctions(hwMgr, &kStateFunctions);
}
