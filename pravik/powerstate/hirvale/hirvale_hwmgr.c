#include <stddef.h>

#include "pravik/powerstate/common/backend_lifecycle.h"
#include "pravik/powerstate/common/default_slots.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/sclk_deep_sleep_keys.h"
#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmmastertables.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/gorvale/gorvale_adjust.h"
#include "pravik/powerstate/hirvale/hirvale_adjust.h"
#include "pravik/powerstate/hirvale/hirvale_baco.h"
#include "pravik/powerstate/hirvale/hirvale_dpmcontrol.h"
#include "pravik/powerstate/hirvale/hirvale_events.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_loadtrim.h"
#include "pravik/powerstate/hirvale/hirvale_mc.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "pravik/powerstate/hirvale/hirvale_smctable.h"
#include "pravik/powerstate/hirvale/hirvale_statechange.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_smc.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

static const char kModule[] = "hirvale_hwmgr";

#define DEBUG(text)                                                                                \
    WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Information, \
                  "%s", text)
#define TASK ZYLJOSTRA_TASK
#define UNUSED ZYLJOSTRA_UNUSED_TASK_ARGUMENTS

enum {
    kAllocationFailed = 9,
    kMemoryKind = 2,
    kNotSupported = 3,
    kStopTable = 19,
    kVotingClients = 8,
    kMemoryType = 0xA80,
    kMcIndex = 0xA91,
    kMcData = 0xA92,
    kMcFirmwareVersionIndex = 0x9F,
    kMcDllControl = 0xD80,
    kDpmCounterControl = 0x1488
};

/* Words of the SMC's own space. */
#define kGeneralPm 0xC0200000u
#define kSclkPm 0xC0200008u
#define kStaticScreen 0xC0200044u
#define kDisplayGap 0xC0200060u
#define kDeepSleepControl 0xC0200080u
#define kFirstVotingClient 0xC02001A8u
#define kSpllSpreadSpectrum 0xC0500164u
#define kSclkSleep 0xC05001ACu
#define kMclkPadA 0xC0400D30u
#define kMclkPadB 0xC0400D3Cu
#define kMclkPadControl 0xC0400D80u

/* Bits of the general power-management word. */
#define kGlobalPm (1u << 0)
#define kStaticPm (1u << 1)
#define kThermalProtectionOff (1u << 2)
#define kVoltageControl (1u << 10)
#define kSpreadSpectrum (1u << 23)
#define kDpmClockDivider (1u << 21)

static const uint32_t kVotingDefaults[kVotingClients] = {
    0x3FFFC000, 0x400, 0xC00080, 0xC00200, 0xC01680, 0xC00033, 0xC00033, 0x3FFFC000};

static void ChangeSmcWord(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t clear, uint32_t set)
{
    const uint32_t value = ZYM_SmcReadControlWord(hwMgr, address);
    ZYM_WriteIndirectRegister(hwMgr, HirvaleSmc_RamAddressRegister, address,
                              (value & ~clear) | set);
}

static void WriteSmcWord(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t value)
{
    ZYM_WriteIndirectRegister(hwMgr, HirvaleSmc_RamAddressRegister, address, value);
}

