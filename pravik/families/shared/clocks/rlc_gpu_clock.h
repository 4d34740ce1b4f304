#pragma once

#include <cstdint>

class CGraphicsDevice;

namespace pravik {

// RLC_GPU_CLOCK_COUNT: a write of 1 to 0x30E6 latches the 64-bit count of reference-clock ticks
// into 0x30E5 (high) and 0x30E4 (low).
std::uint64_t ReadRlcGpuClock(CGraphicsDevice& device);
// Busy-waits until the counter has run (reference clock / 100) x microseconds ticks; false when
// two samples in a row read the same.
bool WaitOnRlcGpuClock(CGraphicsDevice& device, std::uint32_t microseconds);

// Clock counter 13 selected in 0x3101 and read from 0x3102, as count x 819200 / reference clock.
std::uint32_t MeasureCounter13Clock(CGraphicsDevice& device);

}  // namespace pravik
