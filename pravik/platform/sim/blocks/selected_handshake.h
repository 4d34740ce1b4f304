#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A handshake of every copy of a banked unit (each memory-controller instance finishing its
// training) whose request register belongs to the plain registers or to another block: the
// request is watched, read from the plain registers at each read of the acknowledge register,
// and a change of it reaches every copy at once (a request started, or withdrawn). The
// acknowledge register reads with the acknowledge of the copy that the selection names (bits
// 15:8 of the select value, as LatestSelect gives it); its other bits are a plain register.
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
    void WatchRequest();

    RegisterStore& m_store;
    std::uint32_t m_request;
    std::uint32_t m_seenRequest = 0;
    std::function<std::uint32_t()> m_select;
    std::vector<std::unique_ptr<Handshake>> m_copies;
};

}  // namespace pravik::sim
