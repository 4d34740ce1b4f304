#pragma once

#include "pravik/platform/sim/smbus/smbus_block_chip.h"

namespace pravik::sim {

// A CY28RS680 clock generator at 0xD2 with 17 registers reached by block transfers: ids 0x12
// and 0x08 in registers 6 and 7, FSB code 2 (200 MHz) in register 3, the CPU PLL at N = 100,
// M = 100 (registers 12 and 13), the ZebG code 150 (register 14), the SRC code 190 (register 8)
// and all three enabled in register 16. Machine files name it "cy28rs680".
class Cy28rs680ClockChip : public SmbusBlockChip {
public:
    explicit Cy28rs680ClockChip(const ChipSetup& setup);
};

}  // namespace pravik::sim
