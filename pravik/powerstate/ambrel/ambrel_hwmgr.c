/*
 * Sets up and runs power management for one group of chips by laying its own steps over the Orlin
 * and Jostra back ends. Start-up allocates the private data, sorts the chip by hardware revision,
 * reads the configuration keys, builds the task tables and then fills the function slots. Tasks
 * and slots work together through that private data: memory type, saved DRAM timings, the ULV
 * level and the activity thresholds are stored by one step and used by a later one. Order inside
 * the task tables therefore matters; a state change, for example, leaves ULV first and may enter
 * it again only at its end.
 */
#include "pravik/powerstate/ambrel/ambrel_hwmgr.h"

#include <stddef.h>

#include "pravik/powerstate/baco/baco_hwmgr.h"
#include "pravik/powerstate/common/backend_lifecycle.h"
#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/smc_firmware.h"
#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/voltage_control.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmmastertables.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_adjustlists.h"
#include "pravik/powerstate/common/wmsetup_dramtiming.h"
#include "pravik/powerstate/common/wmsetup_vblank.h"
#include "pravik/powerstate/common/wmtrace.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/jostra/jostra_dynamicpm.h"
#include "pravik/powerstate/jostra/jostra_smc.h"

static const char kModule[] = "ambrel_hwmgr";

enum {
    /* TakeRevision returns this value for a revision outside the supported range; no allocation is
       involved there. */
    kAllocationFailed = 9,
    kPerformanceUiClass = 5,
    kSoftQvxState = 0x9C,
    kSoftRevision50 = 0xA0,
    kStutterControl = 0xA35,
    kStutterEnable = 1u << 9,
    kStutterBit2 = 1u << 2,
    /* Covers 0x1F0, which the stutter enable clears in the same register update that sets bits 9
       and 2. */
    kStutterBits8To4 = 0x1Fu << 4,
    kMemoryType = 0xA80,
    kGDDR5 = 5,
    kSecondGDDR5 = 0x58,
    kPcieControl1FD = 0x1FD,
    kBacoRequested = 1u << 2,
    /* Defined again in ambrel_smc.c, where the flag is set; the two values must stay equal or the
       kept boot level is never restored. */
    kBacoBootLevelGen2 = 1u << 3,
    /* Byte offset from the start of the SMC's state table to the level that RestoreBootLevel
       overwrites, so it has to follow any change of that table's layout. */
    kBootLevelOffset = 188,
    kRestoreBootLevelMessage = 132,
    kSmcActivity = 0x1ACA,
    kSmcBusy = 1,
    kSmcActivityBits = 3,
    kSmcIdleDelay = 100,
    /* These four replace the key-driven QVX thresholds when capability 2/23 is set. */
    kQvxOnlyRaisingLow = 10,
    kQvxOnlyRaisingMedium = 100,
    kQvxOnlyLoweringHigh = 100,
    kQvxOnlyLoweringMedium = 10
};

/* The cast is unchecked, so this is usable only once StartUp has allocated the record. The Orlin
   record is the first member, which means the same address also serves as a ZYM_StateTableRecord
   pointer; keep it first. */
ZylAmbrelPrivateData* ZylAmbrel_PrivateDataOf(ZYM_HwMgr* hwMgr)
{
    return (ZylAmbrelPrivateData*)hwMgr->pBackEndPrivateData;
}

/* Turns a memory clock into a ratio code from 0 to 15 in steps of 5000. The strobe case is left
   entirely to Orlin's calculation. */
uint8_t ZylAmbrel_GetMclkFrequencyRatio(uint32_t memoryClock, uint32_t strobe)
{
    if (strobe) {
        return ZylOrlin_GetMclkFrequencyRatio(memoryClock, strobe);
    }
    /* This check also protects the unsigned subtraction below, which would wrap for clocks under
       60000. */
    if (memoryClock < 65000) {
        return 0;
    }
    /* 65000 gives 1, 100000 gives 8 and 135000 gives 15; higher clocks stay at 15, so the result
       cannot outgrow the code's range. */
    return memoryClock <= 135000 ? (uint8_t)((memoryClock - 60000) / 5000) : 15;
}

/* Activity thresholds: raising low, raising medium, lowering high, lowering medium. */

static void ReadThresholds(const ZYM_DpmRecord* jostra, uint32_t* thresholds)
{
    thresholds[0] = jostra->raisingLowPercent;
    thresholds[1] = jostra->raisingMediumPercent;
    thresholds[2] = jostra->loweringHighPercent;
    thresholds[3] = jostra->loweringMediumPercent;
}

/* The inverse of ReadThresholds; both must keep the same index order, since the arrays carry no
   names for their entries. */
static void UseThresholds(ZYM_DpmRecord* jostra, const uint32_t* thresholds)
{
    jostra->raisingLowPercent = thresholds[0];
    jostra->raisingMediumPercent = thresholds[1];
    jostra->loweringHighPercent = thresholds[2];
    jostra->loweringMediumPercent = thresholds[3];
}

