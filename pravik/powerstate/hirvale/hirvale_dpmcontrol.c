/*
 * Steers dynamic power management by sending messages to the SMC and by editing a few words of its
 * RAM. The multimedia blocks share one path: a table row gives the messages, the clock tables and
 * the voltage limit give the level mask, and a boot level is uploaded before DPM is enabled where
 * the block uses one. Forcing, releasing and restricting levels work from the enable masks and
 * disabled flags in the private data, which must be filled beforehand. The queries turn level
 * indices reported by the hardware into clocks through the host's DPM tables.
 * ZylHirvale_FillDpmControlSlots publishes most of this as hardware manager slots.
 */
#include "pravik/powerstate/hirvale/hirvale_dpmcontrol.h"

#include <stddef.h>
#include <string.h>

#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"

static const char kModule[] = "hirvale_dpmcontrol";

/* The line and function reported are those where the macro is used, so inside a shared helper the
   message text is what tells the callers apart. */
#define REPORT(message) \
    WM_AssertionFailed("(WM_Result_OK == result)", message, kModule, __LINE__, __func__)

#define kGeneralPm 0xC0200000u
#define kCurrentLevels 0xC0200014u

enum {
    kGlobalPm = 1u << 0,
    kEngineLevelShift = 16,
    kEngineLevelMask = 0x1Fu << 16,
    kMemoryLevelShift = 8,
    kMemoryLevelMask = 0xFu << 8,
    kPcieLevelShift = 4,
    kPcieLevelMask = 0xFu << 4,
    kForceSclk = 0x104,
    kForceMclk = 0x131,
    kForcePcie = 0x147,
    kNoForcedSclk = 0x41,
    kNoForcedMclk = 0x132,
    kNoForcedPcie = 0x148,
    kLimitToFirst = 0x18,
    kLimitToSecond = 0x19,
    kHighestLevel = 7,
    kMostActivity = 100,
    kActivityOnFailure = 50,
    kMostMultimediaLevels = 32,
    kPowerGateQvx = 0x183,
    kFirstQvxClockBlock = 2,
    kLastQvxClockBlock = 5,
    kClockGatingOn = 1
};

/* The multimedia boot levels of the SMC table, in its order. */
enum { kQvxBootLevel, kQvnBootLevel, kAcpBootLevel, kSamuBootLevel, kBootLevelCount };

static ZylHirvalePrivateData* Data(ZYM_HwMgr* hwMgr)
{
    return ZylHirvale_PrivateDataOf(hwMgr);
}

/* SmuMailbox_Ok is the one answer that counts as success; whatever else comes back is treated as a
   refusal. */
static int Accepted(uint32_t response)
{
    return response == SmuMailbox_Ok;
}

static WM_Result Outcome(uint32_t response)
{
    return Accepted(response) ? WM_Result_OK : WM_Result_Failed;
}

/* Reads, changes and writes back one word of SMC RAM. The bits to clear go first, so a bit named
   in both masks ends up set. */
static void ChangeSmcWord(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t clear, uint32_t set)
{
    const uint32_t value = ZYM_ReadIndirectRegister(hwMgr, HirvaleSmc_RamAddressRegister, address);
    ZYM_WriteIndirectRegister(hwMgr, HirvaleSmc_RamAddressRegister, address,
                              (value & ~clear) | set);
}

/* Multimedia DPM. */

typedef struct MultimediaDpm {
    /* When this capability is set every level within the voltage limit is enabled, otherwise just
       the highest such level. */
    uint32_t capability;
    uint32_t stride; /* of the table's entries, whose voltage ends each entry */
    /* The message that carries the level mask; enable and disable are sent without a parameter. */
    uint32_t setMask;
    uint32_t enable;
    uint32_t disable;
    /* Nonzero adds newly permitted levels to the earlier mask instead of replacing it. */
    int masksAccumulate;
} MultimediaDpm;

