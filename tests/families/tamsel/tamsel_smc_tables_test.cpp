// The Tamsel SMC control's CAC and DPM2 tables on a simulated Tamsel GPU's SMC RAM: the loaders
// from their files in the working directory, the CAC weight registers, and the dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/families/shared/smc/cac_dpm_smc_control.h"
#include "pravik/families/shared/smc/smc_table_files.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smc_test_support.h"

namespace pravik::test {
namespace {

using Words = std::vector<std::uint32_t>;

// Feeds table files of many shapes to the SMC control's loaders and compares simulated SMC RAM
// word by word, then runs the other way and checks the dump files made from known RAM contents.
// The fixture plants the table pointers and fills both table areas with a marker, so a word that
// was not written stands out. Loaders and dumps use fixed file names in the working directory, so
// a test writes its input before the call and reads the output after it. The last group sends
// register expressions through a chip database and checks register writes instead of RAM.
constexpr std::uint32_t kCacTable = 0x2000;
constexpr std::uint32_t kDpm2Table = 0x3000;
// Differs from the values the generated files hold, so finding it means that no loader wrote
// there.
constexpr std::uint32_t kUntouchedRam = 0xA5A5A5A5;

class SmcTables : public testing::Test {
protected:
    void SetUp() override
    {
        TamselBoard board;
        board.registers = {{"130", 0x801}};
        // Words 0x114 and 0x128 of SMC RAM point at the CAC and DPM2 tables. The loaders find
        // their targets through them.
        board.block = {{"counter_mhz", 10000},
                       {"smc_ram", {{"0x114", kCacTable}, {"0x128", kDpm2Table}}}};
        ASSERT_NE(board.Start(), 0u);
        // 80 words reach past both tables, which have 58 and 73 words, so a write beyond the end
        // shows up as well.
        for (std::uint32_t i = 0; i < 80; ++i) {
            Ram().Write(kCacTable + 4 * i, kUntouchedRam);
            Ram().Write(kDpm2Table + 4 * i, kUntouchedRam);
        }
    }

    // The cast to a reference throws when the device holds another kind of control. It needs the
    // board that SetUp() started.
    static CTamselSMCControl& Smc()
    {
        return dynamic_cast<CTamselSMCControl&>(*TamselBoard::Device().GetSMCControl());
    }
    static sim::IndexedStore& Ram() { return TamselBoard::Registers().Smc().Memory(); }

    static Words RamWords(std::uint32_t address, std::size_t count)
    {
        Words words;
        for (std::size_t i = 0; i < count; ++i) {
            words.push_back(Ram().Read(address + 4 * static_cast<std::uint32_t>(i)));
        }
        return words;
    }
};

// count values i * 0x01010101 + 1, separated as the file's shape says.
std::string CacValues(std::size_t count, const std::string& separator = "\n")
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        // Even entries carry the 0x prefix and odd ones do not, so one file exercises both
        // spellings.
        text += (i % 2 == 0 ? "0x" : "") +
                smc_tables::Hex(static_cast<std::uint32_t>(i * 0x01010101 + 1), 1) + separator;
    }
    return text;
}

// The words CacValues() spells out, built from the same formula. The two must change together.
Words CacWords(std::size_t count)
{
    Words words;
    for (std::size_t i = 0; i < count; ++i) {
        words.push_back(static_cast<std::uint32_t>(i * 0x01010101 + 1));
    }
    return words;
}

TEST_F(SmcTables, TheCacTableTakes57Or58ValuesInAnyLayout)
{
    WriteFile("cactable.txt", CacValues(57));
    ASSERT_TRUE(Smc().program_cac_table());
    Words expected = CacWords(57);
    // With 57 values the table's last word stays as it was.
    expected.push_back(kUntouchedRam);
    EXPECT_EQ(RamWords(kCacTable, 58), expected);

    // Mixes leading blanks, commas, a CRLF line end and tabs. The two runs make 30 + 28 = 58
    // values, and the second starts again at i = 0, hence the two parts of the expected words.
    WriteFile("cactable.txt", "  " + CacValues(30, ", ") + "\r\n" + CacValues(28, " \t"));
    ASSERT_TRUE(Smc().program_cac_table());
    Words second = CacWords(30);
    const Words rest = CacWords(28);
    second.insert(second.end(), rest.begin(), rest.end());
    EXPECT_EQ(RamWords(kCacTable, 58), second);
    EXPECT_EQ(LogLines("(Info) CTamselSMCControl::program_cac_table() - file = " +
                       std::filesystem::current_path().string() + "/cactable.txt")
                  .size(),
              2u);
}

// A file a loader must refuse and the error it must log. Both the CAC and the DPM2 suites use this
// type.
struct RefusedFile {
    const char* name;
    std::string text;  // empty: no file
    const char* error;
};

