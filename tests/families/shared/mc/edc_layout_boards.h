#pragma once

#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/generations/tamsel_generation_model.h"
#include "tests/families/farvale/farvale_board.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/support/family_board.h"
#include "tests/support/mcd_edc_board_registers.h"

// GDDR5 boards of the families whose EDC controls the shared tests run over: the MCD controls
// of Gorvale and Varrow and the tile control of Farvale, each with its selects at known values.
namespace pravik::test::edc_layouts {

// The registers every board gives and the tests check.
using namespace mcd_edc;

// A family's board: how it starts with further parameters of its register model ("mc"), and
// the register model of the started board.
struct EdcBoard {
    const char* name;
    // The class its log lines name.
    const char* owner;
    std::function<DeviceHandle(const nlohmann::json& mc)> start;
    std::function<sim::TamselGenerationModel&()> sim;
    std::uint32_t tiles;
};

template <typename Board>
DeviceHandle StartEdcBoard(std::uint16_t chip, std::uint32_t channelMap, const nlohmann::json& mc)
{
    Board board = DiscreteChipBoard<Board>(chip);
    board.registers = {{Index(kSeqMisc0), kGddr5Misc0},
                       {Index(kMcConfig), kInitialMcConfig},
                       {Index(kMcdSelect), kInitialMcdSelect}};
    if (channelMap != 0) {
        board.registers[Index(kChannelMap)] = channelMap;
    }
    board.block["mc"] = mc;
    return board.Start();
}

// Lumet: four tiles.
inline EdcBoard GorvaleEdcBoard()
{
    return {"Gorvale", "CGVEDCControl",
            [](const nlohmann::json& mc) { return StartEdcBoard<GorvaleBoard>(kLumetId, 0, mc); },
            []() -> sim::TamselGenerationModel& { return GorvaleBoard::Registers(); }, 4};
}

// Channel code 3: eight channels, four tiles.
inline EdcBoard VarrowEdcBoard()
{
    return {"Varrow", "CVarrowEDCControl",
            [](const nlohmann::json& mc) {
                return StartEdcBoard<VarrowBoard>(kVarrowId, 3u << 12, mc);
            },
            []() -> sim::TamselGenerationModel& { return VarrowBoard::Registers(); }, 4};
}

// Quist: four tiles.
inline EdcBoard FarvaleEdcBoard(std::uint16_t chip = kQuistId)
{
    return {"Farvale", "CFVEDCControl",
            [chip](const nlohmann::json& mc) { return StartEdcBoard<FarvaleBoard>(chip, 0, mc); },
            []() -> sim::TamselGenerationModel& { return FarvaleBoard::Registers(); }, 4};
}

inline void ExpectSelectsGivenBack(sim::TamselGenerationModel& registers)
{
    EXPECT_EQ(registers.PeekIndex(kMcConfig), kInitialMcConfig);
    EXPECT_EQ(registers.PeekIndex(kMcdSelect), kInitialMcdSelect);
}

}  // namespace pravik::test::edc_layouts
