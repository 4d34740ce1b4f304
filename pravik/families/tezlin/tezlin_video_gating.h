#pragma once

#include <cstdint>

#include "pravik/device/graphics_device.h"

// The video engines' power gating of the Tezlin APU, one bit each in SMU 0xC020029C.
inline constexpr std::uint32_t kTezlinDecoderGated = 1u << 2;
inline constexpr std::uint32_t kTezlinEncoderGated = 1u << 1;

inline bool IsTezlinVideoGated(CGraphicsDevice& device, std::uint32_t engine)
{
    return (device.SMUINDConfigRegRead32(0xC020029C) & engine) != 0;
}
