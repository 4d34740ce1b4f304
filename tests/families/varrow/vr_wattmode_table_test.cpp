// The Varrow power-state table read from the board's image: 9-byte clock-info records, voltages
// in the dependency tables, the ULV state's shared records repaired before an all-levels write.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/device/wattmode_table_layout.h"
#include "pravik/families/varrow/varrow_wattmode_table.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/vbios/firmware_info_table.h"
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

// VarrowUlvTable with its multimedia clocks in the extended header's blocks (mode 1's levels
// on VDDC 950, 950 and 1100), a Loadtrim block and an MVDD table.
sim::WattmodeTable VarrowBlockTable()
{
    sim::WattmodeTable table = VarrowUlvTable();
    sim::WattmodeExtendedHeader extended;
    extended.qvn =
        sim::WattmodeVideoEngineBlock{{{10000, 11000}, {20000, 21000}}, {{950, 1}, {1100, 0}}};
    extended.qvx =
        sim::WattmodeVideoEngineBlock{{{40000, 30000}, {53300, 40000}}, {{950, 0}, {1100, 1}}};
    extended.samu = std::vector<sim::WattmodeClockVoltage>{{20000, 950}, {30000, 1100}};
    extended.acp = std::vector<sim::WattmodeClockVoltage>{{30000, 950}, {40000, 1100}};
    extended.loadtrim = std::array<std::uint16_t, 7>{0, 0, 90, 0, 0, 2500, 2100};
    table.extendedHeader = extended;
    table.mvddOnMclk = {{{15000, 1350}, {80000, 1500}}};
    return table;
}

