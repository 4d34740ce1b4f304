/*
 * Starts up the Gorvale back end and defines the ordered task lists that run it. Initialization
 * allocates and zeroes a private record, fills it from keys and board queries, builds the runtime
 * tables from the lists, installs the function slots and then reads the PCIe and other late
 * settings. The tasks later take their values from that record and turn them into register writes
 * or SMC messages. Order matters throughout: later keys default to earlier ones, SMC tables are
 * filled before the SMC starts, and state data is uploaded between a halt and a resume.
 */
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"

#include <stddef.h>

#include "pravik/powerstate/common/backend_lifecycle.h"
#include "pravik/powerstate/common/default_slots.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/sclk_deep_sleep_keys.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmarithmetic.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmmastertables.h"
#include "pravik/powerstate/common/wmpcielanes.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/gorvale/gorvale_adjust.h"
#include "pravik/powerstate/gorvale/gorvale_baco_state.h"
#include "pravik/powerstate/gorvale/gorvale_cac.h"
#include "pravik/powerstate/gorvale/gorvale_events.h"
#include "pravik/powerstate/gorvale/gorvale_mc.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

static const char kModule[] = "gorvale_hwmgr";

enum {
    kAllocationFailed = 9,
    kMemoryKind = 2,
    /* Result of the check that opens the enable and disable lists, when the SMC is already in the
       condition the list would bring about. */
    kStopTable = 19,
    kNoneForced = 0xFFFF,
    kBspSteps = 16,
    /* Registers. */
    kMcIndex = 0xA91,
    /* Data half of an index and data pair: the index goes to 0xA91 first, then 0xA92 gives the
       register it selects. */
    kMcData = 0xA92,
    kMcDeviceWidthIndex = 0x0B,
    kMcFirmwareVersionIndex = 0x9F,
    kMcArbRamConfig = 0x9D8,
    kMemoryType = 0xA80,
    kGeneralPm = 0x1E0,
    kThermalProtectCounter = 0x1E1,
    kSclkPm = 0x1E2,
    kDebugControl = 0x1E7,
    kVotingClients = 0x1EF,
    kFirstTrendCoefficient = 0x1F0,
    kSamplePeriod = 0x1FF,
    kFxIdleThreshold = 0x201,
    kStaticScreen = 0x203,
    kDisplayGap = 0x20A,
    kEnabledLevels = 0x221,
    kSpllSpreadSpectrum = 0x188,
    kSpllFunction = 0x18B,
    kSpllSleep = 0x19C,
    /* Bits of 0x1E0. */
    kGlobalPm = 1u << 0,
    kStaticPm = 1u << 1,
    /* Inverted sense: a set bit turns the protection off, so the enabling task clears it and the
       disabling task sets it. */
    kThermalProtectionOff = 1u << 2,
    kVoltageControl = 1u << 10,
    kSpreadSpectrum = 1u << 23,
    /* The board whose stutter threshold is forced to 0. */
    kStutterBoardDevice = 0x6819,
    /* The voltage-object mode of the VDDC phase-shedding pins. */
    kPhaseLookupMode = 4,
    kPciePortIndex = 0xE,
    kPciePortLinkControl = 0xA4
};

/* The saved clock registers, in the record's order. */
static const uint32_t kSavedClockRegisters[GORVALE_SAVED_CLOCK_REGISTERS] = {
    0x180, 0x181, 0x182, 0x183, 0x188, 0x189, 0xAE9, 0xAE8,
    0xAF0, 0xAF1, 0xAED, 0xAEE, 0xAEF, 0xAF3, 0xAF4};

/* Keys. */

#define FIELD(name) offsetof(ZylGorvalePrivateData, name)

static void ReadTuningKeys(ZYM_HwMgr* hwMgr)
{
    /* Each row holds a key, its default and the offset of the record field that receives the
       value, so a new tunable needs a row here and a field in the record. */
    static const ZYM_KeyDefault kKeys[] = {
        {"WM_CGULVCONTROL", 0x1F007550, FIELD(cgUlvControl)},
        {"WM_CGULVPARAMETER", 0x00040035, FIELD(cgUlvParameter)},
        {"WM_ActivitySamplingInterval", 1000, FIELD(activitySamplingInterval)},
        {"WM_HighSamplingInterval", 400000, FIELD(highSamplingInterval)},
        {"WM_GORVALEActivityHysteresis", 5, FIELD(activityHysteresis)},
        {"WM_GORVALETrendDetection", 0, FIELD(trendDetection)},
        {"WM_GORVALEVotingRightsClients", 0x00C00033, FIELD(votingRightsClients)},
        {"WM_GORVALEfxIdleThreshold", 512, FIELD(fxIdleThreshold)},
        {"WM_GORVALEThermalProtectCounter", 512, FIELD(thermalProtectCounter)},
        {"WM_GORVALEStaticScreenThresholdUnit", 0, FIELD(staticScreenThresholdUnit)},
        {"WM_GORVALEStaticScreenThreshold", 200, FIELD(staticScreenThreshold)},
    };
    ZYM_ReadKeyTable(hwMgr, ZylGorvale_PrivateDataOf(hwMgr), kKeys, WM_COUNT(kKeys));
}

#undef FIELD

/* The 16-bit-wide 1 GB GDDR5 board of device 0x6819 (bank, column and row bits from 0x9D8). */
static int IsStutterBoard(ZYM_HwMgr* hwMgr)
{
    uint32_t width;
    uint32_t config;
    uint32_t type;
    uint32_t bits;
    /* The index must be written before 0xA92 is read, or the width would come from whichever
       register was selected last. */
    ZYM_WriteRegister(hwMgr, kMcIndex, kMcDeviceWidthIndex);
    width = (ZYM_ReadRegister(hwMgr, kMcData) & 2u) != 0 ? 16 : 32;
    config = ZYM_ReadRegister(hwMgr, kMcArbRamConfig);
    type = ZYM_ReadRegister(hwMgr, kMemoryType);
    /* Three fields add to a base of 18, so the sum lies between 18 and 31 and the shift below
       stays between 0 and 13. A width of 16 matches 1024 at 24 bits (16 << 6), a width of 32 at 23
       bits (32 << 5). */
    bits = (config & 3u) + ((config >> 6) & 3u) + 8 + ((config >> 3) & 7u) + 10;
    return hwMgr->chipId == kStutterBoardDevice && (type >> 28) == 5 && ((type >> 8) & 0xFu) == 3 &&
           ((type >> 12) & 0xFu) == 1 && bits >= 18 && (width << (bits - 18)) == 1024;
}

