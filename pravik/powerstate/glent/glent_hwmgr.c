#include "pravik/powerstate/glent/glent_hwmgr.h"

#include <stddef.h>

#include "pravik/powerstate/common/backend_lifecycle.h"
#include "pravik/powerstate/common/default_slots.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmpcielanes.h"
#include "pravik/powerstate/glent/glent_dpm.h"
#include "pravik/powerstate/jostra/jostra_clockgating.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

static const char kModule[] = "glent_hwmgr";

ZylGlentPrivateData* ZylGlent_PrivateDataOf(ZYM_HwMgr* hwMgr)
{
    return (ZylGlentPrivateData*)hwMgr->pBackEndPrivateData;
}

/* Runtime tables. */

#define TABLE(index, list) \
    {                      \
        index, list, list  \
    }

static WM_Result BuildTables(ZYM_HwMgr* hwMgr)
{
    const ZYM_MasterTable* const empty = &ZYM_EmptyMasterTable;
    const ZYM_TableChoice tables[] = {
        TABLE(ZYM_Table_SetupAsic, &ZylGlent_SetupAsicMaster),
        TABLE(ZYM_Table_ResetAsic, ZYM_DpmMasterTable(hwMgr, &ZylGlent_ResetAsicMaster)),
        TABLE(ZYM_Table_PowerDownAsic, empty),
        TABLE(ZYM_Table_SetPowerState, &ZylGlent_SetPowerStateMaster),
        TABLE(ZYM_Table_SetPCIeLaneWidth,
              ZYM_DpmMasterTable(hwMgr, &ZylGlent_SetPCIeLaneWidthMaster)),
        TABLE(ZYM_Table_Runtime8, empty),
        TABLE(ZYM_Table_DisableDynamicStateManagement,
              ZYM_DpmMasterTable(hwMgr, &ZylGlent_DisableDynamicStateManagementMaster)),
        TABLE(ZYM_Table_EnableDynamicStateManagement,
              ZYM_DpmMasterTable(hwMgr, &ZylGlent_EnableDynamicStateManagementMaster)),
        TABLE(ZYM_Table_DisableClockPowerGatings, &ZylGlent_DisableClockPowerGatingsMaster),
        TABLE(ZYM_Table_EnableClockPowerGatings, &ZylGlent_EnableClockPowerGatingsMaster),
        TABLE(ZYM_Table_SetTDPLimit, empty),
        TABLE(ZYM_Table_SetNearTDPLimit, empty),
        TABLE(ZYM_Table_UpdateMMClockGating, empty),
        TABLE(ZYM_Table_DisplayConfigurationChanged, &ZylGlent_DisplayConfigurationChangedMaster),
    };
    return ZYM_BuildRuntimeTables(hwMgr, tables, WM_COUNT(tables));
}

#undef TABLE

static ZYM_RuntimeTable* MultimediaTable(ZylGlentPrivateData* data, size_t index)
{
    ZYM_RuntimeTable* const tables[] = {&data->avpClockOnTable,  &data->avpClockOffTable,
                                        &data->mmClockOnTable,   &data->mmClockOffTable,
                                        &data->idctClockOnTable, &data->idctClockOffTable};
    return tables[index];
}

static WM_Result BuildMultimediaTables(ZYM_HwMgr* hwMgr)
{
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    size_t i;
    for (i = 0; i < WM_COUNT(ZylGlent_MultimediaMasters); ++i) {
        const WM_Result result =
            ZYM_ConstructTable(hwMgr, ZylGlent_MultimediaMasters[i], MultimediaTable(data, i));
        if (result != WM_Result_OK) {
            return result;
        }
    }
    return WM_Result_OK;
}

/* Slots. */

static const ZYM_HwMgrFunctions kGatingFunctions = {
    .updateClockGating = ZylGlent_UpdateClockGating,
    .getClockGatingStatus = ZylJostra_GetClockGatingStatus,
    .setClockGatingOverride = ZYM_AnswerNotImplementedToValue,
    .getClockGatingLevel = ZYM_AnswerZero,
    .setQVXBusy = ZylGlent_SetQvxBusy,
    .powerGateQVX = ZylGlent_SMU_PowerDownQvx,
    .enableNbPowerGating = ZylGlent_EnableGfxPowerGating,
    .powerUpDownPCIe = ZylGlent_SMU_PowerUpDownPCIe,
    .setPCIePowerGating = ZylGlent_SMU_SetPCIePowerGating,
    .setDisplayPhyFlag = ZylGlent_SetDisplayPhyFlag,
    .getDisplayPhyAccessInfo = ZylGlent_GetDisplayPhyAccessInfo,
    .powerDownDisplayPhys = ZylGlent_PowerDownDisplayPhys,
    .powerUpDisplayPhys = ZylGlent_PowerUpDisplayPhys,
};

