#include "pravik/platform/sim/vbios/wattmode_tables.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "pravik/platform/sim/vbios/assembler_text.h"

namespace pravik::sim {

namespace {

constexpr std::uint16_t kMinHeaderSize = 37;
constexpr std::uint16_t kPolicyHeaderSize = 40;
constexpr std::uint16_t kFanHeaderSize = 46;
constexpr std::uint16_t kDependencyHeaderSize = 66;
constexpr std::uint16_t kTdpHeaderSize = 88;
constexpr std::size_t kLongNonClockBytes = 24;

// Header fields (byte offsets).
constexpr std::size_t kStructureSize = 0;
constexpr std::size_t kFormatRevision = 2;
constexpr std::size_t kContentRevision = 3;
constexpr std::size_t kDataRevision = 4;
constexpr std::size_t kNumStates = 5;
constexpr std::size_t kStateEntrySize = 6;
constexpr std::size_t kClockInfoSize = 7;
constexpr std::size_t kNonClockSize = 8;
constexpr std::size_t kStateArrayOffset = 9;
constexpr std::size_t kClockArrayOffset = 11;
constexpr std::size_t kNonClockArrayOffset = 13;
constexpr std::size_t kHeaderSize = 19;
constexpr std::size_t kPlatformCaps = 21;
constexpr std::size_t kThermalType = 25;
constexpr std::size_t kThermalI2CLine = 26;
constexpr std::size_t kThermalI2CAddress = 27;
constexpr std::size_t kThermalFlags = 32;
constexpr std::size_t kBootClockInfoOffset = 33;
constexpr std::size_t kBootNonClockOffset = 35;
constexpr std::size_t kPolicyCount = 37;
constexpr std::size_t kPolicyOffset = 38;
constexpr std::size_t kFanTableOffset = 42;
constexpr std::size_t kExtendedHeaderOffset = 44;
constexpr std::size_t kVddcOnEngineClockOffset = 54;
constexpr std::size_t kVddciOnMemoryClockOffset = 56;
constexpr std::size_t kVddcOnMemoryClockOffset = 58;
constexpr std::size_t kMaxOnDCOffset = 60;
constexpr std::size_t kPhaseSheddingOffset = 62;
constexpr std::size_t kMvddOnMemoryClockOffset = 64;
constexpr std::size_t kTdpLimit = 66;
constexpr std::size_t kCacLeakageOffset = 78;

std::uint8_t Byte(std::size_t value, const char* what)
{
    if (value > 0xFF) {
        throw std::invalid_argument(std::string("a power-state table holds at most 255 ") + what);
    }
    return static_cast<std::uint8_t>(value);
}

void AppendClock(std::vector<std::uint8_t>& bytes, std::uint32_t clock)
{
    AppendLittleEndian(bytes, clock & 0xFFFF, 2);
    bytes.push_back(static_cast<std::uint8_t>(clock >> 16));
}

// The record's bytes cut or padded with zeros to its size in the table.
void AppendSized(std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t> record,
                 std::size_t size)
{
    record.resize(size, 0);
    bytes.insert(bytes.end(), record.begin(), record.end());
}

std::vector<std::uint8_t> ClockRecord(const WattmodeClockInfo& info)
{
    std::vector<std::uint8_t> bytes;
    AppendClock(bytes, info.engineClock);
    AppendClock(bytes, info.memoryClock);
    AppendLittleEndian(bytes, info.vddc, 2);
    AppendLittleEndian(bytes, info.vddci, 2);
    AppendLittleEndian(bytes, info.reserved, 2);
    AppendLittleEndian(bytes, info.flags, 4);
    return bytes;
}

std::vector<std::uint8_t> NonClockRecord(const WattmodeNonClockInfo& info)
{
    std::vector<std::uint8_t> bytes;
    AppendLittleEndian(bytes, info.classification, 2);
    bytes.push_back(info.minTemperature);
    bytes.push_back(info.maxTemperature);
    AppendLittleEndian(bytes, info.caps, 4);
    bytes.push_back(info.reserved);
    AppendLittleEndian(bytes, info.classification2, 2);
    AppendLittleEndian(bytes, info.vclk, 4);
    AppendLittleEndian(bytes, info.dclk, 4);
    bytes.resize(kLongNonClockBytes, 0);
    return bytes;
}

std::uint8_t StateEntrySize(const WattmodeTableLayout& layout)
{
    std::size_t levels = 0;
    for (const WattmodeState& state : layout.states) {
        levels = std::max(levels, state.clockIndices.size());
    }
    if (layout.stateEntrySize == 0) {
        return Byte(levels + 1, "levels in a state");
    }
    if (levels + 1 > layout.stateEntrySize) {
        throw std::invalid_argument("a state has more levels than its entry holds");
    }
    return layout.stateEntrySize;
}

// Lays the table out: the header first, each part behind the one before.
class TableWriter {
public:
    explicit TableWriter(std::uint16_t headerSize) : bytes(headerSize)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i);
        }
    }

    void Field(std::size_t offset, std::uint32_t value, unsigned width)
    {
        StoreLittleEndian(bytes, offset, value, width);
    }

    // Appends the part and stores its offset in the field.
    void Part(std::size_t field, const std::vector<std::uint8_t>& part)
    {
        Field(field, Position(), 2);
        bytes.insert(bytes.end(), part.begin(), part.end());
    }

    std::uint32_t Position() const { return static_cast<std::uint32_t>(bytes.size()); }

    std::vector<std::uint8_t> bytes;
};

