#include "pravik/powerstate/gorvale/gorvale_thermal.h"

#include <stddef.h>

#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/thermal/smc_fan_table.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_thermalblock.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_thermal.h"

enum {
    kTemperature = 0x1C5,
    kFanTableByteSource = 0x1C4,
    kUnmaskThermalInterrupts = 0x16,
    kStartFanControl = 0x5B,
    kStopFanControl = 0x5C,
    kStaticMode = 1
};

static const ZYM_ThermalRegisters kGorvale = {0x1C2, 0x1C0, 0xFFu << 14, 14,    0x1D7, 0x1D6,
                                              0x1D5, 0x1C1, 0x1DC,       0x1DD, 0,     NULL};

static int SmcRunsTheFan(ZYM_HwMgr* hwMgr)
{
    return ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 30)) != 0;
}

static WM_Result Message(ZYM_HwMgr* hwMgr, uint32_t message)
{
    return Gorvale_SendMessageResult(hwMgr, message);
}

WM_Result Gorvale_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature)
{
    *temperature = ((ZYM_ReadRegister(hwMgr, kTemperature) >> 9) & 0x1FFu) * 1000;
    return WM_Result_OK;
}

WM_Result Gorvale_Thermal_SetTemperatureRange(ZYM_HwMgr* hwMgr, const WM_TemperatureRange* range)
{
    return ZYM_ThermalSetRange(hwMgr, &kGorvale, range, 0);
}

#define UNUSED_OUTPUTS() \
    (void)output;        \
    (void)scratch;       \
    (void)resultSoFar

ZYLJOSTRA_TASK(TF_Gorvale_Thermal_Initialize)
{
    (void)input;
    UNUSED_OUTPUTS();
    ZYM_ThermalInitializeFanControl(hwMgr, &kGorvale);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_Gorvale_Thermal_SetTemperatureRange)
{
    UNUSED_OUTPUTS();
    return Gorvale_Thermal_SetTemperatureRange(hwMgr, (const WM_TemperatureRange*)input);
}

ZYLJOSTRA_TASK(TF_Gorvale_Thermal_EnableAlert)
{
    (void)input;
    UNUSED_OUTPUTS();
    ZYM_ThermalMaskAlarms(hwMgr, &kGorvale, 0);
    return Message(hwMgr, kUnmaskThermalInterrupts);
}

ZYLJOSTRA_TASK(TF_Gorvale_Thermal_DisableAlert)
{
    (void)input;
    UNUSED_OUTPUTS();
    ZYM_ThermalMaskAlarms(hwMgr, &kGorvale, 1);
    return WM_Result_OK;
}

/* The fan table. */

static WM_Result CopyToSmc(ZYM_HwMgr* hwMgr, uint32_t start, const uint8_t* bytes, uint32_t size,
                           uint32_t limit)
{
    return Gorvale_CopyBytesToSmc(hwMgr, start, bytes, size, limit);
}

ZYLJOSTRA_TASK(TF_Gorvale_Thermal_SetupFanTable)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    const ZYM_SmcFanTableTarget target = {
        data->fanTableStart,
        data->smcRamLimit,
        kGorvale.duty100,
        (hwMgr->thermalController.tMax + 50u) / 100,
        (uint8_t)(ZYM_ReadRegister(hwMgr, kFanTableByteSource) >> 20),
        ZylGorvale_GetXCLK,
        CopyToSmc,
        NULL};
    (void)input;
    UNUSED_OUTPUTS();
    if (ZYM_UploadSmcFanTable(hwMgr, &target) != WM_Result_OK) {
        ZYM_ClearCap(hwMgr, ZYM_CAP(1, 30));
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_Gorvale_Thermal_StartSmcFanControl)
{
    (void)input;
    UNUSED_OUTPUTS();
    if (SmcRunsTheFan(hwMgr)) {
        Message(hwMgr, kStartFanControl);
        ZYM_FanSetStaticMode(hwMgr, &kGorvale, kStaticMode);
    }
    return WM_Result_OK;
}

/* The fan slots: the SMC lets go of the fan before a setting of the driver's. */

static void StopSmcFanControl(ZYM_HwMgr* hwMgr)
{
    if (SmcRunsTheFan(hwMgr)) {
        Message(hwMgr, kStopFanControl);
    }
}

WM_Result Gorvale_FanCtrl_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info)
{
    return ZYM_FanGetSpeedInfo(hwMgr, info, WM_Result_OK);
}

WM_Result Gorvale_FanCtrl_GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    return ZYM_FanGetSpeedPercent(hwMgr, &kGorvale, percent);
}

WM_Result Gorvale_FanCtrl_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent)
{
    if (!hwMgr->thermalController.noFan && percent <= 100) {
        StopSmcFanControl(hwMgr);
    }
    return ZYM_FanSetSpeedPercent(hwMgr, &kGorvale, percent, 0);
}

