/* The back end of family 110, the Gorvale GPUs (Borrak, Lumet, Ostrel, Quarn, Ziben). DPM runs
 * in the SMC from a 3012-byte state table in its RAM; a driver state holds up to five levels.
 * Everything written to SMC RAM is big-endian; the images are kept in that byte order in the
 * private record. Registers are dword indices. */
#ifndef PRAVIK_POWERSTATE_GORVALE_HWMGR_H
#define PRAVIK_POWERSTATE_GORVALE_HWMGR_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmmcregtable.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/gorvale/gorvale_variant.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZylGorvale_Magic 0x369431ACu

enum {
    GORVALE_MAX_HARDWARE_POWERLEVELS = 5,
    GORVALE_MAX_SMC_PERFORMANCE_LEVELS_PER_SWSTATE = 16,
    GORVALE_MAX_NO_VREG_STEPS = 32,
    SMC_GORVALE_MC_REGISTER_ARRAY_SIZE = 16,
    GORVALE_MAX_AC_TIMING_ENTRIES = 16,
    GORVALE_SMC_MC_REGISTER_SETS = 20,
    GORVALE_LEAKAGE_VOLTAGES = 4,
    GORVALE_TREND_COEFFICIENTS = 15,
    GORVALE_SAVED_CLOCK_REGISTERS = 15,
    ZylGorvale_PowerStateSize = 112, /* what getPowerStateSize answers */
    ZylGorvale_SmcRamLimit = 0x20000,
    ZylGorvale_FirmwareStart = 0x10000,
    ZylGorvale_StateTableSize = 3012,
    ZylGorvale_SmcMcRegisterTableSize = 1348
};

/* Chip ranges of hwRevision. */
enum {
    ZylGorvale_RevisionLumet = 20,
    ZylGorvale_RevisionOstrel = 40,
    ZylGorvale_RevisionQuarn = 60,
    ZylGorvale_RevisionZiben = 70
};

/* Leakage ids: 0xFF01-0xFF04 are built, lookups take up to 0xFF05. */
enum {
    ZylGorvale_FirstLeakageId = 0xFF01,
    ZylGorvale_LastBuiltLeakageId = 0xFF04,
    ZylGorvale_LastLeakageId = 0xFF05
};

/* The back end's part of a power state, 112 bytes. */
typedef struct ZylGorvalePerformanceLevel {
    uint32_t memoryClock; /* 10 kHz */
    uint32_t engineClock;
    uint16_t vddc; /* mV */
    uint16_t vddci;
    uint16_t pcieGen; /* 0 gen1, 1 gen2, 2 gen3 */
    uint16_t reserved;
} ZylGorvalePerformanceLevel;

typedef struct ZylGorvaleQvxClocks {
    uint32_t VCLK; /* 10 kHz */
    uint32_t DCLK;
} ZylGorvaleQvxClocks;

typedef struct ZylGorvaleQvnClocks {
    uint32_t EVCLK; /* 10 kHz */
    uint32_t ECCLK;
} ZylGorvaleQvnClocks;

typedef struct ZylGorvalePowerState {
    uint32_t magic;
    ZylGorvaleQvxClocks QvxClocks;
    ZylGorvaleQvnClocks QvnClocks;
    uint16_t performanceLevelCount; /* 1 to 5 */
    uint32_t dcCompatible;
    uint32_t pcieLanes;
    ZylGorvalePerformanceLevel
        performanceLevels[GORVALE_MAX_HARDWARE_POWERLEVELS]; /* lowest first */
} ZylGorvalePowerState;

/* The state's Gorvale part; a part with another magic is reported and taken as it is. */
ZylGorvalePowerState* cast_ZylGorvalePowerState(ZYM_BackEndState* state);
const ZylGorvalePowerState* cast_const_ZylGorvalePowerState(const ZYM_BackEndState* state);
ZylGorvalePowerState* ZylGorvale_StateOf(ZYM_PowerState* state);
const ZylGorvalePowerState* ZylGorvale_ConstStateOf(const ZYM_PowerState* state);
/* 1 when the state has a QVX clock. */
uint32_t ZylGorvale_HasQvxClocks(const ZylGorvalePowerState* state);

