// The text override file "wmtable.txt" of the Gorvale power-state table, through the WM
// exports on a simulated board: the dump, the voltage checks and the override.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_wattmode.h"
#include "tests/families/gorvale/gv_table_board.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr const char* kFile = "wmtable.txt";

// The dump of GorvaleUlvTable(): the modes' indices, then the blocks of records 0 to 2.
constexpr const char* kDump =
    "[mode 0]\n"
    "Clock Info Index [0] = 0\n"
    "\n"
    "[mode 1]\n"
    "Clock Info Index [0] = 1\n"
    "Clock Info Index [1] = 2\n"
    "\n"
    "[mode 2]\n"
    "Clock Info Index [0] = 2\n"
    "\n"
    "[CLOCK ARRAY 0]\n"
    "Engine Clock = 30000\n"
    "Memory Clock = 15000\n"
    "VDDC = 1000\n"
    "VDDCI = 900\n"
    "PCIE Gen = 0\n"
    "Flags = 0x00000000\n"
    "\n"
    "[CLOCK ARRAY 1]\n"
    "Engine Clock = 60000\n"
    "Memory Clock = 80000\n"
    "VDDC = 1100\n"
    "VDDCI = 950\n"
    "PCIE Gen = 2\n"
    "Flags = 0x00000000\n"
    "\n"
    "[CLOCK ARRAY 2]\n"
    "Engine Clock = 45000\n"
    "Memory Clock = 15000\n"
    "VDDC = 1000\n"
    "VDDCI = 900\n"
    "PCIE Gen = 1\n"
    "Flags = 0x00000000\n"
    "\n";

// The dump with one text replaced.
std::string Edited(const std::string& from, const std::string& to)
{
    std::string text = kDump;
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A clock block as the file holds it (flags as written, without leading zeros).
std::string Block(std::uint32_t index, std::uint32_t engine, std::uint32_t memory,
                  std::uint32_t vddc, std::uint32_t gen, const char* flags)
{
    return "[CLOCK ARRAY " + std::to_string(index) + "]\nEngine Clock = " + std::to_string(engine) +
           "\nMemory Clock = " + std::to_string(memory) + "\nVDDC = " + std::to_string(vddc) +
           "\nVDDCI = 900\nPCIE Gen = " + std::to_string(gen) + "\nFlags = " + flags + "\n";
}

class GVWattmodeOverride : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::current_path(MakeScratchDir());
        m_handle = BoardWithTable(sim::WattmodeTableBytes(GorvaleUlvTable())).Start();
        ASSERT_NE(m_handle, 0u);
        m_table = dynamic_cast<CGVWattmodeTable*>(GorvaleBoard::Device().GetWattmodeTable());
        ASSERT_NE(m_table, nullptr);
    }

    std::vector<std::uint8_t> Bytes() const
    {
        return {m_table->GetTableData(), m_table->GetTableData() + m_table->GetTableSize()};
    }

    CGVWattmodeTable* m_table = nullptr;
    DeviceHandle m_handle = 0;
};

