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

// A chip whose revision the power-state host knows, so that its manager starts.
inline constexpr std::uint16_t kKnownRevisionId = 0x9598;

// The MC pad update register; the valid bit and in-use step bit of a DPM profile word.
inline constexpr std::uint32_t kPadUpdate = 393;
inline constexpr std::uint32_t kProfileValid = 1u << 10;
inline constexpr std::uint32_t kStepInUse = 1u << 31;

// Ravo-family GPUs: a 64 KB register BAR, images with a 27 MHz reference clock; the integrated
// Lorvik reads its image from the shadow.
inline constexpr FamilyLayout kRavoLayout = {"ravo_registers", 0x10000, kHalvoId, 2700, true,
                                             kLorvikId};
using RavoBoard = FamilyBoard<sim::RavoRegisterBlock, CRavoGraphicsDevice, kRavoLayout>;

// A register of the started board, by dword index.
inline std::uint32_t RavoRegister(std::uint32_t index)
{
    return RavoBoard::Registers().PeekIndex(index);
}

}  // namespace pravik::test
