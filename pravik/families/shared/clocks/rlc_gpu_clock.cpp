/*
 * Reads a latched 64-bit tick counter, waits on it, and measures one clock against the reference
 * clock.
 */
#include "pravik/families/shared/clocks/rlc_gpu_clock.h"

#include "pravik/device/graphics_device.h"
#include "pravik/platform/clock.h"

namespace pravik {

namespace {

constexpr std::uint32_t kGpuCounterLow = 0x30E4;
constexpr std::uint32_t kGpuCounterHigh = 0x30E5;
constexpr std::uint32_t kGpuCounterLatch = 0x30E6;
constexpr std::uint32_t kTicksPerMicrosecondDivisor = 100;

constexpr std::uint32_t kMeasuredClockSelect = 0x3101;
constexpr std::uint32_t kMeasuredClockCount = 0x3102;
constexpr std::uint32_t kMeasuredClockId = 13;
constexpr std::uint64_t kMeasuredClockScale = 819200;

}  // namespace

std::uint64_t ReadRlcGpuClock(CGraphicsDevice& device)
{
    // The latch write has to come before both reads, so that the two halves belong to the same
    // moment.
    device.MMRegWrite32(kGpuCounterLatch, 1);
    const std::uint64_t high = device.MMRegRead32(kGpuCounterHigh);
    return (high << 32) | device.MMRegRead32(kGpuCounterLow);
}

bool WaitOnRlcGpuClock(CGraphicsDevice& device, std::uint32_t microseconds)
{
    // The division comes first and rounds down: a reference clock of 10000 gives 100 ticks per
    // microsecond, 2750 gives 27.
    const std::uint64_t ticks =
        std::uint64_t{device.GetReferenceClock() / kTicksPerMicrosecondDivisor} * microseconds;
    std::uint64_t reading = ReadRlcGpuClock(device);
    const std::uint64_t end = reading + ticks;
    // Nothing to wait for with 0 ticks, as when the reference clock is below 100; a sum that wraps
    // also ends here.
    if (end <= reading) {
        return true;
    }
    pravik::platform::Delay(microseconds);
    while (reading < end) {
        const std::uint64_t next = ReadRlcGpuClock(device);
        // A counter that stands still would keep this loop running forever, so a repeated reading
        // ends the wait as a failure.
        if (next == reading) {
            return false;
        }
        reading = next;
    }
    return true;
}

std::uint32_t MeasureCounter13Clock(CGraphicsDevice& device)
{
    const std::uint64_t reference = device.GetReferenceClock();
    device.MMRegWrite32(kMeasuredClockSelect, kMeasuredClockId);
    // The 64-bit scale widens the product. A count of 1000 at a reference clock of 10000 gives
    // 81920.
    return static_cast<std::uint32_t>(device.MMRegRead32(kMeasuredClockCount) *
                                      kMeasuredClockScale / reference);
}

}  // namespace pravik
