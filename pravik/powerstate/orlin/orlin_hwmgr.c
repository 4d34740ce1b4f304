/*
 * Supplies the tables and start-up code that join the shared services to this back end. Start-up
 * allocates the private record, loads settings from keys into it, builds runtime tables from the
 * master lists and fills the function slots last, so a failed start leaves through the tear-down
 * path before any slot is filled here. Afterwards the work is done by small tasks, run in list
 * order and selected by the condition beside each one. The tasks communicate through the private
 * record and the hardware registers, which is why their position in a list is part of their
 * contract.
 */
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

#include <stddef.h>

#include "pravik/powerstate/baco/baco_hwmgr.h"
#include "pravik/powerstate/common/backend_lifecycle.h"
#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/interrupt_records.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/smc_firmware.h"
#include "pravik/powerstate/common/smc_gpio_debug.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/thermal/plimb_abm.h"
#include "pravik/powerstate/common/voltage_control.h"
#include "pravik/powerstate/common/wmclockwords.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmmastertables.h"
#include "pravik/powerstate/common/wmpciebus.h"
#include "pravik/powerstate/common/wmpcielanes.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_vblank.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/zym_families.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/jostra/jostra_clockgating.h"
#include "pravik/powerstate/jostra/jostra_dynamicpm.h"
#include "pravik/powerstate/jostra/jostra_powerstate.h"
#include "pravik/powerstate/jostra/jostra_smc.h"

static const char kModule[] = "orlin_hwmgr";

/* Register indexes, bit masks, soft-register offsets and message numbers share this one enum, so
   the compiler will not notice when one kind is passed in place of another. */
enum {
    kInternalThermalController = 12,
    kGeneralPMControl = 0x18F,
    kGlobalPowerManagement = 1u << 0,
    kEngineSpread = 1u << 23,
    kSclkPMControl = 0x191,
    kDynamicClockGating = 1u << 7,
    kClockGatingReset = 1u << 8,
    kLightSleep = 1u << 14,
    kMclkPMControl = 0x192,
    kMemorySpread = 0x187,
    kSpreadSpectrumEnable = 0x1E4,
    kDword1C5 = 0x1C5,
    kDisplayLevelBits = 0xFu,
    kCrtcSelect = 0x13F,
    kCgIndex = 0x23E,
    kBroadcastSelect = 0x200B,
    kCgtsSmControl = 0x2454,
    kCgcgDummyRead = 0x263E,
    kFirstCgcgIndex = 32,
    kLastCgcgIndex = 43,
    kSoftMemoryTime = 0x78,
    kSoftUnknown68 = 0x68,
    kSoftUnknown90 = 0x90,
    kNoDisplayMessage = 93,
    kDisplayMessage = 94
};

/* This value does not fit a 32-bit int, the range C traditionally gives enumerators, so it stands
   outside the enum as an unsigned macro. */
#define kBroadcastAll 0xC0000000u

/* TF_ZylOrlin_EnableMGCG sets bit 19 in each of these registers. Its loop takes the length from
   the array, so a new entry needs no other change. */
static const uint32_t kLightSleepRegisters[] = {0x992, 0x993, 0x994, 0x82E,
                                                0x82F, 0x830, 0x91E, 0x570};

uint8_t ZylOrlin_GetMclkFrequencyRatio(uint32_t memoryClock, uint32_t strobe)
{
    /* This range applies when strobe is zero. Any other strobe value selects the shared
       WM_StrobeRatioRange instead. */
    static const WM_MclkRatioRange kNoStrobe = {40000, 115000, 40000, 5000};
    return WM_MclkFrequencyRatio(memoryClock, strobe ? &WM_StrobeRatioRange : &kNoStrobe);
}

static uint32_t DefaultCgtsSmControl(const ZYM_HwMgr* hwMgr)
{
    /* Revisions 20 to 39 share the first value with those below 20. Revision 45 gets 0x6E944040,
       and 60 or above gets 0x46944040. The result is only a fallback for the WM_MGCGCGTSSMCTRL
       key. */
    if (hwMgr->hwRevision < 40) {
        return 0x81944BC0u;
    }
    return hwMgr->hwRevision < 60 ? 0x6E944040u : 0x46944040u;
}

/* One row ties a key to its fallback and to the place where the value is stored. The target must
   be a uint32_t member, because the loop in ReadJostraKeys writes 32 bits at that offset, and a
   narrower member would have its neighbours overwritten. */
typedef struct KeyDefault {
    const char* key;
    uint32_t defaultValue;
    size_t field; /* offset in the Jostra record */
} KeyDefault;

#define JOSTRA_FIELD(name) offsetof(ZYM_DpmRecord, name)

