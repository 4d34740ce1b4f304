/*
 * Lays computed status bits over the control register of the base block: reads replace those bits
 * with values derived from the rest of the register, the chip's state and the held mask, and
 * writes strip them before the base sees them.
 */
#include "pravik/platform/sim/blocks/status_baco.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kPowerOff = 1u << 3;
constexpr std::uint32_t kResetEnable = 1u << 4;
constexpr std::uint32_t kMode = 1u << 6;
constexpr std::uint32_t kConfigDone = 1u << 8;
constexpr std::uint32_t kPowerGood = 0xFu << 9;
constexpr std::uint32_t kStatusBits = kConfigDone | kPowerGood;

}  // namespace

StatusBaco::StatusBaco(RegisterStore& store, VirtualClock& clock, std::uint32_t control,
                       const std::vector<Range>& powered, const HandshakeDelay& delay)
    : Baco(store, clock, Layout{control, kPowerOff, kMode, powered}, delay), m_control(control)
{
}

std::uint32_t StatusBaco::ControlStatus(std::uint32_t control) const
{
    // The status drops as soon as the request bit reads set, even if the chip is not off yet.
    if (Off() || (control & kPowerOff) != 0) {
        return 0;
    }
    // Reads 0x1E00 with reset-enable set and 0x1F00 with it clear; held bits are removed last, so
    // they stay clear in either case.
    return ((control & kResetEnable) != 0 ? kPowerGood : kStatusBits) & ~m_held;
}

std::uint32_t StatusBaco::Read(std::uint32_t offset)
{
    const std::uint32_t value = Baco::Read(offset);
    return offset == m_control ? (value & ~kStatusBits) | ControlStatus(value) : value;
}

void StatusBaco::Write(std::uint32_t offset, std::uint32_t value)
{
    Baco::Write(offset, value & (offset == m_control ? ~kStatusBits : ~0u));
}

std::uint32_t StatusBaco::HiddenBits(std::uint32_t offset) const
{
    // Must name the same bits that Read replaces and Write drops.
    return Baco::HiddenBits(offset) | (offset == m_control ? kStatusBits : 0);
}

}  // namespace pravik::sim
