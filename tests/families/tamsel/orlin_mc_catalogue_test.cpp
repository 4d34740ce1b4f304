// The Orlin memory-controller control's register catalogue on a simulated Orlin board: access
// by offset, names, lists and groups that select each row's MCD and give the selection back,
// and the frame-buffer dword window.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/families/tamsel/orlin_mc_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kSeqControlOffset = 0x2894;  // 2597, one row per MCD

DeviceHandle StartMemory(std::uint32_t misc0)
{
    return OrlinMcBoard({{"2688", misc0}, {"2048", 0x12}, {"2088", 0x102}}).Start();
}

void PokeSeqControl()
{
    for (std::uint32_t mcd = 0; mcd < 4; ++mcd) {
        TamselBoard::Registers().PokeMcdRegister(mcd, kSeqControl, 0x500 + mcd);
    }
}

TEST(OrlinMcCatalogue, ReadRegReachesATrainingWordOnlyWhereTheTableNamesOne)
{
    ASSERT_NE(StartMemory(kGddr5Misc0), 0u);
    TamselBoard::Registers().PokeTrainingWord(1, 1, 0xD1D1);
    std::uint32_t value = 0;
    ASSERT_TRUE(OrlinMc().ReadReg(0x1, &value));
    EXPECT_EQ(value, 0xD1D1u) << "MC_IO_DEBUG_UP_1 under the caller's MCD 1";
    PokeSeqControl();
    ASSERT_TRUE(OrlinMc().ReadReg(kSeqControlOffset, &value));
    EXPECT_EQ(value, 0x501u) << "no MCD is selected for a row with one";
    ExpectCallerSelection();
    ASSERT_TRUE(OrlinMc().WriteReg(0x1, 0xAB));
    EXPECT_EQ(TamselBoard::Registers().PeekTrainingWord(1, 1), 0xABu);
}

TEST(OrlinMcCatalogue, OnOtherMemoryTheSameOffsetIsARegister)
{
    ASSERT_NE(StartMemory(kDdr3Misc0), 0u);
    TamselBoard::Registers().PokeTrainingWord(1, 1, 0xD1D1);
    TamselBoard::Registers().PokeIndex(0, 0x5150);
    std::uint32_t value = 0;
    ASSERT_TRUE(OrlinMc().ReadReg(0x1, &value));
    EXPECT_EQ(value, 0x5150u) << "register 0x1 >> 2";
}

TEST(OrlinMcCatalogue, NamesAndOffsetsFindTheirRows)
{
    ASSERT_NE(StartMemory(kGddr5Misc0), 0u);
    char name[29] = {};
    ASSERT_TRUE(OrlinMc().RegOffToName(kSeqControlOffset, 0x200, 1, name));
    EXPECT_STREQ(name, "MC_SEQ_CNTL-MCD2");
    EXPECT_FALSE(OrlinMc().RegOffToName(kSeqControlOffset, 0x200, 0, name)) << "internal";
    ASSERT_TRUE(OrlinMc().RegOffToName(0x2A9C, 0x300, 0, name));
    EXPECT_STREQ(name, "MC_SEQ_BIT_REMAP_B0_D1-MCD3");
    std::uint32_t offset = 0;
    ASSERT_TRUE(OrlinMc().RegNameToOff("MC_ARB_SCRAMBLE_KEY1", &offset));
    EXPECT_EQ(offset, 0x2810u);
    EXPECT_FALSE(OrlinMc().RegNameToOff("mc_arb_scramble_key1", &offset)) << "case counts";
    ASSERT_TRUE(OrlinMc().RegGroupNameToOff("MC_SEC_BIT_REMAP_Bx_D0", &offset, 0));
    EXPECT_EQ(offset, 0x2A8Cu);
    ASSERT_TRUE(OrlinMc().RegOffToGroupName(0x9, 0, name));
    EXPECT_STREQ(name, "MC_IO_DEBUG_UP_9-x");
    EXPECT_FALSE(OrlinMc().RegOffToGroupName(0x2004, 0, name)) << "group 0";
    EXPECT_FALSE(OrlinMc().RegGroupNameToOff("MC_IO_DEBUG_DQBxx_TXPHASE_D0", &offset, 0))
        << "a group of the other table";
}

TEST(OrlinMcCatalogue, ReadRegListSelectsEachRowsMcdAndStopsAtAMissingRow)
{
    ASSERT_NE(StartMemory(kDdr3Misc0), 0u);
    PokeSeqControl();
    const std::uint32_t offsets[] = {kSeqControlOffset, kSeqControlOffset, 0x2760};
    const std::uint32_t selects[] = {0x100, 0x300, 0xF};
    std::uint32_t values[3] = {};
    std::uint32_t count = 3;
    ASSERT_TRUE(OrlinMc().ReadRegList(offsets, selects, 1, values, &count));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(values[0], 0x501u);
    EXPECT_EQ(values[1], 0x503u);
    ExpectCallerSelection();
    count = 3;
    EXPECT_FALSE(OrlinMc().ReadRegList(offsets, selects, 0, values, &count));
    EXPECT_EQ(count, 0u) << "internal rows are not visible";
    ExpectCallerSelection();
}

