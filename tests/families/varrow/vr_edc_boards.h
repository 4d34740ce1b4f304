#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tests/families/varrow/varrow_board.h"
#include "tests/support/mcd_edc_board_registers.h"

// The GDDR5 boards of the Varrow EDC and outlier tests.
namespace pravik::test::vr_edc {

// The registers every MCD board gives and the tests check.
using namespace mcd_edc;

inline constexpr std::uint32_t kChannelRemap = 0x802;

// A GDDR5 board with the channel code (3: eight channels, four tiles), the selects at known
// values and the standard sequencer events on every tile.
inline VarrowBoard EdcBoard(std::uint32_t channelCode = 3)
{
    VarrowBoard board = VarrowChipBoard();
    board.registers = {{Index(kSeqMisc0), kGddr5Misc0},
                       {Index(kChannelMap), channelCode << 12},
                       {Index(kMcConfig), kInitialMcConfig},
                       {Index(kMcdSelect), kInitialMcdSelect}};
    board.block["mc"]["mcd_registers"][Index(kSeqEvents)] = kStandardSeqEvents;
    return board;
}

inline sim::VarrowRegisterBlock& Sim()
{
    return VarrowBoard::Registers();
}

inline void ExpectSelectsGivenBack()
{
    EXPECT_EQ(Sim().PeekIndex(kMcConfig), kInitialMcConfig);
    EXPECT_EQ(Sim().PeekIndex(kMcdSelect), kInitialMcdSelect);
}

}  // namespace pravik::test::vr_edc
