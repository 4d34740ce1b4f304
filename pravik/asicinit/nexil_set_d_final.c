/* Set D's final step list (slot 2): gfx configuration and harvest, the ECC frame-buffer clear
 * through the DMA registers, the RLC stop, load and start, gating, the PCI Express link and
 * the multimedia clocks through the SMC. */
#include <stddef.h>

#include "pravik/asicinit/nexil_clear_state.h"
#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_options.h"
#include "pravik/asicinit/nexil_pcie_steps.h"
#include "pravik/asicinit/nexil_regions.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_a.h"
#include "pravik/asicinit/nexil_set_d.h"
#include "pravik/asicinit/nexil_shared_gating.h"

/* Carries out the last stage of set D's hardware set-up as one ordered list of steps, run through
   the table entry RunFinalSteps. Gfx configuration and the frame-buffer clear come first; the RLC
   is then stopped, gating is set up, and its microcode is loaded before it is started; the link
   and the multimedia clocks follow. Several steps test a capability bit and return 0 at once when
   it is missing. They share the gfx state and clock caches in the context, and walks that narrow
   register 0xC200 put it back to all engines before they end. */
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

enum {
    kTimeout = 3000,
    kOptionEccMode = 46,
    kOptionDynamicThreshold = 48,
    kCapMemoryRows = 284,
    kCapEcc = 288,
    kCapPowerGatingThreshold = 291,
    kCapQvx = 214,
    kCapQvn = 286,
    kCapSamu = 279,
    kCapAcp = 299,
    kHarvestRasterMap = 0x8,
    /* The four bypass bits are tested in featureDisable, so a set bit turns the bypass off. */
    kFeatureQvxBypassDisabled = 0x10,
    kFeatureQvnBypassDisabled = 0x100,
    kFeatureSamuBypassDisabled = 0x20000,
    kFeatureAcpBypassDisabled = 0x80000,
    kRunSamuClock = 1u << 13,
    /* The length must fit the 21 bits that StartDmaCopy keeps of its command: 0x180000 is below
       the limit of 0x1FFFFF. */
    kClearChunk = 0x180000
};

/* ---- step 1, gfx configuration ---- */

static void CopyRowSize(Nexil_Context* context)
{
    /* These registers each hold a copy of address configuration bits 29:28 and have to agree, so
       one value goes to all of them; their other bits are kept. */
    static const uint32_t kRegisters[] = {0x263E, 0x300, 0x3BD4, 0x3BD5, 0x3BD3, 0x8392, 0x8393};
    const uint32_t rows = context->gfx.addressConfig & 0x30000000u;
    for (size_t i = 0; i < COUNT_OF(kRegisters); ++i) {
        (void)Nexil_ModifyRegister(context, kRegisters[i], 0x30000000u, rows);
    }
    context->gfx.addressConfigCopy = context->gfx.addressConfig;
}

static void SetupMemoryRows(Nexil_Context* context)
{
    static const uint8_t kChannelField[8] = {0, 1, 2, 3, 0, 2, 0, 3};
    static const uint8_t kBankField[4] = {1, 2, 3, 0};
    const uint32_t channels = Nexil_ReadRegister(context, 0x801);
    const uint32_t config = Nexil_ReadRegister(context, 0x9D8);
    const uint32_t code = (channels >> 12) & 0xFu;
    /* Clears bits 14:12, 10:8 and 7:5, which are rebuilt below, but leaves bit 11 as read. With
       0x3001 in 0x801 and 0x41 in 0x9D8 the new bits are 0x60, 0x1000, 0x200 and 0x800, together
       0x1A60. */
    uint32_t value = Nexil_ReadRegister(context, 0x325) & ~0x77E0u;
    /* The table has eight entries, so the test keeps a code of 8 to 15 from reading past it and
       gives field 0 instead. */
    value |= (uint32_t)(code < 8 ? kChannelField[code] : 0) << 5;
    value |= ((config >> 6) & 3u) << 12;
    value |= (uint32_t)kBankField[config & 3u] << 8;
    /* Only 1 and 0 in the low four bits decide bit 11; with other values it stays as the register
       had it. */
    if ((channels & 0xFu) == 1) {
        value |= 0x800u;
    } else if ((channels & 0xFu) == 0) {
        value &= ~0x800u;
    }
    Nexil_WriteRegister(context, 0x325, value);
}

