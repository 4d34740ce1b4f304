#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/indexed_space.h"

namespace pravik::sim {

// An indexed space of plain words (a controller's register and RAM space behind its index/data
// pairs) in which some address ranges are served by spaces of their own: an access goes to the
// first route whose range holds its address, else to the plain words. The routes are not owned.
class RoutedSpace : public IndexedSpace {
public:
    explicit RoutedSpace(std::uint32_t fill = 0) : m_plain(fill) {}

    // Addresses first to last, both included, go to the space.
    void Route(std::uint32_t first, std::uint32_t last, IndexedSpace& space);
    IndexedStore& Plain() { return m_plain; }

    std::uint32_t Read(std::uint32_t address) override;
    void Write(std::uint32_t address, std::uint32_t value) override;
    // The bits the route of the address shows in place of its plain word (0 where none serves it).
    std::uint32_t HiddenBits(std::uint32_t address) const override;

private:
    // The space of the first route that holds the address, null where none does.
    IndexedSpace* RouteOf(std::uint32_t address) const;
    IndexedSpace& SpaceOf(std::uint32_t address);

    struct Entry {
        std::uint32_t first;
        std::uint32_t last;
        IndexedSpace* space;
    };
    IndexedStore m_plain;
    std::vector<Entry> m_routes;
};

}  // namespace pravik::sim
