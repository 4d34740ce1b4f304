/*
 * Picks a chip's power and thermal constants by device id, combines them with voltage tables and
 * configuration keys into data for the SMC, and switches the SMC's power features on and off.
 * Initialization has to run first: it copies the device record into the private data, where the
 * DPM table code and the fuse steps read it, and it settles the caps that the tasks test. The fuse
 * task fills one byte image through a list of steps and uploads it once the last step has
 * succeeded. The enable tasks for power containment and CAC record what the SMC accepted, and
 * their disable tasks consult that record to decide which messages to send.
 */
#include "pravik/powerstate/hirvale/hirvale_loadtrim.h"

#include <stddef.h>

#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmdidt.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "pravik/powerstate/hirvale/hirvale_smctable.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

static const char kModule[] = "hirvale_loadtrim";

enum {
    kEnableBapm = 0x87,
    kDisableBapm = 0x88,
    kEnableTdcLimit = 0x169,
    kDisableTdcLimit = 0x16A,
    kEnableCac = 0x53,
    kDisableCac = 0x54,
    /* Bits of bapmTdcEnabled, set when the SMC accepts the matching enable message; a value of 3
       means both features are on. */
    kBapmOn = 1u << 0,
    kTdcLimitOn = 1u << 1,
    /* Width in bytes of one VID group in the fuse image. A ninth level would land in the bytes of
       the next group. */
    kVidLevels = 8,
    /* This id needs a row in kDevices, because the lookup hands out that row for ids it does not
       know. */
    kFallbackDevice = 0x6650
};

#define kFuseWord8 0x2006Cu

/* Fuse-table bytes. */
enum {
    /* Byte offsets into the 76-byte image. The high and low VID groups are adjacent (0 to 7 and 8
       to 15), which lets the min/max step scan them as one run of 16 bytes. */
    kFuseVidHigh = 0,
    kFuseVidLow = 8,
    kFuseVddcVid = 16,
    kFuseLoadLine = 24,
    kFuseTdc = 28,
    kFuseWord8Bytes = 32,
    kFuseTemperatureScaler = 36,
    kFuseGnbLpml = 52,
    kFuseLpmlMaxVid = 68,
    kFuseLpmlMinVid = 69,
    kFuseBaseLeakage = 72
};

/* Expands to two initializers, 15 thermal resistances and then 15 thermal capacitances. It must
   stay at the end of a row, matching the last two fields of the defaults struct. Values such as
   587 need the 16-bit element type. */
#define SET_A                                                                     \
    {123, 172, 135, 201, 82, 587, 126, 136, 200, 71, 587, 127, 131, 200, 76},     \
    {                                                                             \
        380, 445, 520, 608, 711, 381, 447, 523, 613, 719, 381, 446, 522, 611, 715 \
    }
#define SET_B                                                                     \
    {126, 174, 135, 241, 91, 594, 145, 162, 289, 105, 583, 125, 132, 242, 91},    \
    {                                                                             \
        379, 450, 535, 636, 755, 367, 440, 528, 634, 761, 371, 443, 530, 634, 758 \
    }
#define SET_C                                                                     \
    {112, 174, 142, 221, 589, 590, 138, 167, 264, 87, 568, 110, 140, 222, 71},    \
    {                                                                             \
        374, 443, 525, 622, 738, 366, 437, 522, 623, 744, 362, 434, 520, 623, 747 \
    }

typedef struct DeviceDefaults {
    uint32_t deviceId;
    ZylHirvaleLoadtrimDefaults defaults;
} DeviceDefaults;

/* Rows are positional and follow the field order of the defaults struct. For 0x6649, for example,
   45 is the ambient temperature base, 0 the BAPM value and 327680 the temperature gradient. */
static const DeviceDefaults kDevices[] = {
    {0x6640, {1, 15, 253, 25, 5, 55, 0, 262144, SET_A}},
    {0x6641, {1, 15, 253, 25, 5, 55, 0, 262144, SET_A}},
    {0x6649, {1, 15, 253, 25, 5, 45, 0, 327680, SET_B}},
    {0x6650, {1, 15, 253, 25, 5, 45, 0, 819200, SET_A}},
    {0x6651, {1, 15, 253, 25, 5, 45, 0, 622592, SET_C}},
};

