/*
 * Gives the back end its SMU register access and its message sends. Register reads and writes go
 * through one index/data pair, and the same two functions are published as an access record for
 * shared helpers. A send with an argument stores the argument first, then takes the plain send
 * path, which writes the message and waits for the response. DPM and level requests are thin
 * wrappers over that path, and thermal throttling is programmed by register writes with no
 * message.
 */
#include "pravik/powerstate/calvik_smu.h"

#include "pravik/powerstate/smu_mailbox.h"
#include "pravik/powerstate/thermal/apu_thermal.h"

enum {
    kThrottlingLimits = 0x1F10C,
    kThrottlingEnable = 0x1F108,
    kThrottlingOn = 1u << 0,
    kThrottlingControlBits = 0xFE,
    kEighths = 8
};

#define kAllBits 0xFFFFFFFFu

uint32_t ZylCalvik_SMU_ReadRegister(ZYM_HwMgr* hwMgr, uint32_t address)
{
    return ZYM_ReadIndirectRegister(hwMgr, CalvikSmu_IndexRegister, address);
}

void ZylCalvik_SMU_WriteRegister(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t value)
{
    ZYM_WriteIndirectRegister(hwMgr, CalvikSmu_IndexRegister, address, value);
}

const ZYM_RegisterAccess ZylCalvik_SmuRegisters = {ZylCalvik_SMU_ReadRegister,
                                                   ZylCalvik_SMU_WriteRegister};

/* Reads, clears, then sets through the published access; the register is accessed twice, so the
   change is not atomic. */
void ZylCalvik_SMU_ChangeRegister(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t clear, uint32_t set)
{
    ZYM_ChangeRegisterBy(hwMgr, &ZylCalvik_SmuRegisters, address, clear, set);
}

WM_Result ZylCalvik_NotifyMessageToSmu(ZYM_HwMgr* hwMgr, uint32_t message)
{
    (void)ZYM_ReadRegister(hwMgr, CalvikSmu_MessageRegister);
    ZYM_WriteRegister(hwMgr, CalvikSmu_MessageRegister, message);
    /* Blocks until the wait ends, then turns the raw response into a WM_Result that the wrappers
       pass on unchanged. */
    return ZylSmuMailbox_ResultOf(
        ZylSmuMailbox_AwaitResponseIn(hwMgr, CalvikSmu_ResponseRegister, kAllBits));
}

WM_Result ZylCalvik_NotifyMessageWithArgument(ZYM_HwMgr* hwMgr, uint32_t message, uint32_t argument)
{
    (void)ZylCalvik_SMU_ReadRegister(hwMgr, CalvikSmu_ArgumentRegister);
    /* Must precede the message, whose write makes the SMU act on whatever argument is there. */
    ZylCalvik_SMU_WriteRegister(hwMgr, CalvikSmu_ArgumentRegister, argument);
    return ZylCalvik_NotifyMessageToSmu(hwMgr, message);
}

WM_Result ZylCalvik_EnableDPM(ZYM_HwMgr* hwMgr, uint32_t on)
{
    return ZylCalvik_NotifyMessageWithArgument(hwMgr, CalvikSmu_EnableDpm, on != 0);
}

WM_Result ZylCalvik_ForceLevel(ZYM_HwMgr* hwMgr, uint32_t level)
{
    return ZylCalvik_NotifyMessageWithArgument(hwMgr, CalvikSmu_ForceLevel, level);
}

WM_Result ZylCalvik_SetDPMForcedLevel(ZYM_HwMgr* hwMgr, uint32_t value)
{
    return ZylCalvik_NotifyMessageWithArgument(hwMgr, CalvikSmu_ForceLowestLevels, value);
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

/* With an offset of 49, 90 degrees becomes 139 * 8 = 1112, or 0x458. The mask stops a large value
   from spilling into the other limit. */
static uint32_t InEighths(uint32_t degrees)
{
    return (degrees + ApuThermal_Offset) * kEighths & 0xFFFF;
}

void ZylCalvik_SMU_ProgramThermalThrottling(ZYM_HwMgr* hwMgr, uint32_t thermalLimit,
                                            uint32_t hysteresis)
{
    /* The subtraction is unsigned, but a hysteresis slightly above the limit still works: 5 - 10
       wraps, and adding 49 wraps it back to 44. */
    ZylCalvik_SMU_WriteRegister(
        hwMgr, kThrottlingLimits,
        InEighths(thermalLimit) << 16 | InEighths(thermalLimit - hysteresis));
    ZylCalvik_SMU_ChangeRegister(hwMgr, kThrottlingEnable, kThrottlingControlBits, kThrottlingOn);
}
