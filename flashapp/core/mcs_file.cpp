#include "flashapp/core/mcs_file.h"

#include <algorithm>
#include <array>

namespace {

// ':' + byte count (2) + load offset (4) + record type (2) + checksum (2).
constexpr std::size_t kFixedFieldsLength = 11;
constexpr std::size_t kTypePosition = 7;
constexpr std::size_t kDataPosition = 9;

constexpr std::array<std::int8_t, 256> MakeHexDigitTable()
{
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int digit = 0; digit < 10; ++digit) {
        table['0' + digit] = static_cast<std::int8_t>(digit);
    }
    for (int digit = 0; digit < 6; ++digit) {
        table['a' + digit] = static_cast<std::int8_t>(10 + digit);
        table['A' + digit] = static_cast<std::int8_t>(10 + digit);
    }
    return table;
}

constexpr std::array<std::int8_t, 256> kHexDigit = MakeHexDigitTable();

int HexDigit(char c)
{
    return kHexDigit[static_cast<unsigned char>(c)];
}

// Value of the two digits at position; both must be hexadecimal digits.
std::uint8_t HexByte(std::string_view line, std::size_t position)
{
    return static_cast<std::uint8_t>(HexDigit(line[position]) << 4 | HexDigit(line[position + 1]));
}

std::uint32_t HexWord(std::string_view line, std::size_t position)
{
    return static_cast<std::uint32_t>(HexByte(line, position)) << 8 | HexByte(line, position + 2);
}

// Data bytes that fit between the record type and the checksum of a line.
std::size_t PayloadBytesInLine(std::string_view line)
{
    return (line.size() - kFixedFieldsLength) / 2;
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

}  // namespace

bool CMCSFile::Parse(const char* text, std::size_t length)
{
    blocks.clear();
    log.str(std::string());
    log.clear();
    errorCount = 0;
    haveCurrentBlock = false;
    expectedAddress.reset();

    const std::string_view all(text, length);
    std::size_t start = 0;
    bool endRecordSeen = false;
    while (start < all.size() && !endRecordSeen) {
        std::size_t end = start;
        while (end < all.size() && !IsLineEnd(all[end])) {
            ++end;
        }
        std::size_t next = end;
        while (next < all.size() && IsLineEnd(all[next])) {
            ++next;
        }
        endRecordSeen = ParseLine(all.substr(start, end - start), next);
        start = next;
    }
    if (!endRecordSeen) {
        log << "End of file record missing\n";
        ++errorCount;
    }
    return errorCount == 0;
}

bool CMCSFile::ParseLine(std::string_view line, std::size_t location)
{
    if (line.empty() || line[0] != ':') {
        return false;
    }
    if (!CheckDigitsAndSum(line, location)) {
        return false;
    }
    if (line.size() < kFixedFieldsLength) {
        ReportFault("Record too short, current location = ", location);
        return false;
    }
    const std::string_view type = line.substr(kTypePosition, 2);
    if (type == "04") {
        ParseExtendedAddress(line, location);
    } else if (type == "00") {
        ParseData(line);
    } else if (type == "01") {
        return true;
    } else {
        log << "Unexpected record type = 0x" << type << "\n";
        ++errorCount;
    }
    return false;
}

// Every whole pair of digits after the colon must be hexadecimal, and they must add up to 0
// modulo 256. A trailing odd digit is not looked at.
bool CMCSFile::CheckDigitsAndSum(std::string_view line, std::size_t location)
{
    if (line.size() < 3) {
        return true;
    }
    const std::size_t pairs = (line.size() - 1) / 2;
    unsigned sum = 0;
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        const std::size_t position = 1 + 2 * pair;
        if (HexDigit(line[position]) < 0 || HexDigit(line[position + 1]) < 0) {
            ReportFault("Invalid hexadecimal digit, current location = ", location);
            return false;
        }
        sum += HexByte(line, position);
    }
    if ((sum & 0xFF) != 0) {
        ReportFault("Checksum incorrect, current location = ", location);
        return false;
    }
    return true;
}

// A "04" record whose address does not fit leaves no current block, so the data that
// follows is dropped rather than placed in the previous segment.
void CMCSFile::ParseExtendedAddress(std::string_view line, std::size_t location)
{
    expectedAddress.reset();
    if (PayloadBytesInLine(line) < 2) {
        haveCurrentBlock = false;
        ReportFault("Record too short, current location = ", location);
        return;
    }
    StartBlock(HexWord(line, kDataPosition) << 16, 0);
}

// A data record whose header asks for more bytes than the line holds contributes the bytes
// it has; the next record continues the block only from where those bytes end.
void CMCSFile::ParseData(std::string_view line)
{
    if (!haveCurrentBlock) {
        log << "MCS pointer is NULL!\n";
        ++errorCount;
        return;
    }
    const std::size_t recordLength = HexByte(line, 1);
    const std::size_t bytesInLine = PayloadBytesInLine(line);
    if (recordLength != bytesInLine) {
        log << "Length of record inconsistent with number of records seen. RECLEN = "
            << recordLength << ", number of bytes in current record = " << bytesInLine << "\n";
        ++errorCount;
    }
    const std::uint32_t loadOffset = HexWord(line, 3);
    if (!expectedAddress) {
        blocks.back().SetOffset(loadOffset);
    } else if (*expectedAddress != loadOffset) {
        StartBlock(blocks.back().GetUpperAddress(), loadOffset);
    }
    const std::size_t count = std::min(recordLength, bytesInLine);
    CMCSRecord& block = blocks.back();
    for (std::size_t index = 0; index < count; ++index) {
        block.AppendByte(HexByte(line, kDataPosition + 2 * index));
    }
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
