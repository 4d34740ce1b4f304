/*
 * Brings up the back end of the Mx APUs and supplies its smaller slot operations. ZylMx_Initialize
 * runs a fixed list of steps that allocate the private data, fill it and build the runtime task
 * tables, and it installs the slots only once all of them succeeded. From then on control arrives
 * either through a slot or through a task of the master tables defined here for setup, power down
 * and display changes. Both kinds share the private data behind ZylMx_PrivateDataOf, and most
 * reach the hardware as SMU messages or register writes. Optional features are guarded by
 * capability bits and policy keys, and without them the operation usually answers OK and does
 * nothing.
 */
#include "pravik/powerstate/mx/mx_hwmgr.h"

#include <stddef.h>

#include "pravik/powerstate/common/apu_low_clock.h"
#include "pravik/powerstate/common/apu_startup.h"
#include "pravik/powerstate/common/backend_lifecycle.h"
#include "pravik/powerstate/common/default_slots.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/interrupt_records.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/thermal/plimb_abm.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmdisplays.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmmastertables.h"
#include "pravik/powerstate/common/wmpcielanes.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/jostra/jostra_clockgating.h"
#include "pravik/powerstate/mx/mx_smu.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

#define TASK ZYLJOSTRA_TASK
#define UNUSED ZYLJOSTRA_UNUSED_TASK_ARGUMENTS

enum { kSmcRamLimit = 0x40000, kSetupControl = 6215 };

#define kFpsCap ZYM_CAP(3, 15)
#define kBacklightRestoreSkipCap ZYM_CAP(2, 21)

/* Setup. */

static TASK(TF_ZylMx_SetupControl)
{
    UNUSED();
    /* Sets bit 2 and writes the other bits back as they were read. */
    ZYM_WriteRegister(hwMgr, kSetupControl, ZYM_ReadRegister(hwMgr, kSetupControl) | 1u << 2);
    return WM_Result_OK;
}

static TASK(TF_ZylMx_ReadFuses)
{
    UNUSED();
    /* Keeps the seven bits 2 to 8 of the register: a reading of 0x154 is stored as 0x55. */
    ZylMx_PrivateDataOf(hwMgr)->fuseValue = (ZylMx_ReadSmu(hwMgr, MxSmu_Fuses) >> 2) & 0x7Fu;
    return WM_Result_OK;
}

/* The FPS limits into the DPM table, with capability 3:15 only. */
static TASK(TF_ZylMx_ProgramFpsLimits)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    WM_Result result;
    UNUSED();
    if (!ZYM_IsCapSet(hwMgr, kFpsCap)) {
        return WM_Result_OK;
    }
    /* The FPS slots send a message only when the wanted state differs from this one, so setup
       starts them from off. */
    hwMgr->fpsState = 0;
    /* Each limit is put into the driver's table first and uploaded afterwards; the key's value is
       cut to 16 bits, with 45 and 30 as defaults. */
    ZylMx_PutDpmWord(data, MxDpm_FpsUpperLimit,
                     (uint16_t)ZYM_ReadKey(hwMgr, "WM_FPSUpperLimit", 45));
    ZylMx_PutDpmWord(data, MxDpm_FpsLowerLimit,
                     (uint16_t)ZYM_ReadKey(hwMgr, "WM_FPSLowerLimit", 30));
    /* The limits sit at offsets 82 and 758, so each needs its own upload of two bytes. The first
       result is dropped, and the task answers with that of the lower limit. */
    result = ZylMx_UploadDpmTable(hwMgr, MxDpm_FpsUpperLimit, 2);
    (void)result;
    return ZylMx_UploadDpmTable(hwMgr, MxDpm_FpsLowerLimit, 2);
}

/* Zero means not gated. The gating slots skip a request equal to the stored one, so after this a
   first ungate request sends nothing, while a first gate request goes through. */
static TASK(TF_ZylMx_ClearGatingRequests)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    UNUSED();
    data->qvxPowerGated = 0;
    data->qvnPowerGated = 0;
    data->samuPowerGated = 0;
    data->acpPowerGated = 0;
    return WM_Result_OK;
}

