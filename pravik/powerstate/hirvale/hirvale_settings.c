/* What the Hirvale back end's initialise takes from the keys, the power-state table, the video
 * BIOS (GPIO pins, voltage objects, leakage voltages) and the PCIe link. */
#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmpciespeed.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

static const char kModule[] = "hirvale_settings";

/* The two GPIO ids are assignment ids to look up in the video BIOS, not bit positions; the
   position comes back from the lookup. kPciePortIndex selects the indirect register space in which
   the link control register lies. */
enum { kAcDcGpioId = 60, kVrHotGpioId = 61, kPciePortIndex = 0xE };

#define kPcieLinkControl 0x100100A4u

static void SetOrClearCap(ZYM_HwMgr* hwMgr, uint32_t cap, int condition)
{
    if (condition) {
        ZYM_SetCap(hwMgr, cap);
    } else {
        ZYM_ClearCap(hwMgr, cap);
    }
}

/* An absent key leaves 0, meaning no debug GPIO and no margin. */
void ZylHirvale_ReadStartUpKeys(ZYM_HwMgr* hwMgr)
{
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    data->smcGpioDebug = ZYM_ReadKey(hwMgr, "WM_SMCGPIODebug", 0);
    /* Keys are read as unsigned numbers, so a negative margin is stored as its two's complement:
       0xFFFFFF9C becomes -100. */
    data->engineClockMarginSigned = (int32_t)ZYM_ReadKey(hwMgr, "WM_EngineClockMarginSigned", 0);
    data->memoryClockMarginSigned = (int32_t)ZYM_ReadKey(hwMgr, "WM_MemoryClockMarginSigned", 0);
}

void ZylHirvale_ReadMemoryKeys(ZYM_HwMgr* hwMgr)
{
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    ZYM_ClearCap(hwMgr, ZYM_CAP(1, 17));
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 21));
    ZYM_ReadMemoryTransitionKeys(hwMgr);
    data->mclkStrobeModeThreshold = ZYM_ReadKey(hwMgr, "WM_MCLKStrobeModeThreshold", 40000);
    /* The stutter threshold is fixed at 0; unlike its neighbours it has no key. */
    data->mclkStutterModeThreshold = 0;
    data->mclkEdcReadEnableThreshold = ZYM_ReadKey(hwMgr, "WM_MCLKEDCEnableThreshold", 40000);
    /* The write threshold falls back on the read threshold's key and only then on 40000. With
       WM_MCLKEDCEnableThreshold at 50000 and no write key, both become 50000. */
    data->mclkEdcWriteEnableThreshold =
        ZYM_ReadKey(hwMgr, "WM_MCLKEDCWREnableThreshold",
                    ZYM_ReadKey(hwMgr, "WM_MCLKEDCEnableThreshold", 40000));
    /* A nonzero key does not set the capability; it merely leaves it as it was found. */
    if (ZYM_ReadKey(hwMgr, "WM_DisableDCODT", 0) == 0) {
        ZYM_ClearCap(hwMgr, ZYM_CAP(1, 24));
    }
    /* The power-gating capabilities are only ever set here. When the platform lacks support, an
       earlier value stays. */
    if (KIVO_IsQvxPowerGatingSupported(hwMgr->pKIVO)) {
        ZYM_SetCap(hwMgr, ZYM_CAP(2, 25));
    }
    if (KIVO_IsQvnPowerGatingSupported(hwMgr->pKIVO)) {
        ZYM_SetCap(hwMgr, ZYM_CAP(2, 26));
    }
    if (ZYM_ReadKey(hwMgr, "WM_MCLSDisable", 0) != 0) {
        ZYM_SetCap(hwMgr, ZYM_CAP(2, 1));
    }
}

/* 1 when the table is there with an entry; otherwise both failures reported. */
static int MandatoryTable(const ZYM_ClockVoltageDependencyTable* table, const char* missing,
                          const char* missingCondition, const char* empty,
                          const char* emptyCondition)
{
    /* The null test must come first, since the count is read through the same pointer. */
    if (table == NULL) {
        WM_REPORT(missingCondition, missing);
        return 0;
    }
    if (table->count < 1) {
        WM_REPORT(emptyCondition, empty);
        return 0;
    }
    return 1;
}

/* Needs a table with at least one entry: the count is unsigned or compared nowhere here, and an
   empty table would be indexed before its start. Callers check the count first. */
