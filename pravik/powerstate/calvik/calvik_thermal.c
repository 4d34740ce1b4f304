/*
 * Ties the Calvik register layout to the shared APU thermal code. Initialization installs a task
 * table, a temperature reader and a stop function, and these hand the same constant layout to the
 * shared helpers. The two interrupt tasks go through a policy check first, while the range task
 * and the temperature reader do not. The policy key is looked up in the back end's private data on
 * each call, so that data must exist before a task runs.
 */
#include "pravik/powerstate/calvik/calvik_thermal.h"

#include <stddef.h>

#include "pravik/powerstate/calvik/calvik_hwmgr.h"
#include "pravik/powerstate/calvik/calvik_smu.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/thermal/apu_thermal.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"

/* Describes two registers reached in different ways: the control word names no access of its own,
   while the temperature goes through the SMU access. A shift of 3 drops the fraction bits, so a
   raw 0x4A8 gives 149. */
static const ApuThermal_Layout kLayout = {.controlAccess = NULL,
                                          .control = 0x1CE,
                                          .highShift = 0,
                                          .lowShift = 8,
                                          .unmaskSet = 0,
                                          .unmaskOneByOne = 0,
                                          .temperatureAccess = &ZylCalvik_SmuRegisters,
                                          .temperature = 0x1F390,
                                          .temperatureShift = 3};

/* The interrupts stay as they are while the driver's thermal policy is off. */
static WM_Result FollowPolicy(ZYM_HwMgr* hwMgr,
                              void (*change)(ZYM_HwMgr*, const ApuThermal_Layout*))
{
    return ApuThermal_FollowPolicy(
        hwMgr, &kLayout, ZylCalvik_PrivateDataOf(hwMgr)->keys.disableDriverThermalPolicy, change);
}

ZYLJOSTRA_TASK(Calvik_Thermal_TF_DisableThermalInterrupt)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return FollowPolicy(hwMgr, ApuThermal_MaskInterrupts);
}

/* The input must point to a WM_TemperatureRange, as the cast checks nothing. An earlier task's
   failure in resultSoFar does not hold this step back. */
WM_Result Calvik_Thermal_TF_SetTemperatureRange(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                void* scratch, WM_Result resultSoFar)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return ApuThermal_SetTemperatureRange(hwMgr, &kLayout, (const WM_TemperatureRange*)input);
}

ZYLJOSTRA_TASK(Calvik_Thermal_TF_EnableThermalInterrupt)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return FollowPolicy(hwMgr, ApuThermal_UnmaskInterrupts);
}

WM_Result Calvik_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature)
{
    /* The temperature lies behind the SMU's index/data pair, so the read belongs inside the SMU
       lock. The output pointer is written unconditionally and must not be null. */
    ZylCalvik_AcquireSmu(hwMgr);
    *temperature = (uint32_t)ApuThermal_Temperature(hwMgr, &kLayout);
    ZylCalvik_ReleaseSmu(hwMgr);
    return WM_Result_OK;
}

/* Fits the five-argument task to the stop slot, which passes the manager alone. */
static WM_Result StopThermalController(ZYM_HwMgr* hwMgr)
{
    return Calvik_Thermal_TF_DisableThermalInterrupt(hwMgr, NULL, NULL, NULL, WM_Result_OK);
}

/* The order matters: interrupts are masked before the thresholds change and unmasked after, so a
   half-changed range raises none. The pair of nulls ends the list. */
static const ZYM_MasterTableEntry kThermalList[] = {
    {NULL, Calvik_Thermal_TF_DisableThermalInterrupt},
    {NULL, Calvik_Thermal_TF_SetTemperatureRange},
    {NULL, Calvik_Thermal_TF_EnableThermalInterrupt},
    {NULL, NULL}};
static const ZYM_MasterTable kThermalTable = {0, 0, kThermalList};

WM_Result Calvik_Thermal_Initialize(ZYM_HwMgr* hwMgr)
{
    return ApuThermal_Install(hwMgr, &kThermalTable, Calvik_Thermal_GetTemperature,
                              StopThermalController);
}
