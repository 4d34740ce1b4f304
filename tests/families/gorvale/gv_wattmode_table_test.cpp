// The Gorvale power-state table of a simulated board's video BIOS: the layout check, the
// per-level reads with mode 0's firmware values, the VDDC list and the mode texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/wattmode_table.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_wattmode.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/families/gorvale/gv_table_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Mode 0: boot and performance, one level (record 0); mode 1: no class or caps, records 0 and
// 1; mode 2: balanced HD video, internal display at x16, records 1 and 2 (a leakage id).
sim::WattmodeTable GorvaleTable(std::uint8_t format = 6, std::uint8_t content = 1)
{
    sim::WattmodeTable table;
    table.formatRevision = format;
    table.contentRevision = content;
    table.clockInfoSize = 16;
    table.clockInfos = {GorvaleClockInfo(30000, 15000, 900, 850, 0),
                        GorvaleClockInfo(60000, 80000, 1100, 950, 2),
                        GorvaleClockInfo(45000, 15000, 0xFF01, 900, 1)};
    table.nonClockSize = 24;
    table.nonClockInfos = {
        {0x0008 | 5, 0, 90, 0}, {0, 0, 0, 0}, {0x4000 | 3, 10, 95, 0x7D, 0, 0, 54000, 40000}};
    table.states = {{0, {0}}, {1, {0, 1}}, {2, {1, 2}}};
    return table;
}

TEST(GVWattmodeTable, TableOfFormat7IsAcceptedWithItsModes)
{
    const DeviceHandle handle = BoardWithTable(sim::WattmodeTableBytes(GorvaleTable(7, 1))).Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t modes = 0;
    ASSERT_EQ(PRAVIK_WM_GetNumWMModes(handle, &modes), PRAVIK_RESULT_OK);
    EXPECT_EQ(modes, 3u);
    EXPECT_STREQ(GorvaleBoard::Device().GetWattmodeTable()->GetClassName(), "CGVWattmodeTable");
}

struct Refusal {
    const char* name;
    std::vector<std::uint8_t> table;
    const char* line;
};

// A table of the variable layout that says it is of format 5.
std::vector<std::uint8_t> OfFormat5()
{
    std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(GorvaleTable());
    bytes[2] = 5;
    return bytes;
}

std::vector<std::uint8_t> WithClockIndexPastTheTable()
{
    std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(GorvaleTable());
    const std::uint16_t states = static_cast<std::uint16_t>(bytes[9] | bytes[10] << 8);
    // Mode 1's second level: count, then mode 0's 3 bytes, then level count, non-clock index.
    bytes[states + 1 + 3 + 2 + 1] = 200;
    return bytes;
}

std::vector<std::uint8_t> WithNonClockIndexPastTheTable()
{
    std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(GorvaleTable());
    const std::uint16_t states = static_cast<std::uint16_t>(bytes[9] | bytes[10] << 8);
    bytes[states + 1 + 1] = 100;
    return bytes;
}

// The table with the u16 of its header at the offset set to the value.
std::vector<std::uint8_t> WithHeaderWord(std::size_t offset, std::uint16_t value)
{
    std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(GorvaleTable());
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    return bytes;
}

// A state count past the records the table holds.
std::vector<std::uint8_t> WithStatesPastTheTable()
{
    std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(GorvaleTable());
    bytes[bytes[9] | bytes[10] << 8] = 200;
    return bytes;
}

class GVWattmodeRefusal : public ::testing::TestWithParam<Refusal> {};

