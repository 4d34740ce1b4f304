#include "pravik/families/sorlen/sorlen_family_mc_control.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "pravik/device/controls/mc_control_fields.h"
#include "pravik/device/graphics_device.h"

using namespace sorlen_mc;

namespace {

constexpr std::uint32_t kMaximumChannels = 8;
constexpr std::uint32_t kSyncMicroseconds = 1000;
constexpr std::uint32_t kSizesMb[] = {0, 16, 32, 64, 128, 256, 512, 1024, 2048};
// The window's 31 address bits reach 2048 MB.
constexpr unsigned kMostWindowMegabyteBits = 11;

// A configuration item that is one field of a register: the value is the field plus a bias,
// within [minimum, maximum]; some items keep a second register's field equal.
struct FieldItem {
    std::uint32_t firstItem;
    std::uint32_t lastItem;
    std::uint32_t reg;
    unsigned low;
    unsigned width;
    std::uint32_t bias;
    std::uint32_t minimum;
    std::uint32_t maximum;
    std::uint32_t companionReg;
    unsigned companionLow;
};

// Items whose fields follow one another (channel and bank address-bit positions) take the
// field of their place in the run.
constexpr FieldItem kFieldItems[] = {
    {6, 6, kArbRamConfig, 6, 2, 8, 8, 10, kSequencerControl, 0},
    {7, 7, kArbRamConfig, 3, 3, 10, 10, 14, 0, 0},
    {9, 9, kArbRamConfig, 0, 2, 2, 2, 4, kSequencerControl, 2},
    {10, 10, kArbRamConfig, 2, 1, 0, 0, 1, 0, 0},
    {12, 14, kSharedChannelMap, 0, 4, 8, 8, 11, 0, 0},
    {15, 19, kArbBankMap, 0, 4, 8, 8, 23, 0, 0},
};

const FieldItem* FindFieldItem(std::uint32_t item)
{
    for (const FieldItem& field : kFieldItems) {
        if (item >= field.firstItem && item <= field.lastItem) {
            return &field;
        }
    }
    return nullptr;
}

// Bits of a channel's width in the geometry: 1 for 16-bit, 3 for 64-bit, else 2.
std::uint32_t WidthCode(std::uint32_t ramConfig)
{
    return Bits(ramConfig, 11, 11) != 0 ? 1 : (Bits(ramConfig, 8, 8) != 0 ? 3 : 2);
}

std::uint32_t MemoryTypeCode(std::uint32_t misc0)
{
    switch (Bits(misc0, 31, 28)) {
    case 1:
    case 2:
    case 4:
    case 5:
        return Bits(misc0, 31, 28);
    case 3:
        return Bits(misc0, 27, 27) != 0 ? 48 : 49;
    default:
        return 0;
    }
}

}  // namespace

CSorlenFamilyMcControl::CSorlenFamilyMcControl(CGraphicsDevice* device,
                                               const McRegisterTable& table)
    : CMcControl(device), m_table(table)
{
}

std::uint32_t CSorlenFamilyMcControl::Read(std::uint32_t reg) const
{
    return m_pDevice->MMRegRead32(reg);
}

void CSorlenFamilyMcControl::Write(std::uint32_t reg, std::uint32_t value) const
{
    m_pDevice->MMRegWrite32(reg, value);
}

void CSorlenFamilyMcControl::WriteField(std::uint32_t reg, unsigned high, unsigned low,
                                        std::uint32_t field) const
{
    Write(reg, WithBits(Read(reg), high, low, field));
}

std::uint32_t CSorlenFamilyMcControl::ReadIoDebug(std::uint32_t index) const
{
    Write(kIoDebugIndex, index);
    return Read(kIoDebugData);
}

void CSorlenFamilyMcControl::WriteIoDebug(std::uint32_t index, std::uint32_t value) const
{
    Write(kIoDebugIndex, index);
    Write(kIoDebugData, value);
}

void CSorlenFamilyMcControl::Delay(std::uint32_t microseconds) const
{
    m_pDevice->MicroSecondDelay(microseconds);
}

