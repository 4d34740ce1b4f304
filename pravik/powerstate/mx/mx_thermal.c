/* The Mx APUs' thermal controller: the thresholds and interrupt masks in SMU register
 * 0xC2100028 and the temperature in bits 10:3 of SMU register 0x3F810. */
#include "pravik/powerstate/mx/mx_thermal.h"

#include <stddef.h>

#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/thermal/apu_thermal.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/mx/mx_hwmgr.h"
#include "pravik/powerstate/mx/mx_smu.h"

/* Binds the shared APU thermal helpers to one register layout and offers them as a task list plus
   two direct slots. Each task passes the same layout on, so the register details stay in this one
   structure. Masking and unmasking pass through a policy gate, while setting the range and reading
   the temperature do not consult it here. The list order matters: with the policy on, the
   thresholds are rewritten between the mask and the unmask step. */
static const ApuThermal_Layout kLayout = {.controlAccess = &ZylMx_SmuRegisters,
                                          .control = MxSmu_ThermalControl,
                                          .highShift = 0,
                                          .lowShift = 8,
                                          .unmaskSet = 1u << 28,
                                          .unmaskOneByOne = 0,
                                          .temperatureAccess = &ZylMx_SmuRegisters,
                                          .temperature = MxSmu_Temperature,
                                          .temperatureShift = 3};

/* The interrupts stay as they are while the driver's thermal policy is off. */
static WM_Result FollowPolicy(ZYM_HwMgr* hwMgr,
                              void (*change)(ZYM_HwMgr*, const ApuThermal_Layout*))
{
    /* The key is read from the private record on each call, so that record must exist first. The
       change is handed over as a pointer, leaving the helper to decide whether it runs. */
    return ApuThermal_FollowPolicy(
        hwMgr, &kLayout, ZylMx_PrivateDataOf(hwMgr)->keys.disableDriverThermalPolicy, change);
}

static ZYLJOSTRA_TASK(Mx_Thermal_TF_DisableThermalInterrupt)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return FollowPolicy(hwMgr, ApuThermal_MaskInterrupts);
}

static ZYLJOSTRA_TASK(Mx_Thermal_TF_SetTemperatureRange)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* The cast is unchecked, so whoever runs the table must pass a WM_TemperatureRange as input. */
    return ApuThermal_SetTemperatureRange(hwMgr, &kLayout, (const WM_TemperatureRange*)input);
}

static ZYLJOSTRA_TASK(Mx_Thermal_TF_EnableThermalInterrupt)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return FollowPolicy(hwMgr, ApuThermal_UnmaskInterrupts);
}

static WM_Result GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature)
{
    *temperature = (uint32_t)ApuThermal_Temperature(hwMgr, &kLayout);
    /* The answer is OK for every reading, so callers learn nothing about the hardware from the
       result. */
    return WM_Result_OK;
}

static WM_Result StopThermalController(ZYM_HwMgr* hwMgr)
{
    /* The task ignores its table arguments, so NULLs suffice here, and stopping obeys the same
       policy gate as the table step. */
    return Mx_Thermal_TF_DisableThermalInterrupt(hwMgr, NULL, NULL, NULL, WM_Result_OK);
}

/* A NULL first member means the step has no condition, and the pair of NULLs ends the list. */
static const ZYM_MasterTableEntry kThermalList[] = {{NULL, Mx_Thermal_TF_DisableThermalInterrupt},
                                                    {NULL, Mx_Thermal_TF_SetTemperatureRange},
                                                    {NULL, Mx_Thermal_TF_EnableThermalInterrupt},
                                                    {NULL, NULL}};
static const ZYM_MasterTable kThermalTable = {0, 0, kThermalList};

WM_Result Mx_Thermal_Initialize(ZYM_HwMgr* hwMgr)
{
    return ApuThermal_Install(hwMgr, &kThermalTable, GetTemperature, StopThermalController);
}