TEST(OrlinMcCatalogue, WriteRegListWritesReadsBackAndSyncsOnlyAfterAWrite)
{
    ASSERT_NE(StartMemory(kGddr5Misc0), 0u);
    std::uint32_t count = 0;
    ASSERT_TRUE(OrlinMc().WriteRegList(nullptr, nullptr, nullptr, &count));
    EXPECT_TRUE(RegisterWrites(2647).empty());
    const std::uint32_t offsets[] = {kSeqControlOffset, 0x1};
    const std::uint32_t selects[] = {0x200, 0x100};
    const std::uint32_t values[] = {0x77, 0x88};
    count = 2;
    ASSERT_TRUE(OrlinMc().WriteRegList(offsets, selects, values, &count));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(TamselBoard::Registers().PeekMcdRegister(2, kSeqControl), 0x77u);
    EXPECT_EQ(TamselBoard::Registers().PeekMcdRegister(1, kSeqControl), 0u);
    EXPECT_EQ(TamselBoard::Registers().PeekTrainingWord(1, 1), 0x88u);
    EXPECT_EQ(RegisterWrites(2647).size(), 12u) << "one clock sync";
    ExpectCallerSelection();
}

TEST(OrlinMcCatalogue, AGroupIsReadInTableOrderUpToTheCapacity)
{
    ASSERT_NE(StartMemory(kDdr3Misc0), 0u);
    for (std::uint32_t lane = 0; lane < 8; ++lane) {
        TamselBoard::Registers().PokeTrainingWord(1, 0x120 + lane, 0x40 + lane);
    }
    std::uint32_t offsets[8] = {}, selects[8] = {}, values[8] = {};
    std::uint32_t count = 8;
    ASSERT_TRUE(OrlinMc().ReadRegGroup(0x120, offsets, selects, 0, values, &count));
    ASSERT_EQ(count, 8u);
    for (std::uint32_t lane = 0; lane < 8; ++lane) {
        EXPECT_EQ(offsets[lane], 0x120 + lane);
        EXPECT_EQ(selects[lane], 0xFu);
        EXPECT_EQ(values[lane], 0u) << "all MCDs selected: MCD 0 is read";
    }
    count = 3;
    ASSERT_TRUE(OrlinMc().ReadRegGroup(0x123, offsets, selects, 0, values, &count));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(offsets[2], 0x122u) << "the group from its first row";
    count = 8;
    ASSERT_TRUE(OrlinMc().ReadRegGroup(0x2760, offsets, selects, 0, values, &count));
    EXPECT_EQ(count, 1u) << "a row of group 0 is its own group";
    count = 8;
    EXPECT_FALSE(OrlinMc().ReadRegGroup(0x4, offsets, selects, 0, values, &count));
    EXPECT_EQ(count, 0u);
    ExpectCallerSelection();
}

TEST(OrlinMcCatalogue, WriteRegGroupReachesEachMcdOfTheGroup)
{
    ASSERT_NE(StartMemory(kGddr5Misc0), 0u);
    std::uint32_t offsets[8] = {}, selects[8] = {};
    std::uint32_t count = 8;
    ASSERT_TRUE(OrlinMc().WriteRegGroup(0x2A4C, 0x3210, offsets, selects, 0, &count));
    EXPECT_EQ(count, 4u);
    for (std::uint32_t mcd = 0; mcd < 4; ++mcd) {
        EXPECT_EQ(TamselBoard::Registers().PeekMcdRegister(mcd, 0x2A4C / 4), 0x3210u) << mcd;
        EXPECT_EQ(TamselBoard::Registers().PeekMcdRegister(mcd, 0x2A50 / 4), 0u) << mcd;
        EXPECT_EQ(selects[mcd], mcd << 8);
    }
    EXPECT_TRUE(RegisterWrites(2647).empty()) << "no clock sync";
    ExpectCallerSelection();
}

TEST(OrlinMcCatalogue, FrameBufferDwordsGoThroughTheWindow)
{
    ASSERT_NE(StartMemory(kGddr5Misc0), 0u);
    OrlinMc().WriteIndirectReg(0x10000, 0, 0xFEEDu);
    EXPECT_EQ(TamselBoard::Registers().VideoMemory().Peek(0x10000), 0xFEEDu);
    EXPECT_EQ(RegisterWrites(0).back(), 0x80010000u);
    EXPECT_EQ(RegisterWrites(6).back(), 0u);
    TamselBoard::Registers().VideoMemory().Poke(0x8000000 + 0x20, 0x1234);  // 128 MB up
    EXPECT_EQ(OrlinMc().ReadIndirectReg(0x8000020, 0), 0x1234u);
    OrlinMc().ReadIndirectReg(0x20, 1);
    EXPECT_EQ(RegisterWrites(6).back(), 2u) << "bits 62:31 of the offset";
}

}  // namespace
}  // namespace pravik::test
