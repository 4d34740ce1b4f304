#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/register_block.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

// The display clocks' dividers of a Varrow-family GPU in dword 0x124, a plain word but for
// writes: a write of the DISPCLK DID (bits 6:0) shows it in the current-DID field (bits 14:8)
// and sets the done bits 19 (DISPCLK) and 20 (DPREFCLK, DID in bits 30:24), or clears them
// while the dividers are held unsettled.
class VarrowDisplayClockDividers : public RegisterBlock {
public:
    explicit VarrowDisplayClockDividers(RegisterStore& store);

    void HoldUnsettled(bool held) { m_held = held; }

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    RegisterStore& m_store;
    bool m_held = false;
};

class VarrowDisplayClockBlocks : public VarrowBlockGroup {
public:
    VarrowDisplayClockBlocks(VarrowRegisterBlock& gpu, Machine& machine);

    VarrowDisplayClockDividers& Dividers() { return *m_dividers; }

private:
    VarrowDisplayClockDividers* m_dividers = nullptr;
};

}  // namespace pravik::sim
