#pragma once

#include <cstdint>

#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

class Machine;

// What the Hirvale DPM control and host events need of a Varrow GPU besides its SMC
// (VarrowPowerBlocks): the firmware's DPM messages act on the SMC space as they do on the other
// mailbox (VarrowSmcMailboxBlocks: the enables of 0x3F818, the forced levels it then reports in
// 0xC0200014 and 0xE0003028, the masks), and the alert inputs of register 0x185 (bit 5 high on AC
// power, bit 17 high without a thermal alert, bit 19 the GPIO alert's input), plain otherwise.
//
// Parameters: "alert_inputs" (0x185 at start; 0xA0020: on AC, no alert, the alert input high).
class VarrowDpmBlocks : public VarrowBlockGroup {
public:
    VarrowDpmBlocks(VarrowRegisterBlock& gpu, Machine& machine);
};

}  // namespace pravik::sim