/* The raster configuration per engine, with the per-array back-end codes: 1 when a code is 0. */
static uint32_t WriteRasterConfig(Nexil_Context* context)
{
    /* Turns a back-end code into its raster field. Entry 0 is a filler, because a code of 0
       returns before the lookup. */
    static const uint32_t kField[4] = {0, 0, 3, 2};
    const uint32_t arrays = Nexil_ArrayCount(context);
    /* The codes are used up two bits at a time across all engines, not restarted for each one.
       With two engines of one array and codes 0b1110, engine 0 takes code 2 and adds 3, then
       engine 1 takes code 3 and adds 2 << 2, which leaves 0xB. */
    uint32_t codes = context->gfx.backEndBitmap;
    for (uint32_t e = 0; e < Nexil_EngineCount(context); ++e) {
        (void)Nexil_SetDSelectShaderEngine(context, e, NEXIL_UNKNOWN);
        /* Without the raster-map flag this loop does nothing, and each engine gets the
           configuration already in the context. */
        for (uint32_t a = 0; (context->gfx.harvestFlags & kHarvestRasterMap) != 0 && a < arrays;
             ++a, codes >>= 2) {
            if ((codes & 3u) == 0) {
                /* The selection still points at one engine here, so it is widened before the early
                   return too. */
                Nexil_WriteRegister(context, NEXIL_SET_D_SELECT, NEXIL_SET_D_SELECT_ALL);
                return 1;
            }
            /* The field is ORed in, so it can add bits to the stored configuration but not clear
               bits already there. The value also grows from engine to engine, and each engine is
               written with what has been gathered so far. */
            context->rasterConfig[0] |= kField[codes & 3u] << (2 * (arrays * e + a));
        }
        Nexil_WriteRegister(context, 0xA0D4, context->rasterConfig[0]);
        Nexil_WriteRegister(context, 0xA0D5, context->rasterConfig[1]);
    }
    Nexil_WriteRegister(context, NEXIL_SET_D_SELECT, NEXIL_SET_D_SELECT_ALL);
    return 0;
}

/* One known pattern of disabled back ends, with the map value that goes into 0x2B03 for it. */
typedef struct HarvestMap {
    uint32_t disabled;
    uint32_t value;
} HarvestMap;

/* Looked up by exact mask. The 0xFFFFFFFF row ends the search, so it has to stay last. */
static const HarvestMap kHarvestMap[] = {
    {0x84, 0x08654310},  {0x21, 0x08674312}, {0x42, 0x08754320}, {0x108, 0x07654210},
    {0x210, 0x08652310}, {0x0A, 0x00000020}, {0x05, 0x00000031}, {0xFFFFFFFFu, 0},
};

/* The back-end count of 0x2B05 less the disabled ones, and their map when the table has it. */
static void MapBackEnds(Nexil_Context* context, uint32_t original, uint32_t disabled)
{
    /* The low four bits hold the count less one. A 7 there means 8 back ends; with mask 0x84 two
       are disabled, and 8 - 2 - 1 = 5 is written back. */
    const uint32_t count = (original & 0xFu) + 1u;
    Nexil_WriteRegister(context, 0x2B05,
                        (original & ~0xFu) | ((count - Nexil_CountBits(disabled) - 1u) & 0xFu));
    for (size_t i = 0; kHarvestMap[i].disabled != 0xFFFFFFFFu; ++i) {
        if (kHarvestMap[i].disabled == disabled) {
            Nexil_WriteRegister(context, 0x2B03, kHarvestMap[i].value);
            Nexil_WriteRegister(context, 0x2B04, 0);
            return;
        }
    }
    /* With no row for this mask, the reduced count written above is taken back and the map
       registers are left alone. */
    Nexil_WriteRegister(context, 0x2B05, original);
}

static void SetBit0(Nexil_Context* context, uint32_t reg, int on)
{
    (void)Nexil_UpdateRegister(context, reg, on ? 0 : 1, on ? 1 : 0);
}

