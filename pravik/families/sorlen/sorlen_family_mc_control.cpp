/*
 * Implements channel mapping, table-driven register access, frame-buffer access and memory-size
 * probing for memory controllers that differ in register table and layout. Register calls look an
 * offset up with FindRow, and the row's space decides between the IO-debug path and a plain
 * register. List and group calls run through WalkList and VisitGroup, whose count is a limit on
 * entry and the number handled on return. Channel text such as A0B1 goes through SetChannel into a
 * map that GetChannel turns back into text.
 */
#include "pravik/families/sorlen/sorlen_family_mc_control.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_control_fields.h"

using namespace sorlen_mc;
using namespace pravik::mc::fields;

namespace {

constexpr std::uint32_t kMaximumChannels = 8;
constexpr std::uint32_t kSyncMicroseconds = 1000;
// The window's 31 address bits reach 2048 MB.
constexpr unsigned kMostWindowMegabyteBits = 11;

}  // namespace

CSorlenFamilyMcControl::CSorlenFamilyMcControl(CGraphicsDevice* device,
                                               const McRegisterTable& table, const McLayout& layout)
    : CMcFieldControl(device, layout), m_table(table)
{
}

void CSorlenFamilyMcControl::AfterTimingChange()
{
    // The clocks are synchronised before the DLL is reset, with 1 ms after each. Both calls are
    // virtual, so a derived control's versions run; their results are not used.
    SyncMclkYclk();
    Wait(kSyncMicroseconds);
    ResetAsicDll();
    Wait(kSyncMicroseconds);
}

bool CSorlenFamilyMcControl::GetChannel(char* text)
{
    if (text == nullptr) {
        return false;
    }
    char* next = text;
    // With the wide field set the text is empty and the result still true. Otherwise text needs
    // two characters a channel and a terminator, 17 bytes for eight channels.
    if (ReadField(kMcArbRamcfgWide) == 0) {
        const std::uint32_t channels = 1u << ReadField(kMcSharedChmapChannels);
        const std::uint32_t remap = Read(kMcSharedChremap);
        for (std::uint32_t i = 0; i < channels; ++i) {
            // Slot value 5 is binary 101: bits 2:1 give C and bit 0 gives 1, so it reads C1.
            const std::uint32_t slot = FieldOf(remap, Nth(kMcSharedChremapSlot0, i));
            *next++ = static_cast<char>('A' + Bits(slot, 2, 1));
            *next++ = static_cast<char>('0' + Bits(slot, 0, 0));
        }
    }
    *next = '\0';
    return true;
}

bool CSorlenFamilyMcControl::SetChannel(const char* text)
{
    Read(kMcConfig);
    // This takes effect before text is looked at, so also on calls that return false.
    Write(kMcConfig, kAllChannels);
    Read(kMcConfig);
    if (text == nullptr || text[0] == '\0') {
        return false;
    }
    const std::size_t length = std::strlen(text);
    if (length == 1) {
        // A single character other than a channel count is refused.
        const char* const counts = "1248";
        // text[0] is not the terminator here, which strchr would also find. The position is the
        // count's power of two: 4 stands at 2.
        const char* found = std::strchr(counts, text[0]);
        return found != nullptr && SetConfig(8, static_cast<std::uint32_t>(found - counts));
    }
    return SetChannelPairs(text, length);
}