static void ReadJostraKeys(ZYM_HwMgr* hwMgr)
{
    static const KeyDefault kKeys[] = {
        {"WM_ActivitySamplingInterval", 1000, JOSTRA_FIELD(activitySamplingInterval)},
        {"WM_HighSamplingInterval", 400000, JOSTRA_FIELD(highSamplingInterval)},
        {"WM_HalvoActivityHysteresis", 5, JOSTRA_FIELD(activityHysteresis)},
        {"WM_HalvoRaisingLowPercentage", 10, JOSTRA_FIELD(raisingLowPercent)},
        {"WM_HalvoRaisingMediumPercentage", 25, JOSTRA_FIELD(raisingMediumPercent)},
        {"WM_HalvoLoweringHighPercentage", 25, JOSTRA_FIELD(loweringHighPercent)},
        {"WM_HalvoLoweringMediumPercentage", 10, JOSTRA_FIELD(loweringMediumPercent)},
        {"WM_HalvoGfxIdleThreshold", 512, JOSTRA_FIELD(gfxIdleThreshold)},
        {"WM_HalvoTrendDetection", 0, JOSTRA_FIELD(trendDetection)},
        {"WM_HalvoVotingRightsClients", 0xC00033, JOSTRA_FIELD(votingRightsClients)},
        {"WM_HalvoThermalProtectCounter", 512, JOSTRA_FIELD(thermalProtectCounter)},
        {"WM_HalvoStaticScreenThresholdUnit", 0, JOSTRA_FIELD(staticScreenThresholdUnit)},
        {"WM_HalvoStaticScreenThreshold", 200, JOSTRA_FIELD(staticScreenThreshold)},
        {"WM_HalvoFreqChangeTimeoutUnit", 0, JOSTRA_FIELD(frequencyChangeTimeoutUnit)},
        {"WM_HalvoFreqChangeTimeout", 1024, JOSTRA_FIELD(frequencyChangeTimeout)},
        {"WM_MGCGCGTTLocal0", 0, JOSTRA_FIELD(mgcgCgttLocal0)},
        {"WM_MGCGCGTTLocal1", 0, JOSTRA_FIELD(mgcgCgttLocal1)},
    };
    ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    size_t i;
    /* The store goes through a byte pointer because the offsets count bytes. Adding a setting
       takes just a new row, as the bound follows the table. */
    for (i = 0; i < WM_COUNT(kKeys); ++i) {
        *(uint32_t*)(void*)((uint8_t*)data + kKeys[i].field) =
            ZYM_ReadKey(hwMgr, kKeys[i].key, kKeys[i].defaultValue);
    }
}

#undef JOSTRA_FIELD

static void ReadMemoryThresholdKeys(ZYM_HwMgr* hwMgr, ZYM_StateTableRecord* data)
{
    data->strobeThreshold = ZYM_ReadKey(hwMgr, "WM_MCLKStrobeModeThreshold", 40000);
    /* Without capability (2, 15) the threshold is 0 and the key is not read. With it, the fallback
       comes from the record, so stutterThresholdDefault must hold its value before this runs. */
    data->stutterThreshold =
        ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 15))
            ? ZYM_ReadKey(hwMgr, "WM_MCLKStutterModeThreshold", data->stutterThresholdDefault)
            : 0;
    data->edcReadThreshold = ZYM_ReadKey(hwMgr, "WM_MCLKEDCEnableThreshold", 40000);
    /* The write threshold falls back in two steps: first the key shared with reads, then its own
       key with that value as the default. If the shared key is 50000 and the write key is absent,
       both thresholds are 50000. A write key of 60000 changes the write threshold alone. */
    data->edcWriteThreshold = ZYM_ReadKey(hwMgr, "WM_MCLKEDCEnableThreshold", 40000);
    data->edcWriteThreshold =
        ZYM_ReadKey(hwMgr, "WM_MCLKEDCWREnableThreshold", data->edcWriteThreshold);
}

/* Needs the private record to be allocated already. It writes capabilities as well as record
   fields, and tasks in this back end test some of those capabilities later, so it has to run
   before they do. */
void ZylOrlin_ReadDynamicStateParameters(ZYM_HwMgr* hwMgr)
{
    ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    ZYM_DpmRecord* jostra = &data->jostra;
    ReadJostraKeys(hwMgr);
    data->mgcgCgttLocal2 = ZYM_ReadKey(hwMgr, "WM_MGCGCGTTLocal2", 0);
    data->mgcgCgttLocal3 = ZYM_ReadKey(hwMgr, "WM_MGCGCGTTLocal3", 0);
    jostra->cgtsSmControl = ZYM_ReadKey(hwMgr, "WM_MGCGCGTSSMCTRL", DefaultCgtsSmControl(hwMgr));
    jostra->mpllLockTime = ZYM_ReadKey(hwMgr, "WM_HalvoMPLLLockTime", 100);
    jostra->mpllResetTime = ZYM_ReadKey(hwMgr, "WM_HalvoMPLLResetTime", 150);
    ZYM_ReadTrendCoefficients(hwMgr, "WM_HalvoUpTrendCoef", jostra->upTrendCoefficients);
    ZYM_ReadTrendCoefficients(hwMgr, "WM_HalvoDownTrendCoef", jostra->downTrendCoefficients);
    if (ZYM_ReadKey(hwMgr, "WM_ABMFeatureEnable", 1) != 0) {
        ZYM_SetCap(hwMgr, ZYM_CAP(1, 17));
    }
    ZYM_ReadMemoryTransitionKeys(hwMgr);
    ReadMemoryThresholdKeys(hwMgr, data);
    /* The key is consulted for this one family. A non-zero value leaves capability (1, 24) as it
       was, and zero or an absent key clears it. */
    if (hwMgr->chipFamily == ZYM_Family_OrlinB && ZYM_ReadKey(hwMgr, "WM_DisableDCODT", 0) == 0) {
        ZYM_ClearCap(hwMgr, ZYM_CAP(1, 24));
    }
    /* Capability (2, 1) makes TF_ZylOrlin_EnableMGCG skip the registers in kLightSleepRegisters. */
    if (ZYM_ReadKey(hwMgr, "WM_MCLSDisable", 0) != 0) {
        ZYM_SetCap(hwMgr, ZYM_CAP(2, 1));
    }
    ZYM_ClearCap(hwMgr, ZYM_CAP(1, 17));
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 21));
}

/* Slots of the back end's own. */

