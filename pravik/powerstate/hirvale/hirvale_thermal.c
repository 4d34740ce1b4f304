#include "pravik/powerstate/hirvale/hirvale_thermal.h"

#include <stddef.h>

#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/thermal/smc_fan_table.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_thermalblock.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_thermal.h"

static const char kModule[] = "hirvale_thermal";

#define kTemperature 0xC0300014u
#define kFanTableByteSource 0xC0300010u
#define kXclkDivide 0xC05001A0u
#define kXclkFixed 0xC05001A4u

enum {
    kXclkQuarter = 1u << 1,
    kXclkFixedBit = 1u << 8,
    kFixedXclk = 1000,
    kEnableAlertMessage = 0x10A,
    kDisableAlertMessage = 0x133,
    kStartFanControl = 0x5B,
    kStopFanControl = 0x5C,
    kStaticMode = 1
};

static uint32_t ReadSmc(ZYM_HwMgr* hwMgr, uint32_t address)
{
    return ZYM_ReadIndirectRegister(hwMgr, HirvaleSmc_RamAddressRegister, address);
}

static void WriteSmc(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t value)
{
    ZYM_WriteIndirectRegister(hwMgr, HirvaleSmc_RamAddressRegister, address, value);
}

const ZYM_RegisterAccess ZylHirvale_SmcRegisters = {ReadSmc, WriteSmc};
static const ZYM_ThermalRegisters kHirvale = {
    0xC030000C, 0xC0300004, 0xFFu << 14, 14,         0xC030006C, 0xC0300068,
    0xC0300064, 0xC0300008, 0xC0300070,  0xC0300074, 0,          &ZylHirvale_SmcRegisters};

static int SmcRunsTheFan(ZYM_HwMgr* hwMgr)
{
    return ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 30)) != 0;
}

static WM_Result Message(ZYM_HwMgr* hwMgr, uint32_t message)
{
    return Hirvale_SendMsgToSmc(hwMgr, message) == SmuMailbox_Ok ? WM_Result_OK : WM_Result_Failed;
}

uint32_t ZylHirvale_GetXclk(ZYM_HwMgr* hwMgr)
{
    uint32_t reference;
    if ((ReadSmc(hwMgr, kXclkFixed) & kXclkFixedBit) != 0) {
        return kFixedXclk;
    }
    reference = WM_VantaCtrl_GetReferenceClock(hwMgr);
    return (ReadSmc(hwMgr, kXclkDivide) & kXclkQuarter) != 0 ? reference >> 2 : reference;
}

WM_Result Hirvale_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature)
{
    *temperature = ((ReadSmc(hwMgr, kTemperature) >> 9) & 0x1FFu) * 1000;
    return WM_Result_OK;
}

WM_Result Hirvale_Thermal_SetTemperatureRange(ZYM_HwMgr* hwMgr, const WM_TemperatureRange* range)
{
    return ZYM_ThermalSetRange(hwMgr, &kHirvale, range, 0);
}

WM_Result Hirvale_Thermal_EnableAlert(ZYM_HwMgr* hwMgr)
{
    ZYM_ThermalMaskAlarms(hwMgr, &kHirvale, 0);
    return Message(hwMgr, kEnableAlertMessage);
}

WM_Result Hirvale_Thermal_DisableAlert(ZYM_HwMgr* hwMgr)
{
    ZYM_ThermalMaskAlarms(hwMgr, &kHirvale, 1);
    return Message(hwMgr, kDisableAlertMessage);
}

#define UNUSED_OUTPUTS() \
    (void)output;        \
    (void)scratch;       \
    (void)resultSoFar

ZYLJOSTRA_TASK(TF_Hirvale_Thermal_Initialize)
{
    (void)input;
    UNUSED_OUTPUTS();
    ZYM_ThermalInitializeFanControl(hwMgr, &kHirvale);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_Hirvale_Thermal_SetTemperatureRange)
{
    UNUSED_OUTPUTS();
    return Hirvale_Thermal_SetTemperatureRange(hwMgr, (const WM_TemperatureRange*)input);
}

ZYLJOSTRA_TASK(TF_Hirvale_Thermal_EnableAlert)
{
    (void)input;
    UNUSED_OUTPUTS();
    return Hirvale_Thermal_EnableAlert(hwMgr);
}

ZYLJOSTRA_TASK(TF_Hirvale_Thermal_DisableAlert)
{
    (void)input;
    UNUSED_OUTPUTS();
    return Hirvale_Thermal_DisableAlert(hwMgr);
}

/* The fan table. */

static WM_Result CopyToSmc(ZYM_HwMgr* hwMgr, uint32_t start, const uint8_t* bytes, uint32_t size,
                           uint32_t limit)
{
    return Hirvale_CopyBytesToSmc(hwMgr, start, bytes, size, limit);
}