/* Works on the zeroed record that StartUp has just attached, and settles the capabilities that the
   conditions of the task lists test later. Some keys use an earlier key's value as their default,
   so the order of the reads matters. */
WM_Result ZylGorvale_InitializeDefaults(ZYM_HwMgr* hwMgr)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    ReadTuningKeys(hwMgr);
    ZYM_ReadTrendCoefficients(hwMgr, "WM_GORVALEUpTrendCoef", data->upTrendCoef);
    ZYM_ReadTrendCoefficients(hwMgr, "WM_GORVALEDownTrendCoef", data->downTrendCoef);
    ZYM_ClearCap(hwMgr, ZYM_CAP(1, 17));
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 21));
    ZYM_ReadMemoryTransitionKeys(hwMgr);
    /* Read before the stutter threshold, which falls back to this value. With neither key present
       both are 40000. */
    data->strobeModeThreshold = ZYM_ReadKey(hwMgr, "WM_MCLKStrobeModeThreshold", 40000);
    /* On the stutter board the threshold is 0 whatever the key says, since the key is not read
       there at all. */
    data->stutterModeThreshold =
        IsStutterBoard(hwMgr)
            ? 0
            : ZYM_ReadKey(hwMgr, "WM_MCLKStutterModeThreshold", data->strobeModeThreshold);
    data->edcEnableThreshold = ZYM_ReadKey(hwMgr, "WM_MCLKEDCEnableThreshold", 40000);
    /* Follows the threshold read just above unless it has a key of its own. */
    data->edcWrEnableThreshold =
        ZYM_ReadKey(hwMgr, "WM_MCLKEDCWREnableThreshold", data->edcEnableThreshold);
    if (ZYM_ReadKey(hwMgr, "WM_DisableDCODT", 0) == 0) {
        ZYM_ClearCap(hwMgr, ZYM_CAP(1, 24));
    }
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 1), ZYM_ReadKey(hwMgr, "WM_MCLSDisable", 0) != 0);
    /* These two capabilities come from adapter queries rather than keys, and they decide whether
       the clock and power gating list powers up the QVX and QVN blocks. */
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 25), KIVO_IsQvxPowerGatingSupported(hwMgr->pKIVO));
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 26), KIVO_IsQvnPowerGatingSupported(hwMgr->pKIVO));
    data->stutterSuspended = 0;
    return ZylGorvale_InitializeLoadtrimDefaults(hwMgr);
}

static void ReadStartUpKeys(ZYM_HwMgr* hwMgr)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    data->smcGpioDebug = ZYM_ReadKey(hwMgr, "WM_SMCGPIODebug", 0);
    /* Keys are read as unsigned words, and the cast brings negative margins back: 0xFFFFFF9C
       becomes -100. */
    data->engineClockMarginSigned = (int32_t)ZYM_ReadKey(hwMgr, "WM_EngineClockMarginSigned", 0);
    data->memoryClockMarginSigned = (int32_t)ZYM_ReadKey(hwMgr, "WM_MemoryClockMarginSigned", 0);
    ZYM_ReadSclkDeepSleepKeys(hwMgr);
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 15));
}

/* Decides whether ULV may be used at all. Revision 1 is refused before the disabling key is looked
   at, and the voltage change delay keeps the zero of the cleared record whenever ULV is off. */
static void ReadUlvKeys(ZYM_HwMgr* hwMgr)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    data->onePcieLaneInUlv = ZYM_ReadKey(hwMgr, "WM_ZymOnePCIELaneInULV", 0);
    if (hwMgr->hwRevision == 1) {
        data->ulvEnabled = 0;
        return;
    }
    data->ulvEnabled = ZYM_ReadKey(hwMgr, "WM_DisableULV", 0) == 0;
    if (data->ulvEnabled) {
        data->ulvVoltageChangeDelay = ZYM_ReadKey(hwMgr, "WM_GORVALEUlvVoltageChangeDelay", 1687);
    }
}

/* Some Ostrel boards carry a word in every SMC level: 10 for class 2 (or 3 of the second
 * table), 8 for class 1 (or 2). */
typedef struct DeviceClass {
    uint16_t deviceId;
    uint8_t level;
} DeviceClass;

/* Returns the class of the first matching row, or 0 for a device the table lacks. No row may
   therefore use 0 as its class. */
static uint32_t ClassOf(const DeviceClass* table, size_t count, uint32_t deviceId)
{
    size_t i;
    for (i = 0; i < count; ++i) {
        if (table[i].deviceId == deviceId) {
            return table[i].level;
        }
    }
    return 0;
}

/* Applies to the revisions from Ostrel up to but not including Quarn. On other revisions, and for
   devices in neither table, the word keeps the zero set when the record was cleared. */
static void SetLevelExtraWord(ZYM_HwMgr* hwMgr)
{
    static const DeviceClass kFirst[] = {{0x6820, 2}, {0x6821, 2}, {0x6823, 2},
                                         {0x6825, 2}, {0x6827, 2}, {0x6824, 1},
                                         {0x6826, 1}, {0x682D, 1}, {0x682F, 1}};
    static const DeviceClass kSecond[] = {
        {0x6820, 3}, {0x6825, 3}, {0x6828, 3}, {0x682D, 3}, {0x6830, 3}, {0x6831, 3},
        {0x6838, 3}, {0x6839, 3}, {0x683D, 3}, {0x6821, 2}, {0x6823, 2}, {0x6824, 2},
        {0x6827, 2}, {0x6829, 2}, {0x682F, 2}, {0x683B, 2}, {0x683F, 2}, {0x6826, 1}};
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    const uint32_t deviceId = hwMgr->chipId;
    uint32_t level;
    if (hwMgr->hwRevision < ZylGorvale_RevisionOstrel ||
        hwMgr->hwRevision >= ZylGorvale_RevisionQuarn) {
        return;
    }
    /* The first table has precedence: 0x6821 is class 2 here and gets 10, although its class 2 in
       the second table would give 8. */
    level = ClassOf(kFirst, WM_COUNT(kFirst), deviceId);
    if (level != 0) {
        data->levelExtraWord = level == 2 ? 10 : 8;
        return;
    }
    level = ClassOf(kSecond, WM_COUNT(kSecond), deviceId);
    /* Classes count one higher in this table: 0x6828 is class 3 and gets 10, 0x6829 is class 2 and
       gets 8. Class 1 writes nothing. */
    if (level == 3 || level == 2) {
        data->levelExtraWord = level == 3 ? 10 : 8;
    }
}

