#pragma once

#include <cstdint>

class CGraphicsDevice;

// What the devices of the Sorlen generation and of the later discrete families share: the GPU's
// 64-bit timestamp and its busy wait, the clock counter block with its 13 named counters, and the
// MPLL's clock.
namespace pravik::sorlen {

inline constexpr std::uint32_t kClockCounterCount = 13;
// Bytes of a counter name, terminator included.
inline constexpr std::uint32_t kClockCounterNameSize = 28;

// Latches and reads the timestamp (dwords 4046-4048).
std::uint64_t ReadTimestamp(CGraphicsDevice& device);
// Busy-waits on the timestamp (reference clock / 100 ticks a microsecond); false when it
// stood still for 1000 readings in a row.
bool WaitOnTimestamp(CGraphicsDevice& device, std::uint32_t microseconds);

// The counter's count (index in bits 7:0 of the select register 439) x 100 / 127.
std::uint32_t MeasureClockCounter(CGraphicsDevice& device, std::uint32_t counter);
// The counter's name, right-aligned to 27 characters.
const char* ClockCounterName(std::uint32_t counter);

// The memory clock the MPLL's registers make (10 kHz units): its feedback (dword 395) over the
// post dividers and the output divider (dword 391 bit 13), from the crystal (dword 389 bits 15:8
// = 2: 100 MHz) or the reference clock; unsigned 32-bit arithmetic.
std::uint32_t MemoryClockFromPLL(CGraphicsDevice& device, std::uint32_t referenceClock);

}  // namespace pravik::sorlen
