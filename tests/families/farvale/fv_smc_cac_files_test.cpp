// CAC programming of the Farvale SMC control from the text files of the working
// directory, on a simulated Quist board: the number syntax, the master file's
// options, the firmware table into SMC RAM, and the input/mapping pairs that
// become register expressions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/farvale/fv_smc_control_cac_text.h"
#include "tests/families/farvale/fv_smc_board.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Words = std::vector<std::uint32_t>;
using Lines = std::vector<std::string>;
// Fills the CAC table before each test, so a word that still reads this value was skipped. A fill
// of 0 could not be told from an entry written as 0.
constexpr std::uint32_t kUntouched = 0xA5A5A5A5;

// value is what the output must hold after the call, for refused texts too.
struct NumberCase {
    const char* text;
    bool valid;
    std::uint32_t value;
};

TEST(FVCacText, NumbersInFourBasesWithSeparators)
{
    // A bare prefix is refused, but a prefix with a separator counts as 0: "0x" fails and "0B_"
    // passes. A number too long for the output keeps its low 32 bits, so nine F digits leave
    // 0xFFFFFFFF and 4294967296, which is 2^32, leaves 0.
    const NumberCase cases[] = {
        {"0x1F", true, 31},
        {"0b1010", true, 10},
        {"0d0010", true, 10},
        {"1_000", true, 1000},
        {"0x", false, 0},
        {"12a", false, 0},
        {"000", true, 0},
        {"0xFFFFFFFFF", true, 0xFFFFFFFF},
        {"0X1234_5678", true, 0x12345678},
        {"0b102", false, 0},
        {"0B_", true, 0},
        {"4294967296", true, 0},
    };
    for (const NumberCase& test : cases) {
        // No case expects 7, so a refused text such as 12a passes only if the parser stores 0
        // instead of leaving the output alone.
        std::uint32_t value = 7;
        EXPECT_EQ(fv_cac::ParseNumber(test.text, &value), test.valid) << test.text;
        EXPECT_EQ(value, test.value) << test.text;
    }
}

// mapping is the map file already split into lines. expressions stays empty unless kind is
// kExpressions.
struct SplitCase {
    const char* name;
    const char* line;
    Lines mapping;
    fv_cac::LineKind kind;
    Lines expressions;
};

TEST(FVCacText, InputLinesMapToTheRegisterFieldsOfTheirBlock)
{
    using fv_cac::LineKind;
    // A head stands in the first column and the indented lines below it are its registers, up to
    // the next head. The bit range picks bits of the configured value and shifts them down: for
    // 0x12345678, 15:8 gives REG_X 0x56, while REG_Y has no range and takes the whole value.
    const Lines weightA = {"# map",   "WEIGHT_A", " REG_X [15:8]",
                           "\tREG_Y", "WEIGHT_B", " REG_Z 31:31"};
    // The refused maps fix the limits of a block: WEIGHT_A does not match the head WEIGHT_AB, a
    // blank line ends a block so that the REG_X after it belongs to no head, and a range needs
    // high >= low with high at most 31.
    const SplitCase cases[] = {
        {"FieldAndWholeValue",
         "WEIGHT_A 0x12345678",
         weightA,
         LineKind::kExpressions,
         {"REG_X = 0x56", "REG_Y = 0x12345678"}},
        {"EqualsAndTopBit",
         "WEIGHT_B=0x80000000",
         weightA,
         LineKind::kExpressions,
         {"REG_Z = 0x1"}},
        {"Comment", "  # WEIGHT_A 1", weightA, LineKind::kComment, {}},
        {"Empty", " \t\r", weightA, LineKind::kEmpty, {}},
        {"NoValue", "WEIGHT_A", weightA, LineKind::kBadLine, {}},
        {"BadValue", "WEIGHT_A 0x12G", weightA, LineKind::kBadLine, {}},
        {"NoSuchBlock", "WEIGHT_C 1", weightA, LineKind::kBadLine, {}},
        {"WholeTokenNames", "WEIGHT_A 1", {"WEIGHT_AB", " REG_X"}, LineKind::kBadLine, {}},
        {"BlockWithoutRegisters", "WEIGHT_A 1", {"WEIGHT_A", "", " REG_X"}, LineKind::kBadLine, {}},
        {"HighBitAbove31", "WEIGHT_A 1", {"WEIGHT_A", " REG_X [32:0]"}, LineKind::kBadLine, {}},
        {"LowAboveHigh", "WEIGHT_A 1", {"WEIGHT_A", " REG_X 3:7"}, LineKind::kBadLine, {}},
        {"CommentedBitsTakeTheWholeValue",
         "WEIGHT_A 9",
         {"WEIGHT_A", " REG_X # 3:0"},
         LineKind::kExpressions,
         {"REG_X = 0x9"}},
        {"IndentedHeadsAreNoBlocks", "WEIGHT_A 9", {" WEIGHT_A", " REG_X"}, LineKind::kBadLine, {}},
    };
    for (const SplitCase& test : cases) {
        Lines expressions;
        EXPECT_EQ(fv_cac::SplitConfigLine(test.mapping, test.line, &expressions), test.kind)
            << test.name;
        EXPECT_EQ(expressions, test.expressions) << test.name;
    }
}

