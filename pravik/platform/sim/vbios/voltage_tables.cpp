/*
 * Serializes voltage structures into table bytes and writes the source text of the SetVoltage
 * command table. Each object is built front to back with a zero in its size field, which is filled
 * in once the length is known. The finished objects are then passed to VoltageObjectInfoTable,
 * which joins them behind a four-byte header. Lists and sizes that would overflow their fields
 * throw instead of wrapping.
 */
#include "pravik/platform/sim/vbios/voltage_tables.h"

#include <algorithm>
#include <stdexcept>

#include "pravik/platform/sim/vbios/assembler_text.h"

namespace pravik::sim {

namespace {

constexpr std::size_t kShiftTableSize = 9;
constexpr std::uint8_t kNoShift = 0xFF;

// Bytes 2 to 17 of the first two layouts.
void AppendControlBlock(std::vector<std::uint8_t>& bytes, const VoltageControlBlock& control)
{
    if (control.shifts.size() > kShiftTableSize) {
        throw std::invalid_argument("a voltage object has at most nine VID pin shifts");
    }
    bytes.insert(bytes.end(),
                 {control.controlId, control.i2cLine, control.address, control.offset});
    AppendLittleEndian(bytes, control.gpioIndex, 2);
    bytes.insert(bytes.end(), control.shifts.begin(), control.shifts.end());
    // The padding keeps the block at 16 bytes whatever the number of shifts, so the fields after
    // it stay at fixed offsets: three shifts are followed by six 0xFF bytes.
    bytes.insert(bytes.end(), kShiftTableSize - control.shifts.size(), kNoShift);
    bytes.push_back(0);
}

// Stores the object's size at its size field, refusing objects it cannot hold.
std::vector<std::uint8_t> Sized(std::vector<std::uint8_t> bytes, bool wordSize)
{
    // A one-byte size runs out before the entry count does: the second layout takes 22 + 4 * n
    // bytes, so 58 entries (254 bytes) fit and 59 do not.
    if (bytes.size() > (wordSize ? 0xFFFFu : 0xFFu)) {
        throw std::length_error("a voltage object does not fit its size field");
    }
    if (wordSize) {
        StoreLittleEndian(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 2);
    } else {
        bytes[1] = static_cast<std::uint8_t>(bytes.size());
    }
    return bytes;
}

std::uint8_t Count(std::size_t entries)
{
    // Without this check 256 entries would be stored as a count of 0.
    if (entries > 0xFF) {
        throw std::length_error("a voltage object lists at most 255 entries");
    }
    return static_cast<std::uint8_t>(entries);
}

// The four bytes that start every object of the third layout, its size filled in later.
std::vector<std::uint8_t> ThirdLayoutHeader(std::uint8_t type, std::uint8_t mode)
{
    return {type, mode, 0, 0};
}

}  // namespace

std::vector<std::uint8_t> VoltageObjectBytes(const VoltageObjectV1& object)
{
    // The list starts at byte 26, so three VIDs make an object of 29 bytes. An empty list stores a
    // count of 0 and leaves just the base and step values.
    std::vector<std::uint8_t> bytes{object.type, 0};
    AppendControlBlock(bytes, object.control);
    AppendLittleEndian(bytes, object.baseLevel, 2);
    AppendLittleEndian(bytes, object.step, 2);
    bytes.insert(bytes.end(), {Count(object.vids.size()), object.flag, object.baseVID, 0});
    bytes.insert(bytes.end(), object.vids.begin(), object.vids.end());
    return Sized(std::move(bytes), false);
}

std::vector<std::uint8_t> VoltageObjectBytes(const VoltageObjectV2& object)
{
    std::vector<std::uint8_t> bytes{object.type, 0};
    AppendControlBlock(bytes, object.control);
    bytes.insert(bytes.end(), {Count(object.entries.size()), 0, 0, 0});
    for (const VoltageObjectV2::Entry& entry : object.entries) {
        AppendLittleEndian(bytes, entry.code, 2);
        AppendLittleEndian(bytes, entry.millivolts, 2);
    }
    return Sized(std::move(bytes), false);
}

std::vector<std::uint8_t> VoltageObjectBytes(const VoltageLookupObject& object)
{
    // Twelve fixed bytes come before the six-byte entries, so two entries give a size of 24.
    std::vector<std::uint8_t> bytes = ThirdLayoutHeader(object.type, object.mode);
    bytes.insert(bytes.end(),
                 {object.gpioCntId, Count(object.entries.size()), object.phaseDelay, 0});
    AppendLittleEndian(bytes, object.mask, 4);
    for (const VoltageLookupObject::Entry& entry : object.entries) {
        AppendLittleEndian(bytes, entry.vid, 4);
        AppendLittleEndian(bytes, entry.millivolts, 2);
    }
    return Sized(std::move(bytes), true);
}

std::vector<std::uint8_t> VoltageObjectBytes(const VoltageRegulatorObject& object)
{
    std::vector<std::uint8_t> bytes = ThirdLayoutHeader(object.type, 3);
    bytes.insert(bytes.end(), {object.regulatorId, object.i2cLine, object.address, object.offset});
    return Sized(std::move(bytes), true);
}

std::vector<std::uint8_t> VoltageObjectBytes(const VoltageLeakageObject& object)
{
    std::vector<std::uint8_t> bytes = ThirdLayoutHeader(object.type, object.mode);
    // The count lands at byte 5 and the zeros pad the fixed part to 12 bytes, where the entries
    // start.
    bytes.insert(bytes.end(), {object.cntlId, Count(object.entries.size()), 0, 0, 0, 0, 0, 0});
    for (const VoltageLeakageObject::Entry& entry : object.entries) {
        AppendLittleEndian(bytes, entry.millivolts, 2);
        AppendLittleEndian(bytes, 0, 2);
        AppendLittleEndian(bytes, entry.leakageId, 2);
    }
    return Sized(std::move(bytes), true);
}

std::vector<std::uint8_t> VoltageObjectInfoTable(
    std::uint8_t formatRevision, std::uint8_t contentRevision,
    const std::vector<std::vector<std::uint8_t>>& objects)
{
    std::vector<std::uint8_t> table{0, 0, formatRevision, contentRevision};
    for (const std::vector<std::uint8_t>& object : objects) {
        table.insert(table.end(), object.begin(), object.end());
    }
    // The size word at the start counts the header too: objects of 29 and 24 bytes give 57. The
    // objects are copied as they come, without a look at their contents.
    if (table.size() > 0xFFFF) {
        throw std::length_error("a voltage object info table holds at most 64 KB");
    }
    StoreLittleEndian(table, 0, static_cast<std::uint32_t>(table.size()), 2);
    return table;
}

std::vector<std::uint8_t> VoltageInfoTableBytes(const VoltageInfoTable& table)
{
    // A zero would make entrySize - 1u below wrap to a huge padding count.
    if (table.entrySize == 0) {
        throw std::invalid_argument("voltage info entries have at least one byte");
    }
    std::vector<std::uint8_t> bytes{0, 0, 1, 1};
    AppendLittleEndian(bytes, table.baseLevel, 2);
    AppendLittleEndian(bytes, 0, 2);
    bytes.insert(bytes.end(), {Count(table.codes.size()), table.entrySize, table.step, 0,
                               table.i2cLine, table.address, table.reg});
    for (std::uint8_t code : table.codes) {
        bytes.push_back(code);
        bytes.insert(bytes.end(), table.entrySize - 1u, 0);
    }
    // Entries start at byte 15, so three codes of entry size 2 give 21 bytes. The largest table,
    // 15 + 255 * 255 = 65040 bytes, still fits the word.
    StoreLittleEndian(bytes, 0, static_cast<std::uint32_t>(bytes.size()), 2);
    return bytes;
}

std::string SetVoltageTableSource(const VbiosSetVoltageTable& table)
{
    // The type is compared before the mode, so type 6 answers the maximum whatever its mode. When
    // neither comparison matches, control runs on into "set".
    std::string source =
        "COMPARE ps[0][7:0], 6\nJUMP_EQ maximum\n"
        "COMPARE ps[0][15:8], 6\nJUMP_EQ voltage_id\n"
        "set:\nMOVE reg[" +
        std::to_string(table.levelRegister) +
        "], ps[0]\nEND\n"
        "maximum:\nMOVE ps[0][31:16], " +
        std::to_string(table.maxVddc) +
        "\nEND\n"
        "voltage_id:\n";
    // The switch is left out when there are no ids. An unlisted value passes END_SWITCH and
    // reaches the index test, while a listed one jumps away before it; keys therefore belong above
    // 0xFF00, or an index equal to one would be answered instead of set.
    if (!table.voltageIdLevels.empty()) {
        source += "SWITCH ps[0][31:16]\n";
        for (const auto& [id, level] : table.voltageIdLevels) {
            source += "CASE " + std::to_string(id) + ", id_" + std::to_string(id) + "\n";
        }
        source += "END_SWITCH\n";
    }
    // An index (mode 6 of the level-by-index request) is set; an unknown voltage id has no level.
    source += "COMPARE ps[0][31:16], 0xFF00\nJUMP_BELOW_EQ set\nMOVE ps[0][31:16], 0\nEND\n";
    // These blocks stand after an END, so they are entered just through their CASE. An id 0xFF01
    // with level 1125 becomes label id_65281, which puts 1125 in the upper half of ps[0].
    for (const auto& [id, level] : table.voltageIdLevels) {
        source += "id_" + std::to_string(id) + ":\nMOVE ps[0][31:16], " + std::to_string(level) +
                  "\nEND\n";
    }
    return source;
}

}  // namespace pravik::sim
