// Appending a state to the device's power-state table: the grown table, its moved sub-tables,
// and what is refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "pravik/device/wattmode_table.h"
#include "tests/support/sim_machine.h"
#include "tests/support/wattmode_table_fixture.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

// Writes the low length bytes of value, lowest byte first: 1000 in three bytes is E8 03 00. The
// at() call throws if a field would fall outside the buffer.
void Store(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int length)
{
    for (int i = 0; i < length; ++i) {
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The caller's clock records, 16 bytes apart, one per level: engine clock 1000 (j + 1), memory
// clock 500 (j + 1), VDDC 1150, VDDCI 950 + j, flags 0xA0 + j.
std::vector<std::uint8_t> NewClockRecords(std::uint32_t levels)
{
    // Bytes 10 and 11 of each record are not stored to and stay zero; the flags start at byte 12.
    std::vector<std::uint8_t> records(16 * levels, 0);
    for (std::uint32_t j = 0; j < levels; ++j) {
        Store(records, 16 * j + 0, 1000 * (j + 1), 3);
        Store(records, 16 * j + 3, 500 * (j + 1), 3);
        Store(records, 16 * j + 6, 1150, 2);
        Store(records, 16 * j + 8, 950 + j, 2);
        Store(records, 16 * j + 12, 0xA0 + j, 4);
    }
    return records;
}

// A performance state's non-clock record of n bytes.
std::vector<std::uint8_t> NewNonClockRecord(std::uint32_t n)
{
    std::vector<std::uint8_t> record(n, 0);
    Store(record, 0, sim::kWattmodePerformanceClass, 2);
    // An arbitrary mark that lets a test recognise this record once it is in the grown table.
    record.at(3) = 77;
    return record;
}

// The defaults suit a revision 5 table whose states have three levels; a revision 4 table needs a
// 12-byte non-clock record instead.
bool Append(CWattmodeTable& table, std::uint32_t nonClockSize = 24, std::uint32_t levels = 3)
{
    const std::vector<std::uint8_t> nonClock = NewNonClockRecord(nonClockSize);
    const std::vector<std::uint8_t> clocks = NewClockRecords(levels);
    return table.AppendState(nonClock.data(), clocks.data(), levels);
}

TEST(WattmodeAppend, TheNewStateFollowsTheOldRecordsAndTheSubTablesMoveBehindIt)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    const std::vector<std::uint8_t> before = TableBytes(table);
    ASSERT_TRUE(Append(table));
    const std::vector<std::uint8_t> after = TableBytes(table);
    // Growth is one 4-byte state entry (a non-clock index and three clock indices), three 16-byte
    // clock records and one 24-byte non-clock record, 76 bytes in all.
    EXPECT_EQ(after.size(), before.size() + 4 + 3 * 16 + 24);
    EXPECT_EQ(WordAt(after, 0), after.size());
    EXPECT_EQ(table.GetNumWMModes(), 4u);
    EXPECT_TRUE(table.IsTableValid());

    // The new state is mode 3: non-clock record 3, clock records 9 to 11.
    const std::uint8_t* entry = table.GetTableData() + WordAt(after, 9) + 3 * 4;
    // The word at 9 is the offset of the state array, and three old entries of 4 bytes come before
    // the new one. Clock records 0 to 8 belong to the old states, so the new ones start at 9.
    EXPECT_THAT(std::vector<int>(entry, entry + 4), ElementsAre(3, 9, 10, 11));
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_EQ(table.GetEngineClock(3, level), 1000 * (level + 1));
        EXPECT_EQ(table.GetMemoryClock(3, level), 500 * (level + 1));
        EXPECT_EQ(table.GetVDDCI(3, level), 950 + level);
    }
    EXPECT_EQ(table.FindNonClockInfo(3)[3], 77);
    // The old states, the boot records and the moved dependency table read as before.
    for (std::uint32_t mode = 0; mode < 3; ++mode) {
        for (std::uint32_t level = 0; level < 3; ++level) {
            // Record 3 * mode + level holds 30000 times its number plus one, so mode 1, level 1 is
            // record 4 with 150000.
            EXPECT_EQ(table.GetEngineClock(mode, level), 30000 * (3 * mode + level + 1));
        }
    }
    EXPECT_EQ(table.GetClockInfoEngineClock(), 90000u);
    // The word at 13 is the start of the non-clock records, which shifts as the arrays before them
    // grow. The word at 35 also refers to the first of these records and has to follow.
    EXPECT_EQ(WordAt(after, 35), WordAt(after, 13));
    std::vector<std::uint32_t> clocks;
    table.GetMclkList(clocks);
    EXPECT_THAT(clocks, ElementsAre(15050, 75050));
    std::uint32_t tdp = 0;
    EXPECT_TRUE(table.GetTDPLimit(&tdp));
    EXPECT_EQ(tdp, 150u);
    std::vector<std::uint32_t> vddcs;
    table.GetVDDCList(vddcs);
    EXPECT_THAT(vddcs, ElementsAre(900, 1100, 1150));
    // The header is carried unchanged but for the fields the move renames.
    for (std::uint32_t at = 21; at < 33; ++at) {
        EXPECT_EQ(after[at], before[at]) << at;
    }
}

