/* Set D's video-decoder (QVX) and video-encoder (QVN) start and stop, the SAMU entries and the
 * engine set-up of the DMA engines, the gfx ring and the compute queues (slot 71). */
#include <stddef.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_a.h"
#include "pravik/asicinit/nexil_set_d.h"

/* Brings the video blocks, the SAMU and five command engines up and down through register
   sequences, and publishes the entry points in the context's function table. The decoder and
   encoder follow one pattern: clocks first, then address configuration, gating and memory windows,
   then release and a wait for the ready bit; a stop waits for idle before it changes anything.
   InitEngine takes a block of request words and sends it to the DMA, gfx or compute handler, where
   start loads microcode and programs the ring, run lifts the halt, stop sets it and query reports
   versions. Saved registers and current clocks live in the context, so each stop relies on what
   the start before it recorded. */
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

/* The two option values are indexes into context->options, and kCapSecondEngine is a capability
   number. The feature and clock-gating values are masks of disable bits, where a set bit switches
   the function off; the platform values are masks that select a behaviour. */
enum {
    kTimeout = 3000,
    kSamuTimeout = 500,
    kOptionSemaphoreIncomplete = 49,
    kOptionSemaphoreWaitFail = 50,
    kCapSecondEngine = 275,
    kFeatureQvxBypassDisabled = 0x10,
    kFeatureQvnBypassDisabled = 0x100,
    kFeatureQvnCombineDisabled = 0x800,
    kClockGatingQvnDisabled = 0x2,
    kPlatformStallOverride = 0x100,
    kPlatformQvxGating1 = 0x400,
    kPlatformQvxGating2 = 0x800,
    kPlatformQvxGating3 = 0x8000,
    kPlatformQvnSoftwareGating = 0x80000,
    kIdleClock = 10000
};

/* Succeeds when the masked register equals value. Decoder waits pass group 4 and encoder waits
   group 8. The SAMU wake does not use this helper, because it needs the never-skipped flag. */
static uint32_t Wait(Nexil_Context* context, uint32_t reg, uint32_t mask, uint32_t value,
                     uint32_t timeout, uint32_t group)
{
    return Nexil_WaitForRegister(context, reg, mask, value, NEXIL_WAIT_EQUAL, timeout, group);
}

static int StallOverride(const Nexil_Context* context)
{
    return (context->platformOptions & kPlatformStallOverride) != 0;
}

/* Bounds the loops that index windows and step through the window registers. A count of 0 is
   accepted and leaves those registers alone. */
static int ValidWindows(const NexilVideoRequest* request)
{
    return request != NULL && request->count <= NEXIL_VIDEO_WINDOWS;
}

static uint32_t WindowLow(const NexilVideoWindow* window)
{
    return window->address;
}

/* ---- the video decoder ---- */

static void WriteAddressConfigToQvx(Nexil_Context* context)
{
    /* All six places receive the same stored value; these three are reached through an index and
       data register pair, the others directly. */
    static const uint32_t kIndexed[] = {0x48, 0x114, 0x4C};
    const uint32_t config = context->gfx.addressConfigCopy;
    Nexil_WriteRegister(context, 0x3BD4, config);
    Nexil_WriteRegister(context, 0x3BD5, config);
    Nexil_WriteRegister(context, 0x3BD3, config);
    for (size_t i = 0; i < COUNT_OF(kIndexed); ++i) {
        Nexil_WriteRegisterPair(context, 0x3DDD, 0x3DDE, kIndexed[i], config);
    }
}

/* Option 1 or 3 clears the override bits in 0x3D2A, and option 3 also turns gating on. Option 2
   alone changes nothing here, and with none of the three, bit 0 of 0x3D2C is cleared. */
static void StartQvxClockGating(Nexil_Context* context)
{
    const uint32_t options = context->platformOptions;
    if ((options & (kPlatformQvxGating1 | kPlatformQvxGating3)) != 0) {
        (void)Nexil_ModifyRegister(context, 0x3D2A, 0xFFFF7, 0);
        if ((options & kPlatformQvxGating3) != 0) {
            Nexil_SetDQvxGating(context, 1);
        }
    } else if ((options & kPlatformQvxGating2) == 0) {
        (void)Nexil_ModifyRegister(context, 0x3D2C, 1, 0);
    }
}

/* The address is split over three places: bits 28 to 31 and bits 32 to 39 come from the base, bits
   3 to 27 from each window. All windows must therefore share the base's upper bits. Base
   0x123450000 gives 2 for 0x3D65 and 0x80090001 for 0x3D26. */
