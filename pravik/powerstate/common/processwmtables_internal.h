/* What the two halves of the power-state table reader share: the header's byte offsets, the
 * header fields read only when the table's header size covers them, the report of a malformed
 * table and the start-up steps of the extension tables. */
#ifndef PRAVIK_POWERSTATE_PROCESSWMTABLES_INTERNAL_H
#define PRAVIK_POWERSTATE_PROCESSWMTABLES_INTERNAL_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmtableview.h"

/* Byte offsets of the Wattmode table's header. */
enum {
    WM_Table_FormatRevision = 2,
    WM_Table_NumStates = 5,
    WM_Table_StateEntrySize = 6,
    WM_Table_ClockInfoSize = 7,
    WM_Table_NonClockSize = 8,
    WM_Table_StateArray = 9,
    WM_Table_ClockInfoArray = 11,
    WM_Table_NonClockArray = 13,
    WM_Table_BackBiasTime = 15,
    WM_Table_VoltageTime = 17,
    WM_Table_HeaderSize = 19,
    WM_Table_PlatformCaps = 21,
    WM_Table_ThermalController = 25,
    WM_Table_BootClockInfo = 33,
    WM_Table_BootNonClockInfo = 35,
    WM_Table_BasicHeaderSize = 37,
    WM_Table_NumCustomThermalPolicies = 37,
    WM_Table_CustomThermalPolicies = 38,
    WM_Table_FanTable = 42,
    WM_Table_ExtendedHeader = 44,
    WM_Table_ExtendedHeaderSize = 46, /* header size with the fan table and extended header */
    WM_Table_VddcOnSclk = 54,
    WM_Table_VddciOnMclk = 56,
    WM_Table_VddcOnMclk = 58,
    WM_Table_BatteryLimits = 60,
    WM_Table_PhaseShedding = 62,
    WM_Table_DependencyHeaderSize = 66, /* header size with the dependency tables */
    WM_Table_TDPLimit = 66,
    WM_Table_NearTDPLimit = 70,
    WM_Table_SQRampingThreshold = 74,
    WM_Table_CACLeakageTable = 78,
    WM_Table_CACLeakage = 80,
    WM_Table_TDPAdjustmentLimit = 84,
    WM_Table_LoadLineSlope = 86,
    WM_Table_TDPHeaderSize = 88,
    WM_Table_VariableLayoutRevision = 6
};

/* The header size (u16 at 19). */
uint32_t WM_Tables_HeaderSizeOf(const WM_TableView* table);
/* Header fields that the header size covers; 0 for one it does not. */
uint8_t WM_Tables_HeaderByte(const WM_TableView* table, uint32_t offset);
uint16_t WM_Tables_HeaderWord(const WM_TableView* table, uint32_t offset);
uint32_t WM_Tables_HeaderDword(const WM_TableView* table, uint32_t offset);

/* Reports condition with "Invalid Wattmode Table!" and answers 2. */
WM_Result WM_Tables_Invalid(const char* condition, uint32_t line, const char* function);
/* A zeroed block of the host, or null after the report. */
void* WM_Tables_AllocateZeroed(ZYM_HwMgr* hwMgr, uint32_t size, uint32_t kind);

/* The start-up steps after the structure checks, in their order. */
WM_Result WM_Tables_InitPlatformCaps(ZYM_HwMgr* hwMgr, const WM_TableView* table);
WM_Result WM_Tables_InitThermalController(ZYM_HwMgr* hwMgr, const WM_TableView* table);
WM_Result WM_Tables_InitFirmwareInfoLimits(ZYM_HwMgr* hwMgr, const WM_TableView* table);
WM_Result WM_Tables_InitClockVoltageDependency(ZYM_HwMgr* hwMgr, const WM_TableView* table);
WM_Result WM_Tables_InitTDPAndLeakage(ZYM_HwMgr* hwMgr, const WM_TableView* table);
WM_Result WM_Tables_InitPhaseShedding(ZYM_HwMgr* hwMgr, const WM_TableView* table);
/* Releases every table those steps built and clears its pointer. */
void WM_Tables_ReleaseExtensions(ZYM_HwMgr* hwMgr);

#endif
