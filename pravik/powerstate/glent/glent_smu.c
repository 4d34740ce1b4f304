/* Messages and registers of the Glent SMU: QVX power and busy flag, PCIe power gating, the M3
 * arbiter, the boost timer and the TDP limits. */
#include "pravik/powerstate/glent/glent_smu.h"

#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"

static const char kModule[] = "glent_smu";

enum {
    kQvxPowered = 1u << 14,
    kQvxBusyArgument = 0x504,
    kM3ArbiterDefault = 0x508,
    kM3ArbiterQvx = 0x530,
    kM3Arbiter3D = 0x558,
    kBoostDisable = 0x508,
    kBoostTimer = 0x50C,
    kTdpLimits = 0x514, /* to 0x51C */
    kTdpLimitPG = 0x520,
    kGnbTdpLimit = 0x540,
    kBoostMargin = 0x544,
    kThrottleMargin = 0x548,
    kAltVddnbArgument = 0x430,
    kTimerPrescaler = 0x434,
    kPCIePowerGatingArgument = 0x594,
    kTdpLimitBits = 0xFFF,
    kAltVddnbFirmware = 0x10C00,
    kPCIeTargets = 3
};

/* Names the request and status registers for the shared mailbox code, which carries out the
   handshake itself. */
static const SmuMailbox_Handshake kMailbox = {GlentSmu_RequestRegister, GlentSmu_StatusRegister};

uint32_t ZylGlent_SMU_ReadRegister(ZYM_HwMgr* hwMgr, uint32_t address)
{
    return ZYM_ReadIndirectRegister(hwMgr, GlentSmu_IndexRegister, address);
}

void ZylGlent_SMU_WriteRegister(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t value)
{
    ZYM_WriteIndirectRegister(hwMgr, GlentSmu_IndexRegister, address, value);
}

/* Changes part of a register by handing the shared helper this file's read and write functions, so
   bits outside the clear and set masks keep their value. */
void ZylGlent_SMU_ChangeRegister(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t clear, uint32_t set)
{
    static const ZYM_RegisterAccess kSmuSpace = {ZylGlent_SMU_ReadRegister,
                                                 ZylGlent_SMU_WriteRegister};
    ZYM_ChangeRegisterBy(hwMgr, &kSmuSpace, address, clear, set);
}

WM_Result ZylGlent_SMU_SendMessage(ZYM_HwMgr* hwMgr, uint32_t message)
{
    ZylSmuMailbox_SendWithHandshake(hwMgr, &kMailbox, message);
    /* The result is fixed, so functions that return it pass on OK whatever came of the handshake. */
    return WM_Result_OK;
}

static WM_Result SendWithArgument(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t argument,
                                  uint32_t message)
{
    /* The argument goes first because the message is what makes the SMU act; sent the other way
       round, the SMU could pick up the previous argument. */
    ZylGlent_SMU_WriteRegister(hwMgr, address, argument);
    return ZylGlent_SMU_SendMessage(hwMgr, message);
}

/* QVX power follows bit 14 of 0x47: up only while it is clear, down only while it is set. */
static WM_Result PowerQvx(ZYM_HwMgr* hwMgr, uint32_t up)
{
    /* Without the capability nothing is read or sent and the answer is OK. The same holds when the
       block is already in the wanted state, so repeated calls send no second message. */
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 25))) {
        const uint32_t powered = ZYM_ReadRegister(hwMgr, GlentSmu_QvxStatusRegister) & kQvxPowered;
        if (up && !powered) {
            return ZylGlent_SMU_SendMessage(hwMgr, GlentSmu_QvxPowerUp);
        }
        if (!up && powered) {
            return ZylGlent_SMU_SendMessage(hwMgr, GlentSmu_QvxPowerDown);
        }
    }
    return WM_Result_OK;
}

WM_Result ZylGlent_SMU_PowerUpQvx(ZYM_HwMgr* hwMgr)
{
    return PowerQvx(hwMgr, 1);
}

WM_Result ZylGlent_SMU_PowerDownQvx(ZYM_HwMgr* hwMgr, uint32_t value)
{
    (void)value;
    return PowerQvx(hwMgr, 0);
}

