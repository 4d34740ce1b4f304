/* The back end of family 105, the Calvik APUs. The SMU runs up to five engine-clock levels
 * that the driver writes one by one into SMU register blocks; SMU registers sit behind the
 * index/data pair 0x82/0x83 and messages go through the mailbox 0x8B/0x8C. Clocks are in
 * 10 kHz, a voltage index is the index of the system info's voltage levels. */
#ifndef PRAVIK_POWERSTATE_CALVIK_HWMGR_H
#define PRAVIK_POWERSTATE_CALVIK_HWMGR_H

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

#define ZylCalvik_Magic 0x96751873u

enum {
    ZylCalvik_MaxLevels = 5,
    ZylCalvik_RegisterLevels = 8,
    ZylCalvik_PowerStateSize = 132,
    ZylCalvik_NbPStates = 4,
    ZylCalvik_QvxSettings = 4,
    ZylCalvik_DisplayPhys = 8
};

/* stateFlags */
enum { ZylCalvik_MultimediaOrBattery = 1u << 0 };

/* forcedLevelMode */
enum { ZylCalvik_NoLevelForced = 0, ZylCalvik_LowestForced = 1 };

typedef struct ZylCalvikPerformanceLevel {
    uint32_t engineClock;
    uint8_t vddcIndex;
    uint8_t dsDividerId;
    uint8_t ssDividerId;
    uint8_t nbSlowAllowed;
    uint8_t forceNbPState1;
    uint8_t displayWatermark;
    uint8_t qvnSlowSclk;
    uint8_t reserved; /* kept 0 */
    uint8_t upHysteresis;
} ZylCalvikPerformanceLevel;

/* The back end's part of a power state (132 bytes). */
typedef struct ZylCalvikPowerState {
    uint32_t magic;
    uint32_t levelCount; /* 1 to 5 */
    uint32_t qvxVclk;
    uint32_t qvxDclk;
    uint32_t qvxVclkDid;
    uint32_t qvxVclkDidLow;
    uint32_t qvxDclkDid;
    uint32_t qvxDclkDidLow;
    uint32_t qvnEvclk;
    uint32_t qvnEcclk;
    uint32_t stateWord;
    uint32_t stateFlags;
    uint8_t nbPStateLow0;
    uint8_t nbPStateHigh0;
    uint8_t nbPStateLowX;
    uint8_t nbPStateHighX;
    ZylCalvikPerformanceLevel levels[ZylCalvik_MaxLevels];
} ZylCalvikPowerState;

typedef ApuSclkVoltageEntry ZylCalvikSclkVoltageEntry;

typedef struct ZylCalvikQvxClockSetting {
    uint32_t vclk;
    uint32_t dclk;
    uint8_t vclkDid;
    uint8_t dclkDid;
} ZylCalvikQvxClockSetting;

/* What the integrated system info of the Calvik layout gives. */
typedef struct ZylCalvikSystemInfo {
    uint32_t bootUpUmaClock;
    uint32_t bootUpEngineClock;
    uint32_t dentistVcoFreq;
    uint32_t nbPStateFlag; /* byte +360 */
    uint32_t nbPStateMemoryClock[ZylCalvik_NbPStates];
    uint32_t nbPStateNbClock[ZylCalvik_NbPStates];
    uint16_t nbPStateVoltageIndex[ZylCalvik_NbPStates];
    uint16_t bootUpNbVoltageIndex;
    uint8_t htcTmpLmt; /* degrees Celsius */
    uint8_t htcHystLmt;
    ApuSclkVoltageTable sclkVoltageMappingTable;
    ApuVidTable vidMappingTable;
    uint32_t systemConfig;
    uint32_t systemInfoWord60;
    uint32_t extraSystemInfo;
    uint8_t qvxDividerCodes[2 * ZylCalvik_QvxSettings]; /* vclk, dclk of each record */
} ZylCalvikSystemInfo;

typedef struct ZylCalvikDisplayPhy {
    uint8_t used;
    uint8_t laneMask;
} ZylCalvikDisplayPhy;

typedef struct ZylCalvikPrivateData {
    ApuPrivateHead head; /* first: the floor's state slots find the layout here */
    uint32_t activityTarget[ZylCalvik_MaxLevels];
    ZYM_ApuPolicyKeys keys;
    uint32_t gfxIdleThreshold;
    uint32_t nbPStateSupported;
    ZylCalvikSystemInfo sysinfo;
    ZylCalvikQvxClockSetting qvxClockSettings[ZylCalvik_QvxSettings];
    uint32_t forcedLevelMode;
    ZylCalvikPerformanceLevel bootLevel;
    ZylCalvikPowerState lastState;
    ZYM_InterruptRecord thermalInterruptHigh;
    ZYM_InterruptRecord thermalInterruptLow;
    ZYM_InterruptRecord gfxBusyInterrupt;
    ZYM_InterruptRecord gfxIdleInterrupt;
    uint32_t displayPhyFlag;
    ZylCalvikDisplayPhy displayPhy[ZylCalvik_DisplayPhys];
    uint32_t fuseDid;
    uint32_t lowSclkActive;
    uint32_t lowSclkPending;
    uint32_t qvxDpm;
    uint32_t gfxBusyAtSetup;
    uint32_t qvxGateWithQvn;
    uint32_t videoState;
    uint32_t nbDpmEnabled;
    uint32_t driverEnableNBDPM;
} ZylCalvikPrivateData;

