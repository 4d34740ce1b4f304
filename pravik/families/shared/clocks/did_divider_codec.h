#pragma once

#include <cstdint>

// The digital frequency dividers of the clocks from the Varrow generation on: a 7-bit divider id
// (DID) stands for a divisor of the source PLL's clock. DIDs 8-63 step by 0.25 from 2.0, 64-95 by
// 0.5 from 16.0, 96-126 by 1 from 32, 127 is 128; the others are invalid. The deep-sleep divider
// is a 3-bit code: 1-5 give 2 to 32, 0 practically stops the clock. The log lines name the
// owner's class ("CVarrowClockControl"); failures leave the outputs untouched.
namespace pravik::did {

inline constexpr std::uint32_t kFirstDid = 8;
inline constexpr std::uint32_t kLastDid = 127;

// The divisor of the DID; an Error line for an invalid one.
bool DecodeDivider(const char* owner, std::uint32_t code, double* divisor);
// How a FindDivider walk logs: each passed DID with its own divisor, or (kPreviousDivisor) with
// the divisor of the DID before it, and the rounding line repeated in full for the DID below.
enum class WalkLines { kCurrentDivisor, kPreviousDivisor };

// The DID of the first divisor at or above the wanted one (with roundToNearest, the one below
// when it is nearer; a tie keeps the larger divisor). A divisor below 2.0 gives a Warning line;
// one above 128.0 no DID.
bool FindDivider(const char* owner, double divisor, std::uint32_t* code, bool roundToNearest,
                 WalkLines lines = WalkLines::kCurrentDivisor);
// The clock the PLL's clock gives through the DID that FindDivider picks for the target's
// divisor (truncated to two decimals); a target of 0 has none.
bool FindTarget(const char* owner, std::uint32_t pllClock, std::uint32_t target,
                std::uint32_t* adjusted, bool roundToNearest);
// The north-bridge clock's divider: codes 9-63 step by 0.25 from 2.25; an Error line for the
// others.
bool DecodeNCLKDivider(const char* owner, std::uint32_t code, double* divisor);
// The deep-sleep divider of the code; an Error line for 6 and 7.
bool DecodeDeepSleepDivider(const char* owner, std::uint32_t code, double* divisor);

}  // namespace pravik::did
