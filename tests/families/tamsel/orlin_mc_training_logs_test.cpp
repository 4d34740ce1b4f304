// The Orlin memory-controller control's training reports on a simulated Orlin board: the FA
// status check, the EDC counter line with a test tool's log, the channel offsets on the console
// and the frame, phase and training log files, each MCD selected in turn and the caller's
// selection given back.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pravik/platform/files.h"
#include "tests/families/tamsel/orlin_mc_fixture.h"
#include "tests/support/captured_stdout.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Holds a separate value in each MCD, so the tests poke it per MCD to see which one a report has
// read. The FA status check takes bits 20:16 as the WEDC result.
constexpr std::uint32_t kMiscTiming2 = 2603;

// Two channels on MCD 0 (entries 0 and 1); MCD 1 selected by the caller.
TamselBoard TwoChannelBoard()
{
    // The lists hold one value per MCD, the first for MCD 0. In a DBI byte bit 0 means valid, bit
    // 1 plus, and the magnitude starts at bit 2: 0x0D is 3 * 4 + 1, so -3, and 0x0B is 2 * 4 + 3,
    // so +2. Bit 0 of training word 1 is set, which makes the odd channel use word 9 instead of
    // repeating the even one.
    return OrlinMcBoard({{"2688", kGddr5Misc0},
                         {"2049", 0x1000},
                         {"2050", 0x8},
                         {"2048", 0x12},
                         {"2088", 0x102},
                         {"2677", 0xB0D},     // TX DBI even -3, odd +2; RX DBI even none
                         {"2676", 0x70000}},  // RX DBI odd +1
                        {{"training_words",
                          {{"1", {0x12030005, 0, 0, 0}},    // TX -0x12, RX +3, own odd offsets
                           {"9", {0x05070400, 0, 0, 0}}}},  // TX +5, RX -7
                         {"mcd_registers", {{"2552", {7, 0, 0, 0}}, {"2553", {9, 0, 0, 0}}}}});
}

// Reads at most 1 MiB. A failed read is recorded without stopping the test, and the caller goes on
// with whatever content was read.
std::string FileText(const std::string& name)
{
    std::string content;
    std::string error;
    EXPECT_TRUE(platform::ReadWholeFile(name, 1 << 20, &content, &error)) << error;
    return content;
}

TEST(OrlinMcTrainingLogs, FaStatusNamesTheChannelsOfEachFailedCheck)
{
    ASSERT_NE(OrlinMcBoard({{"2049", 0x2000}, {"2048", 0x12}, {"2088", 0x102}}).Start(), 0u);
    // Only MCD 1 gets a WEDC value: 0x1F0000 has 0x1f in bits 20:16, which fails both of its
    // channels, B0 and B1. Bit 9 of the sequencer control on MCD 0 disables its odd channel, A1.
    TamselBoard::Registers().PokeMcdRegister(1, kMiscTiming2, 0x1F0000);
    TamselBoard::Registers().PokeMcdRegister(0, kSeqControl, 0x200);
    // Starts as the opposite of the expected result, so the check passes only if the call really
    // assigned it.
    bool ok = true;
    const std::string text = CapturedStdout([&] { ok = OrlinMc().ReportFAStatus(); });
    EXPECT_FALSE(ok);
    const std::string spaces(29, ' ');
    // The failed channels are listed check by check, WEDC first and then CHANNEL_DIS, which is why
    // A1 comes after B0 and B1.
    EXPECT_EQ(text, spaces + "MCD0       MCD1       \n" + spaces + "A0/A1      B0/B1      \n" +
                        std::string(29, '=') + "======================\n" +
                        "WEDC Training (TWEDC):    0x00000000 0x0000001f \n"
                        "MC_SEQ_CNTL.CHANNEL_DIS:   0x0/0x1    0x0/0x0    \n\n"
                        "FA Stat error detected in channels: B0 B1 A1 \n\n");
    // The report selects MCD 0 and MCD 1 in turn to read them; the caller's selection of 0x12 and
    // 0x102 has to be back in place afterwards.
    ExpectCallerSelection();
}

TEST(OrlinMcTrainingLogs, FaStatusOfOneChannelHasNoColumnsAndPasses)
{
    ASSERT_NE(OrlinMcBoard({}).Start(), 0u);
    bool ok = false;
    const std::string text = CapturedStdout([&] { ok = OrlinMc().ReportFAStatus(); });
    EXPECT_TRUE(ok);
    // Without channel columns the headings shrink to their 29 blanks and the rows to their labels.
    // No channel is checked, so none fails and the result is true.
    EXPECT_EQ(text, std::string(29, ' ') + "\n" + std::string(29, ' ') + "\n" +
                        std::string(29, '=') +
                        "\nWEDC Training (TWEDC):    \nMC_SEQ_CNTL.CHANNEL_DIS:   \n\n");
}

