// The Farvale memory-controller control's register access by offset, name, list and group on
// simulated GDDR5 and GDDR3 boards, each list and group call giving the MCD selection back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/frame/pravik_mc.h"
#include "tests/families/farvale/fv_mc_fixture.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kCallerMcConfig = 0x23;
constexpr std::uint32_t kCallerTileSelect = 0x204;

class FvMcRegisters : public FvMcTest {
protected:
    void StartWith(std::uint32_t misc0)
    {
        Start(FvMcBoard(
            kQuistId,
            {{"0xA80", misc0}, {"0x800", kCallerMcConfig}, {"0x828", kCallerTileSelect}}));
    }
    void ExpectCallerSelection()
    {
        EXPECT_EQ(Reg(kMcConfig), kCallerMcConfig);
        EXPECT_EQ(Reg(kTileSelect), kCallerTileSelect);
    }
};

TEST_F(FvMcRegisters, NamesMatchWithoutRegardToCaseAndOffsetsNeedTheirMcd)
{
    StartWith(kGddr5Misc0);
    std::uint32_t offset = 0;
    EXPECT_EQ(PRAVIK_MC_RegNameToOff(handle, "mc_seq_cntl-mcd2", &offset), 0u);
    EXPECT_EQ(offset, 0x2894u);
    char name[PRAVIK_MC_TEXT_SIZE] = {};
    EXPECT_EQ(PRAVIK_MC_RegOffToName(handle, 0x2894, 0x200, 0, name), 0u);
    EXPECT_STREQ(name, "MC_SEQ_CNTL-MCD2");
    EXPECT_NE(PRAVIK_MC_RegOffToName(handle, 0x2894, 0xF, 0, name), 0u);
    EXPECT_NE(PRAVIK_MC_RegNameToOff(handle, "MC_SEQ_CNTL", &offset), 0u);
}

struct ReadRegCase {
    std::uint32_t misc0;
    bool ioDebug;
};

class FvMcReadReg : public FvMcRegisters, public testing::WithParamInterface<ReadRegCase> {};

// Offset 0x120 is the IO-debug word MC_IO_DEBUG_DQB0L_TXPHASE_D0 in the other types' table;
// the GDDR5 table has no row there, so it is MM dword 0x48.
TEST_P(FvMcReadReg, TheTableDecidesTheSpaceOfAnOffset)
{
    StartWith(GetParam().misc0);
    FarvaleBoard::Registers().PokeTrainingWord(2, 0x120, 0x1111);  // the caller's MCD
    SetReg(0x48, 0x2222);
    const std::size_t mark = Mark();
    std::uint32_t value = 0;
    EXPECT_EQ(PRAVIK_MC_ReadReg(handle, 0x120, &value), 0u);
    EXPECT_EQ(value, GetParam().ioDebug ? 0x1111u : 0x2222u);
    EXPECT_EQ(RegisterWrites(kIoDebugIndex, mark).empty(), !GetParam().ioDebug);
    EXPECT_TRUE(RegisterWrites(kMcConfig, mark).empty());
}

INSTANTIATE_TEST_SUITE_P(Types, FvMcReadReg,
                         testing::Values(ReadRegCase{kGddr3Misc0, true},
                                         ReadRegCase{kGddr5Misc0, false}));

TEST_F(FvMcRegisters, TheListLeavesOutExtendedRowsUnlessAllAreAsked)
{
    StartWith(kGddr5Misc0);
    std::uint32_t offsets[10] = {};
    std::uint32_t selects[10] = {};
    std::uint32_t count = 10;
    EXPECT_EQ(PRAVIK_MC_GetRegList(handle, offsets, selects, 0, &count), 0u);
    EXPECT_EQ(count, 7u) << "rows 7, 8 and 9 are extended";
    EXPECT_EQ(offsets[6], 0x2778u);
    count = 10;
    EXPECT_EQ(PRAVIK_MC_GetRegList(handle, offsets, selects, 1, &count), 0u);
    EXPECT_EQ(count, 10u);
}

