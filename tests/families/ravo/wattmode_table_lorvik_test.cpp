// The Lorvik power-state table on a simulated Lorvik board whose video BIOS holds a table with
// clock-info entries in the integrated-GPU layout: per-level and bulk edits of the two engine
// clocks and the VDDC, the cross-referenced refusal, the maxima and lists, and the memory clock
// that is the platform's.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/families/ravo/wattmode_table_lorvik.h"
#include "pravik/platform/sim/vbios/wattmode_tables.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// One clock-info entry as LorvikImage() packs it into 12 bytes: three 24-bit clocks at offsets 0,
// 3 and 6, a zero byte at 9 and the 16-bit VDDC at 10. The level getters read the first engine
// clock, while GetClockInfoEngineClock() reads the second one of the boot state's entry.
struct IgpClockInfo {
    std::uint32_t firstEngineClock;
    std::uint32_t secondEngineClock;
    std::uint32_t memoryClock;
    std::uint16_t vddc;
};

// Writes the low byte first and drops everything above bit 23. Nothing checks the bounds, so bytes
// must already reach at + 2.
void Store24(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t clock)
{
    bytes[at] = static_cast<std::uint8_t>(clock);
    bytes[at + 1] = static_cast<std::uint8_t>(clock >> 8);
    bytes[at + 2] = static_cast<std::uint8_t>(clock >> 16);
}

// Mode i uses non-clock record i; the ULV modes' records carry the ULV bit, mode 0 is the boot
// state. A state with fewer levels than the longest gets clock index 0 for the rest.
nlohmann::json LorvikImage(const std::vector<sim::WattmodeState>& states,
                           const std::vector<IgpClockInfo>& clockInfos,
                           const std::vector<std::uint8_t>& ulvModes = {})
{
    sim::WattmodeTableLayout layout;
    layout.formatRevision = 4;
    layout.headerSize = 40;
    layout.nonClockSize = 12;
    layout.states = states;
    // Only the number of entries matters here: it makes the table builder reserve room for them,
    // and their contents are overwritten in the integrated layout below.
    layout.clockInfos.resize(clockInfos.size());
    for (std::size_t mode = 0; mode < states.size(); ++mode) {
        sim::WattmodeNonClockInfo record;
        record.classification =
            mode == 0 ? sim::kWattmodeBootState : sim::kWattmodePerformanceClass;
        // The ULV bit goes into the second classification field, so a ULV mode other than 0 still
        // carries the performance class in the first.
        for (const std::uint8_t ulv : ulvModes) {
            if (ulv == mode) {
                record.classification2 = sim::kWattmodeULVState;
            }
        }
        layout.nonClockInfos.push_back(record);
    }
    std::vector<std::uint8_t> table = sim::WattmodeTableBytes(layout);
    // The offset of the clock array is read back from the finished table, low byte first, so the
    // entries land where the builder put the array.
    const std::size_t clockArray = table[11] | table[12] << 8;
    for (std::size_t i = 0; i < clockInfos.size(); ++i) {
        // Each pass writes bytes 0 to 11 of its entry, so clockInfoSize must be at least 12 or
        // neighbouring entries would overwrite each other.
        const std::size_t at = clockArray + i * layout.clockInfoSize;
        Store24(table, at, clockInfos[i].firstEngineClock);
        Store24(table, at + 3, clockInfos[i].secondEngineClock);
        Store24(table, at + 6, clockInfos[i].memoryClock);
        table[at + 9] = 0;
        table[at + 10] = static_cast<std::uint8_t>(clockInfos[i].vddc);
        table[at + 11] = static_cast<std::uint8_t>(clockInfos[i].vddc >> 8);
    }
    nlohmann::json image = RavoBoard::Image(kLorvikId);
    image["dataTables"] = {{"15", table}};
    return image;
}

// Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function that returns
// void. The local board ends with this call; the table is reached through the static
// RavoBoard::Device().
CWattmodeTable& StartTable(const nlohmann::json& image)
{
    RavoBoard board(kLorvikId);
    board.image = image;
    EXPECT_NE(board.Start(), 0u);
    CWattmodeTable* table = RavoBoard::Device().GetWattmodeTable();
    EXPECT_NE(table, nullptr);
    EXPECT_STREQ(table->GetClassName(), "CWattmodeTableLorvik");
    return *table;
}

// The boot mode 0 with the highest VDDC, a performance mode 1 and a ULV mode 2, two levels each.
nlohmann::json ThreeModeImage()
{
    // Entry 0 serves both boot levels, entries 1 and 2 the two performance levels, and entry 3
    // both ULV levels. No entry is shared between modes, so bulk edits are not refused on this
    // image.
    return LorvikImage({{0, {0, 0}}, {1, {1, 2}}, {2, {3, 3}}},
                       {{20000, 21000, 40000, 1300},
                        {30000, 31000, 40000, 1000},
                        {50000, 51000, 40000, 1200},
                        {10000, 11000, 40000, 800}},
                       {2});
}

