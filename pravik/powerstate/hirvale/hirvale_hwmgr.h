/* The Hirvale back end of the power-state manager (family 120): its private record, reached
 * through the manager's pBackEndPrivateData. */
#ifndef PRAVIK_POWERSTATE_HIRVALE_HWMGR_H
#define PRAVIK_POWERSTATE_HIRVALE_HWMGR_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/hirvale/hirvale_loadtrim.h"
#include "pravik/powerstate/hirvale/hirvale_mc.h"
#include "pravik/powerstate/hirvale/hirvale_smctable.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Revisions the SMC firmware serves. */
enum { ZylHirvale_FirstRevision = 20, ZylHirvale_RevisionEnd = 40 };

#define ZylHirvale_Magic 0x38AC78B0u

enum {
    ZylHirvale_PowerStateSize = 64,
    ZylHirvale_MaxLevels = 2,
    ZylHirvale_MaxSmcLevels = 8,
    ZylHirvale_NoBacoClocks = 0xFFFF
};

typedef struct ZylHirvalePerformanceLevel {
    uint32_t memoryClock; /* 10 kHz */
    uint32_t engineClock;
    uint16_t pcieGen; /* 0 Gen1, 1 Gen2, 2 Gen3 */
    uint16_t pcieLane;
} ZylHirvalePerformanceLevel;

/* The back end's part of a power state; level 0 is the low level, 1 the high one. */
typedef struct ZylHirvalePowerState {
    uint32_t magic;
    uint32_t qvxVclk;
    uint32_t qvxDclk;
    uint32_t qvnEvclk; /* non-zero: QVN active */
    uint32_t qvnEcclk;
    uint16_t performanceLevelCount;
    uint16_t dcCompatible;
    uint16_t reserved;
    uint32_t pcieLanes;
    ZylHirvalePerformanceLevel performanceLevels[ZylHirvale_MaxLevels];
} ZylHirvalePowerState;

/* The clocks and PCIe word kept for BACO from the first boot state. */
typedef struct ZylHirvaleBacoState {
    uint32_t bestMatch; /* ZylHirvale_NoBacoClocks: none yet */
    uint32_t flags;
    uint32_t memoryClock;
    uint32_t engineClock;
    uint16_t pcieGen;
    uint16_t pcieLanes;
} ZylHirvaleBacoState;

/* The gens and lanes the table's states of one class span. */
typedef struct ZylHirvalePcieRange {
    uint16_t maxGen;
    uint16_t minGen;
    uint16_t maxLanes;
    uint16_t minLanes;
} ZylHirvalePcieRange;

/* The real VDDC and VDDCI of the virtual voltage ids 0xFF01 + i. */
enum { ZylHirvale_LeakageVoltages = 8, ZylHirvale_FirstVirtualVoltageId = 0xFF01 };

typedef struct ZylHirvaleLeakageVoltageTable {
    uint16_t count; /* 8 once read */
    uint16_t vddc[ZylHirvale_LeakageVoltages];
    uint16_t vddci[ZylHirvale_LeakageVoltages];
} ZylHirvaleLeakageVoltageTable;

/* The GPIO pin byte of a function the board does not wire. */
enum { ZylHirvale_NoGpioPin = 5 };

/* Bit 0 of mcFlags. */
enum { ZylHirvale_McDownloadDisabled = 1u << 0 };

typedef struct ZylHirvalePrivateData {
    uint32_t mcFirmwareVersion;
    uint32_t acpiPcieGen;
    uint32_t pcieCapabilities;
    uint32_t mcFlags;
    uint32_t maxTableMemoryClock; /* kept while the MC download is enabled */
    ZylHirvaleBacoState BACOS;
    uint32_t fastWatermarkThreshold; /* percent */
    /* Millidegrees. */
    uint32_t thermalLowLimit;
    uint32_t thermalHighLimit;
    uint32_t thermalCriticalLimit;
    ZylHirvalePcieRange performancePcie;
    ZylHirvalePcieRange batteryPcie;
    uint32_t usePciePerformanceLevels;
    uint32_t usePciePowerSavingLevels;
    /* SMC RAM: the limit of every access, and the tables the firmware header gives. */
    uint32_t sramEnd;
    uint32_t dpmTableStart;
    uint32_t softRegistersStart;
    uint32_t mcRegisterTableStart;
    uint32_t fanTableStart;
    uint32_t arbTableStart;
    uint32_t smcFirmwareVersion;
    /* Set up by initialise. */
    uint32_t sclkDpmDisabled;
    uint32_t mclkDpmDisabled;
    uint32_t pcieDpmDisabled;
    uint32_t needUpdateDpmTables; /* the next state change rebuilds the DPM levels */
    uint32_t savedLevelCount;
    uint32_t ulvEnabled;
    uint32_t ulvParameter;
    uint32_t vddcControl; /* 0 none, 1 GPIO, 2 SVI2 */
    uint32_t vddciControl;
    uint32_t mvddControl;
    uint32_t vddcPhaseShedding;
    /* From the keys, the video BIOS and the table at initialise (hirvale_settings.c). */
    uint32_t smcGpioDebug;
    int32_t engineClockMarginSigned;
    int32_t memoryClockMarginSigned;
    uint32_t mclkStrobeModeThreshold;
    uint32_t mclkStutterModeThreshold;
    uint32_t mclkEdcReadEnableThreshold;
    uint32_t mclkEdcWriteEnableThreshold;
    uint8_t vrHotGpioPin; /* bit index of the GPIO, ZylHirvale_NoGpioPin: none */
    uint8_t acDcGpioPin;
    uint16_t acpiVddcFromTable;
    uint16_t maxVddcFromTable;
    ZylHirvaleLeakageVoltageTable leakageVoltageTable;
    uint16_t currentPcieSpeed;
    uint16_t currentPcieLanes;
    uint16_t savedPcieSpeedRequest; /* the gen a change starts from; 0xFFFF: the state's */
    uint32_t pcieNotifyAfter;       /* the link goes down after the change */
    uint32_t uprateUpdate;          /* the new state's top clocks replace the tables' */
    uint32_t votingRightsClients[8];
    uint32_t staticScreenThresholdUnit;
    uint32_t staticScreenThreshold;
    uint32_t memoryIsGddr5;
    uint32_t sclkDpmEnableMask;
    uint32_t mclkDpmEnableMask;
    uint32_t pcieDpmEnableMask;
    ZylHirvaleDpmData dpm;
    ZylHirvaleLoadtrimData loadtrim;
    ZylHirvaleMcData mc;
    uint32_t isBatteryState; /* of the state the rules last shaped */
    /* DPM control and host events. */
    uint32_t multimediaDpmMasks[4]; /* ZylHirvale_MultimediaBlock order */
    uint32_t activeThrottleSources;
    /* The display configuration the SMC was last told of. */
    uint32_t activeDisplayCount;
    uint32_t savedMinEngineClockInSR;
    uint32_t savedCrtcIndex;
    uint32_t savedScanlineDivisor;
    ZYM_InterruptRecord highTemperatureInterrupt;
    ZYM_InterruptRecord lowTemperatureInterrupt;
    ZYM_InterruptRecord smcToHostInterrupt;
    ZYM_ClientInterrupt gpioInterrupt;
    ZYM_ClientInterrupt gpioAlertInterrupt;
} ZylHirvalePrivateData;