static ZylHirvaleLoadtrimData* LoadtrimOf(ZYM_HwMgr* hwMgr)
{
    return &ZylHirvale_PrivateDataOf(hwMgr)->loadtrim;
}

/* Finds the record in a single pass, remembering the fallback row on the way. An unknown id such
   as 0x1234 matches no row, so the loop reaches the end and has passed 0x6650 by then. The result
   points into static storage and is not to be freed. */
const ZylHirvaleLoadtrimDefaults* ZylHirvale_LoadtrimDefaultsOf(uint32_t deviceId, int* unknown)
{
    const ZylHirvaleLoadtrimDefaults* fallback = NULL;
    size_t i;
    for (i = 0; i < WM_COUNT(kDevices); ++i) {
        if (kDevices[i].deviceId == deviceId) {
            *unknown = 0;
            return &kDevices[i].defaults;
        }
        if (kDevices[i].deviceId == kFallbackDevice) {
            fallback = &kDevices[i].defaults;
        }
    }
    *unknown = 1;
    /* Non-null only as long as kDevices keeps its 0x6650 row; the initializer dereferences this
       pointer without a test. */
    return fallback;
}

/* Serves the "disable" style of key: a value of 0 sets the cap, and any other value leaves it as
   it was. */
static void SetCapWhenKeyClear(ZYM_HwMgr* hwMgr, const char* key, uint32_t cap)
{
    if (ZYM_ReadKey(hwMgr, key, 0) == 0) {
        ZYM_SetCap(hwMgr, cap);
    }
}

/* The device record and the DTE offset are stored in either case, while the watermark threshold
   and the BAPM and TDC switches are written only when power containment is not disabled by its
   key. */
void ZylHirvale_InitializeLoadtrimDefaults(ZYM_HwMgr* hwMgr)
{
    static const uint32_t kCaps[] = {ZYM_CAP(2, 12), ZYM_CAP(2, 14), ZYM_CAP(2, 13),
                                     ZYM_CAP(3, 11), ZYM_CAP(3, 12), ZYM_CAP(3, 13)};
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    int unknown = 0;
    size_t i;
    /* Copied by value, so later code works on the private copy and the static table stays
       untouched. */
    data->loadtrim.deviceDefaults = *ZylHirvale_LoadtrimDefaultsOf(hwMgr->chipId, &unknown);
    if (unknown) {
        WM_WARN("FALSE", "Unknown H.V. Device ID.");
    }
    /* Clearing comes before the keys are read, so the early return below leaves these six caps off
       and a second initialization does not inherit old settings. */
    for (i = 0; i < WM_COUNT(kCaps); ++i) {
        ZYM_ClearCap(hwMgr, kCaps[i]);
    }
    data->loadtrim.dteTjOffset = ZYM_ReadKey(hwMgr, "WM_DPMTable_DTETjOffset", 0);
    if (ZYM_ReadKey(hwMgr, "WM_DisablePowerContainment", 0) != 0) {
        return;
    }
    /* This cap gates the fuse upload and both power containment tasks; without it they return OK
       and do nothing. */
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 12));
    SetCapWhenKeyClear(hwMgr, "WM_DisableCAC", ZYM_CAP(2, 14));
    WM_ReadDidtRampingCapabilities(hwMgr);
    data->fastWatermarkThreshold = ZYM_ReadKey(hwMgr, "WM_FastWaterMarkTreshold", 100);
    /* Reduced to 0 or 1, so a key value of 5 counts as 1. Both switches are asked for with 1 as
       the default. */
    data->loadtrim.enableBAPM = ZYM_ReadKey(hwMgr, "WM_EnableBAPM", 1) != 0;
    data->loadtrim.enableTDCLimit = ZYM_ReadKey(hwMgr, "WM_EnableTDCLimit", 1) != 0;
}

/* Writes into the driver's image of the DPM table and sends nothing itself, so the image has to be
   uploaded afterwards for the SMC to see the values. */
