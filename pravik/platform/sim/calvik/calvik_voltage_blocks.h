#pragma once

#include "pravik/platform/sim/calvik/calvik_register_block.h"

namespace pravik::sim {

// The GNB voltage-request clients of a Calvik APU in its register BAR (and so in the SMU's alias
// window): CFG (request 0x18F, toggle bit 2; acknowledge 0x190 bit 0), CG (request 0x1DC, toggle
// bit 0; status 0x1DD, whose bits 8:1 take the request's VID) and DISP (request 0x1DE, toggle
// bit 0; acknowledge 0x1DF bit 0).
//
// Parameters: "voltage_clients_answer" (true; false: no acknowledge ever follows).
class CalvikVoltageBlocks : public BlockGroup {
public:
    CalvikVoltageBlocks(CalvikRegisterBlock& gpu, Machine& machine);
};

}  // namespace pravik::sim
