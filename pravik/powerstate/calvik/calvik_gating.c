/*
 * Switches clock gating and power gating for graphics, QVX and QVN, and powers PCIe targets and
 * display PHYs, through register writes and SMU messages. Two task tables at the end run the whole
 * enable and disable sequences, while a function table offers the single operations at run time. A
 * typical power change checks a cap and the current status, sends a message and polls a status
 * register until the SMU has acted. The private data ties the calls together: qvxGateWithQvn makes
 * QVX follow QVN, and the PHY records filled by the display path walk decide what the PHY power
 * calls touch, so the walk has to come first.
 */
#include "pravik/powerstate/calvik/calvik_gating.h"

#include <stddef.h>
#include <string.h>

#include "pravik/powerstate/calvik/calvik_smu.h"
#include "pravik/powerstate/common/apu_phy_walk.h"
#include "pravik/powerstate/common/cg_register_triples.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmarithmetic.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"

/* These four are macros because they do not fit in an int, which an enumeration constant has to do
   in C before C23. The smaller values can stay in the enum below. */
#define kGfxBusyBit (1u << 31)
#define kGfxPowerGatingRequest 0xE000101Cu
#define kGfxPowerGatingPrepare 0xE0003024u
#define kQvxReady 0xE0300218u

static const char kModule[] = "calvik_gating";

enum {
    kGfxGating = 0x19E,
    kGfxIdle = 0x1B6,
    kCgcgRamp = 0x1A3,
    kGfxPowerGatingThreshold = 0x1B8,
    kCgttIndex = 0x23E, /* data in 0x23F */
    kCgtsSmControl = 0x2454,
    kCgttKept0 = 0xCC00,
    kCgttKept1 = 0x4F001,
    kClockSlowDown = 0x1F38C,
    kSkipSlowDown = 1u << 8,
    kReferenceClock = 10000,
    /* This bit, kCgcgOn and kCgcgPulse all live in 0x19E, so each is changed by a
       read-modify-write that leaves the other two alone. */
    kGfxPowerGatingOn = 1u << 2,
    kCgcgOn = 1u << 7,
    kCgcgPulse = 1u << 8,
    kGfxBusy = 0x1E8,
    kQvxGating = 0x398,
    kQvxPoweringDown = 1u << 18,
    kFlushRead = 0x263E,
    kGfxPowerGatingRequestBits = 3u << 16,
    kQvnStatus = 0x1F14C,
    kQvxStatus = 0x1F150,
    /* Eight bits read as one condition: a block counts as powered while at least one is set, and
       as off when all eight are 0. */
    kPowerStatusBits = 0xFF00,
    kQvxReadyFirst = 1u << 19,
    kQvxReadySecond = 1u << 20,
    kQvxClockGating0 = 0x1F464,
    kQvxClockGating1 = 0x1F118,
    kQvxClockGatingBits = 0xFF0000,
    kQvxClockGatingOn = 1u << 16,
    kPhyUsage = 0x1F614,
    kPollDelay = 10,       /* us */
    kStatusPolls = 300000, /* about 3 s */
    kQvxSettleDelay = 100,
    /* Counted in 32-bit words, so the field starts 24 bytes into the record. */
    kPathEnabledWord = 6, /* of a display path's record */
    kPhyDownCode = 5,
    kPhyUpCode = 7,
    kTarget1 = 1,
    kTarget3 = 3
};

static ZylCalvikPrivateData* Data(ZYM_HwMgr* hwMgr)
{
    return ZylCalvik_PrivateDataOf(hwMgr);
}

static int HasCgcg(ZYM_HwMgr* hwMgr)
{
    return ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 22));
}

/* The cap has the opposite sense to HasCgcg: a set (1, 10) means there is no graphics power
   gating. The task tables test the same cap with ZYM_IfNotCap_1_10. */
static int HasGfxPowerGating(ZYM_HwMgr* hwMgr)
{
    return !ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 10));
}

/* Bits in neither mask keep their value. To store a field, pass its full mask as clear, or old 1
   bits would mix with the new value. */
static void ChangeRegister(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t clear, uint32_t set)
{
    ZYM_ChangeRegisterBy(hwMgr, NULL, index, clear, set);
}

/* The sequences run under the SMU lock (taken again by the QVN ones around QVX). */
#define UNDER_SMU_LOCK(hwMgr, call)  \
    do {                             \
        WM_Result result_;           \
        ZylCalvik_AcquireSmu(hwMgr); \
        result_ = (call);            \
        ZylCalvik_ReleaseSmu(hwMgr); \
        return result_;              \
    } while (0)

/* The clock-gating lists: whole-register writes in order. */

#define CV_WRITE(dword, value)   \
    {                            \
        (dword), (value), CG_ALL \
    }
/* Writes offsets 0, 1, 2, 5 and 6 of a block of seven registers and leaves 3 and 4 untouched. For
   base 0x245E that is 0x245E to 0x2460, 0x2463 and 0x2464, and the next group starts at 0x2465. */
#define CV_GROUP(base)                                                                        \
    CV_WRITE(base, 0x70000u), CV_WRITE((base) + 1, 0x30002u), CV_WRITE((base) + 2, 0x50004u), \
        CV_WRITE((base) + 5, 0x10006u), CV_WRITE((base) + 6, 0x90008u)

/* Written once by the enable sequence, before kMGClockGatingOn. The disable sequence does not undo
   the list as a whole: of these registers, kMGClockGatingOff only resets 0x3430 and 0x3630. */
