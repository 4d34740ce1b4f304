/* The back end of family 100 on the chips without ASIC capability 194, the Farvale GPUs. DPM
 * runs in the SMC from a state table in its RAM: the driver state holds up to sixteen levels,
 * each with its PLL, voltage, memory-arbiter and MC register-set settings computed here. The
 * SMC, its messages and its firmware upload are the Quillet-generation services. Everything
 * written to SMC RAM is big-endian; the images are kept in that byte order in the private
 * record. Registers are dword indices. */
#ifndef PRAVIK_POWERSTATE_FARVALE_HWMGR_H
#define PRAVIK_POWERSTATE_FARVALE_HWMGR_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/mc_register_table.h"
#include "pravik/powerstate/common/smc_mclk_value.h"
#include "pravik/powerstate/common/smc_table_header.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmsetup_dramtiming.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZylFarvale_Magic 0x0736A494u

enum {
    ZylFarvale_MaxLevels = 16,
    ZylFarvale_PowerStateSize = 404, /* what getPowerStateSize answers */
    FARVALE_MAX_NO_VREG_STEPS = 32,
    FARVALE_DPM2_MAX_PULSE_SKIP = 256,
    SMC_FARVALE_MC_REGISTER_ARRAY_SIZE = 32,
    ZylFarvale_MaxACTimingEntries = 16,
    ZylFarvale_SmcMCValueSets = 20, /* initial, ACPI and sixteen driver levels, two spare */
    SMC_FARVALE_LKGE_LUT_NUM_OF_VOLT_ENTRIES = 16,
    SMC_FARVALE_LKGE_LUT_NUM_OF_TEMP_ENTRIES = 16,
    ZylFarvale_CacWeightWords = 74,
    ZylFarvale_DcCacValues = 8,
    ZylFarvale_LeakageCoefficients = 4,
    ZylFarvale_SmcRamLimit = 0xC000,
    ZylFarvale_StateTableSize = 3028,
    ZylFarvale_DriverStateOffset = 656,
    ZylFarvale_DriverStateSize = 2372,
    ZylFarvale_SmcMCRegisterTableSize = 2692,
    ZylFarvale_SpllTableSize = 2048
};

/* The back end's part of a power state. */
typedef struct ZylFarvalePerformanceLevel {
    uint32_t memoryClock; /* 10 kHz */
    uint32_t engineClock;
    uint16_t vddc; /* mV */
    uint16_t vddci;
    uint32_t backBias; /* bit 2 of the table's clock-info flags */
    uint32_t pcieGen2; /* bit 0 */
} ZylFarvalePerformanceLevel;

typedef struct ZylFarvalePowerState {
    uint32_t magic;
    uint32_t qvxVclk; /* the generic part's extraClock1 */
    uint32_t qvxDclk; /* extraClock2 */
    uint16_t performanceLevelCount;
    uint32_t dcCompatible;
    ZylFarvalePerformanceLevel performanceLevels[ZylFarvale_MaxLevels]; /* lowest first */
} ZylFarvalePowerState;

/* The state's Farvale part; a part with another magic is reported and taken as it is. */
ZylFarvalePowerState* cast_ZylFarvalePowerState(ZYM_BackEndState* state);
const ZylFarvalePowerState* cast_const_ZylFarvalePowerState(const ZYM_BackEndState* state);
ZylFarvalePowerState* ZylFarvale_StateOf(ZYM_PowerState* state);
const ZylFarvalePowerState* ZylFarvale_ConstStateOf(const ZYM_PowerState* state);
/* 1 when the state has a QVX clock. */
uint32_t ZylFarvale_HasQvxClocks(const ZylFarvalePowerState* state);
/* The engine clock of the top level (0 for a state without levels). */
uint32_t ZylFarvale_TopEngineClock(const ZylFarvalePowerState* state);

