// The Varrow power-state table as text: the "wmtable.txt" dump and override through the
// exports, the mode texts and the dependency-table column texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pravik/device/wattmode_table_layout.h"
#include "pravik/families/varrow/varrow_wattmode_table.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_wattmode.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/support/scratch_dir.h"

namespace pravik::test {
namespace {

std::vector<std::uint8_t> ClockInfo(std::uint32_t engine, std::uint32_t memory, std::uint8_t gen,
                                    std::uint8_t lanes)
{
    std::vector<std::uint8_t> info = sim::WattmodeClockInfo(9, {{0, engine}, {3, memory}});
    info[CVarrowWattmodeTable::kPCIEGeneration] = gen;
    info[CVarrowWattmodeTable::kPCIELanes] = lanes;
    return info;
}

// Mode 0: boot, record 0; mode 1: performance, records 1 to 3; mode 2: ULV, records 1 and 2.
// Record 4 is unused. Every dependency table and block lists VDDC 900, 950 and 1100 once, in
// that order.
sim::WattmodeTable ShapedTable()
{
    sim::WattmodeTable table;
    table.headerSize = 66;
    table.clockInfoSize = 9;
    table.nonClockSize = 24;
    table.clockInfos = {ClockInfo(30000, 15000, 0, 16), ClockInfo(30000, 80000, 1, 8),
                        ClockInfo(60000, 80000, 1, 16), ClockInfo(80000, 90000, 2, 16),
                        ClockInfo(70000, 90000, 2, 16)};
    table.nonClockInfos = {{0x0008 | 1, 0, 90, 0}, {5, 0, 90, 0x0C}, {1, 0, 90, 0, 0, 0x0002}};
    table.states = {{0, {0}}, {1, {1, 2, 3}}, {2, {1, 2}}};
    table.vddcOnSclk = {{{30000, 900}, {60000, 950}, {80000, 1100}}};
    table.vddcOnMclk = {{{15000, 900}, {80000, 950}, {90000, 1100}}};
    table.vddciOnMclk = {{{15000, 850}, {80000, 1000}, {90000, 1050}}};
    sim::WattmodeExtendedHeader extended;
    extended.qvn = sim::WattmodeVideoEngineBlock{{{10000, 11000}, {20000, 21000}},
                                                 {{900, 0}, {950, 1}, {1100, 1}}};
    extended.qvx = sim::WattmodeVideoEngineBlock{{{40000, 30000}, {50000, 40000}},
                                                 {{900, 0}, {950, 0}, {1100, 1}}};
    extended.samu =
        std::vector<sim::WattmodeClockVoltage>{{20000, 900}, {25000, 950}, {30000, 1100}};
    extended.acp =
        std::vector<sim::WattmodeClockVoltage>{{30000, 900}, {35000, 950}, {40000, 1100}};
    table.extendedHeader = extended;
    return table;
}

class VarrowTableText : public ::testing::Test {
protected:
    void Start(const sim::WattmodeTable& table)
    {
        VarrowBoard board = VarrowChipBoard();
        (*board.image)["dataTables"]["15"] = sim::WattmodeTableBytes(table);
        m_handle = board.Start();
        if (m_handle == 0 || VarrowBoard::Device().GetWattmodeTable() == nullptr) {
            throw std::logic_error("the board did not start with its table");
        }
        m_started = Bytes();
    }
    // The table as the board started with it, for the next case.
    void Restore()
    {
        if (!Table().ImportWattmodeTable(m_started.data())) {
            throw std::logic_error("the table did not import again");
        }
    }
    static CVarrowWattmodeTable& Table()
    {
        return dynamic_cast<CVarrowWattmodeTable&>(*VarrowBoard::Device().GetWattmodeTable());
    }
    static std::vector<std::uint8_t> Bytes()
    {
        const std::uint8_t* data = Table().GetTableData();
        return {data, data + Table().GetTableSize()};
    }
    // The dump, with the edit, back into "wmtable.txt".
    std::string Dumped()
    {
        EXPECT_EQ(PRAVIK_WM_DumpWMTableForOverride(m_handle), PRAVIK_RESULT_OK);
        return ReadFile("wmtable.txt");
    }
    ExportResult OverrideWith(const std::string& text)
    {
        WriteFile("wmtable.txt", text);
        return PRAVIK_WM_OverrideWMTable(m_handle);
    }
    static std::string Replaced(std::string text, const std::string& from, const std::string& to)
    {
        const std::size_t at = text.find(from);
        if (at == std::string::npos) {
            throw std::logic_error("no \"" + from + "\" in the text");
        }
        return text.replace(at, from.size(), to);
    }
    static std::string Mode(std::uint32_t mode, std::uint32_t detail)
    {
        char text[8192] = {};
        EXPECT_TRUE(Table().QueryWMMode(text, sizeof text, mode, detail));
        return text;
    }
    static std::string Dependencies(bool vddci, bool inVoltsAndMHz)
    {
        char text[4096] = {};
        if (vddci) {
            EXPECT_TRUE(Table().QueryVDDCIDependencyTable(text, sizeof text, inVoltsAndMHz));
        } else {
            EXPECT_TRUE(Table().QueryVDDCDependencyTable(text, sizeof text, inVoltsAndMHz));
        }
        return text;
    }

