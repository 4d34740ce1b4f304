#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

class VirtualClock;

// Bus-active-chip-off of a GPU: its BACO control register and the power of the chip's
// registers. The chip powers off once its power-off request bit has been set for the request's
// delay (reads of the control register and virtual time), and the mode bit of the control
// register reads set while it is off; clearing the request bit powers it on again. While the
// chip is off, every register outside the ranges that stay powered (the bus interface) reads 0
// and drops writes. The control register's other bits are plain. It is an overlay
// (GpuRegisterModel::AddOverlay): it claims its control register and answers for the others.
//
// Fault knobs, those of a handshake: late, never (the chip does not power off) and stuck (the
// mode bit reads set and the chip stays off whatever is requested).
class Baco : public RegisterBlock {
public:
    // Byte offsets, both included.
    struct Range {
        std::uint32_t first;
        std::uint32_t last;
    };

    struct Layout {
        std::uint32_t control;  // byte offset
        std::uint32_t powerOffBit;
        std::uint32_t modeBit;
        std::vector<Range> powered;
    };

    Baco(RegisterStore& store, VirtualClock& clock, const Layout& layout,
         const HandshakeDelay& delay);

    void SetFault(Handshake::Fault fault, const HandshakeDelay& late = {})
    {
        m_mode.SetFault(fault, late);
    }
    bool Off() const { return m_mode.Acknowledging(); }

    bool Serves(std::uint32_t offset) const override;
    bool AnswersUnclaimed() const override { return true; }
    bool ServesUnclaimed(std::uint32_t offset) const override;
    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;
    std::uint32_t HiddenBits(std::uint32_t offset) const override;

private:
    bool Powered(std::uint32_t offset) const;

    Layout m_layout;
    Handshake m_mode;
};

}  // namespace pravik::sim