// Starts a Quist board and marks 300 words from the start of the CAC table, which covers its 288
// entries and the 12 words behind them. Tests put their text files in the working directory, where
// the control opens them by name.
class FVCacFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a board
        // that did not start.
        ASSERT_NE(SmcBoard(kQuistId).Start(), 0u);
        for (std::uint32_t i = 0; i < 300; ++i) {
            SmcRam().Write(kCacTable + 4 * i, kUntouched);
        }
    }

    // Reads through the simulator's RAM and not through the control, so the check does not depend
    // on the code under test.
    static Words RamWords(std::uint32_t count)
    {
        Words words;
        for (std::uint32_t i = 0; i < count; ++i) {
            words.push_back(SmcRam().Read(kCacTable + 4 * i));
        }
        return words;
    }
};

TEST_F(FVCacFiles, TheFirmwareTableFillsTheCacTableBetweenHaltAndResume)
{
    // The # drops the rest of its line, 0x3 included. After !SKIP, every further word of the line
    // passes over one entry without being parsed: "a b" leaves words 2 and 3 alone, and "7" leaves
    // word 5 alone rather than seven words.
    WriteFile("cactable.txt",
              "0x1, 0x2 # two words, 0x3\n!SKIP a b\n0x5\t!SKIP "
              "7\n0xDEADBEEF,0xFACEDEAD\r\n");
    ASSERT_TRUE(FarvaleSmc().program_cac_table());
    EXPECT_EQ(RamWords(8),
              (Words{1, 2, kUntouched, kUntouched, 5, kUntouched, 0xDEADBEEF, 0xFACEDEAD}));
    // 0x10 halts the SMC and 0x11 resumes it. Comparing the whole log also shows that nothing else
    // was sent.
    EXPECT_EQ(SmcMessages(), (Words{0x10, 0x11}));
    // The dump marks a skipped word with dashes: word 2 is at 0x4000 + 4 * 2 = 0x4008. 0xDEADBEEF
    // is word 6, at 0x4018, and is logged once as written and once as read back.
    EXPECT_EQ(LogLines("(Debug) 4008 : --------").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) write : 4018 : deadbeef").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) read : 4018 : deadbeef").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) CFVSMCControl::program_cac_table() - dump end.").size(), 1u);
}

struct RefusedTable {
    const char* name;
    std::string text;
    const char* error;
};

TEST_F(FVCacFiles, ARefusedTableHaltsNothingAndWritesNothing)
{
    // Holds 289 one-number lines, one more than the table takes.
    std::string long288;
    for (int i = 0; i < 289; ++i) {
        long288 += "1\n";
    }
    const RefusedTable cases[] = {
        {"BadToken", "0x1 0x2\n0x3 12a\n", "error parsing number:12a"},
        {"MoreThanTheTable", long288,
         "cactable.txt holds 289 entries, more than the 288 of the CAC table; "
         "nothing written"},
    };
    for (const RefusedTable& test : cases) {
        WriteFile("cactable.txt", test.text);
        EXPECT_FALSE(FarvaleSmc().program_cac_table()) << test.name;
        EXPECT_EQ(
            LogLines(std::string("(Error) CFVSMCControl::program_cac_table() - ") + test.error)
                .size(),
            1u)
            << test.name;
    }
    EXPECT_TRUE(SmcMessages().empty());
    // Three good numbers precede 12a in the first file, so these words stay marked only if the
    // file is parsed to its end before the first write.
    EXPECT_EQ(RamWords(3), (Words{kUntouched, kUntouched, kUntouched}));
    std::filesystem::remove("cactable.txt");
    EXPECT_FALSE(FarvaleSmc().program_cac_table());
    EXPECT_EQ(LogLines("(Error) CFVSMCControl::program_cac_table() - failed to open CAC "
                       "configuration file cactable.txt")
                  .size(),
              1u);
}

