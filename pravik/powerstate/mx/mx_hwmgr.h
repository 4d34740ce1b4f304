/* The back end of family 125, the Mx APUs. The SMU runs engine-clock DPM by itself from a DPM
 * table in its RAM that the driver builds; SMU registers and RAM sit behind the index/data pair
 * 0x80/0x81 (RAM access with auto-increment off in bit 0 of 0x90) and messages go through the
 * mailbox 0x94/0x95 with the argument in 0xA4. Clocks are in 10 kHz; a voltage is in quarter
 * millivolts, (248 - VID) x 25 of an SVI2 VID. */
#ifndef PRAVIK_POWERSTATE_MX_HWMGR_H
#define PRAVIK_POWERSTATE_MX_HWMGR_H

#include <stdint.h>

#include "pravik/powerstate/common/apu_policy_keys.h"
#include "pravik/powerstate/common/apu_state.h"
#include "pravik/powerstate/common/apu_voltage_map.h"
#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmtableview.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZylMx_Magic 0xDCBBABC0u

enum {
    ZylMx_MaxLevels = 5,
    ZylMx_PowerStateSize = 144,
    ZylMx_NbPStates = 4,
    ZylMx_DisplayPhys = 8,
    ZylMx_LevelFlags = 6,
    ZylMx_GraphicsLevels = 8,
    ZylMx_MultimediaLevels = 8,
    ZylMx_LoadtrimWords = 5
};

/* The DPM table in SMU RAM: byte offsets from its start, multi-byte fields big-endian. */
enum {
    MxDpm_GraphicsLevelCount = 76,
    MxDpm_QvxLevelCount = 78,
    MxDpm_QvnLevelCount = 79,
    MxDpm_AcpLevelCount = 80,
    MxDpm_SamuLevelCount = 81,
    MxDpm_FpsUpperLimit = 82,
    MxDpm_GraphicsLevels = 84,
    MxDpm_QvxLevels = 328,
    MxDpm_QvnLevels = 456,
    MxDpm_AcpLevels = 552,
    MxDpm_SamuLevels = 648,
    MxDpm_QvxBootLevel = 744,
    MxDpm_QvnBootLevel = 745,
    MxDpm_AcpBootLevel = 746,
    MxDpm_SamuBootLevel = 747,
    MxDpm_QvxInterval = 748,
    MxDpm_QvnInterval = 749,
    MxDpm_AcpInterval = 750,
    MxDpm_SamuInterval = 751,
    MxDpm_GraphicsBootLevel = 752,
    MxDpm_GraphicsInterval = 753,
    MxDpm_ThermalThrottleEnable = 754,
    MxDpm_BapmEnable = 755,
    MxDpm_FpsLowerLimit = 758,
    MxDpm_LoadtrimWords = 768,
    MxDpm_TableSize = 788,
    MxDpm_GraphicsLevelSize = 28,
    MxDpm_QvxLevelSize = 16,
    MxDpm_MultimediaLevelSize = 12
};

/* Fields of a graphics level record. */
enum {
    MxLevel_MinNbVoltage = 0,
    MxLevel_SclkFrequency = 4,
    MxLevel_ActivityTarget = 10,
    MxLevel_NbSlowAllowed = 13,
    MxLevel_ForceNbPState1 = 14,
    MxLevel_SclkDivider = 15,
    MxLevel_DisplayWatermark = 16,
    MxLevel_EnabledForActivity = 17,
    MxLevel_EnabledForThrottle = 18,
    MxLevel_UpHysteresis = 19,
    MxLevel_VoltageDownHysteresis = 21,
    MxLevel_DeepSleepDividerId = 22,
    MxLevel_ClkBypassCntl = 23
};

typedef struct ZylMxPerformanceLevel {
    uint32_t engineClock;
    uint8_t vddcIndex;
    uint8_t dsDividerId;
    uint8_t ssDividerId;
    uint8_t levelFlags[ZylMx_LevelFlags];
} ZylMxPerformanceLevel;

