// The Orlin memory-controller control's tuning menu with scripted input and a recording
// program runner (no program runs), and the GDDR5 DRAM temperature log on a simulated Orlin
// board.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/families/shared/mc/mc_dram_temperature.h"
#include "pravik/platform/files.h"
#include "tests/families/tamsel/orlin_mc_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// A file of the working directory that may be executed, standing in for the calling program.
std::string ProgramName()
{
    // The menu refuses a name that is not the path of an executable file, so the tests need a real
    // one. The file must be written before its permissions are set, because
    // std::filesystem::permissions throws on a missing path. Its content stays empty, as the
    // recorder below stands in for running it.
    const std::string name = platform::WorkingDirectory() + "/pravikcli";
    std::string error;
    EXPECT_TRUE(platform::WriteWholeFile(name, "", &error)) << error;
    std::filesystem::permissions(name, std::filesystem::perms::owner_all);
    return name;
}

// Scripted answers go in, recorded command lines come out. The menu takes the answers from the
// front, first the item and then its parameters; running out of them counts as unreadable input.
struct ScriptedMenu {
    std::deque<std::int32_t> input;
    std::vector<std::vector<std::string>> runs;

    void Install()
    {
        // Both lambdas keep a pointer to this object, so it must not be moved, copied for use
        // elsewhere or destroyed while the menu can still call them. RunMenu installs them anew
        // before each call, which replaces those of an earlier object.
        OrlinMc().SetTuningMenuSeams(
            [this](bool, std::int32_t* value) {
                // front() on an empty deque is undefined, so this test comes first; value is then
                // left untouched and the menu sees a failed read.
                if (input.empty()) {
                    return false;
                }
                *value = input.front();
                input.pop_front();
                return true;
            },
            [this](const std::vector<std::string>& arguments) {
                runs.push_back(arguments);
                // Zero is the exit status of a successful program, so the menu goes on to its next
                // command.
                return 0;
            });
    }
};

std::string RunMenu(ScriptedMenu& menu, const std::string& program, bool* result)
{
    // The seams must be in place before the menu starts, or it would wait for the real console and
    // start real programs.
    menu.Install();
    testing::internal::CaptureStdout();
    *result = OrlinMc().TuningMenu(program.c_str());
    return testing::internal::GetCapturedStdout();
}

TEST(OrlinMcTuningMenu, AnOffsetItemGivesOneLineWithAValuePerChannel)
{
    ASSERT_NE(OrlinMcBoard({{"2688", kGddr5Misc0}, {"2049", 0x2000}}).Start(), 0u);
    const std::string program = ProgramName();
    ScriptedMenu menu{{1, -0x1F}, {}};
    bool result = false;
    const std::string text = RunMenu(menu, program, &result);
    ASSERT_TRUE(result);
    // The item takes one value but the option needs one per channel: 0x2000 in 2049 gives four
    // channels, so -0x1f is repeated four times in a single option.
    const std::string option = "-mcdqtxoffset=-0x1f,-0x1f,-0x1f,-0x1f";
    EXPECT_EQ(LinesOf("tunemenu.txt"), (std::vector<std::string>{program + " " + option}));
    // The runner gets the program and the option as two separate arguments, while tunemenu.txt
    // holds the same command joined with a space.
    EXPECT_EQ(menu.runs, (std::vector<std::vector<std::string>>{{program, option}}));
    EXPECT_EQ(text.substr(0, 33), "Memory Tuning Parameters Menu: \n\n");
    // The quoted lines follow each other directly, from 03 to 08 and then to 10, so on GDDR5 items
    // 4 to 7 are not listed between them.
    EXPECT_NE(text.find("01  - TX DQ  Offset          (WRITE) -- GDDR5 (-0xff ~ +0xff)\n"
                        "02  - TX DBI Offset          (WRITE) -- GDDR5 (-0x3f ~ +0x3f)\n"
                        "03  - RX DQ  Offset          (READ) -- GDDR5 (-0xff ~ +0xff)\n"
                        "08  - RX DBI Offset          (READ) -- GDDR5 (-0x3f ~ +0x3f)\n"
                        "10  - (2 params) QS=DQ        N/P DRV                  (0x0 ~ 0x1f)\n"),
              std::string::npos);
    // Scripted input is not echoed, so the item prompt and the value prompt stand next to each
    // other on one line.
    EXPECT_NE(text.find("Select tuning parameter: Enter offset value (Hex): 0x\nSee tunemenu.txt "
                        "for equivalent " +
                        program + " commands.\n\n"),
              std::string::npos);
}