/* Per engine, the two bits of the disabled mask choose which halves of the back ends run. */
static void SelectBackEndHalves(Nexil_Context* context, uint32_t disabled)
{
    /* Register 0x800 chooses the engine for the writes below, with the number from bit 4 up, so
       its old value is kept and put back after the loop. */
    const uint32_t saved = Nexil_ReadRegister(context, 0x800);
    for (uint32_t e = 0; e < Nexil_EngineCount(context); ++e) {
        /* Mask 0x84 gives engine 1 the field 1 and engine 3 the field 2, with 0 for engines 0 and
           2. Field 1 clears bit 0 of 0x983 and 0x97B and sets it in 0x984 and 0x97C; field 2 does
           the reverse; field 0 sets all four. */
        const uint32_t field = (disabled >> (2 * e)) & 3u;
        Nexil_WriteRegister(context, 0x800, e << 4);
        /* An engine with both bits disabled is passed over and its four registers keep their
           values. */
        if (field != 3) {
            SetBit0(context, 0x983, field != 1);
            SetBit0(context, 0x97B, field != 1);
            SetBit0(context, 0x984, field != 2);
            SetBit0(context, 0x97C, field != 2);
        }
    }
    Nexil_WriteRegister(context, 0x800, saved);
}

/* 0 when the harvest wait fails, which ends the step. */
static int ApplyHarvest(Nexil_Context* context)
{
    const uint32_t first = Nexil_ReadRegister(context, 0xF003);
    /* As in the harvest detection, 0xF003 counts only when its bit 0 is set. The shift brings the
       mask in the upper half down to bit 0. */
    uint32_t disabled =
        (((first & 1u) != 0 ? first : 0) | Nexil_ReadRegister(context, 0xF004)) >> 16;
    uint32_t original = 0;
    if (Nexil_WaitForRegister(context, 0x2B01, 1, 0, NEXIL_WAIT_EQUAL | NEXIL_WAIT_NEVER_SKIPPED,
                              kTimeout, 0) != NEXIL_OK) {
        return 0;
    }
    original = Nexil_ReadRegister(context, 0x2B05);
    /* Drops mask bits for back ends that do not exist: a count field of 7 keeps 0xFF. The largest
       field, 15, gives 0x10000 - 1 = 0xFFFF, so the shift cannot overflow. */
    disabled &= (2u << (original & 0xFu)) - 1u;
    if (disabled != 0) {
        MapBackEnds(context, original, disabled);
    }
    /* Runs for an empty mask too, which sets bit 0 of all four registers in every engine. */
    SelectBackEndHalves(context, disabled);
    return 1;
}

static uint32_t GfxConfigStep(Nexil_Context* context)
{
    /* The configuration registers are written only once the gfx engine is idle; otherwise the step
       returns 1 and changes nothing. */
    if (!Nexil_SetDWaitForGfxIdle(context)) {
        return 1;
    }
    CopyRowSize(context);
    if (Nexil_HasCap(context, kCapMemoryRows)) {
        SetupMemoryRows(context);
    }
    if (WriteRasterConfig(context) != 0) {
        return 1;
    }
    /* A failed harvest wait returns 0, the same result as success, but skips the unit trim below. */
    if ((context->gfx.harvestFlags & NEXIL_HARVEST_BACK_ENDS) != 0 && !ApplyHarvest(context)) {
        return 0;
    }
    Nexil_TrimActiveUnits(context, 0x2E1A);
    Nexil_WriteRegister(context, NEXIL_SET_D_SELECT, NEXIL_SET_D_SELECT_ALL);
    return 0;
}

/* ---- step 2, memory controller and frame-buffer clear ---- */

static uint32_t StartDmaCopy(Nexil_Context* context, uint32_t destinationLow,
                             uint32_t destinationHigh, uint32_t sourceLow, uint32_t sourceHigh,
                             uint32_t command)
{
    /* The arguments name the destination first, while the registers take the source first. The
       command is written last, when both addresses are in place. */
    Nexil_WriteRegister(context, 0xC064, sourceLow);
    Nexil_WriteRegister(context, 0xC065, sourceHigh);
    Nexil_WriteRegister(context, 0xC066, destinationLow);
    Nexil_WriteRegister(context, 0xC067, destinationHigh);
    /* Keeps the 21 length bits and bits 31:30, then sets bit 30, so a length of 0x180000 is
       written as 0x40180000. */
    Nexil_WriteRegister(context, 0xC0E8, (command & 0xC01FFFFFu) | 0x40000000u);
    return 0;
}

