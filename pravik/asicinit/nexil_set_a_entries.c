/* Function set A's configuration, reset and status entries and its harvest detection. */
#include <stddef.h>
#include <string.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_generation.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_regions.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_a.h"
#include "pravik/asicinit/nexil_shared_gating.h"

/* Supplies the table entries through which the rest of the program reads an ASIC's configuration,
   checks its busy state, starts DMA copies and sizes its memory, and finds which units are
   disabled. The installer at the end writes these functions into context->functions; some of them
   call back through that table, so another set's entry may run in their place. Results are kept in
   the context: gfx for widths, row code and harvest results, chip for memory sizes, and capability
   bits that detection sets or clears. Harvest detection goes from per-array registers to a
   disabled mask, then to the back-end bitmap, then to the display and video checks. */
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

/* The kOption values index context->options, where NEXIL_UNKNOWN means the option is not set. The
   kCap values are bit numbers over an array of 32-bit words, so 46 is word 1, bit 14. */
enum {
    kTimeout = 3000,
    kOptionRBMapOverride = 12,
    kOptionRendBackendNumber = 13,
    kCapWorkstation = 46,
    kCapQvx = 214,
    kCapQvn = 286,
    kCapPowerGatingThreshold = 291,
    kCapRevision1506 = 300
};

/* Register distance of each display controller from the first. The step is uneven (0x300 to
   0x2600), so the offset has to come from the table: register 0x1B9C of controller 2 is 0x1B9C +
   0x2600 = 0x419C. */
static const uint32_t kDisplayOffsets[NEXIL_DISPLAY_CONTROLLERS] = {0x0,    0x300,  0x2600,
                                                                    0x2900, 0x2C00, 0x2F00};

/* An index past the table yields 0, which is also controller 0's offset, so the result cannot tell
   a caller that the index was out of range. */
uint32_t Nexil_DisplayOffset(uint32_t controller)
{
    return controller < NEXIL_DISPLAY_CONTROLLERS ? kDisplayOffsets[controller] : 0;
}

/* Cut to the size of kDisplayOffsets, because callers use it as the loop bound for that table and
   for local arrays of the same length. Without an ASIC record it is 0 and those loops do nothing. */
static uint32_t DisplayCount(const Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    const uint32_t count = record != NULL ? record->displayCount : 0;
    return count < NEXIL_DISPLAY_CONTROLLERS ? count : NEXIL_DISPLAY_CONTROLLERS;
}

/* ---- revision, link, widths ---- */

static uint32_t RevisionClass1506(Nexil_Context* context, NexilChipInfo* chip)
{
    /* The class is the top four bits of the register, so it ranges from 0 to 15. */
    chip->revisionClass = Nexil_ReadRegister(context, 0x1506) >> 28;
    return 0;
}

uint32_t Nexil_SetARevisionClass1559(Nexil_Context* context, NexilChipInfo* chip)
{
    chip->revisionClass = Nexil_ReadRegister(context, 0x1559) >> 28;
    return 0;
}

/* The platform's link method through the host's ACPI call: function 3 notifies, function 2
 * asks for a speed; a host without it answers nothing. */
static uint32_t AskPlatformLink(Nexil_Context* context, uint32_t function, uint32_t speed)
{
    uint32_t answer = 0;
    /* The speed goes in as a 4-byte argument and a 4-byte answer is expected. A failed call gives
       0, which RequestLinkSpeed does not take for the answer 2. */
    if (Nexil_EvalAcpiMethod(context, "NXAM", function, sizeof speed, &speed, sizeof answer,
                             &answer) != NEXIL_OK) {
        return 0;
    }
    return answer;
}

/* Asks the platform for the speed and, on answer 2, notifies it once more. The port's speed
   register is read whatever the answer was, so the caller judges by the port and not by the
   platform. */
static uint32_t RequestLinkSpeed(Nexil_Context* context, uint32_t speed, uint32_t speedRegister)
{
    if (AskPlatformLink(context, 2, speed) == 2) {
        (void)AskPlatformLink(context, 3, 0);
    }
    return Nexil_ReadIndexedRegister14(context, speedRegister);
}

