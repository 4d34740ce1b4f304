/* Engine-clock DPM of the Calvik APUs: the SMU's level blocks, the forced levels and the tasks
 * of the setup, reset, state-change and dynamic-state tables. */
#include <stddef.h>

#include "pravik/powerstate/calvik/calvik_hwmgr.h"
#include "pravik/powerstate/calvik/calvik_smu.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/thermal/plimb_abm.h"
#include "pravik/powerstate/common/wmarithmetic.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmmastertables.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/jostra/jostra_clockgating.h"

/* Runs engine-clock DPM by writing level blocks into SMU registers and sending the SMU messages,
   arranged as task tables for setup, reset, power down, state change, DPM on and off, and display
   changes. A state change forces level 0 and waits for it, rewrites the blocks from the new state,
   then releases the force. The QVX clocks are set on one side of that sequence or the other,
   depending on which way the top engine clock moves. The private data carries what outlives a
   table run: the last state, the forced-level mode and the NB DPM flag. */
static const char kModule[] = "calvik_hwmgr";

#define TASK ZYLJOSTRA_TASK
#define UNUSED ZYLJOSTRA_UNUSED_TASK_ARGUMENTS
#define BIT(n) (1u << (n))

enum {
    kReferenceClock = 10000,
    kPeriodShift = 16,
    /* The blocks are 32 apart, so eight of them fit between this address and kDpmControl at
       0x1F100. */
    kLevelBlocks = 0x1F000,
    kLevelBlockSize = 32,
    kDpmControl = 0x1F100,
    kQvxDividers = 0x1F1A0,
    kQvxDpmInterval = 0x1F1A4,
    kDpmInterval = 0x1F464,
    kIntervalDivisor = 0x1F468,
    kNbPStateConfig = 0x1F5F8,
    kDpmStatus = 0x19C,
    kDpmEvents = 0x19E,
    kLevelState = 0x1A1,
    kVotingRights = 0x1A4,
    kStaticScreen = 0x1BA,
    kQvxControl = 0x1C2,
    kPowerDown = 0x1DC,
    kGfxStatus = 0x1E8,
    kSetupControl = 6215,
    kMessageForceLevel = 260,
    kMessageUnforce = 65,
    kMessageDpm = 258,
    kMessageForceState = 274,
    kMessageQvxDpm = 292,
    kMessageNbDpm = 293,
    kMessageDisplayVoltageDrop = 286
};

#define kFuses 0xE0001004u
#define kQvxCap ZYM_CAP(1, 14)
#define kCurrentLevelBits (0xFu << 4)

/* Index 2 gives 0x1F040. The index is not checked here; callers keep it in range. */
static uint32_t LevelBlock(uint32_t index)
{
    return kLevelBlocks + kLevelBlockSize * index;
}

/* Replaces one byte of an SMU register and keeps the other three, which lets the fields of a word
   be written separately. A value above 255 loses its upper bits. */
static void SetField(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t shift, uint32_t value)
{
    ZylCalvik_ChangeSmu(hwMgr, address, 0xFFu << shift, (value & 0xFFu) << shift);
}

/* The other dividers that the helper computes are dropped, as a level block takes just the post
   divider. */
static uint32_t PostDivider(ZYM_HwMgr* hwMgr, uint32_t engineClock)
{
    WM_VantaCtrl_EngineClockDividers dividers = {0, 0, 0, 0, 0};
    WM_VantaCtrl_ComputeEngineClockDividers(hwMgr, engineClock, &dividers);
    return dividers.postDivider;
}

/* Value over SMU register 0x1F468, rounded up, of the scaled interval. */
static uint32_t IntervalCount(ZYM_HwMgr* hwMgr, uint32_t interval)
{
    uint32_t value = 0;
    uint32_t exponent = 0;
    const uint32_t divisor = ZylCalvik_ReadSmu(hwMgr, kIntervalDivisor);
    WM_CalculatePeriodAndUnit(interval, kReferenceClock, kPeriodShift, &value, &exponent);
    /* Adding divisor - 1 rounds up: 1001 over 100 gives 1100 / 100 = 11, while 1000 gives 1099 /
       100 = 10. A divisor register that reads 0 leaves the value undivided. The exponent plays no
       part in the count. */
    return divisor != 0 ? (value + divisor - 1) / divisor : value;
}

