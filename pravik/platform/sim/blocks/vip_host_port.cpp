/*
 * Models an address and data port onto the registers of four channels. The address register is not
 * claimed here but read from the plain store, so each data access uses the channel, register and
 * cycle bit it holds at that moment. The busy and time-out bits live in flags and replace the
 * stored bits on reads.
 */
#include "pravik/platform/sim/blocks/vip_host_port.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kBusy = 1u << 13;
constexpr std::uint32_t kTimeout = 1u << 4;
constexpr std::uint32_t kReadCycle = 1u << 13;
constexpr std::uint32_t kRegisterMask = 0xFFF;
constexpr unsigned kChannelShift = 14;

}  // namespace

VipHostPort::VipHostPort(const Layout& layout, RegisterStore& plain)
    : m_layout(layout), m_plain(plain)
{
    Claim(layout.control);
    Claim(layout.status);
    Claim(layout.data);
}

std::uint32_t VipHostPort::Channel() const
{
    // The modulo drops address bits above 15, which keeps the index within the arrays: 0x1C004 >>
    // 14 is 7, so channel 3.
    return (m_plain.Peek(m_layout.address) >> kChannelShift) % kChannels;
}

std::uint32_t VipHostPort::Register() const
{
    return m_plain.Peek(m_layout.address) & kRegisterMask;
}

bool VipHostPort::Reachable()
{
    if (!m_present[Channel()]) {
        m_timedOut = true;
    }
    return m_present[Channel()];
}

std::uint32_t VipHostPort::Read(std::uint32_t offset)
{
    if (offset == m_layout.control) {
        const std::uint32_t control = m_plain.Peek(offset) & ~kBusy;
        return m_hung ? control | kBusy : control;
    }
    if (offset == m_layout.status) {
        const std::uint32_t status = m_plain.Peek(offset) & ~kTimeout;
        return m_timedOut ? status | kTimeout : status;
    }
    // Saved before the new fetch, which would otherwise overwrite the value to return. On a
    // channel without a device m_fetched stays, so the next read repeats the old value.
    const std::uint32_t value = m_fetched;
    if ((m_plain.Peek(m_layout.address) & kReadCycle) != 0 && Reachable()) {
        m_fetched = m_registers[Channel()][Register()];
    }
    return value;
}

void VipHostPort::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset == m_layout.data) {
        if (Reachable()) {
            m_registers[Channel()][Register()] = value;
        }
        return;
    }
    // Only this clears the time-out; a later cycle that succeeds leaves it set.
    if (offset == m_layout.status && (value & kTimeout) != 0) {
        m_timedOut = false;
    }
    m_plain.Poke(offset, value);
}

}  // namespace pravik::sim
