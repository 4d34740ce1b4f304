/* The SMC's GPIO debug output: the debug value in a soft register, and the GPIO debug pins of
 * dword 0x19C its two pin groups need. */
#ifndef PRAVIK_POWERSTATE_COMMON_SMC_GPIO_DEBUG_H
#define PRAVIK_POWERSTATE_COMMON_SMC_GPIO_DEBUG_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A back end's write of an SMC soft register (an offset from the soft register start). */
typedef WM_Result (*ZYM_SoftRegisterWrite)(ZYM_HwMgr* hwMgr, uint16_t offset, uint32_t value);

/* Soft register 0x6C and the GPIO debug pins for the debug value (0: nothing). */
WM_Result ZYM_ProgramSmcGpioDebug(ZYM_HwMgr* hwMgr, uint32_t debug,
                                  ZYM_SoftRegisterWrite writeSoftRegister);

#ifdef __cplusplus
}
#endif

#endif