WM_Result ZylOrlin_GetChipVariant(ZYM_HwMgr* hwMgr, uint32_t* variant)
{
    const uint32_t revision = hwMgr->hwRevision;
    /* The tests run from the highest revision down, so each branch needs just its lower bound.
       Revision 45 gives 1 and revision 25 gives 3. The chip id matters below 20 alone, where
       0x689C and 0x689D give 4 and other ids give 2. */
    if (revision >= 40) {
        *variant = 1;
    } else if (revision >= 20) {
        *variant = 3;
    } else {
        *variant = hwMgr->chipId == 0x689C || hwMgr->chipId == 0x689D ? 4 : 2;
    }
    return WM_Result_OK;
}

WM_Result ZylOrlin_CheckVBlankTime(ZYM_HwMgr* hwMgr, uint32_t* flag)
{
    /* Without GDDR5 the limit is 0, and no blanking time can be shorter than that. */
    return ZYM_FlagVBlankShorterThan(hwMgr, ZYM_DpmRecordOf(hwMgr)->gddr5 ? 450 : 0, flag);
}

/* Hands out a copy of the whole structure, so the caller can change it without touching the
   record. */
WM_Result ZylOrlin_GetNORDOPowerLevel(ZYM_HwMgr* hwMgr, ZYM_NORDOPowerLimits* limits)
{
    *limits = ZYM_DpmRecordOf(hwMgr)->nordoPowerLimits;
    return WM_Result_OK;
}

static WM_Result HaltSmc(ZYM_HwMgr* hwMgr)
{
    /* A slot has no table arguments to offer, so the task is called with NULLs and an OK prior
       result. ResumeSmc does the same with the counterpart task, and callers have to pair the two. */
    return TF_ZylJostra_HaltSMC(hwMgr, NULL, NULL, NULL, WM_Result_OK);
}

static WM_Result ResumeSmc(ZYM_HwMgr* hwMgr)
{
    return TF_ZylJostra_ResumeSMC(hwMgr, NULL, NULL, NULL, WM_Result_OK);
}

static WM_Result IsHardwareDCActive(ZYM_HwMgr* hwMgr)
{
    return ZylJostra_ReadACDCGPIOState(hwMgr);
}

static WM_Result IsGPIOAlertActive(ZYM_HwMgr* hwMgr)
{
    return ZylJostra_GetGPIOThrottleState(hwMgr);
}

static WM_Result IsThermalAlertActive(ZYM_HwMgr* hwMgr)
{
    return ZylJostra_ReadExternalThermalGPIOState(hwMgr);
}

static WM_Result RegisterExternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                                  const ZYM_InterruptCallback* callback)
{
    /* The callback is taken apart here without a check, so it must not be NULL. The record itself
       is not passed on, just its function and context. */
    return ZylJostra_RegisterExternalThermalInterrupt(hwMgr, callback->function, callback->context);
}

static WM_Result ClearPCIePerformanceRequestSlot(ZYM_HwMgr* hwMgr)
{
    return ZylOrlin_ClearPCIePerformanceRequest(hwMgr);
}

static WM_Result IsInBACOState(ZYM_HwMgr* hwMgr)
{
    return ZylTamsel_IsInBACOState(hwMgr);
}

static WM_Result IsHwBACOPresent(ZYM_HwMgr* hwMgr)
{
    return ZylTamsel_IsHwBACOPresent(hwMgr);
}

/* Tasks of the back end's own. */

ZYLJOSTRA_TASK(TF_ZylOrlin_UploadSMCFirmware)
{
    const uint32_t revision = hwMgr->hwRevision;
    uint32_t image = ZYM_OrlinImage0;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* The comparisons go from the highest bound down, and reordering them would let a lower bound
       catch newer chips. Revision 45 fails the test for 60 and takes ZYM_OrlinImage40, while
       revision 19 matches none and keeps ZYM_OrlinImage0. */
    if (revision >= 60) {
        image = ZYM_OrlinImage60;
    } else if (revision >= 40) {
        image = ZYM_OrlinImage40;
    } else if (revision >= 20) {
        image = ZYM_OrlinImage20;
    }
    return ZYM_UploadSmcImage(hwMgr, &jostra_SmcLoader, image);
}

