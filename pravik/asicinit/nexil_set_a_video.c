/* Function set A's video-decoder (QVX) and video-encoder (QVN) entries and their PLLs. */
#include <stddef.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_generation.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_a.h"
#include "pravik/asicinit/nexil_shared_gating.h"

/* Starts, stops and re-clocks the video decoder and encoder, and drives the PLL behind each. One
   set of PLL routines serves both: a NexilPll constant supplies register numbers and bits, its smc
   flag picks direct or indexed access, and its encoder flag picks the clock pair in the context.
   Clocks go from requested through the divider search into the registers, and only then into
   current. Unless a feature bit forbids it, the startup steps leave a PLL bypassed and asleep, the
   start entries wake it and the stop entries put it back to sleep. */
#define NEXIL_SMC_PAGE 0xC0030000u

enum {
    kTimeout = 3000,
    kStatusIndex = 0x23C,
    kStatusData = 0x23D,
    kStatusAcknowledge = 0x600,
    kStatusSpread = 0x605,
    kCapQvx = 214,
    kCapQvn = 286,
    kCapBypassOnStart = 296
};

const NexilPll NexilSetAUpll = {0,     0x18D, 0x18E, 0x18F, 0x191, 0x192,   0x193, 0x194,
                                0x195, 0x600, 0x3,   0x3,   3,     kCapQvx, 0x10,  0};
/* The register numbers already contain NEXIL_SMC_PAGE, so 0xC0030602 here and 0x602 through
   Nexil_ReadSmcPage reach the same register. */
static const NexilPll kSetAQvnPll = {1,           0xC0030600u, 0xC0030601u, 0xC0030602u,
                                     0xC0030603u, 0xC0030604u, 0,           0xC0030606u,
                                     0xC0030607u, 0x600,       0x3,         0x3,
                                     4,           kCapQvn,     0x100,       1};

static uint32_t ReadPll(Nexil_Context* context, const NexilPll* pll, uint32_t reg)
{
    return pll->smc ? Nexil_ReadIndexedRegister80(context, reg) : Nexil_ReadRegister(context, reg);
}

static void WritePll(Nexil_Context* context, const NexilPll* pll, uint32_t reg, uint32_t value)
{
    if (pll->smc) {
        Nexil_WriteIndexedRegister80(context, reg, value);
    } else {
        Nexil_WriteRegister(context, reg, value);
    }
}

/* Clears first and sets afterwards, so a bit in both masks ends up set. This is a separate read
   and write, and nothing here guards the register between the two. */
static void ModifyPll(Nexil_Context* context, const NexilPll* pll, uint32_t reg, uint32_t clear,
                      uint32_t set)
{
    WritePll(context, pll, reg, (ReadPll(context, pll, reg) & ~clear) | set);
}

/* Waits, never skipped, for the bits: the control register's acknowledge or the spread
 * status; the encoder PLL through the status window. */
static uint32_t WaitPll(Nexil_Context* context, const NexilPll* pll, uint32_t windowIndex,
                        uint32_t reg, uint32_t mask)
{
    if (pll->smc) {
        /* For the encoder PLL the caller's register is replaced: windowIndex selects what shows up
           in kStatusData, and the wait polls that. The index must therefore be written before the
           wait and stay unchanged during it. */
        Nexil_WriteRegister(context, kStatusIndex, windowIndex);
        reg = kStatusData;
    }
    return Nexil_WaitForRegister(context, reg, mask, mask,
                                 NEXIL_WAIT_EQUAL | NEXIL_WAIT_NEVER_SKIPPED, kTimeout, 0);
}

static NexilClockPair* Clocks(Nexil_Context* context, const NexilPll* pll)
{
    return pll->encoder ? &context->gfx.encoderClocks : &context->gfx.decoderClocks;
}

/* Control bit 0x4 asks for bypass and bit 0x8 starts the change; both top bits of the control
   register or status window must answer before 0x8 is dropped. A timeout returns 1 with 0x8 still
   set. */
static uint32_t ToBypass(Nexil_Context* context, const NexilPll* pll)
{
    /* Bits 20 to 29 of this register act as one field: the clear mask is 0x3DE00000 and the two
       remaining bits are set, which makes the field 0x021. OutOfBypass later puts 0x042 or 0x108
       there. */
    ModifyPll(context, pll, pll->post, ~0xC21FFFFFu, 0x2100000);
    ModifyPll(context, pll, pll->control, 0, 0x4);
    ModifyPll(context, pll, pll->control, 0, 0x8);
    if (WaitPll(context, pll, kStatusAcknowledge, pll->control, 0xC0000000u) != NEXIL_OK) {
        return 1;
    }
    ModifyPll(context, pll, pll->control, 0x8, 0);
    return 0;
}

