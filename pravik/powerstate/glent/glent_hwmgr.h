/* The back end of family 95, the Glent APUs. Engine-clock DPM runs in the chip's clock
 * generator, programmed level by level through its registers; a small power-management unit
 * (the SMU) takes messages through a mailbox and has an indirect register space. Clocks are in
 * 10 kHz, a voltage index is the 2-bit index of the system info's voltage levels, a VID7 the
 * serial voltage code the system info gives an index. Registers are dword indices. */
#ifndef PRAVIK_POWERSTATE_GLENT_HWMGR_H
#define PRAVIK_POWERSTATE_GLENT_HWMGR_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmtableview.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZylGlent_Magic 0x8339FA11u

enum {
    ZylGlent_MaxLevels = 5,
    ZylGlent_PowerStateSize = 140,
    ZylGlent_BoostLevelIndex = 7,
    ZylGlent_TrendCoefficients = 15,
    ZylGlent_DisplayVoltageLevels = 4,
    ZylGlent_VidEntries = 4,
    ZylGlent_M3ArbiterWords = 10,
    ZylGlent_DisplayPhys = 8
};

/* Flags of a state, set by the state adjust rules. */
enum { ZylGlent_ForceNbPState1 = 1u << 0, ZylGlent_BoostState = 1u << 1 };

/* forcedLevelState */
enum { ZylGlent_NoLevelForced = 0, ZylGlent_LowestForced = 1, ZylGlent_HighestForced = 2 };

typedef struct ZylGlentPerformanceLevel {
    uint32_t engineClock;
    uint32_t vddcIndex;      /* 0 to 3 */
    uint32_t dsDividerIndex; /* deep sleep, 0 none to 5 */
    uint32_t ssDividerIndex; /* self-refresh sleep, 0 none to 5 */
    uint32_t allowGnbSlow;
    uint32_t sclkTdpLimit; /* 12 bits */
} ZylGlentPerformanceLevel;

/* The back end's part of a power state. */
typedef struct ZylGlentPowerState {
    uint32_t magic;
    uint32_t levelCount; /* 1 to 5 */
    uint32_t vclk;       /* QVX clocks, 0 and 0 for none */
    uint32_t dclk;
    uint32_t flags;
    ZylGlentPerformanceLevel levels[ZylGlent_MaxLevels];
} ZylGlentPowerState;

typedef struct ZylGlentSclkVoltageEntry {
    uint32_t engineClock;
    uint16_t voltageIndex;
    uint16_t spare;
} ZylGlentSclkVoltageEntry;

typedef struct ZylGlentVidEntry {
    uint16_t vid2bit;
    uint16_t vid7bit;
} ZylGlentVidEntry;

/* What the integrated system info gives. */
typedef struct ZylGlentSystemInfo {
    uint32_t bootUmaClock;
    uint32_t bootEngineClock;
    uint32_t dentistVcoFrequency;
    uint16_t nbP1VoltageIndex;
    uint16_t nbP0VoltageIndex;
    uint16_t bootNbVoltageIndex;
    uint8_t htcTmpLmt; /* degrees Celsius */
    uint8_t htcHystLmt;
    struct {
        uint32_t count;
        ZylGlentSclkVoltageEntry entries[ZylGlent_MaxLevels];
    } sclkVoltageMappingTable;
    struct {
        uint32_t numMaxVoltageLevels;
        uint32_t displayClock[ZylGlent_DisplayVoltageLevels];
    } dispClkVoltageMappingTable;
    struct {
        uint32_t count;
        ZylGlentVidEntry entries[ZylGlent_VidEntries];
    } vidMappingTable;
    uint32_t systemConfig;
    uint32_t sbMmioBase;
    uint32_t m3ArbiterDefault[ZylGlent_M3ArbiterWords];
    uint32_t m3ArbiterQvx[ZylGlent_M3ArbiterWords];
    uint32_t m3Arbiter3D[ZylGlent_M3ArbiterWords];
    uint32_t sclkDpmBoostMargin;
    uint32_t sclkDpmThrottleMargin;
    uint32_t sclkDpmTdpLimitPG;
    uint32_t gnbTdpLimit;
    uint32_t sclkDpmTdpLimitBoost;
    uint32_t boostEngineClock;
    uint32_t boostVid2bit;
    uint32_t enableBoost;
} ZylGlentSystemInfo;

typedef struct ZylGlentDisplayPhy {
    uint8_t present;
    uint8_t laneMask;
} ZylGlentDisplayPhy;