/* Finds out which voltages are switched by GPIO lookup and keeps the capabilities in step with the
   answer. It relies on the record being zeroed, because a control flag whose query is skipped must
   read as off. */
static void ReadVoltageControl(ZYM_HwMgr* hwMgr)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    data->vddcControlledByGpio = WM_VantaCtrl_IsVoltageControlledByGPIO_V3(
        hwMgr, WM_VoltageType_VDDC, WM_VoltageMode_GPIOLookup);
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 23))) {
        data->vddciControl = WM_VantaCtrl_IsVoltageControlledByGPIO_V3(hwMgr, WM_VoltageType_VDDCI,
                                                                       WM_VoltageMode_GPIOLookup);
    }
    /* Covers both a failed query and a query that was skipped, so the capability stays set just
       when the control flag is set. */
    if (!data->vddciControl) {
        ZYM_ClearCap(hwMgr, ZYM_CAP(1, 23));
    }
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 22))) {
        data->mvddControl = WM_VantaCtrl_IsVoltageControlledByGPIO_V3(hwMgr, WM_VoltageType_MVDD,
                                                                      WM_VoltageMode_GPIOLookup);
    }
    /* Same pairing for MVDD. The condition of the split frequency task tests the capability and
       the flag together. */
    if (!data->mvddControl) {
        ZYM_ClearCap(hwMgr, ZYM_CAP(1, 22));
    }
    data->phaseSheddingEnabled = 0;
    /* Phase shedding needs VDDC under GPIO control, no disabling key and a lookup entry of the
       phase mode. The earlier conditions short-circuit, so the lookup is not made without them. */
    if (data->vddcControlledByGpio && ZYM_ReadKey(hwMgr, "WM_DisableVddcPhaseShedding", 0) == 0) {
        data->phaseSheddingEnabled =
            WM_VantaCtrl_IsVoltageControlledByGPIO_V3(hwMgr, WM_VoltageType_VDDC, kPhaseLookupMode);
    }
}

/* Tasks of the lists. */

#define TASK ZYLJOSTRA_TASK
#define UNUSED ZYLJOSTRA_UNUSED_TASK_ARGUMENTS

static WM_Result Message(ZYM_HwMgr* hwMgr, uint32_t message)
{
    return Gorvale_SendMessageResult(hwMgr, message);
}

/* Saves the clock registers by position: entry i of the record belongs to entry i of
   kSavedClockRegisters. Reordering that table changes what each saved word means to its readers. */
static TASK(TF_ZylGorvale_StoreClockRegisters)
{
    uint32_t* saved = ZylGorvale_PrivateDataOf(hwMgr)->savedClockRegisters;
    size_t i;
    UNUSED();
    for (i = 0; i < WM_COUNT(kSavedClockRegisters); ++i) {
        saved[i] = ZYM_ReadRegister(hwMgr, kSavedClockRegisters[i]);
    }
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_DetectMemoryType)
{
    UNUSED();
    /* The top four bits of 0xA80 hold the memory type, and 5 stands for GDDR5, the same test the
       stutter board check makes. */
    ZylGorvale_PrivateDataOf(hwMgr)->isGddr5 =
        (ZYM_ReadRegister(hwMgr, kMemoryType) & 0xF0000000u) == 0x50000000u;
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_EnableStaticPowerManagement)
{
    UNUSED();
    /* The helper takes the bits to clear, then the bits to set. Clearing none leaves the other
       switches in 0x1E0 as they are, which matters because several tasks share this register. */
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPm, 0, kStaticPm);
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_ReadMcFirmwareVersion)
{
    UNUSED();
    ZYM_WriteRegister(hwMgr, kMcIndex, kMcFirmwareVersionIndex);
    ZylGorvale_PrivateDataOf(hwMgr)->mcFirmwareVersion = ZYM_ReadRegister(hwMgr, kMcData);
    return WM_Result_OK;
}

/* Keeps the enable list from programming registers and loading firmware under an SMC that is
   already running. */
static TASK(TF_ZylGorvale_CheckSmcNotRunning)
{
    UNUSED();
    return Gorvale_IsSmcRunning(hwMgr) ? kStopTable : WM_Result_OK;
}

/* Counterpart for the disable list, whose next steps address a running SMC. */
static TASK(TF_ZylGorvale_CheckSmcRunning)
{
    UNUSED();
    return Gorvale_IsSmcRunning(hwMgr) ? WM_Result_OK : kStopTable;
}

static TASK(TF_ZylGorvale_EnableVoltageControl)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPm, 0, kVoltageControl);
    return WM_Result_OK;
}

/* Runs while MVDD control is on. A split frequency of 0 turns the control flag off but leaves the
   capability set, so code that asks later must test the flag as well. */
static TASK(TF_ZylGorvale_ReadMvddSplitFrequency)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    UNUSED();
    data->mvddSplitFrequency = ZYM_ReadKey(hwMgr, "WM_MvddSplitMclkFreq", 30000);
    if (data->mvddSplitFrequency == 0) {
        data->mvddControl = 0;
    }
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_EnableSpreadSpectrum)
{
    UNUSED();
    /* The list admits this task when either of two capabilities is set, but the bit is set for
       capability 27 of word 0 alone. With just the other one the task succeeds without touching
       the register. */
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 27))) {
        ZYM_ChangeRegisterBits(hwMgr, kGeneralPm, 0, kSpreadSpectrum);
    }
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_EnableThermalProtection)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPm, kThermalProtectionOff, 0);
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_DisableThermalProtection)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPm, 0, kThermalProtectionOff);
    return WM_Result_OK;
}