/* The SMC state table, 3012 bytes at the firmware header's stateTable. */
typedef struct GorvaleSmcVoltage {
    uint16_t value; /* mV */
    uint8_t index;
    uint8_t phaseIndex; /* VDDC only */
} GorvaleSmcVoltage;

typedef struct GorvaleSmcSclkValue {
    uint32_t vCG_SPLL_FUNC_CNTL;         /* 0x180 */
    uint32_t vCG_SPLL_FUNC_CNTL_2;       /* 0x181 */
    uint32_t vCG_SPLL_FUNC_CNTL_3;       /* 0x182 */
    uint32_t vCG_SPLL_FUNC_CNTL_4;       /* 0x183 */
    uint32_t vCG_SPLL_SPREAD_SPECTRUM;   /* 0x188 */
    uint32_t vCG_SPLL_SPREAD_SPECTRUM_2; /* 0x189 */
    uint32_t sclk_value;
} GorvaleSmcSclkValue;

/* Register images 0xAED, 0xAEE, 0xAEF, 0xAF0, 0xAF1, 0xAE8, 0xAE9, 0xAF3, 0xAF4, then the
 * memory clock. */
typedef struct GorvaleSmcMclkValue {
    uint32_t vMPLL_FUNC_CNTL;
    uint32_t vMPLL_FUNC_CNTL_1;
    uint32_t vMPLL_FUNC_CNTL_2;
    uint32_t vMPLL_AD_FUNC_CNTL;
    uint32_t vMPLL_DQ_FUNC_CNTL;
    uint32_t vMCLK_PWRMGT_CNTL;
    uint32_t vDLL_CNTL;
    uint32_t vMPLL_SS;
    uint32_t vMPLL_SS2;
    uint32_t mclk_value;
} GorvaleSmcMclkValue;

/* One SMC level, 148 bytes. */
typedef struct GorvaleSmcPerformanceLevel {
    uint8_t mcRegisterSet;
    uint8_t displayWatermark; /* 1 high, 0 low */
    uint8_t pcieGen;
    uint8_t reserved3[2];
    uint8_t strobe;
    uint8_t mcFlags;
    uint8_t reserved7;
    uint32_t aT; /* lower threshold in bits 16-31, upper in 0-15 */
    uint32_t bSP;
    GorvaleSmcSclkValue sclk;
    GorvaleSmcMclkValue mclk;
    GorvaleSmcVoltage vddc;
    GorvaleSmcVoltage mvdd;
    GorvaleSmcVoltage vddci;
    GorvaleSmcVoltage stdVddc;
    uint8_t reserved100[2];
    uint8_t deepSleepFlags; /* 0x40 or 0x20 */
    uint8_t arbiterSet;
    uint32_t sqPowerThrottle;
    uint32_t sqPowerThrottle2;
    uint32_t levelExtraWord;
    uint8_t reserved116[16];
    uint8_t maxPS;
    uint8_t reserved133[4];
    uint8_t nearTdpDec;
    uint8_t aboveSafeInc;
    uint8_t belowSafeInc;
    uint8_t reserved140[2];
    uint16_t powerEfficiencyRatio;
    uint8_t reserved144[4];
} GorvaleSmcPerformanceLevel;

/* Bits of GorvaleSmcPerformanceLevel.mcFlags. */
enum {
    GorvaleSmc_McEdcRead = 1,
    GorvaleSmc_McEdcWrite = 2,
    GorvaleSmc_McStutter = 8,
    GorvaleSmc_McPowerGating = 0x10
};

/* Bits of a software state's flags. */
enum {
    GorvaleSmc_StateDcAllowed = 1,
    GorvaleSmc_StateQvxHandshake = 2,
    GorvaleSmc_StateOnePcieLaneInUlv = 8
};

typedef struct GorvaleSmcSingleState {
    uint8_t flags;
    uint8_t levelCount;
    uint8_t reserved[2];
    GorvaleSmcPerformanceLevel level;
} GorvaleSmcSingleState;

