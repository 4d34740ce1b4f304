#pragma once

#include <cstdint>

namespace pravik::test {

// The PM exports' indexes of the clock-gating blocks.
inline constexpr std::uint32_t kMcLightSleepIndex = 3;
inline constexpr std::uint32_t kMcClockIndex = 4;
inline constexpr std::uint32_t kSdmaClockIndex = 5;
inline constexpr std::uint32_t kBifLightSleepIndex = 7;
inline constexpr std::uint32_t kQvnClockIndex = 8;
inline constexpr std::uint32_t kQvxClockIndex = 9;
inline constexpr std::uint32_t kHdpClockIndex = 13;
inline constexpr std::uint32_t kHdpLightSleepIndex = 14;
// And of the power-gating blocks.
inline constexpr std::uint32_t kQvnPowerIndex = 0;
inline constexpr std::uint32_t kQvxPowerIndex = 1;
inline constexpr std::uint32_t kGfxCoarseIndex = 4;
inline constexpr std::uint32_t kGfxDynamicIndex = 5;
inline constexpr std::uint32_t kSamuIndex = 14;

}  // namespace pravik::test
