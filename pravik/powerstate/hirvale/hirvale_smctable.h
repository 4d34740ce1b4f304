/* The Hirvale SMC DPM table: the driver's single-DPM level tables built from the power-state
 * table's dependency tables, the voltage tables, and the image of the table the SMC firmware
 * runs DPM from, kept in SMC byte order (every multi-byte field big-endian) and uploaded from
 * byte 108. Voltages in the image are mV x 4, clocks 10 kHz. */
#ifndef PRAVIK_POWERSTATE_HIRVALE_SMCTABLE_H
#define PRAVIK_POWERSTATE_HIRVALE_SMCTABLE_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmvantactrl.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZylHirvale_MaxDpmLevels = 8,
    ZylHirvale_MaxMemoryLevels = 6,
    ZylHirvale_MaxVddcLevels = 8,
    ZylHirvale_MaxVddciLevels = 4,
    ZylHirvale_MaxMvddLevels = 4,
    ZylHirvale_SmcDpmTableSize = 2020,
    ZylHirvale_SmcDpmUploadStart = 108,
    ZylHirvale_SmcDpmUploadSize = 1912
};

/* Byte offsets of the SMC DPM table. */
enum {
    HirvaleDpm_SystemFlags = 108,
    HirvaleDpm_VddcLevelCount = 128,
    HirvaleDpm_VddciLevelCount = 132,
    HirvaleDpm_MvddLevelCount = 136,
    HirvaleDpm_VddcLevels = 140,
    HirvaleDpm_VddciLevels = 204,
    HirvaleDpm_MvddLevels = 236,
    HirvaleDpm_LevelCounts = 268, /* graphics, memory, link, QVX, QVN, ACP, SAMU */
    HirvaleDpm_GraphicsLevels = 296,
    HirvaleDpm_MemoryAcpiLevel = 744,
    HirvaleDpm_MemoryLevels = 816,
    HirvaleDpm_LinkLevels = 1248,
    HirvaleDpm_AcpiLevel = 1376,
    HirvaleDpm_QvxLevels = 1428,
    HirvaleDpm_QvnLevels = 1556,
    HirvaleDpm_SamuLevels = 1684,
    HirvaleDpm_Ulv = 1748,
    HirvaleDpm_SclkStep = 1764,
    HirvaleDpm_MultimediaBootLevels = 1896,
    HirvaleDpm_MultimediaIntervals = 1900,
    HirvaleDpm_GraphicsBootLevel = 1904,
    HirvaleDpm_GraphicsSwitches = 1905,
    HirvaleDpm_TemperatureLimitHigh = 1910,
    HirvaleDpm_TemperatureLimitLow = 1912,
    HirvaleDpm_MemoryBootLevel = 1914,
    HirvaleDpm_MemorySwitches = 1915,
    HirvaleDpm_VddcVddciDelta = 1918,
    HirvaleDpm_PcieBootLevel = 1924,
    HirvaleDpm_PcieGenInterval = 1925,
    HirvaleDpm_Svi2Enable = 1928,
    HirvaleDpm_RegulatorHotPin = 1929,
    HirvaleDpm_AcDcPin = 1930,
    HirvaleDpm_ThermalGpio = 1931,
    HirvaleDpm_Loadtrim = 1932,
    HirvaleDpm_FpsHighLimit = 1940,
    HirvaleDpm_FpsLowLimit = 1942,
    HirvaleDpm_BapmResistance = 1944,
    HirvaleDpm_BapmCapacitance = 1974,
    HirvaleDpm_Dte = 2004,
    HirvaleDpm_BootVoltages = 2008,
    HirvaleDpm_TemperatureGradient = 2016
};

/* Record sizes of the image. */
enum {
    HirvaleDpm_VoltageLevelSize = 8,
    HirvaleDpm_GraphicsLevelSize = 56,
    HirvaleDpm_MemoryLevelSize = 72,
    HirvaleDpm_LinkLevelSize = 16,
    HirvaleDpm_QvxLevelSize = 16,
    HirvaleDpm_MultimediaLevelSize = 8
};

typedef struct ZylHirvaleDpmLevel {
    uint32_t value;
    uint32_t param1; /* VDDC: the leakage; PCIe: the lanes */
    uint32_t enabled;
} ZylHirvaleDpmLevel;

typedef struct ZylHirvaleSingleDpmTable {
    uint32_t count;
    ZylHirvaleDpmLevel dpmLevels[ZylHirvale_MaxDpmLevels];
} ZylHirvaleSingleDpmTable;

typedef struct ZylHirvaleDpmTable {
    ZylHirvaleSingleDpmTable SclkTable;
    ZylHirvaleSingleDpmTable MclkTable;
    ZylHirvaleSingleDpmTable PcieSpeedTable; /* value: gen */
    ZylHirvaleSingleDpmTable VddcTable;
    ZylHirvaleSingleDpmTable VddciTable;
    ZylHirvaleSingleDpmTable MvddTable;
} ZylHirvaleDpmTable;

