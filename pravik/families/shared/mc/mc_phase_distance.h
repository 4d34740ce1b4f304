#pragma once

#include <cstdint>

namespace pravik::mc {

// The steps of a phase code's circle (six bits).
inline constexpr std::uint32_t kPhaseSteps = 64;

// The distance of two phase codes on the circle: the shorter way round, so that a move from 62
// to 1 is 3.
constexpr std::uint32_t CircularPhaseDistance(std::uint32_t previous, std::uint32_t current)
{
    const std::uint32_t d = previous > current ? previous - current : current - previous;
    return d > kPhaseSteps / 2 ? kPhaseSteps - d : d;
}

static_assert(CircularPhaseDistance(62, 1) == 3);
static_assert(CircularPhaseDistance(1, 62) == 3);
static_assert(CircularPhaseDistance(0, 32) == 32);

}  // namespace pravik::mc
