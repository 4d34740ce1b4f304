/* The hardware manager: the one record through which the front end, the task tables, the
 * common services and every family back end work on one device. It lives in the device's
 * static pool; the back end's own state hangs from pBackEndPrivateData. */
#ifndef PRAVIK_POWERSTATE_HARDWAREMANAGER_H
#define PRAVIK_POWERSTATE_HARDWAREMANAGER_H

#include <stdint.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Records that later modules define: the power state (generic part, then the back end's),
 * a performance level, the bus record, the fan-speed information, the table layouts the
 * power-state table reader fills. Slots that work on one back end's own part of a state (the
 * level slots, the comparisons, the boot-state patch) take a ZYM_BackEndState, which only
 * that back end knows. */
typedef struct ZYM_PowerState ZYM_PowerState;
typedef struct ZYM_BackEndState ZYM_BackEndState;
typedef struct ZYM_PerformanceLevel ZYM_PerformanceLevel;
typedef struct ZYM_BusParameters ZYM_BusParameters;
typedef struct ZYM_FanSpeedInfo ZYM_FanSpeedInfo;
typedef struct ZYM_ClockVoltageDependencyTable ZYM_ClockVoltageDependencyTable;
typedef struct ZYM_ClockArray ZYM_ClockArray;
typedef struct ZYM_CACLeakageTable ZYM_CACLeakageTable;
typedef struct ZYM_PhaseSheddingLimitsTable ZYM_PhaseSheddingLimitsTable;
typedef struct ZYM_MMClockVoltageTable ZYM_MMClockVoltageTable;
typedef struct ZYM_PPMTable ZYM_PPMTable;
struct WM_TableView;

/* A table of a u32 count followed by that many entries. */
typedef struct ZYM_CountedTable {
    uint32_t count;
} ZYM_CountedTable;

/* Entries of VddcDependencyOnNORDOPWRL. */
typedef struct ZYM_NORDOPowerLevelEntry {
    uint32_t level;
    uint32_t vddc; /* mV */
} ZYM_NORDOPowerLevelEntry;

/* Entries of qvnClockVoltageTable. */
typedef struct ZYM_QVNClockVoltageEntry {
    uint32_t ecclk;
    uint32_t evclk;
    uint32_t voltage;
} ZYM_QVNClockVoltageEntry;

typedef struct ZYM_ClockVoltageLimits {
    uint32_t engineClock;
    uint32_t memoryClock;
    uint32_t vddc;
    uint32_t vddci;
} ZYM_ClockVoltageLimits;

/* What ZYM_GetNORDOPowerLevel answers. */
typedef struct ZYM_NORDOPowerLimits {
    uint32_t engineClock;
    uint32_t memoryClock;
    uint32_t level;
} ZYM_NORDOPowerLimits;

typedef struct ZYM_DynamicStateInformation {
    ZYM_ClockVoltageDependencyTable* VddcDependencyOnSCLK;
    ZYM_ClockVoltageDependencyTable* VddciDependencyOnMCLK;
    ZYM_ClockVoltageDependencyTable* VddcDependencyOnMCLK;
    ZYM_ClockVoltageDependencyTable* MvddDependencyOnMCLK;
    /* ZYM_CountedTable of ZYM_NORDOPowerLevelEntry */
    ZYM_CountedTable* VddcDependencyOnNORDOPWRL;
    ZYM_ClockArray* ValidSclkValues;
    ZYM_ClockArray* ValidMclkValues;
    ZYM_ClockVoltageLimits maxClockVoltageOnDC;
    ZYM_ClockVoltageLimits maxClockVoltageOnAC;
    uint32_t adjustmentSettings[3];
    ZYM_CACLeakageTable* CACLeakageTable;
    ZYM_PhaseSheddingLimitsTable* vddcPhaseShedLimitsTable;
    /* ZYM_CountedTable of ZYM_QVNClockVoltageEntry */
    ZYM_CountedTable* qvnClockVoltageTable;
    /* ZYM_CountedTable of ZYM_QVXClockVoltageEntry */
    ZYM_CountedTable* qvxClockVoltageTable;
    ZYM_MMClockVoltageTable* samuClockVoltageTable;
    ZYM_MMClockVoltageTable* acpClockVoltageTable;
    ZYM_PPMTable* ppmTable;
    uint16_t* loadtrimDefaults;
} ZYM_DynamicStateInformation;

typedef struct ZYM_FanControlSave {
    uint32_t defaultMode; /* 1 while the fan runs under its automatic setting */
    uint32_t savedMode;
    uint32_t savedDuty;
} ZYM_FanControlSave;