TEST_F(FvMcRegisters, AGroupReadsEveryMemberWithItsOwnMcdAndGivesTheSelectionBack)
{
    StartWith(kGddr5Misc0);
    std::vector<std::uint32_t> offsets(20);
    std::vector<std::uint32_t> selects(20);
    std::vector<std::uint32_t> values(20);
    std::uint32_t count = 20;
    const std::size_t mark = Mark();
    EXPECT_EQ(PRAVIK_MC_ReadRegGroup(handle, 0x2A90, offsets.data(), selects.data(), 1,
                                     values.data(), &count),
              0u);
    ASSERT_EQ(count, 16u);
    for (std::uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(offsets[i], 0x2A8Cu + 4 * (i % 4)) << i;
        EXPECT_EQ(selects[i], 0x100u * (i / 4)) << i;
    }
    std::vector<std::uint32_t> expected;
    for (std::uint32_t mcd = 0; mcd < 4; ++mcd) {
        expected.insert(expected.end(), 4, pravik::mc::McConfigOf(mcd));
    }
    expected.push_back(kCallerMcConfig);
    EXPECT_EQ(RegisterWrites(kMcConfig, mark), expected);
    ExpectCallerSelection();
    count = 20;
    EXPECT_NE(PRAVIK_MC_ReadRegGroup(handle, 0x2A90, offsets.data(), selects.data(), 0,
                                     values.data(), &count),
              0u)
        << "every row at 0x2A90 is extended";
    EXPECT_EQ(count, 0u);
    ExpectCallerSelection();
}

TEST_F(FvMcRegisters, ARegisterWithoutAGroupIsItsOwnGroup)
{
    StartWith(kGddr5Misc0);
    SetReg(0x2898 / 4, 0x5A5A);
    std::uint32_t offset = 0;
    std::uint32_t select = 0;
    std::uint32_t value = 0;
    std::uint32_t count = 8;
    EXPECT_EQ(PRAVIK_MC_ReadRegGroup(handle, 0x2898, &offset, &select, 0, &value, &count), 0u);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(value, 0x5A5Au);
    EXPECT_EQ(select, 0xFu);
    ExpectCallerSelection();
}

TEST_F(FvMcRegisters, AListWritesEachPairWithItsMcdThenSyncsOnce)
{
    StartWith(kGddr5Misc0);
    const std::uint32_t offsets[] = {0x2894, 0x2894, 0x9};
    const std::uint32_t selects[] = {0x100, 0x300, 0x200};
    const std::uint32_t values[] = {0x11, 0x33, 0x99};
    std::uint32_t count = 3;
    testing::internal::CaptureStdout();
    EXPECT_EQ(PRAVIK_MC_WriteRegList(handle, offsets, selects, values, &count), 0u);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("MCLK and YCLK Synchronized !"),
              std::string::npos);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(FarvaleBoard::Registers().PeekTrainingWord(2, 0x9), 0x99u);
    EXPECT_EQ(FarvaleBoard::Registers().PeekTrainingWord(1, 0x9), 0u);
    ExpectCallerSelection();
}

TEST_F(FvMcRegisters, AListWhoseFirstPairIsUnknownWritesAndPrintsNothing)
{
    StartWith(kGddr5Misc0);
    const std::uint32_t offsets[] = {0x2894, 0x2004};
    const std::uint32_t selects[] = {0xF, 0xF};
    const std::uint32_t values[] = {1, 2};
    std::uint32_t count = 2;
    const std::size_t mark = Mark();
    testing::internal::CaptureStdout();
    EXPECT_NE(PRAVIK_MC_WriteRegList(handle, offsets, selects, values, &count), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(RegisterWrites(0x2004 / 4, mark).empty());
    EXPECT_TRUE(RegisterWrites(0xA57, mark).empty()) << "no clock sync";
    ExpectCallerSelection();
}

TEST_F(FvMcRegisters, GroupNamesAndTheirFirstVisibleRows)
{
    StartWith(kGddr3Misc0);
    char name[PRAVIK_MC_TEXT_SIZE] = {};
    EXPECT_EQ(PRAVIK_MC_RegOffToGroupName(handle, 0x121, 0, name), 0u);
    EXPECT_STREQ(name, "MC_IO_DEBUG_DQBxx_TXPHASE_D0");
    std::uint32_t offset = 0;
    EXPECT_EQ(PRAVIK_MC_RegGroupNameToOff(handle, "MC_IO_DEBUG_EDC_RXPHASE_Dx", &offset, 0), 0u);
    EXPECT_EQ(offset, 0x109u);
    EXPECT_NE(PRAVIK_MC_RegGroupNameToOff(handle, "unknown group", &offset, 1), 0u);
    EXPECT_NE(PRAVIK_MC_RegOffToGroupName(handle, 0x2004, 1, name), 0u) << "no group";
}

}  // namespace
}  // namespace pravik::test