TEST(OrlinMcTrainingLogs, EdcCountersPrintOffsetsClocksTestLogCountsAndChannelCounts)
{
    ASSERT_NE(TwoChannelBoard().Start(), 0u);
    std::string error;
    // The report looks for testid.log in the working directory, so the file must exist before the
    // call. Its third line contains Fail as well as the underflow text but counts only as an
    // underflow, hence 2 failures and 1 underflow.
    ASSERT_TRUE(platform::WriteWholeFile("testid.log",
                                         "test 1 Fail here\nsecond Fail \n"
                                         "a Fail with Scaler underflow detected\nall passed\n",
                                         &error));
    // A header value of 0 asks for the column line ahead of the data; the next test passes 1 and
    // gets the data line alone.
    const std::uint32_t header = 0;
    const std::string text = CapturedStdout([&] { OrlinMc().ReportEDCCounters(&header); });
    const std::string headerLine =
        "<txoffset_ch0>,<txoffset_ch1>,<dbitxoffset_ch0>,<dbitxoffset_ch1>,<rxoffset_ch0>,"
        "<rxoffset_ch1>,<dbirxoffset_ch0>,<dbirxoffset_ch1>,<# of failure in testid.log>,"
        "<underflow>,<edcerrcnt ch_a0>,<edcerrcnt ch_a1>,<edcerrcnt total>\n";
    // Must stop the test on a mismatch: on a shorter text the substr below would start past the
    // end and throw.
    ASSERT_EQ(text.substr(0, headerLine.size()), headerLine);
    const std::string data = text.substr(headerLine.size());
    // The board's clocks read 0.
    EXPECT_EQ(data, "-0x12,0x5,-0x3,0x2,0x3,-0x7,N/A,0x1,0m(0e),2,1,7,9,16\n");
    ExpectCallerSelection();
}

TEST(OrlinMcTrainingLogs, EdcCountersWithoutATestLogCountNothingAndPrintNoHeader)
{
    TamselBoard board = TwoChannelBoard();
    board.registers["2677"] = 0;
    // Byte 1 is 0x04, so TX is +0x12; byte 0 is zero, so RX is a zero with a minus sign, printed
    // as -0x0. Bit 0 is clear as well, so the odd channel repeats the even one: word 9 is ignored,
    // and RX DBI reads N/A although 2676 still holds +1 for the odd channel.
    board.block["mc"]["training_words"]["1"] = {0x12000400, 0, 0, 0};  // odd follows even
    ASSERT_NE(board.Start(), 0u);
    const std::uint32_t header = 1;
    const std::string text = CapturedStdout([&] { OrlinMc().ReportEDCCounters(&header); });
    EXPECT_EQ(text, "0x12,0x12,N/A,N/A,-0x0,-0x0,N/A,N/A,0m(0e),0,0,7,9,16\n");
}

TEST(OrlinMcTrainingLogs, ChannelOffsetsTable)
{
    ASSERT_NE(TwoChannelBoard().Start(), 0u);
    bool ok = false;
    const std::string text = CapturedStdout([&] { ok = OrlinMc().ShowChannelOffsets(); });
    EXPECT_TRUE(ok);
    // The same offsets as in the EDC line, here with at least two hex digits and padded to line up
    // under the channel headings.
    EXPECT_EQ(text,
              "           CH0   CH1\n\n"
              "DQTX:    -0x12  0x05\n"
              "DBITX:   -0x03  0x02\n"
              "DQRX:     0x03 -0x07\n"
              "DBIRX:     N/A  0x01\n\n");
    ExpectCallerSelection();
}

