#pragma once

#include <cstdint>

#include "pravik/families/tamsel/tamsel_graphics_device.h"
#include "pravik/platform/sim/tamsel/tamsel_register_block.h"
#include "tests/support/family_board.h"

namespace pravik::test {

inline constexpr std::uint16_t kOrlinId = 0x6880;
inline constexpr std::uint16_t kKettarId = 0x68C0;
inline constexpr std::uint16_t kVimbleId = 0x68E0;
inline constexpr std::uint16_t kPashelId = 0x68A0;

// The BIOS scratch register and the fan's duty and control registers.
inline constexpr std::uint32_t kTamselScratch = 6219;
inline constexpr std::uint32_t kFanDuty = 475;
inline constexpr std::uint32_t kFanControl = 477;

// The BACO control register, the configuration offsets of the link word and of the marker.
inline constexpr std::uint32_t kBacoControl = 5349;
inline constexpr std::uint16_t kTamselConfigLink = 0x68;
inline constexpr std::uint16_t kConfigMarker = 0x10C;

// Tamsel-family GPUs: a 256 KB register BAR, images with a 100 MHz reference clock.
inline constexpr FamilyLayout kTamselLayout = {"tamsel_registers", 0x40000, kOrlinId, 10000};
using TamselBoard = FamilyBoard<sim::TamselRegisterBlock, CTamselGraphicsDevice, kTamselLayout>;

// A Kettar board with BACO: its I/O BAR, the BACO and bus control words, a link word.
inline TamselBoard KettarBacoBoard()
{
    TamselBoard board(kKettarId);
    board.registers = {
        {"5375", "0x80000000"}, {"5397", "0x1"}, {"5393", "0x100"}, {"5371", "0x5A"}};
    board.ioBar = true;
    board.config = {{kTamselConfigLink, 0x1234}};
    return board;
}

}  // namespace pravik::test