/* The message's result; a refusal reports the text and answers 2. */
static WM_Result Message(ZYM_HwMgr* hwMgr, uint32_t message, const char* refused)
{
    if (Hirvale_SendMsgToSmc(hwMgr, message) != SmuMailbox_Ok) {
        if (refused != NULL) {
            WM_REPORT("(WM_Result_OK == result)", refused);
        }
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

/* Setup. */

static TASK(TF_ZylHirvale_DetectMemoryType)
{
    UNUSED();
    ZylHirvale_PrivateDataOf(hwMgr)->memoryIsGddr5 =
        (ZYM_ReadRegister(hwMgr, kMemoryType) & 0xF0000000u) == 0x50000000u;
    return WM_Result_OK;
}

static TASK(TF_ZylHirvale_EnableStaticPowerManagement)
{
    UNUSED();
    ChangeSmcWord(hwMgr, kGeneralPm, 0, kStaticPm);
    return WM_Result_OK;
}

static TASK(TF_ZylHirvale_ReadMcFirmwareVersion)
{
    UNUSED();
    ZYM_WriteRegister(hwMgr, kMcIndex, kMcFirmwareVersionIndex);
    ZylHirvale_PrivateDataOf(hwMgr)->mcFirmwareVersion = ZYM_ReadRegister(hwMgr, kMcData);
    return WM_Result_OK;
}

/* Enable and disable. */

static TASK(TF_ZylHirvale_CheckSmcNotRunning)
{
    UNUSED();
    return Hirvale_IsSmcRunning(hwMgr) ? kStopTable : WM_Result_OK;
}

static TASK(TF_ZylHirvale_CheckSmcRunning)
{
    UNUSED();
    return Hirvale_IsSmcRunning(hwMgr) ? WM_Result_OK : kStopTable;
}

static TASK(TF_ZylHirvale_EnableVoltageControl)
{
    UNUSED();
    ChangeSmcWord(hwMgr, kGeneralPm, 0, kVoltageControl);
    return WM_Result_OK;
}

static TASK(TF_ZylHirvale_EnableSpreadSpectrum)
{
    UNUSED();
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 27))) {
        ChangeSmcWord(hwMgr, kGeneralPm, 0, kSpreadSpectrum);
    }
    return WM_Result_OK;
}

static TASK(TF_ZylHirvale_DisableSpreadSpectrum)
{
    UNUSED();
    ChangeSmcWord(hwMgr, kSpllSpreadSpectrum, 3u, 0);
    ChangeSmcWord(hwMgr, kGeneralPm, kSpreadSpectrum, 0);
    return WM_Result_OK;
}

static TASK(TF_ZylHirvale_EnableThermalProtection)
{
    UNUSED();
    ChangeSmcWord(hwMgr, kGeneralPm, kThermalProtectionOff, 0);
    return WM_Result_OK;
}

static TASK(TF_ZylHirvale_DisableThermalProtection)
{
    UNUSED();
    ChangeSmcWord(hwMgr, kGeneralPm, 0, kThermalProtectionOff);
    return WM_Result_OK;
}

static TASK(TF_ZylHirvale_ProgramStaticScreenThreshold)
{
    const ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    UNUSED();
    ChangeSmcWord(hwMgr, kStaticScreen, 0xFu << 16, (data->staticScreenThresholdUnit & 0xFu) << 16);
    ChangeSmcWord(hwMgr, kStaticScreen, 0xFFFFu, data->staticScreenThreshold & 0xFFFFu);
    return WM_Result_OK;
}

static TASK(TF_ZylHirvale_EnableDisplayGap)
{
    UNUSED();
    ChangeSmcWord(hwMgr, kDisplayGap, 0x02000000u, 0x01000003u);
    return WM_Result_OK;
}

static void WriteVotingClients(ZYM_HwMgr* hwMgr, const uint32_t* clients)
{
    uint32_t i;
    for (i = 0; i < kVotingClients; ++i) {
        WriteSmcWord(hwMgr, kFirstVotingClient + 4 * i, clients != NULL ? clients[i] : 0);
    }
}

static TASK(TF_ZylHirvale_ProgramVotingClients)
{
    UNUSED();
    ChangeSmcWord(hwMgr, kSclkPm, 1u << 5, 0);
    ChangeSmcWord(hwMgr, kSclkPm, 1u << 4, 0);
    WriteVotingClients(hwMgr, ZylHirvale_PrivateDataOf(hwMgr)->votingRightsClients);
    return WM_Result_OK;
}

static TASK(TF_ZylHirvale_ResetVotingClients)
{
    UNUSED();
    ChangeSmcWord(hwMgr, kSclkPm, 0, 1u << 5);
    ChangeSmcWord(hwMgr, kSclkPm, 0, 1u << 4);
    WriteVotingClients(hwMgr, NULL);
    return WM_Result_OK;
}

static TASK(TF_ZylHirvale_SetArbTableCurrentSet)
{
    const uint32_t start = ZylHirvale_PrivateDataOf(hwMgr)->arbTableStart;
    const uint32_t limit = ZylHirvale_PrivateDataOf(hwMgr)->sramEnd;
    uint32_t value = 0;
    WM_Result result;
    UNUSED();
    result = Hirvale_ReadSmcSramDword(hwMgr, start, &value, limit);
    if (result != WM_Result_OK) {
        return result;
    }
    return Hirvale_WriteSmcSramDword(hwMgr, start, (value & 0x00FFFFFFu) | 0x0B000000u, limit);
}

