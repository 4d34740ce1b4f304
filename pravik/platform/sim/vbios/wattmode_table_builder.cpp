/*
 * Turns a WattmodeTable into the bytes of a power-state table. WattmodeTableBytes creates a Writer
 * with a zeroed header, then appends the arrays and optional tables behind it and stores each
 * one's offset in its header field. The format revision selects between a fixed layout, whose
 * counts and entry sizes stand in the header, and a variable one, whose arrays carry their own.
 * Values that do not fit a count, the header or the 64 KB limit are mostly refused with an
 * exception. The clock-info helpers at the end prepare entries that a caller can put into the
 * table description.
 */
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"

#include <stdexcept>
#include <string>

#include "pravik/platform/sim/vbios/assembler_text.h"

namespace pravik::sim {

namespace {

constexpr std::uint8_t kVariableLayoutRevision = 6;
// Ends just after the two-byte field at 35; the optional extension fields begin at 37.
constexpr std::uint16_t kBasicHeaderSize = 37;

void AppendClock24(std::vector<std::uint8_t>& bytes, std::uint32_t clock)
{
    // Three bytes, low first: 120000 (0x1D4C0) becomes C0 D4 01. Bits above the 24th are dropped.
    AppendLittleEndian(bytes, clock & 0xFFFF, 2);
    bytes.push_back(static_cast<std::uint8_t>(clock >> 16));
}

std::uint8_t Count(std::size_t count, const char* what)
{
    if (count > 0xFF) {
        throw std::invalid_argument(std::string("a power-state table lists at most 255 ") + what);
    }
    return static_cast<std::uint8_t>(count);
}

// The table's bytes: the header, then each part placed after the ones before it.
class Writer {
public:
    explicit Writer(std::uint16_t headerSize) : bytes(headerSize, 0), header(headerSize) {}

    // Appends a part and returns its offset from the start of the table, which the caller must
    // store in a field. With a 37-byte header the first part gets offset 37.
    std::uint16_t Place(const std::vector<std::uint8_t>& part)
    {
        const std::size_t offset = bytes.size();
        // Bounding the end of each part keeps both the 16-bit offsets and the final total size
        // within their words.
        if (offset + part.size() > 0xFFFF) {
            throw std::length_error("a power-state table holds at most 64 KB");
        }
        bytes.insert(bytes.end(), part.begin(), part.end());
        return static_cast<std::uint16_t>(offset);
    }

    // A header field; the header size must cover it.
    void Field(std::size_t offset, std::uint32_t value, unsigned width)
    {
        // Compared with the header size and not with the grown buffer; otherwise a field missing
        // from a short header would overwrite the first array.
        if (offset + width > header) {
            throw std::invalid_argument("the power-state table's header size " +
                                        std::to_string(header) + " has no field at " +
                                        std::to_string(offset));
        }
        StoreLittleEndian(bytes, offset, value, width);
    }

    // A part and its offset field, when the part is given.
    void PlaceAt(std::size_t field, const std::optional<std::vector<std::uint8_t>>& part)
    {
        // Without a part the offset field stays 0 and the header size is not checked, so a short
        // header is accepted as long as the fields it lacks are not used.
        if (part) {
            Field(field, Place(*part), 2);
        }
    }

