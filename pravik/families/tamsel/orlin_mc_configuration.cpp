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
// A geometry claims at most 2^20 MB.
constexpr unsigned kMegabyteBits = 20;

// A configuration item that is one field of a register: the value is the field plus a bias,
// set within [minimum, maximum]; some items keep a second register's field equal.
struct FieldItem {
    std::uint32_t item;
    std::uint32_t reg;
    unsigned high;
    unsigned low;
    std::uint32_t bias;
    std::uint32_t minimum;
    std::uint32_t maximum;
    std::uint32_t companionReg;  // 0 for none
    unsigned companionHigh;
    unsigned companionLow;
};

const FieldItem kFieldItems[] = {
    {6, kArbRamConfig, 7, 6, 8, 8, 10, kSeqControl, 1, 0},
    {7, kArbRamConfig, 5, 3, 10, 10, 14, 0, 0, 0},
    {9, kArbRamConfig, 1, 0, 2, 2, 4, kSeqControl, 3, 2},
    {10, kArbRamConfig, 2, 2, 0, 0, 1, 0, 0, 0},
    {12, kSharedChannelMap, 3, 0, 8, 8, 11, 0, 0, 0},
    {13, kSharedChannelMap, 7, 4, 8, 8, 11, 0, 0, 0},
    {14, kSharedChannelMap, 11, 8, 8, 8, 11, 0, 0, 0},
    {15, kArbBankMap, 3, 0, 8, 8, 23, 0, 0, 0},
    {16, kArbBankMap, 7, 4, 8, 8, 23, 0, 0, 0},
    {17, kArbBankMap, 11, 8, 8, 8, 23, 0, 0, 0},
    {18, kArbBankMap, 15, 12, 8, 8, 23, 0, 0, 0},
    {19, kArbBankMap, 19, 16, 8, 8, 23, 0, 0, 0},
};

const FieldItem* FindFieldItem(std::uint32_t item)
{
    for (const FieldItem& field : kFieldItems) {
        if (field.item == item) {
            return &field;
        }
    }
    return nullptr;
}

// Channel width code: 1 for 16-bit channels (bit 11), 3 for 64-bit ones (bit 8), else 2.
std::uint32_t WidthCode(std::uint32_t ramConfig)
{
    if (Bits(ramConfig, 11, 11) != 0) {
        return 1;
    }
    return Bits(ramConfig, 8, 8) != 0 ? 3 : 2;
}

std::uint32_t MemoryTypeCode(std::uint32_t type)
{
    switch (type) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 0x31;
    case 11:
        return 0x30;
    case 4:
        return 4;
    case 5:
        return 5;
    default:
        return 0;
    }
}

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

std::uint32_t COrlinMcControl::GeometrySizeMb()
{
    const std::uint32_t ramConfig = m_pDevice->MMRegRead32(kArbRamConfig);
    const std::uint32_t exponent = Bits(ramConfig, 1, 0) + Bits(ramConfig, 5, 3) +
                                   Bits(ramConfig, 7, 6) + Bits(ramConfig, 2, 2) +
                                   Bits(m_pDevice->MMRegRead32(kSharedChannelMap), 13, 12) +
                                   WidthCode(ramConfig);
    return 1u << exponent;
}

bool COrlinMcControl::GetConfig(std::uint32_t item, std::uint32_t* value)
{
    if (value == nullptr) {
        return false;
    }
    if (const FieldItem* field = FindFieldItem(item)) {
        *value = Bits(m_pDevice->MMRegRead32(field->reg), field->high, field->low) + field->bias;
        return true;
    }
    const auto read = [this](std::uint32_t reg) { return m_pDevice->MMRegRead32(reg); };
    switch (item) {
    case 1:
        *value = read(kMemorySizeMb);
        return true;
    case 2:
        *value = ProbeMemorySize();
        return true;
    case 3:
        *value = GeometrySizeMb();
        return true;
    case 4:
        *value = read(kAddressBase) << 24;
        return true;
    case 5:
        *value = (read(kAddressBase) << 8) | 0xFFFFFF;
        return true;
    case 8:
        *value = GetChannelCount();
        return true;
    case 11: {
        const std::uint32_t ramConfig = read(kArbRamConfig);
        *value = Bits(ramConfig, 11, 11) != 0 ? 16 : (Bits(ramConfig, 8, 8) != 0 ? 64 : 32);
        return true;
    }
    case 20:
        *value = Bits(read(kSeqMisc0), 11, 8);
        return true;
    case 21:
        *value = MemoryTypeCode(Bits(read(kSeqMisc0), 31, 28));
        return true;
    default:
        return false;
    }
}

bool COrlinMcControl::SetConfig(std::uint32_t item, std::uint32_t value)
{
    const auto writeField = [this](std::uint32_t reg, unsigned high, unsigned low,
                                   std::uint32_t field) {
        WriteField(reg, high, low, field);
        m_pDevice->MMRegRead32(reg);
    };
    if (const FieldItem* field = FindFieldItem(item)) {
        if (value < field->minimum || value > field->maximum) {
            return false;
        }
        writeField(field->reg, field->high, field->low, value - field->bias);
        if (field->companionReg != 0) {
            writeField(field->companionReg, field->companionHigh, field->companionLow,
                       value - field->bias);
        }
        return true;
    }
    switch (item) {
    case 1:
        m_pDevice->MMRegWrite32(kMemorySizeMb, value);
        m_pDevice->MMRegRead32(kMemorySizeMb);
        return true;
    case 8:
        if (value > 3) {
            return false;
        }
        writeField(kSharedChannelMap, 13, 12, value);
        return true;
    case 11:
        if (value != 32 && value != 64) {
            return false;
        }
        writeField(kArbRamConfig, 8, 8, value / 32 - 1);
        return true;
    default:
        return false;
    }
}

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
        const std::uint32_t ramConfig = m_pDevice->MMRegRead32(kArbRamConfig);
        const std::uint32_t bits = WidthCode(ramConfig) +
                                   Bits(m_pDevice->MMRegRead32(kSharedChannelMap), 13, 12) +
                                   Bits(ramConfig, 2, 2) + Bits(ramConfig, 1, 0) + 2 +
                                   Bits(ramConfig, 7, 6) + 8 + Bits(ramConfig, 5, 3) + 10;
        result = AnsweringMegabytes(
            FrameBuffer(), bits > kMegabyteBits ? std::uint64_t{1} << (bits - kMegabyteBits) : 1);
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