/* The SMC state table, 3028 bytes at the firmware header's stateTable. */
typedef struct ZylFarvaleSclkValue {
    uint32_t vCG_SPLL_FUNC_CNTL;         /* 0x180 */
    uint32_t vCG_SPLL_FUNC_CNTL_2;       /* 0x181 */
    uint32_t vCG_SPLL_FUNC_CNTL_3;       /* 0x182 */
    uint32_t vCG_SPLL_FUNC_CNTL_4;       /* 0x214 */
    uint32_t vCG_SPLL_SPREAD_SPECTRUM;   /* 0x1E4 */
    uint32_t vCG_SPLL_SPREAD_SPECTRUM_2; /* 0x1E5 */
    uint32_t sclk_value;
} ZylFarvaleSclkValue;

typedef struct ZylFarvaleMclkBlock {
    uint32_t reserved[3];
    ZYM_SmcMclkValue value;
} ZylFarvaleMclkBlock;

/* One SMC level, 148 bytes. */
typedef struct ZylFarvaleSmcLevel {
    uint8_t reserved0;
    uint8_t mcRegisterSet;
    uint8_t displayWatermark; /* 1 high, 0 low */
    uint8_t pcieGen2;
    uint8_t reserved4[2];
    uint8_t strobe; /* ratio in bits 0-3, bit 4 strobe mode */
    uint8_t mcFlags;
    uint32_t aT;
    uint32_t bSP;
    ZylFarvaleSclkValue sclk;
    ZylFarvaleMclkBlock mclk;
    ZYM_SmcVoltage vddc;
    ZYM_SmcVoltage mvdd;
    ZYM_SmcVoltage vddci;
    uint16_t stdVddc;
    uint8_t stdVddcIndex;
    uint8_t reserved107[7];
    uint8_t dpm2Flags; /* bit 1: power boost allowed */
    uint8_t arbiterIndex;
    uint32_t sqPowerThrottle;
    uint32_t sqPowerThrottle2;
    uint8_t reserved124[8];
    uint8_t maxPulseSkip;
    uint8_t reserved133[4];
    uint8_t nearTdpDec;
    uint8_t aboveSafeInc;
    uint8_t belowSafeInc;
    uint8_t reserved140[8];
} ZylFarvaleSmcLevel;

/* Bits of ZylFarvaleSmcLevel.mcFlags and .dpm2Flags. */
enum {
    ZylFarvale_McEdcRead = 1,
    ZylFarvale_McEdcWrite = 2,
    ZylFarvale_McRtt = 4,
    ZylFarvale_McStutter = 8,
    ZylFarvale_Dpm2PowerBoost = 2
};

typedef struct ZylFarvaleSmcSingleState {
    uint8_t flags; /* bit 0: usable on DC */
    uint8_t levelCount;
    uint8_t padding[2];
    ZylFarvaleSmcLevel level;
} ZylFarvaleSmcSingleState;

/* The driver state, 2372 bytes at stateTable + 656. */
typedef struct ZylFarvaleSmcSwState {
    uint8_t flags;
    uint8_t levelCount;
    uint8_t padding[2];
    ZylFarvaleSmcLevel levels[ZylFarvale_MaxLevels];
} ZylFarvaleSmcSwState;

typedef struct ZylFarvaleDpm2Limits {
    uint32_t tdpLimit;
    uint32_t nearTdpLimit;
    uint32_t safePowerLimit;
    uint32_t powerBoostLimit;
} ZylFarvaleDpm2Limits;

typedef struct ZylFarvaleSmcStateTable {
    ZYM_SmcTableHeader header;
    ZylFarvaleDpm2Limits dpm2Limits;
    ZylFarvaleSmcSingleState initialState;
    ZylFarvaleSmcSingleState acpiState;
    ZylFarvaleSmcSingleState ulvState;
    ZylFarvaleSmcSwState driverState;
} ZylFarvaleSmcStateTable;

/* The SMC MC register table, 2692 bytes at the firmware header's mcRegisterTable. */
typedef struct ZylFarvaleSmcMCRegisterSet {
    uint32_t value[SMC_FARVALE_MC_REGISTER_ARRAY_SIZE];
} ZylFarvaleSmcMCRegisterSet;

