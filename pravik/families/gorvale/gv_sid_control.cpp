/*
 * Answers a repeated serial id read from the completed one unless a refresh is asked for, and
 * turns the numeric revision code into three characters by splitting it into digits and looking
 * each one up.
 */
#include "pravik/families/gorvale/gv_sid_control.h"

#include <ostream>

#include "pravik/base/log_streams.h"

namespace {

// A blank takes digit 0 in both radixes: 1 + 26 letters, 1 + 10 numerals.
constexpr std::uint32_t kLetterRadix = 27;
constexpr std::uint32_t kNumeralRadix = 11;
constexpr std::uint32_t kLetters = 26;
constexpr std::uint32_t kNumeralZero = 10;

}  // namespace

bool CGVSIDControl::ReadSerialID(bool refresh)
{
    if (m_bRead != 0 && !refresh) {
        return true;
    }
    return CTamselSIDControl::ReadSerialID(refresh);
}

char CGVSIDControl::LookupAsicRevCodeChar(std::uint32_t n)
{
    if (n == 0) {
        return ' ';
    }
    if (n <= kLetters) {
        return static_cast<char>('A' + n - 1);
    }
    Error() << ClassName() << "::LookupAsicRevCodeChar Unvalid Char" << std::dec << n << std::endl;
    return '#';
}

char CGVSIDControl::LookupAsicRevCodeNum(std::uint32_t n)
{
    if (n == 0) {
        return ' ';
    }
    if (n < kNumeralZero) {
        return static_cast<char>('0' + n);
    }
    if (n == kNumeralZero) {
        return '0';
    }
    Error() << ClassName() << "::LookupAsicRevCodeNum Unvalid Num" << std::dec << n << std::endl;
    return '#';
}

// Code 569 is 21 * 27 + 2, and 21 is 1 * 11 + 10, so the digits 1, 10, 2 give "A0B". The
// remainders always fit their lookups, and a 12-bit code keeps the first digit at 13 or less.
std::string CGVSIDControl::DecodeAsicRevCode(std::uint32_t code)
{
    const std::uint32_t rest = code / kLetterRadix;
    return {LookupAsicRevCodeChar(rest / kNumeralRadix), LookupAsicRevCodeNum(rest % kNumeralRadix),
            LookupAsicRevCodeChar(code % kLetterRadix)};
}