typedef struct GorvaleSmcSoftwareState {
    uint8_t flags;
    uint8_t levelCount;
    uint8_t reserved[2];
    GorvaleSmcPerformanceLevel levels[GORVALE_MAX_SMC_PERFORMANCE_LEVELS_PER_SWSTATE];
} GorvaleSmcSoftwareState;

/* Big-endian mW. */
typedef struct GorvaleSmcPowerLimits {
    uint32_t tdpLimit;
    uint32_t nearTdpLimit;
    uint32_t safePowerLimit;
    uint32_t reserved[2];
} GorvaleSmcPowerLimits;

typedef struct GorvaleSmcStateTable {
    uint8_t thermalProtectType; /* 0xFF without a thermal controller */
    uint8_t systemFlags;
    uint8_t maxVddcIndex;
    uint8_t reserved3;
    uint32_t lowSMIO[GORVALE_MAX_NO_VREG_STEPS];
    uint32_t voltageMaskTable[4]; /* VDDC, MVDD, VDDCI, reserved */
    uint32_t phaseMaskTable[4];   /* VDDC, three reserved */
    GorvaleSmcPowerLimits powerLimits;
    GorvaleSmcSingleState initialState;
    GorvaleSmcSingleState acpiState;
    GorvaleSmcSingleState ulvState;
    GorvaleSmcSoftwareState driverState;
} GorvaleSmcStateTable;

/* Bits of GorvaleSmcStateTable.systemFlags. */
enum {
    GorvaleSmc_SystemGpioDc = 1,
    GorvaleSmc_SystemStepVddc = 2,
    GorvaleSmc_SystemGddr5 = 4,
    GorvaleSmc_SystemRegulatorHot = 0x10
};

/* Offsets in the state table. */
enum {
    GorvaleSmc_UlvStateOffset = 488,
    GorvaleSmc_DriverStateOffset = 640,
    GorvaleSmc_SoftwareStateHeader = 4
};

/* The SMC MC register table, 1348 bytes at the firmware header's mcRegisterTable. */
typedef struct GorvaleSmcMcRegisterTable {
    uint8_t last;
    uint8_t reserved[3];
    ZYM_SmcMcAddress address[SMC_GORVALE_MC_REGISTER_ARRAY_SIZE];
    ZYM_SmcMcRegisterSet data[GORVALE_SMC_MC_REGISTER_SETS];
} GorvaleSmcMcRegisterTable;

/* Leakage voltages of the board, from the video BIOS. */
typedef struct ZylGorvaleLeakageVoltage {
    uint16_t voltage; /* mV */
    uint16_t leakageId;
} ZylGorvaleLeakageVoltage;

typedef struct ZylGorvaleLeakageVoltageTable {
    uint16_t count;
    ZylGorvaleLeakageVoltage entries[GORVALE_LEAKAGE_VOLTAGES];
} ZylGorvaleLeakageVoltageTable;

/* BACO settings. flags: bit 0 I/O access, bit 1 skip the hardware, bit 2 requested, bit 3 the
 * initial SMC level's PCIe generation differs from the boot level's, bit 15 trace, bits 16-23
 * lanes, bits 24-31 PCIe generation + 1. */
typedef struct ZylGorvaleBacoSettings {
    uint32_t reserved[2];
    uint32_t bestMatch; /* 0xFFFF until a boot state is read */
    uint32_t flags;
    ZylGorvalePerformanceLevel bootLevel;
} ZylGorvaleBacoSettings;

enum { ZylGorvale_BacoBootGenDiffers = 8 };

/* Static per-variant records of the Loadtrim module. */
struct ZylGorvaleLoadtrimData;
struct ZylGorvaleDteData;
struct ZylGorvaleCacConfigReg;

