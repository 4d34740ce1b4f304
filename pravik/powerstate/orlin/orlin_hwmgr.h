/* The back end of families 90 and 91, the Tamsel-generation discrete GPUs (four chips told
 * apart by the hardware revision: below 20, 20 to 39, 40 to 59, 60 and above), built on the
 * shared Quillet-generation services. DPM runs in the SMC from a state table in its RAM: the
 * SMC switches between the three levels of the software state it is told to use, with the PLL,
 * voltage and memory-controller settings computed here. Everything written to SMC RAM is
 * big-endian; the images are kept in that byte order in the private record. */
#ifndef PRAVIK_POWERSTATE_ORLIN_HWMGR_H
#define PRAVIK_POWERSTATE_ORLIN_HWMGR_H

#include <stddef.h>
#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmmcregtable.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_powerstate.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZylOrlin_SmcVoltageEntries = 32,
    ZylOrlin_MCRegisters = 16,
    ZylOrlin_MCRanges = 16,
    ZylOrlin_MCRegisterSets = 5,
    ZylOrlin_MCAddressPairs = 14
};

/* One SMC level, 92 bytes; every multi-byte field big-endian. */
typedef struct ZylOrlinSmcVoltage {
    uint16_t value; /* mV */
    uint8_t index;
    uint8_t padding;
} ZylOrlinSmcVoltage;

typedef struct ZylOrlinMclkValue {
    uint32_t vMPLL_AD_FUNC_CNTL;   /* 0x189 */
    uint32_t vMPLL_AD_FUNC_CNTL_2; /* 0x18A */
    uint32_t vMPLL_DQ_FUNC_CNTL;   /* 0x18B */
    uint32_t vMPLL_DQ_FUNC_CNTL_2; /* 0x18C */
    uint32_t vMCLK_PWRMGT_CNTL;    /* 0x192 */
    uint32_t vDLL_CNTL;            /* 0x193 */
    uint32_t vMPLL_SS1;            /* 0x217 */
    uint32_t vMPLL_SS2;            /* 0x218 */
    uint32_t mclk_value;
} ZylOrlinMclkValue;

typedef struct ZylOrlinSmcLevel {
    uint8_t mcArbiterSet;
    uint8_t mcRegisterSet;
    uint8_t displayWatermark;
    uint8_t pcieGen2InUse;
    uint8_t pcieGen2Requested;
    uint8_t backBias;
    uint8_t strobe; /* ratio, bit 4 strobe mode */
    uint8_t mcFlags;
    uint32_t aT;
    uint32_t bSP;
    ZylJostraSclkValue sclk;
    ZylOrlinMclkValue mclk;
    ZylOrlinSmcVoltage vddc;
    ZylOrlinSmcVoltage mvdd;
    ZylOrlinSmcVoltage vddci;
    uint8_t spare[4]; /* bit 0 of [2]: SCLK deep sleep of a stutter level */
} ZylOrlinSmcLevel;

/* Bits of ZylOrlinSmcLevel.mcFlags. */
enum { ZylOrlin_McEdcRead = 1, ZylOrlin_McEdcWrite = 2, ZylOrlin_McStutter = 8 };

typedef struct ZylOrlinSmcState {
    uint8_t flags; /* bit 0: usable on DC */
    uint8_t padding[3];
    ZylOrlinSmcLevel levels[ZylJostra_LevelCount];
} ZylOrlinSmcState;

/* The first 184 bytes of the Orlin and Farvale SMC state tables: thermal protection, system
 * flags, the VDDC index of the highest top-level VDDC, and the SMIO bits and masks of the VDDC
 * and VDDCI tables. */
typedef struct ZylOrlinSmcTableHeader {
    uint8_t thermalProtectType;
    uint8_t systemFlags;
    uint8_t maxVddcIndex;
    uint8_t padding;
    uint8_t highSmio[ZylOrlin_SmcVoltageEntries];
    uint32_t lowSmio[ZylOrlin_SmcVoltageEntries];
    uint8_t highMask[4]; /* [0] VDDC, [2] VDDCI */
    uint32_t lowMask[4];
} ZylOrlinSmcTableHeader;

/* The header for the back end's internal thermal controller type (its SMC protects itself
 * with it and with type 141, and with none when the table names none) and voltage tables (a
 * table without entries adds nothing). */
void ZylOrlin_PopulateSmcTableHeader(ZYM_HwMgr* hwMgr, uint8_t internalThermalController,
                                     const WM_VantaCtrl_VoltageTable* vddc,
                                     const WM_VantaCtrl_VoltageTable* vddci,
                                     ZylOrlinSmcTableHeader* header);

