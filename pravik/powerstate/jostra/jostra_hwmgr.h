/* The services the Orlin and Ambrel back ends share on the Quillet-generation GPUs: the private
 * record every such back end allocates, the conversion of clocks and activity parameters into
 * SMC values, the register steps of their task tables, the SMC message steps, thermal and GPIO
 * interrupt registration and clean-up. Registers are dword indices; PCIe port registers go
 * through the pair 0xE/0xF. */
#ifndef PRAVIK_POWERSTATE_JOSTRA_HWMGR_H
#define PRAVIK_POWERSTATE_JOSTRA_HWMGR_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/jostra/jostra_powerstate.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZylJostra_TrendCoefficients = 15, ZylJostra_SavedClockRegisters = 13 };

/* The BACO distance before the table gave a state near the BACO level. */
enum { ZylJostra_NoBacoMatch = 65535 };

/* The saved clock registers, in the order of ZylJostra_SavedClockRegisterIndices. */
enum {
    ZylJostra_Saved180,
    ZylJostra_Saved181,
    ZylJostra_Saved182,
    ZylJostra_Saved1E4,
    ZylJostra_Saved1E5,
    ZylJostra_Saved189,
    ZylJostra_Saved18A,
    ZylJostra_Saved18B,
    ZylJostra_Saved18C,
    ZylJostra_Saved192,
    ZylJostra_Saved193,
    ZylJostra_Saved217,
    ZylJostra_Saved218
};
extern const uint32_t ZylJostra_SavedClockRegisterIndices[ZylJostra_SavedClockRegisters];

/* The multimedia clock-gating runtime tables of the private record. */
enum {
    ZylJostra_AVPClockOnTable,
    ZylJostra_AVPClockOffTable,
    ZylJostra_IDCTClockOnTable,
    ZylJostra_IDCTClockOffTable,
    ZylJostra_QVXClockOnTable,
    ZylJostra_QVXClockOffTable,
    ZylJostra_MMClockTables
};

typedef struct ZylJostraInterruptRecord {
    ZYM_InterruptFunction callback;
    void* context;
    uint32_t word;
} ZylJostraInterruptRecord;

/* A record whose handler calls a client's callback. */
typedef struct ZylJostraClientInterrupt {
    ZYM_InterruptFunction handler; /* called with the record */
    ZYM_HwMgr* hwMgr;
    uint32_t word;
    ZYM_InterruptFunction clientCallback;
    void* clientContext;
} ZylJostraClientInterrupt;

typedef struct ZylJostraPrivateData {
    uint32_t activitySamplingInterval;
    uint32_t highSamplingInterval;
    uint32_t bsp;
    uint32_t bsu;
    uint32_t pbsp;
    uint32_t pbsu;
    uint32_t samplePeriodWord;
    uint32_t highSamplePeriodWord;
    uint32_t raisingLowPercent;
    uint32_t raisingMediumPercent;
    uint32_t loweringHighPercent;
    uint32_t loweringMediumPercent;
    uint32_t trendDetection;
    uint32_t votingRightsClients;
    uint32_t thermalProtectCounter;
    uint32_t staticScreenThresholdUnit;
    uint32_t staticScreenThreshold;
    uint32_t gfxIdleThreshold;
    uint32_t frequencyChangeTimeoutUnit;
    uint32_t frequencyChangeTimeout;
    uint32_t vddcControlledByGPIO;
    uint32_t mpllLockTime;
    uint32_t mpllResetTime;
    uint32_t activityHysteresis;
    uint32_t upTrendCoefficients[ZylJostra_TrendCoefficients];
    uint32_t downTrendCoefficients[ZylJostra_TrendCoefficients];
    ZylJostraInterruptRecord externalThermalInterrupt;
    ZylJostraInterruptRecord highTemperatureInterrupt;
    ZylJostraInterruptRecord lowTemperatureInterrupt;
    ZylJostraInterruptRecord gfxBusyInterrupt;
    ZylJostraInterruptRecord gfxIdleInterrupt;
    uint32_t dpmEventSources;
    ZylJostraClientInterrupt throttleInterrupt;
    ZylJostraClientInterrupt powerSourceInterrupt;
    ZYM_RuntimeTable mmClockTables[ZylJostra_MMClockTables];
    uint32_t savedClockRegisters[ZylJostra_SavedClockRegisters];
    uint32_t savedProfileRegister;
    uint32_t mgcgCgttLocal0;
    uint32_t mgcgCgttLocal1;
    uint32_t cgtsSmControl;
    uint32_t gddr5;
    uint16_t acpiVddc;
    uint16_t acpiVddci;
    uint32_t acpiPcieGen2;
    uint32_t pcieGen2Capable;
    uint32_t bootInGen2;
    uint16_t maxVDDC;
    uint16_t stateTableStart;
    uint16_t softRegisterStart;
    uint16_t smcRamLimit;
    uint16_t mcRegisterTableStart;
    uint16_t fanTableStart;
    /* Filled while the table's states are read. */
    uint32_t statesSeen;
    uint16_t lowestVddc;  /* of the low levels */
    uint16_t highestVddc; /* of the high levels */
    uint32_t highestMemoryClock;
    uint32_t bacoDistance;
    ZylJostraPerformanceLevel bacoLevel;
    /* BACO: bit 0 I/O access, bit 1 skip the hardware, bit 2 requested, bit 3 the boot level
     * needs gen 2, bits 23:16 PCIe lanes, bits 31:24 PCIe gen. */
    uint32_t bacoFlags;
    /* What getNORDOPowerLevel answers: the highest low-level engine clock of the states. */
    ZYM_NORDOPowerLimits nordoPowerLimits;
    /* The back end's settings. */
    uint32_t vddciControlled;
    uint32_t mcDownloadDisabled;
    /* The versions read from the SMC firmware header and the memory controller. */
    uint32_t smcFirmwareVersion;
    uint32_t mcUcodeVersion;
} ZylJostraPrivateData;