uint32_t Nexil_PcieLinkCapsAt(Nexil_Context* context, uint32_t speedRegister)
{
    const uint32_t speeds = Nexil_GetAllowedLinkSpeeds(context);
    uint32_t caps = 0;
    if (!Nexil_HasCap(context, NEXIL_CAP_PCIE)) {
        return 0;
    }
    /* Speed bit 0 is taken over without asking the port; the two higher speeds need nonzero bits
       in the speed register after their request. Allowed speeds 7 with only bits 19:18 nonzero
       give 0x10000 | 0x20000 = 0x30000. */
    caps = (speeds & 1u) != 0 ? 0x10000u : 0;
    (void)AskPlatformLink(context, 3, 0);
    if ((speeds & 2u) != 0 && (RequestLinkSpeed(context, 3, speedRegister) & 0xC0000u) != 0) {
        caps |= 0x20000u;
    }
    if ((speeds & 4u) != 0 && (RequestLinkSpeed(context, 4, speedRegister) & 0x300000u) != 0) {
        caps |= 0x40000u;
    }
    return caps;
}

static uint32_t GetPcieLinkCaps(Nexil_Context* context)
{
    return Nexil_PcieLinkCapsAt(context, 0xA4);
}

/* Clears, then sets, so a bit in both masks ends up set. The write is left out when the value
   would not change. */
static void UpdatePortRegister(Nexil_Context* context, uint32_t reg, uint32_t clear, uint32_t set)
{
    const uint32_t old = Nexil_ReadIndexedRegister14(context, reg);
    if (((old & ~clear) | set) != old) {
        Nexil_WriteIndexedRegister14(context, reg, (old & ~clear) | set);
    }
}

static uint32_t SetPcieLinkWidth(Nexil_Context* context, uint32_t width)
{
    /* The width code goes into bits 2:0 first, and the control bits follow in three separate
       updates. Each one reads the register again, so it builds on what the port holds by then; bit
       21 is cleared in the second step and set again in the last. Merging the steps would lose
       that sequence. */
    UpdatePortRegister(context, 0xA2, 0x7, width & 7u);
    UpdatePortRegister(context, 0xA2, 0x200000, 0x400000);
    UpdatePortRegister(context, 0xA2, 0, 0x1500);
    UpdatePortRegister(context, 0xA2, 0, 0x600000);
    return 0;
}

/* With bits 7:6 equal to 2, bits 29:28 of addressConfig become 2 (0x20000000) and rowCode is 6 <<
   11 = 0x3000. Value 3 gets the same row code as 0, but is still stored as 3 in addressConfig. The
   other bits of addressConfig are kept, so its base value must be in place before this runs. */
void Nexil_ReadRowSize(Nexil_Context* context)
{
    const uint32_t n = (Nexil_ReadRegister(context, 0x9D8) >> 6) & 3u;
    static const uint32_t kRowCodes[] = {4, 5, 6, 4};
    context->gfx.addressConfig = (context->gfx.addressConfig & ~0x30000000u) | n << 28;
    context->gfx.rowCode = kRowCodes[n] << 11;
}

static void ReadGfxConfig(Nexil_Context* context)
{
    Nexil_ReadRowSize(context);
    context->gfx.saved1503 = Nexil_ReadRegister(context, 0x1503);
}

/* Loads the record's defaults first and then lets the table's ReadGfxConfig refine them; the other
   way round, the defaults would overwrite the row-size bits just read. The table entry must be a
   different function from this one, or the call would never end. */
void Nexil_SetAReadGfxConfigFromCore(Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    if (record != NULL) {
        context->gfx.addressConfig = record->addressConfig;
        context->rasterConfig[0] = record->rasterConfig;
        context->gfx.unitTotal = record->computeUnits;
    }
    context->functions.ReadGfxConfig(context);
}

uint32_t Nexil_ChannelCount(uint32_t code)
{
    /* Codes 4 to 7 do not continue the doubling of 0 to 3: code 4 means 3 channels, not 16. */
    static const uint32_t kChannels[] = {1, 2, 4, 8, 3, 6, 10, 12};
    return code < COUNT_OF(kChannels) ? kChannels[code] : NEXIL_UNKNOWN;
}

