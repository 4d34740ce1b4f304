/* The DPM record the discrete back ends share (their own records begin with it), the engine
 * clock registers it saves and the DPM event sources it keeps, which select the throttling
 * source of the thermal control and thermal protection. */
#ifndef PRAVIK_POWERSTATE_COMMON_DPM_RECORD_H
#define PRAVIK_POWERSTATE_COMMON_DPM_RECORD_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/interrupt_records.h"
#include "pravik/powerstate/common/performance_level.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmregaccess.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZYM_SavedClockRegisters = 13 };

/* The BACO distance before the table gave a state near the BACO level. */
enum { ZYM_NoBacoMatch = 65535 };

/* The saved clock registers, in the order of ZYM_SavedClockRegisterIndices. */
enum {
    ZYM_Saved180,
    ZYM_Saved181,
    ZYM_Saved182,
    ZYM_Saved1E4,
    ZYM_Saved1E5,
    ZYM_Saved189,
    ZYM_Saved18A,
    ZYM_Saved18B,
    ZYM_Saved18C,
    ZYM_Saved192,
    ZYM_Saved193,
    ZYM_Saved217,
    ZYM_Saved218
};
extern const uint32_t ZYM_SavedClockRegisterIndices[ZYM_SavedClockRegisters];

/* The multimedia clock-gating runtime tables of the record. */
enum {
    ZYM_AVPClockOnTable,
    ZYM_AVPClockOffTable,
    ZYM_IDCTClockOnTable,
    ZYM_IDCTClockOffTable,
    ZYM_QVXClockOnTable,
    ZYM_QVXClockOffTable,
    ZYM_MMClockTables
};

/* The DPM record of the discrete back ends: the Orlin, Ambrel and Farvale records begin with
 * it. */
typedef struct ZYM_DpmRecord {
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
    uint32_t upTrendCoefficients[ZYM_TrendCoefficients];
    uint32_t downTrendCoefficients[ZYM_TrendCoefficients];
    ZYM_InterruptRecord externalThermalInterrupt;
    ZYM_InterruptRecord highTemperatureInterrupt;
    ZYM_InterruptRecord lowTemperatureInterrupt;
    ZYM_InterruptRecord gfxBusyInterrupt;
    ZYM_InterruptRecord gfxIdleInterrupt;
    uint32_t dpmEventSources;
    ZYM_ClientInterrupt throttleInterrupt;
    ZYM_ClientInterrupt powerSourceInterrupt;
    ZYM_RuntimeTable mmClockTables[ZYM_MMClockTables];
    uint32_t savedClockRegisters[ZYM_SavedClockRegisters];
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
} ZYM_DpmRecord;

/* The record of the manager's back end. */
ZYM_DpmRecord* ZYM_DpmRecordOf(ZYM_HwMgr* hwMgr);
/* Allocates and zeroes the back end's record (size bytes, at least the DPM record), sets the
 * defaults of the DPM record that do not come from keys and hangs it from the manager; null
 * when the pool has no room. */
ZYM_DpmRecord* ZYM_AllocateDpmRecord(ZYM_HwMgr* hwMgr, uint32_t size);

/* The BACO keys into the record's BACO flags (the BACO distance reset), the highest VDDC, the
 * ULPS capability, and the MC programming keys into the flags (kept when neither key is set)
 * and the record's MC download bit. */
void ZYM_ReadBacoAndMemoryKeys(ZYM_HwMgr* hwMgr, uint32_t* mcProgrammingFlags);
/* Master-list predicate: VDDC is controlled through GPIO. */
uint32_t ZYM_IfVddcByGPIO(ZYM_HwMgr* hwMgr);

/* Reads the engine clock registers into the record. */
WM_Result TF_ZYM_SaveClockRegisters(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                    WM_Result resultSoFar);

/* Source bit set (on) or cleared in the record's sources; a change reprograms the throttling
 * source, thermal protection on while capability protectionCap is set. 7 for a bit above 31. */
WM_Result ZYM_ChangeDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t source, int on,
                                   uint32_t protectionCap);
/* The same over a back end's registers (the PM control with thermal protection off in bit 2,
 * the throttle source in bits 0-2 of the thermal control) and source mask. */
typedef struct ZYM_EventSourceRegisters {
    uint32_t generalPMControl;
    uint32_t thermalControl;
    const ZYM_RegisterAccess* access; /* NULL: MMIO dwords */
} ZYM_EventSourceRegisters;
WM_Result ZYM_ChangeDPMEventSourceIn(ZYM_HwMgr* hwMgr, const ZYM_EventSourceRegisters* registers,
                                     uint32_t* sources, uint32_t source, int on,
                                     uint32_t protectionCap);

#ifdef __cplusplus
}
#endif

#endif
