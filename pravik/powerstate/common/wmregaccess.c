/*
 * Passes register reads, writes and waits to the host and can record writes in a ring buffer held
 * by the manager. The field, indirect and masked helpers build on the plain read and write, and so
 * share their null check and logging. ZYM_RegAccessInitialize must run before the first write,
 * because logging reads the ring fields it sets; ZYM_RegAccessUninitialize gives the ring back.
 * Indirect access takes two steps without a lock here, so callers must keep other users of the
 * same index register out in between.
 */
#include "pravik/powerstate/common/wmregaccess.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "wmregaccess";

/* The line and function come from the caller, so the report names the entry point that got the
   null manager. */
static int ManagerValid(const ZYM_HwMgr* hwMgr, uint32_t line, const char* function)
{
    if (hwMgr == NULL) {
        WM_AssertionFailed("(NULL != pHwMgr)", "Invalid Hardware Manager!", kModule, line,
                           function);
        return 0;
    }
    return 1;
}

/* A null manager reads as 0, which a caller cannot tell from a register holding 0. */
uint32_t ZYM_ReadRegister(ZYM_HwMgr* hwMgr, uint32_t index)
{
    return ManagerValid(hwMgr, __LINE__, __func__) ? KIVO_ReadRegister(hwMgr->pKIVO, index) : 0;
}

void ZYM_WriteRegister(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t value)
{
    if (ManagerValid(hwMgr, __LINE__, __func__)) {
        KIVO_WriteRegister(hwMgr->pKIVO, index, value);
        ZYM_LogRegisterWrite(hwMgr, index, value);
    }
}

void ZYM_LogRegisterWrite(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t value)
{
    if (!ManagerValid(hwMgr, __LINE__, __func__) || hwMgr->registerWriteLog == NULL ||
        hwMgr->registerWriteLogSize == 0) {
        return;
    }
    /* Advances before storing, so registerWriteLogLast always names the newest item. With four
       items and a start of 0, writes fill slots 1, 2, 3, 0, and the fifth overwrites slot 1. */
    hwMgr->registerWriteLogLast = (hwMgr->registerWriteLogLast + 1) % hwMgr->registerWriteLogSize;
    hwMgr->registerWriteLog[hwMgr->registerWriteLogLast].index = index;
    hwMgr->registerWriteLog[hwMgr->registerWriteLogLast].value = value;
}

WM_Result ZYM_WaitOnRegister(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t value, uint32_t mask)
{
    if (!ManagerValid(hwMgr, __LINE__, __func__)) {
        return WM_Result_Failed;
    }
    /* The host call takes the mask before the value, the reverse of this function's own order. */
    return KIVO_WaitOnRegister(hwMgr->pKIVO, index, mask, value);
}

WM_Result ZYM_WaitForRegisterUnequal(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t value,
                                     uint32_t mask)
{
    if (!ManagerValid(hwMgr, __LINE__, __func__)) {
        return WM_Result_Failed;
    }
    return KIVO_WaitOnRegisterUnequal(hwMgr->pKIVO, index, mask, value);
}

uint32_t ZYM_ReadRegisterBy(ZYM_HwMgr* hwMgr, const ZYM_RegisterAccess* access, uint32_t address)
{
    return access != NULL ? access->read(hwMgr, address) : ZYM_ReadRegister(hwMgr, address);
}

void ZYM_ChangeRegisterBy(ZYM_HwMgr* hwMgr, const ZYM_RegisterAccess* access, uint32_t address,
                          uint32_t clear, uint32_t set)
{
    /* Clearing comes before setting, so a bit in both ends up set: 0xFF with clear 0x0F and set
       0x03 becomes 0xF3. */
    const uint32_t value = (ZYM_ReadRegisterBy(hwMgr, access, address) & ~clear) | set;
    if (access != NULL) {
        access->write(hwMgr, address, value);
    } else {
        ZYM_WriteRegister(hwMgr, address, value);
    }
}

void ZYM_ChangeRegisterBits(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t clear, uint32_t set)
{
    ZYM_ChangeRegisterBy(hwMgr, NULL, index, clear, set);
}

/* The value must already sit at the field's position, unlike in ZYM_WriteRegisterMasked; bits
   outside the mask are dropped, so mask 0x70 with value 0x35 stores 0x30. */
void ZYM_WriteRegisterField(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t mask, uint32_t value)
{
    ZYM_ChangeRegisterBits(hwMgr, index, mask, value & mask);
}

uint32_t ZYM_ReadIndirectRegister(ZYM_HwMgr* hwMgr, uint32_t indexRegister, uint32_t address)
{
    /* The address has to be selected first, since the data register next to the index register
       then stands for it. This makes even an indirect read log a write. */
    ZYM_WriteRegister(hwMgr, indexRegister, address);
    return ZYM_ReadRegister(hwMgr, indexRegister + 1);
}

