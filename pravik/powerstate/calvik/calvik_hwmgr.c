#include "pravik/powerstate/calvik/calvik_hwmgr.h"

#include <stddef.h>

#include "pravik/powerstate/calvik/calvik_gating.h"
#include "pravik/powerstate/calvik/calvik_smu.h"
#include "pravik/powerstate/common/apu_startup.h"
#include "pravik/powerstate/common/backend_lifecycle.h"
#include "pravik/powerstate/common/default_slots.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmpcielanes.h"
#include "pravik/powerstate/jostra/jostra_clockgating.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

#define COUNT(array) (sizeof(array) / sizeof((array)[0]))

/* Runtime tables. */

static WM_Result BuildTables(ZYM_HwMgr* hwMgr)
{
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
    return ZylCalvik_SetDisplayClockRatio(hwMgr, 1);
}

static WM_Result EnableBapm(ZYM_HwMgr* hwMgr)
{
    return ZylCalvik_EnableBAPM(hwMgr, 1);
}

/* The five loadtrim words of the slot, in the order the SMU helper takes them. */
static WM_Result SetCacInfo(ZYM_HwMgr* hwMgr, const uint32_t* values, uint32_t count)
{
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
    return ZylJostra_RegisterPolicyTemperatureInterrupts(hwMgr, data->disableDriverThermalPolicy,
                                                         &data->thermalInterruptHigh,
                                                         &data->thermalInterruptLow, callback);
}

static WM_Result UnregisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr)
{
    return ZylJostra_UnregisterPolicyTemperatureInterrupts(
        hwMgr, ZylCalvik_PrivateDataOf(hwMgr)->disableDriverThermalPolicy);
}

static const ZYM_HwMgrFunctions kDpmFunctions = {
    .forceDPMHighest = ZylCalvik_ForceDPMHighest,
    .forceDPMLowest = ZylCalvik_ForceDPMLowest,
    .unforceDPMLevels = ZylCalvik_UnforceDPMLevels,
    .applyStateAdjustRules = ZylCalvik_ApplyStateAdjustRules,
};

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
    ZYM_FillDefaultSlots(hwMgr);
    ZylCalvik_FillStateSlots(hwMgr);
    ZYM_InstallFunctions(hwMgr, &kCalvikFunctions);
    ZYM_FillDpmSlots(hwMgr, &kDpmFunctions);
    ZylCalvik_FillGatingSlots(hwMgr);
}

/* Keys. */

#define FIELD(name) offsetof(ZylCalvikPrivateData, name)

static void ReadPolicyKeys(ZYM_HwMgr* hwMgr, ZylCalvikPrivateData* data)
{
    static const ZYM_KeyDefault kKeys[] = {
        {"WM_DPMInterval", 400, FIELD(dpmInterval)},
        {"WM_VoltageDropThreshold", 0, FIELD(voltageDropThreshold)},
        {"WM_GlentVotgingRightsClients", 0xC00033, FIELD(votingRightsClients)},
        {"WM_DisableDriverThermalPolicy", 1, FIELD(disableDriverThermalPolicy)},
        {"WM_GlentStaticScreenThreshold", 8, FIELD(staticScreenThreshold)},
        {"WM_GlentGfxIdleThreshold", 19, FIELD(gfxIdleThreshold)},
        {"WM_GlentGfxPowerGatingThreshold", 500, FIELD(gfxPowerGatingThreshold)},
        {"WM_GlentCGCGRampDelay", 1, FIELD(cgcgRampDelay)},
        {"WM_GlentThermalAutoThrottlingThreshold", 0, FIELD(thermalLimit)},
        {"WM_MGCGCGTTLocal0", 0, FIELD(mgcgCgttLocal0)},
        {"WM_MGCGCGTTLocal1", 0, FIELD(mgcgCgttLocal1)},
        {"WM_TDRClockFrequency", 0, FIELD(tdrClockFrequency)},
        {"WM_Glent_DDIPowerGatingDisable", 0, FIELD(ddiPowerGatingDisable)},
        {"WM_Glent_DisableGfxPowerGatingInQVX", 0, FIELD(disableGfxPowerGatingInQVX)},
        {"WM_QVNSlowSclkThreshold", 20000, FIELD(qvnSlowSclkThreshold)},
        {"WM_DCESlowSclkThreshold", 30000, FIELD(dceSlowSclkThreshold)},
    };
    ZYM_ReadKeyTable(hwMgr, data, kKeys, COUNT(kKeys));
    data->cgcgRampPercent = ZYM_ReadKey(hwMgr, "WM_GlentCGCGRampPercent", 25) * 256 / 100;
}

static void ReadFeatureKeys(ZYM_HwMgr* hwMgr, ZylCalvikPrivateData* data)
{
    static const ZYM_KeyDefault kKeys[] = {
        {"WM_EnableBAPM", 1, FIELD(enableBAPM)},
        {"WM_ClockSlowDownFrequency", 25000, FIELD(clockSlowDownFrequency)},
        {"WM_SkipClockSlowDown", 1, FIELD(skipClockSlowDown)},
        {"WM_EnableNBPSPolicy", 1, FIELD(enableNBPSPolicy)},
        {"WM_VoltageDropInDCEPowerGating", 0, FIELD(voltageDropInDCEPowerGating)},
        {"WM_QVXDPM", 0, FIELD(qvxDpm)},
        {"WM_QVXDPMInterval", 3000, FIELD(qvxDpmInterval)},
        {"WM_OverrideDynamicMGPG", 1, FIELD(overrideDynamicMGPG)},
        {"WM_DisableNBPS3InBattery", 0, FIELD(disableNBPS3InBattery)},
        {"WM_DriverEnableNBDPM", 1, FIELD(driverEnableNBDPM)},
    };
    ZYM_ReadKeyTable(hwMgr, data, kKeys, COUNT(kKeys));
}

static void SetCapabilities(ZYM_HwMgr* hwMgr)
{
    ZYM_ClearCap(hwMgr, ZYM_CAP(1, 17));
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 21));
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 6), ZYM_ReadKey(hwMgr, "WM_SclkDeepSleepDisable", 0) == 0);
    ZYM_ClearCap(hwMgr, ZYM_CAP(2, 5));
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 25), KIVO_IsQvxPowerGatingSupported(hwMgr->pKIVO) != 0);
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 22), KIVO_IsPowerGatingSupported(hwMgr->pKIVO) != 0);
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 26), KIVO_IsQvnPowerGatingSupported(hwMgr->pKIVO) != 0);
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 7));
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 12));
}

WM_Result ZylCalvik_InitializeDefaults(ZYM_HwMgr* hwMgr)
{
    ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    ZYM_ReadActivityTargets(hwMgr, data->activityTarget);
    ReadPolicyKeys(hwMgr, data);
    ReadFeatureKeys(hwMgr, data);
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
    static const ZYM_Slot kSteps[] = {AllocateRecords, ZylCalvik_InitializeDefaults,
                                      ZylCalvik_GetSystemInfoData, ZylCalvik_ConstructBootState,
                                      BuildTables};
    const WM_Result result =
        ZYM_RunApuStartUpSteps(hwMgr, kSteps, COUNT(kSteps), ZylCalvik_UnInitialize);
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
