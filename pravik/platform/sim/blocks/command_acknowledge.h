#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A command register whose engine echoes the command it has taken (a memory controller's
// sequencer): a write puts the command field's value into the acknowledge field of the same
// register, and a command may change bits of other registers once taken (the register set in
// use flipping). The register's other bits are plain.
//
// Fault knob: deaf (nothing is acknowledged or changed).
class CommandAcknowledge : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t offset;            // byte offset
        std::uint32_t commandMask;       // of the written value
        std::uint32_t acknowledgeShift;  // where the command shows
    };

    struct BitChange {
        std::uint32_t offset;  // byte offset
        std::uint32_t set = 0;
        std::uint32_t clear = 0;
    };

    CommandAcknowledge(RegisterStore& store, const Layout& layout)
        : m_store(store), m_layout(layout)
    {
        Claim(layout.offset);
    }

    void SetChanges(std::uint32_t command, std::vector<BitChange> changes)
    {
        m_changes[command] = std::move(changes);
    }
    void SetDeaf(bool deaf) { m_deaf = deaf; }
    // The commands taken, in order.
    const std::vector<std::uint32_t>& Commands() const { return m_commands; }

    std::uint32_t Read(std::uint32_t offset) override { return m_store.Peek(offset); }
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    RegisterStore& m_store;
    Layout m_layout;
    std::map<std::uint32_t, std::vector<BitChange>> m_changes;
    std::vector<std::uint32_t> m_commands;
    bool m_deaf = false;
};

}  // namespace pravik::sim
