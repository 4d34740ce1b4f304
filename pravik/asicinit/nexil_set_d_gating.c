/* Set D's clock gating: the gfx medium- and coarse-grain sequences around the RLC halt, the
 * per-block sequences (memory controller, DMA engines, bus interface, video blocks, SAMU, host
 * data path), the final list's initialisation and the clock-gating entry (slot 67). */
#include <stddef.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_a.h"
#include "pravik/asicinit/nexil_set_d.h"
#include "pravik/asicinit/nexil_shared_gating.h"

/* Turns clock gating on or off block by block from two feature words: the support word decides
   whether a block is touched at all, the enabled word and the requested mode decide the direction.
   Initialisation and slot 67 both reduce this to an enable flag and hand it to one routine per
   block. The gfx routines halt a running RLC for their serdes writes and then put its control
   register back. During initialisation the video set-ups come before the block table, because both
   write some of the same registers and the table's choice has to be the last one. */
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

enum {
    kTimeout = 3000,
    kCapQvx = 214,
    kCapSamu = 279,
    kCapQvn = 286,
    kPlatformQvnSoftwareGating = 0x80000,
    kModeDisables = 2,
    kModeGfxEnables = 3
};

/* ---- modes ---- */

/* A block's sequence: 1 enable, 0 disable, -1 leave it. */
static int BlockAction(uint32_t enabled, uint32_t bit, uint32_t mode)
{
    /* A feature that is not enabled is switched off in every mode, so this is tested before the
       mode can ask to leave it. With enabled 0x100 and mode 3, bit 0x100 gives -1 but bit 0x80
       gives 0. */
    if ((enabled & bit) == 0 || mode == kModeDisables) {
        return 0;
    }
    return mode <= 1 ? 1 : -1;
}

/* The gfx sequences enable in modes 0 and 3 and leave the blocks in mode 1. */
static int GfxAction(uint32_t enabled, uint32_t bit, uint32_t mode)
{
    /* Mode 1 is tested first, so even a feature that is not enabled is left as it stands, where
       BlockAction would return 0 for it. */
    if (mode == 1) {
        return -1;
    }
    if ((enabled & bit) == 0 || mode == kModeDisables) {
        return 0;
    }
    return mode == 0 || mode == kModeGfxEnables ? 1 : -1;
}

/* ---- gfx ---- */

/* Stops the RLC when it runs; the value 0x30C0 had. */
static uint32_t HaltRlc(Nexil_Context* context)
{
    const uint32_t value = Nexil_ReadRegister(context, 0x30C0);
    if ((value & 1u) != 0) {
        Nexil_WriteRegister(context, 0x30C0, value & ~1u);
        (void)Nexil_WaitForRegister(context, 0x3100, 1, 0, NEXIL_WAIT_EQUAL, kTimeout, 1);
        Nexil_SetDWaitRlcIdle(context);
    }
    /* Bit 0 is still set here if the RLC was running, which is what lets WriteSerdes start it
       again. */
    return value;
}

/* The RLC's serdes write of the gfx sequences with the RLC halted. */
static void WriteSerdes(Nexil_Context* context, uint32_t control)
{
    /* The halt has to come before the selection and the serdes words, and the control word goes
       last, after the selection and both all-ones words are in place. */
    const uint32_t saved = HaltRlc(context);
    Nexil_WriteRegister(context, NEXIL_SET_D_SELECT, NEXIL_SET_D_SELECT_ALL);
    Nexil_WriteRegister(context, 0x311D, 0xFFFFFFFFu);
    Nexil_WriteRegister(context, 0x311E, 0xFFFFFFFFu);
    Nexil_WriteRegister(context, 0x311F, control);
    /* Writes back only after a real halt: a saved value of 1 now reads 0 and is restored, while an
       RLC that was already stopped reads the same as before and stays stopped. */
    if (Nexil_ReadRegister(context, 0x30C0) != saved) {
        Nexil_WriteRegister(context, 0x30C0, saved);
    }
}

