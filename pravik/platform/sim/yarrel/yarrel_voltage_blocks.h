#pragma once

#include "pravik/platform/sim/blocks/apu_gnb_voltage.h"

namespace pravik::sim {

// The GNB voltage of a Yarrel APU (ApuGnbVoltage, with its parameters): the BIOS service 0x3B
// takes the volts in millivolts; SMU 0x1F428 bit 29 says SVI2.
inline constexpr ApuGnbVoltageLayout kYarrelGnbVoltage = {0x3B, 1000, 0x1F428};
using YarrelVoltageBlocks = ApuGnbVoltageOf<kYarrelGnbVoltage>;

}  // namespace pravik::sim
