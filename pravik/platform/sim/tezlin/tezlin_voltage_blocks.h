#pragma once

#include "pravik/platform/sim/blocks/apu_gnb_voltage.h"
#include "pravik/platform/sim/tezlin/tezlin_registers.h"

namespace pravik::sim {

// The GNB voltage of a Tezlin APU (ApuGnbVoltage, with its parameters): the BIOS service 0x3A
// takes the volts in 0.25 mV units; SMU 0x3F9D8 bit 29 says SVI2.
class TezlinVoltageBlocks : public ApuGnbVoltage {
public:
    TezlinVoltageBlocks(TezlinRegisters& gpu, Machine& machine);
};

}  // namespace pravik::sim
