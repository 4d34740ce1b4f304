// The Farvale MC console displays through their exports: the help text, the AC parameters and
// the settings table on GDDR5 and GDDR3 boards.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_tuning_menu.h"
#include "pravik/platform/files.h"

#include "tests/families/farvale/fv_mc_tools_fixture.h"

namespace pravik::test {
namespace {

using FvMcConsole = FvMcToolsTest;

TEST_F(FvMcConsole, HelpPrintsThePublicOptionsAndOnRequestTheInternalOnes)
{
    StartBoard();
    const std::vector<std::string> shown =
        LinesOfText(ConsoleOf([&] { EXPECT_EQ(PRAVIK_MC_Help(handle, 0), 0u); }));
    ASSERT_EQ(shown.size(), 50u);
    EXPECT_EQ(shown.front(), "MC Functions");
    EXPECT_EQ(shown[44], "  -mcvrefint        Display internal dq/qs VREF");
    EXPECT_EQ(shown[45], "  -mcvrefintdq=<val,off> Use internal data VREF, val=50|70, off=0x0-0xf");
    EXPECT_EQ(shown.back(), "  -mcautocal=<val>  val=on|off");
    const std::vector<std::string> all =
        LinesOfText(ConsoleOf([&] { EXPECT_EQ(PRAVIK_MC_Help(handle, 1), 0u); }));
    ASSERT_EQ(all.size(), 67u);
    EXPECT_EQ(all[50], " ");
    EXPECT_EQ(all[51], "Qor Internal Only:");
    EXPECT_EQ(all.back(), "  -mctuningmenu        Display tuning methods in a menu");
}

// The refresh byte 0x60 at an engine clock of 800 MHz (the engine PLL: feedback 8 x 16384 of
// the 100 MHz reference, dividers 1); both timing sets hold the same values, so the lines do not
// depend on the power state found at construction.
TEST_F(FvMcConsole, AcParametersDecodeTheTimingRegistersAndTheRefreshPeriod)
{
    const std::uint32_t ras = (9u << 24) | (3u << 20) | (11u << 10) | 7u;
    const std::uint32_t misc = (40u << 20) | (5u << 15) | 30u;
    StartBoard({{"384", 0x00100000},
                {"386", 0x20000},
                {"2540", 0x60606060},
                {"2600", ras},
                {"2715", ras},
                {"2601", 20u << 16},
                {"2716", 20u << 16},
                {"2602", misc},
                {"2717", misc},
                {"2603", (3u << 21) | (6u << 8)},
                {"2718", (3u << 21) | (6u << 8)},
                {"2604", (4u << 12) | (3u << 8)},
                {"2598", 1u << 16}});
    const std::string text =
        ConsoleOf([&] { EXPECT_EQ(PRAVIK_MC_DisplayAcParams(handle, 0), 0u); });
    EXPECT_NE(text.find(" / 800.00E / S0):\n"), std::string::npos) << text;
    EXPECT_NE(text.find("   tREF             = 7.72 us\n"), std::string::npos) << text;
    for (const char* line :
         {"   tRCDWR           = 8 Clock\n", "   tRCDRD           = 12 Clock\n",
          "   tRRD(or tFAW/4)  = 4 Clock\n", "   tRC(or tRAS+tRP) = 10 Clock\n",
          "   tRP              = 6 Clock\n", "   tRAS             = 4 Clock\n",
          "   t32AW            = 128 Clock\n", "   tRFC             = 41 Clock\n",
          "   tPDIX(tPDEX)     = 4 Clock\n", "   tCKE(_PULSE)     = 4 Clock\n",
          "   DPM DLL_CNT      = 1024 Clock\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }
}

// Termination code 9 and drive code 7 (MC_IO_TXCNTL_DPHY0_D0 bits 11:8 and 18:16).
constexpr std::uint32_t kPads = (9u << 8) | (7u << 16);

TEST_F(FvMcConsole, AGddr5BoardOutsideStrobeModeShowsOneTerminationCellAndTheDramVref)
{
    StartBoard({{"2633", kPads}, {"2700", (1u << 3) | (1u << 23) | (0xDu << 4)}});
    const std::string text = ConsoleOf([&] { EXPECT_EQ(PRAVIK_MC_DisplaySettings(handle), 0u); });
    EXPECT_NE(text.find("  MEM PLL: "), std::string::npos) << text;
    EXPECT_NE(text.find("+= WCK/QS =+"), std::string::npos);
    EXPECT_NE(text.find("\n  P-TERM   :   OPEN      \n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  N-TERM   :   050 Ohm   \n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  P-DRIVE  :   060 Ohm   060 Ohm   "), std::string::npos) << text;
    EXPECT_NE(text.find("\n  N-DRIVE  :   040 Ohm   040 Ohm   "), std::string::npos) << text;
    EXPECT_NE(text.find("\n  WRITE DLY:                       0x"), std::string::npos) << text;
    EXPECT_EQ(text.find("YCLK Edge"), std::string::npos);
    EXPECT_EQ(text.find("READ  DLY"), std::string::npos);
    EXPECT_NE(text.find("\n  MEM VREFD:   50%(-3)   50%(-3)   VREFC"), std::string::npos) << text;
}

TEST_F(FvMcConsole, AGddr3BoardShowsTwoTerminationCellsAndTheYclkEdges)
{
    StartBoard({{"2688", kGddr3Misc0}, {"2633", kPads}});
    const std::string text = ConsoleOf([&] { EXPECT_EQ(PRAVIK_MC_DisplaySettings(handle), 0u); });
    EXPECT_NE(text.find("  MEM DLL: "), std::string::npos) << text;
    EXPECT_NE(text.find("+=== QS ===+"), std::string::npos);
    EXPECT_NE(text.find("\n  P-TERM   :   OPEN      OPEN      \n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  N-TERM   :   050 Ohm   050 Ohm   \n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  YCLK Edge:   "), std::string::npos);
    EXPECT_NE(text.find("\n  READ  DLY:   0x"), std::string::npos);
    EXPECT_EQ(text.find("MEM VREFD"), std::string::npos);
}

}  // namespace
}  // namespace pravik::test

namespace pravik::test {
namespace {

// Points the console at temporary files for its scope.
struct InjectedConsole {
    explicit InjectedConsole(const std::string& input)
        : saved(mc::Console()), output(std::tmpfile()), answers(std::tmpfile())
    {
        std::fputs(input.c_str(), answers);
        std::rewind(answers);
        mc::Console() = {output, answers};
    }
    ~InjectedConsole()
    {
        mc::Console() = saved;
        std::fclose(output);
        std::fclose(answers);
    }
    InjectedConsole(const InjectedConsole&) = delete;
    InjectedConsole& operator=(const InjectedConsole&) = delete;

