#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "pravik/families/yarrel/yarrel_graphics_device.h"
#include "pravik/families/yarrel/yarrel_mc_control.h"
#include "pravik/platform/sim/yarrel/yarrel_dram_controller_blocks.h"
#include "pravik/platform/sim/yarrel/yarrel_register_block.h"
#include "tests/support/family_board.h"

namespace pravik::test {

inline constexpr std::uint16_t kYarrelId = 0x9920;

// Yarrel APUs on their register model: a 256 KB register BAR, images with a 100 MHz reference
// clock in the C000 shadow.
inline constexpr FamilyLayout kYarrelLayout = {"yarrel_registers", 0x40000, kYarrelId, 10000,
                                               false};
using YarrelBoard = FamilyBoard<sim::YarrelRegisterBlock, CYarrelGraphicsDevice, kYarrelLayout>;

// The memory controller's selects: the DCT select (a function-1 dword), MC_CONFIG and the tile
// select (register dword indices).
inline constexpr std::uint32_t kYrDctSelect = 0x10C;
inline constexpr std::uint32_t kYrMcConfig = 0x800;
inline constexpr std::uint32_t kYrTileSelect = 0x828;
// The bank the DCT select of MCD 0-3 shows (select codes 2, 0, 6, 4).
inline constexpr std::uint32_t kYrBankOfMcd[] = {1, 0, 3, 2};
// The DCT the select held before the control was built (bits 2:1 of 0), which the detection
// gives back and the single-register operations act on.
inline constexpr std::uint32_t kYrStartBank = 0;

// The value as "0x" and upper-case hex digits.
inline std::string HexWord(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// The memory a Yarrel board carries.
enum class YarrelMemory { kDdr3, kGddr5 };

inline YarrelBoard YarrelApuBoard(YarrelMemory memory = YarrelMemory::kDdr3)
{
    YarrelBoard board;
    board.imageBase = kShadowImageBase;
    board.block["memory_type"] = memory == YarrelMemory::kGddr5 ? sim::YarrelRegisterBlock::kGddr5
                                                                : sim::YarrelRegisterBlock::kDdr3;
    return board;
}

// The started board's device; std::runtime_error when the board does not start.
inline CYarrelGraphicsDevice& StartedYarrel(const YarrelBoard& board = YarrelApuBoard())
{
    if (board.Start() == 0) {
        throw std::runtime_error("the Yarrel board did not start");
    }
    return YarrelBoard::Device();
}

// The started board's DRAM controllers and its device's MC control.
inline sim::YarrelDramControllerBlocks& YarrelDram()
{
    return YarrelBoard::Registers().Blocks<sim::YarrelDramControllerBlocks>();
}

inline CYarrelMcControl& YarrelMc()
{
    return static_cast<CYarrelMcControl&>(*YarrelBoard::Device().GetMCControl());
}

// Tests run on both boards: TEST_P of a suite on YarrelBoards, instantiated with
// INSTANTIATE_TEST_SUITE_P(Boards, Suite, kYarrelBoards, YarrelBoardName).
class YarrelBoards : public ::testing::TestWithParam<YarrelMemory> {
protected:
    YarrelBoard Board() const { return YarrelApuBoard(GetParam()); }
};

inline const auto kYarrelBoards = ::testing::Values(YarrelMemory::kDdr3, YarrelMemory::kGddr5);

inline std::string YarrelBoardName(const ::testing::TestParamInfo<YarrelMemory>& info)
{
    return info.param == YarrelMemory::kGddr5 ? "Gddr5" : "Ddr3";
}

}  // namespace pravik::test
