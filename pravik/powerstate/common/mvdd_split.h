/* The MVDD split of the Quillet-generation SMC levels: up to the split memory clock a level
 * takes the low MVDD, above it the high one; the MVDD register tells which of its two
 * settings is the high one. */
#ifndef PRAVIK_POWERSTATE_COMMON_MVDD_SPLIT_H
#define PRAVIK_POWERSTATE_COMMON_MVDD_SPLIT_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZYM_MvddSplit {
    uint32_t control;        /* MVDD follows the memory clock */
    uint32_t splitFrequency; /* 0: no split */
    uint8_t highIndex;
    uint8_t lowIndex;
} ZYM_MvddSplit;

/* The split from the MVDD register, with the split frequency the function gives; without a
 * split in the register or a split frequency, MVDD control off. */
WM_Result ZYM_InitializeMvddSplit(ZYM_HwMgr* hwMgr, ZYM_MvddSplit* split,
                                  uint32_t (*splitFrequency)(ZYM_HwMgr* hwMgr));

#ifdef __cplusplus
}
#endif

#endif