bool CSorlenFamilyMcControl::SetChannelPairs(const char* text, std::size_t length)
{
    if ((text[1] != '0' && text[1] != '1') ||
        (length != 2 && length != 4 && length != 8 && length != 16)) {
        return false;
    }
    const std::uint32_t count = static_cast<std::uint32_t>(length / 2);
    std::array<std::uint32_t, kMaximumChannels> entries{};
    std::array<bool, kMaximumChannels> taken{};
    for (std::uint32_t i = 0; i < count; ++i) {
        const char letter =
            static_cast<char>(std::toupper(static_cast<unsigned char>(text[2 * i])));
        const char half = text[2 * i + 1];
        if (letter < 'A' || letter > 'D' || (half != '0' && half != '1')) {
            return false;
        }
        // The reverse of GetChannel: C1 becomes 2 x 2 + 1 = 5.
        entries[i] =
            2 * static_cast<std::uint32_t>(letter - 'A') + static_cast<std::uint32_t>(half - '0');
        // A channel named twice is refused; these checks finish before any mapping register is
        // written.
        if (taken[entries[i]]) {
            return false;
        }
        taken[entries[i]] = true;
    }
    for (std::uint32_t k = count; k < kMaximumChannels; ++k) {
        // Unnamed slots take the lowest free channels, so the map stays a permutation of 0 to 7:
        // B0A0 gives 2, 0, 1, 3, 4, 5, 6, 7. A free one is always found, as only k channels are
        // taken so far.
        const auto free = static_cast<std::uint32_t>(std::find(taken.begin(), taken.end(), false) -
                                                     taken.begin());
        entries[k] = free;
        taken[free] = true;
    }
    std::uint32_t b = 0;
    // b becomes the base-2 logarithm of count, 0 for one channel and 3 for eight.
    while ((1u << b) < count) {
        ++b;
    }
    // Adding b x 0x11111 raises the five hexadecimal digits by b: four channels give 0x65432.
    Write(kMcArbBankmap, 0x43210 + b * 0x11111);
    std::uint32_t channelMap = 0xFED;
    for (std::uint32_t i = 0; i < b; ++i) {
        channelMap = pravik::mc::WithField(channelMap, Nth(kMcSharedChmapBit0, i), i);
    }
    Write(kMcSharedChmap, InField(kMcSharedChmapChannels, b) | channelMap);
    Read(kMcSharedChmap);
    std::uint32_t remap = 0;
    for (std::uint32_t i = 0; i < kMaximumChannels; ++i) {
        remap |= InField(Nth(kMcSharedChremapSlot0, i), entries[i]);
    }
    Write(kMcSharedChremap, remap);
    Read(kMcSharedChremap);
    std::uint32_t size = 0;
    // The chain stops at the first failure, and GetConfig fills size before SetConfig takes it.
    // The map registers are already written by then and are not rolled back.
    return SetConfig(11, 32) && GetConfig(3, &size) && SetConfig(1, size);
}

const McRegisterEntry* CSorlenFamilyMcControl::FindRow(std::uint32_t offset) const
{
    const auto found =
        std::find_if(m_table.rows.begin(), m_table.rows.end(),
                     [offset](const McRegisterEntry& row) { return row.offset == offset; });
    return found == m_table.rows.end() ? nullptr : &*found;
}

std::uint32_t CSorlenFamilyMcControl::ReadRow(const McRegisterEntry& row) const
{
    // Ordinary rows hold byte offsets while registers are addressed in dwords, hence the division
    // by 4: 0x2000 becomes 0x800. IO-debug offsets are used as they are.
    return std::strcmp(row.space, kIoDebugSpace) == 0 ? ReadIoDebug(row.offset)
                                                      : Read(row.offset / 4);
}

void CSorlenFamilyMcControl::WriteRow(const McRegisterEntry& row, std::uint32_t value) const
{
    if (std::strcmp(row.space, kIoDebugSpace) == 0) {
        WriteIoDebug(row.offset, value);
    } else {
        Write(row.offset / 4, value);
    }
    ReadRow(row);
}

bool CSorlenFamilyMcControl::ReadReg(std::uint32_t offset, std::uint32_t* value)
{
    if (value == nullptr) {
        return false;
    }
    const McRegisterEntry* row = FindRow(offset);
    *value = row != nullptr ? ReadRow(*row) : Read(offset / 4);
    return true;
}

bool CSorlenFamilyMcControl::WriteReg(std::uint32_t offset, std::uint32_t value)
{
    // An offset with no row is still written, as a plain register. Unlike WriteRow, nothing is
    // read back.
    const McRegisterEntry* row = FindRow(offset);
    if (row != nullptr && std::strcmp(row->space, kIoDebugSpace) == 0) {
        WriteIoDebug(offset, value);
    } else {
        Write(offset / 4, value);
    }
    return true;
}

