#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/farvale/fv_smc_control.h"
#include "pravik/frame/pravik_smc.h"
#include "tests/families/farvale/farvale_board.h"

namespace pravik::test {

// SMC RAM of the Farvale boards of the SMC tests: the firmware header at 0x100
// and the blocks it points to.
inline constexpr std::uint32_t kSmcVersion = 0x0002002A;
inline constexpr std::uint32_t kSoftRegisters = 0x2000;
inline constexpr std::uint32_t kStateTable = 0x2400;
inline constexpr std::uint32_t kFanTable = 0x3000;
inline constexpr std::uint32_t kCacTable = 0x4000;
inline constexpr std::uint32_t kHistory = 0x6000;
inline constexpr std::uint32_t kDpmCounters = 0x3800;
inline constexpr std::uint32_t kSmcRunning = 0x801;

// A board of the chip whose SMC runs (control 0x82 as given) with the header
// above.
FarvaleBoard SmcBoard(std::uint16_t deviceId,
                      std::uint32_t control = kSmcRunning);

CFVSMCControl &FarvaleSmc();
sim::IndexedStore &SmcRam();
// The ids of the messages the SMC got, in order.
std::vector<std::uint32_t> SmcMessages();

} // namespace pravik::test