static uint32_t OutOfBypass(Nexil_Context* context, const NexilPll* pll)
{
    /* Only the directly accessed PLL can take this route. Bit 0x4 is then cleared and set in the
       same write, so it ends up set, and the post register gets 0x108 in bits 20 to 29 in place of
       0x042. */
    const int bypassOnStart = !pll->smc && Nexil_HasCap(context, kCapBypassOnStart);
    ModifyPll(context, pll, pll->control, 0x4, bypassOnStart ? 0x4u : 0);
    ModifyPll(context, pll, pll->control, 0, 0x8);
    if (WaitPll(context, pll, kStatusAcknowledge, pll->control, 0xC0000000u) != NEXIL_OK) {
        return 1;
    }
    ModifyPll(context, pll, pll->control, 0x8, 0);
    if (pll->smc) {
        /* Clearing 0x3BD00000 and setting 0x4200000 gives 0x042 in bits 20 to 29, the same field
           value as the usual case of the direct PLL. It is written only after the acknowledge,
           whereas ToBypass writes its value before the request. */
        ModifyPll(context, pll, pll->post, ~0xC42FFFFFu, 0x4200000);
    } else {
        ModifyPll(context, pll, pll->post, ~0xC00FFFFFu, bypassOnStart ? 0x10800000u : 0x4200000u);
    }
    return 0;
}

/* Writes a finished divider record while control bit 0x1 is set, and drops that bit only after all
   dividers are in place and a delay has passed. Spread spectrum is switched off here, so it has to
   be set up again afterwards. */
static void ProgramDividers(Nexil_Context* context, const NexilPll* pll,
                            const NexilDividers* record)
{
    /* Read before anything is changed, so that the range bits are written only when the record
       needs the other range. Cleared bits stand for the high range, set bits for the low one. */
    const uint32_t range = ReadPll(context, pll, pll->control) & pll->rangeBits;
    ModifyPll(context, pll, pll->control, 0, 0x1);
    ModifyPll(context, pll, pll->spreadControl, pll->spreadBits, 0);
    if (record->highRange && range != 0) {
        ModifyPll(context, pll, pll->control, pll->rangeBits, 0);
    } else if (!record->highRange && range == 0) {
        ModifyPll(context, pll, pll->control, 0, pll->rangeBits);
    }
    ModifyPll(context, pll, pll->feedback, 0x3FFFFFFu, record->feedback & 0x3FFFFFFu);
    ModifyPll(context, pll, pll->control, 0x3F0000u, 0);
    ModifyPll(context, pll, pll->highVco, 0x20000u, record->vco >= 187500 ? 0x20000u : 0);
    /* The first divider goes into bits 0 to 6 and the second into bits 8 to 14: first 4 and second
       6 give 0x604. The clear mask is 0x7F7F, so the field that the bypass routines own in the
       upper half stays as it is. */
    ModifyPll(context, pll, pll->post, ~0xFFFF8080u,
              ((record->second & 0x7Fu) << 8) | (record->first & 0x7Fu));
    Nexil_Delay(context, 15);
    ModifyPll(context, pll, pll->control, 0x1, 0);
    Nexil_Delay(context, Nexil_GetReferenceDividerLimit(context));
}

/* Spread spectrum over the feedback divider: 0 (also without a usable table entry), or 1. */
static uint32_t SpreadSpectrum(Nexil_Context* context, const NexilPll* pll, uint32_t feedback)
{
    uint32_t step = 0;
    uint32_t amount = 0;
    /* No usable entry counts as success, and the PLL runs on without spread. */
    if (Nexil_GetSpreadSpectrum(context, pll->spreadEntry, &step, &amount, feedback) != 0) {
        return 0;
    }
    /* The enable bits are off while step and amount change and come back only when both are
       written. */
    ModifyPll(context, pll, pll->spreadControl, pll->spreadBits, 0);
    /* The 12-bit step sits in bits 4 to 15, so 0x123 is written as 0x1230. */
    ModifyPll(context, pll, pll->spreadControl, 0xFFF0u, (step & 0xFFFu) << 4);
    ModifyPll(context, pll, pll->spreadAmount, 0x3FFFFFFu, amount & 0x3FFFFFFu);
    ModifyPll(context, pll, pll->spreadControl, 0, pll->spreadBits);
    ModifyPll(context, pll, pll->feedback, 0, 0x10000000u);
    /* Bit 0x40 is a request that is held until the spread status shows 0x4. It stays set when the
       wait times out and 1 is returned. */
    ModifyPll(context, pll, pll->control, 0, 0x40);
    if (WaitPll(context, pll, kStatusSpread, pll->spreadStatus, 0x4) != NEXIL_OK) {
        return 1;
    }
    ModifyPll(context, pll, pll->control, 0x40, 0);
    return 0;
}

/* Searches dividers for the requested pair and programs them. current is updated only after the
   dividers are written, so after a failed search it still holds the old pair, while control bit
   0x1 stays set and spread stays off. */