// A refused table leaves the device without one, and the VDDC list empty.
TEST_P(GVWattmodeRefusal, LeavesNoTable)
{
    const DeviceHandle handle = BoardWithTable(GetParam().table).Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t modes = 0;
    EXPECT_NE(PRAVIK_WM_GetNumWMModes(handle, &modes), PRAVIK_RESULT_OK);
    EXPECT_EQ(GorvaleBoard::Device().GetWattmodeTable(), nullptr);
    EXPECT_TRUE(GorvaleBoard::Device().GetVDDCList().empty());
    EXPECT_FALSE(LogLines(GetParam().line).empty()) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, GVWattmodeRefusal,
    ::testing::Values(
        Refusal{"Format5", OfFormat5(),
                "CGVWattmodeTable::IsFormatSupported() - Table Format Rev is not supported."},
        Refusal{"Content2", sim::WattmodeTableBytes(GorvaleTable(6, 2)),
                "CGVWattmodeTable::IsFormatSupported() - Table Content Rev is not supported."},
        Refusal{"ClockIndex", WithClockIndexPastTheTable(),
                "table refused: the clock-info record of level 1 of state 1 lies outside"},
        Refusal{"NonClockIndex", WithNonClockIndexPastTheTable(),
                "table refused: the non-clock record of state 0 lies outside"},
        Refusal{"ClockArrayPastTheTable", WithHeaderWord(11, 0xFFF0),
                "table refused: an array header lies outside"},
        Refusal{"StatesPastTheTable", WithStatesPastTheTable(), "of state 3 lies outside"}),
    [](const ::testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

struct ModeZeroCase {
    const char* name;
    unsigned format;
    unsigned content;
    std::uint32_t engineClock;
    std::uint32_t memoryClock;
    std::uint32_t vddci;
};

class GVWattmodeModeZero : public ::testing::TestWithParam<ModeZeroCase> {};

// Mode 0 reads the firmware's clocks from firmware information 1.4 and 2.1 on, its VDDCI
// (0 in these images) from 2.2 on; the other modes always read their records.
TEST_P(GVWattmodeModeZero, ReadsTheFirmwareWhereItsRevisionGivesIt)
{
    const ModeZeroCase& test = GetParam();
    CWattmodeTable& table = StartedTable(
        BoardWithTable(sim::WattmodeTableBytes(GorvaleTable()),
                       {{"formatRevision", test.format}, {"contentRevision", test.content}}));
    EXPECT_EQ(table.GetEngineClock(0, 0), test.engineClock);
    EXPECT_EQ(table.GetMemoryClock(0, 0), test.memoryClock);
    EXPECT_EQ(table.GetVDDCI(0, 0), test.vddci);
    EXPECT_EQ(table.GetEngineClock(1, 1), 60000u);
    EXPECT_EQ(table.GetVDDC(2, 1), 0xFF01u);
    EXPECT_EQ(table.GetPCIEGen(1, 1), 2u);
    EXPECT_EQ(table.GetEngineClock(1, 2), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Revisions, GVWattmodeModeZero,
    ::testing::Values(ModeZeroCase{"Rev1_3", 1, 3, 30000, 15000, 850},
                      ModeZeroCase{"Rev1_4", 1, 4, kDefaultEngineClock, kDefaultMemoryClock, 850},
                      ModeZeroCase{"Rev2_1", 2, 1, kDefaultEngineClock, kDefaultMemoryClock, 850},
                      ModeZeroCase{"Rev2_2", 2, 2, kDefaultEngineClock, kDefaultMemoryClock, 0}),
    [](const ::testing::TestParamInfo<ModeZeroCase>& param) {
        return std::string(param.param.name);
    });

// Records 0 to 33; a two-level boot state on records 0 and 2, a ULV state on record 33 and a
// performance state on the record given.
sim::WattmodeTable TableWithUlvRecord33(std::uint8_t performanceRecord)
{
    sim::WattmodeTable table = GorvaleTable();
    table.clockInfos.clear();
    for (std::uint32_t record = 0; record < 34; ++record) {
        table.clockInfos.push_back(GorvaleClockInfo(10000 + record, 15000, 900, 850, 0));
    }
    sim::WattmodeNonClockInfo ulv;
    ulv.classification2 = 1u << 1;
    table.nonClockInfos = {{0x0008 | 5, 0, 90, 0}, ulv, {0, 0, 0, 0}};
    table.states = {{0, {0, 2}}, {1, {33}}, {2, {performanceRecord}}};
    return table;
}

struct UlvAliasCase {
    std::uint8_t performanceRecord;
    bool changed;
};

class GVWattmodeUlvAlias : public ::testing::TestWithParam<UlvAliasCase> {};

// The boot clock record is that of the boot state's last level. The ULV state's record 33 marks
// bit 1 of the ULV mask, so a performance level on record 1 counts as sharing it and no
// every-record change is made (the ULV state's records cannot be duplicated here); on record 3
// it is.
TEST_P(GVWattmodeUlvAlias, BootRecordIsTheLastBootLevelAndUlvRecordsAliasModulo32)
{
    const UlvAliasCase& c = GetParam();
    CWattmodeTable& table = StartedTable(
        BoardWithTable(sim::WattmodeTableBytes(TableWithUlvRecord33(c.performanceRecord))));
    EXPECT_EQ(table.GetClockInfoEngineClock(), 10002u);
    EXPECT_EQ(table.SetEngineClockAll(50000), c.changed);
    EXPECT_EQ(LogLines("Cross referenced entry : 1").size(), c.changed ? 0u : 1u);
    EXPECT_EQ(table.GetEngineClock(2, 0), c.changed ? 50000u : 10000u + c.performanceRecord);
}

INSTANTIATE_TEST_SUITE_P(Records, GVWattmodeUlvAlias,
                         ::testing::Values(UlvAliasCase{1, false}, UlvAliasCase{3, true}));

// The boot levels' VDDCs are left out, every other one listed once.
TEST(GVWattmodeTable, VddcListHoldsEachNonBootVddcOnce)
{
    StartedTable(BoardWithTable(sim::WattmodeTableBytes(GorvaleTable())));
    EXPECT_EQ(GorvaleBoard::Device().GetVDDCList(),
              (std::vector<std::uint32_t>{900, 1100, 0xFF01}));
}

TEST(GVWattmodeTable, LevelCountsAndHighestPcieGenerationOfEachMode)
{
    CWattmodeTable& table = StartedTable(BoardWithTable(sim::WattmodeTableBytes(GorvaleTable())));
    std::uint16_t levels = 0;
    ASSERT_TRUE(table.GetNumDPMStates(1, &levels));
    EXPECT_EQ(levels, 2u);
    EXPECT_FALSE(table.GetNumDPMStates(3, &levels));
    std::uint8_t gen = 9;
    EXPECT_TRUE(table.GetMaxPCIEGen(2, &gen));
    EXPECT_EQ(gen, 2u);
    EXPECT_TRUE(table.GetMaxPCIEGen(7, &gen));
    EXPECT_EQ(gen, 0u);
}

std::string ModeText(CWattmodeTable& table, std::uint32_t mode, std::uint32_t form)
{
    std::vector<char> text(4096, 'x');
    EXPECT_TRUE(
        table.QueryWMMode(text.data(), static_cast<std::uint32_t>(text.size()), mode, form));
    return text.data();
}

TEST(GVWattmodeTable, ModeTextsOfEachForm)
{
    CWattmodeTable& table = StartedTable(BoardWithTable(sim::WattmodeTableBytes(GorvaleTable())));
    EXPECT_EQ(ModeText(table, 0, 0), "Mode = 0 : PERFORMANCE_MODE, BOOT_STATE : ");
    EXPECT_EQ(ModeText(table, 1, 0), "Mode = 1 :  : ");
    const std::string level0 =
        "ENG = 600 MHz, MEM = 800  MHz, VDDC = 1.1000 V, VDDCI = 0.9500 V, "
        "PCIE = 8 GT/s\n";
    const std::string summary =
        "Mode = 2 : BALANCED_MODE, HD_STATE : INTERNAL_DISPLAY_ONLY, PCIE_LINK_WIDTH = x16";
    EXPECT_EQ(ModeText(table, 2, 1),
              summary + "\n  STATE = 0 : " + level0 +
                  "  STATE = 1 : ENG = 450 MHz, MEM = 150  MHz, VDDC = 65.2810 V, VDDCI = 0.9000 "
                  "V, PCIE = 5 GT/s\n    DCLK = 400 Mhz, VCLK = 540 Mhz\n");
    EXPECT_EQ(ModeText(table, 2, 3), "  " + level0);
    const std::string full = ModeText(table, 2, 2);
    EXPECT_EQ(full.rfind("Mode = 2\n             Classification = 0x4003 {BALANCED_MODE, "
                         "HD_STATE}\n            Max Temperature = 95\n            Min "
                         "Temperature = 10\n          Caps and Settings = 0x0000007d {",
                         0),
              0u);
    EXPECT_NE(full.find("          Clock Info Offset = 2\n               Engine Clock = 45000\n"
                        "               Memory Clock = 15000\n                       VDDC = "
                        "Leakage Based MAX VDDC\n                      VDDCI = 900\n        "
                        "           PCIE Gen = 5 GT/s\n                      Flags = 00000000\n"),
              std::string::npos);
    EXPECT_NE(full.find("                       DCLK = 400 Mhz\n                       VCLK = "
                        "540 Mhz\n"),
              std::string::npos);
}

// A short buffer gets the text's start and a terminator; size 0 writes nothing; a mode past the
// table leaves the buffer alone.
// With a VID voltage control a leakage id in the level lines is the control's voltage of that
// id: the image's leakage object for 0xFF01 and, for a chip of leakage id 0, the level its
// voltage command table gives.
TEST(GVWattmodeTable, ModeTextShowsTheLeakageVoltageOfTheVidControl)
{
    GorvaleBoard board = BoardWithTable(sim::WattmodeTableBytes(GorvaleTable()));
    const std::vector<std::uint8_t> lookup = sim::VoltageObjectBytes(
        sim::VoltageLookupObject{sim::kVbiosVDDC, 0, 1, 0, 0x1F, {{0x1F, 1100}, {0x10, 1000}}});
    const std::vector<std::uint8_t> leakage =
        sim::VoltageObjectBytes(sim::VoltageLeakageObject{sim::kVbiosVDDC, 0x11, 3, {{1050, 7}}});
    (*board.image)["dataTables"]["32"] = sim::VoltageObjectInfoTable(3, 1, {lookup, leakage});
    (*board.image)["setVoltageTable"] = {{"levelRegister", "0x1C0"},
                                         {"voltageIdLevels", {{"0xFF01", "1125"}}}};
    CWattmodeTable& table = StartedTable(board);
    ASSERT_NE(GorvaleBoard::Device().GetVIDVoltageControl(), nullptr);
    EXPECT_NE(ModeText(table, 2, 1)
                  .find("  STATE = 1 : ENG = 450 MHz, MEM = 150  MHz, VDDC = "
                        "1.1250 V, VDDCI = 0.9000 V"),
              std::string::npos);
    EXPECT_NE(ModeText(table, 2, 2).find("                       VDDC = 1125\n"),
              std::string::npos);
}

TEST(GVWattmodeTable, ModeTextIsCutToTheBuffer)
{
    CWattmodeTable& table = StartedTable(BoardWithTable(sim::WattmodeTableBytes(GorvaleTable())));
    char text[12];
    std::memset(text, 'x', sizeof text);
    ASSERT_TRUE(table.QueryWMMode(text, 10, 2, 0));
    EXPECT_STREQ(text, "Mode = 2 ");
    EXPECT_EQ(text[10], 'x');
    std::memset(text, 'x', sizeof text);
    EXPECT_TRUE(table.QueryWMMode(text, 0, 2, 0));
    EXPECT_EQ(text[0], 'x');
    EXPECT_FALSE(table.QueryWMMode(text, sizeof text, 3, 0));
    EXPECT_EQ(text[0], 'x');
    EXPECT_EQ(LogLines("CGVWattmodeTable::QueryWMMode() - cannot find matching mode = 3").size(),
              1u);
}

}  // namespace
}  // namespace pravik::test
