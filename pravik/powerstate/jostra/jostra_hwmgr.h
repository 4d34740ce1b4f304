/* The services the Orlin and Ambrel back ends share on the Quillet-generation GPUs: the
 * conversion of clocks and activity parameters into SMC values, the register steps of their
 * task tables, the SMC message steps, thermal and GPIO interrupt registration and clean-up.
 * Registers are dword indices; PCIe port registers go through the pair 0xE/0xF. */
#ifndef PRAVIK_POWERSTATE_JOSTRA_HWMGR_H
#define PRAVIK_POWERSTATE_JOSTRA_HWMGR_H

#include <stdint.h>

#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/interrupt_records.h"
#include "pravik/powerstate/common/smc_state_table.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/jostra/jostra_powerstate.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Values. */
uint32_t ZylJostra_GetReferenceClock(ZYM_HwMgr* hwMgr);
WM_Result ZylIlvar_PopulateSCLKValue(ZYM_HwMgr* hwMgr, uint32_t engineClock,
                                     ZYM_SmcSclkValue* value);
uint8_t ZylJostra_CalculateMemoryRefreshRate(ZYM_HwMgr* hwMgr, uint32_t engineClock);
/* The activity-threshold (aT) and sample-period (bSP) words of the three SMC levels, stored
 * big-endian; 2 with nothing written when a denominator is 0. */
WM_Result ZylJostra_PopulateActivityThresholds(ZYM_HwMgr* hwMgr, const ZylJostraPowerState* state,
                                               uint32_t activityThreshold[ZylJostra_LevelCount]);
void ZylJostra_PopulateSamplePeriods(ZYM_HwMgr* hwMgr, uint32_t samplePeriod[ZylJostra_LevelCount]);
WM_Result ZylJostra_WriteSoftRegister(ZYM_HwMgr* hwMgr, uint16_t offset, uint32_t value);
WM_Result ZylJostra_ProgramTimingSoftRegisters(ZYM_HwMgr* hwMgr);

/* Tasks. */
#define ZYLJOSTRA_TASK(name)                                                   \
    WM_Result name(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch, \
                   WM_Result resultSoFar)
/* For a task body that takes nothing but the manager. */
#define ZYLJOSTRA_UNUSED_TASK_ARGUMENTS() \
    (void)input;                          \
    (void)output;                         \
    (void)scratch;                        \
    (void)resultSoFar
ZYLJOSTRA_TASK(TF_ZylJostra_EnableBackBias);
ZYLJOSTRA_TASK(TF_ZylJostra_ProgramSamplePeriod);
ZYLJOSTRA_TASK(TF_ZylJostra_ProgramGfxIdleThreshold);
ZYLJOSTRA_TASK(TF_ZylJostra_ProgramTrendCoefficients);
ZYLJOSTRA_TASK(TF_ZylJostra_ProgramThermalProtectCounter);
ZYLJOSTRA_TASK(TF_ZylJostra_ProgramStaticScreenThreshold);
ZYLJOSTRA_TASK(TF_ZylJostra_SetDword184Bit5);
/* The DPM parameters as the back ends' enable lists program them, one after the other: sample
 * periods, graphics idle threshold, trend coefficients, thermal-protect counter and static-screen
 * threshold. */
/* clang-format off */
#define ZYLJOSTRA_DPM_PARAMETER_TASKS                   \
    {NULL, TF_ZylJostra_ProgramSamplePeriod},           \
    {NULL, TF_ZylJostra_ProgramGfxIdleThreshold},       \
    {NULL, TF_ZylJostra_ProgramTrendCoefficients},      \
    {NULL, TF_ZylJostra_ProgramThermalProtectCounter},  \
    {NULL, TF_ZylJostra_ProgramStaticScreenThreshold}