/* Fills the block of one level without switching it on; ZylCalvik_EnablePowerLevel does that
   through byte 0, which is left alone here. A bad index fails before anything is written, and the
   check also bounds the read of activityTarget. */
WM_Result ZylCalvik_ProgramPowerLevel(ZYM_HwMgr* hwMgr, const ZylCalvikPerformanceLevel* level,
                                      uint32_t index)
{
    const ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    uint32_t block;
    if (index >= ZylCalvik_MaxLevels) {
        WM_REPORT("index < GLENT_MAX_HARDWARE_POWERLEVELS", "invalid dpm level index");
        return WM_Result_Failed;
    }
    block = LevelBlock(index);
    SetField(hwMgr, block, 8, PostDivider(hwMgr, level->engineClock));
    /* A second post divider, for half the level's clock, sits in a word of its own at offset 0x14. */
    SetField(hwMgr, block + 0x14, 16, PostDivider(hwMgr, level->engineClock / 2));
    SetField(hwMgr, block, 16, ZylCalvik_ConvertVoltageIndexToVid(hwMgr, level->vddcIndex));
    SetField(hwMgr, block, 24, data->keys.voltageDropThreshold);
    SetField(hwMgr, block + 0x04, 8, level->ssDividerId);
    SetField(hwMgr, block + 0x04, 0, level->dsDividerId);
    SetField(hwMgr, block + 0x0C, 0, level->nbSlowAllowed);
    SetField(hwMgr, block + 0x0C, 8, level->forceNbPState1);
    SetField(hwMgr, block + 0x08, 0, level->upHysteresis);
    SetField(hwMgr, block + 0x04, 16, level->displayWatermark);
    SetField(hwMgr, block + 0x04, 24, level->qvnSlowSclk);
    SetField(hwMgr, block + 0x10, 0, data->activityTarget[index]);
    return WM_Result_OK;
}

/* The enable byte shares its word with the post divider, the voltage id and the voltage drop
   threshold, all of which keep their values. A level can therefore be switched off and on again
   without being programmed anew. */
void ZylCalvik_EnablePowerLevel(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t on)
{
    SetField(hwMgr, LevelBlock(index), 0, on ? 1u : 0u);
}

/* The end is exclusive: 3 and 5 disable levels 3 and 4. When first is not below end, nothing
   happens, which covers a state that grows or keeps its size. */
static void DisableLevels(ZYM_HwMgr* hwMgr, uint32_t first, uint32_t end)
{
    uint32_t i;
    for (i = first; i < end; ++i) {
        ZylCalvik_EnablePowerLevel(hwMgr, i, 0);
    }
}

/* Waits until bits 4 to 7 of the level state register, the current level, read 0. */
static WM_Result WaitForLevel0(ZYM_HwMgr* hwMgr)
{
    return ZYM_WaitOnRegister(hwMgr, kLevelState, 0, kCurrentLevelBits);
}

/* Leaves level 0 as the one enabled level, holding the boot clock. The disabling runs up to
   ZylCalvik_RegisterLevels, and it happens even if programming failed; that failure is still
   returned. */
static WM_Result ProgramBootLevel(ZYM_HwMgr* hwMgr)
{
    const WM_Result result =
        ZylCalvik_ProgramPowerLevel(hwMgr, &ZylCalvik_PrivateDataOf(hwMgr)->bootLevel, 0);
    ZylCalvik_EnablePowerLevel(hwMgr, 0, 1);
    DisableLevels(hwMgr, 1, ZylCalvik_RegisterLevels);
    return result;
}

/* Forcing. */

WM_Result ZylCalvik_ForceDPMHighest(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    /* The request fails without touching the forced-level mode, so an earlier force to the lowest
       level stays on record. */
    WM_REPORT("FALSE", "Doesn't support force highest!");
    return WM_Result_Failed;
}