typedef struct ZylGlentPrivateData {
    uint32_t activitySamplingInterval; /* recomputed from the top engine clock */
    uint32_t highSamplingInterval;
    uint32_t samplePeriod;
    uint32_t samplePeriodUnit;
    uint32_t highSamplePeriod;
    uint32_t highSamplePeriodUnit;
    uint32_t samplePeriodField; /* (unit & 0xF) << 16 | period */
    uint32_t highSamplePeriodField;
    uint32_t raisingThreshold[ZylGlent_MaxLevels];
    uint32_t loweringThreshold[ZylGlent_MaxLevels];
    uint32_t trendDetection; /* 0 automatic, 1 up, 2 down */
    uint32_t votingRightsClients;
    uint32_t staticScreenThreshold;
    uint32_t gfxIdleThreshold;
    uint32_t sclkDeepSleepThreshold;
    uint32_t thermalAutoThrottlingDelay;
    uint32_t thermalAutoThrottlingThreshold; /* degrees Celsius */
    uint32_t dcDpmHandshakeTimeout;
    uint32_t gfxPowerGatingThreshold;
    uint32_t gfxPowerGatingParameter;
    uint32_t voltageDropThreshold;
    uint32_t rcuPowerGatingSeq0;
    uint32_t rcuPowerGatingSeq1;
    uint32_t activityHysteresis;
    uint32_t upTrendCoefficients[ZylGlent_TrendCoefficients];
    uint32_t downTrendCoefficients[ZylGlent_TrendCoefficients];
    uint32_t cgcgRampPercent; /* of 256 */
    uint32_t cgcgRampDelay;
    ZylGlentSystemInfo sysinfo;
    uint32_t forcedLevelState;
    ZylGlentPerformanceLevel acpiLevel;
    ZylGlentPerformanceLevel bootLevel;
    ZylGlentPerformanceLevel boostLevel;
    ZylGlentPowerState currentState; /* the state last applied */
    ZYM_InterruptRecord thermalHighInterrupt;
    ZYM_InterruptRecord thermalLowInterrupt;
    ZYM_InterruptRecord gfxBusyInterrupt;
    ZYM_InterruptRecord gfxIdleInterrupt;
    /* Multimedia power gating. */
    ZYM_RuntimeTable avpClockOnTable;
    ZYM_RuntimeTable avpClockOffTable;
    ZYM_RuntimeTable mmClockOnTable;
    ZYM_RuntimeTable mmClockOffTable;
    ZYM_RuntimeTable idctClockOnTable;
    ZYM_RuntimeTable idctClockOffTable;
    uint32_t qvxBusy;
    uint32_t tdrClockFrequency;
    uint32_t ddiPowerGatingDisable;
    uint32_t disableGfxPowerGatingInQvx;
    uint32_t smuRamFirmwareDisable;
    uint32_t driverNbpsPolicyDisable;
    uint32_t displayPhyGatingOn;
    ZylGlentDisplayPhy displayPhys[ZylGlent_DisplayPhys];
    uint32_t boostTimerInterval;
    uint32_t smuFirmwareVersion;
    uint32_t enableAltVddnb;
} ZylGlentPrivateData;

/* The state's Glent part; a part with another magic is reported and taken as it is. */
ZylGlentPowerState* cast_ZylGlentPowerState(ZYM_BackEndState* state);
const ZylGlentPowerState* cast_const_ZylGlentPowerState(const ZYM_BackEndState* state);
ZylGlentPowerState* ZylGlent_StateOf(ZYM_PowerState* state);
const ZylGlentPowerState* ZylGlent_ConstStateOf(const ZYM_PowerState* state);
ZylGlentPrivateData* ZylGlent_PrivateDataOf(ZYM_HwMgr* hwMgr);

WM_Result ZylGlent_Initialize(ZYM_HwMgr* hwMgr);
WM_Result ZylGlent_UnInitialize(ZYM_HwMgr* hwMgr);

/* The records and their conversions. */
/* Table 30 of the Glent layout into a ZylGlentSystemInfo; fields outside the view read 0. */
void ZylGlent_DecodeSystemInfo(const WM_TableView* table, void* record);
WM_Result ZylGlent_GetSystemInfoData(ZYM_HwMgr* hwMgr);
void ZylGlent_InitializeDefaults(ZYM_HwMgr* hwMgr);
void ZylGlent_ConstructBootAndAcpiState(ZYM_HwMgr* hwMgr);
uint32_t ZylGlent_ConvertVid2ToVid7(const ZylGlentPrivateData* data, uint32_t voltageIndex);
/* Millivolts of a VID7; 0 above 124. */
uint32_t ZylGlent_Vid7ToMillivolts(uint32_t vid7);
uint32_t ZylGlent_GetValidEngineClock(const ZylGlentPrivateData* data, uint32_t clock);
/* 2 for a clock of 0. */
WM_Result ZylGlent_CalculateSamplePeriods(ZYM_HwMgr* hwMgr, uint32_t highestEngineClock);
void ZylGlent_FillStateSlots(ZYM_HwMgr* hwMgr);