void ZylAmbrel_ReadDynamicStateParameters(ZYM_HwMgr* hwMgr)
{
    ZylAmbrelPrivateData* data = ZylAmbrel_PrivateDataOf(hwMgr);
    /* Orlin's reader runs first because the thresholds copied below come from the record it works
       on, and lowPowerMC is given its starting value after it. */
    ZylOrlin_ReadDynamicStateParameters(hwMgr);
    data->ulvControl = ZYM_ReadKey(hwMgr, "WM_CGULVCONTROL", 0x1450);
    data->ulvParameter = ZYM_ReadKey(hwMgr, "WM_CGULVPARAMETER", 0x40035);
    /* Keeps a copy of the ordinary thresholds, because SelectActivityThresholds later overwrites
       the ones in the record and needs these to return to when a QVX state ends. */
    ReadThresholds(&data->orlin.jostra, data->normalThresholds);
    data->qvxThresholds[0] = ZYM_ReadKey(hwMgr, "WM_AmbrelRaisingLowPercentageForQVX", 20);
    data->qvxThresholds[1] = ZYM_ReadKey(hwMgr, "WM_AmbrelRaisingMediumPercentageForQVX", 50);
    data->qvxThresholds[2] = ZYM_ReadKey(hwMgr, "WM_AmbrelLoweringHighPercentageForQVX", 50);
    data->qvxThresholds[3] = ZYM_ReadKey(hwMgr, "WM_AmbrelLoweringMediumPercentageForQVX", 20);
    data->orlin.lowPowerMC = 0;
}

/* The adjustment settings and the lists the state adjust rules take. */

WM_Result ZylAmbrel_InitializeDynamicStateAdjustmentRuleSettings(ZYM_HwMgr* hwMgr)
{
    static const ZYM_NORDOPowerLevelEntry kNORDOLevelVoltages[ZYM_NORDOLevels] = {
        {1, 0}, {2, 800}, {3, 800}, {4, 800}};
    ZylAmbrelPrivateData* data = ZylAmbrel_PrivateDataOf(hwMgr);
    ZYM_LevelAdjustSettings* settings = &data->adjustSettings;
    const uint32_t revision = hwMgr->hwRevision;
    /* The one step here that can fail before anything is stored; on failure the settings stay as
       they were. */
    WM_Result result = ZYM_InstallValidSclkValues(hwMgr);
    if (result != WM_Result_OK) {
        return result;
    }
    settings->mclkSclkRatio = 4;
    /* Revisions 40 to 59 allow 15000 between the two clocks, the other supported revisions 10000. */
    settings->sclkMclkDelta = revision >= 40 && revision < 60 ? 15000 : 10000;
    settings->vddcVddciDelta = 200;
    settings->minimumVddcForPCIeGen2 = 900;
    /* The settings hold the addresses of the voltage tables, not copies, so tables filled in later
       are seen through them. The pointers stay valid as long as the private data does. */
    settings->vddcTable = &data->orlin.vddcTable;
    settings->vddciTable = &data->orlin.vddciTable;
    settings->minimumVddc = 0;
    return ZYM_InstallNORDOVoltages(hwMgr, kNORDOLevelVoltages);
}

/* Table entries. */

static void RaiseLimit(uint32_t* limit, uint32_t value)
{
    if (*limit < value) {
        *limit = value;
    }
}

/* Reads one state through Orlin and, on the way, gathers facts that later steps depend on: the ULV
   level, the lowest engine clock for deep sleep and the highest limits on AC. The results build up
   over successive calls, so they are complete only after the whole table has been read. */
WM_Result ZylAmbrel_GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state)
{
    ZylAmbrelPrivateData* data = ZylAmbrel_PrivateDataOf(hwMgr);
    const WM_Result result = ZylOrlin_GetWattmodeTableEntry(hwMgr, index, state);
    const ZylJostraPowerState* levels;
    if (result != WM_Result_OK) {
        return result;
    }
    levels = cast_const_ZylJostraPowerState(ZYM_ConstBackEndPartOf(state));
    if ((state->classification & ZYM_Classification_UltraLowVoltage) != 0) {
        /* Copies the low level by value, so it outlives the caller's state. If several entries
           carry the classification, the last one read wins. */
        data->ulvLevel = levels->low;
        ZYM_TRACE("ULV State Found in WMTable\n");
    }
    /* Boot states are left out, and the strict comparison keeps the first of two equal clocks. Low
       engine clocks of 30000, 10000 and 15000 leave 10000, together with the memory clock of that
       same level. ProgramDeepSleepDivider later divides by this minimum. */
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 6)) &&
        (state->classification & ZYM_Classification_Boot) == 0 &&
        (!data->deepSleepMinimumKnown ||
         levels->low.engineClock < data->deepSleepMinimumEngineClock)) {
        data->deepSleepMinimumKnown = 1;
        data->deepSleepMinimumEngineClock = levels->low.engineClock;
        data->deepSleepMinimumMemoryClock = levels->low.memoryClock;
    }
    if (state->uiLabel == kPerformanceUiClass) {
        /* Each limit is raised on its own, so the final four values may come from different states
           and need not describe one real level. */
        ZYM_ClockVoltageLimits* ac = &hwMgr->dynamicStateInformation.maxClockVoltageOnAC;
        RaiseLimit(&ac->engineClock, levels->high.engineClock);
        RaiseLimit(&ac->memoryClock, levels->high.memoryClock);
        RaiseLimit(&ac->vddc, levels->high.vddc);
        RaiseLimit(&ac->vddci, levels->high.vddci);
    }
    return WM_Result_OK;
}

