// The active channels and their names, and the channel selection: a count, or an order of
// channels (on Borrak grouped by tile, three channels behind each MCC).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/gorvale/gv_mc_control.h"
#include "pravik/families/shared/mc/mc_channel_map.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;

namespace {

// Reads the active channel order out of the remap registers and programs a new one. On Borrak the
// order lives in two places: the tile of each slot in MC_SHARED_CHREMAP and the sub-channels in
// crossbar registers behind each MCC, which are reached by moving the MCC select. SetChannel hands
// a count to the configuration item and an order to SetChannelOrder, which checks the text. For
// Borrak, SelectBorrakChannels then builds m_channelMap and CommitBorrakChannelMap writes it;
// other chips go through WriteChannelMap. The start of the frame buffer is kept across the change.
constexpr std::uint32_t kChannelCountItem = 8;
// With read select 0: a write reaches all four MCCs while reads come from MCC 0.
constexpr std::uint32_t kAllMccs = 0xF;
constexpr std::uint32_t kTwoChannelSettle = 5000;
// The remap entries of 3 bits that fit in the register.
constexpr std::uint32_t kRemapEntries = 10;

// By tile * 3 + sub-channel selector.
constexpr const char* kBorrakChannelNames[CGVMcControl::kMaximumChannels] = {
    "A0", "A1", "B0", "B1", "C0", "C1", "E1", "D0", "D1", "F0", "F1", "E0"};

// With this flag set the channel list is empty and GetChannel writes no names.
bool WideChannels(CGraphicsDevice* device)
{
    return IsSet(device->MMRegRead32(kMcArbRamcfg), kMcArbRamcfgWide);
}

void NotCompatible()
{
    pravik::mc::Printf("Not compatible channel format\n");
}

}  // namespace

// Index 7, tile 2 and sub-channel 1, gives "D0". The letters do not follow the tiles (E1 is 6, E0
// is 11), so the tile has to come from the index, not from the name.
const char* CGVMcControl::BorrakChannelName(std::uint32_t channel)
{
    return channel < kMaximumChannels ? kBorrakChannelNames[channel] : "??";
}

// Reads now come from MCC tile.
std::uint32_t CGVMcControl::ReadBorrakChannel(std::uint32_t tile, std::uint32_t reg) const
{
    // The write mask is carried over so that only the read side moves. The select stays on this
    // tile after the return, so a caller needs SaveInstanceSelect and RestoreInstanceSelect around
    // its series of reads.
    const std::uint32_t select = m_pDevice->MMRegRead32(kMcConfig);
    m_pDevice->MMRegWrite32(kMcConfig,
                            InField(kMcConfigReadSelect, tile) |
                                InField(kMcConfigWriteMask, FieldOf(select, kMcConfigWriteMask)));
    // The value is dropped; reading back makes sure the select has reached the chip before reg is
    // read through it.
    m_pDevice->MMRegRead32(kMcConfig);
    return m_pDevice->MMRegRead32(reg);
}

// Per tile slot: two channels in two-channel mode, else three (one for a single channel).
std::vector<std::uint32_t> CGVMcControl::BorrakActiveChannels(std::uint32_t channels,
                                                              std::uint32_t remap)
{
    std::vector<std::uint32_t> list;
    // The pair flag comes from whichever MCC is selected on entry. That works because
    // CommitBorrakChannelMap leaves the same flag on the MCCs.
    const bool twoChannels = IsSet(m_pDevice->MMRegRead32(kMcXbarTwochan), kMcXbarTwochanPairs);
    SaveInstanceSelect();
    // A count that cannot be grouped has 0 tiles and so gives an empty list.
    for (std::uint32_t slot = 0; slot < GetTileCount(channels); ++slot) {
        const std::uint32_t tile = FieldOf(remap, Nth(kMcSharedChremapSlot0, slot));
        if (twoChannels) {
            const std::uint32_t s = ReadBorrakChannel(tile, kMcXbarTwochan);
            // Tile 2 with selectors 1 and 2 adds 7 and 8, which are D0 and D1.
            list.push_back(tile * 3 + FieldOf(s, Nth(kMcXbarTwochanSub0, 0)));
            list.push_back(tile * 3 + FieldOf(s, Nth(kMcXbarTwochanSub0, 1)));
            continue;
        }
        const std::uint32_t s = ReadBorrakChannel(tile, kMcXbarTrichanRemap);
        list.push_back(tile * 3 + FieldOf(s, Nth(kMcXbarTrichanRemapSlot0, 0)));
        // A lone channel is the first entry of its tile; the other two entries still hold
        // sub-channel numbers but are not active.
        if (channels == 1) {
            break;
        }
        list.push_back(tile * 3 + FieldOf(s, Nth(kMcXbarTrichanRemapSlot0, 1)));
        list.push_back(tile * 3 + FieldOf(s, Nth(kMcXbarTrichanRemapSlot0, 2)));
    }
    RestoreInstanceSelect();
    return list;
}

