#pragma once

#include <cstdint>

#include "pravik/families/tezlin/tezlin_graphics_device.h"
#include "pravik/platform/sim/tezlin/tezlin_register_block.h"
#include "tests/support/family_board.h"

namespace pravik::test {

inline constexpr std::uint16_t kTezlinId = 0x9830;

// Tezlin APUs on their register model: a 256 KB register BAR, images with a 100 MHz reference
// clock in the C000 shadow.
inline constexpr FamilyLayout kTezlinLayout = {"tezlin_registers", 0x40000, kTezlinId, 10000,
                                               false};
using TezlinBoard = FamilyBoard<sim::TezlinRegisterBlock, CTezlinGraphicsDevice, kTezlinLayout>;

// An SMU word of the started board as the SMU sees it.
inline std::uint32_t TezlinSmuWord(std::uint32_t address)
{
    return TezlinBoard::Registers().Smu().Read(address);
}

inline TezlinBoard TezlinApuBoard(std::uint16_t deviceId = kTezlinId)
{
    TezlinBoard board(deviceId);
    board.imageBase = kShadowImageBase;
    return board;
}

// The APU started with these registers' values; 0 when it does not start.
inline DeviceHandle StartTezlinWithRegisters(const nlohmann::json& registers)
{
    TezlinBoard board = TezlinApuBoard();
    board.registers = registers;
    return board.Start();
}

}  // namespace pravik::test