/* The back end's part of a power state (144 bytes). */
typedef struct ZylMxPowerState {
    uint32_t magic;
    uint32_t levelCount; /* 1 to 5 */
    uint32_t qvxVclk;
    uint32_t qvxDclk;
    uint32_t qvnEvclk;
    uint32_t qvnEcclk;
    uint32_t needDfsBypass;
    uint8_t nbPStateLow0;
    uint8_t nbPStateHigh0;
    uint8_t nbPStateLowX;
    uint8_t nbPStateHighX;
    ZylMxPerformanceLevel levels[ZylMx_MaxLevels];
} ZylMxPowerState;

/* What the integrated system info of the Mx layout gives. */
typedef struct ZylMxSystemInfo {
    uint32_t bootUpUmaClock;
    uint32_t bootUpEngineClock;
    uint32_t dentistVcoFreq;
    uint32_t nbPStateMemoryClock[ZylMx_NbPStates];
    uint32_t nbPStateNbClock[ZylMx_NbPStates];
    uint16_t nbPStateVoltageIndex[ZylMx_NbPStates];
    uint16_t bootUpNbVoltageIndex;
    uint8_t htcTmpLmt; /* degrees Celsius */
    uint8_t htcHystLmt;
    uint8_t dfsBypassFlags; /* byte +56 */
    ApuSclkVoltageTable sclkVoltageMappingTable;
    ApuVidTable vidMappingTable;
    uint32_t systemConfig;
    uint32_t extraSystemInfo;
} ZylMxSystemInfo;

typedef struct ZylMxDisplayPhy {
    uint8_t used;
    uint8_t laneMask;
    uint8_t signalType;
    uint8_t laneCount;
} ZylMxDisplayPhy;

typedef struct ZylMxPrivateData {
    ApuPrivateHead head; /* first: the floor's state slots find the layout here */
    uint32_t activityTarget[ZylMx_MaxLevels];
    ZYM_ApuPolicyKeys keys;
    uint32_t nbPStateSupported;
    ZylMxSystemInfo sysinfo;
    ZylMxPerformanceLevel bootLevel;
    ZylMxPowerState lastState; /* the boot level until a state is set */
    ZYM_InterruptRecord thermalInterruptHigh;
    ZYM_InterruptRecord thermalInterruptLow;
    ZYM_InterruptRecord smcToHostInterrupt;
    ZylMxDisplayPhy displayPhy[ZylMx_DisplayPhys];
    uint32_t fuseValue;
    uint32_t lowSclkActive;
    uint32_t lowSclkPending;
    uint32_t bapmOverride;
    uint32_t videoActive;
    uint32_t onBattery;
    uint32_t lowestValid;
    uint32_t highestValid;
    uint32_t highVoltageThreshold; /* quarter millivolts; 0: no limit */
    uint32_t cacEnabled;
    uint32_t smcRamLimit;
    uint32_t dpmTableStart;
    uint32_t softRegistersStart;
    uint8_t dpmTable[MxDpm_TableSize]; /* the DPM table as the SMU holds it */
    uint32_t qvxPowerGated;
    uint32_t qvnPowerGated;
    uint32_t samuPowerGated;
    uint32_t acpPowerGated;
    uint32_t displayPhyGatingOn; /* the display-PHY flag slot's word; nothing here powers a PHY */
} ZylMxPrivateData;

/* The state's Mx part; a part with another magic is reported and taken as it is. */
ZylMxPowerState* cast_ZylMxPowerState(ZYM_BackEndState* state);
const ZylMxPowerState* cast_const_ZylMxPowerState(const ZYM_BackEndState* state);
const ZylMxPowerState* ZylMx_ConstStateOf(const ZYM_PowerState* state);
ZylMxPrivateData* ZylMx_PrivateDataOf(ZYM_HwMgr* hwMgr);

WM_Result ZylMx_Initialize(ZYM_HwMgr* hwMgr);
WM_Result ZylMx_UnInitialize(ZYM_HwMgr* hwMgr);