typedef struct ZylFarvaleSmcMCRegisterTable {
    uint8_t last; /* registers listed */
    uint8_t padding[3];
    ZYM_SmcMCAddress addresses[SMC_FARVALE_MC_REGISTER_ARRAY_SIZE]; /* {s0, s1} */
    ZylFarvaleSmcMCRegisterSet sets[ZylFarvale_SmcMCValueSets];
} ZylFarvaleSmcMCRegisterTable;

/* The MC register table read from the video BIOS: every address and the values of each
 * memory-clock range. */
typedef struct ZylFarvaleMCRegisterEntry {
    uint32_t mclkMax;
    uint32_t values[SMC_FARVALE_MC_REGISTER_ARRAY_SIZE];
} ZylFarvaleMCRegisterEntry;

typedef struct ZylFarvaleMCRegisterTable {
    uint8_t last;
    uint8_t entryCount;
    uint16_t validFlags; /* registers 16 to 31 have no bit */
    ZylFarvaleMCRegisterEntry entries[ZylFarvale_MaxACTimingEntries];
    ZYM_SmcMCAddress addresses[SMC_FARVALE_MC_REGISTER_ARRAY_SIZE]; /* host byte order */
} ZylFarvaleMCRegisterTable;

/* A CAC weight set: words 0-52 hardware CAC weights, 53-55 a packed register value, bytes 224
 * and 225 two 6-bit weights, 57 and 58 fields of 0x223, 59 the LTA window size, 60 the LTS
 * truncate, 61-68 the DC CAC values, 69-72 the first 16 bytes of the SMC CAC table, 73 "power
 * containment enabled by default". */
typedef struct ZylFarvaleCacWeights {
    uint32_t words[ZylFarvale_CacWeightWords];
} ZylFarvaleCacWeights;

enum {
    ZylFarvale_CacLtaWindowWord = 59,
    ZylFarvale_CacLtsTruncateWord = 60,
    ZylFarvale_CacDcValuesWord = 61,
    ZylFarvale_CacTableWordsWord = 69,
    ZylFarvale_CacPowerContainmentWord = 73
};

/* The weight set of a device id; an unknown id takes the Morvane Pro set with a warning. */
const ZylFarvaleCacWeights* ZylFarvale_ChooseCacWeights(uint32_t deviceId);

/* Bits of the MC flags. */
enum { ZylFarvale_MCDownloadDisabled = 1, ZylFarvale_MCConfigurationDisabled = 2 };

/* The private record. It begins with the DPM record, which holds the sampling, trend and
 * threshold keys, the interrupt records, the event-source mask, the saved PLL registers (all
 * but 0x214), the GDDR5 flag, the ACPI VDDC and VDDCI and PCIe gen 2 values, maxVDDC, the SMC
 * addresses of the state table, soft registers, MC register and fan tables, the SMC RAM limit,
 * the lowest first-level and highest top-level VDDC, the highest memory clock and the SMC
 * firmware and MC microcode versions. */
