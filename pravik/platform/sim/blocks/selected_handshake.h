#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A handshake of every copy of a banked unit (each memory-controller instance finishing its
// training): a request starts on every copy at once, and the acknowledge register reads with
// the acknowledge of the copy that the selection names (bits 15:8 of the select value, as
// LatestSelect gives it). Both registers are otherwise plain registers shared by the copies.
class SelectedHandshake : public RegisterBlock {
public:
    SelectedHandshake(RegisterStore& store, VirtualClock& clock,
                      std::function<std::uint32_t()> select, const Handshake::Layout& layout,
                      std::uint32_t copies, const HandshakeDelay& delay);

    // One copy's handshake, for its fault knobs and counts.
    Handshake& Copy(std::uint32_t copy) { return *m_copies.at(copy); }
    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    Handshake& Selected();

    std::function<std::uint32_t()> m_select;
    std::vector<std::unique_ptr<Handshake>> m_copies;
};

}  // namespace pravik::sim