WM_Result ZylGlent_SMU_SetQvxBusyFlag(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 5))) {
        return WM_Result_OK;
    }
    return SendWithArgument(hwMgr, kQvxBusyArgument, flag, GlentSmu_QvxBusy);
}

WM_Result ZylGlent_SetQvxBusyFlags(ZYM_HwMgr* hwMgr, uint32_t a, uint32_t b)
{
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    /* Storing comes before sending, as the send below may read the stored flag. With b 0 the
       stored flag is left alone: a 1, b 0 tells the SMU 0, and a later a 0, b 0 sends the stored
       flag again. */
    if (b == 1) {
        data->qvxBusy = a != 0;
    }
    return ZylGlent_SMU_SetQvxBusyFlag(hwMgr, a == 0 ? data->qvxBusy : b);
}

/* The slot: the flag as the multimedia clock tasks set it. */
WM_Result ZylGlent_SetQvxBusy(ZYM_HwMgr* hwMgr, uint32_t busy)
{
    /* With b fixed at 1 the flag is both remembered and sent, and any non-zero busy value reaches
       the SMU as 1. */
    return ZylGlent_SetQvxBusyFlags(hwMgr, busy, 1);
}

WM_Result ZylGlent_SMU_SetPCIePowerGating(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    return SendWithArgument(hwMgr, kPCIePowerGatingArgument, flag != 0, GlentSmu_PCIePowerGating);
}

WM_Result ZylGlent_SMU_PowerUpDownPCIe(ZYM_HwMgr* hwMgr, uint32_t target, uint32_t up,
                                       uint32_t argument)
{
    /* Target 0, 1 (the display PHYs) and 2: the argument register, the down and up messages. */
    static const struct {
        uint32_t argument;
        uint32_t down;
        uint32_t up;
    } kTargets[kPCIeTargets] = {{0x58C, 19, 20}, {0x598, 21, 22}, {0x59C, 23, 24}};
    /* Tested before the target, so with the gating disabled even an unknown target is answered
       with OK. */
    if (ZylGlent_PrivateDataOf(hwMgr)->ddiPowerGatingDisable) {
        return WM_Result_OK;
    }
    /* Keeps the index within the three entries of the table used below. */
    if (target >= kPCIeTargets) {
        WM_AssertionFailed("FALSE", "unknown pcie power gating target .", kModule, __LINE__,
                           __func__);
        return WM_Result_Failed;
    }
    return SendWithArgument(hwMgr, kTargets[target].argument, argument,
                            up ? kTargets[target].up : kTargets[target].down);
}

WM_Result ZylGlent_SMU_InitializeM3Arbiter(ZYM_HwMgr* hwMgr)
{
    const ZylGlentSystemInfo* info = &ZylGlent_PrivateDataOf(hwMgr)->sysinfo;
    uint32_t i;
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 5))) {
        return WM_Result_OK;
    }
    /* Writes the three word lists decoded from the system info side by side, so the sysinfo must
       be filled first. Register addresses count in bytes, hence the step of 4. */
    for (i = 0; i < ZylGlent_M3ArbiterWords; ++i) {
        ZylGlent_SMU_WriteRegister(hwMgr, kM3ArbiterDefault + 4 * i, info->m3ArbiterDefault[i]);
        ZylGlent_SMU_WriteRegister(hwMgr, kM3ArbiterQvx + 4 * i, info->m3ArbiterQvx[i]);
        ZylGlent_SMU_WriteRegister(hwMgr, kM3Arbiter3D + 4 * i, info->m3Arbiter3D[i]);
    }
    return WM_Result_OK;
}

WM_Result ZylGlent_SMU_NotifyAltVddnb(ZYM_HwMgr* hwMgr, uint32_t first, uint32_t second)
{
    const ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    /* The notice goes out only on revisions 1 to 32 with new enough firmware. The version is the
       stored one, so ZylGlent_SMU_ReadFirmwareVersion has to run first. */
    if (!data->enableAltVddnb || hwMgr->hwRevision < 1 || hwMgr->hwRevision > 32 ||
        data->smuFirmwareVersion < kAltVddnbFirmware) {
        return WM_Result_OK;
    }
    /* Bit 0 carries the first flag and bit 1 the second, each reduced to 0 or 1: first 0 with
       second 5 gives 2, both set gives 3. */
    return SendWithArgument(hwMgr, kAltVddnbArgument, (first != 0) | (uint32_t)(second != 0) << 1,
                            GlentSmu_AltVddnb);
}