/* Slots of the back end's own. */

WM_Result ZylAmbrel_GetChipVariant(ZYM_HwMgr* hwMgr, uint32_t* variant)
{
    /* Gives 5 for 20 to 39, 7 for 50 to 59 and 6 for 40 to 49 and 60 to 79. An unsupported
       revision yields 0 with an OK result, so callers must look at the value. This numbering is
       separate from the chipVariant field set in TakeRevision. */
    const uint32_t revision = hwMgr->hwRevision;
    if (revision < 20 || revision >= 80) {
        *variant = 0;
    } else if (revision < 40) {
        *variant = 5;
    } else if (revision >= 50 && revision < 60) {
        *variant = 7;
    } else {
        *variant = 6;
    }
    return WM_Result_OK;
}

WM_Result ZylAmbrel_CheckVBlankTime(ZYM_HwMgr* hwMgr, uint32_t* flag)
{
    /* GDDR5 needs the longer limit of 450 against 100 for other memory; the flag read here is set
       by DetectMemoryTypes, so that task has to run first. */
    return ZYM_FlagVBlankShorterThan(hwMgr, ZYM_DpmRecordOf(hwMgr)->gddr5 ? 450 : 100, flag);
}

WM_Result ZylAmbrel_GetNORDOPowerLevel(ZYM_HwMgr* hwMgr, ZYM_NORDOPowerLimits* limits)
{
    return ZYM_GetNORDOPowerLevel(hwMgr, limits);
}

WM_Result ZylAmbrel_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* newState,
                                          const ZYM_PowerState* currentState)
{
    (void)currentState;
    /* The rules work on the new state in place, with the settings prepared at start-up; the
       current state plays no part. */
    return ZylAmbrel_ApplyStateAdjustRulesWith(
        hwMgr, &ZylAmbrel_PrivateDataOf(hwMgr)->adjustSettings,
        cast_ZylJostraPowerState(ZYM_BackEndPartOf(newState)));
}

WM_Result ZylAmbrel_DisplayCountChanged(ZYM_HwMgr* hwMgr)
{
    ZYM_StateTableRecord* data = &ZylAmbrel_PrivateDataOf(hwMgr)->orlin;
    uint32_t displays = 0;
    int changed;
    /* The count starts at 0, so a query that leaves it untouched is treated as no active display. */
    KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays);
    /* Only crossing between two and three displays counts: going from 2 to 3 reports a change,
       going from 3 to 4 or from 1 to 2 does not. */
    changed = (displays < 3) != (data->previousDisplayCount < 3);
    /* Stored even when no change is reported, so the next call compares with the latest count. */
    data->previousDisplayCount = displays;
    /* The result type is used as a plain flag here, not as a success code. */
    return changed ? 1 : 0;
}

static uint32_t StutterEnabled(ZYM_HwMgr* hwMgr)
{
    return (ZYM_ReadRegister(hwMgr, kStutterControl) & kStutterEnable) != 0;
}

/* Switches stutter off and remembers having done so in lowPowerMC. A repeated call finds the bit
   already clear and leaves the mark in place, so the matching disable still works. */
WM_Result ZylAmbrel_EnableLowPowerMode(ZYM_HwMgr* hwMgr)
{
    ZYM_StateTableRecord* data = &ZylAmbrel_PrivateDataOf(hwMgr)->orlin;
    if (data->stutterThreshold != 0 && StutterEnabled(hwMgr)) {
        data->lowPowerMC = 1;
        ZYM_ChangeRegisterBits(hwMgr, kStutterControl, kStutterEnable, 0);
    }
    return WM_Result_OK;
}

WM_Result ZylAmbrel_DisableLowPowerMode(ZYM_HwMgr* hwMgr)
{
    ZYM_StateTableRecord* data = &ZylAmbrel_PrivateDataOf(hwMgr)->orlin;
    /* Stutter is switched back on only if the enable call was what turned it off; stutter that was
       off beforehand stays off. */
    if (data->lowPowerMC) {
        ZYM_ChangeRegisterBits(hwMgr, kStutterControl, 0, kStutterEnable);
        data->lowPowerMC = 0;
    }
    return WM_Result_OK;
}