TEST(WattmodeAppend, ARevisionFourTableGrowsByItsOwnRecordSizes)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(4));
    const std::uint32_t size = table.GetTableSize();
    ASSERT_TRUE(Append(table, 12));
    EXPECT_EQ(table.GetTableSize(), size + 4 + 3 * 16 + 12);
    EXPECT_EQ(table.GetVDDC(3, 2), 1150u);
    // The caller's record does carry 952 at byte 8, but a revision 4 table has no VDDCI, so the
    // getter gives 0.
    EXPECT_EQ(table.GetVDDCI(3, 2), 0u);
}

// Every optional sub-table moves behind the new records with its offset renamed, the
// phase-shedding table too; a header above 88 bytes says 88 afterwards.
TEST(WattmodeAppend, EverySubTableMovesWithItsBytes)
{
    sim::WattmodeTableLayout layout = StandardLayout(5);
    layout.headerSize = 100;
    layout.customThermalPolicies = {{1, 2, 3}, {4, 5, 6}};
    layout.fanTable = std::array<std::uint8_t, 14>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4};
    // All zeros, so it names no blocks and can be moved as plain bytes. A header that does name
    // blocks makes the append fail, as the refusal test below shows.
    layout.extendedHeader = std::vector<std::uint8_t>(10, 0x00);
    layout.vddcOnEngineClock = std::vector<sim::WattmodeClockVoltage>{{30000, 800}};
    layout.vddciOnMemoryClock = std::vector<sim::WattmodeClockVoltage>{{15050, 810}, {1, 2}};
    layout.maxOnDC = std::vector<sim::WattmodeDCLimit>{{1, 2, 3, 4}};
    layout.phaseShedding = std::vector<sim::WattmodePhaseLimit>{{900, 5, 6}};
    layout.mvddOnMemoryClock = std::vector<sim::WattmodeClockVoltage>{{7, 8}};
    layout.cacLeakage = std::vector<sim::WattmodeLeakage>{{900, 5}, {1100, 6}};
    CWattmodeTable& table = StartWithLayout(layout);
    const std::vector<std::uint8_t> before = TableBytes(table);
    ASSERT_TRUE(Append(table));
    const std::vector<std::uint8_t> after = TableBytes(table);

    EXPECT_EQ(WordAt(after, 19), 88);
    // The non-clock records come last before the sub-tables: three old ones and the new one, 24
    // bytes each.
    const std::uint32_t newRecordsEnd = WordAt(after, 13) + 4 * 24;
    // Each row is the header field that holds a sub-table's offset and that sub-table's length.
    // The rows are in the order in which the sub-tables must lie after the move, so reordering
    // them breaks the running position below. Field 58 is the dependency table that the standard
    // layout already has.
    const struct {
        std::uint32_t field;
        std::uint32_t length;
    } subTables[] = {{38, 6},  {42, 14},     {44, 10},    {54, 1 + 5}, {56, 1 + 10},
                     {58, 11}, {60, 1 + 10}, {62, 1 + 8}, {64, 1 + 5}, {78, 1 + 12}};
    std::uint32_t position = newRecordsEnd;
    for (const auto& sub : subTables) {
        SCOPED_TRACE(sub.field);
        // Each sub-table has to start exactly where the one before it ended, with no gap.
        EXPECT_EQ(WordAt(after, sub.field), position);
        const std::uint32_t old = WordAt(before, sub.field);
        EXPECT_TRUE(std::equal(before.begin() + old, before.begin() + old + sub.length,
                               after.begin() + WordAt(after, sub.field)));
        position += sub.length;
    }
    // Nothing may follow the last sub-table.
    EXPECT_EQ(after.size(), position);
}

// Records past the highest one a state uses are not carried, and the structure size is what
// was copied.
TEST(WattmodeAppend, UnusedRecordsAreDroppedAndTheSizeCountsWhatWasCopied)
{
    sim::WattmodeTableLayout layout = StandardLayout(5);
    // Records 9 to 11 are filler that no state refers to, and so are non-clock records 3 and 4
    // below.
    layout.clockInfos.resize(12, {1, 1, 1, 1, 0, 1});
    layout.nonClockInfos.resize(5);
    CWattmodeTable& table = StartWithLayout(layout);
    const std::uint32_t size = table.GetTableSize();
    ASSERT_TRUE(Append(table));
    // The append adds 76 bytes and drops three clock records (48) and two non-clock records (48),
    // so this table ends up 20 bytes smaller than it was.
    EXPECT_EQ(table.GetTableSize(), size + 76 - 3 * 16 - 2 * 24);
    EXPECT_EQ(WordAt(TableBytes(table), 0), table.GetTableSize());
    // The new state takes over record 9, whose filler clock was 1; reading 1000 shows that it was
    // replaced.
    EXPECT_EQ(table.GetEngineClock(3, 0), 1000u);
}

