#include "pravik/families/yarrel/yarrel_hwid_control.h"

#include <cmath>

namespace {

constexpr std::uint32_t kLeakageFirstBit = 301;
constexpr std::uint32_t kLeakageLastBit = 310;
// The exponent's constants log10(1000) and 2^10 and the scale are single precision; only the
// power is taken in double precision.
constexpr float kLeakageAtZero = 0.05f;
constexpr float kLeakageDecades = 3.0f;
constexpr float kLeakageSpan = 1024.0f;

}  // namespace

CYarrelHWIDControl::LeakageField CYarrelHWIDControl::LeakageBits() const
{
    return {kLeakageFirstBit, kLeakageLastBit};
}

float CYarrelHWIDControl::LeakageOf(std::uint32_t id) const
{
    const float exponent = kLeakageDecades * static_cast<float>(id) / (kLeakageSpan - 1.0f);
    return static_cast<float>(static_cast<double>(kLeakageAtZero) * std::pow(10.0, exponent));
}