static const ZYM_MasterTableEntry kSetupAsic[] = {
    {NULL, TF_ZylMx_SetupControl},
    {NULL, TF_ZylMx_ReadFuses},
    {NULL, TF_ZylMx_ProgramFpsLimits},
    {NULL, TF_ZylMx_ClearGatingRequests},
    {NULL, NULL},
};

/* Power down; the low-clock notification of this back end does nothing. */

static TASK(TF_ZylMx_PowerDown)
{
    /* Forgets both words that SetLowEngineClockFlag maintains, so that no low-clock state outlives
       the power down. */
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    UNUSED();
    data->lowSclkPending = 0;
    data->lowSclkActive = 0;
    return WM_Result_OK;
}

static const ZYM_MasterTableEntry kPowerDownAsic[] = {
    {NULL, TF_ZylMx_PowerDown},
    {NULL, NULL},
};

/* Display configuration. */

static TASK(TF_ZylMx_LowEngineClock)
{
    UNUSED();
    /* Only the pending word is cleared; lowSclkActive stays as SetLowEngineClockFlag left it. */
    ZylMx_PrivateDataOf(hwMgr)->lowSclkPending = 0;
    return WM_Result_OK;
}

static TASK(TF_ZylMx_NotifyDisplayVoltageDrop)
{
    UNUSED();
    /* The SMU hears of the new configuration only if the policy key for the voltage drop is set;
       otherwise the task succeeds without a message. */
    return ZylMx_PrivateDataOf(hwMgr)->keys.voltageDropInDCEPowerGating != 0
               ? ZylMx_NotifyMessageToSmu(hwMgr, MxSmu_DisplayConfigurationChanged)
               : WM_Result_OK;
}

/* The PHY codes come last and are taken from the records of the getDisplayPhyAccessInfo slot, not
   from a new walk. */
static const ZYM_MasterTableEntry kDisplayConfigurationChanged[] = {
    {ZYM_IfCap_1_17, TF_Plimb_UpdateABMPipe},
    {NULL, TF_ZylMx_LowEngineClock},
    {NULL, TF_ZylMx_NotifyDisplayVoltageDrop},
    {NULL, TF_ZylMx_ProgramDisplayPhyConfig},
    {NULL, NULL},
};

ZYM_MASTER_TABLE(ZylMx_SetupAsicMaster, kSetupAsic);
ZYM_MASTER_TABLE(ZylMx_PowerDownAsicMaster, kPowerDownAsic);
ZYM_MASTER_TABLE(ZylMx_DisplayConfigurationChangedMaster, kDisplayConfigurationChanged);
#undef MASTER

/* Runtime tables. */

static WM_Result BuildTables(ZYM_HwMgr* hwMgr)
{
    /* Filled by position, and all the members point to the same type, so the compiler does not
       notice two swapped entries. Note that for both dynamic state management and clock and power
       gating the disable table stands before the enable table. */
    static const ZYM_ApuMasters kMasters = {
        &ZylMx_SetupAsicMaster,
        &ZylMx_ResetAsicMaster,
        &ZylMx_PowerDownAsicMaster,
        &ZylMx_SetPowerStateMaster,
        &ZylMx_DisableDynamicStateManagementMaster,
        &ZylMx_EnableDynamicStateManagementMaster,
        &ZylMx_DisableClockPowerGatingsMaster,
        &ZylMx_EnableClockPowerGatingsMaster,
        &ZylMx_DisplayConfigurationChangedMaster,
    };
    return ZYM_BuildApuRuntimeTables(hwMgr, &kMasters);
}

/* Small slot operations. */

static WM_Result SetLowEngineClockFlag(ZYM_HwMgr* hwMgr, uint32_t engineClock)
{
    /* The helper gets both words by address and works out the new state from the clock; nothing is
       sent to the SMU here. */
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    ZYM_TrackLowEngineClock(&data->lowSclkActive, &data->lowSclkPending, engineClock);
    return WM_Result_OK;
}