static WM_Result RecoveryClocks(ZYM_HwMgr* hwMgr)
{
    return ZylGlent_SetEngineClockForRecovery(hwMgr, 1);
}

/* Without DPM the dummy's slots stay: the forced levels and the adjust rules answer 3 and the
 * display clock passes through. */
static const ZYM_HwMgrFunctions kDpmFunctions = {
    .forceDPMHighest = ZylGlent_ForceDPMHighest,
    .forceDPMLowest = ZylGlent_ForceDPMLowest,
    .unforceDPMLevels = ZylGlent_UnforceDPMLevels,
    .applyStateAdjustRules = ZylGlent_ApplyStateAdjustRules,
    .getDisplayClockMapping = ZylGlent_GetBestDisplayClockAndVoltage,
};

static const ZYM_HwMgrFunctions kGlentFunctions = {
    .getPCIeLaneWidth = WM_Halvo_GetPCIeLaneWidth,
    .unInitialize = ZylGlent_UnInitialize,
    .registerInternalThermalInterrupt = ZylGlent_RegisterInternalThermalInterrupt,
    .unregisterInternalThermalInterrupt = ZylGlent_UnregisterInternalThermalInterrupt,
    .getSleepClockRange = ZylGlent_GetSleepEngineClocks,
    .setRecoveryClocks = RecoveryClocks,
    .enableVerificationBeforePerformanceRequest = ZylGlent_ReleaseDisplayPhyControl,
    .getThermalTemperatureRange = ZYM_AnswerNotImplementedOut,
};

static void FillSlots(ZYM_HwMgr* hwMgr)
{
    ZYM_FillDefaultSlots(hwMgr);
    ZylGlent_FillStateSlots(hwMgr);
    ZYM_InstallFunctions(hwMgr, &kGlentFunctions);
    ZYM_FillDpmSlots(hwMgr, &kDpmFunctions);
    ZYM_InstallFunctions(hwMgr, &kGatingFunctions);
}

static void WritePlatformSettings(ZYM_HwMgr* hwMgr)
{
    ZYM_WriteApuPlatformSettings(hwMgr);
    ZYM_SetCap(hwMgr, ZYM_CAP(1, 9));
}

/* Keys. */

#define FIELD(name) offsetof(ZylGlentPrivateData, name)

/* Revisions 33 to 64 gate the graphics blocks in a shorter sequence. */
static int ShortGatingSequence(const ZYM_HwMgr* hwMgr)
{
    return hwMgr->hwRevision >= 33 && hwMgr->hwRevision < 65;
}

static void ReadThresholdKeys(ZYM_HwMgr* hwMgr, ZylGlentPrivateData* data)
{
    static const char* const kRaising[4] = {"WM_GlentRaising0", "WM_GlentRaising1",
                                            "WM_GlentRaising2", "WM_GlentRaising3"};
    static const char* const kLowering[4] = {"WM_GlentLowering1", "WM_GlentLowering2",
                                             "WM_GlentLowering3", "WM_GlentLowering4"};
    uint32_t i;
    for (i = 0; i < 4; ++i) {
        data->raisingThreshold[i] = ZYM_ReadKey(hwMgr, kRaising[i], 70);
    }
    data->raisingThreshold[4] = 100;
    data->loweringThreshold[0] = 0;
    for (i = 0; i < 4; ++i) {
        data->loweringThreshold[i + 1] = ZYM_ReadKey(hwMgr, kLowering[i], 20);
    }
}