uint32_t Nexil_ChannelWidth(Nexil_Context* context)
{
    const uint32_t config = Nexil_ReadRegister(context, 0x9D8);
    /* Bit 11 is tested first and wins over bit 8. */
    if ((config & 0x800u) != 0) {
        return 16;
    }
    return (config & 0x100u) != 0 ? 64 : 32;
}

void Nexil_SetAReadMemoryBusWidth(Nexil_Context* context)
{
    const uint32_t width = Nexil_ChannelWidth(context);
    /* The field has four bits but the channel table has eight entries, so codes 8 to 15 end as
       NEXIL_UNKNOWN. That case is tested before the multiplication below, which would otherwise
       turn the marker into an ordinary-looking width. Code 3 with 32-bit channels gives 8 * 32 =
       256. */
    const uint32_t index = (Nexil_ReadRegister(context, 0x801) >> 12) & 0xFu;
    const uint32_t channels = Nexil_ChannelCount(index);
    context->gfx.channelIndex[0] = index;
    context->gfx.channelIndex[1] = index;
    context->gfx.busWidth = channels == NEXIL_UNKNOWN ? NEXIL_UNKNOWN : channels * width;
    /* The capability survives only when the top four bits of 0xA80 read 0xB; this function never
       sets it. */
    if (Nexil_HasCap(context, kCapPowerGatingThreshold) &&
        (Nexil_ReadRegister(context, 0xA80) >> 28) != 0xB) {
        Nexil_ClearCap(context, kCapPowerGatingThreshold);
    }
}

/* A workstation board's video BIOS part number starts with "PRX". */
static int WorkstationBoard(const Nexil_Context* context)
{
    return strncmp(context->bios.partText, "PRX", 3) == 0;
}

/* Works on the capability words of the chip passed in. Device id bit 4 rules the board out even
   when the part number matches, and the bit is cleared in that case so that no earlier value
   stays. */
uint32_t Nexil_SetADetectWorkstation(Nexil_Context* context, NexilChipInfo* chip)
{
    const uint32_t word = kCapWorkstation / 32;
    const uint32_t bit = 1u << (kCapWorkstation % 32);
    if (WorkstationBoard(context) && (chip->deviceId & 0x10u) == 0) {
        chip->caps[word] |= bit;
    } else {
        chip->caps[word] &= ~bit;
    }
    return 0;
}

/* Bit 1 of register 0x198 selects a quarter of the BIOS reference clock; the integer division
   drops any remainder. */
static uint32_t GetReferenceClock(Nexil_Context* context)
{
    const uint32_t clock = context->bios.referenceClock;
    return (Nexil_ReadRegister(context, 0x198) & 0x2u) != 0 ? clock / 4 : clock;
}

/* ---- memory ---- */

static uint64_t FramebufferSizeRegister(Nexil_Context* context)
{
    /* The register counts megabytes, and the cast before the shift keeps sizes of 4 GB and more:
       0x2000 becomes 0x200000000 bytes. An all-ones read is passed on as the 64-bit all-ones value
       instead of being shifted into a false size. */
    const uint32_t megabytes = Nexil_ReadRegister(context, 0x150A);
    return megabytes == NEXIL_UNKNOWN ? NEXIL_ALL_ONES64 : (uint64_t)megabytes << 20;
}

uint64_t Nexil_SetAGetMemorySize(Nexil_Context* context)
{
    if ((context->state & NEXIL_STATE_FLAG_40) != 0) {
        return 0;
    }
    return FramebufferSizeRegister(context);
}

void Nexil_ClearFramebufferLocation(Nexil_Context* context, int withoutDisplays)
{
    const uint32_t displays = DisplayCount(context);
    if (displays != 0 || withoutDisplays) {
        (void)Nexil_ModifyRegister(context, 0xC0, 0x30000, 0);
    }
    for (uint32_t i = 0; i < displays; ++i) {
        Nexil_WriteRegister(context, 0x1A00 + kDisplayOffsets[i], 0);
    }
    Nexil_WriteRegister(context, 0x809, 0xFFFF);
    /* With the size back at 0, the next SetupMemorySize without the state flag takes it from the
       register again. */
    context->chip.frameBufferSize = 0;
    context->chip.usableFrameBufferSize = 0;
}

