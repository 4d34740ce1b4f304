// The Orlin memory-controller control's numbered functions on a simulated Orlin board: the EDC
// monitor's events, the channel offsets, the frame-buffer save and restore around scrambling,
// the display stop and restart, read replay off and the commands it does not answer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/platform/files.h"
#include "tests/families/tamsel/orlin_mc_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Dword indices of the register, one for each of six display controllers, that the stop and
// restart write. Bit 0 is set while a controller is on.
constexpr std::uint32_t kControllers[] = {7068, 7836, 16796, 17564, 18332, 19100};

// Four channels: entries 0 (MCD 0 even), 3 (MCD 1 odd), 4 (MCD 2 even), 1 (MCD 0 odd).
TamselBoard FourChannelBoard()
{
    // Register 2049 holds the channel code in bits 13:12, so 0x2000 is code 2, meaning 1 << 2 = 4
    // channels. Each remap entry is three bits, the MCD number above the sub-channel bit: entry 3
    // is 0b011, MCD 1 odd. The selects start non-zero so that a test can tell a restored selection
    // from a cleared one.
    return OrlinMcBoard({{"2688", kGddr5Misc0},
                         {"2049", 0x2000},
                         {"2050", 0 | 3 << 3 | 4 << 6 | 1 << 9},
                         {"2048", 0x12},
                         {"2088", 0x102}});
}

// Packs the values as the raw buffer the offset functions take: first the channel count, then one
// signed dword per channel in remap order. The count has to match the board, so the four-channel
// board needs five values.
std::vector<char> Offsets(const std::vector<std::int32_t>& values)
{
    std::vector<char> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// Even channels land in training word 1 of their MCD and odd ones in word 9. The magnitude goes to
// bits 31:24 and bit 10 is the sign, set for positive and zero. Bit 0 belongs to word 1 alone. So
// 0x10 on MCD 0 even gives 0x10000000 | 0x400 | 1 = 0x10000401, and 0xFF on its odd half gives
// 0xFF000400.
TEST(OrlinMcFunctions, TxDqOffsetsGoToEachChannelsMcdAndSubChannel)
{
    ASSERT_NE(FourChannelBoard().Start(), 0u);
    // 0xAB lies outside the offset's fields, so finding it again below shows that the word is
    // merged and not overwritten.
    TamselBoard::Registers().PokeTrainingWord(1, 9, 0x00AB0000);
    std::vector<char> values = Offsets({4, 0x10, -0x20, 0, 0xFF});
    ASSERT_TRUE(OrlinMc().Gddr5Functions(6, nullptr, values.data()));
    EXPECT_EQ(TamselBoard::Registers().PeekTrainingWord(0, 1), 0x10000401u);
    EXPECT_EQ(TamselBoard::Registers().PeekTrainingWord(1, 9), 0x20AB0000u)
        << "negative: sign clear";
    EXPECT_EQ(TamselBoard::Registers().PeekTrainingWord(2, 1), 0x00000401u) << "zero: sign set";
    EXPECT_EQ(TamselBoard::Registers().PeekTrainingWord(0, 9), 0xFF000400u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kMcConfig), 0x12u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kTileSelect), 0x102u);
}

// The whole list is checked before the first channel is written. In tooLarge two good offsets come
// before the 256, yet not even those may reach the board.
TEST(OrlinMcFunctions, OffsetsAreRefusedWholeForAWrongCountOrAValueBeyondItsField)
{
    ASSERT_NE(FourChannelBoard().Start(), 0u);
    // Access to a training word goes through index register 2705, so an unchanged write count
    // means that no training word was selected.
    const std::size_t writes = RegisterWrites(2705).size();
    std::vector<char> wrongCount = Offsets({2, 1, 2});
    EXPECT_FALSE(OrlinMc().Gddr5Functions(7, nullptr, wrongCount.data()));
    // The magnitude field has eight bits, so 255 is the largest offset and 256 is the first one
    // refused.
    std::vector<char> tooLarge = Offsets({4, 1, 2, 256, 3});
    EXPECT_FALSE(OrlinMc().Gddr5Functions(7, nullptr, tooLarge.data()));
    // DBI offsets have six bits of magnitude, so the limit is 63 on either side of zero.
    std::vector<char> dbiTooLarge = Offsets({4, 1, 2, -64, 3});
    EXPECT_FALSE(OrlinMc().Gddr5Functions(9, nullptr, dbiTooLarge.data()));
    EXPECT_FALSE(OrlinMc().Gddr5Functions(6, nullptr, nullptr));
    EXPECT_EQ(RegisterWrites(2705).size(), writes);
    EXPECT_TRUE(RegisterWrites(2677).empty());
}

