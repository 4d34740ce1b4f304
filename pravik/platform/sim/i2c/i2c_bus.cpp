/*
 * Routes the transactions of one I2C line to the chip whose address was last acknowledged, and
 * counts the bit times used. Start picks that chip, and bytes go to it until Stop or another
 * Start.
 */
#include "pravik/platform/sim/i2c/i2c_bus.h"

#include "pravik/platform/sim/i2c/i2c_line_clock.h"

namespace pravik::sim {

void I2CBus::Attach(std::uint8_t address, I2CChip& chip)
{
    chips[static_cast<std::uint8_t>(address & 0xFEu)] = &chip;
}

void I2CBus::Detach(std::uint8_t address)
{
    const auto found = chips.find(static_cast<std::uint8_t>(address & 0xFEu));
    if (found == chips.end()) {
        return;
    }
    // Without this, later bytes would still go to the detached chip, which its owner may destroy.
    if (active == found->second) {
        active = nullptr;
    }
    chips.erase(found);
}

bool I2CBus::Start(std::uint8_t addressByte)
{
    // Counted before the lookup, so a START nobody acknowledges also costs 10 bit times.
    m_bits += 1 + I2CLineClock::kByteBits;
    const auto found = chips.find(static_cast<std::uint8_t>(addressByte & 0xFEu));
    I2CChip* addressed = found == chips.end() ? nullptr : found->second;
    // A repeated START to the same chip skips Stop, so the chip sees one continued transaction.
    if (active != nullptr && active != addressed) {
        active->Stop();
    }
    // Cleared first, so that after a refused address no chip receives the following bytes.
    active = nullptr;
    if (addressed == nullptr || !addressed->Start((addressByte & 1u) != 0)) {
        return false;
    }
    active = addressed;
    return true;
}

bool I2CBus::WriteByte(std::uint8_t value)
{
    m_bits += I2CLineClock::kByteBits;
    return active != nullptr && active->WriteByte(value);
}

std::uint8_t I2CBus::ReadByte()
{
    m_bits += I2CLineClock::kByteBits;
    return active != nullptr ? active->ReadByte() : 0xFF;
}

void I2CBus::Stop()
{
    ++m_bits;
    if (active != nullptr) {
        active->Stop();
        active = nullptr;
    }
}

}  // namespace pravik::sim
