// The Varrow memory-controller control's channel map, write delays, GECC switch, the save of the
// frame buffer's first 16 KB across them (to the save area or to "mcl0ad.txt") and the
// miscellaneous functions.
#include <array>
#include <cstring>

#include "pravik/device/controls/mc_frame_buffer_save_file.h"
#include "pravik/families/shared/mc/mc_channel_map.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_misc_functions.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/families/varrow/varrow_mc_control.h"
#include "pravik/families/varrow/varrow_mc_control_tool_port.h"

using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;

namespace {

// Changes settings that can disturb memory contents or the display, and wraps the changes in the
// steps that protect them. Channel and GECC changes first save the start of the frame buffer and
// write it back under the new setting, using mode 0 to save and mode 1 to restore. Write-delay
// changes run under a hold, then resynchronise the clocks and pulse the display controllers. The
// miscellaneous functions lend these same helpers to shared code as callbacks.
constexpr char kControl[] = "CVarrowMcControl";
// The SetConfig item that takes a channel count and not a code.
constexpr std::uint32_t kChannelCountItem = 8;
constexpr pravik::mc::ChannelTextRules kChannelTexts = {'1', false};
// SetWdly puts this in the control field of kMcSeqCg before the delay writes and kSeqCgAfterChange
// after them.
constexpr std::uint32_t kSeqCgDuringChange = 0x04;
constexpr std::uint32_t kSeqCgAfterChange = 0x0A;
constexpr std::uint32_t kSpreadBytes = 0x01010101;
// The largest value of a four-bit field; SetWdly applies it to all seven delays.
constexpr std::uint32_t kMaximumDelay = 15;
constexpr std::uint32_t kDisplayControllers[] = {0x1ACC, 0x1DCC, 0x40CC, 0x43CC, 0x46CC, 0x49CC};
constexpr std::uint32_t kDisplayPulseMicroseconds = 300000;
constexpr std::uint32_t kSettleMicroseconds = 1000;
constexpr std::uint32_t kAfterPulseMicroseconds = 5000;
constexpr std::uint32_t kSmcConfigurationWord = 0xC06001C8;

// The D1 copy of a D0 IO-debug word.
constexpr std::uint32_t D1(std::uint32_t word)
{
    return word + kMcIoDebugD1;
}

// IO-debug words of the write phases, D0 then D1: the eight DQ byte lanes, then WCK.
constexpr std::uint32_t kClockPhases[] = {kMcIoDebugCkTxphaseD0, D1(kMcIoDebugCkTxphaseD0)};
constexpr std::uint32_t kCommandPhases[] = {kMcIoDebugCmdTxphaseD0, D1(kMcIoDebugCmdTxphaseD0)};
constexpr std::uint32_t kAddressPhases[] = {kMcIoDebugAddrlTxphaseD0, D1(kMcIoDebugAddrlTxphaseD0),
                                            kMcIoDebugAddrhTxphaseD0, D1(kMcIoDebugAddrhTxphaseD0)};
// Takes the address delay in its lower three bytes; the top byte is kept.
constexpr std::uint32_t kAddressCommandPhases[] = {kMcIoDebugAcmdTxphaseD0,
                                                   D1(kMcIoDebugAcmdTxphaseD0)};
// Evaluated at compile time. Lane 3, for example, fills words[6] with its D0 word and words[7]
// with the D1 copy; eight lanes use 16 places and WCK the last two.
constexpr std::array<std::uint32_t, 18> DataPhaseWords()
{
    std::array<std::uint32_t, 18> words = {};
    for (std::uint32_t lane = 0; lane < 8; ++lane) {
        words[2 * lane] = kMcIoDebugDqTxphaseD0 + lane;
        words[2 * lane + 1] = D1(kMcIoDebugDqTxphaseD0 + lane);
    }
    words[16] = kMcIoDebugWckTxphaseD0;
    words[17] = D1(kMcIoDebugWckTxphaseD0);
    return words;
}
constexpr std::array<std::uint32_t, 18> kDataPhases = DataPhaseWords();
// The EDC words are listed too, so the dbi delay of SetWdly also sets the EDC phases.
constexpr std::uint32_t kDbiPhases[] = {kMcIoDebugDbiTxphaseD0, D1(kMcIoDebugDbiTxphaseD0),
                                        kMcIoDebugEdcTxphaseD0, D1(kMcIoDebugEdcTxphaseD0)};

}  // namespace