    std::string Written() const
    {
        std::fflush(output);
        std::rewind(output);
        std::string text;
        for (int c = std::fgetc(output); c != EOF; c = std::fgetc(output)) {
            text += static_cast<char>(c);
        }
        return text;
    }

    mc::ConsoleStreams saved;
    std::FILE* output;
    std::FILE* answers;
};

TEST_F(FvMcConsole, TheToolsWriteAndReadTheConsoleStreamsTheyAreGiven)
{
    Start(FvMcBoard(kQuistId, {{"2049", 0x1000}}));
    const InjectedConsole console("1\n-1a\n");
    EXPECT_EQ(ConsoleOf([&] { EXPECT_EQ(PRAVIK_MC_Help(handle, 0), 0u); }), "");
    EXPECT_EQ(LinesOfText(console.Written()).size(), 50u);
    std::vector<std::vector<std::string>> runs;
    FvMc().SetTuningMenuSeams(
        {mc::ConsoleTuningMenuSeams().input, [&runs](const std::vector<std::string>& arguments) {
             runs.push_back(arguments);
             return 0;
         }});
    const std::string program = platform::WorkingDirectory() + "/pravikcli";
    std::string error;
    ASSERT_TRUE(platform::WriteWholeFile(program, "", &error)) << error;
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    ASSERT_TRUE(FvMc().MiscFunctions(
        8, nullptr, reinterpret_cast<std::uint32_t*>(const_cast<char*>(program.c_str()))));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0][1], "-mcdqtxoffset=-0x1a,-0x1a");
    EXPECT_NE(console.Written().find("Select tuning parameter: "), std::string::npos);
}

}  // namespace
}  // namespace pravik::test
