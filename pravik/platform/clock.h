#pragma once

#include <cstdint>

// Time: a high-resolution counter, a millisecond tick count, sleep and short delays. On the
// simulated machine these run on its virtual clock, so waits cost nothing and runs repeat exactly.
namespace pravik::platform {

std::uint64_t PerformanceCounter();
std::uint64_t PerformanceFrequency();
std::uint32_t TickCount();
void Sleep(std::uint32_t milliseconds);
// Waits at least the given microseconds: whole milliseconds are slept, the rest is spun on the
// counter. A poll of a device's own timer after it finds the time passed at its first read.
void Delay(std::uint32_t microseconds);

}  // namespace pravik::platform