static const ZylAmbrelRegisterTriple kClockGatingRegisters[] = {CV_WRITE(0x200B, 0xC0000000u),
                                                                CV_WRITE(0xFF1, 0xC0000000u),
                                                                CV_WRITE(0x1512, 0x100),
                                                                CV_WRITE(0x1579, 0x100),
                                                                CV_WRITE(0x583, 0x100),
                                                                CV_WRITE(0x2261, 0x6000100u),
                                                                CV_WRITE(0x3059, 0x100),
                                                                CV_WRITE(0x2286, 0x100),
                                                                CV_WRITE(0x225F, 0x6000100u),
                                                                CV_WRITE(0x22CA, 0x100),
                                                                CV_WRITE(0x2451, 0x800200u),
                                                                CV_WRITE(0x2698, 0x100),
                                                                CV_WRITE(0x261A, 0x100),
                                                                CV_WRITE(0x2356, 0x100),
                                                                CV_WRITE(0x2544, 0x100),
                                                                CV_WRITE(0x2527, 0x100),
                                                                CV_WRITE(0x2595, 0x100),
                                                                CV_WRITE(0x240C, 0x100),
                                                                CV_WRITE(0x240D, 0x100),
                                                                CV_WRITE(0x240E, 0x100),
                                                                CV_WRITE(0x240F, 0x100),
                                                                CV_WRITE(0x2410, 0x100),
                                                                CV_WRITE(0x2880, 0x100),
                                                                CV_WRITE(0x2881, 0x100),
                                                                CV_WRITE(0x2882, 0x100),
                                                                CV_WRITE(0x2883, 0x100),
                                                                CV_WRITE(0x25D1, 0x100),
                                                                CV_WRITE(0xFE0, 0x100),
                                                                CV_WRITE(0x2884, 0x100),
                                                                CV_WRITE(0x2885, 0x100),
                                                                CV_WRITE(0x136, 0x100),
                                                                CV_WRITE(0x2599, 0x100),
                                                                CV_WRITE(0x25A6, 0x100),
                                                                CV_WRITE(0x135, 0x200),
                                                                CV_WRITE(0x134, 0),
                                                                CV_WRITE(0xC33, 0x104),
                                                                CV_WRITE(0x3430, 0x100),
                                                                CV_WRITE(0x3630, 0x100),
                                                                CV_WRITE(0x2457, 0x10000u),
                                                                CV_WRITE(0x2458, 0x30002u),
                                                                CV_WRITE(0x2459, 0x50004u),
                                                                CV_WRITE(0x245A, 0x70006u),
                                                                CV_GROUP(0x245E),
                                                                CV_GROUP(0x2465),
                                                                CV_GROUP(0x246C),
                                                                CV_GROUP(0x2473),
                                                                CV_WRITE(0x247A, 0),
                                                                CV_GROUP(0x247B),
                                                                CV_GROUP(0x2482),
                                                                CV_WRITE(0x24A5, 0)};

/* Holds 17 registers, and each of them is also in kMGClockGatingOff. A register added here needs
   its off value there, or it will keep the on value after gating is disabled. */
static const ZylAmbrelRegisterTriple kMGClockGatingOn[] = {
    CV_WRITE(0x157A, 0x1),     CV_WRITE(0x342F, 0x100),   CV_WRITE(0x362F, 0x100),
    CV_WRITE(0x570, 0xC1401u), CV_WRITE(0x993, 0xC0400u), CV_WRITE(0x992, 0xC0400u),
    CV_WRITE(0x994, 0xC0400u), CV_WRITE(0x82E, 0xC0400u), CV_WRITE(0x82F, 0xC0400u),
    CV_WRITE(0x830, 0xC0C80u), CV_WRITE(0x3D28, 0xC0),    CV_WRITE(0x3D29, 0x680FFFu),
    CV_WRITE(0xBD4, 0x903),    CV_WRITE(0x132, 0),        CV_WRITE(0x1907, 0),
    CV_WRITE(0x31F, 0),        CV_WRITE(0x1B7F, 0)};

/* Covers the 17 registers of the on list plus 0x3430 and 0x3630, which kClockGatingRegisters set
   to 0x100. For 0x570, 0x82E to 0x830 and 0x992 to 0x994 the two lists differ only in bit 19, for
   example 0xC0400 on and 0x40400 off, while 0x3D28 gets the same value in both. */
static const ZylAmbrelRegisterTriple kMGClockGatingOff[] = {
    CV_WRITE(0x3430, 0),       CV_WRITE(0x3630, 0),         CV_WRITE(0x157A, 0),
    CV_WRITE(0x342F, 0),       CV_WRITE(0x362F, 0),         CV_WRITE(0x570, 0x41401u),
    CV_WRITE(0x993, 0x40400u), CV_WRITE(0x992, 0x40400u),   CV_WRITE(0x994, 0x40400u),
    CV_WRITE(0x82E, 0x40400u), CV_WRITE(0x82F, 0x40400u),   CV_WRITE(0x830, 0x40C80u),
    CV_WRITE(0x3D28, 0xC0),    CV_WRITE(0x3D29, 0x680000u), CV_WRITE(0xBD4, 0x404),
    CV_WRITE(0x132, 0x1),      CV_WRITE(0x1907, 0x7FFD),    CV_WRITE(0x31F, 0xFF00),
    CV_WRITE(0x1B7F, 0x7F)};

static WM_Result ProgramList(ZYM_HwMgr* hwMgr, const ZylAmbrelRegisterTable table)
{
    ZYM_ProgramRegisterTriples(hwMgr, &table);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylCalvik_ProgramClockGatingRegisters)
{
    const ZylAmbrelRegisterTable table = CG_TABLE(kClockGatingRegisters);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ProgramList(hwMgr, table);
}

ZYLJOSTRA_TASK(TF_ZylCalvik_EnableMGClockGating)
{
    const ZylAmbrelRegisterTable table = CG_TABLE(kMGClockGatingOn);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ProgramList(hwMgr, table);
}

