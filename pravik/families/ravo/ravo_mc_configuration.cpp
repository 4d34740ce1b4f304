// The Ravo memory controller's configuration: sizes, geometry bits, address maps and memory
// type, the measured memory size, the channel map, the clock sync and the DLL reset.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>

#include "pravik/device/graphics_device.h"
#include "pravik/families/ravo/ravo_mc_control.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_ravo.h"

using namespace ravo_mc;
using namespace pravik::mc::fields;

namespace {

constexpr std::uint32_t kMemorySizeItem = 1;
constexpr std::uint32_t kChannelBitsItem = 8;
constexpr std::uint32_t kChannelWidthItem = 11;

// The size probe.
constexpr std::uint32_t kDisplayHold = 0x00000301;
constexpr std::uint32_t kPatternWords = 256;
constexpr std::uint32_t kPatternBase = 0x200000;
constexpr std::uint32_t kResultBase = 0x210000;
constexpr std::uint32_t kResultFill = 0xAA55AA55;
constexpr std::uint32_t kBlockWordOffset = 0x700000;
constexpr std::uint32_t kBlockBytes = 8u << 20;
constexpr std::uint32_t kBlockMb = 8;
constexpr std::uint32_t kByteEverywhere = 0x01010101;
constexpr std::uint32_t kCopyOneDword = 0xC0000004;
constexpr std::uint32_t kOneGbTop = 0x3F;
constexpr std::uint32_t kTwoGbTop = 0x7F;
constexpr std::uint32_t kLocationStep = 0x10001;  // the start in both halves of the location

constexpr std::uint32_t kSyncMicroseconds = 100;

constexpr std::uint32_t kChannelSlots = 8;

std::uint32_t Letter(char c)
{
    return static_cast<std::uint32_t>(std::toupper(static_cast<unsigned char>(c)) - 'A');
}

bool IsLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool IsOneOf(std::uint32_t value, std::initializer_list<std::uint32_t> allowed)
{
    for (const std::uint32_t candidate : allowed) {
        if (candidate == value) {
            return true;
        }
    }
    return false;
}

// A letter (A-D) and a sub-channel digit per 32-bit channel; Halvo parts have sub-channels 0
// and 1, the others 0 only.
bool ParsePairedChannels(const char* text, std::size_t length, bool halvo,
                         std::uint32_t (&entries)[kChannelSlots])
{
    if (!IsOneOf(static_cast<std::uint32_t>(length), {2, 4, 8, 16})) {
        return false;
    }
    for (std::size_t at = 0; at < length; at += 2) {
        const std::uint32_t letter = IsLetter(text[at]) ? Letter(text[at]) : 0xFF;
        const std::uint32_t digit = static_cast<std::uint32_t>(text[at + 1] - '0');
        if (letter > 3 || digit > (halvo ? 1u : 0u)) {
            return false;
        }
        entries[at / 2] = halvo ? InField(kChannelRemapSlotController, letter) |
                                      InField(kChannelRemapSlotHalf, digit)
                                : letter;
    }
    return true;
}

// A letter per 64-bit channel: A-H on Halvo parts (the channel in bits 1:0, the sub-channel
// in bit 2), A-D on the others.
bool ParseSingleChannels(const char* text, std::size_t length, bool halvo,
                         std::uint32_t (&entries)[kChannelSlots])
{
    if (!IsOneOf(static_cast<std::uint32_t>(length), {1, 2, 4, 8})) {
        return false;
    }
    for (std::size_t at = 0; at < length; ++at) {
        const std::uint32_t letter = IsLetter(text[at]) ? Letter(text[at]) : 0xFF;
        if (letter > (halvo ? 7u : 3u)) {
            return false;
        }
        entries[at] = halvo ? InField(kChannelRemapSlotController, Bits(letter, 1, 0)) |
                                  InField(kChannelRemapSlotHalf, Bits(letter, 2, 2))
                            : letter;
    }
    return true;
}

}  // namespace

