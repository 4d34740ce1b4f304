// The Gorvale memory-controller control's register access through the PRAVIK_MC_ exports: the
// table the memory type picks, the space and instance of a row, the lists and groups, and the
// caller's instance selects given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/frame/pravik_mc.h"
#include "tests/families/gorvale/gv_mc_fixture.h"

namespace pravik::test {
namespace {

class GvMcRegisters : public GvMcTest {
protected:
    void StartWith(std::uint32_t misc0, std::uint16_t chip = kLumetId)
    {
        Start(GvMcBoard(chip, {{"0xA80", misc0}}));
    }
    std::uint32_t TableRows(std::uint32_t includeAll, std::uint32_t count = 300)
    {
        std::vector<std::uint32_t> offsets(300);
        std::vector<std::uint32_t> selects(300);
        EXPECT_EQ(PRAVIK_MC_GetRegList(handle, offsets.data(), selects.data(), includeAll, &count),
                  0u);
        return count;
    }
    std::string Name(std::uint32_t offset, std::uint32_t selector)
    {
        char name[PRAVIK_MC_TEXT_SIZE] = "untouched";
        if (PRAVIK_MC_RegOffToName(handle, offset, selector, 0, name) != 0) {
            return "none";
        }
        return name;
    }
};

struct TableCase {
    std::uint32_t misc0;
    std::uint32_t rows;
    std::uint32_t visibleRows;
};

class GvMcTables : public GvMcRegisters, public testing::WithParamInterface<TableCase> {};

TEST_P(GvMcTables, MemoryTypePicksTheTable)
{
    StartWith(GetParam().misc0);
    EXPECT_EQ(TableRows(1), GetParam().rows);
    EXPECT_EQ(TableRows(0), GetParam().visibleRows);
    // Only the first ten rows are looked at (none of them is extended after the tenth).
    EXPECT_EQ(TableRows(1, 10), 10u);
    EXPECT_EQ(TableRows(0, 10), 7u);
}

INSTANTIATE_TEST_SUITE_P(Types, GvMcTables,
                         testing::Values(TableCase{kGvGddr5Misc0, 252, 118},
                                         TableCase{kGvDdr3Misc0, 133, 91}));

TEST_F(GvMcRegisters, ReadRegTakesTheSpaceOfTheFirstRowAndElseTheRegister)
{
    StartWith(kGvGddr5Misc0);
    // 0x1 is MC_IO_DEBUG_UP_1-MCD0 first: the IO-debug word 1.
    ASSERT_EQ(PRAVIK_MC_WriteReg(handle, 0x1, 0x11223344), 0u);
    EXPECT_EQ(Reg(kGvIoDebugIndex), 0x1u);
    EXPECT_EQ(Reg(kGvIoDebugData), 0x11223344u);
    std::uint32_t value = 0;
    SetReg(kGvIoDebugIndex, 0x9);
    ASSERT_EQ(PRAVIK_MC_ReadReg(handle, 0x1, &value), 0u);
    EXPECT_EQ(value, 0x11223344u);
    // No row has 0x3000: register dword 0xC00.
    SetReg(0xC00, 0xCAFE);
    ASSERT_EQ(PRAVIK_MC_ReadReg(handle, 0x3000, &value), 0u);
    EXPECT_EQ(value, 0xCAFEu);
    ASSERT_EQ(PRAVIK_MC_WriteReg(handle, 0x2A00, 0x5000AB00), 0u);
    EXPECT_EQ(Reg(0xA80), 0x5000AB00u);
}

TEST_F(GvMcRegisters, NamesByOffsetAndInstance)
{
    StartWith(kGvGddr5Misc0);
    EXPECT_EQ(Name(0x2894, 0x300), "MC_SEQ_CNTL-MCD3");
    EXPECT_EQ(Name(0x3230, 0x201), "MC_XBAR_TWOCHAN-MCC2");
    EXPECT_EQ(Name(0x2A04, 0xF), "MC_SEQ_MISC1-MR1/MR0");
    EXPECT_EQ(Name(0x2894, 0xF), "none");
    std::uint32_t offset = 0;
    EXPECT_EQ(PRAVIK_MC_RegNameToOff(handle, "MC_SEQ_MISC7", &offset), 0u);
    EXPECT_EQ(offset, 0x2A64u);
    // Names match exactly.
    EXPECT_NE(PRAVIK_MC_RegNameToOff(handle, "mc_seq_misc7", &offset), 0u);
}

TEST_F(GvMcRegisters, ListStopsAtAnUnknownRegisterAndGivesTheSelectsBack)
{
    StartWith(kGvGddr5Misc0, kBorrakId);
    SetReg(kGvMccSelect, 0x25);
    SetReg(kGvMcdSelect, 0x113);
    const std::uint32_t offsets[] = {0x2004, 0x3230, 0x1234};
    const std::uint32_t selects[] = {0xF, 0x301, 0xF};
    std::uint32_t values[3] = {};
    std::uint32_t count = 3;
    EXPECT_NE(PRAVIK_MC_ReadRegList(handle, offsets, selects, 0, values, &count), 0u);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(Reg(kGvMccSelect), 0x25u);
    EXPECT_EQ(Reg(kGvMcdSelect), 0x113u);
    // The MCC row selected MCC 3 (read select and write bit), the plain row the MCDs.
    const std::vector<std::uint32_t> mcc = RegisterWrites(kGvMccSelect);
    EXPECT_NE(std::find(mcc.begin(), mcc.end(), 0x38u), mcc.end());
    const std::vector<std::uint32_t> mcd = RegisterWrites(kGvMcdSelect);
    EXPECT_NE(std::find(mcd.begin(), mcd.end(), 0x3Fu), mcd.end());
}

TEST_F(GvMcRegisters, WriteListOfAnUnknownFirstRegisterWritesAndPrintsNothing)
{
    StartWith(kGvDdr3Misc0);
    const std::uint32_t offsets[] = {0x1234};
    const std::uint32_t selects[] = {0xF};
    const std::uint32_t values[] = {1};
    std::uint32_t count = 1;
    testing::internal::CaptureStdout();
    EXPECT_NE(PRAVIK_MC_WriteRegList(handle, offsets, selects, values, &count), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(count, 0u);
}

TEST_F(GvMcRegisters, WrittenListSyncsTheClocks)
{
    StartWith(kGvDdr3Misc0);
    const std::uint32_t offsets[] = {0x2A00};
    const std::uint32_t selects[] = {0xF};
    const std::uint32_t values[] = {kGvDdr3Misc0 | 0x10};
    std::uint32_t count = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(PRAVIK_MC_WriteRegList(handle, offsets, selects, values, &count), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\nMCLK and YCLK Synchronized !\n\n");
    EXPECT_EQ(Reg(0xA80), kGvDdr3Misc0 | 0x10);
}

TEST_F(GvMcRegisters, GroupsByTableAndExtendedRows)
{
    StartWith(kGvGddr5Misc0);
    std::vector<std::uint32_t> offsets(48);
    std::vector<std::uint32_t> selects(48);
    std::vector<std::uint32_t> values(48);
    std::uint32_t count = 48;
    // Every bit remap row is extended.
    EXPECT_NE(PRAVIK_MC_ReadRegGroup(handle, 0x2A8C, offsets.data(), selects.data(), 0,
                                     values.data(), &count),
              0u);
    count = 48;
    ASSERT_EQ(PRAVIK_MC_ReadRegGroup(handle, 0x2A8C, offsets.data(), selects.data(), 1,
                                     values.data(), &count),
              0u);
    ASSERT_EQ(count, 24u);
    EXPECT_EQ(offsets[1], 0x2A90u);
    EXPECT_EQ(selects[4], 0x100u);
    std::uint32_t offset = 0;
    EXPECT_NE(PRAVIK_MC_RegGroupNameToOff(handle, "MC_IO_DEBUG_DQx_RXEQ_D0", &offset, 1), 0u);
    EXPECT_EQ(PRAVIK_MC_RegGroupNameToOff(handle, "MC_SEQ_BYTE_REMAP_D1-x", &offset, 1), 0u);
    EXPECT_EQ(offset, 0x2A50u);
    char name[PRAVIK_MC_TEXT_SIZE] = {};
    EXPECT_NE(PRAVIK_MC_RegOffToGroupName(handle, 0x27EC, 1, name), 0u);
}

TEST_F(GvMcRegisters, SharedOffsetReadsTheRowTheExtendedFlagPicks)
{
    StartWith(kGvDdr3Misc0);
    std::uint32_t offsets[2] = {};
    std::uint32_t selects[2] = {};
    std::uint32_t values[2] = {};
    for (const std::uint32_t includeAll : {0u, 1u}) {
        std::uint32_t count = 2;
        ASSERT_EQ(
            PRAVIK_MC_ReadRegGroup(handle, 0x27EC, offsets, selects, includeAll, values, &count),
            0u);
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(offsets[0], 0x27ECu);
    }
}

}  // namespace
}  // namespace pravik::test
