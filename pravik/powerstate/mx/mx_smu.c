/* The Mx SMU: its registers and RAM behind the index/data pair and its message mailbox. */
#include "pravik/powerstate/mx/mx_smu.h"

#include <stddef.h>

#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "pravik/powerstate/jostra/jostra_smc.h"
#include "pravik/powerstate/mx/mx_hwmgr.h"

/* Carries the back end's traffic with the SMU: register access through an index/data pair, mailbox
   messages, and copies into SMU RAM. DPM table changes go first into an image in the private data
   and then, by offset, to the same place in the SMU's table. ZylMx_ProcessFirmwareHeader must run
   before such uploads and before the activity query, because it reads the start addresses they add
   their offsets to. */
static const char kModule[] = "mx_smc";

enum {
    kSmuIndex = 0x80,
    kMessageBits = 0xFFFF,
    kActivityRound = 128,
    kActivityShift = 8,
    kNoActivity = 50,
    kFullActivity = 100
};

uint32_t ZylMx_ReadSmu(ZYM_HwMgr* hwMgr, uint32_t address)
{
    return ZYM_ReadIndirectRegister(hwMgr, kSmuIndex, address);
}

void ZylMx_WriteSmu(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t value)
{
    ZYM_WriteIndirectRegister(hwMgr, kSmuIndex, address, value);
}

void ZylMx_ChangeSmu(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t clear, uint32_t set)
{
    /* Clearing comes before setting, so a bit in both masks ends up set: 0xF0 with clear 0x30 and
       set 0x10 becomes 0xD0. The read and the write are separate accesses, and nothing here locks
       between them. */
    ZylMx_WriteSmu(hwMgr, address, (ZylMx_ReadSmu(hwMgr, address) & ~clear) | set);
}

const ZYM_RegisterAccess ZylMx_SmuRegisters = {ZylMx_ReadSmu, ZylMx_WriteSmu};

/* The response is not cleared first: the SMU clears it when the message is written. */
WM_Result ZylMx_NotifyMessageToSmu(ZYM_HwMgr* hwMgr, uint32_t message)
{
    /* The upper half of the message register is written back unchanged. Its low half is zero after
       the mask, so the addition below cannot carry and acts as an OR. */
    const uint32_t kept = ZYM_ReadRegister(hwMgr, SmuMailbox_MessageRegister) & ~kMessageBits;
    ZYM_WriteRegister(hwMgr, SmuMailbox_MessageRegister, kept + (message & kMessageBits));
    return ZylSmuMailbox_ResultOf(ZylSmuMailbox_AwaitResponse(hwMgr) & kMessageBits);
}

WM_Result ZylMx_SendMessageWithArgument(ZYM_HwMgr* hwMgr, uint32_t message, uint32_t argument)
{
    (void)ZYM_ReadRegister(hwMgr, SmuMailbox_ArgumentRegister);
    /* The argument has to be in place before the message is written, since the message write is
       what sets the SMU to work. */
    ZylSmuMailbox_SetArgument(hwMgr, argument);
    return ZylMx_NotifyMessageToSmu(hwMgr, message);
}

/* SMU RAM: the path of the SMU's RAM behind 0x80/0x81 with the access control 0x90. */

WM_Result ZylMx_SetSmcSramAddress(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t limit)
{
    return Hirvale_SetSmcSramAddress(hwMgr, address, limit);
}

static const ZYM_SmcRamPath kMxPath = {ZylMx_SetSmcSramAddress, HirvaleSmc_RamDataRegister};

WM_Result ZylMx_ReadSmcSramDword(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t* value,
                                 uint32_t limit)
{
    return ZYM_SmcReadDword(hwMgr, &kMxPath, address, value, limit);
}

WM_Result ZylMx_CopyBytesToSmc(ZYM_HwMgr* hwMgr, uint32_t smcAddress, const uint8_t* bytes,
                               uint32_t byteCount, uint32_t limit)
{
    return ZYM_SmcCopyBytesAnywhere(hwMgr, &kMxPath, smcAddress, bytes, byteCount, limit);
}

WM_Result ZylMx_UploadDpmTable(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t count)
{
    const ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    /* The same offset is applied to the SMU's table and to the image, so the two layouts must stay
       identical. */
    return ZylMx_CopyBytesToSmc(hwMgr, data->dpmTableStart + offset, data->dpmTable + offset, count,
                                data->smcRamLimit);
}

WM_Result ZylMx_WriteDpmByte(ZYM_HwMgr* hwMgr, uint32_t offset, uint8_t value)
{
    /* The image is changed before the upload and keeps the new value even if the upload fails. */
    ZylMx_PrivateDataOf(hwMgr)->dpmTable[offset] = value;
    return ZylMx_UploadDpmTable(hwMgr, offset, 1);
}

