/*
 * Builds the DPM table image that the SMC works from and copies it into SMC RAM. The dependency
 * and leakage tables of the hardware manager are first turned into default clock, voltage and PCIe
 * levels, which the level functions and boot lookups then use. Values go big-endian into the byte
 * array smcDpmTable through the Put helpers, and the copy at the end of TF_ZylHirvale_InitSMCTable
 * sends it to the SMC. TF_ZylHirvale_ConstructVoltageTables has to run before that task, since the
 * SMC voltage levels come from the tables it fills. Trimming a power state later only changes the
 * enabled flags and the PCIe mask in host memory.
 */
#include "pravik/powerstate/hirvale/hirvale_smctable.h"

#include <stddef.h>
#include <string.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_loadtrim.h"
#include "pravik/powerstate/hirvale/hirvale_mc.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_smc.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

static const char kModule[] = "hirvale_hwmgr";

/* The first two are values of the per-rail control fields. A rail with another value keeps its
   voltage table as it was, and 0 on VDDC also skips writing the SMC voltage levels. */
enum {
    kVoltageControlGpio = 1,
    kVoltageControlSvi2 = 2,
    kPcieLevels = 6,
    kSclkStep = 0x4000,
    kVddcVddciDelta = 4000,
    kThermalGpio = 17,
    kFpsHighDefault = 45,
    kFpsLowDefault = 30
};

/* An address in the SMC's own space, so it is reached through the index register and not by a
   direct register write. */
#define kUlvParameter 0xC020015Cu

/* Stores byte by byte, so the result does not depend on the host's byte order and the offset needs
   no alignment. Bits above 15 are dropped: 4400 is 0x1130 and is stored as 0x11, 0x30. */
void ZylHirvale_Put16(uint8_t* image, uint32_t offset, uint32_t value)
{
    image[offset] = (uint8_t)(value >> 8);
    image[offset + 1] = (uint8_t)value;
}

/* Relies on Put16 dropping the upper half in its second call: 0x4000 gives the bytes 00 00 40 00. */
void ZylHirvale_Put32(uint8_t* image, uint32_t offset, uint32_t value)
{
    ZylHirvale_Put16(image, offset, value >> 16);
    ZylHirvale_Put16(image, offset + 2, value);
}

static ZylHirvaleDpmData* DpmOf(ZYM_HwMgr* hwMgr)
{
    return &ZylHirvale_PrivateDataOf(hwMgr)->dpm;
}

static const ZYM_DynamicStateInformation* InfoOf(ZYM_HwMgr* hwMgr)
{
    return &hwMgr->dynamicStateInformation;
}

/* Reports the message and hands the same result back, so a caller can report and return in one
   statement. The condition is only text here; nothing is tested, so call it only once a failure is
   known. */
static WM_Result Failed(WM_Result result, const char* message)
{
    WM_REPORT("(WM_Result_OK == result)", message);
    return result;
}

/* Default DPM tables. */

