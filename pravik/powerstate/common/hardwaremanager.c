/*
 * Gives the hardware manager its generic operations: capability bits, lookup of runtime tables,
 * and installing, checking and clearing the function slots. Slots and tables are addressed by byte
 * offset, so one loop can handle members of many function types. A back end installs its slots,
 * the defaults fill two gaps, and ZYM_VerifyHwMgr then decides whether the manager is complete. On
 * the way down ZYM_ClearSlotsOnUninitialize empties a chosen set of slots, after which
 * verification fails until they are installed again.
 */
#include "pravik/powerstate/common/hardwaremanager.h"

#include <stddef.h>
#include <string.h>

#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "hardwaremanager";

/* Every slot is one function pointer; the offset tables below and ZYM_InstallFunctions rely on
 * it. */
_Static_assert(sizeof(ZYM_Slot) == sizeof(ZYM_TwoValueSlot) &&
                   sizeof(ZYM_Slot) == sizeof(ZYM_AdjustValueSlot) &&
                   sizeof(ZYM_HwMgrFunctions) % sizeof(ZYM_Slot) == 0,
               "slots are plain function pointers");

#define TABLE(name) offsetof(ZYM_HwMgr, name)
#define SLOT(name) offsetof(ZYM_HwMgrFunctions, name)

/* Indexed by the ZYM_Table_ values, so both lists must keep the same order. An entry left out at
   the end would become offset 0 without any compiler error, and the lookup would then return the
   start of the manager itself. */
static const size_t kRuntimeTables[ZYM_RuntimeTableCount] = {
    TABLE(setupAsicTable),
    TABLE(powerDownAsicTable),
    TABLE(setPowerStateTable),
    TABLE(runtimeTable3),
    TABLE(resetAsicTable),
    TABLE(startThermalControllerTable),
    TABLE(setTemperatureRangeTable),
    TABLE(setPCIeLaneWidthTable),
    TABLE(runtimeTable8),
    TABLE(enableDynamicStateManagementTable),
    TABLE(disableDynamicStateManagementTable),
    TABLE(enableClockPowerGatingsTable),
    TABLE(disableClockPowerGatingsTable),
    TABLE(updateMMClockGatingTable),
    TABLE(displayConfigurationChangedTable),
    TABLE(setTDPLimitTable),
    TABLE(setNearTDPLimitTable),
};

/* Tables whose function list ZYM_VerifyHwMgr requires. */
static const uint32_t kRequiredTables[] = {
    ZYM_Table_SetupAsic,
    ZYM_Table_PowerDownAsic,
    ZYM_Table_SetPowerState,
    ZYM_Table_StartThermalController,
    ZYM_Table_SetTemperatureRange,
    ZYM_Table_SetPCIeLaneWidth,
    ZYM_Table_Runtime8,
    ZYM_Table_EnableDynamicStateManagement,
    ZYM_Table_DisableDynamicStateManagement,
    ZYM_Table_UpdateMMClockGating,
    ZYM_Table_SetTDPLimit,
    ZYM_Table_SetNearTDPLimit,
};

/* Slots that must be filled before the manager passes verification. Those not listed, such as
   haltSmc or enterBACOState, may still be null afterwards. A new slot that callers use without a
   null test belongs here or among the defaults. */
