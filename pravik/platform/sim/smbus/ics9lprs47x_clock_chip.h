#pragma once

#include <cstdint>

#include "pravik/platform/sim/smbus/smbus_block_chip.h"

namespace pravik::sim {

// An ICS9LPRS47x clock generator at 0xD2 with 32 registers reached by block transfers: ids
// 0x70 and 0x01 in registers 7 and 8, and four PLLs, each with M in bits 5:0 of its first
// register, N's bits 2:1 in its bits 7:6, N's bits 10:3 in the next register and N's bit 0 in
// bit 7 of its select register: HT (registers 16, 17, 20) at N = 50, M = 6 (200 MHz from
// 48 MHz over post-divider 2), SRC (21, 22, 25) at N = 50, M = 6 (100 MHz over 4), GFX (26, 27,
// 28) and SB (29, 30, 31) at N = 30, M = 5, all enabled in register 12. Machine files name it
// "ics9lprs47x".
class Ics9lprs47xClockChip : public SmbusBlockChip {
public:
    explicit Ics9lprs47xClockChip(const ChipSetup& setup);

    // The N of the PLL whose first register is mRegister.
    std::uint32_t N(std::size_t mRegister, std::size_t nRegister, std::size_t selectRegister) const;
};

}  // namespace pravik::sim
