#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/baco.h"
#include "pravik/platform/sim/gpu_register_model.h"

namespace pravik::sim {

// BACO of a Gorvale GPU: the shared BACO model on the control register 0x14E5 (power-off
// request bit 3, mode bit 6) with the status bits the Gorvale sequences wait for. While the chip
// is on and its power-off request is clear, the power-good bits 9-12 read set, and the bus
// interface's config-done bit 8 too once the reset-enable bit 4 is clear. The engine PLL's
// status register 0x185 shows in bit 1 its change request, bit 23 of 0x181. The strap register
// 0x14D7 is plain (bit 5: BACO capable).
class GorvaleBaco : public Baco {
public:
    GorvaleBaco(RegisterStore& store, VirtualClock& clock, const std::vector<Range>& powered,
                const HandshakeDelay& delay);
    // The overlay on the model, the mode bit set on the first read after the request.
    static Baco& AddTo(GpuRegisterModel& model, VirtualClock& clock,
                       const std::vector<Range>& powered);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    std::uint32_t ControlStatus(std::uint32_t control) const;
    std::uint32_t SpllStatus();

    RegisterStore& m_store;
};

}  // namespace pravik::sim