/* Turns the two sampling intervals into a period and a unit based on the reference clock, and
   packs each pair into one word. The activity word goes to 0x1FF here, while the high sampling
   word is just kept in the record. */
static TASK(TF_ZylGorvale_ProgramBsp)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    const uint32_t xclk = ZylGorvale_GetXCLK(hwMgr);
    UNUSED();
    WM_CalculatePeriodAndUnit(data->activitySamplingInterval, xclk, kBspSteps, &data->bspP,
                              &data->bspU);
    WM_CalculatePeriodAndUnit(data->highSamplingInterval, xclk, kBspSteps, &data->pbspP,
                              &data->pbspU);
    /* Period in bits 0 to 15, unit in bits 16 to 19: a period of 0x1234 with unit 3 packs to
       0x31234. */
    data->dsp = (data->bspP & 0xFFFFu) | (data->bspU & 0xFu) << 16;
    data->psp = data->pbspP | (data->pbspU & 0xFu) << 16;
    ZYM_WriteRegister(hwMgr, kSamplePeriod, data->dsp);
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_ProgramFxIdleThreshold)
{
    UNUSED();
    /* Replaces the low half of 0x201 and keeps the upper half, so a key wider than 16 bits loses
       its top bits instead of spilling over. */
    ZYM_ChangeRegisterBits(hwMgr, kFxIdleThreshold, 0xFFFFu,
                           ZylGorvale_PrivateDataOf(hwMgr)->fxIdleThreshold & 0xFFFFu);
    return WM_Result_OK;
}

/* Writes the up and down coefficients in pairs, one register per pair starting at 0x1F0, and then
   the trend detection mode. */
static TASK(TF_ZylGorvale_ProgramTrendCoefficients)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    uint32_t i;
    UNUSED();
    for (i = 0; i < GORVALE_TREND_COEFFICIENTS; ++i) {
        /* The up coefficient fills bits 0 to 9 and the down coefficient bits 10 to 19, each update
           keeping the other's bits. An up value of 0x24 with a down value of 0x22 leaves 0x8824 in
           the low 20 bits. */
        ZYM_ChangeRegisterBits(hwMgr, kFirstTrendCoefficient + i, 0x3FFu,
                               data->upTrendCoef[i] & 0x3FFu);
        ZYM_ChangeRegisterBits(hwMgr, kFirstTrendCoefficient + i, 0x3FFu << 10,
                               (data->downTrendCoef[i] & 0x3FFu) << 10);
    }
    /* Bit 5 turns detection on for any nonzero setting and bit 6 picks the variant: cleared for 1,
       set for 2. Any other setting, the default 0 included, leaves bit 6 as it was. */
    ZYM_ChangeRegisterBits(hwMgr, kSclkPm, 1u << 5, data->trendDetection != 0 ? 1u << 5 : 0);
    if (data->trendDetection == 1) {
        ZYM_ChangeRegisterBits(hwMgr, kSclkPm, 1u << 6, 0);
    } else if (data->trendDetection == 2) {
        ZYM_ChangeRegisterBits(hwMgr, kSclkPm, 0, 1u << 6);
    }
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_ProgramThermalProtectCounter)
{
    UNUSED();
    ZYM_WriteRegister(hwMgr, kThermalProtectCounter,
                      ZylGorvale_PrivateDataOf(hwMgr)->thermalProtectCounter);
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_ProgramStaticScreenThreshold)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    UNUSED();
    /* Unit and threshold share the register, hence two masked updates. The defaults 0 and 200 give
       0xC8 in the low 20 bits. */
    ZYM_ChangeRegisterBits(hwMgr, kStaticScreen, 0xFu << 16,
                           (data->staticScreenThresholdUnit & 0xFu) << 16);
    ZYM_ChangeRegisterBits(hwMgr, kStaticScreen, 0xFFFFu, data->staticScreenThreshold & 0xFFFFu);
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_EnableDisplayGap)
{
    UNUSED();
    /* Bits 24 to 27 end up as 0xD, with bit 25 cleared and the other three set, and the low four
       bits are all set. The rest of the register is kept. */
    ZYM_ChangeRegisterBits(hwMgr, kDisplayGap, 0x02000000u, 0x0D00000Fu);
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_ProgramVotingClients)
{
    UNUSED();
    ZYM_WriteRegister(hwMgr, kVotingClients, ZylGorvale_PrivateDataOf(hwMgr)->votingRightsClients);
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_ClearVotingClients)
{
    UNUSED();
    ZYM_WriteRegister(hwMgr, kVotingClients, 0);
    return WM_Result_OK;
}

/* Does nothing unless the deep sleep capability is set, which depends on the keys read at
   start-up. */
static TASK(TF_ZylGorvale_EnableSclkDeepSleep)
{
    UNUSED();
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 6))) {
        return WM_Result_OK;
    }
    /* Either way the masks together cover the whole low byte, so exactly one bit stays set in it:
       0x10 on revisions below 2, 0x01 on later ones. */
    if (hwMgr->hwRevision < 2) {
        ZYM_ChangeRegisterBits(hwMgr, kSpllSleep, 0xEFu, 0x10u);
    } else {
        ZYM_ChangeRegisterBits(hwMgr, kSpllSleep, 0xFEu, 0x01u);
    }
    ZYM_ChangeRegisterBits(hwMgr, kSpllFunction, 0, 1u << 9);
    return WM_Result_OK;
}

/* Runs after the firmware header has been processed and before the SMC starts, so the debug word
   is in place when the SMC begins. A zero key leaves both registers alone. */