// A text of one character is a channel count, and a longer one is a map whose second character
// must be 0 or 1. Null and empty texts are refused without a message.
bool CVarrowMcControl::SetChannel(const char* text)
{
    if (text == nullptr || text[0] == '\0') {
        return false;
    }
    const pravik::mc::ChannelText parsed = pravik::mc::ParseChannelText(text, kChannelTexts);
    const bool countText = text[1] == '\0';
    if ((countText && !parsed.valid) || (!countText && text[1] != '0' && text[1] != '1')) {
        pravik::mc::Printf("Not compatible channel format\n");
        pravik::mc::FlushConsole();
        return false;
    }
    if (!parsed.valid) {
        return false;
    }
    if (parsed.channelCode >= 0) {
        // The parsed code is a power of two: code 2 asks for 1 << 2, or 4 channels.
        return SetConfigWithFbSave(kChannelCountItem, 1u << parsed.channelCode);
    }
    // A new map can send an address to a different place in memory, so the contents are read under
    // the old map and written back under the new one.
    SaveRestoreFramebuffer(0);
    if (!pravik::mc::WriteChannelMap(m_device, *this, parsed.entries)) {
        return false;
    }
    SaveRestoreFramebuffer(1);
    return true;
}

// The order is nested: the frame buffer is saved first and restored last, with the controller
// configuration saved and restored inside. A refused item still goes through both restores before
// its result is returned.
bool CVarrowMcControl::SetConfigWithFbSave(std::uint32_t item, std::uint32_t value)
{
    SaveRestoreFramebuffer(0);
    SaveMcConfig();
    const bool result = SetConfig(item, value);
    RestoreMcConfig();
    SaveRestoreFramebuffer(1);
    return result;
}

