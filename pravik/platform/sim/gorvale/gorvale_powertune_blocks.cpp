#include "pravik/platform/sim/gorvale/gorvale_powertune_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr std::uint32_t kControl = Byte(0x14E5);
constexpr std::uint32_t kSpllControl2 = Byte(0x181);
constexpr std::uint32_t kSpllChangeRequest = 1u << 23;
constexpr std::uint32_t kSpllStatus = Byte(0x185);
constexpr std::uint32_t kStrap = Byte(0x14D7);
constexpr std::uint32_t kSpllChanged = 1u << 1;

}  // namespace

GorvaleBaco::GorvaleBaco(RegisterStore& store, VirtualClock& clock,
                         const std::vector<Range>& powered, const HandshakeDelay& delay)
    : StatusBaco(store, clock, kControl, powered, delay), m_store(store)
{
    Claim(kSpllStatus);
}

Baco& GorvaleBaco::AddTo(GpuRegisterModel& model, VirtualClock& clock,
                         const std::vector<Range>& powered)
{
    std::vector<Range> bus = powered;
    bus.push_back({kStrap, kStrap + 3});
    return model.AddOverlay<GorvaleBaco>(model, clock, bus, HandshakeDelay{0, 0});
}

std::uint32_t GorvaleBaco::SpllStatus()
{
    const std::uint32_t others = m_store.Peek(kSpllStatus) & ~kSpllChanged;
    return (m_store.Peek(kSpllControl2) & kSpllChangeRequest) != 0 ? others | kSpllChanged : others;
}

std::uint32_t GorvaleBaco::Read(std::uint32_t offset)
{
    if (offset == kSpllStatus && !Off()) {
        return SpllStatus();
    }
    return StatusBaco::Read(offset);
}

void GorvaleBaco::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset == kSpllStatus && !Off()) {
        m_store.Poke(offset, value);
    } else {
        StatusBaco::Write(offset, value);
    }
}

}  // namespace pravik::sim