static uint32_t ProgramRequested(Nexil_Context* context, const NexilPll* pll, int highRange)
{
    NexilClockPair* clocks = Clocks(context, pll);
    NexilDividers record = {NEXIL_UNKNOWN, 0, 0, 0, 0};
    ModifyPll(context, pll, pll->control, 0, 0x1);
    ModifyPll(context, pll, pll->spreadControl, pll->spreadBits, 0);
    if (Nexil_FindUpllDividers(context, &record, clocks->requested[0], clocks->requested[1],
                               highRange) == NEXIL_UNKNOWN) {
        return 1;
    }
    ProgramDividers(context, pll, &record);
    clocks->current[0] = clocks->requested[0];
    clocks->current[1] = clocks->requested[1];
    return 0;
}

/* Brings a PLL from its initial state to the default clocks. It returns 0 on every path, so a
   startup step does not stop the sequence; a bypass or divider failure shows in the current
   clocks, which remain 0. */
uint32_t Nexil_StartUpPll(Nexil_Context* context, const NexilPll* pll, int highRange)
{
    NexilClockPair* clocks = Clocks(context, pll);
    if (!Nexil_HasCap(context, pll->capability)) {
        return 0;
    }
    if (pll->startupRegister != 0) {
        ModifyPll(context, pll, pll->startupRegister, 0x200, 0);
    }
    ModifyPll(context, pll, pll->control, 0x3F0000u, 0);
    ModifyPll(context, pll, pll->control, 0, pll->rangeBits);
    /* The clear mask leaves out just the two bits being set, so the 26-bit feedback field becomes
       exactly 0x50000 and the bits above it are kept. */
    ModifyPll(context, pll, pll->feedback, 0x3FAFFFFu, 0x50000);
    /* Bit 0x2 is pulsed, then bit 0x1 is released, and the delay lets the PLL settle before the
       first bypass request. */
    ModifyPll(context, pll, pll->control, 0, 0x2);
    ModifyPll(context, pll, pll->control, 0x2, 0);
    ModifyPll(context, pll, pll->control, 0x1, 0);
    Nexil_Delay(context, 1000);
    /* Zero marks that nothing has been programmed yet; ProgramRequested fills in the pair on
       success. */
    clocks->current[0] = 0;
    clocks->current[1] = 0;
    if (pll->encoder) {
        Nexil_GetDefaultEncoderClocks(context, &clocks->requested[0], &clocks->requested[1]);
    } else {
        Nexil_GetDefaultVideoClocks(context, &clocks->requested[0], &clocks->requested[1]);
    }
    if (ToBypass(context, pll) != 0 || ProgramRequested(context, pll, highRange) != 0) {
        return 0;
    }
    Nexil_Delay(context, 10);
    /* In the usual case the PLL sleeps until a start entry calls LeaveBypass. With the disable bit
       set it leaves bypass right here, and the start and stop entries then keep their hands off
       it, because they test the same bit. */
    if ((context->featureDisable & pll->bypassDisable) == 0) {
        ModifyPll(context, pll, pll->control, 0, pll->sleepBits);
    } else {
        (void)OutOfBypass(context, pll);
    }
    return 0;
}

uint32_t Nexil_UpllStartupStep(Nexil_Context* context)
{
    return Nexil_StartUpPll(context, &NexilSetAUpll, 1);
}

uint32_t Nexil_QvnPllStartupStep(Nexil_Context* context)
{
    return Nexil_StartUpPll(context, &kSetAQvnPll, 1);
}

/* ---- clock gating of the engines ---- */

uint32_t Nexil_QvxClockGatingMode(const Nexil_Context* context)
{
    const uint32_t bits = context->platformOptions;
    /* The bits are tested from the highest mode down, so the strongest one wins: 0x8C00 gives mode
       3, 0xC00 gives mode 2 and 0x400 gives mode 1. */
    if ((bits & 0x8000u) != 0) {
        return 3;
    }
    if ((bits & 0x800u) != 0) {
        return 2;
    }
    return (bits & 0x400u) != 0 ? 1u : 0u;
}

void Nexil_UpdateQvxContextRegister(Nexil_Context* context, uint32_t reg, uint32_t mask,
                                    uint32_t value)
{
    Nexil_UpdateIndexedRegister3D28(context, reg, mask, value);
}

/* Sets the gating used while the decoder is not running; StartQvxClockGating changes it for
   operation and StopQvx returns to the same values. In modes 1 to 3 bits 31 and 1 of 0x3D2C keep
   their values, as they are outside both the clear and the set mask. */
void Nexil_SetQvxClockGatingMode(Nexil_Context* context)
{
    const uint32_t mode = Nexil_QvxClockGatingMode(context);
    if (!Nexil_HasCap(context, kCapQvx)) {
        return;
    }
    if (mode == 1) {
        (void)Nexil_ModifyRegister(context, 0x3D2A, 0, 0xFFFB7);
        (void)Nexil_ModifyRegister(context, 0x3D2C, ~0x80000107u, 0x105);
        Nexil_UpdateQvxContextRegister(context, 0xC1, 0x1F, 0x1F);
    } else if (mode >= 2) {
        (void)Nexil_ModifyRegister(context, 0x3D2C, ~0xFFF7F907u, 0x7FF7F905u);
        /* Modes 2 and 3 clear the five low bits that mode 1 sets. */
        Nexil_UpdateQvxContextRegister(context, 0xC1, 0x1F, 0);
    } else {
        (void)Nexil_ModifyRegister(context, 0x3D2C, 1, 0);
    }
}