static const size_t kRequiredSlots[] = {
    SLOT(validatePowerLevelRequest),
    SLOT(getPowerStateSize),
    SLOT(comparePowerStates),
    SLOT(reservedQuery),
    SLOT(getTemperature),
    SLOT(getPCIeLaneWidth),
    SLOT(getNumberOfWattmodeTableEntries),
    SLOT(getWattmodeTableEntry),
    SLOT(stopThermalController),
    SLOT(unInitialize),
    SLOT(uninitializeThermalController),
    SLOT(updateClockGating),
    SLOT(updatePowerGating),
    SLOT(isHardwareDCActive),
    SLOT(getClockGatingStatus),
    SLOT(getFanSpeedInfo),
    SLOT(getFanSpeedPercent),
    SLOT(getFanSpeedRPM),
    SLOT(setFanSpeedPercent),
    SLOT(setFanSpeedRPM),
    SLOT(resetFanSpeedToDefault),
    SLOT(setPerformanceLevel),
    SLOT(getPerformanceLevel),
    SLOT(getCurrentActivityPercent),
    SLOT(getCurrentPerformanceSettings),
    SLOT(getBusParameters),
    SLOT(arePowerStatesEqual),
    SLOT(addDPMEventSource),
    SLOT(removeDPMEventSource),
    SLOT(registerGPIOInterrupt),
    SLOT(unregisterGPIOInterrupt),
    SLOT(patchBootState),
    SLOT(setHardwareDCThrottling),
    SLOT(isGPIOAlertActive),
    SLOT(registerGPIOAlertInterrupt),
    SLOT(unregisterGPIOAlertInterrupt),
    SLOT(isThermalAlertActive),
    SLOT(setAlertThrottling),
    SLOT(getCustomThermalPolicyEntry),
    SLOT(getNumberOfCustomThermalPolicyEntry),
    SLOT(setThermalThrottlingPolicy),
    SLOT(spareSlotA),
    SLOT(spareSlotB),
    SLOT(restoreABM),
    SLOT(saveABMRegisters),
    SLOT(forceDPMHighest),
    SLOT(forceDPMLowest),
    SLOT(unforceDPMLevels),
    SLOT(disableHighLevels),
    SLOT(applyStateAdjustRules),
    SLOT(applyStateUniqueAdjustRules),
    SLOT(getDisplayClockMapping),
    SLOT(setQVXBusy),
    SLOT(getSleepClockRange),
    SLOT(powerGateQVX),
    SLOT(setRecoveryClocks),
};

/* Not the same set as the required slots. For example, updateClockGating and setPerformanceLevel
   are required but keep their pointers here, while enableABM is cleared without being required. */
static const size_t kClearedSlots[] = {
    SLOT(validatePowerLevelRequest),
    SLOT(getPowerStateSize),
    SLOT(comparePowerStates),
    SLOT(reservedQuery),
    SLOT(getTemperature),
    SLOT(getPCIeLaneWidth),
    SLOT(getNumberOfWattmodeTableEntries),
    SLOT(getWattmodeTableEntry),
    SLOT(stopThermalController),
    SLOT(unInitialize),
    SLOT(uninitializeThermalController),
    SLOT(registerInternalThermalInterrupt),
    SLOT(unregisterInternalThermalInterrupt),
    SLOT(isHardwareDCActive),
    SLOT(getClockGatingStatus),
    SLOT(getFanSpeedInfo),
    SLOT(getFanSpeedPercent),
    SLOT(getFanSpeedRPM),
    SLOT(setFanSpeedPercent),
    SLOT(setFanSpeedRPM),
    SLOT(resetFanSpeedToDefault),
    SLOT(patchBootState),
    SLOT(setHardwareDCThrottling),
    SLOT(isGPIOAlertActive),
    SLOT(isThermalAlertActive),
    SLOT(setAlertThrottling),
    SLOT(getCustomThermalPolicyEntry),
    SLOT(getNumberOfCustomThermalPolicyEntry),
    SLOT(setThermalThrottlingPolicy),
    SLOT(spareSlotA),
    SLOT(spareSlotB),
    SLOT(enableABM),
    SLOT(disableABM),
    SLOT(getABMSystemEnable),
    SLOT(setABMUserEnable),
    SLOT(setABMSystemEnable),
    SLOT(suspendABM),
    SLOT(resumeABM),
    SLOT(setABMUserLevel),
    SLOT(getABMUserLevel),
    SLOT(getABMLevelCount),
    SLOT(setBacklightLevel),
    SLOT(getBacklightLevel),
    SLOT(setBacklightPercent),
    SLOT(getThermalLimits),
    SLOT(restoreABM),
    SLOT(checkVBlankTime),
    SLOT(saveABMRegisters),
    SLOT(forceDPMHighest),
    SLOT(forceDPMLowest),
    SLOT(unforceDPMLevels),
    SLOT(disableHighLevels),
    SLOT(applyStateAdjustRules),
    SLOT(applyStateUniqueAdjustRules),
    SLOT(getDisplayClockMapping),
    SLOT(setQVXBusy),
    SLOT(getSleepClockRange),
    SLOT(powerGateQVX),
    SLOT(powerGateQVN),
    SLOT(setRecoveryClocks),
    SLOT(powerUpDownPCIe),
    SLOT(setCacInfo),
    SLOT(setSmuRegisterPair),
    SLOT(getThermalTemperatureRange),
};