// The input is the item number followed by its parameters; the options are the commands expected
// from it, in the order they are run.
struct ItemCase {
    std::vector<std::int32_t> input;
    std::vector<std::string> options;
};

TEST(OrlinMcTuningMenu, EachItemsOptionsInOrder)
{
    ASSERT_NE(OrlinMcBoard({{"2688", kDdr3Misc0}}).Start(), 0u);
    const std::string program = ProgramName();
    // Item 4 takes a DLL value and a signed delay: 3 goes to the strobe, -3 goes to the data as 3,
    // and the other side is set to 0 last. Items 10 to 12 pack two values as two hex digits each,
    // so 0x5 and 0x1A become 051a. Item 1 gets a single value here, against four on the
    // four-channel board.
    const ItemCase cases[] = {
        {{4, 0xC, 3}, {"-mcdlladj=c", "-mcrdqsdly=3", "-mcrdqdly=0"}},
        {{4, 0xC, -3}, {"-mcdlladj=c", "-mcrdqdly=3", "-mcrdqsdly=0"}},
        {{5, 1, 0xF}, {"-mcwdlyqs=1", "-mcwdlydq=f"}},
        {{6, 9}, {"-mcdlladj=9"}},
        {{7, 2}, {"-mcrdqsdly=2"}},
        {{10, 0x5, 0x1A}, {"-mcstrdq=051a", "-mcstrqs=051a"}},
        {{11, 1, 2}, {"-mcstrdq=0102"}},
        {{12, 0x1F, 0}, {"-mcstrqs=1f00"}},
        {{1, 0x10}, {"-mcdqtxoffset=0x10"}},  // shown or not, an item is accepted
    };
    for (const ItemCase& test : cases) {
        ScriptedMenu menu{{test.input.begin(), test.input.end()}, {}};
        bool result = false;
        RunMenu(menu, program, &result);
        ASSERT_TRUE(result) << test.options[0];
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < test.options.size(); ++i) {
            lines.push_back(program + " " + test.options[i]);
            // at() turns a missing run into an exception, where operator[] would read past the end
            // of the vector.
            EXPECT_EQ(menu.runs.at(i), (std::vector<std::string>{program, test.options[i]}));
        }
        EXPECT_EQ(LinesOf("tunemenu.txt"), lines) << "the last selection only";
    }
}

TEST(OrlinMcTuningMenu, AnInvalidItemOrUnreadableInputRunsNothing)
{
    ASSERT_NE(OrlinMcBoard({{"2688", kGddr5Misc0}}).Start(), 0u);
    const std::string program = ProgramName();
    // Items 9 and 13 do not exist, the empty script fails at the item itself, and {4, 1} fails at
    // the second parameter of item 4. That last case shows that the menu reads all parameters
    // before it runs anything: the DLL option was already known, yet no command may appear.
    for (const std::deque<std::int32_t>& input :
         {std::deque<std::int32_t>{9}, std::deque<std::int32_t>{13}, std::deque<std::int32_t>{},
          std::deque<std::int32_t>{4, 1}}) {
        ScriptedMenu menu{input, {}};
        bool result = true;
        const std::string text = RunMenu(menu, program, &result);
        // The result starts as true, so a menu that returned without reporting failure would be
        // noticed.
        EXPECT_FALSE(result);
        EXPECT_NE(text.find("\nInvalid menu item selected\n"), std::string::npos);
        EXPECT_TRUE(menu.runs.empty());
    }
    // LinesOf yields no lines here: a refused selection must not leave commands in tunemenu.txt
    // either.
    EXPECT_TRUE(LinesOf("tunemenu.txt").empty());
}

TEST(OrlinMcTuningMenu, AProgramNameThatIsNoExecutableFileIsRefused)
{
    ASSERT_NE(OrlinMcBoard({{"2688", kGddr5Misc0}}).Start(), 0u);
    const std::string program = ProgramName();
    std::string error;
    ASSERT_TRUE(platform::WriteWholeFile("plain.txt", "", &error));
    // The whole name has to be the path of an executable file. The first one only begins with an
    // existing program's name, plain.txt exists but may not be executed, and the last is the valid
    // path with a second line added.
    for (const std::string& name : {std::string("pravikcli; rm -rf /"), std::string("plain.txt"),
                                    std::string(""), program + "\nsecond line"}) {
        // Item 1 with value 1 is a valid selection, so the refusal can only be due to the program
        // name.
        ScriptedMenu menu{{1, 1}, {}};
        bool result = true;
        RunMenu(menu, name, &result);
        EXPECT_FALSE(result) << name;
        EXPECT_TRUE(menu.runs.empty());
    }
    EXPECT_FALSE(OrlinMc().MiscFunctions(8, nullptr, nullptr));
    EXPECT_FALSE(LogLines("the program name is no path to an executable file").empty());
    EXPECT_TRUE(LinesOf("tunemenu.txt").empty());
}

