#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tests/families/gorvale/gorvale_board.h"
#include "tests/support/mcd_edc_board_registers.h"

// The GDDR5 boards of the Gorvale EDC and outlier tests.
namespace pravik::test::gv_edc {

// The registers every MCD board gives and the tests check.
using namespace mcd_edc;

inline constexpr std::uint32_t kArbEvents = 0x9F7;

// A GDDR5 board of the chip with the selects at known values and the standard sequencer events
// on every tile; tile 0's arbiter counters count RCNT_CH0 and the unnamed id 18.
inline GorvaleBoard EdcBoard(std::uint16_t chip = kLumetId)
{
    GorvaleBoard board = GorvaleChipBoard(chip);
    board.registers = {{Index(kSeqMisc0), kGddr5Misc0},
                       {Index(kMcConfig), kInitialMcConfig},
                       {Index(kMcdSelect), kInitialMcdSelect}};
    board.block["mc"]["mcd_registers"][Index(kSeqEvents)] = kStandardSeqEvents;
    board.block["mc"]["mcd_registers"][Index(kArbEvents)] = {
        (19u << 18) | (18u << 24), 0, 0, 0, 0, 0};
    return board;
}

// A Quarn board whose MC_SHARED_CHMAP holds the channel code.
inline GorvaleBoard QuarnWithChannelCode(std::uint32_t code)
{
    GorvaleBoard board = EdcBoard(kQuarnId);
    board.registers[Index(kChannelMap)] = code << 12;
    return board;
}

inline sim::GorvaleRegisterBlock& Sim()
{
    return GorvaleBoard::Registers();
}

inline void ExpectSelectsGivenBack()
{
    EXPECT_EQ(Sim().PeekIndex(kMcConfig), kInitialMcConfig);
    EXPECT_EQ(Sim().PeekIndex(kMcdSelect), kInitialMcdSelect);
}

}  // namespace pravik::test::gv_edc
