#pragma once

#include "pravik/platform/sim/blocks/apu_gnb_voltage.h"
#include "pravik/platform/sim/yarrel/yarrel_registers.h"

namespace pravik::sim {

// The GNB voltage of a Yarrel APU (ApuGnbVoltage, with its parameters): the BIOS service 0x3B
// takes the volts in millivolts; SMU 0x1F428 bit 29 says SVI2.
class YarrelVoltageBlocks : public ApuGnbVoltage {
public:
    YarrelVoltageBlocks(YarrelRegisters& gpu, Machine& machine);
};

}  // namespace pravik::sim