/* CAC and Loadtrim settings. */
typedef struct ZylGorvaleLoadtrimSettings {
    uint32_t cacConfigTableStart;
    uint32_t cacConfigurationRequired;
    uint32_t driverCalculateCacLeakage;
    uint32_t enableCacLongTermAverage;
    const struct ZylGorvaleCacConfigReg* cacWeights;
    const struct ZylGorvaleCacConfigReg* localCacConfig;
    const struct ZylGorvaleCacConfigReg* cacOverride;
    uint32_t cacEnabledInSmc;
    uint32_t spllTableStart;
    uint8_t nearTdpDec;
    uint8_t aboveSafeInc;
    uint8_t belowSafeInc;
    uint8_t tdpSafeLimitPercent;
    uint8_t maxPsPercentH;
    uint8_t maxPsPercentM;
    uint16_t pwrEfficiencyRatioMargin;
    uint32_t powerContainmentEnabledInSmc;
    const struct ZylGorvaleLoadtrimData* LoadtrimData;
    uint32_t leakageCurrent;
    uint32_t cacWindowTime;
    uint32_t ltaWindowSize;
    uint8_t ltsTruncate;
    uint8_t shiftN;
    uint32_t disableQvxLoadtrim;
} ZylGorvaleLoadtrimSettings;

/* Bits of mcDownloadFlags. */
enum { ZylGorvale_McDownloadDisabled = 1, ZylGorvale_McConfigurationDisabled = 2 };

/* The private record. */
typedef struct ZylGorvalePrivateData {
    uint32_t activitySamplingInterval; /* microseconds */
    uint32_t highSamplingInterval;
    uint32_t bspP;
    uint32_t bspU;
    uint32_t pbspP;
    uint32_t pbspU;
    uint32_t dsp; /* goes to 0x1FF */
    uint32_t psp;
    uint32_t trendDetection;
    uint32_t votingRightsClients;
    uint32_t thermalProtectCounter;
    uint32_t staticScreenThresholdUnit;
    uint32_t staticScreenThreshold;
    uint32_t fxIdleThreshold;
    uint32_t vddcControlledByGpio;
    uint32_t activityHysteresis; /* percent */
    uint32_t upTrendCoef[GORVALE_TREND_COEFFICIENTS];
    uint32_t downTrendCoef[GORVALE_TREND_COEFFICIENTS];
    ZYM_InterruptRecord externalThermalInterrupt;
    ZYM_InterruptRecord highTemperatureInterrupt;
    ZYM_InterruptRecord lowTemperatureInterrupt;
    uint32_t dpmEventSources;
    ZYM_ClientInterrupt gpioInterrupt;
    ZYM_ClientInterrupt gpioAlertInterrupt;
    /* 0x180, 0x181, 0x182, 0x183, 0x188, 0x189, 0xAE9, 0xAE8, 0xAF0, 0xAF1, 0xAED, 0xAEE, 0xAEF,
     * 0xAF3, 0xAF4 */
    uint32_t savedClockRegisters[GORVALE_SAVED_CLOCK_REGISTERS];
    uint32_t isGddr5;
    uint32_t acpiVddc; /* 0: none found */
    uint32_t pcieNotifyRequired;
    uint16_t forcedPcieGen; /* 0xFFFF: none */
    uint16_t currentPcieGen;
    uint32_t acpiPcieGen;
    uint32_t pcieCapabilities;
    ZylGorvaleLeakageVoltageTable leakageVoltage;
    uint32_t mvddControl;
    uint16_t bootMvdd;
    uint32_t mvddSplitFrequency;
    uint16_t maxVddc;
    uint16_t minVddc;
    uint32_t strobeModeThreshold; /* 10 kHz */
    uint32_t stutterModeThreshold;
    uint32_t edcEnableThreshold;
    uint32_t edcWrEnableThreshold;
    uint32_t qvxActive;
    uint32_t smcRamLimit;
    uint32_t stateTableStart;
    uint32_t softRegistersStart;
    uint32_t mcRegisterTableStart;
    uint32_t fanTableStart;
    uint32_t arbTableStart;
    uint32_t papmParametersStart;
    uint32_t reservedTableStart;
    ZylGorvalePowerState bootState;
    GorvaleSmcStateTable smcStateTable;
    GorvaleSmcMcRegisterTable smcMcRegisterTable;
    ZYM_McRegisterTable mcRegisterTable;
    uint32_t vddciControl;
    WM_VantaCtrl_VoltageTable vddcVoltageTable;
    WM_VantaCtrl_VoltageTable vddciVoltageTable;
    WM_VantaCtrl_VoltageTable mvddVoltageTable;
    uint32_t smcGpioDebug;
    uint32_t mcDownloadFlags;
    uint32_t maxMemoryClock;
    uint32_t acpiVddci;
    ZylGorvaleBacoSettings BACOS;
    uint32_t ulvEnabled;
    uint32_t cgUlvControl;   /* 0x21E */
    uint32_t cgUlvParameter; /* 0x21F */
    uint32_t ulvVoltageChangeDelay;
    ZylGorvalePerformanceLevel ulvLevel;
    uint32_t onePcieLaneInUlv;
    ZylGorvaleLoadtrimSettings loadtrim;
    uint32_t stutterSuspended;
    uint32_t fastWatermarkThreshold; /* percent */
    uint32_t phaseSheddingEnabled;
    WM_VantaCtrl_VoltageTable vddcPhaseShedTable;
    uint32_t dteConfigurationStart;
    const struct ZylGorvaleDteData* dteData;
    ZylGorvaleVariant variant; /* the board's records, its DTE data a private copy */
    uint32_t cachedCrtcIndex;
    uint32_t cachedScanlineDivisor;
    uint32_t minSclkInSelfRefresh;
    uint32_t activeDisplayCount;
    uint32_t levelExtraWord; /* 10 or 8 on some Ostrel boards */
    uint32_t lastLevelCount;
    int32_t engineClockMarginSigned;
    int32_t memoryClockMarginSigned;
    /* Read from the SMC firmware header and the memory controller. */
    uint32_t smcFirmwareVersion;
    uint32_t mcFirmwareVersion;
} ZylGorvalePrivateData;

