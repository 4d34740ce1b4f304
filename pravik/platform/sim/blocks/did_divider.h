#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/indexed_space.h"

namespace pravik::sim {

// A clock's digital frequency divider in a controller's register space: a write to the control
// register puts its DID (bits 6:0) into the clock's current-DID field of a shared register, and
// bit 0 of the status register says the divider has settled. It reads set unless the status is
// held clear, or for the given number of reads after a change. The registers themselves are
// plain words of the store.
class DidDivider : public IndexedSpace {
public:
    struct Layout {
        std::uint32_t control;  // addresses
        std::uint32_t status;
        std::uint32_t current;
        unsigned currentShift;  // low bit of the 7-bit current-DID field
    };

    DidDivider(IndexedSpace& store, const Layout& layout) : m_store(store), m_layout(layout) {}

    const Layout& Registers() const { return m_layout; }
    // The status bit never reads settled while held.
    void HoldUnsettled(bool held) { m_held = held; }
    // After each change, that many status reads see the divider unsettled.
    void SetSettleReads(std::uint32_t reads) { m_settleReads = reads; }
    // From the first write that changes the DID on, the status never reads settled: a divider
    // that takes the request and then hangs.
    void HoldUnsettledOnNewDid(bool armed) { m_holdOnNewDid = armed; }

    std::uint32_t Read(std::uint32_t address) override;
    void Write(std::uint32_t address, std::uint32_t value) override;
    // The status's settled bit; the rest is the store's.
    std::uint32_t HiddenBits(std::uint32_t address) const override
    {
        return address == m_layout.status ? 1u : 0;
    }

private:
    IndexedSpace& m_store;
    Layout m_layout;
    bool m_held = false;
    bool m_holdOnNewDid = false;
    std::uint32_t m_settleReads = 0;
    std::uint32_t m_unsettledReads = 0;
};

}  // namespace pravik::sim
