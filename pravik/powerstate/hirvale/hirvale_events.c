/*
 * Reacts to host events for the Hirvale power manager: throttling sources, interrupts, alert pins,
 * display changes and the FPS switch. ZylHirvale_FillEventSlots puts the functions into the
 * manager's slots according to controller type and capabilities, and callers then reach them
 * through those slots. Pin states are read afresh from registers on each query, while interrupt
 * records, active throttle sources and saved display values live in the private data. Settings for
 * the SMC go out as register writes, soft-register writes in its SRAM, or mailbox messages. The
 * display-gap task uses all three and sends its message last.
 */
#include "pravik/powerstate/hirvale/hirvale_events.h"

#include <stddef.h>

#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/interrupt_records.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/slot_plan.h"
#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmdisplays.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "pravik/powerstate/hirvale/hirvale_thermal.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

/* This and the next four are SMC addresses, reached through ZylHirvale_SmcRegisters; kAlertInputs
   below is read with plain ZYM_ReadRegister instead, so the two kinds must not be swapped. */
#define kGeneralPm 0xC0200000u
#define kThermalControl 0xC0300004u
#define kThermalStrap 0xC0300080u
#define kDisplayGap 0xC0200060u
#define kPreVblankTicks 0xC0200230u
#define kGpioAlertSource 0xFF00004Eu
#define kGpioSource 0x80000000u

enum {
    kAlertInputs = 0x185,
    /* Bit positions within kAlertInputs, as are the next two. */
    kDcInput = 5,
    kThermalAlertInput = 17,
    kGpioAlertInput = 19,
    /* Polarity (25) and configuration (26) are bits of kThermalControl, while the strap's 25 is a
       bit of kThermalStrap; the equal numbers do not mean the same bit. */
    kGpioAlertPolarity = 25,
    kGpioAlertConfiguration = 26,
    kGpioAlertStrap = 25,
    kGpioInterruptMessage = 0x149,
    kRegulatorHotOff = 0x16,
    kDcThrottlingOff = 0x17,
    /* Vertical-blank and frame times here are in microseconds, so they can be added to and
       compared with the host's vblankTime. */
    kShortVBlank = 450,
    kDefaultRefreshRate = 60,
    kMicrosecondsPerSecond = 1000000,
    kVblankMargin = 200,
    kPreVblankGap = 100,
    kMaximumDisplays = 12,
    kNoDisplayGap = 3,
    kInternalController = 0x12,
    kInternalControllerWithFan = 0x8D,
    kFpsOn = 0x15D,
    kFpsOff = 0x15E
};

static ZylHirvalePrivateData* Data(ZYM_HwMgr* hwMgr)
{
    return ZylHirvale_PrivateDataOf(hwMgr);
}

/* Folds each mailbox reply other than SmuMailbox_Ok into WM_Result_Failed, so callers cannot tell
   a refusal from another error. SwitchFps bypasses this to keep the reply itself. */
static WM_Result Message(ZYM_HwMgr* hwMgr, uint32_t message)
{
    return Hirvale_SendMsgToSmc(hwMgr, message) == SmuMailbox_Ok ? WM_Result_OK : WM_Result_Failed;
}

static uint32_t Bit(uint32_t value, unsigned bit)
{
    return (value >> bit) & 1u;
}

static uint32_t SmcBit(ZYM_HwMgr* hwMgr, uint32_t address, unsigned bit)
{
    return Bit(ZYM_ReadRegisterBy(hwMgr, &ZylHirvale_SmcRegisters, address), bit);
}

/* Throttling event sources. */

static const ZYM_EventSourceRegisters kEventSources = {kGeneralPm, kThermalControl,
                                                       &ZylHirvale_SmcRegisters};

/* Adding, removing and both thermal tasks come through here, so they all work on the one
   activeThrottleSources record, which is passed by address along with the register pair to change. */