// Even channels write pad register 2677 and odd ones 2676, with the magnitude from bit 18 up and
// two flag bits at 17:16. In remap order the even channels carry -3 and then 0, the odd ones 5 and
// then 63, so the later value of each pair is what can be read back.
TEST(OrlinMcFunctions, DbiOffsetsMarkOwnOffsetsAndFillTheirFields)
{
    ASSERT_NE(FourChannelBoard().Start(), 0u);
    std::vector<char> values = Offsets({4, -3, 5, 0, 63});
    ASSERT_TRUE(OrlinMc().Gddr5Functions(9, nullptr, values.data()));  // RX DBI
    // The pad registers are shared: the last even channel (0) and the last odd one (63) remain.
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2677), 0x00030000u) << "valid and sign of a zero";
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2676), 0x00030000u | (63u << 18));
    // The mark for own offsets is bit 0 of word 1 even on MCD 1, where just the odd sub-channel is
    // present.
    EXPECT_EQ(TamselBoard::Registers().PeekTrainingWord(0, 1) & 1, 1u);
    EXPECT_EQ(TamselBoard::Registers().PeekTrainingWord(1, 1) & 1, 1u);
}

TEST(OrlinMcFunctions, EdcMonitorEventsAndUnansweredCommands)
{
    ASSERT_NE(FourChannelBoard().Start(), 0u);
    ASSERT_TRUE(OrlinMc().Gddr5Functions(3, nullptr, nullptr));
    EXPECT_EQ(RegisterWrites(2551), (std::vector<std::uint32_t>{0x19500000}));
    ASSERT_TRUE(OrlinMc().Gddr5Functions(4, nullptr, nullptr));
    EXPECT_EQ(RegisterWrites(2551).back(), 0x1A540000u);
    EXPECT_EQ(RegisterWrites(2550), (std::vector<std::uint32_t>{0x01FFF000, 0x01FFF000}));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(OrlinMc().Gddr5Functions(15, nullptr, nullptr));
    EXPECT_FALSE(OrlinMc().Gddr5Functions(16, nullptr, nullptr));
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        "\n\nRead and Write EDC counter monitoring not supported simultaneously in Tamsel.\n\n"
        "\n\nEDC PPM not supported in Tamsel.\n\n");
    // Counted after the two commands that print, so the comparison covers just the two silent
    // refusals that follow.
    const std::size_t traced = TraceLines().size();
    EXPECT_FALSE(OrlinMc().Gddr5Functions(18, nullptr, nullptr));
    EXPECT_FALSE(OrlinMc().MiscFunctions(11, nullptr, nullptr));
    EXPECT_EQ(TraceLines().size(), traced) << "no register touched";
    std::uint32_t number = 0;
    char text[9] = {};
    EXPECT_TRUE(OrlinMc().Gddr5Functions(17, &number, text));
}

// The saved area is 4096 dwords, bytes 0 to 0x3FFF, one line per dword in lower-case hex without
// prefix or padding. Poking its first and last dword, 0x3FFC / 4 = 4095, checks both ends.
TEST(OrlinMcFunctions, SaveAndRestoreTheFrameBufferStart)
{
    ASSERT_NE(FourChannelBoard().Start(), 0u);
    TamselBoard::Registers().VideoMemory().Poke(0, 0xDEADBEEF);
    TamselBoard::Registers().VideoMemory().Poke(0x3FFC, 0x1A);
    ASSERT_TRUE(OrlinMc().MiscFunctions(1, nullptr, nullptr));
    const std::vector<std::string> lines = LinesOf("mcl0ad.txt");
    ASSERT_EQ(lines.size(), 4096u);
    EXPECT_EQ(lines[0], "deadbeef");
    EXPECT_EQ(lines[1], "0");
    EXPECT_EQ(lines[4095], "1a");
    // Both dwords are cleared first, so the values read afterwards can only have come from the
    // file.
    TamselBoard::Registers().VideoMemory().Poke(0, 0);
    TamselBoard::Registers().VideoMemory().Poke(0x3FFC, 0);
    ASSERT_TRUE(OrlinMc().MiscFunctions(2, nullptr, nullptr));
    EXPECT_EQ(TamselBoard::Registers().VideoMemory().Peek(0), 0xDEADBEEFu);
    EXPECT_EQ(TamselBoard::Registers().VideoMemory().Peek(0x3FFC), 0x1Au);
}

