/* Placeholders of the SMU, firmware and gating services of the Glent back end: every one
 * answers 1 and touches nothing; the gating tables hold one task answering 1. */
#include <stddef.h>

#include "pravik/powerstate/glent_hwmgr.h"
#include "pravik/powerstate/tasktables.h"

/* The macro supplies the parameter list, which is why hwMgr can be used here without being
   declared in sight. */
ZYLJOSTRA_TASK(ZylGlent_SMU_LoadFirmware)
{
    (void)hwMgr;
    /* Covers the task parameters other than hwMgr, which is voided separately. */
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(ZylGlent_SMU_ReadFirmwareVersion)
{
    (void)hwMgr;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(ZylGlent_SMU_EnableBoostTimer)
{
    (void)hwMgr;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return WM_Result_OK;
}

WM_Result ZylGlent_SMU_InitializeM3Arbiter(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return WM_Result_OK;
}

WM_Result ZylGlent_SMU_NotifyAltVddnb(ZYM_HwMgr* hwMgr, uint32_t first, uint32_t second)
{
    (void)hwMgr;
    (void)first;
    (void)second;
    return WM_Result_OK;
}

WM_Result ZylGlent_SMU_SetSclkTdpLimit(ZYM_HwMgr* hwMgr, uint32_t level, uint32_t limit)
{
    (void)hwMgr;
    (void)level;
    (void)limit;
    return WM_Result_OK;
}

WM_Result ZylGlent_SMU_BoostStateEnable(ZYM_HwMgr* hwMgr, uint32_t enable)
{
    (void)hwMgr;
    (void)enable;
    return WM_Result_OK;
}

/* Fills the powerGateQVX slot, so a caller there sees success while the block stays as it was. */
WM_Result ZylGlent_SMU_PowerDownQvx(ZYM_HwMgr* hwMgr, uint32_t value)
{
    (void)hwMgr;
    (void)value;
    return WM_Result_OK;
}

WM_Result ZylGlent_SMU_SetPCIePowerGating(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    (void)hwMgr;
    (void)flag;
    return WM_Result_OK;
}

/* Fills the powerUpDownPCIe slot; the answer is the same for either direction and for any target. */
WM_Result ZylGlent_SMU_PowerUpDownPCIe(ZYM_HwMgr* hwMgr, uint32_t target, uint32_t up,
                                       uint32_t argument)
{
    (void)hwMgr;
    (void)target;
    (void)up;
    (void)argument;
    return WM_Result_OK;
}

WM_Result ZylGlent_SetQvxBusy(ZYM_HwMgr* hwMgr, uint32_t busy)
{
    (void)hwMgr;
    (void)busy;
    return WM_Result_OK;
}

/* Fills the updateClockGating slot. Neither the block nor the action is checked, so an unknown
   value also gets WM_Result_OK. */
WM_Result ZylGlent_UpdateClockGating(ZYM_HwMgr* hwMgr, uint32_t block, uint32_t action)
{
    (void)hwMgr;
    (void)block;
    (void)action;
    return WM_Result_OK;
}

/* Sits in the enableNbPowerGating slot, although its own name speaks of Gfx. */
WM_Result ZylGlent_EnableGfxPowerGating(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    (void)hwMgr;
    (void)flag;
    return WM_Result_OK;
}

WM_Result ZylGlent_SetDisplayPhyFlag(ZYM_HwMgr* hwMgr, uint32_t on)
{
    (void)hwMgr;
    (void)on;
    return WM_Result_OK;
}

/* Reports success only; no access information is handed back or stored. */
WM_Result ZylGlent_GetDisplayPhyAccessInfo(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return WM_Result_OK;
}

WM_Result ZylGlent_PowerDownDisplayPhys(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return WM_Result_OK;
}

WM_Result ZylGlent_PowerUpDisplayPhys(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return WM_Result_OK;
}

/* One task with no condition, then the NULL pair that ends the list. Both gating masters share
   this list, so a task added here would run for enabling and disabling alike. */
static const ZYM_MasterTableEntry kNothing[] = {{NULL, ZYM_EmptyTask}, {NULL, NULL}};

const ZYM_MasterTable ZylGlent_DisableClockPowerGatingsMaster = {0, 0, kNothing};
const ZYM_MasterTable ZylGlent_EnableClockPowerGatingsMaster = {0, 0, kNothing};
/* The position decides which table is built from an entry: AVP on and off, MM on and off, IDCT on
   and off, as MultimediaTable lists them. The length must stay at six to match it. */
const ZYM_MasterTable* const ZylGlent_MultimediaMasters[6] = {
    &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable,
    &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable};