WM_Result ZylAmbrel_UnInitialize(ZYM_HwMgr* hwMgr)
{
    /* A failure in Orlin's tear-down is reported but does not stop the release of the adjustment
       lists, and the caller still gets OK. StartUp's failure path uses this function too, so it
       has to cope with a partly built back end. */
    if (ZylOrlin_UnInitialize(hwMgr) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Release memory is failed!");
    }
    ZYM_ReleaseAdjustmentLists(hwMgr);
    return WM_Result_OK;
}

/* Tasks of the back end's own. */

ZYLJOSTRA_TASK(TF_ZylAmbrel_StopIfSMCRunning)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Placed in the enable table so that a running SMC is not set up a second time. */
    return jostra_IsSmcRunning(hwMgr) ? WM_Result_StopTable : WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylAmbrel_StopIfSMCStopped)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* The counterpart for the disable table, whose later tasks send messages to the SMC and so
       need it running. */
    return jostra_IsSmcRunning(hwMgr) ? WM_Result_OK : WM_Result_StopTable;
}

ZYLJOSTRA_TASK(TF_ZylAmbrel_DetectMemoryTypes)
{
    ZYM_StateTableRecord* data = &ZylAmbrel_PrivateDataOf(hwMgr)->orlin;
    /* The top four bits give the memory type and the top eight the variant. A top byte of 0x58
       sets both flags, since its upper nibble is 5; 0x50 sets only gddr5. UploadMCFirmware and the
       DRAM timing code rely on these flags. */
    const uint32_t type = ZYM_ReadRegister(hwMgr, kMemoryType);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    data->jostra.gddr5 = ((type >> 28) & 0xFu) == kGDDR5;
    data->secondGddr5Variant = ((type >> 24) & 0xFFu) == kSecondGDDR5;
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylAmbrel_UploadSMCFirmware)
{
    const uint32_t revision = hwMgr->hwRevision;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* There is no lower or upper check here: anything below 40 takes the first image and anything
       from 60 the last. TakeRevision has already turned away revisions outside 20 to 79. */
    return ZYM_UploadSmcImage(hwMgr, &jostra_SmcLoader,
                              revision >= 60   ? ZYM_AmbrelImage60
                              : revision >= 40 ? ZYM_AmbrelImage40
                                               : ZYM_AmbrelImage20);
}

ZYLJOSTRA_TASK(TF_ZylAmbrel_ProgramTimingSoftRegisters)
{
    WM_Result result =
        TF_ZylOrlin_ProgramTimingSoftRegisters(hwMgr, input, output, scratch, resultSoFar);
    /* The extra register is written even if Orlin's part failed, and the earlier failure is the
       one returned, so a good write cannot hide it. */
    if (hwMgr->hwRevision >= 50 && hwMgr->hwRevision < 60) {
        const WM_Result written = ZylJostra_WriteSoftRegister(hwMgr, kSoftRevision50, 1);
        result = result != WM_Result_OK ? result : written;
    }
    return result;
}

ZYLJOSTRA_TASK(TF_ZylAmbrel_SaveDRAMTiming)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Must run before ULV timings are first programmed, as these values are what
       RestoreULVDramTiming puts back. */
    ZYM_SaveDramTimings(hwMgr, ZylAmbrel_PrivateDataOf(hwMgr)->savedDramTiming);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylAmbrel_RestoreULVDramTiming)
{
    const ZylAmbrelPrivateData* data = ZylAmbrel_PrivateDataOf(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!data->ulvSupported) {
        return WM_Result_OK;
    }
    /* The first two registers are restored whole. For the other two only the low 8 and low 5 bits
       are written, the same fields SetULVDramTiming changes, so the remaining bits keep their
       current contents. */
    ZYM_WriteRegister(hwMgr, ZYM_DramTimingRegisters[0], data->savedDramTiming[0]);
    ZYM_WriteRegister(hwMgr, ZYM_DramTimingRegisters[1], data->savedDramTiming[1]);
    ZYM_WriteRegisterField(hwMgr, ZYM_DramTimingRegisters[2], 0xFFu,
                           data->savedDramTiming[2] & 0xFFu);
    ZYM_WriteRegisterField(hwMgr, ZYM_DramTimingRegisters[3], 0x1Fu,
                           data->savedDramTiming[3] & 0x1Fu);
    return WM_Result_OK;
}

/* Both clocks must be non-zero for a state to count as QVX. The ULV check is stricter and refuses
   a state with either one set. */
static int HasQvxClocks(const ZYM_PowerStatePair* pair)
{
    const ZylJostraPowerState* state =
        cast_const_ZylJostraPowerState(ZYM_ConstBackEndPartOf(pair->newState));
    return state->QvxClocks.VCLK != 0 && state->QvxClocks.DCLK != 0;
}

/* Chooses the thresholds for the coming state and marks whether it is a QVX state. In the
   state-change table it runs after the SMC is halted and before the driver state is uploaded. */
