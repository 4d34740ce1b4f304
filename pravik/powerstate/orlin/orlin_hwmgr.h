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

#include "pravik/powerstate/common/backend_lifecycle.h"
#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/mc_firmware.h"
#include "pravik/powerstate/common/mc_register_table.h"
#include "pravik/powerstate/common/mvdd_split.h"
#include "pravik/powerstate/common/slot_plan.h"
#include "pravik/powerstate/common/smc_mclk_value.h"
#include "pravik/powerstate/common/smc_state_table.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_powerstate.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZylOrlin_MCRegisterSets = 5 };

/* The SMC MC register table, 388 bytes at the MC register table start. */
typedef struct ZylOrlinSmcMCRegisterTable {
    uint8_t last; /* registers in use */
    uint8_t padding[3];
    ZYM_SmcMCAddress addresses[ZYM_MCRegisters];
    uint32_t data[ZylOrlin_MCRegisterSets][ZYM_MCRegisters];
} ZylOrlinSmcMCRegisterTable;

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
/* The state slots: the Quillet power-state operations with the Orlin table entry and boot-state
 * patch (the first table of Orlin's slot plan). */
extern const ZYM_HwMgrFunctions ZylOrlin_StateFunctions;
/* Orlin's slots. */
extern const ZYM_SlotPlan ZylOrlin_Slots;

/* The master lists of Orlin's runtime tables and its six multimedia clock tables. */
extern const ZYM_SmcMasters ZylOrlin_Masters;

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
WM_Result ZylOrlin_ConvertPowerLevelToSMC(ZYM_HwMgr* hwMgr, const ZylJostraPerformanceLevel* level,
                                          ZYM_SmcLevel* smcLevel, uint8_t watermark);
WM_Result ZylROrlin_PopulateMCLKValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock,
                                      ZYM_SmcMclkValue* value, uint32_t strobe, uint32_t dllOn);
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