/* Copies the pointer's bytes because the member at the offset may have another function type, and
   reading it through a ZYM_Slot lvalue would break the aliasing rules. The result serves for null
   tests and for copying; calling it needs the member's real type. */
static ZYM_Slot SlotAt(const ZYM_HwMgrFunctions* functions, size_t offset)
{
    ZYM_Slot slot;
    memcpy(&slot, (const char*)functions + offset, sizeof slot);
    return slot;
}

static void PutSlot(ZYM_HwMgrFunctions* functions, size_t offset, ZYM_Slot slot)
{
    memcpy((char*)functions + offset, &slot, sizeof slot);
}

/* The word is cap / 32 and the bit cap % 32: ZYM_CAP(1, 20) is 52, which gives word 1, bit 20.
   There are four words, so cap must be below 128. The answer is exactly 0 or 1. */
uint32_t ZYM_IsCapSet(const ZYM_HwMgr* hwMgr, uint32_t cap)
{
    return (hwMgr->platformDescriptor.capabilities[cap / 32] >> (cap % 32)) & 1u;
}

void ZYM_SetCap(ZYM_HwMgr* hwMgr, uint32_t cap)
{
    hwMgr->platformDescriptor.capabilities[cap / 32] |= 1u << (cap % 32);
}

void ZYM_SetCapWhen(ZYM_HwMgr* hwMgr, uint32_t cap, int condition)
{
    if (condition) {
        ZYM_SetCap(hwMgr, cap);
    }
}

void ZYM_ClearCap(ZYM_HwMgr* hwMgr, uint32_t cap)
{
    hwMgr->platformDescriptor.capabilities[cap / 32] &= ~(1u << (cap % 32));
}

/* Unlike ZYM_SetCapWhen, a zero here actively clears the capability. Any nonzero value sets it,
   not just 1. */
void ZYM_PutCap(ZYM_HwMgr* hwMgr, uint32_t cap, uint32_t on)
{
    if (on) {
        ZYM_SetCap(hwMgr, cap);
    } else {
        ZYM_ClearCap(hwMgr, cap);
    }
}

/* The index must be below ZYM_RuntimeTableCount. The result points into the manager, so changes
   through it alter the manager's own table and it lives no longer than the manager does. */
ZYM_RuntimeTable* ZYM_RuntimeTableAt(ZYM_HwMgr* hwMgr, uint32_t table)
{
    return (ZYM_RuntimeTable*)(void*)((char*)hwMgr + kRuntimeTables[table]);
}

uint32_t ZYM_GetExtensionSize(void)
{
    return (uint32_t)sizeof(ZYM_HwMgr);
}

ZYM_PlatformDescriptor* ZYM_GetPlatformDescriptor(ZYM_HwMgr* hwMgr)
{
    /* A null manager is reported as an assertion and answered with null, so callers still have to
       test the result. */
    if (hwMgr == NULL) {
        WM_AssertionFailed("(NULL != pHwMgr)", "Invalid Input!", kModule, __LINE__, __func__);
        return NULL;
    }
    return &hwMgr->platformDescriptor;
}

