#pragma once

#include <cstdint>

#include "pravik/families/sorlen/sorlen_graphics_device.h"
#include "pravik/platform/sim/sorlen/sorlen_register_block.h"
#include "tests/families/tamsel/tamsel_fixture.h"

// Simulated boards with one Sorlen-family GPU at 1:0.0 behind a root port: the Tamsel board
// layout (register BAR at kTamselRegisterBar, expansion ROM at kTamselRomBase) with the
// Sorlen register model.
namespace pravik::test {

inline constexpr std::uint16_t kJostraId = 0x9440;
inline constexpr std::uint16_t kJostraVoltageId = 0x9442;
inline constexpr std::uint16_t kKelmoId = 0x9460;
inline constexpr std::uint16_t kHemroId = 0x9480;
inline constexpr std::uint16_t kIlvarId = 0x94A0;
inline constexpr std::uint16_t kGorloId = 0x9540;

// A board of the device id whose image is TamselImage of that id.
TamselBoard SorlenBoard(std::uint16_t deviceId = kJostraId);
CSorlenGraphicsDevice& SorlenDevice();
sim::SorlenRegisterBlock& SorlenRegisters();

}  // namespace pravik::test
