#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// GPIO pins of a GPU that carry a voltage identifier to the board's regulator. The output
// register (a plain register) drives the pins under the pin mask; each pin register
// (read-only) reads the pins' levels: the driven pins as the output register holds them, the
// register's other bits as the levels a test gives them (straps and inputs, 0 at start).
class GpioVidPins : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t output;  // byte offsets
        std::uint32_t pins;    // bits of the output register that are pins
        std::vector<std::uint32_t> pinRegisters;
    };

    GpioVidPins(RegisterStore& store, Layout layout);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t, std::uint32_t) override {}

    // The levels of the pin registers' bits outside the pin mask.
    void SetOtherLevels(std::uint32_t levels) { m_otherLevels = levels; }
    // The VID the pins carry, as the output register's masked bits.
    std::uint32_t DrivenPins();

private:
    RegisterStore& m_store;
    Layout m_layout;
    std::uint32_t m_otherLevels = 0;
};

}  // namespace pravik::sim
