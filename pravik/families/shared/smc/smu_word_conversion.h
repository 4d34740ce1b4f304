#pragma once

#include <cstdint>
#include <optional>

// A raw SMU word by its conversion kind: 0 unsigned, 1 signed with eight fraction bits (bit 31
// set: the ones' complement negated), 2 up to lastKind unsigned with eight fraction bits; none
// for another kind.
inline std::optional<double> ConvertSmuWord(std::uint32_t value, std::uint32_t kind,
                                            std::uint32_t lastKind)
{
    constexpr std::uint32_t kSign = 1u << 31;
    constexpr double kFractionScale = 256.0;
    if (kind == 0) {
        return value;
    }
    if (kind == 1) {
        return (value & kSign) == 0 ? value / kFractionScale : -(~value / kFractionScale);
    }
    if (kind <= lastKind) {
        return value / kFractionScale;
    }
    return std::nullopt;
}
