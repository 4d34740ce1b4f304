#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

// Hashes of names for the pool's table of kept names and the register-name index, and the
// comparison of kept names, eight characters at a time.
namespace name_hash {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
inline constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;

inline std::uint64_t load64(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

inline std::uint64_t load32(const char* at)
{
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// A text of 1 to 7 characters in one word that holds every one of them: overlapping loads, so
// that no byte past the text is read. Texts of one length load alike; the hash takes the length.
inline std::uint64_t loadTail(const char* at, std::size_t count)
{
    if (count >= 4) {
        return load32(at) | (load32(at + count - 4) << 32);
    }
    const auto byteAt = [at](std::size_t index) { return std::uint64_t{static_cast<unsigned char>(at[index])}; };
    return byteAt(0) | (byteAt(count / 2) << 8) | (byteAt(count - 1) << 16);
}

// a..z of the eight characters in upper case, every other byte as it is.
inline std::uint64_t upperWord(std::uint64_t word)
{
    const std::uint64_t low7 = word & (0x7F * kEveryByte);
    // Per byte the sums stay below 0x100, so no carry reaches the next byte.
    const std::uint64_t fromA = low7 + (0x80 - 'a') * kEveryByte;
    const std::uint64_t pastZ = low7 + (0x80 - 'z' - 1) * kEveryByte;
    const std::uint64_t lower = fromA & ~pastZ & ~word & (0x80 * kEveryByte);
    return word ^ (lower >> 2);
}

inline std::uint64_t mixWord(std::uint64_t hash, std::uint64_t word)
{
    return std::rotl((hash ^ word) * kMultiplier, 29);
}

// Every bit of the result depends on every character, the low bits too (tables take those):
// the rotations of the mix bring the high bits of each product down, the last fold the rest.
inline std::uint64_t finish(std::uint64_t hash, std::size_t length)
{
    hash = (hash ^ length) * 0xFF51AFD7ED558CCDu;
    return hash ^ (hash >> 32);
}

template <bool FoldCase>
std::uint64_t hashOf(std::string_view text)
{
    const auto fold = [](std::uint64_t word) { return FoldCase ? upperWord(word) : word; };
    const char* const at = text.data();
    const std::size_t size = text.size();
    std::uint64_t hash = 0;
    if (size < 8) {
        return finish(size == 0 ? hash : mixWord(hash, fold(loadTail(at, size))), size);
    }
    // Words from the start, then the last eight characters, which may overlap the word before.
    for (std::size_t word = 0; word + 8 < size; word += 8) {
        hash = mixWord(hash, fold(load64(at + word)));
    }
    return finish(mixWord(hash, fold(load64(at + size - 8))), size);
}

}  // namespace name_hash

// The count bytes at a and b are equal.
inline bool sameBytes(const char* a, const char* b, std::size_t count)
{
    using name_hash::load64;
    if (count < 8) {
        return count == 0 || name_hash::loadTail(a, count) == name_hash::loadTail(b, count);
    }
    // Words from the start, then the last eight characters, which may overlap the word before.
    for (std::size_t at = 0; at + 8 < count; at += 8) {
        if (load64(a + at) != load64(b + at)) {
            return false;
        }
    }
    return load64(a + count - 8) == load64(b + count - 8);
}

// The same hash for texts that are equal.
inline std::uint32_t hashName(std::string_view text)
{
    return static_cast<std::uint32_t>(name_hash::hashOf<false>(text));
}

// The same hash for texts that are equal when a..z and A..Z are taken as the same.
inline std::uint32_t hashNameNoCase(std::string_view text)
{
    return static_cast<std::uint32_t>(name_hash::hashOf<true>(text));
}
