/*
 * Feeds texts to the parser and judges its handling of strings, comments, numbers, lines and
 * includes by the chip it fills and the messages it prints. Many tests use ASIC_DEVICE_ID as a
 * probe: a statement that is read adds its number to one list in file order, so the list shows
 * which statements counted and which a comment swallowed. ParseText writes the main file as
 * chip.tovrel in the working directory, hence that name in the expected messages. Files to be
 * included must be written before it is called.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/regdb/tovrel/tovrel_files.h"
#include "tests/support/scratch_dir.h"

namespace {

using pravik::test::ChipWithRegisters;
using pravik::test::kChipHeader;
using pravik::test::ParseText;
using pravik::test::WriteFile;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kSpaces = R"(SECTION_START CHIP_SPACES
  CHIP_SPACE GPUF0REG { TYPE = MM; DESCRIPTION = "mm"; SIZE = 256 KB; BASE = FIXED 0; };
SECTION_END
)";

std::string WithInfo(const std::string& info)
{
    return "SECTION_START CHIP_INFO\n" + info + "\nSECTION_END\n" + kSpaces;
}

TEST(TovrelLexing, StringsKeepTheirTextTrimmedOrRaw)
{
    const auto outcome = ParseText(WithInfo(R"(CHIP_NAME="a,b=c;d";
DESCRIPTION = "say \"hi\" \\ \n\t\q   ";
RELEASE = " 1.0  ";)") + "SECTION_START BLOCK_INFO DESCRIPTION = \"raw  \"; BLOCK_NAME = \"\"; SECTION_END\n");
    ASSERT_TRUE(outcome.opened) << outcome.output;
    const cCHIP& chip = *outcome.chip;
    EXPECT_EQ(chip.nameView(), "a,b=c;d");
    // An escaped quote becomes the byte 0x16, a doubled backslash becomes one, \n and \t become
    // the control characters, and the unknown escape \q keeps its backslash. The three blanks
    // before the closing quote are gone.
    EXPECT_EQ(chip.description.view(), "say \x16hi\x16 \\ \n\t\\q");
    // RELEASE and a block's description keep their trailing blanks, unlike the chip's description;
    // an empty block name becomes a single blank.
    EXPECT_EQ(chip.release.view(), " 1.0  ");
    ASSERT_EQ(chip.getBlocks().size(), 1u);
    EXPECT_EQ(chip.getBlocks()[0]->description.view(), "raw  ");
    EXPECT_EQ(chip.getBlocks()[0]->nameView(), " ");
}

TEST(TovrelLexing, CommentsAndTheQuoteJoiningTheyTakePartIn)
{
    const auto outcome = ParseText(WithInfo(R"(DESCRIPTION = "d"; RELEASE = "r";
// don"t: the next line is joined to this comment
ASIC_DEVICE_ID = 1; // "
/* ASIC_DEVICE_ID = 2;
   "x*/y" ASIC_DEVICE_ID = 3;
*/ ASIC_DEVICE_ID = 4; */
ASIC_DEVICE_ID = 5; // ASIC_DEVICE_ID = 6;)"));
    ASSERT_TRUE(outcome.opened) << outcome.output;
    EXPECT_EQ(outcome.chip->getDeviceIds(), (std::vector<std::uint32_t>{4, 5}));
}