// Rows, columns, rank, channels, banks and the width, each a power of two of the size in MB.
std::uint32_t CRavoMcControl::GeometrySizeMb()
{
    const std::uint32_t ramConfig = Read(kRamConfig);
    const std::uint32_t width = !IsHalvo() && IsSet(ramConfig, kRamConfigNarrow)
                                    ? 1
                                    : FieldOf(ramConfig, kRamConfigWide) + 2;
    const std::uint32_t shift = FieldOf(ramConfig, kRamConfigRowCode) +
                                FieldOf(ramConfig, kRamConfigColumnCode) +
                                FieldOf(ramConfig, kRamConfigRank) + ReadField(kChannelMapCount) +
                                FieldOf(ramConfig, kRamConfigBankCode) + width;
    return 1u << shift;
}

void CRavoMcControl::CopyDword(std::uint32_t source, std::uint32_t destination)
{
    Write(kCopySource, source);
    Write(kCopyDestination, destination);
    Write(kCopyCommand, kCopyOneDword);
    Read(kCopyStatus);
}

// Each 8 MB block gets its number through the copy engine, highest first, so a block that
// aliases a lower one is overwritten by it; the first block whose number does not come back
// is where the memory ends.
std::uint32_t CRavoMcControl::ProbeBlocks(std::uint32_t base, std::uint32_t blocks)
{
    for (std::uint32_t k = 0; k < kPatternWords; ++k) {
        WriteFrameBuffer32(kPatternBase + 4 * k, 0, k * kByteEverywhere);
        WriteFrameBuffer32(kResultBase + 4 * k, 0, kResultFill);
    }
    for (std::uint32_t j = blocks; j-- > 0;) {
        CopyDword(base + kPatternBase + 4 * j, base + kBlockBytes * j + kBlockWordOffset);
    }
    for (std::uint32_t j = 0; j < blocks; ++j) {
        CopyDword(base + kBlockBytes * j + kBlockWordOffset, base + kResultBase + 4 * j);
    }
    for (std::uint32_t j = 0; j < blocks; ++j) {
        const std::uint32_t found = ReadFrameBuffer32(kResultBase + 4 * j, 0);
        const std::uint32_t expected = j * kByteEverywhere;
        if (Bits(found, 15, 0) != Bits(expected, 15, 0) &&
            Bits(found, 31, 16) != Bits(expected, 31, 16)) {
            return j * kBlockMb;
        }
    }
    return blocks * kBlockMb;
}

// Holds the memory's other clients still, opens a 1 or 2 GB frame buffer at its start, probes
// and gives every register back; the words it wrote stay changed.
std::uint32_t CRavoMcControl::MeasuredSizeMb()
{
    const std::uint32_t savedClientBase = Read(kClientFrameBufferBase);
    const std::uint32_t savedDisplay1 = Read(kDisplay1Control);
    const std::uint32_t savedDisplay2 = Read(kDisplay2Control);
    const std::uint32_t savedBus = Read(kBusControl);
    const std::uint32_t savedLocation = Read(kFrameBufferLocation);
    Write(kBusControl, savedBus & ~MaskOf(kBusControlClients));
    Write(kDisplay1Control, savedDisplay1 & ~kDisplayHold);
    Write(kDisplay2Control, savedDisplay2 & ~kDisplayHold);

    const std::uint32_t base = (savedLocation & 0xFFFFFFC0) << 24;
    const bool twoGb = GeometrySizeMb() > 1024;
    Write(kFrameBufferLocation,
          (base >> 24) * kLocationStep + ((twoGb ? kTwoGbTop : kOneGbTop) << 16));
    Write(kClientFrameBufferBase, base >> 8);
    const std::uint32_t size = ProbeBlocks(base, (twoGb ? 2048 : 1024) / kBlockMb);

    Write(kClientFrameBufferBase, savedClientBase);
    Write(kFrameBufferLocation, savedLocation);
    Write(kDisplay1Control, savedDisplay1);
    Write(kDisplay2Control, savedDisplay2);
    Write(kBusControl, savedBus);
    return size;
}