/* What the ADT7473 and EMC2103 drivers keep. */
typedef struct ZYM_ExternalFanChip {
    uint32_t thermalSensorSelect; /* ADT7473: 0 remote 1, 1 remote 2 */
    uint32_t fanSelect;           /* ADT7473: fan 0 to 2 */
    uint32_t savedPwmBehavior;    /* ADT7473: behaviour bits found at start */
    uint8_t tachRange;            /* EMC2103: configuration found at start */
    uint8_t tachEdges;
    uint8_t savedLutConfig;
    uint32_t lutConfigUnknown; /* EMC2103: 1 when its configuration could not be read */
} ZYM_ExternalFanChip;

typedef struct ZYM_GfxArbiter {
    uint32_t sclk;
    uint32_t mclk;
    uint32_t sclkUprate;
    uint32_t mclkUprate;
} ZYM_GfxArbiter;

typedef struct ZYM_RegisterWriteLogItem {
    uint32_t index;
    uint32_t value;
} ZYM_RegisterWriteLogItem;

typedef struct ZYM_ThermalController {
    uint8_t type;
    uint8_t i2cLine;
    uint8_t i2cAddress;
    uint32_t noFan;
    uint8_t tachPulsesPerRevolution;
    uint32_t fanMinRPM;
    uint32_t fanMaxRPM;
    uint16_t tMin;
    uint16_t tMed;
    uint16_t tHigh;
    uint16_t pwmMin;
    uint16_t pwmMed;
    uint16_t pwmHigh;
    uint8_t tHyst;
    uint32_t fanControlCycleDelay;
    uint16_t tMax;
} ZYM_ThermalController;

typedef struct ZYM_VoltageRange {
    uint32_t minimum;
    uint32_t maximum;
    uint32_t step;
} ZYM_VoltageRange;

typedef struct ZYM_PlatformDescriptor {
    uint32_t capabilities[4];
    uint32_t platformSetting1;
    uint32_t uprateLimitEngineClock;
    uint32_t uprateLimitMemoryClock;
    uint32_t platformSetting2[2];
    uint32_t hardwareActivityPerformanceLevels;
    uint32_t platformSetting3;
    ZYM_VoltageRange voltageRange;
    uint32_t hardwarePerformanceLevels;
    uint32_t vbiosPlatformNibble;
    uint32_t TDPLimit;
    uint32_t nearTDPLimit;
    uint32_t nearTDPLimitAdjusted;
    uint32_t SQRampingThreshold;
    uint32_t CACLeakage;
    uint32_t TDPUPRLimit;
    uint32_t TDPAdjustment;
    uint32_t TDPAdjustmentPolarity;
    uint32_t loadLineSlope;
} ZYM_PlatformDescriptor;

/* The internal thermal interrupt's callback record. */
typedef void (*ZYM_InterruptFunction)(void* context);
typedef struct ZYM_InterruptCallback {
    ZYM_InterruptFunction function;
    void* context;
} ZYM_InterruptCallback;

/* Slot shapes; every slot takes the manager first. */
typedef WM_Result (*ZYM_Slot)(ZYM_HwMgr* hwMgr);
typedef WM_Result (*ZYM_ValueSlot)(ZYM_HwMgr* hwMgr, uint32_t value);
typedef WM_Result (*ZYM_TwoValueSlot)(ZYM_HwMgr* hwMgr, uint32_t first, uint32_t second);
typedef WM_Result (*ZYM_OutValueSlot)(ZYM_HwMgr* hwMgr, uint32_t* out);
typedef WM_Result (*ZYM_TwoOutValueSlot)(ZYM_HwMgr* hwMgr, uint32_t* first, uint32_t* second);
typedef WM_Result (*ZYM_StateSlot)(ZYM_HwMgr* hwMgr, ZYM_PowerState* state);
typedef WM_Result (*ZYM_BackEndStateSlot)(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state);
typedef WM_Result (*ZYM_CallbackSlot)(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                      void* context);
typedef uint32_t (*ZYM_AdjustValueSlot)(ZYM_HwMgr* hwMgr, uint32_t value);