CVarrowWattmodeTable& Started(const std::vector<std::uint8_t>& bytes,
                              const std::vector<std::uint8_t>& firmwareInfo = {})
{
    VarrowBoard board = VarrowChipBoard();
    (*board.image)["dataTables"]["15"] = bytes;
    if (!firmwareInfo.empty()) {
        (*board.image)["dataTables"]["4"] = firmwareInfo;
    }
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
// records alone. The text override of a table that lists a VDDC twice is refused and changes
// nothing.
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
    const std::vector<std::uint8_t> before(table.GetTableData(),
                                           table.GetTableData() + table.GetTableSize());
    EXPECT_TRUE(table.DumpWMTableForOverride("wmtable.txt"));
    EXPECT_FALSE(table.OverrideWMTable("wmtable.txt"));
    EXPECT_EQ(LogLines("::OverrideWMTable() - the dependency tables do not hold one record per "
                       "voltage in ascending order")
                  .size(),
              1u);
    EXPECT_EQ(std::vector<std::uint8_t>(table.GetTableData(),
                                        table.GetTableData() + table.GetTableSize()),
              before);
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

// A level's memory clock takes the VDDCI record of its old clock along (the next level's
// 80000 then has none); the table-wide write gives every record of the VDDCI table the clock,
// so that every level reads the table's first record.
TEST(VarrowWattmodeTable, MemoryClockCarriesItsDependencyRecords)
{
    CVarrowWattmodeTable& table = Started(sim::WattmodeTableBytes(VarrowUlvTable()));
    ASSERT_TRUE(table.SetMemoryClock(1, 0, 70000));
    EXPECT_EQ(table.GetMemoryClock(1, 0), 70000u);
    EXPECT_EQ(table.GetVDDCI(1, 0), 1000u);
    EXPECT_EQ(table.GetVDDCI(1, 1), 0u);
    ASSERT_TRUE(table.SetMemoryClockAll(65000));
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_EQ(table.GetMemoryClock(1, level), 65000u) << level;
        EXPECT_EQ(table.GetVDDCI(1, level), 850u) << level;
    }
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

// A rebuild that gives the ULV state records of its own moves the extended header's blocks
// and the MVDD table with the rest, so that the multimedia clocks and the Loadtrim values read
// as before; the counts are those of the records copied.
TEST(VarrowWattmodeTable, RebuildCarriesTheBlocksAndTheMvddTable)
{
    InstallShippedMachine("varrow");
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    auto& table = dynamic_cast<CVarrowWattmodeTable&>(*VarrowBoard::Device().GetWattmodeTable());
    const std::uint32_t size = table.GetTableSize();
    ASSERT_TRUE(table.SetMemoryClockAll(60000));
    EXPECT_EQ(table.GetTableSize(), size + 18);
    const std::uint8_t* bytes = table.GetTableData();
    EXPECT_EQ(bytes[wattmode::Word(bytes + wattmode::kClockArrayOffset)], 6u);
    EXPECT_EQ(bytes[wattmode::Word(bytes + wattmode::kNonClockArrayOffset)], 4u);
    EXPECT_EQ(bytes[wattmode::Word(bytes + wattmode::kStateArrayOffset)], 4u);
    struct Level {
        std::uint32_t mode, level, vclk, dclk, samu, acp;
    };
    for (const Level& l :
         {Level{1, 0, 40000, 30000, 20000, 30000}, Level{2, 0, 53300, 40000, 30000, 40000}}) {
        SCOPED_TRACE(l.mode);
        EXPECT_EQ(table.GetVCLK(l.mode, l.level), l.vclk);
        EXPECT_EQ(table.GetDCLK(l.mode, l.level), l.dclk);
        EXPECT_EQ(table.GetSAMUCLK(l.mode, l.level), l.samu);
        EXPECT_EQ(table.GetACPCLK(l.mode, l.level), l.acp);
    }
    const std::uint8_t* extended = bytes + wattmode::Word(bytes + wattmode::kExtendedHeaderOffset);
    const std::uint8_t* loadtrim =
        bytes + wattmode::Word(extended + CVarrowWattmodeTable::kLoadtrimBlock);
    EXPECT_EQ(wattmode::Word(loadtrim + 1 + 2 * 2), 90u);
    EXPECT_EQ(wattmode::Word(loadtrim + 1 + 2 * 5), 2500u);
    EXPECT_EQ(wattmode::Word(loadtrim + 1 + 2 * 6), 2100u);
    const std::uint8_t* mvdd = bytes + wattmode::Word(bytes + wattmode::kMvddOnMemoryClockOffset);
    ASSERT_EQ(mvdd[0], 2u);
    EXPECT_EQ(wattmode::Clock(mvdd + 1), 60000u);
    EXPECT_EQ(wattmode::Word(mvdd + 4), 1350u);
    EXPECT_EQ(wattmode::Clock(mvdd + 6), 60000u);
    EXPECT_EQ(wattmode::Word(mvdd + 9), 1500u);
}

// A block the layout cannot move (platform power management) refuses the rebuild: the ULV
// records stay shared and nothing changes.
TEST(VarrowWattmodeTable, RebuildRefusesABlockItCannotMove)
{
    sim::WattmodeTable built = VarrowBlockTable();
    built.extendedHeader->platformPowerManagement = sim::WattmodePlatformPowerManagement{};
    CVarrowWattmodeTable& table = Started(sim::WattmodeTableBytes(built));
    const std::vector<std::uint8_t> before(table.GetTableData(),
                                           table.GetTableData() + table.GetTableSize());
    EXPECT_FALSE(table.SetEngineClockAll(70000));
    EXPECT_EQ(std::vector<std::uint8_t>(table.GetTableData(),
                                        table.GetTableData() + table.GetTableSize()),
              before);
    EXPECT_EQ(LogLines("RebuildTable - the extended header's blocks cannot be moved").size(), 1u);
}

using LevelGetter = std::uint32_t (CVarrowWattmodeTable::*)(std::uint32_t, std::uint32_t);

struct MMClockCase {
    const char* name;
    LevelGetter get;
    std::uint32_t atLevel1;  // mode 1, VDDC 950
    std::uint32_t atLevel2;  // VDDC 1100
};

class VarrowMMClocks : public testing::TestWithParam<MMClockCase> {};

// Each clock is found through the level's VDDC: the QVX and QVN pairs through their limits,
// SAMU and ACP by the record's own voltage.
TEST_P(VarrowMMClocks, AreFoundByTheLevelsVoltage)
{
    CVarrowWattmodeTable& table = Started(sim::WattmodeTableBytes(VarrowBlockTable()));
    EXPECT_EQ((table.*GetParam().get)(1, 1), GetParam().atLevel1);
    EXPECT_EQ((table.*GetParam().get)(1, 2), GetParam().atLevel2);
    EXPECT_EQ((table.*GetParam().get)(1, 3), 0u);  // no such level
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, VarrowMMClocks,
    testing::Values(MMClockCase{"VCLK", &CVarrowWattmodeTable::GetVCLK, 40000, 53300},
                    MMClockCase{"DCLK", &CVarrowWattmodeTable::GetDCLK, 30000, 40000},
                    MMClockCase{"EVCLK", &CVarrowWattmodeTable::GetEVCLK, 20000, 10000},
                    MMClockCase{"ECLK", &CVarrowWattmodeTable::GetECLK, 21000, 11000},
                    MMClockCase{"SAMUCLK", &CVarrowWattmodeTable::GetSAMUCLK, 20000, 30000},
                    MMClockCase{"ACPCLK", &CVarrowWattmodeTable::GetACPCLK, 30000, 40000}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(VarrowWattmodeTable, MMClockWritesLandInTheirBlockRecords)
{
    CVarrowWattmodeTable& table = Started(sim::WattmodeTableBytes(VarrowBlockTable()));
    ASSERT_TRUE(table.SetECLK(1, 1, 25000));
    EXPECT_EQ(table.GetEVCLK(1, 1), 25000u);
    EXPECT_EQ(table.GetECLK(1, 1), 25000u);
    ASSERT_TRUE(table.SetVCLK(1, 2, 60000));
    EXPECT_EQ(table.GetVCLK(1, 2), 60000u);
    EXPECT_EQ(table.GetDCLK(1, 2), 40000u);
    EXPECT_EQ(table.GetVCLK(1, 1), 40000u);
    ASSERT_TRUE(table.SetSAMUCLK(1, 1, 22000));
    EXPECT_EQ(table.GetSAMUCLK(1, 1), 22000u);
    EXPECT_EQ(table.GetACPCLK(1, 1), 30000u);
    // Every pair or record.
    ASSERT_TRUE(table.SetDCLKAll(35000));
    ASSERT_TRUE(table.SetACLKAll(45000));
    for (std::uint32_t level = 1; level < 3; ++level) {
        EXPECT_EQ(table.GetDCLK(1, level), 35000u) << level;
        EXPECT_EQ(table.GetACPCLK(1, level), 45000u) << level;
    }
    EXPECT_EQ(table.GetVCLK(1, 2), 60000u);
}

// A level whose VDDC no limit carries: the Error line of the block, nothing written.
TEST(VarrowWattmodeTable, MMClockWriteWithoutARecordOfTheVoltageFails)
{
    sim::WattmodeTable built = VarrowBlockTable();
    built.extendedHeader->qvx->limits = {{1100, 1}};
    CVarrowWattmodeTable& table = Started(sim::WattmodeTableBytes(built));
    const std::vector<std::uint8_t> before(table.GetTableData(),
                                           table.GetTableData() + table.GetTableSize());
    EXPECT_FALSE(table.SetDCLK(1, 1, 50000));
    EXPECT_EQ(LogLines("(Error) CVarrowWattmodeTable::SetDCLK() mode = 1, state = 1, QVX info not "
                       "found.")
                  .size(),
              1u);
    EXPECT_EQ(std::vector<std::uint8_t>(table.GetTableData(),
                                        table.GetTableData() + table.GetTableSize()),
              before);
}

// A level's VDDC takes the first limit, SAMU and ACP record of its old voltage along, so that
// its multimedia clocks stay; the other level on 950 loses them.
TEST(VarrowWattmodeTable, LevelVoltageCarriesTheBlockRecordsOfTheOldVoltage)
{
    CVarrowWattmodeTable& table = Started(sim::WattmodeTableBytes(VarrowBlockTable()));
    ASSERT_TRUE(table.SetVDDC(1, 1, 1000));
    EXPECT_EQ(table.GetVDDC(1, 1), 1000u);
    EXPECT_EQ(table.GetVCLK(1, 1), 40000u);
    EXPECT_EQ(table.GetECLK(1, 1), 21000u);
    EXPECT_EQ(table.GetSAMUCLK(1, 1), 20000u);
    EXPECT_EQ(table.GetACPCLK(1, 1), 30000u);
    EXPECT_EQ(table.GetVDDC(1, 0), 950u);
    EXPECT_EQ(table.GetVCLK(1, 0), 0u);
    // Every voltage: each level finds the first record of the blocks.
    ASSERT_TRUE(table.SetVDDCAll(1200));
    EXPECT_EQ(table.GetVCLK(1, 2), 40000u);
    EXPECT_EQ(table.GetEVCLK(1, 2), 20000u);
    EXPECT_EQ(table.GetSAMUCLK(1, 2), 20000u);
}

// The lane count is the u16 at byte 7: a mode's levels (after the ULV state got records of its
// own), then every level outside the ULV state, boot included.
TEST(VarrowWattmodeTable, LaneCountWritesSpareTheULVState)
{
    CVarrowWattmodeTable& table = Started(sim::WattmodeTableBytes(VarrowUlvTable()));
    ASSERT_TRUE(table.SetPCIELane(1, 4));
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_EQ(table.GetPCIELane(1, level), 4u) << level;
        EXPECT_EQ(table.GetPCIEGen(1, level), level < 2 ? 2u : 3u) << level;
    }
    EXPECT_EQ(table.GetPCIELane(2, 0), 8u);
    EXPECT_EQ(table.GetPCIELane(0, 0), 16u);
    ASSERT_TRUE(table.SetPCIELaneAll(2));
    EXPECT_EQ(table.GetPCIELane(0, 0), 2u);
    EXPECT_EQ(table.GetPCIELane(1, 2), 2u);
    EXPECT_EQ(table.GetPCIELane(2, 1), 16u);
}

// One clock-info record for every level: the last engine- and memory-clock dependency records'
// clocks, the highest generation up to 3 and the most lanes; every table down to its last
// record, the multimedia clocks found through it.
TEST(VarrowWattmodeTable, CollapseLeavesOneLevelOfTheLastRecords)
{
    sim::WattmodeTable built = VarrowBlockTable();
    built.clockInfos[2][CVarrowWattmodeTable::kPCIEGeneration] = 4;
    CVarrowWattmodeTable& table = Started(sim::WattmodeTableBytes(built));
    const std::uint32_t size = table.GetTableSize();
    ASSERT_TRUE(table.CollapseToSingleLevel());
    EXPECT_EQ(table.GetTableSize(), size);
    const std::uint8_t* bytes = table.GetTableData();
    EXPECT_EQ(bytes[wattmode::Word(bytes + wattmode::kClockArrayOffset)], 1u);
    for (std::uint32_t mode = 0; mode < 3; ++mode) {
        EXPECT_EQ(table.FindStateById(mode, 0), table.FindStateById(1, 2)) << mode;
    }
    EXPECT_EQ(table.GetEngineClock(1, 0), 80000u);
    EXPECT_EQ(table.GetMemoryClock(1, 0), 80000u);
    EXPECT_EQ(table.GetPCIEGen(1, 0), 3u);
    EXPECT_EQ(table.GetPCIELane(1, 0), 16u);
    EXPECT_EQ(table.GetVDDC(1, 0), 1100u);
    EXPECT_EQ(table.GetVDDCI(1, 0), 1000u);
    EXPECT_EQ(table.GetVCLK(1, 0), 53300u);
    EXPECT_EQ(table.GetECLK(1, 0), 11000u);
    EXPECT_EQ(table.GetSAMUCLK(1, 0), 30000u);
    std::vector<std::uint32_t> voltages;
    EXPECT_EQ(table.GetVDDCList(voltages), 1u);
    // A second collapse finds one record everywhere and changes nothing.
    const std::vector<std::uint8_t> once(bytes, bytes + size);
    ASSERT_TRUE(table.CollapseToSingleLevel());
    EXPECT_EQ(std::vector<std::uint8_t>(table.GetTableData(), table.GetTableData() + size), once);
}

struct FirmwareCase {
    const char* name;
    std::uint8_t format;
    std::uint8_t content;
    std::uint32_t bootVddc;
    std::uint32_t bootVddci;
};

class VarrowBootVoltages : public testing::TestWithParam<FirmwareCase> {};

// The boot state's voltages come from the firmware information where its revision gives them
// (VDDC from 1.4 and 2.1, VDDCI from 2.2), else from the dependency tables.
TEST_P(VarrowBootVoltages, ComeFromTheFirmwareWhereItsRevisionGivesThem)
{
    sim::VbiosFirmwareInfo info;
    info.formatRevision = GetParam().format;
    info.contentRevision = GetParam().content;
    sim::FirmwareInfoPowerFields power;
    power.bootVddc = 1025;
    power.bootVddci = 975;
    CVarrowWattmodeTable& table =
        Started(sim::WattmodeTableBytes(VarrowUlvTable()), sim::FirmwareInfoTable(info, power));
    EXPECT_EQ(table.GetVDDC(0, 0), GetParam().bootVddc);
    EXPECT_EQ(table.GetVDDCI(0, 0), GetParam().bootVddci);
    EXPECT_EQ(table.GetVDDC(1, 0), 950u);
}

INSTANTIATE_TEST_SUITE_P(Revisions, VarrowBootVoltages,
                         testing::Values(FirmwareCase{"OneThree", 1, 3, 900, 850},
                                         FirmwareCase{"OneFour", 1, 4, 1025, 850},
                                         FirmwareCase{"TwoOne", 2, 1, 1025, 850},
                                         FirmwareCase{"TwoTwo", 2, 2, 1025, 975}),
                         [](const auto& test) { return std::string(test.param.name); });

struct RefusedCase {
    const char* name;
    // The byte of VarrowBlockTable's image to change.
    std::size_t (*byte)(const std::vector<std::uint8_t>& bytes);
    std::uint8_t value;
};

std::size_t Fixed(const std::vector<std::uint8_t>& /*bytes*/, std::size_t byte)
{
    return byte;
}

// The count byte behind a block's revision byte.
std::size_t BlockCount(const std::vector<std::uint8_t>& bytes, std::uint32_t field)
{
    const std::size_t extended = wattmode::Word(bytes.data() + wattmode::kExtendedHeaderOffset);
    return wattmode::Word(bytes.data() + extended + field) + 1u;
}

class VarrowWattmodeRefused : public testing::TestWithParam<RefusedCase> {};

// A table of another revision, or whose dependency table or block runs past its size, loads
// nothing.
TEST_P(VarrowWattmodeRefused, LeavesTheDeviceWithoutATable)
{
    std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(VarrowBlockTable());
    bytes[GetParam().byte(bytes)] = GetParam().value;
    EXPECT_THROW(Started(bytes), std::logic_error);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, VarrowWattmodeRefused,
    testing::Values(
        RefusedCase{"FormatFive", [](const auto& b) { return Fixed(b, wattmode::kFormatRevision); },
                    5},
        RefusedCase{"ContentTwo",
                    [](const auto& b) { return Fixed(b, wattmode::kContentRevision); }, 2},
        RefusedCase{"DependencyPastTheEnd",
                    [](const auto& b) {
                        return Fixed(b,
                                     wattmode::Word(b.data() + wattmode::kVddcOnEngineClockOffset));
                    },
                    0xF0},
        RefusedCase{"QvxPairsPastTheEnd",
                    [](const auto& b) { return BlockCount(b, CVarrowWattmodeTable::kQvxBlock); },
                    0xF0},
        RefusedCase{"AcpClocksPastTheEnd",
                    [](const auto& b) { return BlockCount(b, CVarrowWattmodeTable::kAcpBlock); },
                    0xF0},
        RefusedCase{"LoadtrimPastTheEnd",
                    [](const auto& b) {
                        return Fixed(b, wattmode::Word(b.data() + wattmode::kExtendedHeaderOffset) +
                                            CVarrowWattmodeTable::kLoadtrimBlock + 1);
                    },
                    0xFF}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pravik::test