WM_Result ZylHirvale_PopulateBapmParametersInDpmTable(ZYM_HwMgr* hwMgr)
{
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    const ZylHirvaleLoadtrimDefaults* defaults = &data->loadtrim.deviceDefaults;
    uint8_t* image = data->dpm.smcDpmTable;
    uint32_t i;
    ZylHirvale_Put32(image, HirvaleDpm_Loadtrim, defaults->bapmValue);
    ZylHirvale_Put16(image, HirvaleDpm_Loadtrim + 4, 0);
    ZylHirvale_Put16(image, HirvaleDpm_Loadtrim + 6, 0);
    image[HirvaleDpm_Dte] = defaults->dteAmbientTempBase;
    image[HirvaleDpm_Dte + 1] = (uint8_t)data->loadtrim.dteTjOffset;
    /* The limit is stored in thousandths of the unit the SMC byte takes: 95000 becomes 95. The
       quotient must stay below 256 to fit. */
    image[HirvaleDpm_Dte + 2] = (uint8_t)(data->thermalHighLimit / 1000);
    image[HirvaleDpm_Dte + 3] = 8;
    ZylHirvale_Put32(image, HirvaleDpm_TemperatureGradient, defaults->bapmTemperatureGradient);
    /* Both arrays are packed as 16-bit values, so entry 14 starts 28 bytes into its array and each
       array takes 30 bytes. */
    for (i = 0; i < ZylHirvale_BapmValues; ++i) {
        ZylHirvale_Put16(image, HirvaleDpm_BapmResistance + 2 * i, defaults->thermalResistance[i]);
        ZylHirvale_Put16(image, HirvaleDpm_BapmCapacitance + 2 * i,
                         defaults->thermalCapacitance[i]);
    }
    return WM_Result_OK;
}

/* PM fuse table. */

static uint8_t Vid(uint32_t millivolts)
{
    /* One VID step is 6.25 mV counted down from 1550 mV, and 4/25 does the division in integers:
       1200 mV gives 350 * 4 / 25 = 56. A higher voltage gives a smaller VID. Inputs from 0 to 1550
       mV give 248 down to 0 and fit the byte. */
    return (uint8_t)((1550 - (int32_t)millivolts) * 4 / 25);
}

/* The SCLK table supplies just the number of levels; the voltages come from the CAC leakage table
   at the same indexes. That is why the leakage table must be at least as long. */
static int PopulateBapmVddCVidSidd(ZYM_HwMgr* hwMgr, uint8_t* fuses)
{
    const ZYM_ClockVoltageDependencyTable* sclk =
        hwMgr->dynamicStateInformation.VddcDependencyOnSCLK;
    const ZYM_CACLeakageTable* cac = hwMgr->dynamicStateInformation.CACLeakageTable;
    uint32_t i;
    if (sclk == NULL) {
        WM_REPORT("NULL != pHwMgr->dynamicStateInformation.VddcDependencyOnSCLK",
                  "The SCLK/VDDC Dependency table does not exist!");
        return 0;
    }
    if (sclk->count > kVidLevels) {
        WM_REPORT("pHwMgr->dynamicStateInformation.VddcDependencyOnSCLK->count <= 8",
                  "There should never be more than 8 entries for BapmVddcVid!!!");
        return 0;
    }
    if (cac == NULL || cac->count < sclk->count) {
        WM_REPORT(
            "(NULL != pCACLeakageTable) && (pCACLeakageTable->count >= count)",
            "The CAC Leakage table is missing or shorter than the SCLK/VDDC Dependency table!");
        return 0;
    }
    for (i = 0; i < sclk->count; ++i) {
        fuses[kFuseVidHigh + i] = Vid(ZYM_CACLeakageEntries(cac)[i].vddc);
        /* The low 16 bits of the leakage field are converted as a millivolt value, giving the low
           VID of the level. */
        fuses[kFuseVidLow + i] = Vid(ZYM_CACLeakageEntries(cac)[i].leakage & 0xFFFFu);
    }
    return 1;
}

/* Fills bytes 16 onwards from the VDDC voltage table. An empty table writes nothing and still
   counts as success. */