bool CSorlenFamilyMcControl::GetChannel(char* text)
{
    if (text == nullptr) {
        return false;
    }
    char* next = text;
    if (Bits(Read(kArbRamConfig), 8, 8) == 0) {
        const std::uint32_t channels = 1u << Bits(Read(kSharedChannelMap), 13, 12);
        const std::uint32_t remap = Read(kSharedChannelRemap);
        for (std::uint32_t i = 0; i < channels; ++i) {
            *next++ = static_cast<char>('A' + Bits(remap, 3 * i + 2, 3 * i + 1));
            *next++ = static_cast<char>('0' + Bits(remap, 3 * i, 3 * i));
        }
    }
    *next = '\0';
    return true;
}

bool CSorlenFamilyMcControl::SetChannel(const char* text)
{
    Read(kMcConfig);
    Write(kMcConfig, kAllChannels);
    Read(kMcConfig);
    if (text == nullptr || text[0] == '\0') {
        return false;
    }
    const std::size_t length = std::strlen(text);
    if (length == 1) {
        // A single character other than a channel count is refused.
        const char* const counts = "1248";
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
        entries[i] =
            2 * static_cast<std::uint32_t>(letter - 'A') + static_cast<std::uint32_t>(half - '0');
        if (taken[entries[i]]) {
            return false;
        }
        taken[entries[i]] = true;
    }
    for (std::uint32_t k = count; k < kMaximumChannels; ++k) {
        const auto free = static_cast<std::uint32_t>(std::find(taken.begin(), taken.end(), false) -
                                                     taken.begin());
        entries[k] = free;
        taken[free] = true;
    }
    std::uint32_t b = 0;
    while ((1u << b) < count) {
        ++b;
    }
    Write(kArbBankMap, 0x43210 + b * 0x11111);
    std::uint32_t channelMap = 0xFED;
    for (std::uint32_t i = 0; i < b; ++i) {
        channelMap = WithBits(channelMap, 4 * i + 3, 4 * i, i);
    }
    Write(kSharedChannelMap, (b << 12) | channelMap);
    Read(kSharedChannelMap);
    std::uint32_t remap = 0;
    for (std::uint32_t i = 0; i < kMaximumChannels; ++i) {
        remap |= entries[i] << (3 * i);
    }
    Write(kSharedChannelRemap, remap);
    Read(kSharedChannelRemap);
    std::uint32_t size = 0;
    return SetConfig(11, 32) && GetConfig(3, &size) && SetConfig(1, size);
}

bool CSorlenFamilyMcControl::DecodeDrv(std::uint32_t code, std::uint32_t* lowOhm,
                                       std::uint32_t* highOhm)
{
    return pravik::mc::DecodeImpedanceCode(code, lowOhm, highOhm);
}

bool CSorlenFamilyMcControl::DecodeTerm(std::uint32_t code, std::uint32_t* lowOhm,
                                        std::uint32_t* highOhm)
{
    return DecodeDrv(code, lowOhm, highOhm);
}

std::uint32_t CSorlenFamilyMcControl::GeometrySizeMb() const
{
    const std::uint32_t ramConfig = Read(kArbRamConfig);
    const std::uint32_t bits = Bits(ramConfig, 1, 0) + Bits(ramConfig, 5, 3) +
                               Bits(ramConfig, 7, 6) + Bits(ramConfig, 2, 2) +
                               Bits(Read(kSharedChannelMap), 13, 12) + WidthCode(ramConfig);
    return 1u << bits;
}