static WM_Result CheckMandatory(const ZYM_ClockVoltageDependencyTable* table, const char* condition,
                                const char* missing, const char* countCondition, const char* empty)
{
    /* A missing and an empty table get separate reports but the same result. The null test has to
       come first because the count is read through the pointer. */
    if (table == NULL) {
        WM_REPORT(condition, missing);
        return WM_Result_Failed;
    }
    if (table->count < 1) {
        WM_REPORT(countCondition, empty);
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

/* Later steps read both tables without a null check, for example ZylHirvale_PopulateBootLevels, so
   this check has to pass before they run. */
static WM_Result CheckMandatoryTables(ZYM_HwMgr* hwMgr)
{
    const ZYM_DynamicStateInformation* info = InfoOf(hwMgr);
    if (CheckMandatory(info->VddcDependencyOnSCLK, "allowedSclkVddcTable != NULL",
                       "VDDC dependency on SCLK table is missing. This table is mandatory",
                       "allowedSclkVddcTable->count >= 1",
                       "VDDC dependency on SCLK table has to have is missing. This table is "
                       "mandatory") != WM_Result_OK) {
        return WM_Result_Failed;
    }
    return CheckMandatory(info->VddcDependencyOnMCLK, "allowedMclkTable != NULL",
                          "VDDC dependency on MCLK table is missing. This table is mandatory",
                          "allowedMclkTable->count >= 1",
                          "VDDC dependency on MCLK table has to have is missing. This table is "
                          "mandatory");
}

/* One enabled level per clock that differs from the last one taken, at most limit levels. */
static void DistinctClocks(const ZYM_ClockVoltageDependencyTable* dependency, uint32_t limit,
                           ZylHirvaleSingleDpmTable* table)
{
    const ZYM_ClockVoltageEntry* entries = ZYM_DependencyEntries(dependency);
    uint32_t i;
    table->count = 0;
    for (i = 0; i < dependency->count && table->count < limit; ++i) {
        /* Only neighbours are compared: clocks 300, 300, 500, 800 give three levels, while 300,
           500, 300 would keep all three. The test for an empty table comes first so that index
           count - 1 is never formed from 0. */
        if (table->count == 0 || table->dpmLevels[table->count - 1].value != entries[i].clock) {
            ZylHirvaleDpmLevel* level = &table->dpmLevels[table->count++];
            level->value = entries[i].clock;
            level->enabled = 1;
        }
    }
}

/* One enabled level per dependency entry, its voltage; none for a missing table. */
static void Voltages(const ZYM_ClockVoltageDependencyTable* dependency, uint32_t limit,
                     ZylHirvaleSingleDpmTable* table)
{
    uint32_t i;
    /* The count is left alone here, so a missing table ends with no levels only because the caller
       zeroed the whole DPM table before. */
    if (dependency == NULL) {
        return;
    }
    /* Entries are taken one to one, repeats included, so level i still belongs to dependency entry
       i. The leakage lookup by index depends on that. */
    table->count = dependency->count < limit ? dependency->count : limit;
    for (i = 0; i < table->count; ++i) {
        table->dpmLevels[i].value = ZYM_DependencyEntries(dependency)[i].voltage;
        table->dpmLevels[i].enabled = 1;
    }
}

/* The leakage of each VDDC level from the CAC entry of its index; 2 when the CAC table is
 * shorter than the levels. */
static WM_Result VddcLeakages(const ZYM_CACLeakageTable* cac, ZylHirvaleSingleDpmTable* table)
{
    uint32_t i;
    /* The CAC table is optional: without it the levels keep the zero leakage left by the clearing. */
    if (cac == NULL) {
        return WM_Result_OK;
    }
    if (cac->count < table->count) {
        WM_REPORT("(pCACLeakageTable->count >= pDpmTable->VddcTable.count)",
                  "The CAC leakage table has fewer entries than the SCLK/VDDC dependency table.");
        return WM_Result_Failed;
    }
    for (i = 0; i < table->count; ++i) {
        table->dpmLevels[i].param1 = ZYM_CACLeakageEntries(cac)[i].leakage;
    }
    return WM_Result_OK;
}

/* Rebuilds the default levels from scratch. The mandatory tables are checked before anything is
   cleared, so a failure there leaves the previous levels intact, whereas a failure in the leakage
   or PCIe step leaves a partly filled table. */
WM_Result ZylHirvale_SetupDefaultDPMTables(ZYM_HwMgr* hwMgr)
{
    const ZYM_DynamicStateInformation* info = InfoOf(hwMgr);
    ZylHirvaleDpmTable* table = &DpmOf(hwMgr)->dpmTable;
    WM_Result result = CheckMandatoryTables(hwMgr);
    if (result != WM_Result_OK) {
        return result;
    }
    /* Must come before the fills: Voltages leaves the count of a missing table untouched, and
       stale levels would otherwise survive there. */
    KIVO_ZeroMemory(hwMgr->pKIVO, table, (uint32_t)sizeof(*table));
    DistinctClocks(info->VddcDependencyOnSCLK, ZylHirvale_MaxDpmLevels, &table->SclkTable);
    DistinctClocks(info->VddcDependencyOnMCLK, ZylHirvale_MaxMemoryLevels, &table->MclkTable);
    Voltages(info->VddcDependencyOnSCLK, ZylHirvale_MaxVddcLevels, &table->VddcTable);
    /* Needs the VDDC levels already in place, because their count decides how many CAC entries are
       required. */
    result = VddcLeakages(info->CACLeakageTable, &table->VddcTable);
    if (result != WM_Result_OK) {
        return result;
    }
    Voltages(info->VddciDependencyOnMCLK, ZylHirvale_MaxDpmLevels, &table->VddciTable);
    Voltages(info->MvddDependencyOnMCLK, ZylHirvale_MaxDpmLevels, &table->MvddTable);
    return ZylHirvale_SetupDefaultPcieTables(hwMgr);
}

/* PCIe levels reuse the generic level record: value holds the generation and param1 the lane
   count. Trimming and the duplicate search read them back in the same way. */
static void SetPcieLevel(ZylHirvaleSingleDpmTable* table, uint32_t index, uint32_t gen,
                         uint32_t lanes)
{
    table->dpmLevels[index].value = gen;
    table->dpmLevels[index].param1 = lanes;
    table->dpmLevels[index].enabled = 1;
}

WM_Result ZylHirvale_SetupDefaultPcieTables(ZYM_HwMgr* hwMgr)
{
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    ZylHirvaleSingleDpmTable* table = &data->dpm.dpmTable.PcieSpeedTable;
    /* Both pointers refer to the ranges inside the private data, so they see the copy made below
       when only one range is in use. */
    const ZylHirvalePcieRange* battery = &data->batteryPcie;
    const ZylHirvalePcieRange* performance = &data->performancePcie;
    uint32_t i;
    if (!data->usePciePerformanceLevels && !data->usePciePowerSavingLevels) {
        WM_REPORT("(pPrivate->usePciePerformanceLevels || pPrivate->usePciePowerSavingLevels)",
                  "No pcie performance levels!");
        return WM_Result_Failed;
    }
    /* When only one kind of range is in use it is copied over the other, so the six levels can be
       filled without further cases. They then come in equal pairs, which EnablePcieWithin reduces
       to one level each. */
    if (!data->usePciePerformanceLevels) {
        data->performancePcie = data->batteryPcie;
    } else if (!data->usePciePowerSavingLevels) {
        data->batteryPcie = data->performancePcie;
    }
    /* Clears the flags of all levels itself, so levels from index 6 on stay disabled even if the
       caller has not zeroed the table. */
    for (i = 0; i < ZylHirvale_MaxDpmLevels; ++i) {
        table->dpmLevels[i].enabled = 0;
    }
    /* Even indices come from the battery range and odd ones from the performance range. The pairs
       step from lowest generation and lanes, through lowest generation with full lanes, to highest
       generation with full lanes. */
    SetPcieLevel(table, 0, battery->minGen, battery->minLanes);
    SetPcieLevel(table, 1, performance->minGen, performance->minLanes);
    SetPcieLevel(table, 2, battery->minGen, battery->maxLanes);
    SetPcieLevel(table, 3, performance->minGen, performance->maxLanes);
    SetPcieLevel(table, 4, battery->maxGen, battery->maxLanes);
    SetPcieLevel(table, 5, performance->maxGen, performance->maxLanes);
    table->count = kPcieLevels;
    return WM_Result_OK;
}

/* Voltage tables. */

WM_Result ZylHirvale_GetSVI2VoltageTable(const ZYM_ClockVoltageDependencyTable* dependency,
                                         WM_VantaCtrl_VoltageTable* table)
{
    uint32_t i;
    if (dependency == NULL) {
        WM_REPORT("(NULL != pVoltageDependencyTable)", "Voltage Dependency Table empty.");
        return WM_Result_Failed;
    }
    table->mask = 0;
    table->phaseDelay = 0;
    /* A longer dependency table loses its tail here, to stay within the entries array. The further
       cut to the rail's own limit happens in KeepLastEntries and drops entries from the front
       instead. */
    table->count = dependency->count < WM_VANTACTRL_MAX_VOLTAGE_ENTRIES
                       ? dependency->count
                       : WM_VANTACTRL_MAX_VOLTAGE_ENTRIES;
    for (i = 0; i < table->count; ++i) {
        table->entries[i].voltage = (uint16_t)ZYM_DependencyEntries(dependency)[i].voltage;
        /* With SVI2 there is no GPIO pattern to look up, so the field is cleared and does not
           carry over an old one. */
        table->entries[i].smio = 0;
    }
    return WM_Result_OK;
}

/* What differs between the rails when a voltage table is built: the voltage type for the GPIO
   lookup, the number of levels the SMC table can hold, and the texts of the reports. */
typedef struct VoltageTableKind {
    uint32_t type;
    uint32_t limit;
    const char* gpioFailed;
    const char* svi2Failed;
    const char* limitCondition;
    const char* trimmed;
} VoltageTableKind;

/* The last limit entries of a longer table, moved to the front. */
static void KeepLastEntries(WM_VantaCtrl_VoltageTable* table, const VoltageTableKind* kind)
{
    uint32_t i;
    if (table->count <= kind->limit) {
        return;
    }
    WM_REPORT(kind->limitCondition, kind->trimmed);
    /* Copying upwards is safe although the ranges may overlap, since each source lies above its
       target. With 10 entries and a limit of 8, entries 2 to 9 move to 0 to 7. The count is
       changed only after the loop, which still needs the old one. */
    for (i = 0; i < kind->limit; ++i) {
        table->entries[i] = table->entries[table->count - kind->limit + i];
    }
    table->count = kind->limit;
}

/* Fills one rail's table from the GPIO lookup or from the dependency table, as the control value
   says, then cuts it to the rail's limit. The dependency table is used for SVI2 only, so it may be
   missing with GPIO control. */
static WM_Result ConstructVoltageTable(ZYM_HwMgr* hwMgr, uint32_t control,
                                       const ZYM_ClockVoltageDependencyTable* dependency,
                                       const VoltageTableKind* kind,
                                       WM_VantaCtrl_VoltageTable* table)
{
    WM_Result result;
    if (control == kVoltageControlGpio) {
        result =
            WM_VantaCtrl_GetVoltageTable_V3(hwMgr, kind->type, WM_VoltageMode_GPIOLookup, table);
        if (result != WM_Result_OK) {
            return Failed(result, kind->gpioFailed);
        }
    } else if (control == kVoltageControlSvi2) {
        result = ZylHirvale_GetSVI2VoltageTable(dependency, table);
        if (result != WM_Result_OK) {
            return Failed(result, kind->svi2Failed);
        }
    }
    KeepLastEntries(table, kind);
    return WM_Result_OK;
}

/* Handles VDDC, VDDCI and MVDD in turn and stops at the first failure, leaving the tables of the
   later rails as they were. Tables cut to their limit still count as success. */
ZYLJOSTRA_TASK(TF_ZylHirvale_ConstructVoltageTables)
{
    static const VoltageTableKind kVddc = {
        WM_VoltageType_VDDC,
        ZylHirvale_MaxVddcLevels,
        "Failed to retrieve VDDC table.",
        "Failed to retrieve SVI2 VDDC table from dependancy table.",
        "(pPrivate->vddcVoltageTable.count <= (SMU7_MAX_LEVELS_VDDC))",
        "Too many voltage values for VDDC. Trimming to fit state table."};
    static const VoltageTableKind kVddci = {
        WM_VoltageType_VDDCI,
        ZylHirvale_MaxVddciLevels,
        "Failed to retrieve VDDCI table.",
        "Failed to retrieve SVI2 VDDCI table from dependancy table.",
        "(pPrivate->vddciVoltageTable.count <= (SMU7_MAX_LEVELS_VDDCI))",
        "Too many voltage values for VDDCI. Trimming to fit state table."};
    static const VoltageTableKind kMvdd = {
        WM_VoltageType_MVDD,
        ZylHirvale_MaxMvddLevels,
        "Failed to retrieve MVDD table.",
        "Failed to retrieve SVI2 MVDD table from dependancy table.",
        "(pPrivate->mvddVoltageTable.count <= (SMU7_MAX_LEVELS_MVDD))",
        "Too many voltage values for MVDDC. Trimming to fit state table."};
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    const ZYM_DynamicStateInformation* info = InfoOf(hwMgr);
    WM_Result result;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    result = ConstructVoltageTable(hwMgr, data->vddcControl, info->VddcDependencyOnMCLK, &kVddc,
                                   &data->dpm.vddcVoltageTable);
    if (result == WM_Result_OK) {
        result = ConstructVoltageTable(hwMgr, data->vddciControl, info->VddciDependencyOnMCLK,
                                       &kVddci, &data->dpm.vddciVoltageTable);
    }
    if (result == WM_Result_OK) {
        result = ConstructVoltageTable(hwMgr, data->mvddControl, info->MvddDependencyOnMCLK, &kMvdd,
                                       &data->dpm.mvddVoltageTable);
    }
    return result;
}

/* The CAC entry of a dependency index, the last one past the CAC table's end. */
static const ZYM_CACLeakageEntry* CacEntryOf(const ZYM_CACLeakageTable* cac, uint32_t index)
{
    /* The caller must make sure the CAC table is not empty; with a count of 0, count - 1 would
       wrap around to a huge index. */
    if (index >= cac->count) {
        WM_WARN("(index < pCACLeakageTable->count)",
                "Index from SCLK/VDDC Dependency Table exceeds the CAC Leakage Table index, using "
                "maximum index from CAC table.");
        index = cac->count - 1;
    }
    return &ZYM_CACLeakageEntries(cac)[index];
}

/* Returns the table's count as the sign that nothing matched, so callers have to compare against
   it before using the index. */
static uint32_t FindVoltage(const ZYM_ClockVoltageDependencyTable* dependency, uint32_t voltage,
                            int exactly)
{
    uint32_t i;
    for (i = 0; i < dependency->count; ++i) {
        const uint32_t entry = ZYM_DependencyEntries(dependency)[i].voltage;
        if (exactly ? entry == voltage : entry <= voltage) {
            return i;
        }
    }
    return dependency->count;
}

/* Gives the pair of standard voltages that goes with a voltage. Both outputs are first set to four
   times the voltage, so they are defined on every return, the failing one included. For example,
   1100 gives 4400 in both when no CAC data applies. */
WM_Result ZylHirvale_GetStdVoltageValue(ZYM_HwMgr* hwMgr, uint32_t voltage, uint16_t* high,
                                        uint16_t* low)
{
    const ZYM_DynamicStateInformation* info = InfoOf(hwMgr);
    const ZYM_ClockVoltageDependencyTable* dependency = info->VddcDependencyOnSCLK;
    const uint32_t scaled = voltage * 4;
    uint32_t index;
    *high = (uint16_t)scaled;
    *low = (uint16_t)scaled;
    /* Only a missing dependency table is an error. A missing or empty CAC table, or a voltage
       without a match, leads to a warning and the scaled voltage with an OK result. */
    if (dependency == NULL) {
        WM_REPORT("(NULL != pHwMgr->dynamicStateInformation.VddcDependencyOnSCLK)",
                  "The SCLK/VDDC Dependency Table does not exist.");
        return WM_Result_Failed;
    }
    if (info->CACLeakageTable == NULL || info->CACLeakageTable->count == 0) {
        WM_WARN("(NULL != pHwMgr->dynamicStateInformation.CACLeakageTable)",
                "CAC Leakage Table does not exist, using vddc.");
        return WM_Result_OK;
    }
    index = FindVoltage(dependency, scaled, 1);
    if (index == dependency->count) {
        index = FindVoltage(dependency, scaled, 0);
    }
    if (index == dependency->count) {
        WM_WARN("FALSE", "Unable to get std_vddc from SCLK/VDDC Dependency Table, using vddc.");
        return WM_Result_OK;
    }
    *high = CacEntryOf(info->CACLeakageTable, index)->vddc;
    *low = (uint16_t)CacEntryOf(info->CACLeakageTable, index)->leakage;
    return WM_Result_OK;
}

/* SMC voltage tables. */

static WM_Result PopulateVoltageLevels(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_VoltageTable* table,
                                       uint32_t control, uint32_t countOffset,
                                       uint32_t levelsOffset, uint32_t limit)
{
    uint8_t* image = DpmOf(hwMgr)->smcDpmTable;
    const uint32_t count = table->count < limit ? table->count : limit;
    uint32_t i;
    /* The count goes in before the records, so after a failing lookup the image already names the
       full count while the later records are old. */
    ZylHirvale_Put32(image, countOffset, count);
    for (i = 0; i < count; ++i) {
        uint8_t* level = image + levelsOffset + i * HirvaleDpm_VoltageLevelSize;
        uint16_t high;
        uint16_t low;
        if (ZylHirvale_GetStdVoltageValue(hwMgr, table->entries[i].voltage, &high, &low) !=
            WM_Result_OK) {
            WM_REPORT("(WM_Result_OK == result)", "do not populate SMC VDDC voltage table");
            return WM_Result_Failed;
        }
        ZylHirvale_Put16(level, 0, table->entries[i].voltage * 4u);
        ZylHirvale_Put16(level, 2, high);
        ZylHirvale_Put16(level, 4, low);
        /* The pattern has a meaning only with GPIO control and is cut to its low byte; in the
           other modes the byte is cleared. */
        level[6] = control == kVoltageControlGpio ? (uint8_t)table->entries[i].smio : 0;
    }
    return WM_Result_OK;
}

/* Each rail's count and records have their own place in the image, and the limits match those used
   when the tables were built. A rail without voltages gets a count of 0 and no records. The first
   failing rail ends the work. */
WM_Result ZylHirvale_PopulateSMCVoltageTables(ZYM_HwMgr* hwMgr)
{
    const ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    if (PopulateVoltageLevels(hwMgr, &data->dpm.vddcVoltageTable, data->vddcControl,
                              HirvaleDpm_VddcLevelCount, HirvaleDpm_VddcLevels,
                              ZylHirvale_MaxVddcLevels) != WM_Result_OK) {
        return Failed(WM_Result_Failed, "can not populate VDDC voltage table to SMC");
    }
    if (PopulateVoltageLevels(hwMgr, &data->dpm.vddciVoltageTable, data->vddciControl,
                              HirvaleDpm_VddciLevelCount, HirvaleDpm_VddciLevels,
                              ZylHirvale_MaxVddciLevels) != WM_Result_OK) {
        return Failed(WM_Result_Failed, "can not populate VDDCI voltage table to SMC");
    }
    if (PopulateVoltageLevels(hwMgr, &data->dpm.mvddVoltageTable, data->mvddControl,
                              HirvaleDpm_MvddLevelCount, HirvaleDpm_MvddLevels,
                              ZylHirvale_MaxMvddLevels) != WM_Result_OK) {
        return Failed(WM_Result_Failed, "can not populate MVDD voltage table to SMC");
    }
    return WM_Result_OK;
}

/* Set-up. */

ZYLJOSTRA_TASK(TF_ZylHirvale_StoreClockRegisters)
{
    /* These lie in the SMC's space and are read as control words, while the memory clock registers
       below are read directly. The order of both lists is the order of the saved words, so a
       register moved within a list would end up under another HirvaleClock index. */
    static const uint32_t kSpll[] = {0xC0500140u, 0xC0500144u, 0xC0500148u,
                                     0xC050014Cu, 0xC0500164u, 0xC0500168u};
    static const uint32_t kMemory[] = {0xAE9, 0xAE8, 0xAF0, 0xAF1, 0xAED,
                                       0xAEE, 0xAEF, 0xAF3, 0xAF4};
    uint32_t* saved = DpmOf(hwMgr)->clockRegisters;
    uint32_t i;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    for (i = 0; i < sizeof(kSpll) / sizeof(kSpll[0]); ++i) {
        saved[HirvaleClock_SpllControl + i] = ZYM_SmcReadControlWord(hwMgr, kSpll[i]);
    }
    for (i = 0; i < sizeof(kMemory) / sizeof(kMemory[0]); ++i) {
        saved[HirvaleClock_DllControl + i] = ZYM_ReadRegister(hwMgr, kMemory[i]);
    }
    return WM_Result_OK;
}

/* Trimming and boot levels. */

static int Within(uint32_t value, uint32_t low, uint32_t high)
{
    return value >= low && value <= high;
}

static void EnableWithin(ZylHirvaleSingleDpmTable* table, uint32_t low, uint32_t high)
{
    uint32_t i;
    /* Every flag is set anew, so a level switched off by an earlier state comes back when the new
       range covers it. */
    for (i = 0; i < table->count && i < ZylHirvale_MaxDpmLevels; ++i) {
        table->dpmLevels[i].enabled = Within(table->dpmLevels[i].value, low, high);
    }
}

static int SamePcieLevel(const ZylHirvaleDpmLevel* a, const ZylHirvaleDpmLevel* b)
{
    return a->value == b->value && a->param1 == b->param1;
}

static void EnablePcieWithin(ZylHirvaleSingleDpmTable* table, const ZylHirvalePerformanceLevel* low,
                             const ZylHirvalePerformanceLevel* high)
{
    const uint32_t count =
        table->count < ZylHirvale_MaxDpmLevels ? table->count : ZylHirvale_MaxDpmLevels;
    uint32_t i;
    uint32_t j;
    for (i = 0; i < count; ++i) {
        ZylHirvaleDpmLevel* level = &table->dpmLevels[i];
        /* Generation and lane count must both lie in range; a level that fits only one of them is
           switched off. */
        level->enabled = Within(level->value, low->pcieGen, high->pcieGen) &&
                         Within(level->param1, low->pcieLane, high->pcieLane);
    }
    /* Of several equal enabled levels only the first stays on. If the battery and performance
       ranges are the same and their steps differ, levels 1, 3 and 5 repeat 0, 2 and 4, and with
       all in range the mask becomes 0x15. */
    for (i = 0; i < count; ++i) {
        for (j = i + 1; table->dpmLevels[i].enabled && j < count; ++j) {
            if (SamePcieLevel(&table->dpmLevels[i], &table->dpmLevels[j])) {
                table->dpmLevels[j].enabled = 0;
            }
        }
    }
}

/* Bit i stands for level i: levels 0 and 2 enabled give 5. The limit must not exceed 32, the width
   of the mask. */
uint32_t ZylHirvale_EnableMask(const ZylHirvaleSingleDpmTable* table, uint32_t limit)
{
    uint32_t mask = 0;
    uint32_t i;
    for (i = 0; i < table->count && i < limit; ++i) {
        mask |= (table->dpmLevels[i].enabled ? 1u : 0u) << i;
    }
    return mask;
}

/* Restricts the default levels to what a power state allows, so the default tables must have been
   set up before. With engine clocks 300 to 800 in the state, levels of 300, 500, 800 and 1000 end
   up on, on, on and off. */
WM_Result ZylHirvale_TrimDPMStates(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* backEnd)
{
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    ZylHirvaleDpmTable* table = &data->dpm.dpmTable;
    const ZylHirvalePowerState* state = cast_const_ZylHirvalePowerState(backEnd);
    const ZylHirvalePerformanceLevel* low = &state->performanceLevels[0];
    const ZylHirvalePerformanceLevel* high;
    if (state->performanceLevelCount == 0) {
        WM_REPORT("(0 != pState->performanceLevelCount)",
                  "power state did not have any performance level");
        return WM_Result_Failed;
    }
    /* A state with a single level serves as its own upper bound, which leaves only exact matches
       enabled. With more than two levels the second one is still the upper bound. */
    high = &state->performanceLevels[state->performanceLevelCount == 1 ? 0 : 1];
    EnableWithin(&table->SclkTable, low->engineClock, high->engineClock);
    EnableWithin(&table->MclkTable, low->memoryClock, high->memoryClock);
    EnablePcieWithin(&table->PcieSpeedTable, low, high);
    /* Built after the trimming, from the flags just set; the engine and memory clock masks are not
       stored here. */
    data->pcieDpmEnableMask =
        ZylHirvale_EnableMask(&table->PcieSpeedTable, ZylHirvale_MaxDpmLevels);
    return WM_Result_OK;
}

/* The index of the first entry whose clock is at least the given one; count when none. */
static uint32_t FirstClockAtLeast(const ZYM_ClockVoltageDependencyTable* dependency, uint32_t clock)
{
    uint32_t i;
    /* Takes the first match in table order, which is the nearest clock above only if the entries
       ascend. With 300, 500 and 800, a clock of 600 gives index 2. */
    for (i = 0; i < dependency->count; ++i) {
        if (ZYM_DependencyEntries(dependency)[i].clock >= clock) {
            return i;
        }
    }
    return dependency->count;
}

/* Derives the boot levels from the first performance level of the given state. It runs after
   PopulateBootValues and overwrites that function's choice; a clock above every entry leaves the
   earlier byte in place. */
WM_Result ZylHirvale_PopulateBootLevels(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* backEnd)
{
    const ZylHirvalePowerState* state = cast_const_ZylHirvalePowerState(backEnd);
    const ZYM_DynamicStateInformation* info = InfoOf(hwMgr);
    uint8_t* image = DpmOf(hwMgr)->smcDpmTable;
    const uint32_t sclk =
        FirstClockAtLeast(info->VddcDependencyOnSCLK, state->performanceLevels[0].engineClock);
    const uint32_t mclk =
        FirstClockAtLeast(info->VddcDependencyOnMCLK, state->performanceLevels[0].memoryClock);
    if (sclk < info->VddcDependencyOnSCLK->count) {
        image[HirvaleDpm_GraphicsBootLevel] = (uint8_t)sclk;
    }
    if (mclk < info->VddcDependencyOnMCLK->count) {
        image[HirvaleDpm_MemoryBootLevel] = (uint8_t)mclk;
    }
    return WM_Result_OK;
}

/* SMC table initialisation. */

static uint32_t SystemFlags(ZYM_HwMgr* hwMgr)
{
    return (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 24)) ? 1u : 0u) |
           (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 28)) ? 2u : 0u) |
           (ZylHirvale_PrivateDataOf(hwMgr)->memoryIsGddr5 ? 4u : 0u);
}

