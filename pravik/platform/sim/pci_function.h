#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <span>

namespace pravik::sim {

// The 4 KB configuration space of one PCI function; reads return what was written, except in
// the dwords made read-only, which drop writes (registers the function holds fixed).
class PciFunction {
public:
    static constexpr std::size_t kConfigSize = 4096;

    PciFunction() { m_config.fill(0); }

    // The range lies inside the configuration space.
    std::uint32_t Read(std::uint16_t reg, unsigned width) const;
    void Write(std::uint16_t reg, unsigned width, std::uint32_t value);
    void Load(std::uint16_t reg, std::span<const std::uint8_t> bytes);
    // The dword at the byte offset (a multiple of 4) keeps its value from now on.
    void MakeReadOnly(std::uint16_t reg) { m_readOnlyDwords.insert(reg); }

private:
    std::array<std::uint8_t, kConfigSize> m_config;
    std::set<std::uint16_t> m_readOnlyDwords;
};

}  // namespace pravik::sim
