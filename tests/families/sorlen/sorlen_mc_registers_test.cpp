// The register tables of the Sorlen-family memory-controller controls and the operations over
// them: names and offsets, the two register spaces, lists and groups.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/families/sorlen/sorlen_mc_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Values = std::vector<std::uint32_t>;

// firstOffset and lastOffset follow the table's row order, not the size of the offsets: the Ilvar
// table starts at 0x2A44 and ends at 0x287C.
struct TableCase {
    std::uint16_t deviceId;
    std::uint32_t rows;
    std::uint32_t firstOffset;
    std::uint32_t lastOffset;
};

class SorlenMcTable : public testing::TestWithParam<TableCase> {};

TEST_P(SorlenMcTable, ListsItsRowsInOrderByNameAndOffset)
{
    const TableCase& test = GetParam();
    {
        ASSERT_NE(StartSorlenMc({}, test.deviceId), 0u);
        Values offsets(200);
        // count goes in as the room in the array and comes out as the rows stored. 200 exceeds the
        // largest table, 123 rows; with room for 3 the list is cut and the call still succeeds.
        std::uint32_t count = 200;
        ASSERT_TRUE(SorlenMc().GetRegList(offsets.data(), nullptr, 0, &count));
        ASSERT_EQ(count, test.rows) << std::hex << test.deviceId;
        EXPECT_EQ(offsets[0], test.firstOffset);
        EXPECT_EQ(offsets[count - 1], test.lastOffset);
        count = 3;
        ASSERT_TRUE(SorlenMc().GetRegList(offsets.data(), nullptr, 0, &count));
        EXPECT_EQ(count, 3u);
        // Every name leads back to its row's offset, and the longest fits 29 characters.
        std::uint32_t all = 200;
        ASSERT_TRUE(SorlenMc().GetRegList(offsets.data(), nullptr, 0, &all));
        for (std::uint32_t i = 0; i < all; ++i) {
            // The round trip also shows that names are unique within a table: of two rows with the
            // same name, one would lead back to the other's offset.
            char name[29] = {};
            ASSERT_TRUE(SorlenMc().RegOffToName(offsets[i], 0, 0, name));
            std::uint32_t offset = 0;
            ASSERT_TRUE(SorlenMc().RegNameToOff(name, &offset)) << name;
            EXPECT_EQ(offset, offsets[i]) << name;
        }
        std::uint32_t offset = 0;
        EXPECT_TRUE(SorlenMc().RegNameToOff("MC_ARB_RAMCFG", &offset));
        EXPECT_EQ(offset, 0x2760u);
        // Names are matched by exact case.
        EXPECT_FALSE(SorlenMc().RegNameToOff("mc_arb_ramcfg", &offset));
        // Of the three controls tested, Ilvar's alone has this row.
        EXPECT_EQ(SorlenMc().RegNameToOff("MC_SEQ_MISC5", &offset), test.deviceId == kIlvarId);
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, SorlenMcTable,
                         testing::Values(TableCase{kJostraId, 112, 0x648, 0x287C},
                                         TableCase{kIlvarId, 118, 0x2A44, 0x287C},
                                         TableCase{kHemroId, 123, 0x2000, 0x2A04}));

TEST(SorlenMcRegisters, IoDebugRowsGoThroughTheIndexAndEveryOtherOffsetIsMemoryMapped)
{
    // Index 2048 is byte offset 0x2000, which the Jostra table lacks, yet it reads as a plain
    // register.
    ASSERT_NE(StartSorlenMc({{"2048", 0x77}}), 0u);
    SorlenBoard::Registers().McIoDebug().Write(0x128, 0xDB1);
    std::uint32_t value = 0;
    ASSERT_TRUE(SorlenMc().ReadReg(0x128, &value));
    EXPECT_EQ(value, 0xDB1u);
    ASSERT_TRUE(SorlenMc().ReadReg(0x2000, &value)) << "no row has 0x2000";
    EXPECT_EQ(value, 0x77u);
    ASSERT_TRUE(SorlenMc().WriteReg(0x13F, 0x5));
    EXPECT_EQ(IoDebugWord(0x13F), 0x5u);
    // Byte offset 0x29D4 is dword 0x29D4 / 4 = 0xA75.
    ASSERT_TRUE(SorlenMc().WriteReg(0x29D4, 0x9));
    EXPECT_EQ(McRegister(0xA75), 0x9u);
}

TEST(SorlenMcRegisters, ListsStopAtTheFirstUnknownOffset)
{
    ASSERT_NE(StartSorlenMc({{"2520", 0x11}, {"2049", 0x22}}), 0u);
    // The middle offset is the unknown one. count then drops to the number read before it, 1, and
    // 0x2004 is not reached.
    const std::uint32_t offsets[] = {0x2760, 0x1234, 0x2004};
    std::uint32_t values[3] = {};
    std::uint32_t count = 3;
    EXPECT_FALSE(SorlenMc().ReadRegList(offsets, nullptr, 0, values, &count));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(values[0], 0x11u);
    count = 0;
    EXPECT_TRUE(SorlenMc().ReadRegList(offsets, nullptr, 0, values, &count));
    EXPECT_EQ(count, 0u);

    // The list mixes a memory-mapped offset with an IO-debug one. The clock sync and the DLL reset
    // run once after the list, not after each write: five mode-register commands are one reset.
    const std::uint32_t written[] = {0x2004, 0x12F};
    const std::uint32_t newValues[] = {0x1FE0, 0x0C0C0C0C};
    count = 2;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(SorlenMc().WriteRegList(written, nullptr, newValues, &count));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\nMCLK and YCLK Synchronized !\n\n");
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(McRegister(0x801), 0x1FE0u);
    EXPECT_EQ(IoDebugWord(0x12F), 0x0C0C0C0Cu);
    EXPECT_EQ(RegisterWrites(0xA31).size(), 5u) << "the DLL reset after the writes";
    const std::uint32_t unknown[] = {0x1234};
    count = 1;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SorlenMc().WriteRegList(unknown, nullptr, newValues, &count));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing written, no sync";
    EXPECT_EQ(count, 0u);
}

