#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "pravik/families/gorvale/gv_mc_control.h"
#include "pravik/frame/pravik_register.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/support/sim_machine.h"

// Simulated Gorvale boards for the memory-controller control: the registers the board starts
// with (by dword index) and the register model's parameters.
namespace pravik::test {

inline constexpr std::uint32_t kGvMccSelect = 0x800;
inline constexpr std::uint32_t kGvMcdSelect = 0x828;
inline constexpr std::uint32_t kGvSeqMisc0 = 0xA80;
inline constexpr std::uint32_t kGvGddr5Misc0 = 0x50000300;  // GDDR5 of vendor 3
inline constexpr std::uint32_t kGvDdr3Misc0 = 0xB0000600;   // DDR3 of vendor 6
inline constexpr std::uint32_t kGvGddr3Misc0 = 0x30000200;  // GDDR3 of vendor 2

inline GorvaleBoard GvMcBoard(std::uint16_t chip, const nlohmann::json& registers,
                              const nlohmann::json& block = nlohmann::json::object())
{
    GorvaleBoard board = GorvaleChipBoard(chip);
    board.registers = {{"0x800", 0xF}, {"0x828", 0x3F}};
    board.registers.update(registers);
    board.block = block;
    return board;
}

inline CGVMcControl& GvMc()
{
    auto* control = dynamic_cast<CGVMcControl*>(GorvaleBoard::Device().GetMCControl());
    if (control == nullptr) {
        throw std::logic_error("the device has no Gorvale memory-controller control");
    }
    return *control;
}

// A started board and its registers through the register exports.
class GvMcTest : public testing::Test {
protected:
    void Start(const GorvaleBoard& board)
    {
        handle = board.Start();
        ASSERT_NE(handle, 0u);
        ASSERT_NE(GorvaleBoard::Device().GetMCControl(), nullptr);
    }
    std::uint32_t Reg(std::uint32_t index) const
    {
        std::uint32_t value = 0;
        EXPECT_EQ(PRAVIK_MMRegRead32(handle, index, &value), 0u);
        return value;
    }
    void SetReg(std::uint32_t index, std::uint32_t value) const
    {
        EXPECT_EQ(PRAVIK_MMRegWrite32(handle, index, value), 0u);
    }
    // The trace line from which RegisterWrites counts a call's writes.
    static std::size_t Mark() { return TraceLines().size(); }

    DeviceHandle handle = 0;
};

}  // namespace pravik::test
