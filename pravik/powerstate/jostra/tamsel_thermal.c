#include "pravik/powerstate/jostra/tamsel_thermal.h"

#include <stddef.h>

#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_smc.h"
#include "pravik/powerstate/jostra/jostra_thermal.h"

static const char kModule[] = "tamsel_thermal";

#define WARN(condition, message) WM_Warning(condition, message, kModule, __LINE__, __func__)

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

static void PutWord(uint8_t* bytes, uint32_t offset, uint32_t value)
{
    bytes[offset] = (uint8_t)(value >> 8);
    bytes[offset + 1] = (uint8_t)value;
}

static uint32_t Slope(int32_t pwmFrom, int32_t pwmTo, int32_t tFrom, int32_t tTo, uint32_t duty100)
{
    return (uint32_t)(((pwmTo - pwmFrom) * (int32_t)duty100 * 16 / (tTo - tFrom) + 50) / 100);
}

/* The 36 bytes of the SMC fan table, big-endian. */
static void BuildFanTable(ZYM_HwMgr* hwMgr, uint32_t duty100, const Tamsel_FanTableTarget* target,
                          uint8_t* table)
{
    const ZYM_ThermalController* fan = &hwMgr->thermalController;
    const uint32_t minimumDuty =
        fan->pwmMin * duty100 / 10000 + ((fan->pwmMin * duty100 * 2 / 10000) & 1u);
    const uint32_t slope1 = Slope(fan->pwmMin, fan->pwmMed, fan->tMin, fan->tMed, duty100);
    const uint32_t slope2 = Slope(fan->pwmMed, fan->pwmHigh, fan->tMed, fan->tHigh, duty100);
    const uint32_t cycle = target->referenceClock(hwMgr) * fan->fanControlCycleDelay / 1600;
    KIVO_ZeroMemory(hwMgr->pKIVO, table, Tamsel_FanTableSize);
    PutWord(table, 2, (fan->tMin + 50u) / 100);
    PutWord(table, 4, (fan->tMed + 50u) / 100);
    PutWord(table, 6, target->highPoint);
    PutWord(table, 8, slope1);
    PutWord(table, 10, slope2);
    PutWord(table, 12, minimumDuty);
    PutWord(table, 14, 1);
    PutWord(table, 16, fan->tHyst);
    PutWord(table, 18, 1);
    PutWord(table, 20, 5);
    PutWord(table, 28, cycle >> 16);
    PutWord(table, 30, cycle);
    PutWord(table, 32, duty100);
    table[34] = target->byte34;
}

WM_Result Tamsel_Thermal_UploadFanTableTo(ZYM_HwMgr* hwMgr, const Tamsel_FanTableTarget* target)
{
    const ZYM_ThermalController* fan = &hwMgr->thermalController;
    const uint32_t duty100 =
        ZYM_ReadRegisterBy(hwMgr, target->access, target->duty100Register) & 0xFFu;
    uint8_t table[Tamsel_FanTableSize];
    if (target->start == 0) {
        WARN("FALSE", "Fan table is missing from the firmware. Using hardware fan control.");
        return WM_Result_Failed;
    }
    if (duty100 == 0) {
        WARN("(0 != duty100)",
             "Could not determine 100% PWM settings. Using hardware fan control.");
        return WM_Result_Failed;
    }
    if (fan->tMed <= fan->tMin || fan->tHigh <= fan->tMed) {
        WARN("(tMin < tMed) && (tMed < tHigh)",
             "The fan table's temperatures do not rise. Using hardware fan control.");
        return WM_Result_Failed;
    }
    BuildFanTable(hwMgr, duty100, target, table);
    if (target->copy(hwMgr, target->start, table, Tamsel_FanTableSize, target->limit) !=
        WM_Result_OK) {
        WARN("FALSE", "Failed to load fan table to the SMC.");
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

static WM_Result CopyToJostraSmc(ZYM_HwMgr* hwMgr, uint32_t start, const uint8_t* bytes,
                                 uint32_t size, uint32_t limit)
{
    return jostra_CopyBytesToSmc(hwMgr, (uint16_t)start, bytes, size, (uint16_t)limit);
}

WM_Result Tamsel_Thermal_UploadFanTable(ZYM_HwMgr* hwMgr, uint16_t fanTableStart,
                                        uint16_t smcRamLimit, uint32_t highPoint)
{
    const Tamsel_FanTableTarget target = {fanTableStart,   smcRamLimit, kDuty100,
                                          highPoint,       0,           ZylJostra_GetReferenceClock,
                                          CopyToJostraSmc, NULL};
    return Tamsel_Thermal_UploadFanTableTo(hwMgr, &target);
}

static WM_Result UploadFanTable(ZYM_HwMgr* hwMgr)
{
    const ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    return Tamsel_Thermal_UploadFanTable(hwMgr, data == NULL ? 0 : data->fanTableStart,
                                         data == NULL ? 0 : data->smcRamLimit,
                                         kThirdTemperaturePoint);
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
        Jostra_FanCtrl_SetStaticMode(hwMgr, kStaticMode);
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
    Jostra_FanCtrl_SetStaticMode(hwMgr, kStaticMode);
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