// The master file is read when the control is built, at the getter's first call: file names and
// options.
TEST_F(FVCacFiles, TheMasterFileNamesTheFilesAndSetsTheOptions)
{
    // Must be written before the first FarvaleSmc() call below; SetUp itself works through the
    // simulator and does not ask for the control. The value 3x still gives mode 3, and the longer
    // name CAC_TDP_CLAMPING_X must not switch clamping.
    WriteFile("CAC_Master_cf.txt",
              "# options\nCAC_FW_CONFIG_FILE = my_table.txt\nCAC_TDP_CLAMPING_X 2\n"
              "CAC_OPTION_COLLECTION_MODE "
              "3x\nCAC_OPTION_GPIO_DEBUG\nCAC_OPTION_OVERRIDE #1\n");
    WriteFile("my_table.txt", "0x77\n");
    ASSERT_TRUE(FarvaleSmc().program_cac_table());
    EXPECT_EQ(SmcRam().Read(kCacTable), 0x77u);

    // Programming the table has already sent its halt and resume, so the comparison starts behind
    // them.
    const std::size_t before = SmcMessages().size();
    EXPECT_TRUE(FarvaleSmc().enable_cac_monitor(1, 0x20));
    const Words messages = SmcMessages();
    EXPECT_EQ(Words(messages.begin() + static_cast<std::ptrdiff_t>(before), messages.end()),
              (Words{0x7D, 0x57}))
        << "mode 3, neither clamping message";

    fv_cac::CacSettings settings;
    // Clamping and override each fill a pair of flags: 1 sets tdpClampOn, 0 sets overrideClear,
    // and the other flag of the pair stays false. "yes" counts as set, and a file name ends at the
    // first blank, so "a.map b" gives a.map.
    fv_cac::ApplyMasterText(
        "CAC_TDP_CLAMPING 1\nCAC_OPTION_OVERRIDE 0\nCAC_OPTION_GPIO_DEBUG 0\n"
        "CAC_OPTION_IGNORE_INVALID_ENTRIES yes\nCAC_HW_MAPPING_FILE=a.map b\n",
        &settings);
    EXPECT_TRUE(settings.tdpClampOn);
    EXPECT_FALSE(settings.tdpClampOff);
    EXPECT_TRUE(settings.overrideClear);
    EXPECT_FALSE(settings.overrideOn);
    EXPECT_FALSE(settings.gpioDebug);
    EXPECT_TRUE(settings.ignoreInvalidEntries);
    EXPECT_EQ(settings.hwMappingFile, "a.map");
}

TEST_F(FVCacFiles, AMissingMasterFileKeepsTheDefaults)
{
    // This first call builds the control. A missing master file is logged at Debug level and the
    // control is built all the same.
    FarvaleSmc();
    EXPECT_EQ(LogLines("(Debug) CFVSMCControl::ReadMasterConfigFile() - failed to open CAC master "
                       "configuration file - CAC_Master_cf.txt")
                  .size(),
              1u);
    // With no master file to rename it, the override map keeps its default name, which the error
    // line below shows.
    std::filesystem::remove("CAC_Override_cf.map");
    EXPECT_FALSE(FarvaleSmc().clear_cac_override());
    EXPECT_EQ(LogLines("(Error) CFVSMCControl::clear_cac_override() - failed to open "
                       "CAC_Override_cf.map")
                  .size(),
              1u);
}

// Register expressions through the register database of the board's chip file.
const char* const kQuistChip =
    R"(SECTION_START CHIP_INFO DESCRIPTION = "t"; RELEASE = "1"; SECTION_END
SECTION_START CHIP_SPACES
  CHIP_SPACE GPUF0REG { TYPE = MM; DESCRIPTION = "mm"; SIZE = 256 KB; BASE = FIXED 0; };
SECTION_END
SECTION_START BLOCK_INFO BLOCK_NAME = "B"; DESCRIPTION = "b"; SECTION_END
SECTION_START BLOCK_REGISTERS
  CAC_WEIGHT_0 <GPUF0REG:0xC000> 32 { WEIGHT_A 15:0 NUM; WEIGHT_B 31:16 NUM; };
  CAC_WEIGHT_1 <GPUF0REG:0xC004> 32 { WEIGHT_C 31:0 NUM; };
SECTION_END
)";

// Adds a chip file, so that the register names in the map files resolve to addresses: CAC_WEIGHT_0
// at byte 0xC000 and CAC_WEIGHT_1 at 0xC004.
class FVCacMapped : public FVCacFiles {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory("chips");
        WriteFile("chips/quist.tovrel", kQuistChip);
        // Set before the base SetUp starts the board, so the chip file can be found however early
        // the register database is opened.
        setenv("TOVRELPATH", (std::filesystem::current_path() / "chips").c_str(), 1);
        FVCacFiles::SetUp();
    }
};

