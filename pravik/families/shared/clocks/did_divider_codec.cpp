#include "pravik/families/shared/clocks/did_divider_codec.h"

#include <array>
#include <iomanip>
#include <ostream>

#include "pravik/base/log_streams.h"

namespace pravik::did {

namespace {

constexpr double kQuarterStep = 0.25;
constexpr std::uint32_t kFirstHalfStep = 64;
constexpr double kHalfStepBase = 16.0;
constexpr std::uint32_t kFirstWholeStep = 96;
constexpr double kWholeStepBase = 32.0;
constexpr double kLastDivisor = 128.0;
constexpr double kSmallestDivisor = 2.0;
constexpr double kHundredths = 100.0;

constexpr std::array<double, 6> kDeepSleepDivisors = {1000000.0, 2.0, 4.0, 8.0, 16.0, 32.0};

double DivisorOf(std::uint32_t code)
{
    if (code < kFirstHalfStep) {
        return code * kQuarterStep;
    }
    if (code < kFirstWholeStep) {
        return kHalfStepBase + (code - kFirstHalfStep) * 0.5;
    }
    if (code < kLastDid) {
        return kWholeStepBase + (code - kFirstWholeStep);
    }
    return kLastDivisor;
}

struct Code {
    std::uint32_t value;
};

std::ostream& operator<<(std::ostream& out, Code code)
{
    return out << std::hex << std::setw(4) << std::setfill('0') << code.value << std::setfill(' ')
               << std::dec;
}

// The rounding choice between the first DID at or above the divisor and the one below it.
void LogRounding(const char* owner, std::uint32_t code, double current, double previous,
                 double wanted)
{
    Debug() << owner << "::FindDivider(), round to nearest requested, current div = 0x"
            << Code{code} << ", current_divisor = " << current << ", prev_divisor = " << previous
            << ", target_divisor = " << wanted << std::endl;
}

std::uint32_t Nearest(const char* owner, double wanted, std::uint32_t code, double current,
                      double previous, WalkLines lines)
{
    LogRounding(owner, code, current, previous, wanted);
    if (wanted - previous < current - wanted) {
        if (lines == WalkLines::kPreviousDivisor) {
            LogRounding(owner, code - 1, current, previous, wanted);
        } else {
            Debug() << owner << "::FindDivider(), round to nearest requested, current div = 0x"
                    << Code{code - 1} << ", current_divisor = " << current << std::endl;
        }
        return code - 1;
    }
    return code;
}

}  // namespace

bool DecodeDivider(const char* owner, std::uint32_t code, double* divisor)
{
    if (code < kFirstDid || code > kLastDid) {
        Error() << owner << "::DecodeDivider() - encoded divider value = 0x" << std::hex << code
                << std::dec << " invalid" << std::endl;
        return false;
    }
    *divisor = DivisorOf(code);
    Debug() << owner << "::DecodeDivider() - encoded divider value = 0x" << std::hex << code
            << std::dec << ", divisor = " << *divisor << std::endl;
    return true;
}

bool FindDivider(const char* owner, double divisor, std::uint32_t* code, bool roundToNearest,
                 WalkLines lines)
{
    Debug() << owner << "::FindDivider() - requested divisor = " << divisor
            << ", round to nearest flag = " << roundToNearest << std::endl;
    if (!(divisor >= kSmallestDivisor)) {
        Warning() << owner
                  << "::FindDivider() - requested divisor too small, must be > 2.0 - divisor = "
                  << divisor << std::endl;
        return false;
    }
    double previous = 1.0;
    for (std::uint32_t candidate = kFirstDid; candidate <= kLastDid; ++candidate) {
        const double current = DivisorOf(candidate);
        if (current < divisor) {
            Debug() << owner << "::FindDivider() - div = 0x" << Code{candidate}
                    << ", current_divisor = "
                    << (lines == WalkLines::kPreviousDivisor ? previous : current) << std::endl;
            previous = current;
            continue;
        }
        *code = roundToNearest ? Nearest(owner, divisor, candidate, current, previous, lines)
                               : candidate;
        return true;
    }
    return false;
}

bool FindTarget(const char* owner, std::uint32_t pllClock, std::uint32_t target,
                std::uint32_t* adjusted, bool roundToNearest)
{
    if (target == 0) {
        Error() << owner << "::FindSCLKTarget - target clock 0 has no divider" << std::endl;
        return false;
    }
    const std::uint32_t hundredths = pllClock * 100u / target;
    const double divisor = hundredths / kHundredths;
    Debug() << owner << "::FindSCLKTarget - target divisor = " << divisor << std::endl;
    std::uint32_t code = 0;
    if (!FindDivider(owner, divisor, &code, roundToNearest)) {
        return false;
    }
    Debug() << owner << "::FindSCLKTarget - divider = " << std::dec << code
            << ", round_up = " << roundToNearest << std::endl;
    double decoded = 0.0;
    if (!DecodeDivider(owner, code, &decoded)) {
        return false;
    }
    *adjusted = static_cast<std::uint32_t>(pllClock / decoded);
    Debug() << owner << "::FindSCLKTarget - target = " << target
            << ", adjusted target = " << *adjusted << ", round_up = " << roundToNearest
            << std::endl;
    return true;
}

bool DecodeNCLKDivider(const char* owner, std::uint32_t code, double* divisor)
{
    constexpr std::uint32_t kFirstNclkCode = 9;
    constexpr std::uint32_t kLastNclkCode = 63;
    constexpr double kNclkStep = 0.25;
    if (code < kFirstNclkCode || code > kLastNclkCode) {
        Error() << owner << "::DecodeNCLKDivider() - encoded divider value = 0x" << std::hex << code
                << std::dec << " invalid" << std::endl;
        return false;
    }
    *divisor = code * kNclkStep;
    Debug() << owner << "::DecodeNCLKDivider() - encoded divider value = 0x" << std::hex << code
            << std::dec << ", divisor = " << *divisor << std::endl;
    return true;
}

bool DecodeDeepSleepDivider(const char* owner, std::uint32_t code, double* divisor)
{
    if (code >= kDeepSleepDivisors.size()) {
        Error() << owner << "::DecodeDeepSleepDivider() - invalid divider setting = 0x" << std::hex
                << code << std::dec << std::endl;
        return false;
    }
    *divisor = kDeepSleepDivisors[code];
    return true;
}

}  // namespace pravik::did