/* The SMC state table, 1304 bytes at the state table start of the firmware header. */
typedef struct ZylOrlinSmcStateTable {
    ZylOrlinSmcTableHeader header;
    ZylOrlinSmcState initialState;
    ZylOrlinSmcState acpiState;
    ZylOrlinSmcState driverState;
    ZylOrlinSmcState ulvState;
} ZylOrlinSmcStateTable;

/* The SMC MC register table, 388 bytes at the MC register table start. */
typedef struct ZylOrlinSmcMCAddress {
    uint16_t smc;
    uint16_t live;
} ZylOrlinSmcMCAddress;

typedef struct ZylOrlinSmcMCRegisterTable {
    uint8_t last; /* registers in use */
    uint8_t padding[3];
    ZylOrlinSmcMCAddress addresses[ZylOrlin_MCRegisters];
    uint32_t data[ZylOrlin_MCRegisterSets][ZylOrlin_MCRegisters];
} ZylOrlinSmcMCRegisterTable;

/* The library's MC register table: every address and the values of each memory-clock range. */
typedef struct ZylOrlinMCRegisterEntry {
    uint32_t mclkMax;
    uint32_t values[ZylOrlin_MCRegisters];
} ZylOrlinMCRegisterEntry;

typedef struct ZylOrlinMCRegisterTable {
    uint8_t addressCount;
    uint8_t entryCount;
    uint16_t validMask; /* registers whose value differs between neighbouring ranges */
    ZylOrlinMCRegisterEntry entries[ZylOrlin_MCRanges];
    ZylOrlinSmcMCAddress addresses[ZylOrlin_MCRegisters]; /* host byte order */
} ZylOrlinMCRegisterTable;

typedef uint8_t (*ZylOrlinStrobeRatioFunction)(uint32_t memoryClock, uint32_t strobe);

/* Bits of the MC programming flags. */
enum { ZylOrlin_MCDownloadDisabled = 1, ZylOrlin_MCConfigurationDisabled = 2 };

/* The Orlin record; the Ambrel record begins with it. */
typedef struct ZylOrlinPrivateData {
    ZYM_DpmRecord jostra;
    uint32_t mvddControl;
    uint32_t mvddSplitFrequency;
    uint32_t strobeThreshold;
    uint32_t stutterThreshold;
    uint32_t edcReadThreshold;
    uint32_t edcWriteThreshold;
    uint8_t lowPowerMC;
    ZylOrlinSmcStateTable stateTable;
    ZylOrlinMCRegisterTable mcRegisterTable;
    WM_VantaCtrl_VoltageTable vddcTable;
    WM_VantaCtrl_VoltageTable vddciTable;
    uint32_t smcGpioDebug;
    uint32_t mcProgrammingFlags;
    ZylJostraPerformanceLevel bootLevel;
    uint8_t mvddHighIndex;
    uint8_t mvddLowIndex;
    uint32_t dllDefault;
    ZylOrlinStrobeRatioFunction strobeRatio;
    uint32_t mgcgCgttLocal2;
    uint32_t mgcgCgttLocal3;
    uint32_t pciePerformanceRequestRegistered;
    uint32_t secondGddr5Variant;
    uint32_t stutterThresholdDefault;
    uint32_t qvxStateActive;
    uint32_t previousDisplayCount;
} ZylOrlinPrivateData;

ZylOrlinPrivateData* ZylOrlin_PrivateDataOf(ZYM_HwMgr* hwMgr);

/* For a task body that reads its input only. */
#define ZYLORLIN_INPUT_TASK_ARGUMENTS() \
    (void)output;                       \
    (void)scratch;                      \
    (void)resultSoFar

/* Start-up and tear-down. */
WM_Result ZylOrlin_Initialize(ZYM_HwMgr* hwMgr);
WM_Result ZylOrlin_UnInitialize(ZYM_HwMgr* hwMgr);
void ZylOrlin_ReadDynamicStateParameters(ZYM_HwMgr* hwMgr);
uint8_t ZylOrlin_GetMclkFrequencyRatio(uint32_t memoryClock, uint32_t strobe);

/* Pieces of the start-up the Ambrel back end shares. */
void ZylOrlin_CheckThrottlingSources(ZYM_HwMgr* hwMgr);
/* The opening of an SMC back end's initialise: a null manager reported ("Invalid Parameter!",
 * 2), the throttling sources checked, then the start-up, torn down by unInitialize when it
 * fails; the start-up's result. */