TEST(SorlenMcRegisters, GroupsReadAndWriteTheirMembersInTableOrder)
{
    // The indices are offsets / 4: 2633 is 0x2924, 2639 is 0x293C, 2634 is 0x2928 and 2640 is
    // 0x2940. Numbering them 1 to 4 in table order makes the values show the order in which the
    // group is read, which is not that of the addresses.
    ASSERT_NE(StartSorlenMc({{"2633", 1}, {"2639", 2}, {"2634", 3}, {"2640", 4}}), 0u);
    Values offsets(8);
    Values values(8);
    std::uint32_t count = 8;
    ASSERT_TRUE(SorlenMc().ReadRegGroup(0x2924, offsets.data(), nullptr, 0, values.data(), &count));
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(Values(offsets.begin(), offsets.begin() + 4),
              (Values{0x2924, 0x293C, 0x2928, 0x2940}));
    EXPECT_EQ(Values(values.begin(), values.begin() + 4), (Values{1, 2, 3, 4}));
    count = 2;
    // 0x2940 is the last member, yet the list starts at the group's first: slot 1 holds 0x293C,
    // the second member. With room for 2 the rest is left out.
    ASSERT_TRUE(SorlenMc().ReadRegGroup(0x2940, offsets.data(), nullptr, 0, values.data(), &count));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(offsets[1], 0x293Cu);
    count = 8;
    EXPECT_FALSE(
        SorlenMc().ReadRegGroup(0x1234, offsets.data(), nullptr, 0, values.data(), &count));
    EXPECT_EQ(count, 0u);

    count = 8;
    // A register outside the groups acts as a group of one, so the call writes it alone.
    ASSERT_TRUE(SorlenMc().WriteRegGroup(0x2760, 0x55, offsets.data(), nullptr, 0, &count));
    EXPECT_EQ(count, 1u) << "a register without a group";
    EXPECT_EQ(offsets[0], 0x2760u);
    EXPECT_EQ(RegisterWrites(0x9D8), Values{0x55});
    count = 8;
    // Naming 0x11A also writes its partner 0x10A, both through the IO-debug index.
    ASSERT_TRUE(SorlenMc().WriteRegGroup(0x11A, 0x7, offsets.data(), nullptr, 0, &count));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(IoDebugWord(0x10A), 0x7u);
    EXPECT_EQ(IoDebugWord(0x11A), 0x7u);
}

