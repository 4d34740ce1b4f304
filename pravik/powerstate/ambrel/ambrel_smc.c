/*
 * Builds the SMC's state table and the MC register table, loads the MC sequencer firmware and
 * decides when the chip may use its ultra-low-voltage state. Building the state table calls back
 * into this code after the initial and ACPI states, which is where the boot level copy, the
 * deep-sleep divider and the ULV state are prepared. ULV then depends on one shared flag,
 * ulvSupported: once it is cleared, the disable task sends no message and the enable task does
 * nothing. To enter ULV, a state must first pass the compatibility check, then DRAM timings are
 * set, and only then is the SMC told.
 */
#include <stddef.h>

#include "pravik/powerstate/ambrel/ambrel_dynamicstate.h"
#include "pravik/powerstate/ambrel/ambrel_hwmgr.h"
#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/mc_register_table.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmmcregtable.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_adjustlists.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/jostra/jostra_smc.h"

static const char kModule[] = "ambrel_smc";

/* A macro rather than a function, so that the function name and line logged are those of the place
   that traces. */
#define TRACE(...)                                                                                 \
    WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Information, \
                  __VA_ARGS__)

enum {
    kEnableULVMessage = 98,
    kDisableULVMessage = 99,
    kUsableOnDC = 1,
    kInitialArbiterSet = 10,
    kUlvMCRegisterSet = 1,
    kUlvControl = 0x232,
    kUlvParameter = 0x233,
    kDeepSleepControl = 0x230,
    kDeepSleepDividerBits = 0xFFu << 16,
    kRefreshRegister = 0x9EC,
    kBurstRegister = 0xA02,
    /* Must equal the constant of the same name in ambrel_hwmgr.c, which tests the flag set here. */
    kBacoBootLevelGen2 = 1u << 3,
    kMemoryModuleRegister = 0x5CD,
    kDefaultSplitFrequency = 30000,
    kMCRegisterLimit = ZYM_MCRegisters,
    kMCEntryLimit = ZYM_MCRanges,
    kSequencerControl = 0xA32,
    kSequencerRunning = 1u << 0
};

static uint8_t MemoryModule(ZYM_HwMgr* hwMgr)
{
    /* The cast keeps bits 23 to 16 of the register, so 0x12030000 gives module 3. */
    return (uint8_t)(ZYM_ReadRegister(hwMgr, kMemoryModuleRegister) >> 16);
}

/* ULV. */

ZYLJOSTRA_TASK(ZylAmbrel_DisableULV)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZylAmbrel_PrivateDataOf(hwMgr)->ulvSupported) {
        return WM_Result_OK;
    }
    TRACE("ULV State Disabled\n");
    return ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, kDisableULVMessage));
}

/* Does not look at ulvSupported or at the timings; TF_ZylAmbrel_EnableULVIfCompatible takes care
   of both before calling. */
WM_Result ZylAmbrel_EnableULV(ZYM_HwMgr* hwMgr)
{
    TRACE("ULV State Enabled\n");
    return ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, kEnableULVMessage));
}

/* Logs why a state was refused and returns the 0 that the check passes on. */
static uint32_t Incompatible(const char* reason)
{
    TRACE("%s", reason);
    return 0;
}

/* Returns 1 only if the state's low level and ULV share memory clock and vddci, the configured
   minimum clocks and voltage do not exceed ULV's, and no QVX clock is set. A refusal is a normal
   outcome, not an error. */
