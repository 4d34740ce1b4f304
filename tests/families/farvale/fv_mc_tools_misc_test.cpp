// The Farvale MC miscellaneous functions through their export and the tuning menu through the
// control: the frame-buffer save file, scrambling with the frame buffer kept, the FA status
// report, the status reads and the menu's command lines, which run through a recording runner.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/platform/files.h"
#include "tests/families/farvale/fv_mc_tools_fixture.h"

namespace pravik::test {
namespace {

// Checks the numbered miscellaneous commands by their effect on video memory, registers, console
// text and the save file mcl0ad.txt. A scrambling change passes through that same file, so a save
// that fails stops the change. The menu tests replace keyboard input and program launch with two
// functions that feed prepared numbers and record command lines, so nothing is really run. They
// then compare the recorded runs with tunemenu.txt, which should hold the same lines. The files
// sit in the working directory, so some tests delete leftovers first.
constexpr std::uint32_t kArbDebug = 0x9D5;

class FvMcMisc : public FvMcToolsTest {
protected:
    void SetUp() override { StartBoard({{"2048", 0xF}, {"2088", 0xF}}); }
    ExportResult Command(std::uint32_t command, std::uint32_t* value = nullptr)
    {
        return PRAVIK_MC_MiscFunctions(handle, command, value, nullptr);
    }
    sim::FrameBufferWindow& Memory() { return FarvaleBoard::Registers().VideoMemory(); }
};

TEST_F(FvMcMisc, ASaveAndALoadKeepTheFirst16KbAndTheFileHasALinePerDword)
{
    // Offset 0x8 is the third dword and so line index 2; 0x3FFC is the last of the 4096 dwords in
    // 16 KB.
    Memory().Poke(0x8, 0x0000ABCD);
    Memory().Poke(0x3FFC, 0xFFFFFFFF);
    ASSERT_EQ(Command(1), 0u);
    const std::vector<std::string> lines = LinesOf("mcl0ad.txt");
    ASSERT_EQ(lines.size(), 4096u);
    // Values are written in lower-case hex without leading zeros, so a reader must not expect
    // eight digits per line.
    EXPECT_EQ(lines[2], "abcd");
    EXPECT_EQ(lines[4095], "ffffffff");
    // Clearing the dword first means that only the load can bring the value back.
    Memory().Poke(0x8, 0);
    CloseTrace();
    ASSERT_EQ(Command(2), 0u);
    EXPECT_EQ(Memory().Peek(0x8), 0x0000ABCDu);
}

TEST_F(FvMcMisc, ThePulseWritesOneAndThenZeroToEachDisplayController)
{
    // The trace stays open here, unlike in the tests around it, because the register writes are
    // read from it.
    const std::size_t mark = Mark();
    ASSERT_EQ(Command(14), 0u);
    for (const std::uint32_t reg : {0x1ACAu, 0x1DCAu, 0x40CAu, 0x43CAu, 0x46CAu, 0x49CAu}) {
        EXPECT_EQ(RegisterWrites(reg, mark), (std::vector<std::uint32_t>{1, 0})) << reg;
    }
}

TEST_F(FvMcMisc, ALoadWithoutAFileSaysSo)
{
    CloseTrace();
    // This depends on there being no mcl0ad.txt in the working directory when the test starts.
    EXPECT_EQ(ConsoleOf([&] { EXPECT_EQ(Command(2), 1u); }),
              "FB save/restore file could not be opened.\n");
}

TEST_F(FvMcMisc, ALoadOfABadFileWritesNoVideoMemory)
{
    CloseTrace();
    Memory().Poke(0x0, 0x1111);
    std::string lines;
    for (int i = 0; i < 4096; ++i) {
        lines += i == 100 ? "zz\n" : "2222\n";
    }
    std::string error;
    ASSERT_TRUE(platform::WriteWholeFile("mcl0ad.txt", lines, &error));
    EXPECT_EQ(Command(2), 1u);
    EXPECT_EQ(Memory().Peek(0x0), 0x1111u) << "the dwords before the bad line are not written";
    EXPECT_EQ(LogLines("mcl0ad.txt line 101 holds no dword").size(), 1u);
}

TEST_F(FvMcMisc, ScramblingChangesWithTheFrameBufferKeptAndNotWithoutASave)
{
    SetReg(kArbDebug, 0x5);
    Memory().Poke(0x40, 0x4242);
    CloseTrace();
    ASSERT_EQ(Command(4), 0u);
    // Bit 2 works in reverse: command 4 turns scrambling on by clearing it, taking 0x5 to 0x1, and
    // command 6 then reports 1.
    EXPECT_EQ(Reg(kArbDebug), 0x1u);
    std::uint32_t on = 9;
    ASSERT_EQ(Command(6, &on), 0u);
    EXPECT_EQ(on, 1u);
    EXPECT_EQ(Memory().Peek(0x40), 0x4242u);

    // Command 4 left its save file behind. It has to go before a directory can take the name, and
    // the directory then makes the next save fail.
    std::filesystem::remove("mcl0ad.txt");
    std::filesystem::create_directory("mcl0ad.txt");
    EXPECT_EQ(Command(5), 1u) << "a save that cannot be written stops the change";
    EXPECT_EQ(Reg(kArbDebug), 0x1u);
    // Removes the directory so that a later save can create its file under this name.
    std::filesystem::remove("mcl0ad.txt");
}

// Every MCD of the board reads the same registers: each check fails on both MCDs.
TEST_F(FvMcMisc, FaStatusNamesTheFailedChannelsInCheckOrder)
{
    SetReg(0xA2B, 0x1F << 16);
    // Bit 9 disables only the second sub-channel, shown as 0x0/0x1. This check therefore adds A1
    // and B1 after the A0 A1 B0 B1 of the training check, and channels already named are listed
    // again.
    SetReg(0xA25, 1u << 9);
    const std::string text = ConsoleOf([&] { EXPECT_EQ(Command(7), 1u); });
    EXPECT_NE(text.find(std::string(29, ' ') + "MCD0       MCD1       \n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("WEDC Training (TWEDC):    0x0000001f 0x0000001f \n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("MC_SEQ_CNTL.CHANNEL_DIS:   0x0/0x1    0x0/0x1    \n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("FA Stat error detected in channels: A0 A1 B0 B1 A1 B1 \n\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(Reg(kMcConfig), 0xFu);
}

TEST_F(FvMcMisc, StatusReadsAndCommandsOutsideTheTable)
{
    SetReg(0x190B, 0xAB);
    std::uint32_t value = 0;
    ASSERT_EQ(Command(20, &value), 0u);
    // Only the low bits of the register are returned: 0xAB reads as 0xB.
    EXPECT_EQ(value, 0xBu);
    EXPECT_EQ(Command(20), 1u) << "no value pointer";
    // 12 is a gap inside the range of commands and 21 lies just above the last one used here; a
    // valid value pointer rules out the other cause of failure.
    EXPECT_EQ(Command(12, &value), 1u);
    EXPECT_EQ(Command(21, &value), 1u);
}

// A file of the working directory that may be executed, standing in for the calling program.
std::string ProgramName(const std::string& name = "pravikcli")
{
    const std::string path = platform::WorkingDirectory() + "/" + name;
    std::string error;
    EXPECT_TRUE(platform::WriteWholeFile(path, "", &error)) << error;
    // The file is empty and is never started, because the runner only records; it just has to
    // exist with execute permission.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// Holds one pass through the menu: the numbers still to be typed, the argument lists handed to the
// runner, the menu's result and its console text.
struct MenuRun {
    std::deque<std::int32_t> input;
    std::vector<std::vector<std::string>> runs;
    bool result = false;
    std::string text;
};

MenuRun RunMenu(std::deque<std::int32_t> input, const std::string& program)
{
    MenuRun run{std::move(input), {}, false, {}};
    FvMc().SetTuningMenuSeams({[&run](bool, std::int32_t* value) {
                                   // Running out of numbers is reported as failed input, so a menu
                                   // that asks once too often ends instead of waiting for a
                                   // keyboard.
                                   if (run.input.empty()) {
                                       return false;
                                   }
                                   *value = run.input.front();
                                   run.input.pop_front();
                                   return true;
                               },
                               [&run](const std::vector<std::string>& arguments) {
                                   run.runs.push_back(arguments);
                                   // 0 reports success to the menu, so that it goes on to the next
                                   // command line.
                                   return 0;
                               }});
    run.text = ConsoleOf([&] {
        // Command 8 takes the calling program's path through the argument pointer, hence the casts
        // from text to words.
        run.result = FvMc().MiscFunctions(
            8, nullptr, reinterpret_cast<std::uint32_t*>(const_cast<char*>(program.c_str())));
    });
    return run;
}

TEST(FvMcTuningMenu, AnOffsetItemOnATwoChannelBoardRunsOneLineWithTheOffsetTwice)
{
    // 0x1000 in register 2049 (0x801) makes this a two-channel board.
    ASSERT_NE(FvMcBoard(kQuistId, {{"2049", 0x1000}}).Start(), 0u);
    const std::string program = ProgramName();
    const MenuRun run = RunMenu({1, -0x1A}, program);
    ASSERT_TRUE(run.result);
    const std::string option = "-mcdqtxoffset=-0x1a,-0x1a";
    EXPECT_EQ(run.runs, (std::vector<std::vector<std::string>>{{program, option}}));
    EXPECT_EQ(LinesOf("tunemenu.txt"), (std::vector<std::string>{program + " " + option}));
    EXPECT_NE(run.text.find("01  - TX DQ  Offset          (WRITE) -- GDDR5 (-0xff ~ +0xff)\n"),
              std::string::npos);
    // Item 4 is not offered with two channels; the next test selects it on the default
    // four-channel board.
    EXPECT_EQ(run.text.find("04  - (2 params)"), std::string::npos);
}

TEST(FvMcTuningMenu, TwoValueItemsRunTheirLinesInOrderAndBadItemsRunNothing)
{
    ASSERT_NE(FvMcBoard(kQuistId, nlohmann::json::object()).Start(), 0u);
    const std::string program = ProgramName();
    struct Case {
        std::deque<std::int32_t> input;
        std::vector<std::string> options;
    };
    // Item 4 with 9 and -3 sets the adjustment to 9 and splits the signed delay: -3 becomes 3 on
    // the first delay option and 0 on the second. Item 10 joins its values as two hex digits each,
    // so 0x1F and 5 become 1f05 in both options.
    const Case cases[] = {
        {{4, 9, -3}, {"-mcdlladj=9", "-mcrdqdly=3", "-mcrdqsdly=0"}},
        {{10, 0x1F, 5}, {"-mcstrdq=1f05", "-mcstrqs=1f05"}},
    };
    for (const Case& c : cases) {
        const MenuRun run = RunMenu(c.input, program);
        ASSERT_TRUE(run.result);
        std::vector<std::string> lines;
        std::vector<std::vector<std::string>> runs;
        for (const std::string& option : c.options) {
            lines.push_back(program + " " + option);
            runs.push_back({program, option});
        }
        // Only the lines of this case are expected, so each menu run must start the file afresh.
        EXPECT_EQ(LinesOf("tunemenu.txt"), lines);
        EXPECT_EQ(run.runs, runs);
    }
    for (const std::int32_t item : {9, 13}) {
        // The two spare numbers make sure that the refusal comes from the item and not from input
        // running out.
        const MenuRun run = RunMenu({item, 1, 1}, program);
        EXPECT_FALSE(run.result);
        EXPECT_NE(run.text.find("\nInvalid menu item selected\n"), std::string::npos);
        EXPECT_TRUE(run.runs.empty());
    }
}

TEST(FvMcTuningMenu, ACommandLineOverNinetyNineCharactersIsRefusedBeforeAnythingRuns)
{
    ASSERT_NE(FvMcBoard(kQuistId, nlohmann::json::object()).Start(), 0u);
    // The slash and the name take 81 characters, and the space and -mcdqtxoffset= take 15 more.
    // That makes 96 before the directory or an offset is counted, so a single 0x10 already passes
    // 99.
    const std::string program = ProgramName(std::string(80, 'p'));
    // A file left by an earlier menu would make the last check fail for the wrong reason.
    std::filesystem::remove("tunemenu.txt");
    const MenuRun run = RunMenu({1, 0x10}, program);
    EXPECT_FALSE(run.result);
    EXPECT_TRUE(run.runs.empty());
    EXPECT_FALSE(std::filesystem::exists("tunemenu.txt"));
}

}  // namespace
}  // namespace pravik::test
