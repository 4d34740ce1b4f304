// The texts of the Tezlin power-state table: the override file written byte for byte, checked
// and applied (formatted reads of its words and numbers, rows by VDDC index), the VDDC
// dependency text in both forms and the mode texts.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pravik/device/wattmode_table_layout.h"
#include "tests/families/tezlin/tezlin_table.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr const char* kFile = "wmtable.txt";

const std::string kIndexRows =
    "\n"
    "VDDNB    QVN CLK Index  QVX CLK Index  SAM CLK(MHz)  ACP CLK(MHz)\n"
    "28       -              1              -             30000         \n"
    "32       1              0              30000         40000         \n"
    "36       0              -              20000         -             \n"
    "40       -              -              -             -             \n";

const std::string kClockRows =
    "\n"
    "VDDNB    ECLK(MHz)  VCLK(MHz)  DCLK(MHz)  SAM CLK(MHz)  ACP CLK(MHz)\n"
    "1.3750   -          533.0000   400.0000   -             300.0000      \n"
    "1.3500   200.0000   400.0000   300.0000   300.0000      400.0000      \n"
    "1.3250   100.0000   -          -          200.0000      -             \n"
    "1.3000   -          -          -          -             -             \n";

const std::string kDump =
    "[mode 0]\nClock Info Index [0] = 0\n\n"
    "[mode 1]\nClock Info Index [0] = 1\nClock Info Index [1] = 2\n"
    "Clock Info Index [2] = 3\n\n"
    "[mode 2]\nClock Info Index [0] = 1\nClock Info Index [1] = 2\n\n"
    "[mode 3]\nClock Info Index [0] = 1\n\n"
    "[CLOCK ARRAY 0]\nEngine Clock = 20000\nVDDCIndex = 40\nTDPLimit = 10\n\n"
    "[CLOCK ARRAY 1]\nEngine Clock = 30000\nVDDCIndex = 36\nTDPLimit = 20\n\n"
    "[CLOCK ARRAY 2]\nEngine Clock = 40000\nVDDCIndex = 32\nTDPLimit = 30\n\n"
    "[CLOCK ARRAY 3]\nEngine Clock = 50000\nVDDCIndex = 28\nTDPLimit = 40\n\n"
    "[VDDC dependency table]" +
    kIndexRows +
    "\n\n"
    "[QVN Clock Info table]\n"
    "[QVN Clock Array 0]\nECLK = 10000\n\n"
    "[QVN Clock Array 1]\nECLK = 20000\n\n"
    "\n[QVX Clock Info table]\n"
    "[QVX Clock Array 0]\nVCLK = 40000\nDCLK = 30000\n\n"
    "[QVX Clock Array 1]\nVCLK = 53300\nDCLK = 40000\n\n";

std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const char* path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The dump with texts replaced, each at its first place.
std::string Edited(std::initializer_list<std::pair<std::string, std::string>> edits)
{
    std::string text = kDump;
    for (const auto& [from, to] : edits) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    return text;
}

// The clocks (field 2) of the SAMU records, in table order.
std::vector<std::uint32_t> SamuClocks(CWattmodeTable& table)
{
    const std::uint8_t* data = table.GetTableData();
    const std::uint8_t* extended = data + wattmode::Word(data + wattmode::kExtendedHeaderOffset);
    const std::uint8_t* samu = data + wattmode::Word(extended + 14) + 1;
    std::vector<std::uint32_t> clocks;
    for (std::uint32_t i = 0; i < samu[0]; ++i) {
        clocks.push_back(wattmode::Clock(samu + 1 + 5 * i + 2));
    }
    return clocks;
}

TEST(TezlinWattmodeTexts, DumpsTheOverrideFileByteForByte)
{
    TezlinTable table;
    EXPECT_TRUE(table->DumpWMTableForOverride(nullptr));
    EXPECT_EQ(ReadFile(kFile), kDump);
    EXPECT_FALSE(table->DumpWMTableForOverride("missing/dir/wmtable.txt"));
}

