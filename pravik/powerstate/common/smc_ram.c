#include "pravik/powerstate/common/smc_ram.h"

#include <string.h>

#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"

static const char kModule[] = "smc_ram";

uint32_t ZYM_SmcBigEndianDword(const uint8_t* bytes)
{
    return (uint32_t)bytes[0] << 24 | (uint32_t)bytes[1] << 16 | (uint32_t)bytes[2] << 8 |
           (uint32_t)bytes[3];
}

void ZYM_SmcPutBigEndianDword(uint8_t* bytes, uint32_t offset, uint32_t value)
{
    bytes[offset] = (uint8_t)(value >> 24);
    bytes[offset + 1] = (uint8_t)(value >> 16);
    bytes[offset + 2] = (uint8_t)(value >> 8);
    bytes[offset + 3] = (uint8_t)value;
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
        WM_REPORT(checks->aligned, "SMC address must be 4 byte aligned.");
        return 0;
    }
    if (!(limit > end)) {
        WM_REPORT(checks->inside, "SMC address is beyond the SMC RAM area.");
        return 0;
    }
    return 1;
}

int ZYM_SmcAddressInside(uint32_t smcAddress, uint32_t limit)
{
    return AlignedAndInside(smcAddress, (uint64_t)smcAddress + 3, limit, &kAddressChecks);
}

/* Bytes first to first + count - 1 of the dword at the address (byte 0 the most significant)
 * replaced by the bytes, the others kept. */
static WM_Result MergeBytes(ZYM_HwMgr* hwMgr, const ZYM_SmcRamPath* path, uint32_t smcAddress,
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
static WM_Result CopyDwords(ZYM_HwMgr* hwMgr, const ZYM_SmcRamPath* path, uint32_t address,
                            const uint8_t* bytes, uint32_t byteCount, uint32_t limit)
{
    uint32_t done = 0;
    for (; byteCount - done >= 4; done += 4, address += 4) {
        const WM_Result result = path->setAddress(hwMgr, address, limit);
        if (result != WM_Result_OK) {
            return result;
        }
        ZYM_WriteRegister(hwMgr, path->dataRegister, ZYM_SmcBigEndianDword(bytes + done));
    }
    if (done < byteCount) {
        return MergeBytes(hwMgr, path, address, 0, bytes + done, byteCount - done, limit);
    }
    return WM_Result_OK;
}

WM_Result ZYM_SmcCopyBytes(ZYM_HwMgr* hwMgr, const ZYM_SmcRamPath* path, uint32_t smcStartAddress,
                           const uint8_t* bytes, uint32_t byteCount, uint32_t limit)
{
    if (!AlignedAndInside(smcStartAddress, (uint64_t)smcStartAddress + byteCount, limit,
                          &kCopyChecks)) {
        return WM_Result_Failed;
    }
    return CopyDwords(hwMgr, path, smcStartAddress, bytes, byteCount, limit);
}

WM_Result ZYM_SmcCopyBytesAnywhere(ZYM_HwMgr* hwMgr, const ZYM_SmcRamPath* path,
                                   uint32_t smcStartAddress, const uint8_t* bytes,
                                   uint32_t byteCount, uint32_t limit)
{
    const uint32_t first = smcStartAddress & 3u;
    uint32_t head = 0;
    WM_Result result = WM_Result_OK;
    if (!(limit > (uint64_t)smcStartAddress + byteCount)) {
        WM_REPORT(kCopyChecks.inside, "SMC address is beyond the SMC RAM area.");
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

WM_Result ZYM_SmcReadDword(ZYM_HwMgr* hwMgr, const ZYM_SmcRamPath* path, uint32_t smcAddress,
                           uint32_t* value, uint32_t limit)
{
    const WM_Result result = path->setAddress(hwMgr, smcAddress, limit);
    if (result == WM_Result_OK) {
        *value = ZYM_ReadRegister(hwMgr, path->dataRegister);
    }
    return result;
}

WM_Result ZYM_SmcWriteDword(ZYM_HwMgr* hwMgr, const ZYM_SmcRamPath* path, uint32_t smcAddress,
                            uint32_t value, uint32_t limit)
{
    const WM_Result result = path->setAddress(hwMgr, smcAddress, limit);
    if (result == WM_Result_OK) {
        ZYM_WriteRegister(hwMgr, path->dataRegister, value);
    }
    return result;
}

WM_Result ZYM_SmcReadHeaderFields(ZYM_HwMgr* hwMgr, const ZYM_SmcRamPath* path,
                                  const ZYM_SmcHeaderField* fields, size_t count, void* record,
                                  uint32_t limit)
{
    WM_Result result = WM_Result_OK;
    size_t i;
    for (i = 0; i < count; ++i) {
        uint32_t value = 0;
        if (ZYM_SmcReadDword(hwMgr, path, fields[i].address, &value, limit) != WM_Result_OK) {
            result = fields[i].counts ? WM_Result_Failed : result;
        } else if (fields[i].target != SIZE_MAX) {
            memcpy((uint8_t*)record + fields[i].target, &value, sizeof(value));
        }
    }
    return result;
}

uint32_t ZYM_SmcReadControlWord(ZYM_HwMgr* hwMgr, uint32_t address)
{
    return ZYM_ReadIndirectRegister(hwMgr, ZYM_SmcRamAddressRegister, address);
}

WM_Result ZYM_SmcChangeControlBit(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t bit, int set)
{
    const uint32_t value = ZYM_SmcReadControlWord(hwMgr, address);
    ZYM_WriteIndirectRegister(hwMgr, ZYM_SmcRamAddressRegister, address,
                              set ? value | bit : value & ~bit);
    return WM_Result_OK;
}

void ZYM_SmcSetAutoIncrement(ZYM_HwMgr* hwMgr, uint32_t accessControlRegister, int on)
{
    const uint32_t value = ZYM_ReadRegister(hwMgr, accessControlRegister);
    ZYM_WriteRegister(hwMgr, accessControlRegister, on ? value | 1u : value & ~1u);
}

WM_Result ZYM_SmcStreamSection(ZYM_HwMgr* hwMgr, uint32_t accessControlRegister,
                               uint32_t startAddress, const uint8_t* bytes, uint32_t byteCount)
{
    uint32_t done;
    ZYM_WriteRegister(hwMgr, ZYM_SmcRamAddressRegister, startAddress);
    ZYM_SmcSetAutoIncrement(hwMgr, accessControlRegister, 1);
    for (done = 0; byteCount - done >= 4; done += 4) {
        ZYM_WriteRegister(hwMgr, ZYM_SmcRamDataRegister, ZYM_SmcBigEndianDword(bytes + done));
    }
    ZYM_SmcSetAutoIncrement(hwMgr, accessControlRegister, 0);
    if (done != byteCount) {
        WM_REPORT("(0 == (byteCount % 4))", "SMC size must be dividable by 4.");
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}
