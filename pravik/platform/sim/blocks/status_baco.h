#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/baco.h"

namespace pravik::sim {

// Bus-active-chip-off with the status bits of the BACO control register that the BACO sequences
// wait for (power-off request bit 3, mode bit 6): while the chip is on and its power-off request
// is clear, the power-good bits 9-12 read set, and the bus interface's config-done bit 8 too once
// the reset-enable bit 4 is clear. The status bits are no storage: writes of them are dropped.
//
// Fault knob: status bits held clear (a power good or the config done that never asserts).
class StatusBaco : public Baco {
public:
    StatusBaco(RegisterStore& store, VirtualClock& clock, std::uint32_t control,
               const std::vector<Range>& powered, const HandshakeDelay& delay);

    void HoldStatus(std::uint32_t bits) { m_held = bits; }

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;
    std::uint32_t HiddenBits(std::uint32_t offset) const override;

private:
    std::uint32_t ControlStatus(std::uint32_t control) const;

    std::uint32_t m_control;
    std::uint32_t m_held = 0;
};

}  // namespace pravik::sim
