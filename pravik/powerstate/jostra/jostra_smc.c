#include "pravik/powerstate/jostra/jostra_smc.h"

#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"

static const char kModule[] = "jostra_smc";

enum {
    kAddressSelect = 1u << 16,
    kMessageBits = 0xFF,
    kResponseBits = 0xFF00,
    kMCIndexRegister = 0xA91,
    kMCDataRegister = 0xA92,
    kMCUcodeVersionIndex = 0x9F
};

WM_Result jostra_SetSmcSramAddress(ZYM_HwMgr* hwMgr, uint16_t smcAddress, uint16_t limit)
{
    if (!ZYM_SmcAddressInside(smcAddress, limit)) {
        return WM_Result_Failed;
    }
    ZYM_WriteRegister(hwMgr, JostraSmc_RamAddressRegister, kAddressSelect | smcAddress);
    return WM_Result_OK;
}

static WM_Result JostraAddress(ZYM_HwMgr* hwMgr, uint32_t smcAddress, uint32_t limit)
{
    return jostra_SetSmcSramAddress(hwMgr, (uint16_t)smcAddress, (uint16_t)limit);
}

static const ZYM_SmcRamPath kJostraPath = {JostraAddress, JostraSmc_RamDataRegister};

WM_Result jostra_CopyBytesToSmc(ZYM_HwMgr* hwMgr, uint16_t smcStartAddress, const uint8_t* bytes,
                                uint32_t byteCount, uint16_t limit)
{
    return ZYM_SmcCopyBytes(hwMgr, &kJostraPath, smcStartAddress, bytes, byteCount, limit);
}

WM_Result jostra_ReadSmcSramDword(ZYM_HwMgr* hwMgr, uint16_t smcAddress, uint32_t* value,
                                  uint16_t limit)
{
    const WM_Result result = jostra_SetSmcSramAddress(hwMgr, smcAddress, limit);
    if (result == WM_Result_OK) {
        *value = ZYM_ReadRegister(hwMgr, JostraSmc_RamDataRegister);
    }
    return result;
}

WM_Result jostra_WriteSmcSramDword(ZYM_HwMgr* hwMgr, uint16_t smcAddress, uint32_t value,
                                   uint16_t limit)
{
    const WM_Result result = jostra_SetSmcSramAddress(hwMgr, smcAddress, limit);
    if (result == WM_Result_OK) {
        ZYM_WriteRegister(hwMgr, JostraSmc_RamDataRegister, value);
    }
    return result;
}

/* Bytes before the first vector's address are skipped; the rest fill the vector registers
 * from 0x86 on, and a section that holds more than the ten vectors is refused. */
WM_Result jostra_ProgramInterruptVectors(ZYM_HwMgr* hwMgr, uint32_t smcStartAddress,
                                         const uint8_t* bytes, uint32_t byteCount)
{
    uint32_t skipped = 0;
    uint32_t i;
    if (byteCount % 4 != 0) {
        WM_REPORT("(0 == (byteCount % 4))",
                  "Invalid size for interrupt vector initialization data.");
        return WM_Result_Failed;
    }
    if (smcStartAddress < JostraSmc_FirstVectorAddress) {
        skipped = JostraSmc_FirstVectorAddress - smcStartAddress;
        if (skipped > byteCount) {
            return WM_Result_OK;
        }
    }
    if ((byteCount - skipped) / 4 > JostraSmc_VectorCount) {
        WM_REPORT("((byteCount - skipped) / 4 <= 10)",
                  "Invalid size for interrupt vector initialization data.");
        return WM_Result_Failed;
    }
    for (i = 0; skipped + 4 * i < byteCount; ++i) {
        ZYM_WriteRegister(hwMgr, JostraSmc_FirstVectorRegister + i,
                          ZYM_SmcBigEndianDword(bytes + skipped + 4 * i));
    }
    return WM_Result_OK;
}

WM_Result jostra_ClearSmcSram(ZYM_HwMgr* hwMgr, uint16_t limit)
{
    uint32_t address;
    for (address = 0; address < limit; address += 4) {
        ZYM_WriteRegister(hwMgr, JostraSmc_RamAddressRegister, kAddressSelect | address);
        ZYM_WriteRegister(hwMgr, JostraSmc_RamDataRegister, 0);
    }
    return WM_Result_OK;
}

