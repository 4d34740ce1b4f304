#pragma once

#include <cstdint>

#include "pravik/families/tamsel/tamsel_graphics_device.h"
#include "pravik/platform/sim/tamsel/tamsel_register_block.h"
#include "tests/support/family_board.h"

namespace pravik::test {

inline constexpr std::uint16_t kOrlinId = 0x6880;
inline constexpr std::uint16_t kKettarId = 0x68C0;
inline constexpr std::uint16_t kVimbleId = 0x68E0;

// Tamsel-family GPUs: a 256 KB register BAR, images with a 100 MHz reference clock.
inline constexpr FamilyLayout kTamselLayout = {"tamsel_registers", 0x40000, kOrlinId, 10000};
using TamselBoard = FamilyBoard<sim::TamselRegisterBlock, CTamselGraphicsDevice, kTamselLayout>;

}  // namespace pravik::test
