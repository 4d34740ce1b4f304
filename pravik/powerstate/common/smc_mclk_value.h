/* The memory-clock words of a Quillet-generation SMC level: the MPLL, power-management, DLL
 * and spread-spectrum register images and the clock, kept in the SMC's byte order. */
#ifndef PRAVIK_POWERSTATE_SMC_MCLK_VALUE_H
#define PRAVIK_POWERSTATE_SMC_MCLK_VALUE_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZYM_SmcMclkValue {
    uint32_t vMPLL_AD_FUNC_CNTL;   /* 0x189 */
    uint32_t vMPLL_AD_FUNC_CNTL_2; /* 0x18A */
    uint32_t vMPLL_DQ_FUNC_CNTL;   /* 0x18B */
    uint32_t vMPLL_DQ_FUNC_CNTL_2; /* 0x18C */
    uint32_t vMCLK_PWRMGT_CNTL;    /* 0x192 */
    uint32_t vDLL_CNTL;            /* 0x193 */
    uint32_t vMPLL_SS1;            /* 0x217 */
    uint32_t vMPLL_SS2;            /* 0x218 */
    uint32_t mclk_value;
} ZYM_SmcMclkValue;

/* The saved images of the eight registers, in the value's order, with the clock; host byte
 * order. */
void ZYM_SavedMclkValue(const uint32_t* savedImages, uint32_t memoryClock, ZYM_SmcMclkValue* value);
/* All nine words swapped to the SMC's byte order. */
void ZYM_SwapMclkValue(ZYM_SmcMclkValue* value);
/* The words of the ACPI level (SMC byte order): the saved images with the PLLs reset and
 * bypassed (the DQ PLL's reset bit only with GDDR5), the DLLs off and clock 0. */
void ZYM_AcpiMclkValue(const uint32_t* savedImages, uint32_t gddr5, ZYM_SmcMclkValue* mclk);

/* The DLL speed code of (GDDR5, memory clock). */
typedef uint8_t (*ZYM_DllSpeedFunction)(uint32_t gddr5, uint32_t memoryClock);
/* The words of a level at the memory clock (SMC byte order): the saved images with the MPLL
 * dividers of the clock and strobe mode, the memory spread spectrum, the DLL speed code the
 * function gives and the DLLs on when asked. */
WM_Result ZYM_PopulateSmcMclkValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock, ZYM_SmcMclkValue* value,
                                   uint32_t strobe, uint32_t dllOn, ZYM_DllSpeedFunction dllSpeed);

#ifdef __cplusplus
}
#endif

#endif
