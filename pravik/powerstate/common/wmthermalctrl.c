/*
 * Chooses and starts the thermal controller driver for a hardware manager. Initialization runs in
 * layers: the I2C line is registered, fan defaults go into the function slots, and then the driver
 * for the controller type runs and may replace them. Drivers for the external chips are called
 * directly, while those of the chip families come from the modules table and may be absent. The
 * internal controller is implemented here: its two master tables share one check, and both that
 * check and its temperature query depend on the same capability.
 */
#include "pravik/powerstate/common/wmthermalctrl.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/thermal/adt7473.h"
#include "pravik/powerstate/common/thermal/emc2103.h"
#include "pravik/powerstate/common/thermal/lm6x.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/zym_families.h"
#include "pravik/powerstate/common/zym_modules.h"

static const char kModule[] = "wmthermalctrl";

enum { kLibraryI2CLine = 1 };

WM_Result WM_ThermalController_BuildTables(ZYM_HwMgr* hwMgr, const ZYM_MasterTable* start,
                                           const ZYM_MasterTable* range)
{
    WM_Result result = ZYM_ConstructTable(hwMgr, start, &hwMgr->startThermalControllerTable);
    if (result != WM_Result_OK) {
        return result;
    }
    result = ZYM_ConstructTable(hwMgr, range, &hwMgr->setTemperatureRangeTable);
    if (result != WM_Result_OK) {
        /* result still holds the second table's failure here; destroying the start table keeps a
           failed build from leaving one table behind. */
        ZYM_DestroyTable(hwMgr, &hwMgr->startThermalControllerTable);
    }
    return result;
}

/* The fan defaults, until a driver overrides them. */

static WM_Result ZeroFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info)
{
    /* A zeroed record reports no support for reading or writing a percentage or an RPM, which
       agrees with the refusals of the other fan defaults. */
    return KIVO_ZeroMemory(hwMgr->pKIVO, info, (uint32_t)sizeof *info);
}

static WM_Result NoFanValue(ZYM_HwMgr* hwMgr, uint32_t* value)
{
    (void)hwMgr;
    (void)value;
    /* The caller's value stays unwritten, so the result has to be checked before using it. */
    return WM_Result_NotImplemented;
}

static WM_Result NoFanSetting(ZYM_HwMgr* hwMgr, uint32_t value)
{
    (void)hwMgr;
    (void)value;
    return WM_Result_NotImplemented;
}

static WM_Result NoFanReset(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return WM_Result_NotImplemented;
}

static const ZYM_HwMgrFunctions kFanDefaultFunctions = {
    .getFanSpeedInfo = ZeroFanSpeedInfo,
    .getFanSpeedPercent = NoFanValue,
    .getFanSpeedRPM = NoFanValue,
    .setFanSpeedPercent = NoFanSetting,
    .setFanSpeedRPM = NoFanSetting,
    .resetFanSpeedToDefault = NoFanReset,
};

/* The internal default. */

WM_Result TF_WM_InternalThermal_Check(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                      WM_Result resultSoFar)
{
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* The verdict depends on the capability alone: the result so far is dropped, so an earlier
       failure is not passed on from here. */
    return ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 26)) ? WM_Result_OK : WM_Result_NoTemperature;
}

WM_Result WM_InternalThermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature)
{
    (void)temperature;
    return ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 26)) ? WM_Result_OK : WM_Result_NoTemperature;
}

static const ZYM_HwMgrFunctions kInternalFunctions = {
    .getTemperature = WM_InternalThermal_GetTemperature,
    .stopThermalController = ZYM_AnswerOK,
    .uninitializeThermalController = ZYM_AnswerOK,
    .resetFanSpeedToDefault = ZYM_AnswerOK,
};

WM_Result WM_ThermalController_InitializeInternal(ZYM_HwMgr* hwMgr)
{
    static const ZYM_MasterTableEntry kCheck[] = {{NULL, TF_WM_InternalThermal_Check}, {NULL, NULL}};
    static const ZYM_MasterTable kCheckTable = {0, 0, kCheck};
    const WM_Result result = WM_ThermalController_BuildTables(hwMgr, &kCheckTable, &kCheckTable);
    if (result != WM_Result_OK) {
        return result;
    }
    /* Installed only once both tables exist, so a failed build leaves the function slots as they
       were. */
    ZYM_InstallFunctions(hwMgr, &kInternalFunctions);
    return WM_Result_OK;
}

/* The drivers. */