/* The block's number picks the row, so the rows must keep the order of ZylHirvale_MultimediaBlock.
   Each stride must be the size of the entry type that the block's table really uses, since the
   tables are read as raw words. */
static const MultimediaDpm kMultimediaDpm[ZylHirvale_MultimediaBlockCount] = {
    {ZYM_CAP(2, 28), sizeof(ZYM_QVXClockVoltageEntry), 0x12D, 0x154, 0x155, 0},
    {ZYM_CAP(2, 29), sizeof(ZYM_QVNClockVoltageEntry), 0x12E, 0x15A, 0x15B, 0},
    {ZYM_CAP(2, 30), sizeof(ZYM_ClockVoltageEntry), 0x130, 0x156, 0x157, 0},
    {ZYM_CAP(2, 31), sizeof(ZYM_ClockVoltageEntry), 0x12F, 0x158, 0x159, 1},
};

/* The block's table: a u32 count, then the entries. */
static const void* MultimediaTable(ZYM_HwMgr* hwMgr, ZylHirvale_MultimediaBlock block)
{
    const ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    switch (block) {
    case ZylHirvale_Qvx:
        return info->qvxClockVoltageTable;
    case ZylHirvale_Qvn:
        return info->qvnClockVoltageTable;
    case ZylHirvale_Samu:
        return info->samuClockVoltageTable;
    default:
        return info->acpClockVoltageTable;
    }
}

static uint32_t Word(const void* table, size_t offset)
{
    /* Copying the bytes avoids assumptions about alignment or the table's type. Nothing checks the
       offset, so callers must stay within the entry count. */
    uint32_t value;
    memcpy(&value, (const uint8_t*)table + offset, sizeof value);
    return value;
}

static uint32_t EntryCount(ZYM_HwMgr* hwMgr, ZylHirvale_MultimediaBlock block)
{
    const void* table = MultimediaTable(hwMgr, block);
    /* A block without a table has 0 entries, which keeps the loops over its levels from reading a
       null pointer. */
    return table != NULL ? Word(table, 0) : 0;
}

/* Builds the mask of levels whose voltage fits the limit for the present power source, walking
   down from the top. With voltages 800, 900, 1000 and 1100 and a limit of 1000, the result is 0x7
   when the capability enables every level and 0x4 when just the best one is wanted. If no level
   fits, or the table is empty, the mask is 0. */
static uint32_t LevelsWithinLimit(ZYM_HwMgr* hwMgr, ZylHirvale_MultimediaBlock block)
{
    const MultimediaDpm* dpm = &kMultimediaDpm[block];
    const void* table = MultimediaTable(hwMgr, block);
    const uint32_t limit = hwMgr->onDCPower
                               ? hwMgr->dynamicStateInformation.maxClockVoltageOnDC.vddc
                               : hwMgr->dynamicStateInformation.maxClockVoltageOnAC.vddc;
    const int every = ZYM_IsCapSet(hwMgr, dpm->capability) != 0;
    uint32_t mask = 0;
    uint32_t i = EntryCount(hwMgr, block);
    /* The mask has 32 bits, and shifting by 32 or more would be undefined in C. */
    if (i > kMostMultimediaLevels) {
        i = kMostMultimediaLevels;
    }
    while (i-- > 0) {
        /* The offset is that of the last word of entry i, past the leading count. With a stride of
           12, entry 0 takes bytes 4 to 15 and its voltage is read at 4 + 12 - 4 = 12. */
        if (Word(table, sizeof(uint32_t) + (i + 1) * dpm->stride - sizeof(uint32_t)) <= limit) {
            mask |= 1u << i;
            if (!every) {
                break;
            }
        }
    }
    return mask;
}

