#include "pravik/families/yarrel/yarrel_hwid_control.h"

#include <cmath>

namespace {

// The exponent's constants log10(1000) and 2^10 and the scale are single precision; only the
// power is taken in double precision.
constexpr float kLeakageAtZero = 0.05f;
constexpr float kLeakageDecades = 3.0f;
constexpr float kLeakageSpan = 1024.0f;

}  // namespace

CYarrelHWIDControl::CYarrelHWIDControl(CGraphicsDevice* device)
    : CVarrowHWIDControl(device, {301, 310})
{
}

float CYarrelHWIDControl::LeakageOf(std::uint32_t id) const
{
    const float exponent = kLeakageDecades * static_cast<float>(id) / (kLeakageSpan - 1.0f);
    return static_cast<float>(static_cast<double>(kLeakageAtZero) * std::pow(10.0, exponent));
}