uint32_t ZylAmbrel_IsStateULVCompatible(ZYM_HwMgr* hwMgr, const ZylJostraPowerState* state)
{
    const ZylJostraPerformanceLevel* ulv = &ZylAmbrel_PrivateDataOf(hwMgr)->ulvLevel;
    KIVO_ConfigDefaults minimum = {0, 0, 0, 0};
    if (state->low.memoryClock != ulv->memoryClock) {
        return Incompatible(
            "NewState.low.MemoryClock is not the same as the ULVstate.MemoryClock!\n");
    }
    if (state->low.vddci != ulv->vddci) {
        return Incompatible("NewState.low.vddci is not the same as the ULVstate.vddci!\n");
    }
    if (KIVO_LoadConfigDefaults(hwMgr->pKIVO, &minimum) != WM_Result_OK) {
        return Incompatible("Failed to get minimum clock settings!\n");
    }
    /* Equal clocks are accepted; one minimum above its ULV clock is enough to refuse, since ULV
       would then run below what was asked for. */
    if (minimum.minEngineClock > ulv->engineClock || minimum.minMemoryClock > ulv->memoryClock) {
        return Incompatible(
            "Minimum clock settings by NORDO are higher than ULV clock settings!\n");
    }
    /* Level 0 stands for an invalid setting, so it is reported and ULV is refused. */
    if (hwMgr->NORDOPowerLevel == 0) {
        WM_REPORT("pHwMgr->NORDOPowerLevel != WM_NORDO_POWERLEVEL_INVALID",
                  "NORDOPowerLevel = WM_NORDO_POWERLEVEL_INVALID");
        return 0;
    }
    /* The voltage looked up is the one for level 1, whatever level is currently set. */
    if (ZYM_NORDOVoltage(hwMgr, 1) > ulv->vddc) {
        return Incompatible("Minimum voltage by NORDO exceeds ULV voltage!\n");
    }
    if (state->QvxClocks.VCLK != 0 || state->QvxClocks.DCLK != 0) {
        return Incompatible("No ULV support for QVX states!\n");
    }
    return 1;
}

WM_Result ZylAmbrel_SetULVDramTiming(ZYM_HwMgr* hwMgr)
{
    const ZylAmbrelPrivateData* data = ZylAmbrel_PrivateDataOf(hwMgr);
    const ZylJostraPerformanceLevel* ulv = &data->ulvLevel;
    /* The video BIOS programs the timings for the ULV clocks first; if it fails, the refresh and
       burst fields are not touched. RestoreULVDramTiming undoes all of this before the next state
       change. */
    const WM_Result result = WM_VantaCtrl_SetDRAMTiming(hwMgr, ulv->engineClock, ulv->memoryClock);
    if (result != WM_Result_OK) {
        WM_REPORT("result == WM_Result_OK", "VBIOS failed to set DRAM_TIMING for ULV state.");
        return result;
    }
    ZYM_WriteRegisterField(hwMgr, kRefreshRegister, 0xFFu,
                           ZylJostra_CalculateMemoryRefreshRate(hwMgr, ulv->engineClock));
    ZYM_WriteRegisterField(
        hwMgr, kBurstRegister, 0x1Fu,
        ZylOrlin_CalculateBurstTime(data->orlin.jostra.gddr5, ulv->engineClock, ulv->memoryClock));
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylAmbrel_EnableULVIfCompatible)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    WM_Result result;
    ZYLORLIN_INPUT_TASK_ARGUMENTS();
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    /* An unsupported or unsuitable ULV gives OK, so the state change itself still succeeds. */
    if (!ZylAmbrel_PrivateDataOf(hwMgr)->ulvSupported ||
        !ZylAmbrel_IsStateULVCompatible(
            hwMgr, cast_const_ZylJostraPowerState(ZYM_ConstBackEndPartOf(pair->newState)))) {
        return WM_Result_OK;
    }
    /* The timings must be in place before the message, because the SMC may enter ULV once it has
       been told. */
    result = ZylAmbrel_SetULVDramTiming(hwMgr);
    return result == WM_Result_OK ? ZylAmbrel_EnableULV(hwMgr) : result;
}