static void PopulateFpsLimits(ZYM_HwMgr* hwMgr, uint8_t* image)
{
    /* Without the capability both limits keep whatever the image already holds; nothing is
       cleared. */
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(3, 15))) {
        return;
    }
    ZylHirvale_Put16(image, HirvaleDpm_FpsHighLimit,
                     ZYM_ReadKey(hwMgr, "WM_FPSUpperLimit", kFpsHighDefault));
    ZylHirvale_Put16(image, HirvaleDpm_FpsLowLimit,
                     ZYM_ReadKey(hwMgr, "WM_FPSLowerLimit", kFpsLowDefault));
}

static WM_Result PopulateUlv(ZYM_HwMgr* hwMgr)
{
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    WM_Result result;
    /* With ULV off neither the level in the image nor the parameter is touched, and this counts as
       success. */
    if (!data->ulvEnabled) {
        return WM_Result_OK;
    }
    result = ZylHirvale_PopulateUlvLevel(hwMgr);
    if (result != WM_Result_OK) {
        return Failed(result, "Failed to initialize ULV state!");
    }
    /* Goes straight to the SMC and not into the image, so it takes effect even if a later step
       fails and the image is never copied. It is written only once the ULV level has been filled. */
    ZYM_WriteIndirectRegister(hwMgr, HirvaleSmc_RamAddressRegister, kUlvParameter,
                              data->ulvParameter);
    return WM_Result_OK;
}

