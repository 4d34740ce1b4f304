#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/families/calvik/calvik_graphics_device.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/calvik/calvik_register_block.h"
#include "tests/support/family_board.h"

namespace pravik::test {

inline constexpr std::uint16_t kCalvikId = 0x9900;

// Calvik APUs: a 256 KB register BAR, images with a 100 MHz reference clock.
inline constexpr FamilyLayout kCalvikLayout = {"calvik_registers", 0x40000, kCalvikId, 10000,
                                               false};
using CalvikBoard = FamilyBoard<sim::CalvikRegisterBlock, CCalvikGraphicsDevice, kCalvikLayout>;

// A board of the APU behind the host bridge, its video BIOS image in the C000 shadow, the
// extended configuration space of buses 0-1 through ECAM; the SMU in SVI2 mode with a 3200 MHz
// main PLL (fuses 0x21, operating frequency 32), unless the smu parameters say otherwise.
CalvikBoard CalvikApuBoard(std::uint16_t deviceId = kCalvikId);

// Register indexes of the current clock dividers and of the clock-gating request.
inline constexpr std::uint32_t kCurrentDids = 0x18A;
inline constexpr std::uint32_t kCgRequest = 0x1DC;

// SMU addresses the tests set, and the SMU's view of them while the board runs.
void SetSmu(CalvikBoard& board, std::uint32_t address, std::uint32_t value);
std::uint32_t SmuWord(std::uint32_t address);
// A configuration dword of D18F4 or D18F5 of the started board.
std::uint32_t NorthbridgeDword(unsigned function, std::uint32_t reg);
// The SMC mailbox of the started board and the messages it was sent, in order.
sim::Mailbox& SmcMailbox();
std::vector<std::uint32_t> SmcMessages();

}  // namespace pravik::test
