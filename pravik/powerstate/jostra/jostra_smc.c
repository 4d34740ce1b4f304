#include "pravik/powerstate/jostra/jostra_smc.h"

#include <stddef.h>
#include <string.h>

#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"

static const char kModule[] = "jostra_smc";

#define REPORT(condition, message) \
    WM_AssertionFailed(condition, message, kModule, __LINE__, __func__)

enum {
    kAddressSelect = 1u << 16,
    kMessageBits = 0xFF,
    kResponseBits = 0xFF00,
    kMCIndexRegister = 0xA91,
    kMCDataRegister = 0xA92,
    kMCUcodeVersionIndex = 0x9F
};

static uint32_t BigEndianDword(const uint8_t* bytes)
{
    return (uint32_t)bytes[0] << 24 | (uint32_t)bytes[1] << 16 | (uint32_t)bytes[2] << 8 |
           (uint32_t)bytes[3];
}

/* The conditions are the texts of the two checks. */
typedef struct SramChecks {
    const char* aligned;
    const char* inside;
} SramChecks;

static const SramChecks kAddressChecks = {"(0 == (3 & smcAddress))", "(limit > (smcAddress + 3))"};
static const SramChecks kCopyChecks = {"(0 == (3 & smcStartAddress))",
                                       "(limit > (smcStartAddress + byteCount))"};

static int AlignedAndInside(uint32_t smcAddress, uint64_t end, uint32_t limit,
                            const SramChecks* checks)
{
    if ((smcAddress & 3u) != 0) {
        REPORT(checks->aligned, "SMC address must be 4 byte aligned.");
        return 0;
    }
    if (!(limit > end)) {
        REPORT(checks->inside, "SMC address is beyond the SMC RAM area.");
        return 0;
    }
    return 1;
}

int ZylSmc_AddressInside(uint32_t smcAddress, uint32_t limit)
{
    return AlignedAndInside(smcAddress, (uint64_t)smcAddress + 3, limit, &kAddressChecks);
}

WM_Result jostra_SetSmcSramAddress(ZYM_HwMgr* hwMgr, uint16_t smcAddress, uint16_t limit)
{
    if (!ZylSmc_AddressInside(smcAddress, limit)) {
        return WM_Result_Failed;
    }
    ZYM_WriteRegister(hwMgr, JostraSmc_RamAddressRegister, kAddressSelect | smcAddress);
    return WM_Result_OK;
}

/* Bytes first to first + count - 1 of the dword at the address (byte 0 the most significant)
 * replaced by the bytes, the others kept. */
static WM_Result MergeBytes(ZYM_HwMgr* hwMgr, const ZylSmcRamPath* path, uint32_t smcAddress,
                            uint32_t first, const uint8_t* bytes, uint32_t count, uint32_t limit)
{
    uint32_t merged = 0;
    uint32_t mask = 0;
    uint32_t i;
    uint32_t value;
    WM_Result result = path->setAddress(hwMgr, smcAddress, limit);
    if (result != WM_Result_OK) {
        return result;
    }
    value = ZYM_ReadRegister(hwMgr, path->dataRegister);
    for (i = 0; i < count; ++i) {
        merged |= (uint32_t)bytes[i] << (24 - 8 * (first + i));
        mask |= 0xFFu << (24 - 8 * (first + i));
    }
    result = path->setAddress(hwMgr, smcAddress, limit);
    if (result == WM_Result_OK) {
        ZYM_WriteRegister(hwMgr, path->dataRegister, (value & ~mask) | merged);
    }
    return result;
}

/* Whole dwords from an aligned address, then a tail merged into the top of the next dword. */
static WM_Result CopyDwords(ZYM_HwMgr* hwMgr, const ZylSmcRamPath* path, uint32_t address,
                            const uint8_t* bytes, uint32_t byteCount, uint32_t limit)
{
    uint32_t done = 0;
    for (; byteCount - done >= 4; done += 4, address += 4) {
        const WM_Result result = path->setAddress(hwMgr, address, limit);
        if (result != WM_Result_OK) {
            return result;
        }
        ZYM_WriteRegister(hwMgr, path->dataRegister, BigEndianDword(bytes + done));
    }
    if (done < byteCount) {
        return MergeBytes(hwMgr, path, address, 0, bytes + done, byteCount - done, limit);
    }
    return WM_Result_OK;
}

