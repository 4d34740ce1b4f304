// The Gorvale memory-controller console tools' files and reports through the exports and the
// control on simulated boards: the frame-buffer save file, the training logs, the GDDR5 device
// readout, the register listing, the settings and AC displays and the tuning menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/frame/pravik_mc.h"
#include "pravik/platform/sim/gorvale/gorvale_mc_tool_blocks.h"
#include "pravik/platform/sim/gorvale/gorvale_smc_blocks.h"
#include "tests/families/gorvale/gv_mc_console_host.h"
#include "tests/families/gorvale/gv_mc_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tuning_menu_fakes.h"

namespace pravik::test {
namespace {

// Identity byte and bit maps of both halves, and an MR3 word for the readout.
const nlohmann::json kReadoutRegisters = {
    {"0xA80", kGvGddr5Misc0}, {"0xA82", 0x30000000}, {"0xA93", 0xE4},     {"0xA94", 0xE4},
    {"0xAA3", 0xFAC688},      {"0xAA4", 0xFAC688},   {"0xAA5", 0xFAC688}, {"0xAA6", 0xFAC688},
    {"0xAA7", 0xFAC688},      {"0xAA8", 0xFAC688},   {"0xAA9", 0xFAC688}, {"0xAAA", 0xFAC688}};

class GvMcFiles : public GvMcTest {
protected:
    void StartChip(std::uint16_t chip, nlohmann::json registers = nlohmann::json::object())
    {
        if (!registers.contains("0xA80")) {
            registers["0xA80"] = kGvGddr5Misc0;
        }
        Start(GvMcBoard(chip, registers));
    }
    bool Misc(std::uint32_t code)
    {
        std::uint32_t value = 0;
        return PRAVIK_MC_MiscFunctions(handle, code, &value, nullptr) == 0;
    }
    bool Gddr5(std::uint32_t code, std::vector<std::int32_t> params = {0, 0, 0})
    {
        std::uint32_t value = 0;
        return PRAVIK_MC_Gddr5Functions(handle, code, &value,
                                        static_cast<char*>(static_cast<void*>(params.data()))) == 0;
    }
    static sim::FrameBufferWindow& Video() { return GorvaleBoard::Registers().VideoMemory(); }
};

TEST_F(GvMcFiles, TheSaveFileHoldsADwordALineInBareLowercaseHex)
{
    StartChip(kLumetId);
    Video().Poke(0, 0);
    Video().Poke(4, 0xDEADBEEF);
    EXPECT_TRUE(Misc(1));
    const std::string text = ReadFile("mcl0ad.txt");
    EXPECT_EQ(text.substr(0, 11), "0\ndeadbeef\n");
    EXPECT_EQ(LineCount(text), 4096u);
    Video().Poke(4, 0);
    EXPECT_TRUE(Misc(2));
    EXPECT_EQ(Video().Peek(4), 0xDEADBEEFu);
}

TEST_F(GvMcFiles, LoadingWithoutASaveFilePulsesTheDisplayAndFails)
{
    StartChip(kLumetId);
    const std::size_t mark = Mark();
    bool loaded = true;
    const std::string text = CapturedStdout([&] { loaded = Misc(2); });
    EXPECT_FALSE(loaded);
    EXPECT_NE(text.find("FB save/restore file could not be opened."), std::string::npos);
    EXPECT_EQ(RegisterWrites(0x1ACA, mark), (std::vector<std::uint32_t>{1, 0}));
}

TEST_F(GvMcFiles, ABadSaveFileWritesNoDword)
{
    StartChip(kLumetId);
    std::string whole;
    for (int k = 0; k < 4096; ++k) {
        whole += "1\n";
    }
    for (const std::string& bad : {whole.substr(0, 20), "xyz\n" + whole.substr(4), whole + "+"}) {
        Video().Poke(8, 0x77);
        WriteFile("mcl0ad.txt", bad);
        EXPECT_FALSE(Misc(2)) << bad.size();
        EXPECT_EQ(Video().Peek(8), 0x77u) << bad.size();
    }
}

// Read errors of each MCD's two channels against their references, and the test log's counts.
TEST_F(GvMcFiles, TheEdcSummaryCountsTheTestLogAndEachChannelsErrors)
{
    StartChip(kLumetId);
    WriteFile("testid.log", "Test 1 Fail here\nScaler underflow detected\nTest 2 Fail x\nok\n");
    ASSERT_TRUE(Gddr5(15));
    const std::uint32_t mcds = GvMc().GetMcdCount();
    std::string counts;
    std::uint32_t total = 0;
    for (std::uint32_t mcd = 0; mcd < mcds; ++mcd) {
        for (const std::uint32_t k : {0u, 1u}) {
            GorvaleBoard::Registers().PokeMcdRegister(mcd, 0xA7B + k, 2 * mcd + k);
            GorvaleBoard::Registers().PokeMcdRegister(mcd, 0xA79 + k, 1000);
            counts += std::to_string(2 * mcd + k) + ",";
            total += 2 * mcd + k;
        }
    }
    std::uint32_t selector = 2;
    bool result = false;
    const std::string text = CapturedStdout(
        [&] { result = PRAVIK_MC_Gddr5Functions(handle, 5, &selector, nullptr) == 0; });
    EXPECT_TRUE(result);
    EXPECT_NE(text.find("e),2,1," + counts + std::to_string(total) + "\n"), std::string::npos)
        << text;
}

TEST_F(GvMcFiles, TheAcDisplayShowsTheLowPowerTimingsWithoutDpm)
{
    StartChip(kLumetId, {{"0xA80", kGvGddr5Misc0},
                         {"0xA9B", (0x1Fu << 24) | (3u << 20) | (7u << 10) | 9u},
                         {"0xA9D", (0x30u << 20) | (5u << 15)}});
    const std::string text =
        CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_DisplayAcParams(handle, 0), 0u); });
    EXPECT_EQ(text.rfind("Current Memory AC Parameters Setting (", 0), 0u) << text;
    EXPECT_NE(text.find("   tRCDWR            = 10 Clock\n"
                        "   tRCDRD            = 8 Clock\n"
                        "   tRRD(or tFAW/4)   = 4 Clock\n"
                        "   tRC               = 32 Clock\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("   tRP               = 6 Clock\n"
                        "   tRAS(tRC-tRP)     = 26 Clock\n"),
              std::string::npos);
    EXPECT_NE(text.find("   tRFC              = 49 Clock\n"), std::string::npos);
}