typedef struct ZylFarvalePrivateData {
    ZYM_DpmRecord jostra;
    uint32_t savedSpllFuncCntl4; /* 0x214 */
    uint32_t pcieGen2Active;
    uint32_t mvddControl;
    uint32_t mvddSplitFrequency; /* nothing sets it */
    ZylFarvaleSmcStateTable smcStateTable;
    ZylFarvaleSmcMCRegisterTable smcMCRegisterTable;
    uint16_t arbTableStart;
    uint16_t cacConfigTableStart;
    uint16_t spllTableStart;
    uint32_t mclkStrobeModeThreshold;
    uint32_t mclkRttModeThreshold;
    uint32_t mclkStutterModeThreshold;
    uint32_t mclkEdcEnableThreshold;
    uint32_t mclkEdcWriteEnableThreshold;
    uint32_t qvxActive;
    uint32_t displayCount;
    ZylFarvaleMCRegisterTable mcRegisterTable;
    uint32_t vddciControlledByGPIO;
    WM_VantaCtrl_VoltageTable vddcVoltageTable;
    WM_VantaCtrl_VoltageTable vddciVoltageTable;
    uint32_t smcGpioDebug;
    uint32_t mcFlags;
    uint8_t mvddHighIndex;
    uint8_t mvddLowIndex;
    uint32_t mcDllState;
    uint32_t savedArbRegisters[ZYM_SavedDramTimings]; /* 0x9DD, 0x9DE, 0x9EC, 0xA02 */
    uint32_t pcieNotified;
    uint32_t leakageCoefficients[ZylFarvale_LeakageCoefficients];
    uint32_t cacLeakage;
    uint32_t minimumLeakageTemperature; /* thousandths of a degree */
    uint32_t cacTableWords[4];
    uint8_t cacWeightByte224;
    uint8_t cacWeightByte225;
    uint32_t dcCacValues[ZylFarvale_DcCacValues];
    uint32_t cacConfigurationRequired;
    uint32_t driverCalculateCacLeakage;
    uint32_t cacLongTermAverage;
    uint8_t ltaWindowSize;
    uint8_t ltsTruncate;
    const ZylFarvaleCacWeights* CACWeights;
    uint32_t cacEnabledInSmc;
    ZYM_Dpm2Parameters dpm2;
    uint32_t usePowerBoostLimit;
    uint32_t powerContainmentEnabledInSmc;
    uint32_t fastWaterMarkThreshold; /* percent */
    uint32_t qvxActiveInNewState;
    int32_t engineClockMargin;
    int32_t memoryClockMargin;
} ZylFarvalePrivateData;

ZylFarvalePrivateData* ZylFarvale_PrivateDataOf(ZYM_HwMgr* hwMgr);

/* For a task body that reads its input only. */
#define ZYLFARVALE_INPUT_TASK_ARGUMENTS() \
    (void)output;                         \
    (void)scratch;                        \
    (void)resultSoFar

/* Start-up and tear-down (farvale_hwmgr.c). */
WM_Result ZylFarvale_Initialize(ZYM_HwMgr* hwMgr);
WM_Result ZylFarvale_UnInitialize(ZYM_HwMgr* hwMgr);
/* The keys of the private record, the capability bits they decide and the DPM2 defaults. */
void ZylFarvale_InitializeDefaults(ZYM_HwMgr* hwMgr);
void ZylFarvale_InitializeDPM2Defaults(ZYM_HwMgr* hwMgr);
WM_Result ZylFarvale_PatchSingleDependencyTableBasedOnLeakage(
    ZYM_HwMgr* hwMgr, ZYM_ClockVoltageDependencyTable* table);
/* Master-list predicates. */
uint32_t ZylFarvale_IfVddcByGPIO(ZYM_HwMgr* hwMgr);

/* The state slots (farvale_powerstate.c). */
uint32_t ZylFarvale_GetPowerStateSize(ZYM_HwMgr* hwMgr);
uint32_t ZylFarvale_GetNumberOfWattmodeTableEntries(ZYM_HwMgr* hwMgr);
WM_Result ZylFarvale_GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state);
WM_Result ZylFarvale_SetPerformanceLevel(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state,
                                         uint32_t designation, uint32_t levelIndex,
                                         const ZYM_PerformanceLevel* level);
WM_Result ZylFarvale_GetPerformanceLevel(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                         uint32_t designation, uint32_t levelIndex,
                                         ZYM_PerformanceLevel* level);
WM_Result ZylFarvale_GetCurrentPerformanceSettings(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                                   ZYM_PerformanceLevel* level, uint32_t* flag,
                                                   uint32_t* levelIndex);
WM_Result ZylFarvale_ArePowerStatesEqual(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                         const ZYM_BackEndState* second, uint32_t* equal);
WM_Result ZylFarvale_ComparePowerStates(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                        const ZYM_BackEndState* second);
WM_Result ZylFarvale_GetCurrentActivityPercent(ZYM_HwMgr* hwMgr, uint32_t* percent);
WM_Result ZylFarvale_PatchBootState(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state);
/* 1000 when dword 0x198 bit 8 is set, else the reference clock, /4 with bit 9. */
uint32_t ZylFarvale_GetXclk(ZYM_HwMgr* hwMgr);