TEST(OrlinMcTrainingLogs, FrameLogHasFourColumnsOfEveryRow)
{
    ASSERT_NE(TwoChannelBoard().Start(), 0u);
    // Each MCD gets its own value in one register and one training word, so swapped columns or a
    // skipped selection would show. All four MCDs are filled, because the log prints four columns
    // even though this board has channels on MCD 0 alone.
    for (std::uint32_t mcd = 0; mcd < 4; ++mcd) {
        TamselBoard::Registers().PokeMcdRegister(mcd, kMiscTiming2, 0x100 * mcd);
        TamselBoard::Registers().PokeTrainingWord(mcd, 314, 0xA0 + mcd);
    }
    ASSERT_TRUE(OrlinMc().LogFrameRegisters());
    const std::vector<std::string> lines = LinesOf("mcframe.log");
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[0], std::string(29, ' ') + "MCD0       MCD1       MCD2       MCD3");
    EXPECT_EQ(lines[15], "MC_SEQ_MISC_TIMING2       0x00000000 0x00000100 0x00000200 0x00000300");
    EXPECT_EQ(lines[16], "");
    EXPECT_EQ(lines[33], "TRAINING FLAG             0x00000000 0x00000000 0x00000000 0x00000000");
    EXPECT_EQ(lines[35], "WCK_D1 training           0x000000A0 0x000000A1 0x000000A2 0x000000A3");
    ExpectCallerSelection();
}

TEST(OrlinMcTrainingLogs, PhaseLogShowsEachMcdsPhaseWords)
{
    ASSERT_NE(TwoChannelBoard().Start(), 0u);
    TamselBoard::Registers().PokeTrainingWord(2, 264, 0x11);
    TamselBoard::Registers().PokeTrainingWord(2, 265, 0x22);
    ASSERT_TRUE(OrlinMc().LogPhaseRegisters());
    const std::vector<std::string> lines = LinesOf("mcphase.log");
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines[30], "=========================PHASE = MCD2");
    EXPECT_EQ(lines[33], "RX_DBI/EDC_D0=            0x00000011 0x00000022");
    EXPECT_EQ(lines[39], "TX_DBI/TX_WCK/CK_D0=      0x00000000 0x00000000 0x00000000");
    ExpectCallerSelection();
}

TEST(OrlinMcTrainingLogs, TrainingLogEndsWithTheMicrocodeId)
{
    TamselBoard board = TwoChannelBoard();
    // The microcode id is split by bits: 0x12 is the family, printed as 0x120, 0x3A = 58 the major
    // revision, 5 the minor one and 0xB the configuration.
    board.block["mc"]["training_words"]["159"] = 0x00123A5B;
    board.registers["2714"] = 0xCAFE;
    ASSERT_NE(board.Start(), 0u);
    ASSERT_TRUE(OrlinMc().LogTrainingRegisters());
    const std::string text = FileText("mctrainf.log");
    // Cuts the log after its first INDEX row. That row prints words 0 to 3, so word 1 of MCD 0
    // stands in the second column.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find("INDEX 0x000")) + 1),
              "=========================TRAIN MISC = MCD0\n"
              "INDEX 0x000= 0x00000000 0x12030005 0x00000000 0x00000000\n");
    EXPECT_NE(text.find("MC_IO_PAD_CNTL_D0/1= 0x00070000 0x00000B0D\n"
                        "MC_SEQ_MISC5/6/7/8 = 0x00000000 0x00000000 0x00000000 0x00000000\n"
                        "MC_SEQ_RESERVE_0_S = 0x00000000\n"
                        "MC_SEQ_CG= 0x0000CAFE\n"
                        "=========================TRAIN MISC = MCD1\n"),
              std::string::npos);
    // Takes everything from the heading to the end of the file, so no text may follow the id
    // block.
    EXPECT_EQ(text.substr(text.find("================ Ucode ID")),
              "================ Ucode ID =========\n"
              "Family ID        =        0x120\n"
              "Major revision ID=         0.58\n"
              "Minor revision ID=            5\n"
              "Configuration ID =          0xb\n");
    std::uint32_t number = 0;
    // Filled by the callee; "0.58, 5" needs eight bytes with its terminator.
    char version[9] = {};
    ASSERT_TRUE(OrlinMc().GetUcodeVersion(&number, version));
    // The number equals 58 * 100 + 5 * 10 + 11: the configuration 0xb is added as a plain 11 and
    // so carries into the tens.
    EXPECT_EQ(number, 5861u);
    EXPECT_STREQ(version, "0.58, 5");
}

TEST(OrlinMcTrainingLogs, ALogThatCannotBeWrittenIsAFailure)
{
    ASSERT_NE(TwoChannelBoard().Start(), 0u);
    // A directory of that name cannot be opened as a file for writing, which makes the log fail
    // without touching any permissions.
    ASSERT_TRUE(std::filesystem::create_directory("mcphase.log"));
    EXPECT_FALSE(OrlinMc().LogPhaseRegisters());
    EXPECT_FALSE(LogLines("cannot write mcphase.log").empty());
    // The caller's selection has to be given back on the failure path too.
    ExpectCallerSelection();
}

}  // namespace
}  // namespace pravik::test
