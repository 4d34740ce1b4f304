// The power-state table's override files over the device's table object: the text dump and
// the edited files it reads back, the voltage checks before an override, and the raw table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/device/wattmode_table.h"
#include "tests/support/sim_machine.h"
#include "tests/support/wattmode_table_fixture.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Names the instances Revision4 and Revision5. The uint8_t is promoted to int by to_string, so it
// gives digits, and GoogleTest accepts only letters, digits and underscores here.
std::string RevisionName(const testing::TestParamInfo<std::uint8_t>& revision)
{
    return "Revision" + std::to_string(revision.param);
}

// Instances of TEST_P are registered under the prefix Revisions/, so the plain TESTs with the same
// suite name form a separate suite. Those have no parameter and must not call GetParam.
class WattmodeOverrideFile : public testing::TestWithParam<std::uint8_t> {};

INSTANTIATE_TEST_SUITE_P(Revisions, WattmodeOverrideFile, testing::Values(4, 5), RevisionName);

TEST_P(WattmodeOverrideFile, TheDumpIsTheGoldenFileAndReadsBackUnchanged)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(GetParam()));
    const std::vector<std::uint8_t> before = TableBytes(table);
    ASSERT_TRUE(table.DumpWMTableForOverride(nullptr));
    // A null path stands for wmtable.txt in the working directory, for the dump as well as for the
    // override.
    EXPECT_EQ(ReadTextFile("wmtable.txt"),
              ReadTextFile(DataFile("wmtable_rev" + std::to_string(GetParam()) + ".txt")));

    ASSERT_TRUE(table.OverrideWMTable(nullptr));
    EXPECT_EQ(TableBytes(table), before);
    EXPECT_THAT(LogLines("(Debug) Overriding wattmode table with the following values:"),
                SizeIs(1));
    // One line is logged per clock record: three states of three levels make nine.
    EXPECT_THAT(LogLines("(Debug) CWattmodeTablestate ["), SizeIs(9));
}

TEST_P(WattmodeOverrideFile, ADumpToAnotherPathLeavesTheDefaultFileAlone)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(GetParam()));
    ASSERT_TRUE(table.DumpWMTableForOverride("other.txt"));
    EXPECT_EQ(ReadTextFile("other.txt"),
              ReadTextFile(DataFile("wmtable_rev" + std::to_string(GetParam()) + ".txt")));
    // Fails because the dump to other.txt created no wmtable.txt, which also means that the test
    // must start without one.
    EXPECT_FALSE(table.OverrideWMTable(nullptr));
    EXPECT_THAT(LogLines("(Error) CWattmodeTable::OverrideWMTable() - failed to open file : "),
                ElementsAre("(Error) CWattmodeTable::OverrideWMTable() - failed to open file : "
                            "wmtable.txt"));
}

// A person's edit: the mode section renumbered, words in other cases and spacing, tabs, CRLF
// lines, fields in another order, flags without 0x, and the last block header renumbered
// (it still applies to record 8, the ninth block).
TEST(WattmodeOverrideFile, AnEditedFileChangesTheRecordsOfItsBlocks)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    WriteTextFile("wmtable.txt", ReadTextFile(DataFile("wmtable_rev5_edited.txt")));
    ASSERT_TRUE(table.OverrideWMTable(nullptr));

    sim::WattmodeTableLayout edited = StandardLayout(5);
    // Records are numbered through the states: 1 is mode 0 level 1, 4 is mode 1 level 1 and 8 is
    // mode 2 level 2.
    edited.clockInfos[1].memoryClock = 31000;
    edited.clockInfos[4].engineClock = 155000;
    // The file gives this value without 0x, and it is still read as hexadecimal.
    edited.clockInfos[4].flags = 0x00FF0004;
    edited.clockInfos[8].engineClock = 280000;
    // Comparing whole tables also shows that no byte outside the edited fields has changed.
    EXPECT_EQ(TableBytes(table), sim::WattmodeTableBytes(edited));
    EXPECT_EQ(table.GetNumWMModes(), 3u);
    // The log divides clocks by 100 and voltages by 1000: a memory clock of 31000 prints as 310
    // and a VDDC of 850 as 0.85.
    EXPECT_THAT(LogLines("(Debug) CWattmodeTablestate [1]:"),
                ElementsAre("(Debug) CWattmodeTablestate [1]: ENG = 600 MEM = 310 VDDC = 0.85 "
                            "VDDCI = 0.81"));
    EXPECT_THAT(LogLines("(Debug) CWattmodeTablestate [8]:"),
                ElementsAre("(Debug) CWattmodeTablestate [8]: ENG = 2800 MEM = 1350.5 VDDC = 1.1 "
                            "VDDCI = 0.88"));
}