static const ZYM_ClockVoltageEntry* LastEntry(const ZYM_ClockVoltageDependencyTable* table)
{
    return &ZYM_DependencyEntries(table)[table->count - 1];
}

WM_Result ZylHirvale_SetPrivateDataVariablesBasedOnWMTable(ZYM_HwMgr* hwMgr)
{
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    const ZYM_ClockVoltageDependencyTable* sclk = info->VddcDependencyOnSCLK;
    const ZYM_ClockVoltageDependencyTable* mclk = info->VddcDependencyOnMCLK;
    const ZYM_ClockVoltageDependencyTable* vddci = info->VddciDependencyOnMCLK;
    /* Both mandatory tables are checked before anything is written, so a failure leaves the
       private data and the limits untouched. A bad SCLK table ends the test, and the MCLK table is
       then not looked at. */
    if (!MandatoryTable(sclk, "VDDC dependency on SCLK table is missing. This table is mandatory",
                        "allowedSclkVddcTable != NULL",
                        "VDDC dependency on SCLK table has to have is missing. This table is "
                        "mandatory",
                        "allowedSclkVddcTable->count >= 1") ||
        !MandatoryTable(mclk, "VDDC dependency on MCLK table is missing. This table is mandatory",
                        "allowedMclkTable != NULL",
                        "VDDC dependency on MCLK table has to have is missing. This table is "
                        "mandatory",
                        "allowedMclkTable->count >= 1")) {
        return WM_Result_Failed;
    }
    /* First and last entries stand for the lowest and highest operating points. Nothing is
       searched, so this relies on the tables being in rising order. With voltages 900, 1000 and
       1150 the ACPI voltage is 900 and the maximum 1150. */
    data->acpiVddcFromTable = (uint16_t)ZYM_DependencyEntries(sclk)[0].voltage;
    data->maxVddcFromTable = (uint16_t)LastEntry(sclk)->voltage;
    info->maxClockVoltageOnAC.engineClock = LastEntry(sclk)->clock;
    info->maxClockVoltageOnAC.memoryClock = LastEntry(mclk)->clock;
    info->maxClockVoltageOnAC.vddc = LastEntry(sclk)->voltage;
    /* The VDDCI table is optional; without it the AC limit for VDDCI keeps its earlier value. */
    if (vddci != NULL && vddci->count >= 1) {
        info->maxClockVoltageOnAC.vddci = LastEntry(vddci)->voltage;
    }
    return WM_Result_OK;
}

/* The pin's bit index, or ZylHirvale_NoGpioPin with the capability cleared. */
static uint8_t ReadGpioPin(ZYM_HwMgr* hwMgr, const char* disabledKey, uint32_t pinId, uint32_t cap)
{
    WM_VantaCtrl_GPIOPin pin = {0, 0};
    /* The key is asked first, so a disabled pin is never looked up in the BIOS. Capability and
       return value move together: a set capability comes with a real bit index. */
    if (ZYM_ReadKey(hwMgr, disabledKey, 0) == 0 &&
        WM_VantaCtrl_GetWMAssignPin(hwMgr, pinId, &pin)) {
        ZYM_SetCap(hwMgr, cap);
        return pin.bitShift;
    }
    ZYM_ClearCap(hwMgr, cap);
    return ZylHirvale_NoGpioPin;
}

/* Run this before relying on either capability, because the lookups both set and clear them. */
void ZylHirvale_ReadGpioPins(ZYM_HwMgr* hwMgr)
{
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    data->vrHotGpioPin = ReadGpioPin(hwMgr, "WM_VRHotGpioDisabled", kVrHotGpioId, ZYM_CAP(2, 2));
    data->acDcGpioPin = ReadGpioPin(hwMgr, "WM_ACDCGpioDisabled", kAcDcGpioId, ZYM_CAP(0, 24));
}

/* Gives 1 for a rail switched through GPIO lookup, 2 for one on SVI2 and 0 for neither. GPIO is
   asked first and wins if the BIOS describes both. */
static uint32_t ControlOf(ZYM_HwMgr* hwMgr, uint32_t type)
{
    if (WM_VantaCtrl_IsVoltageControlledByGPIO_V3(hwMgr, type, WM_VoltageMode_GPIOLookup)) {
        return 1;
    }
    return WM_VantaCtrl_IsVoltageControlledByGPIO_V3(hwMgr, type, WM_VoltageMode_SVI2) ? 2 : 0;
}

