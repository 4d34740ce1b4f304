// The memory controller's configuration items, the channel map and the memory-size probe.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "pravik/device/controls/mc_frame_buffer_probe.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/tamsel/orlin_mc_control.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"

using namespace orlin_mc;

namespace {

constexpr std::uint32_t kMaximumChannels = 8;
constexpr std::uint32_t kSavedWindowDwords = 4096;

// The channel entries of a channel text ((MCD << 1) | sub-channel each), none when the text
// is refused: "1", "2", "4" or "8" name a channel count (given in channelCode); another single
// character is one channel; otherwise 1, 2, 4 or 8 letter-digit pairs, A-D and 0-1, all
// different.
struct ChannelText {
    bool valid = false;
    int channelCode = -1;
    std::vector<std::uint32_t> entries;
};

ChannelText ParseChannelText(const char* text)
{
    ChannelText parsed;
    const std::size_t length = std::strlen(text);
    if (length == 1) {
        const char* const counts = "1248";
        const char* found = std::strchr(counts, text[0]);
        if (found != nullptr) {
            parsed.channelCode = static_cast<int>(found - counts);
        } else {
            parsed.entries.push_back(0);
        }
        parsed.valid = true;
        return parsed;
    }
    if (length != 2 && length != 4 && length != 8 && length != 16) {
        return parsed;
    }
    for (std::size_t i = 0; i < length; i += 2) {
        const int letter = std::toupper(static_cast<unsigned char>(text[i]));
        const char digit = text[i + 1];
        if (letter < 'A' || letter > 'D' || (digit != '0' && digit != '1')) {
            return parsed;
        }
        const std::uint32_t entry =
            2 * static_cast<std::uint32_t>(letter - 'A') | static_cast<std::uint32_t>(digit - '0');
        for (const std::uint32_t earlier : parsed.entries) {
            if (earlier == entry) {
                return parsed;
            }
        }
        parsed.entries.push_back(entry);
    }
    parsed.valid = true;
    return parsed;
}

}  // namespace

bool COrlinMcControl::GetChannel(char* text)
{
    if (text == nullptr) {
        return false;
    }
    char* next = text;
    if (Bits(m_pDevice->MMRegRead32(kArbRamConfig), 8, 8) == 0) {
        const std::uint32_t remap = m_pDevice->MMRegRead32(kSharedChannelRemap);
        for (std::uint32_t channel = 0; channel < GetChannelCount(); ++channel) {
            *next++ = static_cast<char>('A' + Bits(remap, 3 * channel + 2, 3 * channel + 1));
            *next++ = static_cast<char>('0' + Bits(remap, 3 * channel, 3 * channel));
        }
    }
    *next = '\0';
    return true;
}

// The text is checked whole before anything is touched; the first 16 KB of video memory are
// saved before the maps change and written back after.
bool COrlinMcControl::SetChannel(const char* text)
{
    if (text == nullptr) {
        return false;
    }
    const ChannelText parsed = ParseChannelText(text);
    if (!parsed.valid) {
        return false;
    }
    std::vector<std::uint32_t> window(kSavedWindowDwords);
    for (std::uint32_t i = 0; i < kSavedWindowDwords; ++i) {
        window[i] = ReadFrameBuffer32(4 * i, 0);
    }
    SaveSelection();
    m_pDevice->MMRegWrite32(kMcConfig, kAllMcds);
    m_pDevice->MMRegWrite32(kTileSelect, kAllMcds);
    m_pDevice->MMRegRead32(kTileSelect);
    const bool result = parsed.channelCode >= 0
                            ? SetConfig(8, static_cast<std::uint32_t>(parsed.channelCode))
                            : SetChannelMap(parsed.entries);
    for (std::uint32_t i = 0; i < kSavedWindowDwords; ++i) {
        WriteFrameBuffer32(4 * i, 0, window[i]);
    }
    RestoreSelection();
    return result;
}

bool COrlinMcControl::SetChannelMap(std::vector<std::uint32_t> entries)
{
    const auto channels = static_cast<std::uint32_t>(entries.size());
    while (entries.size() < kMaximumChannels) {
        std::uint32_t value = 0;
        while (std::find(entries.begin(), entries.end(), value) != entries.end()) {
            ++value;
        }
        entries.push_back(value);
    }
    std::uint32_t k = 0;
    while ((1u << k) < channels) {
        ++k;
    }
    m_pDevice->MMRegWrite32(kArbBankMap, 0x43210 + k * 0x11111);
    std::uint32_t channelMap = 0xFED;
    for (std::uint32_t j = 0; j < k; ++j) {
        channelMap = WithBits(channelMap, 4 * j + 3, 4 * j, j);
    }
    m_pDevice->MMRegWrite32(kSharedChannelMap, (k << 12) | channelMap);
    m_pDevice->MMRegRead32(kSharedChannelMap);
    std::uint32_t remap = 0;
    for (std::uint32_t i = 0; i < kMaximumChannels; ++i) {
        remap |= entries[i] << (3 * i);
    }
    m_pDevice->MMRegWrite32(kSharedChannelRemap, remap);
    m_pDevice->MMRegRead32(kSharedChannelRemap);
    std::uint32_t size = 0;
    return SetConfig(11, 32) && GetConfig(3, &size) && SetConfig(1, size);
}

std::uint32_t COrlinMcControl::ProbeMemorySize()
{
    SaveSelection();
    m_pDevice->MMRegWrite32(kMcConfig, kAllMcds);
    m_pDevice->MMRegWrite32(kTileSelect, kAllMcds);
    m_pDevice->MMRegRead32(kTileSelect);
    std::uint32_t result = 0;
    if (FrameBufferTestBlockHolds(FrameBuffer())) {
        result = AnsweringMegabytes(FrameBuffer(), std::uint64_t{1} << GeometryBits());
    }
    RestoreSelection();
    return result;
}

FrameBufferAccess COrlinMcControl::FrameBuffer()
{
    return {[this](std::uint64_t at) {
                return ReadFrameBuffer32(static_cast<std::uint32_t>(at),
                                         static_cast<std::int32_t>(at >> 32));
            },
            [this](std::uint64_t at, std::uint32_t value) {
                WriteFrameBuffer32(static_cast<std::uint32_t>(at),
                                   static_cast<std::int32_t>(at >> 32), value);
            }};
}