// None with 64-bit channels. Other chips: entry k of MC_SHARED_CHREMAP per channel.
std::vector<std::uint32_t> CGVMcControl::GetActiveChannelList()
{
    const std::uint32_t channels = GetChannelCount();
    const std::uint32_t remap = m_pDevice->MMRegRead32(kMcSharedChremap);
    // The empty list also makes AddressToChannel answer false.
    if (WideChannels(m_pDevice)) {
        return {};
    }
    if (pravik::IsBorrakDevice(m_pDevice)) {
        std::vector<std::uint32_t> list = BorrakActiveChannels(channels, remap);
        // Six tiles of three would give 18 values, so the list is cut to the 12 promised to
        // callers.
        list.resize(std::min<std::size_t>(list.size(), kMaximumChannels));
        return list;
    }
    std::vector<std::uint32_t> list;
    // Ten fields of 3 bits take 30 of the 32 bits, so a count of 12 yields ten entries here.
    for (std::uint32_t k = 0; k < std::min(channels, kRemapEntries); ++k) {
        list.push_back(FieldOf(remap, Nth(kMcSharedChremapSlot0, k)));
    }
    return list;
}

// A Borrak channel value above the name table is named "??".
bool CGVMcControl::GetChannel(char* text)
{
    if (text == nullptr) {
        return false;
    }
    // Success without a write: the caller must have put a terminated string in the buffer
    // beforehand.
    if (WideChannels(m_pDevice)) {
        return true;
    }
    std::string names;
    if (pravik::IsBorrakDevice(m_pDevice)) {
        for (const std::uint32_t value : GetActiveChannelList()) {
            names += BorrakChannelName(value);
        }
    } else {
        const std::uint32_t remap = m_pDevice->MMRegRead32(kMcSharedChremap);
        for (std::uint32_t k = 0; k < std::min(GetChannelCount(), kRemapEntries); ++k) {
            const std::uint32_t entry = FieldOf(remap, Nth(kMcSharedChremapSlot0, k));
            // The upper bits choose the letter and the lowest bit the digit: entry 5 gives "C1".
            names += static_cast<char>('A' + (entry >> 1));
            names += static_cast<char>('0' + (entry & 1));
        }
    }
    // The buffer size is not known here. It must hold 25 bytes: twelve names of two characters and
    // the terminator.
    std::memcpy(text, names.c_str(), names.size() + 1);
    return true;
}

// A count answers true whatever the configuration item answers.
bool CGVMcControl::SetChannel(const char* text)
{
    if (text == nullptr || text[0] == '\0') {
        return false;
    }
    const std::size_t length = std::strlen(text);
    const bool twelve = std::strcmp(text, "12") == 0;
    // "12" has to be caught first, since its two characters would otherwise be taken for a channel
    // name.
    if (twelve || length == 1) {
        // strchr also finds the terminator, so this test relies on the empty text having been
        // refused above.
        if (!twelve && std::strchr("123468", text[0]) == nullptr) {
            NotCompatible();
            return false;
        }
        SetConfigPreservingFrameBuffer(kChannelCountItem,
                                       twelve ? 12 : static_cast<std::uint32_t>(text[0] - '0'));
        return true;
    }
    // An early look at the digit of the first name; SetChannelOrder checks the other pairs.
    if (text[1] != '0' && text[1] != '1') {
        NotCompatible();
        return false;
    }
    return SetChannelOrder(text, length);
}

