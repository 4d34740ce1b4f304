// The Varrow power-state table read from the board's image: 9-byte clock-info records, voltages
// in the dependency tables, the ULV state's shared records repaired before an all-levels write.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/device/wattmode_table_layout.h"
#include "pravik/families/varrow/varrow_wattmode_table.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/support/log_file.h"
#include "tests/support/shipped_machine.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint16_t kULVState = 0x0002;

std::vector<std::uint8_t> VarrowClockInfo(std::uint32_t engine, std::uint32_t memory,
                                          std::uint8_t gen, std::uint8_t lanes)
{
    std::vector<std::uint8_t> info = sim::WattmodeClockInfo(9, {{0, engine}, {3, memory}});
    info[CVarrowWattmodeTable::kPCIEGeneration] = gen;
    info[CVarrowWattmodeTable::kPCIELanes] = lanes;
    return info;
}

// Mode 0: boot, record 0; mode 1: performance, records 1 to 3; mode 2: ULV, records 1 and 2,
// shared with the performance state's first two levels.
sim::WattmodeTable VarrowUlvTable()
{
    sim::WattmodeTable table;
    table.headerSize = 66;
    table.clockInfoSize = 9;
    table.nonClockSize = 24;
    table.clockInfos = {VarrowClockInfo(30000, 15000, 1, 16), VarrowClockInfo(45000, 80000, 2, 8),
                        VarrowClockInfo(60000, 80000, 2, 16), VarrowClockInfo(80000, 80000, 3, 16)};
    table.nonClockInfos = {{0x0008 | 1, 0, 90, 0}, {5, 0, 90, 0}, {1, 0, 90, 0, 0, kULVState}};
    table.states = {{0, {0}}, {1, {1, 2, 3}}, {2, {1, 2}}};
    table.vddcOnSclk = {{{30000, 900}, {45000, 950}, {60000, 950}, {80000, 1100}}};
    table.vddciOnMclk = {{{15000, 850}, {80000, 1000}}};
    table.vddcOnMclk = {{{15000, 900}, {80000, 1000}}};
    return table;
}

CVarrowWattmodeTable& Started(const std::vector<std::uint8_t>& bytes)
{
    VarrowBoard board = VarrowChipBoard();
    (*board.image)["dataTables"]["15"] = bytes;
    if (board.Start() == 0) {
        throw std::logic_error("the board did not start");
    }
    CWattmodeTable* table = VarrowBoard::Device().GetWattmodeTable();
    if (table == nullptr) {
        throw std::logic_error("the board has no power-state table");
    }
    return dynamic_cast<CVarrowWattmodeTable&>(*table);
}

TEST(VarrowWattmodeTable, LevelsReadClocksPCIeAndDependencyVoltages)
{
    CVarrowWattmodeTable& table = Started(sim::WattmodeTableBytes(VarrowUlvTable()));
    EXPECT_EQ(table.GetNumWMModes(), 3u);
    EXPECT_EQ(table.GetEngineClock(1, 2), 80000u);
    EXPECT_EQ(table.GetVDDC(1, 2), 1100u);
    EXPECT_EQ(table.GetVDDCI(1, 0), 1000u);
    EXPECT_EQ(table.GetPCIEGen(1, 2), 3u);
    EXPECT_EQ(table.GetPCIELane(1, 0), 8u);
    std::uint8_t gen = 0;
    ASSERT_TRUE(table.GetMaxPCIEGen(1, &gen));
    EXPECT_EQ(gen, 3u);
    // The device's VDDC list: each voltage of the engine-clock table once.
    EXPECT_EQ(VarrowBoard::Device().GetVDDCList(), (std::vector<std::uint32_t>{900, 950, 1100}));
}

TEST(VarrowWattmodeTable, EngineClockAllGivesTheULVStateRecordsOfItsOwn)
{
    CVarrowWattmodeTable& table = Started(sim::WattmodeTableBytes(VarrowUlvTable()));
    const std::uint32_t size = table.GetTableSize();
    ASSERT_TRUE(table.SetEngineClockAll(70000));
    EXPECT_EQ(table.GetTableSize(), size + 18);
    const std::uint8_t* bytes = table.GetTableData();
    const std::uint8_t* clocks = bytes + wattmode::Word(bytes + wattmode::kClockArrayOffset);
    EXPECT_EQ(clocks[0], 6u);
    const std::uint8_t* ulv = table.FindStateById(2, 0);
    EXPECT_EQ(ulv, clocks + 2 + 4 * 9);
    EXPECT_EQ(table.FindStateById(2, 1), clocks + 2 + 5 * 9);
    EXPECT_EQ(table.GetEngineClock(2, 0), 45000u);
    EXPECT_EQ(table.GetEngineClock(2, 1), 60000u);
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_EQ(table.GetEngineClock(1, level), 70000u) << level;
        EXPECT_EQ(table.GetVDDC(1, level), 900u) << level;  // the first 70000 record's
    }
}

