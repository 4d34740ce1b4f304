#include "pravik/platform/sim/blocks/routed_space.h"

namespace pravik::sim {

void RoutedSpace::Route(std::uint32_t first, std::uint32_t last, IndexedSpace& space)
{
    m_routes.push_back({first, last, &space});
}

IndexedSpace& RoutedSpace::SpaceOf(std::uint32_t address)
{
    for (const Entry& entry : m_routes) {
        if (address >= entry.first && address <= entry.last) {
            return *entry.space;
        }
    }
    return m_plain;
}

std::uint32_t RoutedSpace::Read(std::uint32_t address)
{
    return SpaceOf(address).Read(address);
}

void RoutedSpace::Write(std::uint32_t address, std::uint32_t value)
{
    SpaceOf(address).Write(address, value);
}

}  // namespace pravik::sim