/* Engine-clock DPM. */
void ZylGlent_PowerLevelEnable(ZYM_HwMgr* hwMgr, uint32_t level, uint32_t on);
WM_Result ZylGlent_ProgramPowerLevel(ZYM_HwMgr* hwMgr, uint32_t level,
                                     const ZylGlentPerformanceLevel* settings);
WM_Result ZylGlent_ForceDPMHighest(ZYM_HwMgr* hwMgr);
WM_Result ZylGlent_ForceDPMLowest(ZYM_HwMgr* hwMgr);
WM_Result ZylGlent_UnforceDPMLevels(ZYM_HwMgr* hwMgr);
WM_Result ZylGlent_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* newState,
                                         const ZYM_PowerState* currentState);
/* Record words 2 and 3: the current state's low and top engine clocks over their
 * self-refresh dividers. */
WM_Result ZylGlent_GetSleepEngineClocks(ZYM_HwMgr* hwMgr, uint32_t* record);
/* The recovery clock (flag set) or the boot clock; none stops the engine PLL's output. */
WM_Result ZylGlent_SetEngineClockForRecovery(ZYM_HwMgr* hwMgr, uint32_t flag);
WM_Result ZylGlent_GFXActivity_SetupInterrupts(ZYM_HwMgr* hwMgr);
WM_Result ZylGlent_ReleaseDisplayPhyControl(ZYM_HwMgr* hwMgr);
WM_Result ZylGlent_RegisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                                    const ZYM_InterruptCallback* callback);
WM_Result ZylGlent_UnregisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr);
WM_Result ZylGlent_GetBestDisplayClockAndVoltage(ZYM_HwMgr* hwMgr, uint32_t requestedClock,
                                                 uint32_t neededClock, uint32_t* clock,
                                                 uint32_t* raise);

/* The SMU, the firmware, the clock and power gating (glent_smu*.c). */
ZYLJOSTRA_TASK(ZylGlent_SMU_LoadFirmware);
ZYLJOSTRA_TASK(ZylGlent_SMU_ReadFirmwareVersion);
ZYLJOSTRA_TASK(ZylGlent_SMU_EnableBoostTimer);
WM_Result ZylGlent_SMU_InitializeM3Arbiter(ZYM_HwMgr* hwMgr);
WM_Result ZylGlent_SMU_NotifyAltVddnb(ZYM_HwMgr* hwMgr, uint32_t first, uint32_t second);
WM_Result ZylGlent_SMU_SetSclkTdpLimit(ZYM_HwMgr* hwMgr, uint32_t level, uint32_t limit);
WM_Result ZylGlent_SMU_BoostStateEnable(ZYM_HwMgr* hwMgr, uint32_t enable);
WM_Result ZylGlent_SMU_PowerDownQvx(ZYM_HwMgr* hwMgr, uint32_t value);
WM_Result ZylGlent_SMU_SetPCIePowerGating(ZYM_HwMgr* hwMgr, uint32_t flag);
WM_Result ZylGlent_SMU_PowerUpDownPCIe(ZYM_HwMgr* hwMgr, uint32_t target, uint32_t up,
                                       uint32_t argument);
WM_Result ZylGlent_SetQvxBusy(ZYM_HwMgr* hwMgr, uint32_t busy);
WM_Result ZylGlent_UpdateClockGating(ZYM_HwMgr* hwMgr, uint32_t block, uint32_t action);
WM_Result ZylGlent_EnableGfxPowerGating(ZYM_HwMgr* hwMgr, uint32_t flag);
WM_Result ZylGlent_SetDisplayPhyFlag(ZYM_HwMgr* hwMgr, uint32_t on);
WM_Result ZylGlent_GetDisplayPhyAccessInfo(ZYM_HwMgr* hwMgr);
WM_Result ZylGlent_PowerDownDisplayPhys(ZYM_HwMgr* hwMgr);
WM_Result ZylGlent_PowerUpDisplayPhys(ZYM_HwMgr* hwMgr);
/* The gating master lists: the two tables of the manager, then the six private multimedia
 * tables in the order of the private record. */
extern const ZYM_MasterTable ZylGlent_DisableClockPowerGatingsMaster;
extern const ZYM_MasterTable ZylGlent_EnableClockPowerGatingsMaster;
extern const ZYM_MasterTable* const ZylGlent_MultimediaMasters[6];

#ifdef __cplusplus
}
#endif

#endif