/* With the state flag set, the location is cleared and no aperture is placed. Otherwise a size
   already stored in the chip data is kept, while the aperture is placed with the size read from
   the register, so the two can differ. */
static void SetupMemorySize(Nexil_Context* context)
{
    uint64_t size = 0;
    if ((context->state & NEXIL_STATE_FLAG_40) != 0) {
        Nexil_ClearFramebufferLocation(context, 0);
        return;
    }
    size = FramebufferSizeRegister(context);
    if (context->chip.frameBufferSize == 0) {
        context->chip.frameBufferSize = size;
    }
    (void)Nexil_PlaceFramebufferAperture(context, size);
}

uint32_t Nexil_SetAReadStrapRegister(Nexil_Context* context)
{
    return Nexil_ReadRegister(context, 0x1847);
}

static void ReadControllerStates(Nexil_Context* context)
{
    const uint32_t display = Nexil_ReadRegister(context, 0x180) & 1u;
    const uint32_t gfx = Nexil_ReadRegister(context, 0x30C0) & 1u;
    /* Both flags are cleared before being set from the registers, so a controller that has stopped
       does not keep its old flag. */
    context->runFlags = (context->runFlags & ~(NEXIL_RUN_BUS_STATE_1 | NEXIL_RUN_BUS_STATE_11)) |
                        (display != 0 ? NEXIL_RUN_BUS_STATE_1 : 0) |
                        (gfx != 0 ? NEXIL_RUN_BUS_STATE_11 : 0);
}

/* ---- display stall, busy and idle ---- */

uint32_t Nexil_IsDisplayStalled(Nexil_Context* context)
{
    /* Entries are filled for enabled controllers only; the candidates mask guards each later read,
       so an unfilled entry is never compared. */
    uint32_t counters[NEXIL_DISPLAY_CONTROLLERS];
    uint32_t candidates = 0;
    for (uint32_t i = 0; i < DisplayCount(context); ++i) {
        if ((Nexil_ReadRegister(context, 0x1B9C + kDisplayOffsets[i]) & 1u) != 0) {
            counters[i] = Nexil_ReadRegister(context, 0x1BA8 + kDisplayOffsets[i]) & 0x1FFFFFFFu;
            candidates |= 1u << i;
        }
    }
    /* Every round compares with the first sample, so one change is enough to drop a controller for
       good. With no controller enabled the mask is empty and the first round returns 0. A stall is
       reported after ten rounds, about one millisecond of delay. */
    for (uint32_t round = 0; round < 10; ++round) {
        for (uint32_t i = 0; i < DisplayCount(context); ++i) {
            if ((candidates & (1u << i)) != 0 &&
                (Nexil_ReadRegister(context, 0x1BA8 + kDisplayOffsets[i]) & 0x1FFFFFFFu) !=
                    counters[i]) {
                candidates &= ~(1u << i);
            }
        }
        if (candidates == 0) {
            return 0;
        }
        Nexil_Delay(context, 100);
    }
    return 1;
}

static uint32_t IsGfxBusy(Nexil_Context* context)
{
    return Nexil_ReadRegister(context, 0x2004) >> 31;
}

/* Stricter than the inverse of IsGfxBusy: besides bit 31 of 0x2004, two more registers must read
   zero and 0x394 must equal one exact value. Both functions can therefore return 0 at the same
   moment. */
static uint32_t IsGfxIdle(Nexil_Context* context)
{
    return (Nexil_ReadRegister(context, 0x2004) & 0x80000000u) == 0 &&
                   Nexil_ReadRegister(context, 0x2002) == 0 &&
                   Nexil_ReadRegister(context, 0x393) == 0 &&
                   Nexil_ReadRegister(context, 0x394) == 0x200000C0u
               ? 1u
               : 0u;
}

