// The Gorvale memory controller's banks: MCDs by 0x828, MCCs by 0x800, the IO-debug store, the
// counter restarts, the channel code by the board's tile count and the counter 0x30D5.
#include <gtest/gtest.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/gorvale/gorvale_mc_blocks.h"
#include "pravik/platform/sim/gorvale/gorvale_register_block.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "tests/platform/sim/sim_model_bar.h"

namespace {

using pravik::sim::GorvaleMcBlocks;
using pravik::sim::GorvaleRegisterBlock;

constexpr std::uint32_t kMccSelect = 0x800;
constexpr std::uint32_t kGorvaleMcBlocksMcdSelect = 0x828;
constexpr std::uint32_t kGorvaleMcBlocksIoDebugIndex = 0xA91;
constexpr std::uint32_t kGorvaleMcBlocksIoDebugData = 0xA92;

struct GorvaleMcBar : pravik::test::SimModelBar<GorvaleRegisterBlock> {
    explicit GorvaleMcBar(const nlohmann::json& params = nlohmann::json::object())
        : SimModelBar("gorvale_registers", params)
    {
    }
    void SelectMcd(std::uint32_t mcd, std::uint32_t mask)
    {
        Write(kGorvaleMcBlocksMcdSelect, (mcd << 8) | mask);
    }
};

// Writes reach the MCDs of the mask, reads the selected one, six of them; 0x800 does not select
// MCDs.
TEST(GorvaleMcBlocks, McdSelectBanksTheTileRegistersOfSixMcds)
{
    GorvaleMcBar bar;
    EXPECT_EQ(bar.model.McdCount(), 6u);
    bar.SelectMcd(0, 0x3F);
    bar.Write(0xACB, 0x11);
    bar.SelectMcd(5, 1u << 5);
    bar.Write(0xACB, 0x55);
    bar.Write(kMccSelect, 0x01);
    EXPECT_EQ(bar.Read(0xACB), 0x55u);
    for (std::uint32_t mcd = 0; mcd < 5; ++mcd) {
        EXPECT_EQ(bar.model.PeekMcdRegister(mcd, 0xACB), 0x11u) << mcd;
    }
    for (const std::uint32_t index : {0x9F3u, 0x9F8u, 0xA27u, 0xA79u, 0xADCu, 0xAFDu}) {
        bar.model.PokeMcdRegister(4, index, index);
        bar.SelectMcd(4, 0);
        EXPECT_EQ(bar.Read(index), index);
        bar.SelectMcd(3, 0);
        EXPECT_EQ(bar.Read(index), 0u);
    }
}

// The crossbar registers follow 0x800 (mask in bits 3:0, read select 5:4), not 0x828.
TEST(GorvaleMcBlocks, MccSelectBanksTheCrossbarRegisters)
{
    GorvaleMcBar bar;
    bar.Write(kMccSelect, 0xF);
    bar.Write(0xC8C, 1);
    bar.Write(kMccSelect, (2u << 4) | (1u << 2));
    bar.Write(0xC8C, 7);
    bar.SelectMcd(0, 0x3F);
    EXPECT_EQ(bar.Read(0xC8C), 7u);
    bar.Write(kMccSelect, 3u << 4);
    EXPECT_EQ(bar.Read(0xC8C), 1u);
    EXPECT_EQ(bar.model.Blocks<GorvaleMcBlocks>().Mccs().Peek(2, 0xC8C * 4), 7u);
}

// Each MCD has its own IO-debug store behind the pair, seeded by "training_words".
TEST(GorvaleMcBlocks, IoDebugStorePerMcd)
{
    GorvaleMcBar bar(nlohmann::json{{"mc", {{"training_words", {{"11", {1, 2, 3, 4, 5, 6}}}}}}});
    for (std::uint32_t mcd = 0; mcd < 6; ++mcd) {
        bar.SelectMcd(mcd, 1u << mcd);
        bar.Write(kGorvaleMcBlocksIoDebugIndex, 0x0B);
        EXPECT_EQ(bar.Read(kGorvaleMcBlocksIoDebugData), mcd + 1);
    }
    bar.SelectMcd(1, 1u << 1);
    bar.Write(kGorvaleMcBlocksIoDebugIndex, 0x100);
    bar.Write(kGorvaleMcBlocksIoDebugData, 0xABCD);
    EXPECT_EQ(bar.model.PeekTrainingWord(1, 0x100), 0xABCDu);
    EXPECT_EQ(bar.model.PeekTrainingWord(0, 0x100), 0u);
    EXPECT_THROW(GorvaleMcBar(nlohmann::json{{"mc", {{"training_words", {{"11", {1, 2, 3, 4}}}}}}}),
                 pravik::sim::MachineError);
}

// A write of 0xA77 zeroes the SEQ counts of the tiles it reaches, one of 0x9F6 the ARB counts;
// the other tiles keep theirs.
TEST(GorvaleMcBlocks, CounterControlsRestartTheWrittenTilesCounts)
{
    GorvaleMcBar bar;
    const std::uint32_t seqCounts[] = {0xA79, 0xA7A, 0xA7B, 0xA7C, 0xAD9, 0xADA, 0xADB, 0xADC};
    for (std::uint32_t mcd = 0; mcd < 2; ++mcd) {
        for (const std::uint32_t count : seqCounts) {
            bar.model.PokeMcdRegister(mcd, count, 100);
        }
        bar.model.PokeMcdRegister(mcd, 0x9F8, 7);
        bar.model.PokeMcdRegister(mcd, 0x9F9, 8);
    }
    bar.SelectMcd(1, 1u << 1);
    bar.Write(0xA77, 0x80000000);
    EXPECT_EQ(bar.Read(0xA77), 0x80000000u);
    for (const std::uint32_t count : seqCounts) {
        EXPECT_EQ(bar.model.PeekMcdRegister(1, count), 0u) << count;
        EXPECT_EQ(bar.model.PeekMcdRegister(0, count), 100u) << count;
    }
    EXPECT_EQ(bar.model.PeekMcdRegister(1, 0x9F8), 7u);
    bar.Write(0x9F6, 0x1FFF000);
    EXPECT_EQ(bar.model.PeekMcdRegister(1, 0x9F8), 0u);
    EXPECT_EQ(bar.model.PeekMcdRegister(1, 0x9F9), 0u);
    EXPECT_EQ(bar.model.PeekMcdRegister(0, 0x9F9), 8u);
}

// The board's tile count gives the channel code of two channels a tile; the remap is in order;
// a given dword wins.
TEST(GorvaleMcBlocks, TileCountGivesTheChannelCode)
{
    struct Case {
        nlohmann::json params;
        std::uint32_t code;
    };
    const Case cases[] = {{nlohmann::json::object(), 7},
                          {{{"mc_tiles", 1}}, 1},
                          {{{"mc_tiles", 2}}, 2},
                          {{{"mc_tiles", 3}}, 5},
                          {{{"mc_tiles", 4}}, 3},
                          {{{"mc_tiles", 5}}, 6},
                          {{{"dwords", {{"0x2004", "0x8000"}}}}, 8}};
    for (const Case& test : cases) {
        GorvaleMcBar bar(test.params);
        EXPECT_EQ((bar.Read(0x801) >> 12) & 0xF, test.code) << test.params.dump();
        EXPECT_EQ(bar.Read(0x802), 0xFAC688u);
    }
    EXPECT_THROW(GorvaleMcBar(nlohmann::json{{"mc_tiles", 7}}), pravik::sim::MachineError);
}

// 0x30D5 counts from the first select of counter 13 on, one every 8192 reference periods, from
// the value it held; another select leaves it plain.
TEST(GorvaleMcBlocks, CounterThirteenFollowsVirtualTime)
{
    GorvaleMcBar bar(nlohmann::json{{"reference_khz", 8192}, {"dwords", {{"0xC354", 5}}}});
    EXPECT_EQ(bar.Read(0x30D5), 5u);
    bar.machine->Clock().Sleep(10);
    EXPECT_EQ(bar.Read(0x30D5), 5u);
    bar.Write(0x30D4, 13);
    EXPECT_EQ(bar.Read(0x30D5), 5u);
    bar.machine->Clock().Sleep(20);
    bar.Write(0x30D4, 13);
    EXPECT_EQ(bar.Read(0x30D5), 25u);
    EXPECT_EQ(bar.Read(0x30D4), 13u);
}

}  // namespace
