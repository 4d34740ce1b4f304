#pragma once

#include <cstdint>

#include "tests/families/tezlin/tezlin_board.h"
#include "tests/support/hex_key.h"

namespace pravik::test {

// The SMU's current clock dividers.
inline constexpr std::uint32_t kTezlinCurrentDids = 0xC05000B4;

// A Tezlin board whose host bridge's functions are reached through ECAM (buses 0-1), its SMU in
// SVI2 mode (or the first generation) with a 3600 MHz main PLL: fuses 0x29 (multiplier 20 + 16)
// and an operating frequency of 36.
inline TezlinBoard TezlinGnbBoard(bool svi2 = true)
{
    TezlinBoard board = TezlinApuBoard();
    board.machineSections["acpi"] = {
        {"mcfg", nlohmann::json::array({{{"base", "0xE0000000"}, {"end_bus", 1}}})}};
    board.block["smu"][HexKey(0x3F9D8)] = svi2 ? 1u << 29 : 0u;
    board.block["smu"][HexKey(0xC0500000)] = 0x29;
    board.block["smu"][HexKey(0xE0003020)] = 36;
    return board;
}

}  // namespace pravik::test