/* The sense is inverted: flag 0 sets bit 29 of register 0x5CC, any other flag clears it. */
static uint32_t SetBusMasterBlock(Nexil_Context* context, uint32_t flag)
{
    (void)Nexil_ModifyRegister(context, 0x5CC, 0x20000000u, flag == 0 ? 0x20000000u : 0);
    return 0;
}

/* ---- DMA, straps, gfx power gating, GPIO ---- */

static uint32_t WaitDmaIdle(Nexil_Context* context)
{
    Nexil_WriteRegister(context, 0x391, 0);
    return Nexil_WaitForRegister(context, 0x21A0, 0x80000000u, 0x80000000u, NEXIL_WAIT_NOT_EQUAL,
                                 500, 1) != NEXIL_OK
               ? 1u
               : 0u;
}

static uint32_t GetDmaMaxCount(Nexil_Context* context)
{
    (void)context;
    /* The same 21 low bits that StartDmaCopy lets through from its command. */
    return 0x1FFFFF;
}

static uint32_t StartDmaCopy(Nexil_Context* context, uint32_t destinationLow,
                             uint32_t destinationHigh, uint32_t sourceLow, uint32_t sourceHigh,
                             uint32_t command)
{
    Nexil_WriteRegister(context, 0x391, 0);
    Nexil_WriteRegister(context, 0x2164, sourceLow);
    Nexil_WriteRegister(context, 0x2165, sourceHigh);
    Nexil_WriteRegister(context, 0x2166, destinationLow);
    Nexil_WriteRegister(context, 0x2167, destinationHigh);
    /* The command goes last, after both addresses are in their registers. Bits 29:21 of the
       caller's value are dropped and bit 30 is forced on, so 0x00301000 is written as 0x40101000. */
    Nexil_WriteRegister(context, 0x2168, (command & 0xC01FFFFFu) | 0x40000000u);
    return 0;
}

/* Switching on needs only bit 0 of 0x30C3. Switching off also has to bring the units back, by one
   of two ways chosen from the clock-gating mask. The result is 0 even when the wait below times
   out. */
static uint32_t SetGfxPowerGatingState(Nexil_Context* context, uint32_t on)
{
    const uint32_t mask = Nexil_GetEffectiveClockGating(context);
    (void)Nexil_ModifyRegister(context, 0x30C3, 1, on ? 1u : 0);
    if (on) {
        return 0;
    }
    if ((mask & 0x10u) != 0) {
        uint32_t expected = 0x1F1F;
        Nexil_WriteRegister(context, 0x3104, 0x1F1F);
        /* With mask bit 3 the expected value is read from the hardware instead of the fixed
           0x1F1F: 0x24D7 is read under two selections of 0x200B, the first going to bits 15:8 and
           the second to bits 7:0. Reads of 0x0F and then 0x1F make 0x0F1F, which the low half of
           0x3103 must reach. */
        if ((mask & 0x8u) != 0) {
            Nexil_WriteRegister(context, 0x200B, 0x100);
            expected = Nexil_ReadRegister(context, 0x24D7) << 8;
            Nexil_WriteRegister(context, 0x200B, 0);
            expected |= Nexil_ReadRegister(context, 0x24D7);
        }
        (void)Nexil_WaitForRegister(context, 0x3103, 0xFFFF, expected & 0xFFFFu, NEXIL_WAIT_EQUAL,
                                    kTimeout, 1);
    } else {
        Nexil_WriteRegister(context, 0x200B, 0xE0000000u);
        Nexil_WriteRegister(context, 0x24D5, 0xFF);
    }
    return 0;
}

uint32_t Nexil_ReadGpioPinAt(Nexil_Context* context, uint32_t maskRegister, uint32_t inputRegister,
                             uint32_t pin, uint8_t* level)
{
    /* The pin number wraps at 32, which keeps the shift defined; pin 33 reads pin 1. */
    const uint32_t bit = 1u << (pin & 31u);
    const uint32_t mask = Nexil_ReadRegister(context, maskRegister);
    if ((mask & bit) != 0) {
        Nexil_WriteRegister(context, maskRegister, mask & ~bit);
    }
    *level = (Nexil_ReadRegister(context, inputRegister) & bit) != 0 ? 1 : 0;
    /* The mask register is put back only when it was changed above, using the value saved before
       the read. */
    if ((mask & bit) != 0) {
        Nexil_WriteRegister(context, maskRegister, mask);
    }
    return 0;
}

