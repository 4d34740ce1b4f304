/*
 * Builds the input register from the stored output bits on each read, so it keeps no levels of its
 * own.
 */
#include "pravik/platform/sim/blocks/gpio_loopback.h"

#include <utility>

namespace pravik::sim {

GpioLoopback::GpioLoopback(RegisterStore& store, std::uint32_t input, std::vector<Pin> pins)
    : m_store(store), m_pins(std::move(pins))
{
    Claim(input);
}

std::uint32_t GpioLoopback::Read(std::uint32_t)
{
    std::uint32_t levels = 0;
    for (const Pin& pin : m_pins) {
        // An output bit 5 wired to input bit 2 turns 0x20 into 0x4.
        levels |= ((m_store.Peek(pin.output) >> pin.outputBit) & 1u) << pin.inputBit;
    }
    return levels;
}

}  // namespace pravik::sim
