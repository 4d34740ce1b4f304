#include "pravik/families/shared/mc/mc_gddr5_tools.h"

#include <algorithm>

#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_dram_temperature.h"
#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/platform/clock.h"

using namespace pravik::mc::sorlen_regs;

namespace pravik::mc {
namespace {

// Dwords of the engine from its first register.
constexpr std::uint32_t kDmaSourceLow = 0;
constexpr std::uint32_t kDmaSourceHigh = 1;
constexpr std::uint32_t kDmaDestinationLow = 2;
constexpr std::uint32_t kDmaDestinationHigh = 3;
constexpr std::uint32_t kDmaCommand = 4;
constexpr std::uint32_t kDmaStatus = 0x21A0;
constexpr unsigned kDmaBusyBit = 22;
constexpr std::uint32_t kDmaStart = 0xC0000000;
constexpr std::uint32_t kFixedSource = 1u << 28;
constexpr std::uint32_t kFixedDestination = 1u << 29;
constexpr std::uint32_t kBusyWaits = 5;
constexpr std::uint32_t kBusyWaitMilliseconds = 20000;

constexpr std::uint32_t kEdcMonitorIds = 0xA291A291;

constexpr std::uint32_t kSendModeRegister = 0x10000;
constexpr std::uint32_t kInfoFieldClear = 0xFF3F;
constexpr std::uint32_t kInfoVendor = 0x40;
constexpr std::uint32_t kInfoTemperature = 0x80;

std::uint32_t MagnitudeOf(std::int32_t value)
{
    return value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
}

// Waits while the engine is busy; false when a wait passed its limit.
bool WaitForEngine(CMcToolPort& port)
{
    bool held = true;
    for (std::uint32_t wait = 0; wait < kBusyWaits; ++wait) {
        const std::uint32_t start = platform::TickCount();
        while (Bits(port.ToolRead(kDmaStatus), kDmaBusyBit, kDmaBusyBit) != 0) {
            if (platform::TickCount() - start > kBusyWaitMilliseconds) {
                held = false;
                break;
            }
        }
    }
    return held;
}

constexpr std::uint8_t kGrayCodes[16] = {0, 1, 3, 2, 6, 7, 5, 4, 12, 13, 15, 14, 10, 11, 9, 8};

int SignedNibble(std::uint32_t value)
{
    return static_cast<int>(value ^ 8) - 8;
}

struct TemperatureStep {
    std::uint32_t code;
    const char* text;
};

constexpr TemperatureStep kHynix1GbSteps[] = {{0, "<45'C\n"},   {1, "55'C\n"},   {3, "65'C\n"},
                                              {7, "75'C\n"},    {0xF, "85'C\n"}, {0x1F, "95'C\n"},
                                              {0x3F, ">95'C\n"}};
constexpr TemperatureStep kHynix2GbSteps[] = {
    {1, "<45'C\n"}, {3, "65'C\n"}, {7, "85'C\n"}, {0xF, ">105'C\n"}};

template <std::size_t N>
const char* StepText(const TemperatureStep (&steps)[N], std::uint32_t a, std::uint32_t b)
{
    for (const std::uint32_t code : {a, b}) {
        for (const TemperatureStep& step : steps) {
            if (step.code == code) {
                return step.text;
            }
        }
    }
    return "\n";
}

}  // namespace

DmaResult CopyMemoryDma(CMcToolPort& port, std::uint64_t source, std::uint64_t destination,
                        std::uint32_t count, std::uint32_t flags, std::uint32_t chunk,
                        std::uint32_t engine)
{
    if (chunk == 0) {
        return {};
    }
    const std::uint32_t saved[4] = {
        port.ToolRead(engine + kDmaSourceLow), port.ToolRead(engine + kDmaDestinationLow),
        port.ToolRead(engine + kDmaSourceHigh), port.ToolRead(engine + kDmaDestinationHigh)};
    DmaResult result;
    while (result.issued < count && !result.expired) {
        const std::uint32_t k = std::min(count - result.issued, chunk);
        const std::uint64_t from = (flags & kFixedSource) != 0 ? source : source + result.issued;
        const std::uint64_t to =
            (flags & kFixedDestination) != 0 ? destination : destination + result.issued;
        port.ToolWrite(engine + kDmaSourceLow, static_cast<std::uint32_t>(from));
        port.ToolWrite(engine + kDmaDestinationLow, static_cast<std::uint32_t>(to));
        port.ToolWrite(engine + kDmaSourceHigh, static_cast<std::uint32_t>(from >> 32) & 0xFF);
        port.ToolWrite(engine + kDmaDestinationHigh, static_cast<std::uint32_t>(to >> 32) & 0xFF);
        port.ToolWrite(engine + kDmaCommand, k | flags | kDmaStart);
        port.ToolRead(engine + kDmaCommand);
        port.ToolRead(engine + kDmaCommand);
        result.expired = !WaitForEngine(port);
        result.issued += k;
    }
    port.ToolWrite(engine + kDmaSourceLow, saved[0]);
    port.ToolWrite(engine + kDmaDestinationLow, saved[1]);
    port.ToolWrite(engine + kDmaSourceHigh, saved[2]);
    port.ToolWrite(engine + kDmaDestinationHigh, saved[3]);
    return result;
}

bool SetEdcMonitorIds(CMcToolPort& port, std::uint32_t code)
{
    const auto pulse = [&port] {
        const std::uint32_t t = port.ToolRead(kMcSeqPerfCounterControl) & 0x3FFFFFFF;
        port.ToolWrite(kMcSeqPerfCounterControl, t | 0x80000000);
        port.ToolWrite(kMcSeqPerfCounterControl, t);
    };
    if (code == 15) {
        if (port.ToolRead(kMcSeqPerfSeqCtl) != kEdcMonitorIds) {
            port.ToolWrite(kMcSeqPerfSeqCtl, kEdcMonitorIds);
        }
        pulse();
        return true;
    }
    if (code != 3 && code != 4) {
        return false;
    }
    const std::uint32_t old = port.ToolRead(kMcSeqPerfSeqCtl);
    const std::uint32_t ids = code == 3 ? 0xA200A200 : 0x00910091;
    const std::uint32_t keep = code == 3 ? 0x00FF00FF : 0xFF91FF91;
    port.ToolWrite(kMcSeqPerfSeqCtl, ids);
    pulse();
    port.ToolWrite(kMcSeqPerfSeqCtl, (old & keep) | ids);
    return true;
}

std::uint32_t AppendEdcColumn(std::string& text, std::uint32_t unit, std::uint32_t errors,
                              std::uint32_t references)
{
    if (unit == 0) {
        Appendf(text, "%d,", static_cast<int>(errors));
        return errors;
    }
    if (references == 0) {
        text += "N/A,";
        return 0;
    }
    const double ppm = static_cast<double>(errors) / references * 1000000.0;
    Appendf(text, "%0.5f,", ppm);
    return static_cast<std::uint32_t>(ppm);
}

std::uint32_t MostOffsetMagnitude(std::uint32_t kind)
{
    return kind == kOffsetDqTx || kind == kOffsetDqRx ? 0xFF : 0x3F;
}

std::optional<std::uint32_t> OffsetKindOfGddr5Function(std::uint32_t code)
{
    constexpr std::uint32_t kKinds[] = {kOffsetDqTx, kOffsetDqRx, kOffsetDbiTx, kOffsetDbiRx};
    constexpr std::uint32_t kFirstCode = 6;
    if (code < kFirstCode || code >= kFirstCode + std::size(kKinds)) {
        return std::nullopt;
    }
    return kKinds[code - kFirstCode];
}

namespace {

// The kind whose field holds an offset kind's value under the pads' placement.
std::uint32_t StoredOffsetKind(std::uint32_t kind, PadOffset pads)
{
    if (pads == PadOffset::kDqRx && (kind == kOffsetDbiTx || kind == kOffsetDqRx)) {
        return kind == kOffsetDbiTx ? kOffsetDqRx : kOffsetDbiTx;
    }
    return kind;
}

}  // namespace

bool SetChannelOffsets(CMcToolPort& port, std::uint32_t kind,
                       std::span<const std::uint32_t> channels, const std::int32_t* values,
                       const std::function<void(std::uint32_t)>& select, PadOffset pads)
{
    if (values[0] < 0 || static_cast<std::uint32_t>(values[0]) != channels.size()) {
        return false;
    }
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (MagnitudeOf(values[i + 1]) > MostOffsetMagnitude(StoredOffsetKind(kind, pads))) {
            return false;
        }
    }
    const CMcToolSelection selection(port);
    for (std::size_t i = 0; i < channels.size(); ++i) {
        select(channels[i]);
        WriteChannelOffset(port, kind, channels[i], values[i + 1], pads);
    }
    return true;
}