TEST_F(GVWattmodeOverride, TheDumpReadBackLeavesTheTableAsItWas)
{
    ASSERT_EQ(PRAVIK_WM_DumpWMTableForOverride(m_handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(ReadFile(kFile), kDump);
    const std::vector<std::uint8_t> before = Bytes();
    ASSERT_EQ(PRAVIK_WM_OverrideWMTable(m_handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(Bytes(), before);
    // One line per level using a listed record: record 2 serves two.
    EXPECT_EQ(LogLines("Clock Info [").size(), 4u);
    EXPECT_EQ(
        LogLines("Clock Info [1]: ENG = 600 MEM = 800 VDDC = 1.1 VDDCI = 0.95 PCIE Gen = 2").size(),
        1u);
}

// Mode 2's level moves to record 3, which the next dump then lists; a block changes every level
// that uses its record.
TEST_F(GVWattmodeOverride, ALevelPointedAtAnotherRecordAndABlockOfItsOwn)
{
    WriteFile(kFile,
              Edited("[mode 2]\nClock Info Index [0] = 2", "[mode 2]\nClock Info Index [0] = 3") +
                  Block(3, 25000, 16000, 1000, 3, "0x10"));
    ASSERT_EQ(PRAVIK_WM_OverrideWMTable(m_handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(m_table->GetEngineClock(2, 0), 25000u);
    EXPECT_EQ(m_table->GetPCIEGen(2, 0), 3u);
    EXPECT_EQ(m_table->GetEngineClock(1, 1), 45000u);
    ASSERT_EQ(PRAVIK_WM_DumpWMTableForOverride(m_handle), PRAVIK_RESULT_OK);
    const std::string dump = ReadFile(kFile);
    EXPECT_NE(dump.find("[mode 2]\nClock Info Index [0] = 3\n"), std::string::npos);
    EXPECT_NE(dump.find("[CLOCK ARRAY 3]\nEngine Clock = 25000\n"), std::string::npos);
    EXPECT_NE(dump.find("Flags = 0x00000010\n"), std::string::npos);
}

TEST_F(GVWattmodeOverride, AFileOfOneBlockChangesThatRecordAlone)
{
    const std::string modes = std::string(kDump).substr(0, std::string(kDump).find("[CLOCK"));
    WriteFile(kFile, modes + Block(1, 61000, 81000, 1100, 2, "0"));
    ASSERT_EQ(PRAVIK_WM_OverrideWMTable(m_handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(m_table->GetEngineClock(1, 0), 61000u);
    EXPECT_EQ(m_table->GetMemoryClock(1, 0), 81000u);
    EXPECT_EQ(m_table->GetEngineClock(1, 1), 45000u);
    EXPECT_EQ(m_table->GetEngineClock(2, 0), 45000u);
}

struct RefusedFile {
    const char* name;
    std::string text;
};

class GVWattmodeRefusedOverride : public GVWattmodeOverride,
                                  public testing::WithParamInterface<RefusedFile> {};

// The checks or the override refuse the file, and the table keeps every byte.
TEST_P(GVWattmodeRefusedOverride, ChangesNothing)
{
    WriteFile(kFile, GetParam().text);
    const std::vector<std::uint8_t> before = Bytes();
    EXPECT_NE(PRAVIK_WM_OverrideWMTable(m_handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(Bytes(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GVWattmodeRefusedOverride,
    testing::Values(RefusedFile{"VDDCNotInTheTable", Edited("VDDC = 1100", "VDDC = 1120")},
                    RefusedFile{"VDDCINotInTheTable", Edited("VDDCI = 950", "VDDCI = 955")},
                    RefusedFile{"IndexPastTheRecords", Edited("Index [1] = 2", "Index [1] = 4")},
                    RefusedFile{"CutInABlock",
                                std::string(kDump).substr(0, std::string(kDump).rfind("PCIE"))},
                    RefusedFile{"OverlongWord", Edited("Engine Clock = 60000",
                                                       std::string(300, 'E') + " Clock = 60000")}),
    [](const auto& test) { return std::string(test.param.name); });

// A leakage id passes the VDDC check while the table lists voltages of its own.
TEST_F(GVWattmodeOverride, ALeakageIdPassesTheVDDCCheck)
{
    WriteFile(kFile, Edited("VDDC = 1100", "VDDC = 65282"));
    EXPECT_TRUE(m_table->ReadOverrideFile(nullptr));
    ASSERT_EQ(PRAVIK_WM_OverrideWMTable(m_handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(m_table->GetVDDC(1, 0), 0xFF02u);
}

// Only boot levels: the VDDC list is empty and no file passes.
TEST(GVWattmodeOverrideChecks, ATableOfBootLevelsOnlyFailsEveryFile)
{
    std::filesystem::current_path(MakeScratchDir());
    sim::WattmodeTable layout = GorvaleUlvTable();
    layout.states = {{0, {0}}};
    CGVWattmodeTable& table = Started(layout);
    ASSERT_TRUE(table.DumpWMTableForOverride(nullptr));
    EXPECT_FALSE(table.ReadOverrideFile(nullptr));
    EXPECT_FALSE(table.ReadOverrideFile("missing.txt"));
}

}  // namespace
}  // namespace pravik::test