static uint32_t ReadGpioPin(Nexil_Context* context, uint32_t pin, uint8_t* level)
{
    return Nexil_ReadGpioPinAt(context, 0x5E8, 0x5E9, pin, level);
}

/* ---- slots 0 and 1 ---- */

static uint32_t RunFinalStepsAfterRestore(Nexil_Context* context)
{
    /* Goes through the table, so it runs whichever RunFinalSteps is installed at the time of the
       call. */
    return context->functions.RunFinalSteps(context);
}

/* The gating mask is taken before the waits, and gating is applied after them. The results of both
   waits are ignored, so gating is restored even when the GPU did not become idle. */
static uint32_t WaitIdleAndRestoreGating(Nexil_Context* context)
{
    const uint32_t mask = Nexil_GetEffectiveClockGating(context);
    (void)Nexil_WaitForGpuIdle(context);
    (void)context->functions.WaitForGfxIdle(context);
    if (Nexil_HasGenerationABC(context)) {
        if ((mask & 0x20u) != 0) {
            Nexil_SetBlockClockGating(context, 2);
        }
        if ((mask & 0x40u) != 0) {
            Nexil_SetAllPowerGating(context, 2);
        }
    }
    return 0;
}

/* ---- harvest detection ---- */

static uint32_t MaskedHigh(Nexil_Context* context, uint32_t reg, uint32_t mask)
{
    /* Bit 0 tells whether the register's other bits count; when it is clear the register
       contributes nothing. 0x00040001 under mask 0xFFFF0000 gives 0x00040000, while 0x00040000
       gives 0. */
    const uint32_t value = Nexil_ReadRegister(context, reg);
    return (value & 1u) != 0 ? value & mask : 0;
}

static void BuildBackEndBitmap(Nexil_Context* context, uint32_t disabled)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    const uint32_t override = context->options[kOptionRBMapOverride];
    const uint32_t arrays = Nexil_ArrayCount(context);
    /* A total of 32 or more counts as 0, which keeps the shifts by back-end number within 32 bits. */
    const uint32_t total = record != NULL && record->backEnds < 32 ? record->backEnds : 0;
    const uint32_t wanted = context->options[kOptionRendBackendNumber];
    NexilGfxState* gfx = &context->gfx;
    gfx->backEndBitmap = 0;
    gfx->backEndCount = 0;
    /* The override replaces detection, so the disabled mask is not looked at. It has two bits per
       array and four per engine, while the bitmap is packed by the real array count. With one
       array per engine, 0x31 gives code 1 for engine 0 and 3 for engine 1: bitmap 0x1 | 0x3 << 2 =
       0xD, count 3. */
    if (override != NEXIL_UNKNOWN) {
        for (uint32_t e = 0; e < Nexil_EngineCount(context); ++e) {
            for (uint32_t a = 0; a < arrays; ++a) {
                const uint32_t code = (override >> (4 * e + 2 * a)) & 3u;
                if (code != 0) {
                    gfx->backEndCount += code == 3 ? 2u : 1u;
                    gfx->backEndBitmap |= code << (2 * (arrays * e + a));
                }
            }
        }
        gfx->harvestFlags |= 0x8u;
        return;
    }
    for (uint32_t i = 0; i < total; ++i) {
        if ((disabled & (1u << i)) == 0) {
            gfx->backEndBitmap |= 1u << i;
            ++gfx->backEndCount;
        }
    }
    /* A wanted count is honoured only from half the total up to one below it, since at most one
       back end is taken from each pair. Pairs already missing a member are skipped. With 8 back
       ends, none disabled and 6 wanted, bits 0 and 2 go and 0xFF becomes 0xFA. */
    if (wanted != NEXIL_UNKNOWN && wanted >= total / 2 && wanted < total) {
        uint32_t reduce = total - wanted;
        for (uint32_t k = 0; 2 * k + 1 < total && reduce > 0; ++k) {
            if (((gfx->backEndBitmap >> (2 * k)) & 3u) == 3u) {
                gfx->backEndBitmap &= ~(1u << (2 * k));
                --gfx->backEndCount;
                gfx->harvestFlags |= 0x8u;
                --reduce;
            }
        }
    }
}