/* The message carries the level count less one, so a state of three levels sends 2. The count is
   that of the state stored by TF_ZylCalvik_RememberState; with fewer than two levels there is
   nothing to choose between, and OK is returned without a message. */
WM_Result ZylCalvik_ForceDPMLowest(ZYM_HwMgr* hwMgr)
{
    ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    const uint32_t count = data->lastState.levelCount;
    if (data->forcedLevelMode == ZylCalvik_LowestForced || count < 2) {
        return WM_Result_OK;
    }
    data->forcedLevelMode = ZylCalvik_LowestForced;
    return ZylCalvik_SendMessageWithArgument(hwMgr, kMessageForceState, count - 1);
}

/* Sends the same message as the forcing, with argument 0, once per level of the stored state, and
   stops at the first failure. If no level is forced, no message goes out. */
WM_Result ZylCalvik_UnforceDPMLevels(ZYM_HwMgr* hwMgr)
{
    ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    const uint32_t count = data->lastState.levelCount;
    WM_Result result = WM_Result_OK;
    uint32_t i;
    if (data->forcedLevelMode == ZylCalvik_NoLevelForced || count < 2) {
        return WM_Result_OK;
    }
    data->forcedLevelMode = ZylCalvik_NoLevelForced;
    for (i = 0; i < count && result == WM_Result_OK; ++i) {
        result = ZylCalvik_SendMessageWithArgument(hwMgr, kMessageForceState, 0);
    }
    return result;
}

/* Tasks shared by the tables. */

/* The SMU lock and its release: nothing to hold on this family. */
static TASK(TF_ZylCalvik_SmuLock)
{
    (void)hwMgr;
    UNUSED();
    return WM_Result_OK;
}

static TASK(TF_ZylCalvik_EnableLevel0)
{
    UNUSED();
    ZylCalvik_EnablePowerLevel(hwMgr, 0, 1);
    return WM_Result_OK;
}

/* Pins the SMU to level 0 until TF_ZylCalvik_StopForcing; the tables use the two as a pair. */
static TASK(TF_ZylCalvik_ForceLevel0)
{
    UNUSED();
    return ZylCalvik_SendMessageWithArgument(hwMgr, kMessageForceLevel, 0);
}

static TASK(TF_ZylCalvik_WaitForLevel0)
{
    UNUSED();
    return WaitForLevel0(hwMgr);
}

/* Puts the hardware back to the boot level alone; shared by the reset table and the one that
   enables DPM. */
static TASK(TF_ZylCalvik_ProgramBootLevel)
{
    UNUSED();
    return ProgramBootLevel(hwMgr);
}

static TASK(TF_ZylCalvik_StopForcing)
{
    UNUSED();
    return ZylCalvik_SendMessage(hwMgr, kMessageUnforce);
}

/* Setup. */

static TASK(TF_ZylCalvik_GFXActivity_SetupInterrupts)
{
    ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    UNUSED();
    KIVO_ZeroMemory(hwMgr->pKIVO, &data->gfxIdleInterrupt, (uint32_t)sizeof data->gfxIdleInterrupt);
    return ZylJostra_SetupGfxActivityInterrupts(hwMgr, &data->gfxBusyInterrupt,
                                                &data->gfxIdleInterrupt);
}

/* Unlike IntervalCount, this keeps the exponent, packing it from bit 16 upwards above the period
   value. */
static TASK(TF_ZylCalvik_ProgramStaticScreen)
{
    uint32_t value = 0;
    uint32_t exponent = 0;
    UNUSED();
    WM_CalculatePeriodAndUnit(ZylCalvik_PrivateDataOf(hwMgr)->keys.staticScreenThreshold,
                              kReferenceClock, kPeriodShift, &value, &exponent);
    ZYM_WriteRegister(hwMgr, kStaticScreen, exponent << 16 | value);
    return WM_Result_OK;
}