// Supplies the test name suffix for PrintToStringParamName(), so names have to be unique within a
// suite and free of blanks and punctuation.
void PrintTo(const RefusedFile& test, std::ostream* out)
{
    *out << test.name;
}

class CacTableRefused : public SmcTables, public testing::WithParamInterface<RefusedFile> {};

TEST_P(CacTableRefused, WritesNothing)
{
    if (!GetParam().text.empty()) {
        WriteFile("cactable.txt", GetParam().text);
    }
    EXPECT_FALSE(Smc().program_cac_table());
    // Compares 60 words, two more than the table has, so that a file with too many values is also
    // seen not to run over the end.
    EXPECT_EQ(RamWords(kCacTable, 60), Words(60, kUntouchedRam));
    EXPECT_EQ(LogLines(std::string("(Error) CTamselSMCControl::program_cac_table() - ") +
                       GetParam().error)
                  .size(),
              1u);
}

// Limits are tried one step outside: 56 and 59 values against 57 or 58, nine hexadecimal digits
// against eight, 512 characters against 511. NoNumber has 57 good values before its bad line,
// which shows that a file is refused as a whole and not cut off at the error.
INSTANTIATE_TEST_SUITE_P(
    Files, CacTableRefused,
    testing::Values(
        RefusedFile{"TooFew", CacValues(56), "cactable.txt contains insufficient entries"},
        RefusedFile{"PastTheTable", CacValues(59),
                    "cactable.txt refused, nothing written: more than 58 values"},
        RefusedFile{"NoNumber", CacValues(57) + "zz\n",
                    "cactable.txt refused, nothing written: line 58: \"zz\" is no hexadecimal "
                    "value of 32 bits"},
        RefusedFile{"TooWide", "123456789\n" + CacValues(57),
                    "cactable.txt refused, nothing written: line 1: \"123456789\" is no "
                    "hexadecimal value of 32 bits"},
        RefusedFile{"LongLine", std::string(512, ' ') + "\n" + CacValues(57),
                    "cactable.txt refused, nothing written: line 1 is longer than 511 "
                    "characters"},
        RefusedFile{"Missing", "", "failed to open CAC configuration file - cactable.txt."}),
    testing::PrintToStringParamName());

TEST_F(SmcTables, ALinkAtTheFixedNameIsNotFollowed)
{
    WriteFile("real.txt", CacValues(57));
    std::filesystem::create_symlink("real.txt", "cactable.txt");
    // The link's target holds 57 valid values, so the link itself is the reason for the refusal.
    EXPECT_FALSE(Smc().program_cac_table());
    EXPECT_EQ(RamWords(kCacTable, 58), Words(58, kUntouchedRam));
}

// The DPM2 file as the firmware's names and values: "name = 0x..." pieces, some without value.
std::string Dpm2Text(std::size_t count)
{
    // This heading makes two comma-separated pieces without a 0x value. They are passed over, so
    // field0 is the third piece and takes table word 0.
    std::string text = "// DPM2 table, 12,\n";
    for (std::size_t i = 0; i < count; ++i) {
        text += "  field" + std::to_string(i) + " = 0x" +
                smc_tables::Hex(static_cast<std::uint32_t>(0x100 + i), 1) + " /* note */,";
    }
    return text + "\n";
}

TEST_F(SmcTables, TheDpm2TableLeavesTheFirmwaresWordsAlone)
{
    WriteFile("dpm2table.txt", Dpm2Text(73));
    ASSERT_TRUE(Smc().program_dpm2_table());
    Words expected;
    for (std::uint32_t i = 0; i < 73; ++i) {
        // Words 0 and 4 to 8 keep the RAM's contents, but the file still has values for them: the
        // value at position i belongs to word i even when it is not written.
        const bool firmwares = i == 0 || (i >= 4 && i <= 8);
        expected.push_back(firmwares ? kUntouchedRam : 0x100 + i);
    }
    expected.push_back(kUntouchedRam);
    EXPECT_EQ(RamWords(kDpm2Table, 74), expected);
    EXPECT_EQ(LogLines("CTamselSMCControl::program_dpm2_table() - dpm2tableoffset = 0x3000").size(),
              1u);
}

class Dpm2TableRefused : public SmcTables, public testing::WithParamInterface<RefusedFile> {};

TEST_P(Dpm2TableRefused, WritesNothing)
{
    if (!GetParam().text.empty()) {
        WriteFile("dpm2table.txt", GetParam().text);
    }
    EXPECT_FALSE(Smc().program_dpm2_table());
    // Reads 80 words, seven past the table's 73, to catch stray writes behind it.
    EXPECT_EQ(RamWords(kDpm2Table, 80), Words(80, kUntouchedRam));
    EXPECT_EQ(LogLines(std::string("(Error) CTamselSMCControl::program_dpm2_table() - ") +
                       GetParam().error)
                  .size(),
              1u);
}