/* The runtime tables, in the order of the manager's record. */
enum {
    ZYM_Table_SetupAsic,
    ZYM_Table_PowerDownAsic,
    ZYM_Table_SetPowerState,
    ZYM_Table_Runtime3,
    ZYM_Table_ResetAsic,
    ZYM_Table_StartThermalController,
    ZYM_Table_SetTemperatureRange,
    ZYM_Table_SetPCIeLaneWidth,
    ZYM_Table_Runtime8,
    ZYM_Table_EnableDynamicStateManagement,
    ZYM_Table_DisableDynamicStateManagement,
    ZYM_Table_EnableClockPowerGatings,
    ZYM_Table_DisableClockPowerGatings,
    ZYM_Table_UpdateMMClockGating,
    ZYM_Table_DisplayConfigurationChanged,
    ZYM_Table_SetTDPLimit,
    ZYM_Table_SetNearTDPLimit,
    ZYM_RuntimeTableCount
};

/* The manager's function slots. A back end keeps its choices in const tables and puts them in
 * with ZYM_InstallFunctions; the others call them through hwMgr->functions. */
typedef struct ZYM_HwMgrFunctions {
    ZYM_TwoValueSlot validatePowerLevelRequest;
    ZYM_Slot reservedCheck;
    ZYM_Slot getPowerStateSize; /* a byte size, not a result */
    WM_Result (*comparePowerStates)(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* a,
                                    const ZYM_BackEndState* b);
    ZYM_Slot reservedQuery;
    ZYM_OutValueSlot getTemperature;
    ZYM_Slot getPCIeLaneWidth;                /* a lane count, not a result */
    ZYM_Slot getNumberOfWattmodeTableEntries; /* a count, not a result */
    WM_Result (*getWattmodeTableEntry)(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state);
    ZYM_Slot stopThermalController;
    ZYM_Slot unInitialize;
    ZYM_Slot uninitializeThermalController;
    WM_Result (*registerInternalThermalInterrupt)(ZYM_HwMgr* hwMgr,
                                                  const ZYM_InterruptCallback* callback);
    ZYM_Slot unregisterInternalThermalInterrupt;
    ZYM_TwoValueSlot updateClockGating; /* block 1 to 6, action */
    ZYM_TwoValueSlot updatePowerGating;
    ZYM_Slot isHardwareDCActive;
    ZYM_OutValueSlot getClockGatingStatus; /* eight u32 */
    ZYM_ValueSlot setClockGatingOverride;
    ZYM_Slot getClockGatingLevel;
    WM_Result (*getFanSpeedInfo)(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info);
    ZYM_OutValueSlot getFanSpeedPercent;
    ZYM_OutValueSlot getFanSpeedRPM;
    ZYM_ValueSlot setFanSpeedPercent;
    ZYM_ValueSlot setFanSpeedRPM;
    ZYM_Slot resetFanSpeedToDefault;
    WM_Result (*setPerformanceLevel)(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state,
                                     uint32_t designation, uint32_t levelIndex,
                                     const ZYM_PerformanceLevel* level);
    WM_Result (*getPerformanceLevel)(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                     uint32_t designation, uint32_t levelIndex,
                                     ZYM_PerformanceLevel* level);
    ZYM_OutValueSlot getCurrentActivityPercent;
    WM_Result (*getCurrentPerformanceSettings)(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                               ZYM_PerformanceLevel* level, uint32_t* flag,
                                               uint32_t* levelIndex);
    WM_Result (*getBusParameters)(ZYM_HwMgr* hwMgr, ZYM_BusParameters* parameters);
    WM_Result (*arePowerStatesEqual)(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* a,
                                     const ZYM_BackEndState* b, uint32_t* equal);
    ZYM_ValueSlot addDPMEventSource;
    ZYM_ValueSlot removeDPMEventSource;
    ZYM_CallbackSlot registerGPIOInterrupt;
    ZYM_CallbackSlot registerSmcToHostInterrupt;
    ZYM_Slot unregisterSmcToHostInterrupt;
    ZYM_Slot unregisterGPIOInterrupt;
    ZYM_BackEndStateSlot patchBootState;
    ZYM_ValueSlot setHardwareDCThrottling;
    ZYM_Slot isGPIOAlertActive;
    ZYM_CallbackSlot registerGPIOAlertInterrupt;
    ZYM_Slot unregisterGPIOAlertInterrupt;
    ZYM_Slot isThermalAlertActive;
    ZYM_ValueSlot setAlertThrottling;
    WM_Result (*getCustomThermalPolicyEntry)(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t* entry);
    ZYM_OutValueSlot getNumberOfCustomThermalPolicyEntry;
    ZYM_ValueSlot setThermalThrottlingPolicy;
    ZYM_Slot spareSlotA;
    ZYM_Slot spareSlotB;
    ZYM_Slot haltSmc;
    ZYM_Slot resumeSmc;
    ZYM_TwoValueSlot setPerformanceLevelLimit; /* which 1 or 2, flag */
    ZYM_Slot enableABM;
    ZYM_Slot disableABM;
    ZYM_OutValueSlot getABMSystemEnable;
    ZYM_ValueSlot setABMUserEnable;
    ZYM_ValueSlot setABMSystemEnable;
    ZYM_Slot suspendABM;
    ZYM_Slot resumeABM;
    ZYM_ValueSlot setABMUserLevel;
    ZYM_OutValueSlot getABMUserLevel;
    ZYM_OutValueSlot getABMLevelCount;
    ZYM_ValueSlot setBacklightLevel;
    ZYM_OutValueSlot getBacklightLevel;
    ZYM_ValueSlot setBacklightPercent;
    ZYM_Slot spareSlotC;
    ZYM_TwoOutValueSlot getThermalLimits;
    ZYM_Slot restoreABM;
    ZYM_Slot enterBACOState;
    ZYM_Slot exitBACOState;
    ZYM_StateSlot patchBACOState;
    ZYM_Slot isInBACOState;
    ZYM_Slot isHwBACOPresent;
    ZYM_ValueSlot setBACOFlag;
    ZYM_OutValueSlot getMaximumDisplays;
    ZYM_OutValueSlot checkVBlankTime;
    ZYM_Slot saveABMRegisters;
    ZYM_Slot forceDPMHighest;
    ZYM_Slot forceDPMLowest;
    ZYM_Slot unforceDPMLevels;
    ZYM_ValueSlot disableHighLevels;
    WM_Result (*getNORDOPowerLevel)(ZYM_HwMgr* hwMgr, ZYM_NORDOPowerLimits* limits);
    WM_Result (*applyStateAdjustRules)(ZYM_HwMgr* hwMgr, ZYM_PowerState* newState,
                                       const ZYM_PowerState* currentState);
    ZYM_StateSlot applyStateUniqueAdjustRules;
    WM_Result (*getDisplayClockMapping)(ZYM_HwMgr* hwMgr, uint32_t clock, uint32_t flags,
                                        uint32_t* mappedClock, uint32_t* mappedFlag);
    ZYM_Slot spareSlotH;
    ZYM_ValueSlot setQVXBusy;
    ZYM_OutValueSlot getSleepClockRange; /* four u32 */
    ZYM_ValueSlot powerGateQVX;
    ZYM_ValueSlot powerGateQVN;
    ZYM_ValueSlot setQVXPowerGating;
    ZYM_ValueSlot setSAMUPowerGating;
    ZYM_ValueSlot setACPPowerGating;
    ZYM_Slot setRecoveryClocks;
    ZYM_ValueSlot enableNbPowerGating;
    WM_Result (*powerUpDownPCIe)(ZYM_HwMgr* hwMgr, uint32_t target, uint32_t up, uint32_t lanes);
    ZYM_ValueSlot setPCIePowerGating;
    ZYM_ValueSlot forceHighestOrRestore;
    ZYM_ValueSlot setDisplayPhyFlag;
    ZYM_Slot getDisplayPhyAccessInfo;
    ZYM_Slot powerDownDisplayPhys;
    ZYM_Slot powerUpDisplayPhys;
    ZYM_Slot enableVerificationBeforePerformanceRequest;
    ZYM_ValueSlot setEngineClockThreshold;
    ZYM_Slot updateNORDOPowerLevel;
    WM_Result (*setCacInfo)(ZYM_HwMgr* hwMgr, const uint32_t* values, uint32_t count);
    WM_Result (*setSmuRegisterPair)(ZYM_HwMgr* hwMgr, uint32_t first, uint32_t second,
                                    uint32_t third);
    /* Words 2 and 3 of a four-word record from a clock-info entry of the power-state table:
     * engine and memory clock; the flag picks a back end's other memory clock. */
    WM_Result (*getClockInfoFromTable)(ZYM_HwMgr* hwMgr, uint32_t* record,
                                       const struct WM_TableView* clockInfoEntry, uint32_t flag);
    ZYM_Slot isDisplayConfigurationChanged; /* 0 or 1 */
    ZYM_Slot spareSlotE;
    ZYM_AdjustValueSlot adjustQVNVoltage;
    ZYM_Slot enableLowPowerMode;
    ZYM_Slot disableLowPowerMode;
    ZYM_Slot spareSlotF;
    ZYM_OutValueSlot getThermalTemperatureRange; /* three u32 */
    ZYM_Slot setFPSFeature;
    ZYM_Slot clearFPSFeature;
    ZYM_ValueSlot spareSlotG;
} ZYM_HwMgrFunctions;