static TASK(TF_ZylCalvik_ReadFusesAndStatus)
{
    ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    UNUSED();
    /* Bit 2 is set here and cleared again by ZylCalvik_CleanupSetupState. */
    ZYM_ChangeRegisterBits(hwMgr, kSetupControl, 0, BIT(2));
    /* The divider code is the seven bits from bit 2 upwards: a fuse word of 0x1A4 gives 0x69.
       ZylCalvik_SetDisplayClockRatio uses it as the dividend's code. */
    data->fuseDid = (ZylCalvik_ReadSmu(hwMgr, kFuses) >> 2) & 0x7Fu;
    data->gfxBusyAtSetup = ZYM_ReadRegister(hwMgr, kGfxStatus) >> 31;
    return WM_Result_OK;
}

/* In these tables an entry pairs a condition with a task. NULL as the condition means that the
   task runs regardless, and a pair of NULLs ends the table. */
static const ZYM_MasterTableEntry kSetupAsic[] = {
    {NULL, TF_ZylCalvik_SmuLock},
    {NULL, TF_ZylCalvik_GFXActivity_SetupInterrupts},
    {NULL, TF_ZylCalvik_ProgramStaticScreen},
    {NULL, TF_ZylCalvik_ReadFusesAndStatus},
    {NULL, TF_ZylCalvik_SmuLock},
    {NULL, NULL},
};

/* Reset. */

static const ZYM_MasterTableEntry kResetAsic[] = {
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_SmuLock},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_EnableLevel0},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_ForceLevel0},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_WaitForLevel0},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_ProgramBootLevel},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_ForceLevel0},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_StopForcing},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_SmuLock},
    {NULL, NULL},
};

/* Power down. */

static TASK(TF_ZylCalvik_PowerDown)
{
    /* Clears driver-side flags and writes no register. With nbDpmEnabled at 0, the next state
       change can send the NB DPM message again. */
    ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    UNUSED();
    data->lowSclkPending = 0;
    data->lowSclkActive = 0;
    data->nbDpmEnabled = 0;
    return WM_Result_OK;
}

static const ZYM_MasterTableEntry kPowerDownAsic[] = {
    {NULL, TF_ZylCalvik_PowerDown},
    {NULL, NULL},
};

/* Power-state change; the input is a ZYM_PowerStatePair. */

static const ZylCalvikPowerState* NewState(const void* input)
{
    /* The pair must hold a new state, as it is used unchecked; the current state may be missing. */
    return ZylCalvik_ConstStateOf(((const ZYM_PowerStatePair*)input)->newState);
}

/* None before the first change. */
static const ZylCalvikPowerState* CurrentState(const void* input)
{
    const ZYM_PowerState* current = ((const ZYM_PowerStatePair*)input)->currentState;
    return current != NULL ? ZylCalvik_ConstStateOf(current) : NULL;
}

/* A missing or empty state counts as 0, so the first state change is never seen as a drop. The
   last level is taken as the fastest, which relies on levels being in ascending order. */
static uint32_t TopClock(const ZylCalvikPowerState* state)
{
    return state != NULL && state->levelCount > 0 ? state->levels[state->levelCount - 1].engineClock
                                                  : 0;
}

static int HasQvxClocks(const ZylCalvikPowerState* state)
{
    return state != NULL && (state->qvxVclk != 0 || state->qvxDclk != 0);
}

static int SameQvxWords(const ZylCalvikPowerState* next, const ZylCalvikPowerState* current)
{
    /* An absent current state is compared as all zeros, so a first state with any QVX clock or
       code set counts as different. */
    static const ZylCalvikPowerState kNone = {0};
    const ZylCalvikPowerState* c = current != NULL ? current : &kNone;
    return next->qvxVclk == c->qvxVclk && next->qvxDclk == c->qvxDclk &&
           next->qvxVclkDid == c->qvxVclkDid && next->qvxVclkDidLow == c->qvxVclkDidLow &&
           next->qvxDclkDid == c->qvxDclkDid && next->qvxDclkDidLow == c->qvxDclkDidLow;
}