// One letter per 64-bit channel, or a letter and a sub-channel digit per 32-bit channel.
bool CRavoMcControl::GetChannel(char* text)
{
    if (text == nullptr) {
        return false;
    }
    const std::uint32_t channels = 1u << ReadField(kChannelMapCount);
    const std::uint32_t remap = Read(kChannelRemap);
    const bool wide = ReadField(kRamConfigWide) != 0;
    const bool halvo = IsHalvo();
    char* out = text;
    for (std::uint32_t i = 0; i < channels; ++i) {
        const std::uint32_t field = FieldOf(remap, Nth(kChannelRemapSlot0, i));
        const std::uint32_t controller = FieldOf(field, kChannelRemapSlotController);
        const std::uint32_t half = FieldOf(field, kChannelRemapSlotHalf);
        if (wide) {
            *out++ = static_cast<char>('A' + (halvo ? controller + 4 * half : field));
        } else {
            *out++ = static_cast<char>('A' + (halvo ? controller : field));
            *out++ = static_cast<char>('0' + (halvo ? half : 0));
        }
    }
    *out = '\0';
    return true;
}

bool CRavoMcControl::SetChannel(const char* text)
{
    if (text == nullptr || text[0] == '\0') {
        return false;
    }
    const std::size_t length = std::strlen(text);
    if (length == 1 && std::strchr("1248", text[0]) != nullptr) {
        const std::uint32_t bits[] = {0, 1, 0, 2, 0, 0, 0, 3};
        return SetConfig(kChannelBitsItem, bits[text[0] - '1']);
    }
    const bool paired = length >= 2 && (text[1] == '0' || text[1] == '1');
    std::uint32_t entries[kChannelSlots] = {};
    const bool parsed = paired ? ParsePairedChannels(text, length, IsHalvo(), entries)
                               : ParseSingleChannels(text, length, IsHalvo(), entries);
    if (!parsed) {
        return false;
    }
    const auto used = static_cast<std::uint32_t>(paired ? length / 2 : length);
    return ProgramChannelMap(entries, used, paired ? 32 : 64);
}

// The entries after the given ones take the smallest values still free.
bool CRavoMcControl::ProgramChannelMap(std::uint32_t (&entries)[8], std::uint32_t used,
                                       std::uint32_t width)
{
    bool taken[kChannelSlots] = {};
    for (std::uint32_t i = 0; i < used; ++i) {
        if (taken[entries[i]]) {
            return false;
        }
        taken[entries[i]] = true;
    }
    for (std::uint32_t i = used; i < kChannelSlots; ++i) {
        std::uint32_t free = 0;
        while (taken[free]) {
            ++free;
        }
        entries[i] = free;
        taken[free] = true;
    }
    std::uint32_t channelBits = 0;
    while ((1u << channelBits) < used) {
        ++channelBits;
    }
    if (!SetConfig(kChannelBitsItem, channelBits) || !SetConfig(kChannelWidthItem, width) ||
        !SetConfig(kMemorySizeItem, GeometrySizeMb())) {
        return false;
    }
    std::uint32_t remap = 0;
    for (std::uint32_t i = 0; i < kChannelSlots; ++i) {
        remap |= InField(Nth(kChannelRemapSlot0, i), entries[i]);
    }
    Write(kChannelRemap, remap);
    Read(kChannelRemap);
    return true;
}

bool CRavoMcControl::SyncMclkYclk()
{
    const std::uint32_t saved[] = {Read(kClockSync0), Read(kClockSync1)};
    const auto syncing = [](std::uint32_t value) {
        return (value & ~MaskOf(kClockSyncClear)) | MaskOf(kClockSyncSet);
    };
    Write(kClockSync0, syncing(saved[0]));
    Write(kClockSync1, syncing(saved[1]));
    Wait(kSyncMicroseconds);
    Write(kClockSync0, saved[0]);
    Write(kClockSync1, saved[1]);
    return true;
}

bool CRavoMcControl::ResetAsicDll()
{
    const std::uint32_t saved = Read(kPadUpdate);
    const auto step = [this](std::uint32_t clear, std::uint32_t set, std::uint32_t microseconds) {
        Write(kPadUpdate, (Read(kPadUpdate) & ~clear) | set);
        Wait(microseconds);
    };
    step(MaskOf(kPadDllHold) | MaskOf(kPadDllEnable), 0, 2);
    step(0, MaskOf(kPadUpdatePulse), 5);
    step(0, MaskOf(kPadUpdateLowPulse), 5);
    step(MaskOf(kPadUpdateLowPulse), 0, 2);
    step(MaskOf(kPadUpdatePulse), 0, 100);
    Write(kPadUpdate, saved | MaskOf(kPadDllEnable));
    return true;
}