// The delays are checked before the first register write, so one value above 15 refuses the whole
// call. The hold and the control field stay in place until the new phases are written and the
// FIFOs are reset.
bool CVarrowMcControl::SetWdly(std::uint32_t* ck, std::uint32_t* addr, std::uint32_t* cmd,
                               std::uint32_t* dq, std::uint32_t* dbi, std::uint32_t* misc5High,
                               std::uint32_t* misc5Low)
{
    std::uint32_t* const values[] = {ck, addr, cmd, dq, dbi, misc5High, misc5Low};
    bool given = false;
    for (const std::uint32_t* value : values) {
        if (value != nullptr && *value > kMaximumDelay) {
            return false;
        }
        given = given || value != nullptr;
    }
    if (!given) {
        return false;
    }
    // The hold of the write delays' change.
    Modify(kMcWriteDelayControl, 0, MaskOf(kMcWriteDelayControlReplayHold));
    Modify(kMcSeqCg, MaskOf(kMcSeqCgControl), kSeqCgDuringChange);
    // In this mode the five phase values are converted in place, so the caller's variables hold
    // the codes afterwards. The two misc5 values are written as given.
    if (pravik::mc::IsSet(m_device->MMRegRead32(kMcIoPadCntl), kMcIoPadCntlGrayPhases)) {
        for (std::uint32_t* phase : {ck, cmd, addr, dq, dbi}) {
            if (phase != nullptr) {
                *phase =
                    static_cast<std::uint8_t>(GrayCode(true, static_cast<std::int8_t>(*phase)));
            }
        }
    }
    const auto writeAll = [this](std::span<const std::uint32_t> words, std::uint32_t value) {
        for (const std::uint32_t word : words) {
            IoDebugWrite(word, value);
        }
    };
    // The keep mask names the bits that stay, which lets two delays share one word.
    const auto modifyAll = [this](std::span<const std::uint32_t> words, std::uint32_t keep,
                                  std::uint32_t value) {
        for (const std::uint32_t word : words) {
            IoDebugWrite(word, (IoDebugRead(word) & keep) | value);
        }
    };
    // The masks for ck and cmd do not overlap. With ck = 3 and cmd = 5 the word ends as
    // 0x0505xx03, where the byte xx keeps its old value.
    if (ck != nullptr) {
        modifyAll(kClockPhases, 0xFFFFFF00, *ck);
    }
    if (cmd != nullptr) {
        writeAll(kCommandPhases, *cmd * kSpreadBytes);
        modifyAll(kClockPhases, 0x0000FFFF, *cmd * 0x01010000);
    }
    if (addr != nullptr) {
        writeAll(kAddressPhases, *addr * kSpreadBytes);
        // A delay of 5 adds 0x00050505, which leaves the top byte as it was.
        modifyAll(kAddressCommandPhases, 0xFF000000, *addr * 0x010101);
    }
    if (dq != nullptr) {
        writeAll(kDataPhases, *dq * kSpreadBytes);
    }
    if (dbi != nullptr) {
        writeAll(kDbiPhases, *dbi * kSpreadBytes);
    }
    if (misc5High != nullptr) {
        Modify(kMcSeqMisc5, MaskOf(kMcSeqMisc5TxEdcPhase),
               InField(kMcSeqMisc5TxEdcPhase, *misc5High));
    }
    if (misc5Low != nullptr) {
        Modify(kMcSeqMisc5, MaskOf(kMcSeqMisc5TxDataPhase),
               InField(kMcSeqMisc5TxDataPhase, *misc5Low));
    }
    // Runs after the last delay write and before the hold is released, so the FIFOs start again
    // with the new phases.
    ResetFifosAndSyncMclkYclk();
    Modify(kMcSeqCg, MaskOf(kMcSeqCgControl), kSeqCgAfterChange);
    Modify(kMcWriteDelayControl, MaskOf(kMcWriteDelayControlReplayHold), 0);
    Sleep(kSettleMicroseconds);
    Sleep(kSettleMicroseconds);
    PulseDisplayControllers();
    Sleep(kAfterPulseMicroseconds);
    pravik::mc::Printf("\n\nMCLK and YCLK Synchronized !\n\n");
    pravik::mc::FlushConsole();
    return true;
}

// Switching off takes the size from the geometry: the size switching on left, times 16/15,
// need not be the size before it.
bool CVarrowMcControl::SetGECC(std::uint32_t state)
{
    m_device->MMRegRead32(kMcMemorySize);
    const std::uint32_t current = FieldOf(m_device->MMRegRead32(kMcGeccEnable), kMcGeccEnableOn);
    // Nothing is touched when the state is already set or is not 0 or 1, and the result is true in
    // both cases.
    if (state > 1 || state == current) {
        return true;
    }
    SaveRestoreFramebuffer(0);
    std::uint32_t size = GeometrySizeMb();
    if (state == 1) {
        Modify(kMcArbMisc2, MaskOf(kMcArbMisc2Gecc), InField(kMcArbMisc2Gecc, 7));
        // One sixteenth of the memory is taken off the usable size: 4096 MB becomes 3840 MB.
        size = m_device->MMRegRead32(kMcMemorySize) * 15 / 16;
    }
    m_device->MMRegWrite32(kMcMemorySize, size);
    const std::uint32_t start =
        FieldOf(m_device->MMRegRead32(kMcFrameBufferLocation), kMcFrameBufferLocationStart);
    // The location fields count in units of 16 MB and the end is inclusive. With start 0 and size
    // 3840, the last byte is 0xEFFFFFFF and the end is 0xEF. The sum needs 64 bits, since 4096 MB
    // is already 2 to the power of 32.
    const std::uint64_t end = ((std::uint64_t{start} * 16 + size) * 0x100000 - 1) >> 24;
    m_device->MMRegWrite32(
        kMcFrameBufferLocation,
        InField(kMcFrameBufferLocationEnd, static_cast<std::uint32_t>(end)) | start);
    // The switch itself comes last, after the size and the location have been set for the new
    // state.
    Modify(kMcGeccEnable, MaskOf(kMcGeccEnableOn), InField(kMcGeccEnableOn, state));
    SaveRestoreFramebuffer(1);
    return true;
}