/* Uses the same address and command registers as StartDmaCopy, so the two must not overlap; the
   length goes in unmasked and has to stay within kClearChunk. */
static void FillChunk(Nexil_Context* context, uint64_t start, uint32_t length)
{
    Nexil_WriteRegister(context, 0xC040, 0);
    Nexil_WriteRegister(context, 0xC064, 0x00030100);
    Nexil_WriteRegister(context, 0xC065, 0);
    Nexil_WriteRegister(context, 0xC066, (uint32_t)start);
    Nexil_WriteRegister(context, 0xC067, (uint32_t)(start >> 32));
    Nexil_WriteRegister(context, 0xC0E8, length | 0x14000000u);
}

/* One fill of the first chunk, then copies of it over the rest, each waited for. */
static void ClearFramebuffer(Nexil_Context* context)
{
    uint64_t start = 0;
    /* Held as a signed value, so a size of zero or below skips the loop instead of becoming a huge
       unsigned count. */
    const int64_t size = (int64_t)context->functions.GetMemorySize(context);
    (void)Nexil_FramebufferBaseAddress(context, &start);
    for (uint64_t done = 0; size > 0 && done < (uint64_t)size;) {
        const uint64_t left = (uint64_t)size - done;
        /* The last piece may be shorter: a size of 0x400000 is cleared as 0x180000, 0x180000 and
           0x100000. */
        const uint32_t length = left < kClearChunk ? (uint32_t)left : kClearChunk;
        const uint64_t at = start + done;
        Nexil_WriteRegister(context, 0x391, 0);
        /* Later pieces are copied from the first one, so its fill has to finish before they start,
           hence the wait in each round. No piece is longer than the first, so a copy never reads
           beyond what was filled. Copies go through the table entry that the installer below sets. */
        if (done == 0) {
            FillChunk(context, start, length);
        } else {
            (void)context->functions.StartDmaCopy(context, (uint32_t)at, (uint32_t)(at >> 32),
                                                  (uint32_t)start, (uint32_t)(start >> 32), length);
        }
        (void)context->functions.WaitDmaIdle(context);
        done += length;
    }
}

static void ApplyEccMode2(Nexil_Context* context)
{
    static const NexilRegisterChange kChanges[] = {
        {0x9D9, 0x38, 0x4},         {0x9E9, 0, 0x1000003},     {0x9C9, 0, 0x201009},
        {0x828, 0xFFFFFFFFu, 0x3F}, {0x7BC, 0xFF, 0x10000001}, {0x7BD, 0xFF, 0x10000002},
        {0x7BE, 0xFF, 0x10000003},  {0x7BF, 0xFF, 0x10000004}, {0x7D4, 0, 0x3000000},
    };
    /* Bit 30 joins the bits to clear in 0x9D5 only when bit 6 of 0x9F3 is set; bit 17 is cleared
       either way. */
    const uint32_t clear9D5 =
        (Nexil_ReadRegister(context, 0x9F3) & 0x40u) != 0 ? 0x40020000u : 0x20000u;
    (void)Nexil_UpdateRegister(context, 0x9D6, 1u << 19, 1u << 23);
    (void)Nexil_UpdateRegister(context, 0x9F1, 1u << 17, 0);
    (void)Nexil_UpdateRegister(context, 0x9D5, clear9D5, 0x1C000);
    Nexil_UpdateRegisters(context, kChanges, COUNT_OF(kChanges));
}

static uint32_t EccStep(Nexil_Context* context)
{
    const uint32_t mode = context->options[kOptionEccMode];
    if (!Nexil_HasCap(context, kCapEcc)) {
        return 0;
    }
    /* Depends on the reserve alone, not on the mode, and comes before the mode's registers are
       changed. */
    if (context->gfx.eccReserve != 0) {
        ClearFramebuffer(context);
    }
    /* Mode 0 clears bit 0 of 0x9C9 and mode 2 applies its full set of changes; another value
       leaves these registers as they are. */
    if (mode == 0) {
        (void)Nexil_UpdateRegister(context, 0x9C9, 1, 0);
    } else if (mode == 2) {
        ApplyEccMode2(context);
    }
    return 0;
}

/* ---- steps 3 to 10, the RLC ---- */