// A blank in a string, written or made by an escape, parts the string's words, which a block
// comment the string stands in reads as tokens: a "*/" among them ends the comment.
TEST(TovrelLexing, BlanksInAStringPartItsWordsForABlockComment)
{
    const auto outcome = ParseText(WithInfo(R"(DESCRIPTION = "d"; RELEASE = "r";
/* ASIC_DEVICE_ID = 1;
"a\t*/\tASIC_DEVICE_ID\t=\t2\t;\t/*" ASIC_DEVICE_ID = 3; */ ASIC_DEVICE_ID = 4;
/* ASIC_DEVICE_ID = 7;
"b */ ASIC_DEVICE_ID = 5 ; /*" */ ASIC_DEVICE_ID = 6;)"));
    ASSERT_TRUE(outcome.opened) << outcome.output;
    EXPECT_EQ(outcome.chip->getDeviceIds(), (std::vector<std::uint32_t>{2, 4, 5, 6}));
}

TEST(TovrelLexing, NumbersReadHexDecimalAndReportWhatIsNoNumber)
{
    const auto outcome = ParseText(WithInfo(R"(DESCRIPTION = "d"; RELEASE = "r";
ASIC_DEVICE_ID = 0X1f; ASIC_DEVICE_ID = 12ab; ASIC_DEVICE_ID = 99999999999;
ASIC_DEVICE_ID = 0x; ASIC_VENDOR_ID = 0x11002;)"));
    ASSERT_TRUE(outcome.opened) << outcome.output;
    // 12ab gives the digits before the first letter, 99999999999 the largest 32-bit value, and 0x
    // without a digit gives 0 with a message that does not fail the parse.
    EXPECT_EQ(outcome.chip->getDeviceIds(), (std::vector<std::uint32_t>{0x1F, 12, 0xFFFFFFFF, 0}));
    // Only the low 16 bits of 0x11002 are left in the vendor number.
    EXPECT_EQ(outcome.chip->vendorId, 0x1002);
    EXPECT_THAT(outcome.output, HasSubstr("chip.tovrel(4): error s780: Syntax: '0x' number expected\n\n"));
}

TEST(TovrelLexing, NumbersSaturateAtThirtyTwoBitsAndStopAtTheFirstOtherCharacter)
{
    struct Case {
        const char* token;
        std::uint32_t value;
    };
    // Wrapping arithmetic would show here: 4294967296 would become 0, and
    // 0x1000000000000000000000000000001 would become 1. The long row of zeros before 1f shows that
    // the value counts, not the number of digits. 00x5 stops at the x, since 0x is a prefix only
    // at the start.
    const Case cases[] = {
        {"0", 0},
        {"9", 9},
        {"07", 7},
        {"10", 10},
        {"31", 31},
        {"4294967295", 0xFFFFFFFF},
        {"4294967296", 0xFFFFFFFF},
        {"42949672950", 0xFFFFFFFF},
        {"123456789012345678901234567890", 0xFFFFFFFF},
        {"0xFFFFFFFF", 0xFFFFFFFF},
        {"0x100000000", 0xFFFFFFFF},
        {"0x1000000000000000000000000000001", 0xFFFFFFFF},
        {"0xaBcD", 0xABCD},
        {"0x00000000000000000000000000001f", 0x1F},
        {"9x", 9},
        {"42_7", 42},
        {"0x7g", 7},
        {"00x5", 0},
    };
    std::string statements = "DESCRIPTION = \"d\"; RELEASE = \"r\";\n";
    std::vector<std::uint32_t> expected;
    for (const Case& c : cases) {
        statements += std::string("ASIC_DEVICE_ID = ") + c.token + ";\n";
        expected.push_back(c.value);
    }
    // Tokens without a digit where one must come read as 0 with the message.
    for (const char* token : {"a", "0X", "0xg", "x1"}) {
        statements += std::string("ASIC_DEVICE_ID = ") + token + ";\n";
        expected.push_back(0);
    }
    const auto outcome = ParseText(WithInfo(statements));
    ASSERT_TRUE(outcome.opened) << outcome.output;
    EXPECT_EQ(outcome.chip->getDeviceIds(), expected);
    const std::size_t firstBad = std::size(cases) + 3;
    EXPECT_THAT(outcome.output,
                HasSubstr("chip.tovrel(" + std::to_string(firstBad) + "): error s780: Syntax: 'a' number expected\n\n"
                          "chip.tovrel(" + std::to_string(firstBad + 1) + "): error s780: Syntax: '0X' number expected\n\n"
                          "chip.tovrel(" + std::to_string(firstBad + 2) + "): error s780: Syntax: '0xg' number expected\n\n"
                          "chip.tovrel(" + std::to_string(firstBad + 3) + "): error s780: Syntax: 'x1' number expected\n\n"));
    EXPECT_THAT(outcome.output, Not(HasSubstr("'9x'")));
}

TEST(TovrelLexing, UnclosedStringsAndCommentsEndTheFileInsideTheSection)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"SECTION_START CHIP_INFO DESCRIPTION = \"open \\\" ;\nSECTION_END\n",
         "chip.tovrel(1): error s772: Syntax: '\"' missing closing quote\n\n"},
        {"SECTION_START CHIP_INFO\nDESCRIPTION = \"never closed;\nSECTION_END\n",
         "chip.tovrel(3): error s257: Syntax: Unexpected END of FILE\n\n"},
        {"SECTION_START CHIP_INFO /* DESCRIPTION = \"d\";\nSECTION_END\n",
         "chip.tovrel(2): error s257: Syntax: Unexpected END of FILE\n\n"},
        {"SECTION_START CHIP_INFO DESCRIPTION = \"d\"", "chip.tovrel(1): error s257: Syntax: Unexpected END of FILE\n\n"},
    };
    for (const Case& c : cases) {
        const auto outcome = ParseText(c.text);
        EXPECT_FALSE(outcome.opened) << c.text;
        EXPECT_THAT(outcome.output, HasSubstr(c.message)) << c.text;
        EXPECT_THAT(outcome.output, HasSubstr("ERROR Opening 'chip.tovrel'!!!\n"));
    }
}