// Clock records wider than the caller's 16 bytes take the 16 and zeros after them.
TEST(WattmodeAppend, WideClockRecordsTakeOnlyTheCallersSixteenBytes)
{
    sim::WattmodeTableLayout layout = StandardLayout(5);
    layout.clockInfoSize = 20;
    CWattmodeTable& table = StartWithLayout(layout);
    const std::uint32_t size = table.GetTableSize();
    const std::vector<std::uint8_t> nonClock = NewNonClockRecord(24);
    std::vector<std::uint8_t> clocks = NewClockRecords(3);
    // Copying 20 bytes per level would pick up the next level's engine clock after levels 0 and 1,
    // and these 0xEE bytes after level 2. The check for four zeros catches both.
    clocks.resize(clocks.size() + 64, 0xEE);  // what lies after the caller's records
    ASSERT_TRUE(table.AppendState(nonClock.data(), clocks.data(), 3));
    EXPECT_EQ(table.GetTableSize(), size + 4 + 3 * 20 + 24);
    for (std::uint32_t level = 0; level < 3; ++level) {
        const std::uint8_t* record = table.FindStateById(3, level);
        EXPECT_THAT(std::vector<int>(record + 16, record + 20), ElementsAre(0, 0, 0, 0));
        EXPECT_EQ(table.GetEngineClock(3, level), 1000 * (level + 1));
    }
}

TEST(WattmodeAppend, WhatCannotBeAppendedLeavesTheTableAsItWas)
{
    struct Case {
        const char* name;
        void (*layout)(sim::WattmodeTableLayout&);
        std::uint32_t levels;
        const char* line;
    };
    const Case cases[] = {
        {"fewer levels than the states have", [](sim::WattmodeTableLayout&) {}, 2,
         "(Debug) CWattmodeTable::AppendState - the state needs 3 levels, 2 given"},
        {"an extended header naming blocks",
         [](sim::WattmodeTableLayout& l) {
             // The word at byte 10 is not zero, which is what makes this header name a block.
             l.extendedHeader = std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0};
         },
         3, "(Debug) CWattmodeTable::AppendState - the extended header's blocks cannot be moved"},
        {"a clock index past 255",
         [](sim::WattmodeTableLayout& l) {
             // With 253 as the highest index in use, the new records would be 254, 255 and 256,
             // and the last does not fit an index byte. The state has to refer to record 253,
             // since records past the highest used one are dropped and would not count.
             l.clockInfos.resize(254);
             l.states[2].clockIndices[2] = 253;
         },
         3, "(Debug) CWattmodeTable::AppendState - a state entry cannot index the grown table"},
        {"a table that would pass 64 KB",
         [](sim::WattmodeTableLayout& l) {
             // The new indices 252 to 254 still fit a byte, so the size is what fails: 255 clock
             // records of 255 bytes take 65025, and the rest of the table with 100 leakage entries
             // passes the 16-bit limit of 65535.
             l.clockInfoSize = 255;
             l.clockInfos.resize(252);
             l.states[2].clockIndices[2] = 251;
             l.cacLeakage = std::vector<sim::WattmodeLeakage>(100);
         },
         3, "(Debug) CWattmodeTable::AppendState - the grown table does not fit"},
    };
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::WattmodeTableLayout layout = StandardLayout(5);
        c.layout(layout);
        const std::vector<std::uint8_t> before = sim::WattmodeTableBytes(layout);
        // The import has to succeed, so that the refusal below comes from the append and not from
        // a bad starting table.
        ASSERT_TRUE(table.ImportWattmodeTable(before.data()));
        EXPECT_FALSE(Append(table, 24, c.levels));
        EXPECT_EQ(TableBytes(table), before);
        EXPECT_EQ(table.GetNumWMModes(), 3u);
        // The log builds up over the loop, but each case expects a different line, so one match is
        // right every time.
        EXPECT_THAT(LogLines(c.line), SizeIs(1));
    }
    // A table object built on a null image holds no table, which takes the earliest refusal,
    // before any levels are compared.
    CWattmodeTable empty(nullptr);
    EXPECT_FALSE(Append(empty));
    EXPECT_THAT(LogLines("AppendState - no table or no records to append"), SizeIs(1));
}

}  // namespace
}  // namespace pravik::test