static void SetQvxDpmInterval(ZYM_HwMgr* hwMgr, uint32_t interval)
{
    ZylCalvik_WriteSmu(hwMgr, kQvxDpmInterval, IntervalCount(hwMgr, interval));
}

static WM_Result SetQvxClocksWithDpm(ZYM_HwMgr* hwMgr, const ZylCalvikPowerState* next,
                                     const ZylCalvikPowerState* current)
{
    /* Clocks that end set the interval to 0. Clocks that begin get the divider word, the control
       bit, the clocks and the configured interval. Clocks that carry on get just a new divider
       word. The message follows in each case, after the registers it may depend on. */
    if (!HasQvxClocks(next) && HasQvxClocks(current)) {
        SetQvxDpmInterval(hwMgr, 0);
    } else if (HasQvxClocks(next)) {
        /* Packs one code per byte, VCLK in the lower half and DCLK in the upper. Codes 0x10, low
           0x20, and 0x11, low 0x21, make 0x21112010. */
        ZylCalvik_WriteSmu(hwMgr, kQvxDividers,
                           next->qvxVclkDid | next->qvxVclkDidLow << 8 | next->qvxDclkDid << 16 |
                               next->qvxDclkDidLow << 24);
        if (!HasQvxClocks(current)) {
            ZYM_ChangeRegisterBits(hwMgr, kQvxControl, BIT(1), 0);
            KIVO_SetupQvxClocks(hwMgr->pKIVO, next->qvxVclk, next->qvxDclk);
            SetQvxDpmInterval(hwMgr, ZylCalvik_PrivateDataOf(hwMgr)->keys.qvxDpmInterval);
        }
    }
    return ZylCalvik_SendMessage(hwMgr, kMessageQvxDpm);
}

/* The QVX clocks change before the levels when the top engine clock drops, after otherwise. */
static WM_Result SetQvxClocks(ZYM_HwMgr* hwMgr, const void* input, int beforeLevels)
{
    const ZylCalvikPowerState* next = NewState(input);
    const ZylCalvikPowerState* current = CurrentState(input);
    /* The state table calls this twice and the comparison lets one of the calls through. Going
       from 60000 to 30000 acts in the first call; an equal or higher clock acts in the second.
       Both calls must see the same two states, so the current one comes from the input and not
       from lastState, which is overwritten between them. */
    const int drops = TopClock(next) < TopClock(current);
    if (!ZYM_IsCapSet(hwMgr, kQvxCap) || drops != beforeLevels) {
        return WM_Result_OK;
    }
    if (ZylCalvik_PrivateDataOf(hwMgr)->qvxDpm != 0) {
        return SetQvxClocksWithDpm(hwMgr, next, current);
    }
    /* Without QVX DPM the clocks are set directly, and then only when the new state has some and
       its clocks or codes differ. A state without QVX clocks leaves them untouched. */
    if (HasQvxClocks(next) && !SameQvxWords(next, current)) {
        return KIVO_SetupQvxClocks(hwMgr->pKIVO, next->qvxVclk, next->qvxDclk);
    }
    return WM_Result_OK;
}

static TASK(TF_ZylCalvik_SetQvxClocksBefore)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return SetQvxClocks(hwMgr, input, 1);
}

static TASK(TF_ZylCalvik_SetQvxClocksAfter)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return SetQvxClocks(hwMgr, input, 0);
}

/* Keeps a copy of the whole state, so the forcing functions work with its level count after the
   table has finished. The mode is reset because a state change ends with the force released; a
   later ZylCalvik_ForceDPMLowest then sends its message again. This runs even when capability 2:4
   skips the hardware steps. */
static TASK(TF_ZylCalvik_RememberState)
{
    ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    data->lastState = *NewState(input);
    data->forcedLevelMode = ZylCalvik_NoLevelForced;
    return WM_Result_OK;
}

