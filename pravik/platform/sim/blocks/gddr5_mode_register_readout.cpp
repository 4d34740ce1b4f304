/*
 * Tracks mode-register commands to decide what the two capture registers show. Write stores each
 * value and switches the mode on a command to MR3; Read then answers from the store or from the
 * words set for the MCD that the callback names at that moment.
 */
#include "pravik/platform/sim/blocks/gddr5_mode_register_readout.h"

#include <utility>

namespace pravik::sim {
namespace {

constexpr std::uint32_t kSendBit = 1u << 16;
constexpr std::uint32_t kTemperatureBit = 1u << 7;
constexpr std::uint32_t kVendorBit = 1u << 6;
constexpr std::uint32_t kModeRegister3 = 3;

}  // namespace

Gddr5ModeRegisterReadout::Gddr5ModeRegisterReadout(RegisterStore& store, const Layout& layout,
                                                   ReadMcd readMcd)
    : m_store(store), m_layout(layout), m_readMcd(std::move(readMcd))
{
    Claim(layout.command);
    Claim(layout.captureD0, layout.captureD0 + 4);
}

void Gddr5ModeRegisterReadout::SetWords(std::uint32_t mcd, std::uint32_t subChannel,
                                        std::uint32_t vendor, std::uint32_t temperature)
{
    // Throws std::out_of_range for an MCD or sub-channel outside the table.
    m_words.at(mcd).at(subChannel) = {vendor, temperature};
}

std::uint32_t Gddr5ModeRegisterReadout::Read(std::uint32_t offset)
{
    if (offset == m_layout.command || m_mode == Readout::kOff) {
        return m_store.Peek(offset);
    }
    // The modulo keeps the index inside the table: an MCD of 7 reads entry 1.
    const Words& words = m_words[m_readMcd() % kMcds][offset == m_layout.captureD0 ? 0 : 1];
    return m_mode == Readout::kVendor ? words.vendor : words.temperature;
}

void Gddr5ModeRegisterReadout::Write(std::uint32_t offset, std::uint32_t value)
{
    m_store.Poke(offset, value);
    if (offset != m_layout.command || (value & kSendBit) == 0) {
        return;
    }
    ++m_commands;
    // A command to another mode register is counted but leaves the current readout on.
    if (((value >> 12) & 0xF) != kModeRegister3) {
        return;
    }
    // Temperature wins when both bits are set: 0x130C0 selects temperature, 0x13040 vendor and
    // 0x13000 off.
    m_mode = (value & kTemperatureBit) != 0 ? Readout::kTemperature
             : (value & kVendorBit) != 0    ? Readout::kVendor
                                            : Readout::kOff;
}

}  // namespace pravik::sim
