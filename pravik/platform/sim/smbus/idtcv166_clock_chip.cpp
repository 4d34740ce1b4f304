/*
 * Registers the chip and sets its power-on registers; 0xC8 is 200, read as 200 MHz for HT and 100
 * MHz for GFX.
 */
#include "pravik/platform/sim/smbus/idtcv166_clock_chip.h"

#include "pravik/platform/sim/i2c/chip_registry.h"

namespace pravik::sim {

namespace {

const ChipRegistration<IdtCv166ClockChip> kRegistration("idtcv166");

}  // namespace

IdtCv166ClockChip::IdtCv166ClockChip(const ChipSetup& setup)
    : SmbusBlockChip(setup, 26, {{6, 0x00}, {7, 0x05}, {16, 0x00}, {17, 0xC8}, {18, 0xC8}})
{
}

}  // namespace pravik::sim
