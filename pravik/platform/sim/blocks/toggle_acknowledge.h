#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A request register whose toggle bit the acknowledge bit of another register follows at once
// (the GNB voltage-request clients of the APUs); the request's copied bits show in the
// acknowledge register too. Both registers keep their other bits as plain registers. Unless it
// answers, the acknowledge never moves.
class ToggleAcknowledge : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t request;  // byte offsets
        std::uint32_t toggleBit;
        std::uint32_t acknowledge;
        std::uint32_t acknowledgeBit;
        std::uint32_t copiedBits = 0;
    };

    ToggleAcknowledge(RegisterStore& store, const Layout& layout, bool answers);

    std::uint32_t Read(std::uint32_t offset) override { return m_store.Peek(offset); }
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    RegisterStore& m_store;
    Layout m_layout;
    bool m_answers;
};

}  // namespace pravik::sim
