/* The clock services: the parameter blocks of command tables 10 (SetEngineClock), 58 (platform
 * configuration), 60 (ComputeMemoryEnginePLL), 63 (DynamicMemorySettings) and 70 (memory PLL
 * parameters), and what their answers mean. The outputs are written only on success. */
#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmtableview.h"
#include "pravik/powerstate/common/wmvantactrl.h"

/* Puts clock questions to the video BIOS command tables and decodes what comes back. A service
   fills a zeroed 12-byte block, Run hands it to the command, and the answer is read from the same
   bytes, so one offset can mean one thing in the request and another in the answer. The divider
   services decode through Answer, Bit and FeedbackWord, and only after the command has succeeded.
   Nothing is kept here between calls; the platform configuration service alone stores its findings
   in hwMgr. */
static const char kModule[] = "wmvantactrl";

enum {
    kClockMask = 0x00FFFFFFu,
    kActionShift = 24,
    kActionGetDividers = 0,
    kActionMemoryClock = 1,
    kActionEngineClock = 2,
    /* Shared by both directions: the strobe choice goes in at this byte and the answer's flags
       come out of it, so the flags must be read after the command has run. */
    kDividerFlagByte = 6
};

/* Wrapping the array in a struct lets ClockRequest return a filled block by value. */
typedef struct ParameterBlock {
    uint8_t bytes[KIVO_BIOS_PARAMETER_BYTES];
} ParameterBlock;

/* Blocks are uninitialised locals, so this has to run before any field is stored; otherwise the
   command would see leftover stack bytes in the fields a service does not set. */
static void ClearBlock(ParameterBlock* block)
{
    uint32_t i;
    for (i = 0; i < KIVO_BIOS_PARAMETER_BYTES; ++i) {
        block->bytes[i] = 0;
    }
}

/* Writes the lowest byte first whatever the host's byte order. It does not check the offset, which
   may be 8 at most for the four bytes to stay inside the block. */
static void StoreDword(ParameterBlock* block, uint32_t offset, uint32_t value)
{
    uint32_t i;
    for (i = 0; i < 4; ++i) {
        block->bytes[offset + i] = (uint8_t)(value >> (8 * i));
    }
}

/* A block whose first dword is a clock with an action in its top byte. */
static ParameterBlock ClockRequest(uint32_t clock, uint32_t action)
{
    ParameterBlock block;
    ClearBlock(&block);
    /* Clock 80000 (800 MHz) with action 2 becomes 0x02013880. The mask keeps a larger clock from
       spilling into the action byte, but it drops the upper bits without a report. */
    StoreDword(&block, 0, (clock & kClockMask) | action << kActionShift);
    return block;
}

/* The block is both input and output: after a success it holds the answer, and the request in it
   should be taken as gone. */
static WM_Result Run(ZYM_HwMgr* hwMgr, uint32_t command, ParameterBlock* block)
{
    return KIVO_ExecuteBiosCmdTable(hwMgr->pKIVO, command, block->bytes);
}

/* The view points into the caller's block and copies nothing, so it must not outlive that block,
   and running another command on the block changes what the view shows. */
static WM_TableView Answer(const ParameterBlock* block)
{
    WM_TableView view;
    view.bytes = block->bytes;
    view.size = KIVO_BIOS_PARAMETER_BYTES;
    return view;
}

static uint32_t Bit(uint32_t value, uint32_t bit)
{
    return (value >> bit) & 1u;
}

/* A 14.12 or 12.12 feedback word from the answer's two parts. */
static uint32_t FeedbackWord(const WM_TableView* answer, uint32_t highPart, uint32_t highMask,
                             uint32_t lowPart, uint32_t lowMask, uint32_t shift)
{
    /* Both parts are masked first so that stray upper bits cannot reach the neighbouring field.
       With shift 14, a high part of 0x50 and a low part of 0x2000 give 0x140000 | 0x2000 =
       0x142000. */
    return ((uint32_t)WM_ViewWord(answer, highPart) & highMask) << shift |
           ((uint32_t)WM_ViewWord(answer, lowPart) & lowMask);
}