/* The hardware manager. It holds pointers and function slots, so its size is this build's own
 * (1824 bytes on a 64-bit build): ZYM_GetExtensionSize answers sizeof, and start-up logs and
 * allocates that size. */
struct ZYM_HwMgr {
    uint32_t chipFamily;
    uint32_t chipId;
    uint32_t hwRevision;
    ZYM_FanControlSave fanControlSave;
    uint32_t defaultFanPercent;
    ZYM_ExternalFanChip externalFanChip;
    KIVO_Context* pKIVO; /* null: not (or no longer) initialised */
    void* pBackEndPrivateData;
    void* wattmodeTable;
    void* pABM;
    uint32_t onDCPower;
    uint32_t NORDOPowerLevel;
    ZYM_DynamicStateInformation dynamicStateInformation;
    uint32_t mmClockRequest[4]; /* QVN evclk, QVN ecclk, two QVX words */
    /* Multimedia activity that keeps the FPS feature off, and whether the SMC runs it; callers
     * set the activity words, nothing in the library does. */
    uint32_t fpsBlockingActivity[3];
    uint32_t fpsState;
    ZYM_GfxArbiter gfxArbiter;
    ZYM_RegisterWriteLogItem* registerWriteLog;
    uint32_t registerWriteLogSize;
    uint32_t registerWriteLogLast;
    ZYM_ThermalController thermalController;
    ZYM_PlatformDescriptor platformDescriptor;