WM_Result ZylOrlin_StartUpOrTearDown(ZYM_HwMgr* hwMgr, ZYM_Slot startUp, ZYM_Slot unInitialize);
/* The back end's record of size bytes with the strobe ratio function, the DLL default, MVDD
 * control, the ABM block, the SMC RAM limit and the GPIO debug key; 9 when out of memory. */
WM_Result ZylOrlin_AllocateRecords(ZYM_HwMgr* hwMgr, uint32_t size,
                                   ZylOrlinStrobeRatioFunction strobeRatio);
void ZylOrlin_ReadVoltageControl(ZYM_HwMgr* hwMgr);
/* The state slots: the Quillet power-state operations with the Orlin table entry and boot-state
 * patch. */
void ZylOrlin_FillStateSlots(ZYM_HwMgr* hwMgr);
void ZylOrlin_FillSlots(ZYM_HwMgr* hwMgr);
void ZylOrlin_WriteSettings(ZYM_HwMgr* hwMgr);
void ZylOrlin_ReadBacoAndMemoryKeys(ZYM_HwMgr* hwMgr);
/* Master-list predicate: VDDC is controlled through GPIO. */
uint32_t ZylOrlin_IfVddcByGPIO(ZYM_HwMgr* hwMgr);
/* The master lists a back end has of its own; the other runtime tables are Orlin's, and so are
 * the last four when left null. */
typedef struct ZylOrlinMasterTables {
    const ZYM_MasterTable* setupAsic;
    const ZYM_MasterTable* setPowerState;
    const ZYM_MasterTable* resetAsic;
    const ZYM_MasterTable* enableDynamicStateManagement;
    const ZYM_MasterTable* disableDynamicStateManagement;
    const ZYM_MasterTable* updateMMClockGating;
    const ZYM_MasterTable* displayConfigurationChanged;
    const ZYM_MasterTable* setTDPLimit;
} ZylOrlinMasterTables;

/* Builds the six multimedia clock tables of the DPM record. */
WM_Result ZylOrlin_ConstructMMClockTables(ZYM_HwMgr* hwMgr);
WM_Result ZylOrlin_BuildRuntimeTables(ZYM_HwMgr* hwMgr, const ZylOrlinMasterTables* own);
/* The SMC reset, its clock stopped and the image uploaded. */
WM_Result ZylOrlin_UploadSMCImage(ZYM_HwMgr* hwMgr, uint32_t image);

/* Slots. */
WM_Result ZylOrlin_GetChipVariant(ZYM_HwMgr* hwMgr, uint32_t* variant);
WM_Result ZylOrlin_CheckVBlankTime(ZYM_HwMgr* hwMgr, uint32_t* flag);
WM_Result ZylOrlin_GetNORDOPowerLevel(ZYM_HwMgr* hwMgr, ZYM_NORDOPowerLimits* limits);
WM_Result ZylOrlin_ClearPCIePerformanceRequest(ZYM_HwMgr* hwMgr);

/* Tasks of the back end's tables. */
ZYLJOSTRA_TASK(TF_ZylOrlin_UploadSMCFirmware);
ZYLJOSTRA_TASK(TF_ZylOrlin_ReadSMCFirmwareHeader);
ZYLJOSTRA_TASK(TF_ZylOrlin_ProgramTimingSoftRegisters);
ZYLJOSTRA_TASK(TF_ZylOrlin_ProgramSMCGPIODebug);
/* Soft register 0x6C and the GPIO debug pins of dword 0x19C for the debug value (0: nothing). */
WM_Result ZylOrlin_ProgramSMCGPIODebugValue(ZYM_HwMgr* hwMgr, uint32_t debug);
ZYLJOSTRA_TASK(TF_ZylOrlin_ProgramDword1C5);
ZYLJOSTRA_TASK(TF_ZylOrlin_EnableSpreadSpectrum);
ZYLJOSTRA_TASK(TF_ZylOrlin_DisableSpreadSpectrum);
ZYLJOSTRA_TASK(TF_ZylOrlin_EnableMGCG);
ZYLJOSTRA_TASK(TF_ZylOrlin_DisableMGCG);
ZYLJOSTRA_TASK(TF_ZylOrlin_EnableCGCG);
ZYLJOSTRA_TASK(TF_ZylOrlin_DisableCGCG);
ZYLJOSTRA_TASK(TF_ZylOrlin_ClearDword191Bit0);
ZYLJOSTRA_TASK(TF_ZylOrlin_ClearDword192Bit5);
ZYLJOSTRA_TASK(TF_ZylOrlin_EnableGlobalPowerManagement);
ZYLJOSTRA_TASK(TF_ZylOrlin_NotifyNoDisplay);
ZYLJOSTRA_TASK(TF_ZylOrlin_DisplayConfigurationChanged);