ZYLJOSTRA_TASK(TF_ZylAmbrel_SelectActivityThresholds)
{
    static const uint32_t kQvxOnly[ZylAmbrel_ActivityThresholds] = {
        kQvxOnlyRaisingLow, kQvxOnlyRaisingMedium, kQvxOnlyLoweringHigh, kQvxOnlyLoweringMedium};
    ZylAmbrelPrivateData* data = ZylAmbrel_PrivateDataOf(hwMgr);
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    ZYLORLIN_INPUT_TASK_ARGUMENTS();
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    if (HasQvxClocks(pair)) {
        data->orlin.qvxStateActive = 1;
        /* With capability 2/23 the fixed set 10, 100, 100, 10 applies; otherwise the set from the
           keys, which defaults to 20, 50, 50, 20. */
        UseThresholds(&data->orlin.jostra,
                      ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 23)) ? kQvxOnly : data->qvxThresholds);
    } else {
        data->orlin.qvxStateActive = 0;
        UseThresholds(&data->orlin.jostra, data->normalThresholds);
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylAmbrel_NotifyQvxState)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    ZYLORLIN_INPUT_TASK_ARGUMENTS();
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    /* Zero is written explicitly for other states, so leaving QVX clears the notice of the
       previous change. The table skips this task when capability 2/23 is set. */
    return ZylJostra_WriteSoftRegister(hwMgr, kSoftQvxState, HasQvxClocks(pair) ? 1 : 0);
}

ZYLJOSTRA_TASK(TF_ZylAmbrel_EnableStutter)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* A threshold of 0 means stutter is not used at all. If it is already on, the register is left
       alone, including bits 8 to 4. */
    if (ZylAmbrel_PrivateDataOf(hwMgr)->orlin.stutterThreshold != 0 && !StutterEnabled(hwMgr)) {
        ZYM_ChangeRegisterBits(hwMgr, kStutterControl, kStutterBits8To4,
                               kStutterEnable | kStutterBit2);
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylAmbrel_DisableStutter)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Unlike EnableLowPowerMode this leaves no mark in lowPowerMC, so a later DisableLowPowerMode
       does not turn stutter on again on its account. */
    if (ZylAmbrel_PrivateDataOf(hwMgr)->orlin.stutterThreshold != 0 && StutterEnabled(hwMgr)) {
        ZYM_ChangeRegisterBits(hwMgr, kStutterControl, kStutterEnable, 0);
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylAmbrel_DisableDynamicPCIeGen2)
{
    const ZYM_DpmRecord* jostra = ZYM_DpmRecordOf(hwMgr);
    /* Needed only when the link can run at gen2 but booted below it. The two masks together cover
       the low byte, which becomes 0x0D whatever it held before. */
    if (jostra->pcieGen2Capable && !jostra->bootInGen2) {
        ZYM_ChangeRegisterBits(hwMgr, kPcieControl1FD, 0xF2u, 0x0Du);
    }
    return TF_ZylJostra_DisableDynamicPCIeGen2(hwMgr, input, output, scratch, resultSoFar);
}

ZYLJOSTRA_TASK(TF_ZylAmbrel_RestoreBootLevel)
{
    const ZylAmbrelPrivateData* data = ZylAmbrel_PrivateDataOf(hwMgr);
    const ZYM_DpmRecord* jostra = &data->orlin.jostra;
    const uint32_t both = kBacoRequested | kBacoBootLevelGen2;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Both flags are required because bootLevelCopy is filled only when the gen2 flag is set. The
       halt is attempted only after that test, and the copy and resume follow only a successful
       halt, so the SMC does not run while its level is being replaced. */
    if ((jostra->bacoFlags & both) == both &&
        TF_ZylJostra_HaltSMC(hwMgr, NULL, NULL, NULL, WM_Result_OK) == WM_Result_OK) {
        jostra_CopyBytesToSmc(hwMgr, (uint16_t)(jostra->stateTableStart + kBootLevelOffset),
                              (const uint8_t*)&data->bootLevelCopy,
                              (uint32_t)sizeof data->bootLevelCopy, jostra->smcRamLimit);
        TF_ZylJostra_ResumeSMC(hwMgr, NULL, NULL, NULL, WM_Result_OK);
    }
    /* Sent whether or not a level was copied, and its outcome is the task's result. */
    return ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, kRestoreBootLevelMessage));
}

ZYLJOSTRA_TASK(TF_ZylAmbrel_StopSMCWhenIdle)
{
    /* Waits until the two low activity bits no longer read 1, then allows a further delay before
       stopping, so the SMC is not cut off in the middle of its work. */
    ZYM_WaitForRegisterUnequal(hwMgr, kSmcActivity, kSmcBusy, kSmcActivityBits);
    KIVO_Delay(hwMgr->pKIVO, kSmcIdleDelay);
    return TF_ZylJostra_StopSMC(hwMgr, input, output, scratch, resultSoFar);
}

/* Task tables. */