void ZYM_WriteIndirectRegister(ZYM_HwMgr* hwMgr, uint32_t indexRegister, uint32_t address,
                               uint32_t value)
{
    ZYM_WriteRegister(hwMgr, indexRegister, address);
    ZYM_WriteRegister(hwMgr, indexRegister + 1, value);
}

WM_Result ZYM_WaitOnIndirectRegister(ZYM_HwMgr* hwMgr, uint32_t indexRegister, uint32_t address,
                                     uint32_t value, uint32_t mask)
{
    /* The address is selected once, before the wait, so the index register must stay unchanged
       until the wait ends. */
    ZYM_WriteRegister(hwMgr, indexRegister, address);
    return ZYM_WaitOnRegister(hwMgr, indexRegister + 1, value, mask);
}

WM_Result ZYM_WaitForIndirectRegisterUnequal(ZYM_HwMgr* hwMgr, uint32_t indexRegister,
                                             uint32_t address, uint32_t value, uint32_t mask)
{
    ZYM_WriteRegister(hwMgr, indexRegister, address);
    return ZYM_WaitForRegisterUnequal(hwMgr, indexRegister + 1, value, mask);
}

void ZYM_WriteRegisterMasked(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t mask, uint32_t shift,
                             uint32_t value)
{
    uint32_t field;
    uint32_t updated;
    if (!ManagerValid(hwMgr, __LINE__, __func__)) {
        return;
    }
    /* Shifting a 32-bit value by 32 or more is undefined in C, so such a shift yields an empty
       field. Value 0x12 with shift 8 and mask 0xF00 gives 0x1200, of which 0x200 is kept. */
    field = shift < 32 ? value << shift : 0;
    updated = (field & mask) | (ZYM_ReadRegister(hwMgr, index) & ~mask);
    ZYM_WriteRegister(hwMgr, index, updated);
    /* With this capability the same word is written again after the delay, without a fresh read;
       both writes enter the log. */
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 20))) {
        KIVO_Delay(hwMgr->pKIVO, 20000);
        ZYM_WriteRegister(hwMgr, index, updated);
    }
}

static void ClearLog(ZYM_HwMgr* hwMgr)
{
    hwMgr->registerWriteLog = NULL;
    hwMgr->registerWriteLogSize = 0;
    hwMgr->registerWriteLogLast = 0;
}

WM_Result ZYM_RegAccessInitialize(ZYM_HwMgr* hwMgr)
{
    uint32_t size = 0;
    uint64_t bytes;
    ZYM_RegisterWriteLogItem* log;
    if (!ManagerValid(hwMgr, __LINE__, __func__)) {
        return WM_Result_Failed;
    }
    /* Clearing first leaves logging off on each early return below. It does not release an earlier
       ring, so ZYM_RegAccessUninitialize has to come before a second initialization. */
    ClearLog(hwMgr);
    KIVO_ReadRegistry(hwMgr->pKIVO, "WM_RegisterWriteRingSize", &size, 0);
    /* A size of 0 means no log is wanted and counts as success. */
    if (size == 0) {
        return WM_Result_OK;
    }
    if (size > ZYM_RegisterWriteLogLimit) {
        WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Warning,
                      "Register write logger size %lu cut to %lu items.\n", (unsigned long)size,
                      (unsigned long)ZYM_RegisterWriteLogLimit);
        size = ZYM_RegisterWriteLogLimit;
    }
    /* Multiplied in 64 bits; the cast to 32 bits in the next call relies on the size having been
       cut to the limit. */
    bytes = (uint64_t)size * sizeof(ZYM_RegisterWriteLogItem);
    log = (ZYM_RegisterWriteLogItem*)KIVO_AllocateMemory(hwMgr->pKIVO, (uint32_t)bytes, 2);
    if (log == NULL) {
        WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Warning,
                      "Could not initialize register write logger.\n");
        return WM_Result_OutOfMemory;
    }
    hwMgr->registerWriteLog = log;
    hwMgr->registerWriteLogSize = size;
    WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Information,
                  "Register write logger has been initialized to hold %lu items.\n",
                  (unsigned long)size);
    return WM_Result_OK;
}

WM_Result ZYM_RegAccessUninitialize(ZYM_HwMgr* hwMgr)
{
    WM_Result result = WM_Result_OK;
    if (!ManagerValid(hwMgr, __LINE__, __func__)) {
        return WM_Result_Failed;
    }
    if (hwMgr->registerWriteLog != NULL) {
        result = KIVO_ReleaseMemory(hwMgr->pKIVO, hwMgr->registerWriteLog);
    }
    /* Cleared even if the release failed, so later writes are not logged to the old ring and a
       repeated call finds nothing to release. */
    ClearLog(hwMgr);
    return result;
}
