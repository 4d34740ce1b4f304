#pragma once

#include <cstdint>
#include <map>

namespace pravik::sim {

class VirtualClock;

// The GPU's free-running clock counter: writing 1 to the latch register copies the count of
// reference clock ticks into the low and high registers. It runs on the machine's virtual
// clock; a latch takes a microsecond, so a wait on it always ends unless the counter stopped.
class TamselGpuClockCounter {
public:
    static constexpr std::uint32_t kLow = 4046;
    static constexpr std::uint32_t kHigh = 4047;
    static constexpr std::uint32_t kLatch = 4048;

    TamselGpuClockCounter(VirtualClock& clock, std::uint32_t megahertz, bool stopped);

    static bool Serves(std::uint32_t index) { return index >= kLow && index <= kLatch; }
    std::uint32_t Read(std::uint32_t index) const;
    void Write(std::uint32_t index, std::uint32_t value);

private:
    VirtualClock& m_clock;
    std::uint32_t m_megahertz;
    bool m_stopped;
    std::uint64_t m_latched = 0;
};

// The clock counter block: the select register takes a clock id in bits 7:0; its bits 31:17
// read back the count of that clock, 1.27 counts per MHz (127 for the 100 MHz PCIe
// reference), steady from the first read on.
class TamselClockCounterBlock {
public:
    static constexpr std::uint32_t kSelect = 439;

    explicit TamselClockCounterBlock(std::map<std::uint32_t, std::uint32_t> megahertzById);

    static bool Serves(std::uint32_t index) { return index == kSelect; }
    std::uint32_t Read() const;
    void Write(std::uint32_t value) { m_select = value; }
    void SetClock(std::uint32_t id, std::uint32_t megahertz) { m_megahertz[id] = megahertz; }

private:
    std::map<std::uint32_t, std::uint32_t> m_megahertz;
    std::uint32_t m_select = 0;
};

}  // namespace pravik::sim
