#include "pravik/powerstate/common/mvdd_split.h"

#include "pravik/powerstate/common/wmregaccess.h"

enum { kMvddRegister = 0x18F, kMvddSplitPresent = 1u << 18, kMvddHighBit = 1u << 19 };

WM_Result ZYM_InitializeMvddSplit(ZYM_HwMgr* hwMgr, ZYM_MvddSplit* split,
                                  uint32_t (*splitFrequency)(ZYM_HwMgr* hwMgr))
{
    const uint32_t control = ZYM_ReadRegister(hwMgr, kMvddRegister);
    if ((control & kMvddSplitPresent) == 0) {
        split->highIndex = 0;
        split->lowIndex = 1;
        split->control = 0;
        return WM_Result_OK;
    }
    split->highIndex = (control & kMvddHighBit) != 0;
    split->lowIndex = (uint8_t)!split->highIndex;
    split->splitFrequency = splitFrequency(hwMgr);
    if (split->splitFrequency == 0) {
        split->control = 0;
    }
    return WM_Result_OK;
}
