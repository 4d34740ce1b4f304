/*
 * Drives the chip's temperature sensor, alert range and fan, either through the SMC or through
 * direct fan settings. The initialize function hands two task tables and a function table to the
 * common thermal code; the start table sets up the fan and range, then loads the fan table and
 * passes the fan to the SMC. Capability 1:30 is the shared switch: a failed fan table upload
 * clears it, and the later start and stop steps test it before sending a message. A manual speed
 * request first takes the fan back from the SMC, then uses the common fan helpers.
 */
#include "pravik/powerstate/farvale/farvale_thermal.h"

#include <stddef.h>

#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/thermal/smc_fan_table.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_thermalblock.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/farvale/farvale_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_smc.h"
#include "pravik/powerstate/jostra/jostra_thermal.h"
#include "pravik/powerstate/jostra/tamsel_thermal.h"

enum {
    kTemperature = 0x1D0,
    kGpioPins = 0x5E9,
    kThermalAlertPin = 1u << 17,
    kReadingBits = 0x7FF,
    kStartFanControl = 91,
    kStopFanControl = 92,
    kStaticMode = 1,
    kHighPoint = 109,
    /* On this chip id the fan table is built with a high point of 84; other ids use 109. */
    kLowHighPointDevice = 0x6707,
    kLowHighPoint = 84
};

/* One register description is passed to the range and fan helpers, so they all work on the same
   Jostra registers. */
static const ZYM_ThermalRegisters* const kFarvale = &ZYM_JostraThermalRegisters;

/* Reads the capability afresh on each call, so a clear made by the fan table task takes effect at
   once. */
static int SmcRunsTheFan(ZYM_HwMgr* hwMgr)
{
    return ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 30)) != 0;
}

/* The reading sits in bits 16 to 26: a register value of 0x01230000 gives the reading 0x123, which
   the common helper converts. The mask drops the bits above the 11-bit field. */
WM_Result Farvale_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature)
{
    *temperature = (uint32_t)ZYM_ThermalTemperatureOfReading(
        (ZYM_ReadRegister(hwMgr, kTemperature) >> 16) & kReadingBits);
    return WM_Result_OK;
}

/* The range with the high-temperature interrupt field at 0xFF (never raised). */
ZYLJOSTRA_TASK(TF_Farvale_Thermal_SetTemperatureRange)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* The input is cast without a check, so whoever runs this task must pass a
       WM_TemperatureRange. */
    return ZYM_ThermalSetRange(hwMgr, kFarvale, (const WM_TemperatureRange*)input, 1);
}

ZYLJOSTRA_TASK(TF_Farvale_Thermal_SetupFanTable)
{
    const ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    /* The initialiser is positional, so its entries must keep the field order of
       ZYM_SmcFanTableTarget. */
    const ZYM_SmcFanTableTarget target = {
        data->fanTableStart,
        data->smcRamLimit,
        kFarvale->duty100,
        hwMgr->chipId == kLowHighPointDevice ? kLowHighPoint : kHighPoint,
        0,
        ZylJostra_GetReferenceClock,
        ZylFarvale_CopyBytesToSmc,
        NULL};
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* A failed upload is reported through the cleared capability and not through the result, which
       stays OK. */
    if (ZYM_UploadSmcFanTable(hwMgr, &target) != WM_Result_OK) {
        ZYM_ClearCap(hwMgr, ZYM_CAP(1, 30));
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_Farvale_Thermal_StartSmcFanControl)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Tested here as well as in the start table, because the upload task that runs earlier may
       have cleared the capability. */
    if (SmcRunsTheFan(hwMgr)) {
        jostra_SendMsgToSmc(hwMgr, kStartFanControl);
        ZYM_FanSetStaticMode(hwMgr, kFarvale, kStaticMode);
    }
    return WM_Result_OK;
}

static void StopSmcFanControl(ZYM_HwMgr* hwMgr)
{
    /* Without the capability the SMC was never given the fan by message 91, so there is nothing to
       take back. */
    if (SmcRunsTheFan(hwMgr)) {
        jostra_SendMsgToSmc(hwMgr, kStopFanControl);
    }
}

static WM_Result GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    return ZYM_FanGetSpeedPercent(hwMgr, kFarvale, percent);
}

static WM_Result GetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t* rpm)
{
    return ZYM_FanGetSpeedRPM(hwMgr, kFarvale, ZylJostra_GetReferenceClock(hwMgr), rpm);
}

/* A request the fan cannot take is refused before the SMC is told to let go of the fan, so the
 * SMC keeps running it. */
WM_Result Farvale_FanCtrl_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent)
{
    /* The common helper is called in either case and supplies the result: 100 sends message 92
       first, 101 goes straight to the helper. */
    if (!hwMgr->thermalController.noFan && percent <= 100) {
        StopSmcFanControl(hwMgr);
    }
    return ZYM_FanSetSpeedPercent(hwMgr, kFarvale, percent, 0);
}