static void ProgramQvxWindows(Nexil_Context* context, const NexilVideoRequest* request)
{
    const uint32_t low = (uint32_t)request->base;
    (void)Nexil_ModifyRegister(context, 0x3D65, 0xF, low >> 28);
    Nexil_WriteRegister(context, 0x3D26, 0x80090000u | (uint32_t)((request->base >> 32) & 0xFFu));
    for (uint32_t i = 0; i < request->count; ++i) {
        /* Each window takes a pair of registers, so window 1 uses 0x3D84 and 0x3D85. A window
           address of 0x23450000 is written as 0x68A000, which is its low 28 bits divided by 8. */
        Nexil_WriteRegister(context, 0x3D82 + 2 * i,
                            (WindowLow(&request->windows[i]) >> 3) & 0x1FFFFFFu);
        Nexil_WriteRegister(context, 0x3D83 + 2 * i, request->windows[i].size);
    }
}

static uint32_t StartQvx(Nexil_Context* context, const NexilVideoRequest* request)
{
    /* Each row names a register, the bits to clear and the bits to set; a clear mask of all ones
       replaces the whole value. The rows are applied as a sequence, so their order is part of the
       programming. */
    static const NexilRegisterChange kStart[] = {
        {0x398, 0x40000, 0},
        {0x3D98, 0, 0x200},
        {0x3D40, 0x2, 0},
        {0x3D6D, 0xFFFFFFFFu, 0},
        {0x3D6F, 0xFFFFFFFFu, 0},
        {0x3D68, 0xFFFFFFFFu, 0},
        {0x3D66, 0xFFFFFFFFu, 0x203108},
    };
    static const NexilRegisterChange kTiming[] = {
        {0x3D77, 0xFFFFFFFFu, 0x10}, {0x3D79, 0xFFFFFFFFu, 67903552},
        {0x3D7A, 0xFFFFFFFFu, 0},    {0x3D7B, 0xFFFFFFFFu, 67903552},
        {0x3D7C, 0xFFFFFFFFu, 0},    {0x3D7E, 0xFFFFFFFFu, 0},
        {0x3D7D, 0xFFFFFFFFu, 0x88}, {0x3DAB, 0, 0x2},
    };
    /* Bit 0 of 0x3DAB goes on before bit 0x40000 of 0x3D98 is dropped. */
    static const NexilRegisterChange kRun[] = {
        {0x3DAC, 0xFFFFFFFFu, 0x10},
        {0x3DAB, 0, 0x1},
        {0x3D98, 0x40000, 0},
    };
    /* The three bits of 0x3DA0 are released one per write, 0x2000 last. StopQvx raises them in the
       opposite order, beginning with 0x2000. */
    static const NexilRegisterChange kRelease[] = {
        {0x3D3D, 0x100, 0},
        {0x3DA0, 0x4, 0},
        {0x3DA0, 0x8, 0},
        {0x3DA0, 0x2000, 0},
    };
    const NexilClockPair* clocks = &context->gfx.decoderClocks;
    uint32_t saved = 0;
    /* Checked before the first register write, so a bad request leaves the hardware as it was. */
    if (!ValidWindows(request)) {
        return 1;
    }
    (void)Nexil_ModifyRegister(context, 0x3DAF, 0, 0x4);
    if ((context->featureDisable & kFeatureQvxBypassDisabled) == 0) {
        const uint32_t result =
            Nexil_SetDSetDecoderClocks(context, clocks->requested[0], clocks->requested[1]);
        /* A clock failure is passed on with its own code, while the other failures here return 1. */
        if (result != 0) {
            return result;
        }
    }
    WriteAddressConfigToQvx(context);
    StartQvxClockGating(context);
    Nexil_ModifyRegisters(context, kStart, COUNT_OF(kStart));
    Nexil_ModifyRegisters(context, kTiming, COUNT_OF(kTiming));
    if (StallOverride(context)) {
        (void)Nexil_ModifyRegister(context, 0x861, 0, 0x40);
    }
    Nexil_UpdateQvxContextRegister(context, 0x9B, 0x10, 0);
    ProgramQvxWindows(context, request);
    Nexil_ModifyRegisters(context, kRun, COUNT_OF(kRun));
    Nexil_UpdateQvxContextRegister(context, 0x9B, 0x10, 0);
    Nexil_ModifyRegisters(context, kRelease, COUNT_OF(kRelease));
    /* Nothing below runs until the decoder reports ready, so a timeout leaves 0x9E0 and its saved
       copy unchanged. */
    if (Wait(context, 0x3DAF, 0x2, 0x2, kTimeout, 4) != NEXIL_OK) {
        return 1;
    }
    (void)Nexil_ModifyRegister(context, 0x3D40, 0, 0x2);
    (void)Nexil_ModifyRegister(context, 0x3DAF, 0x4, 0);
    /* The two low bits become 2 while the decoder runs, and StopQvx puts back just those two: a
       saved 0x35 is written as 0x36 and the stop restores 1. Starts and stops have to alternate,
       since each start overwrites the saved copy. */
    saved = Nexil_ReadRegister(context, 0x9E0);
    context->gfx.saved9E0 = saved;
    Nexil_WriteRegister(context, 0x9E0, (saved & ~0x1u) | 0x2u);
    return 0;
}

