#pragma once

#include <cstdint>

#include "pravik/platform/sim/glent/glent_register_block.h"

namespace pravik::sim {

// The GNB voltage-request clients of a Glent APU in its register BAR: CG (request 0x1DC, status
// 0x1DD) and DISP (request 0x1DE, acknowledge 0x1DF), toggled handshakes: a request write that
// inverts bit 0 is answered in the acknowledge bit 0, and the CG status takes the request's
// level (bits 2:1) with it. The CFG client sits behind the host bridge's NBMISC
// (GlentHostBridge).
//
// Parameters: "voltage_clients_answer" (true; false: no acknowledge ever follows).
class GlentVoltageBlocks : public BlockGroup {
public:
    GlentVoltageBlocks(GlentRegisterBlock& gpu, Machine& machine);
};

}  // namespace pravik::sim