// In TooFew the closing 99 has no 0x and does not count, leaving 72 values. In TooWide the two
// heading pieces and 72 fields come first, so the bad value is piece 75.
INSTANTIATE_TEST_SUITE_P(
    Files, Dpm2TableRefused,
    testing::Values(
        RefusedFile{"TooFew", Dpm2Text(72) + "99,", "dpm2table.txt contains insufficient entries"},
        RefusedFile{"PastTheTable", Dpm2Text(74),
                    "dpm2table.txt refused, nothing written: more than 73 values"},
        RefusedFile{"TooWide", Dpm2Text(72) + "x = 0x123456789,",
                    "dpm2table.txt refused, nothing written: piece 75: no hexadecimal value of "
                    "32 bits after 0x"},
        RefusedFile{"LongPiece", std::string(256, 'a') + "," + Dpm2Text(73),
                    "dpm2table.txt refused, nothing written: piece 1 is longer than 255 "
                    "characters"},
        RefusedFile{"Missing", "", "failed to open dpm2table.txt"}),
    testing::PrintToStringParamName());

TEST_F(SmcTables, ATableThatDoesNotFitInSmcRamIsRefused)
{
    // From 0xFF80 to the end of RAM there is room for 32 words, while the file brings 57.
    Ram().Write(0x114, 0xFF80);
    WriteFile("cactable.txt", CacValues(57));
    EXPECT_FALSE(Smc().program_cac_table());
    EXPECT_EQ(LogLines("(Error) CTamselSMCControl::program_cac_table() - the table at 0xff80 does "
                       "not fit in SMC RAM, nothing written")
                  .size(),
              1u);
    // The first word would have fitted, so finding 0 here shows that the size is checked before
    // writing begins.
    EXPECT_EQ(Ram().Read(0xFF80), 0u);
}

TEST_F(SmcTables, TheCacDumpsShowTheTableAsReadAndDecoded)
{
    for (std::uint32_t i = 0; i < 58; ++i) {
        // The low byte carries the word number. Reversed in the decoded dump it moves to the top:
        // word 8 reads 0x08332211.
        Ram().Write(kCacTable + 4 * i, 0x11223300 + i);
    }
    Smc().DumpCACTable();
    const std::string raw = ReadFile("cactable_dump_raw.log");
    EXPECT_EQ(raw.substr(0, 22), "0x11223300\n0x11223301\n");
    // Each of the 58 lines is eight digits, the 0x prefix and a newline, 11 characters.
    EXPECT_EQ(raw.size(), 58u * 11);
    const std::string decoded = ReadFile("cactable_dump.log");
    const std::string head =
        "cac_dc_feature = {0x00332211, 0x01332211, 0x02332211, 0x03332211, 0x04332211, "
        "0x05332211, 0x06332211, 0x07332211, }\ntpp = {0x08332211, }\ncacValue = {0x09332211, "
        "}\n";
    EXPECT_EQ(decoded.substr(0, head.size()), head);
    // Word 10 reversed is 0x0A332211: halves 0x2211 and 0x0A33, each reversed again; word 11's
    // low half 0x2211 likewise.
    EXPECT_NE(decoded.find("SMC_LKGE_LUT_ENTRY\n0x1122, 0x330A, 0x1122\n0x1122, 0x330C, 0x1122\n"),
              std::string::npos);
    // Word 56 is 0x11223338 in RAM, and 0x38 leads after the reversal.
    EXPECT_NE(decoded.find("\npwr_const = 0x38332211\n"), std::string::npos);
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), '\n'), 28);
}