/* 1 when the SMC answered the message with 1, else 2. */
WM_Result ZylJostra_SendMessage(ZYM_HwMgr* hwMgr, uint8_t message);

/* The record of the manager's back end; the Orlin and Ambrel records begin with it. */
ZylJostraPrivateData* ZylJostra_PrivateDataOf(ZYM_HwMgr* hwMgr);
/* Allocates and zeroes the back end's record (size bytes, at least the shared part), sets
 * the defaults of the shared part that do not come from keys and hangs it from the manager;
 * null when the pool has no room. */
ZylJostraPrivateData* ZylJostra_AllocatePrivateData(ZYM_HwMgr* hwMgr, uint32_t size);

/* Values. */
uint32_t ZylJostra_GetReferenceClock(ZYM_HwMgr* hwMgr);
/* Six big-endian words: the images of dwords 0x180, 0x181, 0x182, 0x1E4, 0x1E5, then the
 * engine clock. */
typedef struct ZylJostraSclkValue {
    uint32_t vCG_SPLL_FUNC_CNTL;
    uint32_t vCG_SPLL_FUNC_CNTL_2;
    uint32_t vCG_SPLL_FUNC_CNTL_3;
    uint32_t vCG_SPLL_SPREAD_SPECTRUM;
    uint32_t vCG_SPLL_SPREAD_SPECTRUM_2;
    uint32_t sclk_value;
} ZylJostraSclkValue;
WM_Result ZylIlvar_PopulateSCLKValue(ZYM_HwMgr* hwMgr, uint32_t engineClock,
                                     ZylJostraSclkValue* value);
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
ZYLJOSTRA_TASK(TF_ZylJostra_EnableVotingRights);
ZYLJOSTRA_TASK(TF_ZylJostra_DisableVotingRights);
ZYLJOSTRA_TASK(TF_ZylJostra_EnableVoltageControl);
ZYLJOSTRA_TASK(TF_ZylJostra_DisableDynamicPCIeGen2);
ZYLJOSTRA_TASK(TF_ZylJostra_SaveProfileRegister);
ZYLJOSTRA_TASK(TF_ZylJostra_RestoreProfileRegister);
ZYLJOSTRA_TASK(TF_ZylJostra_DetectMemoryType);
ZYLJOSTRA_TASK(TF_ZylJostra_ReadMCUcodeVersion);
ZYLJOSTRA_TASK(TF_ZylJostra_DetectPCIeGen2);
ZYLJOSTRA_TASK(TF_ZylJostra_SaveClockRegisters);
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
/* Source bit set (on) or cleared; a change reprograms the throttling source, thermal
 * protection on while capability protectionCap is set. 7 for a bit above 31. */
WM_Result ZylJostra_ChangeDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t source, int on,
                                         uint32_t protectionCap);
/* The same over a back end's registers (the PM control with thermal protection off in bit 2,
 * the throttle source in bits 0-2 of the thermal control) and source mask. */
