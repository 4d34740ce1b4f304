#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// GPIO pins whose levels a GPU's input register reads back from the output bits that drive
// them, each pin driven by its own register and bit (a board whose regulator's VID inputs hang
// on the pins). The input register is read-only; its other bits read 0.
class GpioLoopback : public RegisterBlock {
public:
    struct Pin {
        std::uint32_t output;  // byte offset
        std::uint32_t outputBit;
        std::uint32_t inputBit;
    };

    GpioLoopback(RegisterStore& store, std::uint32_t input, std::vector<Pin> pins);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t, std::uint32_t) override {}

private:
    RegisterStore& m_store;
    std::vector<Pin> m_pins;
};

}  // namespace pravik::sim
