/*
 * Makes a field's value set on demand and turns its inclusive bit ranges into masks, with
 * RangeMask doing the checks for both mask getters.
 */
#include "pravik/regdb/tovrel/field.h"

#include <cstdio>

#include "pravik/regdb/tovrel/register.h"
#include "pravik/regdb/tovrel/text_pool.h"

namespace {

// (2^(high - low + 1) - 1) << low for ranges of 1 to 31 bits; 0 (and the message) otherwise.
std::uint32_t RangeMask(std::uint32_t high, std::uint32_t low, const char* message)
{
    const std::uint32_t bits = high - low + 1;
    // A high below low wraps bits, and a shift by 32 or more is undefined, so both are refused.
    // High 7 and low 4 give 4 bits and 0xF0.
    if (high < low || bits == 0 || bits >= 32 || low >= 32) {
        std::fputs(message, stdout);
        return 0;
    }
    return ((1u << bits) - 1) << low;
}

}  // namespace

cALPHA& cFIELD::getAlpha()
{
    if (alpha == nullptr) {
        alpha = &owner->texts().make<cALPHA>(owner->texts());
    }
    return *alpha;
}

const cALPHA& cFIELD::getAlpha() const
{
    // Has to be constructed before none, which takes it in its constructor.
    static TextPool nothing;
    static const cALPHA none(nothing);
    return alpha != nullptr ? *alpha : none;
}

std::uint32_t cFIELD::getZeroBits() const
{
    if (!hasZeroRange) {
        return 0;
    }
    return RangeMask(zeroHigh, zeroLow, "  ERROR: getZeroBits() zeroSize is not within the range 0 to 32\n");
}

std::uint32_t cFIELD::getSetBits() const
{
    if (!hasSetRange) {
        return 0;
    }
    return RangeMask(setHigh, setLow, "  ERROR: getSetBits() setSize is not within the range 0 to 32\n");
}
