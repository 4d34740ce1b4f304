#pragma once

#include <cstdint>

// Time: a high-resolution counter, a millisecond tick count and sleep. On the simulated machine
// these run on its virtual clock, so waits cost nothing and runs repeat exactly.
namespace pravik::platform {

std::uint64_t PerformanceCounter();
std::uint64_t PerformanceFrequency();
std::uint32_t TickCount();
void Sleep(std::uint32_t milliseconds);

}  // namespace pravik::platform