WM_Result ZylHirvale_EnableMultimediaDPM(ZYM_HwMgr* hwMgr, ZylHirvale_MultimediaBlock block,
                                         uint32_t enable)
{
    const MultimediaDpm* dpm = &kMultimediaDpm[block];
    uint32_t* mask = &Data(hwMgr)->multimediaDpmMasks[block];
    /* Switching off sends one message and keeps the stored mask, to which an accumulating block
       later adds. */
    if (!enable) {
        return Outcome(Hirvale_SendMsgToSmc(hwMgr, dpm->disable));
    }
    *mask = (dpm->masksAccumulate ? *mask : 0) | LevelsWithinLimit(hwMgr, block);
    /* The mask goes out before the enable message, so DPM starts with the new levels. The result
       returned reflects the enable message alone. */
    ZylHirvale_SendMsgToSmcWithParameter(hwMgr, dpm->setMask, *mask);
    return Outcome(Hirvale_SendMsgToSmc(hwMgr, dpm->enable));
}

WM_Result ZylHirvale_EnableQvxDPM(ZYM_HwMgr* hwMgr, uint32_t enable)
{
    return ZylHirvale_EnableMultimediaDPM(hwMgr, ZylHirvale_Qvx, enable);
}

WM_Result ZylHirvale_EnableQvnDPM(ZYM_HwMgr* hwMgr, uint32_t enable)
{
    return ZylHirvale_EnableMultimediaDPM(hwMgr, ZylHirvale_Qvn, enable);
}

WM_Result ZylHirvale_EnableSamuDPM(ZYM_HwMgr* hwMgr, uint32_t enable)
{
    return ZylHirvale_EnableMultimediaDPM(hwMgr, ZylHirvale_Samu, enable);
}

WM_Result ZylHirvale_EnableAcpDPM(ZYM_HwMgr* hwMgr, uint32_t enable)
{
    return ZylHirvale_EnableMultimediaDPM(hwMgr, ZylHirvale_Acp, enable);
}

/* Boot levels. */

static WM_Result BootLevelsNotSet(void)
{
    REPORT("Could not set SMC dpm table!");
    return WM_Result_Failed;
}

static uint32_t BootLevelsAddress(const ZylHirvalePrivateData* data)
{
    return data->dpmTableStart + HirvaleDpm_MultimediaBootLevels;
}

/* Sends the boot levels of all four blocks from the host's copy, so the bytes of the other blocks
   must be right there too. */
static WM_Result UploadBootLevels(ZYM_HwMgr* hwMgr)
{
    const ZylHirvalePrivateData* data = Data(hwMgr);
    if (Hirvale_CopyBytesToSmc(hwMgr, BootLevelsAddress(data),
                               data->dpm.smcDpmTable + HirvaleDpm_MultimediaBootLevels,
                               kBootLevelCount, data->sramEnd) != WM_Result_OK) {
        return BootLevelsNotSet();
    }
    return WM_Result_OK;
}

/* Changes the host's copy of the table only; the SMC sees the level after one of the upload
   functions has run. The level must fit a byte. */
static void SetBootLevel(ZYM_HwMgr* hwMgr, uint32_t which, uint32_t level)
{
    Data(hwMgr)->dpm.smcDpmTable[HirvaleDpm_MultimediaBootLevels + which] = (uint8_t)level;
}

/* The one byte of the level into its word of SMC RAM (copies start on a word, the SMC's bytes
 * run from the word's top). */
static WM_Result UploadBootLevel(ZYM_HwMgr* hwMgr, uint32_t which)
{
    const ZylHirvalePrivateData* data = Data(hwMgr);
    const uint32_t address = BootLevelsAddress(data);
    /* Byte 0 of the table is the top byte of the word: which = 0 shifts by 24 and which = 3 by 0.
       For which = 2 and level 0, the word 0x01020304 becomes 0x01020004, so the other three boot
       levels survive. */
    const uint32_t shift = 24 - 8 * which;
    const uint32_t level = data->dpm.smcDpmTable[HirvaleDpm_MultimediaBootLevels + which];
    uint32_t word = 0;
    if (Hirvale_ReadSmcSramDword(hwMgr, address, &word, data->sramEnd) != WM_Result_OK) {
        return BootLevelsNotSet();
    }
    word = (word & ~(0xFFu << shift)) | level << shift;
    if (Hirvale_WriteSmcSramDword(hwMgr, address, word, data->sramEnd) != WM_Result_OK) {
        return BootLevelsNotSet();
    }
    return WM_Result_OK;
}