TEST(WattmodeOverrideFile, ARevisionFourFileHasNoVddciAndItsLinesSayNone)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(4));
    ASSERT_TRUE(table.DumpWMTableForOverride(nullptr));
    std::string text = ReadTextFile("wmtable.txt");
    // The first match lies in the second block, which is record 1, so the change shows up at mode
    // 0, level 1. The 10 is the length of the text searched for.
    text.replace(text.find("VDDC = 850"), 10, "VDDC = 1100");
    WriteTextFile("wmtable.txt", text);
    ASSERT_TRUE(table.OverrideWMTable(nullptr));
    EXPECT_EQ(table.GetVDDC(0, 1), 1100u);
    EXPECT_THAT(LogLines("(Debug) CWattmodeTablestate [1]:"),
                ElementsAre("(Debug) CWattmodeTablestate [1]: ENG = 600 MEM = 300.5 VDDC = 1.1"));
}

// A shorter file changes the records of its blocks; a block for a record no state uses
// changes nothing.
TEST(WattmodeOverrideFile, BlocksApplyByTheirPlaceInTheFile)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    // The header says 5, but as the first block of the file it changes record 0.
    WriteTextFile("wmtable.txt",
                  "[CLOCK ARRAY 5]\nEngine Clock = 1\nMemory Clock = 2\n"
                  "VDDC = 3\nVDDCI = 4\nFlags = 5\n");
    ASSERT_TRUE(table.OverrideWMTable(nullptr));
    sim::WattmodeTableLayout edited = StandardLayout(5);
    // The fifth member has no line in the file and keeps its 0.
    edited.clockInfos[0] = {1, 2, 3, 4, 0, 5};
    EXPECT_EQ(TableBytes(table), sim::WattmodeTableBytes(edited));

    std::string many;
    // Twelve blocks against nine records: blocks 10 to 12 have no record to change, and the table
    // must not grow for them. All are headed 0, so only their position can spread them over the
    // records.
    for (int block = 0; block < 12; ++block) {
        many +=
            "[CLOCK ARRAY 0]\nEngine Clock = 7\nMemory Clock = 7\nVDDC = 7\nVDDCI = 7\n"
            "Flags = 7\n";
    }
    WriteTextFile("wmtable.txt", many);
    ASSERT_TRUE(table.OverrideWMTable(nullptr));
    EXPECT_EQ(table.GetTableSize(), sim::WattmodeTableBytes(edited).size());
    // Mode 2, level 2 is record 8, the last one that a block can reach.
    EXPECT_EQ(table.GetEngineClock(2, 2), 7u);
}