/* One step of PopulateLevels: the function to run and the text reported when it fails. */
typedef struct LevelStep {
    WM_Result (*populate)(ZYM_HwMgr* hwMgr);
    const char* failed;
} LevelStep;

/* Gives ZylHirvale_PopulateSMCLinkLevel the signature of a step. It answers OK in every case, so
   the step's failure text is never reported. */
static WM_Result PopulateLinkLevels(ZYM_HwMgr* hwMgr)
{
    ZylHirvale_PopulateSMCLinkLevel(hwMgr);
    return WM_Result_OK;
}

/* Runs the steps in table order and returns the first failing result unchanged; the steps after it
   are not run. */
static WM_Result PopulateLevels(ZYM_HwMgr* hwMgr)
{
    static const LevelStep kSteps[] = {
        {ZylHirvale_PopulateAllGraphicLevels, "Failed to initialize Graphics Level!"},
        {ZylHirvale_PopulateAllMemoryLevels, "Failed to initialize Memory Level!"},
        {PopulateLinkLevels, "Failed to initialize Link Level!"},
        {ZylHirvale_PopulateSMCACPILevel, "Failed to initialize ACPI Level!"},
        {ZylHirvale_PopulateSMCQvnLevel, "Failed to initialize QVN Level!"},
        {ZylHirvale_PopulateSMCSamuLevel, "Failed to initialize SAMU Level!"},
        {ZylHirvale_ProgramMemoryTimingParameters,
         "Failed to Write ARB settings for the initial state."},
        {ZylHirvale_PopulateSMCQvxLevel, "Failed to initialize QVX Level!"},
    };
    size_t i;
    for (i = 0; i < sizeof(kSteps) / sizeof(kSteps[0]); ++i) {
        const WM_Result result = kSteps[i].populate(hwMgr);
        if (result != WM_Result_OK) {
            return Failed(result, kSteps[i].failed);
        }
    }
    return WM_Result_OK;
}

