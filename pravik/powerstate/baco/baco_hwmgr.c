/*
 * Takes the chip into BACO and back out, tells whether it is there and whether it can go there,
 * and fills in the matching power state. Entry quiesces a group of registers, moves the clocks off
 * the PLLs, shuts the PLLs down and only then steps through the control register; exit steps
 * through that register alone. Steps are read-modify-write, many with a read-back, and a mismatch
 * is reported without stopping the sequence. The flags in the DPM record steer entry and exit and
 * also carry the link settings that the power state needs.
 */
#include "pravik/powerstate/baco/baco_hwmgr.h"

#include <stddef.h>

#include "pravik/powerstate/common/baco_commands.h"
#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_powerstate.h"

static const char kModule[] = "baco_hwmgr";

enum {
    kBacoControl = 0x14E5,
    kBacoEnable = 1u << 0,
    kBusClockOff = 1u << 1,
    kIsolationDisable = 1u << 2,
    kPowerOff = 1u << 3,
    kReset = 1u << 4,
    kInBaco = 1u << 6,
    kSclkSwitch = 1u << 7,
    /* Together with the delay below this bounds one wait at 5000 x 100 us, about half a second,
       plus the time of the reads. */
    kStatusPolls = 5000,
    kStatusPollDelay = 100,
    kAmbrelCapability = 194
};

/* One step of a sequence: its register, and what it reads once the step took. */
typedef struct Check {
    uint32_t mask;
    uint32_t value;
    /* Text for the report only. The test uses mask and value, so the wording has to be kept in
       step with them by hand. */
    const char* condition;
    const char* message;
} Check;

/* Reads once and does not retry, so it suits bits that show their new value at once; bits that may
   lag go through PollBits. */
static void CheckRegister(KIVO_Context* host, uint32_t flags, uint32_t index, const Check* check)
{
    if ((BACO_ReadRegister(flags, host, index) & check->mask) != check->value) {
        WM_REPORT(check->condition, check->message);
    }
}

static void ChangeAndCheck(KIVO_Context* host, uint32_t flags, uint32_t index, uint32_t clear,
                           uint32_t set, const Check* check)
{
    /* Clearing comes before setting, so a bit named in both masks ends up set. With clear 0x1FE
       and set 1, a register holding 0x1234 goes to 0x1200 and is written as 0x1201. */
    BACO_WriteRegister(flags, host, index, (BACO_ReadRegister(flags, host, index) & ~clear) | set);
    if (check != NULL) {
        CheckRegister(host, flags, index, check);
    }
}

/* Passing 0 as flags leaves out the I/O-access bit, so these changes do not use I/O space even
   when the control register is reached that way. */
static void Change(KIVO_Context* host, uint32_t index, uint32_t clear, uint32_t set)
{
    ChangeAndCheck(host, 0, index, clear, set, NULL);
}

/* Up to 5000 reads 100 us apart until the bits read the value. */
static int PollBits(KIVO_Context* host, uint32_t flags, uint32_t index, uint32_t mask,
                    uint32_t value)
{
    uint32_t i;
    /* The first read comes before any delay, so bits that are already right cost no waiting. */
    for (i = 0; i < kStatusPolls; ++i) {
        if ((BACO_ReadRegister(flags, host, index) & mask) == value) {
            return 1;
        }
        KIVO_Delay(host, kStatusPollDelay);
    }
    return 0;
}

static uint32_t FlagsOf(ZYM_HwMgr* hwMgr)
{
    return ZYM_DpmRecordOf(hwMgr)->bacoFlags;
}

static void RestoreCommandWord(KIVO_Context* host, uint32_t flags, uint32_t saved,
                               const char* failure)
{
    /* A saved word of 0xFFFFFFFF means there is nothing to put back. Offset 4 of PCI configuration
       space is the command and status dword. A failed write only warns and does not change the
       caller's result. */
    if ((flags & BACO_Flag_UseIOAccess) != 0 && saved != 0xFFFFFFFFu &&
        KIVO_WritePCIeConfigDwords(host, 0, 4, &saved, 1) != WM_Result_OK) {
        WM_WARN("FALSE", failure);
    }
}