TEST(TovrelLexing, ALongPhysicalLineIsReadInPiecesAndAnOverlongStringFailsTheParse)
{
    // The comment up to its last x has 3 + 262140 = 262143 characters, one less than 256 * 1024.
    // What follows lands in the next piece, which is read as a line of its own, so the statement
    // is no longer part of the comment and 5 is read.
    const std::string longComment = "// " + std::string(262140, 'x') + " ASIC_DEVICE_ID = 5;";
    const auto split = ParseText(WithInfo("DESCRIPTION = \"d\"; RELEASE = \"r\";\n" + longComment));
    ASSERT_TRUE(split.opened) << split.output.substr(0, 500);
    EXPECT_EQ(split.chip->getDeviceIds(), (std::vector<std::uint32_t>{5}));

    const std::string longString = "DESCRIPTION = \"" + std::string(200000, 'y') + "\n" + std::string(70000, 'z') + "\";";
    const auto overlong = ParseText(WithInfo("RELEASE = \"r\";\n" + longString));
    EXPECT_FALSE(overlong.opened);
    EXPECT_THAT(overlong.output, HasSubstr("ERROR:  Quote-delimited string exceeds maximum buffer width.  Check for "
                                           "missing quote starting at line 3!!!\n\n"));
    EXPECT_THAT(overlong.output, Not(HasSubstr("Unexpected END of FILE")));
}

TEST(TovrelLexing, LargeFilesPreparedAheadKeepLinesAndMessages)
{
    // Large files are prepared ahead in batches: line numbers, joined strings and the
    // message of a bad last line must come out as for a small file.
    constexpr int kRegisters = 4000;
    std::string registers;
    for (int reg = 0; reg < kRegisters; ++reg) {
        registers += "  REG_" + std::to_string(reg) + " <GPUF0REG:0x" + std::to_string(reg * 4) +
                     "> 32 R W { F 7:0 ALPHA { \"OFF\", \"ON\" } R W; G 15:8 NUM R W DEF = 0x1; };  // unit\r\n";
        if (reg == kRegisters / 2) {
            registers += "  /* a comment \"that spans\n  two lines\" */\r\n";
        }
    }
    // REG_LAST stands whole before the bad string, yet it is not among the registers counted
    // below: the line with the unclosed quote fails as a whole.
    const std::string text = ChipWithRegisters(registers + "  REG_LAST <GPUF0REG:0x0> 32 { F 0 NUM; }; \"open \\\"\n");
    ASSERT_GT(text.size(), 256u * 1024u);
    const auto outcome = ParseText(text);
    EXPECT_FALSE(outcome.opened);
    const int headerLines = static_cast<int>(std::count(kChipHeader, kChipHeader + std::strlen(kChipHeader), '\n')) + 2;
    const int lastLine = headerLines + kRegisters + 2 + 1;
    EXPECT_THAT(outcome.output, HasSubstr("chip.tovrel(" + std::to_string(lastLine) +
                                          "): error s772: Syntax: '\"' missing closing quote\n\n"));
    const auto& regs = outcome.chip->getBlocks()[0]->getRegisters();
    ASSERT_EQ(regs.size(), static_cast<std::size_t>(kRegisters));
    EXPECT_EQ(regs[0]->getSourceLine(), static_cast<std::uint32_t>(headerLines + 1));
    EXPECT_EQ(regs[kRegisters - 1]->getSourceLine(), static_cast<std::uint32_t>(headerLines + kRegisters + 2));
    EXPECT_EQ(regs[kRegisters - 1]->getFields()[1].defaultValue, 1u);
}