static uint32_t StopQvx(Nexil_Context* context)
{
    const uint32_t options = context->platformOptions;
    uint32_t control = 0;
    /* Both idle conditions must hold before the stop changes a register, so a decoder that is
       still working is left running and 1 is returned. */
    if (Wait(context, 0x3D67, 0xF, 0xF, kTimeout, 4) != NEXIL_OK ||
        Wait(context, 0x3DAF, 0x5, 0, kTimeout, 4) != NEXIL_OK) {
        return 1;
    }
    (void)Nexil_ModifyRegister(context, 0x3D3D, 0, 0x100);
    /* Setting bit 0x100 above asks for a further quiet state; both bits of 0x240 must appear
       before the block is taken down. */
    if (Wait(context, 0x3D67, 0x240, 0x240, kTimeout, 4) != NEXIL_OK) {
        return 1;
    }
    (void)Nexil_ModifyRegister(context, 0x3D98, 0x210, 0);
    /* Read once and then written three times with a growing set of bits, so the steps add up to
       0x200C without reading the register again. */
    control = Nexil_ReadRegister(context, 0x3DA0);
    Nexil_WriteRegister(context, 0x3DA0, control | 0x2000u);
    Nexil_WriteRegister(context, 0x3DA0, control | 0x2004u);
    Nexil_WriteRegister(context, 0x3DA0, control | 0x200Cu);
    Nexil_WriteRegister(context, 0x3DAF, 0);
    if ((options & kPlatformQvxGating1) != 0) {
        (void)Nexil_ModifyRegister(context, 0x3D2A, 0, 0xFFFB7);
    } else if ((options & (kPlatformQvxGating2 | kPlatformQvxGating3)) != 0) {
        Nexil_SetDQvxGating(context, 0);
    }
    /* Lowers both decoder clocks to kIdleClock, under the same condition that let StartQvx raise
       them. */
    if ((context->featureDisable & kFeatureQvxBypassDisabled) == 0 &&
        Nexil_SetDSetDecoderClocks(context, kIdleClock, kIdleClock) != 0) {
        return 1;
    }
    (void)Nexil_ModifyRegister(context, 0x9E0, 0x3, context->gfx.saved9E0 & 0x3u);
    return 0;
}

/* ---- the video encoder ---- */

/* The encoder clock through the SMC unless bypass is disabled: 0, or 1. */
static uint32_t SetEncoderClock(Nexil_Context* context, uint32_t clock)
{
    /* Nothing is recorded when bypass is disabled. Otherwise the clock is requested only if it
       differs from the current one, so asking for 10000 twice makes one request. A failed request
       leaves the record unchanged, and the next call tries again. */
    NexilClockPair* clocks = &context->gfx.encoderClocks;
    if ((context->featureDisable & kFeatureQvnBypassDisabled) != 0) {
        return 0;
    }
    if (clock != clocks->current[0] &&
        Nexil_SetDSetClock(context, &NexilSetDEclk, clock) == NEXIL_UNKNOWN) {
        return 1;
    }
    clocks->current[0] = clock;
    clocks->current[1] = clock;
    return 0;
}

/* StartQvn passes 0 and StopQvn passes 1. The platform option picks the software or the hardware
   variant, and the disable bit turns both off. */
static void SetQvnGating(Nexil_Context* context, uint32_t argument)
{
    if ((context->clockGatingDisable & kClockGatingQvnDisabled) != 0) {
        return;
    }
    if ((context->platformOptions & kPlatformQvnSoftwareGating) != 0) {
        Nexil_SetDQvnSoftwareGating(context, argument);
    } else {
        Nexil_SetDQvnHardwareGating(context, argument);
    }
}

/* Windows are written as offsets from the base, unlike the decoder's. The 32-bit subtraction stays
   right when a window lies across a 4 GiB boundary: low words 0x00010000 and 0xFFFF0000 give
   0x20000. The base itself is written in units of 256. */
static void ProgramQvnWindows(Nexil_Context* context, const NexilVideoRequest* request)
{
    const uint32_t low = (uint32_t)request->base;
    Nexil_WriteRegister(context, 0x8517, (uint32_t)(request->base >> 8));
    for (uint32_t i = 0; i < request->count; ++i) {
        Nexil_WriteRegister(context, 0x8009 + 2 * i, WindowLow(&request->windows[i]) - low);
        Nexil_WriteRegister(context, 0x800A + 2 * i, request->windows[i].size);
    }
}