TEST(TezlinWattmodeTexts, AnUneditedFileChecksAndChangesNothing)
{
    TezlinTable table;
    const std::vector<std::uint8_t> before = Bytes(*table);
    ASSERT_TRUE(table->DumpWMTableForOverride(nullptr));
    EXPECT_TRUE(table->ReadOverrideFile(nullptr));
    EXPECT_TRUE(table->ReadOverrideFile2(nullptr));
    EXPECT_TRUE(table->OverrideWMTable(nullptr));
    EXPECT_EQ(Bytes(*table), before);
    EXPECT_TRUE(LogContains("Overriding wattmode table with the following values:"));
    // The boot record keeps an index no other level uses; a new index must be one they use.
    WriteFile(kFile, Edited({{"VDDCIndex = 28", "VDDCIndex = 27"}}));
    EXPECT_FALSE(table->ReadOverrideFile(kFile));
    WriteFile(kFile, Edited({{"VDDCIndex = 28", "VDDCIndex = 36"}}));
    EXPECT_TRUE(table->ReadOverrideFile(kFile));
}

TEST(TezlinWattmodeTexts, AppliesClocksIndexesAndRepointedLevels)
{
    TezlinTable table;
    WriteFile(kFile,
              Edited({{"[mode 2]\nClock Info Index [0] = 1", "[mode 2]\nClock Info Index [0] = 0"},
                      {"Engine Clock = 40000", "Engine Clock = 45000"},
                      {"VDDCIndex = 32", "VDDCIndex = 28"},
                      {"TDPLimit = 30", "TDPLimit = 77"}}));
    EXPECT_TRUE(table->ReadOverrideFile(kFile));
    EXPECT_TRUE(table->OverrideWMTable(kFile));
    EXPECT_EQ(table->GetEngineClock(1, 1), 45000u);
    EXPECT_EQ(table->GetEngineClock(2, 1), 45000u);
    EXPECT_EQ(table->GetVDDC(1, 1), 28u);
    EXPECT_EQ(table->GetEngineClock(2, 0), 20000u);  // re-pointed at record 0
    EXPECT_EQ(table->GetEngineClock(1, 0), 30000u);
    EXPECT_EQ(wattmode::Word(table->FindStateById(1, 1) + 4), 77u);
    EXPECT_EQ(LogLines("Clock Info [2]: ENG = 450 VDDCIndex = 28").size(), 2u);
    EXPECT_EQ(LogLines(" TDPLimit = 77").size(), 2u);
}

TEST(TezlinWattmodeTexts, RowsGoToTheRecordsOfTheirVddcIndex)
{
    TezlinTable table;
    // SAMU records: 20000 on 36, then 30000 on 32; the rows run 32 before 36.
    WriteFile(kFile, Edited({{"32       1              0              30000",
                              "32       1              0              31000"},
                             {"36       0              -              20000",
                              "36       0              -              21000"}}));
    EXPECT_TRUE(table->OverrideWMTable(kFile));
    EXPECT_EQ(SamuClocks(*table), (std::vector<std::uint32_t>{21000, 31000}));
    EXPECT_EQ(table->GetSAMUCLK(1, 1), 31000u);
}

TEST(TezlinWattmodeTexts, AFileEndingEarlyAppliesWhatItHolds)
{
    TezlinTable table;
    WriteFile(
        kFile,
        Edited({{"Engine Clock = 50000", "Engine Clock = 55000"}}).substr(0, kDump.find("[VDDC")));
    EXPECT_TRUE(table->OverrideWMTable(kFile));
    EXPECT_EQ(table->GetEngineClock(1, 2), 55000u);
}

struct BadFile {
    const char* name;
    std::string text;
};

class TezlinBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(TezlinBadFile, ChangesNothing)
{
    TezlinTable table;
    const std::vector<std::uint8_t> before = Bytes(*table);
    WriteFile(kFile, GetParam().text);
    EXPECT_FALSE(table->ReadOverrideFile(kFile));
    EXPECT_FALSE(table->OverrideWMTable(kFile));
    EXPECT_EQ(Bytes(*table), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TezlinBadFile,
    ::testing::Values(BadFile{"ClockInfoIndexPastTheArray",
                              Edited({{"Clock Info Index [2] = 3", "Clock Info Index [2] = 4"}})},
                      BadFile{"EngineClockPast24Bits",
                              Edited({{"Engine Clock = 20000", "Engine Clock = 16777216"}})},
                      BadFile{"ShortRow", Edited({{"30000         \n32", "\n32"}})},
                      BadFile{"RowIndexPastAByte", Edited({{"32       1 ", "32       256 "}})},
                      BadFile{"QvxClockWithoutItsValue", Edited({{"DCLK = 40000", "DCLK = x"}})}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TezlinWattmodeTexts, MissingFilesAndTablesAreRefused)
{
    TezlinTable table;
    EXPECT_FALSE(table->ReadOverrideFile("absent.txt"));
    EXPECT_FALSE(table->OverrideWMTable("absent.txt"));
    EXPECT_TRUE(LogContains(
        "(Error) CTezlinWattmodeTable::OverrideWMTable() - failed to open file : absent.txt"));
    WriteFile(kFile, kDump);
    CTezlinWattmodeTable empty(nullptr);
    EXPECT_FALSE(empty.ReadOverrideFile(kFile));
    EXPECT_FALSE(empty.OverrideWMTable(kFile));
    EXPECT_FALSE(empty.DumpWMTableForOverride("other.txt"));
}

std::string Text(CTezlinWattmodeTable& table, std::uint32_t mode, std::uint32_t form)
{
    std::vector<char> buffer(4096, 'X');
    EXPECT_TRUE(table.QueryWMMode(buffer.data(), 4096, mode, form));
    return buffer.data();
}

TEST(TezlinWattmodeTexts, DependencyTextInBothFormsAlwaysTerminated)
{
    TezlinTable table;
    std::vector<char> buffer(1024, 'X');
    for (const bool inUnits : {false, true}) {
        EXPECT_TRUE(table->QueryVDDCDependencyTable(buffer.data(), 1024, inUnits));
        EXPECT_EQ(std::string(buffer.data()), inUnits ? kClockRows : kIndexRows);
    }
    buffer.assign(1024, 'X');
    EXPECT_TRUE(table->QueryVDDCDependencyTable(buffer.data(), 8, false));
    EXPECT_EQ(std::string(buffer.data()), kIndexRows.substr(0, 7));
    EXPECT_EQ(buffer[8], 'X');
    EXPECT_TRUE(table->QueryVDDCIDependencyTable(buffer.data(), 8, false));
}

TEST(TezlinWattmodeTexts, ModeTextsInEachForm)
{
    GnbVoltageControl voltages;
    TezlinTable table(&voltages);
    EXPECT_EQ(Text(*table, 2, 0), "Mode = 2 : BALANCED_MODE, HD_STATE : SUPPORTS_VIDEO_PLAYBACK");
    EXPECT_EQ(Text(*table, 2, 1),
              "Mode = 2 : BALANCED_MODE, HD_STATE : SUPPORTS_VIDEO_PLAYBACK\n"
              "  STATE = 0 : ENG = 300 MHz, VDDNB Value = 1.3250 V \n"
              "  STATE = 1 : ENG = 400 MHz, VDDNB Value = 1.3500 V \n"
              "    DCLK = 400 Mhz, VCLK = 540 Mhz\n");
    const std::string level =
        "          Clock State Entry = 0\n"
        "          Clock Info Offset = 1\n"
        "               Engine Clock = 30000\n"
        "                 VDDNB Code = 36 ( 1.325 V )\n"
        "                       ECLK = 10000\n"
        "                       VCLK = 0\n"
        "                       DCLK = 0\n"
        "                    SAM CLK = 20000\n"
        "                    ACP CLK = 0\n";
    EXPECT_EQ(Text(*table, 3, 2),
              "Mode = 3\n"
              "             Classification = 0x0001 {BATTERY_MODE, ULV_STATE}\n"
              "            Max Temperature = 80\n"
              "            Min Temperature = 0\n"
              "          Caps and Settings = 0x00000000 {}\n" +
                  level + kClockRows);
    EXPECT_EQ(Text(*table, 2, 7).find(kClockRows), std::string::npos);
    std::vector<char> buffer(16, 'X');
    EXPECT_FALSE(table->QueryWMMode(buffer.data(), 16, 4, 2));
    EXPECT_EQ(buffer[0], 'X');
    EXPECT_TRUE(LogContains(
        "(Warning) CTezlinWattmodeTable::QueryWMMode() - cannot find matching mode = 4"));
}

}  // namespace
}  // namespace pravik::test
