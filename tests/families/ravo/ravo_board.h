#pragma once

#include <cstdint>

#include "pravik/families/ravo/ravo_graphics_device.h"
#include "pravik/platform/sim/ravo/ravo_register_block.h"
#include "tests/support/family_board.h"

namespace pravik::test {

inline constexpr std::uint16_t kHalvoId = 0x9400;
inline constexpr std::uint16_t kDulmoId = 0x9580;
inline constexpr std::uint16_t kFaskoId = 0x9500;
inline constexpr std::uint16_t kLorvikId = 0x9610;

// Ravo-family GPUs: a 64 KB register BAR, images with a 27 MHz reference clock; the integrated
// Lorvik reads its image from the shadow.
inline constexpr FamilyLayout kRavoLayout = {"ravo_registers", 0x10000, kHalvoId, 2700, true,
                                             kLorvikId};
using RavoBoard = FamilyBoard<sim::RavoRegisterBlock, CRavoGraphicsDevice, kRavoLayout>;

}  // namespace pravik::test