static uint32_t StartQvn(Nexil_Context* context, const NexilVideoRequest* request)
{
    static const uint32_t kAddressCopies[] = {0x8392, 0x8393, 0x83A5, 0x83A6};
    static const NexilRegisterChange kStart[] = {
        {0x81E8, 0xFFFFFFFFu, 7}, {0x398, 0x1000000, 0},    {0x852D, 0xFFFFFFFFu, 0},
        {0x852E, 0xFFFFFFFFu, 0}, {0x8528, 0xFFFFFFFFu, 0}, {0x8526, 0xFFFFFFFFu, 0x200000},
    };
    if (!ValidWindows(request)) {
        return 1;
    }
    (void)Nexil_ModifyRegister(context, 0x8001, 0, 1);
    /* The clock is raised before the address copies and the start rows are written; a failure ends
       the start here. */
    if (SetEncoderClock(context, context->gfx.encoderClocks.requested[0]) != 0) {
        return 1;
    }
    /* The encoder keeps four copies of the address configuration, and all are given the same
       value. */
    for (size_t i = 0; i < COUNT_OF(kAddressCopies); ++i) {
        Nexil_WriteRegister(context, kAddressCopies[i], context->gfx.addressConfigCopy);
    }
    if ((Nexil_GetEffectivePowerGating(context) & 0x40u) != 0) {
        Nexil_SetDQvnClockGatingDefaults(context);
    }
    Nexil_ModifyRegisters(context, kStart, COUNT_OF(kStart));
    if (StallOverride(context)) {
        (void)Nexil_ModifyRegister(context, 0x85F, 0, 0x40);
    }
    (void)Nexil_ModifyRegister(context, 0x853D, 1, 0);
    ProgramQvnWindows(context, request);
    (void)Nexil_ModifyRegister(context, 0x8005, 0, 1);
    (void)Nexil_ModifyRegister(context, 0x853D, 0x10, 0);
    (void)Nexil_ModifyRegister(context, 0x851D, 0x100, 0);
    if ((context->featureDisable & kFeatureQvnCombineDisabled) != 0) {
        (void)Nexil_ModifyRegister(context, 0x853E, 0x100, 0);
    }
    (void)Nexil_ModifyRegister(context, 0x8048, 1, 0);
    /* Bit 0 of 0x8001, set at the top, is held until the encoder shows bit 1, then cleared. Gating
       is set up last, so it does not act on an encoder that is still starting. */
    if (Wait(context, 0x8001, 0x2, 0x2, kTimeout, 8) != NEXIL_OK) {
        return 1;
    }
    (void)Nexil_ModifyRegister(context, 0x8001, 1, 0);
    SetQvnGating(context, 0);
    return 0;
}

/* Follows the decoder's pattern: wait for idle, set bit 0x100, wait for 0x240, then take the block
   down. A timeout returns 1 at that point, before the clock is lowered or the gating changed. */
static uint32_t StopQvn(Nexil_Context* context)
{
    if (Wait(context, 0x8527, 0xF, 0xF, kTimeout, 8) != NEXIL_OK ||
        Wait(context, 0x8504, 0x1, 0, 0, 8) != NEXIL_OK) {
        return 1;
    }
    (void)Nexil_ModifyRegister(context, 0x851D, 0, 0x100);
    if (Wait(context, 0x8527, 0x240, 0x240, kTimeout, 8) != NEXIL_OK) {
        return 1;
    }
    (void)Nexil_ModifyRegister(context, 0x8005, 0x80001, 0);
    (void)Nexil_ModifyRegister(context, 0x8048, 0, 1);
    Nexil_WriteRegister(context, 0x8001, 0);
    if (SetEncoderClock(context, kIdleClock) != 0) {
        return 1;
    }
    /* Reached only once the clock has been lowered or bypass is disabled. */
    SetQvnGating(context, 1);
    return 0;
}

/* ---- the SAMU ---- */

static uint32_t SamuNoOp(Nexil_Context* context)
{
    (void)context;
    return 0;
}

/* Skips the request when the clock is already set. The stored value changes only after success, so
   a failed request is not mistaken for the current clock. */
static uint32_t SetSamuClock(Nexil_Context* context, uint32_t clock)
{
    if (clock == context->setD.samuClock) {
        return 0;
    }
    if (Nexil_SetDSetClock(context, &NexilSetDSamclk, clock) == NEXIL_UNKNOWN) {
        return 1;
    }
    context->setD.samuClock = clock;
    return 0;
}

/* Extracts bit 3, so 0x08 reads as 1 and 0x07 as 0, and keeps the answer in the context as well as
   returning it. */
static uint32_t QuerySamuStatus(Nexil_Context* context)
{
    const uint32_t status = (context->functions.ReadIndirectSpaceA(context, 0x28) >> 3) & 1u;
    context->setD.samuStatus = status;
    return status;
}

/* Returns at once if the status bit is already set. Mode 0 uses the indirect-space wake shared
   with the soft reset; other modes change 0x8834 and wait for bit 0 of 0x8835 to clear. The wait
   may not be skipped, because ResetSamu goes on only if it succeeds. */
static uint32_t WakeSamu(Nexil_Context* context, uint32_t mode)
{
    if ((context->functions.ReadIndirectSpaceB(context, 0x52) & 0x2u) != 0) {
        return 0;
    }
    if (mode == 0) {
        return Nexil_SetDWakeSamu(context);
    }
    (void)Nexil_ModifyRegister(context, 0x8834, 0x2, 0x1);
    return Nexil_WaitForRegister(context, 0x8835, 1, 0, NEXIL_WAIT_EQUAL | NEXIL_WAIT_NEVER_SKIPPED,
                                 kSamuTimeout, 0);
}