static void GfxMediumGrain(Nexil_Context* context, uint32_t enabled, int enable)
{
    if (!enable) {
        (void)Nexil_ModifyRegister(context, 0x3108, 0, 0x3);
        (void)Nexil_UpdateRegister(context, 0x30C6, 1, 0);
        (void)Nexil_UpdateRegister(context, 0x3079, 1, 0);
        (void)Nexil_ModifyRegister(context, 0xF000, 0, 0x600000);
        /* The serdes command follows the register changes in both directions; 0x8000FF belongs to
           disabling and 0x4000FF to enabling. */
        WriteSerdes(context, 0x8000FF);
        return;
    }
    /* Bits 0x40 and 0x20 each add one register to the sequence. When one is missing, its register
       is left as found, not cleared. */
    if ((enabled & 0x40u) != 0) {
        (void)Nexil_ModifyRegister(context, 0x30C6, 0, 1);
    }
    if ((enabled & 0x20u) != 0) {
        (void)Nexil_ModifyRegister(context, 0x3079, 0, 1);
    }
    (void)Nexil_ModifyRegister(context, 0x3108, 0x3F, 0);
    WriteSerdes(context, 0x4000FF);
    if ((enabled & 0x20000u) != 0) {
        /* Disabling sets bits 21 and 22 of 0xF000. Enabling takes bit 21 back through 0x2A0000,
           but bit 22 only when feature 0x10 is enabled as well. Without feature 0x20000 the
           register is not touched, so both bits stay set after an earlier disable. */
        const uint32_t lightSleep = (enabled & 0x10u) != 0 ? 0x400000u : 0;
        (void)Nexil_UpdateRegister(context, 0xF000, 0x2A0000u | lightSleep, 0x96940000u);
    }
}

/* Takes a void pointer because it is handed to Nexil_DeferredCall as a callback, the disabling
   counterpart of Nexil_SetBits306A. */
static void ClearBit20Of306A(void* context)
{
    (void)Nexil_ModifyRegister(context, 0x306A, 0x100000u, 0);
}

static void GfxCoarseGrain(Nexil_Context* context, uint32_t enabled, int enable)
{
    /* Read once up front and written once at the end, so the serdes write and the deferred call
       are finished before 0x3109 changes. With a start value of 0 and feature 0x8 enabled,
       enabling writes 3; without 0x8 it writes 1. */
    const uint32_t value = Nexil_ReadRegister(context, 0x3109);
    const uint32_t secondLevel = (enabled & 0x8u) != 0;
    uint32_t wanted = value & ~3u;
    if (enable) {
        (void)Nexil_DeferredCall(context, 1, Nexil_SetBits306A, context);
        WriteSerdes(context, secondLevel ? 0x1100FFu : 0x1000FFu);
        wanted = value | 1u | (secondLevel ? 2u : 0);
    } else {
        (void)Nexil_DeferredCall(context, 1, ClearBit20Of306A, context);
        /* The values are dropped, so the reads count only as register accesses made before 0x3109
           is cleared. They are part of the sequence, not dead code. */
        for (int i = 0; i < 4; ++i) {
            (void)Nexil_ReadRegister(context, 0xF0A8);
        }
    }
    if (wanted != value) {
        Nexil_WriteRegister(context, 0x3109, wanted);
    }
}

static void RunGfxAction(Nexil_Context* context, uint32_t bit, uint32_t mode,
                         void (*sequence)(Nexil_Context*, uint32_t, int))
{
    const uint32_t enabled = Nexil_ClockGatingEnabled(context);
    const int action = GfxAction(enabled, bit, mode);
    /* An unsupported feature is skipped even when the action is to disable. The whole enabled word
       is passed on because the sequences look at further bits in it, such as 0x8 and 0x20000. */
    if ((Nexil_ClockGatingSupport(context) & bit) != 0 && action >= 0) {
        sequence(context, enabled, action);
    }
}

static void GfxClockGating(Nexil_Context* context, uint32_t mode)
{
    /* Coarse grain is taken down before medium grain and brought up after it, so the two are
       nested. Keep the orders mirrored when adding a step. */
    if (mode == kModeDisables) {
        RunGfxAction(context, 0x4, mode, GfxCoarseGrain);
        RunGfxAction(context, 0x1, mode, GfxMediumGrain);
    } else {
        RunGfxAction(context, 0x1, mode, GfxMediumGrain);
        RunGfxAction(context, 0x4, mode, GfxCoarseGrain);
    }
}

/* ---- the other blocks ---- */