uint32_t Nexil_SwitchQvnClockGating(Nexil_Context* context, uint32_t mask, uint32_t mode)
{
    if (!Nexil_HasCap(context, kCapQvn)) {
        return 0;
    }
    /* Both conditions must hold for the first branch. Mode 2, or a mask without 0x800, takes the
       second one, which writes the opposite values to 0x80BE and 0x8170. */
    if ((mask & 0x800u) != 0 && (mode == 0 || mode == 1 || mode == 3)) {
        (void)Nexil_ModifyRegister(context, 0x80BE, 0, 0x10000);
        (void)Nexil_ModifyRegister(context, 0x816F, ~0xFFE00FFFu, 0xFF800000u);
        (void)Nexil_ModifyRegister(context, 0x8170, 0x3FF, 0);
    } else {
        (void)Nexil_ModifyRegister(context, 0x80BE, 0x10000, 0);
        (void)Nexil_ModifyRegister(context, 0x816F, ~0x600FFFu, 0x1FF000);
        (void)Nexil_ModifyRegister(context, 0x8170, 0, 0x3FF);
    }
    return 0;
}

uint32_t Nexil_ReadSmcPage(Nexil_Context* context, uint32_t reg)
{
    /* The page is joined by OR, so reg must be the plain offset within the page: 0x606 becomes
       0xC0030606. */
    return Nexil_ReadIndexedRegister80(context, NEXIL_SMC_PAGE | reg);
}

void Nexil_WriteSmcPage(Nexil_Context* context, uint32_t reg, uint32_t value)
{
    Nexil_WriteIndexedRegister80(context, NEXIL_SMC_PAGE | reg, value);
}

/* ---- slots 35 to 37 and 40, 41 ---- */

static uint32_t ChangeClocks(Nexil_Context* context, const NexilPll* pll, uint32_t busy,
                             uint32_t busyMask, uint32_t engineIdle, uint32_t first,
                             uint32_t second)
{
    NexilClockPair* clocks = Clocks(context, pll);
    const uint32_t group = pll->encoder ? 8u : 4u;
    /* A pair equal to the last requested one needs no change, and neither the engine nor the PLL
       is touched. */
    if (first == clocks->requested[0] && second == clocks->requested[1]) {
        return 0;
    }
    /* The order is busy bit, graphics idle, engine idle, and only then the clocks. A timeout of
       either register wait returns 1 with requested unchanged, so the old clocks go on. */
    if (Nexil_WaitForRegister(context, busy, busyMask, 0, NEXIL_WAIT_EQUAL, kTimeout, group) !=
        NEXIL_OK) {
        return 1;
    }
    (void)context->functions.WaitForGfxIdle(context);
    if (Nexil_WaitForRegister(context, engineIdle, 1, 0, NEXIL_WAIT_EQUAL, kTimeout, group) !=
        NEXIL_OK) {
        return 1;
    }
    /* Must be stored before the next statement, because ProgramRequested takes the pair from the
       context and not from arguments. */
    clocks->requested[0] = first;
    clocks->requested[1] = second;
    /* The steps run from left to right and stop at the first failure, so the PLL never leaves
       bypass with dividers that were not programmed. */
    return ToBypass(context, pll) != 0 || ProgramRequested(context, pll, 1) != 0 ||
                   OutOfBypass(context, pll) != 0
               ? 1u
               : 0u;
}

static uint32_t SetQvxClocks(Nexil_Context* context, uint32_t vclk, uint32_t dclk)
{
    /* Bit 0x4 of 0x3DAF is set by StartQvx on entry and cleared near its end, so the first wait
       holds a clock change back while a start is under way. Bit 0 of 0x3D57 is the idle test that
       StopQvx uses too. */
    return ChangeClocks(context, &NexilSetAUpll, 0x3DAF, 0x4, 0x3D57, vclk, dclk);
}

static uint32_t SetQvnClocks(Nexil_Context* context, uint32_t evclk, uint32_t ecclk)
{
    return ChangeClocks(context, &kSetAQvnPll, 0x8001, 0x4, 0x8384, evclk, ecclk);
}

/* The window registers take only the low 28 bits of an address; bits 28 to 31 come once from base
   through 0x3D65, so all windows must lie in the same 256 MiB as base. Windows beyond
   NEXIL_VIDEO_WINDOWS are ignored. */
