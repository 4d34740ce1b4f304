#pragma once

#include <cstdint>

#include "pravik/families/moxen/moxen_graphics_device.h"
#include "pravik/platform/sim/calvik/calvik_register_block.h"
#include "tests/support/family_board.h"

namespace pravik::test {

inline constexpr std::uint16_t kMoxenId = 0x1304;

// Moxen APUs on the Calvik register model: a 256 KB register BAR, images with a 100 MHz
// reference clock in the C000 shadow.
inline constexpr FamilyLayout kMoxenLayout = {"calvik_registers", 0x40000, kMoxenId, 10000, false};
using MoxenBoard = FamilyBoard<sim::CalvikRegisterBlock, CMoxenGraphicsDevice, kMoxenLayout>;

inline MoxenBoard MoxenApuBoard(std::uint16_t deviceId = kMoxenId)
{
    MoxenBoard board(deviceId);
    board.imageBase = kShadowImageBase;
    return board;
}

}  // namespace pravik::test