void Nexil_SetDWaitRlcIdle(Nexil_Context* context)
{
    /* A timeout does not end the walk, so the worst case is one full timeout for each array plus
       one for the final wait. */
    for (uint32_t e = 0; e < Nexil_EngineCount(context); ++e) {
        for (uint32_t a = 0; a < Nexil_ArrayCount(context); ++a) {
            (void)Nexil_SetDSelectShaderEngine(context, e, a);
            (void)Nexil_WaitForRegister(context, 0x3121, 0xFFFFFFFFu, 0, NEXIL_WAIT_EQUAL, kTimeout,
                                        1);
        }
    }
    /* 0x3122 is waited for with all engines selected, so the narrow selection of the walk is
       undone first. */
    Nexil_WriteRegister(context, NEXIL_SET_D_SELECT, NEXIL_SET_D_SELECT_ALL);
    (void)Nexil_WaitForRegister(context, 0x3122, 0x7FFFF, 0, NEXIL_WAIT_EQUAL, kTimeout, 1);
}

uint32_t Nexil_SetDStopRlc(Nexil_Context* context)
{
    /* The RLC is turned off before the idle waits, so that they see it winding down. StartRlcStep
       later undoes this write and the one to 0x306A. */
    Nexil_WriteRegister(context, 0x30C0, 0);
    (void)Nexil_DeferredCall(context, 1, Nexil_ClearBits306A, context);
    Nexil_SetDWaitRlcIdle(context);
    return 0;
}

static uint32_t PowerGatingStep(Nexil_Context* context)
{
    (void)Nexil_PlaceRegisterState(context, NULL);
    return Nexil_SetDInitPowerGating(context);
}

static uint32_t DynamicThresholdStep(Nexil_Context* context)
{
    uint32_t threshold = context->options[kOptionDynamicThreshold] & 0xFFu;
    if (!Nexil_HasCap(context, kCapPowerGatingThreshold)) {
        return 0;
    }
    /* Only the low byte of the option counts, and 0 there means 4, so an option of 0x100 also
       gives 4. The byte goes to bits 15:8 of 0x3111, which makes the default 0x600408. */
    threshold = threshold != 0 ? threshold : 4;
    Nexil_WriteRegister(context, 0x30DB, 0);
    Nexil_WriteRegister(context, 0x30D2, 0x8000);
    Nexil_WriteRegister(context, NEXIL_SET_D_SELECT, NEXIL_SET_D_SELECT_ALL);
    Nexil_WriteRegister(context, 0x310F, 0xFFFFFFFFu);
    Nexil_WriteRegister(context, 0x3111, 0x600008u | threshold << 8);
    /* Bit 0 is left clear here; LoadRlcStep sets it, under the same capability, once the microcode
       is in. */
    Nexil_WriteRegister(context, 0x30D9, 0xFFFFF004u);
    return 0;
}

static uint32_t ClockGatingStep(Nexil_Context* context)
{
    Nexil_SetDInitClockGating(context);
    return 0;
}

static uint32_t LoadRlcStep(Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    const NexilMicrocode* image = record != NULL && record->microcodeDirectory != NULL
                                      ? &record->microcodeDirectory[0]
                                      : NULL;
    /* A missing record, directory or image gives 1 before any register is touched. */
    if (image == NULL || image->count == 0 || image->words == NULL) {
        return 1;
    }
    /* The address is written once and every word goes to the same data register, so the load
       relies on the hardware advancing the address. It has to run while the RLC is stopped, which
       is why it sits between the stop and start steps. */
    Nexil_WriteRegister(context, 0x30E2, 0);
    for (uint32_t i = 0; i < image->count; ++i) {
        Nexil_WriteRegister(context, 0x30E3, image->words[i]);
    }
    if (Nexil_HasCap(context, kCapPowerGatingThreshold)) {
        (void)Nexil_UpdateRegister(context, 0x30D9, 0, 1);
    }
    return 0;
}

static uint32_t StartRlcStep(Nexil_Context* context)
{
    /* Bit 0 of this register is also what ReadControllerStates later reports as the gfx run flag. */
    Nexil_WriteRegister(context, 0x30C0, 1);
    (void)Nexil_DeferredCall(context, 1, Nexil_SetBits306A, context);
    return 0;
}

static uint32_t PulseStep(Nexil_Context* context)
{
    return Nexil_PulseGfxReset(context);
}