/* Wakes the block, pulses its reset bit and then adjusts two indirect registers. A missing request
   or a failed wake returns 1 before the pulse. */
static uint32_t ResetSamu(Nexil_Context* context, const NexilSamuReset* request)
{
    const NexilAsicFunctionTable* table = &context->functions;
    uint32_t value = 0;
    if (request == NULL || WakeSamu(context, request->mode) != NEXIL_OK) {
        return 1;
    }
    /* The value is kept so that the release writes the same word without the reset bit. It is the
       bit PulseSoftReset uses for this block, held here for 1000 rather than 50; the reads push
       each write out to the device. */
    value = Nexil_ReadRegister(context, 0x398) | 0x8000000u;
    Nexil_WriteRegister(context, 0x398, value);
    Nexil_Delay(context, 1);
    (void)Nexil_ReadRegister(context, 0x398);
    Nexil_Delay(context, 1000);
    Nexil_WriteRegister(context, 0x398, value & ~0x8000000u);
    Nexil_Delay(context, 1);
    (void)Nexil_ReadRegister(context, 0x398);
    /* Done after the reset is released. The mask clears bit 26 and bits 1 to 6 of register 3;
       register 4 gets its low six bits set. */
    table->WriteIndirectSpaceB(context, 3, table->ReadIndirectSpaceB(context, 3) & 0xFBFFFF81u);
    table->WriteIndirectSpaceB(context, 4, table->ReadIndirectSpaceB(context, 4) | 0x3Fu);
    return 0;
}

/* ---- the engines ---- */

enum { kStart = 0, kRun = 1, kStop = 2, kQuery = 3 };

/* Rounds down: 4096 and 5000 both give 12. Inputs 0 and 1 both give 0, so callers that subtract 1
   need at least 2. */
static uint32_t Log2(uint32_t value)
{
    uint32_t log = 0;
    for (; value > 1; value >>= 1) {
        ++log;
    }
    return log;
}

/* A 64-bit address from two words, low first, shifted right by 8. */
static uint64_t Address8(uint32_t low, uint32_t high)
{
    /* The high word is widened before the shift. Low 0x1000 with high 1 gives 0x100001000, and
       0x1000010 after the shift. */
    return ((uint64_t)high << 32 | low) >> 8;
}

/* Several engines share a halt register, such as 3, 4 and 5 with 0x21B6, so only the engine's own
   bit is changed. */
static void SetHalt(Nexil_Context* context, uint32_t engine, int halted)
{
    const NexilSetDEngine* target = &NexilSetDEngines[engine];
    (void)Nexil_ModifyRegister(context, target->haltRegister, halted ? 0 : target->haltBits,
                               halted ? target->haltBits : 0);
}

/* The image is used without a test. Each handler checks that Nexil_SetDMicrocode finds one before
   it lets a start get this far. */
static void LoadWhole(Nexil_Context* context, const NexilMicrocode* image, uint32_t engine)
{
    Nexil_SetDLoadMicrocode(context, image, engine, 0, image->count);
}

/* Fills two consecutive words, the version and the image's third word, so out must have room for
   both. */
static void Report(const NexilMicrocode* image, uint32_t* out)
{
    out[0] = Nexil_SetDMicrocodeVersion(image);
    out[1] = image->thirdWord;
}

/* Words 4 and 5 hold the ring address, low first, and word 8 its size. The engine is left halted
   with its ring disabled; the run operation starts it. */
static uint32_t StartDma(Nexil_Context* context, uint32_t engine, const uint32_t* w)
{
    const uint32_t ring = engine == 1 ? 0x3480 : 0x3680;
    const uint32_t side = engine == 1 ? 0 : 0x200;
    const uint64_t base = Address8(w[4], w[5]);
    static const uint32_t kCleared[] = {3, 9, 8, 4, 7, 6};
    /* Tested before the ring is disabled, so a refused start does not disturb an engine that is
       running. */
    if ((w[4] == 0 && w[5] == 0) || w[8] == 0) {
        return NEXIL_BAD_ARGUMENT;
    }
    (void)Nexil_ModifyRegister(context, ring, 1, 0);
    /* The halt comes before the load so that the engine does not execute microcode while it is
       being replaced. */
    SetHalt(context, engine, 1);
    LoadWhole(context, Nexil_SetDMicrocode(context, engine), engine);
    Nexil_WriteRegister(context, ring + 1, (uint32_t)base);
    Nexil_WriteRegister(context, ring + 2, (uint32_t)(base >> 32) & 0xFFFFFFu);
    /* The size goes in from bit 1 up, which leaves the enable bit 0 clear: size 1024 gives 10 * 2
       = 20. */
    Nexil_WriteRegister(context, ring, Log2(w[8]) * 2);
    /* The entries are offsets from the ring's first register, so one list serves both engines. */
    for (size_t i = 0; i < COUNT_OF(kCleared); ++i) {
        Nexil_WriteRegister(context, ring + kCleared[i], 0);
    }
    Nexil_WriteRegister(context, ring + 5, 0x401000);
    /* An option of 0 means no override, and the register keeps its value. The offset 0x200 leads
       to the second engine's copy. */
    if (context->options[kOptionSemaphoreIncomplete] != 0) {
        Nexil_WriteRegister(context, 0x3408 + side, context->options[kOptionSemaphoreIncomplete]);
    }
    if (context->options[kOptionSemaphoreWaitFail] != 0) {
        Nexil_WriteRegister(context, 0x3409 + side, context->options[kOptionSemaphoreWaitFail]);
    }
    return 0;
}