static uint32_t SetupQvxMemory(Nexil_Context* context, const NexilVideoRequest* request)
{
    const uint32_t count =
        request->count < NEXIL_VIDEO_WINDOWS ? request->count : NEXIL_VIDEO_WINDOWS;
    (void)Nexil_ModifyRegister(context, 0x3D65, 0xF, (uint32_t)request->base >> 28);
    Nexil_WriteRegister(context, 0x3D26, request->byte | 0x80090000u);
    for (uint32_t i = 0; i < count; ++i) {
        /* Addresses are written in units of 8 bytes, and the first window starts 0x40 further on:
           address 0x12340000 in window 0 becomes 0x2340040, written as 0x468008. */
        const uint32_t address = (request->windows[i].address & 0x0FFFFFFFu) + (i == 0 ? 0x40u : 0);
        Nexil_WriteRegister(context, 0x3D82 + 2 * i, address >> 3);
        Nexil_WriteRegister(context, 0x3D83 + 2 * i, request->windows[i].size);
    }
    /* The platform query has no host answer, so the set-up is not confirmed. */
    return 1;
}

/* ---- slots 33, 34, 38, 39 ---- */

static uint32_t Wait(Nexil_Context* context, uint32_t reg, uint32_t mask, uint32_t value,
                     uint32_t timeout, uint32_t group)
{
    return Nexil_WaitForRegister(context, reg, mask, value, NEXIL_WAIT_EQUAL, timeout, group);
}

/* Programs the PLL for its requested clocks and takes it out of bypass: 0, or 1. */
static uint32_t LeaveBypass(Nexil_Context* context, const NexilPll* pll)
{
    /* Wakes the PLL by dropping bit 0x2, one of the two bits the stop entries set. The other, 0x1,
       is dropped by ProgramDividers once the dividers are in. */
    ModifyPll(context, pll, pll->control, 0x2, 0);
    return ProgramRequested(context, pll, 1) != 0 || OutOfBypass(context, pll) != 0 ? 1u : 0u;
}

/* 0, or 1 without the ASIC record mode 2 needs. */
static uint32_t StartQvxClockGating(Nexil_Context* context)
{
    const uint32_t mode = Nexil_QvxClockGatingMode(context);
    /* Read once up front; modes 2 and 3 derive the new value from it and write it at the end,
       while the other ways out leave this copy unused. */
    uint32_t gating = Nexil_ReadRegister(context, 0x3D2C);
    if (mode == 1 || mode == 3) {
        (void)Nexil_ModifyRegister(context, 0x3D2A, 0xFFFF7, 0);
        if (mode == 1) {
            return 0;
        }
        /* Strips the bits that were added for the stopped state: 0x7FF7F905 becomes 0x105. */
        gating = (gating & 0x80000107u) | 0x105u;
    } else if (mode == 0) {
        (void)Nexil_ModifyRegister(context, 0x3D2C, 1, 0);
        return 0;
    } else {
        const NexilAsicRecord* record = Nexil_AsicRecord(context);
        if (record == NULL) {
            return 1;
        }
        /* Mode 2 changes gating on this one controller revision; on others it stays as it is and
           still counts as success. */
        if (record->controllerRevision != 0x30002) {
            return 0;
        }
        (void)Nexil_ModifyRegister(context, 0x3D2A, 0x2000, 0);
        /* Mode 2 drops a single bit, so 0x7FF7F905 becomes 0x7FF7E905. */
        gating &= ~0x1000u;
    }
    Nexil_WriteRegister(context, 0x3D2C, gating);
    Nexil_UpdateQvxContextRegister(context, 0xC1, 0x1F, 0x1F);
    return 0;
}

/* Starts the decoder in a fixed order: PLL, address configuration, gating, set-up table, run
   table, then the wait for the ready bit. A return of 1 leaves the steps already done in place. */