TEST_F(SmcTables, TheDpm2DumpLaysTheReversedWordsOutInAddressOrder)
{
    for (std::uint32_t i = 0; i < 73; ++i) {
        // Gives byte n of the table the value n, so a dumped value tells its own address. This
        // holds for words 0 to 63; from word 64 on the multiplication overflows and carries
        // disturb the pattern, so the values checked below come from the first 256 bytes.
        Ram().Write(kDpm2Table + 4 * i, 0x00010203 + 0x04040404 * i);
    }
    Smc().DumpDPM2Table();
    const std::string raw = ReadFile("dpm2table_dump_raw.log");
    EXPECT_EQ(raw.substr(0, 22), "0x00010203\n0x04050607\n");
    const std::string decoded = ReadFile("dpm2table_dump.log");
    // Word 0 reversed is 0x03020100, stored as the bytes 00 01 02 03: the SMC's byte order.
    EXPECT_EQ(decoded.substr(0, decoded.find("Padding")),
              "dpm2Flags = 0x03020100\nTDPLimit = 0x07060504\nNearTDPLimit = 0x0b0a0908\n"
              "SafePowerLimit = 0x0f0e0d0c\nCurrPSkip = 0x10\nCurrPSkipGearlift = 0x11\n"
              "CurrPSkipTDP = 0x12\nCurrPSkipOCP = 0x13\nTDPexceeded = 0x14\n");
    EXPECT_NE(decoded.find("Padding[2] = 0x17\nReserved[0] = 0x1b1a1918\nReserved[1] = "
                           "0x1f1e1d1c\nReserved[2] = 0x23222120\ninitialState\n"),
              std::string::npos);
    // Right-aligns a heading or value in 15 characters. A longer text would make the unsigned
    // subtraction wrap and the string constructor throw.
    const auto column = [](const std::string& text) {
        return std::string(15 - text.size(), ' ') + text;
    };
    // Level 3 of driverState: bytes 204 to 219.
    EXPECT_NE(decoded.find(column("3") + column("cc") + column("cd")), std::string::npos);
    EXPECT_NE(decoded.find("ACPIState\n" + column("Level") + column("MaxPS") + column("TgtAct") +
                           column("MaxPS_StepInc")),
              std::string::npos);
    // Fifteen lines come before initialState: nine named fields, three of padding and three
    // reserved. The states add 18 more.
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), '\n'), 15 + 3 * 6);
}

TEST_F(SmcTables, TheRamDumpStartsAtTheWordButKeepsTheGivenOffsets)
{
    Ram().Write(0x100, 0x12345678);
    Ram().Write(0x104, 0xAABBCCDD);
    Smc().DumpSMCRAM(0x102, 2);
    // Reading starts at the word boundary 0x100, while the printed offsets count up from the
    // unaligned 0x102 that was asked for.
    EXPECT_EQ(ReadFile("smc_ram_dump.log"),
              "offset = 0x0102, data = 0x12345678, swap = 0x78563412\n"
              "offset = 0x0106, data = 0xAABBCCDD, swap = 0xDDCCBBAA\n");
    Smc().DumpSMCRAM(0xFFF8, 100);
    const std::string end = ReadFile("smc_ram_dump.log");
    // Two words remain between 0xFFF8 and 0x10000. Finding just two lines also shows that the new
    // dump replaced the earlier file.
    EXPECT_EQ(std::count(end.begin(), end.end(), '\n'), 2);
    EXPECT_EQ(
        LogLines("CTamselSMCControl::DumpSMCRAM() - 98 words past the end of SMC RAM left out")
            .size(),
        1u);
}

// cac_config.txt through the register database of the board's chip file.

class CacWeights : public SmcTables {
protected:
    void SetUp() override
    {
        // Comes before the base SetUp() because that one starts the board, which needs the chip
        // file in place.
        InstallCacWeightChip("orlin.tovrel");
        SmcTables::SetUp();
    }
};

TEST_F(CacWeights, EveryLineIsARegisterExpression)
{
    WriteFile("cac_config.txt", "CAC_WEIGHT_0.WEIGHT_A=0x1234\r\n\nCAC_WEIGHT_1=0xCAFE\n");
    ASSERT_TRUE(Smc().program_cac_weights());
    // Offsets are in bytes and the recorded writes go by register index, hence the division by 4.
    // The CRLF and the blank line in the file do no harm.
    EXPECT_EQ(RegisterWrites(0xC000 / 4), (Words{0x1234}));
    EXPECT_EQ(RegisterWrites(0xC004 / 4), (Words{0xCAFE}));
    EXPECT_EQ(LogLines("program_cac_weights() - register expression : CAC_WEIGHT_1=0xCAFE").size(),
              1u);
}

TEST_F(CacWeights, ALineNamingNoRegisterRefusesTheFile)
{
    WriteFile("cac_config.txt", "CAC_WEIGHT_0.WEIGHT_A=0x1234\nNO_SUCH_REG=1\n");
    EXPECT_FALSE(Smc().program_cac_weights());
    // The first line is valid on its own but is not written either: the file is checked to its end
    // before any register changes.
    EXPECT_TRUE(RegisterWrites(0xC000 / 4).empty());
    EXPECT_EQ(LogLines("(Warning) CTamselSMCControl::program_cac_weights() - cac_config.txt "
                       "refused, no register for : NO_SUCH_REG=1")
                  .size(),
              1u);

    // Again a good line comes before the bad one, this time a line of 512 characters, and again
    // nothing is written.
    WriteFile("cac_config.txt", "CAC_WEIGHT_1=0x1\n" + std::string(512, 'A') + "\n");
    EXPECT_FALSE(Smc().program_cac_weights());
    EXPECT_TRUE(RegisterWrites(0xC004 / 4).empty());
    EXPECT_EQ(LogLines("(Error) CTamselSMCControl::program_cac_weights() - failed to read from cac "
                       "weights input file.")
                  .size(),
              1u);
}

}  // namespace
}  // namespace pravik::test