TEST_F(GvMcFiles, TheTrainingLogPrintsTheMicrocodeIdFields)
{
    StartChip(kLumetId);
    ASSERT_TRUE(Gddr5(19, {0, 0x9F, 0x00123456}));
    ASSERT_TRUE(Gddr5(13));
    const std::string text = ReadFile("mctrainf.log");
    EXPECT_NE(text.find("================ Ucode ID =========\n"
                        "Family ID        =        0x120\n"
                        "Major revision ID=         0.52\n"
                        "Minor revision ID=            5\n"
                        "Configuration ID =          0x6\n"),
              std::string::npos)
        << text;
}

TEST_F(GvMcFiles, TheFrameLogNamesSixMcdsAndShowsTheBoardsOnes)
{
    StartChip(kLumetId);
    ASSERT_TRUE(Gddr5(11));
    const std::string text = ReadFile("mcframe.log");
    const std::string header =
        std::string(29, ' ') + "MCD0       MCD1       MCD2       MCD3       MCD4       MCD5\n";
    ASSERT_EQ(text.substr(0, header.size()), header);
    const std::size_t row = text.find("MC_SEQ_MISC_TIMING2      ");
    ASSERT_NE(row, std::string::npos);
    const std::string line = text.substr(row, text.find('\n', row) - row);
    EXPECT_EQ(std::count(line.begin(), line.end(), 'x'), GvMc().GetMcdCount());
    EXPECT_EQ(text.substr(text.find('\n', row), 3), "\n\nM");
}

TEST_F(GvMcFiles, ALogThatCannotBeCreatedTouchesNoRegister)
{
    StartChip(kLumetId);
    std::filesystem::create_directory("mcphase.log");
    const std::size_t mark = Mark();
    EXPECT_FALSE(Gddr5(12));
    EXPECT_EQ(Mark(), mark);
}

TEST_F(GvMcFiles, TheDeviceReadoutDecodesTheElpidaPartsTemperature)
{
    nlohmann::json registers = kReadoutRegisters;
    StartChip(kLumetId, registers);
    auto& readout = GorvaleBoard::Registers().Blocks<sim::GorvaleMcToolBlocks>().DramReadout();
    // Vendor 3, revision 1, 2048 Mbit; a temperature byte of 0x3C.
    for (std::uint32_t mcd = 0; mcd < 6; ++mcd) {
        readout.SetWords(mcd, 0, 0x00020013, 0x3C);
        readout.SetWords(mcd, 1, 0x00020013, 0x3C);
    }
    const std::string text = CapturedStdout([&] { EXPECT_TRUE(Gddr5(24)); });
    EXPECT_NE(text.find("CH A0: VID=0x00020013 "), std::string::npos) << text;
    EXPECT_NE(text.find(" EDW2032BBBG Rev:0x1 Density:2048Mb FIFO:4  80'C\n"), std::string::npos)
        << text;
}