/* The NORDO level's minimum voltage (its entry's, else the last entry's) to the SMU. */
static WM_Result SetNordoVoltage(ZYM_HwMgr* hwMgr)
{
    /* The entries follow the table's header directly in memory, which is why they start at table +
       1. With no table or an empty one, index 0 is still converted and sent. */
    const ZYM_CountedTable* table = hwMgr->dynamicStateInformation.VddcDependencyOnNORDOPWRL;
    uint32_t voltageIndex = 0;
    if (table != NULL && table->count != 0) {
        const ZYM_NORDOPowerLevelEntry* entries =
            (const ZYM_NORDOPowerLevelEntry*)(const void*)(table + 1);
        uint32_t i = 0;
        /* Stops at the last entry without comparing it, which makes it the fallback: with levels
           1, 2 and 3 and a current level of 7, i ends at 2. The count check above keeps count - 1
           from going below zero. */
        while (i < table->count - 1 && entries[i].level != hwMgr->NORDOPowerLevel) {
            ++i;
        }
        voltageIndex = entries[i].vddc;
    }
    /* Two conversions, from index to VID and from VID to quarter millivolts: a VID of 48 gives
       (248 - 48) x 25 = 5000, which is 1250 mV. */
    return ZylMx_SendMessageWithArgument(
        hwMgr, MxSmu_NordoVoltage,
        ZylMx_VoltageOfVid(ZylMx_ConvertVoltageIndexToVid(hwMgr, voltageIndex)));
}

static WM_Result SetTdrParameters(ZYM_HwMgr* hwMgr, uint32_t a, uint32_t b, uint32_t c)
{
    ZylMx_WriteSmu(hwMgr, MxSmu_TdrClock, b);
    /* Packs a into the upper half and the low byte of c into bits 0 to 7, leaving bits 8 to 15
       zero: a = 2 and c = 0x105 give 0x00020005. Bits of a above 15 are lost in the shift. */
    ZylMx_WriteSmu(hwMgr, MxSmu_TdrTiming, a << 16 | (c & 0xFFu));
    return WM_Result_OK;
}

static WM_Result DisplayConfigurationBacklightUpdate(ZYM_HwMgr* hwMgr)
{
    /* Capability 2:21 skips the restore but not the message below. A failed restore ends the
       operation, so the SMU is not told of a backlight that was not restored. */
    if (!ZYM_IsCapSet(hwMgr, kBacklightRestoreSkipCap)) {
        const WM_Result restored = Plimb_RestoreABM(hwMgr);
        if (restored != WM_Result_OK) {
            return restored;
        }
    }
    return ZylMx_PrivateDataOf(hwMgr)->keys.voltageDropInDCEPowerGating != 0
               ? ZylMx_NotifyMessageToSmu(hwMgr, MxSmu_BacklightRestored)
               : WM_Result_OK;
}

/* A disable request keeps BAPM on while it is overridden. */
static WM_Result EnableBapm(ZYM_HwMgr* hwMgr, uint32_t enable)
{
    const ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    /* With capability 2:4, or with BAPM switched off by its key, no message goes out in either
       direction. Otherwise the off message needs both a zero enable and a zero bapmOverride; a
       disable with the override set sends the on message again. */
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 4)) || data->keys.enableBAPM == 0) {
        return WM_Result_OK;
    }
    (void)ZylMx_NotifyMessageToSmu(
        hwMgr, enable == 0 && data->bapmOverride == 0 ? MxSmu_BapmOff : MxSmu_BapmOn);
    return WM_Result_OK;
}

/* The slot carries no argument, so this wrapper fixes the request to on. */
static WM_Result EnableBapmSlot(ZYM_HwMgr* hwMgr)
{
    return EnableBapm(hwMgr, 1);
}

static WM_Result RegisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                                  const ZYM_InterruptCallback* callback)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    /* The same policy key is passed when unregistering, so it should not change in between. The
       two records live in the private data, one for each temperature direction. */
    return ZYM_RegisterPolicyTemperatureInterrupts(hwMgr, data->keys.disableDriverThermalPolicy,
                                                   &data->thermalInterruptHigh,
                                                   &data->thermalInterruptLow, callback);
}

static WM_Result UnregisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr)
{
    return ZYM_UnregisterPolicyTemperatureInterrupts(
        hwMgr, ZylMx_PrivateDataOf(hwMgr)->keys.disableDriverThermalPolicy);
}