typedef struct ZylJostraEventSourceRegisters {
    uint32_t generalPMControl;
    uint32_t thermalControl;
    const ZYM_RegisterAccess* access; /* NULL: MMIO dwords */
} ZylJostraEventSourceRegisters;
WM_Result ZylJostra_ChangeDPMEventSourceIn(ZYM_HwMgr* hwMgr,
                                           const ZylJostraEventSourceRegisters* registers,
                                           uint32_t* sources, uint32_t source, int on,
                                           uint32_t protectionCap);
WM_Result ZylJostra_EnableDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t source);
WM_Result ZylJostra_DisableDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t source);
WM_Result ZylJostra_RegisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                                     const ZYM_InterruptCallback* callback);
/* The callback into both records, registered as the high (0xFF00002C) and then the low
 * (0xFF00002D) temperature interrupt; the first failure. */
WM_Result ZylJostra_RegisterTemperatureInterrupts(ZYM_HwMgr* hwMgr, ZylJostraInterruptRecord* high,
                                                  ZylJostraInterruptRecord* low,
                                                  const ZYM_InterruptCallback* callback);
WM_Result ZylJostra_UnregisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr);
/* The same two, doing nothing (1) while the driver's thermal policy is off. */
WM_Result ZylJostra_RegisterPolicyTemperatureInterrupts(ZYM_HwMgr* hwMgr, uint32_t policyOff,
                                                        ZylJostraInterruptRecord* high,
                                                        ZylJostraInterruptRecord* low,
                                                        const ZYM_InterruptCallback* callback);
WM_Result ZylJostra_UnregisterPolicyTemperatureInterrupts(ZYM_HwMgr* hwMgr, uint32_t policyOff);
/* Registers the record under the external controller's thermal source; with callAtOnce set the
   caller's function is called once after a registration that worked. */
WM_Result ZylJostra_RegisterThermalRecord(ZYM_HwMgr* hwMgr, ZylJostraInterruptRecord* record,
                                          const ZYM_InterruptCallback* callback, int callAtOnce);
WM_Result ZylJostra_RegisterExternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                                     ZYM_InterruptFunction callback, void* context);
WM_Result ZylJostra_UnregisterExternalThermalInterrupt(ZYM_HwMgr* hwMgr);
/* The thermal interrupt slots: the internal controller's (the back end's internal type or 141)
   or, for any other controller but none, the external controller's. */
typedef struct ZylJostraThermalInterruptSlots {
    WM_Result (*registerInternal)(ZYM_HwMgr* hwMgr, const ZYM_InterruptCallback* callback);
    WM_Result (*registerExternal)(ZYM_HwMgr* hwMgr, const ZYM_InterruptCallback* callback);
} ZylJostraThermalInterruptSlots;
void ZylJostra_FillThermalInterruptSlots(ZYM_HwMgr* hwMgr, uint8_t internalType,
                                         const ZylJostraThermalInterruptSlots* slots);
WM_Result ZylJostra_RegisterThrottleInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                              void* context);
WM_Result ZylJostra_UnregisterThrottleInterrupt(ZYM_HwMgr* hwMgr);
WM_Result ZylJostra_RegisterPowerSourceInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                                 void* context);
WM_Result ZylJostra_UnregisterPowerSourceInterrupt(ZYM_HwMgr* hwMgr);
void ZylJostra_ThrottleInterruptHandler(void* record);
/* The record with its handler, the manager and the client's callback and context. */
void ZylJostra_FillClientRecord(ZYM_HwMgr* hwMgr, ZylJostraClientInterrupt* record,
                                ZYM_InterruptFunction handler, ZYM_InterruptFunction callback,
                                void* context);
/* The record filled with the throttle handler and registered (with polarity 0 when asked), and
 * the callback called once whatever the answer; the host's answer. */
WM_Result ZylJostra_RegisterClientInterrupt(ZYM_HwMgr* hwMgr, ZylJostraClientInterrupt* record,
                                            uint32_t source, int withPolarity,
                                            ZYM_InterruptFunction callback, void* context);
/* The SMC-to-host interrupt (source 0xFF000063) with the caller's record; 1 whatever the host
 * answers. Unregistering warns on failure and answers 1. */
WM_Result ZylJostra_RegisterSmcToHostInterrupt(ZYM_HwMgr* hwMgr, ZylJostraInterruptRecord* record,
                                               ZYM_InterruptFunction callback, void* context);
WM_Result ZylJostra_UnregisterSmcToHostInterrupt(ZYM_HwMgr* hwMgr);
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
