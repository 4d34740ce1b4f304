#pragma once

#include <cstdint>
#include <optional>

// The first byte that differs between what was read back and what was expected, and how
// many bytes differ in all.
struct ImageMismatch {
    std::uint32_t offset;
    std::uint8_t read;
    std::uint8_t expected;
    std::uint32_t count;
};

std::optional<ImageMismatch> FindImageMismatch(const std::uint8_t* read,
                                               const std::uint8_t* expected, std::uint32_t count);
