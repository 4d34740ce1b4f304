// The capture's input and golden files through the device's register-capture control: what
// their lines add to the lists and features, and the error lines of what they refuse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "pravik/regdb/reg_capture_control.h"
#include "tests/regdb/capture/capture_steps.h"
#include "tests/regdb/capture_device.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Starts a fresh capture device for each test, so lists, features and registry ids begin empty;
// the expected ids below rely on that.
class CaptureFiles : public testing::Test {
protected:
    void SetUp() override { StartCaptureDevice(); }
};

// Holds an input text and the two definition lists it must give. A list without entries reads
// "index,".
struct InputCase {
    const char* name;
    const char* text;
    const char* oneTime;
    const char* periodic;
};

void PrintTo(const InputCase& test, std::ostream* out)
{
    *out << test.name;
}

// Takes WithParamInterface and not TestWithParam, because CaptureFiles already derives from
// testing::Test and a second such base would be ambiguous.
class InputLists : public CaptureFiles, public testing::WithParamInterface<InputCase> {};

TEST_P(InputLists, HoldTheEntriesOfTheirSections)
{
    // A successful load must empty the text, so it starts with something to empty. Golden files
    // differ: their successful load leaves the text as it was.
    std::string error = "untouched";
    EXPECT_TRUE(LoadInputText(GetParam().text, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(OneTimeDefinitions(), GetParam().oneTime);
    EXPECT_EQ(PeriodicDefinitions(), GetParam().periodic);
}

// Entries before a header are periodic. A register is one item per section whatever its field or
// letter case, so CG_CTRL.MODE, cg_ctrl and CG_CTRL.ENABLE share offset 0x2000, yet the one-time
// section may hold it again. GPUINFO entries are not merged: SCLK twice gives id 2 twice. Registry
// ids go by first appearance over both sections, so EnableUlps is 0, Other is 1, and the periodic
// list reads 1, 0.
INSTANTIATE_TEST_SUITE_P(
    Entries, InputLists,
    testing::Values(
        InputCase{"CommentsAndBlankLinesOnly", "; nothing\n\n   \t\n;\n", "index,", "index,"},
        InputCase{"BeforeAnyHeaderIsPeriodic", "GPUF0REG:SCRATCH\n[ONETIME]\nGPUINFO : MCLK\n",
                  "index,GPU ID : id = 3",
                  "index,Register : register space id = 1 offset = 0x00002004"},
        InputCase{"OneRegisterTwiceInASectionIsOneItem",
                  "GPUF0REG:CG_CTRL.MODE\ngpuf0reg:cg_ctrl\nGPUF0REG:CG_CTRL.ENABLE\n[ONETIME]"
                  "\nGPUF0REG:CG_CTRL\n"
                  "[PERIODIC]\nGPUF0REG:SCRATCH\n",
                  "index,Register : register space id = 1 offset = 0x00002000",
                  "index,Register : register space id = 1 offset = 0x00002000, "
                  "Register : register space id = 1 offset = 0x00002004"},
        InputCase{"OneGpuInformationTwiceIsTwoItems", "GPUINFO : SCLK\nGPUINFO-:-SCLK ; twice\n",
                  "index,", "index,GPU ID : id = 2, GPU ID : id = 2"},
        InputCase{
            "ARegistryNameKeepsItsIdInBothSections",
            "[ONETIME]\nREGISTRY : EnableUlps\n[PERIODIC]\nREGISTRY : Other\nREGISTRY:EnableUlps\n",
            "index,Registry : id = 0", "index,Registry : id = 1, Registry : id = 0"}),
    [](const testing::TestParamInfo<InputCase>& test) { return std::string(test.param.name); });

struct InputErrorCase {
    const char* name;
    const char* text;
    const char* error;
    const char* periodic;  // what stays of the lines before the error
};

void PrintTo(const InputErrorCase& test, std::ostream* out)
{
    *out << test.name;
}

class InputErrors : public CaptureFiles, public testing::WithParamInterface<InputErrorCase> {};

// The first bad line ends the reading. Entries before it stay in the list and those after it are
// not looked at, which the periodic column shows.
TEST_P(InputErrors, StopTheReadingWithTheirLine)
{
    std::string error;
    EXPECT_FALSE(LoadInputText(GetParam().text, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(PeriodicDefinitions(), GetParam().periodic);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, InputErrors,
    testing::Values(
        InputErrorCase{
            "UnknownGpuInformation",
            "; six lines before it\nGPUINFO : SCLK\n\n;\nGPUF0REG:SCRATCH\n\nGPUINFO : "
            "FOO\nGPUINFO : MCLK\n",
            "Error parsing GPUINFO at line : 7 - GPUINFO identification of FOO not recognized\n",
            "index,GPU ID : id = 2, Register : register space id = 1 offset = 0x00002004"},
        InputErrorCase{"LowerCaseGpuinfoIsARegisterExpression", "gpuinfo : SCLK\n",
                       "Error parsing Register Expression at line : 1 - Failed to retrieve "
                       "register details about "
                       "\"gpuinfo : SCLK\"\n",
                       "index,"},
        InputErrorCase{
            "GpuInformationWithoutSeparator", "GPUINFO SCLK\n",
            "Error parsing GPUINFO at line : 1 - Expression is missing a separator \":\"\n",
            "index,"},
        InputErrorCase{
            "RegistryWithoutName", "REGISTRY :\n",
            "Error parsing Registry at line : 1 - Expression is missing the name after \":\"\n",
            "index,"},
        InputErrorCase{"RegistryNameWithADash", "GPUINFO : SCLK\nREGISTRY : My-Key\n",
                       "Error parsing Registry at line : 2 - Registry name My is followed by a "
                       "character that a name "
                       "cannot hold\n",
                       "index,GPU ID : id = 2"}),
    [](const testing::TestParamInfo<InputErrorCase>& test) {
        return std::string(test.param.name);
    });

TEST_F(CaptureFiles, AnInputFileThatCannotBeOpenedLeavesEmptyListsAndItsError)
{
    std::string error;
    // Fills the list first, so that the empty sample at the end can come from nothing but the
    // failed open.
    ASSERT_TRUE(LoadInputText("GPUINFO : SCLK\nGPUF0REG:SCRATCH\n", error));
    EXPECT_FALSE(CaptureControl().RegCaptureOpenInputFile("absent.zri", false, error));
    EXPECT_EQ(error, "Cannot open file : absent.zri");
    // The emptied list is checked through a real capture: starting, sampling and dumping still
    // work with no items at all.
    CaptureControl().SetOutputFileName("emptied.zlog");
    ASSERT_TRUE(CaptureControl().RegCaptureReset());
    ASSERT_TRUE(CaptureControl().RegCaptureTakeSample());
    ASSERT_TRUE(CaptureControl().CloseLog());
    ASSERT_TRUE(CaptureControl().RegCaptureDumpLogFile("emptied.zlog", "emptied.txt"));
    const std::vector<std::string> dump = LinesOf("emptied.txt");
    // The last line is the sample's index 0 and its comma with no value behind it.
    EXPECT_THAT(std::vector<std::string>(dump.end() - 2, dump.end()),
                ElementsAre("[Periodic Capture Data]", "0,"))
        << "a sample of no items, read back";
}

TEST_F(CaptureFiles, RegisterEntriesWithoutADatabaseNameTheChipFile)
{
    // The chip file goes away after the device has started, so the failure has to surface when an
    // entry first needs the register database.
    std::remove("morvane.tovrel");
    std::string error;
    EXPECT_FALSE(LoadInputText("GPUINFO : SCLK\nGPUF0REG:SCRATCH\n", error));
    EXPECT_EQ(error,
              "Error parsing Register Expression at line : 2 - Failure occurred while preparing to "
              "parse register "
              "expression. Check if appropriate .TOVREL file exists or TOVRELPATH is defined "
              "correctly.\n");
    EXPECT_THAT(LogLines("(Error) CRegCaptureControl::RegCaptureAddEntry - Fatal error"),
                testing::SizeIs(1));
}

// First and Second take ids 0 and 1. The second file replaces the list, so Second is gone from it,
// but the name map stays: Third becomes 2 and First is found again as 0. Restarting the ids would
// make golden files compare the wrong values.
TEST_F(CaptureFiles, RegistryIdsOutliveAnInputFile)
{
    std::string error;
    ASSERT_TRUE(LoadInputText("REGISTRY : First\nREGISTRY : Second\n", error));
    ASSERT_TRUE(LoadInputText("REGISTRY : Third\nREGISTRY : First\n", error));
    EXPECT_EQ(PeriodicDefinitions(), "index,Registry : id = 2, Registry : id = 0");
}

// Golden files: a golden file names its registry values after an input file did.
class GoldenFiles : public CaptureFiles {
protected:
    void SetUp() override
    {
        // The device has to be running before the input text can be loaded into its control.
        CaptureFiles::SetUp();
        std::string error;
        ASSERT_TRUE(
            LoadInputText("REGISTRY : EnableUlps\nGPUF0REG:CG_CTRL\nGPUINFO : DPM_STATE\n", error));
    }
};

// Shows the operator codes: "==" and a single "=" give op 0, "!=" gives 1, and a line without a
// comparison gives 2 with reference value 0. Blanks and dashes around the operator are skipped.
// 0x10 is read as hex and listed as 16.
TEST_F(GoldenFiles, ComparisonsGiveTheirOperatorAndValue)
{
    std::string error = "untouched";
    ASSERT_TRUE(
        LoadGoldenText("'Gating on' : ENABLED\n"
                       "GPUF0REG:CG_CTRL.LEVEL != 0x10\n"
                       "GPUF0REG:CG_CTRL.MODE == 5\n"
                       "GPUINFO : DPM_STATE = 5 ; one sign\n"
                       "REGISTRY : EnableUlps - == - 007\n"
                       "\n"
                       "Level : AVERAGE\n"
                       "GPUF0REG:CG_CTRL.LEVEL\n",
                       error));
    // Unlike the load of an input file, a golden load that succeeds does not touch the text, so a
    // caller cannot take an empty text as the sign of success.
    EXPECT_EQ(error, "untouched");
    // ENABLED is listed as type 0 and AVERAGE as type 1. A register name keeps the blank in front
    // of its comparison, hence "LEVEL ," in one line and "LEVEL," in another.
    EXPECT_THAT(
        FeatureSection(),
        ElementsAre(
            "Name = Gating on, Type = 0, Full Count = 0, DPM levels = 3, Val(0) = 3, Val(1) = 3, "
            "Val(2) = 3",
            "item name = GPUF0REG:CG_CTRL.LEVEL , op = 1, ref_val = 16, result = 0",
            "item name = GPUF0REG:CG_CTRL.MODE , op = 0, ref_val = 5, result = 0",
            "item name = DPM_STATE, op = 0, ref_val = 5, result = 0",
            "item name = EnableUlps, op = 0, ref_val = 7, result = 0",
            "Name = Level, Type = 1, Full Count = 0, DPM levels = 3, Val(0) = 3, Val(1) = 3, "
            "Val(2) = 3",
            "item name = GPUF0REG:CG_CTRL.LEVEL, op = 2, ref_val = 0, result = 0"));
}

// Pairs a golden text with both places its error shows up: the returned text quotes the line, and
// the log names the reason.
struct GoldenErrorCase {
    const char* name;
    const char* text;
    const char* errorText;  // the load's error text
    const char* errorLine;  // the Error line that names the reason
};

void PrintTo(const GoldenErrorCase& test, std::ostream* out)
{
    *out << test.name;
}

class GoldenErrors : public GoldenFiles, public testing::WithParamInterface<GoldenErrorCase> {};

// Looks for exactly one matching log line, so a reason that is reported twice fails as well.
TEST_P(GoldenErrors, AreRecordedWithTheirLine)
{
    std::string error;
    EXPECT_FALSE(LoadGoldenText(GetParam().text, error));
    EXPECT_EQ(error, GetParam().errorText);
    EXPECT_THAT(LogLines("(Error) " + std::string(GetParam().errorLine)), testing::SizeIs(1));
}

// A header needs three separate tokens, name, colon and type, so "Gating:" leaves two. After a
// header, lines are expressions until a blank line, which is why a second header directly below
// the first is parsed as a register and refused. ENABLED demands a comparison, while AVERAGE and
// VALUE do without one. The hex mark must be a small x.
INSTANTIATE_TEST_SUITE_P(
    Lines, GoldenErrors,
    testing::Values(
        GoldenErrorCase{"ColonTouchingTheName", "Gating: ENABLED\n",
                        "Error at line : 1, \"Gating: ENABLED\"\n",
                        "CRegCaptureControl::AddFeature() - not enough tokens detected = 2"},
        GoldenErrorCase{
            "NameOfTwoWordsUnquoted", "Clock gating : ENABLED\n",
            "Error at line : 1, \"Clock gating : ENABLED\"\n",
            "CRegCaptureControl::AddFeature() - unexpected token \"gating\" instead of \":\""},
        GoldenErrorCase{"TypeInLowerCase", "Gating : enabled\n",
                        "Error at line : 1, \"Gating : enabled\"\n",
                        "CRegCaptureControl::AddFeature() - feature type not recognized : enabled"},
        GoldenErrorCase{
            "EnabledWithoutOperator", "Gating : ENABLED\nGPUF0REG:CG_CTRL.MODE\n",
            "Error at line : 2, \"GPUF0REG:CG_CTRL.MODE\"\n",
            "CRegCaptureControl::RegCaptureOpenGoldenFile - Feature expression couldn't be added : "
            "GPUF0REG:CG_CTRL.MODE"},
        GoldenErrorCase{"UpperCaseHexMark", "Gating : ENABLED\nGPUF0REG:CG_CTRL.MODE == 0X10\n",
                        "Error at line : 2, \"GPUF0REG:CG_CTRL.MODE == 0X10\"\n",
                        "CRegCaptureControl::AddExpression() - value specified is neither hex nor "
                        "decimal : 0X10"},
        GoldenErrorCase{"MissingReferenceValue", "Gating : ENABLED\nGPUF0REG:CG_CTRL.MODE ==\n",
                        "Error at line : 2, \"GPUF0REG:CG_CTRL.MODE ==\"\n",
                        "CRegCaptureControl::AddExpression() - expression appears to be missing "
                        "reference value : "
                        "GPUF0REG:CG_CTRL.MODE =="},
        GoldenErrorCase{"RegistryNameNotInTheMap", "Ulps : AVERAGE\nREGISTRY : Unknown\n",
                        "Error at line : 2, \"REGISTRY : Unknown\"\n",
                        "cannot find registry entry for : Unknown"},
        GoldenErrorCase{"TwoHeadersInARow", "Gating : ENABLED\nLevel : AVERAGE\n",
                        "Error at line : 2, \"Level : AVERAGE\"\n",
                        "CRegCaptureControl::AddExpression - failed to add register expression : "
                        "Level : AVERAGE"}),
    [](const testing::TestParamInfo<GoldenErrorCase>& test) {
        return std::string(test.param.name);
    });

// A bad golden line is recorded and the reading goes on, unlike an input file, which stops at its
// first error.
TEST_F(GoldenFiles, ErrorsOnTwoLinesGiveTwoLinesAndKeepTheRest)
{
    std::string error;
    EXPECT_FALSE(LoadGoldenText(
        "Level : AVERAGE\nGPUF0REG:CG_CTRL.LEVEL\nGPUF0REG:NO_SUCH\n\n\n\n\nMode : VALUE\n"
        "GPUINFO : NOTHING\nGPUF0REG:CG_CTRL.MODE\n",
        error));
    EXPECT_EQ(
        error,
        "Error at line : 3, \"GPUF0REG:NO_SUCH\"\nError at line : 9, \"GPUINFO : NOTHING\"\n");
    // The features are kept; the next file that loads adds its own after them.
    ASSERT_TRUE(LoadGoldenText("State : VALUE\nGPUINFO : DPM_STATE\n", error));
    // Level and Mode come from the load that failed, each without its bad expression; State is
    // appended by the load that worked.
    EXPECT_THAT(FeatureSection(),
                ElementsAre(HasSubstr("Name = Level, Type = 1"),
                            "item name = GPUF0REG:CG_CTRL.LEVEL, op = 2, ref_val = 0, result = 0",
                            HasSubstr("Name = Mode, Type = 2"),
                            "item name = GPUF0REG:CG_CTRL.MODE, op = 2, ref_val = 0, result = 0",
                            HasSubstr("Name = State, Type = 2"),
                            "item name = DPM_STATE, op = 2, ref_val = 0, result = 0"));
}

// A line of the given length: the entry, blanks, and a last word the reading ignores.
std::string LineOf(std::size_t length, const std::string& entry)
{
    std::string line = entry;
    // Pads up to one character short of the length and leaves the last place for the x. The length
    // must be greater than that of the entry, as resize would cut a longer one.
    line.resize(length - 1, ' ');
    return line + "x";
}

// Tests both sides of the limit with 255 and 256 characters, the line end not counted.
TEST_F(CaptureFiles, InputLinesOf255CharactersAreReadAndLongerOnesAreAnError)
{
    std::string error = "untouched";
    // The entry has 14 characters, so blanks fill places 15 to 254 and the x is character 255. The
    // reader takes the entry and ignores the last word.
    EXPECT_TRUE(LoadInputText(LineOf(255, "GPUINFO : SCLK") + "\n", error));
    EXPECT_EQ(PeriodicDefinitions(), "index,GPU ID : id = 2");
    // The long line is refused as a whole: neither MCLK, which stands at its start, nor the entry
    // after it is taken.
    EXPECT_FALSE(LoadInputText(
        "GPUINFO : SCLK\n" + LineOf(256, "GPUINFO : MCLK") + "\nGPUINFO : DPM_STATE\n", error));
    EXPECT_EQ(error, "Error reading input file at line : 2 - line longer than 255 characters\n");
    EXPECT_EQ(PeriodicDefinitions(), "index,GPU ID : id = 2") << "the lines before it stay";
}

TEST_F(GoldenFiles, LinesLongerThan255CharactersAreAnError)
{
    std::string error;
    EXPECT_FALSE(
        LoadGoldenText("Level : AVERAGE\n" + LineOf(300, "GPUINFO : DPM_STATE") + "\n", error));
    // The message leaves out the quoted text that other golden errors carry and gives just the
    // line number and the limit.
    EXPECT_EQ(error, "Error at line : 2, line longer than 255 characters\n");
}

// The name ends at the dash, and what is left, EnableUlps, is in the map. Accepting it would
// compare a different registry value without notice, so the character that touches the name makes
// the line an error. A dash after a blank is a separator and is allowed.
TEST_F(GoldenFiles, ARegistryNameCutShortIsRefused)
{
    std::string error;
    EXPECT_FALSE(LoadGoldenText("Ulps : AVERAGE\nREGISTRY : EnableUlps-Key\n", error));
    EXPECT_THAT(LogLines("registry name EnableUlps is followed by a character"),
                testing::SizeIs(1));
}

}  // namespace
}  // namespace pravik::test