WM_Result WM_VantaCtrl_SetEngineClock(ZYM_HwMgr* hwMgr, uint32_t engineClock)
{
    ParameterBlock block;
    /* ClockRequest would silently cut a clock above 0xFFFFFF down to another frequency, so such a
       clock is refused here before any command runs. */
    if ((engineClock & ~kClockMask) != 0) {
        WM_AssertionFailed("(0 == (engineClock & ~(SET_CLOCK_FREQ_MASK)))",
                           "Engine clock frequency is out of range!", kModule, __LINE__, __func__);
        return WM_Result_Failed;
    }
    block = ClockRequest(engineClock, 0);
    return Run(hwMgr, WM_VantaCtrl_SetEngineClockCommand, &block);
}

WM_Result WM_VantaCtrl_ComputeClockDividers(ZYM_HwMgr* hwMgr, uint32_t clock,
                                            WM_VantaCtrl_ClockDividers* dividers)
{
    ParameterBlock block;
    WM_TableView answer;
    WM_Result result;
    ClearBlock(&block);
    /* This request form keeps the action apart in byte 4, so the clock has the whole first dword
       and is not masked. */
    StoreDword(&block, 0, clock);
    block.bytes[4] = kActionEngineClock;
    result = Run(hwMgr, WM_VantaCtrl_ComputeMemoryEnginePLLCommand, &block);
    if (result != WM_Result_OK) {
        return result;
    }
    answer = Answer(&block);
    dividers->postDivider = WM_ViewByte(&answer, 7);
    dividers->feedbackDivider = WM_ViewWord(&answer, 5);
    dividers->referenceDivider = WM_ViewByte(&answer, 4);
    /* Taken from the field stored two lines up, so the feedback divider has to be assigned first. */
    dividers->feedbackBit0 = Bit(dividers->feedbackDivider, 0);
    return WM_Result_OK;
}

/* Leaves the member unchanged of the output as the caller had it, even on success. */
WM_Result WM_VantaCtrl_ComputeEngineClockDividers(ZYM_HwMgr* hwMgr, uint32_t clock,
                                                  WM_VantaCtrl_EngineClockDividers* dividers)
{
    ParameterBlock block = ClockRequest(clock, kActionEngineClock);
    WM_TableView answer;
    uint32_t flags;
    const WM_Result result = Run(hwMgr, WM_VantaCtrl_ComputeMemoryEnginePLLCommand, &block);
    if (result != WM_Result_OK) {
        return result;
    }
    answer = Answer(&block);
    flags = WM_ViewByte(&answer, kDividerFlagByte);
    dividers->postDivider = WM_ViewByte(&answer, 5);
    dividers->referenceDivider = WM_ViewByte(&answer, 4);
    dividers->flagBit0 = Bit(flags, 0);
    /* Stored inverted: flags of 0x05 give flagBit0 = 1 and notFlagBit2 = 0, while flags of 0x01
       give 1 and 1. */
    dividers->notFlagBit2 = Bit(flags, 2) ^ 1u;
    return WM_Result_OK;
}