static TASK(TF_ZylHirvale_EnableSclkDeepSleep)
{
    UNUSED();
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 6))) {
        ChangeSmcWord(hwMgr, kSclkSleep, 0xFEu, 1u);
        ChangeSmcWord(hwMgr, kDeepSleepControl, 0, 1u << 31);
    } else {
        ChangeSmcWord(hwMgr, kSclkSleep, 0xFFu, 0);
        ChangeSmcWord(hwMgr, kDeepSleepControl, 1u << 31, 0);
    }
    return WM_Result_OK;
}

static TASK(TF_ZylHirvale_EnableRegulatorHotGpio)
{
    UNUSED();
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 2))) {
        return WM_Result_OK;
    }
    return Message(hwMgr, HirvaleSmc_EnableRegulatorHotGpio, NULL);
}

static TASK(TF_ZylHirvale_NotifyNoDisplay)
{
    UNUSED();
    return Message(hwMgr, HirvaleSmc_NoDisplay, NULL);
}

static TASK(TF_ZylHirvale_EnableSclkControl)
{
    UNUSED();
    ChangeSmcWord(hwMgr, kSclkPm, 1u, 0);
    return WM_Result_OK;
}

static TASK(ZylHirvale_EnableULV)
{
    UNUSED();
    if (!ZylHirvale_PrivateDataOf(hwMgr)->ulvEnabled) {
        return WM_Result_OK;
    }
    DEBUG("ULV State Enabled");
    return Message(hwMgr, HirvaleSmc_EnableUlv, NULL);
}

static TASK(ZylHirvale_DisableULV)
{
    UNUSED();
    if (!ZylHirvale_PrivateDataOf(hwMgr)->ulvEnabled) {
        return WM_Result_OK;
    }
    DEBUG("ULV State Disabled");
    return Message(hwMgr, HirvaleSmc_DisableUlv, NULL);
}

static TASK(TF_ZylHirvale_ResetSmcToDefaults)
{
    UNUSED();
    return Message(hwMgr, HirvaleSmc_ResetToDefaults, NULL);
}

/* DPM start and stop. */

static void ProgramMclkPads(ZYM_HwMgr* hwMgr)
{
    ZYM_WriteRegister(hwMgr, kMcDllControl, ZYM_ReadRegister(hwMgr, kMcDllControl) | (1u << 31));
    WriteSmcWord(hwMgr, kMclkPadA, 5);
    WriteSmcWord(hwMgr, kMclkPadB, 5);
    WriteSmcWord(hwMgr, kMclkPadControl, 0x100005);
    KIVO_Delay(hwMgr->pKIVO, 10);
    WriteSmcWord(hwMgr, kMclkPadA, 0x400005);
    WriteSmcWord(hwMgr, kMclkPadB, 0x400005);
    WriteSmcWord(hwMgr, kMclkPadControl, 0x500005);
}

static TASK(TF_ZylHirvale_EnableSclkMclkDPM)
{
    const ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    UNUSED();
    if (!data->needUpdateDpmTables) {
        return WM_Result_OK;
    }
    if (!data->sclkDpmDisabled &&
        Message(hwMgr, HirvaleSmc_DpmEnable,
                "Failed to enable SCLK DPM during DPM Start Function!") != WM_Result_OK) {
        return WM_Result_Failed;
    }
    if (!data->mclkDpmDisabled) {
        if (Message(hwMgr, HirvaleSmc_MclkDpmEnable,
                    "Failed to enable MCLK DPM during DPM Start Function!") != WM_Result_OK) {
            return WM_Result_Failed;
        }
        ProgramMclkPads(hwMgr);
    }
    return WM_Result_OK;
}