static uint32_t StartQvx(Nexil_Context* context, const NexilVideoRequest* request)
{
    /* Each entry holds a register, the bits to clear and the bits to set; a clear mask of
       0xFFFFFFFF replaces the whole register. The first entry takes the decoder out of reset:
       0x40000 in 0x398 is the bit that the soft reset pulses for block mask 0x202000. */
    static const NexilRegisterChange kStart[] = {
        {0x398, 0x40000, 0},         {0x3D49, 0x4, 0},
        {0x3D98, 0, 0x200},          {0x3D40, 0x2, 0},
        {0x3D6D, 0xFFFFFFFFu, 0},    {0x3D6F, 0xFFFFFFFFu, 0},
        {0x3D68, 0xFFFFFFFFu, 0},    {0x3D66, 0xFFFFFFFFu, 0x203108},
        {0x3D77, 0xFFFFFFFFu, 0x10}, {0x3D79, 0xFFFFFFFFu, 67903552},
        {0x3D7A, 0xFFFFFFFFu, 0},    {0x3D7B, 0xFFFFFFFFu, 67903552},
        {0x3D7C, 0xFFFFFFFFu, 0},    {0x3D7E, 0xFFFFFFFFu, 0},
        {0x3D7D, 0xFFFFFFFFu, 0x88}, {0x3DAB, 0, 0x2},
    };
    /* Kept apart from kStart because the stall override and a context register update have to come
       between the two tables. */
    static const NexilRegisterChange kRun[] = {
        {0x3DAC, 0xFFFFFFFFu, 0x10},
        {0x3DAB, 0, 0x1},
        {0x3D98, 0x40000, 0},
    };
    uint32_t saved = 0;
    (void)request; /* set A's decoder takes no windows */
    (void)Nexil_ModifyRegister(context, 0x3DAF, 0, 0x4);
    /* Skipped when the disable bit is set, since Nexil_StartUpPll has then already taken the PLL
       out of bypass. */
    if ((context->featureDisable & NexilSetAUpll.bypassDisable) == 0 &&
        LeaveBypass(context, &NexilSetAUpll) != 0) {
        return 1;
    }
    Nexil_WriteRegister(context, 0x3BD4, context->gfx.addressConfigCopy);
    Nexil_WriteRegister(context, 0x3BD5, context->gfx.addressConfigCopy);
    Nexil_WriteRegister(context, 0x3BD3, context->gfx.addressConfigCopy);
    if (StartQvxClockGating(context) != 0) {
        return 1;
    }
    Nexil_ModifyRegisters(context, kStart, sizeof kStart / sizeof kStart[0]);
    if ((context->platformOptions & 0x100u) != 0) { /* "EnableStallOverride" */
        (void)Nexil_ModifyRegister(context, 0x861, 0, 0x40);
    }
    Nexil_UpdateQvxContextRegister(context, 0x9B, 0x10, 0);
    Nexil_ModifyRegisters(context, kRun, sizeof kRun / sizeof kRun[0]);
    Nexil_UpdateQvxContextRegister(context, 0x9B, 0x10, 0);
    (void)Nexil_ModifyRegister(context, 0x3D3D, 0x100, 0);
    (void)Nexil_ModifyRegister(context, 0x3DA0, 0x4, 0);
    (void)Nexil_ModifyRegister(context, 0x3DA0, 0x8, 0);
    (void)Nexil_ModifyRegister(context, 0x3DA0, 0x2000, 0);
    /* Bit 0x2 is the engine's ready answer. Bit 0x4, set on entry, is cleared only after it, which
       also lets a waiting clock change go ahead. */
    if (Wait(context, 0x3DAF, 0x2, 0x2, kTimeout, 4) != NEXIL_OK) {
        return 1;
    }
    (void)Nexil_ModifyRegister(context, 0x3D40, 0, 0x2);
    (void)Nexil_ModifyRegister(context, 0x3DAF, 0x4, 0);
    /* Kept in the context so that StopQvx can put the two low bits back. Here they become binary
       10 whatever they were before; the rest of the register is kept. */
    saved = Nexil_ReadRegister(context, 0x9E0);
    context->gfx.saved9E0 = saved;
    Nexil_WriteRegister(context, 0x9E0, (saved & ~0x1u) | 0x2u);
    /* Spread comes last, because programming the dividers turned it off. It is used only on chips
       that are not integrated, with option 0x200, and its result becomes the result of the start. */
    if (!Nexil_HasCap(context, NEXIL_CAP_INTEGRATED) && (context->platformOptions & 0x200u) != 0) {
        return SpreadSpectrum(context, &NexilSetAUpll,
                              Nexil_ReadRegister(context, 0x18F) & 0x3FFFFFFu);
    }
    return 0;
}

/* Takes StartQvx back step by step, waiting for the engine to drain before its clocks go. An early
   timeout returns 1 before gating, PLL and 0x9E0 are touched. */
static uint32_t StopQvx(Nexil_Context* context)
{
    const uint32_t mode = Nexil_QvxClockGatingMode(context);
    (void)Nexil_ModifyRegister(context, 0x3D49, 0, 0x4);
    if (Wait(context, 0x3D67, 0xF, 0xF, kTimeout, 4) != NEXIL_OK ||
        Wait(context, 0x3D57, 0x1, 0, 0, 4) != NEXIL_OK ||
        Wait(context, 0x3DAF, 0x5, 0, kTimeout, 4) != NEXIL_OK) {
        return 1;
    }
    (void)Nexil_ModifyRegister(context, 0x3D3D, 0, 0x100);
    /* The second wait must follow the setting of 0x100 in 0x3D3D just above, the bit that StartQvx
       cleared. */
    if (Wait(context, 0x3D67, 0x240, 0x240, kTimeout, 4) != NEXIL_OK) {
        return 1;
    }
    (void)Nexil_ModifyRegister(context, 0x3D98, 0x210, 0);
    (void)Nexil_ModifyRegister(context, 0x3DA0, 0, 0x2000);
    (void)Nexil_ModifyRegister(context, 0x3DA0, 0, 0x4);
    (void)Nexil_ModifyRegister(context, 0x3DA0, 0, 0x8);
    Nexil_WriteRegister(context, 0x3DAF, 0);
    /* Returns to the gating of Nexil_SetQvxClockGatingMode: 0x105 | 0x7FF7F800 is the same
       0x7FF7F905. Mode 0 needs no change. */
    if (mode == 1) {
        (void)Nexil_ModifyRegister(context, 0x3D2A, 0, 0xFFFB7);
    } else if (mode >= 2) {
        (void)Nexil_ModifyRegister(context, 0x3D2C, ~0x80000107u, 0x105u | 0x7FF7F800u);
        Nexil_UpdateQvxContextRegister(context, 0xC1, 0x1F, 0);
    }
    if ((context->featureDisable & NexilSetAUpll.bypassDisable) == 0) {
        /* Spread goes off before the bypass request, and the two low control bits are set only
           after bypass is acknowledged, so the PLL sleeps in the state that LeaveBypass expects. */
        if ((context->platformOptions & 0x200u) != 0) {
            (void)Nexil_ModifyRegister(context, 0x194, 0x3, 0);
        }
        if (ToBypass(context, &NexilSetAUpll) != 0) {
            return 1;
        }
        (void)Nexil_ModifyRegister(context, 0x18D, 0, 0x3);
    }
    (void)Nexil_ModifyRegister(context, 0x9E0, 0x3, context->gfx.saved9E0 & 0x3u);
    return 0;
}