/* Index of each saved clock register. */
enum {
    ZylGorvale_SavedSpllFuncCntl,
    ZylGorvale_SavedSpllFuncCntl2,
    ZylGorvale_SavedSpllFuncCntl3,
    ZylGorvale_SavedSpllFuncCntl4,
    ZylGorvale_SavedSpllSpreadSpectrum,
    ZylGorvale_SavedSpllSpreadSpectrum2,
    ZylGorvale_SavedDllCntl,
    ZylGorvale_SavedMclkPwrmgtCntl,
    ZylGorvale_SavedMpllAdFuncCntl,
    ZylGorvale_SavedMpllDqFuncCntl,
    ZylGorvale_SavedMpllFuncCntl,
    ZylGorvale_SavedMpllFuncCntl1,
    ZylGorvale_SavedMpllFuncCntl2,
    ZylGorvale_SavedMpllSs1,
    ZylGorvale_SavedMpllSs2
};

ZylGorvalePrivateData* ZylGorvale_PrivateDataOf(ZYM_HwMgr* hwMgr);

/* Soft register offsets. */
enum {
    GorvaleSoftRegister_MclkChangeTimeout = 0,
    GorvaleSoftRegister_VddcChangeDelay = 12,
    GorvaleSoftRegister_AcpiDelay = 40,
    GorvaleSoftRegister_MvddChangeTime = 96,
    GorvaleSoftRegister_SmcGpioDebug = 100,
    GorvaleSoftRegister_FastWatermarkClock = 120,
    GorvaleSoftRegister_PhaseShedDelay = 136,
    GorvaleSoftRegister_UlvVoltageChangeDelay = 140,
    GorvaleSoftRegister_McBlockDelay = 152,
    GorvaleSoftRegister_XclkPer100 = 168,
    GorvaleSoftRegister_CacInfo3 = 172,
    GorvaleSoftRegister_CacInfo1 = 188,
    GorvaleSoftRegister_CrtcIndex = 196,
    GorvaleSoftRegister_MclkChangeBlockCpMin = 200,
    GorvaleSoftRegister_MclkChangeBlockCpMax = 204,
    GorvaleSoftRegister_PcieLaneWidth = 244,
    GorvaleSoftRegister_ActivityCount = 248,
    GorvaleSoftRegister_252 = 252
};

