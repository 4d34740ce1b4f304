/* The steps that switch dynamic power management of the Quillet-generation GPUs on and off
 * around the SMC (dword 0x18F bit 0: DPM on). */
#ifndef PRAVIK_POWERSTATE_JOSTRA_DYNAMICPM_H
#define PRAVIK_POWERSTATE_JOSTRA_DYNAMICPM_H

#include "pravik/powerstate/jostra/jostra_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

ZYLJOSTRA_TASK(TF_Jostradpm_StopDPM);
/* 19 (the table stops) when DPM is already off, else 1. */
ZYLJOSTRA_TASK(TF_Jostradpm_StopIfDPMOff);
ZYLJOSTRA_TASK(TF_Jostradpm_StopIfDPMOn);
ZYLJOSTRA_TASK(TF_Jostradpm_EnableThermalProtection);
ZYLJOSTRA_TASK(TF_Jostradpm_DisableThermalProtection);
ZYLJOSTRA_TASK(TF_Jostradpm_EnableStaticPM);

#ifdef __cplusplus
}
#endif

#endif
