/*
 * Registers the chip and gives the block-transfer base its register count and power-on values;
 * registers not listed start at zero.
 */
#include "pravik/platform/sim/smbus/cy28rs680_clock_chip.h"

#include "pravik/platform/sim/i2c/chip_registry.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Cy28rs680ClockChip> kRegistration("cy28rs680");

}  // namespace

Cy28rs680ClockChip::Cy28rs680ClockChip(const ChipSetup& setup)
    : SmbusBlockChip(
          setup, 17,
          {{3, 0x02}, {6, 0x12}, {7, 0x08}, {8, 190}, {12, 100}, {13, 100}, {14, 150}, {16, 0x1C}})
{
}

}  // namespace pravik::sim
