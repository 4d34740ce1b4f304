#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "tests/families/gorvale/gorvale_board.h"

namespace pravik::test {

// The chips the controls' behaviours are checked on.
inline constexpr std::uint16_t kCheckedGorvaleChips[] = {kBorrakId, kOstrelId, kZibenId};

// The PCIe port's link width control (a port register index).
inline constexpr std::uint32_t kGvWidthControl = 0xA2;

// A board of the chip with {dword index: value} in its registers and the register model's
// parameters, started through PRAVIK_Initialize; the first device's handle.
inline DeviceHandle StartGorvale(std::uint16_t deviceId,
                                 const nlohmann::json& registers = nlohmann::json::object(),
                                 const nlohmann::json& block = nlohmann::json::object())
{
    GorvaleBoard board = GorvaleChipBoard(deviceId);
    board.registers = registers;
    board.block = block;
    return board.Start();
}

}  // namespace pravik::test
