/* The Calvik SMU: its registers behind the index/data pair and its message mailbox. */
#include "pravik/powerstate/calvik/calvik_smu.h"

#include "pravik/powerstate/calvik/calvik_hwmgr.h"
#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/thermal/apu_thermal.h"
#include "pravik/powerstate/common/wmregaccess.h"

/* An unsigned macro rather than an enumerator: before C23 an enumeration constant has to fit int,
   and 0xE0003040 is beyond a 32-bit int. */
#define kArgument 0xE0003040u
#define kAllBits 0xFFFFFFFFu

enum {
    kSmuIndex = 0x80,
    kMessage = 0x8B,
    kResponse = 0x8C,
    kThrottlingLimits = 0x1F10C,
    kThrottlingEnable = 0x1F108,
    kThrottlingOn = 1u << 0,
    kThrottlingControlBits = 0xFE,
    kEighths = 8,
    kLoadtrimA = 0x1FEB0,
    kLoadtrimB = 0x1FEAC,
    kLoadtrimC = 0x1FEA8,
    kLoadtrimD = 0x1FEA4,
    kLoadtrimE = 0x1FEB4
};

uint32_t ZylCalvik_ReadSmu(ZYM_HwMgr* hwMgr, uint32_t address)
{
    return ZYM_ReadIndirectRegister(hwMgr, kSmuIndex, address);
}

void ZylCalvik_WriteSmu(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t value)
{
    ZYM_WriteIndirectRegister(hwMgr, kSmuIndex, address, value);
}

/* A read followed by a write, so a change to the same register between the two is lost. Clearing
   comes first, so a bit named in both masks ends up set: 0x1AA with clear 0xFE and set 1 becomes
   0x101. */
void ZylCalvik_ChangeSmu(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t clear, uint32_t set)
{
    ZylCalvik_WriteSmu(hwMgr, address, (ZylCalvik_ReadSmu(hwMgr, address) & ~clear) | set);
}

/* The response is not cleared first: the SMU clears it when the message is written. */
WM_Result ZylCalvik_SendMessage(ZYM_HwMgr* hwMgr, uint32_t message)
{
    (void)ZYM_ReadRegister(hwMgr, kMessage);
    ZYM_WriteRegister(hwMgr, kMessage, message);
    /* The wait depends on the SMU zeroing the response at the write above; a leftover answer would
       otherwise pass for the answer to this message. */
    return ZylSmuMailbox_ResultOf(ZylSmuMailbox_AwaitResponseAt(hwMgr, kResponse, kAllBits));
}

WM_Result ZylCalvik_SendMessageWithArgument(ZYM_HwMgr* hwMgr, uint32_t message, uint32_t argument)
{
    (void)ZylCalvik_ReadSmu(hwMgr, kArgument);
    /* The argument has to be in place before the message is written, because that write starts the
       SMU on it. One argument register serves all messages, so no other send may come between the
       two. */
    ZylCalvik_WriteSmu(hwMgr, kArgument, argument);
    return ZylCalvik_SendMessage(hwMgr, message);
}

/* Lets code that takes a register access, such as the thermal layout, reach SMU registers through
   the same calls. The initializers are positional: read, then write. */
const ZYM_RegisterAccess ZylCalvik_SmuRegisters = {ZylCalvik_ReadSmu, ZylCalvik_WriteSmu};

WM_Result ZylCalvik_EnableDPM(ZYM_HwMgr* hwMgr, uint32_t on)
{
    return ZylCalvik_SendMessageWithArgument(hwMgr, CalvikSmu_EnableDpm, on != 0);
}

WM_Result ZylCalvik_ForceLevel(ZYM_HwMgr* hwMgr, uint32_t level)
{
    return ZylCalvik_SendMessageWithArgument(hwMgr, CalvikSmu_ForceLevel, level);
}

WM_Result ZylCalvik_SetDPMForcedLevel(ZYM_HwMgr* hwMgr, uint32_t value)
{
    return ZylCalvik_SendMessageWithArgument(hwMgr, CalvikSmu_ForceLowestLevels, value);
}

WM_Result ZylCalvik_AcquireSmu(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return WM_Result_OK;
}

void ZylCalvik_ReleaseSmu(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
}

WM_Result ZylCalvik_SetLoadtrimParameters(ZYM_HwMgr* hwMgr, uint32_t a, uint32_t b, uint32_t c,
                                          uint32_t d, uint32_t e)
{
    /* The result can be dropped because the acquire above answers OK in every case; one that could
       fail would have to be checked here. */
    ZylCalvik_AcquireSmu(hwMgr);
    ZylCalvik_WriteSmu(hwMgr, kLoadtrimC, c);
    ZylCalvik_WriteSmu(hwMgr, kLoadtrimD, d);
    ZylCalvik_WriteSmu(hwMgr, kLoadtrimA, a);
    ZylCalvik_WriteSmu(hwMgr, kLoadtrimB, b);
    ZylCalvik_WriteSmu(hwMgr, kLoadtrimE, e);
    ZylCalvik_ReleaseSmu(hwMgr);
    return WM_Result_OK;
}

/* The mask applies to the product, since * binds tighter than &, and keeps the result inside its
   half of the limits word. With the offset of 49, 100 degrees gives 149 * 8 = 1192, or 0x4A8. */
static uint32_t InEighths(uint32_t degrees)
{
    return (degrees + ApuThermal_Offset) * kEighths & 0xFFFF;
}

void ZylCalvik_SMU_ProgramThermalThrottling(ZYM_HwMgr* hwMgr, uint32_t thermalLimit,
                                            uint32_t hysteresis)
{
    /* For a limit of 100 and a hysteresis of 5 the word is 0x04A80480. It is written before
       throttling is switched on, so the SMU does not start on old limits. */
    ZylCalvik_WriteSmu(hwMgr, kThrottlingLimits,
                       InEighths(thermalLimit) << 16 | InEighths(thermalLimit - hysteresis));
    ZylCalvik_ChangeSmu(hwMgr, kThrottlingEnable, kThrottlingControlBits, kThrottlingOn);
}
