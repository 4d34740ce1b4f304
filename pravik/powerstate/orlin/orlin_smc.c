#include <stddef.h>

#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/smc_mclk_value.h"
#include "pravik/powerstate/common/smc_state_table.h"
#include "pravik/powerstate/common/voltage_control.h"
#include "pravik/powerstate/common/wmclockwords.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/jostra/jostra_smc.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

static const char kModule[] = "orlin_smc";

_Static_assert((int)ZYM_SmcStateLevels == (int)ZylJostra_LevelCount,
               "an SMC state has the levels of a state");
_Static_assert(ZYM_Saved218 - ZYM_Saved189 == 7, "the saved MCLK images in a row");

enum {
    kFirstDriverArbiterSet = 11,
    kFirstDriverMCRegisterSet = 2,
    kStrobeMode = 0x10,
    kDllControlA95 = 0xA95,
    kDllControlA96 = 0xA96,
    kMemoryTiming = 0xA99,
    kDllEnable = 1u << 1,
    kUsableOnDC = 1,
    kMemoryModuleRegister = 0x5CD
};

uint8_t ZylIlvar_GetDLLSpeed(uint32_t gddr5, uint32_t memoryClock)
{
    const uint32_t rate = (gddr5 ? 4u : 2u) * memoryClock / 1000u;
    if (rate > 320) {
        WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Warning,
                      "Target MCLK greater than largest MCLK in DLLSpeed list!\n");
    }
    return WM_DllSpeedCode(rate);
}

WM_Result ZylROrlin_PopulateMCLKValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock,
                                      ZYM_SmcMclkValue* value, uint32_t strobe, uint32_t dllOn)
{
    return ZYM_PopulateSmcMclkValue(hwMgr, memoryClock, value, strobe, dllOn, ZylIlvar_GetDLLSpeed);
}

/* Levels. */

static uint32_t DllOn(ZYM_HwMgr* hwMgr, uint32_t memoryClock, uint8_t strobe)
{
    const ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    uint32_t control;
    if ((strobe & kStrobeMode) == 0) {
        return data->dllDefault;
    }
    control =
        data->strobeRatio(memoryClock, 1) < ((ZYM_ReadRegister(hwMgr, kMemoryTiming) >> 16) & 0xFu)
            ? kDllControlA96
            : kDllControlA95;
    return (ZYM_ReadRegister(hwMgr, control) & kDllEnable) != 0;
}

static int StutterLevel(ZYM_HwMgr* hwMgr, uint32_t memoryClock)
{
    const ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    uint32_t displays = 0;
    if (data->stutterThreshold == 0 || memoryClock > data->stutterThreshold ||
        data->qvxStateActive) {
        return 0;
    }
    KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays);
    return displays < 3;
}

static WM_Result PopulateLevelVoltages(ZYM_HwMgr* hwMgr, uint16_t vddc, uint16_t vddci,
                                       uint32_t memoryClock, ZYM_SmcLevel* smcLevel)
{
    const ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    WM_Result result =
        ZylOrlin_PopulateVoltageValue(hwMgr, &data->vddcTable, vddc, &smcLevel->vddc);
    if (result == WM_Result_OK && data->jostra.vddciControlled) {
        result = ZylOrlin_PopulateVoltageValue(hwMgr, &data->vddciTable, vddci, &smcLevel->vddci);
    }
    ZylOrlin_PopulateMVDDValue(hwMgr, memoryClock, &smcLevel->mvdd);
    return result;
}

WM_Result ZylOrlin_ConvertPowerLevelToSMC(ZYM_HwMgr* hwMgr, const ZylJostraPerformanceLevel* level,
                                          ZYM_SmcLevel* smcLevel, uint8_t watermark)
{
    const ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    const uint32_t memoryClock = level->memoryClock;
    WM_Result result;
    smcLevel->pcieGen2InUse = data->jostra.pcieGen2Capable ? (uint8_t)level->pcieGen2 : 0;
    smcLevel->pcieGen2Requested = (uint8_t)level->pcieGen2;
    smcLevel->backBias = (uint8_t)level->backbias;
    smcLevel->displayWatermark = watermark;
    result = ZylIlvar_PopulateSCLKValue(hwMgr, level->engineClock, &smcLevel->sclk);
    if (result != WM_Result_OK) {
        return result;
    }
    smcLevel->mcFlags = 0;
    if (StutterLevel(hwMgr, memoryClock)) {
        smcLevel->mcFlags = ZYM_SmcMcStutter;
        smcLevel->spare[2] = ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 6)) ? 1 : 0;
    }
    if (data->jostra.gddr5) {
        if (data->edcReadThreshold != 0 && memoryClock > data->edcReadThreshold) {
            smcLevel->mcFlags |= ZYM_SmcMcEdcRead;
        }
        if (data->edcWriteThreshold != 0 && memoryClock > data->edcWriteThreshold) {
            smcLevel->mcFlags |= ZYM_SmcMcEdcWrite;
        }
        smcLevel->strobe = ZylOrlin_GetStrobeModeFlags(hwMgr, memoryClock);
        result = ZylROrlin_PopulateMCLKValue(hwMgr, memoryClock, &smcLevel->mclk,
                                             (smcLevel->strobe & kStrobeMode) != 0,
                                             DllOn(hwMgr, memoryClock, smcLevel->strobe));
    } else {
        result = ZylROrlin_PopulateMCLKValue(hwMgr, memoryClock, &smcLevel->mclk, 1, 1);
    }
    if (result != WM_Result_OK) {
        return result;
    }
    return PopulateLevelVoltages(hwMgr, level->vddc, level->vddci, memoryClock, smcLevel);
}

