#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "pravik/frame/pravik_register.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

// A started board of a family whose device builds a memory-controller control, and its
// registers through the register exports; Base a parameterised test's base where the family's
// tests run on several boards.
template <class Board, class Base = testing::Test>
class McBoardTest : public Base {
protected:
    void Start(const Board& board)
    {
        handle = board.Start();
        ASSERT_NE(handle, 0u);
        ASSERT_NE(Board::Device().GetMCControl(), nullptr);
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
