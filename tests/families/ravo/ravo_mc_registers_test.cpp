// The Ravo memory-controller control's register table through the memory-controller exports on
// a simulated Halvo board: names and groups looked up without regard to case, the table's
// list, and the list and group reads and writes that stop at a register the table lacks.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "pravik/families/ravo/ravo_mc_control.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Values = std::vector<std::uint32_t>;

// The instances the exports take; this family has none.
std::uint32_t g_instances[200] = {};

TEST(RavoMcRegisters, TheTableListsItsRegistersInOrder)
{
    const DeviceHandle handle = RavoBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t offsets[200] = {};
    // The count goes in as the room in the arrays and comes back as the number of entries filled,
    // so 3 yields a cut-off list and still succeeds.
    std::uint32_t count = 3;
    ASSERT_EQ(PRAVIK_MC_GetRegList(handle, offsets, g_instances, 0, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(Values(offsets, offsets + 3), (Values{0x2004, 0x2008, 0x2404}));
    count = 200;
    ASSERT_EQ(PRAVIK_MC_GetRegList(handle, offsets, g_instances, 0, &count), PRAVIK_RESULT_OK);
    ASSERT_EQ(count, 135u);
    // The last entry is not the highest offset, since 0x2894 is in the table too: the list follows
    // the table's order and is not sorted.
    EXPECT_EQ(offsets[134], 0x2814u);
    // Collecting the offsets in a set shows that none is listed twice.
    EXPECT_EQ(std::set<std::uint32_t>(offsets, offsets + count).size(), 135u);

    std::set<std::string> groups;
    for (std::uint32_t i = 0; i < count; ++i) {
        char name[PRAVIK_MC_TEXT_SIZE] = {};
        // A register without a group makes the lookup fail, which is expected here and skipped;
        // the set folds the members of a group into one name.
        if (PRAVIK_MC_RegOffToGroupName(handle, offsets[i], 0, name) == PRAVIK_RESULT_OK) {
            groups.insert(name);
        }
    }
    EXPECT_EQ(groups.size(), 26u);
}

// The name is the exact spelling the control must return, and asked is the spelling used for the
// reverse lookup.
struct NameCase {
    std::uint32_t offset;
    const char* name;
    const char* asked;
};

TEST(RavoMcRegisters, NamesAndGroupNamesAreFoundWhateverTheirCase)
{
    const DeviceHandle handle = RavoBoard().Start();
    ASSERT_NE(handle, 0u);
    const NameCase registers[] = {
        {0x26D4, "MC_IMP_CNTL", "mc_imp_cntl"},
        {0x2894, "MC_MISC_1", "Mc_Misc_1"},
        {0x27A8, "MC_IO_RD_QS2_CNTL_D1_I0", "MC_IO_RD_QS2_CNTL_D1_I0"},
    };
    for (const NameCase& c : registers) {
        char name[PRAVIK_MC_TEXT_SIZE] = {};
        ASSERT_EQ(PRAVIK_MC_RegOffToName(handle, c.offset, 0, 0, name), PRAVIK_RESULT_OK);
        EXPECT_STREQ(name, c.name);
        std::uint32_t offset = 0;
        ASSERT_EQ(PRAVIK_MC_RegNameToOff(handle, c.asked, &offset), PRAVIK_RESULT_OK) << c.asked;
        EXPECT_EQ(offset, c.offset);
    }
    // A group name leads back to its first register in table order. 0x27A8 also belongs to the
    // first group here, but the lookup must answer 0x2720.
    const NameCase groups[] = {
        {0x2720, "MC_IO_RD_QS2_CNTL_Dx_Ix", "mc_io_rd_qs2_cntl_dx_ix"},
        {0x26E8, "MC_IO_RD_STR_NCNTL_Bx_Dx", "mc_io_rd_str_ncntl_bx_dx"},
        {0x2700, "MC_IO_PAD_CNTL_Dx", "MC_IO_PAD_CNTL_DX"},
        {0x260C, "MC_SEQ_RAS_TIMING_x", "MC_SEQ_RAS_TIMING_X"},
    };
    for (const NameCase& c : groups) {
        char name[PRAVIK_MC_TEXT_SIZE] = {};
        ASSERT_EQ(PRAVIK_MC_RegOffToGroupName(handle, c.offset, 0, name), PRAVIK_RESULT_OK);
        EXPECT_STREQ(name, c.name);
        std::uint32_t offset = 0;
        ASSERT_EQ(PRAVIK_MC_RegGroupNameToOff(handle, c.asked, &offset, 0), PRAVIK_RESULT_OK)
            << c.asked;
        EXPECT_EQ(offset, c.offset);
    }
    // Register 0x2004 is in the table but has no group, and 0x1234 is not in the table at all. The
    // name lookups need the full name: one character too many fails, and so does a mere beginning
    // such as MC_IO_RD_QS2.
    char name[PRAVIK_MC_TEXT_SIZE] = {};
    std::uint32_t offset = 0;
    EXPECT_EQ(PRAVIK_MC_RegOffToGroupName(handle, 0x2004, 0, name), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_RegOffToGroupName(handle, 0x2890, 0, name), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_RegOffToName(handle, 0x1234, 0, 0, name), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_RegNameToOff(handle, "MC_IMP_CNTL_", &offset), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_RegGroupNameToOff(handle, "unknown group", &offset, 0),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_RegGroupNameToOff(handle, "MC_IO_RD_QS2", &offset, 0),
              PRAVIK_RESULT_FAILED);
}

TEST(RavoMcRegisters, GroupsAreReadAndBroadcastInTableOrderUpToTheCount)
{
    const DeviceHandle handle = RavoBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t offsets[8] = {};
    std::uint32_t count = 8;
    // Any member can stand for its group: 0x27A8 is the third of four, yet the broadcast starts at
    // 0x2720 and reports the members in table order.
    ASSERT_EQ(PRAVIK_MC_WriteRegGroup(handle, 0x27A8, 0xC0FFEE, offsets, g_instances, 0, &count),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(Values(offsets, offsets + 4), (Values{0x2720, 0x2724, 0x27A8, 0x27AC}));
    for (const std::uint32_t index : {0x2720u / 4, 0x2724u / 4, 0x27A8u / 4, 0x27ACu / 4}) {
        EXPECT_EQ(RegisterWrites(index), (Values{0xC0FFEE})) << index;
    }
    // A group broadcast does not pulse the pad update, unlike the list write in the next test.
    EXPECT_TRUE(RegisterWrites(kPadUpdate).empty());

    // Giving the second member a value of its own shows that the read visits the registers one by
    // one and does not repeat the first value.
    RavoBoard::Registers().PokeIndex(0x2724 / 4, 0x55);
    std::uint32_t values[8] = {};
    // Room for two of the four members cuts the read short without making it fail.
    count = 2;
    ASSERT_EQ(PRAVIK_MC_ReadRegGroup(handle, 0x2720, offsets, g_instances, 0, values, &count),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(Values(values, values + 2), (Values{0xC0FFEE, 0x55}));

    // A register that has no group is read as a group of one, itself.
    RavoBoard::Registers().PokeIndex(0x2004 / 4, 0x3000);
    count = 8;
    ASSERT_EQ(PRAVIK_MC_ReadRegGroup(handle, 0x2004, offsets, g_instances, 0, values, &count),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(offsets[0], 0x2004u);
    EXPECT_EQ(values[0], 0x3000u);

    count = 8;
    // 0x2006 lies between two registers, so the table has no match; the call fails and sets the
    // count to 0.
    EXPECT_EQ(PRAVIK_MC_ReadRegGroup(handle, 0x2006, offsets, g_instances, 0, values, &count),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(count, 0u);
    // No room means nothing to do, which counts as success. The single write still logged for
    // 0x2720 is the one from the broadcast above.
    count = 0;
    EXPECT_EQ(PRAVIK_MC_WriteRegGroup(handle, 0x2720, 1, offsets, g_instances, 0, &count),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x2720 / 4).size(), 1u);
}

TEST(RavoMcRegisters, ListsStopAtTheFirstRegisterTheTableLacks)
{
    const DeviceHandle handle = RavoBoard().Start();
    ASSERT_NE(handle, 0u);
    RavoBoard::Registers().PokeIndex(0x2004 / 4, 0x1111);
    RavoBoard::Registers().PokeIndex(0x2008 / 4, 0x2222);
    // The unknown offset sits in the middle, so the count of 1 shows that the read stopped there
    // instead of skipping on to 0x2008.
    const std::uint32_t offsets[] = {0x2004, 0x1234, 0x2008};
    std::uint32_t values[3] = {};
    std::uint32_t count = 3;
    EXPECT_EQ(PRAVIK_MC_ReadRegList(handle, offsets, g_instances, 0, values, &count),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(values[0], 0x1111u);

    // A list is worked through in the caller's order; here it is the reverse of the table's.
    const std::uint32_t known[] = {0x2008, 0x2004};
    count = 2;
    ASSERT_EQ(PRAVIK_MC_ReadRegList(handle, known, g_instances, 0, values, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(Values(values, values + 2), (Values{0x2222, 0x1111}));

    // What was written before the unknown register stays, and the pads take it.
    const std::uint32_t written[] = {0x2750, 0x2754, 0x0C00, 0x2758};
    // The third offset is unknown, so 0xA and 0xB are written while 0xC and 0xD are not, and the
    // count reports 2.
    const std::uint32_t newValues[] = {0xA, 0xB, 0xC, 0xD};
    count = 4;
    EXPECT_EQ(PRAVIK_MC_WriteRegList(handle, written, g_instances, newValues, &count),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(0x2750 / 4), 0xAu);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(0x2754 / 4), 0xBu);
    EXPECT_TRUE(RegisterWrites(0x0C00 / 4).empty());
    EXPECT_TRUE(RegisterWrites(0x2758 / 4).empty());
    // The failed call still ends with one pulse of bits 23:16, set and then cleared, for the two
    // registers it did write.
    EXPECT_EQ(RegisterWrites(kPadUpdate), (Values{0x00FF0000, 0x0}));

    // This list begins with the unknown offset, so nothing is written and no pulse follows: the
    // log stays at the two writes of the earlier one.
    count = 1;
    EXPECT_EQ(PRAVIK_MC_WriteRegList(handle, offsets + 1, g_instances, newValues, &count),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(RegisterWrites(kPadUpdate).size(), 2u);
}

TEST(RavoMcRegisters, SingleRegistersAndVideoMemoryAreReachedByByteOffset)
{
    const DeviceHandle handle = RavoBoard().Start();
    ASSERT_NE(handle, 0u);
    // Single-register access does not consult the table: 0x1234 is refused by the list calls but
    // can be written and read here.
    ASSERT_EQ(PRAVIK_MC_WriteReg(handle, 0x1234, 0xABCD), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x1234 / 4), (Values{0xABCD}));
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_MC_ReadReg(handle, 0x1234, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xABCDu);

    CMcControl* control = RavoBoard::Device().GetMCControl();
    ASSERT_NE(control, nullptr);
    control->WriteIndirectReg(0x1000, 0, 0x600DF00D);
    EXPECT_EQ(RavoBoard::Registers().VideoMemory().Peek(0x1000), 0x600DF00Du);
    // Video memory is reached through register 0, which takes the byte offset with bit 31 set.
    EXPECT_EQ(RegisterWrites(0), (Values{0x80001000}));
    RavoBoard::Registers().VideoMemory().Poke(0x2000, 0x1234);
    EXPECT_EQ(control->ReadIndirectReg(0x2000, 0), 0x1234u);
    EXPECT_EQ(control->RunMcSequence(), 0u);
    // The clone must be of the family's own type and reach the same board, which reading back the
    // value poked into video memory shows.
    auto clone = control->Clone();
    ASSERT_NE(dynamic_cast<CRavoMcControl*>(clone.get()), nullptr);
    EXPECT_EQ(clone->ReadIndirectReg(0x2000, 0), 0x1234u);
}

TEST(RavoMcRegisters, IntegratedPartsHaveTheControlToo)
{
    const DeviceHandle handle = RavoBoard(kLorvikId).Start();
    ASSERT_NE(handle, 0u);
    // Bits 13:12 of 0x2000 hold 2, the value item 8 must return on this part as well.
    RavoBoard::Registers().PokeIndex(0x2004 / 4, 0x2000);
    std::uint32_t bits = 0;
    ASSERT_EQ(PRAVIK_MC_GetConfig(handle, 8, &bits), PRAVIK_RESULT_OK);
    EXPECT_EQ(bits, 2u);
    EXPECT_EQ(LogLines("MC Control").size(), 1u);
}

}  // namespace
}  // namespace pravik::test