bool CSorlenFamilyMcControl::RegOffToName(std::uint32_t offset, std::uint32_t, std::uint32_t,
                                          char* name)
{
    const McRegisterEntry* row = FindRow(offset);
    if (row == nullptr || name == nullptr) {
        return false;
    }
    // No size is passed in, so name has to hold the longest row name with its terminator.
    std::strcpy(name, row->name);
    return true;
}

bool CSorlenFamilyMcControl::RegNameToOff(const char* name, std::uint32_t* offset)
{
    if (name == nullptr || offset == nullptr) {
        return false;
    }
    for (const McRegisterEntry& row : m_table.rows) {
        if (std::strcmp(row.name, name) == 0) {
            *offset = row.offset;
            return true;
        }
    }
    return false;
}

bool CSorlenFamilyMcControl::GetRegList(std::uint32_t* offsets, std::uint32_t*, std::uint32_t,
                                        std::uint32_t* count)
{
    if (offsets == nullptr || count == nullptr) {
        return false;
    }
    // A table longer than the caller's room is cut off and still reported as true; count tells how
    // many offsets were copied.
    const auto copied = std::min<std::size_t>(*count, m_table.rows.size());
    for (std::size_t i = 0; i < copied; ++i) {
        offsets[i] = m_table.rows[i].offset;
    }
    *count = static_cast<std::uint32_t>(copied);
    return true;
}

// Visits the rows of the offsets in turn up to the first offset no row has; count becomes the
// number visited, and the result tells whether all were.
bool CSorlenFamilyMcControl::WalkList(const std::uint32_t* offsets, std::uint32_t* count,
                                      const RowVisit& visit) const
{
    std::uint32_t done = 0;
    for (; done < *count; ++done) {
        const McRegisterEntry* row = FindRow(offsets[done]);
        if (row == nullptr) {
            break;
        }
        visit(*row, done);
    }
    const bool whole = done == *count;
    *count = done;
    return whole;
}

bool CSorlenFamilyMcControl::ReadRegList(const std::uint32_t* offsets, const std::uint32_t*,
                                         std::uint32_t, std::uint32_t* values, std::uint32_t* count)
{
    if (offsets == nullptr || values == nullptr || count == nullptr) {
        return false;
    }
    return WalkList(offsets, count, [this, values](const McRegisterEntry& row, std::uint32_t at) {
        values[at] = ReadRow(row);
    });
}

bool CSorlenFamilyMcControl::WriteRegList(const std::uint32_t* offsets, const std::uint32_t*,
                                          const std::uint32_t* values, std::uint32_t* count)
{
    if (offsets == nullptr || values == nullptr || count == nullptr) {
        return false;
    }
    const bool whole =
        WalkList(offsets, count, [this, values](const McRegisterEntry& row, std::uint32_t at) {
            WriteRow(row, values[at]);
        });
    // Rows before an unknown offset have been written, so the follow-up runs even when the result
    // is false; with nothing written it is skipped.
    if (*count > 0) {
        AfterTimingChange();
    }
    return whole;
}

bool CSorlenFamilyMcControl::VisitGroup(std::uint32_t offset, std::uint32_t* offsets,
                                        std::uint32_t* values, const std::uint32_t* value,
                                        std::uint32_t* count)
{
    if (offsets == nullptr || count == nullptr || (values == nullptr && value == nullptr)) {
        return false;
    }
    // No room counts as success even for an unknown offset, which is looked up only below.
    if (*count == 0) {
        return true;
    }
    const McRegisterEntry* first = FindRow(offset);
    if (first == nullptr) {
        *count = 0;
        return false;
    }
    const auto visit = [&](const McRegisterEntry& row, std::uint32_t at) {
        offsets[at] = row.offset;
        // A non-null value selects writing; otherwise the rows are read into values.
        if (value != nullptr) {
            WriteRow(row, *value);
        } else {
            values[at] = ReadRow(row);
        }
    };
    // Group 0 means no group, so its rows are not treated as belonging together.
    if (first->group == 0) {
        visit(*first, 0);
        *count = 1;
        return true;
    }
    std::uint32_t done = 0;
    // Rows come in table order, not with the requested one first. With room for 2 of a group's 3
    // rows the first two are visited, which may leave the requested one out.
    for (const McRegisterEntry& row : m_table.rows) {
        if (done < *count && row.group == first->group) {
            visit(row, done++);
        }
    }
    *count = done;
    return true;
}