static TASK(TF_ZylGorvale_ProgramSmcGpioDebug)
{
    const uint32_t debug = ZylGorvale_PrivateDataOf(hwMgr)->smcGpioDebug;
    UNUSED();
    if (debug == 0) {
        return WM_Result_OK;
    }
    ZylGorvale_WriteSoftRegister(hwMgr, GorvaleSoftRegister_SmcGpioDebug, debug);
    /* Tests the low two bits of each of the four lowest nibbles. A value of 0x0010 also sets bit 4
       of 0x1E7, while 0x0004 just writes the soft register. */
    if ((debug & 0x3333u) != 0) {
        ZYM_ChangeRegisterBits(hwMgr, kDebugControl, 0, 1u << 4);
    }
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_NotifyNoDisplay)
{
    UNUSED();
    /* The reply is dropped on purpose of the flow: this task reports success either way, so the
       enable list does not depend on the SMC's answer here. */
    Gorvale_SendMessageToSmc(hwMgr, GorvaleSmc_NoDisplay);
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_EnableSclkControl)
{
    UNUSED();
    /* Inverted sense again: a clear bit 0 of 0x1E2 means the engine clock control is on. */
    ZYM_ChangeRegisterBits(hwMgr, kSclkPm, 1u << 0, 0);
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_EnableGlobalPowerManagement)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPm, 0, kGlobalPm);
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_DisableGlobalPowerManagement)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPm, kGlobalPm, 0);
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_DisableSpreadSpectrum)
{
    UNUSED();
    /* Clears the two low bits in the SPLL's own register first, then the common switch in 0x1E0. */
    ZYM_ChangeRegisterBits(hwMgr, kSpllSpreadSpectrum, 3u, 0);
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPm, kSpreadSpectrum, 0);
    return WM_Result_OK;
}

static TASK(TF_ZylGorvale_DisableULV)
{
    UNUSED();
    return ZylGorvale_DisableULV(hwMgr);
}

/* Takes the count from the new state of the pair, so the input must be a ZYM_PowerStatePair. Since
   the input is used, the other arguments are silenced one by one instead of by the macro. */
static TASK(TF_ZylGorvale_RecordLevelCount)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    ZylGorvale_PrivateDataOf(hwMgr)->lastLevelCount =
        ZylGorvale_ConstStateOf(pair->newState)->performanceLevelCount;
    return WM_Result_OK;
}

/* Brings the SMC down to a single enabled level before a halt or a reset. The value 1 must be in
   0x221 before the second message is sent, and a refusal of the first message ends the task with
   the register unchanged. */