static WM_Result ChangeEventSource(ZYM_HwMgr* hwMgr, uint32_t source, int on)
{
    return ZYM_ChangeDPMEventSourceIn(hwMgr, &kEventSources, &Data(hwMgr)->activeThrottleSources,
                                      source, on, ZYM_CAP(0, 4));
}

WM_Result ZylHirvale_AddDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t source)
{
    return ChangeEventSource(hwMgr, source, 1);
}

WM_Result ZylHirvale_RemoveDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t source)
{
    return ChangeEventSource(hwMgr, source, 0);
}

ZYLJOSTRA_TASK(TF_ZylHirvale_EnableThermalEventSource)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ChangeEventSource(hwMgr, 0, 1);
}

ZYLJOSTRA_TASK(TF_ZylHirvale_DisableThermalEventSource)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ChangeEventSource(hwMgr, 0, 0);
}

/* Interrupts. */

WM_Result ZylHirvale_RegisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                                      const ZYM_InterruptCallback* callback)
{
    ZylHirvalePrivateData* data = Data(hwMgr);
    return ZYM_RegisterTemperatureInterrupts(hwMgr, &data->highTemperatureInterrupt,
                                             &data->lowTemperatureInterrupt, callback);
}

static uint32_t GpioSource(ZYM_HwMgr* hwMgr)
{
    /* The mask keeps the shift within 0 to 31, since shifting a 32-bit value further is undefined
       in C. Pin 5 gives 0x80000020, and so would 37. Registering and unregistering both compute
       the source here, so acDcGpioPin must not change in between. */
    return kGpioSource | 1u << (Data(hwMgr)->acDcGpioPin & 31u);
}

WM_Result ZylHirvale_RegisterGPIOInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                           void* context)
{
    /* Sent before the registration, which already calls the callback once. The message's result is
       not used: the value returned is the registration's alone. */
    Message(hwMgr, kGpioInterruptMessage);
    return ZYM_RegisterClientInterrupt(hwMgr, &Data(hwMgr)->gpioInterrupt, GpioSource(hwMgr), 1,
                                       callback, context);
}

WM_Result ZylHirvale_UnregisterGPIOInterrupt(ZYM_HwMgr* hwMgr)
{
    return KIVO_UnregisterInterrupt(hwMgr->pKIVO, GpioSource(hwMgr));
}

WM_Result ZylHirvale_RegisterSmcToHostInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                                void* context)
{
    return ZYM_RegisterSmcToHostInterrupt(hwMgr, &Data(hwMgr)->smcToHostInterrupt, callback,
                                          context);
}

/* Compares two single bits for equality, so both clear counts as configured just as both set does;
   only a 0 and 1 pair turns the alert interrupt off. */
static int GpioAlertConfigured(ZYM_HwMgr* hwMgr)
{
    return SmcBit(hwMgr, kThermalControl, kGpioAlertConfiguration) ==
           SmcBit(hwMgr, kThermalStrap, kGpioAlertStrap);
}

WM_Result ZylHirvale_RegisterGPIOAlertInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                                void* context)
{
    if (!GpioAlertConfigured(hwMgr)) {
        /* An unconfigured alert is reported as success with nothing registered, so OK does not
           prove that the callback will ever run. */
        return WM_Result_OK;
    }
    return ZYM_RegisterClientInterrupt(hwMgr, &Data(hwMgr)->gpioAlertInterrupt, kGpioAlertSource, 0,
                                       callback, context);
}

WM_Result ZylHirvale_UnregisterGPIOAlertInterrupt(ZYM_HwMgr* hwMgr)
{
    /* The same test as at registration, read again from the registers. The two bits must still
       agree here for the interrupt to be removed. */
    if (!GpioAlertConfigured(hwMgr)) {
        return WM_Result_OK;
    }
    return KIVO_UnregisterInterrupt(hwMgr->pKIVO, kGpioAlertSource);
}