bool CSorlenFamilyMcControl::ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets,
                                          std::uint32_t*, std::uint32_t, std::uint32_t* values,
                                          std::uint32_t* count)
{
    return values != nullptr && VisitGroup(offset, offsets, values, nullptr, count);
}

bool CSorlenFamilyMcControl::WriteRegGroup(std::uint32_t offset, std::uint32_t value,
                                           std::uint32_t* offsets, std::uint32_t*, std::uint32_t,
                                           std::uint32_t* count)
{
    return VisitGroup(offset, offsets, nullptr, &value, count);
}

bool CSorlenFamilyMcControl::RegOffToGroupName(std::uint32_t offset, std::int32_t, char* name)
{
    const McRegisterEntry* row = FindRow(offset);
    if (row == nullptr || name == nullptr || row->group == 0 ||
        row->group >= m_table.groupNames.size() || m_table.groupNames[row->group][0] == '\0') {
        return false;
    }
    std::strcpy(name, m_table.groupNames[row->group]);
    return true;
}

bool CSorlenFamilyMcControl::RegGroupNameToOff(const char* name, std::uint32_t* offset,
                                               std::uint32_t)
{
    if (name == nullptr || offset == nullptr || name[0] == '\0') {
        return false;
    }
    // Index 0 is skipped because it means no group. The first name that matches decides: if no row
    // belongs to it, the search ends with false.
    for (std::uint32_t group = 1; group < m_table.groupNames.size(); ++group) {
        if (std::strcmp(m_table.groupNames[group], name) != 0) {
            continue;
        }
        for (const McRegisterEntry& row : m_table.rows) {
            if (row.group == group) {
                *offset = row.offset;
                return true;
            }
        }
        return false;
    }
    return false;
}

std::uint32_t CSorlenFamilyMcControl::ReadIndirectReg(std::uint32_t offsetLow, std::uint32_t)
{
    // The index register picks the address for the data register, so no other frame-buffer access
    // may come between the two.
    Write(kFrameBufferIndex, offsetLow | kFrameBufferMemoryBit);
    return Read(kFrameBufferData);
}

std::uint32_t CSorlenFamilyMcControl::WriteIndirectReg(std::uint32_t offsetLow, std::uint32_t,
                                                       std::uint32_t value)
{
    Write(kFrameBufferIndex, offsetLow | kFrameBufferMemoryBit);
    Write(kFrameBufferData, value);
    return 0;
}

FrameBufferAccess CSorlenFamilyMcControl::FrameBuffer()
{
    // The functions capture this and must not outlive the control. Addresses are cut to their low
    // 32 bits.
    return {[this](std::uint64_t at) { return ReadIndirectReg(static_cast<std::uint32_t>(at), 0); },
            [this](std::uint64_t at, std::uint32_t value) {
                WriteIndirectReg(static_cast<std::uint32_t>(at), 0, value);
            }};
}

// A claimed size above what the window reaches is probed up to its reach.
std::uint32_t CSorlenFamilyMcControl::ProbeMemorySize()
{
    // The probe runs with kAllChannels in place, and the saved value goes back whether or not the
    // test block holds.
    const std::uint32_t saved = Read(kMcConfig);
    Write(kMcConfig, kAllChannels);
    std::uint32_t result = 0;
    if (FrameBufferTestBlockHolds(FrameBuffer())) {
        // Geometry bits of 9 set a limit of 512 MB; 13 are held to 11, and so to 2048 MB.
        result = AnsweringMegabytes(
            FrameBuffer(), std::uint64_t{1} << std::min(GeometryBits(), kMostWindowMegabyteBits));
    }
    Write(kMcConfig, saved);
    return result;
}