/* The rail's control while its capability is on; the capability stays on only with one. */
static uint32_t ControlUnderCap(ZYM_HwMgr* hwMgr, uint32_t type, uint32_t cap)
{
    /* With the capability off the BIOS is not asked and the rail counts as uncontrolled. The
       capability can therefore be lost here but never gained. */
    const uint32_t control = ZYM_IsCapSet(hwMgr, cap) ? ControlOf(hwMgr, type) : 0;
    SetOrClearCap(hwMgr, cap, control != 0);
    return control;
}

void ZylHirvale_ReadVoltageControl(ZYM_HwMgr* hwMgr)
{
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    /* VDDC has no capability to depend on, so its control is looked up unconditionally. */
    data->vddcControl = ControlOf(hwMgr, WM_VoltageType_VDDC);
    data->vddciControl = ControlUnderCap(hwMgr, WM_VoltageType_VDDCI, ZYM_CAP(1, 23));
    data->mvddControl = ControlUnderCap(hwMgr, WM_VoltageType_MVDD, ZYM_CAP(1, 22));
    /* The key disables, and its default is 1, so phase shedding stays off until the key is
       explicitly set to 0. */
    data->vddcPhaseShedding = ZYM_ReadKey(hwMgr, "WM_DisableVddcPhaseShedding", 1) == 0;
}

/* The generation sits in bits 13 and 14 of the link control register, so the result lies between 0
   and 3; a register value of 0x4000 gives 2. */
uint32_t ZylHirvale_LinkPcieGen(ZYM_HwMgr* hwMgr)
{
    return (ZYM_ReadIndirectRegister(hwMgr, kPciePortIndex, kPcieLinkControl) >> 13) & 3u;
}

void ZylHirvale_ReadPcieSpeedAndLanes(ZYM_HwMgr* hwMgr)
{
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    data->currentPcieSpeed = (uint16_t)ZylHirvale_LinkPcieGen(hwMgr);
    /* The lane width comes through the function table, so that slot has to be installed before
       this runs. */
    data->currentPcieLanes = (uint16_t)hwMgr->functions.getPCIeLaneWidth(hwMgr);
}

/* Also forgets any saved speed request. ZylHirvale_PatchBootState calls the inner function
   instead, which refreshes the link's speed and lanes but keeps the request. */
void ZylHirvale_ReadPcieLink(ZYM_HwMgr* hwMgr)
{
    ZylHirvale_PrivateDataOf(hwMgr)->savedPcieSpeedRequest = WM_NoSavedPcieGen;
    ZylHirvale_ReadPcieSpeedAndLanes(hwMgr);
}

void ZylHirvale_ReadLeakageVoltages(ZYM_HwMgr* hwMgr)
{
    ZylHirvaleLeakageVoltageTable* table = &ZylHirvale_PrivateDataOf(hwMgr)->leakageVoltageTable;
    uint16_t leakageId = 0;
    uint16_t i;
    /* Without a leakage id the table is left alone. A count still at 0 then makes
       ZylHirvale_LimitToLeakageVddc pass values through. */
    if (WM_VantaCtrl_GetLeakageId(hwMgr, &leakageId) != WM_Result_OK) {
        return;
    }
    table->count = ZylHirvale_LeakageVoltages;
    /* The virtual voltage ids are consecutive, so entry i belongs to
       ZylHirvale_FirstVirtualVoltageId + i. The VDDC and VDDCI arrays share that index. */
    for (i = 0; i < ZylHirvale_LeakageVoltages; ++i) {
        WM_VantaCtrl_GetProfiledLeakageVoltages(hwMgr, &table->vddc[i], &table->vddci[i],
                                                (uint16_t)(ZylHirvale_FirstVirtualVoltageId + i),
                                                leakageId);
    }
}

/* Caps a voltage at the highest VDDC in the leakage table. With entries 1100 and 1150, a value of
   1200 becomes 1150 and 1120 stays 1120. */
uint32_t ZylHirvale_LimitToLeakageVddc(ZYM_HwMgr* hwMgr, uint32_t value)
{
    const ZylHirvaleLeakageVoltageTable* table =
        &ZylHirvale_PrivateDataOf(hwMgr)->leakageVoltageTable;
    uint32_t highest = 0;
    uint32_t i;
    if (table->count == 0) {
        return value;
    }
    for (i = 0; i < table->count && i < ZylHirvale_LeakageVoltages; ++i) {
        highest = table->vddc[i] > highest ? table->vddc[i] : highest;
    }
    return value < highest ? value : highest;
}
