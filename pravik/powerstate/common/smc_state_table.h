/* The SMC state table of the Quillet-generation back ends that keep its image in their record
 * (Orlin and Ambrel): 1304 bytes at the state table start of the firmware header, the header
 * and four states of three 92-byte levels, every multi-byte field big-endian; the record of
 * such a back end, and the build of the table from the boot state with its upload. */
#ifndef PRAVIK_POWERSTATE_COMMON_SMC_STATE_TABLE_H
#define PRAVIK_POWERSTATE_COMMON_SMC_STATE_TABLE_H

#include <stdint.h>

#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/mc_register_table.h"
#include "pravik/powerstate/common/mvdd_split.h"
#include "pravik/powerstate/common/performance_level.h"
#include "pravik/powerstate/common/quillet_power_state.h"
#include "pravik/powerstate/common/smc_mclk_value.h"
#include "pravik/powerstate/common/smc_table_header.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmvantactrl.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZYM_SmcStateLevels = 3 };

/* Six big-endian words: the images of dwords 0x180, 0x181, 0x182, 0x1E4, 0x1E5, then the
 * engine clock. */
typedef struct ZYM_SmcSclkValue {
    uint32_t vCG_SPLL_FUNC_CNTL;
    uint32_t vCG_SPLL_FUNC_CNTL_2;
    uint32_t vCG_SPLL_FUNC_CNTL_3;
    uint32_t vCG_SPLL_SPREAD_SPECTRUM;
    uint32_t vCG_SPLL_SPREAD_SPECTRUM_2;
    uint32_t sclk_value;
} ZYM_SmcSclkValue;

typedef struct ZYM_SmcVoltage {
    uint16_t value; /* mV */
    uint8_t index;
    uint8_t padding;
} ZYM_SmcVoltage;

/* One SMC level, 92 bytes. */
typedef struct ZYM_SmcLevel {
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
    ZYM_SmcSclkValue sclk;
    ZYM_SmcMclkValue mclk;
    ZYM_SmcVoltage vddc;
    ZYM_SmcVoltage mvdd;
    ZYM_SmcVoltage vddci;
    uint8_t spare[4]; /* bit 0 of [2]: SCLK deep sleep of a stutter level */
} ZYM_SmcLevel;

/* Bits of ZYM_SmcLevel.mcFlags. */
enum { ZYM_SmcMcEdcRead = 1, ZYM_SmcMcEdcWrite = 2, ZYM_SmcMcStutter = 8 };

typedef struct ZYM_SmcState {
    uint8_t flags; /* bit 0: usable on DC */
    uint8_t padding[3];
    ZYM_SmcLevel levels[ZYM_SmcStateLevels];
} ZYM_SmcState;

typedef struct ZYM_SmcStateTable {
    ZYM_SmcTableHeader header;
    ZYM_SmcState initialState;
    ZYM_SmcState acpiState;
    ZYM_SmcState driverState;
    ZYM_SmcState ulvState;
} ZYM_SmcStateTable;

typedef uint8_t (*ZYM_StrobeRatioFunction)(uint32_t memoryClock, uint32_t strobe);

/* The record of a back end with the whole state table (Orlin's; Ambrel's begins with it). */
typedef struct ZYM_StateTableRecord {
    ZYM_DpmRecord jostra;
    ZYM_MvddSplit mvdd;
    uint32_t strobeThreshold;
    uint32_t stutterThreshold;
    uint32_t edcReadThreshold;
    uint32_t edcWriteThreshold;
    uint8_t lowPowerMC;
    ZYM_SmcStateTable stateTable;
    ZYM_MCRegisterTable mcRegisterTable;
    WM_VantaCtrl_VoltageTable vddcTable;
    WM_VantaCtrl_VoltageTable vddciTable;
    uint32_t smcGpioDebug;
    uint32_t mcProgrammingFlags;
    ZylJostraPerformanceLevel bootLevel;
    uint32_t dllDefault;
    ZYM_StrobeRatioFunction strobeRatio;
    uint32_t mgcgCgttLocal2;
    uint32_t mgcgCgttLocal3;
    uint32_t pciePerformanceRequestRegistered;
    uint32_t secondGddr5Variant;
    uint32_t stutterThresholdDefault;
    uint32_t qvxStateActive;
    uint32_t previousDisplayCount;
} ZYM_StateTableRecord;

ZYM_StateTableRecord* ZYM_StateTableRecordOf(ZYM_HwMgr* hwMgr);
/* The back end's record of size bytes with the strobe ratio function, the DLL default (below
 * revision 40), MVDD control (capability 1:22), the 40-byte ABM block, the SMC RAM limit
 * 0x8000 and "WM_SMCGPIODebug"; 9 when out of memory. */
WM_Result ZYM_AllocateStateTableRecords(ZYM_HwMgr* hwMgr, uint32_t size,
                                        ZYM_StrobeRatioFunction strobeRatio);

/* The entry of the table at or above the voltage; 2 with a report when none is. */
WM_Result ZylOrlin_PopulateVoltageValue(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_VoltageTable* table,
                                        uint16_t voltage, ZYM_SmcVoltage* smcVoltage);
/* The high MVDD without MVDD control or above the split frequency, else the low one. */
void ZylOrlin_PopulateMVDDValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock, ZYM_SmcVoltage* smcVoltage);
/* GDDR5 only: the strobe ratio, in strobe mode (bit 4) up to the strobe threshold. */
uint8_t ZylOrlin_GetStrobeModeFlags(ZYM_HwMgr* hwMgr, uint32_t memoryClock);

/* How the back end writes bytes to SMC RAM below the limit. */
typedef WM_Result (*ZYM_SmcByteCopy)(ZYM_HwMgr* hwMgr, uint16_t smcStartAddress,
                                     const uint8_t* bytes, uint32_t byteCount, uint16_t limit);
/* The bytes of the table image from the offset uploaded at the same offset of the table. */
WM_Result ZYM_UploadStateTableBytes(ZYM_HwMgr* hwMgr, ZYM_SmcByteCopy copy, uint32_t offset,
                                    uint32_t size);

/* What a back end does in the table's build: its copy to SMC RAM, and its own steps after the
 * initial state and after the ACPI state (null: none). */
typedef struct ZYM_StateTableBuild {
    ZYM_SmcByteCopy copy;
    /* The back end's cast of a state's part, which reports a part of another back end. */
    const ZylJostraPowerState* (*stateOf)(const ZYM_BackEndState* state);
    void (*afterInitialState)(ZYM_HwMgr* hwMgr);
    void (*afterAcpiState)(ZYM_HwMgr* hwMgr);
} ZYM_StateTableBuild;
/* The table from the boot state's low level (7 for no state): the header and the initial state
 * (failure: "Failed to initialize Boot State!"), the ACPI state from the initial one (failure:
 * "Failed to initialize ACPI State!"), the driver state as the initial one, and the whole table
 * uploaded; the first failure ends it with its result. */
WM_Result ZYM_BuildStateTable(ZYM_HwMgr* hwMgr, const ZYM_PowerState* boot,
                              const ZYM_StateTableBuild* build);

#ifdef __cplusplus
}
#endif

#endif