/* The alert inputs and the SMC's throttling. */

WM_Result ZylHirvale_IsGPIOAlertActive(ZYM_HwMgr* hwMgr)
{
    /* The answer is a truth value in a WM_Result: 1 for active, 0 for inactive, not a success
       code. The pin is active when it equals the polarity bit, so polarity 0 with input 0 gives 1,
       and polarity 1 with input 0 gives 0. */
    return (WM_Result)(SmcBit(hwMgr, kThermalControl, kGpioAlertPolarity) ==
                       Bit(ZYM_ReadRegister(hwMgr, kAlertInputs), kGpioAlertInput));
}

WM_Result ZylHirvale_IsThermalAlertActive(ZYM_HwMgr* hwMgr)
{
    /* Without this capability the input is not read and the alert counts as inactive; otherwise a
       low pin would be taken for an alert. The same capability gates the regulator-hot message. */
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 26))) {
        return 0;
    }
    /* The input is active low: bit 17 clear returns 1, set returns 0. */
    return (WM_Result)!Bit(ZYM_ReadRegister(hwMgr, kAlertInputs), kThermalAlertInput);
}

WM_Result ZylHirvale_IsHardwareDCActive(ZYM_HwMgr* hwMgr)
{
    /* Active low as well: a register value of 0x20 has bit 5 set and returns 0, while 0 returns 1. */
    return (WM_Result)!Bit(ZYM_ReadRegister(hwMgr, kAlertInputs), kDcInput);
}

WM_Result ZylHirvale_SetHardwareDCThrottling(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    /* Only a zero flag sends a message. A nonzero flag changes nothing and returns OK. */
    return flag != 0 ? WM_Result_OK : Message(hwMgr, kDcThrottlingOff);
}

WM_Result ZylHirvale_SetRegulatorHotThrottlingOff(ZYM_HwMgr* hwMgr)
{
    return ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 26)) ? Message(hwMgr, kRegulatorHotOff) : WM_Result_OK;
}

/* Displays. */

WM_Result ZylHirvale_CheckVBlankTime(ZYM_HwMgr* hwMgr, uint32_t* tooShort)
{
    *tooShort = Data(hwMgr)->memoryIsGddr5 && hwMgr->pKIVO->vblankTime < kShortVBlank;
    /* OK is returned whatever was found; the answer is in tooShort alone. With GDDR5, 449 gives 1
       and 450 gives 0, and other memory gives 0 for any blank. */
    return WM_Result_OK;
}

WM_Result ZylHirvale_IsDisplayConfigurationChanged(ZYM_HwMgr* hwMgr)
{
    ZylHirvalePrivateData* data = Data(hwMgr);
    return ZYM_HasDisplayConfigurationChanged(hwMgr, &data->activeDisplayCount,
                                              data->savedMinEngineClockInSR, data->savedCrtcIndex,
                                              data->savedScanlineDivisor);
}

static uint32_t FrameTime(ZYM_HwMgr* hwMgr)
{
    uint32_t refreshRate = 0;
    /* A failed query or a rate of 0 falls back to 60 Hz, which also keeps the division below from
       dividing by zero. The integer division drops the fraction: 60 Hz gives 16666 microseconds. */
    if (KIVO_GetRefreshRate(hwMgr->pKIVO, &refreshRate) != WM_Result_OK || refreshRate == 0) {
        refreshRate = kDefaultRefreshRate;
    }
    return kMicrosecondsPerSecond / refreshRate;
}

static void WriteSoftRegister(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t value)
{
    const ZylHirvalePrivateData* data = Data(hwMgr);
    /* The offset is relative to softRegistersStart, so that and sramEnd must be set in the private
       data before the first write. The write's result is not passed on. */
    Hirvale_WriteSmcSramDword(hwMgr, data->softRegistersStart + offset, value, data->sramEnd);
}