ZYLJOSTRA_TASK(TF_ZylCalvik_DisableMGClockGating)
{
    const ZylAmbrelRegisterTable table = CG_TABLE(kMGClockGatingOff);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ProgramList(hwMgr, table);
}

/* Clock-gating timing and the locals. */

/* Threshold * 10000 / 100 as value * 4^exponent, values below 2^shift. */
static void Scaled(uint32_t threshold, uint32_t shift, uint32_t* value, uint32_t* exponent)
{
    /* A threshold of 200 gives 20000, which does not fit in 14 bits, so with shift 14 it becomes
       value 5000 and exponent 1, since 5000 * 4 = 20000. With shift 16 it fits as it is, with
       exponent 0. */
    WM_CalculatePeriodAndUnit(threshold, kReferenceClock, shift, value, exponent);
}

/* Sets timing only; the enable bit is set later by TF_ZylCalvik_EnableGfxClockGating. */
WM_Result ZylCalvik_InitializeGfxClockGating(ZYM_HwMgr* hwMgr)
{
    uint32_t value;
    uint32_t exponent;
    Scaled(Data(hwMgr)->gfxIdleThreshold, 16, &value, &exponent);
    /* Only the low half is replaced, because the high half of the same register belongs to
       SetUpGfxPowerGating. */
    ChangeRegister(hwMgr, kGfxIdle, 0xFFFF, value & 0xFFFF);
    Scaled(Data(hwMgr)->keys.cgcgRampDelay, 14, &value, &exponent);
    /* Packs three fields: the percentage in bits 0 to 8, the value in bits 9 to 22 and the
       exponent in bits 23 to 26. The shift of 14 passed above matches the 14-bit value field, so
       the mask cuts nothing off. */
    ZYM_WriteRegister(hwMgr, kCgcgRamp,
                      (exponent & 0xF) << 23 | (value & 0x3FFF) << 9 |
                          (Data(hwMgr)->keys.cgcgRampPercent & 0x1FF));
    return WM_Result_OK;
}

/* SMU address and value pairs, each written through 0x80 and 0x81. */
static const uint32_t kDynamicMGPG[][2] = {
    {0xE030032C, 0xFFF},
#define MGPG_ROUND(h, l)                                                                 \
    {0xE0300058, h}, {0xE0300054, l}, {0xE0300074, h}, {0xE0300070, l}, {0xE0300090, h}, \
        {0xE030008C, l}, {0xE03000AC, h},                                                \
    {                                                                                    \
        0xE03000A8, l                                                                    \
    }
    MGPG_ROUND(0x30301, 0x500010FF),
    {0xE03000C8, 0x30301},
    {0xE03000C4, 0x500010FF},
    {0xE03000E4, 0x30301},
    {0xE03000E0, 0x500010FF},
    {0xE0300100, 0x30301},
    {0xE03000FC, 0x500010FF},
    MGPG_ROUND(0x30303, 0x600010FF),
    {0xE03000C8, 0x30303},
    {0xE03000C4, 0x600010FF},
    {0xE03000E4, 0x30303},
    {0xE03000E0, 0x600010FF},
    {0xE0300100, 0x30303},
    {0xE03000FC, 0x600010FF},
    MGPG_ROUND(0x30303, 0x700010FF),
    {0xE03000C8, 0x30303},
    {0xE03000C4, 0x700010FF},
    {0xE03000E4, 0x30303},
    {0xE03000E0, 0x700010FF},
    {0xE0300100, 0x30303},
    {0xE03000FC, 0x700010FF},
    /* The last round writes the fifth pair low word first. */
    MGPG_ROUND(0x10303, 0x800010FF),
    {0xE03000C4, 0x800010FF},
    {0xE03000C8, 0x10303},
    {0xE03000E4, 0x10303},
    {0xE03000E0, 0x800010FF},
    {0xE0300100, 0x10303},
    {0xE03000FC, 0x800010FF},
#undef MGPG_ROUND
    {0x1F198, 0x3FFFF},
    {0x1F19C, 0x3FFFFFFF},
    {0xE030032C, 0}};

/* Needs both the override key and one of four exact hardware revisions. On other revisions the key
   has no effect. */
static int HasDynamicMGPG(ZYM_HwMgr* hwMgr)
{
    const uint32_t revision = hwMgr->hwRevision;
    return Data(hwMgr)->keys.overrideDynamicMGPG &&
           (revision == 0x01 || revision == 0x11 || revision == 0x21 || revision == 0x41);
}

/* Computes the dividers first, so a failure returns before a register has been changed. The caller
   holds the SMU lock. */
static WM_Result SetUpGfxPowerGating(ZYM_HwMgr* hwMgr)
{
    WM_VantaCtrl_ClockDividers dividers;
    uint32_t value;
    uint32_t exponent;
    size_t i;
    const WM_Result result = WM_VantaCtrl_ComputeClockDividers(
        hwMgr, Data(hwMgr)->keys.clockSlowDownFrequency, &dividers);
    if (result != WM_Result_OK) {
        return result;
    }
    /* Replaces the low 16 bits with the divider in bits 0 to 7 and the skip flag in bit 8. A
       divider of 0x10 with skipClockSlowDown set gives 0x110. */
    ZylCalvik_ChangeSmu(
        hwMgr, kClockSlowDown, 0xFFFF,
        (dividers.postDivider & 0xFF) | (Data(hwMgr)->keys.skipClockSlowDown ? kSkipSlowDown : 0));
    Scaled(Data(hwMgr)->keys.gfxPowerGatingThreshold, 16, &value, &exponent);
    /* The exponent sits right above the 16-bit value. A threshold of 800 gives 80000, too large
       for 16 bits, so value 20000 (0x4E20) with exponent 1 is stored as 0x14E20. */
    ZYM_WriteRegister(hwMgr, kGfxPowerGatingThreshold, (exponent & 0xF) << 16 | (value & 0xFFFF));
    /* The same value, without its exponent, goes into the high half. The low half holds the idle
       threshold from ZylCalvik_InitializeGfxClockGating and must survive. */
    ChangeRegister(hwMgr, kGfxIdle, 0xFFFF0000u, value << 16);
    if (HasDynamicMGPG(hwMgr)) {
        /* The 60 writes go out in table order. Four rounds of 14 writes stand between the first
           entry, which sets 0xE030032C to 0xFFF, and the last, which puts it back to 0, so new
           entries belong between those two. */
        for (i = 0; i < sizeof kDynamicMGPG / sizeof kDynamicMGPG[0]; ++i) {
            ZylCalvik_WriteSmu(hwMgr, kDynamicMGPG[i][0], kDynamicMGPG[i][1]);
        }
    }
    return WM_Result_OK;
}

