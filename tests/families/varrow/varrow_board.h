#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"
#include "pravik/platform/sim/varrow/varrow_smc_blocks.h"
#include "tests/support/family_board.h"

namespace pravik::test {

inline constexpr std::uint16_t kVarrowId = 0x6640;

// Varrow-family GPUs: a 256 KB register BAR, images with a 27 MHz reference clock.
inline constexpr FamilyLayout kVarrowLayout = {"varrow_registers", 0x40000, kVarrowId, 2700};
using VarrowBoard = FamilyBoard<sim::VarrowRegisterBlock, CVarrowGraphicsDevice, kVarrowLayout>;

// The plain registers the image's clock command tables set and read (dword indices).
inline constexpr std::uint32_t kEngineClockRegister = 600;
inline constexpr std::uint32_t kMemoryClockRegister = 601;
// The scratch register (dword index) the aperture test and the wattmode mode use.
inline constexpr std::uint32_t kVrScratch = 0x184B;

// The image of the device whose ASIC-init table clears the SPLL bypass bit (SMC 0xC0500140 bit
// 3) through the SMC pair 0x82/0x83 and whose clock tables set and read the clock registers
// above, the reference clock as given.
nlohmann::json VarrowImage(std::uint16_t deviceId = kVarrowId, std::uint16_t referenceClock = 2700);

// A board of the chip (DiscreteChipBoard) with VarrowImage and the crystal (27 MHz) on the
// frequency counter and the fan's tachometer. Start() runs PRAVIK_Initialize on its machine.
VarrowBoard VarrowChipBoard(std::uint16_t deviceId = kVarrowId);

// VarrowChipBoard with a 100 MHz reference clock and a 600 MHz GPU PLL in the image's firmware
// information (which the tachometer counts), and the SMC registers given.
VarrowBoard VarrowClockBoard(const nlohmann::json& smc);

// The SMC register space of the started board.
sim::VarrowSmcBlocks& VarrowSmc();
std::uint32_t PeekSmc(std::uint32_t address);

}  // namespace pravik::test
