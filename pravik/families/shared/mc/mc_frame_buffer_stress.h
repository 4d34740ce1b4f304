#pragma once

#include <cstdint>

#include "pravik/device/controls/mc_frame_buffer_probe.h"

namespace pravik::mc {

// The bytes the patterns cover, from address 0.
inline constexpr std::uint32_t kStressRegionBytes = 0x1000000;

// The stress patterns over the first 16 MB of video memory: 0x55555555 and 0xAAAAAAAA in turn.
// Mode 1 writes them repetitions times; mode 0 writes them once and then reads every second
// dword repetitions times; any other mode does nothing.
void StressFrameBuffer(const FrameBufferAccess& memory, std::uint32_t mode,
                       std::uint32_t repetitions);

}  // namespace pravik::mc