static void MemoryController(Nexil_Context* context, uint32_t bit, int enable)
{
    /* One bit position has the same role in all nine registers: bit 19 for light sleep and bit 18
       for medium grain. The two callers can therefore run in either order without disturbing each
       other. */
    static const uint32_t kRegisters[] = {0x82E, 0x830, 0x82F, 0x91E, 0xCD4,
                                          0x993, 0x992, 0x994, 0x570};
    for (size_t i = 0; i < COUNT_OF(kRegisters); ++i) {
        (void)Nexil_ModifyRegister(context, kRegisters[i], enable ? 0 : bit, enable ? bit : 0);
    }
}

static void McLightSleep(Nexil_Context* context, int enable)
{
    MemoryController(context, 0x80000, enable);
}

static void McMediumGrain(Nexil_Context* context, int enable)
{
    MemoryController(context, 0x40000, enable);
}

/* {kind, reserved, register, value}, ended by all ones. */
static const NexilSaveRecord kDmaClocks[] = {
    {{2, 0}, 0x3403, 0x100},
    {{2, 0}, 0x3603, 0x100},
    {{0xFFFFFFFFu, 0xFFFFFFFFu}, 0xFFFFFFFFu, 0xFFFFFFFFu},
};

static void WriteDmaClock(Nexil_Context* context, uint32_t reg)
{
    /* Stops at the all-ones record or after three entries, whichever comes first. A register that
       is not in the table is left unwritten. */
    for (size_t i = 0; i < 3 && kDmaClocks[i].reg != 0xFFFFFFFFu; ++i) {
        if (kDmaClocks[i].reg == reg) {
            Nexil_WriteRegister(context, reg, kDmaClocks[i].value);
            return;
        }
    }
}

static void DmaMediumGrain(Nexil_Context* context, int enable)
{
    /* Visits 0x3403 and 0x3603, one register per engine. Enabling writes the whole table value
       0x100, which also drops the top eight bits that disabling sets. */
    for (uint32_t reg = 0x3403; reg <= 0x3603; reg += 0x200) {
        if (enable) {
            WriteDmaClock(context, reg);
        } else {
            (void)Nexil_ModifyRegister(context, reg, 0, 0xFF000000u);
        }
    }
}

static void DmaLightSleep(Nexil_Context* context, int enable)
{
    for (uint32_t reg = 0x3402; reg <= 0x3602; reg += 0x200) {
        (void)Nexil_ModifyRegister(context, reg, enable ? 0 : 0x100, enable ? 0x100 : 0);
    }
}

static void BusLightSleep(Nexil_Context* context, int enable)
{
    const uint32_t old = Nexil_ReadIndexedRegister14(context, 0x0140001C);
    const uint32_t value = enable ? old | 0xF0000u : old & ~0xF0000u;
    if (value != old) {
        Nexil_WriteIndexedRegister14(context, 0x01400011, value);
    }
}

static void QvnClockGating(Nexil_Context* context, int enable)
{
    if (!Nexil_HasCap(context, kCapQvn)) {
        return;
    }
    /* Disabling sets the low three bits of 0x81E8, and both enabling routines end by clearing
       them. The platform option only picks which of the two runs. */
    if (!enable) {
        Nexil_WriteRegister(context, 0x81E8, 7);
    } else if ((context->platformOptions & kPlatformQvnSoftwareGating) != 0) {
        Nexil_SetDQvnSoftwareGating(context, 1);
    } else {
        Nexil_SetDQvnHardwareGating(context, 1);
    }
}

static void QvxMediumGrain(Nexil_Context* context, int enable)
{
    Nexil_UpdateQvxContextRegister(context, 0xC0, enable ? 0xFFF : 0x3FFF, enable ? 0xFFFu : 0);
    (void)Nexil_ModifyRegister(context, 0x3D2C, enable ? 0 : 1, enable ? 1 : 0);
}

static void SamuClockGating(Nexil_Context* context, int enable)
{
    const NexilAsicFunctionTable* table = &context->functions;
    if (!Nexil_HasCap(context, kCapSamu)) {
        return;
    }
    /* Index 3 loses bits 1 to 6 and bit 26 in both directions; only the low six bits of index 4
       follow the enable flag. */
    table->WriteIndirectSpaceB(context, 3, table->ReadIndirectSpaceB(context, 3) & 0xFBFFFF81u);
    table->WriteIndirectSpaceB(context, 4,
                               enable ? table->ReadIndirectSpaceB(context, 4) | 0x3Fu
                                      : table->ReadIndirectSpaceB(context, 4) & ~0x3Fu);
}