/* The state's Calvik part; a part with another magic is reported and taken as it is. */
ZylCalvikPowerState* cast_ZylCalvikPowerState(ZYM_BackEndState* state);
const ZylCalvikPowerState* cast_const_ZylCalvikPowerState(const ZYM_BackEndState* state);
ZylCalvikPowerState* ZylCalvik_StateOf(ZYM_PowerState* state);
const ZylCalvikPowerState* ZylCalvik_ConstStateOf(const ZYM_PowerState* state);
ZylCalvikPrivateData* ZylCalvik_PrivateDataOf(ZYM_HwMgr* hwMgr);

WM_Result ZylCalvik_Initialize(ZYM_HwMgr* hwMgr);
WM_Result ZylCalvik_UnInitialize(ZYM_HwMgr* hwMgr);

/* The records and their conversions (calvik_powerstate.c). */
/* Table 30 of the Calvik layout into a ZylCalvikSystemInfo; fields outside the view read 0. */
void ZylCalvik_DecodeSystemInfo(const WM_TableView* table, void* record);
WM_Result ZylCalvik_GetSystemInfoData(ZYM_HwMgr* hwMgr);
WM_Result ZylCalvik_InitializeDefaults(ZYM_HwMgr* hwMgr);
WM_Result ZylCalvik_InitializeDynamicStateAdjustmentRuleSettings(ZYM_HwMgr* hwMgr);
WM_Result ZylCalvik_ConstructBootState(ZYM_HwMgr* hwMgr);
/* The clock of a QVX divider code at the VCO frequency; 10000 outside codes 8 to 127. */
uint32_t ZylCalvik_ClockOfDividerCode(uint32_t vcoFrequency, uint32_t code);
/* Millivolts of a VID: step 625 in SVI2 mode, 1250 in SVI1 mode; 0 past the range. */
uint32_t ZylCalvik_MillivoltsOfVid(uint32_t vid, int svi2);
uint32_t ZylCalvik_ConvertVoltageIndexToVid(ZYM_HwMgr* hwMgr, uint32_t voltageIndex);
uint32_t ZylCalvik_GetVoltageFromVid(ZYM_HwMgr* hwMgr, uint32_t voltageIndex);
void ZylCalvik_FillStateSlots(ZYM_HwMgr* hwMgr);

/* Initialise's small slot operations (calvik_hwmgr.c, calvik_display.c). */
WM_Result ZylCalvik_SetDisplayClockRatio(ZYM_HwMgr* hwMgr, uint32_t useTdrClock);
/* The ratio of register 0x231 bits 16 to 24 of two divider codes, in 1/256 steps. */
uint32_t ZylCalvik_DisplayClockRatio(uint32_t fuseDid, uint32_t did);
WM_Result ZylCalvik_ProgramDisplayBandwidth(ZYM_HwMgr* hwMgr);
/* (displays x v x v x 14213) >> (32 - n) in 64 bits; n clamped to 32. */
uint32_t ZylCalvik_DisplayBandwidth(uint32_t displays, uint32_t weight, uint32_t n);
WM_Result ZylCalvik_EnableBAPM(ZYM_HwMgr* hwMgr, uint32_t enable);
WM_Result ZylCalvik_SetLowEngineClockFlag(ZYM_HwMgr* hwMgr, uint32_t engineClock);
WM_Result ZylCalvik_CleanupSetupState(ZYM_HwMgr* hwMgr);
WM_Result ZylCalvik_DisplayConfigurationBacklightUpdate(ZYM_HwMgr* hwMgr);

/* The SMU (calvik_smu.c): its registers through the index/data pair 0x80/0x81. */
uint32_t ZylCalvik_ReadSmu(ZYM_HwMgr* hwMgr, uint32_t address);
void ZylCalvik_WriteSmu(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t value);
void ZylCalvik_ChangeSmu(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t clear, uint32_t set);
WM_Result ZylCalvik_SendMessage(ZYM_HwMgr* hwMgr, uint32_t message);
WM_Result ZylCalvik_SendMessageWithArgument(ZYM_HwMgr* hwMgr, uint32_t message, uint32_t argument);

/* DPM levels, state changes and the adjust rules (calvik_dpm.c, calvik_adjust.c). */
WM_Result ZylCalvik_ProgramPowerLevel(ZYM_HwMgr* hwMgr, const ZylCalvikPerformanceLevel* level,
                                      uint32_t index);
void ZylCalvik_EnablePowerLevel(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t on);
WM_Result ZylCalvik_ForceDPMHighest(ZYM_HwMgr* hwMgr);
WM_Result ZylCalvik_ForceDPMLowest(ZYM_HwMgr* hwMgr);
WM_Result ZylCalvik_UnforceDPMLevels(ZYM_HwMgr* hwMgr);
WM_Result ZylCalvik_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* newState,
                                          const ZYM_PowerState* currentState);
uint32_t ZylCalvik_GetValidEngineClock(ZYM_HwMgr* hwMgr, uint32_t clock);

extern const ZYM_MasterTable ZylCalvik_SetupAsicMaster;
extern const ZYM_MasterTable ZylCalvik_ResetAsicMaster;
extern const ZYM_MasterTable ZylCalvik_PowerDownAsicMaster;
extern const ZYM_MasterTable ZylCalvik_SetPowerStateMaster;
extern const ZYM_MasterTable ZylCalvik_EnableDynamicStateManagementMaster;
extern const ZYM_MasterTable ZylCalvik_DisableDynamicStateManagementMaster;
extern const ZYM_MasterTable ZylCalvik_DisplayConfigurationChangedMaster;

#ifdef __cplusplus
}
#endif

#endif
