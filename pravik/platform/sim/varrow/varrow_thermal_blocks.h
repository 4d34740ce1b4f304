#pragma once

#include <cstddef>

#include "pravik/platform/sim/blocks/space_blocks.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

class FanTachometer;
class Machine;
class TemperatureSensors;

// The thermal controller of a Varrow-family GPU in the SMC's register space (VarrowSmcBlocks):
// - the die sensors in whole degrees: 0xC0300014 bits 17:9 (the die temperature) and bits 8:0
//   (the second sensor); the lowest and highest die temperature since the last pulse of
//   0xC0300010 bit 9, in half degrees, in bits 24:16 and 8:0 of 0xC0300018;
// - the array sensors 0xC0300100-0xC030011C, 0xC0300140-0xC030015C and 0xC0300300, each in
//   bits 23:12 as a 12-bit two's-complement count of 0.25 degrees;
// - the fan's tachometer period 0xC0300074, counting xclk: 10 MHz while 0xC05001A4 bit 8 is set,
//   else the reference clock, divided by 4 while 0xC05001A0 bit 1 is set.
// Every other thermal register (fan duties and modes, temperature limits) is a plain word.
//
// Parameters: "temperature_c" (every sensor, 30), "fan_rpm" (0), "xclk_mhz" (the reference
// clock, 100, the rate the Tamsel generation's tachometer counts too).
class VarrowThermalBlocks : public VarrowBlockGroup {
public:
    // The die sensors' order.
    enum DieSensor : std::size_t { kDie, kSecond };

    VarrowThermalBlocks(VarrowRegisterBlock& gpu, Machine& machine);

    TemperatureSensors& DieSensors() { return *m_die; }
    // Array sensor i: 0-7 at 0xC0300100 on, 8-15 at 0xC0300140 on, 16 at 0xC0300300.
    TemperatureSensors& ArraySensors() { return *m_array; }
    FanTachometer& Tachometer() { return *m_tachometer; }

private:
    SpaceBlocks m_blocks;
    TemperatureSensors* m_die;
    TemperatureSensors* m_array;
    FanTachometer* m_tachometer;
};

}  // namespace pravik::sim
