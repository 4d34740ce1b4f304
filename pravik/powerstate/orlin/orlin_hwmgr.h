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
#include "pravik/powerstate/common/mc_firmware.h"
#include "pravik/powerstate/common/mc_register_table.h"
#include "pravik/powerstate/common/mvdd_split.h"
#include "pravik/powerstate/common/smc_mclk_value.h"
#include "pravik/powerstate/common/smc_table_header.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_powerstate.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZylOrlin_MCRegisterSets = 5 };

/* One SMC level, 92 bytes; every multi-byte field big-endian. */
typedef struct ZylOrlinSmcVoltage {
    uint16_t value; /* mV */
    uint8_t index;
    uint8_t padding;
} ZylOrlinSmcVoltage;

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
    ZYM_SmcMclkValue mclk;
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

/* The SMC state table, 1304 bytes at the state table start of the firmware header. */
typedef struct ZylOrlinSmcStateTable {
    ZYM_SmcTableHeader header;
    ZylOrlinSmcState initialState;
    ZylOrlinSmcState acpiState;
    ZylOrlinSmcState driverState;
    ZylOrlinSmcState ulvState;
} ZylOrlinSmcStateTable;

/* The SMC MC register table, 388 bytes at the MC register table start. */
typedef struct ZylOrlinSmcMCRegisterTable {
    uint8_t last; /* registers in use */
    uint8_t padding[3];
    ZYM_SmcMCAddress addresses[ZYM_MCRegisters];
    uint32_t data[ZylOrlin_MCRegisterSets][ZYM_MCRegisters];
} ZylOrlinSmcMCRegisterTable;

typedef uint8_t (*ZylOrlinStrobeRatioFunction)(uint32_t memoryClock, uint32_t strobe);

/* The Orlin record; the Ambrel record begins with it. */
typedef struct ZylOrlinPrivateData {
    ZYM_DpmRecord jostra;
    ZYM_MvddSplit mvdd;
    uint32_t strobeThreshold;
    uint32_t stutterThreshold;
    uint32_t edcReadThreshold;
    uint32_t edcWriteThreshold;
    uint8_t lowPowerMC;
    ZylOrlinSmcStateTable stateTable;
    ZYM_MCRegisterTable mcRegisterTable;
    WM_VantaCtrl_VoltageTable vddcTable;
    WM_VantaCtrl_VoltageTable vddciTable;
    uint32_t smcGpioDebug;
    uint32_t mcProgrammingFlags;
    ZylJostraPerformanceLevel bootLevel;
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
/* The back end's record of size bytes with the strobe ratio function, the DLL default, MVDD
 * control, the ABM block, the SMC RAM limit and the GPIO debug key; 9 when out of memory. */
WM_Result ZylOrlin_AllocateRecords(ZYM_HwMgr* hwMgr, uint32_t size,
                                   ZylOrlinStrobeRatioFunction strobeRatio);
/* The state slots: the Quillet power-state operations with the Orlin table entry and boot-state
 * patch. */
void ZylOrlin_FillStateSlots(ZYM_HwMgr* hwMgr);
void ZylOrlin_FillSlots(ZYM_HwMgr* hwMgr);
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
ZYLJOSTRA_TASK(TF_ZylOrlin_InitializeMVDDSplit);
/* The steps of InitSMCTable: the header and the initial state from the boot state's low level,
 * the ACPI state from the initial state, and the driver state as the initial state with the
 * whole table uploaded. */
WM_Result ZylOrlin_PopulateHeaderAndInitialState(ZYM_HwMgr* hwMgr, const ZylJostraPowerState* boot);
WM_Result ZylOrlin_PopulateACPIState(ZYM_HwMgr* hwMgr);
WM_Result ZylOrlin_UploadStateTable(ZYM_HwMgr* hwMgr);
WM_Result ZylOrlin_ConvertPowerLevelToSMC(ZYM_HwMgr* hwMgr, const ZylJostraPerformanceLevel* level,
                                          ZylOrlinSmcLevel* smcLevel, uint8_t watermark);
WM_Result ZylROrlin_PopulateMCLKValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock,
                                      ZYM_SmcMclkValue* value, uint32_t strobe, uint32_t dllOn);
WM_Result ZylOrlin_PopulateVoltageValue(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_VoltageTable* table,
                                        uint16_t voltage, ZylOrlinSmcVoltage* smcVoltage);
void ZylOrlin_PopulateMVDDValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock,
                                ZylOrlinSmcVoltage* smcVoltage);
uint8_t ZylOrlin_GetStrobeModeFlags(ZYM_HwMgr* hwMgr, uint32_t memoryClock);
uint8_t ZylIlvar_GetDLLSpeed(uint32_t gddr5, uint32_t memoryClock);

/* Memory controller (orlin_mc.c). The inputs are the boot state, or the state pair of a
 * change. */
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

/* The placeholder MC sequencer firmware, and its load with the record's MC programming flags
 * and highest memory clock. */
const ZYM_MCFirmware* ZylOrlin_GetMCFirmware(void);
WM_Result ZylOrlin_LoadMCFirmware(ZYM_HwMgr* hwMgr, const ZYM_MCFirmware* firmware);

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
