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

// The BIOS scratch register, the PCI Express capability's configuration offset and the QVX
// PLL's function control registers.
inline constexpr std::uint32_t kSorlenScratch = 7943;
inline constexpr std::uint8_t kPcieCapability = 0x50;
inline constexpr std::uint32_t kFuncCntl = 454;
inline constexpr std::uint32_t kFuncCntl2 = 455;
inline constexpr std::uint32_t kFuncCntl3 = 456;

// Sorlen-family GPUs: a 256 KB register BAR, images with a 100 MHz reference clock.
inline constexpr FamilyLayout kSorlenLayout = {"sorlen_registers", 0x40000, kJostraId, 10000};
using SorlenBoard = FamilyBoard<sim::SorlenRegisterBlock, CSorlenGraphicsDevice, kSorlenLayout>;

// A register of the started board, read through the device.
inline std::uint32_t SorlenRegister(std::uint32_t index)
{
    return SorlenBoard::Device().MMRegRead32(index);
}

}  // namespace pravik::test
