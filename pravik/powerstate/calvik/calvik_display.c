/* The Calvik display clock ratio and bandwidth, BAPM, the low engine-clock flag and the
 * setup's cleanup. */
#include "pravik/powerstate/calvik/calvik_hwmgr.h"
#include "pravik/powerstate/common/apu_low_clock.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/thermal/plimb_abm.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/jostra/jostra_clockgating.h"

enum {
    kEnginePll = 0x180,
    kDisplayRatio = 0x231,
    kSetupControl = 6215,
    kBandwidthShift = 0x1F920,
    kBandwidth = 0x1F908,
    kBandwidthFactor = 14213,
    kMessageBapmOn = 288,
    kMessageBapmOff = 289,
    kMessageBacklightRestored = 285
};

#define kDpmDisabledCap ZYM_CAP(2, 4)
#define kNoBacklightRestoreCap ZYM_CAP(2, 21)
#define kDividerCodeBits 0x7Fu
#define kRatioField (0x1FFu << 16)

/* The divisor of a divider code: step per code from 8 to 63, twice and four times that above,
 * a fixed one below 8 and from 127. */
static uint32_t Divisor(uint32_t code, uint32_t step, uint32_t belowEight)
{
    if (code < 8) {
        return belowEight;
    }
    if (code < 64) {
        return code * step;
    }
    if (code < 96) {
        return code * 2 * step - 64 * step;
    }
    if (code < 127) {
        return code * 4 * step - 256 * step;
    }
    return step * 512;
}

uint32_t ZylCalvik_DisplayClockRatio(uint32_t fuseDid, uint32_t did)
{
    return Divisor(fuseDid, 1024, 0x2000) / Divisor(did, 4, 0x100);
}

WM_Result ZylCalvik_SetDisplayClockRatio(ZYM_HwMgr* hwMgr, uint32_t useTdrClock)
{
    const ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    const uint32_t clock = useTdrClock ? data->keys.tdrClockFrequency : data->bootLevel.engineClock;
    uint32_t did;
    if (clock != 0) {
        WM_VantaCtrl_SetEngineClock(hwMgr, clock);
        did = ZYM_ReadRegister(hwMgr, kEnginePll) & kDividerCodeBits;
    } else {
        ZYM_ChangeRegisterBits(hwMgr, kEnginePll, 0, kDividerCodeBits);
        did = kDividerCodeBits;
    }
    ZYM_ChangeRegisterBits(hwMgr, kDisplayRatio, kRatioField,
                           (ZylCalvik_DisplayClockRatio(data->fuseDid, did) << 16) & kRatioField);
    return WM_Result_OK;
}

/* A shift count of 32 - n outside 0 to 32 is taken as 0. */
uint32_t ZylCalvik_DisplayBandwidth(uint32_t displays, uint32_t weight, uint32_t n)
{
    const uint64_t product = (uint64_t)displays * weight * weight * kBandwidthFactor;
    const uint32_t shift = n < 32 ? 32 - n : 0;
    return (uint32_t)(product >> shift);
}

WM_Result ZylCalvik_ProgramDisplayBandwidth(ZYM_HwMgr* hwMgr)
{
    const uint32_t n = ZylCalvik_ReadSmu(hwMgr, kBandwidthShift) & 0xFFu;
    uint32_t displays = 0;
    const uint32_t weight = hwMgr->pKIVO->displayWeight / 100;
    (void)KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays);
    ZylCalvik_WriteSmu(hwMgr, kBandwidth, ZylCalvik_DisplayBandwidth(displays, weight, n));
    return WM_Result_OK;
}

WM_Result ZylCalvik_EnableBAPM(ZYM_HwMgr* hwMgr, uint32_t enable)
{
    const ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    if (ZYM_IsCapSet(hwMgr, kDpmDisabledCap) || data->keys.enableBAPM == 0) {
        return WM_Result_OK;
    }
    return ZylCalvik_SendMessage(
        hwMgr, enable == 0 && data->videoState == 0 ? kMessageBapmOff : kMessageBapmOn);
}

/* The low engine-clock notification answers 1 and does nothing, so the flag stays clear. */
WM_Result ZylCalvik_SetLowEngineClockFlag(ZYM_HwMgr* hwMgr, uint32_t engineClock)
{
    ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    ZYM_TrackLowEngineClock(&data->lowSclkActive, &data->lowSclkPending, engineClock);
    return WM_Result_OK;
}

/* The backlight module's restore unless 2:21 says the display does without it (always so on
 * this family), then the voltage-drop notice. */
WM_Result ZylCalvik_DisplayConfigurationBacklightUpdate(ZYM_HwMgr* hwMgr)
{
    if (!ZYM_IsCapSet(hwMgr, kNoBacklightRestoreCap)) {
        const WM_Result result = Plimb_RestoreABM(hwMgr);
        if (result != WM_Result_OK) {
            return result;
        }
    }
    return ZylCalvik_PrivateDataOf(hwMgr)->keys.voltageDropInDCEPowerGating != 0
               ? ZylCalvik_SendMessage(hwMgr, kMessageBacklightRestored)
               : WM_Result_OK;
}

WM_Result ZylCalvik_CleanupSetupState(ZYM_HwMgr* hwMgr)
{
    ZYM_ChangeRegisterBits(hwMgr, kSetupControl, 1u << 2, 0);
    return ZylJostra_CleanupGfxActivityInterrupts(hwMgr);
}