/* ---- steps 11 and 12, PCI Express ---- */

enum { kPortBase = 0x10010000, kRootBase = 0x01400000 };

static uint32_t ReadRoot(Nexil_Context* context, uint32_t reg)
{
    return Nexil_ReadIndexedRegister14(context, kRootBase + reg);
}

static void WriteRoot(Nexil_Context* context, uint32_t reg, uint32_t value)
{
    Nexil_WriteIndexedRegister14(context, kRootBase + reg, value);
}

/* Any side other than 0 is taken as the second link. */
static uint32_t LinkAddress(int side, uint32_t reg)
{
    return (side == 0 ? 0x01100000u : 0x02100000u) + reg;
}

static uint32_t ReadLink(Nexil_Context* context, int side, uint32_t reg)
{
    return Nexil_ReadIndexedRegister14(context, LinkAddress(side, reg));
}

static void WriteLink(Nexil_Context* context, int side, uint32_t reg, uint32_t value)
{
    Nexil_WriteIndexedRegister14(context, LinkAddress(side, reg), value);
}

static void UpdateSmc(Nexil_Context* context, uint32_t reg, uint32_t clear, uint32_t set)
{
    /* Bits are cleared and then set, so a bit in both masks ends up set. The write is left out
       when nothing would change. */
    const uint32_t old = Nexil_ReadIndexedRegister80(context, reg);
    if (((old & ~clear) | set) != old) {
        Nexil_WriteIndexedRegister80(context, reg, (old & ~clear) | set);
    }
}

static void EnableClockRequests(Nexil_Context* context)
{
    /* In the first two rows the masks together cover the low 16 bits, so that half ends as 0x0101
       whatever it held. The 0xC05001A0 row clears bit 2 and leaves bit 1, which GetReferenceClock
       reads. */
    static const NexilRegisterChange kChanges[] = {
        {0xC05001A8, 0xFEFE, 0x101}, {0xC05001AC, 0xFEFE, 0x101}, {0xC05001A0, 0x4, 0},
        {0xC05001A4, 0x8, 0},        {0xC050019C, 0xFB00, 0x400},
    };
    for (size_t i = 0; i < COUNT_OF(kChanges); ++i) {
        UpdateSmc(context, kChanges[i].reg, kChanges[i].clear, kChanges[i].set);
    }
}

/* Port registers at 0x100100xx, root at 0x014000xx and links at 0x011000xx and 0x021000xx,
 * all behind pair 14. */
static const NexilPcieLayout kPcieLayout = {kPortBase, ReadRoot, WriteRoot,          ReadLink,
                                            WriteLink, 2,        EnableClockRequests};

static uint32_t LinkSpeedStep(Nexil_Context* context)
{
    return Nexil_HasCap(context, NEXIL_CAP_PCIE) ? Nexil_PcieLinkSpeedStep(context, &kPcieLayout)
                                                 : 0;
}

static uint32_t PortSettingsStep(Nexil_Context* context)
{
    return Nexil_PciePortSettingsStep(context, &kPcieLayout);
}

/* ---- steps 14 to 17, the multimedia clocks ---- */

static uint32_t WaitClockStatus(Nexil_Context* context, uint32_t status)
{
    /* The status registers are behind an index/data pair, and the space flag makes the wait poll
       them there rather than as direct registers. */
    return Nexil_WaitForRegister(
        context, status, 1, 1,
        NEXIL_WAIT_EQUAL | NEXIL_WAIT_SPACE_PAIR_80 | NEXIL_WAIT_NEVER_SKIPPED, kTimeout, 0);
}

/* The clock achieved, or 0xFFFFFFFF with the failing wait's or command's result in *failure. */
static uint32_t SetClock(Nexil_Context* context, const NexilSetDClock* clock, uint32_t target,
                         uint32_t* failure)
{
    uint32_t achieved = 0;
    uint32_t post = 0;
    /* The status must be ready before the divider is touched, so an earlier change has settled
       first, and it is waited for again after the write. */
    uint32_t result = WaitClockStatus(context, clock->status);
    /* A target of 0 skips the command table and leaves both results 0, so divider 0 is written and
       0 is returned, which callers can tell from the 0xFFFFFFFF of a failure. */
    if (result == NEXIL_OK && target != 0) {
        result = Nexil_QueryCommandTable60(context, target, &achieved, &post);
    }
    if (result == NEXIL_OK) {
        /* Replaces only the divider in bits 6:0 and keeps the rest of the control register. */
        Nexil_WriteIndexedRegister80(
            context, clock->control,
            (Nexil_ReadIndexedRegister80(context, clock->control) & 0xFFFFFF80u) | (post & 0x7Fu));
        result = WaitClockStatus(context, clock->status);
    }
    *failure = result;
    return result == NEXIL_OK ? achieved : NEXIL_UNKNOWN;
}