static WM_Result RegisterSmcToHostInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                            void* context)
{
    return ZYM_RegisterSmcToHostInterrupt(hwMgr, &ZylMx_PrivateDataOf(hwMgr)->smcToHostInterrupt,
                                          callback, context);
}

/* FPS, with capability 3:15 only: on when forced, otherwise as the displays, the blocking
 * activity and the battery ask; a message only on a change, which is remembered. */
static WM_Result SwitchFps(ZYM_HwMgr* hwMgr, uint32_t on)
{
    /* Remembered before the message goes and kept even if it fails, so a repeat of the same wish
       sends nothing more. */
    hwMgr->fpsState = on;
    return ZylMx_NotifyMessageToSmu(hwMgr, on != 0 ? MxSmu_FpsOn : MxSmu_FpsOff);
}

static WM_Result FpsFeatureForceOn(ZYM_HwMgr* hwMgr)
{
    uint32_t wanted;
    if (!ZYM_IsCapSet(hwMgr, kFpsCap)) {
        return WM_Result_OK;
    }
    /* The || yields exactly 0 or 1, which makes the comparison with fpsState valid. A nonzero
       force key decides alone, and ZYM_FpsWanted is then not called. */
    wanted = ZYM_ReadKey(hwMgr, "WM_FPSFeatureForceOn", 0) != 0 ||
             ZYM_FpsWanted(hwMgr, ZylMx_PrivateDataOf(hwMgr)->onBattery);
    return wanted != hwMgr->fpsState ? SwitchFps(hwMgr, wanted) : WM_Result_OK;
}

static WM_Result FpsFeatureOff(ZYM_HwMgr* hwMgr)
{
    /* The && binds before the ?:, so OK without a message is the answer both when the capability
       is missing and when FPS is already off. */
    return ZYM_IsCapSet(hwMgr, kFpsCap) && hwMgr->fpsState != 0 ? SwitchFps(hwMgr, 0)
                                                                : WM_Result_OK;
}

/* The APU's PCIe lanes are not the back end's to power. */
static WM_Result PowerUpDownPCIe(ZYM_HwMgr* hwMgr, uint32_t target, uint32_t up, uint32_t lanes)
{
    (void)hwMgr;
    (void)target;
    (void)up;
    (void)lanes;
    return WM_Result_OK;
}

/* Kept apart from kMxFunctions because these go in through ZYM_FillDpmSlots rather than
   ZYM_InstallFunctions. */
static const ZYM_HwMgrFunctions kDpmFunctions = {
    .forceDPMHighest = ZylMx_ForceDPMHighest,
    .forceDPMLowest = ZylMx_ForceDPMLowest,
    .unforceDPMLevels = ZylMx_UnforceDPMLevels,
    .applyStateAdjustRules = ZylMx_ApplyStateAdjustRules,
};

/* Besides the operations above, this names shared helpers that give a fixed answer for what the
   back end does not do itself. Members not listed are null in this record. */
static const ZYM_HwMgrFunctions kMxFunctions = {
    .getPCIeLaneWidth = WM_Halvo_GetPCIeLaneWidth,
    .getClockGatingStatus = ZylJostra_GetClockGatingStatus,
    .unInitialize = ZylMx_UnInitialize,
    .registerInternalThermalInterrupt = RegisterInternalThermalInterrupt,
    .unregisterInternalThermalInterrupt = UnregisterInternalThermalInterrupt,
    .setEngineClockThreshold = SetLowEngineClockFlag,
    .updateNORDOPowerLevel = SetNordoVoltage,
    .setSmuRegisterPair = SetTdrParameters,
    .spareSlotE = EnableBapmSlot,
    .setCacInfo = ZylMx_SetLoadtrimParameters,
    .restoreABM = DisplayConfigurationBacklightUpdate,
    .registerSmcToHostInterrupt = RegisterSmcToHostInterrupt,
    .unregisterSmcToHostInterrupt = ZYM_UnregisterSmcToHostInterrupt,
    .setFPSFeature = FpsFeatureForceOn,
    .clearFPSFeature = FpsFeatureOff,
    .setQVXBusy = ZYM_AnswerNotImplementedToValue,
    .setClockGatingOverride = ZYM_AnswerNotImplementedToValue,
    .setPerformanceLevel = ZYM_AnswerNotImplementedLevel,
    .getNORDOPowerLevel = ZYM_GetNORDOPowerLevel,
    .enableNbPowerGating = ZYM_AnswerOKToValue,
    .powerDownDisplayPhys = ZYM_AnswerOK,
    .powerUpDisplayPhys = ZYM_AnswerOK,
    .enableVerificationBeforePerformanceRequest = ZYM_AnswerOK,
    .powerUpDownPCIe = PowerUpDownPCIe,
    .getClockGatingLevel = ZYM_AnswerZero,
};

