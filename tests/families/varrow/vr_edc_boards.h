#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tests/families/varrow/varrow_board.h"

// The GDDR5 boards of the Varrow EDC and outlier tests.
namespace pravik::test::vr_edc {

inline constexpr std::uint32_t kMcConfig = 0x800;
inline constexpr std::uint32_t kMcdSelect = 0x828;
inline constexpr std::uint32_t kChannelMap = 0x801;
inline constexpr std::uint32_t kChannelRemap = 0x802;
inline constexpr std::uint32_t kSeqEvents = 0xA78;
inline constexpr std::uint32_t kSeqMisc0 = 0xA80;
inline constexpr std::uint32_t kStandardSeqEvents = 0xA291A291;
inline constexpr std::uint32_t kInitialMcConfig = 0x2F;
inline constexpr std::uint32_t kInitialMcdSelect = 0x23F;

inline std::string Index(std::uint32_t reg)
{
    return std::to_string(reg);
}

// A GDDR5 board with the channel code (3: eight channels, four tiles), the selects at known
// values and the standard sequencer events on every tile.
inline VarrowBoard EdcBoard(std::uint32_t channelCode = 3)
{
    VarrowBoard board = VarrowChipBoard();
    board.registers = {{Index(kSeqMisc0), 0x5000000Au},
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
