/* The master lists of the Glent back end's runtime tables (glent_dpm.c). */
#ifndef PRAVIK_POWERSTATE_GLENT_DPM_H
#define PRAVIK_POWERSTATE_GLENT_DPM_H

#include "pravik/powerstate/common/tasktables.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Exposes one constant master table for each runtime table: setup, reset, state change, lane
   width, dynamic state on and off, and display change. The task lists behind them are private to
   glent_dpm.c, including their order and conditions. */
extern const ZYM_MasterTable ZylGlent_SetupAsicMaster;
extern const ZYM_MasterTable ZylGlent_ResetAsicMaster;
extern const ZYM_MasterTable ZylGlent_SetPowerStateMaster;
extern const ZYM_MasterTable ZylGlent_SetPCIeLaneWidthMaster;
extern const ZYM_MasterTable ZylGlent_EnableDynamicStateManagementMaster;
extern const ZYM_MasterTable ZylGlent_DisableDynamicStateManagementMaster;
extern const ZYM_MasterTable ZylGlent_DisplayConfigurationChangedMaster;

#ifdef __cplusplus
}
#endif

#endif