TEST_F(GvMcFiles, TheTemperatureLogHasARowPerMcd)
{
    StartChip(kLumetId, kReadoutRegisters);
    auto& readout = GorvaleBoard::Registers().Blocks<sim::GorvaleMcToolBlocks>().DramReadout();
    readout.SetWords(1, 0, 0, 0x3C);
    ASSERT_TRUE(Gddr5(14));
    const std::string text = ReadFile("agtvid.log");
    EXPECT_EQ(text.substr(0, 28), "Channel      DRAM temp ('C)\n");
    EXPECT_NE(text.find("B0           80        \n"), std::string::npos) << text;
    EXPECT_EQ(LineCount(text), 1u + GvMc().GetMcdCount());
}

// The GDDR5 list keeps the exact name rule: a pair whose name the register table holds only
// with a suffix ("MC_SEQ_MISC1-MR1/MR0") is reported as not found.
TEST_F(GvMcFiles, TheGddr5ListNamesThePairsTheTableHoldsUnderAnotherName)
{
    StartChip(kLumetId);
    const std::string text = CapturedStdout([&] { EXPECT_TRUE(Gddr5(20)); });
    EXPECT_NE(text.find(" MC_SEQ_MISC1, INIT, not found\n"), std::string::npos) << text;
    std::size_t missing = 0;
    for (std::size_t at = text.find("not found"); at != std::string::npos;
         at = text.find("not found", at + 1)) {
        ++missing;
    }
    EXPECT_EQ(missing, 11u) << text;
}

// A control built while the SMC is halted has no DPM state (127).
TEST_F(GvMcFiles, SettingsOfABorrakGddr5BoardWithoutStrobeModeShowOneTermCell)
{
    StartChip(kBorrakId);
    GorvaleBoard::Registers().Blocks<sim::GorvaleSmcBlocks>().SetHalted(true);
    CGVMcControl control(&GorvaleBoard::Device());
    const std::string text = CapturedStdout([&] { EXPECT_TRUE(control.DisplaySettings()); });
    EXPECT_NE(text.find("DPM: Disabled\n"), std::string::npos) << text;
    const std::size_t term = text.find("\n  P-TERM   :   ");
    ASSERT_NE(term, std::string::npos);
    EXPECT_EQ(text.find('\n', term + 1) - term, 26u) << text;
    EXPECT_EQ(text.find("YCLK Edge"), std::string::npos);
    EXPECT_EQ(text.find("READ  DLY"), std::string::npos);
}

// The lines that set the memory types apart, on a board of each chip.
struct SettingsCase {
    std::uint16_t chip;
    std::uint32_t misc0;
    const char* head;
    const char* columns;
    bool yclk;
};

class GvMcSettings : public GvMcFiles, public testing::WithParamInterface<SettingsCase> {};

TEST_P(GvMcSettings, ShowTheLinesOfTheBoardsMemoryType)
{
    const SettingsCase& c = GetParam();
    StartChip(c.chip, {{"0xA80", c.misc0}});
    const std::string text =
        CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_DisplaySettings(handle), 0u); });
    EXPECT_EQ(text.rfind(c.head, 0), 0u) << text;
    EXPECT_NE(text.find(c.columns), std::string::npos);
    EXPECT_EQ(text.find("\n  YCLK Edge:   ") != std::string::npos, c.yclk) << text;
    EXPECT_EQ(text.find("\n  MEM VREFD:   ") != std::string::npos, !c.yclk) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Boards, GvMcSettings,
    testing::Values(
        SettingsCase{kBorrakId, kGvGddr5Misc0,
                     "Borrak Channel A Bit[31:0] MC Setting:\n  MEM PLL: ", "= WCK/QS =", false},
        SettingsCase{kLumetId, kGvGddr5Misc0,
                     "Lumet Channel A Bit[31:0] MC Setting:\n  MEM PLL: ", "= WCK/QS =", false},
        SettingsCase{kOstrelId, kGvDdr3Misc0,
                     "Ostrel Channel A Bit[31:0] MC Setting:\n  MEM DLL: ", "=== QS ===", true},
        SettingsCase{kQuarnId, kGvGddr3Misc0,
                     "Quarn Channel A Bit[31:0] MC Setting:\n  MEM DLL: ", "=== QS ===", true}));

