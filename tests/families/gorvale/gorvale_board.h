#pragma once

#include <cstdint>

#include "pravik/families/gorvale/gv_graphics_device.h"
#include "pravik/families/gorvale/gv_wattmode_control.h"
#include "pravik/platform/sim/gorvale/gorvale_register_block.h"
#include "tests/support/family_board.h"

namespace pravik::test {

inline constexpr std::uint16_t kBorrakId = 0x6798;
inline constexpr std::uint16_t kLumetId = 0x6800;
inline constexpr std::uint16_t kOstrelId = 0x6820;
inline constexpr std::uint16_t kQuarnId = 0x6600;
inline constexpr std::uint16_t kZibenId = 0x6660;

// Gorvale-family GPUs: a 256 KB register BAR, images with a 27 MHz reference clock.
inline constexpr FamilyLayout kGorvaleLayout = {"gorvale_registers", 0x40000, kBorrakId, 2700};
using GorvaleBoard = FamilyBoard<sim::GorvaleRegisterBlock, CGVGraphicsDevice, kGorvaleLayout>;

// The memory controller's IO-debug pair (dword indices).
inline constexpr std::uint32_t kGvIoDebugIndex = 0xA91;
inline constexpr std::uint32_t kGvIoDebugData = 0xA92;

// A board of the chip (DiscreteChipBoard). Start() runs PRAVIK_Initialize on its machine;
// GorvaleBoard::Device() and ::Registers() reach the GPU.
inline GorvaleBoard GorvaleChipBoard(std::uint16_t deviceId)
{
    return DiscreteChipBoard<GorvaleBoard>(deviceId);
}
inline GorvaleBoard BorrakBoard()
{
    return GorvaleChipBoard(kBorrakId);
}

// The started device's register at the dword index, read through the device.
inline std::uint32_t GorvaleRegister(std::uint32_t index)
{
    return GorvaleBoard::Device().MMRegRead32(index);
}

inline CGVWattmodeControl& GorvaleWattmodeControl()
{
    return dynamic_cast<CGVWattmodeControl&>(*GorvaleBoard::Device().GetWattmodeControl());
}
inline GorvaleBoard LumetBoard()
{
    return GorvaleChipBoard(kLumetId);
}
inline GorvaleBoard OstrelBoard()
{
    return GorvaleChipBoard(kOstrelId);
}
inline GorvaleBoard QuarnBoard()
{
    return GorvaleChipBoard(kQuarnId);
}
inline GorvaleBoard ZibenBoard()
{
    return GorvaleChipBoard(kZibenId);
}

}  // namespace pravik::test