WM_Result ZylAmbrel_PopulateULVState(ZYM_HwMgr* hwMgr)
{
    ZylAmbrelPrivateData* data = ZylAmbrel_PrivateDataOf(hwMgr);
    ZYM_SmcState* state = &data->orlin.stateTable.ulvState;
    WM_Result result;
    /* A voltage of 0 is taken as no usable ULV level and refused before conversion. */
    if (data->ulvLevel.vddc == 0) {
        return WM_Result_Failed;
    }
    result = ZylOrlin_ConvertPowerLevelToSMC(hwMgr, &data->ulvLevel, &state->levels[0], 0);
    if (result != WM_Result_OK) {
        return result;
    }
    state->flags |= kUsableOnDC;
    state->levels[0].mcArbiterSet = kInitialArbiterSet;
    state->levels[0].mcRegisterSet = kUlvMCRegisterSet;
    /* Copied after the arbiter and register sets are filled in, so the three levels are identical
       and the SMC gets the same settings from whichever it picks. */
    state->levels[1] = state->levels[0];
    state->levels[2] = state->levels[0];
    TRACE("ULV State Populated\n");
    /* The control registers are written only after the level has been converted, so a failed build
       leaves them alone. */
    ZYM_WriteRegister(hwMgr, kUlvControl, data->ulvControl);
    ZYM_WriteRegister(hwMgr, kUlvParameter, data->ulvParameter);
    return WM_Result_OK;
}

/* The state table. */

static void KeepBootLevelForBaco(ZYM_HwMgr* hwMgr)
{
    ZylAmbrelPrivateData* data = ZylAmbrel_PrivateDataOf(hwMgr);
    ZYM_DpmRecord* jostra = &data->orlin.jostra;
    const ZYM_SmcLevel* level = &data->orlin.stateTable.initialState.levels[0];
    const uint8_t bacoGen2 = (uint8_t)jostra->bacoLevel.pcieGen2;
    /* A copy is needed only when the boot level and the BACO level differ in their gen2 flag. The
       flag set here tells RestoreBootLevel that bootLevelCopy holds something valid; the table's
       own level is not changed. */
    if (level->pcieGen2InUse != bacoGen2) {
        jostra->bacoFlags |= kBacoBootLevelGen2;
        data->bootLevelCopy = *level;
        data->bootLevelCopy.pcieGen2InUse = bacoGen2;
    }
}

static void ProgramDeepSleepDivider(ZYM_HwMgr* hwMgr)
{
    ZylAmbrelPrivateData* data = ZylAmbrel_PrivateDataOf(hwMgr);
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 6))) {
        return;
    }
    /* Without a known, non-zero minimum the division below is impossible, so the capability is
       cleared and deep sleep is dropped. */
    if (!data->deepSleepMinimumKnown || data->deepSleepMinimumEngineClock == 0) {
        TRACE("Invalid Minimum SCLK Value!\n");
        ZYM_ClearCap(hwMgr, ZYM_CAP(2, 6));
        return;
    }
    /* The divider is the frequency as a fraction of 256: 4000 against a minimum clock of 10000
       gives 102, shifted into bits 23 to 16. The 64-bit product avoids overflow at large key
       values, and the quotient fits eight bits only while the frequency is below the minimum
       clock. */
    ZYM_WriteRegisterField(
        hwMgr, kDeepSleepControl, kDeepSleepDividerBits,
        (uint32_t)((uint64_t)data->deepSleepFrequency * 256 / data->deepSleepMinimumEngineClock)
            << 16);
}

/* Has to run once the initial state is filled in, because the boot level copy is taken from its
   level 0. */
static void AfterInitialState(ZYM_HwMgr* hwMgr)
{
    KeepBootLevelForBaco(hwMgr);
    ProgramDeepSleepDivider(hwMgr);
}

/* The ACPI levels on the MC register set 0, and the ULV state. */
static void AfterAcpiState(ZYM_HwMgr* hwMgr)
{
    ZylAmbrelPrivateData* data = ZylAmbrel_PrivateDataOf(hwMgr);
    ZYM_SmcState* acpi = &data->orlin.stateTable.acpiState;
    uint32_t i;
    for (i = 0; i < ZylJostra_LevelCount; ++i) {
        acpi->levels[i].mcRegisterSet = 0;
    }
    /* A failed ULV build does not fail the table. Clearing the flag makes the later ULV tasks do
       nothing, so the chip carries on without ULV. */
    if (data->ulvSupported && ZylAmbrel_PopulateULVState(hwMgr) != WM_Result_OK) {
        data->ulvSupported = 0;
        TRACE("Failed to populate ULV State!\n");
    }
}