/* The header word at the offset, kept only when it was read. */
static WM_Result ReadHeaderWord(ZYM_HwMgr* hwMgr, uint16_t offset, uint16_t* field)
{
    uint32_t value = 0;
    /* The read fetches a full dword but the fields are 16 bits wide, so the low half is kept:
       0x00018A00 would be stored as 0x8A00. The record's smcRamLimit goes along as the bound for
       the access. On failure the field keeps its earlier value. */
    const WM_Result result =
        jostra_ReadSmcSramDword(hwMgr, (uint16_t)(ZYM_SmcFirmwareHeader + offset), &value,
                                ZYM_DpmRecordOf(hwMgr)->smcRamLimit);
    if (result == WM_Result_OK) {
        *field = (uint16_t)value;
    }
    return result;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_ReadSMCFirmwareHeader)
{
    ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    /* All the reads are made before any result is judged, so one failure does not stop the others,
       and the fields that could be read are filled even when the task reports failure. The
       firmware must already be in SMC RAM, which is why the upload task precedes this one in the
       enable list. */
    const WM_Result stateTable =
        ReadHeaderWord(hwMgr, ZYM_SmcHeaderStateTable, &data->stateTableStart);
    const WM_Result softRegisters =
        ReadHeaderWord(hwMgr, ZYM_SmcHeaderSoftRegisters, &data->softRegisterStart);
    const WM_Result fanTable = ReadHeaderWord(hwMgr, ZYM_SmcHeaderFanTable, &data->fanTableStart);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* This result does not enter the answer. After a failed read mcRegisterTableStart simply keeps
       its former value. */
    ReadHeaderWord(hwMgr, ZYM_SmcHeaderMCRegisterTable, &data->mcRegisterTableStart);
    return stateTable == WM_Result_OK && softRegisters == WM_Result_OK && fanTable == WM_Result_OK
               ? WM_Result_OK
               : WM_Result_Failed;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_ProgramTimingSoftRegisters)
{
    const uint32_t reference = ZylJostra_GetReferenceClock(hwMgr);
    /* Multiplying before dividing keeps the precision of the integer arithmetic. A reference of
       2755 gives 1267300 / 100 = 12673, whereas dividing first would give 27 * 460 = 12420. The
       32-bit product stays in range for references up to 9336885. */
    WM_Result first = ZylJostra_WriteSoftRegister(hwMgr, kSoftMemoryTime, reference * 460 / 100);
    WM_Result result;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    result = ZylJostra_WriteSoftRegister(hwMgr, kSoftUnknown68, 1);
    /* The earliest failure is kept while the remaining writes still go ahead. The result of the
       shared routine at the end is returned only when the three writes before it succeeded. */
    first = first != WM_Result_OK ? first : result;
    result = ZylJostra_WriteSoftRegister(hwMgr, kSoftUnknown90, 170);
    first = first != WM_Result_OK ? first : result;
    result = ZylJostra_ProgramTimingSoftRegisters(hwMgr);
    return first != WM_Result_OK ? first : result;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_ProgramSMCGPIODebug)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* The shared routine receives the soft-register writer as a function pointer, which keeps it
       independent of this chip generation. The values come from the record's smcGpioDebug. */
    return ZYM_ProgramSmcGpioDebug(hwMgr, ZYM_StateTableRecordOf(hwMgr)->smcGpioDebug,
                                   ZylJostra_WriteSoftRegister);
}

ZYLJOSTRA_TASK(TF_ZylOrlin_ProgramDword1C5)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* The third argument holds the bits to clear and the fourth the bits to set. Here bit 25 goes
       to 0, and bits 3:0, 20, 22 and 23 go to 1. The low four bits then read 15, the same level
       the display task writes when no display is active. */
    ZYM_ChangeRegisterBits(hwMgr, kDword1C5, 1u << 25, 0xFu | 1u << 20 | 1u << 22 | 1u << 23);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_EnableSpreadSpectrum)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* The list runs this task when either capability is present, so each one has to be tested
       again before its own bit is set. */
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 27))) {
        ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, 0, kEngineSpread);
    }
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 26))) {
        ZYM_ChangeRegisterBits(hwMgr, kMemorySpread, 0, 1u << 24);
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_DisableSpreadSpectrum)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* No capability is consulted, since clearing a bit that was not set changes nothing. It also
       clears bit 0 of kSpreadSpectrumEnable and bit 25 of kMemorySpread, which the enable task
       does not set. In the disable list it runs after the SMC has been stopped. */
    ZYM_ChangeRegisterBits(hwMgr, kSpreadSpectrumEnable, 1u, 0);
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, kEngineSpread, 0);
    ZYM_ChangeRegisterBits(hwMgr, kMemorySpread, 1u << 24 | 1u << 25, 0);
    return WM_Result_OK;
}

static void WriteClockGating(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t value)
{
    /* The index goes through kCgIndex rather than a direct register address. Callers write
       kBroadcastSelect first, and new callers should do likewise. */
    ZYM_WriteIndirectRegister(hwMgr, kCgIndex, index, value);
}

ZYLJOSTRA_TASK(TF_ZylOrlin_EnableMGCG)
{
    const ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    size_t i;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* The selection affects the writes that follow it, so it has to come before the indexed
       values. TF_ZylOrlin_DisableMGCG and WriteCgcgIndices keep the same order. */
    ZYM_WriteRegister(hwMgr, kBroadcastSelect, kBroadcastAll);
    WriteClockGating(hwMgr, 0, data->jostra.mgcgCgttLocal0);
    /* Bits 12 and 13 are forced to 0 whatever the key says. A key of 0xFFFFFFFF becomes
       0xFFFFCFFF, exactly what the disable task writes to this index, so the two bits are 0 in
       both states. */
    WriteClockGating(hwMgr, 1, data->jostra.mgcgCgttLocal1 & ~(3u << 12));
    WriteClockGating(hwMgr, 2, data->mgcgCgttLocal2);
    WriteClockGating(hwMgr, 3, data->mgcgCgttLocal3);
    /* The same capability guards this register in the disable task. The two tests must stay alike,
       or one task would change a register that the other leaves alone. */
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 8))) {
        ZYM_WriteRegister(hwMgr, kCgtsSmControl, data->jostra.cgtsSmControl);
    }
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 1))) {
        for (i = 0; i < WM_COUNT(kLightSleepRegisters); ++i) {
            ZYM_ChangeRegisterBits(hwMgr, kLightSleepRegisters[i], 0, 1u << 19);
        }
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_DisableMGCG)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_WriteRegister(hwMgr, kBroadcastSelect, kBroadcastAll);
    WriteClockGating(hwMgr, 0, 0xFFFFFFFFu);
    /* Index 1 differs from its neighbours because bits 12 and 13 stay 0 here as well. */
    WriteClockGating(hwMgr, 1, 0xFFFFCFFFu);
    WriteClockGating(hwMgr, 2, 0xFFFFFFFFu);
    WriteClockGating(hwMgr, 3, 0xFFFFFFFFu);
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 8))) {
        /* One value serves every revision, unlike the value used for enabling. It equals the
           default for revisions below 40, 0x81944BC0, with bits 21 and 22 set in addition. */
        ZYM_WriteRegister(hwMgr, kCgtsSmControl, 0x81F44BC0u);
    }
    return WM_Result_OK;
}

