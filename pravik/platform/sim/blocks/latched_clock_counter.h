#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

class VirtualClock;

// A GPU's free-running clock counter: writing bit 0 of the latch register copies the count of
// reference clock ticks into the low and high registers, which read back the copy. It runs on
// the machine's virtual clock; a latch takes a microsecond, so a wait on the counter always
// ends unless the counter stopped.
class LatchedClockCounter : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t low;  // byte offsets
        std::uint32_t high;
        std::uint32_t latch;  // reads 0
    };

    LatchedClockCounter(const Layout& layout, VirtualClock& clock, std::uint32_t megahertz,
                        bool stopped);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    Layout m_layout;
    VirtualClock& m_clock;
    std::uint32_t m_megahertz;
    bool m_stopped;
    std::uint64_t m_latched = 0;
};

// RLC_GPU_CLOCK_COUNT of the GPUs from the Varrow generation on: a write of 1 to 0x30E6 latches
// the count into 0x30E4 (low) and 0x30E5 (high). The model's "gpu_counter_stopped" parameter
// stops it.
inline constexpr LatchedClockCounter::Layout kRlcGpuClockCount = {0x30E4 * 4, 0x30E5 * 4,
                                                                  0x30E6 * 4};

template <class Model>
void AddRlcGpuClockCount(Model& gpu, VirtualClock& clock, std::uint32_t megahertz)
{
    gpu.template AddBlock<LatchedClockCounter>(kRlcGpuClockCount, clock, megahertz,
                                               gpu.Params().Bool("gpu_counter_stopped", false));
}

}  // namespace pravik::sim