    std::vector<std::uint8_t> bytes;

private:
    std::size_t header;
};

std::vector<std::uint8_t> NonClockBytes(const WattmodeNonClockInfo& info, std::size_t size)
{
    std::vector<std::uint8_t> bytes;
    AppendLittleEndian(bytes, info.classification, 2);
    bytes.insert(bytes.end(), {info.minTemperature, info.maxTemperature});
    AppendLittleEndian(bytes, info.capabilities, 4);
    bytes.push_back(info.byte8);
    AppendLittleEndian(bytes, info.classification2, 2);
    AppendLittleEndian(bytes, info.extraClock1, 4);
    AppendLittleEndian(bytes, info.extraClock2, 4);
    // The fields above take 19 bytes. A smaller size cuts the tail, so 9 ends the entry after
    // byte8, and a larger one pads it with zeros.
    bytes.resize(size, 0);
    return bytes;
}

std::vector<std::uint8_t> ClockInfoEntry(const std::vector<std::uint8_t>& entry, std::size_t size)
{
    // Clock entries are refused when too long, whereas non-clock entries are cut to size.
    if (entry.size() > size) {
        throw std::invalid_argument("a clock-info entry is longer than the clock-info size");
    }
    std::vector<std::uint8_t> bytes = entry;
    bytes.resize(size, 0);
    return bytes;
}

bool IsVariable(const WattmodeTable& table)
{
    // Everything that depends on the layout asks here, so the array prefixes, the header counts
    // and the boot offsets agree.
    return table.formatRevision >= kVariableLayoutRevision;
}

std::vector<std::uint8_t> StateArray(const WattmodeTable& table)
{
    // One state with non-clock index 2 and clock indices 0 and 1 gives 01 02 02 00 01 in the
    // variable layout (states, levels, non-clock index, clock indices) and just 02 00 01 in the
    // fixed one.
    std::vector<std::uint8_t> bytes;
    if (IsVariable(table)) {
        bytes.push_back(Count(table.states.size(), "states"));
    }
    for (const WattmodeState& state : table.states) {
        if (IsVariable(table)) {
            // The fixed layout has a single state size in the header, so states of different
            // lengths could not be told apart there.
            bytes.push_back(Count(state.clockIndices.size(), "levels"));
        } else if (state.clockIndices.size() != table.states.front().clockIndices.size()) {
            throw std::invalid_argument("fixed-layout states all have as many levels");
        }
        bytes.push_back(state.nonClockIndex);
        bytes.insert(bytes.end(), state.clockIndices.begin(), state.clockIndices.end());
    }
    return bytes;
}

// An array of entries of one size, with the variable layout's {count, size} in front.
template <typename Entry, typename ToBytes>
std::vector<std::uint8_t> EntryArray(const WattmodeTable& table, const std::vector<Entry>& entries,
                                     std::uint8_t size, ToBytes toBytes)
{
    std::vector<std::uint8_t> bytes;
    if (IsVariable(table)) {
        bytes.insert(bytes.end(), {Count(entries.size(), "entries"), size});
    }
    for (const Entry& entry : entries) {
        // toBytes must return exactly size bytes, since EntryOffset finds an entry by multiplying
        // its index by that size.
        const std::vector<std::uint8_t> entryBytes = toBytes(entry, size);
        bytes.insert(bytes.end(), entryBytes.begin(), entryBytes.end());
    }
    return bytes;
}

// The offset of an entry of an array placed at start.
std::uint16_t EntryOffset(const WattmodeTable& table, std::uint16_t start, std::uint8_t index,
                          std::uint8_t size)
{
    // The 2 skips the count and size bytes of the variable layout: with start 100, index 2 and
    // size 16 the result is 134, or 132 in the fixed layout.
    return static_cast<std::uint16_t>(start + (IsVariable(table) ? 2 : 0) + index * size);
}

std::vector<std::uint8_t> FanTableBytes(const WattmodeFanTable& fan)
{
    std::vector<std::uint8_t> bytes{fan.revision, fan.hysteresis};
    for (std::uint16_t value :
         {fan.tMin, fan.tMed, fan.tHigh, fan.pwmMin, fan.pwmMed, fan.pwmHigh}) {
        AppendLittleEndian(bytes, value, 2);
    }
    // Revision 1 ends after 14 bytes; from revision 2 on tMax makes it 16.
    if (fan.revision >= 2) {
        AppendLittleEndian(bytes, fan.tMax, 2);
    }
    return bytes;
}

std::vector<std::uint8_t> VideoEngineBytes(const WattmodeVideoEngineBlock& block)
{
    // Both lists carry their own count, so the second one's position depends on the first: two
    // clock pairs and one limit take 2 + 12 + 1 + 3 = 18 bytes.
    std::vector<std::uint8_t> bytes{0, Count(block.clocks.size(), "clock infos")};
    for (const auto& [first, second] : block.clocks) {
        AppendClock24(bytes, first);
        AppendClock24(bytes, second);
    }
    bytes.push_back(Count(block.limits.size(), "limits"));
    for (const WattmodeVideoEngineBlock::Limit& limit : block.limits) {
        AppendLittleEndian(bytes, limit.voltage, 2);
        bytes.push_back(limit.clockIndex);
    }
    return bytes;
}

std::vector<std::uint8_t> MMClockBytes(const std::vector<WattmodeClockVoltage>& entries)
{
    std::vector<std::uint8_t> bytes{0, Count(entries.size(), "entries")};
    for (const WattmodeClockVoltage& entry : entries) {
        // Voltage comes before the clock here, the reverse of DependencyBytes, although both take
        // the same entry type.
        AppendLittleEndian(bytes, entry.voltage, 2);
        AppendClock24(bytes, entry.clock);
    }
    return bytes;
}

std::vector<std::uint8_t> PlatformPowerManagementBytes(const WattmodePlatformPowerManagement& ppm)
{
    std::vector<std::uint8_t> bytes{0, ppm.first};
    AppendLittleEndian(bytes, ppm.second, 2);
    for (std::uint32_t value : ppm.values) {
        AppendLittleEndian(bytes, value, 4);
    }
    return bytes;
}

std::vector<std::uint8_t> LoadtrimBytes(const std::array<std::uint16_t, 7>& defaults)
{
    std::vector<std::uint8_t> bytes{0};
    for (std::uint16_t value : defaults) {
        AppendLittleEndian(bytes, value, 2);
    }
    return bytes;
}

// The extended header and its blocks; its size covers the offset of the last block given.
void PlaceExtendedHeader(Writer& writer, const WattmodeExtendedHeader& header)
{
    // The order of this list fixes the offset slots: block i has its slot at byte 10 + 2 * i of
    // the extended header, so qvn is at 10 and loadtrim at 20. Reordering it would change the
    // table format.
    const std::vector<std::optional<std::vector<std::uint8_t>>> blocks = {
        header.qvn ? std::optional(VideoEngineBytes(*header.qvn)) : std::nullopt,
        header.qvx ? std::optional(VideoEngineBytes(*header.qvx)) : std::nullopt,
        header.samu ? std::optional(MMClockBytes(*header.samu)) : std::nullopt,
        header.platformPowerManagement
            ? std::optional(PlatformPowerManagementBytes(*header.platformPowerManagement))
            : std::nullopt,
        header.acp ? std::optional(MMClockBytes(*header.acp)) : std::nullopt,
        header.loadtrim ? std::optional(LoadtrimBytes(*header.loadtrim)) : std::nullopt,
    };
    std::size_t fields = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Ends as one more than the index of the last block given. With just qvn and samu it is 3:
        // the header takes 16 bytes and the qvx slot at 12 stays 0.
        fields = blocks[i] ? i + 1 : fields;
    }
    std::vector<std::uint8_t> bytes;
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(10 + 2 * fields), 2);
    AppendLittleEndian(bytes, header.highestEngineClock, 4);
    AppendLittleEndian(bytes, header.highestMemoryClock, 4);
    bytes.resize(10 + 2 * fields, 0);
    // The header goes in before its blocks, with empty slots, because their offsets are known only
    // after each has been placed.
    const std::uint16_t offset = writer.Place(bytes);
    writer.Field(44, offset, 2);
    for (std::size_t i = 0; i < fields; ++i) {
        if (blocks[i]) {
            // The slot is addressed by its offset in the buffer because Place can reallocate it,
            // which would leave a pointer dangling.
            StoreLittleEndian(writer.bytes, offset + 10 + 2 * i, writer.Place(*blocks[i]), 2);
        }
    }
}

