#include "pravik/platform/sim/blocks/apu_event_counters.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kEnable = 0xC0200124;
constexpr std::uint32_t kEnableBit = 1u << 20;
constexpr std::uint32_t kControl = 0xC0200170;
constexpr std::uint32_t kRunBit = 1u << 18;
constexpr std::uint32_t kCountBits = 0xFFFF;

}  // namespace

bool ApuEventCounters::Bump(std::uint32_t counter, std::uint32_t events)
{
    IndexedStore& smu = m_smu.Plain();
    const bool running =
        (smu.Read(kEnable) & kEnableBit) != 0 && (smu.Read(kControl) & kRunBit) != 0;
    if (!running || counter < kFirstCounter || counter > kLastCounter || counter % 4 != 0) {
        return false;
    }
    const std::uint32_t value = smu.Read(counter);
    smu.Write(counter, (value & ~kCountBits) | ((value + events) & kCountBits));
    return true;
}

}  // namespace pravik::sim