uint32_t Nexil_SetDSetClock(Nexil_Context* context, const NexilSetDClock* clock, uint32_t target)
{
    uint32_t failure = 0;
    return SetClock(context, clock, target, &failure);
}

const NexilSetDClock NexilSetDVclk = {0xC05000A4, 0xC05000A8};
const NexilSetDClock NexilSetDDclk = {0xC050009C, 0xC05000A0};
const NexilSetDClock NexilSetDEclk = {0xC05000AC, 0xC05000B0};
const NexilSetDClock NexilSetDSamclk = {0xC05000E4, 0xC05000E8};
static const NexilSetDClock kAclk = {0xC05000DC, 0xC05000E0};

uint32_t Nexil_SetDSetDecoderClocks(Nexil_Context* context, uint32_t vclk, uint32_t dclk)
{
    const NexilSetDClock* clocks[2] = {&NexilSetDVclk, &NexilSetDDclk};
    const uint32_t targets[2] = {vclk, dclk};
    uint32_t* cache = context->gfx.decoderClocks.current;
    for (int i = 0; i < 2; ++i) {
        /* A clock already set is not programmed again. If VCLK fails, DCLK is not tried and
           neither cache entry changes, so the next call tries both again where they differ. */
        if (targets[i] == cache[i]) {
            continue;
        }
        if (Nexil_SetDSetClock(context, clocks[i], targets[i]) == NEXIL_UNKNOWN) {
            return 1;
        }
        /* Stores the clock asked for, not the one achieved, so that the same request matches next
           time. */
        cache[i] = targets[i];
    }
    return 0;
}

static void ClearSmcBit8(Nexil_Context* context, uint32_t reg)
{
    UpdateSmc(context, reg, 0x100, 0);
}

static int BypassApplies(const Nexil_Context* context, uint32_t disabledBit)
{
    return Nexil_HasCap(context, NEXIL_CAP_INTEGRATED) &&
           (context->featureDisable & disabledBit) == 0;
}

static uint32_t DecoderClockStep(Nexil_Context* context)
{
    NexilClockPair* clocks = &context->gfx.decoderClocks;
    uint32_t result = 0;
    if (!Nexil_HasCap(context, kCapQvx)) {
        return 0;
    }
    ClearSmcBit8(context, NexilSetDVclk.control);
    ClearSmcBit8(context, NexilSetDDclk.control);
    /* Zeroing the cache makes the call below program any nonzero default, even if it was set
       before; a default of 0 matches and is skipped. */
    clocks->current[0] = 0;
    clocks->current[1] = 0;
    Nexil_GetDefaultVideoClocks(context, &clocks->requested[0], &clocks->requested[1]);
    result = Nexil_SetDSetDecoderClocks(context, clocks->requested[0], clocks->requested[1]);
    /* The bypass is selected whether or not the clocks were set, and the step still returns their
       result. */
    if (BypassApplies(context, kFeatureQvxBypassDisabled)) {
        Nexil_SetDSelectBypass(context, 0);
        Nexil_SetDSelectBypass(context, 1);
    }
    return result;
}

static uint32_t EncoderClockStep(Nexil_Context* context)
{
    NexilClockPair* clocks = &context->gfx.encoderClocks;
    uint32_t result = 0;
    if (!Nexil_HasCap(context, kCapQvn)) {
        return 0;
    }
    ClearSmcBit8(context, NexilSetDEclk.control);
    Nexil_GetDefaultEncoderClocks(context, &clocks->requested[0], &clocks->requested[1]);
    /* This cache is not zeroed first, unlike the decoder's, so an unchanged request skips the
       programming. On failure the current clocks keep their old values and the step returns 1. */
    if (clocks->requested[0] != clocks->current[0] &&
        Nexil_SetDSetClock(context, &NexilSetDEclk, clocks->requested[0]) == NEXIL_UNKNOWN) {
        result = 1;
    } else {
        clocks->current[0] = clocks->requested[0];
        clocks->current[1] = clocks->requested[0];
    }
    if (BypassApplies(context, kFeatureQvnBypassDisabled)) {
        Nexil_SetDSelectBypass(context, 2);
    }
    return result;
}

