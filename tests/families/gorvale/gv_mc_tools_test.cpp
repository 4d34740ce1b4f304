// The Gorvale memory-controller console tools through the PRAVIK_MC_ exports on simulated
// boards: help, configuration keys, GECC, the DMA copy, the frame-buffer save file, the logs and
// the GDDR5 device readout.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "pravik/frame/pravik_mc.h"
#include "pravik/platform/sim/gorvale/gorvale_mc_tool_blocks.h"
#include "tests/families/gorvale/gv_mc_console_host.h"
#include "tests/families/gorvale/gv_mc_fixture.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kFrameBufferLocation = 0x809;
constexpr std::uint32_t kGeccState = 0x9C9;
constexpr std::uint32_t kSeqControl = 0xA25;

sim::GorvaleMcToolBlocks& ToolBlocks()
{
    return GorvaleBoard::Registers().Blocks<sim::GorvaleMcToolBlocks>();
}

class GvMcTools : public GvMcTest {
protected:
    void StartChip(std::uint16_t chip, nlohmann::json registers = nlohmann::json::object())
    {
        registers["0xA80"] = kGvGddr5Misc0;
        Start(GvMcBoard(chip, registers));
    }
    std::uint32_t VideoDword(std::uint64_t address)
    {
        return GorvaleBoard::Registers().VideoMemory().Peek(address);
    }
    void SetVideoDword(std::uint64_t address, std::uint32_t value)
    {
        GorvaleBoard::Registers().VideoMemory().Poke(address, value);
    }
};

TEST_F(GvMcTools, FourChannelsSetTheTwoChannelBitAndChannelCodeTwo)
{
    StartChip(kLumetId, {{"0xC8C", 0}});
    EXPECT_EQ(PRAVIK_MC_SetConfig(handle, 8, 4), 0u);
    EXPECT_EQ(Reg(0xC8C) & 1, 1u);
    EXPECT_EQ((Reg(0x801) >> 12) & 0xF, 2u);
    std::uint32_t channels = 0;
    EXPECT_EQ(PRAVIK_MC_GetConfig(handle, 8, &channels), 0u);
    EXPECT_EQ(channels, 4u);
    EXPECT_NE(PRAVIK_MC_SetConfig(handle, 8, 5), 0u);
}

// GECC shrinks the reported size by a sixteenth and gives it back.
TEST_F(GvMcTools, GeccOnABorrakBoardOf2048MbMovesTheSizeAndTheFrameBufferTop)
{
    StartChip(kBorrakId, {{"0x150A", 2048}, {"0x809", 0x007F0000}, {"0x9C9", 0}});
    ToolBlocks().Dma().SetMovesData(false);
    EXPECT_EQ(PRAVIK_MC_SetGECC(handle, 1), 0u);
    EXPECT_EQ(Reg(kGvMemorySize), 1920u);
    EXPECT_EQ(Reg(kFrameBufferLocation), 0x00770000u);
    EXPECT_EQ(Reg(kGeccState) & 1, 1u);
    std::uint32_t state = 0;
    EXPECT_EQ(PRAVIK_MC_GetGECC(handle, &state), 0u);
    EXPECT_EQ(state, 1u);
    EXPECT_EQ(PRAVIK_MC_SetGECC(handle, 0), 0u);
    EXPECT_EQ(Reg(kGvMemorySize), 2048u);
    EXPECT_EQ(Reg(kFrameBufferLocation), 0x007F0000u);
}

TEST_F(GvMcTools, GeccFillsMemoryWithThePatternAndGivesTheFirst16KbBack)
{
    StartChip(kBorrakId, {{"0x150A", 4}, {"0x809", 0x00000000}, {"0x5C9", 0x1234}});
    SetVideoDword(0x100, 0xCAFE);
    EXPECT_EQ(PRAVIK_MC_SetGECC(handle, 1), 0u);
    EXPECT_EQ(VideoDword(0x100), 0xCAFEu);
    EXPECT_EQ(VideoDword(0x4000), 0x55555555u);
    EXPECT_EQ(VideoDword(0x1FFFFC), 0x55555555u);
    EXPECT_EQ(Reg(0x5C9), 0x1234u);
}

TEST_F(GvMcTools, GeccIsBorrakOnly)
{
    StartChip(kLumetId);
    std::uint32_t state = 7;
    EXPECT_NE(PRAVIK_MC_GetGECC(handle, &state), 0u);
    EXPECT_FALSE(GvMc().GetGECC(&state));
    EXPECT_EQ(state, 0u);
    EXPECT_NE(PRAVIK_MC_SetGECC(handle, 1), 0u);
}

TEST_F(GvMcTools, AGeccStateTheBoardHoldsOrAnUnknownStateChangesNothing)
{
    StartChip(kBorrakId, {{"0x150A", 2048}, {"0x9C9", 1}});
    const std::size_t mark = Mark();
    EXPECT_EQ(PRAVIK_MC_SetGECC(handle, 1), 0u);
    EXPECT_EQ(PRAVIK_MC_SetGECC(handle, 2), 0u);
    for (const std::uint32_t reg : {kGvMemorySize, kFrameBufferLocation, kGeccState, kSeqControl}) {
        EXPECT_TRUE(RegisterWrites(reg, mark).empty()) << std::hex << reg;
    }
}

TEST_F(GvMcTools, ACopyInChunksAdvancesBothAddressesAndMovesTheData)
{
    StartChip(kLumetId, {{"0x809", 0x00FF0000}});
    SetVideoDword(0x2FFFFC, 0x1357);
    EXPECT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0, 0x100000, 0x400000, 0x300000), 0u);
    EXPECT_EQ(ToolBlocks().Dma().Copies(), 3u);
    EXPECT_EQ(VideoDword(0x6FFFFC), 0x1357u);
}

TEST_F(GvMcTools, ChunksOfZeroOrAbove2MbAreRefusedAndABusyEngineFailsTheCopy)
{
    StartChip(kLumetId, {{"0x809", 0x00FF0000}});
    EXPECT_NE(PRAVIK_MC_MemoryCopyDMA(handle, 0, 0, 0x1000, 0x1000), 0u);
    EXPECT_NE(PRAVIK_MC_MemoryCopyDMA(handle, 0, 0x200001, 0x1000, 0x1000), 0u);
    EXPECT_EQ(ToolBlocks().Dma().Copies(), 0u);
    EXPECT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0, 0x200000, 0x1000, 0), 0u);
    ToolBlocks().DmaBusy().SetNever(true);
    EXPECT_NE(PRAVIK_MC_MemoryCopyDMA(handle, 0, 0x1000, 0x1000, 0x3000), 0u);
    EXPECT_EQ(ToolBlocks().Dma().Copies(), 1u);
}

}  // namespace
}  // namespace pravik::test