// Pairs of a name each; every channel at most once, the rest filled with the smallest values
// not yet used.
bool CGVMcControl::SetChannelOrder(const char* text, std::size_t length)
{
    // The characters of 1, 2, 3, 4, 6, 8 and 12 channels: a single one, or counts that divide into
    // groups of two or three.
    static constexpr std::size_t kLengths[] = {2, 4, 6, 8, 12, 16, 24};
    if (std::ranges::find(kLengths, length) == std::end(kLengths)) {
        return false;
    }
    const bool borrak = pravik::IsBorrakDevice(m_pDevice);
    const auto n = static_cast<std::uint32_t>(length / 2);
    // Other chips: only 1, 2, 4 or 8 channels of A-D, whose values fit the remap fields.
    if (!borrak && n != 1 && n != 2 && n != 4 && n != 8) {
        return false;
    }
    std::array<std::uint32_t, kMaximumChannels> ch{};
    for (std::uint32_t pair = 0; pair < n; ++pair) {
        // The cast to unsigned char keeps toupper defined for characters with a negative char
        // value.
        const char letter =
            static_cast<char>(std::toupper(static_cast<unsigned char>(text[2 * pair])));
        const char digit = text[2 * pair + 1];
        if (borrak) {
            const auto found = std::ranges::find_if(kBorrakChannelNames, [&](const char* name) {
                return name[0] == letter && name[1] == digit;
            });
            if (found == std::end(kBorrakChannelNames)) {
                pravik::mc::Printf("Wrong channel format\n");
                return false;
            }
            // The position in the name table is itself the channel value: "B1" is 3, tile 1 and
            // sub-channel 0.
            ch[pair] = static_cast<std::uint32_t>(found - std::begin(kBorrakChannelNames));
        } else {
            if (letter < 'A' || letter > 'D' || (digit != '0' && digit != '1')) {
                return false;
            }
            // The inverse of the naming in GetChannel: "C1" becomes 5.
            ch[pair] = 2 * static_cast<std::uint32_t>(letter - 'A') +
                       static_cast<std::uint32_t>(digit - '0');
        }
    }
    // Multiples of 3 are sub-channel 0 of a tile: values 0, 3, 6 and 9, the four names in the
    // message.
    if (borrak && n == 1 && ch[0] % 3 != 0) {
        pravik::mc::Printf("Single channel should be A0/B1/E1/F0\n");
        return false;
    }
    // The search covers the values before i and answers the end of that range for a new value, so
    // "A0A0" fails at i = 1. SelectBorrakChannels relies on this when it works out the third
    // sub-channel of a tile.
    for (std::uint32_t i = 0; i < n; ++i) {
        if (std::find(ch.begin(), ch.begin() + i, ch[i]) != ch.begin() + i) {
            return false;
        }
    }
    // The array becomes a permutation of 0 to 11: 3, 0 is followed by 1, 2, 4 and so on. At most
    // eleven values are taken at this point, so the inner search ends at 11 or earlier.
    for (std::uint32_t i = n; i < kMaximumChannels; ++i) {
        std::uint32_t value = 0;
        while (std::find(ch.begin(), ch.begin() + i, value) != ch.begin() + i) {
            ++value;
        }
        ch[i] = value;
    }
    // Saved under the old map and put back under the new one, because changing the map changes
    // which memory an address reaches. A malformed order has been refused before this point; a
    // wrong grouping is found later, and the restore runs then too.
    SaveFrameBufferStart();
    const bool result = borrak ? SelectBorrakChannels(ch, n) : SetOtherChannelOrder(ch, n);
    // SelectBorrakChannels works on m_channelMap alone, so a refused grouping leaves the remap
    // registers as they were.
    if (borrak && result) {
        CommitBorrakChannelMap(n);
    }
    RestoreFrameBufferStart();
    return result;
}