    DeviceHandle m_handle = 0;
    std::vector<std::uint8_t> m_started;
};

TEST_F(VarrowTableText, TheDumpReadBackUnchangedKeepsEveryByte)
{
    Start(ShapedTable());
    const std::vector<std::uint8_t> before = Bytes();
    const std::string text = Dumped();
    EXPECT_NE(text.find("[mode 1]\nClock Info Index [0] = 1\nClock Info Index [1] = 2\n"
                        "Clock Info Index [2] = 3\n\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[CLOCK ARRAY 3]\nEngine Clock = 80000\nMemory Clock = 90000\n"
                        "PCIE Gen = 2\nPCIE Lane = 16\n\n"),
              std::string::npos);
    EXPECT_EQ(text.find("[CLOCK ARRAY 4]"), std::string::npos) << "no level uses record 4";
    // Both clocks of a QVN pair, so that the read-back keeps them apart.
    EXPECT_NE(text.find("[QVN Clock Array 1]\nEVCLK = 20000\nECLK = 21000\n\n"), std::string::npos);
    EXPECT_NE(text.find("[QVX Clock Array 1]\nVCLK = 50000\nDCLK = 40000\n\n"), std::string::npos);
    EXPECT_EQ(OverrideWith(text), PRAVIK_RESULT_OK);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(VarrowTableText, EditsLandOnTheirRecords)
{
    const std::string shapedRows =
        "VDDC(V)  SCLK(MHz)  MCLK(MHz)  QVN CLK Index  QVX CLK Index  "
        "SAM CLK(MHz)  ACP CLK(MHz)\n";
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> edit;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"a level re-pointed at another record",
         [](const std::string& t) {
             return Replaced(t, "Clock Info Index [1] = 2\nClock Info Index [2] = 3",
                             "Clock Info Index [1] = 2\nClock Info Index [2] = 4");
         },
         [] {
             EXPECT_EQ(Table().GetEngineClock(1, 2), 70000u);
             const std::uint8_t* data = Table().GetTableData();
             const std::uint8_t* clocks = data + wattmode::Word(data + wattmode::kClockArrayOffset);
             EXPECT_EQ(Table().FindStateById(1, 2), clocks + 2 + 4 * 9);
             EXPECT_EQ(Table().FindStateEntry(1, data)[2 + 2], 4u);
             EXPECT_EQ(Table().GetEngineClock(2, 1), 60000u) << "the ULV state keeps its records";
         }},
        {"one record's clocks, generation and lanes",
         [](const std::string& t) {
             return Replaced(
                 t, "Engine Clock = 80000\nMemory Clock = 90000\nPCIE Gen = 2\nPCIE Lane = 16",
                 "Engine Clock = 81000\nMemory Clock = 91000\nPCIE Gen = 1\nPCIE Lane = 4");
         },
         [] {
             EXPECT_EQ(Table().GetEngineClock(1, 2), 81000u);
             EXPECT_EQ(Table().GetMemoryClock(1, 2), 91000u);
             EXPECT_EQ(Table().GetPCIEGen(1, 2), 1u);
             EXPECT_EQ(Table().GetPCIELane(1, 2), 4u);
             EXPECT_EQ(Table().GetEngineClock(1, 1), 60000u);
         }},
        {"three VDDC rows, record by record in all six tables",
         [&](const std::string& t) {
             const std::size_t from = t.find(shapedRows) + shapedRows.size();
             return t.substr(0, from) + "905 30100 15100 1 1 20100 30100\n" +
                    "955 60100 80100 0 1 25100 35100\n1105 80100 90100 1 0 30100 40100\n" +
                    t.substr(t.find("\n[VDDCI"));
         },
         [] {
             EXPECT_EQ(
                 Dependencies(false, false),
                 "\nVDDC(V)  SCLK(MHz)  MCLK(MHz)  QVN CLK Index  QVX CLK Index  SAM CLK(MHz)  "
                 "ACP CLK(MHz)\n"
                 "905      30100      15100      1              1              20100         30100 "
                 "        \n"
                 "955      60100      80100      0              1              25100         35100 "
                 "        \n"
                 "1105     80100      90100      1              0              30100         40100 "
                 "        \n");
         }},
        {"two VDDCI rows of three",
         [](const std::string& t) {
             return Replaced(t, "850       15000    \n1000      80000    \n",
                             "860       15500    \n1010      80500    \n");
         },
         [] {
             EXPECT_EQ(Dependencies(true, false),
                       "\nVDDCI(V)  MCLK(MHz)  \n860       15500    \n1010      80500    \n"
                       "1050      90000    \n");
         }},
        {"the second clock of a QVN pair alone",
         [](const std::string& t) { return Replaced(t, "ECLK = 21000", "ECLK = 22000"); },
         [] {
             EXPECT_EQ(Table().GetECLK(1, 1), 22000u);
             EXPECT_EQ(Table().GetEVCLK(1, 1), 20000u);
         }},
    };
    Start(ShapedTable());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restore();
        EXPECT_EQ(OverrideWith(c.edit(Dumped())), PRAVIK_RESULT_OK);
        c.check();
    }
}

