// The Farvale MC GDDR5 reports through their export: the EDC summary line with the test tool's
// counts, the DRAM temperature log and the GDDR5 information report over the simulated DRAM
// readout.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/platform/files.h"
#include "tests/families/farvale/fv_mc_tools_fixture.h"

namespace pravik::test {
namespace {

// Compares report text with figures worked out from seeded inputs: a test log, per-MCD counter
// registers and words placed in the simulated DRAM readout. Each test starts its own board,
// because the channel map decides how many columns or lines a report has. The EDC line needs its
// counters armed by function 15 first, and one test leaves that out to see the line stop. The DRAM
// reports switch the memory into a readout mode, and the temperature test checks that it is off
// again afterwards.
constexpr std::uint32_t kPerfControl = 0xA78;
// Eight three-bit fields that hold 0 to 7 from the low end, octal 76543210, so each bit maps to
// itself.
constexpr std::uint32_t kIdentityBits = 0xFAC688;

// Every MCD selected, the DRAMs' bytes and bits wired in order, MR3 and MR7 in the shadows.
nlohmann::json ReadoutRegisters(std::uint32_t channelMap)
{
    // 0xE4 does the same for bytes, with the two-bit fields 0, 1, 2 and 3. With the wiring in
    // order, the words given to the readout appear unshuffled in the reports.
    nlohmann::json registers = {{"2048", 0xF},       {"2088", 0xF},  {"2049", channelMap},
                                {"2707", 0xE4},      {"2708", 0xE4}, {"2690", 0x30000000},
                                {"2700", 0x70000000}};
    for (std::uint32_t reg = 0xAA3; reg <= 0xAAA; ++reg) {
        registers[std::to_string(reg)] = kIdentityBits;
    }
    return registers;
}

class FvMcReports : public FvMcToolsTest {
protected:
    // Here the value pointer carries input: it selects the counter to print. The expected result
    // is checked inside the capture, so a failing call still returns its text.
    std::string Line(std::uint32_t function, std::uint32_t selector, ExportResult expected = 0)
    {
        return ConsoleOf([&] {
            EXPECT_EQ(PRAVIK_MC_Gddr5Functions(handle, function, &selector, nullptr), expected);
        });
    }
    // Has to run before functions 5 and 16, which check the sequencer control and give up if it is
    // not armed.
    void ArmEdcCounters() { ASSERT_EQ(PRAVIK_MC_Gddr5Functions(handle, 15, nullptr, nullptr), 0u); }
};

TEST_F(FvMcReports, TheHeaderNamesEachChannelAndTheLineCountsTheTestLog)
{
    StartBoard(ReadoutRegisters(0x1000));
    ArmEdcCounters();
    std::string error;
    // Four of these lines contain Fail, yet the expected failure count is 3, with the underflow
    // line giving the 1 in the next field.
    ASSERT_TRUE(platform::WriteWholeFile("testid.log",
                                         "pass 1 Fail here\nx Fail y\nz Fail \n"
                                         "Scaler underflow detected and Fail too\nok\n",
                                         &error));
    const std::string text = Line(5, 0);
    const std::vector<std::string> lines = LinesOfText(text);
    ASSERT_EQ(lines.size(), 2u) << text;
    EXPECT_EQ(lines[0].substr(lines[0].find("<underflow>")),
              "<underflow>,<edcerrcnt ch_a0>,<edcerrcnt ch_a1>,<edcerrcnt total>");
    // The comparison starts at the end of the leading fields, so their text is not fixed here.
    // After the two log counts come channel A0, channel A1 and the total.
    EXPECT_EQ(lines[1].substr(lines[1].find("e),")), "e),3,1,0,0,0");
    EXPECT_EQ(LinesOfText(Line(5, 2)).size(), 1u) << "no header for a chosen counter";
}

TEST_F(FvMcReports, ErrorsPerMillionOfEachChannelAndNoneWithoutTransfers)
{
    StartBoard(ReadoutRegisters(0x1000));
    ArmEdcCounters();
    FarvaleBoard::Registers().PokeMcdRegister(0, 0xA7B, 7);
    // 7 errors in 2000000 transfers are 3.5 per million. The second channel has no transfers and
    // shows N/A instead of a division by zero, and the last field drops the fraction.
    FarvaleBoard::Registers().PokeMcdRegister(0, 0xA79, 2000000);
    const std::string text = Line(16, 2);
    EXPECT_EQ(text.substr(text.find("e),")), "e),0,0,3.50000,N/A,3\n");
}

TEST_F(FvMcReports, AnUnarmedSequencerStopsTheLineAndKeepsTheSelection)
{
    StartBoard(ReadoutRegisters(0x1000));
    // The counters are deliberately not armed. The two log counts are already printed when the
    // check fails, so the message follows a partial line.
    SetReg(kPerfControl, 0xA200A200);
    // A value other than the board's starting one shows that the selection is given back on the
    // failing path as well.
    SetReg(kMcConfig, 0x11);
    const std::string text = Line(5, 1, 1);
    EXPECT_EQ(text.substr(text.find("e),")),
              "e),0,0,\n\nExpected value of MC_SEQ_PERF_SEQ_CTL is 0xa291a291 but got "
              "0xa200a200\n\n");
    EXPECT_EQ(Reg(kMcConfig), 0x11u);
}

TEST_F(FvMcReports, TheTemperatureLogHasALinePerSubChannelOfEveryMcd)
{
    StartBoard(ReadoutRegisters(0x2000));
    sim::Gddr5ModeRegisterReadout& readout = McToolsBlocks().DramReadout();
    // The expected figures are twice the byte less 40: 0x50 gives 120, 0x30 gives 56, 0x14 gives
    // 0, and a zero byte gives -40.
    readout.SetWords(0, 0, 0, 0x00000050);
    readout.SetWords(0, 1, 0, 0x14000000);
    readout.SetWords(1, 0, 0, 0x00000030);
    readout.SetWords(1, 1, 0, 0x00000000);
    FarvaleBoard::Registers().PokeTrainingWord(0, 0xB, 0x2);
    CloseTrace();
    const std::string text =
        ConsoleOf([&] { EXPECT_EQ(PRAVIK_MC_Gddr5Functions(handle, 14, nullptr, nullptr), 0u); });
    const std::vector<std::string> log = {
        "Channel      DRAM temp ('C)", "A0           120        -40", "A1           -40        0",
        "B0           56        -40", "B1           -40        -40"};
    EXPECT_EQ(LinesOf("agtvid.log"), log);
    // The console repeats the log file line for line and adds one blank line at the end.
    EXPECT_EQ(text.substr(text.find("Channel")),
              log[0] + "\n" + log[1] + "\n" + log[2] + "\n" + log[3] + "\n" + log[4] + "\n\n");
    EXPECT_EQ(readout.Mode(), sim::Gddr5ModeRegisterReadout::Readout::kOff);
}

TEST_F(FvMcReports, TheInformationReportDecodesTheVendorWordAndTheTemperature)
{
    StartBoard(ReadoutRegisters(0x0000));
    McToolsBlocks().DramReadout().SetWords(0, 0, 0x00090016, 0x01000007);
    CloseTrace();
    const std::string text =
        ConsoleOf([&] { EXPECT_EQ(PRAVIK_MC_Gddr5Functions(handle, 24, nullptr, nullptr), 0u); });
    // Searching for this one line leaves the rest of the report free to change. The first word is
    // printed as read and then decoded; the temperature comes from the second.
    EXPECT_NE(text.find("CH A0: VID=0x00090016 HYNIX H5GQ1H24AFR Rev:0x1 Density:1024Mb FIFO:6 "
                        "75'C\n"),
              std::string::npos)
        << text;
}

// An EDW1032BABG part has no temperature readout: its line ends after the FIFO field.
TEST_F(FvMcReports, AWordWhoseLowHalfNamesNoPartIsReadFromItsHighBytes)
{
    StartBoard(ReadoutRegisters(0x0000));
    // A zero second word would show as -40 in the temperature log, so a line that ends after the
    // FIFO field proves that no temperature was decoded.
    McToolsBlocks().DramReadout().SetWords(0, 0, 0x03000100, 0);
    CloseTrace();
    const std::string text =
        ConsoleOf([&] { EXPECT_EQ(PRAVIK_MC_Gddr5Functions(handle, 24, nullptr, nullptr), 0u); });
    EXPECT_NE(
        text.find("CH A0: VID=0x03000100 ELPIDA EDW1032BABG Rev:0x0 Density:1024Mb FIFO:4 \n"),
        std::string::npos)
        << text;
}

}  // namespace
}  // namespace pravik::test