// Passes on the n requested values without the filler behind them. The order was checked by the
// caller, so the answer is true unconditionally.
bool CGVMcControl::SetOtherChannelOrder(const std::array<std::uint32_t, kMaximumChannels>& ch,
                                        std::uint32_t n)
{
    pravik::mc::WriteChannelMap(m_pDevice, *this,
                                std::vector<std::uint32_t>(ch.begin(), ch.begin() + n));
    return true;
}

// Turns the order into m_channelMap without writing a register. It expects what SetChannelOrder
// prepares: distinct values below 12 and a count of 1 or one divisible by two or three.
bool CGVMcControl::SelectBorrakChannels(const std::array<std::uint32_t, kMaximumChannels>& ch,
                                        std::uint32_t n)
{
    const std::uint8_t tiles = GetTileCount(n);
    const std::uint32_t remap = m_pDevice->MMRegRead32(kMcSharedChremap);
    // Starting from the tiles now in the register lets slots that the order does not name keep a
    // tile, and gives PlaceTile the permutation it works on.
    for (std::uint32_t slot = 0; slot < m_channelMap.size(); ++slot) {
        m_channelMap[slot].tile =
            static_cast<std::uint8_t>(FieldOf(remap, Nth(kMcSharedChremapSlot0, slot)));
    }
    const auto sub = [](std::uint32_t value) { return static_cast<std::uint8_t>(value % 3); };
    const auto tileOf = [](std::uint32_t value) { return static_cast<std::uint8_t>(value / 3); };
    if (n == 1) {
        PlaceTile(tileOf(ch[0]), 0);
        ChannelSlot& slot = m_channelMap[0];
        slot.sub[0] = sub(ch[0]);
        const auto next = [](std::uint8_t value) {
            return static_cast<std::uint8_t>(value + 1 == 3 ? 0 : value + 1);
        };
        // The two inactive sub-channels follow in a ring, so the three entries stay distinct: 0 is
        // followed by 1 and 2.
        slot.sub[1] = next(slot.sub[0]);
        slot.sub[2] = next(slot.sub[1]);
        return true;
    }
    // Counts 3, 6 and 12 take three channels per tile, 2, 4 and 8 take two. "A0A1B0E1D0D1" is 0,
    // 1, 2, 6, 7, 8 and so uses tiles 0 and 2.
    const std::uint32_t group = n % 3 == 0 ? 3 : 2;
    for (std::uint32_t first = 0; first < n; first += group) {
        for (std::uint32_t k = 1; k < group; ++k) {
            // "A0B1" is refused here: values 0 and 3 lie on tiles 0 and 1.
            if (tileOf(ch[first + k]) != tileOf(ch[first])) {
                pravik::mc::Printf("channels(%u) are not grouped from the same TILE\n", group);
                return false;
            }
        }
    }
    // Two groups cannot share a tile, since a pair leaves just one of its three sub-channels over.
    // Placing slot i therefore does not move a tile placed in an earlier slot.
    for (std::uint8_t i = 0; i < tiles; ++i) {
        PlaceTile(tileOf(ch[group * i]), i);
        ChannelSlot& slot = m_channelMap[i];
        slot.sub[0] = sub(ch[group * i]);
        slot.sub[1] = sub(ch[group * i + 1]);
        // The three sub-channel numbers add up to 3, so the one a pair leaves out is the
        // remainder: 0 and 2 leave 1.
        slot.sub[2] = group == 3 ? sub(ch[group * i + 2])
                                 : static_cast<std::uint8_t>(3 - slot.sub[0] - slot.sub[1]);
    }
    return true;
}

// The slot holding tile takes the target slot's old tile: the slots stay a permutation.
void CGVMcControl::PlaceTile(std::uint8_t tile, std::uint8_t slot)
{
    // From tiles 0, 1, 2, 3, placing tile 2 in slot 0 gives 2, 1, 0, 3. If the slot already holds
    // the tile, nothing changes.
    for (ChannelSlot& other : m_channelMap) {
        if (other.tile == tile) {
            other.tile = m_channelMap[slot].tile;
            break;
        }
    }
    m_channelMap[slot].tile = tile;
}

