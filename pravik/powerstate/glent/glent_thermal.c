/*
 * Hands one constant register layout to the shared ApuThermal helpers, which do the masking, range
 * and temperature work for Glent. Initialization turns a single task list into both the start and
 * the range table, then installs the function slots. When either table runs, the interrupts are
 * masked, the new range is written and, given the capability, the interrupts are unmasked.
 */
#include "pravik/powerstate/glent/glent_thermal.h"

#include <stddef.h>

#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/thermal/apu_thermal.h"
#include "pravik/powerstate/common/wmthermalctrl.h"

/* The shifts place each field in its register: a high threshold field of 0x5A sits in 0x1CD as
   0x5A00, the same low field as 0x5A0000. */
static const ApuThermal_Layout kLayout = {.controlAccess = NULL,
                                          .control = 0x1CD,
                                          .highShift = 8,
                                          .lowShift = 16,
                                          .unmaskSet = 0,
                                          .unmaskOneByOne = 1,
                                          .temperatureAccess = NULL,
                                          .temperature = 0x19E,
                                          .temperatureShift = 0};

WM_Result Glent_Thermal_TF_DisableInterrupts(ZYM_HwMgr* hwMgr, void* input, void* output,
                                             void* scratch, WM_Result resultSoFar)
{
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    ApuThermal_MaskInterrupts(hwMgr, &kLayout);
    return WM_Result_OK;
}

WM_Result Glent_Thermal_TF_SetTemperatureRange(ZYM_HwMgr* hwMgr, void* input, void* output,
                                               void* scratch, WM_Result resultSoFar)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* The input is cast without a check, so whoever runs the table must pass a
       WM_TemperatureRange. Of the three tasks this is the one that passes on a helper's result. */
    return ApuThermal_SetTemperatureRange(hwMgr, &kLayout, (const WM_TemperatureRange*)input);
}

WM_Result Glent_Thermal_TF_EnableInterrupts(ZYM_HwMgr* hwMgr, void* input, void* output,
                                            void* scratch, WM_Result resultSoFar)
{
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    ApuThermal_UnmaskInterrupts(hwMgr, &kLayout);
    return WM_Result_OK;
}

WM_Result Glent_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature)
{
    *temperature = (uint32_t)ApuThermal_Temperature(hwMgr, &kLayout);
    return WM_Result_OK;
}

WM_Result Glent_Thermal_StopThermalController(ZYM_HwMgr* hwMgr)
{
    ZYM_ChangeRegisterBy(hwMgr, NULL, kLayout.control, 0,
                         ApuThermal_HighInterruptMask | ApuThermal_LowInterruptMask);
    return WM_Result_OK;
}

/* The order matters: masking first keeps a half-changed range from raising an interrupt. Without
   capability 2:8 the last task is left out and the interrupts stay masked. The NULL pair ends the
   list. */
static const ZYM_MasterTableEntry kThermalList[] = {
    {NULL, Glent_Thermal_TF_DisableInterrupts},
    {NULL, Glent_Thermal_TF_SetTemperatureRange},
    {ZYM_IfCap_2_8, Glent_Thermal_TF_EnableInterrupts},
    {NULL, NULL}};
static const ZYM_MasterTable kThermalTable = {0, 0, kThermalList};

static const ZYM_HwMgrFunctions kThermalFunctions = {
    .getTemperature = Glent_Thermal_GetTemperature,
    .stopThermalController = Glent_Thermal_StopThermalController,
};

WM_Result Glent_Thermal_Initialize(ZYM_HwMgr* hwMgr)
{
    const WM_Result result =
        WM_ThermalController_BuildTables(hwMgr, &kThermalTable, &kThermalTable);
    /* On failure the function slots are left as they were. */
    if (result != WM_Result_OK) {
        return result;
    }
    ZYM_InstallFunctions(hwMgr, &kThermalFunctions);
    ApuThermal_InstallNoFanSlots(hwMgr);
    return WM_Result_OK;
}
