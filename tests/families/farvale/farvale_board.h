#pragma once

#include <cstdint>

#include "pravik/families/farvale/fv_graphics_device.h"
#include "pravik/platform/sim/farvale/farvale_register_block.h"
#include "tests/support/family_board.h"

namespace pravik::test {

inline constexpr std::uint16_t kMorvaneId = 0x6700;
inline constexpr std::uint16_t kQuistId = 0x6720;
inline constexpr std::uint16_t kFelvoId = 0x6740;
inline constexpr std::uint16_t kNambreId = 0x6760;
inline constexpr std::uint16_t kSaquelId = 0x6840;

// Farvale-family GPUs: a 256 KB register BAR, images with a 100 MHz reference clock.
inline constexpr FamilyLayout kFarvaleLayout = {"farvale_registers", 0x40000, kQuistId, 10000};
using FarvaleBoard = FamilyBoard<sim::FarvaleRegisterBlock, CFVGraphicsDevice, kFarvaleLayout>;

// A board of the chip as the family's tests start it: with its I/O BAR (index/data at 0/4, the
// PCIe pair at 0x30/0x34) and a link word in configuration offset 0x68. Start() runs
// PRAVIK_Initialize on its machine; FarvaleBoard::Device() and ::Registers() reach the GPU.
FarvaleBoard FarvaleChipBoard(std::uint16_t deviceId);
inline FarvaleBoard QuistBoard()
{
    return FarvaleChipBoard(kQuistId);
}
inline FarvaleBoard NambreBoard()
{
    return FarvaleChipBoard(kNambreId);
}
inline FarvaleBoard MorvaneBoard()
{
    return FarvaleChipBoard(kMorvaneId);
}

}  // namespace pravik::test