static void ReadGatingKeys(ZYM_HwMgr* hwMgr, ZylGlentPrivateData* data)
{
    static const ZYM_KeyDefault kKeys[] = {
        {"WM_GlentGfxIdleThreshold", 19, FIELD(gfxIdleThreshold)},
        {"WM_GlentVoltageDropThreshold", 1, FIELD(voltageDropThreshold)},
        {"WM_GlentGfxPowerGatingThreshold", 100, FIELD(gfxPowerGatingThreshold)},
        {"WM_GlentGfxPowerGatingParameter", 0x1B60A17, FIELD(gfxPowerGatingParameter)},
    };
    const int shortSequence = ShortGatingSequence(hwMgr);
    ZYM_ReadKeyTable(hwMgr, data, kKeys, WM_COUNT(kKeys));
    data->rcuPowerGatingSeq0 = ZYM_ReadKey(hwMgr, "WM_Glent_RCU_PWR_GATING_SEQ0",
                                           shortSequence ? 0x10103210u : 0x76543210u);
    data->rcuPowerGatingSeq1 = ZYM_ReadKey(hwMgr, "WM_Glent_RCU_PWR_GATING_SEQ1",
                                           shortSequence ? 0x10101010u : 0xFEDCBA98u);
}

static void ReadPolicyKeys(ZYM_HwMgr* hwMgr, ZylGlentPrivateData* data)
{
    static const ZYM_KeyDefault kKeys[] = {
        {"WM_HalvoTrendDetection", 0, FIELD(trendDetection)},
        {"WM_GlentVotgingRightsClients", 0x30033, FIELD(votingRightsClients)},
        {"WM_GlentStaticScreenThreshold", 8, FIELD(staticScreenThreshold)},
        {"WM_Glent_DDIPowerGatingDisable", 0, FIELD(ddiPowerGatingDisable)},
        {"WM_Glent_SMURamFWDisable", 1, FIELD(smuRamFirmwareDisable)},
        {"WM_Glent_DriverNBPSPolicyDisable", 0, FIELD(driverNbpsPolicyDisable)},
    };
    ZYM_ReadKeyTable(hwMgr, data, kKeys, WM_COUNT(kKeys));
    data->disableGfxPowerGatingInQvx =
        ZYM_ReadKey(hwMgr, "WM_Glent_DisableGfxPowerGatingInQVX",
                    hwMgr->hwRevision >= 33 && hwMgr->hwRevision < 36);
    ZYM_ReadTrendCoefficientsOr(hwMgr, "WM_HalvoUpTrendCoef", data->upTrendCoefficients, 72, 68);
    ZYM_ReadTrendCoefficientsOr(hwMgr, "WM_HalvoDownTrendCoef", data->downTrendCoefficients, 72,
                                68);
    data->sclkDeepSleepThreshold = ZYM_ReadKey(hwMgr, "WM_GlentSclkDeepSleepThrehold", 1);
}

static void ReadCapabilityKeys(ZYM_HwMgr* hwMgr)
{
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(1, 17), ZYM_ReadKey(hwMgr, "WM_ABMFeatureEnable", 1) != 0);
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 6), ZYM_ReadKey(hwMgr, "WM_SclkDeepSleepDisable", 0) == 0);
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 5), ZYM_ReadKey(hwMgr, "WM_DynM3ArbiterDisable", 1) == 0);
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 25), ZYM_ReadKey(hwMgr, "WM_DisableQVXPowerGating", 0) == 0);
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 7));
}

static void ReadLateKeys(ZYM_HwMgr* hwMgr, ZylGlentPrivateData* data)
{
    data->thermalAutoThrottlingDelay =
        ZYM_ReadKey(hwMgr, "WM_GlentThermalAutoThrottlingDelay", 1000);
    data->thermalAutoThrottlingThreshold =
        ZYM_ReadKey(hwMgr, "WM_GlentThermalAutoThrottlingThreshold", data->sysinfo.htcTmpLmt);
    data->dcDpmHandshakeTimeout = ZYM_ReadKey(hwMgr, "WM_GlentDcDpmHandShakeTimeout", 100000);
    data->tdrClockFrequency = ZYM_ReadKey(hwMgr, "WM_TDRClockFrequency", 0);
    data->enableAltVddnb = ZYM_ReadKey(hwMgr, "WM_Glent_EnableAltVddnb", 1);
    if (data->sysinfo.enableBoost != 0 && ZYM_ReadKey(hwMgr, "WM_DisableBoost", 0) == 0) {
        ZYM_SetCap(hwMgr, ZYM_CAP(2, 18));
        data->boostTimerInterval = ZYM_ReadKey(hwMgr, "WM_BoostTimerInterval", 100);
    }
}

