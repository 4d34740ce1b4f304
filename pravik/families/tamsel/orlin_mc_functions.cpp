// The memory controller's numbered functions: GDDR5 read replay off, the EDC monitor's events,
// the channel offsets, the frame-buffer save and restore, scrambling, the display stop and the
// frame-buffer pattern load.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/mc_frame_buffer_save.h"
#include "pravik/device/controls/mc_frame_buffer_save_file.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_channel_map.h"
#include "pravik/families/shared/mc/mc_frame_buffer_stress.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/tamsel/orlin_mc_control.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"
#include "pravik/platform/files.h"

using namespace pravik::mc::sorlen_regs;

using namespace orlin_mc;
using pravik::mc::MaskOf;
using pravik::mc::RegField;
using pravik::mc::WithField;

namespace {

constexpr std::uint64_t kMaximumSaveFileBytes = 1024 * 1024;

constexpr std::uint32_t kDisplayControllers[] = {7068, 7836, 16796, 17564, 18332, 19100};
constexpr std::uint32_t kControllerEnable = 1u << 0;
constexpr std::uint32_t kControllerStopped = 1u << 24;
constexpr std::uint32_t kDisplayStarts[] = {204, 206};
constexpr std::uint32_t kDisplayRequests[] = {248, 249, 250, 251};
constexpr std::uint32_t kReplayLanes[] = {kMcReplayControl0, kMcReplayControl1};
constexpr std::uint32_t kEdcMonitorRestart = 0x01FFF000;
constexpr std::uint32_t kWriteEdcEvents = 0x19500000;
constexpr std::uint32_t kReadEdcEvents = 0x1A540000;
constexpr std::uint32_t kReplayOffMicroseconds = 256000;

}  // namespace

bool COrlinMcControl::Gddr5Functions(std::uint32_t command, std::uint32_t* value, char* text)
{
    switch (command) {
    case 1:
    case 2:
        return SwitchReplayOff();
    case 3:
    case 4:
        m_pDevice->MMRegWrite32(kMcArbPerfMonCntl1,
                                command == 3 ? kWriteEdcEvents : kReadEdcEvents);
        m_pDevice->MMRegWrite32(kMcArbPerfMonitorControl, kEdcMonitorRestart);
        return true;
    case 5:
        if (value == nullptr) {
            return false;
        }
        ReportEDCCounters(value);
        return true;
    case 6:
        return SetChannelOffsets(0, text);
    case 7:
        return SetChannelOffsets(2, text);
    case 8:
        return SetChannelOffsets(1, text);
    case 9:
        return SetChannelOffsets(3, text);
    case 10:
        return ShowChannelOffsets();
    case 11:
        return LogFrameRegisters();
    case 12:
        return LogPhaseRegisters();
    case 13:
        return LogTrainingRegisters();
    case 14:
        return LogDRAMTemperature();
    case 15:
        pravik::mc::Printf(
            "\n\nRead and Write EDC counter monitoring not supported simultaneously in "
            "Tamsel.\n\n");
        pravik::mc::FlushConsole();
        return false;
    case 16:
        pravik::mc::Printf("\n\nEDC PPM not supported in Tamsel.\n\n");
        pravik::mc::FlushConsole();
        return false;
    case 17:
        return GetUcodeVersion(value, text);
    default:
        return false;
    }
}

bool COrlinMcControl::MiscFunctions(std::uint32_t command, std::uint32_t* value,
                                    std::uint32_t* /*extra*/)
{
    if (const std::optional<bool> result = RunSaveFunction(command)) {
        return *result;
    }
    switch (command) {
    case 6:
        if (value == nullptr) {
            return false;
        }
        *value = ReadField(kMcArbMisc2Scrambling);
        return true;
    case 7:
        return ReportFAStatus();
    case 9:
    case 10:
        if (value == nullptr) {
            return false;
        }
        return RunMemoryPatternTest(command == 9 ? 0 : 1, *value);
    default:
        return false;
    }
}