static void WriteCgcgIndices(ZYM_HwMgr* hwMgr, uint32_t value)
{
    uint32_t index;
    ZYM_WriteRegister(hwMgr, kBroadcastSelect, kBroadcastAll);
    /* The upper bound is included, so indexes 32 to 43 are written, twelve in all. */
    for (index = kFirstCgcgIndex; index <= kLastCgcgIndex; ++index) {
        WriteClockGating(hwMgr, index, value);
    }
}

ZYLJOSTRA_TASK(TF_ZylOrlin_EnableCGCG)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* With capability (2, 0) set, both the indexed registers and the light-sleep bit are left
       alone, here and in the disable task. */
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 0))) {
        WriteCgcgIndices(hwMgr, 0xFFFFFFFFu);
        ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, 0, kLightSleep);
    }
    /* Dynamic gating is switched on last, once the indexed registers and light sleep are in place,
       and it does not depend on the capability tested above. */
    ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, 0, kDynamicClockGating);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_DisableCGCG)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Undoes the enable task in reverse order: gating goes off first, and the light-sleep bit and
       the indexed registers follow at the end. */
    ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, kDynamicClockGating, 0);
    /* The reset bit is raised and lowered again in two separate register changes. Merging them
       into one would lose the pulse. */
    ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, 0, kClockGatingReset);
    ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, kClockGatingReset, 0);
    /* The value is dropped on purpose, as the access itself is what counts. It sits between the
       reset pulse and the light-sleep changes and should not be removed as unused. */
    ZYM_ReadRegister(hwMgr, kCgcgDummyRead);
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 0))) {
        ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, kLightSleep, 0);
        WriteCgcgIndices(hwMgr, 0);
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_ClearDword191Bit0)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, 1u, 0);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_ClearDword192Bit5)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Bit 5 is cleared only where capability (0, 8) is absent, a condition held in the enable list
       rather than here. */
    ZYM_ChangeRegisterBits(hwMgr, kMclkPMControl, 1u << 5, 0);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_EnableGlobalPowerManagement)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* The enable list places this after the SMC has been started and told that no display is
       active, and before clock gating is turned on. */
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, 0, kGlobalPowerManagement);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_NotifyNoDisplay)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Gives the freshly started SMC a defined display state.
       TF_ZylOrlin_DisplayConfigurationChanged sends the real one later. The outcome of the message
       is not passed on. */
    jostra_SendMsgToSmc(hwMgr, kNoDisplayMessage);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_DisplayConfigurationChanged)
{
    /* Starting from 0 means that a query which writes nothing counts as no active display. */
    uint32_t displays = 0;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays);
    /* The field is set to 15 without a display, 12 with one and 0 with two or more. The other bits
       of the register, which TF_ZylOrlin_ProgramDword1C5 set up, are kept. */
    ZYM_WriteRegisterField(hwMgr, kDword1C5, kDisplayLevelBits,
                           displays == 0   ? 15u
                           : displays == 1 ? 12u
                                           : 0u);
    /* The selected controller is replaced only if it is no longer active. If the low three bits
       read 5, controller 5 is inactive and the query returns 2, the field becomes 2. With no
       displays the test stops at its first half, and the selection stays as it is. */
    if (displays > 0 &&
        !KIVO_IsControllerIndexActive(hwMgr->pKIVO, ZYM_ReadRegister(hwMgr, kCrtcSelect) & 7u)) {
        uint32_t controller = 0;
        KIVO_GetActiveControllerIndex(hwMgr->pKIVO, &controller);
        ZYM_WriteRegisterField(hwMgr, kCrtcSelect, 7u, controller);
    }
    /* Sent after the registers have been updated, so the SMC hears of the change once they match
       it. */
    jostra_SendMsgToSmc(hwMgr, displays > 0 ? kDisplayMessage : kNoDisplayMessage);
    return WM_Result_OK;
}

static ZYLJOSTRA_TASK(UpdateABMPipe)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Wraps the shared routine in the task signature so that a list can run it under a condition. */
    Plimb_UpdateABMPipe(hwMgr);
    return WM_Result_OK;
}

/* Task tables. */

static const ZYM_MasterTableEntry kSetupAsic[] = {
    {NULL, TF_ZylOrlin_UploadMCFirmware},
    {NULL, TF_ZYM_SaveClockRegisters},
    {NULL, TF_ZylJostra_SaveProfileRegister},
    {NULL, TF_ZylJostra_DetectMemoryType},
    {ZYM_IfCap_2_10, TF_ZylOrlin_ClearPCIePerformanceRequest},
    {ZYM_IfCap_2_10, TF_ZylOrlin_AdvertisePCIeGen2},
    {NULL, TF_ZylJostra_DetectPCIeGen2},
    {NULL, TF_Jostradpm_EnableStaticPM},
    {NULL, TF_ZylJostra_ReadMCUcodeVersion},
    {NULL, NULL},
};

/* The new state, the memory-controller registers and the timings are written between halt and
   resume, so the SMC cannot act on half-written data, and the switch is requested once it runs
   again. The faster PCIe link is requested before the change and the slower one after it, which
   keeps bandwidth available during the transition. */