static int PopulateVddCVid(ZYM_HwMgr* hwMgr, uint8_t* fuses)
{
    const WM_VantaCtrl_VoltageTable* table = &ZylHirvale_PrivateDataOf(hwMgr)->dpm.vddcVoltageTable;
    uint32_t i;
    if (table->count > kVidLevels) {
        WM_REPORT("pData->vddcVoltageTable.count <= 8",
                  "There should never be more than 8 entries for VddcVid!!!");
        return 0;
    }
    for (i = 0; i < table->count; ++i) {
        fuses[kFuseVddcVid + i] = Vid(table->entries[i].voltage);
    }
    return 1;
}

static int PopulateSviLoadLine(ZYM_HwMgr* hwMgr, uint8_t* fuses)
{
    const ZylHirvaleLoadtrimDefaults* defaults = &LoadtrimOf(hwMgr)->deviceDefaults;
    fuses[kFuseLoadLine] = defaults->sviLoadLineEnable;
    fuses[kFuseLoadLine + 1] = defaults->sviLoadLineVddc;
    fuses[kFuseLoadLine + 2] = 3;
    fuses[kFuseLoadLine + 3] = 0;
    return 1;
}

/* The table's Loadtrim record; a table without one is reported (null). */
static const uint16_t* TableLoadtrim(ZYM_HwMgr* hwMgr)
{
    const uint16_t* values = hwMgr->dynamicStateInformation.loadtrimDefaults;
    if (values == NULL) {
        WM_REPORT("NULL != pHwMgr->dynamicStateInformation.loadtrimDefaults",
                  "The power-state table has no Loadtrim record!");
    }
    return values;
}

/* Combines a limit from the power-state table's record with two constants of the device. The limit
   is cut to its low byte, so record values above 255 would wrap. */
static int PopulateTdcLimit(ZYM_HwMgr* hwMgr, uint8_t* fuses)
{
    const ZylHirvaleLoadtrimDefaults* defaults = &LoadtrimOf(hwMgr)->deviceDefaults;
    const uint16_t* loadtrim = TableLoadtrim(hwMgr);
    if (loadtrim == NULL) {
        return 0;
    }
    fuses[kFuseTdc] = (uint8_t)loadtrim[2];
    fuses[kFuseTdc + 1] = 0;
    fuses[kFuseTdc + 2] = defaults->tdcVddcThrottleReleaseLimitPercent;
    fuses[kFuseTdc + 3] = defaults->tdcMawt;
    return 1;
}

/* Starts from the word the SMC already holds and replaces its first byte with the device's
   waterfall control, so the other three bytes go back unchanged. */
static int PopulateDW8(ZYM_HwMgr* hwMgr, uint8_t* fuses)
{
    uint32_t word = 0;
    if (Hirvale_ReadSmcSramDword(hwMgr, kFuseWord8, &word,
                                 ZylHirvale_PrivateDataOf(hwMgr)->sramEnd) != WM_Result_OK) {
        WM_REPORT("FALSE", "Attempt to read PmFuses.DW6 (SviLoadLineEn) from SMC Failed!");
        return 0;
    }
    ZylHirvale_Put32(fuses, kFuseWord8Bytes, word);
    /* Has to follow the 32-bit store, which would otherwise overwrite this byte. */
    fuses[kFuseWord8Bytes] = LoadtrimOf(hwMgr)->deviceDefaults.tdcWaterfallControl;
    return 1;
}

static int ClearTemperatureScaler(ZYM_HwMgr* hwMgr, uint8_t* fuses)
{
    KIVO_ZeroMemory(hwMgr->pKIVO, fuses + kFuseTemperatureScaler, 16);
    return 1;
}

static int ClearGnbLpml(ZYM_HwMgr* hwMgr, uint8_t* fuses)
{
    KIVO_ZeroMemory(hwMgr->pKIVO, fuses + kFuseGnbLpml, 16);
    return 1;
}

/* Relies on the first step having filled the VID bytes. Zero bytes are skipped, since levels
   beyond the table's count may have been left at zero: 56, 64, 0, 0 gives max 64 and min 56.
   Because a smaller VID is a higher voltage, max belongs to the lowest voltage. */
