#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/sim/blocks/gpio_pads.h"
#include "pravik/platform/sim/i2c/i2c_bus.h"

namespace pravik::sim {

class Machine;
class Trace;

// An I2C bus on two general-purpose pads of a GPU, which the GPU's software clocks bit by bit,
// with the chips on it. It follows the levels the GPU drives: a START or STOP is SDA falling or
// rising while SCL is high, a bit is taken on SCL's rising edge, and after eight bits the
// addressed chip acknowledges by pulling SDA low through the ninth clock. Reading, the chip
// puts each bit on SDA after SCL falls and lets SDA go for the master's acknowledge; a missing
// acknowledge ends the read. Each transaction leaves a trace line in the form of the display
// lines', with the master's acknowledge after each byte read ("i2c <name> S A0+ 10+ Sr A1+
// r:5A+ r:5B- P"). Fault knob: a chip that holds SDA low for ever.
class BitBangedI2C : public PadDevice {
public:
    BitBangedI2C(std::uint32_t clockPad, std::uint32_t dataPad, Trace& trace, std::string name);
    // From a machine file's {"scl": pad, "sda": pad, "chips": [chip, ...]}, the chips of the
    // chip registry; throws MachineError naming the field at fault.
    static std::unique_ptr<BitBangedI2C> FromDescription(Machine& machine,
                                                         const nlohmann::json& description,
                                                         const std::string& where,
                                                         std::string name);

    template <typename Chip>
    Chip& Attach(std::uint8_t address, std::unique_ptr<Chip> chip)
    {
        Chip& attached = *chip;
        Keep(address, std::move(chip));
        return attached;
    }
    // The chip at the 8-bit address as its own type, or null.
    template <typename Chip>
    Chip* ChipAt(std::uint8_t address) const
    {
        const auto found = m_chips.find(static_cast<std::uint8_t>(address & 0xFEu));
        return found == m_chips.end() ? nullptr : dynamic_cast<Chip*>(found->second.get());
    }

    void SetDataStuckLow(bool stuck) { m_dataStuckLow = stuck; }

    void Drive(std::uint32_t levels) override;
    std::uint32_t PulledLow() const override;
    std::uint32_t DrivenHigh() const override { return 0; }

private:
    enum class Phase { kIdle, kAddress, kWrite, kRead, kIgnored };

    void Keep(std::uint8_t address, std::unique_ptr<I2CChip> chip);
    void Start();
    void Stop();
    void RisingEdge(bool data);
    void FallingEdge();
    void ByteTaken();
    void Word(const std::string& word);
    static std::string HexByte(std::uint8_t byte);

    std::uint32_t m_clockPad;
    std::uint32_t m_dataPad;
    Trace& m_trace;
    std::string m_name;
    I2CBus m_bus;
    std::map<std::uint8_t, std::unique_ptr<I2CChip>> m_chips;
    // The pads start driven low.
    bool m_clockHigh = false;
    bool m_dataHigh = false;
    Phase m_phase = Phase::kIdle;
    std::uint32_t m_bits = 0;  // clocks of the current byte, 9 with the acknowledge
    std::uint8_t m_shift = 0;
    bool m_acknowledged = false;
    bool m_reading = false;
    bool m_pullData = false;
    bool m_dataStuckLow = false;
    std::string m_line;
};

}  // namespace pravik::sim
