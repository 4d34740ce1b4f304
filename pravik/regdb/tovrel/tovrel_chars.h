#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Character classes of the Tovrel text.
namespace tovrel_chars {

// Each of these is a token of its own wherever it stands.
inline constexpr std::string_view kDelimiters = "()~!*/%+-<>=&^|;:,#{}[].\"";
// These separate tokens.
inline constexpr std::string_view kBlanks = " \t\r\n";

inline constexpr std::uint8_t kDelimiter = 1;
inline constexpr std::uint8_t kBlank = 2;

constexpr std::array<std::uint8_t, 256> MakeClasses()
{
    std::array<std::uint8_t, 256> classes{};
    for (const char c : kDelimiters) {
        classes[static_cast<unsigned char>(c)] = kDelimiter;
    }
    for (const char c : kBlanks) {
        classes[static_cast<unsigned char>(c)] = kBlank;
    }
    return classes;
}

inline constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

constexpr bool IsDelimiter(char c)
{
    return kClasses[static_cast<unsigned char>(c)] == kDelimiter;
}

constexpr bool IsBlank(char c)
{
    return kClasses[static_cast<unsigned char>(c)] == kBlank;
}

// Neither a delimiter nor a blank: part of a name or number.
constexpr bool IsWordCharacter(char c)
{
    return kClasses[static_cast<unsigned char>(c)] == 0;
}

}  // namespace tovrel_chars