TEST(OrlinMcFunctions, RestoreWithoutTheFileOrFromABrokenFileFails)
{
    ASSERT_NE(FourChannelBoard().Start(), 0u);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(OrlinMc().MiscFunctions(2, nullptr, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "FB save/restore file could not be opened.\n");
    std::string error;
    // Leading blanks and a 0x prefix are accepted, and digits are hex either way: 11 becomes 0x11.
    // The third line is no number and ends the restore.
    ASSERT_TRUE(platform::WriteWholeFile("mcl0ad.txt", "  11\n0x22\nzz\n33\n", &error));
    EXPECT_FALSE(OrlinMc().MiscFunctions(2, nullptr, nullptr));
    // The dwords before the bad line stay written; a failed restore is not rolled back.
    EXPECT_EQ(TamselBoard::Registers().VideoMemory().Peek(0), 0x11u);
    EXPECT_EQ(TamselBoard::Registers().VideoMemory().Peek(4), 0x22u);
    EXPECT_EQ(TamselBoard::Registers().VideoMemory().Peek(8), 0u)
        << "the restore stops at the bad line";
    EXPECT_EQ(TamselBoard::Registers().VideoMemory().Peek(12), 0u);
    EXPECT_FALSE(LogLines("line 3 holds no dword").empty());
}

// Functions 3, 4 and 5 change the scrambling and 6 reports it. Changing it alters how memory
// contents are read, so the start of video memory is saved before and written back after; the
// dword at 0x100 lies inside that area and must survive all three changes.
TEST(OrlinMcFunctions, ScramblingKeepsTheFrameBufferStartAndReadsBack)
{
    ASSERT_NE(FourChannelBoard().Start(), 0u);
    TamselBoard::Registers().VideoMemory().Poke(0x100, 0x77);
    // Neither 0 nor 1, so the first check proves that function 6 wrote its answer.
    std::uint32_t on = 9;
    ASSERT_TRUE(OrlinMc().MiscFunctions(3, nullptr, nullptr));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2517), 0x5u);
    ASSERT_TRUE(OrlinMc().MiscFunctions(6, &on, nullptr));
    EXPECT_EQ(on, 1u);
    ASSERT_TRUE(OrlinMc().MiscFunctions(4, nullptr, nullptr));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2517), 0x1u);
    ASSERT_TRUE(OrlinMc().MiscFunctions(5, nullptr, nullptr));
    ASSERT_TRUE(OrlinMc().MiscFunctions(6, &on, nullptr));
    EXPECT_EQ(on, 0u);
    EXPECT_EQ(TamselBoard::Registers().VideoMemory().Peek(0x100), 0x77u);
    EXPECT_EQ(RegisterWrites(0).size() % 2, 0u);
    EXPECT_FALSE(OrlinMc().MiscFunctions(6, nullptr, nullptr));
}

TEST(OrlinMcFunctions, ScramblingIsNotChangedWhenTheSaveCannotBeWritten)
{
    ASSERT_NE(FourChannelBoard().Start(), 0u);
    // A directory under the file's name makes opening it for writing fail.
    ASSERT_TRUE(std::filesystem::create_directory("mcl0ad.txt"));
    EXPECT_FALSE(OrlinMc().MiscFunctions(1, nullptr, nullptr));
    EXPECT_FALSE(OrlinMc().MiscFunctions(3, nullptr, nullptr));
    // The save comes first and its failure ends the call, so register 2517 is not written while
    // the old contents would be lost.
    EXPECT_TRUE(RegisterWrites(2517).empty());
    EXPECT_FALSE(LogLines("cannot write mcl0ad.txt").empty());
}

TEST(OrlinMcFunctions, APatternLoadOfNoPassesStillStopsAndRestartsTheDisplay)
{
    TamselBoard board = FourChannelBoard();
    // Just the first controller starts on, while the other five read as off.
    board.registers["7068"] = 0x1;
    ASSERT_NE(board.Start(), 0u);
    std::uint32_t passes = 0;
    ASSERT_TRUE(OrlinMc().MiscFunctions(10, &passes, nullptr));
    for (const std::uint32_t controller : kControllers) {
        // The restart sets bit 0 on all six, including the five that were off before the call.
        // Read replay off, tested below, behaves differently here.
        EXPECT_EQ(RegisterWrites(controller).back(), 0x1u) << controller;
        // The first write is the stop: bit 24 set and bit 0 clear.
        EXPECT_EQ(RegisterWrites(controller).front() & 0x1000001u, 0x1000000u) << controller;
    }
    EXPECT_EQ(RegisterWrites(2539), (std::vector<std::uint32_t>{0, 1}));
    // The frame-buffer start is saved even though no pass runs.
    EXPECT_EQ(LinesOf("mcl0ad.txt").size(), 4096u);
    EXPECT_FALSE(OrlinMc().MiscFunctions(10, nullptr, nullptr));
}

// The stop looks at bit 0 of each controller and remembers which were on. Controller 7068 goes to
// 0x1000000 and back to its old 0x1; 7836 was off and must get no write at all, since a restart
// would turn it on.
TEST(OrlinMcFunctions, ReplayOffRestartsOnlyTheControllerThatWasOn)
{
    TamselBoard board = FourChannelBoard();
    board.registers["7068"] = 0x1;
    board.registers["2547"] = 0x1;
    ASSERT_NE(board.Start(), 0u);
    ASSERT_TRUE(OrlinMc().Gddr5Functions(1, nullptr, nullptr));
    EXPECT_EQ(RegisterWrites(7068), (std::vector<std::uint32_t>{0x1000000, 0x1}));
    EXPECT_TRUE(RegisterWrites(7836).empty());
    // Bit 0, set on the starting board, is cleared, and bits 2 and 5 are set: 0x20 | 0x4 = 0x24.
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2547), 0x24u);
    // Registers 2416 and 2618 are raised during the call and must be back at zero when it ends.
    EXPECT_EQ(RegisterWrites(2416), (std::vector<std::uint32_t>{0x3, 0x0}));
    EXPECT_EQ(RegisterWrites(2618), (std::vector<std::uint32_t>{0x0F000000, 0x0}));
}

}  // namespace
}  // namespace pravik::test