static uint32_t StartQvnFirmware(Nexil_Context* context)
{
    uint32_t status = 0;
    /* A nonzero word means the start word is already in place, so the handshake is not repeated. */
    if (Nexil_ReadRegister(context, 0x8386) != 0) {
        return 0;
    }
    (void)Nexil_ModifyRegister(context, 0x80BF, 0x60000, 0x6);
    (void)Nexil_ModifyRegister(context, 0x8388, 0x1E, 0x700);
    if (Wait(context, 0x8384, 0x100, 0x100, 0, 8) != NEXIL_OK) {
        return 1;
    }
    /* The word may be written only after bit 0x100 of 0x8384 has appeared. The engine then has to
       clear bit 0 before the status is judged. */
    Nexil_WriteRegister(context, 0x8386, context->gfx.qvnStartWord);
    if (Wait(context, 0x8384, 0x1, 0, 0, 8) != NEXIL_OK) {
        return 1;
    }
    status = Nexil_ReadRegister(context, 0x8384);
    /* With 0x800, 0x8 and 0x2 all set the result is 0 whatever bit 4 says. Otherwise bit 4
       decides: status 0x10 returns 1 and status 0 returns 0. */
    return (status & 0x80Au) != 0x80Au ? (status >> 4) & 1u : 0u;
}

static uint32_t StartQvn(Nexil_Context* context, const NexilVideoRequest* request)
{
    /* The first entry releases the encoder from reset: 0x1000000 in 0x398 is the bit that the soft
       reset pulses for block bit 20. */
    static const NexilRegisterChange kStart[] = {
        {0x398, 0x1000000, 0},    {0x8388, 0x4, 0},
        {0x83AD, 0xFFFFFFFFu, 0}, {0x83AE, 0xFFFFFFFFu, 0},
        {0x83A8, 0xFFFFFFFFu, 0}, {0x80BF, 0x200000, 0},
        {0x80BF, 0x20, 0},        {0x83A6, 0xFFFFFFFFu, 0x200000},
    };
    const uint32_t count =
        request->count < NEXIL_VIDEO_WINDOWS ? request->count : NEXIL_VIDEO_WINDOWS;
    /* Must be stored before StartQvnFirmware runs, since that function takes the word from the
       context. */
    context->gfx.qvnStartWord = request->startWord;
    (void)Nexil_ModifyRegister(context, 0x8001, 0, 0x1);
    if ((context->featureDisable & kSetAQvnPll.bypassDisable) == 0 &&
        LeaveBypass(context, &kSetAQvnPll) != 0) {
        return 1;
    }
    Nexil_WriteRegister(context, 0x8252, context->gfx.addressConfigCopy);
    Nexil_WriteRegister(context, 0x8253, context->gfx.addressConfigCopy);
    (void)context->functions.SetClockGating(context, 4, 2);
    Nexil_ModifyRegisters(context, kStart, sizeof kStart / sizeof kStart[0]);
    /* Power follows the same gating bit as the power-down in StopQvn, so the two stay in step. */
    if ((Nexil_GetEffectiveClockGating(context) & 0x40u) != 0) {
        Nexil_PowerUpQvn(context);
    }
    if ((context->platformOptions & 0x100u) != 0) {
        (void)Nexil_ModifyRegister(context, 0x85F, 0, 0x40);
    }
    (void)Nexil_ModifyRegister(context, 0x83BD, 0x1, 0);
    /* The base is written in units of 256 bytes and the windows as offsets from it: base
       0x10000000 is written as 0x100000, and a window at 0x10020000 as 0x20000. base must
       therefore be a multiple of 256, or its low bits are lost. */
    Nexil_WriteRegister(context, 0x8397, (uint32_t)(request->base >> 8));
    for (uint32_t i = 0; i < count; ++i) {
        Nexil_WriteRegister(context, 0x8009 + 2 * i,
                            request->windows[i].address - (uint32_t)request->base);
        Nexil_WriteRegister(context, 0x800A + 2 * i, request->windows[i].size);
    }
    (void)Nexil_ModifyRegister(context, 0x8005, 0, 0x1);
    (void)Nexil_ModifyRegister(context, 0x83BD, 0x10, 0);
    (void)Nexil_ModifyRegister(context, 0x839D, 0x100, 0);
    if ((context->featureDisable & 0x800u) != 0) { /* "DisableQvnLmiReadReqCombine" */
        (void)Nexil_ModifyRegister(context, 0x83BE, 0x100, 0);
    }
    /* Comes after the windows are programmed, so the firmware finds its memory layout in place
       when it starts. */
    if (StartQvnFirmware(context) != 0) {
        return 1;
    }
    Nexil_Delay(context, 100000);
    (void)Nexil_ModifyRegister(context, 0x8048, 0x1, 0);
    if (Wait(context, 0x8001, 0x2, 0x2, kTimeout, 8) != NEXIL_OK) {
        return 1;
    }
    (void)Nexil_ModifyRegister(context, 0x8001, 0x1, 0);
    /* Evaluated from left to right, so the feedback register is read only if spread is wanted. A
       missing spread table entry does not fail the start; a missing acknowledge does. */
    if (!Nexil_HasCap(context, NEXIL_CAP_INTEGRATED) &&
        (context->platformOptions & 0x40000u) != 0 &&
        SpreadSpectrum(context, &kSetAQvnPll, Nexil_ReadSmcPage(context, 0x602) & 0x3FFFFFFu) !=
            0) {
        return 1;
    }
    if ((context->powerGatingDisable & 0x2u) == 0) {
        (void)Nexil_ModifyRegister(context, 0x80BE, 0, 0x10000);
        (void)Nexil_ModifyRegister(context, 0x80BF, ~0xFF1EFF1Eu, 0x1E);
        (void)Nexil_ModifyRegister(context, 0x816F, ~0x600FFFu, 0);
        (void)Nexil_ModifyRegister(context, 0x8170, 0x3FF, 0);
    }
    return 0;
}