TEST_F(VarrowTableText, AFileThatDoesNotReadWholeChangesNothing)
{
    // An empty replacement cuts the text before what it replaces.
    struct Case {
        const char* name;
        const char* from;
        std::string to;
    };
    const std::vector<Case> cases = {
        {"a level index at the record count", "Clock Info Index [0] = 0",
         "Clock Info Index [0] = 5"},
        {"a block of no record", "[CLOCK ARRAY 3]", "[CLOCK ARRAY 9]"},
        {"a clock past 24 bits", "Engine Clock = 80000", "Engine Clock = 16777216"},
        {"a lane count past 16 bits", "PCIE Lane = 8", "PCIE Lane = 65536"},
        {"a VDDC row more than records", "\n[VDDCI", "1200 1 1 0 0 1 1\n\n[VDDCI"},
        {"a VDDC row cut short", "\n[VDDCI", "1200 1\n\n[VDDCI"},
        {"a QVX index past the pairs", "\n950      60000      80000      1              0",
         "\n950      60000      80000      1              2"},
        {"a VDDCI row more than records", "\n[QVN", "1100 95000\n\n[QVN"},
        {"a QVN pair past the array", "[QVN Clock Array 1]", "[QVN Clock Array 2]"},
        {"a QVX clock that is no number", "VCLK = 50000", "VCLK = fifty"},
        {"an over-long word", "[mode 0]", "[mode 0]" + std::string(300, 'x')},
        {"the text ends before the QVX title", "\n[QVX Clock Info table]", ""},
        {"the text ends before the VDDC title", "[VDDC dependency table]", ""},
    };
    Start(ShapedTable());
    const std::vector<std::uint8_t> before = Bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = Dumped();
        if (c.to.empty()) {
            text = text.substr(0, text.find(c.from));
        } else {
            text = Replaced(text, c.from, c.to);
        }
        EXPECT_EQ(OverrideWith(text), PRAVIK_RESULT_FAILED);
        EXPECT_EQ(Bytes(), before);
    }
}