/* Ungating starts the block from its boot level. */
static WM_Result UpdateMultimediaDpm(ZYM_HwMgr* hwMgr, ZylHirvale_MultimediaBlock block,
                                     uint32_t which, uint32_t bootLevel, uint32_t gate)
{
    /* The boot level has to be in SMC RAM before DPM is enabled. If the upload fails, the block is
       not enabled. Gating skips the upload. */
    if (!gate) {
        SetBootLevel(hwMgr, which, bootLevel);
        if (UploadBootLevel(hwMgr, which) != WM_Result_OK) {
            return WM_Result_Failed;
        }
    }
    return ZylHirvale_EnableMultimediaDPM(hwMgr, block, !gate);
}

/* The lowest level when every level is used, else the last one. */
static uint32_t QvxBootLevel(ZYM_HwMgr* hwMgr)
{
    const uint32_t count = EntryCount(hwMgr, ZylHirvale_Qvx);
    /* The check for an empty table also keeps count - 1 from wrapping around. */
    if (ZYM_IsCapSet(hwMgr, kMultimediaDpm[ZylHirvale_Qvx].capability) || count == 0) {
        return 0;
    }
    return count - 1;
}

WM_Result ZylHirvale_UpdateQvxDPM(ZYM_HwMgr* hwMgr, uint32_t gate)
{
    return UpdateMultimediaDpm(hwMgr, ZylHirvale_Qvx, kQvxBootLevel, QvxBootLevel(hwMgr), gate);
}

WM_Result ZylHirvale_UpdateSamuDPM(ZYM_HwMgr* hwMgr, uint32_t gate)
{
    /* No boot level is uploaded for this block; the gate simply switches its DPM. */
    return ZylHirvale_EnableSamuDPM(hwMgr, !gate);
}

WM_Result ZylHirvale_UpdateAcpDPM(ZYM_HwMgr* hwMgr, uint32_t gate)
{
    return UpdateMultimediaDpm(hwMgr, ZylHirvale_Acp, kAcpBootLevel, 0, gate);
}

/* The first level whose EVCLK reaches the requested one, else the last. */
static uint32_t QvnBootLevel(ZYM_HwMgr* hwMgr)
{
    const void* table = MultimediaTable(hwMgr, ZylHirvale_Qvn);
    const uint32_t count = EntryCount(hwMgr, ZylHirvale_Qvn);
    uint32_t i = 0;
    /* With EVCLKs of 20000, 40000 and 60000, a request of 35000 gives level 1 and one of 70000
       stops at level 2. Comparing i + 1 with the count means an empty table gives 0 without being
       read. */
    while (i + 1 < count &&
           Word(table, sizeof(uint32_t) + i * sizeof(ZYM_QVNClockVoltageEntry) +
                           offsetof(ZYM_QVNClockVoltageEntry, evclk)) < hwMgr->mmClockRequest[0]) {
        ++i;
    }
    return i;
}

static int QvnActive(const ZYM_PowerState* state)
{
    /* A missing state counts as inactive. The tested clock is the one
       ZylHirvale_ApplyStateAdjustRules copies from the multimedia request. The cast through
       uintptr_t drops the const that ZYM_BackEndPartOf does not take; nothing is written through
       it. */
    return state != NULL &&
           cast_const_ZylHirvalePowerState(ZYM_BackEndPartOf((ZYM_PowerState*)(uintptr_t)state))
                   ->qvnEvclk != 0;
}

/* Takes the pair of current and new state, and acts just when QVN becomes active or inactive
   between them. The input must not be null, though either state in it may be. */