ZylHirvalePrivateData* ZylHirvale_PrivateDataOf(ZYM_HwMgr* hwMgr);
/* The state part; a wrong magic is reported and the part answered regardless. */
ZylHirvalePowerState* cast_ZylHirvalePowerState(ZYM_BackEndState* state);
const ZylHirvalePowerState* cast_const_ZylHirvalePowerState(const ZYM_BackEndState* state);
/* The defaults the table may replace: thermal limits, no BACO clocks, empty PCIe ranges. */
void ZylHirvale_InitStateDefaults(ZylHirvalePrivateData* data);

/* The slots of states and levels. */
void ZylHirvale_FillStateSlots(ZYM_HwMgr* hwMgr);
uint32_t ZylHirvale_GetPowerStateSize(ZYM_HwMgr* hwMgr);
uint32_t ZylHirvale_GetNumberOfWattmodeTableEntries(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state);
WM_Result ZylHirvale_SetPerformanceLevel(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state,
                                         uint32_t designation, uint32_t levelIndex,
                                         const ZYM_PerformanceLevel* level);
WM_Result ZylHirvale_GetPerformanceLevel(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                         uint32_t designation, uint32_t high,
                                         ZYM_PerformanceLevel* level);
WM_Result ZylHirvale_ArePowerStatesEqual(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* a,
                                         const ZYM_BackEndState* b, uint32_t* equal);
/* Level 0 takes the firmware information's default clocks, which the private record keeps as
 * the boot clocks with its boot voltages; the link re-read. Always 1. */
WM_Result ZylHirvale_PatchBootState(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state);
/* Checks the first state's magic and answers 1. */
WM_Result ZylHirvale_ComparePowerStates(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* a,
                                        const ZYM_BackEndState* b);

/* Initialise's settings from the keys, the video BIOS and the table (hirvale_settings.c). */
void ZylHirvale_ReadStartUpKeys(ZYM_HwMgr* hwMgr);
void ZylHirvale_ReadMemoryKeys(ZYM_HwMgr* hwMgr);
/* Needs a VDDC-on-SCLK and a VDDC-on-MCLK table of an entry or more (2 otherwise, reported);
 * keeps the table's voltage range and its highest clocks and voltages on AC. */
WM_Result ZylHirvale_SetPrivateDataVariablesBasedOnWMTable(ZYM_HwMgr* hwMgr);
/* The regulator-hot (id 61) and AC/DC (id 60) pins of the video BIOS, each unless its key
 * disables it, with their capabilities. */
void ZylHirvale_ReadGpioPins(ZYM_HwMgr* hwMgr);
/* VDDC, VDDCI and MVDD control: 1 by GPIO look-up, 2 by SVI2, else 0. */
void ZylHirvale_ReadVoltageControl(ZYM_HwMgr* hwMgr);
void ZylHirvale_ReadPcieLink(ZYM_HwMgr* hwMgr);
void ZylHirvale_ReadPcieSpeedAndLanes(ZYM_HwMgr* hwMgr);
/* The gen index the link runs, from bits 13..14 of the PCIe port's link control. */
uint32_t ZylHirvale_LinkPcieGen(ZYM_HwMgr* hwMgr);
/* The eight leakage voltages once command 67 gives the chip's leakage id. */
void ZylHirvale_ReadLeakageVoltages(ZYM_HwMgr* hwMgr);
/* The smaller of value and the highest leakage VDDC; value without leakage voltages. */
uint32_t ZylHirvale_LimitToLeakageVddc(ZYM_HwMgr* hwMgr, uint32_t value);

/* The back end of family 120: private record, keys, task tables and slots. */
WM_Result ZylHirvale_Initialize(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_UnInitialize(ZYM_HwMgr* hwMgr);
/* The enable list's DPM start: global power management, voltage, engine, memory and PCIe DPM;
 * 2 when the SMC refuses one of them. */
WM_Result TF_ZylHirvale_StartDPM(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                 WM_Result resultSoFar);

#ifdef __cplusplus
}
#endif

#endif
