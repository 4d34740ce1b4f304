#pragma once

#include <cstdint>

#include "pravik/platform/sim/block_groups.h"
#include "pravik/platform/sim/blocks/routed_space.h"

namespace pravik::sim {

// The SMU's power-gating event counters of the later APUs: 16-bit counts in SMU registers
// 0xC020017C to 0xC020019C that count only while the counters are enabled (0xC0200124 bit 20)
// and running (0xC0200170 bit 18). The gating registers themselves are plain words of the
// register file and of the SMU space.
class ApuEventCounters : public BlockGroup {
public:
    static constexpr std::uint32_t kFirstCounter = 0xC020017C;
    static constexpr std::uint32_t kLastCounter = 0xC020019C;

    explicit ApuEventCounters(RoutedSpace& smu) : m_smu(smu) {}

    // Counts events on the counter, wrapping at 16 bits; false (nothing counted) when the
    // counters are stopped or the address is not a counter.
    bool Bump(std::uint32_t counter, std::uint32_t events = 1);

private:
    RoutedSpace& m_smu;
};

}  // namespace pravik::sim