void ZylMx_PutDpmWord(ZylMxPrivateData* data, uint32_t offset, uint16_t value)
{
    data->dpmTable[offset] = (uint8_t)(value >> 8);
    data->dpmTable[offset + 1] = (uint8_t)value;
}

void ZylMx_PutDpmDword(ZylMxPrivateData* data, uint32_t offset, uint32_t value)
{
    /* The high half goes first, so 0x12345678 is stored as 12 34 56 78 whatever the host's byte
       order. */
    ZylMx_PutDpmWord(data, offset, (uint16_t)(value >> 16));
    ZylMx_PutDpmWord(data, offset + 2, (uint16_t)value);
}

/* Messages. */

WM_Result ZylMx_ForceSclkDpmLevel(ZYM_HwMgr* hwMgr, uint32_t level)
{
    return ZylMx_SendMessageWithArgument(hwMgr, MxSmu_ForceLevel, level);
}

WM_Result ZylMx_GetSclkDpmEnableMask(ZYM_HwMgr* hwMgr, uint32_t* mask)
{
    /* The message makes the SMU latch its mask, so the register is read only after a success. On
       failure the caller's mask is not written. */
    const WM_Result result = ZylMx_NotifyMessageToSmu(hwMgr, MxSmu_LatchSclkDpmMask);
    if (result == WM_Result_OK) {
        *mask = ZylMx_ReadSmu(hwMgr, MxSmu_SclkDpmEnableMask);
    }
    return result;
}

WM_Result ZylMx_EnableDPM(ZYM_HwMgr* hwMgr, uint32_t on)
{
    return ZylMx_NotifyMessageToSmu(hwMgr, on ? MxSmu_DpmOn : MxSmu_DpmOff);
}

WM_Result ZylMx_ProcessFirmwareHeader(ZYM_HwMgr* hwMgr)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    uint32_t value = 0;
    WM_Result result =
        ZylMx_ReadSmcSramDword(hwMgr, MxSmu_DpmTablePointer, &value, data->smcRamLimit);
    /* A start address is stored only when its read succeeds. Otherwise the private data keeps the
       earlier one. */
    if (result == WM_Result_OK) {
        data->dpmTableStart = value;
    }
    result = ZylMx_ReadSmcSramDword(hwMgr, MxSmu_SoftRegistersPointer, &value, data->smcRamLimit);
    if (result == WM_Result_OK) {
        data->softRegistersStart = value;
    }
    return result;
}

/* The SMU's value has eight fraction bits, and adding 128 before the shift rounds to the nearest
   percent: 0x3280 is 50.5 and gives 51. If the read fails, percent is set to 50 and the error is
   returned, so the caller has a usable number in both cases. */
WM_Result ZylMx_GetCurrentActivityPercent(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    const ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    uint32_t value = 0;
    const WM_Result result = ZylMx_ReadSmcSramDword(
        hwMgr, data->softRegistersStart + MxSoft_GraphicsActivity, &value, data->smcRamLimit);
    if (result != WM_Result_OK) {
        *percent = kNoActivity;
        return result;
    }
    *percent = (value + kActivityRound) >> kActivityShift;
    /* Rounding can also pass the top: 0x6480 is 100.5 and becomes 101, which is reported and cut
       to 100. */
    if (*percent > kFullActivity) {
        WM_REPORT("(activityPercent <= 100)", "activityPercent exceeds 100!");
        *percent = kFullActivity;
    }
    return WM_Result_OK;
}

/* Words a to e: c, d, a, b, e go to the SMU in that order; the first failing write ends it. */
WM_Result ZylMx_SetLoadtrimParameters(ZYM_HwMgr* hwMgr, const uint32_t* words, uint32_t count)
{
    static const uint32_t kOrder[ZylMx_LoadtrimWords] = {2, 3, 0, 1, 4};
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    uint32_t i;
    if (words == NULL || count < ZylMx_LoadtrimWords) {
        return WM_Result_BadInput;
    }
    /* All five words enter the image before the first upload, so a failed write leaves the later
       ones in the image alone. */
    for (i = 0; i < ZylMx_LoadtrimWords; ++i) {
        ZylMx_PutDpmDword(data, MxDpm_LoadtrimWords + 4 * i, words[i]);
    }
    for (i = 0; i < ZylMx_LoadtrimWords; ++i) {
        /* The order table holds word indices, so the uploads start 8, 12, 0, 4 and 16 bytes into
           the loadtrim block. */
        const uint32_t word = MxDpm_LoadtrimWords + 4 * kOrder[i];
        if (ZylMx_UploadDpmTable(hwMgr, word, 4) != WM_Result_OK) {
            break;
        }
    }
    return WM_Result_OK;
}