static TASK(TF_ZylHirvale_DisableSclkMclkDPM)
{
    const ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    UNUSED();
    if (!data->needUpdateDpmTables) {
        return WM_Result_OK;
    }
    if (!data->sclkDpmDisabled &&
        Message(hwMgr, HirvaleSmc_DpmDisable,
                "Failed to disable SCLK DPM during DPM stop Function!") != WM_Result_OK) {
        return WM_Result_Failed;
    }
    if (!data->mclkDpmDisabled &&
        Message(hwMgr, HirvaleSmc_MclkDpmDisable,
                "Failed to Disable MCLK DPM during DPM stop Function!") != WM_Result_OK) {
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

TASK(TF_ZylHirvale_StartDPM)
{
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    ChangeSmcWord(hwMgr, kGeneralPm, 0, kGlobalPm);
    ChangeSmcWord(hwMgr, kSclkPm, 0, kDpmClockDivider);
    if (Hirvale_WriteSmcSramDword(hwMgr,
                                  data->softRegistersStart + HirvaleSoft_VoltageChangeTimeout,
                                  0x1000, data->sramEnd) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    ZYM_WriteRegister(hwMgr, kDpmCounterControl, ZYM_ReadRegister(hwMgr, kDpmCounterControl) & ~1u);
    if (Message(hwMgr, HirvaleSmc_VoltageControlEnable,
                "Failed to enable voltage DPM during DPM Start Function!") != WM_Result_OK) {
        return WM_Result_Failed;
    }
    data->needUpdateDpmTables = 1;
    if (TF_ZylHirvale_EnableSclkMclkDPM(hwMgr, input, output, scratch, resultSoFar) !=
        WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to enable Sclk DPM and Mclk DPM!");
        return WM_Result_Failed;
    }
    if (!data->pcieDpmDisabled &&
        Message(hwMgr, HirvaleSmc_PcieDpmEnable,
                "Failed to enable pcie DPM during DPM Start Function!") != WM_Result_OK) {
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

static TASK(TF_ZylHirvale_StopDPM)
{
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    ChangeSmcWord(hwMgr, kGeneralPm, kGlobalPm, 0);
    ChangeSmcWord(hwMgr, kSclkPm, kDpmClockDivider, 0);
    if (!data->pcieDpmDisabled &&
        Message(hwMgr, HirvaleSmc_PcieDpmDisable,
                "Failed to disable pcie DPM during DPM stop Function!") != WM_Result_OK) {
        return WM_Result_Failed;
    }
    data->needUpdateDpmTables = 1;
    if (TF_ZylHirvale_DisableSclkMclkDPM(hwMgr, input, output, scratch, resultSoFar) !=
        WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to disable Sclk DPM and Mclk DPM!");
        return WM_Result_Failed;
    }
    return Message(hwMgr, HirvaleSmc_VoltageControlDisable,
                   "Failed to disable voltage DPM during DPM stop Function!");
}

/* State change. */

static TASK(TF_ZylHirvale_SavePerformanceLevelCount)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    ZylHirvale_PrivateDataOf(hwMgr)->savedLevelCount =
        cast_ZylHirvalePowerState(ZYM_BackEndPartOf((ZYM_PowerState*)(uintptr_t)pair->newState))
            ->performanceLevelCount;
    return WM_Result_OK;
}

/* The display controller the change runs for kept, the levels within the new state's range
 * enabled, their masks kept for the upload. */
static TASK(TF_ZylHirvale_GenerateDpmLevelEnableMasks)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    const ZylHirvaleDpmTable* table = &data->dpm.dpmTable;
    WM_Result result;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    data->savedCrtcIndex = hwMgr->pKIVO->crtcIndex;
    data->savedScanlineDivisor = hwMgr->pKIVO->scanlineDivisor;
    result = ZylHirvale_TrimDPMStates(
        hwMgr, ZYM_BackEndPartOf((ZYM_PowerState*)(uintptr_t)pair->newState));
    if (result != WM_Result_OK) {
        return result;
    }
    data->sclkDpmEnableMask = ZylHirvale_EnableMask(&table->SclkTable, ZylHirvale_MaxDpmLevels);
    data->mclkDpmEnableMask = ZylHirvale_EnableMask(&table->MclkTable, ZylHirvale_MaxDpmLevels);
    return WM_Result_OK;
}

static WM_Result SendMask(ZYM_HwMgr* hwMgr, uint32_t disabled, uint32_t mask, uint32_t message,
                          const char* refused)
{
    if (disabled || mask == 0) {
        return WM_Result_OK;
    }
    if (ZylHirvale_SendMsgToSmcWithParameter(hwMgr, message, mask) != SmuMailbox_Ok) {
        WM_REPORT("(WM_Result_OK == result)", refused);
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

static TASK(TF_ZylHirvale_UploadDpmLevelEnableMask)
{
    const ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    UNUSED();
    if (SendMask(hwMgr, data->sclkDpmDisabled, data->sclkDpmEnableMask, HirvaleSmc_SclkEnableMask,
                 "Set Sclk Dpm enable Mask failed") != WM_Result_OK ||
        SendMask(hwMgr, data->mclkDpmDisabled, data->mclkDpmEnableMask, HirvaleSmc_MclkEnableMask,
                 "Set Mclk Dpm enable Mask failed") != WM_Result_OK ||
        SendMask(hwMgr, data->pcieDpmDisabled, data->pcieDpmEnableMask, HirvaleSmc_PcieEnableMask,
                 "Set Pcie Dpm enable Mask failed") != WM_Result_OK) {
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

static TASK(TF_ZylHirvale_DisableDpmForReset)
{
    return TF_ZylHirvale_DisableSclkMclkDPM(hwMgr, input, output, scratch, resultSoFar);
}

/* Master lists. */

static uint32_t IfVddcControl(ZYM_HwMgr* hwMgr)
{
    return ZylHirvale_PrivateDataOf(hwMgr)->vddcControl != 0;
}

static const ZYM_MasterTableEntry kSetupAsic[] = {
    {NULL, TF_ZylHirvale_UploadMCFirmware},      {NULL, TF_ZylHirvale_StoreClockRegisters},
    {NULL, TF_ZylHirvale_DetectMemoryType},      {NULL, TF_ZylHirvale_EnableStaticPowerManagement},
    {NULL, TF_ZylHirvale_ReadMcFirmwareVersion}, {NULL, NULL},
};

static const ZYM_MasterTableEntry kEnableDynamicStateManagement[] = {
    {NULL, TF_ZylHirvale_CheckSmcNotRunning},
    {IfVddcControl, TF_ZylHirvale_EnableVoltageControl},
    {IfVddcControl, TF_ZylHirvale_ConstructVoltageTables},
    {NULL, TF_ZylHirvale_InitializeMcRegTable},
    {ZYM_IfCapAny_0_26_27, TF_ZylHirvale_EnableSpreadSpectrum},
    {ZYM_IfCap_0_4, TF_ZylHirvale_EnableThermalProtection},
    {NULL, TF_ZylHirvale_ProgramStaticScreenThreshold},
    {NULL, TF_ZylHirvale_EnableDisplayGap},
    {NULL, TF_ZylHirvale_ProgramVotingClients},
    {NULL, TF_ZylHirvale_UploadFirmware},
    {NULL, TF_ZylHirvale_ProcessFirmwareHeader},
    {NULL, TF_ZylHirvale_InitializeArbSets},
    {NULL, TF_ZylHirvale_InitSMCTable},
    {NULL, TF_ZylHirvale_SetArbTableCurrentSet},
    {NULL, TF_ZylHirvale_PopulateMCRegTable},
    {NULL, TF_ZylHirvale_PopulatePmFuses},
    {NULL, ZYM_EmptyTask},
    {NULL, TF_ZylHirvale_EnableSclkDeepSleep},
    {NULL, ZYM_EmptyTask},
    {NULL, TF_ZylHirvale_StartSmc},
    {NULL, TF_ZylHirvale_EnableRegulatorHotGpio},
    {NULL, TF_ZylHirvale_NotifyNoDisplay},
    {NULL, TF_ZylHirvale_EnableSclkControl},
    {NULL, ZylHirvale_EnableULV},
    {NULL, TF_ZylHirvale_StartDPM},
    {NULL, TF_ZylHirvale_EnableDiDt},
    {NULL, TF_ZylHirvale_EnableSmcCac},
    {NULL, TF_ZylHirvale_EnablePowerContainment},
    {NULL, TF_ZylHirvale_EnableThermalEventSource},
    {NULL, NULL},
};

static const ZYM_MasterTableEntry kDisableDynamicStateManagement[] = {
    {NULL, TF_ZylHirvale_CheckSmcRunning},
    {ZYM_IfCap_0_4, TF_ZylHirvale_DisableThermalProtection},
    {NULL, TF_ZylHirvale_DisablePowerContainment},
    {NULL, TF_ZylHirvale_DisableSmcCac},
    {NULL, TF_ZylHirvale_DisableDiDt},
    {NULL, TF_ZylHirvale_DisableSpreadSpectrum},
    {NULL, TF_ZylHirvale_DisableThermalEventSource},
    {NULL, TF_ZylHirvale_StopDPM},
    {NULL, ZylHirvale_DisableULV},
    {NULL, TF_ZylHirvale_ResetVotingClients},
    {NULL, TF_ZylHirvale_ResetSmcToDefaults},
    {NULL, TF_ZylHirvale_StopSmc},
    {NULL, TF_ZylHirvale_ResetToDefaultArbSet},
    {NULL, NULL},
};

static const ZYM_MasterTableEntry kSetPowerState[] = {
    {NULL, TF_ZylHirvale_FindDpmStatesClocksInDpmTable},
    {NULL, TF_ZylHirvale_SavePerformanceLevelCount},
    {ZYM_IfCap_2_10, TF_ZylHirvale_NotifyLinkSpeedChangeBeforeStateChange},
    {NULL, TF_ZylHirvale_DisableSclkMclkDPM},
    {NULL, TF_ZylHirvale_PopulateAndUploadSclkMclkDpmLevels},
    {NULL, TF_ZylHirvale_GenerateDpmLevelEnableMasks},
    {NULL, TF_ZylHirvale_UpdateQvnDPM},
    {ZYM_IfNotCap_2_4, ZYM_EmptyTask},
    {NULL, TF_ZylHirvale_UpdateMcRegTable},
    {NULL, TF_ZylHirvale_UpdateArbTable},
    {NULL, TF_ZylHirvale_EnableSclkMclkDPM},
    {NULL, TF_ZylHirvale_UploadDpmLevelEnableMask},
    {ZYM_IfCap_2_10, TF_ZylHirvale_NotifyLinkSpeedChangeAfterStateChange},
    {NULL, NULL},
};

static const ZYM_MasterTableEntry kDisplayConfigurationChanged[] = {
    {NULL, TF_ZylHirvale_ProgramDisplayGap},
    {NULL, NULL},
};

static const ZYM_MasterTableEntry kResetAsic[] = {
    {NULL, TF_ZylHirvale_DisableDpmForReset},
    {NULL, NULL},
};

/* No multimedia clock gating on these parts. */
static TASK(TF_ZylHirvale_NoMMClockGating)
{
    (void)hwMgr;
    UNUSED();
    return kNotSupported;
}

static const ZYM_MasterTableEntry kAnswerThree[] = {
    {NULL, TF_ZylHirvale_NoMMClockGating},
    {NULL, NULL},
};

ZYM_PLAIN_MASTER_TABLE(kSetupAsicTable, kSetupAsic);
ZYM_PLAIN_MASTER_TABLE(kEnableTable, kEnableDynamicStateManagement);
ZYM_PLAIN_MASTER_TABLE(kDisableTable, kDisableDynamicStateManagement);
ZYM_PLAIN_MASTER_TABLE(kSetPowerStateTable, kSetPowerState);
ZYM_PLAIN_MASTER_TABLE(kResetAsicTable, kResetAsic);
ZYM_PLAIN_MASTER_TABLE(kDisplayConfigurationTable, kDisplayConfigurationChanged);
ZYM_PLAIN_MASTER_TABLE(kUpdateMMClockGatingTable, kAnswerThree);

static WM_Result BuildTables(ZYM_HwMgr* hwMgr)
{
    static const ZYM_TableChoice kTables[] = {
        {ZYM_Table_SetupAsic, &kSetupAsicTable, &kSetupAsicTable},
        {ZYM_Table_PowerDownAsic, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_SetPowerState, &kSetPowerStateTable, &ZYM_StayInBootMasterTable},
        {ZYM_Table_ResetAsic, &kResetAsicTable, &ZYM_StayInBootMasterTable},
        {ZYM_Table_SetPCIeLaneWidth, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_Runtime8, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_DisableDynamicStateManagement, &kDisableTable, &kDisableTable},
        {ZYM_Table_EnableDynamicStateManagement, &kEnableTable, &kEnableTable},
        {ZYM_Table_DisplayConfigurationChanged, &kDisplayConfigurationTable,
         &kDisplayConfigurationTable},
        {ZYM_Table_EnableClockPowerGatings, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_SetTDPLimit, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_SetNearTDPLimit, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_UpdateMMClockGating, &kUpdateMMClockGatingTable, &ZYM_EmptyMasterTable},
    };
    return ZYM_BuildRuntimeTables(hwMgr, kTables, WM_COUNT(kTables));
}

/* Keys and start-up. */

static void ReadDpmKeys(ZYM_HwMgr* hwMgr, ZylHirvalePrivateData* data)
{
    data->sclkDpmDisabled = ZYM_ReadKey(hwMgr, "WM_SclkDpmDisabled", 0);
    data->mclkDpmDisabled = ZYM_ReadKey(hwMgr, "WM_MclkDpmDisabled", 0);
    data->pcieDpmDisabled = ZYM_ReadKey(hwMgr, "WM_PcieDpmDisabled", 0);
    ZYM_SetCap(hwMgr, ZYM_CAP(3, 24));
    ZylHirvale_ReadStartUpKeys(hwMgr);
    ZYM_ReadSclkDeepSleepKeys(hwMgr);
}

static void ReadRegistrySettings(ZYM_HwMgr* hwMgr, ZylHirvalePrivateData* data)
{
    static const char* const kVotingKeys[kVotingClients] = {
        "WM_HIRVALEVotingRightsClients0", "WM_HIRVALEVotingRightsClients1",
        "WM_HIRVALEVotingRightsClients2", "WM_HIRVALEVotingRightsClients3",
        "WM_HIRVALEVotingRightsClients4", "WM_HIRVALEVotingRightsClients5",
        "WM_HIRVALEVotingRightsClients6", "WM_HIRVALEVotingRightsClients7"};
    uint32_t i;
    data->ulvParameter = ZYM_ReadKey(hwMgr, "WM_CGULVPARAMETER", 0x40035);
    for (i = 0; i < kVotingClients; ++i) {
        data->votingRightsClients[i] = ZYM_ReadKey(hwMgr, kVotingKeys[i], kVotingDefaults[i]);
    }
    data->staticScreenThresholdUnit = ZYM_ReadKey(hwMgr, "WM_HIRVALEStaticScreenThresholdUnit", 0);
    data->staticScreenThreshold = ZYM_ReadKey(hwMgr, "WM_HIRVALEStaticScreenThreshold", 200);
    ZylHirvale_ReadMemoryKeys(hwMgr);
    ZylHirvale_InitializeLoadtrimDefaults(hwMgr);
    ZYM_ReadKey(hwMgr, "WM_FPSFeatureEnable", 1);
    ZYM_SetCap(hwMgr, ZYM_CAP(3, 1));
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(3, 17),
                   ZYM_ReadKey(hwMgr, "WM_SclkThrottleLowNotification", 1) != 0);
}

/* The five CAC words of the slot, in the order the SMC takes them. */
static WM_Result SetCacInfo(ZYM_HwMgr* hwMgr, const uint32_t* values, uint32_t count)
{
    if (values == NULL || count < 5) {
        return WM_Result_BadInput;
    }
    return ZylHirvale_SetCacInfo(hwMgr, values[0], values[1], values[2], values[3], values[4]);
}

static const ZYM_HwMgrFunctions kHirvaleFunctions = {
    .haltSmc = ZylHirvale_HaltSmc,
    .resumeSmc = ZylHirvale_ResumeSmc,
    .setCacInfo = SetCacInfo,
    .applyStateAdjustRules = ZylHirvale_ApplyStateAdjustRules,
    .unInitialize = ZylHirvale_UnInitialize,
};

static void FillSlots(ZYM_HwMgr* hwMgr)
{
    ZYM_FillDefaultSlots(hwMgr);
    ZylHirvale_FillStateSlots(hwMgr);
    ZylHirvale_FillDpmControlSlots(hwMgr);
    ZylHirvale_FillEventSlots(hwMgr);
    ZYM_InstallFunctions(hwMgr, &kHirvaleFunctions);
}

static void WritePlatformSettings(ZYM_HwMgr* hwMgr)
{
    ZYM_PlatformDescriptor* platform = &hwMgr->platformDescriptor;
    ZYM_SetCap(hwMgr, ZYM_CAP(3, 6));
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 17));
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(3, 7), ZYM_ReadKey(hwMgr, "WM_DisableUPRStateInDC", 1) == 0);
    platform->hardwareActivityPerformanceLevels = 2;
    platform->hardwarePerformanceLevels = 2;
    platform->platformSetting3 = 50;
    platform->platformSetting1 = 0x20000400;
    platform->platformSetting2[0] = 500;
    platform->platformSetting2[1] = 500;
}

static void ReadLateKeys(ZYM_HwMgr* hwMgr, ZylHirvalePrivateData* data)
{
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 9));
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 30));
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(1, 20), ZYM_ReadKey(hwMgr, "WM_DisableULPS", 0) == 0);
    if (ZYM_ReadKey(hwMgr, "WM_DisableMCDownLoadFeature", 0) != 0) {
        data->mcFlags |= ZylHirvale_McDownloadDisabled;
    } else if (ZYM_ReadKey(hwMgr, "WM_DisableMCCfgProgramming", 0) != 0) {
        data->mcFlags |= 1u << 1;
    }
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(1, 6), ZYM_ReadKey(hwMgr, "WM_ForceHighDPMLevel", 0) != 0);
}