TEST(TovrelLexing, IncludesContinueTheSectionAndResumeOnTheNextLine)
{
    std::filesystem::create_directory("sub");
    WriteFile("sub/regs.tovrel", "REG_B <GPUF0REG:0x20> 32 { F 0 NUM; };\n#include \"more.tovrel\"\n");
    WriteFile("sub/more.tovrel", "REG_C <GPUF0REG:0x24> 32 { F 0 NUM; };\n");
    // A backslash in an include path counts as a slash, and more.tovrel is sought beside the file
    // that includes it, in sub. After an include that is read, the rest of its line is dropped, so
    // REG_LOST is absent; after one that cannot be opened the rest is read, so REG_D is present.
    const auto outcome = ParseText(ChipWithRegisters(R"(REG_A <GPUF0REG:0x10> 32 { F 0 NUM; };
#include "sub\regs.tovrel" REG_LOST <GPUF0REG:0x30> 32 { F 0 NUM; };
#include "missing.tovrel" REG_D <GPUF0REG:0x28> 32 { F 0 NUM; };
/* an include in a block comment is read, but as part of the comment:
#include "sub/more.tovrel"
*/ )"));
    ASSERT_TRUE(outcome.opened) << outcome.output;
    EXPECT_THAT(outcome.output, HasSubstr("   Reading include file <sub/regs.tovrel>....\n"));
    const std::string readMore = "   Reading include file <sub/more.tovrel>....\n";
    // The file is read twice, once through sub/regs.tovrel and once inside the comment, but REG_C
    // enters the list only once.
    const std::size_t first = outcome.output.find(readMore);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(outcome.output.find(readMore, first + 1), std::string::npos);
    EXPECT_THAT(outcome.output, HasSubstr("  ERROR:  Couldn't open include file 'missing.tovrel' for reading!!!\n\n"));
    std::vector<std::string> names;
    for (const auto& reg : outcome.chip->getBlocks()[0]->getRegisters()) {
        names.emplace_back(reg->nameView());
        EXPECT_STREQ(reg->getSourcePath(), reg->nameView() == "REG_B"   ? "sub/regs.tovrel"
                                           : reg->nameView() == "REG_C" ? "sub/more.tovrel"
                                                                        : "chip.tovrel");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"REG_A", "REG_B", "REG_C", "REG_D"}));
}

// Long names and strings are taken many characters at once: wherever they stand in the line,
// and wherever an escape stands in the string, they read as written.
TEST(TovrelLexing, LongNamesAndStringsReadAlikeAtEveryPlaceInTheLine)
{
    const int places = 40;
    std::string registers;
    for (int place = 0; place < places; ++place) {
        // The indent runs from 0 to 39 blanks, the run of N from 12 to 31, and the escaped quote
        // comes after 0 to 39 letters, so the starts of the tokens and the escape fall at many
        // alignments.
        registers += std::string(static_cast<std::size_t>(place), ' ') + "REG_" +
                     std::string(static_cast<std::size_t>(place % 20 + 12), 'N') + "_" + std::to_string(place) +
                     " <GPUF0REG:0x" + std::to_string(place * 4) + "> 32 { F 3:0 ALPHA { \"" +
                     std::string(static_cast<std::size_t>(place), 'v') + "\\\"tail_" + std::to_string(place) +
                     "\" } R W; };\n";
    }
    const auto outcome = ParseText(ChipWithRegisters(registers));
    ASSERT_TRUE(outcome.opened) << outcome.output;
    const auto& regs = outcome.chip->getBlocks()[0]->getRegisters();
    ASSERT_EQ(regs.size(), static_cast<std::size_t>(places));
    for (int place = 0; place < places; ++place) {
        const auto& reg = *regs[static_cast<std::size_t>(place)];
        EXPECT_EQ(reg.nameView(), "REG_" + std::string(static_cast<std::size_t>(place % 20 + 12), 'N') + "_" +
                                      std::to_string(place));
        ASSERT_EQ(reg.getFields().size(), 1u);
        EXPECT_STREQ(reg.getFields()[0].getAlpha().getAlpha(0),
                     (std::string(static_cast<std::size_t>(place), 'v') + "\x16tail_" + std::to_string(place)).c_str());
    }
}

