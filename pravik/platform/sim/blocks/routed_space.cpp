/*
 * Sends reads, writes and hidden-bit queries through one search of the routes in the order they
 * were added, so where ranges overlap the earlier route wins. A routed space gets the full
 * address, not one relative to the start of its range.
 */
#include "pravik/platform/sim/blocks/routed_space.h"

namespace pravik::sim {

void RoutedSpace::Route(std::uint32_t first, std::uint32_t last, IndexedSpace& space)
{
    // Only a pointer is kept, so the space has to outlive its use through this one.
    m_routes.push_back({first, last, &space});
}

IndexedSpace* RoutedSpace::RouteOf(std::uint32_t address) const
{
    for (const Entry& entry : m_routes) {
        if (address >= entry.first && address <= entry.last) {
            return entry.space;
        }
    }
    return nullptr;
}

IndexedSpace& RoutedSpace::SpaceOf(std::uint32_t address)
{
    IndexedSpace* route = RouteOf(address);
    return route != nullptr ? *route : m_plain;
}

std::uint32_t RoutedSpace::Read(std::uint32_t address)
{
    return SpaceOf(address).Read(address);
}

void RoutedSpace::Write(std::uint32_t address, std::uint32_t value)
{
    SpaceOf(address).Write(address, value);
}

std::uint32_t RoutedSpace::HiddenBits(std::uint32_t address) const
{
    const IndexedSpace* route = RouteOf(address);
    return route != nullptr ? route->HiddenBits(address) : 0;
}

}  // namespace pravik::sim
