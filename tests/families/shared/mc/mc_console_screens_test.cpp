// The console screens the Farvale and Gorvale memory controllers share, through their exports
// on a simulated board of each: the help (the pad options, the family's sections, on request
// the internal options) and the settings screen's frame (its head with the chip, the memory's
// clock mode, scrambling and the power state, the columns of the memory type, then the rows).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "pravik/frame/pravik.h"
#include "tests/families/farvale/farvale_board.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/support/captured_stdout.h"
#include "tests/support/family_board.h"

namespace pravik::test {
namespace {

// Starts a simulated board, captures what the console exports print to stdout and checks the text
// line by line. A board row supplies the start function and the family's expected strings, while
// two register words given at the start choose the memory type and the scrambling state. The help
// test runs once per board and compares the public listing with the longer one. The settings test
// runs for each pairing of a board with a head case and checks the first two lines, then the order
// of the parts below them.
constexpr std::uint32_t kSeqMisc0 = 0xA80;
constexpr std::uint32_t kArbDebug = 0x9D5;
constexpr std::uint32_t kGddr5Misc0 = 0x5000000A;
constexpr std::uint32_t kGddr3Misc0 = 0x3000000A;

struct ConsoleBoard {
    const char* name;
    // Type-erased so that boards of different template types fit in one table; the argument
    // becomes the board's whole register map.
    std::function<DeviceHandle(const nlohmann::json& registers)> start;
    // The help's lines, and with the internal options.
    std::size_t helpLines;
    std::size_t allHelpLines;
    // A line of the family's sections, and its last public line.
    const char* familyLine;
    const char* lastPublicLine;
    // The chip's name at the head of the settings.
    const char* chip;
};

// The given map replaces the board's registers outright rather than merging with them, so a caller
// must pass every register its test depends on.
template <typename Board>
DeviceHandle StartConsoleBoard(std::uint16_t chip, const nlohmann::json& registers)
{
    Board board = DiscreteChipBoard<Board>(chip);
    board.registers = registers;
    return board.Start();
}

// A final newline adds no empty entry, but blank lines inside the text are kept: "a\n\nb\n" gives
// three entries. Empty text gives none.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

class McConsoleScreens : public testing::TestWithParam<ConsoleBoard> {
protected:
    DeviceHandle Start(std::uint32_t misc0, std::uint32_t arbDebug = 0)
    {
        // The register map is keyed by the index as a decimal string, so 0xA80 is passed as "2688"
        // and 0x9D5 as "2517".
        return GetParam().start(
            {{std::to_string(kSeqMisc0), misc0}, {std::to_string(kArbDebug), arbDebug}});
    }
};

TEST_P(McConsoleScreens, HelpShowsThePadOptionsTheFamilysSectionsAndOnRequestTheInternalOnes)
{
    const ConsoleBoard& b = GetParam();
    const DeviceHandle handle = Start(kGddr5Misc0);
    ASSERT_NE(handle, 0u);
    const std::vector<std::string> shown =
        Lines(CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_Help(handle, 0), 0u); }));
    // Has to stop the test on a mismatch, because front() and back() below need a non-empty
    // vector.
    ASSERT_EQ(shown.size(), b.helpLines);
    EXPECT_EQ(shown.front(), "MC Functions");
    EXPECT_EQ(shown.back(), b.lastPublicLine);
    const std::vector<std::string> all =
        Lines(CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_Help(handle, 1), 0u); }));
    // Also guards the iterator range and the two indexed reads that follow. For Farvale, 67 lines
    // put the blank separator at index 50, the heading at 51 and the last internal option at 66.
    ASSERT_EQ(all.size(), b.allHelpLines);
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + b.helpLines), shown);
    EXPECT_EQ(all[b.helpLines], " ");
    EXPECT_EQ(all[b.helpLines + 1], "Qor Internal Only:");
    EXPECT_EQ(all.back(), "  -mctuningmenu        Display tuning methods in a menu");
    EXPECT_NE(std::find(shown.begin(), shown.end(), b.familyLine), shown.end());
}

struct HeadCase {
    const char* name;
    std::uint32_t misc0;
    std::uint32_t arbDebug;
    const char* clockMode;
    const char* scrambling;
    const char* columns;
};

class McConsoleSettingsHead : public testing::TestWithParam<std::tuple<ConsoleBoard, HeadCase>> {};

TEST_P(McConsoleSettingsHead, NamesTheChipTheClockModeAndScramblingBeforeTheColumnsAndRows)
{
    const auto& [b, c] = GetParam();
    const DeviceHandle handle =
        b.start({{std::to_string(kSeqMisc0), c.misc0}, {std::to_string(kArbDebug), c.arbDebug}});
    ASSERT_NE(handle, 0u);
    const std::string text =
        CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_DisplaySettings(handle), 0u); });
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 3u) << text;
    EXPECT_EQ(lines[0], std::string(b.chip) + " Channel A Bit[31:0] MC Setting:");
    // rfind with position 0 can match only at the start of the line, which makes this a prefix
    // test.
    EXPECT_EQ(lines[1].rfind(c.clockMode, 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(c.scrambling), std::string::npos) << lines[1];
    const std::size_t columns = text.find(c.columns);
    ASSERT_NE(columns, std::string::npos) << text;
    // Compares offsets of first occurrences in the whole text. The leading newline in each pattern
    // ties the match to the start of a row.
    EXPECT_LT(columns, text.find("\n  P-TERM   :   ")) << text;
    EXPECT_LT(text.find("\n  P-TERM   :   "), text.find("\n  WRITE DLY:   ")) << text;
}

const ConsoleBoard kBoards[] = {
    {"Farvale",
     [](const nlohmann::json& r) { return StartConsoleBoard<FarvaleBoard>(kQuistId, r); }, 50, 67,
     "  -mcvrefint        Display internal dq/qs VREF", "  -mcautocal=<val>  val=on|off", "Quist"},
    {"Gorvale",
     [](const nlohmann::json& r) { return StartConsoleBoard<GorvaleBoard>(kLumetId, r); }, 53, 70,
     "  -mcac             Display memory AC timing",
     "  -mcgecc2=<val>    Set GECC2 state, val=on|off", "Lumet"},
};

// Scrambling is MC_ARB_DEBUG bit 0.
const HeadCase kHeads[] = {
    {"Gddr5Scrambled", kGddr5Misc0, 1, "  MEM PLL: ", "SCRAMBLE: ON   ", "= WCK/QS ="},
    {"Gddr3", kGddr3Misc0, 0, "  MEM DLL: ", "SCRAMBLE: OFF   ", "=== QS ==="},
};

INSTANTIATE_TEST_SUITE_P(Families, McConsoleScreens, testing::ValuesIn(kBoards),
                         [](const testing::TestParamInfo<ConsoleBoard>& row) {
                             return std::string(row.param.name);
                         });

// Two boards by two heads give four tests, with joined names such as FarvaleGddr3; the names must
// stay unique within the suite.
INSTANTIATE_TEST_SUITE_P(Families, McConsoleSettingsHead,
                         testing::Combine(testing::ValuesIn(kBoards), testing::ValuesIn(kHeads)),
                         [](const testing::TestParamInfo<std::tuple<ConsoleBoard, HeadCase>>& row) {
                             return std::string(std::get<0>(row.param).name) +
                                    std::get<1>(row.param).name;
                         });

}  // namespace
}  // namespace pravik::test
