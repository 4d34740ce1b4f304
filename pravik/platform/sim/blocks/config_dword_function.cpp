/*
 * Serves dword accesses from a map and hands each stored write to a hook for derived classes. Any
 * other width is declined, with nullopt for a read and false for a write, and changes nothing.
 */
#include "pravik/platform/sim/blocks/config_dword_function.h"

namespace pravik::sim {

std::uint32_t ConfigDwordFunction::Dword(std::uint32_t reg) const
{
    const auto found = m_dwords.find(reg);
    return found == m_dwords.end() ? 0 : found->second;
}

std::optional<std::uint32_t> ConfigDwordFunction::Read(PciBus& /*bus*/, std::uint16_t reg,
                                                       unsigned width)
{
    if (width != 4) {
        return std::nullopt;
    }
    return Dword(reg);
}

bool ConfigDwordFunction::Write(PciBus& /*bus*/, std::uint16_t reg, unsigned width,
                                std::uint32_t value)
{
    if (width != 4) {
        return false;
    }
    m_dwords[reg] = value;
    // The value is stored first, so an override that calls Dword sees the new one.
    Written(reg, value);
    return true;
}

}  // namespace pravik::sim