static const ZYM_MasterTableEntry kSetupAsic[] = {
    {NULL, TF_ZylAmbrel_DetectMemoryTypes},   {NULL, TF_ZylAmbrel_UploadMCFirmware},
    {NULL, TF_ZYM_SaveClockRegisters},        {NULL, TF_ZylAmbrel_SaveDRAMTiming},
    {NULL, TF_ZylJostra_SaveProfileRegister}, {ZYM_IfCap_2_10, TF_ZylOrlin_AdvertisePCIeGen2},
    {NULL, TF_ZylJostra_DetectPCIeGen2},      {NULL, TF_Jostradpm_EnableStaticPM},
    {NULL, TF_ZylJostra_ReadMCUcodeVersion},  {NULL, NULL},
};

/* ULV is left and the normal DRAM timings are back before anything else changes. The uploads sit
   between halting and resuming the SMC, and ULV is considered last, when the new state is in
   force. */
static const ZYM_MasterTableEntry kSetPowerState[] = {
    {NULL, ZylAmbrel_DisableULV},
    {NULL, TF_ZylAmbrel_RestoreULVDramTiming},
    {NULL, TF_ZylJostra_ForceLowLevel},
    {ZYM_IfCap_2_10, TF_ZylOrlin_RequestPCIeGen2BeforeStateChange},
    {NULL, TF_ZylJostra_SetQVXClocksBeforeSetEngClock},
    {NULL, TF_ZylJostra_HaltSMC},
    {NULL, TF_ZylAmbrel_SelectActivityThresholds},
    {ZYM_IfNotCap_2_23, TF_ZylAmbrel_NotifyQvxState},
    {NULL, TF_ZylOrlin_UploadDriverState},
    {ZYM_IfCap_1_25, TF_ZylOrlin_UploadDriverMCRegisters},
    {NULL, TF_ZylOrlin_ProgramMemoryTimingParameters},
    {NULL, TF_ZylJostra_ResumeSMC},
    {NULL, TF_ZylJostra_SwitchToSwState},
    {NULL, TF_ZylJostra_SetQVXClocksAfterSetEngClock},
    {ZYM_IfCap_2_10, TF_ZylOrlin_RequestPCIeGen1AfterStateChange},
    {NULL, TF_ZylAmbrel_EnableULVIfCompatible},
    {NULL, NULL},
};

/* Drops to the low level first, then leaves ULV and restores its timings before switching to the
   initial state. */
static const ZYM_MasterTableEntry kResetAsic[] = {
    {NULL, TF_ZylJostra_ForceLowLevel},
    {NULL, ZylAmbrel_DisableULV},
    {NULL, TF_ZylAmbrel_RestoreULVDramTiming},
    {NULL, TF_ZylJostra_SwitchToInitialState},
    {NULL, NULL},
};

/* Runs in dependency order: voltage and MC register tables are prepared first, then the firmware
   is loaded and its header read, then the state table is built, and only then does the SMC start.
   Tasks that send it messages, such as the ULV disable, come after the start. Clock gating gets
   its defaults early and is enabled near the end. */
static const ZYM_MasterTableEntry kEnableDynamicStateManagement[] = {
    {ZYM_IfCap_0_22, ZylAmbrel_CGClockGatingDefault},
    {NULL, TF_ZylAmbrel_StopIfSMCRunning},
    {ZYM_IfNotCap_1_7, ZylAmbrel_MGClockGatingDefault},
    {ZYM_IfNotCap_2_17, ZylAmbrel_LSClockGatingDefault},
    {ZYM_IfVddcByGPIO, TF_ZylJostra_EnableVoltageControl},
    {ZYM_IfVddcByGPIO, TF_ZylOrlin_ConstructVoltageTables},
    {ZYM_IfCap_1_22, TF_ZylAmbrel_InitializeMVDDSplit},
    {ZYM_IfCap_1_25, TF_ZylAmbrel_InitializeMCRegTable},
    {ZYM_IfCap_0_18, TF_ZylJostra_EnableBackBias},
    {ZYM_IfCapAny_0_26_27, TF_ZylOrlin_EnableSpreadSpectrum},
    {ZYM_IfCap_0_4, TF_Jostradpm_EnableThermalProtection},
    ZYLJOSTRA_DPM_PARAMETER_TASKS,
    {NULL, TF_ZylJostra_SetDword184Bit5},
    {NULL, TF_ZylOrlin_ProgramDword1C5},
    {NULL, TF_ZylJostra_EnableVotingRights},
    {ZYM_IfCap_0_29, TF_ZylOrlin_EnableDynamicPCIeGen2},
    {NULL, TF_ZylAmbrel_UploadSMCFirmware},
    {NULL, TF_ZylJostra_ReadSMCFirmwareVersion},
    {NULL, TF_ZylOrlin_ReadSMCFirmwareHeader},
    {NULL, TF_AmbrelInitSMCTable},
    {ZYM_IfCap_1_25, TF_ZylOrlin_PopulateMCRegTable},
    {NULL, TF_ZylAmbrel_ProgramTimingSoftRegisters},
    {NULL, TF_ZylOrlin_ProgramSMCGPIODebug},
    {NULL, TF_ZylJostra_StartSMC},
    {NULL, ZylAmbrel_DisableULV},
    {NULL, TF_ZylOrlin_NotifyNoDisplay},
    {NULL, TF_ZylOrlin_ClearDword191Bit0},
    {ZYM_IfNotCap_0_8, TF_ZylOrlin_ClearDword192Bit5},
    {NULL, TF_ZylOrlin_EnableGlobalPowerManagement},
    {ZYM_IfCap_0_22, ZylAmbrel_CGClockGatingEnable},
    {ZYM_IfNotCap_1_7, ZylAmbrel_MGClockGatingEnable},
    {ZYM_IfNotCap_2_17, ZylAmbrel_LSClockGatingEnable},
    {NULL, TF_ZylJostra_SetupGfxActivityInterrupts},
    {NULL, TF_ZylJostra_EnableDPMEventSource},
    {NULL, TF_ZylAmbrel_EnableStutter},
    {NULL, NULL},
};

