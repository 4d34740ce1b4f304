#include "pravik/powerstate/gorvale/gorvale_smc.h"

#include <stddef.h>

#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/jostra/jostra_smc.h"

static const char kModule[] = "gorvale_smc";

enum { kResetReadRegister = 0x2698, kResetReads = 4, kJumpOnStartLimit = 5, kSuccess = 1 };

static const uint8_t kJumpOnStart[4] = {0x0E, 0x00, 0x40, 0x40};

static void SetAutoIncrement(ZYM_HwMgr* hwMgr, int on)
{
    const uint32_t value = ZYM_ReadRegister(hwMgr, GorvaleSmc_AccessControlRegister);
    ZYM_WriteRegister(hwMgr, GorvaleSmc_AccessControlRegister,
                      on ? value | GorvaleSmc_AutoIncrement : value & ~GorvaleSmc_AutoIncrement);
}

WM_Result Gorvale_SetSmcSramAddress(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t limit)
{
    if (!ZYM_SmcAddressInside(address, limit)) {
        return WM_Result_Failed;
    }
    ZYM_WriteRegister(hwMgr, GorvaleSmc_RamAddressRegister, address);
    SetAutoIncrement(hwMgr, 0);
    return WM_Result_OK;
}

WM_Result Gorvale_ReadSmcDword(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t* value, uint32_t limit)
{
    const WM_Result result = Gorvale_SetSmcSramAddress(hwMgr, address, limit);
    if (result == WM_Result_OK) {
        *value = ZYM_ReadRegister(hwMgr, GorvaleSmc_RamDataRegister);
    }
    return result;
}

WM_Result Gorvale_WriteSmcDword(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t value, uint32_t limit)
{
    const WM_Result result = Gorvale_SetSmcSramAddress(hwMgr, address, limit);
    if (result == WM_Result_OK) {
        ZYM_WriteRegister(hwMgr, GorvaleSmc_RamDataRegister, value);
    }
    return result;
}

static const ZYM_SmcRamPath kGorvalePath = {Gorvale_SetSmcSramAddress, GorvaleSmc_RamDataRegister};

WM_Result Gorvale_CopyBytesToSmc(ZYM_HwMgr* hwMgr, uint32_t smcStartAddress, const uint8_t* source,
                                 uint32_t byteCount, uint32_t limit)
{
    return ZYM_SmcCopyBytes(hwMgr, &kGorvalePath, smcStartAddress, source, byteCount, limit);
}

static uint32_t BigEndianDword(const uint8_t* bytes)
{
    return (uint32_t)bytes[0] << 24 | (uint32_t)bytes[1] << 16 | (uint32_t)bytes[2] << 8 |
           (uint32_t)bytes[3];
}

static int FirmwareFits(const ZylGorvaleSmcFirmware* firmware, uint32_t limit)
{
    const ZylGorvaleSmcFirmwareSection* section = &firmware->section;
    if (firmware->numberOfSections != 1) {
        WM_REPORT("(1 == pFirmware->numberOfSections)",
                  "GV SMC firmware can only have one section!");
        return 0;
    }
    if ((section->startAddress & 3u) != 0) {
        WM_REPORT("(0 == (3 & startAddress))", "SMC address must be 4 byte aligned.");
        return 0;
    }
    if (section->byteCount > limit) {
        WM_REPORT("(limit >= byteCount)", "SMC address is beyond the SMC RAM area.");
        return 0;
    }
    return 1;
}