// A count byte, then each entry.
template <class Entry, class Append>
std::vector<std::uint8_t> CountedTable(const std::vector<Entry>& entries, Append append)
{
    std::vector<std::uint8_t> bytes{Byte(entries.size(), "entries in a sub-table")};
    for (const Entry& entry : entries) {
        append(bytes, entry);
    }
    return bytes;
}

std::vector<std::uint8_t> DependencyTable(const std::vector<WattmodeClockVoltage>& entries)
{
    return CountedTable(entries, [](std::vector<std::uint8_t>& bytes, const auto& entry) {
        AppendClock(bytes, entry.clock);
        AppendLittleEndian(bytes, entry.voltage, 2);
    });
}

std::vector<std::uint8_t> DCLimitTable(const std::vector<WattmodeDCLimit>& entries)
{
    return CountedTable(entries, [](std::vector<std::uint8_t>& bytes, const auto& entry) {
        AppendClock(bytes, entry.engineClock);
        AppendClock(bytes, entry.memoryClock);
        AppendLittleEndian(bytes, entry.vddc, 2);
        AppendLittleEndian(bytes, entry.vddci, 2);
    });
}

std::vector<std::uint8_t> PhaseSheddingTable(const std::vector<WattmodePhaseLimit>& entries)
{
    return CountedTable(entries, [](std::vector<std::uint8_t>& bytes, const auto& entry) {
        AppendLittleEndian(bytes, entry.voltage, 2);
        AppendClock(bytes, entry.engineClock);
        AppendClock(bytes, entry.memoryClock);
    });
}

std::vector<std::uint8_t> LeakageTable(const std::vector<WattmodeLeakage>& entries)
{
    return CountedTable(entries, [](std::vector<std::uint8_t>& bytes, const auto& entry) {
        AppendLittleEndian(bytes, entry.vddc, 2);
        AppendLittleEndian(bytes, entry.leakage, 4);
    });
}

void RequireHeader(const WattmodeTableLayout& layout, bool given, std::uint16_t size,
                   const char* what)
{
    if (given && layout.headerSize < size) {
        throw std::invalid_argument(std::string("a header of ") +
                                    std::to_string(layout.headerSize) + " bytes has no " + what);
    }
}

void CheckHeader(const WattmodeTableLayout& layout)
{
    if (layout.headerSize < kMinHeaderSize || layout.headerSize > 0xFF) {
        throw std::invalid_argument("a power-state table header has 37 to 255 bytes");
    }
    RequireHeader(layout, !layout.customThermalPolicies.empty(), kPolicyHeaderSize,
                  "custom thermal policies");
    RequireHeader(layout, layout.fanTable || layout.extendedHeader, kFanHeaderSize,
                  "fan table or extended header");
    RequireHeader(layout,
                  layout.vddcOnEngineClock || layout.vddciOnMemoryClock ||
                      layout.vddcOnMemoryClock || layout.maxOnDC || layout.phaseShedding ||
                      layout.mvddOnMemoryClock,
                  kDependencyHeaderSize, "dependency tables");
    RequireHeader(layout, layout.cacLeakage || layout.tdpLimit != 0, kTdpHeaderSize,
                  "TDP limit or CAC leakage table");
}

void WriteArrays(TableWriter& table, const WattmodeTableLayout& layout)
{
    const std::uint8_t entrySize = StateEntrySize(layout);
    table.Field(kNumStates, Byte(layout.states.size(), "states"), 1);
    table.Field(kStateEntrySize, entrySize, 1);
    table.Field(kClockInfoSize, layout.clockInfoSize, 1);
    table.Field(kNonClockSize, layout.nonClockSize, 1);

    std::vector<std::uint8_t> states;
    for (const WattmodeState& state : layout.states) {
        std::vector<std::uint8_t> entry{state.nonClockIndex};
        entry.insert(entry.end(), state.clockIndices.begin(), state.clockIndices.end());
        AppendSized(states, entry, entrySize);
    }
    table.Part(kStateArrayOffset, states);

    const std::uint32_t clockArray = table.Position();
    std::vector<std::uint8_t> clocks;
    for (const WattmodeClockInfo& info : layout.clockInfos) {
        AppendSized(clocks, ClockRecord(info), layout.clockInfoSize);
    }
    table.Part(kClockArrayOffset, clocks);

    const std::uint32_t nonClockArray = table.Position();
    std::vector<std::uint8_t> nonClocks;
    for (const WattmodeNonClockInfo& info : layout.nonClockInfos) {
        AppendSized(nonClocks, NonClockRecord(info), layout.nonClockSize);
    }
    table.Part(kNonClockArrayOffset, nonClocks);

    table.Field(kBootClockInfoOffset, 0, 2);
    table.Field(kBootNonClockOffset, 0, 2);
    for (const WattmodeState& state : layout.states) {
        const bool boot = state.nonClockIndex < layout.nonClockInfos.size() &&
                          (layout.nonClockInfos[state.nonClockIndex].classification &
                           kWattmodeBootState) != 0;
        if (boot && !state.clockIndices.empty()) {
            table.Field(kBootClockInfoOffset,
                        clockArray + state.clockIndices.back() * layout.clockInfoSize, 2);
            table.Field(kBootNonClockOffset,
                        nonClockArray + state.nonClockIndex * layout.nonClockSize, 2);
        }
    }
}