/* The state table. */

ZYLJOSTRA_TASK(TF_ZylOrlin_InitSMCTable)
{
    static const ZYM_StateTableBuild kBuild = {jostra_CopyBytesToSmc,
                                               cast_const_ZylJostraPowerState, NULL, NULL};
    ZYLORLIN_INPUT_TASK_ARGUMENTS();
    return ZYM_BuildStateTable(hwMgr, (const ZYM_PowerState*)input, &kBuild);
}

static WM_Result PopulateDriverState(ZYM_HwMgr* hwMgr, const ZylJostraPowerState* state,
                                     ZYM_SmcState* smcState)
{
    const ZylJostraPerformanceLevel* levels[ZylJostra_LevelCount] = {&state->low, &state->medium,
                                                                     &state->high};
    uint32_t activityThresholds[ZylJostra_LevelCount];
    uint32_t samplePeriods[ZylJostra_LevelCount];
    const int dynamicTiming = ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 25)) != 0;
    WM_Result result;
    uint32_t i;
    KIVO_ZeroMemory(hwMgr->pKIVO, smcState, (uint32_t)sizeof *smcState);
    smcState->flags = state->dcCompatible ? kUsableOnDC : 0;
    for (i = 0; i < ZylJostra_LevelCount; ++i) {
        ZYM_SmcLevel* level = &smcState->levels[i];
        result = ZylOrlin_ConvertPowerLevelToSMC(hwMgr, levels[i], level, i == 2 ? 1 : 0);
        if (result != WM_Result_OK) {
            return result;
        }
        level->mcArbiterSet = (uint8_t)(kFirstDriverArbiterSet + i);
        level->mcRegisterSet = dynamicTiming ? (uint8_t)(kFirstDriverMCRegisterSet + i) : 0;
    }
    ZylJostra_PopulateSamplePeriods(hwMgr, samplePeriods);
    result = ZylJostra_PopulateActivityThresholds(hwMgr, state, activityThresholds);
    if (result != WM_Result_OK) {
        return result;
    }
    for (i = 0; i < ZylJostra_LevelCount; ++i) {
        smcState->levels[i].bSP = samplePeriods[i];
        smcState->levels[i].aT = activityThresholds[i];
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_UploadDriverState)
{
    ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    ZYLORLIN_INPUT_TASK_ARGUMENTS();
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    const WM_Result result = PopulateDriverState(
        hwMgr, cast_const_ZylJostraPowerState(ZYM_ConstBackEndPartOf(pair->newState)),
        &data->stateTable.driverState);
    if (result != WM_Result_OK) {
        return result;
    }
    return ZYM_UploadStateTableBytes(hwMgr, jostra_CopyBytesToSmc,
                                     (uint32_t)offsetof(ZYM_SmcStateTable, driverState),
                                     (uint32_t)sizeof(ZYM_SmcState));
}

/* Voltage tables and the MVDD split. */

ZYLJOSTRA_TASK(TF_ZylOrlin_ConstructVoltageTables)
{
    ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZYM_ReadVoltageTables(hwMgr, &data->vddcTable,
                                 data->jostra.vddciControlled ? &data->vddciTable : NULL);
}

static uint32_t QuilletSplitFrequency(ZYM_HwMgr* hwMgr)
{
    const uint8_t module = (uint8_t)(ZYM_ReadRegister(hwMgr, kMemoryModuleRegister) >> 16);
    WM_VantaCtrl_MemoryInfo info;
    uint32_t frequency = 0;
    if (WM_VantaCtrl_Quillet_GetMemoryInfo(hwMgr, module, &info) != WM_Result_OK) {
        return 0;
    }
    KIVO_ReadRegistry(hwMgr->pKIVO, "WM_MvddSplitMclkFreq", &frequency,
                      info.type == 0x30 || info.type == 0xB0 ? 30000 : 0);
    return frequency;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_InitializeMVDDSplit)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZYM_InitializeMvddSplit(hwMgr, &ZYM_StateTableRecordOf(hwMgr)->mvdd,
                                   QuilletSplitFrequency);
}