static WM_Result Unknown(void)
{
    WM_Warning("FALSE", "Unknown thermal controller type!", kModule, __LINE__, __func__);
    return WM_Result_Failed;
}

/* A back end's driver; one this build does not have answers 3. */
static WM_Result RunDriver(ZYM_ModuleInitialize driver, ZYM_HwMgr* hwMgr)
{
    /* The modules table may leave a family's driver NULL; testing it here turns that into a result
       instead of a call through NULL. */
    if (driver == NULL) {
        WM_Warning("(NULL != thermalControllerInitialize)",
                   "The thermal controller's driver is not part of this build!", kModule, __LINE__,
                   __func__);
        return WM_Result_NotImplemented;
    }
    return driver(hwMgr);
}

static WM_Result RunGlentDriver(ZYM_HwMgr* hwMgr, const ZYM_ThermalDrivers* drivers)
{
    /* One controller type serves two chip families, so the family picks the driver. Any other
       family answers Failed, while a known family without a driver answers NotImplemented. */
    if (hwMgr->chipFamily == ZYM_Family_Glent) {
        return RunDriver(drivers->glent, hwMgr);
    }
    if (hwMgr->chipFamily == ZYM_Family_Calvik) {
        return RunDriver(drivers->calvik, hwMgr);
    }
    WM_Warning("FALSE", "Unknown ASIC type with VANTA_WM_THERMALCONTROLLER_GLENT!", kModule,
               __LINE__, __func__);
    return WM_Result_Failed;
}

static WM_Result RunDriverOfType(ZYM_HwMgr* hwMgr)
{
    const ZYM_ThermalDrivers* drivers = &ZYM_GetModules()->thermalDrivers;
    switch (hwMgr->thermalController.type) {
        case WM_ThermalController_Internal:
            return WM_ThermalController_InitializeInternal(hwMgr);
        case WM_ThermalController_LM63:
            return WM_LM63_Initialize(hwMgr);
        case WM_ThermalController_LM64:
            return WM_LM64_Initialize(hwMgr);
        case WM_ThermalController_Pindle:
            return RunDriver(drivers->pindle, hwMgr);
        case WM_ThermalController_Jostra:
            return RunDriver(drivers->jostra, hwMgr);
        case WM_ThermalController_ADT7473:
            return WM_ADT7473_Initialize(hwMgr, 0, 0);
        case WM_ThermalController_ExternalGPIO:
            /* This capability is what sets the type apart from the internal one: with it, the
               shared check and temperature query answer OK instead of NoTemperature. */
            ZYM_SetCap(hwMgr, ZYM_CAP(1, 26));
            return WM_ThermalController_InitializeInternal(hwMgr);
        case WM_ThermalController_Tamsel:
            return RunDriver(drivers->tamsel, hwMgr);
        case WM_ThermalController_Glent:
            return RunGlentDriver(hwMgr, drivers);
        case WM_ThermalController_Farvale:
            return RunDriver(drivers->farvale, hwMgr);
        case WM_ThermalController_Gorvale:
            return RunDriver(drivers->gorvale, hwMgr);
        case WM_ThermalController_LM96163:
            return WM_LM96163_Initialize(hwMgr);
        case WM_ThermalController_Hirvale:
            return RunDriver(drivers->hirvale, hwMgr);
        case WM_ThermalController_Mx:
            return RunDriver(drivers->mx, hwMgr);
        case WM_ThermalController_ADT7473WithInternal:
            return WM_ADT7473_With_Internal_Thermal_Initialize(hwMgr, 0, 0);
        case WM_ThermalController_EMC2103WithInternal:
            return WM_EMC2103_With_Internal_Thermal_Initialize(hwMgr);
        /* Numbers the enumeration leaves out, such as 2 or 10, end here. The I2C line and the fan
           defaults are already in place by then. */
        default:
            return Unknown();
    }
}

WM_Result WM_ThermalController_Initialize(ZYM_HwMgr* hwMgr)
{
    const uint8_t line = hwMgr->thermalController.i2cLine;
    if (line != 0) {
        const WM_Result result = KIVO_RegisterI2CChannel(hwMgr->pKIVO, kLibraryI2CLine, line);
        if (result != WM_Result_OK) {
            WM_AssertionFailed("result == WM_Result_OK", "Failed to register I2C line for TC.",
                               kModule, __LINE__, __func__);
            return result;
        }
    }
    /* Must precede the driver: installed afterwards, these defaults would overwrite the fan
       functions the driver supplies. */
    ZYM_InstallFunctions(hwMgr, &kFanDefaultFunctions);
    return RunDriverOfType(hwMgr);
}