static TASK(TF_ZylGorvale_RestrictLevelsBeforeSwitch)
{
    UNUSED();
    if (Message(hwMgr, GorvaleSmc_RestrictLevels) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    ZYM_WriteRegister(hwMgr, kEnabledLevels, 1);
    return Message(hwMgr, GorvaleSmc_SetEnabledLevels);
}

TASK(TF_ZylGorvale_HaltSmc)
{
    UNUSED();
    if (Message(hwMgr, GorvaleSmc_Halt) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    /* An accepted halt message does not mean the SMC has stopped yet. The tasks that follow
       rewrite its data, so the wait has to come before this one returns. */
    Gorvale_WaitForSmcInactive(hwMgr);
    return WM_Result_OK;
}

/* Undoes the halt with two messages in a fixed order: the request must be accepted before the
   resume itself is sent, and the second reply becomes the result. */
TASK(TF_ZylGorvale_ResumeSmc)
{
    UNUSED();
    if (Message(hwMgr, GorvaleSmc_ResumeRequest) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    return Message(hwMgr, GorvaleSmc_Resume);
}

static TASK(TF_ZylGorvale_SetSwState)
{
    UNUSED();
    return Message(hwMgr, GorvaleSmc_SwitchToSwState);
}

static TASK(TF_ZylGorvale_SwitchToInitialState)
{
    UNUSED();
    return Message(hwMgr, GorvaleSmc_SwitchToInitialState);
}

#undef TASK
#undef UNUSED

/* Master lists. */

static uint32_t IfVddcByGpio(ZYM_HwMgr* hwMgr)
{
    return ZylGorvale_PrivateDataOf(hwMgr)->vddcControlledByGpio != 0;
}

/* Evaluated when the list runs, so it sees the capability and flag as start-up and the split
   frequency task left them. */
static uint32_t IfMvddControl(ZYM_HwMgr* hwMgr)
{
    return ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 22)) && ZylGorvale_PrivateDataOf(hwMgr)->mvddControl;
}

/* A NULL condition makes a task unconditional, and the pair of NULLs ends the list, as in the
   lists below. */
static const ZYM_MasterTableEntry kSetupAsic[] = {
    {NULL, TF_ZylGorvale_UploadMCFirmware},      {NULL, TF_ZylGorvale_StoreClockRegisters},
    {NULL, TF_ZylGorvale_DetectMemoryType},      {NULL, TF_ZylGorvale_EnableStaticPowerManagement},
    {NULL, TF_ZylGorvale_ReadMcFirmwareVersion}, {NULL, NULL},
};

/* Registers are programmed first, then the firmware is uploaded and its header processed, since
   the header holds the table addresses the later tasks need. The SMC tables are filled before the
   SMC starts, and the display message follows the start because it needs a running SMC. Global
   power management and the thermal event source come last, when everything they rely on is set up. */
static const ZYM_MasterTableEntry kEnableDynamicStateManagement[] = {
    {NULL, TF_ZylGorvale_CheckSmcNotRunning},
    {IfVddcByGpio, TF_ZylGorvale_EnableVoltageControl},
    {IfMvddControl, TF_ZylGorvale_ReadMvddSplitFrequency},
    {IfVddcByGpio, TF_ZylGorvale_ConstructVoltageTables},
    {ZYM_IfCap_1_25, TF_ZylGorvale_InitializeMcRegTable},
    {ZYM_IfCapAny_0_26_27, TF_ZylGorvale_EnableSpreadSpectrum},
    {ZYM_IfCap_0_4, TF_ZylGorvale_EnableThermalProtection},
    {NULL, TF_ZylGorvale_ProgramBsp},
    {NULL, TF_ZylGorvale_ProgramFxIdleThreshold},
    {NULL, TF_ZylGorvale_ProgramTrendCoefficients},
    {NULL, TF_ZylGorvale_ProgramThermalProtectCounter},
    {NULL, TF_ZylGorvale_ProgramStaticScreenThreshold},
    {NULL, ZYM_EmptyTask},
    {NULL, TF_ZylGorvale_EnableDisplayGap},
    {NULL, TF_ZylGorvale_ProgramVotingClients},
    {NULL, TF_ZylGorvale_UploadFirmware},
    {NULL, TF_ZylGorvale_ProcessFirmwareHeader},
    {NULL, TF_ZylGorvale_InitializeArbSets},
    {NULL, TF_ZylGorvale_InitSMCTable},
    {NULL, TF_ZylGorvale_InitSmcSpllTable},
    {NULL, TF_ZylGorvale_SetArbTableCurrentSet},
    {ZYM_IfCap_1_25, TF_ZylGorvale_PopulateMCRegTable},
    {NULL, TF_ZylGorvale_InitializeSmcCacTables},
    {NULL, TF_ZylGorvale_InitializeHardwareCacManager},
    {NULL, TF_ZylGorvale_InitializeSmcDteTables},
    {NULL, TF_ZylGorvale_PopulateSmcTDPLimits},
    {NULL, TF_ZylGorvale_PopulateSmcTDPLimits_2},
    {NULL, TF_ZylGorvale_ProgramResponseTimes},
    {NULL, TF_ZylGorvale_EnableSclkDeepSleep},
    {NULL, TF_ZylGorvale_ProgramSmcGpioDebug},
    {NULL, TF_ZylGorvale_StartSmc},
    {NULL, TF_ZylGorvale_NotifyNoDisplay},
    {NULL, TF_ZylGorvale_EnableSclkControl},
    {NULL, TF_ZylGorvale_EnableGlobalPowerManagement},
    {NULL, TF_ZylGorvale_AddThermalEventSource},
    {NULL, NULL},
};

/* Takes the features down while the SMC still runs, ULV first, then stops it. The arbiter sets are
   reset after the stop, and an SMC that is not running ends the list at its first entry. */
static const ZYM_MasterTableEntry kDisableDynamicStateManagement[] = {
    {NULL, TF_ZylGorvale_CheckSmcRunning},
    {NULL, TF_ZylGorvale_DisableULV},
    {NULL, TF_ZylGorvale_ClearVotingClients},
    {ZYM_IfCap_0_4, TF_ZylGorvale_DisableThermalProtection},
    {NULL, TF_ZylGorvale_DisablePowerContainment},
    {NULL, TF_ZylGorvale_DisableSmcCac},
    {NULL, TF_ZylGorvale_DisableSpreadSpectrum},
    {NULL, TF_ZylGorvale_RemoveThermalEventSource},
    {NULL, TF_ZylGorvale_DisableGlobalPowerManagement},
    {NULL, TF_ZylGorvale_ResetToDefaults},
    {NULL, TF_ZylGorvale_StopSmc},
    {NULL, TF_ZylGorvale_ResetArbSets},
    {NULL, NULL},
};

/* ULV, power containment and CAC are turned off before the switch and back on after it. The state,
   SMC data, ULV and memory uploads sit between the halt and the resume, so the SMC does not run on
   half-written tables. The link speed request and its notification depend on the same capability
   and must stay a pair around the switch. A new upload belongs inside the halted stretch. */
static const ZYM_MasterTableEntry kSetPowerState[] = {
    {NULL, TF_ZylGorvale_RecordLevelCount},
    {NULL, TF_ZylGorvale_DisableULV},
    {NULL, TF_ZylGorvale_RestrictLevelsBeforeSwitch},
    {ZYM_IfCap_2_10, TF_ZylGorvale_RequestLinkSpeedChangeBeforeStateChange},
    {NULL, TF_ZylGorvale_SetQVXClocksBeforeSetEngClock},
    {NULL, TF_ZylGorvale_DisablePowerContainment},
    {NULL, TF_ZylGorvale_DisableSmcCac},
    {NULL, TF_ZylGorvale_HaltSmc},
    {NULL, TF_ZylGorvale_UploadSwState},
    {NULL, TF_ZylGorvale_UploadSMCData},
    {NULL, TF_ZylGorvale_UploadULVState},
    {ZYM_IfCap_1_25, TF_ZylGorvale_UploadMCRegTable},
    {NULL, TF_ZylGorvale_ProgramMemoryTimingParameters},
    {NULL, ZYM_EmptyTask},
    {NULL, TF_ZylGorvale_SetPCIeLaneWidth},
    {NULL, TF_ZylGorvale_ResumeSmc},
    {NULL, TF_ZylGorvale_SetSwState},
    {NULL, TF_ZylGorvale_SetQVXClocksAfterSetEngClock},
    {NULL, TF_ZylGorvale_SetQVNClocks},
    {ZYM_IfCap_2_10, TF_ZylGorvale_NotifyLinkSpeedChangeAfterStateChange},
    {NULL, TF_ZylGorvale_EnableULVIfCompatible},
    {NULL, TF_ZylGorvale_EnableSmcCac},
    {NULL, TF_ZylGorvale_EnablePowerContainment},
    {NULL, NULL},
};

/* Sends the SMC to its initial state rather than to an uploaded one, after restricting the levels
   and leaving ULV. */
static const ZYM_MasterTableEntry kResetAsic[] = {
    {NULL, TF_ZylGorvale_RestrictLevelsBeforeSwitch},
    {NULL, TF_ZylGorvale_DisableULV},
    {NULL, TF_ZylGorvale_SwitchToInitialState},
    {NULL, NULL},
};

/* Serves the separate lane width entry, which has nothing to do here because the state switch list
   sets the lane width itself. */
static const ZYM_MasterTableEntry kOneTask[] = {
    {NULL, ZYM_EmptyTask},
    {NULL, NULL},
};

static const ZYM_MasterTableEntry kDisplayConfigurationChanged[] = {
    {NULL, TF_ZylGorvale_ProgramDisplayGap},
    {NULL, ZYM_EmptyTask},
    {NULL, NULL},
};

/* Each block is powered up just when its gating capability was granted in the defaults; without it
   the task is skipped. */
static const ZYM_MasterTableEntry kDisableClockPowerGatings[] = {
    {ZYM_IfCap_2_25, TF_ZylGorvale_PowerUpQVX},
    {ZYM_IfCap_2_26, TF_ZylGorvale_PowerUpQVN},
    {NULL, NULL},
};

static const ZYM_MasterTableEntry kUpdateMMClockGating[] = {
    {NULL, TF_ZylGorvale_SetEnabledLevels},
    {NULL, NULL},
};

/* Builds a list that changes one limit at run time. The limit is rewritten while the SMC is
   halted, and the closing switch to the software state ends the restriction that the first task
   imposed. */
#define TDP_LIST(name, task)                              \
    static const ZYM_MasterTableEntry name[] = {          \
        {NULL, TF_ZylGorvale_RestrictLevelsBeforeSwitch}, \
        {NULL, TF_ZylGorvale_HaltSmc},                    \
        {NULL, task},                                     \
        {NULL, TF_ZylGorvale_ResumeSmc},                  \
        {NULL, TF_ZylGorvale_SetSwState},                 \
        {NULL, NULL},                                     \
    }
/* The tasks of both limit lists are the ones the enable list runs, so a changed limit is written
   the same way as at start. */
TDP_LIST(kTdpLimit, TF_ZylGorvale_PopulateSmcTDPLimits);
TDP_LIST(kNearTdpLimit, TF_ZylGorvale_PopulateSmcTDPLimits_2);
#undef TDP_LIST

ZYM_PLAIN_MASTER_TABLE(kSetupAsicTable, kSetupAsic);
ZYM_PLAIN_MASTER_TABLE(kEnableTable, kEnableDynamicStateManagement);
ZYM_PLAIN_MASTER_TABLE(kDisableTable, kDisableDynamicStateManagement);
ZYM_PLAIN_MASTER_TABLE(kSetPowerStateTable, kSetPowerState);
ZYM_PLAIN_MASTER_TABLE(kResetAsicTable, kResetAsic);
ZYM_PLAIN_MASTER_TABLE(kOneTaskTable, kOneTask);
ZYM_PLAIN_MASTER_TABLE(kTdpLimitTable, kTdpLimit);
ZYM_PLAIN_MASTER_TABLE(kNearTdpLimitTable, kNearTdpLimit);
ZYM_PLAIN_MASTER_TABLE(kDisplayConfigurationChangedTable, kDisplayConfigurationChanged);
ZYM_PLAIN_MASTER_TABLE(kDisableClockPowerGatingsTable, kDisableClockPowerGatings);
ZYM_PLAIN_MASTER_TABLE(kUpdateMMClockGatingTable, kUpdateMMClockGating);

/* Connects each list to its runtime entry. An entry left out here would be NULL, so a new list has
   to be named in this record as well as defined. */
static const ZYM_SmcMasters kMasters = {
    .setupAsic = &kSetupAsicTable,
    .setPowerState = &kSetPowerStateTable,
    .resetAsic = &kResetAsicTable,
    .setPCIeLaneWidth = &kOneTaskTable,
    .disableDynamicStateManagement = &kDisableTable,
    .enableDynamicStateManagement = &kEnableTable,
    .displayConfigurationChanged = &kDisplayConfigurationChangedTable,
    .disableClockPowerGatings = &kDisableClockPowerGatingsTable,
    .setTDPLimit = &kTdpLimitTable,
    .setNearTDPLimit = &kNearTdpLimitTable,
    .updateMMClockGating = &kUpdateMMClockGatingTable,
};

/* Start-up. */

static const ZYM_HwMgrFunctions kGorvaleFunctions = {
    .applyStateAdjustRules = ZylGorvale_ApplyStateAdjustRules,
    .applyStateUniqueAdjustRules = ZylGorvale_ApplyClockMargins,
    .adjustQVNVoltage = ZylGorvale_AdjustQVNVoltage,
    .setCacInfo = ZylGorvale_SetCacInfo,
    .getPCIeLaneWidth = WM_Halvo_GetPCIeLaneWidth,
    .unInitialize = ZylGorvale_UnInitialize,
};

/* The defaults go in first, so the Gorvale fillers after them have the last word on any slot both
   set. Moving the default call down would undo their choices. */
static void FillSlots(ZYM_HwMgr* hwMgr)
{
    ZYM_FillDefaultSlots(hwMgr);
    ZylGorvale_FillStateSlots(hwMgr);
    ZylGorvale_FillEventSlots(hwMgr);
    ZylGorvale_FillBacoSlots(hwMgr);
    ZYM_InstallFunctions(hwMgr, &kGorvaleFunctions);
}

static void WritePlatformSettings(ZYM_HwMgr* hwMgr)
{
    ZYM_PlatformDescriptor* platform = &hwMgr->platformDescriptor;
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 12));
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 17));
    /* The key defaults to 1, so this capability is set just when the key is present and 0. */
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(0, 13), ZYM_ReadKey(hwMgr, "WM_DisableUPRStateInDC", 1) == 0);
    platform->hardwareActivityPerformanceLevels = GORVALE_MAX_HARDWARE_POWERLEVELS;
    platform->hardwarePerformanceLevels = 2;
    platform->platformSetting3 = 50;
    platform->platformSetting1 = 0x20000400;
    platform->platformSetting2[0] = 500;
    platform->platformSetting2[1] = 500;
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 9));
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 30));
}