WM_Result ZylCalvik_InitializeGfxPowerGating(ZYM_HwMgr* hwMgr)
{
    /* The macro itself returns from this function after releasing the lock. The work therefore
       sits in a helper that may return early without leaving the lock held, and a statement placed
       after the macro would not run. */
    UNDER_SMU_LOCK(hwMgr, SetUpGfxPowerGating(hwMgr));
}

static uint32_t ReadLocal(ZYM_HwMgr* hwMgr, uint32_t address)
{
    return ZYM_ReadIndirectRegister(hwMgr, kCgttIndex, address);
}

static void WriteLocal(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t value)
{
    ZYM_WriteIndirectRegister(hwMgr, kCgttIndex, address, value);
}

/* Merges the configured values into the two locals and leaves the kept bits as the hardware has
   them. For local 0 the kept mask is 0xCC00: an old value of 0xFFFF and a key of 0x12345678 give
   0xCC00 | 0x12341278 = 0x1234DE78. The kept bits of a key are ignored. */
WM_Result ZylCalvik_ProgramCgttLocal(ZYM_HwMgr* hwMgr)
{
    const uint32_t local0 = ReadLocal(hwMgr, 0);
    const uint32_t local1 = ReadLocal(hwMgr, 1);
    WriteLocal(hwMgr, 0, (local0 & kCgttKept0) | (Data(hwMgr)->keys.mgcgCgttLocal0 & ~kCgttKept0));
    WriteLocal(hwMgr, 1, (local1 & kCgttKept1) | (Data(hwMgr)->keys.mgcgCgttLocal1 & ~kCgttKept1));
    ZYM_WriteRegister(hwMgr, kCgtsSmControl, 0x96944200u);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylCalvik_ResetCgttLocal)
{
    uint32_t local0;
    uint32_t local1;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Comes before the locals here, the reverse of ZylCalvik_ProgramCgttLocal, which writes this
       register last. */
    ZYM_WriteRegister(hwMgr, kCgtsSmControl, 0x600000);
    local0 = ReadLocal(hwMgr, 0);
    local1 = ReadLocal(hwMgr, 1);
    /* Sets every bit outside the kept mask to 1, whatever the keys held. An old value of 0 becomes
       0xFFFF33FF. */
    WriteLocal(hwMgr, 0, local0 | ~kCgttKept0);
    WriteLocal(hwMgr, 1, local1 | ~kCgttKept1);
    return WM_Result_OK;
}

/* Coarse-grain clock gating and graphics power gating in 0x19E. */

static void CgcgOff(ZYM_HwMgr* hwMgr)
{
    ChangeRegister(hwMgr, kGfxGating, kCgcgOn, 0);
    /* The pulse bit goes to 1 and back to 0 in two separate writes, after gating is off. Merged
       into one write, the bit would not change and there would be no pulse. The read that follows
       is made for its effect on the bus, so its value is dropped. */
    ChangeRegister(hwMgr, kGfxGating, 0, kCgcgPulse);
    ChangeRegister(hwMgr, kGfxGating, kCgcgPulse, 0);
    (void)ZYM_ReadRegister(hwMgr, kFlushRead);
}

static void GfxPowerGatingOff(ZYM_HwMgr* hwMgr)
{
    /* Followed by the same read as in CgcgOff. TF_ZylCalvik_DisableGfxPowerGating clears the same
       bit without it. */
    ChangeRegister(hwMgr, kGfxGating, kGfxPowerGatingOn, 0);
    (void)ZYM_ReadRegister(hwMgr, kFlushRead);
}

ZYLJOSTRA_TASK(TF_ZylCalvik_EnableGfxClockGating)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ChangeRegister(hwMgr, kGfxGating, 0, kCgcgOn);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylCalvik_DisableGfxClockGating)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    CgcgOff(hwMgr);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylCalvik_EnableGfxPowerGating)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* If either request bit is set, bit 0 of the prepare register has to be set before gating is
       turned on below. */
    if ((ZylCalvik_ReadSmu(hwMgr, kGfxPowerGatingRequest) & kGfxPowerGatingRequestBits) != 0) {
        ZylCalvik_ChangeSmu(hwMgr, kGfxPowerGatingPrepare, 0, 1);
    }
    ChangeRegister(hwMgr, kGfxGating, 0, kGfxPowerGatingOn);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylCalvik_DisableGfxPowerGating)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ChangeRegister(hwMgr, kGfxGating, kGfxPowerGatingOn, 0);
    return WM_Result_OK;
}

/* Without the hardware feature this reports success and touches nothing, so callers need no check
   of their own. It skips the request and prepare step that TF_ZylCalvik_EnableGfxPowerGating runs. */
