/* The voltages an SMC back end controls through GPIO, and their tables from the voltage
 * objects. */
#ifndef PRAVIK_POWERSTATE_VOLTAGE_CONTROL_H
#define PRAVIK_POWERSTATE_VOLTAGE_CONTROL_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmvantactrl.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Whether VDDC is controlled through GPIO; with capability 1:23 whether VDDCI is too, the
 * capability cleared when it is not (vddciControlled is left alone without it). */
void ZYM_ReadVoltageControl(ZYM_HwMgr* hwMgr, uint32_t* vddcControlledByGPIO,
                            uint32_t* vddciControlled);
/* The VDDC table of the voltage objects, then the VDDCI table when one is given. */
WM_Result ZYM_ReadVoltageTables(ZYM_HwMgr* hwMgr, WM_VantaCtrl_VoltageTable* vddc,
                                WM_VantaCtrl_VoltageTable* vddci);

#ifdef __cplusplus
}
#endif

#endif
