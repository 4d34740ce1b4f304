/*
 * Starts a simulated board and then reaches its memory-controller control, registers and IO-debug
 * words through SorlenBoard's static accessors. StartSorlenMc therefore has to run before the
 * other helpers. Indices count dwords: the byte offset used by the register tables is four times
 * as large.
 */
#pragma once

#include <cstdint>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "pravik/families/sorlen/sorlen_family_mc_control.h"
#include "tests/families/sorlen/sorlen_board.h"

// Sorlen-family boards for the memory-controller controls: the registers the board starts with
// (by dword index) and the register block's parameters ("vram_mb", "mc_busy").
namespace pravik::test {

inline constexpr std::uint32_t kMcConfigIndex = 0x800;
inline constexpr std::uint32_t kChannelMapIndex = 0x801;
inline constexpr std::uint32_t kChannelRemapIndex = 0x802;
inline constexpr std::uint32_t kBankMapIndex = 0x9D7;
inline constexpr std::uint32_t kRamConfigIndex = 0x9D8;
inline constexpr std::uint32_t kSeqMisc0Index = 0xA80;

// Returns the handle of the started board, which the tests compare with 0 before going on. The
// defaults give a Jostra board with nothing preset.
inline DeviceHandle StartSorlenMc(nlohmann::json registers = nlohmann::json::object(),
                                  std::uint16_t deviceId = kJostraId,
                                  nlohmann::json block = nlohmann::json::object())
{
    SorlenBoard board(deviceId);
    board.registers = std::move(registers);
    board.block = std::move(block);
    return board.Start();
}

inline CSorlenFamilyMcControl& SorlenMc()
{
    auto* control = dynamic_cast<CSorlenFamilyMcControl*>(SorlenBoard::Device().GetMCControl());
    if (control == nullptr) {
        throw std::logic_error("the device has no Sorlen-family memory-controller control");
    }
    return *control;
}

inline std::uint32_t McRegister(std::uint32_t index)
{
    return SorlenBoard::Registers().PeekIndex(index);
}

inline std::uint32_t IoDebugWord(std::uint32_t index)
{
    return SorlenBoard::Registers().McIoDebug().Read(index);
}

}  // namespace pravik::test
