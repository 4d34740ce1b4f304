/* The power-state table reader: the manager's copy of the Wattmode table (video BIOS data
 * table 15, a caller's soft table or the registry's), its structure checks, its header and
 * extension tables read into the manager, one table entry turned into a power state (the
 * generic part here, the back end's part by the back end's per-level decoder) and the boot
 * state patched from the firmware information. Every offset and length of the table is
 * checked against the table's structure size, and the copy always holds that many bytes. */
#ifndef PRAVIK_POWERSTATE_PROCESSWMTABLES_H
#define PRAVIK_POWERSTATE_PROCESSWMTABLES_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmtableview.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { WM_WattmodeTableIndex = 15 };

/* The generic part of every power state; the back end's part follows it. */
struct ZYM_PowerState {
    uint32_t callerWords[5];
    uint32_t uiLabel;
    uint32_t classification; /* ZYM_Classification_ bits */
    uint32_t tableIndex;
    uint32_t clearedWords[2];
    uint32_t capabilityBit0;
    uint32_t capabilityBit14;
    uint32_t nonClockByte8;
    uint32_t pcieLanes;
    uint32_t clearedWord;
    uint32_t explicitRefreshrateKnown;
    uint32_t refreshrateLimited;
    uint32_t explicitRefreshrate; /* Hz */
    uint32_t reservedWord;
    uint32_t capabilityBit15;
    uint32_t nonClockByte6Bit0;
    uint32_t capabilityBits17To18;
    uint32_t minTemperature; /* thousandths of a degree Celsius */
    uint32_t maxTemperature;
    uint32_t capabilityBit12;
    uint32_t capabilityBit13;
    uint32_t extraClock1;
    uint32_t extraClock2;
};

/* Internal classification bits of a power state. */
enum {
    ZYM_Classification_Boot = 1u << 0,
    ZYM_Classification_UltraLowVoltage = 1u << 19
};

/* The back end's part of a whole power state. */
ZYM_BackEndState* ZYM_BackEndPartOf(ZYM_PowerState* state);
const ZYM_BackEndState* ZYM_ConstBackEndPartOf(const ZYM_PowerState* state);

/* What setPerformanceLevel and getPerformanceLevel exchange; clocks in 10 kHz, voltages in
 * mV. */
struct ZYM_PerformanceLevel {
    uint32_t engineClock;
    uint32_t memoryClock;
    uint32_t vddc;
    uint32_t vddci;
    uint32_t backEndWords[2];
};

/* The tables of the dynamic state information: a u32 count, then the entries. */
typedef struct ZYM_ClockVoltageEntry {
    uint32_t clock; /* 10 kHz */
    uint32_t voltage;
} ZYM_ClockVoltageEntry;
struct ZYM_ClockVoltageDependencyTable {
    uint32_t count;
};
struct ZYM_ClockArray {
    uint32_t count; /* then count u32 clocks */
};
typedef struct ZYM_CACLeakageEntry {
    uint16_t vddc;
    uint32_t leakage;
} ZYM_CACLeakageEntry;
struct ZYM_CACLeakageTable {
    uint32_t count;
};
typedef struct ZYM_PhaseSheddingLimitsEntry {
    uint32_t voltage;
    uint32_t sclk;
    uint32_t mclk;
} ZYM_PhaseSheddingLimitsEntry;
struct ZYM_PhaseSheddingLimitsTable {
    uint32_t count;
};
/* The SAMU and ACP tables; the QVX table is a ZYM_CountedTable of ZYM_QVXClockVoltageEntry. */
struct ZYM_MMClockVoltageTable {
    uint32_t count; /* then count ZYM_ClockVoltageEntry */
};
typedef struct ZYM_QVXClockVoltageEntry {
    uint32_t vclk;
    uint32_t dclk;
    uint32_t voltage;
} ZYM_QVXClockVoltageEntry;
/* The platform power-management record, copied for the back ends that use it. */
struct ZYM_PPMTable {
    uint8_t first;
    uint16_t second;
    uint32_t values[8];
};
enum { ZYM_LoadtrimDefaultsCount = 9 };

ZYM_ClockVoltageEntry* ZYM_DependencyEntries(const ZYM_ClockVoltageDependencyTable* table);
uint32_t* ZYM_ClockArrayEntries(const ZYM_ClockArray* array);
ZYM_CACLeakageEntry* ZYM_CACLeakageEntries(const ZYM_CACLeakageTable* table);
ZYM_PhaseSheddingLimitsEntry* ZYM_PhaseSheddingEntries(const ZYM_PhaseSheddingLimitsTable* table);
ZYM_ClockVoltageEntry* ZYM_MMClockVoltageEntries(const ZYM_MMClockVoltageTable* table);
/* The entries after the count of a ZYM_CountedTable. */
void* ZYM_CountedEntries(const ZYM_CountedTable* table);

/* Fills the back end's part of one level from a clock-info entry. */
typedef WM_Result (*WM_ClockInfoDecoder)(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state,
                                         uint32_t levelIndex, const WM_TableView* clockInfo);

/* Start-up: the table copy (soft table, else the registry key "WM_ZymSoftWattmodeTable", else
 * the video BIOS), its checks and every part read into the manager. */
WM_Result WM_Tables_Initialize(ZYM_HwMgr* hwMgr, const void* softTable, uint32_t softTableSize);
WM_Result WM_Tables_Uninitialize(ZYM_HwMgr* hwMgr);

/* The table in use as a view, fetched from the video BIOS when the manager has none yet. */
int WM_Tables_GetTableView(ZYM_HwMgr* hwMgr, WM_TableView* view);
WM_Result WM_Tables_GetNumberOfWattmodeTableEntries(ZYM_HwMgr* hwMgr, uint32_t* count);
WM_Result WM_Tables_GetResponseTimes(ZYM_HwMgr* hwMgr, uint32_t* voltageTime,
                                     uint32_t* backBiasTime);
/* Fills the generic part, calls decoder once per level, and patches a boot state. */
WM_Result WM_Tables_GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state,
                                          WM_ClockInfoDecoder decoder);
/* The firmware-info clocks and voltages in every activity level of a boot state. */
WM_Result WM_Tables_PatchBootState(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state);
WM_Result WM_Tables_GetNumberOfCustomThermalPolicyEntry(ZYM_HwMgr* hwMgr, uint32_t* count);
/* Three u32, one per byte of the entry. */
WM_Result WM_Tables_GetCustomThermalPolicyEntry(ZYM_HwMgr* hwMgr, uint32_t index,
                                                uint32_t* entry);

#ifdef __cplusplus
}
#endif

#endif