static WM_Result UploadSection(ZYM_HwMgr* hwMgr, const ZYM_SmcFirmwareSection* section,
                               uint16_t limit)
{
    WM_Result result;
    if (section->startAddress < JostraSmc_VectorSectionStart) {
        result = jostra_CopyBytesToSmc(hwMgr, (uint16_t)section->startAddress, section->bytes,
                                       section->length, limit);
        if (result != WM_Result_OK) {
            WM_REPORT("WM_Result_OK == result", "Failed to load SMC firmware!");
        }
        return result;
    }
    result = jostra_ProgramInterruptVectors(hwMgr, section->startAddress, section->bytes,
                                            section->length);
    if (result != WM_Result_OK) {
        WM_REPORT("WM_Result_OK == result", "Failed to load SMC interrupt vectors!");
    }
    return result;
}

WM_Result jostra_UploadSMCFirmware(ZYM_HwMgr* hwMgr, const ZYM_SmcFirmware* firmware,
                                   uint16_t limit)
{
    WM_Result result = jostra_ClearSmcSram(hwMgr, limit);
    uint32_t i;
    for (i = 0; i < firmware->numberOfSections && result == WM_Result_OK; ++i) {
        result = UploadSection(hwMgr, &firmware->sections[i], limit);
    }
    return result;
}

static WM_Result ChangeControlBits(ZYM_HwMgr* hwMgr, uint32_t set, uint32_t clear)
{
    const uint32_t value = ZYM_ReadRegister(hwMgr, JostraSmc_ControlRegister);
    ZYM_WriteRegister(hwMgr, JostraSmc_ControlRegister, (value & ~clear) | set);
    return WM_Result_OK;
}

WM_Result jostra_StartSmc(ZYM_HwMgr* hwMgr)
{
    return ChangeControlBits(hwMgr, JostraSmc_Run, 0);
}

WM_Result jostra_ResetSmc(ZYM_HwMgr* hwMgr)
{
    return ChangeControlBits(hwMgr, 0, JostraSmc_Run);
}

WM_Result jostra_StartSmcClock(ZYM_HwMgr* hwMgr)
{
    return ChangeControlBits(hwMgr, JostraSmc_ClockEnable, 0);
}

WM_Result jostra_StopSmcClock(ZYM_HwMgr* hwMgr)
{
    return ChangeControlBits(hwMgr, 0, JostraSmc_ClockEnable);
}

uint32_t jostra_IsSmcRunning(ZYM_HwMgr* hwMgr)
{
    const uint32_t bits = JostraSmc_Run | JostraSmc_ClockEnable;
    return (ZYM_ReadRegister(hwMgr, JostraSmc_ControlRegister) & bits) == bits;
}

uint8_t jostra_SendMsgToSmc(ZYM_HwMgr* hwMgr, uint8_t message)
{
    uint32_t value;
    if (!jostra_IsSmcRunning(hwMgr)) {
        return WMSMC_Result_NotRunning;
    }
    value = ZYM_ReadRegister(hwMgr, JostraSmc_MessageRegister);
    ZYM_WriteRegister(hwMgr, JostraSmc_MessageRegister,
                      (value & ~(uint32_t)kMessageBits) | message);
    ZYM_WaitForRegisterUnequal(hwMgr, JostraSmc_MessageRegister, 0, kResponseBits);
    return (uint8_t)((ZYM_ReadRegister(hwMgr, JostraSmc_MessageRegister) & kResponseBits) >> 8);
}

uint32_t jostra_WaitForSmcInactive(ZYM_HwMgr* hwMgr)
{
    if (jostra_IsSmcRunning(hwMgr)) {
        ZYM_WaitOnRegister(hwMgr, JostraSmc_ControlRegister, JostraSmc_StopMode,
                           JostraSmc_StopMode);
    }
    return 1;
}

WM_Result jostra_ReadMCUcodeVersion(ZYM_HwMgr* hwMgr, uint32_t* version)
{
    ZYM_WriteRegister(hwMgr, kMCIndexRegister, kMCUcodeVersionIndex);
    *version = ZYM_ReadRegister(hwMgr, kMCDataRegister);
    return WM_Result_OK;
}

const ZYM_SmcLoader jostra_SmcLoader = {jostra_ResetSmc, jostra_StopSmcClock,
                                        jostra_UploadSMCFirmware};
