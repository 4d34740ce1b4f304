#include "flashapp/core/mcs_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

// ':' + byte count (2) + load offset (4) + record type (2) + checksum (2).
constexpr std::size_t kFixedFieldsLength = 11;
constexpr std::size_t kTypePosition = 7;
// Pairs after the colon: byte count, load offset (2), record type, then the data.
constexpr std::size_t kTypePair = 3;
constexpr std::size_t kDataPair = 4;
// Pairs decoded at once, and the values kept of a line: all a record can use (its header, up
// to 255 data bytes and the checksum), in whole groups.
constexpr std::size_t kGroupPairs = 8;
constexpr std::size_t kKeptPairs =
    (kDataPair + 255 + 1 + kGroupPairs - 1) / kGroupPairs * kGroupPairs;

constexpr std::uint8_t kDataRecord = 0x00;
constexpr std::uint8_t kEndOfFileRecord = 0x01;
constexpr std::uint8_t kExtendedAddressRecord = 0x04;

// A digit's value, or a bit above any pair's value for a character that is none.
constexpr std::uint16_t kNotHexDigit = 0x100;

constexpr std::array<std::uint16_t, 256> MakeHexDigitTable()
{
    std::array<std::uint16_t, 256> table{};
    table.fill(kNotHexDigit);
    for (int digit = 0; digit < 10; ++digit) {
        table['0' + digit] = static_cast<std::uint16_t>(digit);
    }
    for (int digit = 0; digit < 6; ++digit) {
        table['a' + digit] = static_cast<std::uint16_t>(10 + digit);
        table['A' + digit] = static_cast<std::uint16_t>(10 + digit);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kHexDigit = MakeHexDigitTable();

unsigned HexDigit(char c)
{
    return kHexDigit[static_cast<unsigned char>(c)];
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Data bytes that fit between the record type and the checksum of a line.
std::size_t PayloadBytesInLine(std::string_view line)
{
    return (line.size() - kFixedFieldsLength) / 2;
}

// The line from start to its first CR or LF, or to the end of the text.
std::string_view LineUpToEnd(const char* start, const char* end)
{
    const auto* stop = static_cast<const char*>(std::memchr(start, '\n', end - start));
    if (stop == nullptr) {
        stop = end;
    }
    if (const void* carriageReturn = std::memchr(start, '\r', stop - start)) {
        stop = static_cast<const char*>(carriageReturn);
    }
    return {start, static_cast<std::size_t>(stop - start)};
}

// The characters of a group of pairs, and the pairs' values in lanes of 16 bits.
using GroupChars = std::uint8_t __attribute__((vector_size(2 * kGroupPairs)));
using GroupPairs = std::uint16_t __attribute__((vector_size(2 * kGroupPairs)));
using GroupBytes = std::uint8_t __attribute__((vector_size(kGroupPairs)));

constexpr GroupPairs kLaneIndex = {0, 1, 2, 3, 4, 5, 6, 7};

struct DecodedGroup {
    GroupPairs values;
    // Non-zero in the place of a character that is no hexadecimal digit.
    GroupChars invalid;
};

// The group of pairs whose digits start at digits.
DecodedGroup DecodeGroup(const char* digits)
{
    GroupChars text;
    std::memcpy(&text, digits, sizeof text);
    const GroupChars digit = text - '0';
    const GroupChars letter = (text | 0x20) - 'a';
    const auto isDigit = std::bit_cast<GroupChars>(digit < 10);
    const auto isLetter = std::bit_cast<GroupChars>(letter < 6);
    const auto lanes = std::bit_cast<GroupPairs>((isDigit & digit) | (isLetter & (letter + 10)));
    // Each lane holds a pair's two digits, the first in the lower byte on a little-endian machine.
    constexpr bool kFirstLow = std::endian::native == std::endian::little;
    const GroupPairs high = kFirstLow ? lanes & 0xF : lanes >> 8;
    const GroupPairs low = kFirstLow ? lanes >> 8 : lanes & 0xF;
    return {high << 4 | low, ~(isDigit | isLetter)};
}

}  // namespace

// Every whole pair of digits after a record's colon, decoded once: whether all are
// hexadecimal, their sum modulo 256 and the values of those a record can use. A trailing odd
// digit is not looked at.
struct CMCSFile::RecordPairs {
    std::array<std::uint8_t, kKeptPairs> values;
    bool hexadecimal;
    std::uint8_t sum;

    void Decode(std::string_view line)
    {
        const char* const digits = line.data() + 1;
        const std::size_t count = (line.size() - 1) / 2;
        if (count < kGroupPairs) {
            DecodeFew(digits, count);
            return;
        }
        GroupPairs sums{};
        GroupChars invalid{};
        std::size_t pair = 0;
        for (; pair + kGroupPairs <= count; pair += kGroupPairs) {
            const DecodedGroup group = DecodeGroup(digits + 2 * pair);
            sums += group.values;
            invalid |= group.invalid;
            Keep(group, pair);
        }
        // The last pairs: the group that ends with them, less the pairs already added up.
        if (pair < count) {
            const std::size_t first = count - kGroupPairs;
            const DecodedGroup group = DecodeGroup(digits + 2 * first);
            sums += group.values & std::bit_cast<GroupPairs>(
                                       kLaneIndex >= static_cast<std::uint16_t>(pair - first));
            invalid |= group.invalid;
            Keep(group, first);
        }
        unsigned total = 0;
        for (std::size_t lane = 0; lane < kGroupPairs; ++lane) {
            total += sums[lane];
        }
        const auto invalidHalves = std::bit_cast<std::array<std::uint64_t, 2>>(invalid);
        hexadecimal = (invalidHalves[0] | invalidHalves[1]) == 0;
        sum = static_cast<std::uint8_t>(total);
    }

    // A line too short for a group, a pair at a time.
    void DecodeFew(const char* digits, std::size_t count)
    {
        unsigned digitBits = 0;
        unsigned total = 0;
        for (std::size_t pair = 0; pair < count; ++pair, digits += 2) {
            const unsigned value = HexDigit(digits[0]) << 4 | HexDigit(digits[1]);
            digitBits |= value;
            values[pair] = static_cast<std::uint8_t>(value);
            total += value;
        }
        // A non-digit leaves its flag in the pair's value, shifted or not.
        hexadecimal = (digitBits & (kNotHexDigit << 4 | kNotHexDigit)) == 0;
        sum = static_cast<std::uint8_t>(total);
    }

    void Keep(const DecodedGroup& group, std::size_t pair)
    {
        if (pair + kGroupPairs <= values.size()) {
            const auto bytes = __builtin_convertvector(group.values, GroupBytes);
            std::memcpy(values.data() + pair, &bytes, sizeof bytes);
        }
    }

    std::uint32_t Word(std::size_t pair) const
    {
        return static_cast<std::uint32_t>(values[pair]) << 8 | values[pair + 1];
    }
};

bool CMCSFile::Parse(const char* text, std::size_t length)
{
    blocks.clear();
    log.str(std::string());
    log.clear();
    errorCount = 0;
    haveCurrentBlock = false;
    expectedAddress.reset();

    const char* const end = text + length;
    const char* start = text;
    RecordPairs pairs;
    bool endRecordSeen = false;
    while (start < end && !endRecordSeen) {
        const std::string_view line = TakeLine(start, end, pairs);
        const char* next = line.data() + line.size();
        while (next < end && IsLineEnd(*next)) {
            ++next;
        }
        endRecordSeen = ParseLine(line, pairs, static_cast<std::size_t>(next - text));
        start = next;
    }
    if (!endRecordSeen) {
        log << "End of file record missing\n";
        ++errorCount;
    }
    return errorCount == 0;
}

// The line at start, its pairs decoded when it is a record. A record whose byte count puts
// a line end (or the end of the text) right after its checksum is taken at that length with
// no search: its pairs, once found hexadecimal, hold no line end.
std::string_view CMCSFile::TakeLine(const char* start, const char* end, RecordPairs& pairs)
{
    const auto available = static_cast<std::size_t>(end - start);
    if (available >= kFixedFieldsLength && start[0] == ':') {
        const std::size_t size =
            kFixedFieldsLength + 2 * (HexDigit(start[1]) << 4 | HexDigit(start[2]));
        if (size <= available && (size == available || IsLineEnd(start[size]))) {
            const std::string_view line(start, size);
            pairs.Decode(line);
            if (pairs.hexadecimal) {
                return line;
            }
        }
    }
    const std::string_view line = LineUpToEnd(start, end);
    if (!line.empty() && line[0] == ':') {
        pairs.Decode(line);
    }
    return line;
}

bool CMCSFile::ParseLine(std::string_view line, const RecordPairs& pairs, std::size_t location)
{
    if (line.empty() || line[0] != ':') {
        return false;
    }
    if (!CheckDigitsAndSum(pairs, location)) {
        return false;
    }
    if (line.size() < kFixedFieldsLength) {
        ReportFault("Record too short, current location = ", location);
        return false;
    }
    const std::uint8_t type = pairs.values[kTypePair];
    if (type == kExtendedAddressRecord) {
        ParseExtendedAddress(line, pairs, location);
    } else if (type == kDataRecord) {
        ParseData(line, pairs);
    } else if (type == kEndOfFileRecord) {
        return true;
    } else {
        log << "Unexpected record type = 0x" << line.substr(kTypePosition, 2) << "\n";
        ++errorCount;
    }
    return false;
}

// Every whole pair of digits after the colon must be hexadecimal, and they must add up to 0
// modulo 256.
bool CMCSFile::CheckDigitsAndSum(const RecordPairs& pairs, std::size_t location)
{
    if (!pairs.hexadecimal) {
        ReportFault("Invalid hexadecimal digit, current location = ", location);
        return false;
    }
    if (pairs.sum != 0) {
        ReportFault("Checksum incorrect, current location = ", location);
        return false;
    }
    return true;
}

// A "04" record whose address does not fit leaves no current block, so the data that
// follows is dropped rather than placed in the previous segment.
void CMCSFile::ParseExtendedAddress(std::string_view line, const RecordPairs& pairs,
                                    std::size_t location)
{
    expectedAddress.reset();
    if (PayloadBytesInLine(line) < 2) {
        haveCurrentBlock = false;
        ReportFault("Record too short, current location = ", location);
        return;
    }
    StartBlock(pairs.Word(kDataPair) << 16, 0);
}

// A data record whose header asks for more bytes than the line holds contributes the bytes
// it has; the next record continues the block only from where those bytes end.
void CMCSFile::ParseData(std::string_view line, const RecordPairs& pairs)
{
    if (!haveCurrentBlock) {
        log << "MCS pointer is NULL!\n";
        ++errorCount;
        return;
    }
    const std::size_t recordLength = pairs.values[0];
    const std::size_t bytesInLine = PayloadBytesInLine(line);
    if (recordLength != bytesInLine) {
        log << "Length of record inconsistent with number of records seen. RECLEN = "
            << recordLength << ", number of bytes in current record = " << bytesInLine << "\n";
        ++errorCount;
    }
    const std::uint32_t loadOffset = pairs.Word(1);
    if (!expectedAddress) {
        blocks.back().SetOffset(loadOffset);
    } else if (*expectedAddress != loadOffset) {
        StartBlock(blocks.back().GetUpperAddress(), loadOffset);
    }
    const std::size_t count = std::min(recordLength, bytesInLine);
    blocks.back().AppendBytes(pairs.values.data() + kDataPair, count);
    expectedAddress = loadOffset + static_cast<std::uint32_t>(count);
}

void CMCSFile::StartBlock(std::uint32_t upperAddress, std::uint32_t offset)
{
    blocks.emplace_back(upperAddress, offset);
    haveCurrentBlock = true;
}

void CMCSFile::ReportFault(std::string_view text, std::size_t location)
{
    log << text << location << "\n";
    ++errorCount;
}
