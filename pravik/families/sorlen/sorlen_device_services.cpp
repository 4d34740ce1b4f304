/*
 * Reads the GPU timestamp, waits on it and measures clocks with a counter block. WaitOnTimestamp
 * is built on ReadTimestamp, while MeasureClockCounter uses registers of its own. The functions
 * keep no state in memory, but measurements share one select register and must not be interleaved.
 */
#include "pravik/families/sorlen/sorlen_device_services.h"

#include "pravik/device/graphics_device.h"

namespace pravik::sorlen {

namespace {


constexpr std::uint32_t kTimestampLow = 4046;
constexpr std::uint32_t kTimestampHigh = 4047;
constexpr std::uint32_t kTimestampLatch = 4048;
constexpr std::uint32_t kStalledTimestampReads = 1000;

constexpr std::uint32_t kClockCounterPrepare = 408;
constexpr std::uint32_t kClockCounterSelect = 439;
constexpr std::uint32_t kClockCounterSelectBits = 0xFF00;
constexpr std::uint32_t kClockCounterRun = 1u << 15;
constexpr unsigned kClockCountShift = 17;
constexpr std::uint32_t kMaxExtraCountReads = 100000000;
const char* const kClockNames[kClockCounterCount] = {
    "PCIE reference clock (BCLK)", "   SPLL output (clock root)", "        Leaf SCLK (from CG)",
    "  Leaf from toplevel H tree", "       Core MCLK, channel A", "     Crystal clock (XTALIN)",
    "                  TEST SCLK", "Display PLL output (PIXCLK)", "       Core MCLK, channel B",
    "             VCLK (QVX PLL)", "             DCLK (QVX PLL)", "       Core MCLK, channel C",
    "       Core MCLK, channel D",
};

}  // namespace

std::uint64_t ReadTimestamp(CGraphicsDevice& device)
{
    // The latch is written first so that both halves come from the same moment.
    device.MMRegWrite32(kTimestampLatch, 1);
    return (std::uint64_t{device.MMRegRead32(kTimestampHigh)} << 32) +
           device.MMRegRead32(kTimestampLow);
}

bool WaitOnTimestamp(CGraphicsDevice& device, std::uint32_t microseconds)
{
    // A reference of 2700 gives 27 ticks a microsecond, so 10 microseconds are 270; the division
    // comes first and drops any remainder.
    const std::uint64_t wait = std::uint64_t{device.GetReferenceClock() / 100} * microseconds;
    std::uint64_t timestamp = ReadTimestamp(device);
    const std::uint64_t deadline = timestamp + wait;
    std::uint32_t unchanged = 0;
    while (timestamp < deadline) {
        const std::uint64_t next = ReadTimestamp(device);
        // Any progress resets the count, so a slow timestamp is not taken for a stopped one.
        unchanged = next == timestamp ? unchanged + 1 : 0;
        if (unchanged == kStalledTimestampReads) {
            return false;
        }
        timestamp = next;
    }
    return true;
}

// Runs the counter, then reads until two successive counts agree (or the read limit).
std::uint32_t MeasureClockCounter(CGraphicsDevice& device, std::uint32_t counter)
{
    device.MMRegRead32(kClockCounterPrepare);
    const std::uint32_t select = (counter & 0xFF) | kClockCounterSelectBits;
    device.MMRegWrite32(kClockCounterSelect, select);
    device.MMRegRead32(kClockCounterSelect);
    // Counter 5 is selected as 0xFF05 and then run with 0x7F05: clearing bit 15 is what sets it
    // going.
    device.MMRegWrite32(kClockCounterSelect, select & ~kClockCounterRun);

    std::uint32_t previous = device.MMRegRead32(kClockCounterSelect) >> kClockCountShift;
    std::uint32_t count = device.MMRegRead32(kClockCounterSelect) >> kClockCountShift;
    for (std::uint32_t reads = 0; count != previous && reads < kMaxExtraCountReads; ++reads) {
        previous = count;
        count = device.MMRegRead32(kClockCounterSelect) >> kClockCountShift;
    }
    // The count has 15 bits, so the product stays within 32: a count of 1270 gives 1000. At the
    // read limit the last count is used even if it has not settled.
    return count * 100 / 127;
}

const char* ClockCounterName(std::uint32_t counter)
{
    return counter < kClockCounterCount ? kClockNames[counter] : nullptr;
}

}  // namespace pravik::sorlen