WM_Result ZylCalvik_SetGfxPowerGating(ZYM_HwMgr* hwMgr, uint32_t enable)
{
    if (!HasGfxPowerGating(hwMgr)) {
        return WM_Result_OK;
    }
    if (enable) {
        ChangeRegister(hwMgr, kGfxGating, 0, kGfxPowerGatingOn);
    } else {
        GfxPowerGatingOff(hwMgr);
    }
    return WM_Result_OK;
}

/* QVX clock gating: the settings in 0x1F464 and 0x1F118, then message 264. */

ZYLJOSTRA_TASK(TF_ZylCalvik_EnableQvxClockGating)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZylCalvik_AcquireSmu(hwMgr);
    /* Clearing the whole 8-bit field and setting its lowest bit stores 1 in it. Both registers are
       set before the message, and the lock covers all three steps so that another holder cannot
       come between them. */
    ZylCalvik_ChangeSmu(hwMgr, kQvxClockGating0, kQvxClockGatingBits, kQvxClockGatingOn);
    ZylCalvik_ChangeSmu(hwMgr, kQvxClockGating1, kQvxClockGatingBits, kQvxClockGatingOn);
    (void)ZylCalvik_SendMessage(hwMgr, CalvikSmu_QvxClockGating);
    ZylCalvik_ReleaseSmu(hwMgr);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylCalvik_DisableQvxClockGating)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZylCalvik_AcquireSmu(hwMgr);
    /* Clears the fields in the opposite order to the enable task, then sends the same message; the
       register contents alone tell on from off. */
    ZylCalvik_ChangeSmu(hwMgr, kQvxClockGating1, kQvxClockGatingBits, 0);
    ZylCalvik_ChangeSmu(hwMgr, kQvxClockGating0, kQvxClockGatingBits, 0);
    (void)ZylCalvik_SendMessage(hwMgr, CalvikSmu_QvxClockGating);
    ZylCalvik_ReleaseSmu(hwMgr);
    return WM_Result_OK;
}

/* QVX and QVN power. */

static int IsSet(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t bits)
{
    /* The comparison reduces the masked bits to exactly 0 or 1, which AwaitBits relies on when it
       compares the result with its set argument. */
    return (ZylCalvik_ReadSmu(hwMgr, address) & bits) != 0;
}

/* Polls the bits of the SMU register until they are (set) or are not (!set) 0. */
static WM_Result AwaitBits(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t bits, int set)
{
    /* With set at 1, one bit of the mask is enough to end the wait; with 0, all of them must be
       clear. Pass only 0 or 1 for set, since another value would never match and would always time
       out. */
    uint32_t polls;
    /* Reads before it waits, so a status that is already right costs no delay. On a timeout there
       have been 300001 reads and 300000 delays. Each call has its own limit, and callers that hold
       the SMU lock keep it the whole time. */
    for (polls = 0; IsSet(hwMgr, address, bits) != set; ++polls) {
        if (polls == kStatusPolls) {
            WM_AssertionFailed("FALSE", "The SMU did not change the power status!", kModule,
                               __LINE__, __func__);
            return WM_Result_Failed;
        }
        KIVO_Delay(hwMgr->pKIVO, kPollDelay);
    }
    return WM_Result_OK;
}

static int IsPowered(ZYM_HwMgr* hwMgr, uint32_t status)
{
    return IsSet(hwMgr, status, kPowerStatusBits);
}

/* QVX must stay up while QVN is powered, so in that case this returns OK without doing anything.
   DownQvn finishes the job later if qvxGateWithQvn is set. A missing cap or a QVX that is already
   off also counts as success. */
static WM_Result DownQvx(ZYM_HwMgr* hwMgr)
{
    if (IsPowered(hwMgr, kQvnStatus) || !ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 25)) ||
        !IsPowered(hwMgr, kQvxStatus)) {
        return WM_Result_OK;
    }
    /* Set before the message and cleared by UpQvx only once power is fully back, so the bit covers
       the whole time that QVX is down. */
    ChangeRegister(hwMgr, kQvxGating, 0, kQvxPoweringDown);
    (void)ZylCalvik_SendMessage(hwMgr, CalvikSmu_QvxPowerOff);
    return AwaitBits(hwMgr, kQvxStatus, kPowerStatusBits, 0);
}

static WM_Result UpQvx(ZYM_HwMgr* hwMgr)
{
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 25)) || IsPowered(hwMgr, kQvxStatus)) {
        return WM_Result_OK;
    }
    (void)ZylCalvik_SendMessage(hwMgr, CalvikSmu_QvxPowerOn);
    /* The three waits run in this order and stop at the first timeout. kQvxPoweringDown then stays
       set, because it is cleared only after the last one. */
    if (AwaitBits(hwMgr, kQvxReady, kQvxReadyFirst, 1) != WM_Result_OK ||
        AwaitBits(hwMgr, kQvxReady, kQvxReadySecond, 1) != WM_Result_OK ||
        AwaitBits(hwMgr, kQvxStatus, kPowerStatusBits, 1) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    ChangeRegister(hwMgr, kQvxGating, kQvxPoweringDown, 0);
    return WM_Result_OK;
}

/* The steps before and after a QVN message do nothing on this family. */
static WM_Result QvnMessageStep(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return WM_Result_OK;
}

/* QVN goes down first and QVX second, because DownQvx does nothing while QVN still has power. If
   QVN does not go down, QVX is left alone. */
static WM_Result DownQvn(ZYM_HwMgr* hwMgr)
{
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 26)) || !IsPowered(hwMgr, kQvnStatus)) {
        return WM_Result_OK;
    }
    (void)QvnMessageStep(hwMgr);
    (void)ZylCalvik_SendMessage(hwMgr, CalvikSmu_QvnPowerOff);
    if (AwaitBits(hwMgr, kQvnStatus, kPowerStatusBits, 0) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    /* Calls the public function, which takes the SMU lock again inside the one already held, so
       the lock has to allow nesting. */
    return Data(hwMgr)->qvxGateWithQvn ? ZylCalvik_PowerDownQVX(hwMgr) : WM_Result_OK;
}

