#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/external_programs.h"

namespace pravik::test {

using Bytes = std::vector<std::uint8_t>;

// One Intel HEX record (no line end) with a correct checksum.
inline std::string HexRecord(std::uint8_t type, std::uint16_t offset, const Bytes& bytes)
{
    std::string line = ":";
    unsigned sum = 0;
    auto put = [&](std::uint8_t value) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", value);
        line += pair;
        sum += value;
    };
    put(static_cast<std::uint8_t>(bytes.size()));
    put(static_cast<std::uint8_t>(offset >> 8));
    put(static_cast<std::uint8_t>(offset));
    put(type);
    for (std::uint8_t value : bytes) {
        put(value);
    }
    put(static_cast<std::uint8_t>(-sum));
    return line;
}

// Intel HEX text of an image placed at a linear address: an extended linear address record at
// the start and at every 64 KB segment, data records of at most recordSize bytes that never
// cross a segment, and the end record.
inline std::string HexImage(const Bytes& image, std::uint32_t base, std::size_t recordSize,
                            std::string_view lineEnd = "\n")
{
    std::string text;
    std::size_t done = 0;
    bool segmentOpen = false;
    while (done < image.size()) {
        const std::uint32_t address = base + static_cast<std::uint32_t>(done);
        const std::uint16_t offset = static_cast<std::uint16_t>(address);
        if (!segmentOpen || offset == 0) {
            const std::uint16_t upper = static_cast<std::uint16_t>(address >> 16);
            text += HexRecord(4, 0, {static_cast<std::uint8_t>(upper >> 8),
                                     static_cast<std::uint8_t>(upper)});
            text += lineEnd;
            segmentOpen = true;
        }
        const std::size_t count =
            std::min({recordSize, image.size() - done, std::size_t{0x10000} - offset});
        const auto first = image.begin() + static_cast<std::ptrdiff_t>(done);
        text += HexRecord(0, offset, Bytes(first, first + static_cast<std::ptrdiff_t>(count)));
        text += lineEnd;
        done += count;
    }
    text += HexRecord(1, 0, {});
    text += lineEnd;
    return text;
}

// Bytes that change from one to the next, for images whose shifts and losses show.
inline Bytes PatternBytes(std::size_t count, std::uint32_t seed)
{
    Bytes bytes(count);
    std::uint32_t state = seed;
    for (std::uint8_t& value : bytes) {
        state = state * 1664525u + 1013904223u;
        value = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

// The header fields of a .BIT file and the bitstream after them.
struct BitFields {
    Bytes fieldOne = {0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x00};
    std::uint16_t fieldTwoLength = 1;
    std::string design = "top.ncd;UserID=0xFFFFFFFF";
    std::string part = "7s6ftgb196";
    std::string date = "2024/01/31";
    std::string time = "12:34:56";
    Bytes bitstream = {0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0x99, 0x55, 0x66, 0x20, 0x00};
};

// A .BIT file in the published layout: big-endian lengths, texts with their terminating zero.
Bytes BuildBitFile(const BitFields& fields);

Bytes ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace pravik::test
