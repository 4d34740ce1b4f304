#include "pravik/powerstate/common/smc_gpio_debug.h"

#include "pravik/powerstate/common/wmregaccess.h"

enum {
    kSoftGpioDebug = 0x6C,
    kGpioDebug = 0x19C,
    kFirstPins = 0x33u,
    kSecondPins = 0x3300u,
    kFirstPinsEnable = 1u << 3,
    kSecondPinsEnable = 1u << 4
};

WM_Result ZYM_ProgramSmcGpioDebug(ZYM_HwMgr* hwMgr, uint32_t debug,
                                  ZYM_SoftRegisterWrite writeSoftRegister)
{
    WM_Result result;
    if (debug == 0) {
        return WM_Result_OK;
    }
    result = writeSoftRegister(hwMgr, kSoftGpioDebug, debug);
    if ((debug & kFirstPins) != 0) {
        ZYM_ChangeRegisterBits(hwMgr, kGpioDebug, 0, kFirstPinsEnable);
    }
    if ((debug & kSecondPins) != 0) {
        ZYM_ChangeRegisterBits(hwMgr, kGpioDebug, 0, kSecondPinsEnable);
    }
    return result;
}