/* The mirror of DownQvn: when the two are linked, QVX comes up first and gets 100 us to settle
   before the QVN message is sent. If QVX fails, QVN is not started. With QVN already on, QVX is
   not looked at. */
static WM_Result UpQvn(ZYM_HwMgr* hwMgr)
{
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 26)) || IsPowered(hwMgr, kQvnStatus)) {
        return WM_Result_OK;
    }
    if (Data(hwMgr)->qvxGateWithQvn) {
        if (ZylCalvik_PowerUpQVX(hwMgr) != WM_Result_OK) {
            return WM_Result_Failed;
        }
        KIVO_Delay(hwMgr->pKIVO, kQvxSettleDelay);
    }
    (void)ZylCalvik_SendMessage(hwMgr, CalvikSmu_QvnPowerOn);
    if (AwaitBits(hwMgr, kQvnStatus, kPowerStatusBits, 1) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    return QvnMessageStep(hwMgr);
}

WM_Result ZylCalvik_PowerDownQVX(ZYM_HwMgr* hwMgr)
{
    UNDER_SMU_LOCK(hwMgr, DownQvx(hwMgr));
}

WM_Result ZylCalvik_PowerUpQVX(ZYM_HwMgr* hwMgr)
{
    UNDER_SMU_LOCK(hwMgr, UpQvx(hwMgr));
}

WM_Result ZylCalvik_PowerDownQVN(ZYM_HwMgr* hwMgr)
{
    UNDER_SMU_LOCK(hwMgr, DownQvn(hwMgr));
}

WM_Result ZylCalvik_PowerUpQVN(ZYM_HwMgr* hwMgr)
{
    UNDER_SMU_LOCK(hwMgr, UpQvn(hwMgr));
}

WM_Result ZylCalvik_PowerGateQVX(ZYM_HwMgr* hwMgr, uint32_t unused)
{
    (void)unused;
    /* Set before the power-down, which returns OK without acting while QVN is on. The flag then
       lets the next QVN power-down take QVX with it. */
    Data(hwMgr)->qvxGateWithQvn = 1;
    return ZylCalvik_PowerDownQVX(hwMgr);
}

WM_Result ZylCalvik_PowerGateQVN(ZYM_HwMgr* hwMgr, uint32_t gate)
{
    return gate ? ZylCalvik_PowerDownQVN(hwMgr) : ZylCalvik_PowerUpQVN(hwMgr);
}

/* Acts on blocks 2 to 5 and reports success for the others. Action 1 gates; any other action
   ungates. */
WM_Result ZylCalvik_UpdateClockGating(ZYM_HwMgr* hwMgr, uint32_t block, uint32_t action)
{
    WM_Result result;
    if (block < 2 || block > 5) {
        return WM_Result_OK;
    }
    if (action == 1) {
        result = ZylCalvik_PowerDownQVX(hwMgr);
        /* Set even if the power-down failed, and also when it was skipped because QVN is on, so
           that QVX goes down later with QVN. */
        Data(hwMgr)->qvxGateWithQvn = 1;
        if (Data(hwMgr)->gfxBusyAtSetup) {
            /* The busy bit is set after QVX goes down and cleared before it comes up, so the two
               branches mirror each other. Neither touches it unless gfxBusyAtSetup is set. */
            ChangeRegister(hwMgr, kGfxBusy, 0, kGfxBusyBit);
        }
        return result;
    }
    if (Data(hwMgr)->gfxBusyAtSetup) {
        ChangeRegister(hwMgr, kGfxBusy, kGfxBusyBit, 0);
    }
    result = ZylCalvik_PowerUpQVX(hwMgr);
    /* Unlinks QVX from QVN: from now on a QVN power-down leaves QVX running. */
    Data(hwMgr)->qvxGateWithQvn = 0;
    return result;
}

WM_Result ZylCalvik_SetDisplayPhyFlag(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    Data(hwMgr)->displayPhyFlag = flag != 0;
    return WM_Result_OK;
}

/* PCIe targets and display PHYs. */

WM_Result ZylCalvik_SMU_PowerUpDownPCIe(ZYM_HwMgr* hwMgr, uint32_t target, uint32_t up,
                                        uint32_t argument)
{
    /* Targets 1 to 3: the argument register, the down and the up message. */
    static const struct {
        uint32_t argument;
        uint32_t down;
        uint32_t up;
    } kTargets[3] = {{0x1F478, CalvikSmu_PCIeTarget1Down, CalvikSmu_PCIeTarget1Up},
                     {0x1F47C, CalvikSmu_PCIeTarget2Down, CalvikSmu_PCIeTarget2Up},
                     {0x1F478, CalvikSmu_PCIeTarget3Down, CalvikSmu_PCIeTarget3Up}};
    /* With this key set the call succeeds before the target is even checked, and the gating bits
       stay as they are. */
    if (Data(hwMgr)->keys.ddiPowerGatingDisable) {
        return WM_Result_OK;
    }
    /* Graphics power gating and then CGCG are switched off around the message and switched on
       again below in reverse order. The caps, not a saved state, decide what is switched back on. */
    if (HasGfxPowerGating(hwMgr)) {
        GfxPowerGatingOff(hwMgr);
    }
    if (HasCgcg(hwMgr)) {
        CgcgOff(hwMgr);
    }
    if (target < 1 || target > 3) {
        WM_AssertionFailed("FALSE", "unknown pcie power gating target .", kModule, __LINE__,
                           __func__);
        return WM_Result_Failed;
    }
    /* The message carries no argument itself, so the register must be written first. Targets 1 and
       3 share 0x1F478, so each write must be followed by its own message before the other target
       is used. */
    ZylCalvik_WriteSmu(hwMgr, kTargets[target - 1].argument, argument);
    (void)ZylCalvik_SendMessage(hwMgr, up ? kTargets[target - 1].up : kTargets[target - 1].down);
    if (HasCgcg(hwMgr)) {
        ChangeRegister(hwMgr, kGfxGating, 0, kCgcgOn);
    }
    if (HasGfxPowerGating(hwMgr)) {
        ChangeRegister(hwMgr, kGfxGating, 0, kGfxPowerGatingOn);
    }
    return WM_Result_OK;
}