ZYLJOSTRA_TASK(TF_ZylHirvale_UpdateQvnDPM)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    const int active = QvnActive(pair->newState);
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* A change of EVCLK between two nonzero values ends here too, so the boot level and mask stay
       as they were. */
    if (active == QvnActive(pair->currentState)) {
        return WM_Result_OK;
    }
    if (active) {
        SetBootLevel(hwMgr, kQvnBootLevel, QvnBootLevel(hwMgr));
        if (UploadBootLevels(hwMgr) != WM_Result_OK) {
            return WM_Result_Failed;
        }
    }
    return ZylHirvale_EnableQvnDPM(hwMgr, (uint32_t)active);
}

/* Forced levels. */

static uint32_t HighestLevel(uint32_t mask)
{
    /* Counts how often the mask can be shifted before it is empty: 0x2C gives 5. Both 0 and 0x1
       give 0, so the result cannot tell an empty mask from level 0. */
    uint32_t level = 0;
    while ((mask >>= 1) != 0) {
        ++level;
    }
    return level;
}

static uint32_t LowestLevel(uint32_t mask)
{
    uint32_t level = 0;
    /* 0x2C gives 2. The bound of 31 ends the loop for an empty mask, which the caller rules out
       beforehand. */
    while ((mask & 1u) == 0 && level < 31) {
        mask >>= 1;
        ++level;
    }
    return level;
}

/* The level sent with its message; the SMC's report of it waited for when it has a field. */
static WM_Result ForceLevel(ZYM_HwMgr* hwMgr, uint32_t message, uint32_t level, uint32_t fieldShift,
                            uint32_t fieldMask, const char* refused)
{
    if (!Accepted(ZylHirvale_SendMsgToSmcWithParameter(hwMgr, message, level))) {
        REPORT(refused);
        return WM_Result_Failed;
    }
    /* A field mask of 0 means there is no report to wait for. For engine level 5 the wait is for
       0x50000 under the mask 0x1F0000. */
    if (fieldMask != 0) {
        ZYM_WaitOnIndirectRegister(hwMgr, HirvaleSmc_RamAddressRegister, kCurrentLevels,
                                   level << fieldShift, fieldMask);
    }
    return WM_Result_OK;
}

static WM_Result ForceHighest(ZYM_HwMgr* hwMgr, uint32_t disabled, uint32_t mask, uint32_t message,
                              uint32_t fieldShift, uint32_t fieldMask, const char* refused)
{
    const uint32_t level = HighestLevel(mask);
    /* Level 0 means the mask is empty or holds the lowest level alone; either way no message is
       sent and the answer is success. */
    if (disabled || level == 0) {
        return WM_Result_OK;
    }
    return ForceLevel(hwMgr, message, level, fieldShift, fieldMask, refused);
}