WM_Result Gorvale_UploadSMCFirmware(ZYM_HwMgr* hwMgr, const ZylGorvaleSmcFirmware* firmware,
                                    uint32_t limit)
{
    const ZylGorvaleSmcFirmwareSection* section = &firmware->section;
    uint32_t done;
    if (!FirmwareFits(firmware, limit)) {
        return WM_Result_Failed;
    }
    ZYM_WriteRegister(hwMgr, GorvaleSmc_RamAddressRegister, section->startAddress);
    SetAutoIncrement(hwMgr, 1);
    for (done = 0; section->byteCount - done >= 4; done += 4) {
        ZYM_WriteRegister(hwMgr, GorvaleSmc_RamDataRegister, BigEndianDword(section->bytes + done));
    }
    SetAutoIncrement(hwMgr, 0);
    if (done != section->byteCount) {
        WM_REPORT("(0 == (byteCount % 4))", "SMC size must be dividable by 4.");
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

static uint32_t ReadControlWord(ZYM_HwMgr* hwMgr, uint32_t address)
{
    return ZYM_ReadIndirectRegister(hwMgr, GorvaleSmc_RamAddressRegister, address);
}

static WM_Result ChangeControlBit(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t bit, int set)
{
    const uint32_t value = ReadControlWord(hwMgr, address);
    ZYM_WriteIndirectRegister(hwMgr, GorvaleSmc_RamAddressRegister, address,
                              set ? value | bit : value & ~bit);
    return WM_Result_OK;
}

WM_Result Gorvale_ResetSmc(ZYM_HwMgr* hwMgr)
{
    uint32_t i;
    for (i = 0; i < kResetReads; ++i) {
        ZYM_ReadRegister(hwMgr, kResetReadRegister);
    }
    return ChangeControlBit(hwMgr, GorvaleSmc_ResetControl, GorvaleSmc_ResetBit, 1);
}

WM_Result Gorvale_StartSmc(ZYM_HwMgr* hwMgr)
{
    return ChangeControlBit(hwMgr, GorvaleSmc_ResetControl, GorvaleSmc_ResetBit, 0);
}

WM_Result Gorvale_StopSmcClock(ZYM_HwMgr* hwMgr)
{
    return ChangeControlBit(hwMgr, GorvaleSmc_ClockControl, GorvaleSmc_ClockStopBit, 1);
}

WM_Result Gorvale_StartSmcClock(ZYM_HwMgr* hwMgr)
{
    return ChangeControlBit(hwMgr, GorvaleSmc_ClockControl, GorvaleSmc_ClockStopBit, 0);
}

WM_Result Gorvale_ProgramJumpOnStart(ZYM_HwMgr* hwMgr)
{
    return Gorvale_CopyBytesToSmc(hwMgr, 0, kJumpOnStart, sizeof(kJumpOnStart), kJumpOnStartLimit);
}

uint32_t Gorvale_IsSmcRunning(ZYM_HwMgr* hwMgr)
{
    return (ReadControlWord(hwMgr, GorvaleSmc_ResetControl) & GorvaleSmc_ResetBit) == 0 &&
           (ReadControlWord(hwMgr, GorvaleSmc_ClockControl) & GorvaleSmc_ClockStopBit) == 0;
}

uint32_t Gorvale_SendMessageToSmc(ZYM_HwMgr* hwMgr, uint32_t message)
{
    if (!Gorvale_IsSmcRunning(hwMgr)) {
        return GorvaleSmc_NotRunning;
    }
    ZYM_WriteRegister(hwMgr, GorvaleSmc_MessageRegister, message);
    ZYM_WaitForRegisterUnequal(hwMgr, GorvaleSmc_ResponseRegister, 0, 0xFFFFFFFFu);
    return ZYM_ReadRegister(hwMgr, GorvaleSmc_ResponseRegister);
}

WM_Result Gorvale_SendMessageResult(ZYM_HwMgr* hwMgr, uint32_t message)
{
    return (Gorvale_SendMessageToSmc(hwMgr, message) & 0xFFu) == kSuccess ? WM_Result_OK
                                                                          : WM_Result_Failed;
}

uint32_t Gorvale_WaitForSmcInactive(ZYM_HwMgr* hwMgr)
{
    if (Gorvale_IsSmcRunning(hwMgr)) {
        ZYM_WaitOnIndirectRegister(hwMgr, GorvaleSmc_RamAddressRegister, GorvaleSmc_ClockControl, 0,
                                   GorvaleSmc_ClockActiveBit);
    }
    return 1;
}