TEST(OrlinMcDramTemperature, PermutedBytesOfEveryMcdInTheLog)
{
    // Two channels; MCD 0 reports two temperatures (word 11 bit 1): bytes 1 and 2 of 2686 and
    // bytes 0 and 3 of 2687, the identity bit order except byte 2 of D0 (its bits reversed).
    const std::uint32_t identity = 0xFAC688;
    // A byte is read as 2 * n - 40 degrees. A0 takes bytes 1 and 2 of 2686: 0x20 gives 24, and
    // 0x10, reversed to 0x08, gives -24. A1 takes bytes 0 and 3 of 2687: 0x30 gives 56 and 0x55
    // gives 130. The byte numbers sit in bits 1:0 and 7:6 of 2707 and 2708, so 0x81 means 1 and 2.
    ASSERT_NE(OrlinMcBoard({{"2688", kGddr5Misc0},
                            {"2049", 0x1000},
                            {"2690", 0xABCD0000},
                            {"2686", 0x00102000},
                            {"2687", 0x55000030}},
                           {{"training_words", {{"11", 0x2}}},
                            {"mcd_registers",
                             {{"2707", 0x81},  // bytes 1 and 2
                              {"2708", 0xC0},  // bytes 0 and 3
                              {"2723", identity},
                              {"2724", identity},
                              {"2725", 0x053977},  // bit k to 7 - k
                              {"2726", identity},
                              {"2727", identity},
                              {"2730", identity}}}})
                  .Start(),
              0u);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(OrlinMc().Gddr5Functions(14, nullptr, nullptr));
    const std::string console = testing::internal::GetCapturedStdout();
    const std::string table =
        "Channel      DRAM temp ('C)\n"
        "A0           24        -24\n"
        "A1           56        130\n";
    EXPECT_EQ(LinesOf("agtvid.log"),
              (std::vector<std::string>{"Channel      DRAM temp ('C)", "A0           24        -24",
                                        "A1           56        130"}));
    // Checks the tail of the console text, the table and one empty line, so other output may come
    // before it.
    EXPECT_EQ(console.substr(console.size() - table.size() - 1), table + "\n");
    // Both writes are built on 0xABCD, the upper half of 2690, so the mode register's other bits
    // are kept while the temperature is read out.
    EXPECT_EQ(RegisterWrites(2609),
              (std::vector<std::uint32_t>{0xABCD | 0x10080, 0xABCD | 0x10000}));
    EXPECT_EQ(RegisterWrites(2539).back(), 1u);
}

TEST(OrlinMcDramTemperature, OnlyGddr5)
{
    ASSERT_NE(OrlinMcBoard({{"2688", kDdr3Misc0}}).Start(), 0u);
    // Counted after the start, so that the comparison below covers the refused call alone: it must
    // not add a single trace line.
    const std::size_t traced = TraceLines().size();
    EXPECT_FALSE(OrlinMc().Gddr5Functions(14, nullptr, nullptr));
    EXPECT_EQ(TraceLines().size(), traced);
}

TEST(OrlinMcDramTemperature, PermuteByteBitsMovesEachBitAndIgnoresHigherOnes)
{
    // The map holds a three-bit target position for each input bit, the lowest field for bit 0.
    // 0xFAC688 holds 0 to 7 in order and changes nothing; bit 8 of 0x155 has no field and is
    // dropped.
    EXPECT_EQ(pravik::mc::RemapBits(0x55, 0xFAC688), 0x55u);
    EXPECT_EQ(pravik::mc::RemapBits(0x155, 0xFAC688), 0x55u);
    // 0x11 has bits 0 and 4 set, and this map sends bit k to 7 - k, so they land on bits 7 and 3:
    // 0x88.
    EXPECT_EQ(pravik::mc::RemapBits(0x11, 0x053977), 0x88u);
    // With a map of zero both bits go to position 0, where they are ORed, not added: the result is
    // 1, not 2.
    EXPECT_EQ(pravik::mc::RemapBits(0x03, 0), 0x01u) << "two bits onto one merge";
}

}  // namespace
}  // namespace pravik::test