static WM_Result StartUp(ZYM_HwMgr* hwMgr)
{
    ZylHirvalePrivateData* data =
        KIVO_AllocateMemory(hwMgr->pKIVO, (uint32_t)sizeof(ZylHirvalePrivateData), kMemoryKind);
    WM_Result result;
    hwMgr->pBackEndPrivateData = data;
    if (data == NULL) {
        return kAllocationFailed;
    }
    KIVO_ZeroMemory(hwMgr->pKIVO, data, (uint32_t)sizeof(ZylHirvalePrivateData));
    data->sramEnd = HirvaleSmc_RamEnd;
    data->savedLevelCount = 1;
    ReadDpmKeys(hwMgr, data);
    ZylHirvale_InitStateDefaults(data);
    ReadRegistrySettings(hwMgr, data);
    result = ZylHirvale_SetPrivateDataVariablesBasedOnWMTable(hwMgr);
    data->ulvEnabled = ZYM_ReadKey(hwMgr, "WM_DisableULV", 0) == 0;
    if (result == WM_Result_OK) {
        result = ZylGorvale_InitializeDynamicStateAdjustmentRuleSettings(hwMgr);
    }
    ZylHirvale_ReadGpioPins(hwMgr);
    ZYM_SetCap(hwMgr, ZYM_CAP(3, 14));
    ZYM_SetCap(hwMgr, ZYM_CAP(3, 25));
    if (result == WM_Result_OK) {
        ZylHirvale_ReadVoltageControl(hwMgr);
        result = BuildTables(hwMgr);
    }
    if (result != WM_Result_OK) {
        return result;
    }
    FillSlots(hwMgr);
    WritePlatformSettings(hwMgr);
    return WM_Result_OK;
}

WM_Result ZylHirvale_Initialize(ZYM_HwMgr* hwMgr)
{
    ZylHirvalePrivateData* data;
    WM_Result result = ZYM_StartUpOrTearDown(hwMgr, StartUp, ZylHirvale_UnInitialize);
    if (result != WM_Result_OK) {
        return result;
    }
    data = ZylHirvale_PrivateDataOf(hwMgr);
    result = KIVO_GetPcieCapabilities(hwMgr->pKIVO, &data->pcieCapabilities);
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)",
                  "Nexil_OWQ_Service_QueryAdapterInfo failed to return PCIE Capabilities!");
    }
    ZylHirvale_ReadPcieLink(hwMgr);
    ZylHirvale_ReadBacoSettings(hwMgr);
    ZylHirvale_ReadLeakageVoltages(hwMgr);
    ReadLateKeys(hwMgr, data);
    hwMgr->functions.adjustQVNVoltage = ZylHirvale_LimitToLeakageVddc;
    return result;
}

WM_Result ZylHirvale_UnInitialize(ZYM_HwMgr* hwMgr)
{
    return ZYM_ReleaseBackEndRecords(hwMgr);
}
