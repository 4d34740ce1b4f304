/*
 * Sets the power-on registers of a clock chip and reassembles a PLL's N, which is spread over
 * three registers.
 */
#include "pravik/platform/sim/smbus/ics9lprs47x_clock_chip.h"

#include "pravik/platform/sim/i2c/chip_registry.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Ics9lprs47xClockChip> kRegistration("ics9lprs47x");

}  // namespace

Ics9lprs47xClockChip::Ics9lprs47xClockChip(const ChipSetup& setup)
    : SmbusBlockChip(setup, 32,
                     {{7, 0x70},
                      {8, 0x01},
                      {12, 0xF0},
                      {16, 0x46},
                      {17, 0x06},
                      {21, 0x46},
                      {22, 0x06},
                      {26, 0xC5},
                      {27, 0x03},
                      {29, 0xC5},
                      {30, 0x03}})
{
}

// At power-on, N(16, 17, 20) takes 0x06 << 3 = 48, adds 2 from the top bits of 0x46 and 0 from
// register 20, giving 50.
std::uint32_t Ics9lprs47xClockChip::N(std::size_t mRegister, std::size_t nRegister,
                                      std::size_t selectRegister) const
{
    return (std::uint32_t{Register(nRegister)} << 3) | (((Register(mRegister) >> 6) & 3u) << 1) |
           ((Register(selectRegister) >> 7) & 1u);
}

}  // namespace pravik::sim