/* The last index of the table whose value equals the clock; the table's count when none. */
static uint32_t LastIndexOf(const ZylHirvaleSingleDpmTable* table, uint32_t clock)
{
    uint32_t found = table->count;
    uint32_t i;
    for (i = 0; i < table->count && i < ZylHirvale_MaxDpmLevels; ++i) {
        if (table->dpmLevels[i].value == clock) {
            found = i;
        }
    }
    return found;
}

/* Fills the boot levels and voltages from the boot clocks and voltages kept in the private data. A
   boot clock missing from the default levels only causes a warning and leaves the level byte
   unchanged. */
static void PopulateBootValues(ZYM_HwMgr* hwMgr)
{
    ZylHirvaleDpmData* dpm = DpmOf(hwMgr);
    uint8_t* image = dpm->smcDpmTable;
    const uint32_t sclk = LastIndexOf(&dpm->dpmTable.SclkTable, dpm->bootEngineClock);
    const uint32_t mclk = LastIndexOf(&dpm->dpmTable.MclkTable, dpm->bootMemoryClock);
    uint32_t i;
    for (i = 0; i < 4; ++i) {
        image[HirvaleDpm_MultimediaBootLevels + i] = 0;
    }
    if (sclk == dpm->dpmTable.SclkTable.count) {
        WM_WARN("FALSE", "VBIOS did not find boot engine clock value in dependency table.");
    } else {
        image[HirvaleDpm_GraphicsBootLevel] = (uint8_t)sclk;
    }
    if (mclk == dpm->dpmTable.MclkTable.count) {
        WM_WARN("FALSE", "VBIOS did not find boot memory clock value in dependency table.");
    } else {
        image[HirvaleDpm_MemoryBootLevel] = (uint8_t)mclk;
    }
    /* Voltages go in with the same factor of four as the voltage records: 900 becomes 3600, stored
       as 0x0E, 0x10. */
    ZylHirvale_Put16(image, HirvaleDpm_BootVoltages, dpm->bootVddc * 4);
    ZylHirvale_Put16(image, HirvaleDpm_BootVoltages + 2, dpm->bootVddci * 4);
    ZylHirvale_Put16(image, HirvaleDpm_BootVoltages + 4, dpm->bootMvdd * 4);
}