/* Entering. */

static void QuiesceAndSetLink(KIVO_Context* host)
{
    static const Check kFbEnable = {0x3, 0, "(Data & 0x3) == 0", "Failed to set BIF_FB_EN."};
    /* The clear and set masks do not overlap, and bits outside both keep the value read. */
    Change(host, 0x1D2, 0x3FCEF9Fu, 0x4031020u);
    Change(host, 0x1D3, 0x3F87u, 0x48u);
    KIVO_WriteRegister(host, 0x5E8, 0);
    KIVO_WriteRegister(host, 0x5F4, 0x10000);
    KIVO_WriteRegister(host, 0x5F3, 0);
    KIVO_WriteRegister(host, 0x5E6, 0xFF77FFFFu);
    KIVO_WriteRegister(host, 0x190A, 0);
    KIVO_WriteRegister(host, 0x1908, 0xFFFFFFFFu);
    KIVO_WriteRegister(host, 0x1906, 0);
    /* With a clear mask of 0 bits are only added: here the low two bits of each of the seven
       lowest nibbles. */
    Change(host, 0x1904, 0, 0x3333333u);
    KIVO_WriteRegister(host, 0x1926, 0);
    Change(host, 0x1924, 0, 0x1111u);
    KIVO_WriteRegister(host, 0x192A, 0);
    Change(host, 0x1928, 0, 0x1111u);
    KIVO_WriteRegister(host, 0x1524, 0);
    CheckRegister(host, 0, 0x1524, &kFbEnable);
}

/* Has to run before TurnOffPLLs, since the clocks must have left the PLLs by the time those go to
   sleep. */
static void UseBCLKasSCLKandMCLK(KIVO_Context* host)
{
    static const Check kMux = {0xFF, 1, "(Data & 0xff) == 1", "Failed to set SCLK_MUX_SEL."};
    static const Check kUpdateOn = {0x4000000, 0x4000000, "(Data & 0x4000000) == 0x4000000",
                                    "Failed to set SCLK_MUX_UPDATE=1."};
    static const Check kUpdateOff = {0x4000000, 0, "(Data & 0x4000000) == 0",
                                     "Failed to set SCLK_MUX_UPDATE=0."};
    ChangeAndCheck(host, 0, 0x181, 0x1FEu, 1, &kMux);
    /* The new selection is handed over by raising the update bit, waiting for bit 1 of 0x183, and
       dropping the update bit again. A timeout is reported and the update bit is dropped all the
       same. */
    ChangeAndCheck(host, 0, 0x181, 0, 0x4000000u, &kUpdateOn);
    if (KIVO_WaitOnRegister(host, 0x183, 0x2, 0x2) != WM_Result_OK) {
        WM_REPORT("(Data & 0x2) == 0x2", "Timed out waiting for the SCLK switch.");
    }
    ChangeAndCheck(host, 0, 0x181, 0x4000000u, 0, &kUpdateOff);
    /* Bits 8 to 15 end up as 0x02: the clear mask covers all of them but bit 9, which the set mask
       turns on. */
    Change(host, 0x185, 0xFD00u, 0x200u);
    Change(host, 0x187, 1u << 11, 0);
    Change(host, 0x18A, 0, 1u << 19);
    Change(host, 0x18C, 0, 1u << 19);
}