// A value name runs from its opening quote to the next one, whatever stands between, on the
// line or on the lines joined to it; the blanks before its closing quote go.
TEST(TovrelLexing, ValueNamesRunToTheirClosingQuote)
{
    // An entry gives the text after the opening brace of ALPHA, the index to look up and the name
    // expected there. The line end between FIRST and SECOND becomes one blank, an empty name
    // becomes a blank, =1 places N at index 1, and leading blanks stay.
    const struct {
        const char* values;
        std::uint32_t index;
        const char* name;
    } cases[] = {
        {R"("A  B   C" })", 0, "A  B   C"},
        {R"("x=1;y{}<>" })", 0, "x=1;y{}<>"},
        {R"("" })", 0, " "},
        {R"("FIRST)"
         "\n"
         R"(SECOND" })",
         0, "FIRST SECOND"},
        {R"("N"=1 })", 1, "N"},
        {R"(  "  lead" , "NEXT" })", 0, "  lead"},
    };
    for (const auto& [values, index, name] : cases) {
        const auto outcome = ParseText(ChipWithRegisters(
            std::string("R <GPUF0REG:0x0> 32 { F 3:0 ALPHA { ") + values + " R W; };\n"));
        ASSERT_TRUE(outcome.opened) << values << outcome.output;
        const cFIELD& field = outcome.chip->getBlocks()[0]->getRegisters()[0]->getFields()[0];
        EXPECT_STREQ(field.getAlpha().getAlpha(index), name) << values;
    }
}

// Includes read one after another take over the buffers of those before: a small include
// between two that span several read chunks (with lines across the chunk ends) reads alike.
TEST(TovrelLexing, IncludesOfEverySizeReadAlikeOneAfterAnother)
{
    const auto registersOf = [](const std::string& prefix, int count) {
        std::string text;
        for (int reg = 0; reg < count; ++reg) {
            text += prefix + std::to_string(reg) + " <GPUF0REG:0x" + std::to_string(reg * 4) +
                    "> 32 { F 3:0 ALPHA { \"OFF\", \"ON\" } R W; };  // " + prefix + "\n";
        }
        return text;
    };
    const int large = 3000;
    WriteFile("large_a.tovrel", registersOf("REG_A", large));
    WriteFile("small.tovrel", registersOf("REG_S", 2));
    WriteFile("large_b.tovrel", registersOf("REG_B", large));
    ASSERT_GT(std::filesystem::file_size("large_a.tovrel"), 3u * 64u * 1024u);
    const auto outcome = ParseText(ChipWithRegisters(
        "#include \"large_a.tovrel\"\n#include \"small.tovrel\"\n#include \"large_b.tovrel\"\n"));
    ASSERT_TRUE(outcome.opened) << outcome.output.substr(0, 2000);
    const auto& regs = outcome.chip->getBlocks()[0]->getRegisters();
    // Text left in a reused buffer after the small file's two lines would show as extra registers
    // here.
    ASSERT_EQ(regs.size(), static_cast<std::size_t>(2 * large + 2));
    for (std::size_t at = 0; at < regs.size(); ++at) {
        // The list holds 3000 of REG_A, 2 of REG_S and 3000 of REG_B: place 3001 is REG_S1 and
        // place 3002 is REG_B0. Line numbers start again at 1 in each include.
        const bool inSmall = at >= static_cast<std::size_t>(large) && at < static_cast<std::size_t>(large + 2);
        const int index = static_cast<int>(at < static_cast<std::size_t>(large) ? at : inSmall ? at - large : at - large - 2);
        const std::string prefix = at < static_cast<std::size_t>(large) ? "REG_A" : inSmall ? "REG_S" : "REG_B";
        ASSERT_EQ(regs[at]->nameView(), prefix + std::to_string(index));
        ASSERT_EQ(regs[at]->getSourceLine(), static_cast<std::uint32_t>(index + 1));
        ASSERT_EQ(regs[at]->getFields().size(), 1u);
        ASSERT_EQ(regs[at]->getFields()[0].high, 3u);
    }
}