/* The time before the vertical blank, none when the blank and its margin fill the frame. */
ZYLJOSTRA_TASK(TF_ZylHirvale_ProgramDisplayGap)
{
    const uint32_t frameTime = FrameTime(hwMgr);
    const uint32_t blank = hwMgr->pKIVO->vblankTime + kVblankMargin;
    /* The comparison prevents unsigned wraparound. At 60 Hz with a blank of 500, blank is 700 and
       preVblank 15966; with a blank of 17000 it is 0. */
    const uint32_t preVblank = frameTime > blank ? frameTime - blank : 0;
    uint32_t displays = 0;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* The count starts at 0, so if the host leaves it unwritten, the code below takes the
       no-display path. */
    KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays);
    /* The value 3 serves as the field's mask and as its setting without displays: both low bits
       are cleared when a display is active and set when none is. */
    ZYM_ChangeRegisterBy(hwMgr, &ZylHirvale_SmcRegisters, kDisplayGap, kNoDisplayGap,
                         displays != 0 ? 0 : kNoDisplayGap);
    /* Dividing before multiplying keeps the product small but drops the clock's remainder under
       100. A reference clock of 2700 with preVblank 15966 gives 27 * 15966 = 431082. */
    ZylHirvale_SmcRegisters.write(hwMgr, kPreVblankTicks,
                                  WM_VantaCtrl_GetReferenceClock(hwMgr) / 100 * preVblank);
    WriteSoftRegister(hwMgr, HirvaleSoft_PreVblankGap, kPreVblankGap);
    /* Equals the blank plus its margin, 700 in the 60 Hz case above, or the whole frame time when
       preVblank is 0. It cannot wrap, because preVblank never exceeds frameTime. */
    WriteSoftRegister(hwMgr, HirvaleSoft_VblankTimeout, frameTime - preVblank);
    /* Sent after the gap and timing are written, so the new values are in place when the SMC
       learns whether there are displays. */
    Message(hwMgr, displays != 0 ? HirvaleSmc_HasDisplay : HirvaleSmc_NoDisplay);
    return WM_Result_OK;
}

/* FPS. */

/* The SMC's reply byte to the FPS message switching to on. */
static WM_Result SwitchFps(ZYM_HwMgr* hwMgr, uint32_t on)
{
    /* The requested state is recorded before sending and whatever the reply, so later calls
       compare against the last request, not against the SMC's answer. */
    hwMgr->fpsState = on;
    /* Only the low byte of the reply is returned, so the result can be a value other than OK or
       Failed. */
    return (uint8_t)Hirvale_SendMsgToSmc(hwMgr, on ? kFpsOn : kFpsOff);
}

WM_Result ZylHirvale_SetFPSFeature(ZYM_HwMgr* hwMgr)
{
    uint32_t wanted;
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(3, 15))) {
        return WM_Result_OK;
    }
    /* The || makes wanted exactly 0 or 1, which the comparison with fpsState relies on. A nonzero
       key decides alone, and ZYM_FpsWanted is then not called. */
    wanted = ZYM_ReadKey(hwMgr, "WM_FPSFeatureForceOn", 0) != 0 ||
             ZYM_FpsWanted(hwMgr, Data(hwMgr)->isBatteryState);
    return wanted != hwMgr->fpsState ? SwitchFps(hwMgr, wanted) : WM_Result_OK;
}

/* Checks only the recorded state, not the capability, so repeated calls send nothing once FPS is
   off. */
WM_Result ZylHirvale_ClearFPSFeature(ZYM_HwMgr* hwMgr)
{
    return hwMgr->fpsState ? SwitchFps(hwMgr, 0) : WM_Result_OK;
}

/* Slots. */

static WM_Result RegulatorHotThrottlingOff(ZYM_HwMgr* hwMgr, const ZYM_InterruptCallback* callback)
{
    (void)callback;
    return ZylHirvale_SetRegulatorHotThrottlingOff(hwMgr);
}

