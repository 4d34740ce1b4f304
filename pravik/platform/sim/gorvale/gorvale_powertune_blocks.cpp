#include "pravik/platform/sim/gorvale/gorvale_powertune_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr std::uint32_t kControl = Byte(0x14E5);
constexpr std::uint32_t kPowerOff = 1u << 3;
constexpr std::uint32_t kResetEnable = 1u << 4;
constexpr std::uint32_t kMode = 1u << 6;
constexpr std::uint32_t kConfigDone = 1u << 8;
constexpr std::uint32_t kPowerGood = 0xFu << 9;
constexpr std::uint32_t kStatusBits = kConfigDone | kPowerGood;
constexpr std::uint32_t kSpllControl2 = Byte(0x181);
constexpr std::uint32_t kSpllChangeRequest = 1u << 23;
constexpr std::uint32_t kSpllStatus = Byte(0x185);
constexpr std::uint32_t kSpllChanged = 1u << 1;

}  // namespace

GorvaleBaco::GorvaleBaco(RegisterStore& store, VirtualClock& clock,
                         const std::vector<Range>& powered, const HandshakeDelay& delay)
    : Baco(store, clock, Layout{kControl, kPowerOff, kMode, powered}, delay), m_store(store)
{
    Claim(kSpllStatus);
}

Baco& GorvaleBaco::AddTo(GpuRegisterModel& model, VirtualClock& clock,
                         const std::vector<Range>& powered)
{
    return model.AddOverlay<GorvaleBaco>(model, clock, powered, HandshakeDelay{0, 0});
}

std::uint32_t GorvaleBaco::ControlStatus(std::uint32_t control) const
{
    if (Off() || (control & kPowerOff) != 0) {
        return 0;
    }
    return (control & kResetEnable) != 0 ? kPowerGood : kStatusBits;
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
    const std::uint32_t value = Baco::Read(offset);
    return offset == kControl ? (value & ~kStatusBits) | ControlStatus(value) : value;
}

void GorvaleBaco::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset == kSpllStatus && !Off()) {
        m_store.Poke(offset, value);
    } else {
        Baco::Write(offset, value & (offset == kControl ? ~kStatusBits : ~0u));
    }
}

}  // namespace pravik::sim