TEST_F(VarrowTableText, ATableWhoseRowsAreNotItsRecordsIsRefused)
{
    sim::WattmodeTable table = ShapedTable();
    table.vddcOnSclk = {{{30000, 900}, {45000, 950}, {60000, 950}, {80000, 1100}}};
    Start(table);
    const std::vector<std::uint8_t> before = Bytes();
    EXPECT_EQ(OverrideWith(Dumped()), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(VarrowTableText, ModeTextsAtEachDetail)
{
    Start(ShapedTable());
    EXPECT_EQ(Mode(1, 0), "Mode = 1 : PERFORMANCE_MODE : PCIE_LINK_WIDTH = x2");
    const std::string limits =
        "Mode = 1 : PERFORMANCE_MODE : PCIE_LINK_WIDTH = x2\n"
        "  Low Limit  : ENG = 300 MHz, MEM = 800  MHz, VDDC = 0.9000 V, VDDCI = 1.0000 V, "
        "PCIE Gen= 5 GT/s, PCIE Lane= 8\n"
        "  High Limit : ENG = 600 MHz, MEM = 800  MHz, VDDC = 0.9500 V, VDDCI = 1.0000 V, "
        "PCIE Gen= 5 GT/s, PCIE Lane= 16\n"
        "  High Limit : ENG = 800 MHz, MEM = 900  MHz, VDDC = 1.1000 V, VDDCI = 1.0500 V, "
        "PCIE Gen= 8 GT/s, PCIE Lane= 16\n";
    EXPECT_EQ(Mode(1, 1), limits);
    EXPECT_EQ(Mode(1, 3),
              "  ENG = 300 MHz, MEM = 800  MHz, VDDC = 0.9000 V, VDDCI = 1.0000 V, PCIE Gen= 5 "
              "GT/s, PCIE Lane= 8\n");
    EXPECT_EQ(Mode(0, 1).substr(Mode(0, 1).find('\n') + 1, 21), "             : ENG = ")
        << "every level of the boot mode";
    const std::string full = Mode(1, 2);
    EXPECT_EQ(Mode(1, 7), full) << "details past 3 are the full text";
    EXPECT_NE(full.find("          clock state entry = 1\n          Clock Info Offset = 2\n"
                        "               Engine Clock = 60000\n               Memory Clock = 80000\n"
                        "                       VDDC = 950\n                      VDDCI = 1000\n"
                        "                   PCIE Gen = 5 GT/s\n                  PCIE Lane = 16\n"
                        "                       ECLK = 20000\n                       VCLK = 40000\n"
                        "                       DCLK = 30000\n                    SAM CLK = 25000\n"
                        "                    ACP CLK = 35000\n"),
              std::string::npos)
        << full;
    // The dependency texts, in volts and MHz, after the last mode only.
    EXPECT_EQ(full.find("VDDC(V)"), std::string::npos);
    const std::string last = Mode(2, 2);
    EXPECT_NE(last.find("\nVDDC(V)  SCLK(MHz)  MCLK(MHz)  ECLK(MHz)  VCLK(MHz)  DCLK(MHz)  "),
              std::string::npos)
        << last;
    EXPECT_NE(last.find("\nVDDCI(V)  MCLK(MHz)  \n0.8500    150.00   \n"), std::string::npos);
    char small[8] = {};
    EXPECT_TRUE(Table().QueryWMMode(small, sizeof small, 1, 0));
    EXPECT_EQ(std::string(small), "Mode = ") << "cut and terminated within the size";
    EXPECT_FALSE(Table().QueryWMMode(small, sizeof small, 3, 0));
}

// Through the export: the table's text at each detail, a short buffer cut and terminated, a
// mode past the table's and a kind past the four refused with the buffer untouched.
TEST_F(VarrowTableText, TheExportGivesTheModeTexts)
{
    Start(ShapedTable());
    const auto exported = [this](std::uint32_t mode, std::uint16_t kind, std::uint32_t size) {
        std::string text(size + 4, '#');
        const ExportResult result =
            PRAVIK_WM_QueryWattmodeMode(m_handle, text.data(), size, mode, kind);
        return std::make_pair(result, text);
    };
    for (std::uint32_t mode = 0; mode < 3; ++mode) {
        for (std::uint16_t kind = 0; kind < 4; ++kind) {
            const auto [result, text] = exported(mode, kind, 8192);
            ASSERT_EQ(result, PRAVIK_RESULT_OK) << mode << " " << kind;
            EXPECT_EQ(text.c_str(), Mode(mode, kind)) << mode << " " << kind;
        }
    }
    const auto [cut, shortText] = exported(1, 0, 8);
    EXPECT_EQ(cut, PRAVIK_RESULT_OK);
    EXPECT_EQ(shortText, std::string("Mode = \0####", 12));
    for (const auto& [mode, kind] : {std::pair<std::uint32_t, std::uint16_t>{3, 0}, {1, 4}}) {
        const auto [result, text] = exported(mode, kind, 64);
        EXPECT_NE(result, PRAVIK_RESULT_OK) << mode << " " << kind;
        EXPECT_EQ(text, std::string(68, '#')) << mode << " " << kind;
    }
}

TEST_F(VarrowTableText, DependencyTextsInVoltsAndMHzAndAsStored)
{
    sim::WattmodeTable table = ShapedTable();
    // Listed out of order, 950 twice, and no ACP clock for 1100.
    table.vddcOnSclk = {{{80000, 1100}, {60000, 950}, {30000, 900}, {65000, 950}}};
    table.extendedHeader->acp = std::vector<sim::WattmodeClockVoltage>{{30000, 900}, {35000, 950}};
    table.vddciOnMclk = {{{80000, 1000}, {15000, 850}, {90000, 1000}}};
    Start(table);
    EXPECT_EQ(Dependencies(false, true),
              "\nVDDC(V)  SCLK(MHz)  MCLK(MHz)  ECLK(MHz)  VCLK(MHz)  DCLK(MHz)  SAM CLK(MHz)  "
              "ACP CLK(MHz)\n"
              "0.9000   300.00     150.00     100.00     400.00     300.00     200.00        "
              "300.00        \n"
              "0.9500   600.00     800.00     200.00     400.00     300.00     250.00        "
              "350.00        \n"
              "1.1000   800.00     900.00     200.00     500.00     400.00     300.00        \n");
    EXPECT_EQ(Dependencies(true, true),
              "\nVDDCI(V)  MCLK(MHz)  \n0.8500    150.00   \n1.0000    800.00   \n");
    char small[6] = {};
    EXPECT_TRUE(Table().QueryVDDCIDependencyTable(small, sizeof small, false));
    EXPECT_EQ(std::string(small), "\nVDDC");
}

}  // namespace
}  // namespace pravik::test