static const ZYM_MasterTableEntry kSetPowerState[] = {
    {NULL, TF_ZylJostra_ForceLowLevel},
    {ZYM_IfCap_2_10, TF_ZylOrlin_RequestPCIeGen2BeforeStateChange},
    {NULL, TF_ZylJostra_SetQVXClocksBeforeSetEngClock},
    {NULL, TF_ZylJostra_HaltSMC},
    {NULL, TF_ZylOrlin_UploadDriverState},
    {ZYM_IfCap_1_25, TF_ZylOrlin_UploadDriverMCRegisters},
    {NULL, TF_ZylOrlin_ProgramMemoryTimingParameters},
    {NULL, TF_ZylJostra_ResumeSMC},
    {NULL, TF_ZylJostra_SwitchToSwState},
    {NULL, TF_ZylJostra_SetQVXClocksAfterSetEngClock},
    {ZYM_IfCap_2_10, TF_ZylOrlin_RequestPCIeGen1AfterStateChange},
    {NULL, NULL},
};

/* The forced low level comes before the switch to the initial state, as it also leads the list for
   setting a power state. */
static const ZYM_MasterTableEntry kResetAsic[] = {
    {NULL, TF_ZylJostra_ForceLowLevel},
    {NULL, TF_ZylJostra_SwitchToInitialState},
    {NULL, NULL},
};

static const ZYM_MasterTableEntry kSetPCIeLaneWidth[] = {
    {NULL, TF_ZylJostra_SetPCIeLaneWidth},
    {NULL, NULL},
};

static const ZYM_MasterTableEntry kUpdateMMClockGating[] = {
    {NULL, TF_ZylJostra_RestrictPerformanceLevels},
    {NULL, NULL},
};

static const ZYM_MasterTableEntry kDisplayConfigurationChanged[] = {
    {NULL, TF_ZylOrlin_DisplayConfigurationChanged},
    {ZYM_IfCap_1_17, UpdateABMPipe},
    {NULL, NULL},
};

/* The middle of this list is a chain of dependencies. The firmware is uploaded, its header yields
   the table and soft-register addresses, the tables and soft registers are filled, and only then
   is the SMC started. Messages to the SMC, global power management and clock gating come after the
   start. A new step that needs the header addresses belongs behind
   TF_ZylOrlin_ReadSMCFirmwareHeader. */
static const ZYM_MasterTableEntry kEnableDynamicStateManagement[] = {
    {ZYM_IfCap_0_22, TF_ZylJostra_ResumeDynamicClockGating},
    {NULL, TF_Jostradpm_StopIfDPMOn},
    {ZYM_IfVddcByGPIO, TF_ZylJostra_EnableVoltageControl},
    {ZYM_IfVddcByGPIO, TF_ZylOrlin_ConstructVoltageTables},
    {ZYM_IfCap_1_22, TF_ZylOrlin_InitializeMVDDSplit},
    {ZYM_IfCap_1_25, TF_ZylOrlin_InitializeMCRegAddresses},
    {ZYM_IfCap_1_25, TF_ZylOrlin_SelectMCRegisterSet0},
    {ZYM_IfCap_1_25, TF_ZylOrlin_ReadVBIOSMCRegTable},
    {ZYM_IfCap_1_25, TF_ZylOrlin_SelectMCRegisterSet1},
    {ZYM_IfCap_0_18, TF_ZylJostra_EnableBackBias},
    {ZYM_IfCapAny_0_26_27, TF_ZylOrlin_EnableSpreadSpectrum},
    {ZYM_IfCap_0_4, TF_Jostradpm_EnableThermalProtection},
    ZYLJOSTRA_DPM_PARAMETER_TASKS,
    {NULL, TF_ZylJostra_SetDword184Bit5},
    {NULL, TF_ZylOrlin_ProgramDword1C5},
    {NULL, TF_ZylJostra_EnableVotingRights},
    {ZYM_IfCap_0_29, TF_ZylOrlin_EnableDynamicPCIeGen2},
    {NULL, TF_ZylOrlin_UploadSMCFirmware},
    {NULL, TF_ZylJostra_ReadSMCFirmwareVersion},
    {NULL, TF_ZylOrlin_ReadSMCFirmwareHeader},
    {NULL, TF_ZylOrlin_InitSMCTable},
    {ZYM_IfCap_1_25, TF_ZylOrlin_PopulateMCRegTable},
    {NULL, TF_ZylOrlin_ProgramTimingSoftRegisters},
    {NULL, TF_ZylOrlin_ProgramSMCGPIODebug},
    {NULL, TF_ZylJostra_StartSMC},
    {NULL, TF_ZylOrlin_NotifyNoDisplay},
    {NULL, TF_ZylOrlin_ClearDword191Bit0},
    {ZYM_IfNotCap_0_8, TF_ZylOrlin_ClearDword192Bit5},
    {NULL, TF_ZylOrlin_EnableGlobalPowerManagement},
    {ZYM_IfCap_0_22, TF_ZylOrlin_EnableCGCG},
    {ZYM_IfNotCap_1_7, TF_ZylOrlin_EnableMGCG},
    {NULL, TF_ZylJostra_SetupGfxActivityInterrupts},
    {NULL, TF_ZylJostra_EnableDPMEventSource},
    {NULL, NULL},
};

/* Event sources and clock gating are shut down while DPM is still up, then DPM stops and the SMC
   after it. Conditions shared with the enable list, such as the one for CGCG, must match there, so
   that what was switched on is switched off again. */