/* The clock registers read once at set-up, in this order. */
enum {
    HirvaleClock_SpllControl,
    HirvaleClock_SpllControl2,
    HirvaleClock_SpllControl3,
    HirvaleClock_SpllControl4,
    HirvaleClock_SpllSpread,
    HirvaleClock_SpllSpread2,
    HirvaleClock_DllControl,
    HirvaleClock_MclkPowerManagement,
    HirvaleClock_MpllAdControl,
    HirvaleClock_MpllDqControl,
    HirvaleClock_MpllControl,
    HirvaleClock_MpllControl1,
    HirvaleClock_MpllControl2,
    HirvaleClock_MpllSpread1,
    HirvaleClock_MpllSpread2,
    HirvaleClock_Count
};

/* What the DPM table build keeps in the private record. */
typedef struct ZylHirvaleDpmData {
    ZylHirvaleDpmTable dpmTable;
    WM_VantaCtrl_VoltageTable vddcVoltageTable;
    WM_VantaCtrl_VoltageTable vddciVoltageTable;
    WM_VantaCtrl_VoltageTable mvddVoltageTable;
    uint32_t clockRegisters[HirvaleClock_Count];
    uint32_t savedMinEngineClock;
    /* The boot clocks and voltages of the video BIOS. */
    uint32_t bootEngineClock;
    uint32_t bootMemoryClock;
    uint32_t bootVddc;
    uint32_t bootVddci;
    uint32_t bootMvdd;
    uint8_t smcDpmTable[ZylHirvale_SmcDpmTableSize];
} ZylHirvaleDpmData;

/* Big-endian fields of an image. */
void ZylHirvale_Put16(uint8_t* image, uint32_t offset, uint32_t value);
void ZylHirvale_Put32(uint8_t* image, uint32_t offset, uint32_t value);

/* The single-DPM tables from the dependency tables and the PCIe ranges; 2 when a mandatory
 * table is missing or empty, or no PCIe range is in use. */
WM_Result ZylHirvale_SetupDefaultDPMTables(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_SetupDefaultPcieTables(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_GetSVI2VoltageTable(const ZYM_ClockVoltageDependencyTable* dependency,
                                         WM_VantaCtrl_VoltageTable* table);
/* The high and low standard voltage of a level (mV x 4) from the leakage table. */
WM_Result ZylHirvale_GetStdVoltageValue(ZYM_HwMgr* hwMgr, uint32_t voltage, uint16_t* high,
                                        uint16_t* low);
/* The three voltage-level sets of the image; 2 for a level it cannot fill. */
WM_Result ZylHirvale_PopulateSMCVoltageTables(ZYM_HwMgr* hwMgr);
/* Bit i for each enabled level i below the limit. */
uint32_t ZylHirvale_EnableMask(const ZylHirvaleSingleDpmTable* table, uint32_t limit);
/* The enabled levels of the tables limited to the state's range of clocks, gens and lanes. */
WM_Result ZylHirvale_TrimDPMStates(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state);
/* The levels of the state that the image starts in. */
WM_Result ZylHirvale_PopulateBootLevels(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state);

/* The level records, each written at its image offset. */
WM_Result ZylHirvale_PopulateSingleGraphicLevel(ZYM_HwMgr* hwMgr, uint32_t engineClock,
                                                uint8_t* level);
WM_Result ZylHirvale_PopulateSingleMemoryLevel(ZYM_HwMgr* hwMgr, uint32_t memoryClock,
                                               uint8_t* level);
/* The graphics and memory level sets, uploaded. */
WM_Result ZylHirvale_PopulateAllGraphicLevels(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_PopulateAllMemoryLevels(ZYM_HwMgr* hwMgr);
void ZylHirvale_PopulateSMCLinkLevel(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_PopulateSMCACPILevel(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_PopulateSMCQvxLevel(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_PopulateSMCQvnLevel(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_PopulateSMCSamuLevel(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_PopulateUlvLevel(ZYM_HwMgr* hwMgr);

/* Tasks. */
WM_Result TF_ZylHirvale_StoreClockRegisters(ZYM_HwMgr* hwMgr, void* input, void* output,
                                            void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylHirvale_ConstructVoltageTables(ZYM_HwMgr* hwMgr, void* input, void* output,
                                               void* scratch, WM_Result resultSoFar);
/* Input: the state the table starts in (a whole power state). */
WM_Result TF_ZylHirvale_InitSMCTable(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                     WM_Result resultSoFar);

#ifdef __cplusplus
}
#endif

#endif