static void TurnOffPLLs(KIVO_Context* host)
{
    static const Check kSpllSleep = {0x2, 0x2, "(Data & 0x2) == 0x2", "Failed to set SPLL_SLEEP."};
    static const Check kMpllEnable = {0x3F003F, 0x3F003F, "(Data & 0x3F003F) == 0x3F003F",
                                      "Failed to set MPLL_ENABLE."};
    static const Check kSwDir = {0x100, 0x100, "(Data & 0x100) == 0x100",
                                 "Failed to set MPLL_SW_DIR_CONTROL."};
    static const Check kAdPdnb = {0x80000000u, 0, "(Data & 0x80000000) == 0",
                                  "Failed to set MPLL_AD PDNB."};
    static const Check kDqPdnb = {0x80000000u, 0, "(Data & 0x80000000) == 0",
                                  "Failed to set MPLL_DQ PDNB."};
    static const Check kAdBias = {0x1000000, 0, "(Data & 0x1000000) == 0",
                                  "Failed to set MPLL_AD BIAS_GEN_PDNB."};
    static const Check kDqBias = {0x1000000, 0, "(Data & 0x1000000) == 0",
                                  "Failed to set MPLL_DQ BIAS_GEN_PDNB."};
    static const Check kDlls = {0xFF00, 0, "(Data & 0xff00) == 0", "Failed to turn off DLLs."};
    static const Check kUpll = {0x2, 0x2, "(Data & 0x2) == 0x2", "Failed to turn off UPLL."};
    Change(host, 0x180, 0, 1);
    ChangeAndCheck(host, 0, 0x180, 0, 2, &kSpllSleep);
    ChangeAndCheck(host, 0, 0x188, 0, 0x3F003F, &kMpllEnable);
    ChangeAndCheck(host, 0, 0x187, 0, 0x100, &kSwDir);
    ChangeAndCheck(host, 0, 0x189, 0x80000000u, 0, &kAdPdnb);
    ChangeAndCheck(host, 0, 0x18B, 0x80000000u, 0, &kDqPdnb);
    /* Clears bit 24 and the low sixteen bits but verifies bit 24 alone. Bit 19, set during the
       clock switch, lies outside the mask and survives. */
    ChangeAndCheck(host, 0, 0x18A, 0x100FFFFu, 0, &kAdBias);
    ChangeAndCheck(host, 0, 0x18C, 0x100FFFFu, 0, &kDqBias);
    ChangeAndCheck(host, 0, 0x192, 0xFF00u, 0, &kDlls);
    Change(host, 0x1C6, 0, 1);
    ChangeAndCheck(host, 0, 0x1C6, 0, 2, &kUpll);
}

/* Order matters: isolation goes on, by clearing its disable bit, before power goes off. Starting
   from 0x04 the register is written as 0x05, 0x85, 0x87, 0x83 and 0x8B; no step sets bit 6 itself,
   so the last poll waits for it to appear, giving 0xCB. */
static void EnterByControlRegister(KIVO_Context* host, uint32_t flags)
{
    static const Check kEnable = {1, 1, "(Data & 1) == 1", "Failed to set BACO_EN."};
    static const Check kSwitch = {0x80, 0x80, "(Data & 0x80) == 0x80",
                                  "Failed to set BACO_BIF_SCLK_SWITCH."};
    static const Check kClockOff = {0x2, 0x2, "(Data & 0x2) == 0x2", "Failed to set BACO_BCLK_OFF."};
    ChangeAndCheck(host, flags, kBacoControl, 0, kBacoEnable, &kEnable);
    ChangeAndCheck(host, flags, kBacoControl, 0, kSclkSwitch, &kSwitch);
    ChangeAndCheck(host, flags, kBacoControl, 0, kBusClockOff, &kClockOff);
    /* No immediate check here, because the poll that follows gives the bit time to change and does
       the reporting. */
    ChangeAndCheck(host, flags, kBacoControl, kIsolationDisable, 0, NULL);
    if (!PollBits(host, flags, kBacoControl, kIsolationDisable, 0)) {
        WM_REPORT("(Data & 0x4) == 0", "Failed to set BACO_ISO_DIS.");
    }
    ChangeAndCheck(host, flags, kBacoControl, 0, kPowerOff, NULL);
    if (!PollBits(host, flags, kBacoControl, kPowerOff, kPowerOff)) {
        WM_REPORT("(Data & 0x8) == 0x8", "Failed to set BACO_POWER_OFF.");
    }
    if (!PollBits(host, flags, kBacoControl, kInBaco, kInBaco)) {
        WM_REPORT("(Data & 0x40) == 0x40", "Failed to set BACO_ENTRY.");
    }
}