ZYLJOSTRA_TASK(TF_AmbrelInitSMCTable)
{
    static const ZYM_StateTableBuild kBuild = {
        jostra_CopyBytesToSmc, cast_const_ZylJostraPowerState, AfterInitialState, AfterAcpiState};
    ZYLORLIN_INPUT_TASK_ARGUMENTS();
    /* The input is the state the table is built from; the two callbacks add Ambrel's parts after
       the initial and the ACPI state. */
    return ZYM_BuildStateTable(hwMgr, (const ZYM_PowerState*)input, &kBuild);
}

/* The MVDD split. */

static uint32_t SplitFrequency(ZYM_HwMgr* hwMgr)
{
    WM_VantaCtrl_MemoryInfo info;
    uint32_t frequency = 0;
    /* Only the success of this query matters; the details it returns are not used. If the module
       cannot be identified, the frequency is 0 and the key is not read. */
    if (WM_VantaCtrl_GetMemoryInfo_V21(hwMgr, MemoryModule(hwMgr), &info) != WM_Result_OK) {
        return 0;
    }
    KIVO_ReadRegistry(hwMgr->pKIVO, "WM_MvddSplitMclkFreq", &frequency, kDefaultSplitFrequency);
    return frequency;
}

ZYLJOSTRA_TASK(TF_ZylAmbrel_InitializeMVDDSplit)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZYM_InitializeMvddSplit(hwMgr, &ZylAmbrel_PrivateDataOf(hwMgr)->orlin.mvdd,
                                   SplitFrequency);
}

/* The MC register table from the video BIOS. */

static uint16_t PartnerOf(uint16_t live)
{
    size_t i;
    for (i = 0; i < WM_COUNT(ZYM_MCRegisterPartners); ++i) {
        if (ZYM_MCRegisterPartners[i].live == live) {
            return ZYM_MCRegisterPartners[i].smc;
        }
    }
    /* A register without a partner stands for itself, so callers need no separate failure case. */
    return live;
}

static void CopyLiveRegistersToPartners(ZYM_HwMgr* hwMgr)
{
    size_t i;
    for (i = 0; i < WM_COUNT(ZYM_MCRegisterPartners); ++i) {
        const ZYM_SmcMCAddress* pair = &ZYM_MCRegisterPartners[i];
        /* Pairs with one shared address are skipped, as the copy would only write a register back
           to itself. */
        if (pair->smc != pair->live) {
            ZYM_WriteRegister(hwMgr, pair->smc, ZYM_ReadRegister(hwMgr, pair->live));
        }
    }
}

static const WM_MCRegisterTableShape kMCTableShape = {
    kMCRegisterLimit,
    kMCEntryLimit,
    "(pTable->last <= SMC_TAMSEL_MC_REGISTER_ARRAY_SIZE)",
    "(pTable->num_entries <= MAX_AC_TIMING_ENTRIES)",
    "(j < SMC_TAMSEL_MC_REGISTER_ARRAY_SIZE)",
    PartnerOf};

static uint32_t HighHalf(uint32_t current, uint32_t vbiosValue, uint32_t gddr5)
{
    (void)current;
    (void)gddr5;
    /* 0x12345678 becomes 0x1234. The two unused parameters are there to match the signature of the
       other derivation functions. */
    return vbiosValue >> 16;
}

static WM_Result AppendSpecial(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_MCRegisterTable* vbios,
                               uint32_t source, const WM_MCDerivedRegister* special,
                               const WM_MCRegisterTableView* view)
{
    /* Passes the register's current value along, because some derivations replace only one half of
       it and keep the rest. */
    return WM_MCRegisterTable_AppendDerived(vbios, source, &kMCTableShape, special,
                                            ZYM_ReadRegister(hwMgr, special->reg),
                                            ZYM_DpmRecordOf(hwMgr)->gddr5, view);
}

/* Adds registers whose values are derived from two of the video BIOS columns. Columns with other
   addresses are passed over, and the first failure ends the search and is returned. */
