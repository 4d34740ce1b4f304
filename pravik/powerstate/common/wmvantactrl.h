/* Questions to the video BIOS. Each service fetches a private copy of a data table with
 * KIVO_RetrieveBiosDataTable, reads it within its structure size and returns the copy on
 * every path; command tables run through KIVO_ExecuteBiosCmdTable with a 12-byte parameter
 * block whose unset bytes are zero. Clocks are in 10 kHz, voltages in mV. Outputs of a
 * failed service keep what they held. */
#ifndef PRAVIK_POWERSTATE_WMVANTACTRL_H
#define PRAVIK_POWERSTATE_WMVANTACTRL_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    WM_VantaCtrl_FirmwareInfoTable = 4,
    WM_VantaCtrl_GPIOPinLookupTable = 12,
    WM_VantaCtrl_InternalSSTable = 26,
    WM_VantaCtrl_VRAMInfoTable = 28,
    WM_VantaCtrl_ASICProfilingTable = 31,
    WM_VantaCtrl_VoltageObjectTable = 32,
    WM_VantaCtrl_SetEngineClockCommand = 10,
    WM_VantaCtrl_PlatformConfigurationCommand = 58,
    WM_VantaCtrl_ComputeMemoryEnginePLLCommand = 60,
    WM_VantaCtrl_DynamicMemorySettingsCommand = 63,
    WM_VantaCtrl_SetVoltageCommand = 67,
    WM_VantaCtrl_MemoryClockParametersCommand = 70
};

/* Voltage types and voltage-object modes the back ends pass. */
enum { WM_VoltageType_VDDC = 1, WM_VoltageType_MVDD = 2, WM_VoltageType_VDDCI = 4 };
enum { WM_VoltageMode_GPIOLookup = 0, WM_VoltageMode_SVI2 = 7 };

enum {
    WM_VANTACTRL_MAX_VOLTAGE_ENTRIES = 32,
    VBIOS_MC_REGISTER_ARRAY_SIZE = 32,
    VBIOS_MAX_AC_TIMING_ENTRIES = 20,
    WM_VANTACTRL_MAX_MCLK_RANGES = 16
};

typedef struct WM_VantaCtrl_VoltageEntry {
    uint16_t voltage;
    uint32_t smio;
} WM_VantaCtrl_VoltageEntry;

typedef struct WM_VantaCtrl_VoltageTable {
    uint32_t count;
    uint32_t mask; /* GPIO mask of the regulator's SMIO pins */
    uint32_t phaseDelay;
    WM_VantaCtrl_VoltageEntry entries[WM_VANTACTRL_MAX_VOLTAGE_ENTRIES];
} WM_VantaCtrl_VoltageTable;

typedef struct WM_VantaCtrl_SpreadSpectrum {
    uint32_t percentage;
    uint32_t rate;
    uint32_t mode; /* 0 or 1 */
} WM_VantaCtrl_SpreadSpectrum;

typedef struct WM_VantaCtrl_MClkRangeTable {
    uint8_t count;
    uint32_t rangeWords[WM_VANTACTRL_MAX_MCLK_RANGES]; /* bits 0..23: the highest memory clock */
} WM_VantaCtrl_MClkRangeTable;

typedef struct WM_VantaCtrl_MemoryInfo {
    uint8_t vendor;
    uint8_t type;
} WM_VantaCtrl_MemoryInfo;

typedef struct WM_VantaCtrl_MCValueSet {
    uint32_t mclk_max;
    uint32_t data[VBIOS_MC_REGISTER_ARRAY_SIZE];
} WM_VantaCtrl_MCValueSet;

typedef struct WM_VantaCtrl_MCRegisterAddress {
    uint16_t s1; /* MC register index */
    uint16_t s0; /* low byte: the data kind; the back ends put the shadow register here */
} WM_VantaCtrl_MCRegisterAddress;

typedef struct WM_VantaCtrl_MCRegisterTable {
    uint8_t last;        /* registers */
    uint8_t num_entries; /* value sets */
    WM_VantaCtrl_MCValueSet entries[VBIOS_MAX_AC_TIMING_ENTRIES];
    WM_VantaCtrl_MCRegisterAddress mc_reg_address[VBIOS_MC_REGISTER_ARRAY_SIZE];
} WM_VantaCtrl_MCRegisterTable;

typedef struct WM_VantaCtrl_GPIOPin {
    uint16_t registerIndex;
    uint8_t bitShift;
} WM_VantaCtrl_GPIOPin;

/* Command 60 answers. */
typedef struct WM_VantaCtrl_ClockDividers {
    uint32_t postDivider;
    uint32_t feedbackDivider;
    uint32_t referenceDivider; /* minus 1 */
    uint32_t feedbackBit0;
} WM_VantaCtrl_ClockDividers;