/* Bits of a register cleared to enable (set to disable), or set to enable; written only when
 * they change. */
static void BlockBits(Nexil_Context* context, uint32_t reg, uint32_t bits, int enable,
                      int setEnables)
{
    /* With setEnables 0 the bits act as overrides: enabling clears them and disabling sets them.
       SystemDma, for instance, clears bits 15 to 25 of 0x3E4 to enable. */
    const int set = setEnables ? enable : !enable;
    (void)Nexil_UpdateRegister(context, reg, set ? 0 : bits, set ? bits : 0);
}

static void SystemDma(Nexil_Context* context, int enable)
{
    BlockBits(context, 0x3E4, 0x3FF8000, enable, 0);
}

static void HdpMediumGrain(Nexil_Context* context, int enable)
{
    BlockBits(context, 0xB00, 0x800000, enable, 0);
}

static void HdpLightSleep(Nexil_Context* context, int enable)
{
    BlockBits(context, 0xBD4, 0x1, enable, 1);
}

static void DrmLightSleep(Nexil_Context* context, int enable)
{
    BlockBits(context, 0x157A, 0x1, enable, 1);
}

/* Ties a feature bit, looked up in both the support and the enabled word, to the routine that
   carries it out. The routine receives 0 or 1, since an action of -1 is filtered out before the
   call. */
typedef struct BlockSequence {
    uint32_t bit;
    void (*run)(Nexil_Context* context, int enable);
} BlockSequence;

/* Table order is execution order. The gfx features 0x1 and 0x4 are not listed because RunGfxAction
   handles them. */
static const BlockSequence kBlocks[] = {
    {0x100, McMediumGrain},    {0x80, McLightSleep},        {0x100000, DmaMediumGrain},
    {0x200000, DmaLightSleep}, {0x400, BusLightSleep},      {0x800, QvnClockGating},
    {0x1000, QvxMediumGrain},  {0x400000, SamuClockGating}, {0x4000, SystemDma},
    {0x8000, HdpMediumGrain},  {0x10000, HdpLightSleep},    {0x80000, DrmLightSleep},
};

static void BlockClockGating(Nexil_Context* context, uint32_t mode)
{
    const uint32_t support = Nexil_ClockGatingSupport(context);
    const uint32_t enabled = Nexil_ClockGatingEnabled(context);
    for (size_t i = 0; i < COUNT_OF(kBlocks); ++i) {
        /* In mode 0 the action is always 0 or 1, so initialisation brings every supported block in
           the table to a definite state. */
        const int action = BlockAction(enabled, kBlocks[i].bit, mode);
        if ((support & kBlocks[i].bit) != 0 && action >= 0) {
            kBlocks[i].run(context, action);
        }
    }
}

/* ---- the video blocks' set-ups ---- */

void Nexil_SetDQvxGating(Nexil_Context* context, uint32_t argument)
{
    /* The update of 0x3D2C keeps bits 0, 1, 2, 8 and 31 and replaces the rest; bits 0, 2 and 8 end
       up set in any case. From 0x80000002, argument 0 gives 0xFFFFF907 and argument 1 gives
       0x80000107. */
    const uint32_t gated = argument == 0 ? 0x7FFFF800u : 0;
    (void)Nexil_ModifyRegister(context, 0x3D2A, 0x8, 0);
    (void)Nexil_ModifyRegister(context, 0x3D2C, ~0x80000107u, 0x105u | gated);
    Nexil_UpdateQvxContextRegister(context, 0xC1, 0x1F, argument == 1 ? 0x1Fu : 0);
}

static void SetUpQvxClockGating(Nexil_Context* context)
{
    const uint32_t mode = Nexil_QvxClockGatingMode(context);
    if (!Nexil_HasCap(context, kCapQvx)) {
        return;
    }
    /* Mode 1 goes to argument 1 and any other non-zero mode to argument 0. Mode 0 only clears bit
       0 of 0x3D2C, which QvxMediumGrain may set again later in the initialisation. */
    if (mode == 1) {
        (void)Nexil_ModifyRegister(context, 0x3D2A, 0, 0xFFFB7);
        Nexil_SetDQvxGating(context, 1);
    } else if (mode != 0) {
        Nexil_SetDQvxGating(context, 0);
    } else {
        (void)Nexil_ModifyRegister(context, 0x3D2C, 1, 0);
    }
}