/* Reads the BACO settings into one flag word. It needs the PCIe capabilities already in the
   record, because the requested generation is matched against them. */
static void ReadBacoKeys(ZYM_HwMgr* hwMgr)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    uint32_t gen = ZYM_ReadKey(hwMgr, "WM_BACOPcieGen", 0);
    /* Requests above 2 count as 0 before the adapter's capabilities narrow the choice. */
    gen = KIVO_SelectPCIeGen(hwMgr->pKIVO, data->pcieCapabilities, (uint16_t)(gen > 2 ? 0 : gen));
    data->BACOS.reserved[0] = 0;
    data->BACOS.reserved[1] = 0;
    /* The generation plus one goes to bit 24 and up, the lane count to bit 16 and up: generation 2
       with 1 lane gives 0x03010000. The switches below add bits 0, 1 and 15. */
    data->BACOS.flags = ((gen & 0xFFFFu) + 1) << 24 | ZYM_ReadKey(hwMgr, "WM_BACOPcieLanes", 1)
                                                          << 16;
    data->BACOS.flags |= ZYM_ReadKey(hwMgr, "WM_BACOUseIOAccess", 0) != 0 ? 1u : 0;
    data->BACOS.flags |= ZYM_ReadKey(hwMgr, "WM_BACOSkipHardware", 0) != 0 ? 2u : 0;
    data->BACOS.flags |= ZYM_ReadKey(hwMgr, "WM_BACOShowDBGInfo", 0) != 0 ? 0x8000u : 0;
    data->BACOS.bestMatch = 0xFFFF;
}