void WriteChannelOffset(CMcToolPort& port, std::uint32_t kind, std::uint32_t channel,
                        std::int32_t v, PadOffset pads)
{
    kind = StoredOffsetKind(kind, pads);
    const bool odd = (channel & 1) != 0;
    const std::uint32_t sign = v >= 0 ? 1u : 0u;
    const std::uint32_t magnitude = std::min(MagnitudeOf(v), MostOffsetMagnitude(kind));
    const auto markOwnOffsets = [&port] {
        port.ToolWriteIoDebug(kMcIoDebugOffsets, port.ToolReadIoDebug(kMcIoDebugOffsets) | 1);
    };
    switch (kind) {
    case kOffsetDqTx:
    case kOffsetDqRx: {
        const std::uint32_t word = odd ? kMcIoDebugOddOffsets : kMcIoDebugOffsets;
        const unsigned low = kind == kOffsetDqTx ? 24 : 16;
        const unsigned signBit = kind == kOffsetDqTx ? 10 : 2;
        const std::uint32_t keep = kind == kOffsetDqTx ? 0x00FFFBFF : 0xFF00FFFB;
        std::uint32_t updated =
            (port.ToolReadIoDebug(word) & keep) | (magnitude << low) | (sign << signBit);
        if (!odd) {
            updated |= 1;
        }
        port.ToolWriteIoDebug(word, updated);
        break;
    }
    case kOffsetDbiTx: {
        markOwnOffsets();
        const std::uint32_t padControl = port.ToolReadPadControl(1);
        const unsigned low = odd ? 8 : 0;
        const std::uint32_t field = 1 | (sign << 1) | (magnitude << 2);
        port.ToolWritePadControl(1, (padControl & ~(0xFFu << low)) | (field << low));
        break;
    }
    case kOffsetDbiRx: {
        markOwnOffsets();
        const std::uint32_t half = odd ? 0 : 1;
        const std::uint32_t field = 1 | (sign << 1) | (magnitude << 2);
        port.ToolWritePadControl(half,
                                 (port.ToolReadPadControl(half) & 0xFF00FFFF) | (field << 16));
        break;
    }
    default:
        break;
    }
}

