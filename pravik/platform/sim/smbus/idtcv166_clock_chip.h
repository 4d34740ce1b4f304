#pragma once

#include <cstdint>

#include "pravik/platform/sim/smbus/smbus_block_chip.h"

namespace pravik::sim {

// An IDTCV166 clock generator at 0xD2 with 26 registers reached by block transfers: ids 0x00
// and 0x05 in registers 6 and 7, the HT clock as a 9-bit code in whole MHz (register 16 bit 0,
// register 17; 200 at power-on) and the GFX PCIE clock as a code in half MHz (register 18;
// 200). Machine files name it "idtcv166".
class IdtCv166ClockChip : public SmbusBlockChip {
public:
    explicit IdtCv166ClockChip(const ChipSetup& setup);

    std::uint32_t HTMHz() const { return ((Register(16) & 1u) << 8) | Register(17); }
    double GfxMHz() const { return Register(18) * 0.5; }
};

}  // namespace pravik::sim