typedef struct WM_VantaCtrl_EngineClockDividers {
    uint32_t postDivider;
    uint32_t unchanged;
    uint32_t referenceDivider;
    uint32_t flagBit0;
    uint32_t notFlagBit2;
} WM_VantaCtrl_EngineClockDividers;

typedef struct WM_VantaCtrl_MemoryClockDividers {
    uint32_t postDivider;
    uint32_t feedback; /* integer in bits 14..25, fraction in bits 0..13 */
    uint32_t referenceDivider;
    uint32_t flagBit0;
    uint32_t notFlagBit2;
    uint32_t vcoMode;
} WM_VantaCtrl_MemoryClockDividers;

typedef struct WM_VantaCtrl_EnginePLLDividers {
    uint32_t dividerId;
    uint32_t clock; /* reached */
    uint32_t feedback; /* the top 6 bits keep what the caller had */
    uint8_t referenceDivider;
    uint8_t vcoMultiplier;
    uint8_t answerByte10;
} WM_VantaCtrl_EnginePLLDividers;

typedef struct WM_VantaCtrl_DividerId {
    uint32_t dividerId;
    uint32_t clock;
} WM_VantaCtrl_DividerId;

/* Command 70 answer. */
typedef struct WM_VantaCtrl_MemoryClockParameters {
    uint32_t feedback; /* the top byte keeps what the caller had */
    uint32_t postDivider;
    uint32_t bandwidthControl;
    uint32_t dllSpeed;
    uint32_t vcoMode;
    uint32_t yclkSelect;
    uint32_t flagBit3;
    uint32_t flagBit4;
} WM_VantaCtrl_MemoryClockParameters;

/* Voltage objects, data table 32. */
WM_Result WM_VantaCtrl_GetMaximumVoltage(ZYM_HwMgr* hwMgr, uint32_t type, uint32_t* voltage);
WM_Result WM_VantaCtrl_GetMinimumVoltage(ZYM_HwMgr* hwMgr, uint32_t type, uint32_t* voltage);
WM_Result WM_VantaCtrl_GetVoltageStep(ZYM_HwMgr* hwMgr, uint32_t type, uint32_t* step);
WM_Result WM_VantaCtrl_GetMaximumVoltage_V2(ZYM_HwMgr* hwMgr, uint32_t type, uint32_t* voltage);
WM_Result WM_VantaCtrl_GetMinimumVoltage_V2(ZYM_HwMgr* hwMgr, uint32_t type, uint32_t* voltage);
uint32_t WM_VantaCtrl_IsVoltageControlledByGPIO_V2(ZYM_HwMgr* hwMgr, uint32_t type);
uint32_t WM_VantaCtrl_IsVoltageControlledByGPIO_V3(ZYM_HwMgr* hwMgr, uint32_t type, uint32_t mode);
WM_Result WM_VantaCtrl_GetVoltageTable_V2(ZYM_HwMgr* hwMgr, uint32_t type,
                                          WM_VantaCtrl_VoltageTable* table);
WM_Result WM_VantaCtrl_GetVoltageTable_V3(ZYM_HwMgr* hwMgr, uint32_t type, uint32_t mode,
                                          WM_VantaCtrl_VoltageTable* table);

/* Command 67. */
WM_Result getVoltageSMIOSetting(KIVO_Context* host, uint16_t voltage, uint8_t type,
                                uint32_t* smio, uint32_t* mask);
WM_Result WM_VantaCtrl_GetMaximumVDDC(ZYM_HwMgr* hwMgr, uint16_t* vddc);
WM_Result WM_VantaCtrl_GetLeakageVDDC(ZYM_HwMgr* hwMgr, uint16_t* vddc, uint16_t virtualId);
WM_Result WM_VantaCtrl_GetLeakageId(ZYM_HwMgr* hwMgr, uint16_t* leakageId);

/* ASIC profiling, data table 31: always 1; 0 in the outputs when not found. */
WM_Result WM_VantaCtrl_GetProfiledLeakageVoltages(ZYM_HwMgr* hwMgr, uint16_t* vddc,
                                                  uint16_t* vddci, uint16_t virtualId,
                                                  uint16_t leakageId);
/* GPIO pin look-up, data table 12: true when the pin is listed. */
uint32_t WM_VantaCtrl_GetWMAssignPin(ZYM_HwMgr* hwMgr, uint32_t pinId, WM_VantaCtrl_GPIOPin* pin);

/* Clocks: commands 10, 60, 63, 70. */
WM_Result WM_VantaCtrl_SetEngineClock(ZYM_HwMgr* hwMgr, uint32_t engineClock);
WM_Result WM_VantaCtrl_ComputeClockDividers(ZYM_HwMgr* hwMgr, uint32_t clock,
                                            WM_VantaCtrl_ClockDividers* dividers);