struct GroupNameCase {
    std::uint16_t deviceId;
    std::uint32_t offset;
    const char* name;  // null: none
};

class SorlenMcGroupName : public testing::TestWithParam<GroupNameCase> {};

TEST_P(SorlenMcGroupName, OfTheRowAtTheOffset)
{
    const GroupNameCase& test = GetParam();
    ASSERT_NE(StartSorlenMc({}, test.deviceId), 0u);
    char name[29] = {};
    // The result itself says whether the row has a group, so a null name expects false.
    EXPECT_EQ(SorlenMc().RegOffToGroupName(test.offset, 0, name), test.name != nullptr);
    if (test.name != nullptr) {
        EXPECT_STREQ(name, test.name);
    }
}

// Groups belong to the control's own table: 0x2A84 has one on Ilvar and none on Gorlo.
INSTANTIATE_TEST_SUITE_P(
    Rows, SorlenMcGroupName,
    testing::Values(GroupNameCase{kJostraId, 0x2A6C, "MC_SEQ_RAS_TIMING_x"},
                    GroupNameCase{kJostraId, 0x13E, "MC_IO_DEBUG_ACMD_TXPHASE_Dx"},
                    GroupNameCase{kJostraId, 0x12C, "MC_IO_DEBUG_ADDL_TXPHASE_Dx"},
                    GroupNameCase{kJostraId, 0x2760, nullptr},
                    GroupNameCase{kIlvarId, 0x2A84, "MC_SEQ_PMG_CMD_xMRS_x"},
                    GroupNameCase{kGorloId, 0x2958, "MC4_IO_RD_QS2_CNTL_Dx_Ix"},
                    GroupNameCase{kGorloId, 0x2AE8, "MC4_IO_RD_STR_NCNTL_Bx_Dx"},
                    GroupNameCase{kGorloId, 0x2A84, nullptr},
                    GroupNameCase{kGorloId, 0x2000, nullptr}));

TEST(SorlenMcRegisters, AGroupNameLeadsToItsFirstMember)
{
    ASSERT_NE(StartSorlenMc({}, kJostraId), 0u);
    std::uint32_t offset = 0;
    // The offset returned is the one that heads this group in the ReadRegGroup test.
    ASSERT_TRUE(SorlenMc().RegGroupNameToOff("MC_IO_TXCNTL_DPHYx_Dx", &offset, 0));
    EXPECT_EQ(offset, 0x2924u);
    EXPECT_FALSE(SorlenMc().RegGroupNameToOff("unknown group", &offset, 0));
}

TEST(BelgoMcRegisters, AGroupNameLeadsToItsFirstMember)
{
    ASSERT_NE(StartSorlenMc({}, kHemroId), 0u);
    std::uint32_t offset = 0;
    ASSERT_TRUE(SorlenMc().RegGroupNameToOff("MC4_IO_PAD_CNTL_Dx", &offset, 0));
    EXPECT_EQ(offset, 0x29CCu);
    EXPECT_FALSE(SorlenMc().RegGroupNameToOff("MC4_SEQ_MISC_TIMING2_x", &offset, 0));
    EXPECT_FALSE(SorlenMc().RegGroupNameToOff("unknown group", &offset, 0));
    EXPECT_FALSE(SorlenMc().RegGroupNameToOff("", &offset, 0));
    // An offset without a row is still read, as on the Jostra control; the variable serves just as
    // the output.
    ASSERT_TRUE(SorlenMc().ReadReg(0x1000, &offset)) << "outside the table";
}

}  // namespace
}  // namespace pravik::test