TEST(TovrelLexing, IncludeCyclesAndDeepNestingAreRefused)
{
    // chip.tovrel includes this file, which includes chip.tovrel again. The statement before the
    // second include is kept, so the list holds a single 1; another round through the files would
    // add a second.
    WriteFile("loop.tovrel", "ASIC_DEVICE_ID = 1;\n#include \"chip.tovrel\"\n");
    const auto cycle = ParseText(WithInfo("DESCRIPTION = \"d\"; RELEASE = \"r\";\n#include \"loop.tovrel\""));
    EXPECT_FALSE(cycle.opened);
    EXPECT_THAT(cycle.output, HasSubstr("  ERROR:  Include file 'chip.tovrel' is already being read (include cycle), not read!!!\n"));
    EXPECT_EQ(cycle.chip->getDeviceIds(), (std::vector<std::uint32_t>{1}));

    for (int level = 1; level <= 20; ++level) {
        // Each level adds its number before it goes deeper. Levels 1 to 16 are read and 17 is
        // refused, which leaves 16 numbers. The files go on to level 20, so the chain ends at the
        // limit and not for want of a file.
        WriteFile("level" + std::to_string(level) + ".tovrel",
                  "ASIC_DEVICE_ID = " + std::to_string(level) + ";\n#include \"level" + std::to_string(level + 1) + ".tovrel\"\n");
    }
    const auto deep = ParseText(WithInfo("DESCRIPTION = \"d\"; RELEASE = \"r\";\n#include \"level1.tovrel\""));
    EXPECT_FALSE(deep.opened);
    EXPECT_THAT(deep.output, HasSubstr("  ERROR:  Include file 'level17.tovrel' nests deeper than 16 includes, not read!!!\n"));
    EXPECT_EQ(deep.chip->getDeviceIds().size(), 16u);
}

TEST(TovrelLexing, OnlyRegularFilesAreReadAndLinksAreFollowed)
{
    std::filesystem::create_directory("adir");
    ASSERT_EQ(mkfifo("pipe.tovrel", 0600), 0);
    WriteFile("regs.tovrel", "ASIC_DEVICE_ID = 7;\n");
    std::filesystem::create_symlink("regs.tovrel", "linked.tovrel");
    std::filesystem::create_symlink("chip.tovrel", "loop.tovrel");
    // A pipe is refused before it is opened, so that the reader never waits on it.
    for (const std::string path : {"adir", "pipe.tovrel"}) {
        const auto refused = pravik::test::ParseFile(path);
        EXPECT_FALSE(refused.opened);
        EXPECT_THAT(refused.output, HasSubstr("ERROR:  Can't find '" + path + "'.\n"));
    }

    const auto outcome = ParseText(WithInfo("DESCRIPTION = \"d\"; RELEASE = \"r\";\n#include \"adir\"\n"
                                            "#include \"pipe.tovrel\"\n#include \"linked.tovrel\"\n#include \"loop.tovrel\""));
    // The cycle fails the parse; an include that cannot be opened is only reported, as the test
    // with missing.tovrel above shows.
    EXPECT_FALSE(outcome.opened);
    EXPECT_THAT(outcome.output, HasSubstr("  ERROR:  Couldn't open include file 'adir' for reading!!!\n\n"));
    EXPECT_THAT(outcome.output, HasSubstr("  ERROR:  Couldn't open include file 'pipe.tovrel' for reading!!!\n\n"));
    EXPECT_THAT(outcome.output, HasSubstr("   Reading include file <linked.tovrel>....\n"));
    // The link names the file being read: a cycle by its canonical path.
    EXPECT_THAT(outcome.output,
                HasSubstr("  ERROR:  Include file 'loop.tovrel' is already being read (include cycle), not read!!!\n"));
    EXPECT_EQ(outcome.chip->getDeviceIds(), (std::vector<std::uint32_t>{7}));
}

TEST(TovrelLexing, IncludeStatementNeedsAQuotedName)
{
    const auto outcome = ParseText(WithInfo("DESCRIPTION = \"d\"; RELEASE = \"r\";\n#include missing.tovrel"));
    EXPECT_FALSE(outcome.opened);
    EXPECT_THAT(outcome.output, HasSubstr("chip.tovrel(3): error s779: Syntax: '\"' expected\n\n"));
    EXPECT_THAT(outcome.output, Not(HasSubstr("required")));
}

TEST(TovrelLexing, HashBeforeAnyOtherTokenIsDropped)
{
    // A # is a statement only before include; here one stands before a statement and two in a row,
    // and the tokens after them are read as usual.
    const auto outcome = ParseText(WithInfo("DESCRIPTION = \"d\"; # RELEASE = \"r\"; # # ASIC_DEVICE_ID = 9;"));
    ASSERT_TRUE(outcome.opened) << outcome.output;
    EXPECT_EQ(outcome.chip->release.view(), "r");
    EXPECT_EQ(outcome.chip->getDeviceIds(), (std::vector<std::uint32_t>{9}));
}

}  // namespace
