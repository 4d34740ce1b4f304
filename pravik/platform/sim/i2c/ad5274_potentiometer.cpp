/*
 * Pairs up the written bytes, high byte first, and runs each full pair as a command, while reads
 * give out the wiper word one byte at a time. The parity of two counters tells a high byte from a
 * low one, so Start clears both. The control and wiper values outlast a transaction.
 */
#include "pravik/platform/sim/i2c/ad5274_potentiometer.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Ad5274Potentiometer> kRegistration("ad5274");

constexpr unsigned kCommandShift = 10;
constexpr std::uint16_t kDataMask = 0x3FF;
constexpr unsigned kWiperShift = 2;
constexpr std::uint16_t kWriteWiper = 1;
constexpr std::uint16_t kWriteControl = 7;
constexpr std::uint8_t kWiperWritable = 0x02;

}  // namespace

Ad5274Potentiometer::Ad5274Potentiometer(const ChipSetup& setup)
    : m_wiper(static_cast<std::uint8_t>(NumberOr(setup.description, "wiper", setup.where, 0xFF, 0)))
{
    CheckObject(setup.description, setup.where, {"chip", "address", "wiper"});
}

bool Ad5274Potentiometer::Start(bool /*read*/)
{
    m_written = 0;
    m_read = 0;
    return true;
}

bool Ad5274Potentiometer::WriteByte(std::uint8_t value)
{
    if (m_written++ % 2 == 0) {
        m_high = value;
    } else {
        Execute(static_cast<std::uint16_t>((m_high << 8) | value));
    }
    return true;
}

void Ad5274Potentiometer::Execute(std::uint16_t word)
{
    const std::uint16_t data = word & kDataMask;
    switch ((word >> kCommandShift) & 0xF) {
    case kWriteWiper:
        // Control starts at 0, so a wiper command is acknowledged but has no effect until control
        // bit 1 is set. 0x1C02 (command 7, data 2) sets it, and 0x0600 (command 1, data 0x200)
        // then moves the wiper to 0x80.
        if ((m_control & kWiperWritable) != 0) {
            m_wiper = static_cast<std::uint8_t>(data >> kWiperShift);
        }
        break;
    case kWriteControl:
        m_control = static_cast<std::uint8_t>(data & 0xF);
        break;
    default:
        break;
    }
}

std::uint8_t Ad5274Potentiometer::ReadByte()
{
    // Position 0xFF gives 0x03FC, read as 0x03, 0xFC, 0x03 and so on.
    const std::uint16_t word = static_cast<std::uint16_t>(m_wiper << kWiperShift);
    return static_cast<std::uint8_t>(m_read++ % 2 == 0 ? word >> 8 : word & 0xFF);
}

void Ad5274Potentiometer::Stop()
{
    m_written = 0;
}

}  // namespace pravik::sim
