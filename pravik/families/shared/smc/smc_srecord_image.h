#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where a family's SMC RAM takes the firmware of a Motorola S-record text, and what its log
// lines start with.
struct SmcSRecordLayout {
    std::uint32_t ramBytes;     // the image, from address 0
    std::uint32_t vectorStart;  // the interrupt vectors, up to ramBytes; the firmware below
    std::size_t longestLine;    // characters
    const char* readerPrefix;   // the reader's lines, e.g. "C...::OverrideSMCUcode() - "
    const char* recordPrefix;   // the record parser's line, e.g. "C...::ParseS19LineToBuffer() - "
};

// The SMC microcode image an S-record text fills, of the layout's size.
struct SmcSRecordImage {
    // Addresses [start, end) the records of a section fill, gaps included.
    struct Span {
        std::uint32_t start = std::numeric_limits<std::uint32_t>::max();
        std::uint32_t end = 0;
        bool Empty() const { return end <= start; }
        std::uint32_t Length() const { return Empty() ? 0 : end - start; }
    };

    std::vector<std::uint8_t> bytes;
    Span firmware;
    Span vectors;
    // What the firmware section's records hold, a byte written twice counted twice: the span's
    // length when they fill it without gaps or overlaps.
    std::uint32_t firmwareRecordBytes = 0;
};

// The bytes of one record: its count byte and as many as it counts.
inline constexpr std::size_t kSRecordBytes = 256;

// A record from its count field on (text): the count byte and the bytes it counts into
// buffer, the count into *count, with a Debug line after prefix. True when every pair is
// hexadecimal, nothing but blanks follows the record and the bytes sum to 0xFF (mod 256).
bool ParseSRecordLine(std::string_view text, std::span<std::uint8_t, kSRecordBytes> buffer,
                      std::uint32_t* count, std::string_view prefix);

// Reads the text line by line ("S0" header, "S1" to "S3" data, "S7" to "S9" end; a record of
// another type is skipped with a warning, as are data records above the image). A line that is
// no record (blank lines apart), fails its checksum, ends before its count, is longer than the
// layout's longest line, or places bytes across the end of its section refuses the text: false
// with *error naming the line. The log lines start with the layout's prefixes.
bool ReadSmcSRecordImage(std::string_view text, const SmcSRecordLayout& layout,
                         SmcSRecordImage* image, std::string* error);

// The FNV-1a hash of a firmware file's bytes as 8 hexadecimal digits, logged with an accepted
// override so that what was uploaded can be told apart.
std::string SmcImageHash(std::string_view bytes);