WM_Result Gorvale_FanCtrl_GetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t* rpm)
{
    return ZYM_FanGetSpeedRPM(hwMgr, &kGorvale, ZylGorvale_GetXCLK(hwMgr), rpm);
}

WM_Result Gorvale_FanCtrl_SetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t rpm)
{
    const ZYM_ThermalController* fan = &hwMgr->thermalController;
    if (!fan->noFan && fan->tachPulsesPerRevolution != 0 && rpm >= fan->fanMinRPM &&
        rpm <= fan->fanMaxRPM) {
        StopSmcFanControl(hwMgr);
    }
    return ZYM_FanSetSpeedRPM(hwMgr, &kGorvale, ZylGorvale_GetXCLK(hwMgr), rpm);
}

WM_Result Gorvale_FanCtrl_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr)
{
    if (hwMgr->thermalController.noFan) {
        return WM_Result_OK;
    }
    if (!SmcRunsTheFan(hwMgr)) {
        ZYM_FanSetDefaultMode(hwMgr, &kGorvale);
        return WM_Result_OK;
    }
    ZYM_FanSetStaticMode(hwMgr, &kGorvale, kStaticMode);
    return Message(hwMgr, kStartFanControl);
}

WM_Result Gorvale_Thermal_StopThermalController(ZYM_HwMgr* hwMgr)
{
    ZYM_ThermalMaskAlarms(hwMgr, &kGorvale, 1);
    if (!hwMgr->thermalController.noFan) {
        ZYM_FanSetDefaultMode(hwMgr, &kGorvale);
    }
    return WM_Result_OK;
}

WM_Result Gorvale_Thermal_UninitializeThermalController(ZYM_HwMgr* hwMgr)
{
    if (hwMgr->thermalController.noFan) {
        return WM_Result_OK;
    }
    ZYM_FanSetDefaultMode(hwMgr, &kGorvale);
    Message(hwMgr, kStopFanControl);
    return WM_Result_OK;
}

WM_Result Gorvale_Thermal_InitializeThermalController(ZYM_HwMgr* hwMgr)
{
    static const ZYM_MasterTableEntry kRange[] = {{NULL, TF_Gorvale_Thermal_DisableAlert},
                                                  {NULL, TF_Gorvale_Thermal_SetTemperatureRange},
                                                  {NULL, TF_Gorvale_Thermal_EnableAlert},
                                                  {NULL, NULL}};
    static const ZYM_MasterTableEntry kStart[] = {
        {NULL, TF_Gorvale_Thermal_Initialize},
        {NULL, TF_Gorvale_Thermal_SetTemperatureRange},
        {NULL, TF_Gorvale_Thermal_EnableAlert},
        {ZYM_IfCap_1_30, TF_ZylGorvale_HaltSmc},
        {ZYM_IfCap_1_30, TF_Gorvale_Thermal_SetupFanTable},
        {ZYM_IfCap_1_30, TF_ZylGorvale_ResumeSmc},
        {ZYM_IfCap_1_30, TF_Gorvale_Thermal_StartSmcFanControl},
        {NULL, NULL}};
    static const ZYM_MasterTable kRangeTable = {0, 0, kRange};
    static const ZYM_MasterTable kStartTable = {0, 0, kStart};
    static const ZYM_HwMgrFunctions kFunctions = {
        .getTemperature = Gorvale_Thermal_GetTemperature,
        .stopThermalController = Gorvale_Thermal_StopThermalController,
        .getFanSpeedInfo = Gorvale_FanCtrl_GetFanSpeedInfo,
        .getFanSpeedPercent = Gorvale_FanCtrl_GetFanSpeedPercent,
        .getFanSpeedRPM = Gorvale_FanCtrl_GetFanSpeedRPM,
        .setFanSpeedPercent = Gorvale_FanCtrl_SetFanSpeedPercent,
        .setFanSpeedRPM = Gorvale_FanCtrl_SetFanSpeedRPM,
        .resetFanSpeedToDefault = Gorvale_FanCtrl_ResetFanSpeedToDefault,
        .uninitializeThermalController = Gorvale_Thermal_UninitializeThermalController,
    };
    return ZYM_ThermalBuildTablesAndSlots(hwMgr, &kStartTable, &kRangeTable, &kFunctions);
}

const ZYM_InternalThermalController Gorvale_InternalThermalController = {
    TF_Gorvale_Thermal_Initialize,  TF_Gorvale_Thermal_SetTemperatureRange,
    TF_Gorvale_Thermal_EnableAlert, TF_Gorvale_Thermal_DisableAlert,
    Gorvale_Thermal_GetTemperature, Gorvale_Thermal_StopThermalController,
};