/* The temperature in 8.8 fixed point degrees of a millidegree limit. */
static uint32_t FixedPointDegrees(uint32_t millidegrees)
{
    /* The cast makes the division signed, so limits below zero work too: 90000 gives 23040, which
       is 0x5A00, and -10000 gives -2560, stored in 16 bits as 0xF600. The multiplication comes
       first to keep the fraction, which bounds the input to about 8.3 million. */
    return (uint32_t)((int32_t)millidegrees * 256 / 1000);
}

/* Fills the fields that depend on no level table, only on fixed numbers, the private data and the
   capabilities. It cannot fail, so it stands last before the copy. */
static void PopulateConstants(ZYM_HwMgr* hwMgr)
{
    const ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    uint8_t* image = DpmOf(hwMgr)->smcDpmTable;
    memset(image + HirvaleDpm_MultimediaIntervals, 1, 4);
    memset(image + HirvaleDpm_GraphicsSwitches, 1, 5);
    memset(image + HirvaleDpm_MemorySwitches, 1, 3);
    ZylHirvale_Put16(image, HirvaleDpm_TemperatureLimitHigh,
                     FixedPointDegrees(data->thermalHighLimit));
    ZylHirvale_Put16(image, HirvaleDpm_TemperatureLimitLow,
                     FixedPointDegrees(data->thermalLowLimit));
    /* Written as it is, without the factor of four that the voltages elsewhere in the image get. */
    ZylHirvale_Put16(image, HirvaleDpm_VddcVddciDelta, kVddcVddciDelta);
    ZylHirvale_Put16(image, HirvaleDpm_VddcVddciDelta + 2, 0);
    ZylHirvale_Put16(image, HirvaleDpm_VddcVddciDelta + 4, 0);
    image[HirvaleDpm_PcieBootLevel] = 0;
    image[HirvaleDpm_PcieGenInterval] = 1;
    image[HirvaleDpm_Svi2Enable] = data->vddcControl == kVoltageControlSvi2 ? 1 : 0;
    image[HirvaleDpm_RegulatorHotPin] = data->vrHotGpioPin;
    image[HirvaleDpm_AcDcPin] = data->acDcGpioPin;
    image[HirvaleDpm_ThermalGpio] = kThermalGpio;
    ZylHirvale_Put32(image, HirvaleDpm_SclkStep, kSclkStep);
    ZylHirvale_Put32(image, HirvaleDpm_SystemFlags, SystemFlags(hwMgr));
    /* Clears the 16 bytes that follow the 32-bit flags word. */
    memset(image + HirvaleDpm_SystemFlags + 4, 0, 16);
}