static void DetectUnitHarvest(Nexil_Context* context, uint32_t* disabledBackEnds)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    /* Limited to 16 because the disabled units are read from the upper 16 bits of the registers; a
       missing record also gives 16. */
    const uint32_t units =
        record != NULL && record->unitsPerArray < 16 ? record->unitsPerArray : 16;
    const uint32_t arrays = Nexil_ArrayCount(context);
    const uint32_t engines = Nexil_EngineCount(context);
    /* The zero test on engines * arrays protects the two divisions. Without a record the share is
       0, so the mask is 0 and no back end is reported as disabled. */
    const uint32_t perArray =
        record != NULL && engines * arrays != 0 ? record->backEnds / engines / arrays : 0;
    const uint32_t backEndMask = perArray >= 16 ? 0xFFFFu : (1u << perArray) - 1u;
    NexilGfxState* gfx = &context->gfx;
    /* The registers read in this loop belong to the selected engine and array, so each pass
       selects first. After the loop the selection is set back to all, as later register accesses
       expect. */
    for (uint32_t e = 0; e < engines; ++e) {
        for (uint32_t a = 0; a < arrays; ++a) {
            const uint32_t unitMask = (1u << units) - 1u;
            uint32_t disabled = 0;
            uint32_t backEnds = 0;
            (void)context->functions.SelectShaderEngine(context, e, a);
            disabled =
                (MaskedHigh(context, 0x226F, 0xFFFF0000u) | Nexil_ReadRegister(context, 0x2270)) >>
                16;
            if ((disabled & unitMask) != 0) {
                gfx->harvestFlags |= 0x1u;
            }
            /* Stored as active units, the inverse of what the registers hold. With 10 units and
               disabled bits 0x4, the mask 0x3FF leaves 0x3FB. */
            gfx->activeUnits[e][a] = ~disabled & unitMask;
            if (((Nexil_ReadRegister(context, 0x2307) | Nexil_ReadRegister(context, 0x2308)) &
                 0xFF0000u) != 0) {
                gfx->harvestFlags |= 0x2u;
            }
            if (((Nexil_ReadRegister(context, 0x263C) | Nexil_ReadRegister(context, 0x39F)) &
                 0x80000000u) != 0) {
                gfx->harvestFlags |= 0x4u;
            }
            backEnds =
                ((MaskedHigh(context, 0x263D, 0xFF0000u) | Nexil_ReadRegister(context, 0x26DF)) >>
                 16) &
                backEndMask;
            if (backEnds != 0) {
                gfx->harvestFlags |= 0x8u;
            }
            *disabledBackEnds |= backEnds << (2 * (arrays * e + a));
        }
    }
    (void)context->functions.SelectShaderEngine(context, NEXIL_UNKNOWN, NEXIL_UNKNOWN);
}

/* Joins two sources: bit 1 of the fuse, which counts only when its bit 0 is set, and the masked
   bits of a plain register. Callers test the result only for being nonzero. */
static uint32_t FusedOff(Nexil_Context* context, uint32_t indexed, uint32_t reg, uint32_t mask)
{
    const uint32_t fuse = Nexil_ReadIndexedRegister64(context, indexed);
    return ((fuse & 1u) != 0 ? fuse & 2u : 0) | (Nexil_ReadRegister(context, reg) & mask);
}

