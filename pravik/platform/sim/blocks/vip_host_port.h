#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// The host port of a video interface port (VIP) connector: a register bus to up to four
// devices, each with 4096 registers. The address register names the channel (bits 15:14), the
// register (bits 11:0) and a read cycle (bit 13); a read of the data register returns the
// value the last read cycle fetched and fetches the addressed register anew (so the first read
// starts the cycle and the second gives the data); a write stores the value. A cycle on a
// channel without a device sets the time-out status, bit 4 of the status register, which
// software clears by writing a 1 there; the status register's other bits are plain storage.
// The control register's busy bit (13) reads clear, or always set while the port hangs.
class VipHostPort : public RegisterBlock {
public:
    static constexpr std::uint32_t kChannels = 4;

    struct Layout {
        std::uint32_t control;  // byte offsets
        std::uint32_t status;
        std::uint32_t address;
        std::uint32_t data;
    };

    VipHostPort(const Layout& layout, RegisterStore& plain);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

    void SetDevicePresent(std::uint32_t channel, bool present) { m_present.at(channel) = present; }
    void SetHung(bool hung) { m_hung = hung; }
    std::uint32_t DeviceRegister(std::uint32_t channel, std::uint32_t reg)
    {
        return m_registers.at(channel)[reg];
    }
    void SetDeviceRegister(std::uint32_t channel, std::uint32_t reg, std::uint32_t value)
    {
        m_registers.at(channel)[reg] = value;
    }

private:
    std::uint32_t Channel() const;
    std::uint32_t Register() const;
    // False, with the time-out status set, when the channel has no device.
    bool Reachable();

    Layout m_layout;
    RegisterStore& m_plain;
    std::array<std::map<std::uint32_t, std::uint32_t>, kChannels> m_registers;
    std::array<bool, kChannels> m_present{true, true, true, true};
    std::uint32_t m_fetched = 0;
    bool m_timedOut = false;
    bool m_hung = false;
};

}  // namespace pravik::sim