WM_Result WM_VantaCtrl_ComputeMemoryClockDividers(ZYM_HwMgr* hwMgr, uint32_t clock,
                                                  uint32_t strobeMode,
                                                  WM_VantaCtrl_MemoryClockDividers* dividers)
{
    ParameterBlock block = ClockRequest(clock, kActionMemoryClock);
    WM_TableView answer;
    uint32_t flags;
    WM_Result result;
    /* Any nonzero strobeMode is sent as exactly 1. This must follow ClockRequest, which clears the
       block. */
    block.bytes[kDividerFlagByte] = strobeMode != 0 ? 1 : 0;
    result = Run(hwMgr, WM_VantaCtrl_ComputeMemoryEnginePLLCommand, &block);
    if (result != WM_Result_OK) {
        return result;
    }
    answer = Answer(&block);
    flags = WM_ViewByte(&answer, kDividerFlagByte);
    dividers->postDivider = WM_ViewByte(&answer, 5);
    /* The high 12 bits come from the word at byte 2 and the low 14 from the word at byte 0;
       together they fill bits 0 to 25. */
    dividers->feedback = FeedbackWord(&answer, 2, 0xFFF, 0, 0x3FFF, 14);
    dividers->referenceDivider = WM_ViewByte(&answer, 4);
    dividers->flagBit0 = Bit(flags, 0);
    dividers->notFlagBit2 = Bit(flags, 2) ^ 1u;
    dividers->vcoMode = Bit(flags, 1);
    return WM_Result_OK;
}

/* The engine PLL answer of an action. */
static WM_Result EnginePLLDividers(ZYM_HwMgr* hwMgr, uint32_t clock, uint32_t action,
                                   WM_VantaCtrl_EnginePLLDividers* dividers)
{
    ParameterBlock block = ClockRequest(clock, action);
    WM_TableView answer;
    uint32_t word;
    const WM_Result result = Run(hwMgr, WM_VantaCtrl_ComputeMemoryEnginePLLCommand, &block);
    if (result != WM_Result_OK) {
        return result;
    }
    answer = Answer(&block);
    word = WM_ViewDword(&answer, 0);
    /* The first dword comes back with the divider id where the action was: 0x03013880 reads as id
       3 and clock 80000. */
    dividers->dividerId = word >> 24;
    dividers->clock = word & kClockMask;
    /* Only the low 26 bits are replaced, so the old value is read as well and the caller must have
       initialised this field. */
    dividers->feedback =
        (dividers->feedback & 0xFC000000u) | FeedbackWord(&answer, 6, 0xFFF, 4, 0x3FFF, 14);
    dividers->referenceDivider = WM_ViewByte(&answer, 8);
    dividers->vcoMultiplier = WM_ViewByte(&answer, 9);
    dividers->answerByte10 = WM_ViewByte(&answer, 10);
    return WM_Result_OK;
}

WM_Result WM_VantaCtrl_ComputeEnginePLLDividers(ZYM_HwMgr* hwMgr, uint32_t clock,
                                                WM_VantaCtrl_EnginePLLDividers* dividers)
{
    /* Sends action 1, the same value the memory clock divider service sends; the difference lies
       in how the answer is decoded. */
    return EnginePLLDividers(hwMgr, clock, kActionMemoryClock, dividers);
}

WM_Result WM_VantaCtrl_GetClockDividersEx(ZYM_HwMgr* hwMgr, uint32_t clock,
                                          WM_VantaCtrl_EnginePLLDividers* dividers)
{
    return EnginePLLDividers(hwMgr, clock, kActionGetDividers, dividers);
}

WM_Result WM_VantaCtrl_GetClockDividerId(ZYM_HwMgr* hwMgr, uint32_t clock,
                                         WM_VantaCtrl_DividerId* divider)
{
    ParameterBlock block;
    WM_TableView answer;
    WM_Result result;
    ClearBlock(&block);
    /* For a clock within 24 bits the top byte is 0, which equals kActionGetDividers, so this is
       the same request as in WM_VantaCtrl_GetClockDividersEx with only the first dword of the
       answer used. */
    StoreDword(&block, 0, clock);
    result = Run(hwMgr, WM_VantaCtrl_ComputeMemoryEnginePLLCommand, &block);
    if (result != WM_Result_OK) {
        return result;
    }
    answer = Answer(&block);
    divider->dividerId = WM_ViewDword(&answer, 0) >> 24;
    divider->clock = WM_ViewDword(&answer, 0) & kClockMask;
    return WM_Result_OK;
}