static WM_Result ZylAmbrel_SetMCSpecialRegisters(ZYM_HwMgr* hwMgr,
                                                 const WM_VantaCtrl_MCRegisterTable* vbios,
                                                 const WM_MCRegisterTableView* view)
{
    static const WM_MCDerivedRegister kOfA81[] = {{0xAA1, 0xA83, WM_MCDerived_HighHalfInto},
                                                  {0xAA2, 0xAAB, WM_MCDerived_LowHalfIntoWithBit8},
                                                  {0xA34, 0xA34, HighHalf}};
    static const WM_MCDerivedRegister kOfA82 = {0xAD2, 0xAD1, WM_MCDerived_LowHalfInto};
    const uint32_t gddr5 = ZYM_DpmRecordOf(hwMgr)->gddr5;
    WM_Result result = WM_Result_OK;
    uint32_t i;
    for (i = 0; i < vbios->last && result == WM_Result_OK; ++i) {
        if (vbios->mc_reg_address[i].s1 == 0xA81) {
            /* GDDR5 memory gets the first two derived registers; other memory gets the third,
               0xA34, as well, so the order of the list matters. */
            const uint32_t count = gddr5 ? 2 : 3;
            uint32_t k;
            for (k = 0; k < count && result == WM_Result_OK; ++k) {
                result = AppendSpecial(hwMgr, vbios, i, &kOfA81[k], view);
            }
        } else if (vbios->mc_reg_address[i].s1 == 0xA82) {
            result = AppendSpecial(hwMgr, vbios, i, &kOfA82, view);
        }
    }
    return result;
}

static WM_Result BuildFromVBIOS(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_MCRegisterTable* vbios)
{
    ZYM_MCRegisterTable* table = &ZylAmbrel_PrivateDataOf(hwMgr)->orlin.mcRegisterTable;
    /* The view refers to the private table, so the copy and the derived registers both land there. */
    const WM_MCRegisterTableView view = ZYM_MCRegisterTableView(table);
    WM_Result result = WM_MCRegisterTable_Copy(vbios, &kMCTableShape, &view);
    if (result == WM_Result_OK) {
        result = ZylAmbrel_SetMCSpecialRegisters(hwMgr, vbios, &view);
    }
    if (result == WM_Result_OK) {
        /* Computed last so that the mask takes in the derived registers too; after a failure the
           old mask is left as it was. */
        table->validMask = ZYM_MCInUseMask(table);
    }
    return result;
}

ZYLJOSTRA_TASK(TF_ZylAmbrel_InitializeMCRegTable)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return WM_MCRegisterTable_ReadAndBuild(hwMgr, CopyLiveRegistersToPartners, BuildFromVBIOS);
}

/* The MC sequencer firmware. */

ZYLJOSTRA_TASK(TF_ZylAmbrel_UploadMCFirmware)
{
    const ZylAmbrelPrivateData* data = ZylAmbrel_PrivateDataOf(hwMgr);
    const uint32_t revision = hwMgr->hwRevision;
    uint32_t which;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* The second GDDR5 variant decides the image by itself, before the revision is looked at. */
    if (data->orlin.secondGddr5Variant) {
        which = ZylAmbrel_MCFirmwareSecondGDDR5;
    } else if (revision >= 20 && revision < 40) {
        which = ZylAmbrel_MCFirmware20;
    } else if (revision >= 40 && revision < 60) {
        which = ZylAmbrel_MCFirmware40;
    } else if (revision >= 60 && revision < 80) {
        which = ZylAmbrel_MCFirmware60;
    } else {
        /* The revision is judged before the need for a load, so an unknown one fails even with
           memory that needs no firmware. */
        WM_REPORT("FALSE", "Invalid ASIC family!");
        return WM_Result_Failed;
    }
    /* Other memory types need no load here, and a sequencer that is already running is left alone;
       both count as success. */
    if (!data->orlin.jostra.gddr5 ||
        (ZYM_ReadRegister(hwMgr, kSequencerControl) & kSequencerRunning) != 0) {
        return WM_Result_OK;
    }
    return ZylOrlin_LoadMCFirmware(hwMgr, ZylAmbrel_GetMCFirmware(which));
}
