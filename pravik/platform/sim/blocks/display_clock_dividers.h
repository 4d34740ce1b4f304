#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// The display clocks' dividers of the GPUs from the Varrow generation on in dword 0x124, a
// plain word but for writes: a write of the DISPCLK DID (bits 6:0) shows it in the current-DID
// field (bits 14:8) and sets the done bits 19 (DISPCLK) and 20 (DPREFCLK, DID in bits 30:24),
// or clears them while the dividers are held unsettled.
class DisplayClockDividers : public RegisterBlock {
public:
    explicit DisplayClockDividers(RegisterStore& store);

    void HoldUnsettled(bool held) { m_held = held; }

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    RegisterStore& m_store;
    bool m_held = false;
};

}  // namespace pravik::sim