// A line the reader cannot take refuses the whole file with its number, before any record
// changes; a word of any length is no more than a line it cannot read.
TEST(WattmodeOverrideFile, ALineThatCannotBeReadRefusesTheFileWithItsNumber)
{
    const std::string block =
        "[CLOCK ARRAY 0]\nEngine Clock = 1\nMemory Clock = 2\nVDDC = 3\n"
        "VDDCI = 4\nFlags = 0x5\n";
    struct Case {
        std::string text;
        const char* problem;
    };
    // The numbers that do not fit are the first ones past each field: 16777216 is 2^24 for a
    // 3-byte clock, 65536 is 2^16 for a voltage and 0x100000000 is 2^32 for the flags. A missing
    // field is reported at the line of its block header, not at the place where the block ends.
    const std::vector<Case> cases = {
        {"[mode 0]\n" + std::string(100000, 'A') + "\n", "line 2: cannot be read: \"AAAA"},
        {"[mode 0]\n\nEngine Clock = 9\n", "line 3: Engine Clock outside a clock block"},
        {block + "\nEngine Clock = 9\n", "line 8: Engine Clock twice in a clock block"},
        {"[CLOCK ARRAY 0]\nEngine Clock = 16777216\n", "line 2: Engine Clock does not fit"},
        {"[CLOCK ARRAY 0]\nEngine Clock = 1\nMemory Clock = 2\nVDDC = 65536\n",
         "line 4: VDDC does not fit its field"},
        {"[CLOCK ARRAY 0]\nFlags = 0x100000000\n", "line 2: Flags does not fit its field"},
        {"[CLOCK ARRAY 0]\nVDDC = 9x\n", "line 2: VDDC is no decimal number"},
        {"[CLOCK ARRAY 0]\nVDDC = -5\n", "line 2: VDDC is no decimal number"},
        {"[CLOCK ARRAY 0]\nFlags = 0xG\n", "line 2: Flags is no hexadecimal number"},
        {"[CLOCK ARRAY 0]\nVDDC = 1\nVDDC = 2\n", "line 3: VDDC twice in a clock block"},
        {"\n[CLOCK ARRAY 0]\nEngine Clock = 1\nMemory Clock = 2\nVDDCI = 4\nFlags = 5\n",
         "line 2: the clock block has no VDDC line"},
        {block + "[mode 1]\n", "line 7: a mode line after the clock blocks"},
        {"[CLOCK ARRAY]\n", "line 1: cannot be read"},
        {"[CLOCK ARRAY 0\n", "line 1: cannot be read"},
        {"VDDC 3\n", "line 1: cannot be read"},
    };
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    const std::vector<std::uint8_t> before = TableBytes(table);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].problem);
        WriteTextFile("wmtable.txt", cases[i].text);
        EXPECT_FALSE(table.OverrideWMTable(nullptr));
        EXPECT_EQ(TableBytes(table), before);
        const std::vector<std::string> refusals =
            LogLines("(Error) CWattmodeTable::OverrideWMTable() - wmtable.txt refused, ");
        // The log is not cleared between cases, so case i must bring the count to i + 1, and the
        // last line is its own.
        ASSERT_THAT(refusals, SizeIs(i + 1));
        EXPECT_THAT(refusals.back(), HasSubstr(cases[i].problem));
        // The first case has a word of 100000 letters; the message may quote only the start of it.
        EXPECT_LT(refusals.back().size(), 200u);
    }
    // The values are logged only once a file has been accepted, so no refused file may leave this
    // line.
    EXPECT_THAT(LogLines("Overriding wattmode table"), IsEmpty());
}

TEST(WattmodeOverrideFile, ARevisionFourTableRefusesVddciLines)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(4));
    WriteTextFile("wmtable.txt", ReadTextFile(DataFile("wmtable_rev5.txt")));
    EXPECT_FALSE(table.OverrideWMTable(nullptr));
    EXPECT_THAT(LogLines("refused, line 20: VDDCI in a table of format revision 4"), SizeIs(1));
}

// Boot levels of VDDCs the other levels use, so that the unchanged dump passes both checks.
sim::WattmodeTableLayout CheckedLayout()
{
    sim::WattmodeTableLayout layout = StandardLayout(5);
    for (std::uint32_t k = 0; k < 3; ++k) {
        // Records 0 to 2 are the boot levels. They take 900 and 1100, which other states use too,
        // and both values occur, so the VDDC check has more than one to look up.
        layout.clockInfos[k].vddc = k == 1 ? 1100 : 900;
        layout.clockInfos[k].vddci = 830;
    }
    return layout;
}

// The dump of CheckedLayout with one block's VDDC (or VDDCI) replaced.
void WriteDumpWith(CWattmodeTable& table, const std::string& line, const std::string& with)
{
    ASSERT_TRUE(table.DumpWMTableForOverride(nullptr));
    std::string text = ReadTextFile("wmtable.txt");
    // The search starts at block 4 to leave the boot levels alone. If either text is missing the
    // result is npos, which the next line catches.
    const std::size_t at = text.find(line, text.find("[CLOCK ARRAY 4]"));
    ASSERT_NE(at, std::string::npos);
    text.replace(at, line.size(), with);
    WriteTextFile("wmtable.txt", text);
}