/* In 0x80BE and 0x81EF the low twelve bits end as 0x040: the mask clears all of them but bit 6,
   which is then set. A 0x80BE value of 0xFFF becomes 0x40040. */
void Nexil_SetDQvnClockGatingDefaults(Nexil_Context* context)
{
    (void)Nexil_ModifyRegister(context, 0x80BE, ~0xFFFFF040u, 0x40040);
    (void)Nexil_ModifyRegister(context, 0x81EF, ~0xFFFFF040u, 0x40);
    (void)Nexil_ModifyRegister(context, 0x80BF, 0x100000, 0x10);
}

void Nexil_SetDQvnSoftwareGating(Nexil_Context* context, uint32_t argument)
{
    /* Argument 0 moves the bits from the upper group to the lower: 0xE70000 in 0x80BF becomes
       0xE7, and in 0x81EF bits 24 to 31 are cleared while 13 to 20 are set. Another argument sets
       the upper groups without clearing the lower ones. */
    if (argument == 0) {
        (void)Nexil_ModifyRegister(context, 0x80BF, ~0xFF18FFFFu, 0xE7);
        (void)Nexil_ModifyRegister(context, 0x81EF, ~0x00E01FFFu, 0x1FE000);
        (void)Nexil_ModifyRegister(context, 0x81F0, 0, 0x3FC);
    } else {
        (void)Nexil_ModifyRegister(context, 0x80BF, 0, 0xE70000);
        (void)Nexil_ModifyRegister(context, 0x81EF, 0, 0xFF000000u);
        (void)Nexil_ModifyRegister(context, 0x81F0, 0x3FC, 0);
    }
    (void)Nexil_ModifyRegister(context, 0x81E8, 0x7, 0);
}

void Nexil_SetDQvnHardwareGating(Nexil_Context* context, uint32_t argument)
{
    /* Bits 1, 2, 17 and 18 are dropped first, which turns the 0xE7 pattern of software gating into
       0xE1. After software gating left 0xE70000, argument 1 gives 0xE10000. The bit groups in
       0x81EF and 0x81F0 are cleared for either argument. */
    const uint32_t value = Nexil_ReadRegister(context, 0x80BF) & ~0x60006u;
    Nexil_WriteRegister(context, 0x80BF,
                        argument == 0 ? (value & 0xFF1EFFFFu) | 0xE1u : value | 0xE10000u);
    (void)Nexil_UpdateRegister(context, 0x81EF, ~0x00E01FFFu, 0);
    (void)Nexil_UpdateRegister(context, 0x81F0, 0x3FC, 0);
    (void)Nexil_ModifyRegister(context, 0x81E8, 0x7, 0);
}

/* ---- the final list's step and slot 67 ---- */

void Nexil_SetDInitClockGating(Nexil_Context* context)
{
    const uint32_t support = Nexil_ClockGatingSupport(context);
    const uint32_t enabled = Nexil_ClockGatingEnabled(context);
    /* The direction comes straight from the enabled word, so a supported feature that is not
       enabled is actively switched off. */
    if ((support & 0x1u) != 0) {
        GfxMediumGrain(context, enabled, (enabled & 0x1u) != 0);
    }
    if ((support & 0x4u) != 0) {
        GfxCoarseGrain(context, enabled, (enabled & 0x4u) != 0);
    }
    SetUpQvxClockGating(context);
    Nexil_SetDQvnClockGatingDefaults(context);
    BlockClockGating(context, 0);
}

static uint32_t SetClockGating(Nexil_Context* context, uint32_t block, uint32_t mode)
{
    /* Checked before any register is touched. Block 0 means gfx alone and block 10 means gfx
       followed by the table's blocks. The mode is not checked: a value above 3 leaves enabled
       features alone. */
    if (block != 0 && block != 10) {
        return NEXIL_BAD_ARGUMENT;
    }
    GfxClockGating(context, mode);
    if (block == 10) {
        BlockClockGating(context, mode);
    }
    return 0;
}

void Nexil_InstallSetDGating(Nexil_Context* context)
{
    context->functions.SetClockGating = SetClockGating;
}
