/*
 * Gives fan and thermal chip drivers single-byte register access, a fan capability record, result
 * reporting and a builder for their task tables. Reads and writes both end in Transfer, which
 * fills one host request, runs it and reports the status the host answers. The reporting helpers
 * take the caller's module, line and function, so a message names the driver and not this code. No
 * state is kept here; the chip's address comes from the hardware manager at each transfer.
 */
#include "pravik/powerstate/common/thermal/wmi2cchip.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmthermalctrl.h"

static const char kModule[] = "wmi2cchip";

enum { kLibraryLine = 1 };

static void ReportStatus(uint32_t status, int read)
{
    static const char* const kRead[] = {"I2C read operation FAILED!", "I2C read operation TIMEOUT!",
                                        "I2C read operation NACK!",
                                        "I2C read operation UNSUPPORTEDLINE!"};
    static const char* const kWrite[] = {
        "I2C write operation FAILED!", "I2C write operation TIMEOUT!", "I2C write operation NACK!",
        "I2C write operation UNSUPPORTEDLINE!"};
    /* The range test guards the index: the messages stand in the order of the status codes,
       starting at WM_I2CStatus_Failed. A status outside the range prints nothing. */
    if (status >= WM_I2CStatus_Failed && status <= WM_I2CStatus_UnsupportedLine) {
        WM_Warning("FALSE", (read ? kRead : kWrite)[status - 1], kModule, __LINE__, __func__);
    }
}

/* One transfer of one byte: read into *value, or write *value. */
static WM_Result Transfer(ZYM_HwMgr* hwMgr, const WM_I2CChip* chip, uint8_t reg, int read,
                          uint8_t* value)
{
    WM_I2CRequest request;
    WM_I2CResult answer;
    WM_Result result;
    uint8_t* buffer;
    KIVO_ZeroMemory(hwMgr->pKIVO, &request, (uint32_t)sizeof request);
    KIVO_ZeroMemory(hwMgr->pKIVO, &answer, (uint32_t)sizeof answer);
    /* One heap byte serves either direction. Without it the function returns before a request is
       made, and *value keeps its old content. */
    buffer = (uint8_t*)KIVO_AllocateMemory(hwMgr->pKIVO, 1, 1);
    if (buffer == NULL) {
        return WM_Result_OutOfMemory;
    }
    *buffer = read ? 0 : *value;
    request.transactionFlags = chip->transactionFlags;
    request.channel = kLibraryLine;
    request.address = hwMgr->thermalController.i2cAddress;
    request.registerIndex = reg;
    request.speed = chip->speed;
    /* Exactly one direction has a size of 1 and a buffer; the other has size 0 and NULL. */
    request.writeSize = read ? 0 : 1;
    request.writeData = read ? NULL : buffer;
    request.readSize = read ? 1 : 0;
    answer.size = (uint32_t)sizeof answer;
    answer.readData = read ? buffer : NULL;
    result = KIVO_ExecuteI2C(hwMgr->pKIVO, &request, &answer);
    /* The status only chooses the message. The caller gets the host's own result, which is
       separate from it. */
    ReportStatus(answer.status, read);
    /* Copied whatever the result was. The buffer started at 0, so a read that delivered nothing
       hands back 0 and not a stale byte; callers must look at the result to tell that from a real
       0. */
    if (read) {
        *value = *buffer;
    }
    KIVO_ReleaseMemory(hwMgr->pKIVO, buffer);
    return result;
}

WM_Result WM_I2CChip_ReadRegister(ZYM_HwMgr* hwMgr, const WM_I2CChip* chip, uint8_t reg,
                                  uint8_t* value)
{
    return Transfer(hwMgr, chip, reg, 1, value);
}

WM_Result WM_I2CChip_WriteRegister(ZYM_HwMgr* hwMgr, const WM_I2CChip* chip, uint8_t reg,
                                   uint8_t value)
{
    return Transfer(hwMgr, chip, reg, 0, &value);
}

WM_Result WM_I2CChip_FanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info,
                                  const WM_FanAbilities* abilities, const char* module,
                                  uint32_t line, const char* function)
{
    const ZYM_ThermalController* controller = &hwMgr->thermalController;
    const WM_Result result = KIVO_ZeroMemory(hwMgr->pKIVO, info, (uint32_t)sizeof *info);
    if (result != WM_Result_OK) {
        WM_AssertionFailed("(WM_Result_OK == result)",
                           "Failed to zero out Fan Speed Info structure.", module, line, function);
        return result;
    }
    /* Without a fan the zeroed record is the answer: no ability is set, and the call still
       succeeds. */
    if (controller->noFan != 0) {
        return WM_Result_OK;
    }
    info->supportsPercentRead = 1;
    info->supportsPercentWrite = abilities->percentWrite;
    info->minPercent = 0;
    info->maxPercent = 100;
    /* RPM writing is announced only together with RPM reading: rpmRead 0 with rpmWrite 1 leaves
       both flags and the RPM limits at 0. */
    if (abilities->rpmRead != 0) {
        info->supportsRPMRead = 1;
        info->supportsRPMWrite = abilities->rpmWrite;
        info->minRPM = controller->fanMinRPM;
        info->maxRPM = controller->fanMaxRPM;
    }
    return WM_Result_OK;
}

/* The condition is only text for the message; the test is on the result alone. Codes that are not
   errors, such as WM_Result_StopTable, are therefore reported too. */
WM_Result WM_I2CChip_Warn(WM_Result result, const char* condition, const char* message,
                          const char* module, uint32_t line, const char* function)
{
    if (result != WM_Result_OK) {
        WM_Warning(condition, message, module, line, function);
    }
    return result;
}

WM_Result WM_I2CChip_Assert(WM_Result result, const char* condition, const char* message,
                            const char* module, uint32_t line, const char* function)
{
    if (result != WM_Result_OK) {
        WM_AssertionFailed(condition, message, module, line, function);
    }
    return result;
}

WM_Result WM_I2CChip_BuildCombinedTables(ZYM_HwMgr* hwMgr, ZYM_TaskFunction fanInitialize,
                                         const ZYM_InternalThermalController* controller)
{
    /* The tasks are listed in running order: the alert is enabled only after the temperature range
       is set. No count is passed along, so the row without a task marks the end. */
    const ZYM_MasterTableEntry start[] = {
        {NULL, fanInitialize},
        {NULL, controller->initialize},
        {NULL, controller->setTemperatureRange},
        {NULL, controller->enableAlert},
        {NULL, NULL},
    };
    /* The alert is off while the limits change and comes back on once the new range is in place. */
    const ZYM_MasterTableEntry range[] = {
        {NULL, controller->disableAlert},
        {NULL, controller->setTemperatureRange},
        {NULL, controller->enableAlert},
        {NULL, NULL},
    };
    const ZYM_MasterTable startTable = {0, 0, start};
    const ZYM_MasterTable rangeTable = {0, 0, range};
    return WM_ThermalController_BuildTables(hwMgr, &startTable, &rangeTable);
}