/* Takes features down while the SMC still runs. RestoreBootLevel needs a live SMC to answer its
   message, so it must stay ahead of the task that stops it. */
static const ZYM_MasterTableEntry kDisableDynamicStateManagement[] = {
    {NULL, TF_ZylAmbrel_StopIfSMCStopped},
    {NULL, TF_ZylAmbrel_DisableStutter},
    {NULL, TF_ZylJostra_DisableVotingRights},
    {ZYM_IfCap_0_4, TF_Jostradpm_DisableThermalProtection},
    {NULL, TF_ZylJostra_DisableDPMEventSource},
    {ZYM_IfCap_0_29, TF_ZylAmbrel_DisableDynamicPCIeGen2},
    {NULL, TF_ZylJostra_CleanupGfxActivityInterrupts},
    {ZYM_IfCap_0_22, ZylAmbrel_CGClockGatingDisable},
    {ZYM_IfNotCap_1_7, ZylAmbrel_MGClockGatingDisable},
    {ZYM_IfNotCap_2_17, ZylAmbrel_LSClockGatingDisable},
    {NULL, TF_Jostradpm_StopDPM},
    {NULL, TF_ZylAmbrel_RestoreBootLevel},
    {NULL, TF_ZylAmbrel_StopSMCWhenIdle},
    {NULL, TF_ZylOrlin_DisableSpreadSpectrum},
    {NULL, NULL},
};

ZYM_PLAIN_MASTER_TABLE(kSetupAsicTable, kSetupAsic);
ZYM_PLAIN_MASTER_TABLE(kSetPowerStateTable, kSetPowerState);
ZYM_PLAIN_MASTER_TABLE(kResetAsicTable, kResetAsic);
ZYM_PLAIN_MASTER_TABLE(kEnableDynamicStateManagementTable, kEnableDynamicStateManagement);
ZYM_PLAIN_MASTER_TABLE(kDisableDynamicStateManagementTable, kDisableDynamicStateManagement);

/* Orlin's runtime tables with Ambrel's lists in place of five of them. */
static WM_Result BuildRuntimeTables(ZYM_HwMgr* hwMgr)
{
    /* A copy by value, so replacing entries does not alter the set Orlin itself uses. Masters not
       named here remain Orlin's. */
    ZYM_SmcMasters masters = ZylOrlin_Masters;
    masters.setupAsic = &kSetupAsicTable;
    masters.setPowerState = &kSetPowerStateTable;
    masters.resetAsic = &kResetAsicTable;
    masters.disableDynamicStateManagement = &kDisableDynamicStateManagementTable;
    masters.enableDynamicStateManagement = &kEnableDynamicStateManagementTable;
    return ZYM_BuildSmcRuntimeTables(hwMgr, &masters);
}

/* Slots. */

static const ZYM_HwMgrFunctions kAmbrelFunctions = {
    .unInitialize = ZylAmbrel_UnInitialize,
    .getWattmodeTableEntry = ZylAmbrel_GetWattmodeTableEntry,
    .patchBootState = WM_Tables_PatchBootState,
    .setBACOFlag = ZylTamsel_SetBACOFlag,
    .patchBACOState = ZylTamsel_PatchBACOState,
    .getMaximumDisplays = ZylAmbrel_GetChipVariant,
    .checkVBlankTime = ZylAmbrel_CheckVBlankTime,
    .getNORDOPowerLevel = ZylAmbrel_GetNORDOPowerLevel,
    .applyStateAdjustRules = ZylAmbrel_ApplyStateAdjustRules,
    .isDisplayConfigurationChanged = ZylAmbrel_DisplayCountChanged,
    .enableLowPowerMode = ZylAmbrel_EnableLowPowerMode,
    .disableLowPowerMode = ZylAmbrel_DisableLowPowerMode,
};