ZYLJOSTRA_TASK(TF_Hirvale_Thermal_SetupFanTable)
{
    const ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    const ZYM_SmcFanTableTarget target = {data->fanTableStart,
                                          data->sramEnd,
                                          kHirvale.duty100,
                                          (hwMgr->thermalController.tMax + 50u) / 100,
                                          (uint8_t)(ReadSmc(hwMgr, kFanTableByteSource) >> 20),
                                          ZylHirvale_GetXclk,
                                          CopyToSmc,
                                          &ZylHirvale_SmcRegisters};
    (void)input;
    UNUSED_OUTPUTS();
    if (ZYM_UploadSmcFanTable(hwMgr, &target) != WM_Result_OK) {
        ZYM_ClearCap(hwMgr, ZYM_CAP(1, 30));
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_Hirvale_Thermal_StartSmcFanControl)
{
    (void)input;
    UNUSED_OUTPUTS();
    if (SmcRunsTheFan(hwMgr)) {
        Message(hwMgr, kStartFanControl);
        ZYM_FanSetStaticMode(hwMgr, &kHirvale, kStaticMode);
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

WM_Result Hirvale_FanCtrl_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info)
{
    return ZYM_FanGetSpeedInfo(hwMgr, info, WM_Result_OK);
}

WM_Result Hirvale_FanCtrl_GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    return ZYM_FanGetSpeedPercent(hwMgr, &kHirvale, percent);
}

WM_Result Hirvale_FanCtrl_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent)
{
    if (!hwMgr->thermalController.noFan && percent <= 100) {
        StopSmcFanControl(hwMgr);
    }
    return ZYM_FanSetSpeedPercent(hwMgr, &kHirvale, percent, 0);
}

WM_Result Hirvale_FanCtrl_GetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t* rpm)
{
    return ZYM_FanGetSpeedRPM(hwMgr, &kHirvale, ZylHirvale_GetXclk(hwMgr), rpm);
}

WM_Result Hirvale_FanCtrl_SetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t rpm)
{
    const ZYM_ThermalController* fan = &hwMgr->thermalController;
    if (!fan->noFan && fan->tachPulsesPerRevolution != 0 && rpm != 0 && rpm >= fan->fanMinRPM &&
        rpm <= fan->fanMaxRPM) {
        StopSmcFanControl(hwMgr);
    }
    return ZYM_FanSetSpeedRPM(hwMgr, &kHirvale, ZylHirvale_GetXclk(hwMgr), rpm);
}

WM_Result Hirvale_FanCtrl_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr)
{
    if (hwMgr->thermalController.noFan) {
        return WM_Result_OK;
    }
    if (!SmcRunsTheFan(hwMgr)) {
        ZYM_FanSetDefaultMode(hwMgr, &kHirvale);
        return WM_Result_OK;
    }
    ZYM_FanSetStaticMode(hwMgr, &kHirvale, kStaticMode);
    return Message(hwMgr, kStartFanControl);
}

WM_Result Hirvale_Thermal_StopThermalController(ZYM_HwMgr* hwMgr)
{
    const WM_Result result = Hirvale_Thermal_DisableAlert(hwMgr);
    if (result != WM_Result_OK) {
        WM_Warning("(WM_Result_OK == result)", "Failed to disable thermal alerts!", kModule,
                   __LINE__, __func__);
    }
    if (!hwMgr->thermalController.noFan) {
        ZYM_FanSetDefaultMode(hwMgr, &kHirvale);
    }
    return result;
}

WM_Result Hirvale_Thermal_UninitializeThermalController(ZYM_HwMgr* hwMgr)
{
    if (!hwMgr->thermalController.noFan) {
        ZYM_FanSetDefaultMode(hwMgr, &kHirvale);
    }
    return WM_Result_OK;
}

WM_Result Hirvale_Thermal_InitializeThermalController(ZYM_HwMgr* hwMgr)
{
    static const ZYM_MasterTableEntry kRange[] = {{NULL, TF_Hirvale_Thermal_DisableAlert},
                                                  {NULL, TF_Hirvale_Thermal_SetTemperatureRange},
                                                  {NULL, TF_Hirvale_Thermal_EnableAlert},
                                                  {NULL, NULL}};
    static const ZYM_MasterTableEntry kStart[] = {
        {NULL, TF_Hirvale_Thermal_Initialize},
        {NULL, TF_Hirvale_Thermal_SetTemperatureRange},
        {NULL, TF_Hirvale_Thermal_EnableAlert},
        {ZYM_IfCap_1_30, TF_Hirvale_Thermal_SetupFanTable},
        {ZYM_IfCap_1_30, TF_Hirvale_Thermal_StartSmcFanControl},
        {NULL, NULL}};
    static const ZYM_MasterTable kRangeTable = {0, 0, kRange};
    static const ZYM_MasterTable kStartTable = {0, 0, kStart};
    static const ZYM_HwMgrFunctions kFunctions = {
        .getTemperature = Hirvale_Thermal_GetTemperature,
        .stopThermalController = Hirvale_Thermal_StopThermalController,
        .getFanSpeedInfo = Hirvale_FanCtrl_GetFanSpeedInfo,
        .getFanSpeedPercent = Hirvale_FanCtrl_GetFanSpeedPercent,
        .getFanSpeedRPM = Hirvale_FanCtrl_GetFanSpeedRPM,
        .setFanSpeedPercent = Hirvale_FanCtrl_SetFanSpeedPercent,
        .setFanSpeedRPM = Hirvale_FanCtrl_SetFanSpeedRPM,
        .resetFanSpeedToDefault = Hirvale_FanCtrl_ResetFanSpeedToDefault,
        .uninitializeThermalController = Hirvale_Thermal_UninitializeThermalController,
    };
    return ZYM_ThermalBuildTablesAndSlots(hwMgr, &kStartTable, &kRangeTable, &kFunctions);
}