static TASK(TF_ZylCalvik_ProgramNbPStateConfig)
{
    const ZylCalvikPowerState* next = NewState(input);
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (ZylCalvik_PrivateDataOf(hwMgr)->nbPStateSupported) {
        /* Four 2-bit fields in one byte. The default p-states 1, 0, 2, 1 make 0x61, and the deep
           set 3, 2, 3, 2 makes 0xBB. */
        SetField(hwMgr, kNbPStateConfig, 0,
                 (next->nbPStateLow0 & 3u) | (next->nbPStateHigh0 & 3u) << 2 |
                     (next->nbPStateLowX & 3u) << 4 | (next->nbPStateHighX & 3u) << 6);
    }
    return WM_Result_OK;
}

/* Levels above the new count that the current state had are disabled. */
static TASK(TF_ZylCalvik_ProgramStateLevels)
{
    const ZylCalvikPowerState* next = NewState(input);
    const ZylCalvikPowerState* current = CurrentState(input);
    const uint32_t count =
        next->levelCount < ZylCalvik_MaxLevels ? next->levelCount : ZylCalvik_MaxLevels;
    WM_Result result = WM_Result_OK;
    uint32_t i;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* A level is enabled straight after it is programmed, and a failure ends the loop at that
       level. */
    for (i = 0; i < count && result == WM_Result_OK; ++i) {
        result = ZylCalvik_ProgramPowerLevel(hwMgr, &next->levels[i], i);
        ZylCalvik_EnablePowerLevel(hwMgr, i, 1);
    }
    /* Going from five levels to three disables levels 3 and 4. Without a current state there is no
       old count to go by; the boot level programming has already disabled everything above level
       0. */
    if (current != NULL) {
        DisableLevels(hwMgr, count, current->levelCount);
    }
    return result;
}

static int SameQvnClocks(const ZylCalvikPowerState* next, const ZylCalvikPowerState* current)
{
    return current != NULL && next->qvnEvclk == current->qvnEvclk &&
           next->qvnEcclk == current->qvnEcclk;
}

static TASK(TF_ZylCalvik_SetQvnClocks)
{
    const ZylCalvikPowerState* next = NewState(input);
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* Both clocks must be nonzero, in contrast to the QVX check, where one is enough. Unchanged
       clocks are not set again. */
    if (next->qvnEvclk == 0 || next->qvnEcclk == 0 || SameQvnClocks(next, CurrentState(input))) {
        return WM_Result_OK;
    }
    return KIVO_SetupQvnClocks(hwMgr->pKIVO, next->qvnEvclk, next->qvnEcclk);
}

/* The message goes out once; the flag suppresses it on later state changes until
   TF_ZylCalvik_PowerDown clears it. */
static TASK(TF_ZylCalvik_EnableNbDpm)
{
    ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    UNUSED();
    if (data->driverEnableNBDPM == 0 || data->nbDpmEnabled != 0) {
        return WM_Result_OK;
    }
    data->nbDpmEnabled = 1;
    return ZylCalvik_SendMessage(hwMgr, kMessageNbDpm);
}

/* The order carries the change: level 0 is enabled before it is forced, and the wait comes before
   the blocks are rewritten, so that the SMU is not running an upper level while its block changes.
   The force is released after the new levels are in place. Storing the state and enabling NB DPM
   are the two steps without a condition. */
static const ZYM_MasterTableEntry kSetPowerState[] = {
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_SmuLock},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_SetQvxClocksBefore},
    {NULL, TF_ZylCalvik_RememberState},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_EnableLevel0},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_ForceLevel0},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_WaitForLevel0},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_ProgramNbPStateConfig},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_ProgramStateLevels},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_ForceLevel0},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_StopForcing},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_SetQvxClocksAfter},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_SetQvnClocks},
    {NULL, TF_ZylCalvik_EnableNbDpm},
    {ZYM_IfNotCap_2_4, TF_ZylCalvik_SmuLock},
    {NULL, NULL},
};

/* Dynamic state management. */

static int DpmRunning(ZYM_HwMgr* hwMgr)
{
    /* The low byte of the control word is the running mark: TF_ZylCalvik_DpmOn sets it to 1 and
       TF_ZylCalvik_DpmOff clears it. */
    return (ZylCalvik_ReadSmu(hwMgr, kDpmControl) & 0xFFu) != 0;
}

