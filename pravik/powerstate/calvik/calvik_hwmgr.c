/*
 * Brings up the Calvik back end and fills the hardware manager's function slots. Start-up runs as
 * a fixed list of steps: allocate the private data, read the policy keys and capabilities, decode
 * the system info, build the boot state, then build the runtime tables. The slots are filled after
 * every step has succeeded. The private data hanging off the hardware manager is the state that
 * the steps and the slot functions share.
 */
#include "pravik/powerstate/calvik/calvik_hwmgr.h"

#include <stddef.h>

#include "pravik/powerstate/calvik/calvik_gating.h"
#include "pravik/powerstate/calvik/calvik_smu.h"
#include "pravik/powerstate/common/apu_startup.h"
#include "pravik/powerstate/common/backend_lifecycle.h"
#include "pravik/powerstate/common/default_slots.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/interrupt_records.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmpcielanes.h"
#include "pravik/powerstate/jostra/jostra_clockgating.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

/* Runtime tables. */

static WM_Result BuildTables(ZYM_HwMgr* hwMgr)
{
    /* The initialisers go by position, so their order must match the fields of ZYM_ApuMasters. In
       both pairs here the disable table comes before the enable table. The tables have the same
       type, so swapping two of them would still compile. */
    static const ZYM_ApuMasters kMasters = {
        &ZylCalvik_SetupAsicMaster,
        &ZylCalvik_ResetAsicMaster,
        &ZylCalvik_PowerDownAsicMaster,
        &ZylCalvik_SetPowerStateMaster,
        &ZylCalvik_DisableDynamicStateManagementMaster,
        &ZylCalvik_EnableDynamicStateManagementMaster,
        &ZylCalvik_DisableClockPowerGatingsMaster,
        &ZylCalvik_EnableClockPowerGatingsMaster,
        &ZylCalvik_DisplayConfigurationChangedMaster,
    };
    return ZYM_BuildApuRuntimeTables(hwMgr, &kMasters);
}

/* Slots. */

static WM_Result RecoveryClocks(ZYM_HwMgr* hwMgr)
{
    /* The slot has no argument of its own, so the choice of the TDR clock is fixed to 1 here. */
    return ZylCalvik_SetDisplayClockRatio(hwMgr, 1);
}

/* Through this slot BAPM can be turned on but not off, because the argument is always 1. */
static WM_Result EnableBapm(ZYM_HwMgr* hwMgr)
{
    return ZylCalvik_EnableBAPM(hwMgr, 1);
}

/* The five loadtrim words of the slot, in the order the SMU helper takes them. */
static WM_Result SetCacInfo(ZYM_HwMgr* hwMgr, const uint32_t* values, uint32_t count)
{
    /* A missing or short array is refused before anything reaches the SMU. Words past the fifth
       are ignored: with a count of 8, values[0] to values[4] are used. */
    if (values == NULL || count < 5) {
        return WM_Result_BadInput;
    }
    return ZylCalvik_SetLoadtrimParameters(hwMgr, values[0], values[1], values[2], values[3],
                                           values[4]);
}

static WM_Result RegisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                                  const ZYM_InterruptCallback* callback)
{
    ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    /* The two interrupt records are members of the private data, so they outlive this call. The
       policy flag is read from the keys here and again when unregistering, so it must not change
       between the two calls. */
    return ZYM_RegisterPolicyTemperatureInterrupts(hwMgr, data->keys.disableDriverThermalPolicy,
                                                   &data->thermalInterruptHigh,
                                                   &data->thermalInterruptLow, callback);
}

static WM_Result UnregisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr)
{
    return ZYM_UnregisterPolicyTemperatureInterrupts(
        hwMgr, ZylCalvik_PrivateDataOf(hwMgr)->keys.disableDriverThermalPolicy);
}

static const ZYM_HwMgrFunctions kDpmFunctions = {
    .forceDPMHighest = ZylCalvik_ForceDPMHighest,
    .forceDPMLowest = ZylCalvik_ForceDPMLowest,
    .unforceDPMLevels = ZylCalvik_UnforceDPMLevels,
    .applyStateAdjustRules = ZylCalvik_ApplyStateAdjustRules,
};

/* A member not named here is NULL in this table. Some slots run something their name does not
   suggest: enableVerificationBeforePerformanceRequest cleans up the setup state and spareSlotE
   turns BAPM on. */
static const ZYM_HwMgrFunctions kCalvikFunctions = {
    .getPCIeLaneWidth = WM_Halvo_GetPCIeLaneWidth,
    .getClockGatingStatus = ZylJostra_GetClockGatingStatus,
    .unInitialize = ZylCalvik_UnInitialize,
    .registerInternalThermalInterrupt = RegisterInternalThermalInterrupt,
    .unregisterInternalThermalInterrupt = UnregisterInternalThermalInterrupt,
    .setRecoveryClocks = RecoveryClocks,
    .enableVerificationBeforePerformanceRequest = ZylCalvik_CleanupSetupState,
    .setEngineClockThreshold = ZylCalvik_SetLowEngineClockFlag,
    .spareSlotE = EnableBapm,
    .setCacInfo = SetCacInfo,
    .restoreABM = ZylCalvik_DisplayConfigurationBacklightUpdate,
    .getThermalTemperatureRange = ZYM_AnswerNotImplementedOut,
    .setQVXBusy = ZYM_AnswerNotImplementedToValue,
    .getClockGatingLevel = ZYM_AnswerZero,
};

