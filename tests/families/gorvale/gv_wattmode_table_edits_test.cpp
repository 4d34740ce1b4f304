// Edits of the Gorvale power-state table on a simulated board: level writes, the ULV state's
// records made its own before the all-level writes, and appended states.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pravik/device/wattmode_table.h"
#include "pravik/families/gorvale/gv_wattmode_table.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "tests/families/gorvale/gv_table_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::size_t kClockArrayField = 11;

// The clock-info array's count byte.
std::uint32_t ClockCount(CWattmodeTable& table)
{
    const std::uint8_t* bytes = table.GetTableData();
    return bytes[bytes[kClockArrayField] | bytes[kClockArrayField + 1] << 8];
}

using Level = std::array<std::uint32_t, 2>;  // mode, level

struct AllLevelsCase {
    const char* name;
    std::function<bool(CWattmodeTable&)> write;
    std::function<std::uint32_t(CWattmodeTable&, std::uint32_t, std::uint32_t)> read;
    std::vector<Level> changed;    // to the written value
    std::vector<Level> unchanged;  // keep what they read before
    std::uint32_t value;
};

class GVWattmodeAllLevels : public testing::TestWithParam<AllLevelsCase> {};

// The ULV state's shared record is copied first, so the write leaves the ULV level alone.
TEST_P(GVWattmodeAllLevels, WritesTheLevelsItNamesAndKeepsTheULVStateApart)
{
    const AllLevelsCase& test = GetParam();
    CWattmodeTable& table = Started(GorvaleUlvTable());
    std::vector<std::uint32_t> before;
    for (const Level& level : test.unchanged) {
        before.push_back(test.read(table, level[0], level[1]));
    }
    const std::uint32_t size = table.GetTableSize();
    ASSERT_TRUE(test.write(table));
    EXPECT_EQ(
        LogLines("CGVWattmodeTable::GetCrossReferencedMode() : Cross referenced entry : 2").size(),
        1u);
    // Records 0 to 2 and the ULV copy: the unused record 3 gave way to the copy.
    EXPECT_EQ(table.GetTableSize(), size);
    EXPECT_EQ(ClockCount(table), 4u);
    for (const Level& level : test.changed) {
        EXPECT_EQ(test.read(table, level[0], level[1]), test.value) << level[0] << "/" << level[1];
    }
    for (std::size_t i = 0; i < test.unchanged.size(); ++i) {
        const Level& level = test.unchanged[i];
        EXPECT_EQ(test.read(table, level[0], level[1]), before[i]) << level[0] << "/" << level[1];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writes, GVWattmodeAllLevels,
    testing::Values(AllLevelsCase{"EngineClock",
                                  [](CWattmodeTable& table) {
                                      return table.SetEngineClockAll(70000);
                                  },
                                  &CWattmodeTable::GetEngineClock,
                                  {{1, 0}, {1, 1}},
                                  {{2, 0}},
                                  70000},
                    AllLevelsCase{"VDDC",
                                  [](CWattmodeTable& table) { return table.SetVDDCAll(1150); },
                                  &CWattmodeTable::GetVDDC,
                                  {{1, 0}, {1, 1}},
                                  {{2, 0}},
                                  1150},
                    AllLevelsCase{"VDDCI",
                                  [](CWattmodeTable& table) { return table.SetVDDCIAll(990); },
                                  &CWattmodeTable::GetVDDCI,
                                  {{1, 0}, {1, 1}},
                                  {{2, 0}},
                                  990},
                    AllLevelsCase{"PCIEGenAll",
                                  [](CWattmodeTable& table) { return table.SetPCIEGenAll(3); },
                                  &CWattmodeTable::GetPCIEGen,
                                  {{0, 0}, {1, 0}, {1, 1}},
                                  {{2, 0}},
                                  3},
                    AllLevelsCase{"PCIEGenOfTheULVMode",
                                  [](CWattmodeTable& table) { return table.SetPCIEGen(2, 3); },
                                  &CWattmodeTable::GetPCIEGen,
                                  {{2, 0}},
                                  {{0, 0}, {1, 0}, {1, 1}},
                                  3}),
    [](const auto& test) { return std::string(test.param.name); });

// A table without a ULV state is written as it is: no repair, no growth.
TEST(GVWattmodeTableEdits, WithoutASharedRecordNothingIsRebuilt)
{
    CWattmodeTable& table = Started(GorvaleUlvTable(3));
    const std::uint32_t size = table.GetTableSize();
    ASSERT_TRUE(table.SetMemoryClockAll(90000));
    EXPECT_EQ(table.GetTableSize(), size);
    EXPECT_EQ(table.GetMemoryClock(1, 1), 90000u);
    EXPECT_EQ(table.GetMemoryClock(2, 0), 15000u);
    EXPECT_TRUE(LogLines("Cross referenced entry").empty());
    EXPECT_EQ(LogLines("CGVWattmodeTable::SetMemoryClockAll() ulClockInfoEntryOffset = ").size(),
              2u);
}

// Records 1 and 33 share bit 1 of the mask; the ULV copy lands at 34, which aliases record 2.
TEST(GVWattmodeTableEdits, AnAliasOfTheCopyIsStillCrossReferenced)
{
    sim::WattmodeTable layout = GorvaleUlvTable(1);
    layout.clockInfos.resize(34, GorvaleClockInfo(10000, 10000, 700, 700, 0));
    layout.states[1].clockIndices = {2, 33};
    CWattmodeTable& table = Started(layout);
    EXPECT_FALSE(table.SetEngineClockAll(70000));
    EXPECT_EQ(LogLines("After fix still cross referenced entry : 2").size(), 1u);
    EXPECT_EQ(LogLines("CGVWattmodeTable::SetEngineClockAll() Cannot modify clock info entry. "
                       "Failed to fix cross reference.")
                  .size(),
              1u);
    EXPECT_EQ(table.GetEngineClock(1, 1), 10000u);
}

TEST(GVWattmodeTableEdits, LevelWritesReachSharedRecordsAndNameAMissingLevel)
{
    CWattmodeTable& table = Started(GorvaleUlvTable());
    ASSERT_TRUE(table.SetEngineClock(1, 1, 0x1234567));
    EXPECT_EQ(table.GetEngineClock(2, 0), 0x234567u);  // the ULV level shares the record
    EXPECT_EQ(LogLines("CGVWattmodeTable::SetEngineClock() mode = 1, state = 1, value = "
                       "19088743")
                  .size(),
              1u);
    EXPECT_FALSE(table.SetVDDC(1, 2, 900));
    EXPECT_EQ(LogLines("(Error) CGVWattmodeTable::SetVDDC() mode = 1, state = 2, clock info not "
                       "found.")
                  .size(),
              1u);
    EXPECT_FALSE(table.SetVDDCI(1, 2, 900));
    EXPECT_TRUE(LogLines("SetVDDCI").empty());
    bool found = false;
    EXPECT_FALSE(table.SetFlagInAllClockInfo(1, true));
    EXPECT_FALSE(table.GetFlagSetInAnyClockInfo(1, &found));
    EXPECT_EQ(LogLines("(Warning) CGVWattmodeTable::SetFlagInAllClockInfo() not supported.").size(),
              1u);
}

// Three levels: the new state is the last mode, its non-clock record the last one, its records
// behind the ones in use (record 3, which no state used, is gone and no longer counted).
TEST(GVWattmodeTableEdits, AnAppendedStateIsTheLastMode)
{
    CGVWattmodeTable& table = Started(GorvaleUlvTable());
    std::array<std::uint8_t, 24> nonClock{5, 0, 0, 95};
    std::array<std::uint8_t, 48> clocks{};
    for (std::size_t level = 0; level < 3; ++level) {
        const std::vector<std::uint8_t> record =
            GorvaleClockInfo(50000 + 1000 * static_cast<std::uint32_t>(level), 40000, 1050, 960, 2);
        std::copy(record.begin(), record.end(), clocks.begin() + 16 * level);
    }
    ASSERT_TRUE(table.AppendState(nonClock.data(), clocks.data(), 3));
    EXPECT_EQ(table.GetNumWMModes(), 4u);
    EXPECT_EQ(ClockCount(table), 6u);
    EXPECT_EQ(table.GetEngineClock(3, 2), 52000u);
    EXPECT_EQ(table.GetVDDCI(3, 0), 960u);
    EXPECT_EQ(table.FindNonClockInfo(3)[3], 95u);
    EXPECT_EQ(table.GetEngineClock(1, 1), 45000u);
    EXPECT_EQ(table.GetEngineClock(2, 0), 45000u);
    EXPECT_FALSE(table.AppendState(nonClock.data(), clocks.data(), 0));
}

// A table of 255 states takes no more.
TEST(GVWattmodeTableEdits, AnAppendPastTheLastStateIndexIsRefused)
{
    sim::WattmodeTable layout = GorvaleUlvTable(3);
    layout.states.resize(255, {1, {1}});
    CGVWattmodeTable& table = Started(layout);
    const std::vector<std::uint8_t> before(table.GetTableData(),
                                           table.GetTableData() + table.GetTableSize());
    std::array<std::uint8_t, 24> nonClock{};
    const std::vector<std::uint8_t> record = GorvaleClockInfo(50000, 40000, 1050, 960, 2);
    EXPECT_FALSE(table.AppendState(nonClock.data(), record.data(), 1));
    EXPECT_EQ(std::vector<std::uint8_t>(table.GetTableData(),
                                        table.GetTableData() + table.GetTableSize()),
              before);
    EXPECT_EQ(table.GetNumWMModes(), 255u);
}

// The extended header's block at its field, as many bytes as it has.
std::vector<std::uint8_t> ExtendedBlock(const std::uint8_t* bytes, std::uint32_t field,
                                        std::uint32_t length)
{
    const auto word = [bytes](std::uint32_t at) { return bytes[at] | bytes[at + 1] << 8; };
    const std::uint8_t* block = bytes + word(word(44) + field);
    return {block, block + length};
}

struct BlockRebuildCase {
    const char* name;
    std::function<bool(CGVWattmodeTable&)> rebuild;
};

class GVWattmodeBlockRebuilds : public testing::TestWithParam<BlockRebuildCase> {};

// An extended header that names both of its blocks: each rebuild carries them along, their
// offsets renamed to the copies.
TEST_P(GVWattmodeBlockRebuilds, CarryTheExtendedHeadersBlocks)
{
    sim::WattmodeTable layout = GorvaleUlvTable();
    layout.headerSize = 46;
    sim::WattmodeExtendedHeader extended;
    extended.qvn = sim::WattmodeVideoEngineBlock{
        {{10000, 11000}, {20000, 21000}}, {{950, 1}, {1100, 0}}, {{{{0, 1}}, {{1, 2}}}}};
    extended.qvx = sim::WattmodeVideoEngineBlock{{{40000, 30000}}, {{950, 0}}};
    layout.extendedHeader = extended;
    CGVWattmodeTable& table = Started(layout);
    constexpr std::uint32_t kFirst = 1 + 1 + 2 * 6 + 1 + 2 * 3 + 1 + 2 * 2;
    constexpr std::uint32_t kSecond = 1 + 1 + 6 + 1 + 3;
    const std::vector<std::uint8_t> first = ExtendedBlock(table.GetTableData(), 10, kFirst);
    const std::vector<std::uint8_t> second = ExtendedBlock(table.GetTableData(), 12, kSecond);
    ASSERT_TRUE(GetParam().rebuild(table));
    const std::uint8_t* bytes = table.GetTableData();
    EXPECT_EQ(ExtendedBlock(bytes, 10, kFirst), first);
    EXPECT_EQ(ExtendedBlock(bytes, 12, kSecond), second);
    EXPECT_EQ(table.GetEngineClock(2, 0), 45000u);
    EXPECT_TRUE(LogLines("cannot be moved").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rebuilds, GVWattmodeBlockRebuilds,
    testing::Values(
        BlockRebuildCase{"AllLevelWrite",
                         [](CGVWattmodeTable& table) { return table.SetMemoryClockAll(90000); }},
        BlockRebuildCase{"PrivateCopies",
                         [](CGVWattmodeTable& table) { return table.DuplicateClockInfos(1); }},
        BlockRebuildCase{"AppendedState",
                         [](CGVWattmodeTable& table) {
                             const std::array<std::uint8_t, 24> nonClock{5, 0, 0, 95};
                             const std::vector<std::uint8_t> record =
                                 GorvaleClockInfo(50000, 40000, 1050, 960, 2);
                             return table.AppendState(nonClock.data(), record.data(), 1);
                         }}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pravik::test