/* Mirrors StopQvx for the encoder: drain, block, wait again, then gating, power and PLL. The PLL
   is reached last and only if all waits succeeded. */
static uint32_t StopQvn(Nexil_Context* context)
{
    (void)Nexil_ModifyRegister(context, 0x8388, 0, 0x4);
    if (Wait(context, 0x83A7, 0xF, 0xF, kTimeout, 8) != NEXIL_OK ||
        Wait(context, 0x8384, 0x1, 0, 0, 8) != NEXIL_OK ||
        Wait(context, 0x8001, 0x38, 0, kTimeout, 8) != NEXIL_OK) {
        return 1;
    }
    (void)Nexil_ModifyRegister(context, 0x839D, 0, 0x100);
    if (Wait(context, 0x83A7, 0x240, 0x240, kTimeout, 8) != NEXIL_OK) {
        return 1;
    }
    (void)Nexil_ModifyRegister(context, 0x8005, 0x80001, 0);
    (void)Nexil_ModifyRegister(context, 0x8048, 0, 0x1);
    Nexil_WriteRegister(context, 0x8001, 0);
    (void)context->functions.SetClockGating(context, 4, 1);
    if ((Nexil_GetEffectiveClockGating(context) & 0x40u) != 0) {
        Nexil_PowerDownQvn(context);
    }
    if ((context->featureDisable & kSetAQvnPll.bypassDisable) == 0) {
        if ((context->platformOptions & 0x40000u) != 0) {
            /* Switches spread off ahead of the bypass request, with the same 0x3 mask that StopQvx
               applies to 0x194. */
            Nexil_WriteSmcPage(context, 0x606, Nexil_ReadSmcPage(context, 0x606) & ~0x3u);
        }
        if (ToBypass(context, &kSetAQvnPll) != 0) {
            return 1;
        }
        ModifyPll(context, &kSetAQvnPll, kSetAQvnPll.control, 0, 0x3);
    }
    return 0;
}

/* Serves as the idle query of both engines and answers idle without reading a register, so a
   caller cannot use it to wait for an engine to finish. */
static uint32_t EngineIdle(Nexil_Context* context)
{
    (void)context;
    return 1;
}

/* The entries also call SetClockGating and WaitForGfxIdle through the table. Those are not set
   here and must be in place before an encoder start or stop, or a clock change, is requested. */
void Nexil_InstallSetAVideo(Nexil_Context* context)
{
    NexilAsicFunctionTable* table = &context->functions;
    table->StartQvx = StartQvx;
    table->StopQvx = StopQvx;
    table->StartQvn = StartQvn;
    table->StopQvn = StopQvn;
    table->SetQvxClocks = SetQvxClocks;
    table->SetupQvxMemory = SetupQvxMemory;
    table->IsQvxIdle = EngineIdle;
    table->SetQvnClocks = SetQvnClocks;
    table->IsQvnIdle = EngineIdle;
}
