/* Start-up and tear-down pieces the family back ends share: the opening of an SMC back end's
 * initialise, the runtime tables built from a back end's list of master tables, the platform
 * words, and the release of its private record and NORDO table. */
#ifndef PRAVIK_POWERSTATE_BACKEND_LIFECYCLE_H
#define PRAVIK_POWERSTATE_BACKEND_LIFECYCLE_H

#include <stddef.h>
#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A runtime table and its master tables: the usual one and the one kept while the boot state
 * stays (capability 1:12). */
typedef struct ZYM_TableChoice {
    uint32_t table;
    const ZYM_MasterTable* master;
    const ZYM_MasterTable* stayInBoot;
} ZYM_TableChoice;

/* Throttling on both the AC-to-DC switch and a regulator-hot event (capabilities 0:24 and 2:2)
 * is a misconfiguration: both are cleared with a warning. */
void ZYM_CheckThrottlingSources(ZYM_HwMgr* hwMgr);
/* The opening of an SMC back end's initialise: a null manager reported ("Invalid Parameter!",
 * 2), the throttling sources checked, then the start-up, torn down by unInitialize when it
 * fails; the start-up's result. */
WM_Result ZYM_StartUpOrTearDown(ZYM_HwMgr* hwMgr, ZYM_Slot startUp, ZYM_Slot unInitialize);

/* Builds the tables in order; the first failure ends the build with its result. */
WM_Result ZYM_BuildRuntimeTables(ZYM_HwMgr* hwMgr, const ZYM_TableChoice* tables, size_t count);
/* The master lists of an SMC back end's runtime tables; a null one is the empty table. The
 * multimedia clock tables, when there are any, are the DPM record's six (AVP, IDCT and QVX, on
 * and off). */
typedef struct ZYM_SmcMasters {
    const ZYM_MasterTable* setupAsic;
    const ZYM_MasterTable* setPowerState;
    const ZYM_MasterTable* resetAsic;
    const ZYM_MasterTable* setPCIeLaneWidth;
    const ZYM_MasterTable* disableDynamicStateManagement;
    const ZYM_MasterTable* enableDynamicStateManagement;
    const ZYM_MasterTable* displayConfigurationChanged;
    const ZYM_MasterTable* disableClockPowerGatings;
    const ZYM_MasterTable* setTDPLimit;
    const ZYM_MasterTable* setNearTDPLimit;
    const ZYM_MasterTable* updateMMClockGating;
    const ZYM_MasterTable* const* mmClockTables;
} ZYM_SmcMasters;
/* Builds the runtime tables in their order from the lists (power down, runtime 8 and the
 * enable of clock and power gatings empty), then the multimedia clock tables; while the boot
 * state stays (capability 1:12) the power-state, reset and lane-width tables are the
 * stay-in-boot one and the MM clock-gating table the empty one. The first failure ends it. */
WM_Result ZYM_BuildSmcRuntimeTables(ZYM_HwMgr* hwMgr, const ZYM_SmcMasters* masters);
/* The DPM record's six multimedia clock tables from their lists (none for none). */
WM_Result ZYM_ConstructMMClockTables(ZYM_HwMgr* hwMgr, const ZYM_MasterTable* const* masters);
/* The master tables of an APU back end; the reset and the two dynamic-state tables are the
 * empty one without DPM, and the PCIe, runtime-8, TDP and MM clock-gating tables are empty. */
typedef struct ZYM_ApuMasters {
    const ZYM_MasterTable* setupAsic;
    const ZYM_MasterTable* resetAsic;
    const ZYM_MasterTable* powerDownAsic;
    const ZYM_MasterTable* setPowerState;
    const ZYM_MasterTable* disableDynamicStateManagement;
    const ZYM_MasterTable* enableDynamicStateManagement;
    const ZYM_MasterTable* disableClockPowerGatings;
    const ZYM_MasterTable* enableClockPowerGatings;
    const ZYM_MasterTable* displayConfigurationChanged;
} ZYM_ApuMasters;
WM_Result ZYM_BuildApuRuntimeTables(ZYM_HwMgr* hwMgr, const ZYM_ApuMasters* masters);
/* The master table, or the empty one when the chip runs without DPM (capability 2:4). */
const ZYM_MasterTable* ZYM_DpmMasterTable(ZYM_HwMgr* hwMgr, const ZYM_MasterTable* master);
/* The slots of a back end with DPM (the forced levels, the adjust rules and what goes with
 * them); without DPM (capability 2:4) the slots stay as they are (the dummy's). 1 when they
 * were filled. */
int ZYM_FillDpmSlots(ZYM_HwMgr* hwMgr, const ZYM_HwMgrFunctions* functions);
/* The APU back ends' records: the private record of the size and the 40-byte backlight block,
 * both zeroed; 9 when either cannot be had. */
WM_Result ZYM_AllocateApuRecords(ZYM_HwMgr* hwMgr, uint32_t privateSize);
/* The APUs' platform words (five hardware levels, settings 50, 500, 500, 0x20000400) and
 * capabilities 0:17, 0:9 and 2:9. */
void ZYM_WriteApuPlatformSettings(ZYM_HwMgr* hwMgr);
/* The same without capability 2:9. */
void ZYM_WriteApuPlatformWords(ZYM_HwMgr* hwMgr);
/* The platform words with the number of hardware levels (settings 50, 500, 500, 0x20000400)
 * and capabilities 0:17 and 0:9. */
void ZYM_WritePlatformWords(ZYM_HwMgr* hwMgr, uint32_t levels);
/* The SMC back ends' settings: the platform words with the levels of their states, capabilities
 * 0:12 and 0:30, and 0:13 unless "WM_DisableUPRStateInDC" (default 1) is set. */
void ZYM_WriteSmcPlatformSettings(ZYM_HwMgr* hwMgr, uint32_t levels);
/* Releases the private record and the NORDO voltage table, clearing both pointers; 2 with its
 * report when the host refuses one. */
WM_Result ZYM_ReleaseBackEndRecords(ZYM_HwMgr* hwMgr);
/* A block of the host's memory released, none for none; a failure reports the condition with
 * the text and gives 2. */
WM_Result ZYM_ReleaseBlock(ZYM_HwMgr* hwMgr, void* block, const char* condition,
                           const char* failure);
/* The APU back ends' NORDO table, backlight block and private record released in that order,
 * each pointer cleared; a refused release is reported and the others still go. Answers 1. */
WM_Result ZYM_ReleaseApuRecords(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