/* Start-up and tear-down. */
WM_Result ZylGorvale_Initialize(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_UnInitialize(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_InitializeDefaults(ZYM_HwMgr* hwMgr);

/* The state slots and the leakage table (gorvale_powerstate.c). */
uint32_t ZylGorvale_GetPowerStateSize(ZYM_HwMgr* hwMgr);
uint32_t ZylGorvale_GetNumberOfWattmodeTableEntries(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state);
WM_Result ZylGorvale_PatchBootState(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state);
WM_Result ZylGorvale_GetLeakageVoltageFromLeakageIndex(ZYM_HwMgr* hwMgr, uint32_t leakageId,
                                                       uint16_t* voltage);
void ZylGorvale_InitLeakageVoltages(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_PatchSingleDependencyTableBasedOnLeakage(
    ZYM_HwMgr* hwMgr, ZYM_ClockVoltageDependencyTable* table);
WM_Result ZylGorvale_PatchDependencyTablesBasedOnLeakage(ZYM_HwMgr* hwMgr);

/* Level slots (gorvale_levels.c). */
WM_Result ZylGorvale_SetPerformanceLevel(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state,
                                         uint32_t designation, uint32_t levelIndex,
                                         const ZYM_PerformanceLevel* level);
WM_Result ZylGorvale_GetPerformanceLevel(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                         uint32_t designation, uint32_t levelIndex,
                                         ZYM_PerformanceLevel* level);
WM_Result ZylGorvale_GetCurrentPerformanceSettings(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                                   ZYM_PerformanceLevel* level, uint32_t* flag,
                                                   uint32_t* levelIndex);
WM_Result ZylGorvale_GetCurrentActivityPercent(ZYM_HwMgr* hwMgr, uint32_t* percent);
WM_Result ZylGorvale_ArePowerStatesEqual(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                         const ZYM_BackEndState* second, uint32_t* equal);
WM_Result ZylGorvale_ComparePowerStates(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                        const ZYM_BackEndState* second);
WM_Result ZylGorvale_ReservedQuery(ZYM_HwMgr* hwMgr);
/* 1, 24 for a near-TDP limit outside -40 % to +10 %, 2 past the TDP uprate limit. */
WM_Result ZylGorvale_ValidatePowerLevelRequest(ZYM_HwMgr* hwMgr, uint32_t tdpPercentage,
                                               uint32_t tdpAbsolute);

/* The state, level and TDP-validation slots of the hardware manager. */
void ZylGorvale_FillStateSlots(ZYM_HwMgr* hwMgr);

/* The state table (gorvale_smctable.c). */
uint32_t ZylGorvale_GetXCLK(ZYM_HwMgr* hwMgr);
/* The CAC information keys and their soft registers. */
typedef struct ZylGorvaleCacInfoSlot {
    const char* key;
    uint32_t softRegister;
} ZylGorvaleCacInfoSlot;
enum { ZylGorvale_CacInfoCount = 6 };
extern const ZylGorvaleCacInfoSlot ZylGorvale_CacInfoSlots[ZylGorvale_CacInfoCount];

WM_Result ZylGorvale_WriteSoftRegister(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t value);
WM_Result ZylGorvale_ReadSoftRegister(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t* value);
uint32_t ZylGorvale_ReadCGIndReg(ZYM_HwMgr* hwMgr, uint32_t offset);
void ZylGorvale_WriteCGIndReg(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t value);
/* The seven big-endian SCLK words of an engine clock from the saved SPLL registers. */
WM_Result ZylGorvale_CalculateSCLKParams(ZYM_HwMgr* hwMgr, uint32_t engineClock,
                                         GorvaleSmcSclkValue* value);
WM_Result ZylGorvale_PopulateVoltageValue(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_VoltageTable* table,
                                          uint16_t voltage, GorvaleSmcVoltage* smcVoltage);
/* The level's standard VDDC from the CAC leakage table (at the VDDC's index, or with
 * capability 3:10 at its SCLK dependency entry), else its VDDC; 2 with capability 3:10 and no
 * SCLK dependency table. */
WM_Result ZylGorvale_GetStdVoltageValue(ZYM_HwMgr* hwMgr, GorvaleSmcPerformanceLevel* level);
/* The first phase-shedding limit at or above all three values; the count when none is. */
uint8_t ZylGorvale_PhaseSheddingIndex(ZYM_HwMgr* hwMgr, uint32_t voltage, uint32_t engineClock,
                                      uint32_t memoryClock);
/* With MVDD control: the highest MVDD above the split frequency, else the lowest. */
void ZylGorvale_PopulateMvddValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock, GorvaleSmcVoltage* mvdd);
/* A driver level's PCIe generation, SCLK words, memory half, voltages and level word. */
WM_Result ZylGorvale_ConvertPowerLevelToSMC(ZYM_HwMgr* hwMgr,
                                            const ZylGorvalePerformanceLevel* level,
                                            GorvaleSmcPerformanceLevel* smcLevel);
/* The levels' SCLK, voltage, watermark, arbiter, sample-period and threshold fields (the memory
 * and power-containment fields are the memory and Loadtrim modules'); 2 outside 1 to 5 levels. */
WM_Result ZylGorvale_ConvertPowerStateToSMC(ZYM_HwMgr* hwMgr, const ZylGorvalePowerState* state,
                                            GorvaleSmcSoftwareState* smcState);
WM_Result ZylGorvale_PopulateSMCThresholds(ZYM_HwMgr* hwMgr, const ZylGorvalePowerState* state,
                                           GorvaleSmcSoftwareState* smcState);
WM_Result ZylGorvale_EnableULV(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_DisableULV(ZYM_HwMgr* hwMgr);

/* The initial, ACPI and ULV states and the table header (gorvale_smcstates.c). */
WM_Result ZylGorvale_PopulateInitialState(ZYM_HwMgr* hwMgr, const ZylGorvalePowerState* boot);
WM_Result ZylGorvale_PopulateACPIState(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_PopulateULVState(ZYM_HwMgr* hwMgr, GorvaleSmcSingleState* state);
/* The table header's pin patterns, masks and phase tables; 2 for unusable phase tables, which
 * turn phase shedding off. */
WM_Result ZylGorvale_PopulateSmcVoltageTables(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_ValidatePhaseSheddingTables(ZYM_HwMgr* hwMgr);
uint32_t ZylGorvale_IsStateULVCompatible(ZYM_HwMgr* hwMgr, const ZylGorvalePowerState* state);

/* Tasks; the input of a set-power-state task is the ZYM_PowerStatePair of the change, of an
 * enable task the state given to ZYM_EnableDynamicStateManagement. */
ZYLJOSTRA_TASK(TF_ZylGorvale_UploadFirmware);
ZYLJOSTRA_TASK(TF_ZylGorvale_ProcessFirmwareHeader);
ZYLJOSTRA_TASK(TF_ZylGorvale_StartSmc);
ZYLJOSTRA_TASK(TF_ZylGorvale_StopSmc);
ZYLJOSTRA_TASK(TF_ZylGorvale_ConstructVoltageTables);
ZYLJOSTRA_TASK(TF_ZylGorvale_ProgramResponseTimes);
ZYLJOSTRA_TASK(TF_ZylGorvale_UploadSwState);
ZYLJOSTRA_TASK(TF_ZylGorvale_UploadSMCData);
ZYLJOSTRA_TASK(TF_ZylGorvale_InitSMCTable);
ZYLJOSTRA_TASK(TF_ZylGorvale_UploadULVState);
ZYLJOSTRA_TASK(TF_ZylGorvale_EnableULVIfCompatible);
ZYLJOSTRA_TASK(TF_ZylGorvale_HaltSmc);
ZYLJOSTRA_TASK(TF_ZylGorvale_ResumeSmc);

#ifdef __cplusplus
}
#endif

#endif