WM_Result WM_VantaCtrl_ComputeMemoryClockParameters(ZYM_HwMgr* hwMgr, uint32_t clock,
                                                    uint32_t strobeMode,
                                                    WM_VantaCtrl_MemoryClockParameters* parameters)
{
    ParameterBlock block;
    WM_TableView answer;
    uint32_t flags;
    WM_Result result;
    ClearBlock(&block);
    StoreDword(&block, 0, clock);
    block.bytes[kDividerFlagByte] = strobeMode != 0 ? 1 : 0;
    result = Run(hwMgr, WM_VantaCtrl_MemoryClockParametersCommand, &block);
    if (result != WM_Result_OK) {
        return result;
    }
    answer = Answer(&block);
    flags = WM_ViewByte(&answer, kDividerFlagByte);
    /* Here the high part is the word at byte 0 and the low part the word at byte 2, the reverse of
       the memory clock dividers. The result fills 24 bits, and the caller's top byte is read back
       in, so the field must be initialised beforehand. */
    parameters->feedback =
        (parameters->feedback & 0xFF000000u) | FeedbackWord(&answer, 0, 0xFFF, 2, 0xFFF, 12);
    parameters->postDivider = WM_ViewByte(&answer, 5);
    parameters->bandwidthControl = WM_ViewByte(&answer, 7);
    parameters->dllSpeed = WM_ViewByte(&answer, 4);
    /* Flags of 0x0D decode to vcoMode 1, yclkSelect 1, flagBit3 1 and flagBit4 0. */
    parameters->vcoMode = flags & 3u;
    parameters->yclkSelect = Bit(flags, 2);
    parameters->flagBit3 = Bit(flags, 3);
    parameters->flagBit4 = Bit(flags, 4);
    return WM_Result_OK;
}

WM_Result WM_VantaCtrl_SetDRAMTiming(ZYM_HwMgr* hwMgr, uint32_t engineClock, uint32_t memoryClock)
{
    ParameterBlock block = ClockRequest(engineClock, kActionEngineClock);
    /* The second dword carries no action, so the memory clock is masked and byte 7 stays zero. */
    StoreDword(&block, 4, memoryClock & kClockMask);
    return Run(hwMgr, WM_VantaCtrl_DynamicMemorySettingsCommand, &block);
}

WM_Result WM_VantaCtrl_ProgramMemorySettings(ZYM_HwMgr* hwMgr, uint32_t memoryClock)
{
    /* Uses the same command as WM_VantaCtrl_SetDRAMTiming; action 1 tells the two requests apart,
       and the second dword stays zero. */
    ParameterBlock block = ClockRequest(memoryClock, kActionMemoryClock);
    return Run(hwMgr, WM_VantaCtrl_DynamicMemorySettingsCommand, &block);
}

WM_Result WM_VantaCtrl_ReadPlatformConfiguration(ZYM_HwMgr* hwMgr)
{
    /* The order matters: entry i belongs to bit 7 - i of the answer byte. */
    static const uint32_t kAnswerCaps[] = {ZYM_CAP(0, 19), ZYM_CAP(0, 20), ZYM_CAP(0, 21)};
    ParameterBlock block;
    WM_Result result;
    uint32_t i;
    ClearBlock(&block);
    result = Run(hwMgr, WM_VantaCtrl_PlatformConfigurationCommand, &block);
    if (result != WM_Result_OK) {
        return result;
    }
    for (i = 0; i < 3; ++i) {
        /* An answer byte of 0xA3 sets the first and third capability and leaves a nibble of 3. A
           clear bit does not remove a capability that was set earlier. */
        if ((block.bytes[1] >> (7 - i)) & 1u) {
            ZYM_SetCap(hwMgr, kAnswerCaps[i]);
        }
    }
    hwMgr->platformDescriptor.vbiosPlatformNibble = block.bytes[1] & 0x0Fu;
    return WM_Result_OK;
}