// Builds an index into the channel remap from the address bits that select the channel. With 8
// channels and the bits 1, 0, 1 from position 0 upwards, the index is 1 + 4 = 5. A count other
// than 2, 4 or 8 uses entry 0.
bool CVarrowMcControl::GetChannelOfAddress(std::uint32_t address, std::uint32_t* code) const
{
    std::array<std::uint32_t, kMaximumSubChannels> fields = {};
    const std::uint32_t count = GetChannelRemap(fields);
    const auto bit = [&](unsigned i) {
        return Bits(address, m_memory.chanBitPos[i], m_memory.chanBitPos[i]);
    };
    std::uint32_t entry = 0;
    if (count == 8) {
        entry = bit(0) + 2 * bit(1) + 4 * bit(2);
    } else if (count == 4) {
        entry = bit(0) + 2 * bit(1);
    } else if (count == 2) {
        entry = bit(0);
    }
    pravik::mc::Put(code, fields[entry]);
    return true;
}

// Both callbacks hold this object's pointer, so the returned accessor must not outlive the
// control.
FrameBufferAccess CVarrowMcControl::FrameBuffer()
{
    return {[this](std::uint64_t address) { return ReadFB32(address); },
            [this](std::uint64_t address, std::uint32_t value) { WriteFB32(address, value); }};
}

// Addresses count bytes, hence the step of 4 for each dword. There is one save area, and a second
// save to it replaces the first, so saves to it cannot be nested.
bool CVarrowMcControl::SaveRestoreFramebuffer(std::int8_t mode)
{
    const auto saveToArea = [this] {
        for (std::uint32_t i = 0; i < kFrameBufferSaveDwords; ++i) {
            m_frameBufferSave[i] = ReadFB32(4 * i);
        }
    };
    const auto restoreFromArea = [this] {
        for (std::uint32_t i = 0; i < kFrameBufferSaveDwords; ++i) {
            WriteFB32(4 * i, m_frameBufferSave[i]);
        }
    };
    return SaveRestoreFrameBufferStart(
        mode, FrameBuffer(), kControl,
        {saveToArea, restoreFromArea, [this] { PulseDisplayControllers(); }});
}

// The registers are all set before a single shared wait and then all cleared, so the pulse costs
// 300000 microseconds once and not once per controller.
void CVarrowMcControl::PulseDisplayControllers() const
{
    for (const std::uint32_t reg : kDisplayControllers) {
        m_device->MMRegWrite32(reg, 1);
    }
    Sleep(kDisplayPulseMicroseconds);
    for (const std::uint32_t reg : kDisplayControllers) {
        m_device->MMRegWrite32(reg, 0);
    }
}

bool CVarrowMcControl::MiscFunctions(std::uint32_t code, std::uint32_t* value, std::uint32_t* extra)
{
    ToolPort port(*this);
    // The host is built anew for each call; its callbacks refer to this object, and its port is
    // the local one above, so it is valid only until this method returns.
    const pravik::mc::MiscFunctionHost host = {
        port,
        FrameBuffer(),
        kControl,
        [this] { PulseDisplayControllers(); },
        [this](bool enable) { SetDisplayHold(enable ? 1 : 0); },
        [this] { return DisplayFaStatus(); },
        [this](const char* program) {
            return pravik::mc::RunTuningMenu(m_tuningMenuSeams,
                                             {IsGddr5() && !StrobeMode(), GetChannelCount(), true},
                                             program, kControl);
        },
        [this] { return Bits(m_device->SMUINDConfigRegRead32(kSmcConfigurationWord), 21, 19); },
        true};
    // The extra pointer is handed on as text, so for functions that read it the caller passes the
    // address of a character string there.
    return pravik::mc::RunMiscFunction(host, code, value,
                                       static_cast<const char*>(static_cast<const void*>(extra)));
}
