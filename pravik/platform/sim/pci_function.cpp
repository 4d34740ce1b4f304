/*
 * Keeps configuration space as bytes and assembles values from them little-endian, so accesses of
 * different widths see the same data.
 */
#include "pravik/platform/sim/pci_function.h"

#include <algorithm>

namespace pravik::sim {

std::uint32_t PciFunction::Read(std::uint16_t reg, unsigned width) const
{
    std::uint32_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        value |= std::uint32_t{m_config[reg + i]} << (8 * i);
    }
    return value;
}

void PciFunction::Write(std::uint16_t reg, unsigned width, std::uint32_t value)
{
    for (unsigned i = 0; i < width; ++i) {
        const unsigned offset = reg + i;
        // Checked per byte: a write across two dwords still changes the bytes in the writable one.
        if (m_readOnlyDwords.count(static_cast<std::uint16_t>(offset & ~3u)) == 0) {
            m_config[offset] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
}

void PciFunction::Load(std::uint16_t reg, std::span<const std::uint8_t> bytes)
{
    // Ignores the read-only set, so fixed dwords can be filled too.
    std::copy(bytes.begin(), bytes.end(), m_config.begin() + reg);
}

}  // namespace pravik::sim