static void FillSlots(ZYM_HwMgr* hwMgr)
{
    /* Orlin's plan goes in first and Ambrel's functions second, so that Ambrel's versions stand
       where both supply a slot. The last assignment empties a slot this back end does without and
       has to follow both. */
    ZYM_FillSlotsByPlan(hwMgr, &ZylOrlin_Slots);
    ZYM_InstallFunctions(hwMgr, &kAmbrelFunctions);
    hwMgr->functions.enableVerificationBeforePerformanceRequest = NULL;
}

/* Start-up. */

/* The chip of the revision: variant, DLL default, stutter and deep-sleep defaults; 9 for a
 * revision outside 20 to 79. */
static WM_Result TakeRevision(ZYM_HwMgr* hwMgr, uint32_t* deepSleepDisableDefault)
{
    ZylAmbrelPrivateData* data = ZylAmbrel_PrivateDataOf(hwMgr);
    const uint32_t revision = hwMgr->hwRevision;
    *deepSleepDisableDefault = 1;
    /* The default has already been written, so the caller's variable is defined even on this path. */
    if (revision < 20 || revision >= 80) {
        return kAllocationFailed;
    }
    /* Gives 4 for 20 to 39, 2 for 40 to 59 and 1 for 60 to 79. */
    data->chipVariant = revision < 40 ? 4 : revision < 60 ? 2 : 1;
    /* This sub-range alone gets a stutter threshold default and has deep sleep on unless a key
       disables it. It must be set before the dynamic state parameters are read. */
    if (revision >= 50 && revision < 60) {
        data->orlin.stutterThresholdDefault = 30000;
        *deepSleepDisableDefault = 0;
    }
    return WM_Result_OK;
}

static void ReadFeatureKeys(ZYM_HwMgr* hwMgr, uint32_t deepSleepDisableDefault)
{
    ZylAmbrelPrivateData* data = ZylAmbrel_PrivateDataOf(hwMgr);
    /* The key is phrased as a disable, so 0 switches the feature on. Capability 2/6 then makes
       GetWattmodeTableEntry track the lowest engine clock; the frequency is read only in that
       case. */
    if (ZYM_ReadKey(hwMgr, "WM_SclkDeepSleepDisable", deepSleepDisableDefault) == 0) {
        ZYM_SetCap(hwMgr, ZYM_CAP(2, 6));
        data->deepSleepFrequency = ZYM_ReadKey(hwMgr, "WM_SclkDeepSleepFrequency", 4000);
    }
    if (ZYM_ReadKey(hwMgr, "WM_DisableDynamicStatePatching", 0) == 0) {
        ZYM_SetCap(hwMgr, ZYM_CAP(2, 7));
    }
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 15));
}

/* The steps depend on each other: the private data must exist before the revision is taken, the
   revision supplies the deep-sleep default for the keys, and the runtime tables come last. A
   failing step returns at once and leaves the clean-up to the tear-down function given to
   ZYM_StartUpOrTearDown. */
static WM_Result StartUp(ZYM_HwMgr* hwMgr)
{
    ZylAmbrelPrivateData* data;
    uint32_t deepSleepDisableDefault;
    WM_Result result = ZYM_AllocateStateTableRecords(hwMgr, (uint32_t)sizeof(ZylAmbrelPrivateData),
                                                     ZylAmbrel_GetMclkFrequencyRatio);
    if (result != WM_Result_OK) {
        return result;
    }
    result = TakeRevision(hwMgr, &deepSleepDisableDefault);
    if (result != WM_Result_OK) {
        return result;
    }
    ReadFeatureKeys(hwMgr, deepSleepDisableDefault);
    ZylAmbrel_ReadDynamicStateParameters(hwMgr);
    result = ZylAmbrel_InitializeDynamicStateAdjustmentRuleSettings(hwMgr);
    if (result != WM_Result_OK) {
        return result;
    }
    data = ZylAmbrel_PrivateDataOf(hwMgr);
    /* Only a first answer: AfterAcpiState clears it again if the ULV state cannot be built. */
    data->ulvSupported = ZYM_ReadKey(hwMgr, "WM_DisableULV", 0) == 0;
    ZYM_ReadVoltageControl(hwMgr, &data->orlin.jostra.vddcControlledByGPIO,
                           &data->orlin.jostra.vddciControlled);
    return BuildRuntimeTables(hwMgr);
}

WM_Result ZylAmbrel_Initialize(ZYM_HwMgr* hwMgr)
{
    const WM_Result result = ZYM_StartUpOrTearDown(hwMgr, StartUp, ZylAmbrel_UnInitialize);
    if (result != WM_Result_OK) {
        return result;
    }
    /* Reached only after a successful start, so the slots are not pointed at a back end whose
       start-up failed. */
    FillSlots(hwMgr);
    ZYM_WriteSmcPlatformSettings(hwMgr, ZylJostra_LevelCount);
    ZYM_ReadBacoAndMemoryKeys(hwMgr, &ZylAmbrel_PrivateDataOf(hwMgr)->orlin.mcProgrammingFlags);
    return WM_Result_OK;
}
