#include "pravik/powerstate/jostra/jostra_clockgating.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"

static const char kModule[] = "jostra_clockgating";

enum {
    kGeneralPMControl = 0x18F,
    kDPMOn = 1u << 0,
    kAVPClock = 1u << 12,
    kIDCTClock = 1u << 13,
    kSclkPMControl = 0x191,
    kDynamicClockGating = 1u << 7,
    kClockGatingReset = 1u << 8,
    kDynamicGatingDummyRead = 0x263C,
    kStatus5C9 = 0x5C9,
    kStatus5CB = 0x5CB,
    kStatus5CF = 0x5CF,
    kGatingOverride = 1u << 29,
    kGatingLevelMask = 0xFF00u,
    kGfxBusySource = 0x60000001,
    kGfxIdleSource = 0x40
};

static uint32_t Bit(uint32_t value, uint32_t bit)
{
    return (value >> bit) & 1u;
}

WM_Result ZylJostra_GetClockGatingStatus(ZYM_HwMgr* hwMgr, uint32_t* status)
{
    static const uint32_t kLevelOfCode[8] = {0, 0, 1, 2, 3, 0, 0, 0};
    uint32_t cf;
    uint32_t cb;
    uint32_t c9;
    uint32_t code;
    KIVO_ZeroMemory(hwMgr->pKIVO, status, 8 * sizeof(uint32_t));
    cf = ZYM_ReadRegister(hwMgr, kStatus5CF);
    cb = ZYM_ReadRegister(hwMgr, kStatus5CB);
    c9 = ZYM_ReadRegister(hwMgr, kStatus5C9);
    ZYM_WriteRegister(hwMgr, kStatus5CF, cf & ~((1u << 30) | (1u << 28) | (1u << 10)));
    ZYM_WriteRegister(hwMgr, kStatus5CB, cb & ~(1u << 28));
    code = c9 >> 29;
    status[0] = Bit(cf, 10);
    status[1] = (c9 >> 26) & 7u;
    status[2] = code >= 1 && code <= 4 ? Bit(cf, 28) : 0;
    status[3] = kLevelOfCode[code];
    status[4] = Bit(cb, 28);
    status[5] = ((cb >> 26) & 3u) != 0;
    status[6] = (cb >> 8) & 0xFFu;
    status[7] = Bit(cf, 30);
    return WM_Result_OK;
}

WM_Result ZylJostra_SetClockGatingOverride(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    ZYM_ChangeRegisterBits(hwMgr, kStatus5CB, kGatingOverride, flag != 0 ? kGatingOverride : 0);
    return WM_Result_OK;
}

uint32_t ZylJostra_GetClockGatingLevel(ZYM_HwMgr* hwMgr)
{
    return (ZYM_ReadRegister(hwMgr, kStatus5CB) & kGatingLevelMask) >> 8;
}

WM_Result ZylJostra_SetClockGatingLevel(ZYM_HwMgr* hwMgr, uint32_t value)
{
    ZYM_WriteRegisterField(hwMgr, kStatus5CB, kGatingLevelMask, value << 8);
    return WM_Result_OK;
}

/* Multimedia clocks. */

ZYLJOSTRA_TASK(TF_ZylJostra_AVPClockOn)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, 0, kAVPClock);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_AVPClockOff)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, kAVPClock, 0);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_IDCTClockOn)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, 0, kIDCTClock);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_IDCTClockOff)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, kIDCTClock, 0);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_QVXClockOn)
{
    (void)hwMgr;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_QVXClockOff)
{
    (void)hwMgr;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return WM_Result_OK;
}

WM_Result ZylJostra_SetMMClockGating(ZYM_HwMgr* hwMgr, uint32_t block, uint32_t off)
{
    ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    uint32_t onTable;
    if (block == 1) {
        onTable = ZYM_AVPClockOnTable;
    } else if (block >= 2 && block <= 5) {
        onTable = ZYM_QVXClockOnTable;
    } else if (block == 6) {
        onTable = ZYM_IDCTClockOnTable;
    } else {
        return WM_Result_OK;
    }
    return ZYM_DispatchTable(hwMgr, &data->mmClockTables[onTable + (off == 1 ? 1 : 0)], NULL,
                             NULL);
}

/* Dynamic clock gating. */

ZYLJOSTRA_TASK(TF_ZylJostra_EnableDynamicClockGating)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, 0, kDynamicClockGating);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_DisableDynamicClockGating)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, kDynamicClockGating, 0);
    ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, 0, kClockGatingReset);
    ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, kClockGatingReset, 0);
    ZYM_ReadRegister(hwMgr, kDynamicGatingDummyRead);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_ResumeDynamicClockGating)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if ((ZYM_ReadRegister(hwMgr, kGeneralPMControl) & kDPMOn) != 0 &&
        (ZYM_ReadRegister(hwMgr, kSclkPMControl) & kDynamicClockGating) == 0) {
        ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, 0, kDynamicClockGating);
    }
    return WM_Result_OK;
}

/* Graphics activity interrupts. */

WM_Result ZylJostra_SetupGfxActivityInterrupts(ZYM_HwMgr* hwMgr, ZYM_InterruptRecord* busy,
                                               ZYM_InterruptRecord* idle)
{
    WM_Result result;
    busy->callback = NULL;
    busy->context = NULL;
    result = KIVO_RegisterInterrupt(hwMgr->pKIVO, busy, kGfxBusySource);
    if (result != WM_Result_OK) {
        WM_REPORT("result == WM_Result_OK", "Failed to register graphics busy interrupt.");
        return result;
    }
    result = KIVO_RegisterInterrupt(hwMgr->pKIVO, idle, kGfxIdleSource);
    if (result != WM_Result_OK) {
        WM_REPORT("result == WM_Result_OK", "Failed to register graphics idle interrupt.");
        KIVO_UnregisterInterrupt(hwMgr->pKIVO, kGfxBusySource);
    }
    return result;
}

WM_Result ZylJostra_CleanupGfxActivityInterrupts(ZYM_HwMgr* hwMgr)
{
    if (KIVO_UnregisterInterrupt(hwMgr->pKIVO, kGfxBusySource) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to unregister graphics busy interrupt.");
    }
    if (KIVO_UnregisterInterrupt(hwMgr->pKIVO, kGfxIdleSource) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to unregister graphics idle interrupt.");
    }
    return WM_Result_OK;
}