/* The bit of a PHY in the SMU's usage mask: PHY 6 bit 0, 7 bit 4, 4 bit 8, ... 1 bit 28. */
static uint32_t PhyUsageBit(uint32_t phy)
{
    /* The multiplication binds tighter than the shift, so each PHY gets the lowest bit of its own
       group of four. PHY 5 gives 1 + 2 * (3 - 2) = 3, so bit 12; PHY 0 gives 0 + 2 * 3 = 6, so bit
       24. */
    return 1u << 4 * ((phy & 1) + 2 * (3 - (phy >> 1 & 3)));
}

/* Context handed through the path walk: RecordPhy updates the PHY records behind data and collects
   the SMU usage mask in mask. */
typedef struct PhyUsage {
    ZylCalvikPrivateData* data;
    uint32_t mask;
} PhyUsage;

/* Callback of the path walk. It uses phy directly as an index into displayPhy and as input to
   PhyUsageBit. */
static void RecordPhy(void* records, uint32_t phy, uint8_t laneMask, const KIVO_DisplayEntry* path,
                      uint32_t secondary)
{
    PhyUsage* usage = records;
    ZylCalvikDisplayPhy* record = &usage->data->displayPhy[phy];
    uint32_t enabled;
    /* Copied byte by byte, so the word is read correctly whatever the alignment of the record. */
    memcpy(&enabled, (const uint8_t*)path + 4 * kPathEnabledWord, sizeof enabled);
    record->used = 1;
    /* Several paths can share a PHY, so lanes are added up: masks 0x0F and 0xF0 give 0xFF. */
    record->laneMask |= laneMask;
    /* A primary PHY counts with any nonzero word, a secondary one only with exactly 1. A value of
       2 thus marks the primary alone. */
    if (secondary ? enabled == 1 : enabled != 0) {
        usage->mask |= PhyUsageBit(phy);
    }
}

/* Skips the write and the message when the SMU already holds this mask, so repeating the walk with
   unchanged displays sends nothing. */
static WM_Result ReportPhyUsage(ZYM_HwMgr* hwMgr, uint32_t mask)
{
    if (ZylCalvik_ReadSmu(hwMgr, kPhyUsage) == mask) {
        return WM_Result_OK;
    }
    ZylCalvik_WriteSmu(hwMgr, kPhyUsage, mask);
    (void)ZylCalvik_SendMessage(hwMgr, CalvikSmu_DisplayPhyUsage);
    return WM_Result_OK;
}

WM_Result ZylCalvik_GetDisplayPhyAccessInfo(ZYM_HwMgr* hwMgr)
{
    PhyUsage usage = {Data(hwMgr), 0};
    uint32_t i;
    for (i = 0; i < ApuPhy_Count; ++i) {
        /* RecordPhy only adds lanes, so without this reset lanes from an earlier walk would
           remain. */
        Data(hwMgr)->displayPhy[i].laneMask = 0;
    }
    /* The walk runs before the lock is taken. If it fails, the SMU keeps its previous mask. */
    if (ApuPhy_WalkDisplayPaths(hwMgr->pKIVO, RecordPhy, &usage) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    UNDER_SMU_LOCK(hwMgr, ReportPhyUsage(hwMgr, usage.mask));
}

/* PHYs 0, 1 and 4 to 7 are powered as target 3 whether a path uses them or not. */
static int IsTarget3Phy(ZYM_HwMgr* hwMgr, uint32_t phy)
{
    return Data(hwMgr)->displayPhy[phy].used || (phy != 2 && phy != 3);
}

static void PowerTarget3Phys(ZYM_HwMgr* hwMgr, uint32_t up)
{
    uint32_t i;
    for (i = 0; i < ApuPhy_Count; ++i) {
        if (IsTarget3Phy(hwMgr, i)) {
            ZylCalvik_SMU_PowerUpDownPCIe(hwMgr, kTarget3, up,
                                          ApuPhy_Argument(i, ApuPhy_AllLanes, 0));
        }
    }
}

static void PowerUsedPhys(ZYM_HwMgr* hwMgr, uint32_t up, uint32_t code)
{
    uint32_t i;
    for (i = 0; i < ApuPhy_Count; ++i) {
        if (Data(hwMgr)->displayPhy[i].used) {
            ZylCalvik_SMU_PowerUpDownPCIe(hwMgr, kTarget1, up,
                                          ApuPhy_Argument(i, ApuPhy_AllLanes, code));
        }
    }
}

/* Goes through three passes: the used PHYs on target 1 with all lanes, then the lanes no path
   uses, then target 3. It depends on the records from ZylCalvik_GetDisplayPhyAccessInfo. Results
   of the single requests are not checked, so this returns OK in any case. */
WM_Result ZylCalvik_PowerDownDisplayPhys(ZYM_HwMgr* hwMgr)
{
    uint32_t i;
    PowerUsedPhys(hwMgr, 0, kPhyDownCode);
    for (i = 0; i < ApuPhy_Count; ++i) {
        const ZylCalvikDisplayPhy* phy = &Data(hwMgr)->displayPhy[i];
        /* Skipped when the paths use all lanes, as there would be nothing left to name in the
           argument. */
        if (phy->used && phy->laneMask != ApuPhy_AllLanes) {
            ZylCalvik_SMU_PowerUpDownPCIe(hwMgr, kTarget1, 0,
                                          ApuPhy_UnusedLanesArgument(i, phy->laneMask));
        }
    }
    PowerTarget3Phys(hwMgr, 0);
    return WM_Result_OK;
}

static WM_Result PowerUpPhys(ZYM_HwMgr* hwMgr)
{
    /* Target 3 comes up before target 1, the reverse of the power-down order. */
    PowerTarget3Phys(hwMgr, 1);
    PowerUsedPhys(hwMgr, 1, kPhyUpCode);
    return WM_Result_OK;
}

WM_Result ZylCalvik_PowerUpDisplayPhys(ZYM_HwMgr* hwMgr)
{
    UNDER_SMU_LOCK(hwMgr, PowerUpPhys(hwMgr));
}

/* The gating tables' tasks that take the private data's settings. */

ZYLJOSTRA_TASK(TF_ZylCalvik_InitializeGfxClockGating)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZylCalvik_InitializeGfxClockGating(hwMgr);
}