/* Stops the table when DPM already runs; going on would put the boot level over the levels in use. */
static TASK(TF_ZylCalvik_CheckDpmOn)
{
    UNUSED();
    return DpmRunning(hwMgr) ? WM_Result_StopTable : WM_Result_OK;
}

/* The mirror case: with DPM already off, the rest of the disable table is skipped. */
static TASK(TF_ZylCalvik_CheckDpmOff)
{
    UNUSED();
    return DpmRunning(hwMgr) ? WM_Result_OK : WM_Result_StopTable;
}

static TASK(TF_ZylCalvik_EnableVotingRights)
{
    UNUSED();
    ZYM_WriteRegister(hwMgr, kVotingRights,
                      ZylCalvik_PrivateDataOf(hwMgr)->keys.votingRightsClients);
    /* Clears the two event mask bits that TF_ZylCalvik_MaskDpmEvents sets when DPM is switched
       off. */
    ZYM_ChangeRegisterBits(hwMgr, kDpmEvents, BIT(4) | BIT(5), 0);
    return WM_Result_OK;
}

static TASK(TF_ZylCalvik_DisableVotingRights)
{
    UNUSED();
    ZYM_WriteRegister(hwMgr, kVotingRights, 0);
    return WM_Result_OK;
}

static TASK(TF_ZylCalvik_MaskDpmEvents)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kDpmEvents, 0, BIT(4) | BIT(5));
    return WM_Result_OK;
}

static TASK(TF_ZylCalvik_EnableThermalThrottling)
{
    const ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    UNUSED();
    ZylCalvik_SMU_ProgramThermalThrottling(hwMgr, data->keys.thermalLimit,
                                           data->sysinfo.htcHystLmt);
    return WM_Result_OK;
}

static TASK(TF_ZylCalvik_ProgramDpmInterval)
{
    UNUSED();
    /* The register field is one byte wide, so the count has to stay within 255 to arrive whole. */
    SetField(hwMgr, kDpmInterval, 0,
             IntervalCount(hwMgr, ZylCalvik_PrivateDataOf(hwMgr)->keys.dpmInterval));
    return WM_Result_OK;
}

static TASK(TF_ZylCalvik_DpmOn)
{
    UNUSED();
    /* Byte 1 keeps its value, byte 2 becomes 0, and bytes 0 and 3 become 1: 0x1200 turns into
       0x01001201. The message follows once the control registers are set. */
    ZylCalvik_WriteSmu(hwMgr, kDpmControl,
                       (ZylCalvik_ReadSmu(hwMgr, kDpmControl) & 0xFF00u) | 0x1000001u);
    ZYM_ChangeRegisterBits(hwMgr, kDpmStatus, 0, BIT(0));
    ZYM_ChangeRegisterBits(hwMgr, kPowerDown, BIT(9), 0);
    return ZylCalvik_SendMessageWithArgument(hwMgr, kMessageDpm, 1);
}

static TASK(TF_ZylCalvik_WaitDpmRunning)
{
    WM_Result result;
    UNUSED();
    /* Three waits in a row: event bit 21 set, the low four bits of the level state at 0, then the
       current level at 0. The first one to fail ends the task with its result. */
    result = ZYM_WaitOnRegister(hwMgr, kDpmEvents, BIT(21), BIT(21));
    if (result == WM_Result_OK) {
        result = ZYM_WaitOnRegister(hwMgr, kLevelState, 0, 0xFu);
    }
    return result == WM_Result_OK ? WaitForLevel0(hwMgr) : result;
}

static TASK(TF_ZylCalvik_DpmOff)
{
    UNUSED();
    /* Bit 9 goes back on before DPM stops, the reverse of the order in TF_ZylCalvik_DpmOn. Bytes 0
       and 3 of the control word are cleared, which makes DpmRunning answer no. */
    ZYM_ChangeRegisterBits(hwMgr, kPowerDown, 0, BIT(9));
    ZylCalvik_ChangeSmu(hwMgr, kDpmControl, 0xFF0000FFu, 0);
    return ZylCalvik_SendMessageWithArgument(hwMgr, kMessageDpm, 0);
}