ZYLJOSTRA_TASK(ZylGlent_SMU_ReadFirmwareVersion)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Keeps the version for ZylGlent_SMU_NotifyAltVddnb. It is a snapshot, so it must be taken
       after a firmware upload to name the firmware that runs. */
    ZylGlent_PrivateDataOf(hwMgr)->smuFirmwareVersion =
        ZylGlent_SMU_ReadRegister(hwMgr, GlentSmu_FirmwareVersion);
    return WM_Result_OK;
}

/* The timer counts in 4^unit steps of the 100 MHz reference (unit from the SMU's prescaler). */
ZYLJOSTRA_TASK(ZylGlent_SMU_EnableBoostTimer)
{
    const ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    const ZylGlentSystemInfo* info = &data->sysinfo;
    const uint32_t unit = ZylGlent_SMU_ReadRegister(hwMgr, kTimerPrescaler) >> 4 & 0xF;
    /* The shift amount is 2 * unit, and the division truncates before the multiplication: units 0,
       1 and 2 give 100, 25 and 6 steps for each count of the interval. */
    const uint32_t period = 10000 / 100 / (1u << 2 * unit) * data->boostTimerInterval;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* The period takes the upper 16 bits, and anything above is lost: at unit 0 an interval of 655
       still fits as 65500, while 656 does not. */
    ZylGlent_SMU_WriteRegister(hwMgr, kBoostTimer, period << 16 | unit << 4);
    ZylGlent_SMU_WriteRegister(hwMgr, kBoostMargin, info->sclkDpmBoostMargin);
    ZylGlent_SMU_WriteRegister(hwMgr, kThrottleMargin, info->sclkDpmThrottleMargin);
    ZylGlent_SMU_WriteRegister(hwMgr, kGnbTdpLimit, info->gnbTdpLimit);
    ZylGlent_SMU_WriteRegister(hwMgr, kTdpLimitPG, info->sclkDpmTdpLimitPG);
    /* Sent last, so the timer starts with its margins and limits already written. */
    return ZylGlent_SMU_SendMessage(hwMgr, GlentSmu_BoostTimerStart);
}

/* Two 12-bit limits to a register, the even level's in bits 31:16: levels 0 to 4, and the
 * boost level 7 beside level 4; no other level has one (2). */
WM_Result ZylGlent_SMU_SetSclkTdpLimit(ZYM_HwMgr* hwMgr, uint32_t level, uint32_t limit)
{
    /* The boost level takes slot 5, the free half beside level 4. */
    const uint32_t slot = level == ZylGlent_BoostLevelIndex ? 5 : level;
    uint32_t shift;
    /* Level 5 is refused by name because it would otherwise land in the boost level's slot; level
       6 and those above 7 fail the slot bound. */
    if (slot > 5 || level == 5) {
        return WM_Result_Failed;
    }
    shift = slot % 2 == 0 ? 16 : 0;
    /* Level 3 goes to bits 11:0 of 0x518, level 4 to bits 27:16 of 0x51C and level 7 to bits 11:0
       of 0x51C. Only the 12 bits of that half are cleared, so the neighbour's limit survives; a
       limit of 0x1234 is cut to 0x234. */
    ZylGlent_SMU_ChangeRegister(hwMgr, kTdpLimits + 4 * (slot / 2),
                                (uint32_t)kTdpLimitBits << shift, (limit & kTdpLimitBits) << shift);
    return WM_Result_OK;
}

WM_Result ZylGlent_SMU_BoostStateEnable(ZYM_HwMgr* hwMgr, uint32_t enable)
{
    /* Bit 0 disables boost, so the flag is inverted: enabling clears the bit, and the other bits
       stay as they are. */
    ZylGlent_SMU_ChangeRegister(hwMgr, kBoostDisable, 1, enable ? 0 : 1);
    return WM_Result_OK;
}