ZYLJOSTRA_TASK(TF_ZylCalvik_InitializeGfxPowerGating)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    (void)ZylCalvik_InitializeGfxPowerGating(hwMgr);
    /* Reports OK even if the dividers could not be computed; in that case graphics power gating
       keeps its earlier settings. */
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylCalvik_ProgramCgttLocal)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZylCalvik_ProgramCgttLocal(hwMgr);
}

ZYLJOSTRA_TASK(TF_ZylCalvik_QvxPowerUp)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Links QVX to QVN before powering it, so after the disable sequence a QVN power-down takes
       QVX down as well. */
    Data(hwMgr)->qvxGateWithQvn = 1;
    (void)ZylCalvik_PowerUpQVX(hwMgr);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylCalvik_QvnPowerUp)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    (void)ZylCalvik_PowerUpQVN(hwMgr);
    return WM_Result_OK;
}

/* Order matters: timing and thresholds are programmed before the bits that use them are turned on,
   and graphics power gating comes last. The NULL pair ends the list. */
static const ZYM_MasterTableEntry kEnableClockPowerGatings[] = {
    {ZYM_IfCap_0_22, TF_ZylCalvik_InitializeGfxClockGating},
    {ZYM_IfNotCap_1_7, TF_ZylCalvik_ProgramClockGatingRegisters},
    {ZYM_IfNotCap_1_10, TF_ZylCalvik_InitializeGfxPowerGating},
    {ZYM_IfNotCap_1_7, TF_ZylCalvik_EnableMGClockGating},
    {ZYM_IfNotCap_1_7, TF_ZylCalvik_ProgramCgttLocal},
    {ZYM_IfCap_0_22, TF_ZylCalvik_EnableGfxClockGating},
    {ZYM_IfCap_2_22, TF_ZylCalvik_EnableQvxClockGating},
    {ZYM_IfNotCap_1_10, TF_ZylCalvik_EnableGfxPowerGating},
    {NULL, NULL}};
/* Starts with QVN and QVX, so both have power before the gating is taken apart. If qvxGateWithQvn
   was already set, the QVN step may have raised QVX, and the QVX step then finds it powered and
   returns. Graphics power gating goes off ahead of the clock gating, which mirrors its last place
   in the enable list. */
static const ZYM_MasterTableEntry kDisableClockPowerGatings[] = {
    {ZYM_IfCap_2_26, TF_ZylCalvik_QvnPowerUp},
    {ZYM_IfCap_2_25, TF_ZylCalvik_QvxPowerUp},
    {ZYM_IfNotCap_1_10, TF_ZylCalvik_DisableGfxPowerGating},
    {ZYM_IfCap_2_22, TF_ZylCalvik_DisableQvxClockGating},
    {ZYM_IfCap_0_22, TF_ZylCalvik_DisableGfxClockGating},
    {ZYM_IfNotCap_1_7, TF_ZylCalvik_ResetCgttLocal},
    {ZYM_IfNotCap_1_7, TF_ZylCalvik_DisableMGClockGating},
    {NULL, NULL}};

const ZYM_MasterTable ZylCalvik_EnableClockPowerGatingsMaster = {0, 0, kEnableClockPowerGatings};
const ZYM_MasterTable ZylCalvik_DisableClockPowerGatingsMaster = {0, 0, kDisableClockPowerGatings};

/* The enableNbPowerGating slot leads to ZylCalvik_SetGfxPowerGating, so calls through it switch
   the graphics power gating bit in 0x19E. */
static const ZYM_HwMgrFunctions kGatingFunctions = {
    .powerGateQVX = ZylCalvik_PowerGateQVX,
    .powerGateQVN = ZylCalvik_PowerGateQVN,
    .updateClockGating = ZylCalvik_UpdateClockGating,
    .enableNbPowerGating = ZylCalvik_SetGfxPowerGating,
    .powerUpDownPCIe = ZylCalvik_SMU_PowerUpDownPCIe,
    .setDisplayPhyFlag = ZylCalvik_SetDisplayPhyFlag,
    .getDisplayPhyAccessInfo = ZylCalvik_GetDisplayPhyAccessInfo,
    .powerDownDisplayPhys = ZylCalvik_PowerDownDisplayPhys,
    .powerUpDisplayPhys = ZylCalvik_PowerUpDisplayPhys,
};

void ZylCalvik_FillGatingSlots(ZYM_HwMgr* hwMgr)
{
    ZYM_InstallFunctions(hwMgr, &kGatingFunctions);
}