/* Likewise without a tachometer or outside the speed range; a speed the range admits but that
 * has no period (0 RPM) is refused with 2. */
WM_Result Farvale_FanCtrl_SetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t rpm)
{
    const ZYM_ThermalController* fan = &hwMgr->thermalController;
    if (!fan->noFan && fan->tachPulsesPerRevolution != 0 && rpm >= fan->fanMinRPM &&
        rpm <= fan->fanMaxRPM) {
        /* Reached when fanMinRPM is 0. Returning here, before the stop message, leaves the fan
           under SMC control. */
        if (rpm == 0) {
            return WM_Result_Failed;
        }
        StopSmcFanControl(hwMgr);
    }
    return ZYM_FanSetSpeedRPM(hwMgr, kFarvale, ZylJostra_GetReferenceClock(hwMgr), rpm);
}

WM_Result Farvale_Thermal_UninitializeThermalController(ZYM_HwMgr* hwMgr)
{
    if (hwMgr->thermalController.noFan) {
        return WM_Result_OK;
    }
    return Tamsel_Thermal_Uninitialize(hwMgr);
}

/* The result is a truth value despite its type. The pin is active low: with bit 17 clear the
   answer is 1, with it set 0. */
WM_Result ZylFarvale_IsThermalAlertActive(ZYM_HwMgr* hwMgr)
{
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 26))) {
        return 0;
    }
    return (ZYM_ReadRegister(hwMgr, kGpioPins) & kThermalAlertPin) == 0;
}

static const ZYM_HwMgrFunctions kFarvaleFunctions = {
    .getTemperature = Farvale_Thermal_GetTemperature,
    .stopThermalController = Jostra_Thermal_StopThermalController,
    .getFanSpeedInfo = Jostra_FanCtrl_GetFanSpeedInfo,
    .getFanSpeedPercent = GetFanSpeedPercent,
    .getFanSpeedRPM = GetFanSpeedRPM,
    .setFanSpeedPercent = Farvale_FanCtrl_SetFanSpeedPercent,
    .setFanSpeedRPM = Farvale_FanCtrl_SetFanSpeedRPM,
    .resetFanSpeedToDefault = Tamsel_FanCtrl_ResetFanSpeedToDefault,
    .uninitializeThermalController = Farvale_Thermal_UninitializeThermalController,
};

WM_Result Farvale_Thermal_InitializeThermalController(ZYM_HwMgr* hwMgr)
{
    /* The new range is written between masking and enabling the alarms. The entry with a NULL task
       ends the table. */
    static const ZYM_MasterTableEntry kRange[] = {{NULL, TF_Jostra_Thermal_MaskAlarms},
                                                  {NULL, TF_Farvale_Thermal_SetTemperatureRange},
                                                  {NULL, TF_Jostra_Thermal_EnableAlarms},
                                                  {NULL, NULL}};
    /* Order matters: the SMC is halted while its fan table is written, resumed, and then told to
       run the fan. It must be running again to take message 91. */
    static const ZYM_MasterTableEntry kStart[] = {
        {NULL, TF_Jostra_Thermal_InitializeFanControl},
        {NULL, TF_Farvale_Thermal_SetTemperatureRange},
        {NULL, TF_Jostra_Thermal_EnableAlarms},
        {ZYM_IfCap_1_30, TF_ZylJostra_HaltSMC},
        {ZYM_IfCap_1_30, TF_Farvale_Thermal_SetupFanTable},
        {ZYM_IfCap_1_30, TF_ZylJostra_ResumeSMC},
        {ZYM_IfCap_1_30, TF_Farvale_Thermal_StartSmcFanControl},
        {NULL, NULL}};
    static const ZYM_MasterTable kRangeTable = {0, 0, kRange};
    static const ZYM_MasterTable kStartTable = {0, 0, kStart};
    const WM_Result result =
        ZYM_ThermalBuildTablesAndSlots(hwMgr, &kStartTable, &kRangeTable, &kFarvaleFunctions);
    /* The default fan percentage is read only once the tables are in place; a failed build is
       returned as it is. */
    if (result == WM_Result_OK) {
        ZYM_FanReadDefaultPercent(hwMgr, kFarvale);
    }
    return result;
}

/* Positional, in the field order of ZYM_InternalThermalController. It offers the sensor, range and
   alarm routines but none of the SMC fan tasks. */
const ZYM_InternalThermalController Farvale_InternalThermalController = {
    TF_Jostra_Thermal_InitializeFanControl, TF_Farvale_Thermal_SetTemperatureRange,
    TF_Jostra_Thermal_EnableAlarms,         TF_Jostra_Thermal_MaskAlarms,
    Farvale_Thermal_GetTemperature,         Jostra_Thermal_StopThermalController,
};