// Writes out m_channelMap, which must come from a successful SelectBorrakChannels with the same n.
// The shared remap and channel count go first, then the crossbar registers one MCC at a time.
void CGVMcControl::CommitBorrakChannelMap(std::uint32_t n)
{
    SaveInstanceSelect();
    std::uint32_t remap = m_pDevice->MMRegRead32(kMcSharedChremap);
    for (std::uint32_t slot = 0; slot < m_channelMap.size(); ++slot) {
        remap = WithField(remap, Nth(kMcSharedChremapSlot0, slot), m_channelMap[slot].tile);
    }
    m_pDevice->MMRegWrite32(kMcSharedChremap, remap);
    const std::uint32_t channelMap = m_pDevice->MMRegRead32(kMcSharedChmap);
    m_pDevice->MMRegWrite32(
        kMcSharedChmap, WithField(channelMap, kMcSharedChmapChannelCode, ChannelCountToCode(n)));
    const auto selectMcc = [this](std::uint32_t tile) {
        // Reads and writes both go to this one MCC (tile 2 gives read select 2 and mask 4), so the
        // read-modify-write that follows does not mix the values of two MCCs.
        m_pDevice->MMRegWrite32(kMcConfig, InField(kMcConfigReadSelect, tile) |
                                               InField(kMcConfigWriteMask, 1u << tile));
        m_pDevice->MMRegRead32(kMcConfig);
    };
    // A single channel is not a multiple of 3 but uses the three-channel layout as well.
    if (n % 3 != 0 && n != 1) {
        // Runs over the MCCs, not just the tiles in use, so that idle ones get the pair flag too;
        // BorrakActiveChannels and AddressToChannel test it without choosing an MCC.
        for (std::uint32_t i = 0; i < GetMccCount(); ++i) {
            const ChannelSlot& slot = m_channelMap[i];
            selectMcc(slot.tile);
            std::uint32_t two =
                WithField(m_pDevice->MMRegRead32(kMcXbarTwochan), kMcXbarTwochanPairs, 1);
            two = WithField(two, Nth(kMcXbarTwochanSub0, 0), slot.sub[0]);
            two = WithField(two, Nth(kMcXbarTwochanSub0, 1), slot.sub[1]);
            m_pDevice->MMRegWrite32(kMcXbarTwochan, two);
        }
    } else {
        for (std::uint32_t i = 0; i < GetTileCount(n); ++i) {
            const ChannelSlot& slot = m_channelMap[i];
            selectMcc(slot.tile);
            std::uint32_t tri = m_pDevice->MMRegRead32(kMcXbarTrichanRemap);
            for (unsigned k = 0; k < std::size(slot.sub); ++k) {
                tri = WithField(tri, Nth(kMcXbarTrichanRemapSlot0, k), slot.sub[k]);
            }
            m_pDevice->MMRegWrite32(kMcXbarTrichanRemap, tri);
        }
        // The three-channel remap is in place before pair mode goes off.
        ClearTwoChannelMode();
    }
    RestoreInstanceSelect();
}

// Takes the value of MCC 0, clears the pair flag and writes the result to the four MCCs at once,
// so the pair selectors of MCC 0 spread with it. The select found on entry comes back after the
// wait.
void CGVMcControl::ClearTwoChannelMode()
{
    const std::uint32_t select = m_pDevice->MMRegRead32(kMcConfig);
    m_pDevice->MMRegWrite32(kMcConfig, kAllMccs);
    m_pDevice->MMRegWrite32(
        kMcXbarTwochan, WithField(m_pDevice->MMRegRead32(kMcXbarTwochan), kMcXbarTwochanPairs, 0));
    Wait(kTwoChannelSettle);
    m_pDevice->MMRegWrite32(kMcConfig, select);
}