/* clang-format on */
ZYLJOSTRA_TASK(TF_ZylJostra_EnableVotingRights);
ZYLJOSTRA_TASK(TF_ZylJostra_DisableVotingRights);
ZYLJOSTRA_TASK(TF_ZylJostra_EnableVoltageControl);
ZYLJOSTRA_TASK(TF_ZylJostra_DisableDynamicPCIeGen2);
ZYLJOSTRA_TASK(TF_ZylJostra_SaveProfileRegister);
ZYLJOSTRA_TASK(TF_ZylJostra_RestoreProfileRegister);
ZYLJOSTRA_TASK(TF_ZylJostra_DetectMemoryType);
ZYLJOSTRA_TASK(TF_ZylJostra_ReadMCUcodeVersion);
ZYLJOSTRA_TASK(TF_ZylJostra_DetectPCIeGen2);
ZYLJOSTRA_TASK(TF_ZYM_SaveClockRegisters);
ZYLJOSTRA_TASK(TF_ZylJostra_StartSMC);
ZYLJOSTRA_TASK(TF_ZylJostra_StopSMC);
ZYLJOSTRA_TASK(TF_ZylJostra_ReadSMCFirmwareVersion);
ZYLJOSTRA_TASK(TF_ZylJostra_SetupGfxActivityInterrupts);
ZYLJOSTRA_TASK(TF_ZylJostra_CleanupGfxActivityInterrupts);
ZYLJOSTRA_TASK(TF_ZylJostra_HaltSMC);
ZYLJOSTRA_TASK(TF_ZylJostra_ResumeSMC);
ZYLJOSTRA_TASK(TF_ZylJostra_SwitchToSwState);
ZYLJOSTRA_TASK(TF_ZylJostra_SwitchToInitialState);
ZYLJOSTRA_TASK(TF_ZylJostra_ForceLowLevel);
/* The input points to a u16 level count. */
ZYLJOSTRA_TASK(TF_ZylJostra_RestrictPerformanceLevels);
/* The input is the ZYM_PowerStatePair of the state change. */
ZYLJOSTRA_TASK(TF_ZylJostra_SetQVXClocksBeforeSetEngClock);
ZYLJOSTRA_TASK(TF_ZylJostra_SetQVXClocksAfterSetEngClock);
/* The input points to a u32 lane count. */
ZYLJOSTRA_TASK(TF_ZylJostra_SetPCIeLaneWidth);
ZYLJOSTRA_TASK(TF_ZylJostra_EnableDPMEventSource);
ZYLJOSTRA_TASK(TF_ZylJostra_DisableDPMEventSource);

/* Slots. */
WM_Result ZylJostra_EnableDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t source);
WM_Result ZylJostra_DisableDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t source);
WM_Result ZylJostra_RegisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                                     const ZYM_InterruptCallback* callback);
WM_Result ZylJostra_UnregisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr);
WM_Result ZylJostra_RegisterExternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                                     ZYM_InterruptFunction callback, void* context);
WM_Result ZylJostra_UnregisterExternalThermalInterrupt(ZYM_HwMgr* hwMgr);
WM_Result ZylJostra_RegisterThrottleInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                              void* context);
WM_Result ZylJostra_UnregisterThrottleInterrupt(ZYM_HwMgr* hwMgr);
WM_Result ZylJostra_RegisterPowerSourceInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                                 void* context);
WM_Result ZylJostra_UnregisterPowerSourceInterrupt(ZYM_HwMgr* hwMgr);
void ZylJostra_ThrottleInterruptHandler(void* record);
void ZylJostra_PowerSourceInterruptHandler(void* record);
uint32_t ZylJostra_ReadACDCGPIOState(ZYM_HwMgr* hwMgr);
uint32_t ZylJostra_ReadExternalThermalGPIOState(ZYM_HwMgr* hwMgr);
uint32_t ZylJostra_GetGPIOThrottleState(ZYM_HwMgr* hwMgr);
WM_Result ZylJostra_NotifyPowerSource(ZYM_HwMgr* hwMgr, uint32_t onAC);
WM_Result ZylJostra_NotifyThermalEvent(ZYM_HwMgr* hwMgr, uint32_t flag);
WM_Result ZylJostra_GetCurrentActivity(ZYM_HwMgr* hwMgr, uint32_t* percent);
WM_Result ZylJostra_StepPerformanceLevel(ZYM_HwMgr* hwMgr, uint32_t direction, uint32_t flag);
WM_Result ZylJostra_EnterMinimumPower(ZYM_HwMgr* hwMgr);
WM_Result ZylJostra_ExitMinimumPower(ZYM_HwMgr* hwMgr);
WM_Result ZylJostra_SetPCIeLaneWidth(ZYM_HwMgr* hwMgr, uint32_t lanes);
WM_Result ZylJostra_UnInitialize(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
