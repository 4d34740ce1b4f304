#include "pravik/families/shared/smc/smc_srecord_image.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The byte of two hexadecimal digits at text[at], or -1.
int HexByte(std::string_view text, std::size_t at)
{
    if (at + 1 >= text.size()) {
        return -1;
    }
    const int high = HexValue(text[at]);
    const int low = HexValue(text[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

bool OnlyBlanks(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

std::string Hex(std::uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

// What one record contributes.
class RecordPlacer {
public:
    RecordPlacer(const SmcSRecordLayout& layout, SmcSRecordImage* image)
        : m_layout(layout), m_image(image)
    {
    }

    const SmcSRecordLayout& Layout() const { return m_layout; }

    // False (with *reason) for a record whose bytes leave their section.
    bool Place(std::uint32_t address, const std::uint8_t* data, std::uint32_t count,
               std::string* reason)
    {
        const char* prefix = m_layout.readerPrefix;
        Debug() << prefix << "address = 0x" << std::hex << address << ", byte count = " << std::dec
                << count << std::endl;
        if (address >= m_layout.ramBytes) {
            Warning() << prefix << "discarded " << std::dec << count << " bytes at address 0x"
                      << std::hex << address << std::endl;
            return true;
        }
        const bool vectors = address >= m_layout.vectorStart;
        const std::uint32_t limit = vectors ? m_layout.ramBytes : m_layout.vectorStart;
        if (count > limit - address) {
            *reason = std::to_string(count) + " bytes at address 0x" + Hex(address) +
                      " run past 0x" + Hex(limit);
            return false;
        }
        if (vectors) {
            Warning() << prefix << "Interrupt vector " << std::dec << count
                      << " bytes at address 0x" << std::hex << address << std::endl;
        }
        SmcSRecordImage::Span& span = vectors ? m_image->vectors : m_image->firmware;
        if (count > 0) {
            span.start = std::min(span.start, address);
            span.end = std::max(span.end, address + count);
        }
        if (!vectors) {
            m_image->firmwareRecordBytes += count;
        }
        std::copy(data, data + count, m_image->bytes.begin() + address);
        return true;
    }

private:
    const SmcSRecordLayout& m_layout;
    SmcSRecordImage* m_image;
};

enum class LineOutcome { kNext, kEnd, kRefused };

LineOutcome ReadRecord(std::string_view line, RecordPlacer& placer, std::string* error)
{
    const SmcSRecordLayout& layout = placer.Layout();
    if (line.size() < 2 || line[0] != 'S') {
        Warning() << layout.readerPrefix << "line not recognized - " << line << std::endl;
        *error = "not a record";
        return LineOutcome::kRefused;
    }
    std::array<std::uint8_t, kSRecordBytes> record{};
    std::uint32_t count = 0;
    if (!ParseSRecordLine(line.substr(2), record, &count, layout.recordPrefix)) {
        Warning() << layout.readerPrefix << "checksum error in line = " << line << std::endl;
        *error = "checksum error or malformed record";
        return LineOutcome::kRefused;
    }
    const char type = line[1];
    if (type == '0') {
        // The header's text: the bytes after its address, up to the checksum or a 0.
        const auto first = record.begin() + std::min<std::uint32_t>(3, count);
        const auto text = std::find(first, record.begin() + count, std::uint8_t{0});
        Debug() << layout.readerPrefix << "S0 string : " << std::string(first, text) << std::endl;
        return LineOutcome::kNext;
    }
    if (type >= '1' && type <= '3') {
        const std::uint32_t addressBytes = static_cast<std::uint32_t>(type - '1') + 2;
        if (count < addressBytes + 1) {
            *error = "record shorter than its address";
            return LineOutcome::kRefused;
        }
        std::uint32_t address = 0;
        for (std::uint32_t i = 1; i <= addressBytes; ++i) {
            address = (address << 8) | record[i];
        }
        return placer.Place(address, record.data() + 1 + addressBytes, count - addressBytes - 1,
                            error)
                   ? LineOutcome::kNext
                   : LineOutcome::kRefused;
    }
    if (type >= '7' && type <= '9') {
        return LineOutcome::kEnd;
    }
    Warning() << layout.readerPrefix << "unknown S code = " << type << std::endl;
    return LineOutcome::kNext;
}

}  // namespace

bool ParseSRecordLine(std::string_view text, std::span<std::uint8_t, kSRecordBytes> buffer,
                      std::uint32_t* count, std::string_view prefix)
{
    const int countByte = HexByte(text, 0);
    if (countByte < 0) {
        return false;
    }
    buffer[0] = static_cast<std::uint8_t>(countByte);
    unsigned sum = buffer[0];
    for (int i = 1; i <= countByte; ++i) {
        const int byte = HexByte(text, 2 * static_cast<std::size_t>(i));
        if (byte < 0) {
            return false;
        }
        buffer[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(byte);
        sum += static_cast<unsigned>(byte);
    }
    *count = static_cast<std::uint32_t>(countByte);
    Debug() << prefix << "line = " << text << ", checksum = " << std::dec << (sum & 0xFF)
            << std::endl;
    return (sum & 0xFF) == 0xFF && OnlyBlanks(text.substr(2 * (std::size_t{*count} + 1)));
}

bool ReadSmcSRecordImage(std::string_view text, const SmcSRecordLayout& layout,
                         SmcSRecordImage* image, std::string* error)
{
    SmcSRecordImage read;
    read.bytes.resize(layout.ramBytes);
    RecordPlacer placer(layout, &read);
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::string reason;
        if (line.size() > layout.longestLine) {
            reason = "longer than " + std::to_string(layout.longestLine) + " characters";
        } else if (OnlyBlanks(line)) {
            continue;
        }
        const LineOutcome outcome =
            reason.empty() ? ReadRecord(line, placer, &reason) : LineOutcome::kRefused;
        if (outcome == LineOutcome::kRefused) {
            *error = "line " + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
        if (outcome == LineOutcome::kEnd) {
            break;
        }
    }
    if (read.firmware.Empty()) {
        *error = "no firmware bytes below 0x" + Hex(layout.vectorStart);
        return false;
    }
    *image = std::move(read);
    return true;
}

std::string SmcImageHash(std::string_view bytes)
{
    std::uint32_t hash = 0x811C9DC5u;
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<std::uint8_t>(byte)) * 0x01000193u;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}