/* DMA engine 0 or 1 (microcode engines 1 and 2). */
static uint32_t InitDma(Nexil_Context* context, uint32_t dma, uint32_t operation, const uint32_t* w,
                        uint32_t* out)
{
    const uint32_t engine = dma + 1;
    const uint32_t ring = dma == 0 ? 0x3480 : 0x3680;
    const NexilMicrocode* image = Nexil_SetDMicrocode(context, engine);
    /* The second DMA engine exists only with this capability, so it is refused before its image or
       registers are used. */
    if (dma == 1 && !Nexil_HasCap(context, kCapSecondEngine)) {
        return NEXIL_BAD_ARGUMENT;
    }
    if (image == NULL) {
        return 1;
    }
    switch (operation) {
    case kStart:
        return StartDma(context, engine, w);
    case kRun:
        /* The halt is lifted first, then the ring is enabled by its bit 0, and last the register
           at offset 0xA. */
        SetHalt(context, engine, 0);
        (void)Nexil_ModifyRegister(context, ring, 0, 1);
        (void)Nexil_ModifyRegister(context, ring + 0xA, 0x10, 1);
        return 0;
    /* Waits for the idle bit, but carries on after a timeout. The ring is then disabled and the
       engine halted before its reset bit is pulsed; these are the bits kResetMap holds for the
       same two engines. */
    case kStop:
        (void)Wait(context, dma == 0 ? 0x340D : 0x360D, 1, 1, kTimeout, dma == 0 ? 5 : 6);
        (void)Nexil_ModifyRegister(context, ring + 0xA, 1, 0);
        (void)Nexil_ModifyRegister(context, ring, 1, 0);
        SetHalt(context, engine, 1);
        Nexil_SetDPulseBits(context, 0x398, dma == 0 ? 0x100000u : 0x40u);
        return 0;
    default:
        /* Begins at out[1] because InitEngine has already filled out[0]. */
        Report(image, &out[1]);
        return 0;
    }
}

/* The gfx ring is served by these three microcode engines, which are halted, loaded and released
   as a group. */
static const uint32_t kGfxEngines[] = {3, 4, 5};

static void SetGfxHalt(Nexil_Context* context, int halted)
{
    for (size_t i = 0; i < COUNT_OF(kGfxEngines); ++i) {
        SetHalt(context, kGfxEngines[i], halted);
    }
}

static uint32_t StartGfxRing(Nexil_Context* context, const uint32_t* w)
{
    const uint64_t base = Address8(w[4], w[5]);
    uint32_t control = 0;
    /* Address, ring size in word 8 and block size in word 9 are all required, and are checked
       before the engines are halted. */
    if ((w[4] == 0 && w[5] == 0) || w[8] == 0 || w[9] == 0) {
        return NEXIL_BAD_ARGUMENT;
    }
    /* All three engines stop before the first image is loaded, and they stay halted until the run
       operation. */
    SetGfxHalt(context, 1);
    for (size_t i = 0; i < COUNT_OF(kGfxEngines); ++i) {
        LoadWhole(context, Nexil_SetDMicrocode(context, kGfxEngines[i]), kGfxEngines[i]);
    }
    Nexil_WriteRegister(context, 0x3040, (uint32_t)base);
    Nexil_WriteRegister(context, 0x30B1, (uint32_t)(base >> 32) & 0xFFu);
    /* The masks below clear the old size fields, bits 0 to 5 and 8 to 13. Ring size 4096 gives 12
       - 1 = 11, and block size 4096 gives Log2(512) = 9, so 0x90B is merged in. */
    control = Nexil_ReadRegister(context, 0x3041);
    /* Words 6 and 7 are an optional address. When given, bit 27 of the control word is cleared and
       the low two bits of 0x3043 are preserved; without one, bit 27 is set. */
    if (w[6] != 0 || w[7] != 0) {
        Nexil_WriteRegister(context, 0x3043,
                            (Nexil_ReadRegister(context, 0x3043) & 3u) | (w[6] & ~3u));
        Nexil_WriteRegister(context, 0x3044, w[7] & 0xFFFFu);
        control &= 0x77FCC0C0u;
    } else {
        control = (control & 0x7FFCC0C0u) | 0x8000000u;
    }
    /* The size fields are six bits; a ring or block too small for them gives 0. */
    Nexil_WriteRegister(context, 0x3041,
                        control | ((Log2(w[8]) - 1u) & 0x3Fu) | (Log2(w[9] >> 3) & 0x3Fu) << 8);
    Nexil_WriteRegister(context, 0x304B, w[10]);
    return 0;
}