TEST_F(FVCacMapped, WeightsAndOverridesBecomeRegisterWrites)
{
    WriteFile("cac_config.txt", "# weights\nWEIGHT_A 0x12345678\n\nWEIGHT_C = 0b11\n");
    WriteFile("CAC_Hardware_cf.map",
              "WEIGHT_A\n CAC_WEIGHT_0 [15:8]\n "
              "CAC_WEIGHT_1\nWEIGHT_C\n\tCAC_WEIGHT_0");
    ASSERT_TRUE(FarvaleSmc().program_cac_weights());
    // RegisterWrites takes a dword index, hence the division by 4. WEIGHT_A writes its bits 15:8,
    // 0x56, here and its whole value to CAC_WEIGHT_1; WEIGHT_C follows with 0b11 = 3.
    EXPECT_EQ(RegisterWrites(0xC000 / 4), (Words{0x56, 0x3}))
        << "the last line without a line end is used";
    EXPECT_EQ(RegisterWrites(0xC004 / 4), (Words{0x12345678}));
    EXPECT_EQ(LogLines("(Debug) CFVSMCControl::program_cac_weights() - register "
                       "expression : "
                       "WEIGHT_C = 0b11")
                  .size(),
              1u);

    WriteFile("CAC_Override_cf.txt", "WEIGHT_A 1\n");
    // NO_SUCH_REG is not in the chip file. An expression that cannot be evaluated costs a warning,
    // while the other register is still written and the call succeeds.
    WriteFile("CAC_Override_cf.map", "WEIGHT_A\n CAC_WEIGHT_1 0:0\n NO_SUCH_REG\n");
    ASSERT_TRUE(FarvaleSmc().program_cac_override());
    EXPECT_EQ(RegisterWrites(0xC004 / 4).back(), 1u);
    EXPECT_EQ(LogLines("(Warning) CFVSMCControl::program_cac_override() - "
                       "EvaluateRegisterAccessExpression failed!")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("(Warning) CFVSMCControl::program_cac_override() - buf = "
                       "NO_SUCH_REG = 0x1")
                  .size(),
              1u);

    ASSERT_TRUE(FarvaleSmc().clear_cac_override());
    EXPECT_EQ(RegisterWrites(0xC004 / 4).back(), 0u) << "the whole register";
}

TEST_F(FVCacMapped, AnUnmappableLineRefusesTheWholeFile)
{
    const Words before = RegisterWrites(0xC000 / 4);
    WriteFile("CAC_Hardware_cf.map", "WEIGHT_A\n CAC_WEIGHT_0\n");
    // WEIGHT_A maps and comes first, but WEIGHT_B has no block. As the last register check finds
    // no new write, the lines must be mapped before the first expression is evaluated.
    WriteFile("cac_config.txt", "WEIGHT_A 5\nWEIGHT_B 6\n");
    EXPECT_FALSE(FarvaleSmc().program_cac_weights());
    EXPECT_EQ(LogLines("(Error) CFVSMCControl::program_cac_weights() - "
                       "strToRegisterAccessExpression failed!")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("(Error) CFVSMCControl::program_cac_weights() - line = 'WEIGHT_B 6'").size(),
              1u);

    WriteFile("cac_config.txt", "WEIGHT_A 5\n");
    // The added line is 512 blanks. It names nothing, yet its length makes reading the map fail,
    // although WEIGHT_A alone would map.
    WriteFile("CAC_Hardware_cf.map", "WEIGHT_A\n CAC_WEIGHT_0\n" + std::string(512, ' ') + "\n");
    EXPECT_FALSE(FarvaleSmc().program_cac_weights());
    EXPECT_EQ(LogLines("(Error) CFVSMCControl::program_cac_weights() - failed to read from "
                       "CAC_Hardware_cf.map.")
                  .size(),
              1u);
    EXPECT_EQ(RegisterWrites(0xC000 / 4), before) << "nothing written";

    // The overlong map is still in place, so the weights fail again, and with them the call that
    // enables the monitor.
    EXPECT_FALSE(FarvaleSmc().enable_cac_monitor(1, 0x40));
    EXPECT_EQ(LogLines("(Error) CFVSMCControl::enable_cac_monitor() - failed to program CAC "
                       "weights.")
                  .size(),
              1u);
}

}  // namespace
}  // namespace pravik::test
