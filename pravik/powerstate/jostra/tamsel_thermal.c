#include "pravik/powerstate/jostra/tamsel_thermal.h"

#include <stddef.h>

#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/thermal/smc_fan_table.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_thermalblock.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_smc.h"
#include "pravik/powerstate/jostra/jostra_thermal.h"

enum {
    kTemperature = 0x1D8,
    kThermalControl = 0x1CB,
    kDuty100 = 0x1DC,
    kStaticDuty = 0x1DB,
    kCurrentDuty = 0x1CC,
    kStartFanControl = 91,
    kStopFanControl = 92,
    kStaticMode = 1,
    kThirdTemperaturePoint = 109
};

static int OwnTemperatureRevision(const ZYM_HwMgr* hwMgr)
{
    return hwMgr->hwRevision >= 20 && hwMgr->hwRevision <= 39;
}

static int SmcRunsTheFan(ZYM_HwMgr* hwMgr)
{
    return ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 30)) != 0;
}

WM_Result Tamsel_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature)
{
    const uint32_t reading = ZYM_ReadRegister(hwMgr, kTemperature) & 0x3FFu;
    const uint32_t control = ZYM_ReadRegister(hwMgr, kThermalControl);
    const int32_t degrees = (int32_t)(reading >> 1) + (int32_t)((control >> 5) & 0x1FFu) -
                            ((control & (1u << 13)) != 0 ? 512 : 0);
    *temperature = (uint32_t)(degrees * 1000);
    return WM_Result_OK;
}

/* The fan table. */

static WM_Result CopyToJostraSmc(ZYM_HwMgr* hwMgr, uint32_t start, const uint8_t* bytes,
                                 uint32_t size, uint32_t limit)
{
    return jostra_CopyBytesToSmc(hwMgr, (uint16_t)start, bytes, size, (uint16_t)limit);
}

static WM_Result UploadFanTable(ZYM_HwMgr* hwMgr)
{
    const ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    const ZYM_SmcFanTableTarget target = {data == NULL ? 0 : data->fanTableStart,
                                          data == NULL ? 0 : data->smcRamLimit,
                                          kDuty100,
                                          kThirdTemperaturePoint,
                                          0,
                                          ZylJostra_GetReferenceClock,
                                          CopyToJostraSmc,
                                          NULL};
    return ZYM_UploadSmcFanTable(hwMgr, &target);
}

WM_Result Tamsel_Thermal_TF_SetupFanTable(ZYM_HwMgr* hwMgr, void* input, void* output,
                                          void* scratch, WM_Result resultSoFar)
{
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (UploadFanTable(hwMgr) != WM_Result_OK) {
        ZYM_ClearCap(hwMgr, ZYM_CAP(1, 30));
    }
    return WM_Result_OK;
}

WM_Result Tamsel_Thermal_TF_StartSMCFanControl(ZYM_HwMgr* hwMgr, void* input, void* output,
                                               void* scratch, WM_Result resultSoFar)
{
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (SmcRunsTheFan(hwMgr)) {
        ZYM_WriteRegisterField(hwMgr, kStaticDuty, 0xFFu,
                               (ZYM_ReadRegister(hwMgr, kCurrentDuty) >> 9) & 0xFFu);
        jostra_SendMsgToSmc(hwMgr, kStartFanControl);
        ZYM_FanSetStaticMode(hwMgr, &ZYM_JostraThermalRegisters, kStaticMode);
    }
    return WM_Result_OK;
}

/* The fan slots: the SMC lets go of the fan before a setting of the driver's. */

WM_Result Tamsel_FanCtrl_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent)
{
    if (SmcRunsTheFan(hwMgr)) {
        jostra_SendMsgToSmc(hwMgr, kStopFanControl);
    }
    return Jostra_FanCtrl_SetFanSpeedPercent(hwMgr, percent);
}

WM_Result Tamsel_FanCtrl_SetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t rpm)
{
    if (SmcRunsTheFan(hwMgr)) {
        jostra_SendMsgToSmc(hwMgr, kStopFanControl);
    }
    return Jostra_FanCtrl_SetFanSpeedRPM(hwMgr, rpm);
}

WM_Result Tamsel_FanCtrl_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr)
{
    if (!SmcRunsTheFan(hwMgr)) {
        return Jostra_FanCtrl_ResetFanSpeedToDefault(hwMgr);
    }
    ZYM_FanSetStaticMode(hwMgr, &ZYM_JostraThermalRegisters, kStaticMode);
    return ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, kStartFanControl));
}

WM_Result Tamsel_Thermal_Uninitialize(ZYM_HwMgr* hwMgr)
{
    Jostra_FanCtrl_ResetFanSpeedToDefault(hwMgr);
    jostra_SendMsgToSmc(hwMgr, kStopFanControl);
    return WM_Result_OK;
}

static const ZYM_HwMgrFunctions kTamselFunctions = {
    .setFanSpeedPercent = Tamsel_FanCtrl_SetFanSpeedPercent,
    .setFanSpeedRPM = Tamsel_FanCtrl_SetFanSpeedRPM,
    .resetFanSpeedToDefault = Tamsel_FanCtrl_ResetFanSpeedToDefault,
    .uninitializeThermalController = Tamsel_Thermal_Uninitialize,
};

WM_Result Tamsel_Thermal_Initialize(ZYM_HwMgr* hwMgr)
{
    static const ZYM_MasterTableEntry kStart[] = {
        {NULL, TF_Jostra_Thermal_InitializeFanControl},
        {NULL, TF_Jostra_Thermal_SetTemperatureRange},
        {NULL, TF_Jostra_Thermal_EnableAlarms},
        {ZYM_IfCap_1_30, TF_ZylJostra_HaltSMC},
        {ZYM_IfCap_1_30, Tamsel_Thermal_TF_SetupFanTable},
        {ZYM_IfCap_1_30, TF_ZylJostra_ResumeSMC},
        {ZYM_IfCap_1_30, Tamsel_Thermal_TF_StartSMCFanControl},
        {NULL, NULL}};
    static const ZYM_MasterTable kStartTable = {0, 0, kStart};
    const WM_Result result = Jostra_Thermal_BuildTables(hwMgr, &kStartTable);
    if (result != WM_Result_OK) {
        return result;
    }
    if (OwnTemperatureRevision(hwMgr)) {
        hwMgr->functions.getTemperature = Tamsel_Thermal_GetTemperature;
    }
    ZYM_InstallFunctions(hwMgr, &kTamselFunctions);
    return WM_Result_OK;
}
