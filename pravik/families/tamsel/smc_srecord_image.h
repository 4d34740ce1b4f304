#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The SMC microcode image of a Motorola S-record text: SMC RAM of 64 KB, the firmware below
// the interrupt vectors at 0xFFC0.
struct SmcSRecordImage {
    static constexpr std::uint32_t kBytes = 0x10000;
    static constexpr std::uint32_t kVectorStart = 0xFFC0;
    static constexpr std::size_t kLongestLine = 254;

    // Addresses [start, end) the records of a section fill, gaps included.
    struct Span {
        std::uint32_t start = kBytes;
        std::uint32_t end = 0;
        bool Empty() const { return end <= start; }
        std::uint32_t Length() const { return Empty() ? 0 : end - start; }
    };

    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kBytes);
    Span firmware;
    Span vectors;
};

// Reads the text line by line ("S0" header, "S1" to "S3" data, "S7" to "S9" end; a record of
// another type is skipped with a warning, as are data records above the image). A line that is
// no record (blank lines apart), fails its checksum, ends before its count, is longer than
// kLongestLine characters, or places bytes across the end of its section refuses the text:
// false with *error naming the line. The log lines are the power-state control's.
bool ReadSmcSRecordImage(std::string_view text, SmcSRecordImage* image, std::string* error);
