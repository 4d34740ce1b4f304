/* What the external thermal and fan chip drivers share: one register read or write as one
 * transfer through the host's I2C (KIVO_ExecuteI2C) on the library's line 1, at the address
 * the power-state table gives, and the fan-speed information they answer. */
#ifndef PRAVIK_POWERSTATE_THERMAL_WMI2CCHIP_H
#define PRAVIK_POWERSTATE_THERMAL_WMI2CCHIP_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/zym_modules.h"

#ifdef __cplusplus
extern "C" {
#endif

/* How a chip's transfers are made: the request's flags and speed, handed to the host. */
typedef struct WM_I2CChip {
    uint32_t transactionFlags;
    uint32_t speed;
} WM_I2CChip;

/* One register; the host's result, 12 without memory for the byte. A failed transfer is
 * reported by its status; a failed read gives 0. */
WM_Result WM_I2CChip_ReadRegister(ZYM_HwMgr* hwMgr, const WM_I2CChip* chip, uint8_t reg,
                                  uint8_t* value);
WM_Result WM_I2CChip_WriteRegister(ZYM_HwMgr* hwMgr, const WM_I2CChip* chip, uint8_t reg,
                                   uint8_t value);

/* What a fan chip can do beside reading its duty in percent. */
typedef struct WM_FanAbilities {
    uint32_t percentWrite;
    uint32_t rpmRead;
    uint32_t rpmWrite;
} WM_FanAbilities;

/* The zeroed record, then (with a fan) 0 to 100 percent and, with rpmRead, the table's RPM
 * limits; a failed zeroing is reported as module's and answered. */
WM_Result WM_I2CChip_FanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info,
                                  const WM_FanAbilities* abilities, const char* module,
                                  uint32_t line, const char* function);

/* The thermal tables of a fan chip beside a family's internal controller: the start table
 * runs the chip's fan set-up, then the controller's initialise, range and alert tasks; the
 * range table the controller's disable-alert, range and enable-alert tasks. */
WM_Result WM_I2CChip_BuildCombinedTables(ZYM_HwMgr* hwMgr, ZYM_TaskFunction fanInitialize,
                                         const ZYM_InternalThermalController* controller);

/* A step's result passed on; one other than 1 is reported first, as a warning or as a failed
 * assertion of the condition. */
WM_Result WM_I2CChip_Warn(WM_Result result, const char* condition, const char* message,
                          const char* module, uint32_t line, const char* function);
WM_Result WM_I2CChip_Assert(WM_Result result, const char* condition, const char* message,
                            const char* module, uint32_t line, const char* function);

#ifdef __cplusplus
}
#endif

#endif
