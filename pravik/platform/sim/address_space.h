#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pravik/platform/sim/model.h"

namespace pravik::sim {

// A range of an address space and the model that answers it.
struct Region {
    std::string name;
    std::uint64_t base = 0;
    std::uint64_t size = 0;
    std::unique_ptr<Model> model;

    bool Contains(std::uint64_t address, std::uint64_t length) const
    {
        return address >= base && address - base < size && length <= size - (address - base);
    }
};

// Physical memory or I/O ports: non-overlapping regions; where no region answers, reads give
// all ones and writes are dropped.
class AddressSpace {
public:
    AddressSpace(std::string name, std::uint64_t limit);

    // Throws MachineError when the region overlaps another or passes the limit.
    Region& Add(std::string name, std::uint64_t base, std::uint64_t size, std::unique_ptr<Model> model);
    // The region that holds the whole range, or null.
    Region* Find(std::uint64_t address, std::uint64_t length) const
    {
        Region* region = RegionAt(address);
        return region != nullptr && region->Contains(address, length) ? region : nullptr;
    }

    std::uint64_t Read(std::uint64_t address, unsigned width);
    void Write(std::uint64_t address, unsigned width, std::uint64_t value);
    void ReadBytes(std::uint64_t address, std::span<std::uint8_t> out);
    void WriteBytes(std::uint64_t address, std::span<const std::uint8_t> in);

private:
    using Regions = std::vector<std::unique_ptr<Region>>;

    // The first region whose base lies above the address.
    Regions::const_iterator FirstRegionAbove(std::uint64_t address) const;
    Region* RegionAt(std::uint64_t address) const
    {
        Region* last = m_lastFound.load(std::memory_order_relaxed);
        return last != nullptr && address - last->base < last->size ? last : SearchRegion(address);
    }
    // The region that holds the address, found among all of them, or null.
    Region* SearchRegion(std::uint64_t address) const;
    // The bytes from an address outside every region up to the next region, at most left.
    std::size_t GapLength(std::uint64_t address, std::size_t left) const;

    std::string m_name;
    std::uint64_t m_limit;
    Regions m_regions;  // by base
    // The region found last (regions stay where they are once added): runs of accesses to one
    // device skip the search.
    mutable std::atomic<Region*> m_lastFound{nullptr};
};

}  // namespace pravik::sim