WM_Result WM_VantaCtrl_ComputeEngineClockDividers(ZYM_HwMgr* hwMgr, uint32_t clock,
                                                  WM_VantaCtrl_EngineClockDividers* dividers);
WM_Result WM_VantaCtrl_ComputeMemoryClockDividers(ZYM_HwMgr* hwMgr, uint32_t clock,
                                                  uint32_t strobeMode,
                                                  WM_VantaCtrl_MemoryClockDividers* dividers);
WM_Result WM_VantaCtrl_ComputeEnginePLLDividers(ZYM_HwMgr* hwMgr, uint32_t clock,
                                                WM_VantaCtrl_EnginePLLDividers* dividers);
WM_Result WM_VantaCtrl_GetClockDividersEx(ZYM_HwMgr* hwMgr, uint32_t clock,
                                          WM_VantaCtrl_EnginePLLDividers* dividers);
WM_Result WM_VantaCtrl_GetClockDividerId(ZYM_HwMgr* hwMgr, uint32_t clock,
                                         WM_VantaCtrl_DividerId* divider);
WM_Result WM_VantaCtrl_ComputeMemoryClockParameters(ZYM_HwMgr* hwMgr, uint32_t clock,
                                                    uint32_t strobeMode,
                                                    WM_VantaCtrl_MemoryClockParameters* parameters);
WM_Result WM_VantaCtrl_SetDRAMTiming(ZYM_HwMgr* hwMgr, uint32_t engineClock, uint32_t memoryClock);
WM_Result WM_VantaCtrl_ProgramMemorySettings(ZYM_HwMgr* hwMgr, uint32_t memoryClock);
/* Command 58: bits 7, 6 and 5 of the answer's second byte set capabilities 0:19, 0:20 and
 * 0:21, its low four bits go to vbiosPlatformNibble; a failure leaves them. */
WM_Result WM_VantaCtrl_ReadPlatformConfiguration(ZYM_HwMgr* hwMgr);

/* Internal spread spectrum, data table 26: clock kinds 1 memory, 2 engine. */
enum { WM_SpreadSpectrum_Memory = 1, WM_SpreadSpectrum_Engine = 2 };
WM_Result WM_AsicInternalSS_GetSSAssignment(ZYM_HwMgr* hwMgr, uint8_t clockKind, uint32_t clock,
                                            WM_VantaCtrl_SpreadSpectrum* spread);
WM_Result WM_VantaCtrl_GetEngineClockSpreadSpectrum(ZYM_HwMgr* hwMgr, uint32_t clock,
                                                    WM_VantaCtrl_SpreadSpectrum* spread);
WM_Result WM_VantaCtrl_GetMemoryClockSpreadSpectrum(ZYM_HwMgr* hwMgr, uint32_t clock,
                                                    WM_VantaCtrl_SpreadSpectrum* spread);
/* True when data table 26 can be fetched. */
uint32_t WM_VantaCtrl_IsSpreadSpectrumTablePresent(ZYM_HwMgr* hwMgr);

/* Firmware information, data table 4. */
enum { WM_VantaCtrl_DefaultReferenceClock = 2700 };
uint32_t WM_VantaCtrl_GetReferenceClock(ZYM_HwMgr* hwMgr);
uint32_t WM_VantaCtrl_GetMemoryReferenceClock(ZYM_HwMgr* hwMgr);
WM_Result WM_VantaCtrl_GetBacklightLevel(ZYM_HwMgr* hwMgr, uint32_t* level);
/* Bit 5 of byte 80 of data table 4; 0 when the table is missing or shorter. */
uint32_t WM_VantaCtrl_GetFirmwareCapabilityBit5(ZYM_HwMgr* hwMgr);

/* VRAM information, data table 28. */
WM_Result WM_VantaCtrl_Quillet_GetMClKRangeTable(ZYM_HwMgr* hwMgr, uint32_t wideEntries,
                                                 uint8_t moduleIndex,
                                                 WM_VantaCtrl_MClkRangeTable* ranges);
WM_Result WM_VantaCtrl_Quillet_GetMemoryInfo(ZYM_HwMgr* hwMgr, uint8_t moduleIndex,
                                             WM_VantaCtrl_MemoryInfo* info);
WM_Result WM_VantaCtrl_GetMemoryInfo_V21(ZYM_HwMgr* hwMgr, uint8_t moduleIndex,
                                         WM_VantaCtrl_MemoryInfo* info);
WM_Result WM_VantaCtrl_InitializeMCRegTable(ZYM_HwMgr* hwMgr, uint8_t moduleIndex,
                                            WM_VantaCtrl_MCRegisterTable* table);

#ifdef __cplusplus
}
#endif

#endif
