/*
 * Turns a channel text into remap entries, writes those entries to the memory controller's
 * registers and reads the resulting map back as text. It also reaches video memory through an
 * index and data register pair, and uses that path to count how many megabytes answer. The index
 * registers are shared state on the device, so each access sets them again before it touches the
 * data register. A parsed text has to be checked for valid before its entries go to
 * WriteChannelMap.
 */
#include "pravik/families/shared/mc/mc_channel_map.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "pravik/device/controls/mc_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mcd_selection.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace pravik::mc {

namespace {

constexpr std::uint32_t kMaximumChannels = 8;
constexpr std::uint32_t kFrameBufferIndex = 0;
constexpr std::uint32_t kFrameBufferData = 1;
constexpr std::uint32_t kFrameBufferUpperIndex = 6;
constexpr std::uint32_t kFrameBufferMemoryBit = 0x80000000;
constexpr unsigned kFrameBufferUpperShift = 31;

bool ValidLength(std::size_t length)
{
    return length == 2 || length == 4 || length == 8 || length == 16;
}

// The index register gives up its bit 31 to the memory flag, so the upper index repeats that bit
// as its lowest one. Offsets 0x10 and 0x80000010 both write 0x80000010 to the index; the upper
// index, 0 or 1, tells them apart.
void PointFrameBuffer(CGraphicsDevice* device, std::uint64_t offset)
{
    device->MMRegWrite32(kFrameBufferIndex,
                         static_cast<std::uint32_t>(offset) | kFrameBufferMemoryBit);
    device->MMRegWrite32(
        kFrameBufferUpperIndex,
        static_cast<std::uint32_t>(static_cast<std::int64_t>(offset) >> kFrameBufferUpperShift));
}

}  // namespace

ChannelText ParseChannelText(const char* text, const ChannelTextRules& rules)
{
    ChannelText parsed;
    const std::size_t length = std::strlen(text);
    if (length == 1) {
        const char* const counts = "1248";
        const char* found = std::strchr(counts, text[0]);
        if (found != nullptr) {
            // The position in "1248" is the log2 of the count: '1' gives 0 and '8' gives 3.
            // Entries stay empty on this path.
            parsed.channelCode = static_cast<int>(found - counts);
        } else if (rules.singleChannel) {
            parsed.entries.push_back(0);
        } else {
            return parsed;
        }
        parsed.valid = true;
        return parsed;
    }
    // The first digit is held to '0' or '1' here, so a higher lastDigit loosens just the later
    // pairs. The accepted lengths are even, which keeps text[i + 1] inside the text.
    if (!ValidLength(length) || (text[1] != '0' && text[1] != '1')) {
        return parsed;
    }
    for (std::size_t i = 0; i < length; i += 2) {
        const int letter = std::toupper(static_cast<unsigned char>(text[i]));
        const char digit = text[i + 1];
        if (letter < 'A' || letter > 'D' || digit < '0' || digit > rules.lastDigit) {
            return parsed;
        }
        // "B1" gives 2 * 1 | 1 = 3. With a lastDigit above '1', "A2" gives 2, the same value as
        // "B0", so the duplicate check compares values and not characters.
        const std::uint32_t entry =
            2 * static_cast<std::uint32_t>(letter - 'A') | static_cast<std::uint32_t>(digit - '0');
        if (std::ranges::find(parsed.entries, entry) != parsed.entries.end()) {
            // Entries stored before a refusal stay in the result; valid is what tells the caller
            // to ignore them.
            return parsed;
        }
        parsed.entries.push_back(entry);
    }
    parsed.valid = true;
    return parsed;
}

std::uint32_t ChannelCount(CGraphicsDevice* device)
{
    return 1u << FieldOf(device->MMRegRead32(kMcSharedChmap), kMcSharedChmapChannels);
}