// A sub-table when given, else an offset of 0.
void OptionalPart(TableWriter& table, std::size_t field,
                  const std::optional<std::vector<std::uint8_t>>& part)
{
    if (part) {
        table.Part(field, *part);
    } else {
        table.Field(field, 0, 2);
    }
}

template <class Entry, class Build>
std::optional<std::vector<std::uint8_t>> Built(const std::optional<std::vector<Entry>>& entries,
                                               Build build)
{
    return entries ? std::optional(build(*entries)) : std::nullopt;
}

void WriteSubTables(TableWriter& table, const WattmodeTableLayout& layout)
{
    const std::uint16_t header = layout.headerSize;
    if (header >= kPolicyHeaderSize) {
        std::vector<std::uint8_t> policies;
        for (const auto& policy : layout.customThermalPolicies) {
            policies.insert(policies.end(), policy.begin(), policy.end());
        }
        table.Field(kPolicyCount, Byte(layout.customThermalPolicies.size(), "policies"), 1);
        table.Part(kPolicyOffset, policies);
    }
    if (header >= kFanHeaderSize) {
        OptionalPart(table, kFanTableOffset,
                     layout.fanTable ? std::optional(std::vector<std::uint8_t>(
                                           layout.fanTable->begin(), layout.fanTable->end()))
                                     : std::nullopt);
        std::optional<std::vector<std::uint8_t>> extended = layout.extendedHeader;
        if (extended) {
            extended->resize(std::max<std::size_t>(extended->size(), 2), 0);
            StoreLittleEndian(*extended, 0, static_cast<std::uint32_t>(extended->size()), 2);
        }
        OptionalPart(table, kExtendedHeaderOffset, extended);
    }
    if (header >= kDependencyHeaderSize) {
        OptionalPart(table, kVddcOnEngineClockOffset,
                     Built(layout.vddcOnEngineClock, DependencyTable));
        OptionalPart(table, kVddciOnMemoryClockOffset,
                     Built(layout.vddciOnMemoryClock, DependencyTable));
        OptionalPart(table, kVddcOnMemoryClockOffset,
                     Built(layout.vddcOnMemoryClock, DependencyTable));
        OptionalPart(table, kMaxOnDCOffset, Built(layout.maxOnDC, DCLimitTable));
        OptionalPart(table, kPhaseSheddingOffset, Built(layout.phaseShedding, PhaseSheddingTable));
        OptionalPart(table, kMvddOnMemoryClockOffset,
                     Built(layout.mvddOnMemoryClock, DependencyTable));
    }
    if (header >= kTdpHeaderSize) {
        table.Field(kTdpLimit, layout.tdpLimit, 4);
        OptionalPart(table, kCacLeakageOffset, Built(layout.cacLeakage, LeakageTable));
    }
}

}  // namespace

std::vector<std::uint8_t> WattmodeTableBytes(const WattmodeTableLayout& layout)
{
    CheckHeader(layout);
    TableWriter table(layout.headerSize);
    table.Field(kFormatRevision, layout.formatRevision, 1);
    table.Field(kContentRevision, layout.contentRevision, 1);
    table.Field(kDataRevision, layout.dataRevision, 1);
    table.Field(kHeaderSize, layout.headerSize, 2);
    table.Field(kPlatformCaps, layout.platformCaps, 4);
    table.Field(kThermalType, layout.thermalType, 1);
    table.Field(kThermalI2CLine, layout.thermalI2CLine, 1);
    table.Field(kThermalI2CAddress, layout.thermalI2CAddress, 1);
    table.Field(kThermalFlags, layout.thermalFlags, 1);
    WriteArrays(table, layout);
    WriteSubTables(table, layout);
    if (table.bytes.size() > 0xFFFF) {
        throw std::length_error("a power-state table holds at most 64 KB");
    }
    table.Field(kStructureSize, table.Position(), 2);
    return table.bytes;
}

}  // namespace pravik::sim