std::optional<std::vector<std::uint8_t>> DependencyBytes(
    const std::optional<std::vector<WattmodeClockVoltage>>& entries)
{
    // An absent list gives no table and a zero offset field, while an empty list still gives a
    // one-byte table with count 0. The battery, phase-shedding and leakage builders keep the same
    // distinction.
    if (!entries) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes{Count(entries->size(), "dependency entries")};
    for (const WattmodeClockVoltage& entry : *entries) {
        AppendClock24(bytes, entry.clock);
        AppendLittleEndian(bytes, entry.voltage, 2);
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> BatteryBytes(
    const std::optional<std::vector<WattmodeBatteryLimits>>& entries)
{
    if (!entries) {
        return std::nullopt;
    }
    // Ten bytes follow for each entry, so two limits make a table of 21 bytes.
    std::vector<std::uint8_t> bytes{Count(entries->size(), "battery limits")};
    for (const WattmodeBatteryLimits& entry : *entries) {
        AppendClock24(bytes, entry.engineClock);
        AppendClock24(bytes, entry.memoryClock);
        AppendLittleEndian(bytes, entry.vddc, 2);
        AppendLittleEndian(bytes, entry.vddci, 2);
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> PhaseSheddingBytes(
    const std::optional<std::vector<WattmodePhaseSheddingLimit>>& entries)
{
    if (!entries) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes{Count(entries->size(), "phase-shedding limits")};
    for (const WattmodePhaseSheddingLimit& entry : *entries) {
        // Here the voltage leads and both clocks follow, eight bytes an entry.
        AppendLittleEndian(bytes, entry.voltage, 2);
        AppendClock24(bytes, entry.engineClock);
        AppendClock24(bytes, entry.memoryClock);
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> CACLeakageBytes(
    const std::optional<std::vector<WattmodeCACLeakage>>& entries)
{
    if (!entries) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes{Count(entries->size(), "leakage entries")};
    for (const WattmodeCACLeakage& entry : *entries) {
        AppendLittleEndian(bytes, entry.vddc, 2);
        AppendLittleEndian(bytes, entry.leakage, 4);
    }
    return bytes;
}

void WriteBasicHeader(Writer& writer, const WattmodeTable& table)
{
    // The size word at offset 0 is left for WattmodeTableBytes, since nothing has been placed yet.
    writer.Field(2, table.formatRevision, 1);
    writer.Field(3, table.contentRevision, 1);
    writer.Field(4, table.dataRevision, 1);
    if (!IsVariable(table)) {
        writer.Field(5, Count(table.states.size(), "states"), 1);
        // The size of one state: the non-clock index byte plus one byte a level, so three levels
        // give 4. StateArray enforces that the first state speaks for the others.
        writer.Field(6, table.states.empty() ? 1 : 1 + table.states.front().clockIndices.size(), 1);
        writer.Field(7, table.clockInfoSize, 1);
        writer.Field(8, table.nonClockSize, 1);
    }
    writer.Field(15, table.backBiasTime, 2);
    writer.Field(17, table.voltageTime, 2);
    writer.Field(19, table.headerSize, 2);
    writer.Field(21, table.platformCaps, 4);
    const WattmodeThermalController& controller = table.thermalController;
    const std::array<std::uint8_t, 6> record = {controller.type,       controller.i2cLine,
                                                controller.i2cAddress, controller.fanParameters,
                                                controller.fanMinRpm,  controller.fanMaxRpm};
    // The record fills bytes 25 to 30 in the order listed above.
    for (std::size_t i = 0; i < record.size(); ++i) {
        writer.Field(25 + i, record[i], 1);
    }
}

void PlaceArrays(Writer& writer, const WattmodeTable& table)
{
    writer.Field(9, writer.Place(StateArray(table)), 2);
    // The start of the array is kept because the boot entry's offset is derived from it further
    // down.
    const std::uint16_t clocks =
        writer.Place(EntryArray(table, table.clockInfos, table.clockInfoSize, ClockInfoEntry));
    writer.Field(11, clocks, 2);
    const std::uint16_t nonClocks =
        writer.Place(EntryArray(table, table.nonClockInfos, table.nonClockSize, NonClockBytes));
    writer.Field(13, nonClocks, 2);
    // Without a boot index the field keeps its 0. Index 0 is a real entry and gives a non-zero
    // offset, which is why the index is optional.
    if (table.bootClockInfo) {
        writer.Field(33, EntryOffset(table, clocks, *table.bootClockInfo, table.clockInfoSize), 2);
    }
    if (table.bootNonClockInfo) {
        writer.Field(35, EntryOffset(table, nonClocks, *table.bootNonClockInfo, table.nonClockSize),
                     2);
    }
}

void PlaceExtensions(Writer& writer, const WattmodeTable& table)
{
    // The policies share one part without a count in front; their number goes to header byte 37
    // and the offset to 38.
    if (!table.customThermalPolicies.empty()) {
        std::vector<std::uint8_t> policies;
        for (const auto& policy : table.customThermalPolicies) {
            policies.insert(policies.end(), policy.begin(), policy.end());
        }
        writer.Field(37, Count(table.customThermalPolicies.size(), "thermal policies"), 1);
        writer.Field(38, writer.Place(policies), 2);
    }
    // Any table given from here on needs a header that reaches past its field: the fan table's at
    // 42 takes at least 44 bytes, the leakage table's at 78 at least 80. Parts land in the buffer
    // in the order of these calls, so changing it moves their offsets.
    writer.PlaceAt(42,
                   table.fanTable ? std::optional(FanTableBytes(*table.fanTable)) : std::nullopt);
    if (table.extendedHeader) {
        PlaceExtendedHeader(writer, *table.extendedHeader);
    }
    writer.PlaceAt(54, DependencyBytes(table.vddcOnSclk));
    writer.PlaceAt(56, DependencyBytes(table.vddciOnMclk));
    writer.PlaceAt(58, DependencyBytes(table.vddcOnMclk));
    writer.PlaceAt(60, BatteryBytes(table.batteryLimits));
    writer.PlaceAt(62, PhaseSheddingBytes(table.phaseShedding));
    writer.PlaceAt(64, DependencyBytes(table.mvddOnMclk));
    writer.PlaceAt(78, CACLeakageBytes(table.cacLeakageTable));
}

void WriteTDPData(Writer& writer, const WattmodeTable& table)
{
    // These fields are written together or not at all: the last one ends at byte 88, and a shorter
    // header drops the values without an error.
    if (table.headerSize < 88) {
        return;
    }
    writer.Field(66, table.tdpLimit, 4);
    writer.Field(70, table.nearTdpLimit, 4);
    writer.Field(74, table.sqRampingThreshold, 4);
    writer.Field(80, table.cacLeakage, 4);
    writer.Field(84, table.tdpAdjustmentLimit, 2);
    writer.Field(86, table.loadLineSlope, 2);
}

}  // namespace

std::vector<std::uint8_t> WattmodeClock24(std::uint32_t clock)
{
    std::vector<std::uint8_t> bytes;
    AppendClock24(bytes, clock);
    return bytes;
}

std::vector<std::uint8_t> WattmodeClockInfo(
    std::size_t size, const std::vector<std::pair<std::size_t, std::uint32_t>>& clocks)
{
    std::vector<std::uint8_t> bytes(size, 0);
    for (const auto& [offset, clock] : clocks) {
        // A clock needs three bytes, so 13 is the last offset accepted in a 16-byte entry. Where
        // clocks overlap, the later one in the list wins.
        if (offset + 3 > size) {
            throw std::invalid_argument("a clock lies past the clock-info entry");
        }
        StoreLittleEndian(bytes, offset, clock & 0xFFFF, 2);
        bytes[offset + 2] = static_cast<std::uint8_t>(clock >> 16);
    }
    return bytes;
}

std::vector<std::uint8_t> WattmodeTamselClockInfo(std::uint32_t engineClock,
                                                  std::uint32_t memoryClock, std::uint16_t vddc,
                                                  std::uint16_t vddci, std::uint32_t flags)
{
    // The two clocks fill bytes 0 to 5, ahead of the voltages at 6 and 8; bytes 10 and 11 stay 0
    // before the flags.
    std::vector<std::uint8_t> entry = WattmodeClockInfo(16, {{0, engineClock}, {3, memoryClock}});
    StoreLittleEndian(entry, 6, vddc, 2);
    StoreLittleEndian(entry, 8, vddci, 2);
    StoreLittleEndian(entry, 12, flags, 4);
    return entry;
}

std::vector<std::uint8_t> WattmodeTableBytes(const WattmodeTable& table)
{
    // Checked first, since the basic fields and boot offsets count on a header of this size.
    if (table.headerSize < kBasicHeaderSize) {
        throw std::invalid_argument("a power-state table's header has at least 37 bytes");
    }
    Writer writer(table.headerSize);
    WriteBasicHeader(writer, table);
    PlaceArrays(writer, table);
    PlaceExtensions(writer, table);
    WriteTDPData(writer, table);
    // Has to come last, when no part can follow; Place has already kept the size within the 16-bit
    // word.
    StoreLittleEndian(writer.bytes, 0, static_cast<std::uint32_t>(writer.bytes.size()), 2);
    return writer.bytes;
}

}  // namespace pravik::sim