static void FillSlots(ZYM_HwMgr* hwMgr)
{
    /* The general defaults go in first and the back end's own sets after them, so that the
       specific functions have the last word. Moving the defaults down could put them back over
       these. */
    ZYM_FillDefaultSlots(hwMgr);
    ZylMx_FillStateSlots(hwMgr);
    ZYM_InstallFunctions(hwMgr, &kMxFunctions);
    ZYM_FillDpmSlots(hwMgr, &kDpmFunctions);
    ZylMx_FillGatingSlots(hwMgr);
}

/* Start-up. */

static WM_Result AllocateRecords(ZYM_HwMgr* hwMgr)
{
    /* The size covers the whole private structure, whose first member is the head that the shared
       APU code relies on. */
    return ZYM_AllocateApuRecords(hwMgr, (uint32_t)sizeof(ZylMxPrivateData));
}

/* The limit of SMU RAM, the high-voltage threshold of the later revisions and the Loadtrim
 * defaults, whose result does not stop the start. */
static WM_Result ReadSettings(ZYM_HwMgr* hwMgr)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    /* Later passed along with writes into SMU RAM, such as the PHY codes, as their upper bound. */
    data->smcRamLimit = kSmcRamLimit;
    if (ZylMx_IsLaterRevision(hwMgr)) {
        /* The unit is quarter millivolts, so the default of 4001 is 1000.25 mV. Earlier revisions
           do not read the key, and a threshold of 0 means no limit. */
        data->highVoltageThreshold = ZYM_ReadKey(hwMgr, "WM_HighVoltageThreshold", 4001);
    }
    ZYM_SetCap(hwMgr, ZYM_CAP(3, 14));
    ZYM_SetCap(hwMgr, ZYM_CAP(3, 21));
    ZylMx_InitializeLoadtrimDefaults(hwMgr);
    return WM_Result_OK;
}

WM_Result ZylMx_Initialize(ZYM_HwMgr* hwMgr)
{
    /* The order matters: AllocateRecords must be first, since the later steps work on the private
       data, and the settings are read before the system info, voltages and boot state are built.
       ZylMx_UnInitialize is handed over with the list as the way to release the records. */
    static const ZYM_Slot kSteps[] = {AllocateRecords,
                                      ZylMx_InitializeDefaults,
                                      ReadSettings,
                                      ZylMx_GetSystemInfoData,
                                      ZylMx_PatchDependencyVoltages,
                                      ZylMx_ConstructBootState,
                                      BuildTables};
    const WM_Result result =
        ZYM_RunApuStartUpSteps(hwMgr, kSteps, WM_COUNT(kSteps), ZylMx_UnInitialize);
    /* On failure the caller gets the step's result, and neither slots nor platform words nor
       capability 3:6 are set. */
    if (result != WM_Result_OK) {
        return result;
    }
    FillSlots(hwMgr);
    ZYM_WriteApuPlatformWords(hwMgr);
    ZYM_SetCap(hwMgr, ZYM_CAP(3, 6));
    return WM_Result_OK;
}

WM_Result ZylMx_UnInitialize(ZYM_HwMgr* hwMgr)
{
    /* Releases through the shared APU helper, the counterpart of the allocation in
       AllocateRecords. It serves both the unInitialize slot and the start-up runner. */
    return ZYM_ReleaseApuRecords(hwMgr);
}