void SendDramModeRegister(CMcToolPort& port, std::uint32_t word)
{
    port.ToolWrite(kMcModeRegisterCommand, word | kSendModeRegister);
}

void SetDramVrefExternal(CMcToolPort& port, std::uint32_t reg, unsigned wordHigh, unsigned wordLow,
                         const char* internalText, const char* externalText)
{
    Printf("%s", Bits(port.ToolRead(reg), 3, 3) != 0 ? internalText : externalText);
    FlushConsole();
    port.ToolWrite(reg, WithBits(port.ToolRead(reg), 3, 3, 0));
    SendDramModeRegister(port, Bits(port.ToolRead(reg), wordHigh, wordLow));
}

bool SetDramVrefInternal(CMcToolPort& port, std::uint32_t level, std::int32_t offset)
{
    if (offset < -7 || offset > 7 || (level != 50 && level != 70)) {
        Printf("DRAM Vref parameter is out of range\n");
        FlushConsole();
        return false;
    }
    const std::uint32_t y = port.ToolRead(kMcSeqMisc4);
    if (Bits(y, 3, 3) != 0) {
        Printf("mcvrefintdram setting before:");
        Printf(Bits(y, 23, 23) != 0 ? "50,%d\n" : "70,%d\n", SignedNibble(Bits(y, 7, 4)));
    } else {
        Printf("set as mcvrefextdram before\n");
    }
    FlushConsole();
    const auto writeBits = [&port](unsigned high, unsigned low, std::uint32_t value) {
        port.ToolWrite(kMcSeqMisc4, WithBits(port.ToolRead(kMcSeqMisc4), high, low, value));
    };
    writeBits(23, 23, level == 50 ? 1 : 0);
    writeBits(3, 3, 1);
    writeBits(11, 4, static_cast<std::uint32_t>(offset >= 0 ? offset : offset + 16) * 0x11);
    const std::uint32_t updated = port.ToolRead(kMcSeqMisc4);
    SendDramModeRegister(port, Bits(updated, 15, 0));
    SendDramModeRegister(port, Bits(updated, 31, 16));
    return true;
}

bool GetDramVref(CMcToolPort& port, std::uint32_t* level, std::int32_t* offset)
{
    const std::uint32_t y = port.ToolRead(kMcSeqMisc4);
    if (Bits(y, 3, 3) == 0) {
        Printf("DRAM Vref is set to external\n");
        FlushConsole();
        return false;
    }
    *level = Bits(y, 23, 23) != 0 ? 50 : 70;
    *offset = SignedNibble(Bits(y, 7, 4));
    return true;
}