bool COrlinMcControl::SwitchReplayOff()
{
    bool wasOn[2] = {};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::uint32_t control = m_pDevice->MMRegRead32(kDisplayControllers[i]);
        if ((control & kControllerEnable) != 0) {
            wasOn[i] = true;
            m_pDevice->MMRegWrite32(kDisplayControllers[i],
                                    (control & ~kControllerEnable) | kControllerStopped);
        }
    }
    WriteField(kMcArbDisplayClientOn, 0);
    WriteField(kMcWriteDelayControlReplayHold, 0x3);
    WriteField(kMcSeqTrainStatusReplayHold, 0xF);
    m_pDevice->MicroSecondDelay(kReplayOffMicroseconds);
    for (const std::uint32_t reg : kReplayLanes) {
        WriteField(pravik::mc::SameFieldOf(reg, kMcReplayControlLanes), 0);
        m_pDevice->MMRegRead32(reg);
    }
    m_pDevice->MMRegWrite32(kMcArbReplay,
                            (m_pDevice->MMRegRead32(kMcArbReplay) & ~MaskOf(kMcArbReplayBit0)) |
                                MaskOf(kMcArbReplayBit2) | MaskOf(kMcArbReplayBit5));
    m_pDevice->MMRegRead32(kMcArbReplay);
    WriteField(kMcArbDisplayClientOn, 1);
    WriteField(kMcWriteDelayControlReplayHold, 0);
    WriteField(kMcSeqTrainStatusReplayHold, 0);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::uint32_t control = m_pDevice->MMRegRead32(kDisplayControllers[i]);
        if (wasOn[i] && (control & kControllerEnable) == 0) {
            m_pDevice->MMRegWrite32(kDisplayControllers[i],
                                    (control & ~kControllerStopped) | kControllerEnable);
        }
    }
    return true;
}

// The offsets come as 32-bit signed integers: the count, which must be the channel count, then
// one per logical channel, each within its field (DQ -255 to 255, DBI -63 to 63); nothing is
// written unless all are.
bool COrlinMcControl::SetChannelOffsets(std::uint32_t mode, const char* values)
{
    if (values == nullptr) {
        return false;
    }
    const std::uint32_t channels = GetChannelCount();
    const std::uint32_t remap = m_pDevice->MMRegRead32(kMcSharedChremap);
    const auto valueAt = [values](std::uint32_t index) {
        std::int32_t value = 0;
        std::memcpy(&value, values + 4 * index, sizeof value);
        return value;
    };
    if (valueAt(0) != static_cast<std::int32_t>(channels)) {
        return false;
    }
    const std::int32_t maximum = mode == 1 || mode == 3 ? 63 : 255;
    for (std::uint32_t i = 1; i <= channels; ++i) {
        if (valueAt(i) < -maximum || valueAt(i) > maximum) {
            return false;
        }
    }
    SaveSelection();
    for (std::uint32_t i = 0; i < channels; ++i) {
        const std::uint32_t entry =
            pravik::mc::FieldOf(remap, pravik::mc::Nth(kMcSharedChremapSlot0, i));
        SelectReportMcd(entry >> 1);
        SetChannelOffset(mode, entry, valueAt(i + 1));
    }
    RestoreSelection();
    return true;
}

void COrlinMcControl::SetChannelOffset(std::uint32_t mode, std::uint32_t entry, std::int32_t value)
{
    const bool odd = (entry & 1) != 0;
    const std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    const std::uint32_t sign = value >= 0 ? 1 : 0;
    // The value's magnitude and sign in their fields; a DBI offset also sets its valid bit.
    const auto place = [&](std::uint32_t old, RegField magnitudeField, RegField signField) {
        return WithField(WithField(old, magnitudeField, magnitude), signField, sign);
    };
    const auto placeDbi = [&](std::uint32_t old, RegField magnitudeField, RegField signField,
                              RegField validField) {
        return WithField(place(old, magnitudeField, signField), validField, 1);
    };
    const auto markOwnOffsets = [this] {
        WriteIoDebug(kMcIoDebugOffsets,
                     ReadIoDebug(kMcIoDebugOffsets) | MaskOf(kMcIoDebugOffsetsOwn));
    };
    switch (mode) {
    case 0:
    case 2: {
        const std::uint32_t word = odd ? kMcIoDebugOddOffsets : kMcIoDebugOffsets;
        std::uint32_t updated =
            mode == 0 ? place(ReadIoDebug(word), kMcIoDebugOffsetsTx, kMcIoDebugOffsetsTxSign)
                      : place(ReadIoDebug(word), kMcIoDebugOffsetsRx, kMcIoDebugOffsetsRxSign);
        if (!odd) {
            updated |= MaskOf(kMcIoDebugOffsetsOwn);
        }
        WriteIoDebug(word, updated);
        break;
    }
    case 1: {
        markOwnOffsets();
        const std::uint32_t pads = m_pDevice->MMRegRead32(kMcIoPadCntlD1);
        m_pDevice->MMRegWrite32(
            kMcIoPadCntlD1,
            odd ? placeDbi(pads, kMcIoPadCntlD1OddTxDbi, kMcIoPadCntlD1OddTxDbiSign,
                           kMcIoPadCntlD1OddTxDbiValid)
                : placeDbi(pads, kMcIoPadCntlD1EvenTxDbi, kMcIoPadCntlD1EvenTxDbiSign,
                           kMcIoPadCntlD1EvenTxDbiValid));
        break;
    }
    case 3: {
        markOwnOffsets();
        const std::uint32_t reg = odd ? kMcIoPadCntlD0 : kMcIoPadCntlD1;
        m_pDevice->MMRegWrite32(reg, placeDbi(m_pDevice->MMRegRead32(reg), kMcIoPadCntlRxDbi,
                                              kMcIoPadCntlRxDbiSign, kMcIoPadCntlRxDbiValid));
        break;
    }
    default:
        break;
    }
}

