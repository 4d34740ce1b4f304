#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/did_divider.h"
#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A DID divider in the GPU's own register file: the control and status registers are the
// divider's (byte offsets), kept with the current-DID register in the plain registers.
class DidDividerRegisters : public RegisterBlock {
public:
    DidDividerRegisters(RegisterStore& store, const DidDivider::Layout& layout)
        : m_plain(store), m_divider(m_plain, layout)
    {
        Claim(layout.control);
        Claim(layout.status);
    }

    DidDivider& Divider() { return m_divider; }
    std::uint32_t Read(std::uint32_t offset) override { return m_divider.Read(offset); }
    void Write(std::uint32_t offset, std::uint32_t value) override
    {
        m_divider.Write(offset, value);
    }

private:
    // The plain registers as the divider's space.
    class PlainSpace : public IndexedSpace {
    public:
        explicit PlainSpace(RegisterStore& store) : m_store(store) {}
        std::uint32_t Read(std::uint32_t address) override { return m_store.Peek(address); }
        void Write(std::uint32_t address, std::uint32_t value) override
        {
            m_store.Poke(address, value);
        }

    private:
        RegisterStore& m_store;
    };

    PlainSpace m_plain;
    DidDivider m_divider;
};

}  // namespace pravik::sim
