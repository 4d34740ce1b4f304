#pragma once

#include <cstdint>
#include <optional>

// The DPM components of the exports: 0x80 the engine clock (domain 0 of the power-state
// control), 0x81 the north bridge's LCLK (the GNB DPM control's), 0x82 to 0x89 the power-state
// control's domains 0 to 7.
namespace pravik {

inline constexpr std::uint32_t kEngineClockComponent = 0x80;
inline constexpr std::uint32_t kLCLKComponent = 0x81;

// The power-state control's domain of a component; none for 0x81 and any other number.
constexpr std::optional<std::uint32_t> TranslateDPMComponent(std::uint32_t component)
{
    constexpr std::uint32_t kFirstDomainComponent = 0x82;
    constexpr std::uint32_t kLastDomainComponent = 0x89;
    if (component == kEngineClockComponent) {
        return 0;
    }
    if (component >= kFirstDomainComponent && component <= kLastDomainComponent) {
        return component - kFirstDomainComponent;
    }
    return std::nullopt;
}

}  // namespace pravik
