#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/status_baco.h"
#include "pravik/platform/sim/gpu_register_model.h"

namespace pravik::sim {

// BACO of a Gorvale GPU: the shared BACO model with its status bits (StatusBaco) on the control
// register 0x14E5. The engine PLL's status register 0x185 shows in bit 1 its change request,
// bit 23 of 0x181. The strap register 0x14D7 is plain (bit 5: BACO capable) and stays powered
// with the bus interface.
class GorvaleBaco : public StatusBaco {
public:
    GorvaleBaco(RegisterStore& store, VirtualClock& clock, const std::vector<Range>& powered,
                const HandshakeDelay& delay);
    // The overlay on the model, the mode bit set on the first read after the request.
    static Baco& AddTo(GpuRegisterModel& model, VirtualClock& clock,
                       const std::vector<Range>& powered);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    std::uint32_t SpllStatus();

    RegisterStore& m_store;
};

}  // namespace pravik::sim