    ZYM_RuntimeTable setupAsicTable;
    ZYM_RuntimeTable powerDownAsicTable;
    ZYM_RuntimeTable setPowerStateTable;
    ZYM_RuntimeTable runtimeTable3;
    ZYM_RuntimeTable resetAsicTable;
    ZYM_RuntimeTable startThermalControllerTable;
    ZYM_RuntimeTable setTemperatureRangeTable;
    ZYM_RuntimeTable setPCIeLaneWidthTable;
    ZYM_RuntimeTable runtimeTable8;
    ZYM_RuntimeTable enableDynamicStateManagementTable;
    ZYM_RuntimeTable disableDynamicStateManagementTable;
    ZYM_RuntimeTable enableClockPowerGatingsTable;
    ZYM_RuntimeTable disableClockPowerGatingsTable;
    ZYM_RuntimeTable updateMMClockGatingTable;
    ZYM_RuntimeTable displayConfigurationChangedTable;
    ZYM_RuntimeTable setTDPLimitTable;
    ZYM_RuntimeTable setNearTDPLimitTable;

    ZYM_HwMgrFunctions functions;
};

/* Capability bit b of word w, written w:b: ZYM_CAP(w, b). */
#define ZYM_CAP(word, bit) ((uint32_t)(word)*32u + (uint32_t)(bit))
uint32_t ZYM_IsCapSet(const ZYM_HwMgr* hwMgr, uint32_t cap);
void ZYM_SetCap(ZYM_HwMgr* hwMgr, uint32_t cap);
/* Sets the capability when the condition holds; leaves it as it is otherwise. */
void ZYM_SetCapWhen(ZYM_HwMgr* hwMgr, uint32_t cap, int condition);
void ZYM_ClearCap(ZYM_HwMgr* hwMgr, uint32_t cap);
void ZYM_PutCap(ZYM_HwMgr* hwMgr, uint32_t cap, uint32_t on);

/* The runtime table of an index of the ZYM_Table_ list. */
ZYM_RuntimeTable* ZYM_RuntimeTableAt(ZYM_HwMgr* hwMgr, uint32_t table);

uint32_t ZYM_GetExtensionSize(void);
ZYM_PlatformDescriptor* ZYM_GetPlatformDescriptor(ZYM_HwMgr* hwMgr);
/* Puts the table's filled slots into the manager; an empty slot of the table leaves the
 * manager's as it is. */
void ZYM_InstallFunctions(ZYM_HwMgr* hwMgr, const ZYM_HwMgrFunctions* functions);
WM_Result ZYM_InstallDefaultFunctions(ZYM_HwMgr* hwMgr);
WM_Result ZYM_VerifyHwMgr(ZYM_HwMgr* hwMgr);
/* Clears the slots that ZYM_UnInitialize empties. */
void ZYM_ClearSlotsOnUninitialize(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