static uint32_t InitGfxRing(Nexil_Context* context, uint32_t operation, const uint32_t* w,
                            uint32_t* out)
{
    /* Versions are reported for engine 4 first, which differs from the load order, so readers of
       the answer must not use kGfxEngines to index it. */
    static const uint32_t kQueryOrder[] = {4, 3, 5};
    /* Images are needed only to load or to report, so run and stop work without them. */
    for (size_t i = 0; i < COUNT_OF(kGfxEngines); ++i) {
        if (Nexil_SetDMicrocode(context, kGfxEngines[i]) == NULL &&
            (operation == kStart || operation == kQuery)) {
            return 1;
        }
    }
    switch (operation) {
    case kStart:
        return StartGfxRing(context, w);
    case kRun:
        SetGfxHalt(context, 0);
        return 0;
    /* A timeout is ignored, and the engines are halted whether or not the busy bit cleared. */
    case kStop:
        (void)Wait(context, 0x2004, 0x20000000u, 0, kTimeout, 1);
        SetGfxHalt(context, 1);
        return 0;
    default:
        for (size_t i = 0; i < COUNT_OF(kQueryOrder); ++i) {
            /* Each engine takes two words, so the three fill out[1] to out[6]. */
            Report(Nexil_SetDMicrocode(context, kQueryOrder[i]), &out[1 + 2 * i]);
        }
        return 0;
    }
}

/* Acts on the queue selected by 0x391 and returns at once if it is inactive. It requests with 1,
   where the soft reset writes 2, and then withdraws the request and zeroes the two position
   registers for a fresh start. */
static void DrainQueue(Nexil_Context* context, uint32_t group)
{
    if ((Nexil_ReadRegister(context, 0x3247) & 1u) == 0) {
        return;
    }
    Nexil_WriteRegister(context, 0x325D, 1);
    (void)Wait(context, 0x3247, 1, 0, kTimeout, group);
    Nexil_WriteRegister(context, 0x325D, 0);
    Nexil_WriteRegister(context, 0x324F, 0);
    Nexil_WriteRegister(context, 0x3255, 0);
}

/* Needs the queue to be selected already. The size field is the logarithm of a quarter of word 9,
   less one: 4096 gives 1024, then 10, then 9. */
static void StartQueueRing(Nexil_Context* context, const uint32_t* w)
{
    const uint64_t ring = Address8(w[6], w[7]);
    Nexil_WriteRegister(context, 0x3241, (uint32_t)ring);
    Nexil_WriteRegister(context, 0x3242, (uint32_t)(ring >> 32) & 0xFFu);
    Nexil_WriteRegister(context, 0x3243, w[8]);
    (void)Nexil_ModifyRegister(context, 0x3244, 0x3F, (Log2(w[9] >> 2) - 1u) & 0x3Fu);
    (void)Nexil_ModifyRegister(context, 0x3083, 0x80000000u, 0);
    (void)Nexil_ModifyRegister(context, 0x3254, 0x40000000u, 0);
}