static int MinMaxVidFromBapmVddC(ZYM_HwMgr* hwMgr, uint8_t* fuses)
{
    uint8_t max = fuses[kFuseVidHigh];
    uint8_t min = fuses[kFuseVidHigh];
    uint32_t i;
    (void)hwMgr;
    for (i = 0; i < 2 * kVidLevels; ++i) {
        const uint8_t vid = fuses[kFuseVidHigh + i];
        if (vid != 0) {
            max = vid > max ? vid : max;
            min = vid < min ? vid : min;
        }
    }
    /* Both start from the first byte, and no byte is less than zero, so a zero there keeps min at
       zero and ends the step here. */
    if (min == 0 || max == 0) {
        WM_REPORT("(0 != min) && (0 != max)", "BapmVddcVidSidd table does not exist!");
        return 0;
    }
    fuses[kFuseLpmlMaxVid] = max;
    fuses[kFuseLpmlMinVid] = min;
    return 1;
}

static int PopulateBaseLeakage(ZYM_HwMgr* hwMgr, uint8_t* fuses)
{
    const uint16_t* loadtrim = TableLoadtrim(hwMgr);
    if (loadtrim == NULL) {
        return 0;
    }
    /* Both leakage values are divided by 100 and stored in one byte with a zero byte after it:
       12345 is stored as 123. */
    fuses[kFuseBaseLeakage] = (uint8_t)(loadtrim[6] / 100);
    fuses[kFuseBaseLeakage + 1] = 0;
    fuses[kFuseBaseLeakage + 2] = (uint8_t)((loadtrim[5] / 100) & 0xFFu);
    fuses[kFuseBaseLeakage + 3] = 0;
    return 1;
}

/* One stage of the fuse image. The function returns 1 on success and 0 on failure, and the text is
   reported by the task that runs the list. */
typedef struct FuseStep {
    int (*populate)(ZYM_HwMgr* hwMgr, uint8_t* fuses);
    const char* failed;
} FuseStep;

/* Order matters for the min/max step, which reads what the first step wrote. The other steps fill
   separate byte ranges. */
static const FuseStep kFuseSteps[] = {
    {PopulateBapmVddCVidSidd, "Attempt to populate BapmVddCVidSidd Failed!"},
    {PopulateVddCVid, "Attempt to populate VddCVid Failed!"},
    {PopulateSviLoadLine, "Attempt to populate SviLoadLine Failed!"},
    {PopulateTdcLimit, "Attempt to populate TDCLimit Failed!"},
    {PopulateDW8, "Attempt to populate TdcWaterfallCtl, LPMLTemperature Min and Max Failed!"},
    {ClearTemperatureScaler, "Attempt to populate LPMLTemperatureScaler Failed!"},
    {ClearGnbLpml, "Attempt to populate GnbLPML Failed!"},
    {MinMaxVidFromBapmVddC, "Attempt to populate GnbLPML Min and Max Vid Failed!"},
    {PopulateBaseLeakage, "Attempt to populate BapmVddCBaseLeakage Hi and Lo Sidd Failed!"},
};

/* Builds the image in the private data and copies it to the address that the SMC firmware header
   names. The header is read first, so a failed read ends the task before the image is touched. */