/* Slots (farvale_hwmgr.c). */
WM_Result ZylFarvale_HaltSmc(ZYM_HwMgr* hwMgr);
WM_Result ZylFarvale_ResumeSmc(ZYM_HwMgr* hwMgr);
WM_Result ZylFarvale_SetPerformanceLevelLimit(ZYM_HwMgr* hwMgr, uint32_t which, uint32_t flag);
WM_Result ZylFarvale_CheckVBlankTime(ZYM_HwMgr* hwMgr, uint32_t* tooShort);
uint32_t ZylFarvale_DisplayCountCrossed(ZYM_HwMgr* hwMgr);

/* The SMC state table and memory timing (farvale_smc.c). */
WM_Result ZylFarvale_WriteSoftRegister(ZYM_HwMgr* hwMgr, uint16_t offset, uint32_t value);
WM_Result ZylFarvale_PopulateVoltageValue(const WM_VantaCtrl_VoltageTable* table, uint16_t voltage,
                                          ZYM_SmcVoltage* smcVoltage);
WM_Result ZylFarvale_CalculateSCLKParams(ZYM_HwMgr* hwMgr, uint32_t engineClock,
                                         ZylFarvaleSclkValue* value);
WM_Result ZylFarvale_PopulateMCLKValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock,
                                       ZYM_SmcMclkValue* value, uint32_t strobe, uint32_t dllOn);
WM_Result ZylFarvale_ConvertPowerStateToSMC(ZYM_HwMgr* hwMgr, const ZylFarvalePowerState* state,
                                            ZylFarvaleSmcSwState* smcState);
WM_Result ZylFarvale_CopyArbSettings(ZYM_HwMgr* hwMgr, uint32_t from, uint32_t to);
WM_Result ZylFarvale_ProgramMemoryTimingParameters(ZYM_HwMgr* hwMgr,
                                                   const ZylFarvalePowerState* state,
                                                   uint32_t firstEntry);
uint8_t ZylFarvale_GetMclkFrequencyRatio(uint32_t memoryClock, uint32_t strobe);

/* The MC sequencer microcode of the Morvane chips (placeholder of the real size). */
const ZYM_MCFirmware* ZylFarvale_GetMcFirmware(void);

/* Bytes into SMC RAM below limit, in the copy's signature of the floor's tables. */
WM_Result ZylFarvale_CopyBytesToSmc(ZYM_HwMgr* hwMgr, uint32_t start, const uint8_t* bytes,
                                    uint32_t size, uint32_t limit);

/* Tasks; the input of a set-power-state task is the ZYM_PowerStatePair of the change, of an
 * enable task the state given to ZYM_EnableDynamicStateManagement. */
ZYLJOSTRA_TASK(TF_ZylFarvale_UploadFirmware);
ZYLJOSTRA_TASK(TF_ZylFarvale_ReadFirmwareHeader);
ZYLJOSTRA_TASK(TF_ZylFarvale_ConstructVoltageTables);
ZYLJOSTRA_TASK(TF_ZylFarvale_InitSMCTable);
ZYLJOSTRA_TASK(TF_ZylFarvale_InitSmcSpllTable);
ZYLJOSTRA_TASK(TF_ZylFarvale_UploadSWState);
ZYLJOSTRA_TASK(TF_ZylFarvale_ProgramSoftRegisters);
ZYLJOSTRA_TASK(TF_ZylFarvale_ProgramGPIODebug);
ZYLJOSTRA_TASK(TF_ZylFarvale_CopyArbSet10To11);
ZYLJOSTRA_TASK(TF_ZylFarvale_InitializeArbTable);
ZYLJOSTRA_TASK(TF_ZylFarvale_RestoreArbSet);
ZYLJOSTRA_TASK(TF_ZylFarvale_ProgramMemoryTimingParameters);

#ifdef __cplusplus
}
#endif

#endif