/* The boot level, voting rights and interval are in place before DPM is switched on, so it starts
   from level 0 with known settings. The final wait confirms that it has got there. */
static const ZYM_MasterTableEntry kEnableDynamicStateManagement[] = {
    {NULL, TF_ZylCalvik_SmuLock},
    {NULL, TF_ZylCalvik_CheckDpmOn},
    {NULL, TF_ZylCalvik_ProgramBootLevel},
    {NULL, TF_ZylCalvik_EnableVotingRights},
    {ZYM_IfCap_2_8, TF_ZylCalvik_EnableThermalThrottling},
    {NULL, TF_ZylCalvik_ProgramDpmInterval},
    {NULL, TF_ZylCalvik_DpmOn},
    {NULL, TF_ZylCalvik_WaitDpmRunning},
    {NULL, TF_ZylCalvik_SmuLock},
    {NULL, NULL},
};

/* The voting rights are withdrawn first, then the table waits for level 0, and DPM is switched off
   from there. The events are masked last. */
static const ZYM_MasterTableEntry kDisableDynamicStateManagement[] = {
    {NULL, TF_ZylCalvik_SmuLock},
    {NULL, TF_ZylCalvik_CheckDpmOff},
    {NULL, TF_ZylCalvik_DisableVotingRights},
    {NULL, TF_ZylCalvik_WaitForLevel0},
    {NULL, TF_ZylCalvik_DpmOff},
    {NULL, TF_ZylCalvik_MaskDpmEvents},
    {NULL, TF_ZylCalvik_SmuLock},
    {NULL, NULL},
};

/* Display configuration. */

/* A pending low engine clock is taken; its notification does nothing. */
static TASK(TF_ZylCalvik_LowEngineClock)
{
    ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    UNUSED();
    data->lowSclkPending = 0;
    return WM_Result_OK;
}

/* The voltage drop key also decides whether ZylCalvik_DisplayConfigurationBacklightUpdate sends
   its own notice. */
static TASK(TF_ZylCalvik_NotifyDisplayVoltageDrop)
{
    UNUSED();
    return ZylCalvik_PrivateDataOf(hwMgr)->keys.voltageDropInDCEPowerGating != 0
               ? ZylCalvik_SendMessage(hwMgr, kMessageDisplayVoltageDrop)
               : WM_Result_OK;
}

/* Belongs in the display table because the result depends on the number of active displays and
   their weight. */
static TASK(TF_ZylCalvik_ProgramDisplayBandwidth)
{
    UNUSED();
    return ZylCalvik_ProgramDisplayBandwidth(hwMgr);
}

static const ZYM_MasterTableEntry kDisplayConfigurationChanged[] = {
    {ZYM_IfCap_1_17, TF_Plimb_UpdateABMPipe},
    {NULL, TF_ZylCalvik_LowEngineClock},
    {NULL, TF_ZylCalvik_NotifyDisplayVoltageDrop},
    {NULL, TF_ZylCalvik_ProgramDisplayBandwidth},
    {NULL, NULL},
};

/* The arrays above are static, so a new table needs a line here as well to get a name of its own. */
ZYM_MASTER_TABLE(ZylCalvik_SetupAsicMaster, kSetupAsic);
ZYM_MASTER_TABLE(ZylCalvik_ResetAsicMaster, kResetAsic);
ZYM_MASTER_TABLE(ZylCalvik_PowerDownAsicMaster, kPowerDownAsic);
ZYM_MASTER_TABLE(ZylCalvik_SetPowerStateMaster, kSetPowerState);
ZYM_MASTER_TABLE(ZylCalvik_EnableDynamicStateManagementMaster, kEnableDynamicStateManagement);
ZYM_MASTER_TABLE(ZylCalvik_DisableDynamicStateManagementMaster, kDisableDynamicStateManagement);
ZYM_MASTER_TABLE(ZylCalvik_DisplayConfigurationChangedMaster, kDisplayConfigurationChanged);
#undef MASTER