TEST(WattmodeOverrideFile, EveryVddcMustBeOneTheTableUsesOrTheFirstLeakageId)
{
    CWattmodeTable& table = StartWithLayout(CheckedLayout());
    ASSERT_TRUE(table.DumpWMTableForOverride(nullptr));
    EXPECT_TRUE(table.ReadOverrideFile(nullptr));
    EXPECT_TRUE(table.ReadOverrideFile2(nullptr));
    const struct {
        const char* vddc;
        // 65281 is 0xFF01, the first leakage id, and the only one of the ids that the VDDC check
        // accepts here: 65282 is already refused. 1000 is an ordinary voltage that the table does
        // not use.
        bool accepted;
    } cases[] = {{"VDDC = 1000", false}, {"VDDC = 65281", true}, {"VDDC = 65282", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vddc);
        WriteDumpWith(table, "VDDC = 1100", c.vddc);
        EXPECT_EQ(table.ReadOverrideFile(nullptr), c.accepted);
        // The two checks are independent: ReadOverrideFile looks at VDDC and ReadOverrideFile2 at
        // VDDCI, so a bad VDDC does not disturb the second.
        EXPECT_TRUE(table.ReadOverrideFile2(nullptr));
    }
    // The standard table's boot levels use VDDCs no other level does.
    StandaloneTable standard = TableOverImage(StandardLayout(5), PlainFirmware());
    ASSERT_TRUE(standard.table->DumpWMTableForOverride("standard.txt"));
    // Even an unedited dump fails here. Record 1 has VDDC 850, while the other levels use 900 and
    // 1100, and a boot level's own value does not count as used.
    EXPECT_FALSE(standard.table->ReadOverrideFile("standard.txt"));
}

TEST(WattmodeOverrideFile, EveryVddciMustBeOneTheTableUsesOrALeakageId)
{
    CWattmodeTable& table = StartWithLayout(CheckedLayout());
    const struct {
        const char* vddci;
        bool accepted;
    } cases[] = {{"VDDCI = 835", false},
                 {"VDDCI = 65281", true},
                 {"VDDCI = 65284", true},
                 {"VDDCI = 65285", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vddci);
        WriteDumpWith(table, "VDDCI = 840", c.vddci);
        EXPECT_EQ(table.ReadOverrideFile2(nullptr), c.accepted);
        EXPECT_TRUE(table.ReadOverrideFile(nullptr));
    }
}

TEST(WattmodeOverrideFile, TheChecksNeedAFileOfReadableBlocks)
{
    CWattmodeTable& table = StartWithLayout(CheckedLayout());
    // No dump has been made yet, so both checks fail on opening the file.
    EXPECT_FALSE(table.ReadOverrideFile(nullptr));
    EXPECT_FALSE(table.ReadOverrideFile2(nullptr));
    WriteTextFile("wmtable.txt", "[CLOCK ARRAY 0]\nVDDC 900\n");
    EXPECT_FALSE(table.ReadOverrideFile(nullptr));
    EXPECT_THAT(LogLines("(Error) CWattmodeTable::ReadOverrideFile() - wmtable.txt refused, "
                         "line 2: cannot be read"),
                SizeIs(1));
    // Format revision 4 has no VDDCI to check: any file that opens passes.
    StandaloneTable old = TableOverImage(StandardLayout(4), PlainFirmware());
    WriteTextFile("any.txt", "anything\n");
    // The text is not a readable block, so passing shows that a revision 4 table does not parse
    // the file at all.
    EXPECT_TRUE(old.table->ReadOverrideFile2("any.txt"));
    EXPECT_FALSE(old.table->ReadOverrideFile2("missing.txt"));
}

TEST(WattmodeOverrideFile, WithoutATableTheDumpLeavesAnEmptyFile)
{
    CWattmodeTable table(nullptr);
    WriteTextFile("wmtable.txt", "old");
    // The file is opened and emptied before the lack of a table is noticed, so the old text is
    // lost although the dump fails.
    EXPECT_FALSE(table.DumpWMTableForOverride(nullptr));
    EXPECT_EQ(ReadTextFile("wmtable.txt"), "");
    // A good file is put in place so that the refusals below can come only from the missing table.
    WriteTextFile("wmtable.txt", ReadTextFile(DataFile("wmtable_rev5.txt")));
    EXPECT_FALSE(table.OverrideWMTable(nullptr));
    EXPECT_FALSE(table.ReadOverrideFile(nullptr));
    EXPECT_FALSE(table.ReadOverrideFile2(nullptr));
}

class WattmodeRawFile : public testing::TestWithParam<std::uint8_t> {};

INSTANTIATE_TEST_SUITE_P(Revisions, WattmodeRawFile, testing::Values(4, 5), RevisionName);

