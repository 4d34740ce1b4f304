#pragma once

#include <cstdint>

#include "pravik/families/sorlen/sorlen_graphics_device.h"
#include "pravik/platform/sim/sorlen/sorlen_register_block.h"
#include "tests/support/family_board.h"

namespace pravik::test {

inline constexpr std::uint16_t kJostraId = 0x9440;
inline constexpr std::uint16_t kJostraVoltageId = 0x9442;
inline constexpr std::uint16_t kKelmoId = 0x9460;
inline constexpr std::uint16_t kHemroId = 0x9480;
inline constexpr std::uint16_t kIlvarId = 0x94A0;
inline constexpr std::uint16_t kGorloId = 0x9540;

// Sorlen-family GPUs: a 256 KB register BAR, images with a 100 MHz reference clock.
inline constexpr FamilyLayout kSorlenLayout = {"sorlen_registers", 0x40000, kJostraId, 10000};
using SorlenBoard = FamilyBoard<sim::SorlenRegisterBlock, CSorlenGraphicsDevice, kSorlenLayout>;

}  // namespace pravik::test
