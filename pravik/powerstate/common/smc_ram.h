/* SMC RAM over a back end's path: the SMC's own big-endian RAM reached through an address set
 * (checked against the back end's RAM limit before anything is written) and a data register,
 * and the SMC's own space through the address and data registers 0x80 and 0x81. */
#ifndef PRAVIK_POWERSTATE_COMMON_SMC_RAM_H
#define PRAVIK_POWERSTATE_COMMON_SMC_RAM_H

#include <stddef.h>
#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZYM_SmcRamAddressRegister = 0x80, ZYM_SmcRamDataRegister = 0x81 };

/* The dword of four bytes, the first the most significant. */
uint32_t ZYM_SmcBigEndianDword(const uint8_t* bytes);
/* The dword into four bytes at offset, the most significant first. */
void ZYM_SmcPutBigEndianDword(uint8_t* bytes, uint32_t offset, uint32_t value);

/* How a back end reaches SMC RAM: the address set (checked against the limit) and the data
 * register. */
typedef struct ZYM_SmcRamPath {
    WM_Result (*setAddress)(ZYM_HwMgr* hwMgr, uint32_t smcAddress, uint32_t limit);
    uint32_t dataRegister;
} ZYM_SmcRamPath;

/* 1 when the dword address is aligned and its last byte below the limit; else the check's
 * report and 0. */
int ZYM_SmcAddressInside(uint32_t smcAddress, uint32_t limit);
/* Bytes to SMC RAM from an aligned start, the copy's end below the limit: whole dwords packed
 * first byte highest, a tail of 1 to 3 bytes merged into the top of the next dword. */
WM_Result ZYM_SmcCopyBytes(ZYM_HwMgr* hwMgr, const ZYM_SmcRamPath* path, uint32_t smcStartAddress,
                           const uint8_t* bytes, uint32_t byteCount, uint32_t limit);

/* The same from any start: an unaligned start's dword keeps its bytes before the start and
 * after the copied ones; only the copy's end is checked against the limit. */
WM_Result ZYM_SmcCopyBytesAnywhere(ZYM_HwMgr* hwMgr, const ZYM_SmcRamPath* path,
                                   uint32_t smcStartAddress, const uint8_t* bytes,
                                   uint32_t byteCount, uint32_t limit);

/* A dword of SMC RAM over the path, once the address set has passed its checks. */
WM_Result ZYM_SmcReadDword(ZYM_HwMgr* hwMgr, const ZYM_SmcRamPath* path, uint32_t smcAddress,
                           uint32_t* value, uint32_t limit);
WM_Result ZYM_SmcWriteDword(ZYM_HwMgr* hwMgr, const ZYM_SmcRamPath* path, uint32_t smcAddress,
                            uint32_t value, uint32_t limit);
/* A word of the SMC's own space through the address and data registers 0x80 and 0x81, and one
 * of its bits set or cleared; answers 1. */
uint32_t ZYM_SmcReadControlWord(ZYM_HwMgr* hwMgr, uint32_t address);
WM_Result ZYM_SmcChangeControlBit(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t bit, int set);

/* A firmware header word and where it goes in a back end's record (SIZE_MAX: read, not
 * kept); a failed read of a counting word fails the header. */
typedef struct ZYM_SmcHeaderField {
    uint32_t address;
    size_t target;
    int counts;
} ZYM_SmcHeaderField;

WM_Result ZYM_SmcReadHeaderFields(ZYM_HwMgr* hwMgr, const ZYM_SmcRamPath* path,
                                  const ZYM_SmcHeaderField* fields, size_t count, void* record,
                                  uint32_t limit);

/* Bit 0 of an access control register: the address moves on by a dword after each data
 * access. */
void ZYM_SmcSetAutoIncrement(ZYM_HwMgr* hwMgr, uint32_t accessControlRegister, int on);
/* A firmware section streamed into SMC RAM: the start address once, then the bytes as
 * big-endian dwords with the address auto-incremented; a length that is not a whole number of
 * dwords is reported and fails after the whole dwords. */
WM_Result ZYM_SmcStreamSection(ZYM_HwMgr* hwMgr, uint32_t accessControlRegister,
                               uint32_t startAddress, const uint8_t* bytes, uint32_t byteCount);

#ifdef __cplusplus
}
#endif

#endif
