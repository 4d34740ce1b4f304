/*
 * Resolves pad levels between the GPU and the attached chips. Write updates a register and hands
 * the driven levels to each chip; Read lays the chips' pulls over those levels. Both advance the
 * virtual clock before they act.
 */
#include "pravik/platform/sim/blocks/gpio_pads.h"

#include "pravik/platform/sim/virtual_clock.h"

namespace pravik::sim {

GpioPads::GpioPads(const Layout& layout, VirtualClock& clock) : m_layout(layout), m_clock(clock)
{
    Claim(layout.output);
    Claim(layout.input);
    if (layout.enable != kNoEnable) {
        Claim(layout.enable);
    }
}

std::uint32_t GpioPads::Driven() const
{
    const std::uint32_t levels = m_output ^ m_layout.inverted;
    // Pads that are not enabled float high: levels 0 with enable 0x1 give 0xFFFFFFFE.
    return m_layout.enable == kNoEnable ? levels : (levels & m_enable) | ~m_enable;
}

std::uint32_t GpioPads::Levels() const
{
    std::uint32_t levels = Driven();
    for (const auto& device : m_devices) {
        // Chips apply in the order attached, so a later one overrides an earlier one on a shared
        // pad.
        levels = (levels & ~device->PulledLow()) | device->DrivenHigh();
    }
    return levels;
}

std::uint32_t GpioPads::Read(std::uint32_t offset)
{
    m_clock.Advance(m_layout.accessTicks);
    if (offset == m_layout.output) {
        return m_output;
    }
    return offset == m_layout.input ? Levels() ^ m_layout.inverted : m_enable;
}

void GpioPads::Write(std::uint32_t offset, std::uint32_t value)
{
    m_clock.Advance(m_layout.accessTicks);
    if (offset == m_layout.input) {
        return;
    }
    (offset == m_layout.output ? m_output : m_enable) = value;
    for (const auto& device : m_devices) {
        device->Drive(Driven());
    }
}

}  // namespace pravik::sim