bool COrlinMcControl::SaveFrameBuffer()
{
    return SaveFrameBufferStart(pravik::mc::FrameBufferOf(m_pDevice), "COrlinMcControl");
}

// Stops at the first line that is missing or holds no dword, with the dwords before it
// restored.
bool COrlinMcControl::RestoreFrameBuffer()
{
    std::string content;
    std::string error;
    if (!pravik::platform::ReadWholeFile(kFrameBufferSaveFile, kMaximumSaveFileBytes, &content,
                                         &error)) {
        pravik::mc::Printf("FB save/restore file could not be opened.\n");
        pravik::mc::FlushConsole();
        return false;
    }
    std::vector<std::uint32_t> words;
    const bool whole = ParseFrameBufferSave(content, kFrameBufferSaveDwords, &words);
    for (std::uint32_t i = 0; i < words.size(); ++i) {
        WriteFrameBuffer32(4 * i, 0, words[i]);
    }
    if (!whole) {
        Error() << "COrlinMcControl - " << kFrameBufferSaveFile << " line " << words.size() + 1
                << " holds no dword, restore stopped" << std::endl;
    }
    return whole;
}

// Scrambling: command 3 turns it on, 4 on without the address, 5 off.
void COrlinMcControl::ChangeArbiterDebug(std::uint32_t command)
{
    struct Change {
        std::uint32_t set;
        std::uint32_t clear;
    };
    constexpr std::uint32_t kBit0 = MaskOf(kMcArbMisc2Scrambling);
    constexpr std::uint32_t kBit2 = MaskOf(kMcArbMisc2ScramblingAddress);
    static constexpr Change kChanges[] = {{kBit0 | kBit2, 0}, {kBit0, kBit2}, {0, kBit0}};
    const Change& change = kChanges[command - 3];
    m_pDevice->MMRegWrite32(kMcArbDebug,
                            (m_pDevice->MMRegRead32(kMcArbDebug) & ~change.clear) | change.set);
}

void COrlinMcControl::SetDisplayHold(std::uint32_t enable)
{
    SetDisplayActive(enable != 0);
}

void COrlinMcControl::SetDisplayActive(bool active)
{
    const auto setBit0 = [this](std::uint32_t reg, bool on) {
        const std::uint32_t value = m_pDevice->MMRegRead32(reg);
        m_pDevice->MMRegWrite32(reg, on ? value | 1u : value & ~1u);
    };
    const auto controllers = [this](bool on) {
        for (const std::uint32_t reg : kDisplayControllers) {
            const std::uint32_t value = m_pDevice->MMRegRead32(reg);
            m_pDevice->MMRegWrite32(reg, on ? (value & ~kControllerStopped) | kControllerEnable
                                            : (value & ~kControllerEnable) | kControllerStopped);
        }
    };
    if (active) {
        WriteField(kMcArbDisplayClientOn, 1);
    } else {
        controllers(false);
    }
    for (const std::uint32_t reg : kDisplayStarts) {
        setBit0(reg, active);
    }
    for (const std::uint32_t reg : kDisplayRequests) {
        setBit0(reg, false);
    }
    if (active) {
        controllers(true);
    } else {
        WriteField(kMcArbDisplayClientOn, 0);
    }
}

bool COrlinMcControl::RunMemoryPatternTest(std::uint32_t mode, std::uint32_t passes)
{
    SetDisplayActive(false);
    MiscFunctions(1, nullptr, nullptr);
    pravik::mc::StressFrameBuffer(pravik::mc::FrameBufferOf(m_pDevice), mode, passes);
    MiscFunctions(2, nullptr, nullptr);
    SetDisplayActive(true);
    return true;
}
