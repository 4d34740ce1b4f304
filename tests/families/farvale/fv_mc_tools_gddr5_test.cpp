// The Farvale MC GDDR5 functions through their export: the per-channel offsets and their
// table, the DRAM's internal VREF, the IO-debug access and the training logs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/families/farvale/fv_mc_tools_fixture.h"

namespace pravik::test {
namespace {

// Drives one export whose function number selects the operation, and checks what it leaves in
// training words, pad and mode registers, console text and log files. Arguments travel as an array
// of 32-bit words; the offset functions expect a channel count first and then one signed offset
// per channel. Results come back through the value pointer, in the argument words or as text,
// depending on the function. Several tests also check that the MCD selection in kMcConfig is the
// same after a call as before it.
constexpr std::uint32_t kModeRegisters67 = 0xA8C;

class FvMcGddr5 : public FvMcToolsTest {
protected:
    void SetUp() override { StartBoard({{"2048", 0xF}, {"2088", 0xF}}); }
    // The export takes its argument block as a char pointer although the functions read 32-bit
    // words from it. The vector is not const because function 23 writes its answer into words 1
    // and 2.
    ExportResult Function(std::uint32_t function, std::vector<std::uint32_t>& args,
                          std::uint32_t* value = nullptr)
    {
        return PRAVIK_MC_Gddr5Functions(handle, function, value,
                                        reinterpret_cast<char*>(args.data()));
    }
};

TEST_F(FvMcGddr5, DqTransmitOffsetsGoToEachLogicalChannelsSubChannel)
{
    // A count of 2 on a four-channel board is refused before a register is written.
    std::vector<std::uint32_t> wrongCount = {2, 5, 5};
    const std::size_t mark = Mark();
    EXPECT_EQ(Function(6, wrongCount), 1u);
    EXPECT_TRUE(RegisterWrites(0xA92, mark).empty());
    std::vector<std::uint32_t> offsets = {4, 0x10, static_cast<std::uint32_t>(-0x10), 0, 0x20};
    ASSERT_EQ(Function(6, offsets), 0u);
    // In word 1 the top byte is the DQ transmit magnitude, bit 10 is set for an offset that is not
    // negative, and bit 0 says that the sub-channels have offsets of their own. +0x10 therefore
    // reads 0x10000401.
    EXPECT_EQ(TrainingWord(0, 1) & 0xFF000401, 0x10000401u) << "channel 0: D0 of MCD 0, +0x10";
    // Word 9 holds the same fields for D1, but bit 0 is left out of the mask because that flag
    // lives in word 1. -0x10 keeps the magnitude 0x10 and has bit 10 clear.
    EXPECT_EQ(TrainingWord(0, 9) & 0xFF000400, 0x10000000u) << "channel 1: D1 of MCD 0, -0x10";
    EXPECT_EQ(TrainingWord(1, 1) & 0xFF000401, 0x00000401u) << "channel 2: 0 is not negative";
    EXPECT_EQ(TrainingWord(1, 9) & 0xFF000400, 0x20000400u);
    EXPECT_EQ(Reg(kMcConfig), 0xFu);
}

TEST_F(FvMcGddr5, MagnitudesAboveTheFieldAreClippedAndLeaveTheOtherFields)
{
    // The magnitude field is eight bits wide, so 0x1FF and -0x100 both end as 0xFF; a plain mask
    // would turn -0x100 into 0.
    std::vector<std::uint32_t> offsets = {4, 0x1FF, static_cast<std::uint32_t>(-0x100), 0, 0};
    ASSERT_EQ(Function(7, offsets), 0u);
    // The whole word is compared, so a stray change to the transmit fields would fail too.
    EXPECT_EQ(TrainingWord(0, 1), 0x00FF0005u) << "DQ RX +0xFF, sign bit 2, own offsets bit 0";
    EXPECT_EQ(TrainingWord(0, 9), 0x00FF0000u) << "DQ RX -0xFF";
    // DBI magnitudes have six bits: 0x40 becomes 0x3F, and 0x3F << 18 is 0xFC0000, which with the
    // two flag bits below it makes 0xFF0000.
    std::vector<std::uint32_t> dbi = {4, 0x40, 0x40, 0x40, 0x40};
    ASSERT_EQ(Function(9, dbi), 0u);
    EXPECT_EQ(Reg(kPadControlD1) & 0xFF0000, 0xFF0000u) << "0x3F << 18, sign, enable";
}

TEST_F(FvMcGddr5, DbiTransmitOfAnOddChannelSetsOnlyItsHalfOfThePads)
{
    SetReg(kPadControlD1, 0x000000AB);
    // With the remap at 1, the only logical channel sits on physical channel 1, which is
    // sub-channel D1 of MCD 0.
    SetReg(0x801, 0);  // one channel, on physical channel 1
    SetReg(0x802, 1);
    std::vector<std::uint32_t> offsets = {1, 5};
    ASSERT_EQ(Function(8, offsets), 0u);
    // 5 << 10 is 0x1400 and the two flags add 0x300; the low byte 0xAB must survive.
    EXPECT_EQ(Reg(kPadControlD1) & 0xFFFF, 0x17ABu) << "D1: 5 << 10, sign, enable";
    EXPECT_EQ(TrainingWord(0, 1) & 1, 1u);
}

// Word 1 bit 0 clear: sub-channel D1 shows the DQ offsets of D0 (word 9 is not read) and no DBI.
TEST(FvMcOffsetTable, ASubChannelWithoutOffsetsOfItsOwnShowsThoseOfD0AndNoDbi)
{
    // Each list holds one value per MCD. In word 1, MCD 0 has magnitude 0x12 with bit 10 set, so
    // CH0 and CH1 both show 0x12; MCD 1 has 0x34 with bit 10 clear, so CH2 and CH3 show -0x34. The
    // 0x77 in word 9 would appear in the table if that word were used.
    const FarvaleBoard board = FvMcBoard(
        kQuistId, {{"2048", 0xF}, {"2088", 0xF}, {"2677", 0x00030101}},
        {{"training_words",
          {{"1", {0x12000400, 0x34000004, 0, 0}}, {"9", {0x77000400, 0x77000400, 0, 0}}}}});
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::string table =
        ConsoleOf([&] { EXPECT_EQ(PRAVIK_MC_Gddr5Functions(handle, 10, nullptr, nullptr), 0u); });
    EXPECT_EQ(table,
              "           CH0   CH1   CH2   CH3\n\n"
              "DQTX:     0x12  0x12 -0x34 -0x34\n"
              "DBITX:   -0x00   N/A -0x00   N/A\n"
              "DQRX:    -0x00 -0x00  0x00  0x00\n"
              "DBIRX:    0x00   N/A  0x00   N/A\n\n");
}

TEST_F(FvMcGddr5, TheDramVrefIsSetCheckedAndReadBack)
{
    struct Case {
        std::uint32_t level;
        std::int32_t offset;
    };
    // 60 is refused as a level, and -8 and 8 as offsets. The message and the result are the same
    // for all three.
    for (const Case bad : {Case{60, 0}, Case{50, -8}, Case{70, 8}}) {
        std::vector<std::uint32_t> args = {0, bad.level, static_cast<std::uint32_t>(bad.offset)};
        const std::size_t mark = Mark();
        EXPECT_EQ(ConsoleOf([&] { EXPECT_EQ(Function(21, args), 1u); }),
                  "DRAM Vref parameter is out of range\n");
        EXPECT_TRUE(RegisterWrites(kModeRegisters67, mark).empty());
    }
    // Bit 23 marks the reference as external, which is why the next call reports the earlier
    // setting before it changes it.
    SetReg(kModeRegisters67, 0x00800000);
    std::vector<std::uint32_t> args = {0, 70, static_cast<std::uint32_t>(-3)};
    const std::size_t mark = Mark();
    EXPECT_EQ(ConsoleOf([&] { EXPECT_EQ(Function(21, args), 0u); }),
              "set as mcvrefextdram before\n");
    // -3 in four bits is 0xD, and it appears twice, in bits 4 to 7 and 8 to 11. Bit 23 is now
    // clear.
    EXPECT_EQ(Reg(kModeRegisters67), 0x00000DD8u);
    // The two halves of the register go out as separate commands, the low half 0x0DD8 first and
    // then the high half, now 0, each with 0x10000 added.
    EXPECT_EQ(RegisterWrites(kModeRegisterCommand, mark),
              (std::vector<std::uint32_t>{0x10DD8, 0x10000}));
    std::vector<std::uint32_t> read = {0, 0, 0};
    ASSERT_EQ(Function(23, read), 0u);
    EXPECT_EQ(read[1], 70u);
    EXPECT_EQ(static_cast<std::int32_t>(read[2]), -3);
    // Function 22 has to come last: it makes the reference external, and the read that worked a
    // moment ago is then refused.
    EXPECT_EQ(ConsoleOf([&] { EXPECT_EQ(Function(22, read), 0u); }), "mcvrefintdram\n");
    EXPECT_EQ(ConsoleOf([&] { EXPECT_EQ(Function(23, read), 1u); }),
              "DRAM Vref is set to external\n");
}

TEST_F(FvMcGddr5, IoDebugWordsAreReadAndWrittenByIndexAndMissingPointersFail)
{
    std::vector<std::uint32_t> args = {0, 0x120, 0xCAFE};
    ASSERT_EQ(Function(19, args), 0u);
    std::uint32_t value = 0;
    ASSERT_EQ(Function(18, args, &value), 0u);
    EXPECT_EQ(value, 0xCAFEu);
    // Each of these calls lacks a pointer its function needs: the argument words for 18 and 6, the
    // value for 5.
    EXPECT_EQ(PRAVIK_MC_Gddr5Functions(handle, 18, &value, nullptr), 1u);
    EXPECT_EQ(PRAVIK_MC_Gddr5Functions(handle, 6, nullptr, nullptr), 1u);
    EXPECT_EQ(PRAVIK_MC_Gddr5Functions(handle, 5, nullptr, nullptr), 1u);
    EXPECT_EQ(Function(25, args), 1u);
    EXPECT_EQ(Function(0, args), 1u);
}

// Each entry prints once per table row of its name, read in the selection in force; the MCD
// entries of names the table only holds with an MCD suffix print nothing.
TEST_F(FvMcGddr5, TheRegisterListPrintsEachNamedRowAndKeepsTheLastValue)
{
    SetReg(0x9D5, 0x12345678);                                 // MC_ARB_DEBUG
    FarvaleBoard::Registers().PokeTrainingWord(0, 0, 0xABCD);  // MC_IO_DEBUG_UP_0
    std::vector<std::uint32_t> args = {0};
    std::uint32_t value = 0;
    const std::vector<std::string> lines =
        LinesOfText(ConsoleOf([&] { EXPECT_EQ(Function(20, args, &value), 0u); }));
    // Stops the test here, since front and back of an empty vector are undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), " MC_ARB_DEBUG, INIT, 0x12345678");
    EXPECT_NE(std::ranges::find(lines, " MC_IO_DEBUG_UP_0, INIT, 0x0000ABCD"), lines.end());
    for (const std::string& line : lines) {
        // The comma right after the name makes this match only the bare name, not one with an MCD
        // suffix.
        EXPECT_EQ(line.find("MC_SEQ_CNTL,"), std::string::npos) << line;
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    }
    // A result of 0 from rfind with position 0 means that the line starts with this text.
    EXPECT_EQ(lines.back().rfind(" MC_SEQ_BIT_REMAP_B3_D1-MCD3, MCDZ, 0x", 0), 0u);
    char last[16];
    std::snprintf(last, sizeof last, "0x%08X", value);
    EXPECT_TRUE(lines.back().ends_with(last)) << "the value stored is the last one listed";
}

TEST(FvMcRegisterList, IsForGddr5Only)
{
    // The memory type has to differ from the fixture's GDDR5, so the test starts a board of its
    // own.
    const FarvaleBoard board = FvMcBoard(kQuistId, {{"2688", kGddr3Misc0}});
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    EXPECT_EQ(
        ConsoleOf([&] { EXPECT_EQ(PRAVIK_MC_Gddr5Functions(handle, 20, &value, nullptr), 1u); }),
        "MCGLIST is for GDDR5 only\n");
}

TEST_F(FvMcGddr5, TheTrainingLogsShowEveryMcd)
{
    FarvaleBoard::Registers().PokeTrainingWord(1, 0x12A, 0xA5);
    for (std::uint32_t mcd = 0; mcd < 4; ++mcd) {
        // The end of mcl training log is decoded from this word: 0x12 gives family 0x120, 0xC8 is
        // 200 and prints as 2.00, and the last two digits give minor revision 3 and configuration
        // 4.
        FarvaleBoard::Registers().PokeTrainingWord(mcd, 0x9F, 0x0012C834);
    }
    std::vector<std::uint32_t> none;
    ASSERT_EQ(Function(11, none), 0u);
    const std::vector<std::string> frame = LinesOf("mcframe.log");
    ASSERT_EQ(frame.size(), 36u);
    EXPECT_EQ(frame[16], "");
    // The 47 characters cover the label and the first two MCD columns, so the value set on MCD 1
    // must stand in the second.
    EXPECT_EQ(frame[34].substr(0, 47), "WCK_D0 training           0x00000000 0x000000A5");
    ASSERT_EQ(Function(12, none), 0u);
    EXPECT_EQ(LinesOf("mcphase.log").size(), 60u);
    // A selection other than the starting one shows that the log puts back what it found, not a
    // fixed value.
    SetReg(kMcConfig, 0x22);
    ASSERT_EQ(Function(13, none), 0u);
    const std::vector<std::string> training = LinesOf("mctrainf.log");
    ASSERT_EQ(training.size(), 41u);
    EXPECT_EQ(training[37], "Family ID        =        0x120");
    EXPECT_EQ(training[38], "Major revision ID=         2.00");
    EXPECT_EQ(training[39], "Minor revision ID=            3");
    EXPECT_EQ(training[40], "Configuration ID =          0x4");
    EXPECT_EQ(Reg(kMcConfig), 0x22u);
}

}  // namespace
}  // namespace pravik::test