/* Fills the whole image and copies it to the SMC. Any step that returns early leaves SMC RAM
   without the new image, though the image in host memory is then partly changed. The result of
   earlier tasks is ignored, so this one runs even after a failure. */
ZYLJOSTRA_TASK(TF_ZylHirvale_InitSMCTable)
{
    /* The input has to be a power state; its back-end part supplies the clocks for the boot
       levels. */
    const ZYM_BackEndState* boot = ZYM_BackEndPartOf((ZYM_PowerState*)input);
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    WM_Result result;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* Has to come first: the boot lookup searches these levels, and the check of the mandatory
       tables inside protects the later steps that read them. */
    result = ZylHirvale_SetupDefaultDPMTables(hwMgr);
    if (result != WM_Result_OK) {
        return Failed(result, "Failed to setup default DPM tables!");
    }
    if (data->vddcControl != 0) {
        (void)ZylHirvale_PopulateSMCVoltageTables(hwMgr);
    }
    PopulateFpsLimits(hwMgr, data->dpm.smcDpmTable);
    result = PopulateUlv(hwMgr);
    if (result == WM_Result_OK) {
        result = PopulateLevels(hwMgr);
    }
    if (result != WM_Result_OK) {
        return result;
    }
    /* Must precede ZylHirvale_PopulateBootLevels, whose matches are meant to replace the levels
       written here; the other way round the state's levels would be lost. */
    PopulateBootValues(hwMgr);
    result = ZylHirvale_PopulateBootLevels(hwMgr, boot);
    if (result != WM_Result_OK) {
        return Failed(result, "Failed to initialize Boot State!");
    }
    result = ZylHirvale_PopulateBapmParametersInDpmTable(hwMgr);
    if (result != WM_Result_OK) {
        return Failed(result, "Failed to populate BAPM Parameters!");
    }
    PopulateConstants(hwMgr);
    /* The same offset is added to the SMC address and to the image, so each byte lands at its own
       place in the SMC's table, and the bytes before that offset are not sent. dpmTableStart and
       sramEnd must be set by then. Changes made to the image afterwards need another copy to reach
       the SMC. */
    return Hirvale_CopyBytesToSmc(hwMgr, data->dpmTableStart + ZylHirvale_SmcDpmUploadStart,
                                  data->dpm.smcDpmTable + ZylHirvale_SmcDpmUploadStart,
                                  ZylHirvale_SmcDpmUploadSize, data->sramEnd);
}