static WM_Result GetMaximumDisplays(ZYM_HwMgr* hwMgr, uint32_t* count)
{
    (void)hwMgr;
    *count = kMaximumDisplays;
    return WM_Result_OK;
}

/* The internal controller's interrupts; any other controller's turn the regulator-hot
 * throttling off. */
static const ZYM_HwMgrFunctions kInternalThermalFunctions = {
    .registerInternalThermalInterrupt = ZylHirvale_RegisterInternalThermalInterrupt,
    .unregisterInternalThermalInterrupt = ZylJostra_UnregisterInternalThermalInterrupt,
};

/* The register slot here only sends a message and sets up no interrupt, so the unregister slot has
   nothing to undo and answers OK. */
static const ZYM_HwMgrFunctions kExternalThermalFunctions = {
    .registerInternalThermalInterrupt = RegulatorHotThrottlingOff,
    .unregisterInternalThermalInterrupt = ZYM_AnswerOK,
};

/* Types 0x12 and 0x8D take the internal table and other nonzero types the external one. Type 0
   installs neither, leaving both slots as they were. */
static void FillThermalInterruptSlots(ZYM_HwMgr* hwMgr)
{
    const uint8_t type = hwMgr->thermalController.type;
    if (type == kInternalController || type == kInternalControllerWithFan) {
        ZYM_InstallFunctions(hwMgr, &kInternalThermalFunctions);
    } else if (type != 0) {
        ZYM_InstallFunctions(hwMgr, &kExternalThermalFunctions);
    }
}

/* Members not named in the initialiser are null under C's rules. The internal thermal and hardware
   DC slots are left out on purpose of this table, as they depend on the board and come from the
   other tables. */
static const ZYM_HwMgrFunctions kEventFunctions = {
    .addDPMEventSource = ZylHirvale_AddDPMEventSource,
    .removeDPMEventSource = ZylHirvale_RemoveDPMEventSource,
    .registerGPIOInterrupt = ZylHirvale_RegisterGPIOInterrupt,
    .unregisterGPIOInterrupt = ZylHirvale_UnregisterGPIOInterrupt,
    .registerSmcToHostInterrupt = ZylHirvale_RegisterSmcToHostInterrupt,
    .unregisterSmcToHostInterrupt = ZYM_UnregisterSmcToHostInterrupt,
    .registerGPIOAlertInterrupt = ZylHirvale_RegisterGPIOAlertInterrupt,
    .unregisterGPIOAlertInterrupt = ZylHirvale_UnregisterGPIOAlertInterrupt,
    .isThermalAlertActive = ZylHirvale_IsThermalAlertActive,
    .isGPIOAlertActive = ZylHirvale_IsGPIOAlertActive,
    .checkVBlankTime = ZylHirvale_CheckVBlankTime,
    .getMaximumDisplays = GetMaximumDisplays,
    .isDisplayConfigurationChanged = ZylHirvale_IsDisplayConfigurationChanged,
    .setFPSFeature = ZylHirvale_SetFPSFeature,
    .clearFPSFeature = ZylHirvale_ClearFPSFeature,
};

static const ZYM_HwMgrFunctions kHardwareDCFunctions = {
    .isHardwareDCActive = ZylHirvale_IsHardwareDCActive,
    .setHardwareDCThrottling = ZylHirvale_SetHardwareDCThrottling,
};

/* The thermal controller's type and the capabilities must be known before this call, because they
   are read once here to choose the tables; a later change does not alter the slots. */
void ZylHirvale_FillEventSlots(ZYM_HwMgr* hwMgr)
{
    FillThermalInterruptSlots(hwMgr);
    ZYM_InstallFunctions(hwMgr, &kEventFunctions);
    ZYM_InstallFunctions(hwMgr, ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 24)) ? &kHardwareDCFunctions
                                                                    : &ZYM_NoHardwareDCFunctions);
}