TEST(LorvikWattmodeTable, LevelsAreReadAndEditedInTheIntegratedLayout)
{
    CWattmodeTable& table = StartTable(ThreeModeImage());
    // Mode 1, level 1 selects entry 2, whose first engine clock is 50000.
    EXPECT_EQ(table.GetEngineClock(1, 1), 50000u);
    EXPECT_EQ(table.GetMemoryClock(1, 0), 40000u);
    EXPECT_EQ(table.GetVDDC(1, 0), 1000u);
    // The boot values come from entry 0: its second engine clock, 21000, and not the first, 20000.
    EXPECT_EQ(table.GetClockInfoEngineClock(), 21000u);
    EXPECT_EQ(table.GetClockInfoMemoryClock(), 40000u);
    EXPECT_EQ(table.GetClockInfoVDDC(), 1300u);

    // Three different bytes show that the whole 24-bit field is written and read in the right
    // order.
    ASSERT_TRUE(table.SetEngineClock(1, 1, 0x123456));
    EXPECT_EQ(table.GetEngineClock(1, 1), 0x123456u);
    // A per-level edit writes both engine clocks of the entry: the level reads the first and the
    // boot value reads the second, and both become 25000.
    ASSERT_TRUE(table.SetEngineClock(0, 0, 25000));
    EXPECT_EQ(table.GetEngineClock(0, 0), 25000u);
    EXPECT_EQ(table.GetClockInfoEngineClock(), 25000u);
    // The level is cut to 16 bits, so 0x10000 edits level 0, while the log line still prints the
    // full 65536.
    ASSERT_TRUE(table.SetVDDC(1, 0x10000, 1050));
    EXPECT_EQ(table.GetVDDC(1, 0), 1050u);
    EXPECT_EQ(LogLines("CWattmodeTableLorvik::SetVDDC() mode = 1, state = 65536, "
                       "ulClockInfoEntryOffset = ")
                  .size(),
              1u);

    // A mode is not cut like the level above: 0x10001 does not become mode 1. Getters answer 0 for
    // a mode or level outside the table, and setters return false.
    EXPECT_EQ(table.GetEngineClock(0x10001, 1), 0u);
    EXPECT_EQ(table.GetVDDC(1, 2), 0u);
    EXPECT_FALSE(table.SetEngineClock(3, 0, 1));
    EXPECT_FALSE(table.SetVDDC(0x10000, 0, 1));
}

// The memory clock belongs to the platform: its setters refuse and change nothing.
TEST(LorvikWattmodeTable, MemoryClockSettersRefuseAndChangeNothing)
{
    CWattmodeTable& table = StartTable(ThreeModeImage());
    EXPECT_FALSE(table.SetMemoryClock(1, 0, 55555));
    // The refused call is logged all the same, with the mode and state it was given.
    EXPECT_EQ(LogLines("CWattmodeTableLorvik::SetMemoryClock() mode = 1, state = 0").size(), 1u);
    EXPECT_FALSE(table.SetMemoryClockAll(55555));
    EXPECT_EQ(table.GetMemoryClock(1, 0), 40000u);
    EXPECT_EQ(table.GetClockInfoMemoryClock(), 40000u);
}

TEST(LorvikWattmodeTable, BulkEditsSkipTheBootAndUlvEntries)
{
    CWattmodeTable& table = StartTable(ThreeModeImage());
    ASSERT_TRUE(table.SetEngineClockAll(77777));
    ASSERT_TRUE(table.SetVDDCAll(1111));
    // The bulk edit succeeded, yet the level still reads 30000, because SetEngineClockAll()
    // changes only the second engine clock.
    EXPECT_EQ(table.GetEngineClock(1, 0), 30000u);
    EXPECT_EQ(table.GetVDDC(1, 0), 1111u);
    EXPECT_EQ(table.GetVDDC(1, 1), 1111u);
    EXPECT_EQ(table.GetVDDC(0, 0), 1300u);
    EXPECT_EQ(table.GetVDDC(2, 0), 800u);
    EXPECT_EQ(table.GetClockInfoEngineClock(), 21000u);
    // One line for each entry written: 1 and 2, with entries 0 and 3 skipped.
    EXPECT_EQ(LogLines("CWattmodeTableLorvik::SetVDDCAll() ulClockInfoEntryOffset = ").size(), 2u);
}