/* The state table (orlin_smc.c). The input of InitSMCTable is the boot state, of
 * UploadDriverState the ZYM_PowerStatePair of the change. */
ZYLJOSTRA_TASK(TF_ZylOrlin_InitSMCTable);
ZYLJOSTRA_TASK(TF_ZylOrlin_UploadDriverState);
ZYLJOSTRA_TASK(TF_ZylOrlin_ConstructVoltageTables);
/* The VDDC table of the voltage objects, then the VDDCI table when one is given. */
WM_Result ZylOrlin_ReadVoltageTables(ZYM_HwMgr* hwMgr, WM_VantaCtrl_VoltageTable* vddc,
                                     WM_VantaCtrl_VoltageTable* vddci);
ZYLJOSTRA_TASK(TF_ZylOrlin_InitializeMVDDSplit);
/* The MVDD split with the split frequency (0: no split) the function gives. */
WM_Result ZylOrlin_InitializeMVDDSplitWith(ZYM_HwMgr* hwMgr,
                                           uint32_t (*splitFrequency)(ZYM_HwMgr* hwMgr));
/* The steps of InitSMCTable: the header and the initial state from the boot state's low level,
 * the ACPI state from the initial state, and the driver state as the initial state with the
 * whole table uploaded. */
WM_Result ZylOrlin_PopulateHeaderAndInitialState(ZYM_HwMgr* hwMgr, const ZylJostraPowerState* boot);
WM_Result ZylOrlin_PopulateACPIState(ZYM_HwMgr* hwMgr);
WM_Result ZylOrlin_UploadStateTable(ZYM_HwMgr* hwMgr);
WM_Result ZylOrlin_ConvertPowerLevelToSMC(ZYM_HwMgr* hwMgr, const ZylJostraPerformanceLevel* level,
                                          ZylOrlinSmcLevel* smcLevel, uint8_t watermark);
WM_Result ZylROrlin_PopulateMCLKValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock,
                                      ZylOrlinMclkValue* value, uint32_t strobe, uint32_t dllOn);
/* The same with the DLL speed code of (GDDR5, memory clock) the function gives. */
typedef uint8_t (*ZylOrlinDllSpeedFunction)(uint32_t gddr5, uint32_t memoryClock);
WM_Result ZylOrlin_PopulateMCLKValueWith(ZYM_HwMgr* hwMgr, uint32_t memoryClock,
                                         ZylOrlinMclkValue* value, uint32_t strobe, uint32_t dllOn,
                                         ZylOrlinDllSpeedFunction dllSpeed);
/* The saved MCLK register images with the clock, in host byte order, and the swap of all nine
 * words to the SMC's byte order. */
void ZylOrlin_SavedMclkValue(const ZYM_DpmRecord* data, uint32_t memoryClock,
                             ZylOrlinMclkValue* value);
void ZylOrlin_SwapMclkValue(ZylOrlinMclkValue* value);
/* The MCLK words of the ACPI level (SMC byte order): the saved images with the PLLs reset and
 * bypassed, the DLLs off and clock 0. */
void ZylOrlin_AcpiMclkValue(ZYM_HwMgr* hwMgr, ZylOrlinMclkValue* mclk);
WM_Result ZylOrlin_PopulateVoltageValue(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_VoltageTable* table,
                                        uint16_t voltage, ZylOrlinSmcVoltage* smcVoltage);
void ZylOrlin_PopulateMVDDValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock,
                                ZylOrlinSmcVoltage* smcVoltage);
uint8_t ZylOrlin_GetStrobeModeFlags(ZYM_HwMgr* hwMgr, uint32_t memoryClock);
uint8_t ZylIlvar_GetDLLSpeed(uint32_t gddr5, uint32_t memoryClock);
uint32_t ZylOrlin_GetMPLLBias(ZYM_HwMgr* hwMgr, uint32_t feedbackInteger);

/* Memory controller (orlin_mc.c). The inputs are the boot state, or the state pair of a
 * change. */