uint32_t Nexil_SetADetectHarvest(Nexil_Context* context)
{
    NexilGfxState* gfx = &context->gfx;
    uint32_t disabled = 0;
    uint32_t displays = 0;
    /* The order matters: this fills the disabled mask that BuildBackEndBitmap needs next. */
    DetectUnitHarvest(context, &disabled);
    BuildBackEndBitmap(context, disabled);
    if ((2u * Nexil_ReadStrapBit(context, 0x5B) | Nexil_ReadStrapBit(context, 0x5A)) != 0) {
        gfx->harvestFlags |= 0x10u;
    } else {
        /* Reached only when neither strap bit is set. Register 0x828 is changed just for the read
           of 0xC8C and then given the fixed value 0x3F, not its earlier contents. */
        Nexil_WriteRegister(context, 0x828, 0x80000000u);
        if ((Nexil_ReadRegister(context, 0xC8C) & 1u) != 0) {
            gfx->harvestFlags |= 0x10u;
        }
        Nexil_WriteRegister(context, 0x828, 0x3F);
    }
    if ((MaskedHigh(context, 0x2452, 0xFFFF0000u) | Nexil_ReadRegister(context, 0x2453)) != 0) {
        gfx->harvestFlags |= 0x20u;
    }
    {
        const uint32_t fuse = Nexil_ReadIndexedRegister64(context, 0x43);
        displays =
            ((fuse & 1u) != 0 ? fuse & 0x7Eu : 0) | (Nexil_ReadRegister(context, 0x177F) & 0x7Eu);
    }
    if (displays != 0) {
        gfx->harvestFlags |= 0x40u;
        /* Displays sit in bits 6:1, so the shift makes bit 0 stand for controller 0. When the mask
           covers exactly the record's displays, for example 0x3F for six, the capability that
           selects revision register 0x1506 is set. */
        gfx->disabledDisplayMask = displays >> 1;
        if (gfx->disabledDisplayMask == (1u << DisplayCount(context)) - 1u) {
            Nexil_SetCap(context, kCapRevision1506);
        }
    }
    if (FusedOff(context, 0x48, 0x38FF, 0x2u) != 0) {
        gfx->harvestFlags |= 0x80u;
        /* Flag and capability change together, so code that tests the capability sees the QVX
           block as absent; the QVN case below works the same way. */
        Nexil_ClearCap(context, kCapQvx);
    }
    if (FusedOff(context, 0x4B, 0x8000, 0x80000000u) != 0) {
        gfx->harvestFlags |= 0x100u;
        Nexil_ClearCap(context, kCapQvn);
    }
    return 0;
}

/* ---- the installer ---- */

void Nexil_InstallSetAEntries(Nexil_Context* context)
{
    NexilAsicFunctionTable* table = &context->functions;
    table->RunFinalStepsAfterRestore = RunFinalStepsAfterRestore;
    table->WaitIdleAndRestoreGating = WaitIdleAndRestoreGating;
    /* Chosen once, from the capability at install time; a later change of that bit takes effect
       only when the entries are installed again. */
    table->GetRevisionClass =
        Nexil_HasCap(context, kCapRevision1506) ? RevisionClass1506 : Nexil_SetARevisionClass1559;
    table->GetPcieLinkCaps = GetPcieLinkCaps;
    table->SetPcieLinkWidth = SetPcieLinkWidth;
    /* On integrated ASICs these two entries keep whatever the table already holds. */
    if (!Nexil_HasCap(context, NEXIL_CAP_INTEGRATED)) {
        table->ReadGfxConfig = ReadGfxConfig;
        table->ReadMemoryBusWidth = Nexil_SetAReadMemoryBusWidth;
    }
    table->DetectWorkstation = Nexil_SetADetectWorkstation;
    table->GetReferenceClock = GetReferenceClock;
    table->SetupMemorySize = SetupMemorySize;
    table->GetMemorySize = Nexil_SetAGetMemorySize;
    table->ReadControllerStates = ReadControllerStates;
    table->IsDisplayStalled = Nexil_IsDisplayStalled;
    table->IsGfxBusy = IsGfxBusy;
    table->IsGfxIdle = IsGfxIdle;
    table->SetBusMasterBlock = SetBusMasterBlock;
    table->WaitDmaIdle = WaitDmaIdle;
    table->GetDmaMaxCount = GetDmaMaxCount;
    table->StartDmaCopy = StartDmaCopy;
    table->ReadStrapRegister = Nexil_SetAReadStrapRegister;
    table->SetGfxPowerGatingState = SetGfxPowerGatingState;
    table->ReadGpioPin = ReadGpioPin;
}