static void ReadMcKeys(ZYM_HwMgr* hwMgr)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    data->mcDownloadFlags = 0;
    data->maxMemoryClock = 0;
    /* The download key outranks the configuration key, which is looked at just when the first is
       0, so at most one of the two flags is set. */
    if (ZYM_ReadKey(hwMgr, "WM_DisableMCDownLoadFeature", 0) != 0) {
        data->mcDownloadFlags = ZylGorvale_McDownloadDisabled;
    } else if (ZYM_ReadKey(hwMgr, "WM_DisableMCCfgProgramming", 0) != 0) {
        data->mcDownloadFlags = ZylGorvale_McConfigurationDisabled;
    }
}

/* The PCIe capabilities, the generation usable now and the keys read after them; the result of
 * the capability query. */
static WM_Result ReadPcieAndLateKeys(ZYM_HwMgr* hwMgr)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    const WM_Result result = KIVO_GetPcieCapabilities(hwMgr->pKIVO, &data->pcieCapabilities);
    const uint32_t link = ZYM_ReadIndirectRegister(hwMgr, kPciePortIndex, kPciePortLinkControl);
    /* A failed query is reported but does not end the function. The remaining settings are still
       read, and the failure is returned at the end. */
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)",
                  "Nexil_OWQ_Service_QueryAdapterInfo failed to return PCIE Capabilities!");
    }
    data->forcedPcieGen = kNoneForced;
    /* Bits 13 and 14 of the port's link register give the generation in use: 0x4000 reads as 2.
       The adapter's capabilities then limit it, and one byte is kept. */
    data->currentPcieGen = (uint16_t)(KIVO_SelectPCIeGen(hwMgr->pKIVO, data->pcieCapabilities,
                                                         (uint16_t)((link >> 13) & 3u)) &
                                      0xFFu);
    ReadBacoKeys(hwMgr);
    /* The leakage voltages have to be known before the dependency tables are patched with them on
       the next line. */
    ZylGorvale_InitLeakageVoltages(hwMgr);
    ZylGorvale_PatchDependencyTablesBasedOnLeakage(hwMgr);
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(1, 20), ZYM_ReadKey(hwMgr, "WM_DisableULPS", 0) == 0);
    ReadMcKeys(hwMgr);
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(1, 6), ZYM_ReadKey(hwMgr, "WM_ForceHighDPMLevel", 0) != 0);
    return result;
}

/* Sets up all that must exist before the back end can be called: the private record, its settings,
   the runtime tables and the slots. It does not clean up after a failure itself; its caller hands
   the helper a teardown function for that. */
static WM_Result StartUp(ZYM_HwMgr* hwMgr)
{
    ZylGorvalePrivateData* data =
        KIVO_AllocateMemory(hwMgr->pKIVO, (uint32_t)sizeof(ZylGorvalePrivateData), kMemoryKind);
    WM_Result result;
    /* Stored before the check, so after a failed allocation the manager holds NULL and not an old
       pointer. The readers below reach the record through this field. */
    hwMgr->pBackEndPrivateData = data;
    if (data == NULL) {
        return kAllocationFailed;
    }
    /* Several readers leave a field untouched when its feature is missing and count on it being
       zero, so the clearing must come before them. */
    KIVO_ZeroMemory(hwMgr->pKIVO, data, (uint32_t)sizeof(ZylGorvalePrivateData));
    data->smcRamLimit = ZylGorvale_SmcRamLimit;
    /* Starts at one level; the first task of a state switch replaces it with the new state's
       count. */
    data->lastLevelCount = 1;
    ReadStartUpKeys(hwMgr);
    ZylGorvale_InitializeDefaults(hwMgr);
    ReadUlvKeys(hwMgr);
    SetLevelExtraWord(hwMgr);
    ReadVoltageControl(hwMgr);
    /* The lists become runtime tables here. If this fails, the adjustment rules are not attempted
       and no Gorvale slot is installed. */
    result = ZYM_BuildSmcRuntimeTables(hwMgr, &kMasters);
    if (result == WM_Result_OK) {
        result = ZylGorvale_InitializeDynamicStateAdjustmentRuleSettings(hwMgr);
    }
    if (result != WM_Result_OK) {
        return result;
    }
    /* Slots are filled after every step that can fail, so the manager does not point to functions
       of a back end that did not start. */
    FillSlots(hwMgr);
    WritePlatformSettings(hwMgr);
    return WM_Result_OK;
}

/* Runs the start-up with the release function as its teardown. The PCIe part follows on success
   alone, because it writes into the record the start-up allocated, and its query result becomes
   the result of the whole call. */
WM_Result ZylGorvale_Initialize(ZYM_HwMgr* hwMgr)
{
    const WM_Result result = ZYM_StartUpOrTearDown(hwMgr, StartUp, ZylGorvale_UnInitialize);
    if (result != WM_Result_OK) {
        return result;
    }
    return ReadPcieAndLateKeys(hwMgr);
}

/* Used both as the teardown of a failed start-up and as the manager's own slot for shutting down,
   so it has to cope with a back end that was set up just in part. */
WM_Result ZylGorvale_UnInitialize(ZYM_HwMgr* hwMgr)
{
    return ZYM_ReleaseBackEndRecords(hwMgr);
}