ZYLJOSTRA_TASK(TF_ZylHirvale_PopulatePmFuses)
{
    const ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    uint8_t* fuses = LoadtrimOf(hwMgr)->pmFuseTable;
    uint32_t address = 0;
    size_t i;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 12))) {
        return WM_Result_OK;
    }
    if (Hirvale_ReadSmcSramDword(hwMgr, HirvaleSmc_HeaderPmFuseTable, &address, data->sramEnd) !=
        WM_Result_OK) {
        WM_REPORT("FALSE", "Attempt to get PmFuseTableOffset Failed!");
        return WM_Result_Failed;
    }
    for (i = 0; i < WM_COUNT(kFuseSteps); ++i) {
        if (!kFuseSteps[i].populate(hwMgr, fuses)) {
            /* Leaving here skips the upload, so the SMC never receives a partly filled image. */
            WM_REPORT("FALSE", kFuseSteps[i].failed);
            return WM_Result_Failed;
        }
    }
    if (Hirvale_CopyBytesToSmc(hwMgr, address, fuses, ZylHirvale_PmFuseTableSize, data->sramEnd) !=
        WM_Result_OK) {
        WM_REPORT("FALSE", "Attempt to download PmFuseTable Failed!");
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

/* SMC switches. */

static int Accepted(ZYM_HwMgr* hwMgr, uint32_t message)
{
    return Hirvale_SendMsgToSmc(hwMgr, message) == SmuMailbox_Ok;
}

/* The two features are independent. If BAPM is refused and TDC limiting accepted, bapmTdcEnabled
   ends up as 2 and the task still returns failure, so a later disable sends just the TDC message. */
ZYLJOSTRA_TASK(TF_ZylHirvale_EnablePowerContainment)
{
    ZylHirvaleLoadtrimData* loadtrim = LoadtrimOf(hwMgr);
    WM_Result result = WM_Result_OK;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Reset ahead of the cap test, so that no bit from an earlier run survives when the feature is
       off. */
    loadtrim->bapmTdcEnabled = 0;
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 12))) {
        return WM_Result_OK;
    }
    if (loadtrim->enableBAPM) {
        if (Accepted(hwMgr, kEnableBapm)) {
            loadtrim->bapmTdcEnabled |= kBapmOn;
        } else {
            WM_REPORT("(WM_Result_OK == result)", "Failed to enable BAPM in SMC.");
            result = WM_Result_Failed;
        }
    }
    if (loadtrim->enableTDCLimit) {
        if (!Accepted(hwMgr, kEnableTdcLimit)) {
            WM_REPORT("(WM_Result_OK == result)", "Failed to enable TDCLimit in SMC.");
            return WM_Result_Failed;
        }
        loadtrim->bapmTdcEnabled |= kTdcLimitOn;
    }
    return result;
}

/* Used on the way down, where a refused message is warned about and the shutdown carries on. */
static void SendOrWarn(ZYM_HwMgr* hwMgr, uint32_t message, const char* refused)
{
    if (!Accepted(hwMgr, message)) {
        WM_WARN("(WM_Result_OK == result)", refused);
    }
}

/* Undoes the enable task in reverse order, TDC limiting before BAPM, and sends messages only for
   bits that are set. */
ZYLJOSTRA_TASK(TF_ZylHirvale_DisablePowerContainment)
{
    ZylHirvaleLoadtrimData* loadtrim = LoadtrimOf(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 12)) || loadtrim->bapmTdcEnabled == 0) {
        return WM_Result_OK;
    }
    if (loadtrim->bapmTdcEnabled & kTdcLimitOn) {
        SendOrWarn(hwMgr, kDisableTdcLimit, "Failed to disable TDCLimit in SMC.");
    }
    if (loadtrim->bapmTdcEnabled & kBapmOn) {
        SendOrWarn(hwMgr, kDisableBapm, "Failed to disable BAPM in SMC.");
    }
    /* Cleared even after a refusal, so a second call sends nothing. */
    loadtrim->bapmTdcEnabled = 0;
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylHirvale_EnableSmcCac)
{
    ZylHirvaleLoadtrimData* loadtrim = LoadtrimOf(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 14))) {
        return WM_Result_OK;
    }
    /* The acceptance is stored before it is tested, so a refused enable leaves 0 and the disable
       task sends no message. */
    loadtrim->cacEnabled = Accepted(hwMgr, kEnableCac);
    if (!loadtrim->cacEnabled) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to enable CAC in SMC.");
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylHirvale_DisableSmcCac)
{
    ZylHirvaleLoadtrimData* loadtrim = LoadtrimOf(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 14)) && loadtrim->cacEnabled) {
        SendOrWarn(hwMgr, kDisableCac, "Failed to send message WMSMC_MSG_DisableCAC");
    }
    /* Cleared outside the condition, so the flag ends at 0 whether or not a message was sent. */
    loadtrim->cacEnabled = 0;
    return WM_Result_OK;
}

/* DiDt. */

static const WM_DidtPorts kDidtPorts = {HirvaleSmc_RamAddressRegister, 0x3280, 0x3281, kModule};

ZYLJOSTRA_TASK(TF_ZylHirvale_EnableDiDt)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return WM_EnableDidt(hwMgr, &kDidtPorts);
}

ZYLJOSTRA_TASK(TF_ZylHirvale_DisableDiDt)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return WM_DisableDidt(hwMgr, &kDidtPorts);
}
