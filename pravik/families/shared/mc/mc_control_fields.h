#pragma once

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "pravik/device/register_bits.h"

// What the memory-controller controls of the families share: their optional fields (a null
// pointer leaves a value out), the pad impedance codes, the bit fields of their registers and
// their console printing.
namespace pravik::mc {

// The register fields, as every register of the tree takes them.
using ::Bits;
using ::WithBits;

inline bool ValueAtMost(const std::uint32_t* value, std::uint32_t maximum)
{
    return value == nullptr || *value <= maximum;
}

inline bool AllAtMost(std::initializer_list<const std::uint32_t*> values, std::uint32_t maximum)
{
    for (const std::uint32_t* value : values) {
        if (!ValueAtMost(value, maximum)) {
            return false;
        }
    }
    return true;
}

inline bool AnyGiven(std::initializer_list<const void*> values)
{
    for (const void* value : values) {
        if (value != nullptr) {
            return true;
        }
    }
    return false;
}

// At least one value given, and every given one at most maximum.
inline bool GivenWithin(std::initializer_list<const std::uint32_t*> values, std::uint32_t maximum)
{
    bool given = false;
    for (const std::uint32_t* value : values) {
        given = given || value != nullptr;
    }
    return given && AllAtMost(values, maximum);
}

inline void Put(std::uint32_t* out, std::uint32_t value)
{
    if (out != nullptr) {
        *out = value;
    }
}

// Register and group names compare without regard to case.
inline bool SameName(const char* first, const char* second)
{
    for (; *first != '\0' && *second != '\0'; ++first, ++second) {
        if (std::tolower(static_cast<unsigned char>(*first)) !=
            std::tolower(static_cast<unsigned char>(*second))) {
            return false;
        }
    }
    return *first == *second;
}

// The read adjustment of a receive register of the discrete and APU controllers as GetAdj gives
// it: bits 22:20 and 26:24 as the low and high nibble, bit 28 the top bit of each.
constexpr std::uint32_t ReceiveAdjustCode(std::uint32_t reg)
{
    const std::uint32_t top = Bits(reg, 28, 28);
    return Bits(reg, 22, 20) | top << 3 | Bits(reg, 26, 24) << 4 | top << 7;
}

// A pad impedance nibble in ohms: 240 ohms over its weighted bits (2, 1, 2, 1 from bit 0 up);
// all ones (open) for a nibble of 0.
constexpr std::uint32_t kOpenOhms = 0xFFFFFFFF;

constexpr std::uint32_t DecodeOhms(std::uint32_t nibble)
{
    if (nibble == 0) {
        return kOpenOhms;
    }
    const std::uint32_t weight =
        2 * Bits(nibble, 0, 0) + Bits(nibble, 1, 1) + 2 * Bits(nibble, 2, 2) + Bits(nibble, 3, 3);
    return 240 / weight;
}

// The two nibbles of a code of at most 0xFF, each stored through its pointer when it is given;
// false for a larger code or when neither pointer is given.
inline bool DecodeImpedanceCode(std::uint32_t code, std::uint32_t* lowOhms, std::uint32_t* highOhms)
{
    if (code > 0xFF || !AnyGiven({lowOhms, highOhms})) {
        return false;
    }
    Put(lowOhms, DecodeOhms(Bits(code, 3, 0)));
    Put(highOhms, DecodeOhms(Bits(code, 7, 4)));
    return true;
}

// Where the controls' console reports go and their answers come from: the process's standard
// output and input unless a caller (a front end, a test) points them elsewhere.
struct ConsoleStreams {
    std::FILE* output;
    std::FILE* input;
};

inline ConsoleStreams& Console()
{
    static ConsoleStreams streams{stdout, stdin};
    return streams;
}

inline void FlushConsole()
{
    std::fflush(Console().output);
}

// Formatted printing to the console output, where the controls' reports go.
void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline void Printf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(Console().output, format, arguments);
    va_end(arguments);
}

}  // namespace pravik::mc