static uint32_t AcpClockStep(Nexil_Context* context)
{
    uint32_t clock = 0;
    uint32_t result = 0;
    if (!Nexil_HasCap(context, kCapAcp)) {
        return 0;
    }
    ClearSmcBit8(context, kAclk.control);
    Nexil_GetDefaultAcpClock(context, &clock);
    if (clock != context->setD.acpClock) {
        /* Calls the inner routine to get the actual failure code, which becomes the step's result.
           The cache takes the achieved clock, so a default that cannot be met exactly is
           programmed again on the next run. */
        const uint32_t achieved = SetClock(context, &kAclk, clock, &result);
        if (result == NEXIL_OK) {
            context->setD.acpClock = achieved;
        }
    }
    if (BypassApplies(context, kFeatureAcpBypassDisabled)) {
        Nexil_SetDSelectBypass(context, 4);
        Nexil_SetDSelectBypass(context, 5);
    }
    return result;
}

static uint32_t SamuClockStep(Nexil_Context* context)
{
    uint32_t clock = 0;
    if (!Nexil_HasCap(context, kCapSamu)) {
        return 0;
    }
    context->runFlags &= ~kRunSamuClock;
    ClearSmcBit8(context, NexilSetDSamclk.control);
    /* Zeroed for the same reason as the decoder cache. A clock that fails leaves 0 here, but the
       step still returns 0. */
    context->setD.samuClock = 0;
    clock = Nexil_GetDefaultSamuClock(context);
    if (clock != context->setD.samuClock &&
        Nexil_SetDSetClock(context, &NexilSetDSamclk, clock) != NEXIL_UNKNOWN) {
        context->setD.samuClock = clock;
    }
    if (BypassApplies(context, kFeatureSamuBypassDisabled)) {
        Nexil_SetDSelectBypass(context, 3);
    }
    /* Reads the register and writes it back with bit 5 added, so its other bits survive; this
       happens even when the clock was not set. */
    context->functions.WriteIndirectSpaceB(
        context, 1, context->functions.ReadIndirectSpaceB(context, 1) | 0x20u);
    return 0;
}

/* ---- the list ---- */

static const NexilStep kFinalSteps[] = {
    {0xFFFF, 0, GfxConfigStep},
    {0xFFFF, 0, EccStep},
    {0xFFFF, 0, Nexil_SetDStopRlc},
    {0xFFFF, 0, PulseStep},
    {0xFFFF, 0, PowerGatingStep},
    {0xFFFF, 0, DynamicThresholdStep},
    {0xFFFF, 0, ClockGatingStep},
    {0xFFFF, 0, LoadRlcStep},
    {0xFFFF, 0, StartRlcStep},
    {0xFFFF, 0, Nexil_WriteB02B03Step},
    {0xFFFF, 0, LinkSpeedStep},
    {0xFFFF, 0, PortSettingsStep},
    {0xFFFF, 0, Nexil_SetFunctionBit8Step},
    {0xFFFF, 0, DecoderClockStep},
    {0xFFFF, 0, EncoderClockStep},
    {0xFFFF, 0, AcpClockStep},
    {0xFFFF, 0, SamuClockStep},
};

static uint32_t RunFinalSteps(Nexil_Context* context)
{
    /* The order of the list matters: the threshold step has to write 0x30D9 before the load step
       sets its bit 0, and the stop, load and start steps must keep their sequence. */
    return Nexil_RunStepList(context, kFinalSteps, COUNT_OF(kFinalSteps));
}

void Nexil_InstallSetDFinalSteps(Nexil_Context* context)
{
    context->functions.RunFinalSteps = RunFinalSteps;
    /* ClearFramebuffer calls this entry, so it has to be installed before the final steps run. */
    context->functions.StartDmaCopy = StartDmaCopy;
}