WM_Result ZylHirvale_ForceDPMHighest(ZYM_HwMgr* hwMgr)
{
    const ZylHirvalePrivateData* data = Data(hwMgr);
    /* The clocks are forced in the order sclk, mclk, PCIe, and the first refusal skips the rest
       while leaving earlier ones forced. PCIe passes a zero field mask, so its level is not waited
       for. */
    if (ForceHighest(hwMgr, data->sclkDpmDisabled, data->sclkDpmEnableMask, kForceSclk,
                     kEngineLevelShift, kEngineLevelMask,
                     "force highest sclk dpm state failed!") != WM_Result_OK ||
        ForceHighest(hwMgr, data->mclkDpmDisabled, data->mclkDpmEnableMask, kForceMclk,
                     kMemoryLevelShift, kMemoryLevelMask,
                     "force highest mclk dpm state failed!") != WM_Result_OK ||
        ForceHighest(hwMgr, data->pcieDpmDisabled, data->pcieDpmEnableMask, kForcePcie, 0, 0,
                     "force highest pcie dpm state failed!") != WM_Result_OK) {
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

WM_Result ZylHirvale_ForceDPMLowest(ZYM_HwMgr* hwMgr)
{
    const ZylHirvalePrivateData* data = Data(hwMgr);
    /* Forces the engine clock alone; memory and PCIe levels stay as they are. With sclk DPM off or
       no level enabled there is nothing to force, and that counts as success. */
    if (data->sclkDpmEnableMask == 0 || data->sclkDpmDisabled) {
        return WM_Result_OK;
    }
    return ForceLevel(hwMgr, kForceSclk, LowestLevel(data->sclkDpmEnableMask), kEngineLevelShift,
                      kEngineLevelMask, "force sclk dpm state failed!");
}

static WM_Result Unforce(ZYM_HwMgr* hwMgr, uint32_t disabled, uint32_t message, const char* refused)
{
    /* A domain whose DPM is disabled counts as released without a message. */
    if (disabled || Accepted(Hirvale_SendMsgToSmc(hwMgr, message))) {
        return WM_Result_OK;
    }
    REPORT(refused);
    return WM_Result_Failed;
}

WM_Result ZylHirvale_UnforceDPMLevels(ZYM_HwMgr* hwMgr)
{
    const ZylHirvalePrivateData* data = Data(hwMgr);
    /* Stops at the first refusal, so domains later in the order then keep their forced level. */
    if (Unforce(hwMgr, data->sclkDpmDisabled, kNoForcedSclk, "unforce sclk dpm state failed!") !=
            WM_Result_OK ||
        Unforce(hwMgr, data->mclkDpmDisabled, kNoForcedMclk, "unforce mclk dpm state failed!") !=
            WM_Result_OK ||
        Unforce(hwMgr, data->pcieDpmDisabled, kNoForcedPcie, "unforce pcie level failed!") !=
            WM_Result_OK) {
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

/* Removes the given number of enabled levels from the top of the mask, looking at bits 7 down to
   0. Bits already clear do not count: 0x29 with one level removed gives 0x09. At least one level
   is left of a nonempty mask, so removing five from 0x0F gives 0x01. */
uint32_t ZylHirvale_GetNewLevelMaskToDisableHighLevels(uint32_t levels, uint32_t mask)
{
    uint32_t kept = mask;
    uint32_t bit = kHighestLevel + 1;
    if (levels > kHighestLevel) {
        WM_WARN("(levels <= 7)", "Requested levels to disable are out of range");
    }
    while (levels > 0 && bit-- > 0) {
        if ((mask & (1u << bit)) != 0) {
            mask &= ~(1u << bit);
            --levels;
            /* Remembers the last mask that still had a level, which is the answer when the next
               removal would empty it. */
            if (mask != 0) {
                kept = mask;
            }
        }
    }
    return kept;
}

/* Restricts the SMC but not sclkDpmEnableMask, so repeated calls start from the full mask and 0
   levels sends that full mask again. A refusal is warned about and still answered as success. */
WM_Result ZylHirvale_DisableHighLevels(ZYM_HwMgr* hwMgr, uint32_t levels)
{
    const uint32_t mask =
        ZylHirvale_GetNewLevelMaskToDisableHighLevels(levels, Data(hwMgr)->sclkDpmEnableMask);
    if (mask != 0 &&
        !Accepted(ZylHirvale_SendMsgToSmcWithParameter(hwMgr, HirvaleSmc_SclkEnableMask, mask))) {
        WM_WARN("(WM_Result_OK == result)", "Could not restrict sclk levels.");
    }
    return WM_Result_OK;
}

WM_Result ZylHirvale_ForceHighestOrRestore(ZYM_HwMgr* hwMgr, uint32_t restore)
{
    const WM_Result result =
        restore ? ZylHirvale_UnforceDPMLevels(hwMgr) : ZylHirvale_ForceDPMHighest(hwMgr);
    /* The capability records that the highest levels are forced, so it changes just when the SMC
       took the whole request. */
    if (result == WM_Result_OK) {
        if (restore) {
            ZYM_ClearCap(hwMgr, ZYM_CAP(3, 18));
        } else {
            ZYM_SetCap(hwMgr, ZYM_CAP(3, 18));
        }
    }
    return result;
}

WM_Result ZylHirvale_SetPerformanceLevelLimit(ZYM_HwMgr* hwMgr, uint32_t limit, uint32_t flag)
{
    /* With sclk DPM disabled the call succeeds before its arguments are looked at. */
    if (Data(hwMgr)->sclkDpmDisabled) {
        return WM_Result_OK;
    }
    if (flag > 1) {
        return WM_Result_Failed;
    }
    /* A flag of 1 clears the global power management bit before the limit message goes out; 0
       leaves it alone. */
    if (flag) {
        ChangeSmcWord(hwMgr, kGeneralPm, kGlobalPm, 0);
    }
    switch (limit) {
    case 1:
        return Outcome(Hirvale_SendMsgToSmc(hwMgr, kLimitToFirst));
    case 2:
        return Outcome(Hirvale_SendMsgToSmc(hwMgr, kLimitToSecond));
    default:
        return WM_Result_NotImplemented;
    }
}

/* Queries. */

WM_Result ZylHirvale_GetCurrentActivityPercent(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    const ZylHirvalePrivateData* data = Data(hwMgr);
    uint32_t activity = 0;
    const WM_Result result = Hirvale_ReadSmcSramDword(
        hwMgr, data->softRegistersStart + HirvaleSoft_AverageActivity, &activity, data->sramEnd);
    /* A failed read still gives the caller a usable middle value of 50 along with the error. */
    if (result != WM_Result_OK) {
        *percent = kActivityOnFailure;
        return result;
    }
    *percent = (activity + 0x80) >> 8;
    /* The reading has 8 fractional bits and was rounded to the nearest percent: 0x3280 becomes
       0x3300 >> 8 = 51, and 0x327F becomes 50. Rounding can pass 100, as 0x6480 gives 101, hence
       the cut. */
    if (*percent > kMostActivity) {
        WM_WARN("(activityPercent <= 100)", "activityPercent exceeds 100!");
        *percent = kMostActivity;
    }
    return WM_Result_OK;
}

static uint32_t Field(uint32_t value, uint32_t mask, uint32_t shift)
{
    return (value & mask) >> shift;
}

WM_Result ZylHirvale_GetCurrentPerformanceSettings(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                                   ZYM_PerformanceLevel* level, uint32_t* flag,
                                                   uint32_t* pcieLevel)
{
    const ZylHirvaleDpmTable* tables = &Data(hwMgr)->dpm.dpmTable;
    /* One word holds the three current indices: 0x00050230 means engine level 5, memory level 2
       and PCIe level 3. */
    const uint32_t current =
        ZYM_ReadIndirectRegister(hwMgr, HirvaleSmc_RamAddressRegister, kCurrentLevels);
    const uint32_t engine = Field(current, kEngineLevelMask, kEngineLevelShift);
    const uint32_t memory = Field(current, kMemoryLevelMask, kMemoryLevelShift);
    (void)state;
    /* Both indices come from the hardware and select entries of the host's tables, so they are
       checked against the counts first. On failure none of the outputs has been written. The PCIe
       index is handed out as read, without a lookup. */
    if (engine >= tables->SclkTable.count) {
        WM_AssertionFailed("(sclkIndex < SclkTable.count)",
                           "Hardware reported an impossible sclk level index", kModule, __LINE__,
                           __func__);
        return WM_Result_Failed;
    }
    if (memory >= tables->MclkTable.count) {
        WM_AssertionFailed("(mclkIndex < MclkTable.count)",
                           "Hardware reported an impossible mclk level index", kModule, __LINE__,
                           __func__);
        return WM_Result_Failed;
    }
    *flag = 0;
    *pcieLevel = Field(current, kPcieLevelMask, kPcieLevelShift);
    level->engineClock = tables->SclkTable.dpmLevels[engine].value;
    level->memoryClock = tables->MclkTable.dpmLevels[memory].value;
    return WM_Result_OK;
}

WM_Result ZylHirvale_GetThermalTemperatureRange(ZYM_HwMgr* hwMgr, uint32_t* range)
{
    const ZylHirvalePrivateData* data = Data(hwMgr);
    if (data == NULL) {
        WM_AssertionFailed("(NULL != pPrivate)", "Invalid pPrivate", kModule, __LINE__, __func__);
        return WM_Result_Failed;
    }
    /* The caller's array must have room for three values: low, high and critical limit. */
    range[0] = data->thermalLowLimit;
    range[1] = data->thermalHighLimit;
    range[2] = data->thermalCriticalLimit;
    return WM_Result_OK;
}

/* Power gating. */

static WM_Result PowerGateQvx(ZYM_HwMgr* hwMgr, uint32_t unused)
{
    (void)unused;
    return Outcome(Hirvale_SendMsgToSmc(hwMgr, kPowerGateQvx));
}

/* QVX DPM follows the gate; a gated QVX is powered down too. */
static WM_Result SetQvxPowerGating(ZYM_HwMgr* hwMgr, uint32_t gate)
{
    /* DPM is switched off before the power-down message when gating. Ungating enables DPM and
       sends no power message from here. Success is answered whatever the SMC says to either step,
       as in the SAMU and ACP functions below. */
    ZylHirvale_UpdateQvxDPM(hwMgr, gate != 0);
    if (gate) {
        PowerGateQvx(hwMgr, gate);
    }
    return WM_Result_OK;
}

static WM_Result SetSamuPowerGating(ZYM_HwMgr* hwMgr, uint32_t gate)
{
    ZylHirvale_UpdateSamuDPM(hwMgr, gate);
    return WM_Result_OK;
}

static WM_Result SetAcpPowerGating(ZYM_HwMgr* hwMgr, uint32_t gate)
{
    ZylHirvale_UpdateAcpDPM(hwMgr, gate);
    return WM_Result_OK;
}

/* Gating any of the QVX clock blocks powers QVX down. */
static WM_Result UpdateClockGating(ZYM_HwMgr* hwMgr, uint32_t block, uint32_t action)
{
    /* Just blocks 2 to 5 with action 1 lead to a message; other blocks and actions are accepted
       without doing anything. */
    if (block < kFirstQvxClockBlock || block > kLastQvxClockBlock || action != kClockGatingOn) {
        return WM_Result_OK;
    }
    return PowerGateQvx(hwMgr, 0);
}

/* Slots not named here are null in this table. QVN has no slot in it, since its DPM follows state
   changes through TF_ZylHirvale_UpdateQvnDPM. */
static const ZYM_HwMgrFunctions kDpmControlFunctions = {
    .forceDPMHighest = ZylHirvale_ForceDPMHighest,
    .forceDPMLowest = ZylHirvale_ForceDPMLowest,
    .unforceDPMLevels = ZylHirvale_UnforceDPMLevels,
    .disableHighLevels = ZylHirvale_DisableHighLevels,
    .forceHighestOrRestore = ZylHirvale_ForceHighestOrRestore,
    .setPerformanceLevelLimit = ZylHirvale_SetPerformanceLevelLimit,
    .getCurrentActivityPercent = ZylHirvale_GetCurrentActivityPercent,
    .getThermalTemperatureRange = ZylHirvale_GetThermalTemperatureRange,
    .getCurrentPerformanceSettings = ZylHirvale_GetCurrentPerformanceSettings,
    .powerGateQVX = PowerGateQvx,
    .setQVXPowerGating = SetQvxPowerGating,
    .setSAMUPowerGating = SetSamuPowerGating,
    .setACPPowerGating = SetAcpPowerGating,
    .updateClockGating = UpdateClockGating,
};

void ZylHirvale_FillDpmControlSlots(ZYM_HwMgr* hwMgr)
{
    ZYM_InstallFunctions(hwMgr, &kDpmControlFunctions);
}