std::int8_t ConvertGrayCode(bool toGray, std::uint8_t value)
{
    if (toGray) {
        return static_cast<std::int8_t>(kGrayCodes[value & 0xF]);
    }
    for (std::int8_t index = 0; index < 16; ++index) {
        if (kGrayCodes[index] == value) {
            return index;
        }
    }
    return 16;
}

Gddr5VendorFields VendorFieldsOf(std::uint32_t w, bool second)
{
    if (second) {
        return {Bits(w, 27, 24), Bits(w, 31, 28), 512u << Bits(w, 9, 8), Bits(w, 11, 10) + 4};
    }
    return {Bits(w, 3, 0), Bits(w, 7, 4), 512u << Bits(w, 17, 16), Bits(w, 19, 18) + 4};
}

std::string Gddr5TemperatureText(const std::string& part, std::uint32_t t)
{
    if (part == "EDW1032BBBG" || part == "EDW2032BABG" || part == "EDW2032BBBG") {
        return " " + std::to_string(static_cast<int>(Bits(t, 7, 0)) * 2 - 40) + "'C\n";
    }
    if (part == "H5GQ1H24AFR") {
        return StepText(kHynix1GbSteps, Bits(t, 5, 0), Bits(t, 29, 24));
    }
    if (part == "H5GQ2H24AFR") {
        return StepText(kHynix2GbSteps, Bits(t, 7, 4), Bits(t, 31, 28));
    }
    return "\n";
}

std::optional<bool> RunPortGddr5Function(CMcToolPort& port, std::uint32_t code, std::uint32_t* out,
                                         std::int32_t* params,
                                         const ChannelOffsetSetter& setOffsets,
                                         const DramVrefSwitch& vrefSwitch)
{
    if (const std::optional<std::uint32_t> kind = OffsetKindOfGddr5Function(code)) {
        return params != nullptr && setOffsets(*kind, params);
    }
    switch (code) {
    case 3:
    case 4:
    case 15:
        return SetEdcMonitorIds(port, code);
    case 18:
        if (out == nullptr || params == nullptr) {
            return false;
        }
        *out = port.ToolReadIoDebug(static_cast<std::uint32_t>(params[1]));
        return true;
    case 19:
        if (params == nullptr) {
            return false;
        }
        port.ToolWriteIoDebug(static_cast<std::uint32_t>(params[1]),
                              static_cast<std::uint32_t>(params[2]));
        return true;
    case 21:
        return params != nullptr &&
               SetDramVrefInternal(port, static_cast<std::uint32_t>(params[1]), params[2]);
    case 22:
        SetDramVrefExternal(port, kMcSeqMisc4, vrefSwitch.wordHigh, vrefSwitch.wordLow,
                            vrefSwitch.internalText, vrefSwitch.externalText);
        return true;
    case 23: {
        std::uint32_t level = 0;
        if (params == nullptr || !GetDramVref(port, &level, &params[2])) {
            return false;
        }
        params[1] = static_cast<std::int32_t>(level);
        return true;
    }
    default:
        return std::nullopt;
    }
}

std::uint32_t ReadGddr5InfoWord(CMcToolPort& port, std::uint32_t half, std::uint32_t mode,
                                const std::function<void(std::uint32_t)>& wait)
{
    const std::uint32_t mr3 = Bits(port.ToolRead(kMcSeqReserveM), 31, 16);
    const std::uint32_t mr7 = Bits(port.ToolRead(kMcSeqMisc4), 31, 16);
    if (mode == 1) {
        SendDramModeRegister(port, (mr3 & kInfoFieldClear) | kInfoVendor);
    } else {
        SendDramModeRegister(port, mr7 | kInfoVendor);
        wait(1);
        SendDramModeRegister(port, (mr3 & kInfoFieldClear) | kInfoTemperature);
    }
    wait(2);
    const std::uint32_t data = port.ToolRead(kMcCaptureD0 + half);
    SendDramModeRegister(port, mr3);
    SendDramModeRegister(port, mr7);
    const std::uint32_t lanes = port.ToolRead(kMcSeqByteRemapD0 + half);
    std::uint32_t word = 0;
    for (unsigned k = 0; k < 4; ++k) {
        const std::uint32_t lane = Bits(lanes, 2 * k + 1, 2 * k);
        const std::uint32_t map = port.ToolRead(kMcSeqBitRemapD0 + 4 * half + lane);
        word |= RemapBits(Bits(data, 8 * lane + 7, 8 * lane), map) << (8 * k);
    }
    return word;
}

}  // namespace pravik::mc
