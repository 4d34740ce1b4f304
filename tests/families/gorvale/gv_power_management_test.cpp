// The Gorvale power-gating answers over the PM exports on simulated Gorvale boards: Ostrel and
// Quarn read the blocks' status and state bits and the moves of the DRMDMA, MC and GFX counters
// behind 0x23C/0x23D; Borrak, Lumet and Ziben answer nothing.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/frame/pravik_pm.h"
#include "tests/families/gorvale/gorvale_board.h"

namespace pravik::test {
namespace {

// Export indices of the power-gating blocks.
constexpr std::uint32_t kQvn = 0;
constexpr std::uint32_t kMc = 2;
constexpr std::uint32_t kGfxCoarse = 4;
constexpr std::uint32_t kGfxStatic = 6;
constexpr std::uint32_t kPipe5 = 12;
constexpr std::uint32_t kSdma = 13;

std::uint32_t Capabilities(DeviceHandle handle, std::uint32_t block)
{
    std::uint32_t capabilities = 0xEE;
    EXPECT_EQ(PRAVIK_PM_QueryPowerGating(handle, block, &capabilities), PRAVIK_RESULT_OK);
    return capabilities;
}

struct CapabilityCase {
    std::uint32_t block;
    std::uint32_t capabilities;  // status 1, state 4, count 8; never switchable
};

class GorvalePowerGatingChip : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(GorvalePowerGatingChip, OstrelAndQuarnAnswerTheirBlocksAndTheOtherChipsNone)
{
    const std::uint16_t chip = GetParam();
    const DeviceHandle handle = GorvaleChipBoard(chip).Start();
    ASSERT_NE(handle, 0u);
    const bool answers = chip == kOstrelId || chip == kQuarnId;
    for (const CapabilityCase& c :
         {CapabilityCase{kQvn, 0x4}, CapabilityCase{kMc, 0xD}, CapabilityCase{kGfxStatic, 0x1},
          CapabilityCase{kPipe5, 0x5}, CapabilityCase{kSdma, 0}}) {
        SCOPED_TRACE(c.block);
        EXPECT_EQ(Capabilities(handle, c.block), answers ? c.capabilities : 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Chips, GorvalePowerGatingChip,
                         ::testing::Values(kOstrelId, kQuarnId, kBorrakId, kLumetId, kZibenId));

// Power gating cannot be switched, and the switch says so.
TEST(GorvalePowerGating, SwitchingPowerGatingFails)
{
    const DeviceHandle handle = OstrelBoard().Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_PM_SetPowerGatingControl(handle, kMc, 1), PRAVIK_RESULT_FAILED);
    std::uint32_t capabilities = 0;
    EXPECT_EQ(PRAVIK_PM_QueryPowerGating(handle, kMc, &capabilities), PRAVIK_RESULT_OK);
    EXPECT_EQ(capabilities & 0x2, 0u);
}

TEST(GorvalePowerGating, StatusAndStateBitsOfTheBlocks)
{
    GorvaleBoard board = QuarnBoard();
    board.registers = {{"12503", 0x8}, {"6006", 0x80000000u}, {"33790", 0x2}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0xEE;
    EXPECT_EQ(PRAVIK_PM_GetPowerGatingStatus(handle, kGfxStatic, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(PRAVIK_PM_GetPowerGatingStatus(handle, 5, &value), PRAVIK_RESULT_OK);  // dynamic
    EXPECT_EQ(value, 0u);
    // The state export reads 0 for a gated block.
    EXPECT_EQ(PRAVIK_PM_GetPowerGatingState(handle, kPipe5, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(PRAVIK_PM_GetPowerGatingState(handle, kQvn, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u);
}

// The first look only takes the counter; a later one says whether it moved (the export reads 0
// for a gated block).
TEST(GorvalePowerGating, ACountedBlockIsGatedWhenItsCounterMovedSinceTheLastLook)
{
    const DeviceHandle handle = OstrelBoard().Start();
    ASSERT_NE(handle, 0u);
    CGVGraphicsDevice& device = GorvaleBoard::Device();
    const auto setCounter = [&device](std::uint32_t count) {
        device.MMRegWrite32(0x23C, 0x408);
        device.MMRegWrite32(0x23D, count);
    };
    std::uint32_t count = 0xEE;
    EXPECT_EQ(PRAVIK_PM_GetPowerGatingCount(handle, kGfxCoarse, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 0u);
    setCounter(0x50007);
    std::uint32_t state = 0xEE;
    for (const auto& [counter, gated] :
         {std::pair{0x50007u, 1u}, std::pair{0x50007u, 1u}, std::pair{0x9u, 0u}}) {
        setCounter(counter);
        EXPECT_EQ(PRAVIK_PM_GetPowerGatingState(handle, kGfxCoarse, &state), PRAVIK_RESULT_OK);
        EXPECT_EQ(state, gated);
    }
    EXPECT_EQ(PRAVIK_PM_GetPowerGatingCount(handle, kGfxCoarse, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 9u);
}

}  // namespace
}  // namespace pravik::test
