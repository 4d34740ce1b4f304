#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "pravik/platform/sim/blocks/indexed_space.h"

namespace pravik::sim {

// A clock generator's frequency counter in a controller's register space: the control register
// selects a clock (select in bits 4:0, channel in bit 18) and a clear of its bit 17 starts a
// count; the count register then reads the clock's count in bits 31:17, f x 127 / 100 for a
// clock of f (10 kHz units), the same on every read. A counter that never settles reads a
// different count each time. Clocks not given count 0.
class FrequencyCounter : public IndexedSpace {
public:
    struct Layout {
        std::uint32_t control;  // addresses
        std::uint32_t count;
    };
    // {(select, channel): clock in 10 kHz units}.
    using Clocks = std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t>;

    FrequencyCounter(IndexedSpace& store, const Layout& layout, Clocks clocks)
        : m_store(store), m_layout(layout), m_clocks(std::move(clocks))
    {
    }

    void SetNeverSettles(bool never) { m_neverSettles = never; }

    std::uint32_t Read(std::uint32_t address) override;
    void Write(std::uint32_t address, std::uint32_t value) override
    {
        m_store.Write(address, value);
    }
    // The count register is the count's alone; the control is the store's.
    std::uint32_t HiddenBits(std::uint32_t address) const override
    {
        return address == m_layout.count ? kAllBits : 0;
    }

private:
    std::uint32_t Count();

    IndexedSpace& m_store;
    Layout m_layout;
    Clocks m_clocks;
    bool m_neverSettles = false;
    std::uint32_t m_reads = 0;
};

}  // namespace pravik::sim
