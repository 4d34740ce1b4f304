#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pravik::sim {

// The 4 KB configuration space of one PCI function; reads return what was written.
class PciFunction {
public:
    static constexpr std::size_t kConfigSize = 4096;

    PciFunction() { m_config.fill(0); }

    // The range lies inside the configuration space.
    std::uint32_t Read(std::uint16_t reg, unsigned width) const;
    void Write(std::uint16_t reg, unsigned width, std::uint32_t value);
    void Load(std::uint16_t reg, std::span<const std::uint8_t> bytes);

private:
    std::array<std::uint8_t, kConfigSize> m_config;
};

}  // namespace pravik::sim