static const ZYM_MasterTableEntry kDisableDynamicStateManagement[] = {
    {NULL, TF_Jostradpm_StopIfDPMOff},
    {NULL, TF_ZylJostra_DisableVotingRights},
    {ZYM_IfCap_0_4, TF_Jostradpm_DisableThermalProtection},
    {NULL, TF_ZylJostra_DisableDPMEventSource},
    {ZYM_IfCap_0_29, TF_ZylJostra_DisableDynamicPCIeGen2},
    {NULL, TF_ZylJostra_CleanupGfxActivityInterrupts},
    {ZYM_IfCap_0_22, TF_ZylOrlin_DisableCGCG},
    {ZYM_IfNotCap_1_7, TF_ZylOrlin_DisableMGCG},
    {NULL, TF_Jostradpm_StopDPM},
    {NULL, TF_ZylJostra_StopSMC},
    {NULL, TF_ZylOrlin_DisableSpreadSpectrum},
    {ZYM_IfCap_1_25, TF_ZylOrlin_SelectMCRegisterSet1},
    {NULL, TF_ZylJostra_RestoreProfileRegister},
    {NULL, NULL},
};

/* Each list above must keep its closing pair of NULLs, since the wrapped table has no entry count
   of its own here. */
ZYM_PLAIN_MASTER_TABLE(kSetupAsicTable, kSetupAsic);
ZYM_PLAIN_MASTER_TABLE(kSetPowerStateTable, kSetPowerState);
ZYM_PLAIN_MASTER_TABLE(kResetAsicTable, kResetAsic);
ZYM_PLAIN_MASTER_TABLE(kSetPCIeLaneWidthTable, kSetPCIeLaneWidth);
ZYM_PLAIN_MASTER_TABLE(kUpdateMMClockGatingTable, kUpdateMMClockGating);
ZYM_PLAIN_MASTER_TABLE(kDisplayConfigurationChangedTable, kDisplayConfigurationChanged);
ZYM_PLAIN_MASTER_TABLE(kEnableDynamicStateManagementTable, kEnableDynamicStateManagement);
ZYM_PLAIN_MASTER_TABLE(kDisableDynamicStateManagementTable, kDisableDynamicStateManagement);

/* Generates a list with a single conditional step and the table around it. The pasted name keeps
   the entry arrays distinct, and capability (0, 23) decides whether the step runs. */