TEST_P(WattmodeRawFile, TheDumpIsTheCopyAndOverridingFromItRestoresIt)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(GetParam()));
    const std::vector<std::uint8_t> before = TableBytes(table);
    ASSERT_TRUE(table.DumpWMTableToBinFile("table.bin"));
    const std::string file = ReadTextFile("table.bin");
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.end()), before);

    ASSERT_TRUE(table.SetEngineClockAll(12345));
    // Makes sure that the copy really differs from the file; otherwise the restore below would
    // prove nothing.
    ASSERT_NE(TableBytes(table), before);
    ASSERT_TRUE(table.OverrideWMTableFromBinFile("table.bin", 0));
    EXPECT_EQ(TableBytes(table), before);
    // Record 4 again holds its standard 30000 * 5 instead of the 12345 set above.
    EXPECT_EQ(table.GetEngineClock(1, 1), 150000u);
    EXPECT_TRUE(table.IsTableValid());
}

// The reader takes at most 256 KB; the table's own header says how much of it is the table.
TEST(WattmodeRawFile, OnlyTheFirst256KBOfALongFileAreRead)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    sim::WattmodeTableLayout other = StandardLayout(5);
    // Record 3 is mode 1, level 0, which the last line of this test reads back.
    other.clockInfos[3].engineClock = 4242;
    const std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(other);
    std::string file(bytes.begin(), bytes.end());
    // 300000 bytes is more than the 262144 that are read. The filler after the table must be
    // ignored, since the size word in the first two bytes ends the table long before it.
    file.resize(300000, '\xAB');
    WriteTextFile("long.bin", file);
    ASSERT_TRUE(table.OverrideWMTableFromBinFile("long.bin", 0));
    EXPECT_EQ(TableBytes(table), bytes);
    EXPECT_EQ(table.GetEngineClock(1, 0), 4242u);
}

// A malformed raw file is refused at import and the previous copy stays, states and all.
TEST(WattmodeRawFile, AMalformedFileLeavesTheTableAsItWas)
{
    using Bytes = std::vector<std::uint8_t>;
    // Each edit breaks one thing. Bytes 2 and 3 are the format and content revisions, and the word
    // at 9 is the state array offset. Two bytes into that array is a clock index, and 0xF0 (240)
    // is far past the nine records. An array that starts 2 bytes before the end cannot hold even
    // one 4-byte entry.
    const struct {
        const char* name;
        void (*edit)(Bytes&);
    } cases[] = {
        {"format revision 3", [](Bytes& b) { b[2] = 3; }},
        {"content revision 2", [](Bytes& b) { b[3] = 2; }},
        {"clock index past the records", [](Bytes& b) { b[WordAt(b, 9) + 2] = 0xF0; }},
        {"state array past the end",
         [](Bytes& b) { StoreWordAt(b, 9, static_cast<std::uint16_t>(b.size() - 2)); }},
        {"a structure size past the file",
         [](Bytes& b) { StoreWordAt(b, 0, static_cast<std::uint16_t>(b.size() + 1)); }},
        {"a file shorter than its header", [](Bytes& b) { b.resize(12); }},
        {"an empty file", [](Bytes& b) { b.clear(); }},
    };
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    const Bytes before = TableBytes(table);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad files are made from revision 4 while the loaded table is revision 5, so a partly
        // applied import would show.
        Bytes bytes = sim::WattmodeTableBytes(StandardLayout(4));
        c.edit(bytes);
        WriteTextFile("bad.bin", std::string(bytes.begin(), bytes.end()));
        EXPECT_FALSE(table.OverrideWMTableFromBinFile("bad.bin", 0));
        EXPECT_EQ(TableBytes(table), before);
        EXPECT_EQ(table.GetNumWMModes(), 3u);
        // A revision 4 table would give 0 here, so 840 shows that the revision 5 copy is still the
        // one being read.
        EXPECT_EQ(table.GetVDDCI(1, 1), 840u);
    }
}

TEST(WattmodeRawFile, AFileThatCannotBeOpenedChangesNothing)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    const std::vector<std::uint8_t> before = TableBytes(table);
    EXPECT_FALSE(table.OverrideWMTableFromBinFile("missing.bin", 0));
    EXPECT_THAT(LogLines("(Error) CWattmodeTable::OverrideWMTableFromBinFile() - failed to open "
                         "file : "),
                SizeIs(1));
    EXPECT_EQ(TableBytes(table), before);
    // The dump does not create missing directories; it reports failure instead.
    EXPECT_FALSE(table.DumpWMTableToBinFile("no/such/directory/table.bin"));
}

}  // namespace
}  // namespace pravik::test