// The buffer needs 17 bytes for eight channels: two characters each and the NUL. A slot value of 5
// prints as "C1".
void ChannelMapText(CGraphicsDevice* device, char* text)
{
    char* next = text;
    if (!IsSet(device->MMRegRead32(kMcArbRamcfg), kMcArbRamcfgWide)) {
        const std::uint32_t remap = device->MMRegRead32(kMcSharedChremap);
        for (std::uint32_t channel = 0; channel < ChannelCount(device); ++channel) {
            const std::uint32_t slot = FieldOf(remap, Nth(kMcSharedChremapSlot0, channel));
            *next++ = static_cast<char>('A' + (slot >> 1));
            *next++ = static_cast<char>('0' + (slot & 1));
        }
    }
    *next = '\0';
}

bool WriteChannelMap(CGraphicsDevice* device, CMcControl& control,
                     std::vector<std::uint32_t> entries)
{
    // The count is taken before the padding below, because afterwards the list holds at least
    // eight entries.
    const auto channels = static_cast<std::uint32_t>(entries.size());
    while (entries.size() < kMaximumChannels) {
        std::uint32_t value = 0;
        // Entries {2, 3} grow to {2, 3, 0, 1, 4, 5, 6, 7}, so distinct inputs below eight end as a
        // full permutation.
        while (std::ranges::find(entries, value) != entries.end()) {
            ++value;
        }
        entries.push_back(value);
    }
    std::uint32_t k = 0;
    while ((1u << k) < channels) {
        ++k;
    }
    // Adding k to each of the five hex digits cannot carry, since the largest is 4 + 3. Four
    // channels give k = 2 and 0x65432.
    device->MMRegWrite32(kMcArbBankmap, 0x43210 + k * 0x11111);
    std::uint32_t channelMap = 0xFED;
    for (std::uint32_t j = 0; j < k; ++j) {
        channelMap = WithField(channelMap, Nth(kMcSharedChmapBit0, j), j);
    }
    device->MMRegWrite32(kMcSharedChmap, (k << kMcSharedChmapChannels.shift) | channelMap);
    device->MMRegRead32(kMcSharedChmap);
    std::uint32_t remap = 0;
    for (std::uint32_t i = 0; i < kMaximumChannels; ++i) {
        remap |= InField(Nth(kMcSharedChremapSlot0, i), entries[i]);
    }
    device->MMRegWrite32(kMcSharedChremap, remap);
    device->MMRegRead32(kMcSharedChremap);
    std::uint32_t size = 0;
    // The size is asked for after item 11 is set and is then stored through item 1. A failure
    // stops the chain, but the registers above have already been written.
    return control.SetConfig(11, 32) && control.GetConfig(3, &size) && control.SetConfig(1, size);
}

std::uint32_t ReadFrameBuffer(CGraphicsDevice* device, std::uint64_t offset)
{
    PointFrameBuffer(device, offset);
    return device->MMRegRead32(kFrameBufferData);
}

void WriteFrameBuffer(CGraphicsDevice* device, std::uint64_t offset, std::uint32_t value)
{
    PointFrameBuffer(device, offset);
    device->MMRegWrite32(kFrameBufferData, value);
}

// Both callables keep the bare device pointer, so the device must outlive the returned access.
FrameBufferAccess FrameBufferOf(CGraphicsDevice* device)
{
    return {
        [device](std::uint64_t at) { return ReadFrameBuffer(device, at); },
        [device](std::uint64_t at, std::uint32_t value) { WriteFrameBuffer(device, at, value); }};
}

std::uint32_t ProbeMemorySize(const CMcdSelection& selection, CGraphicsDevice* device,
                              unsigned geometryBits, std::uint64_t maximumMb)
{
    // Taken before SelectAll, so that the caller's selection comes back on the early return too.
    const CMcdSelectionScope callerSelection(selection);
    selection.SelectAll(true);
    const std::uint64_t claimedMb = std::uint64_t{1} << geometryBits;
    if (maximumMb != 0 && claimedMb > maximumMb) {
        return 0;
    }
    const FrameBufferAccess memory = FrameBufferOf(device);
    return FrameBufferTestBlockHolds(memory) ? AnsweringMegabytes(memory, claimedMb) : 0;
}

}  // namespace pravik::mc