/* {SMC-side, live} addresses of the MC registers; a register without a partner is its own. */
extern const ZylOrlinSmcMCAddress ZylOrlin_MCRegisterPartners[ZylOrlin_MCAddressPairs];
/* The table as the shared MC register table code sees it. */
WM_MCRegisterTableView ZylOrlin_MCRegisterTableView(ZylOrlinMCRegisterTable* table);
/* The registers whose value differs between neighbouring ranges. */
uint16_t ZylOrlin_MCInUseMask(ZylOrlinMCRegisterTable* table);
ZYLJOSTRA_TASK(TF_ZylOrlin_InitializeMCRegAddresses);
ZYLJOSTRA_TASK(TF_ZylOrlin_ReadVBIOSMCRegTable);
ZYLJOSTRA_TASK(TF_ZylOrlin_PopulateMCRegTable);
ZYLJOSTRA_TASK(TF_ZylOrlin_UploadDriverMCRegisters);
ZYLJOSTRA_TASK(TF_ZylOrlin_SelectMCRegisterSet0);
ZYLJOSTRA_TASK(TF_ZylOrlin_SelectMCRegisterSet1);
ZYLJOSTRA_TASK(TF_ZylOrlin_ProgramMemoryTimingParameters);
ZYLJOSTRA_TASK(TF_ZylOrlin_UploadMCFirmware);
uint32_t ZylOrlin_CalculateBurstTime(uint32_t gddr5, uint32_t engineClock, uint32_t memoryClock);
WM_Result ZylHemro_ProgramMemoryTimingParameters(ZYM_HwMgr* hwMgr,
                                                 const ZylJostraPowerState* state);
WM_Result ZylOrlin_WaitForVBlank(ZYM_HwMgr* hwMgr, uint32_t controllerMask);
WM_Result ZylOrlin_WaitForMCSequencer(ZYM_HwMgr* hwMgr, uint8_t command);

/* The MC sequencer firmware: the I/O settings by memory clock, register pairs and microcode. */
typedef struct ZylOrlinMCIoEntry {
    uint32_t index;
    uint32_t keepMask;
    uint32_t belowThreshold;
    uint32_t atOrAboveThreshold;
} ZylOrlinMCIoEntry;

typedef struct ZylOrlinMCRegisterPair {
    uint32_t index;
    uint32_t value;
} ZylOrlinMCRegisterPair;

typedef struct ZylOrlinMCFirmware {
    uint32_t clockThreshold;
    const ZylOrlinMCIoEntry* ioTable;
    uint32_t ioCount;
    const ZylOrlinMCRegisterPair* pairs;
    uint32_t pairCount;
    const uint32_t* microcode;
    uint32_t microcodeCount;
} ZylOrlinMCFirmware;

const ZylOrlinMCFirmware* ZylOrlin_GetMCFirmware(void);
WM_Result ZylOrlin_LoadMCFirmware(ZYM_HwMgr* hwMgr, const ZylOrlinMCFirmware* firmware);
/* The load with the MC programming flags given (ZylOrlin_MCDownloadDisabled and
 * ZylOrlin_MCConfigurationDisabled). */
WM_Result ZylOrlin_LoadMCFirmwareWith(ZYM_HwMgr* hwMgr, const ZylOrlinMCFirmware* firmware,
                                      uint32_t flags);
/* What a back end's load takes: its flags, the highest memory clock choosing the I/O values,
 * and the wait for the sequencer to report the microcode loaded. */
typedef struct ZylOrlinMCLoad {
    uint32_t flags;
    uint32_t highestMemoryClock;
    WM_Result (*waitLoaded)(ZYM_HwMgr* hwMgr);
} ZylOrlinMCLoad;
WM_Result ZylOrlin_LoadMCFirmwareFor(ZYM_HwMgr* hwMgr, const ZylOrlinMCFirmware* firmware,
                                     const ZylOrlinMCLoad* load);

/* PCIe gen2 performance requests (orlin_pcie.c). */
ZYLJOSTRA_TASK(TF_ZylOrlin_ClearPCIePerformanceRequest);
ZYLJOSTRA_TASK(TF_ZylOrlin_AdvertisePCIeGen2);
ZYLJOSTRA_TASK(TF_ZylOrlin_EnableDynamicPCIeGen2);
ZYLJOSTRA_TASK(TF_ZylOrlin_RequestPCIeGen2BeforeStateChange);
ZYLJOSTRA_TASK(TF_ZylOrlin_RequestPCIeGen1AfterStateChange);
WM_Result ZylOrlin_NotifyPCIePerformanceRequest(ZYM_HwMgr* hwMgr, uint32_t request);

#ifdef __cplusplus
}
#endif

#endif