static void FillSlots(ZYM_HwMgr* hwMgr)
{
    /* The order runs from the general to the particular. A slot written by more than one of these
       calls keeps what the last one wrote, so moving a call can change which function answers. */
    ZYM_FillDefaultSlots(hwMgr);
    ZylCalvik_FillStateSlots(hwMgr);
    ZYM_InstallFunctions(hwMgr, &kCalvikFunctions);
    ZYM_FillDpmSlots(hwMgr, &kDpmFunctions);
    ZylCalvik_FillGatingSlots(hwMgr);
}

/* Keys. */

#define FIELD(name) offsetof(ZylCalvikPrivateData, name)

/* Calvik's own keys go in among the shared ones (the gfx idle threshold, QVX DPM, NB DPM); the
 * ramp percent follows the thresholds. */
static void ReadKeys(ZYM_HwMgr* hwMgr, ZylCalvikPrivateData* data)
{
    /* Each entry names the shared key it is placed by, then Calvik's own key with its default and
       the offset of the uint32_t member that receives it. An unset WM_GlentGfxIdleThreshold thus
       leaves 19 in gfxIdleThreshold. */
    static const ZYM_ApuOwnKey kOwnKeys[] = {
        {"WM_GlentStaticScreenThreshold",
         {"WM_GlentGfxIdleThreshold", 19, FIELD(gfxIdleThreshold)}},
        {"WM_VoltageDropInDCEPowerGating", {"WM_QVXDPM", 0, FIELD(qvxDpm)}},
        {"WM_DisableNBPS3InBattery", {"WM_DriverEnableNBDPM", 1, FIELD(driverEnableNBDPM)}},
    };
    static const ZYM_ApuKeyOrder kOrder = {"WM_DCESlowSclkThreshold", kOwnKeys, WM_COUNT(kOwnKeys)};
    ZYM_ReadApuPolicyKeys(hwMgr, &data->keys, data, &kOrder);
}

static void SetCapabilities(ZYM_HwMgr* hwMgr)
{
    ZYM_ClearCap(hwMgr, ZYM_CAP(1, 17));
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 21));
    /* The key is a disable switch, so the test is inverted: its default of 0 sets capability 2:6. */
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 6), ZYM_ReadKey(hwMgr, "WM_SclkDeepSleepDisable", 0) == 0);
    ZYM_ClearCap(hwMgr, ZYM_CAP(2, 5));
    /* The three power-gating capabilities depend on what the host reports. The tasks of the gating
       tables run under capabilities, so these must be settled before those tables are used. */
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 25), KIVO_IsQvxPowerGatingSupported(hwMgr->pKIVO) != 0);
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 22), KIVO_IsPowerGatingSupported(hwMgr->pKIVO) != 0);
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 26), KIVO_IsQvnPowerGatingSupported(hwMgr->pKIVO) != 0);
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 7));
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 12));
}

WM_Result ZylCalvik_InitializeDefaults(ZYM_HwMgr* hwMgr)
{
    ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    /* This step must run before ZylCalvik_GetSystemInfoData, which tests keys.thermalLimit and
       keys.enableNBPSPolicy. */
    ZYM_ReadActivityTargets(hwMgr, data->activityTarget);
    ReadKeys(hwMgr, data);
    SetCapabilities(hwMgr);
    return WM_Result_OK;
}

#undef FIELD

/* Start-up. */

static WM_Result AllocateRecords(ZYM_HwMgr* hwMgr)
{
    return ZYM_AllocateApuRecords(hwMgr, (uint32_t)sizeof(ZylCalvikPrivateData));
}

WM_Result ZylCalvik_Initialize(ZYM_HwMgr* hwMgr)
{
    /* Each step relies on the ones before it: the keys need the allocated private data, the system
       info needs the keys, and the boot state needs the boot clock and voltage index from the
       system info. */
    static const ZYM_Slot kSteps[] = {AllocateRecords, ZylCalvik_InitializeDefaults,
                                      ZylCalvik_GetSystemInfoData, ZylCalvik_ConstructBootState,
                                      BuildTables};
    const WM_Result result =
        ZYM_RunApuStartUpSteps(hwMgr, kSteps, WM_COUNT(kSteps), ZylCalvik_UnInitialize);
    /* On a failure the slots are left unfilled, and the failing result goes back to the caller. */
    if (result != WM_Result_OK) {
        return result;
    }
    FillSlots(hwMgr);
    ZYM_WriteApuPlatformSettings(hwMgr);
    return WM_Result_OK;
}

WM_Result ZylCalvik_UnInitialize(ZYM_HwMgr* hwMgr)
{
    return ZYM_ReleaseApuRecords(hwMgr);
}