/* Stands in for a back end without its own handler: the request succeeds and nothing is
   programmed. It also satisfies the check for setHardwareDCThrottling, which is a required slot. */
static WM_Result AcceptHardwareDCThrottling(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    (void)hwMgr;
    (void)flag;
    return WM_Result_OK;
}

/* Hands the voltage back unchanged, so that callers can use the slot without a null test once the
   defaults are in. */
static uint32_t KeepQVNVoltage(ZYM_HwMgr* hwMgr, uint32_t voltage)
{
    (void)hwMgr;
    return voltage;
}

void ZYM_InstallFunctions(ZYM_HwMgr* hwMgr, const ZYM_HwMgrFunctions* functions)
{
    size_t offset;
    /* Walks the record one pointer at a time, which works because it consists of nothing but
       function pointers of equal size. */
    for (offset = 0; offset < sizeof *functions; offset += sizeof(ZYM_Slot)) {
        const ZYM_Slot slot = SlotAt(functions, offset);
        /* Skipping empty slots lets tables be layered: install a common table, then a family one,
           and the later table wins only where it has an entry. It also means that a null entry
           cannot remove a function installed earlier. */
        if (slot != NULL) {
            PutSlot(&hwMgr->functions, offset, slot);
        }
    }
}

/* Fills only empty slots, so a back end's own choice stays. It has to run before ZYM_VerifyHwMgr
   when the back end leaves setHardwareDCThrottling empty. */
WM_Result ZYM_InstallDefaultFunctions(ZYM_HwMgr* hwMgr)
{
    if (hwMgr->functions.setHardwareDCThrottling == NULL) {
        hwMgr->functions.setHardwareDCThrottling = AcceptHardwareDCThrottling;
    }
    if (hwMgr->functions.adjustQVNVoltage == NULL) {
        hwMgr->functions.adjustQVNVoltage = KeepQVNVoltage;
    }
    return WM_Result_OK;
}

static int HasEverythingRequired(ZYM_HwMgr* hwMgr)
{
    size_t i;
    for (i = 0; i < WM_COUNT(kRequiredSlots); ++i) {
        if (SlotAt(&hwMgr->functions, kRequiredSlots[i]) == NULL) {
            return 0;
        }
    }
    for (i = 0; i < WM_COUNT(kRequiredTables); ++i) {
        /* Only the presence of a function list is checked, not what it contains. */
        if (ZYM_RuntimeTableAt(hwMgr, kRequiredTables[i])->functionList == NULL) {
            return 0;
        }
    }
    /* Filled slots alone are not enough: the back end must also have set a nonzero count of
       activity performance levels, and a null pKIVO marks a manager that is not initialised. */
    return hwMgr->platformDescriptor.hardwareActivityPerformanceLevels != 0 && hwMgr->pKIVO != NULL;
}

WM_Result ZYM_VerifyHwMgr(ZYM_HwMgr* hwMgr)
{
    /* A null manager fails quietly, while an incomplete one also raises an assertion. Both give
       the same result code, so the caller cannot tell them apart by it. */
    if (hwMgr == NULL) {
        return WM_Result_Failed;
    }
    if (!HasEverythingRequired(hwMgr)) {
        WM_AssertionFailed("valid", "Wattmode Hardware Manager is not initialized properly.",
                           kModule, __LINE__, __func__);
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

/* Afterwards these slots must not be called without a null test. The two defaults fare
   differently: setHardwareDCThrottling is emptied, while adjustQVNVoltage stays in place. */
void ZYM_ClearSlotsOnUninitialize(ZYM_HwMgr* hwMgr)
{
    size_t i;
    for (i = 0; i < WM_COUNT(kClearedSlots); ++i) {
        PutSlot(&hwMgr->functions, kClearedSlots[i], NULL);
    }
}