WM_Result ZylSmc_CopyBytes(ZYM_HwMgr* hwMgr, const ZylSmcRamPath* path, uint32_t smcStartAddress,
                           const uint8_t* bytes, uint32_t byteCount, uint32_t limit)
{
    if (!AlignedAndInside(smcStartAddress, (uint64_t)smcStartAddress + byteCount, limit,
                          &kCopyChecks)) {
        return WM_Result_Failed;
    }
    return CopyDwords(hwMgr, path, smcStartAddress, bytes, byteCount, limit);
}

WM_Result ZylSmc_CopyBytesAnywhere(ZYM_HwMgr* hwMgr, const ZylSmcRamPath* path,
                                   uint32_t smcStartAddress, const uint8_t* bytes,
                                   uint32_t byteCount, uint32_t limit)
{
    const uint32_t first = smcStartAddress & 3u;
    uint32_t head = 0;
    WM_Result result = WM_Result_OK;
    if (!(limit > (uint64_t)smcStartAddress + byteCount)) {
        REPORT(kCopyChecks.inside, "SMC address is beyond the SMC RAM area.");
        return WM_Result_Failed;
    }
    if (first != 0) {
        head = byteCount < 4 - first ? byteCount : 4 - first;
        result = MergeBytes(hwMgr, path, smcStartAddress - first, first, bytes, head, limit);
    }
    if (result != WM_Result_OK || head == byteCount) {
        return result;
    }
    return CopyDwords(hwMgr, path, smcStartAddress - first + (first != 0 ? 4 : 0), bytes + head,
                      byteCount - head, limit);
}

WM_Result ZylSmc_ReadDword(ZYM_HwMgr* hwMgr, const ZylSmcRamPath* path, uint32_t smcAddress,
                           uint32_t* value, uint32_t limit)
{
    const WM_Result result = path->setAddress(hwMgr, smcAddress, limit);
    if (result == WM_Result_OK) {
        *value = ZYM_ReadRegister(hwMgr, path->dataRegister);
    }
    return result;
}

WM_Result ZylSmc_WriteDword(ZYM_HwMgr* hwMgr, const ZylSmcRamPath* path, uint32_t smcAddress,
                            uint32_t value, uint32_t limit)
{
    const WM_Result result = path->setAddress(hwMgr, smcAddress, limit);
    if (result == WM_Result_OK) {
        ZYM_WriteRegister(hwMgr, path->dataRegister, value);
    }
    return result;
}

WM_Result ZylSmc_ReadHeaderFields(ZYM_HwMgr* hwMgr, const ZylSmcRamPath* path,
                                  const ZylSmcHeaderField* fields, size_t count, void* record,
                                  uint32_t limit)
{
    WM_Result result = WM_Result_OK;
    size_t i;
    for (i = 0; i < count; ++i) {
        uint32_t value = 0;
        if (ZylSmc_ReadDword(hwMgr, path, fields[i].address, &value, limit) != WM_Result_OK) {
            result = fields[i].counts ? WM_Result_Failed : result;
        } else if (fields[i].target != SIZE_MAX) {
            memcpy((uint8_t*)record + fields[i].target, &value, sizeof(value));
        }
    }
    return result;
}

uint32_t ZylSmc_ReadControlWord(ZYM_HwMgr* hwMgr, uint32_t address)
{
    return ZYM_ReadIndirectRegister(hwMgr, JostraSmc_RamAddressRegister, address);
}

