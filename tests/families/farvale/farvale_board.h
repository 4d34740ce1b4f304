#pragma once

#include <cstdint>
#include <string>

#include "pravik/families/farvale/fv_graphics_device.h"
#include "pravik/families/farvale/fv_wattmode_control.h"
#include "pravik/platform/sim/farvale/farvale_register_block.h"
#include "tests/support/family_board.h"
#include "tests/support/mc_io_debug.h"

namespace pravik::test {

inline constexpr std::uint16_t kMorvaneId = 0x6700;
inline constexpr std::uint16_t kQuistId = 0x6720;
inline constexpr std::uint16_t kFelvoId = 0x6740;
inline constexpr std::uint16_t kNambreId = 0x6760;
inline constexpr std::uint16_t kSaquelId = 0x6840;

// The link word's configuration offset, the BIOS scratch register and the memory type
// (MC_SEQ_MISC0, dword 2688) of a GDDR5 board.
inline constexpr std::uint16_t kFarvaleConfigLink = 0x68;
inline constexpr std::uint32_t kFarvaleScratch = 0x184B;
inline constexpr std::uint32_t kGddr5MemoryType = 0x50000000;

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

// A board register's key (dword index).
inline std::string RegisterKey(std::uint32_t index)
{
    return std::to_string(index);
}

// The power-state control of the started board.
CFVWattmodeControl& FarvaleWattmodeControl();

}  // namespace pravik::test