#define MM_CLOCK_TABLE(name, task)                                                              \
    static const ZYM_MasterTableEntry name##Entries[] = {{ZYM_IfCap_0_23, task}, {NULL, NULL}}; \
    static const ZYM_MasterTable name = {0, 0, name##Entries}
MM_CLOCK_TABLE(kAVPOn, TF_ZylJostra_AVPClockOn);
MM_CLOCK_TABLE(kAVPOff, TF_ZylJostra_AVPClockOff);
MM_CLOCK_TABLE(kIDCTOn, TF_ZylJostra_IDCTClockOn);
MM_CLOCK_TABLE(kIDCTOff, TF_ZylJostra_IDCTClockOff);
MM_CLOCK_TABLE(kQVXOn, TF_ZylJostra_QVXClockOn);
MM_CLOCK_TABLE(kQVXOff, TF_ZylJostra_QVXClockOff);
#undef MM_CLOCK_TABLE
/* Position carries the meaning: each engine has its on table directly followed by its off table.
   Reordering would run the wrong clock task without any compiler message. */
static const ZYM_MasterTable* const kMMClockTables[ZYM_MMClockTables] = {
    &kAVPOn, &kAVPOff, &kIDCTOn, &kIDCTOff, &kQVXOn, &kQVXOff};

const ZYM_SmcMasters ZylOrlin_Masters = {
    .setupAsic = &kSetupAsicTable,
    .setPowerState = &kSetPowerStateTable,
    .resetAsic = &kResetAsicTable,
    .setPCIeLaneWidth = &kSetPCIeLaneWidthTable,
    .disableDynamicStateManagement = &kDisableDynamicStateManagementTable,
    .enableDynamicStateManagement = &kEnableDynamicStateManagementTable,
    .displayConfigurationChanged = &kDisplayConfigurationChangedTable,
    .updateMMClockGating = &kUpdateMMClockGatingTable,
    .mmClockTables = kMMClockTables,
};

/* Slots. */

static const ZYM_ThermalInterruptSlots kThermalSlots = {
    ZylJostra_RegisterInternalThermalInterrupt, ZylJostra_UnregisterInternalThermalInterrupt,
    RegisterExternalThermalInterrupt, ZylJostra_UnregisterExternalThermalInterrupt};

/* Slots not named here are NULL in this set, as C zeroes members left out of an initializer. The
   wrappers above appear where a slot needs a task or a callback in another form. */
static const ZYM_HwMgrFunctions kOrlinFunctions = {
    .getPCIeLaneWidth = WM_Halvo_GetPCIeLaneWidth,
    .getBusParameters = WMPCIeBus_GetBusParameters,
    .unInitialize = ZylOrlin_UnInitialize,
    .updateClockGating = ZylJostra_SetMMClockGating,
    .updatePowerGating = ZYM_AnswerOKToTwoValues,
    .getClockGatingStatus = ZylJostra_GetClockGatingStatus,
    .addDPMEventSource = ZylJostra_EnableDPMEventSource,
    .removeDPMEventSource = ZylJostra_DisableDPMEventSource,
    .registerGPIOInterrupt = ZylJostra_RegisterThrottleInterrupt,
    .unregisterGPIOInterrupt = ZylJostra_UnregisterThrottleInterrupt,
    .isGPIOAlertActive = IsGPIOAlertActive,
    .registerGPIOAlertInterrupt = ZylJostra_RegisterPowerSourceInterrupt,
    .unregisterGPIOAlertInterrupt = ZylJostra_UnregisterPowerSourceInterrupt,
    .isThermalAlertActive = IsThermalAlertActive,
    .setAlertThrottling = ZylJostra_NotifyThermalEvent,
    .haltSmc = HaltSmc,
    .resumeSmc = ResumeSmc,
    .setPerformanceLevelLimit = ZylJostra_StepPerformanceLevel,
    .getMaximumDisplays = ZylOrlin_GetChipVariant,
    .checkVBlankTime = ZylOrlin_CheckVBlankTime,
    .getNORDOPowerLevel = ZylOrlin_GetNORDOPowerLevel,
    .enableVerificationBeforePerformanceRequest = ClearPCIePerformanceRequestSlot,
};

/* Kept apart from the main set because the slot plan offers it as the alternative to
   ZYM_NoHardwareDCFunctions. */
static const ZYM_HwMgrFunctions kHardwareDCFunctions = {
    .isHardwareDCActive = IsHardwareDCActive,
    .setHardwareDCThrottling = ZylJostra_NotifyPowerSource,
};

static const ZYM_HwMgrFunctions kBacoFunctions = {
    .enterBACOState = ZylTamsel_EnterBACOState,
    .exitBACOState = ZylTamsel_ExitBACOState,
    .patchBACOState = ZylTamsel_PatchBACOState,
    .isInBACOState = IsInBACOState,
    .isHwBACOPresent = IsHwBACOPresent,
};

const ZYM_HwMgrFunctions ZylOrlin_StateFunctions = {
    .getPowerStateSize = ZylJostra_GetPowerStateSize,
    .comparePowerStates = ZylJostra_ComparePowerStates,
    .reservedQuery = ZYM_AnswerZero,
    .getNumberOfWattmodeTableEntries = ZylJostra_GetNumberOfWattmodeTableEntries,
    .setPerformanceLevel = ZylJostra_SetPerformanceLevel,
    .getPerformanceLevel = ZylJostra_GetPerformanceLevel,
    .getCurrentPerformanceSettings = ZylJostra_GetCurrentPerformanceLevel,
    .arePowerStatesEqual = ZylJostra_ArePowerStatesEqual,
    .getWattmodeTableEntry = ZylOrlin_GetWattmodeTableEntry,
    .patchBootState = ZylOrlin_PatchBootState,
};

/* The NULL ends the list of sets. The two sets have no slot in common, so neither overrides the
   other. */
static const ZYM_HwMgrFunctions* const kSets[] = {&ZylOrlin_StateFunctions, &kOrlinFunctions, NULL};

const ZYM_SlotPlan ZylOrlin_Slots = {
    .sets = kSets,
    .internalThermalType = kInternalThermalController,
    .thermal = &kThermalSlots,
    .hardwareDC = &kHardwareDCFunctions,
    .noHardwareDC = &ZYM_NoHardwareDCFunctions,
    .baco = &kBacoFunctions,
};

/* Start-up. */

WM_Result ZylOrlin_Initialize(ZYM_HwMgr* hwMgr)
{
    WM_Result result;
    if (hwMgr == NULL) {
        WM_REPORT("(NULL != pHwMgr)", "Invalid Parameter!");
        return WM_Result_Failed;
    }
    /* Capability (0, 22) is the condition for the CGCG tasks in both the enable and the disable
       list, so revisions below 20 skip them. */
    if (hwMgr->hwRevision < 20) {
        ZYM_ClearCap(hwMgr, ZYM_CAP(0, 22));
    }
    ZYM_CheckThrottlingSources(hwMgr);
    /* Everything that follows reads or writes the private record, so this must succeed first. The
       size passed is that of the full state-table record, which contains the DPM record. */
    result = ZYM_AllocateStateTableRecords(hwMgr, (uint32_t)sizeof(ZYM_StateTableRecord),
                                           ZylOrlin_GetMclkFrequencyRatio);
    if (result == WM_Result_OK) {
        /* The DPM record is looked up here and not at the top, because it does not exist until the
           allocation has succeeded. */
        ZYM_DpmRecord* jostra = ZYM_DpmRecordOf(hwMgr);
        ZylOrlin_ReadDynamicStateParameters(hwMgr);
        ZYM_ReadVoltageControl(hwMgr, &jostra->vddcControlledByGPIO, &jostra->vddciControlled);
        result = ZYM_BuildSmcRuntimeTables(hwMgr, &ZylOrlin_Masters);
    }
    /* One exit serves a failed allocation and a failed table build, so the tear-down must cope
       with a partly built back end. Its own result is dropped, and the caller sees the original
       failure. */
    if (result != WM_Result_OK) {
        ZylOrlin_UnInitialize(hwMgr);
        return result;
    }
    /* Slots are filled after the last step that can fail in this function. */
    ZYM_FillSlotsByPlan(hwMgr, &ZylOrlin_Slots);
    ZYM_WriteSmcPlatformSettings(hwMgr, ZylJostra_LevelCount);
    ZYM_ReadBacoAndMemoryKeys(hwMgr, &ZYM_StateTableRecordOf(hwMgr)->mcProgrammingFlags);
    return WM_Result_OK;
}

WM_Result ZylOrlin_UnInitialize(ZYM_HwMgr* hwMgr)
{
    const WM_Result result = ZylJostra_UnInitialize(hwMgr);
    WM_Result released = WM_Result_OK;
    /* pABM may be NULL, for instance when start-up failed early, and then there is nothing to
       release. */
    if (hwMgr->pABM != NULL) {
        released = KIVO_ReleaseMemory(hwMgr->pKIVO, hwMgr->pABM);
        if (released != WM_Result_OK) {
            WM_REPORT("(WM_Result_OK == r2)", "Backend private data memory is not released!");
        }
        /* Cleared even if the release failed, so a second tear-down does not release the same
           memory again. */
        hwMgr->pABM = NULL;
    }
    return result == WM_Result_OK ? WM_Result_OK : released;
}