// The PCIe generation is byte 6 of a 9-byte record: writing it leaves the lanes and the other
// records alone. The Gorvale-layout text dump and override are refused and change nothing.
TEST(VarrowWattmodeTable, PCIeGenerationWritesStayInsideTheirRecords)
{
    CVarrowWattmodeTable& table = Started(sim::WattmodeTableBytes(VarrowUlvTable()));
    const std::uint32_t bootClock = table.GetEngineClock(0, 0);
    ASSERT_TRUE(table.SetPCIEGen(0, 2));
    EXPECT_EQ(table.GetPCIEGen(0, 0), 2u);
    EXPECT_EQ(table.GetPCIELane(0, 0), 16u);
    EXPECT_EQ(table.GetEngineClock(0, 0), bootClock);
    const std::uint32_t clocks[] = {45000, 60000, 80000};
    const std::uint32_t gens[] = {2, 2, 3};
    const std::uint32_t lanes[] = {8, 16, 16};
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_EQ(table.GetEngineClock(1, level), clocks[level]) << level;
        EXPECT_EQ(table.GetMemoryClock(1, level), 80000u) << level;
        EXPECT_EQ(table.GetPCIEGen(1, level), gens[level]) << level;
        EXPECT_EQ(table.GetPCIELane(1, level), lanes[level]) << level;
    }
    EXPECT_FALSE(table.DumpWMTableForOverride("wmtable.txt"));
    EXPECT_FALSE(table.OverrideWMTable("wmtable.txt"));
    EXPECT_EQ(LogLines("::OverrideWMTable() not supported.").size(), 1u);
}

TEST(VarrowWattmodeTable, LevelClockCarriesItsFirstDependencyRecord)
{
    CVarrowWattmodeTable& table = Started(sim::WattmodeTableBytes(VarrowUlvTable()));
    ASSERT_TRUE(table.SetEngineClock(1, 0, 50000));
    EXPECT_EQ(table.GetVDDC(1, 0), 950u);
    EXPECT_EQ(table.GetVDDC(1, 1), 950u);  // 60000 keeps its own record
    ASSERT_TRUE(table.SetVDDC(1, 1, 1000));
    EXPECT_EQ(table.GetVDDC(1, 1), 1000u);
    EXPECT_EQ(table.GetVDDC(1, 0), 950u);
    EXPECT_FALSE(table.SetVDDC(1, 3, 900));
    EXPECT_EQ(LogLines("(Error) CVarrowWattmodeTable::SetVDDC() mode = 1, state = 3, clock info "
                       "not found.")
                  .size(),
              1u);
}

// The shipped board reads table 15 of its own video BIOS: boot, battery, performance and a ULV
// state on the battery state's records, the voltages in the dependency tables.
TEST(VarrowWattmodeTable, TheShippedBoardLoadsTheTableOfItsImage)
{
    InstallShippedMachine("varrow");
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    CWattmodeTable* table = VarrowBoard::Device().GetWattmodeTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetNumWMModes(), 4u);
    EXPECT_EQ(table->GetEngineClock(2, 1), 80000u);
    EXPECT_EQ(table->GetVDDC(2, 1), 1150u);
    EXPECT_EQ(table->GetVDDCI(1, 0), 1000u);
    EXPECT_EQ(table->GetPCIEGen(2, 1), 2u);
    EXPECT_EQ(table->GetPCIELane(0, 0), 16u);
    EXPECT_EQ(table->FindStateById(3, 0), table->FindStateById(1, 0));
    EXPECT_EQ(VarrowBoard::Device().GetVDDCList(),
              (std::vector<std::uint32_t>{900, 950, 1000, 1150}));
}

struct RefusedCase {
    const char* name;
    std::size_t byte;  // 0: the count of the engine-clock dependency table
    std::uint8_t value;
};

class VarrowWattmodeRefused : public testing::TestWithParam<RefusedCase> {};

// A table of another revision, or whose dependency table runs past its size, loads nothing.
TEST_P(VarrowWattmodeRefused, LeavesTheDeviceWithoutATable)
{
    std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(VarrowUlvTable());
    const std::size_t byte =
        GetParam().byte != 0 ? GetParam().byte
                             : wattmode::Word(bytes.data() + wattmode::kVddcOnEngineClockOffset);
    bytes[byte] = GetParam().value;
    EXPECT_THROW(Started(bytes), std::logic_error);
}

INSTANTIATE_TEST_SUITE_P(Tables, VarrowWattmodeRefused,
                         testing::Values(RefusedCase{"FormatFive", wattmode::kFormatRevision, 5},
                                         RefusedCase{"ContentTwo", wattmode::kContentRevision, 2},
                                         RefusedCase{"DependencyPastTheEnd", 0, 0xF0}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pravik::test