WM_Result ZylSmc_ChangeControlBit(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t bit, int set)
{
    const uint32_t value = ZylSmc_ReadControlWord(hwMgr, address);
    ZYM_WriteIndirectRegister(hwMgr, JostraSmc_RamAddressRegister, address,
                              set ? value | bit : value & ~bit);
    return WM_Result_OK;
}

void ZylSmc_SetAutoIncrement(ZYM_HwMgr* hwMgr, uint32_t accessControlRegister, int on)
{
    const uint32_t value = ZYM_ReadRegister(hwMgr, accessControlRegister);
    ZYM_WriteRegister(hwMgr, accessControlRegister, on ? value | 1u : value & ~1u);
}

WM_Result ZylSmc_StreamSection(ZYM_HwMgr* hwMgr, uint32_t accessControlRegister,
                               uint32_t startAddress, const uint8_t* bytes, uint32_t byteCount)
{
    uint32_t done;
    ZYM_WriteRegister(hwMgr, JostraSmc_RamAddressRegister, startAddress);
    ZylSmc_SetAutoIncrement(hwMgr, accessControlRegister, 1);
    for (done = 0; byteCount - done >= 4; done += 4) {
        ZYM_WriteRegister(hwMgr, JostraSmc_RamDataRegister, BigEndianDword(bytes + done));
    }
    ZylSmc_SetAutoIncrement(hwMgr, accessControlRegister, 0);
    if (done != byteCount) {
        REPORT("(0 == (byteCount % 4))", "SMC size must be dividable by 4.");
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

static WM_Result JostraAddress(ZYM_HwMgr* hwMgr, uint32_t smcAddress, uint32_t limit)
{
    return jostra_SetSmcSramAddress(hwMgr, (uint16_t)smcAddress, (uint16_t)limit);
}

static const ZylSmcRamPath kJostraPath = {JostraAddress, JostraSmc_RamDataRegister};

WM_Result jostra_CopyBytesToSmc(ZYM_HwMgr* hwMgr, uint16_t smcStartAddress, const uint8_t* bytes,
                                uint32_t byteCount, uint16_t limit)
{
    return ZylSmc_CopyBytes(hwMgr, &kJostraPath, smcStartAddress, bytes, byteCount, limit);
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
        REPORT("(0 == (byteCount % 4))", "Invalid size for interrupt vector initialization data.");
        return WM_Result_Failed;
    }
    if (smcStartAddress < JostraSmc_FirstVectorAddress) {
        skipped = JostraSmc_FirstVectorAddress - smcStartAddress;
        if (skipped > byteCount) {
            return WM_Result_OK;
        }
    }
    if ((byteCount - skipped) / 4 > JostraSmc_VectorCount) {
        REPORT("((byteCount - skipped) / 4 <= 10)",
               "Invalid size for interrupt vector initialization data.");
        return WM_Result_Failed;
    }
    for (i = 0; skipped + 4 * i < byteCount; ++i) {
        ZYM_WriteRegister(hwMgr, JostraSmc_FirstVectorRegister + i,
                          BigEndianDword(bytes + skipped + 4 * i));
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

static WM_Result UploadSection(ZYM_HwMgr* hwMgr, const ZylJostraFirmwareSection* section,
                               uint16_t limit)
{
    WM_Result result;
    if (section->startAddress < JostraSmc_VectorSectionStart) {
        result = jostra_CopyBytesToSmc(hwMgr, (uint16_t)section->startAddress, section->bytes,
                                       section->length, limit);
        if (result != WM_Result_OK) {
            REPORT("WM_Result_OK == result", "Failed to load SMC firmware!");
        }
        return result;
    }
    result = jostra_ProgramInterruptVectors(hwMgr, section->startAddress, section->bytes,
                                            section->length);
    if (result != WM_Result_OK) {
        REPORT("WM_Result_OK == result", "Failed to load SMC interrupt vectors!");
    }
    return result;
}

WM_Result jostra_UploadSMCFirmware(ZYM_HwMgr* hwMgr, const ZylJostraFirmware* firmware,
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