bool CSorlenFamilyMcControl::GetConfig(std::uint32_t item, std::uint32_t* value)
{
    if (value == nullptr) {
        return false;
    }
    if (const FieldItem* field = FindFieldItem(item)) {
        const unsigned low = field->low + field->width * (item - field->firstItem);
        *value = Bits(Read(field->reg), low + field->width - 1, low) + field->bias;
        return true;
    }
    const std::uint32_t ramConfig = Read(kArbRamConfig);
    switch (item) {
    case 1:
        *value = Read(kMemorySize) >> 20;
        return true;
    case 2:
        *value = 0;
        return true;
    case 3:
        *value = GeometrySizeMb();
        return true;
    case 4:
        *value = Read(kFrameBufferLocation) << 24;
        return true;
    case 5:
        *value = (Read(kFrameBufferLocation) << 8) | 0xFFFFFF;
        return true;
    case 8:
        *value = 1u << Bits(Read(kSharedChannelMap), 13, 12);
        return true;
    case 11:
        *value = Bits(ramConfig, 11, 11) != 0 ? 16 : (Bits(ramConfig, 8, 8) != 0 ? 64 : 32);
        return true;
    case 20:
        *value = Bits(Read(kSeqMisc0), 11, 8);
        return true;
    case 21:
        *value = MemoryTypeCode(Read(kSeqMisc0));
        return true;
    default:
        return false;
    }
}

bool CSorlenFamilyMcControl::SetConfig(std::uint32_t item, std::uint32_t value)
{
    const auto writeField = [this](std::uint32_t reg, unsigned high, unsigned low,
                                   std::uint32_t field) {
        WriteField(reg, high, low, field);
        Read(reg);
    };
    if (const FieldItem* field = FindFieldItem(item)) {
        if (value < field->minimum || value > field->maximum) {
            return false;
        }
        const unsigned low = field->low + field->width * (item - field->firstItem);
        writeField(field->reg, low + field->width - 1, low, value - field->bias);
        if (field->companionReg != 0) {
            writeField(field->companionReg, field->companionLow + field->width - 1,
                       field->companionLow, value - field->bias);
        }
        return true;
    }
    switch (item) {
    case 1:
        if (std::find(std::begin(kSizesMb), std::end(kSizesMb), value) == std::end(kSizesMb)) {
            return false;
        }
        Write(kMemorySize, value << 20);
        Read(kMemorySize);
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

const McRegisterEntry* CSorlenFamilyMcControl::FindRow(std::uint32_t offset) const
{
    const auto found =
        std::find_if(m_table.rows.begin(), m_table.rows.end(),
                     [offset](const McRegisterEntry& row) { return row.offset == offset; });
    return found == m_table.rows.end() ? nullptr : &*found;
}

std::uint32_t CSorlenFamilyMcControl::ReadRow(const McRegisterEntry& row) const
{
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
    if (*count > 0) {
        SyncMclkYclk();
        Delay(kSyncMicroseconds);
        ResetAsicDll();
        Delay(kSyncMicroseconds);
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
        if (value != nullptr) {
            WriteRow(row, *value);
        } else {
            values[at] = ReadRow(row);
        }
    };
    if (first->group == 0) {
        visit(*first, 0);
        *count = 1;
        return true;
    }
    std::uint32_t done = 0;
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
    return {[this](std::uint64_t at) { return ReadIndirectReg(static_cast<std::uint32_t>(at), 0); },
            [this](std::uint64_t at, std::uint32_t value) {
                WriteIndirectReg(static_cast<std::uint32_t>(at), 0, value);
            }};
}

// A claimed size above what the window reaches is probed up to its reach.
std::uint32_t CSorlenFamilyMcControl::ProbeMemorySize()
{
    const std::uint32_t saved = Read(kMcConfig);
    Write(kMcConfig, kAllChannels);
    std::uint32_t result = 0;
    if (FrameBufferTestBlockHolds(FrameBuffer())) {
        const std::uint32_t ramConfig = Read(kArbRamConfig);
        const std::uint32_t bits = WidthCode(ramConfig) + Bits(Read(kSharedChannelMap), 13, 12) +
                                   Bits(ramConfig, 2, 2) + Bits(ramConfig, 1, 0) +
                                   Bits(ramConfig, 7, 6) + Bits(ramConfig, 5, 3);
        result = AnsweringMegabytes(FrameBuffer(),
                                    std::uint64_t{1} << std::min(bits, kMostWindowMegabyteBits));
    }
    Write(kMcConfig, saved);
    return result;
}
