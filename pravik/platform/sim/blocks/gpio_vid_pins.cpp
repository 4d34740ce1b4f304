/*
 * Derives the pin registers from the stored output register on each read; only the pin registers
 * are claimed here.
 */
#include "pravik/platform/sim/blocks/gpio_vid_pins.h"

#include <algorithm>
#include <utility>

namespace pravik::sim {

GpioVidPins::GpioVidPins(RegisterStore& store, Layout layout)
    : m_store(store), m_layout(std::move(layout))
{
    for (const std::uint32_t pin : m_layout.pinRegisters) {
        Claim(pin);
    }
}

std::uint32_t GpioVidPins::Read(std::uint32_t)
{
    // Pins 0x0F, output 0xA5 and other levels 0x3C read 0x35.
    return DrivenPins() | (m_otherLevels & ~m_layout.pins);
}

std::uint32_t GpioVidPins::DrivenPins()
{
    return m_store.Peek(m_layout.output) & m_layout.pins;
}

}  // namespace pravik::sim