/* Hardware revisions 129 to 254, which read the high-voltage threshold and drop NB DPM. */
int ZylMx_IsLaterRevision(const ZYM_HwMgr* hwMgr);

/* The records and their conversions (mx_powerstate.c). */
/* Table 30 of the Mx layout into a ZylMxSystemInfo; fields outside the view read 0. */
void ZylMx_DecodeSystemInfo(const WM_TableView* table, void* record);
WM_Result ZylMx_GetSystemInfoData(ZYM_HwMgr* hwMgr);
WM_Result ZylMx_InitializeDefaults(ZYM_HwMgr* hwMgr);
WM_Result ZylMx_PatchDependencyVoltages(ZYM_HwMgr* hwMgr);
WM_Result ZylMx_ConstructBootState(ZYM_HwMgr* hwMgr);
uint32_t ZylMx_ConvertVoltageIndexToVid(ZYM_HwMgr* hwMgr, uint32_t voltageIndex);
uint32_t ZylMx_ConvertVidToVoltageIndex(ZYM_HwMgr* hwMgr, uint32_t vid);
/* (248 - VID) x 25, quarter millivolts. */
uint32_t ZylMx_VoltageOfVid(uint32_t vid);
void ZylMx_FillStateSlots(ZYM_HwMgr* hwMgr);

/* DPM levels, state changes and the adjust rules (mx_dpm.c, mx_adjust.c). */
WM_Result ZylMx_ForceDPMHighest(ZYM_HwMgr* hwMgr);
WM_Result ZylMx_ForceDPMLowest(ZYM_HwMgr* hwMgr);
WM_Result ZylMx_UnforceDPMLevels(ZYM_HwMgr* hwMgr);
WM_Result ZylMx_UpdateQvxDPM(ZYM_HwMgr* hwMgr, uint32_t gate);
WM_Result ZylMx_UpdateSamuDPM(ZYM_HwMgr* hwMgr, uint32_t gate);
WM_Result ZylMx_UpdateAcpDPM(ZYM_HwMgr* hwMgr, uint32_t gate);
/* The graphics DFS bypass code of a clock (0 without capability 3:20). */
uint32_t ZylMx_GetDfsBypassCode(ZYM_HwMgr* hwMgr, uint32_t clock);
uint32_t ZylMx_GetMultimediaDfsBypassCode(ZYM_HwMgr* hwMgr, uint32_t clock);
WM_Result ZylMx_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* newState,
                                      const ZYM_PowerState* currentState);

/* Loadtrim (mx_loadtrim.c). */
void ZylMx_InitializeLoadtrimDefaults(ZYM_HwMgr* hwMgr);
ZYLJOSTRA_TASK(TF_ZylMx_EnableDiDt);
ZYLJOSTRA_TASK(TF_ZylMx_DisableDiDt);
ZYLJOSTRA_TASK(TF_ZylMx_EnableSmcCac);
ZYLJOSTRA_TASK(TF_ZylMx_DisableSmcCac);

/* Gating and display PHYs (mx_gating.c). */
void ZylMx_FillGatingSlots(ZYM_HwMgr* hwMgr);
ZYLJOSTRA_TASK(TF_ZylMx_ProgramDisplayPhyConfig);

extern const ZYM_MasterTable ZylMx_SetupAsicMaster;
extern const ZYM_MasterTable ZylMx_ResetAsicMaster;
extern const ZYM_MasterTable ZylMx_PowerDownAsicMaster;
extern const ZYM_MasterTable ZylMx_SetPowerStateMaster;
extern const ZYM_MasterTable ZylMx_EnableDynamicStateManagementMaster;
extern const ZYM_MasterTable ZylMx_DisableDynamicStateManagementMaster;
extern const ZYM_MasterTable ZylMx_DisplayConfigurationChangedMaster;
extern const ZYM_MasterTable ZylMx_EnableClockPowerGatingsMaster;
extern const ZYM_MasterTable ZylMx_DisableClockPowerGatingsMaster;

#ifdef __cplusplus
}
#endif

#endif
