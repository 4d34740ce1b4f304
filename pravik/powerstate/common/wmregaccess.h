/* Register access of every module of the library: reads and writes of 32-bit registers by
 * dword index, waits, indirect access through an index/data pair and a field write. Every
 * write is also kept in the manager's register-write log, a ring of the latest writes whose
 * size comes from the registry key "WM_RegisterWriteRingSize". */
#ifndef PRAVIK_POWERSTATE_WMREGACCESS_H
#define PRAVIK_POWERSTATE_WMREGACCESS_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The most items the log holds: a larger key is cut to it (one pool's bytes of items). */
enum { ZYM_RegisterWriteLogLimit = 131072 / 8 };

uint32_t ZYM_ReadRegister(ZYM_HwMgr* hwMgr, uint32_t index);
void ZYM_WriteRegister(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t value);
void ZYM_LogRegisterWrite(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t value);
/* Waits until (register & mask) equals (value & mask): 1, or 2 on time-out. */
WM_Result ZYM_WaitOnRegister(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t value, uint32_t mask);
WM_Result ZYM_WaitForRegisterUnequal(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t value,
                                     uint32_t mask);
uint32_t ZYM_ReadIndirectRegister(ZYM_HwMgr* hwMgr, uint32_t indexRegister, uint32_t address);
void ZYM_WriteIndirectRegister(ZYM_HwMgr* hwMgr, uint32_t indexRegister, uint32_t address,
                               uint32_t value);
WM_Result ZYM_WaitOnIndirectRegister(ZYM_HwMgr* hwMgr, uint32_t indexRegister, uint32_t address,
                                     uint32_t value, uint32_t mask);
WM_Result ZYM_WaitForIndirectRegisterUnequal(ZYM_HwMgr* hwMgr, uint32_t indexRegister,
                                             uint32_t address, uint32_t value, uint32_t mask);
/* How a block's registers are reached when they are not MMIO dwords (an SMC's register space):
 * a read and a write by address. */
typedef struct ZYM_RegisterAccess {
    uint32_t (*read)(ZYM_HwMgr* hwMgr, uint32_t address);
    void (*write)(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t value);
} ZYM_RegisterAccess;
/* A register by the access given, an MMIO dword when it is NULL; the change is a
 * read-modify-write. */
uint32_t ZYM_ReadRegisterBy(ZYM_HwMgr* hwMgr, const ZYM_RegisterAccess* access, uint32_t address);
void ZYM_ChangeRegisterBy(ZYM_HwMgr* hwMgr, const ZYM_RegisterAccess* access, uint32_t address,
                          uint32_t clear, uint32_t set);
/* Puts (value << shift) & mask into the register, keeping its other bits; with capability
 * 2:20 the same write follows 20 ms later. */
void ZYM_WriteRegisterMasked(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t mask, uint32_t shift,
                             uint32_t value);
/* The register with the clear bits cleared and the set bits set, and a field of it replaced. */
void ZYM_ChangeRegisterBits(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t clear, uint32_t set);
void ZYM_WriteRegisterField(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t mask, uint32_t value);
WM_Result ZYM_RegAccessInitialize(ZYM_HwMgr* hwMgr);
WM_Result ZYM_RegAccessUninitialize(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