WM_Result ZylTamsel_EnterBACOState(ZYM_HwMgr* hwMgr)
{
    KIVO_Context* host = hwMgr->pKIVO;
    const uint32_t flags = FlagsOf(hwMgr);
    uint32_t saved = 0xFFFFFFFFu;
    /* A dry run: this returns before any register or configuration access and still counts as
       success. */
    if ((flags & BACO_Flag_SkipHardware) != 0) {
        WM_WARN("FALSE", "Fake Hardware BACO Entry.");
        return WM_Result_OK;
    }
    if ((flags & BACO_Flag_UseIOAccess) != 0) {
        saved = BACO_EnableIOSpaceEn(host);
    }
    /* Running the sequence again on a chip that is already off is avoided; the caller gets a
       warning in the log and OK. */
    if ((KIVO_ReadRegister(host, kBacoControl) & kInBaco) != 0) {
        WM_WARN("FALSE", "Attempt to re-enter BACO.");
        return WM_Result_OK;
    }
    QuiesceAndSetLink(host);
    UseBCLKasSCLKandMCLK(host);
    TurnOffPLLs(host);
    EnterByControlRegister(host, flags);
    RestoreCommandWord(host, flags, saved, "Failed to Restore IOSpaceEn on BACO entry.");
    /* In the microseconds used by PollBits this is a 20 ms pause before the caller may go on. */
    KIVO_Delay(host, 20000);
    return WM_Result_OK;
}

/* Leaving. */

WM_Result ZylTamsel_ExitBACOState(ZYM_HwMgr* hwMgr)
{
    static const Check kResetOn = {0x10, 0x10, "(Data & 0x10) == 0x10", "Failed to set BACO_RESET."};
    static const Check kClockOn = {0x2, 0, "(Data & 0x2) == 0", "Failed to set BACO_BCLK_OFF."};
    static const Check kPowerOn = {0x8, 0, "(Data & 0x8) == 0", "Failed to set BACO_POWER_OFF."};
    static const Check kIsolation = {0x4, 0x4, "(Data & 0x4) == 0x4", "Failed to set BACO_ISO_DIS."};
    static const Check kSwitch = {0x80, 0, "(Data & 0x80) == 0",
                                  "Failed to set BACO_BIF_SCLK_SWITCH."};
    static const Check kResetOff = {0x10, 0, "(Data & 0x10) == 0", "Failed to set BACO_RESET_EN."};
    KIVO_Context* host = hwMgr->pKIVO;
    const uint32_t flags = FlagsOf(hwMgr);
    uint32_t saved = 0xFFFFFFFFu;
    if ((flags & BACO_Flag_SkipHardware) != 0) {
        WM_WARN("FALSE", "Fake Hardware BACO Exit.");
        return WM_Result_OK;
    }
    if ((flags & BACO_Flag_UseIOAccess) != 0) {
        saved = BACO_EnableIOSpaceEn(host);
    }
    if ((KIVO_ReadRegister(host, kBacoControl) & kInBaco) == 0) {
        WM_WARN("FALSE", "Attempt to re-exit BACO.");
        return WM_Result_OK;
    }
    /* Reset is held while clock and power return. From 0xCB the writes are 0xDB, 0xD9, 0xD1, 0xD5,
       0x55, 0x45 and 0x44 as long as bit 6 stays set. The clock and PLL registers changed on entry
       are not written back here. */
    ChangeAndCheck(host, flags, kBacoControl, 0, kReset, &kResetOn);
    ChangeAndCheck(host, flags, kBacoControl, kBusClockOff, 0, &kClockOn);
    ChangeAndCheck(host, flags, kBacoControl, kPowerOff, 0, &kPowerOn);
    /* Power gets 20 ms before isolation is lifted in the next step. */
    KIVO_Delay(host, 20000);
    ChangeAndCheck(host, flags, kBacoControl, 0, kIsolationDisable, &kIsolation);
    ChangeAndCheck(host, flags, kBacoControl, kSclkSwitch, 0, &kSwitch);
    ChangeAndCheck(host, flags, kBacoControl, kReset, 0, &kResetOff);
    KIVO_Delay(host, 5000);
    ChangeAndCheck(host, flags, kBacoControl, kBacoEnable, 0, NULL);
    /* The enable bit is already cleared; this waits for bit 6 to follow. A timeout is reported,
       but the function still returns OK. */
    if (!PollBits(host, flags, kBacoControl, kInBaco, 0)) {
        WM_REPORT("(Data & 0x40) == 0", "Failed to set BACO_EXIT.");
    }
    RestoreCommandWord(host, flags, saved, "Failed to Restore IOSpaceEn on BACO exit.");
    return WM_Result_OK;
}