// Strobe mode (MC_SEQ_RESERVE_M bit 21) below the MISC7 speed: the low mode of MC_SEQ_MISC6,
// the TX delay of 0xA1E without MC microcode.
TEST_F(GvMcFiles, LumetSettingsInLowStrobeModeShowTheTxDelayAndTheStrobeVref)
{
    StartChip(kLumetId, {{"0xA80", kGvGddr5Misc0},
                         {"0xA82", 0x00200000},
                         {"0xA99", 0x00020000},
                         {"0xA1E", 0x0000041C},
                         {"0xA96", 0x00000130}});
    const std::string text =
        CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_DisplaySettings(handle), 0u); });
    EXPECT_NE(text.find("\n  STROBE MODE LOW (<150M) : TX_DELAY=7.1.1.0\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\n  P-TERM   :   OPEN      OPEN      \n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  READ  DLY:   "), std::string::npos) << text;
    EXPECT_NE(text.find("\n  MEM VREFD:   50%(+2)   50%(+2)   VREFC     VREFC      VREFC\n"),
              std::string::npos)
        << text;
}

TEST_F(GvMcFiles, AnAcParameterTakesItsValueFromStandardInput)
{
    struct Case {
        const char* name;
        const char* input;
        std::uint32_t ras;
        const char* printed;
    };
    StartChip(kLumetId, {{"0xA80", kGvDdr3Misc0}});
    for (const Case c : {Case{"trc", "40\n", 39u << 24, "Timing parameter [trc] updated.\n"},
                         Case{"trc", "abc\n", 0, "tRC (Current=1): "},
                         Case{"tfaw32", "3\n", 0, "Can not change timing parameter [tfaw32].\n"}}) {
        SetReg(0xA28, 0);
        SetReg(0xA9B, 0);
        WriteFile("input.txt", c.input);
        std::FILE* input = std::fopen("input.txt", "r");
        pravik::mc::Console().input = input;
        const std::string text =
            CapturedStdout([&] { EXPECT_TRUE(GvMc().DisplayAcParams(c.name)); });
        pravik::mc::Console().input = stdin;
        std::fclose(input);
        EXPECT_NE(text.find(c.printed), std::string::npos) << c.name << c.input << text;
        EXPECT_EQ(Reg(0xA28) | Reg(0xA9B), c.ras) << c.name << c.input;
    }
}

TEST_F(GvMcFiles, TheTuningMenuRunsTheToolWithAnOffsetPerChannel)
{
    StartChip(kLumetId);
    RecordedTuningMenu menu{{1, -0x10}, {}};
    GvMc().SetTuningMenuSeams(menu.Seams());
    char program[] = "/bin/true";
    const std::string text = CapturedStdout([&] {
        EXPECT_TRUE(GvMc().MiscFunctions(8, nullptr,
                                         static_cast<std::uint32_t*>(static_cast<void*>(program))));
    });
    EXPECT_NE(text.find("01  - TX DQ  Offset"), std::string::npos);
    std::string list;
    for (std::uint32_t k = 0; k < GvMc().GetChannelCount(); ++k) {
        list += (k == 0 ? "" : ",") + std::string("-0x10");
    }
    ASSERT_EQ(menu.runs.size(), 1u);
    EXPECT_EQ(menu.runs[0], (std::vector<std::string>{"/bin/true", "-mcdqtxoffset=" + list}));
    EXPECT_EQ(ReadFile("tunemenu.txt"), "/bin/true -mcdqtxoffset=" + list + "\n");
}

// The temperature table, the tuning menu's commands and the frame-buffer save: a file that
// cannot be created fails its command (the menu's command still runs).
TEST_F(GvMcFiles, ACommandWhoseFileCannotBeCreatedFails)
{
    StartChip(kLumetId, kReadoutRegisters);
    for (const char* file : {"agtvid.log", "tunemenu.txt", "mcl0ad.txt"}) {
        ASSERT_TRUE(std::filesystem::create_directory(file));
    }
    RecordedTuningMenu menu{{1, -0x10}, {}};
    GvMc().SetTuningMenuSeams(menu.Seams());
    char program[] = "/bin/true";
    CapturedStdout([&] {
        EXPECT_FALSE(Gddr5(14));
        EXPECT_FALSE(GvMc().MiscFunctions(
            8, nullptr, static_cast<std::uint32_t*>(static_cast<void*>(program))));
    });
    EXPECT_EQ(menu.runs.size(), 1u);
    EXPECT_FALSE(GvMc().MiscFunctions(1, nullptr, nullptr));
    EXPECT_EQ(LogLines("CGVMcControl - cannot write agtvid.log").size(), 1u);
    EXPECT_EQ(LogLines("CGVMcControl::TuningMenu() - cannot write tunemenu.txt").size(), 1u);
    EXPECT_EQ(LogLines("CGVMcControl - cannot write mcl0ad.txt").size(), 2u) << "14 saves too";
}

}  // namespace
}  // namespace pravik::test
