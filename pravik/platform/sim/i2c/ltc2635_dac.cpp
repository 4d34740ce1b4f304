/*
 * Collects the bytes of a write in m_frame and applies them at Stop, so the output never changes
 * halfway through a transfer. Start resets the counters, which drops a write that had no Stop;
 * reads give the latched command and code.
 */
#include "pravik/platform/sim/i2c/ltc2635_dac.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Ltc2635Dac> kRegistration("ltc2635");

constexpr std::uint8_t kWriteAndUpdateAll = 0x1F;
constexpr double kFullScale = 2.5;
constexpr double kCodes = 4096.0;

}  // namespace

Ltc2635Dac::Ltc2635Dac(const ChipSetup& setup)
{
    CheckObject(setup.description, setup.where, {"chip", "address", "volts"});
    SetVolts(RealOr(setup.description, "volts", setup.where, 0.0));
}

double Ltc2635Dac::Volts() const
{
    return m_code * kFullScale / kCodes;
}

void Ltc2635Dac::SetVolts(double volts)
{
    // 1.0 V is 1638.4 codes, stored as 1638 (0x666); 2.5 V would be 4096 and is held at 4095.
    m_code = static_cast<std::uint16_t>(
        std::clamp(std::floor(volts * kCodes / kFullScale), 0.0, kCodes - 1));
}

bool Ltc2635Dac::Start(bool read)
{
    m_reading = read;
    m_written = 0;
    m_read = 0;
    return true;
}

bool Ltc2635Dac::WriteByte(std::uint8_t value)
{
    if (!m_reading && m_written < 3) {
        m_frame[m_written] = value;
    }
    // Counts past the frame's end as well, so Stop can tell a longer write and ignore it.
    ++m_written;
    return true;
}

std::uint8_t Ltc2635Dac::ReadByte()
{
    const unsigned index = m_read++ % 4;
    switch (index) {
    case 0:
        return m_command;
    case 1:
        return static_cast<std::uint8_t>(m_code >> 4);
    case 2:
        return static_cast<std::uint8_t>((m_code & 0x0Fu) << 4);
    default:
        return 0;
    }
}

void Ltc2635Dac::Stop()
{
    if (!m_reading && m_written == 3) {
        // Any three-byte write latches its command, but the code changes on 0x1F alone: 0x66, 0x60
        // gives 0x666.
        m_command = m_frame[0];
        if (m_command == kWriteAndUpdateAll) {
            m_code = static_cast<std::uint16_t>((m_frame[1] << 4) | (m_frame[2] >> 4));
        }
    }
    m_written = 0;
}

}  // namespace pravik::sim