/* Queries and the BACO state. */

uint32_t ZylTamsel_IsInBACOState(ZYM_HwMgr* hwMgr)
{
    return (KIVO_ReadRegister(hwMgr->pKIVO, kBacoControl) & kInBaco) != 0;
}

/* The capability is tested first, so the two registers are read only on chips that have it. Bit 31
   of 0x14FF and bit 0 of 0x1515 must then both be set; any miss logs a warning and gives 0. */
uint32_t ZylTamsel_IsHwBACOPresent(ZYM_HwMgr* hwMgr)
{
    KIVO_Context* host = hwMgr->pKIVO;
    if (KIVO_IsAsicCapEnabled(host, kAmbrelCapability) &&
        (KIVO_ReadRegister(host, 0x14FF) & 0x80000000u) != 0 &&
        (KIVO_ReadRegister(host, 0x1515) & 1u) != 0) {
        return 1;
    }
    WM_WARN("FALSE", "Chip is not BACO Capable part.");
    return 0;
}

WM_Result ZylTamsel_PatchBACOState(ZYM_HwMgr* hwMgr, ZYM_PowerState* state)
{
    ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    ZylJostraPowerState* jostra = (ZylJostraPowerState*)(void*)ZYM_BackEndPartOf(state);
    jostra->magic = ZylJostra_Magic;
    /* The flags word also holds link settings: bits 16 to 23 are the lane count and bits 24 to 31
       the generation. For 0x02100004 that means 16 lanes and pcieGen2 of 1. */
    state->pcieLanes = (data->bacoFlags >> 16) & 0xFFu;
    /* Changes the level kept in the record itself, and must come before the copies below so that
       all three carry it. */
    data->bacoLevel.pcieGen2 = ((data->bacoFlags >> 24) & 0xFFu) == 2;
    /* On this failure the magic and the lane count are already in the state, while its three
       levels are left untouched. */
    if (data->bacoDistance == ZYM_NoBacoMatch) {
        return WM_Result_Failed;
    }
    jostra->low = data->bacoLevel;
    jostra->medium = data->bacoLevel;
    jostra->high = data->bacoLevel;
    return WM_Result_OK;
}

/* Only records the request; no register is touched, and entry and exit do not test this bit. The
   other flags survive: 0x02100001 becomes 0x02100005 for a nonzero argument and goes back for 0. */
WM_Result ZylTamsel_SetBACOFlag(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    data->bacoFlags = flag != 0 ? data->bacoFlags | BACO_Flag_Requested
                                : data->bacoFlags & ~(uint32_t)BACO_Flag_Requested;
    return WM_Result_OK;
}
