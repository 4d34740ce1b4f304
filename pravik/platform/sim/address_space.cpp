#include "pravik/platform/sim/address_space.h"

#include <algorithm>

#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

std::string RangeText(std::uint64_t base, std::uint64_t size)
{
    return platform::TraceText().Hex("base", base).Hex("size", size).Text();
}

}  // namespace

AddressSpace::AddressSpace(std::string name, std::uint64_t limit) : m_name(std::move(name)), m_limit(limit) {}

Region& AddressSpace::Add(std::string name, std::uint64_t base, std::uint64_t size, std::unique_ptr<Model> model)
{
    if (size == 0 || base > m_limit || size - 1 > m_limit - base) {
        throw MachineError(name + ": " + RangeText(base, size) + " does not fit the " + m_name + " space");
    }
    const auto after = FirstRegionAbove(base);
    const bool overlapsNext = after != m_regions.end() && (*after)->base - base < size;
    const bool overlapsPrevious = after != m_regions.begin() && base - (*(after - 1))->base < (*(after - 1))->size;
    if (overlapsNext || overlapsPrevious) {
        const Region& other = overlapsNext ? **after : **(after - 1);
        throw MachineError(name + ": " + RangeText(base, size) + " overlaps " + other.name);
    }
    auto region = std::make_unique<Region>(Region{std::move(name), base, size, std::move(model)});
    return **m_regions.insert(after, std::move(region));
}

AddressSpace::Regions::const_iterator AddressSpace::FirstRegionAbove(std::uint64_t address) const
{
    return std::upper_bound(m_regions.begin(), m_regions.end(), address,
                            [](std::uint64_t value, const std::unique_ptr<Region>& region) {
                                return value < region->base;
                            });
}

Region* AddressSpace::SearchRegion(std::uint64_t address) const
{
    const auto after = FirstRegionAbove(address);
    if (after == m_regions.begin()) {
        return nullptr;
    }
    Region* region = (after - 1)->get();
    if (address - region->base >= region->size) {
        return nullptr;
    }
    m_lastFound.store(region, std::memory_order_relaxed);
    return region;
}

std::size_t AddressSpace::GapLength(std::uint64_t address, std::size_t left) const
{
    const auto next = FirstRegionAbove(address);
    return next == m_regions.end()
               ? left
               : static_cast<std::size_t>(std::min<std::uint64_t>(left, (*next)->base - address));
}

std::uint64_t AddressSpace::Read(std::uint64_t address, unsigned width)
{
    if (Region* region = Find(address, width)) {
        return region->model->Read(address - region->base, width);
    }
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        const Region* byteRegion = Find(address + i, 1);
        const std::uint64_t byte = byteRegion ? byteRegion->model->Read(address + i - byteRegion->base, 1) : 0xFF;
        value |= byte << (8 * i);
    }
    return value;
}

void AddressSpace::Write(std::uint64_t address, unsigned width, std::uint64_t value)
{
    if (Region* region = Find(address, width)) {
        region->model->Write(address - region->base, width, value);
        return;
    }
    for (unsigned i = 0; i < width; ++i) {
        if (Region* byteRegion = Find(address + i, 1)) {
            byteRegion->model->Write(address + i - byteRegion->base, 1, (value >> (8 * i)) & 0xFF);
        }
    }
}

void AddressSpace::ReadBytes(std::uint64_t address, std::span<std::uint8_t> out)
{
    std::size_t done = 0;
    while (done < out.size()) {
        const std::uint64_t at = address + done;
        Region* region = RegionAt(at);
        const std::size_t left = out.size() - done;
        if (region == nullptr) {
            const std::size_t gap = GapLength(at, left);
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(done), gap, std::uint8_t{0xFF});
            done += gap;
            continue;
        }
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, region->size - (at - region->base)));
        region->model->ReadBytes(at - region->base, out.subspan(done, count));
        done += count;
    }
}

void AddressSpace::WriteBytes(std::uint64_t address, std::span<const std::uint8_t> in)
{
    std::size_t done = 0;
    while (done < in.size()) {
        const std::uint64_t at = address + done;
        Region* region = RegionAt(at);
        if (region == nullptr) {
            done += GapLength(at, in.size() - done);
            continue;
        }
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(in.size() - done, region->size - (at - region->base)));
        region->model->WriteBytes(at - region->base, in.subspan(done, count));
        done += count;
    }
}

}  // namespace pravik::sim