// A non-boot level that shares the boot state's entry: the bulk edit reaches the second engine
// clock that the boot values read, and not the first that the level reads.
TEST(LorvikWattmodeTable, BulkEngineClockReachesTheSecondClockOnly)
{
    // Entry 0 is used by the boot state and by level 0 of mode 1. Sharing with the boot state does
    // not block the bulk edit, and the entry is changed through mode 1, so the boot value moves
    // too.
    CWattmodeTable& table =
        StartTable(LorvikImage({{0, {0}}, {1, {0, 1}}},
                               {{20000, 21000, 40000, 900}, {30000, 31000, 40000, 1000}}));
    ASSERT_TRUE(table.SetEngineClockAll(77777));
    EXPECT_EQ(table.GetClockInfoEngineClock(), 77777u);
    EXPECT_EQ(table.GetEngineClock(1, 0), 20000u);
    EXPECT_EQ(table.GetEngineClock(1, 1), 30000u);
}

TEST(LorvikWattmodeTable, ACrossReferencedStateBlocksTheWholeBulkEdit)
{
    // Entry 1 is used by performance mode 1 and by ULV mode 2, so an edit for one would also
    // change the other. Mode 1 lists the unshared entry 2 first, which would show a write made
    // before the conflict was found.
    CWattmodeTable& table = StartTable(LorvikImage(
        {{0, {0, 0}}, {1, {2, 1}}, {2, {1, 1}}},
        {{20000, 21000, 40000, 900}, {30000, 31000, 40000, 1000}, {35000, 36000, 40000, 1050}},
        {2}));
    EXPECT_FALSE(table.SetVDDCAll(1234));
    EXPECT_FALSE(table.SetEngineClockAll(1234));
    EXPECT_EQ(LogLines("CWattmodeTableLorvik::SetEngineClockAll() Cannot modify clock info entry. "
                       "Cross referenced entry : 1")
                  .size(),
              2u);
    // Entry 2 keeps its 1050 although it is not shared itself: the refusal comes before the first
    // write.
    EXPECT_EQ(table.GetVDDC(1, 0), 1050u);
    EXPECT_EQ(table.GetVDDC(1, 1), 1000u);
    // This text ends the write log line of either bulk setter, so an empty result covers both
    // calls.
    EXPECT_TRUE(LogLines("All() ulClockInfoEntryOffset = ").empty());
}

TEST(LorvikWattmodeTable, MaximaAndListsCountTheTablesVoltages)
{
    CWattmodeTable& table = StartTable(ThreeModeImage());
    // With false the boot entry's 1300 is left out and entry 2 gives 1200; with true it counts.
    EXPECT_EQ(table.GetMaxVDDC(false), 1200u);
    EXPECT_EQ(table.GetMaxVDDC(true), 1300u);
    std::vector<std::uint32_t> list = {1000, 5};
    // Lines logged so far are counted first, so that the check below sees only those of the next
    // call.
    const std::size_t logged = LogLines("CWattmodeTableLorvik::GetVDDCList() : VDDC = ").size();
    // The values are appended to what the caller passes in, without duplicates: 1000 is already
    // there, so 1300, 1200 and 800 follow in entry order. The result is the size of the whole
    // list, 5, not the 3 added.
    EXPECT_EQ(table.GetVDDCList(list), 5u);
    EXPECT_EQ(list, (std::vector<std::uint32_t>{1000, 5, 1300, 1200, 800}));
    EXPECT_EQ(LogLines("CWattmodeTableLorvik::GetVDDCList() : VDDC = ").size(), logged + 5);
    std::vector<std::uint32_t> vddci = {7};
    // There are no VDDCI values to add: the result is 0, not the list's size, and the caller's 7
    // stays.
    EXPECT_EQ(table.GetVDDCIList(vddci), 0u);
    EXPECT_EQ(vddci, (std::vector<std::uint32_t>{7}));
}

TEST(LorvikWattmodeTable, FlagsAndTextOverridesAreNotSupported)
{
    CWattmodeTable& table = StartTable(ThreeModeImage());
    bool found = true;
    EXPECT_FALSE(table.SetFlagInAllClockInfo(1, true));
    EXPECT_FALSE(table.GetFlagSetInAnyClockInfo(1, &found));
    EXPECT_EQ(LogLines("CWattmodeTableLorvik::SetFlagInAllClockInfo() not supported.").size(), 1u);
    EXPECT_EQ(LogLines("CWattmodeTableLorvik::GetFlagSetInAnyClockInfo() not supported.").size(),
              1u);
    EXPECT_FALSE(table.DumpWMTableForOverride("wmtable.txt"));
    EXPECT_FALSE(table.OverrideWMTable("wmtable.txt"));
    std::unique_ptr<CWattmodeTable> copy = table.Clone();
    // The pointer form of dynamic_cast gives null for another type, so this shows that Clone()
    // keeps the concrete class; the next line shows that the contents came along.
    ASSERT_NE(dynamic_cast<CWattmodeTableLorvik*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetEngineClock(1, 1), 50000u);
}

}  // namespace
}  // namespace pravik::test