static uint32_t StartComputeQueue(Nexil_Context* context, uint32_t engine, const uint32_t* w)
{
    const uint64_t base = Address8(w[14], w[15]);
    uint32_t value = 0;
    /* Word 4 asks for the microcode to be loaded. Without it the engine keeps running, so a second
       queue can be set up without disturbing it. */
    if (w[4] != 0) {
        SetHalt(context, engine, 1);
        LoadWhole(context, Nexil_SetDMicrocode(context, engine), engine);
        SetHalt(context, engine, 0);
    }
    /* Everything below acts on this selection. Words 25 to 27 being 1, 0 and 0 give 4, and 1, 1
       and 0 give 5, the two values the soft reset uses. */
    Nexil_WriteRegister(context, 0x391, w[27] << 8 | w[25] << 2 | w[26]);
    StartQueueRing(context, w);
    DrainQueue(context, engine == 6 ? 2 : 3);
    Nexil_WriteRegister(context, 0x3245, w[10] & ~3u);
    Nexil_WriteRegister(context, 0x3246, w[11] & 0xFFFFu);
    (void)Nexil_ModifyRegister(context, 0x3267, 0xF, 0);
    Nexil_WriteRegister(context, 0x324D, (uint32_t)base);
    Nexil_WriteRegister(context, 0x324E, (uint32_t)(base >> 32) & 0xFFu);
    /* Words 16 and 17 are sizes stored as logarithm less one, at bit 0 and bit 8. With 4096 for
       both, the fields are 0xB and 0xB00; the shifted constant also sets bits 30 and 31, as its
       higher bits fall off the 32-bit word. */
    value = (Nexil_ReadRegister(context, 0x3256) & 0xFFFFC0C0u) | ((Log2(w[16]) - 1u) & 0x3Fu);
    Nexil_WriteRegister(
        context, 0x3256,
        (value & 0xBFFFFFFu) | ((((Log2(w[17]) - 1u) & 0xBFFFFu) | 0xFFC00000u) << 8));
    /* A zero address in words 18 and 19 is allowed, and bit 27 of 0x3256 is then set to show there
       is none. */
    Nexil_WriteRegister(context, 0x3250, w[18] & ~3u);
    Nexil_WriteRegister(context, 0x3251, w[19] & 0xFFFFu);
    (void)Nexil_ModifyRegister(context, 0x3256, 0x8000000u,
                               w[18] == 0 && w[19] == 0 ? 0x8000000u : 0);
    Nexil_WriteRegister(context, 0x3252, w[20] & ~3u);
    Nexil_WriteRegister(context, 0x3253, w[21] & 0xFFFFu);
    /* Word 22 enables this feature. If it is zero the whole register becomes 0; otherwise word 23
       goes in from bit 2 and bit 30 is set, so 0x10 adds 0x40000040. */
    Nexil_WriteRegister(context, 0x3254,
                        w[22] != 0 ? (Nexil_ReadRegister(context, 0x3254) & 0x2F800003u) |
                                         (w[23] & 0x0BFFFFFFu) << 2 | 0x40000000u
                                   : 0);
    Nexil_WriteRegister(context, 0x3248, w[24]);
    /* The queue is made active only after its other registers are written, and the selection then
       returns to 0 so that later accesses do not hit this queue. */
    Nexil_WriteRegister(context, 0x3247, 1);
    Nexil_WriteRegister(context, 0x391, 0);
    return 0;
}

/* Compute queue 3 or 4 (microcode engines 6 and 7). */
static uint32_t InitComputeQueue(Nexil_Context* context, uint32_t queue, uint32_t operation,
                                 const uint32_t* w, uint32_t* out)
{
    /* Queue 3 maps to engine 6 and queue 4 to engine 7. */
    const uint32_t engine = queue + 3;
    const NexilMicrocode* image = Nexil_SetDMicrocode(context, engine);
    if (image == NULL) {
        return 1;
    }
    switch (operation) {
    case kStart:
        return StartComputeQueue(context, engine, w);
    case kRun:
    case kStop:
        /* Run and stop differ only in the halt bit; a stop does not drain the queue. */
        SetHalt(context, engine, operation == kStop);
        return 0;
    default:
        Report(image, &out[1]);
        return 0;
    }
}

/* 1 for an engine above 4 or an operation above 3, a missing request or microcode image; 2 for
 * a start without base or size, or DMA engine 1 without capability bit 275. A query answers 28
 * in out[0], then versions and third words. */
static uint32_t InitEngine(Nexil_Context* context, const NexilEngineRequest* request, uint32_t* out)
{
    uint32_t engine = 0;
    uint32_t operation = 0;
    if (request == NULL) {
        return 1;
    }
    engine = request->words[1];
    operation = request->words[2];
    /* Both values are unsigned, so one upper bound is enough, and the handlers can rely on the
       ranges. */
    if (engine > 4 || operation > kQuery) {
        return 1;
    }
    /* Only a query needs an output buffer. It must hold three words for a DMA or compute engine
       and seven for the gfx ring, counting out[0]. */
    if (operation == kQuery) {
        if (out == NULL) {
            return NEXIL_BAD_ARGUMENT;
        }
        out[0] = NEXIL_ENGINE_QUERY_WORDS;
    }
    /* Engines 0 and 1 are DMA, 2 is the gfx ring, and 3 and 4 are the compute queues. */
    if (engine <= 1) {
        return InitDma(context, engine, operation, request->words, out);
    }
    if (engine == 2) {
        return InitGfxRing(context, operation, request->words, out);
    }
    return InitComputeQueue(context, engine, operation, request->words, out);
}

/* Stores pointers only and touches no hardware. The SAMU entries also call indirect-space
   accessors from the same table, which must be set elsewhere before they are used. */
void Nexil_InstallSetDVideo(Nexil_Context* context)
{
    NexilAsicFunctionTable* table = &context->functions;
    table->StartQvx = StartQvx;
    table->StopQvx = StopQvx;
    table->StartQvn = StartQvn;
    table->StopQvn = StopQvn;
    table->SamuNoOp = SamuNoOp;
    table->SetSamuClock = SetSamuClock;
    table->ResetSamu = ResetSamu;
    table->QuerySamuStatus = QuerySamuStatus;
    table->InitEngine = InitEngine;
}