void ZylGlent_InitializeDefaults(ZYM_HwMgr* hwMgr)
{
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    data->cgcgRampPercent = ZYM_ReadKey(hwMgr, "WM_GlentCGCGRampPercent", 25) * 256 / 100;
    data->cgcgRampDelay = ZYM_ReadKey(hwMgr, "WM_GlentCGCGRampDelay", 1);
    data->activitySamplingInterval = ZYM_ReadKey(hwMgr, "WM_ActivitySamplingInterval", 1000);
    data->highSamplingInterval = ZYM_ReadKey(hwMgr, "WM_HighSamplingInterval", 400000);
    data->activityHysteresis = ZYM_ReadKey(hwMgr, "WM_GlentActivityHysteresis", 5);
    ReadThresholdKeys(hwMgr, data);
    ReadGatingKeys(hwMgr, data);
    ReadPolicyKeys(hwMgr, data);
    ReadCapabilityKeys(hwMgr);
    ReadLateKeys(hwMgr, data);
    /* The backlight module never runs on these parts. */
    ZYM_ClearCap(hwMgr, ZYM_CAP(1, 17));
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 21));
}

#undef FIELD

/* Start-up. */

static WM_Result ReadRecords(ZYM_HwMgr* hwMgr)
{
    WM_Result result = ZylGlent_GetSystemInfoData(hwMgr);
    if (result != WM_Result_OK) {
        return result;
    }
    ZylGlent_InitializeDefaults(hwMgr);
    result = ZylGlent_CalculateSamplePeriods(
        hwMgr, ZylGlent_PrivateDataOf(hwMgr)->sysinfo.bootEngineClock);
    if (result != WM_Result_OK) {
        return result;
    }
    ZylGlent_ConstructBootAndAcpiState(hwMgr);
    return ZylGlent_SMU_InitializeM3Arbiter(hwMgr);
}

static WM_Result StartUp(ZYM_HwMgr* hwMgr)
{
    WM_Result result = ZYM_AllocateApuRecords(hwMgr, (uint32_t)sizeof(ZylGlentPrivateData));
    if (result == WM_Result_OK) {
        result = ReadRecords(hwMgr);
    }
    if (result == WM_Result_OK) {
        result = BuildTables(hwMgr);
    }
    if (result == WM_Result_OK) {
        result = BuildMultimediaTables(hwMgr);
    }
    return result;
}

WM_Result ZylGlent_Initialize(ZYM_HwMgr* hwMgr)
{
    const WM_Result result = StartUp(hwMgr);
    if (result != WM_Result_OK) {
        ZylGlent_UnInitialize(hwMgr);
        return result;
    }
    FillSlots(hwMgr);
    WritePlatformSettings(hwMgr);
    return WM_Result_OK;
}

static void DestroyMultimediaTables(ZYM_HwMgr* hwMgr)
{
    static const char* const kFailures[] = {
        "Failed to release AVP clock on memory!",  "Failed to release AVP clock off memory!",
        "Failed to release MM clock on memory!",   "Failed to release MM clock off memory!",
        "Failed to release IDCT clock on memory!", "Failed to release IDCT clock off memory!"};
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    size_t i;
    for (i = 0; i < WM_COUNT(kFailures); ++i) {
        if (ZYM_DestroyTable(hwMgr, MultimediaTable(data, i)) != WM_Result_OK) {
            WM_Warning("(WM_Result_OK == result)", kFailures[i], kModule, __LINE__, __func__);
        }
    }
}

static void Release(ZYM_HwMgr* hwMgr, void** block, const char* condition, const char* failure)
{
    if (*block != NULL && KIVO_ReleaseMemory(hwMgr->pKIVO, *block) != WM_Result_OK) {
        WM_REPORT(condition, failure);
    }
    *block = NULL;
}

WM_Result ZylGlent_UnInitialize(ZYM_HwMgr* hwMgr)
{
    if (hwMgr->pBackEndPrivateData != NULL) {
        DestroyMultimediaTables(hwMgr);
    }
    Release(hwMgr, &hwMgr->pABM,
            "(WM_Result_OK == KIVO_ReleaseMemory(pHwMgr->pKIVO, pHwMgr->pABM))",
            "ABM Backend private data memory is not released!");
    Release(hwMgr, &hwMgr->pBackEndPrivateData,
            "(WM_Result_OK == KIVO_ReleaseMemory(pHwMgr->pKIVO, pHwMgr->pBackEndPrivateData))",
            "Backend private data memory is not released!");
    return WM_Result_OK;
}
