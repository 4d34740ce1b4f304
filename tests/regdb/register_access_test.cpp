/*
 * Checks how CRegisterAccess turns a text such as REG_A.FLD[3:0]=1 into register accesses, from
 * the static parser alone up to full evaluation on in-memory devices. The fixture writes a small
 * chip description to disk, loads it into a CTovrelWrapper and gives that wrapper, with three
 * accessors, to the CRegisterAccess under test. A test then seeds the accessors' registers, runs
 * expressions and compares the returned values, the recorded trace of reads and writes, and the
 * text of TOOL.LOG. Traces grow until cleared, so an exact sequence has to count the earlier
 * evaluations of the same test.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/regdb/register_access.h"
#include "pravik/regdb/tovrel/tovrel_wrapper.h"
#include "tests/regdb/test_regrw.h"
#include "tests/support/scratch_dir.h"

namespace {

using pravik::test::MemoryRegRW;
using pravik::test::ReadFile;
using pravik::test::WriteFile;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The spaces differ in how far they can be reached: TESTIND names both its index and its data
// register, XIND names just the index register, BADIND names an index register that is not
// defined, and ORPHAN is described but gets no accessor. REG_I lies in two indirect spaces at
// different offsets, and WIDE has a field above bit 31. The offsets and bit ranges are repeated as
// literals in the expected traces, so the two have to change together.
const char* const kRegisterAccessChip =
    R"(SECTION_START CHIP_INFO DESCRIPTION = "t"; RELEASE = "1"; SECTION_END
SECTION_START CHIP_SPACES
  CHIP_SPACE GPUF0REG { TYPE = MM; DESCRIPTION = "mm"; SIZE = 256 KB; BASE = FIXED 0; };
  CHIP_SPACE GPUF0PCIE { TYPE = CFG; DESCRIPTION = "cfg"; SIZE = 256; BASE = FIXED 0; IRQ = NONE; IRQ_DEFAULT = DISABLE; };
  CHIP_SPACE GPUBLOCKIO { TYPE = IO; DESCRIPTION = "io"; SIZE = 256; BASE = FIXED 0; };
  CHIP_SPACE TESTIND { TYPE = INT; SIZE = 4 KB; INDEX_FLD_REG_NAME = "T_INDEX"; INDEX_FLD_NAME = "T_INDEX";
                       DATA_FLD_REG_NAME = "T_DATA"; DATA_FLD_NAME = "T_DATA"; };
  CHIP_SPACE XIND { TYPE = INT; SIZE = 4 KB; INDEX_FLD_REG_NAME = "X_INDEX_LO"; INDEX_FLD_NAME = "X_INDEX"; };
  CHIP_SPACE BADIND { TYPE = INT; SIZE = 4 KB; INDEX_FLD_REG_NAME = "NO_SUCH_REG"; INDEX_FLD_NAME = "F"; };
  CHIP_SPACE ORPHAN { TYPE = MM; DESCRIPTION = "no accessor"; SIZE = 4 KB; BASE = FIXED 0; };
SECTION_END
SECTION_START BLOCK_INFO BLOCK_NAME = "B"; DESCRIPTION = "b"; SECTION_END
SECTION_START BLOCK_REGISTERS
  REG_A <GPUF0REG:0x1234> 32 { FLD 15:8 ALPHA { "OFF", "ON" }; NIB 7:4 NUM; ENA 16 ALPHA { "DISABLED", "ENABLED" }; };
  INST <GPUF0REG:0x100, 0x200, 0x300> 32 { ALL 31:0 NUM; };
  WIDE <GPUF0REG:0x400> 64 { HIGH 40:33 NUM; };
  T_INDEX <GPUF0REG:0x38> 32 { T_INDEX 7:0 INDEX = TESTIND; };
  T_DATA <GPUF0REG:0x3C> 32 { T_DATA 31:0 DATA = TESTIND; };
  X_INDEX_LO <GPUF0REG:0x40> 32 { X_INDEX 15:8 INDEX = XIND; };
  X_DATA <GPUF0REG:0x44> 32 { X_DATA 15:0 DATA = XIND; };
  REG_I <TESTIND:0x10> <XIND:0x22> 32 { X 31:0 NUM; };
  PCI_CMD <GPUF0PCIE:0x4> 32 { MEM 1 NUM; };
  IO_REG <GPUBLOCKIO:0x8> 32 { ALL 31:0 NUM; };
  LOST <ORPHAN:0x0> 32 { ALL 31:0 NUM; };
SECTION_END
)";

// Binds one loaded chip description to three in-memory devices, one for each directly accessed
// kind of space. The helpers wrap the output-pointer interface, so a test can compare a plain
// struct.
class RegisterAccessTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The tests look for debug and warning lines as well as errors, including warnings logged
        // while the accessor list is built, so the verbosity is raised before anything is loaded.
        CToolLog::Instance()->SetVerbosity(3);
        WriteFile("chip.tovrel", kRegisterAccessChip);
        // The loader's standard output is held back and shown just when loading fails. A fatal
        // failure in SetUp also keeps the test body from running with a null access pointer.
        CaptureStdout();
        const bool loaded = wrapper.LoadFile("chip.tovrel");
        const std::string output = GetCapturedStdout();
        ASSERT_TRUE(loaded) << output;
        access = std::make_unique<CRegisterAccess>(&wrapper, std::vector<CREGRW*>{&mm, &cfg, &io});
        // Expected traces start at the first evaluation, whatever construction may have read.
        mm.trace.clear();
    }

    // The presets are values a successful call replaces. A name of "unset" differs from an empty
    // one, which lets a test see that the evaluator cleared the name when a value has none.
    struct Result {
        bool ok = false;
        std::uint32_t offset = 0xFFFFFFFF;
        std::uint32_t value = 0xFFFFFFFF;
        std::string name = "unset";
        bool isRead = false;
    };

    Result Evaluate(const std::string& expression)
    {
        Result result;
        result.ok = access->EvaluateExpression(expression, &result.offset, &result.value, result.name, &result.isRead);
        return result;
    }

    // The kind starts at 0xFF, which is none of the kinds the tests expect, so an unwritten output
    // does not pass for a result.
    struct Details {
        bool ok = false;
        std::uint32_t kind = 0xFF;
        std::uint32_t offset = 0;
        std::uint32_t start = 0;
        std::uint32_t end = 0;
    };

    Details Retrieve(const std::string& expression)
    {
        Details details;
        details.ok = access->RetrieveRegisterDetails(expression, &details.kind, &details.offset, &details.start, &details.end);
        return details;
    }

    // Returns the whole file, not just what the last call added; a test that needs the difference
    // has to note the earlier length itself.
    static std::string Log() { return ReadFile("TOOL.LOG"); }

    CTovrelWrapper wrapper;
    MemoryRegRW mm{CREGRW::kMemoryMapped};
    MemoryRegRW cfg{CREGRW::kConfiguration};
    MemoryRegRW io{CREGRW::kIo};
    // Holds plain pointers to the wrapper and the accessors above. Being the last member it is
    // destroyed first, so those pointers stay valid for its whole life.
    std::unique_ptr<CRegisterAccess> access;
};

// Blanks may stand between any two parts. Space, register and field names come back in upper case,
// while the value keeps its spelling, since matching it to a value name is left to the evaluation.
TEST(RegisterExpressionParse, PartsInOrder)
{
    RegisterExpression parsed;
    ASSERT_TRUE(CRegisterAccess::ParseRegisterExpression(parsed, "  gpuf0reg : reg_a(2) . fld [ 3 : 1 ] = Enabled "));
    EXPECT_EQ(parsed.space, "GPUF0REG");
    EXPECT_EQ(parsed.reg, "REG_A");
    EXPECT_EQ(parsed.instance, 2);
    EXPECT_EQ(parsed.field, "FLD");
    EXPECT_TRUE(parsed.hasBitRange);
    EXPECT_EQ(parsed.rangeHigh, 3);
    EXPECT_EQ(parsed.rangeLow, 1);
    EXPECT_TRUE(parsed.write);
    EXPECT_EQ(parsed.value, "Enabled");

    // The same struct is parsed into again on purpose: the empty space and the false write flag
    // show that nothing is carried over from the previous expression. A single bit number fills
    // both ends of the range, here 5 and 5.
    ASSERT_TRUE(CRegisterAccess::ParseRegisterExpression(parsed, "REG[5]"));
    EXPECT_TRUE(parsed.space.empty());
    EXPECT_EQ(parsed.rangeHigh, 5);
    EXPECT_EQ(parsed.rangeLow, 5);
    EXPECT_FALSE(parsed.write);
}

TEST(RegisterExpressionParse, FailuresAndTheirMessages)
{
    CToolLog::Instance()->SetVerbosity(1);
    struct Case {
        const char* expression;
        const char* message;  // empty: no log line
    };
    const std::string incomplete = "CRegisterAccess::ParseRegisterExpression - expression incomplete : ";
    // The cases fall into groups: a part that is announced but missing, a number that does not
    // convert, tokens left over after a full expression, and negative numbers. An unclosed bracket
    // fails silently after "REG[5" and "REG[5:", yet is logged as incomplete once the second
    // number is there.
    const Case cases[] = {
        {"   ", "CRegisterAccess::ParseRegisterExpression - expression incomplete : \n"},
        {"REG=", "CRegisterAccess::ParseRegisterExpression - expression incomplete : REG=\n"},
        {"REG.", "CRegisterAccess::ParseRegisterExpression - expression incomplete : REG.\n"},
        {"REG(", "CRegisterAccess::ParseRegisterExpression - expression incomplete : REG(\n"},
        {"SP:", "CRegisterAccess::ParseRegisterExpression - expression incomplete : SP:\n"},
        {"REG[5:1", "CRegisterAccess::ParseRegisterExpression - expression incomplete : REG[5:1\n"},
        {"REG[5)", "CRegisterAccess::ParseRegisterExpression - expression incomplete : REG[5)\n"},
        {"REG[5", ""},
        {"REG[5:", ""},
        {"REG(x)", "CRegisterAccess::ParseRegisterExpression - error in boost::lexical_cast<int> : bad lexical cast"},
        {"REG[y]", "for field offset : bad lexical cast: source type value could not be interpreted as target, string = y\n"},
        {"REG[1:z]", "for field offset : bad lexical cast: source type value could not be interpreted as target\n"},
        {"REG;X", "Cannot see end of tokens, this is unexpected : <REG> <;> <X> \n"},
        {"A-B", "Cannot see end of tokens, this is unexpected : <A> <B> \n"},
        {"REG.F(1)", "Cannot see end of tokens, this is unexpected : <REG> <.> <F> <(> <1> <)> \n"},
        // "-" separates tokens: a minus sign would leave the number's magnitude.
        {"REG[-1:0]",
         "(Error) CRegisterAccess::ParseRegisterExpression - negative number -1 refused : "
         "REG[-1:0]\n"},
        {"REG[3:-1]", "negative number -1 refused : REG[3:-1]\n"},
        {"REG[ - 2]", "negative number -2 refused : REG[ - 2]\n"},
        {"REG(-1)", "negative number -1 refused : REG(-1)\n"},
        {"REG.F=-5", "negative number -5 refused : REG.F=-5\n"},
    };
    for (const Case& c : cases) {
        // Comparing just the text added by this case keeps a message from an earlier case from
        // satisfying the check, and lets the silent failures be told from the logged ones.
        const std::string before = ReadFile("TOOL.LOG");
        RegisterExpression parsed;
        EXPECT_FALSE(CRegisterAccess::ParseRegisterExpression(parsed, c.expression)) << c.expression;
        const std::string added = ReadFile("TOOL.LOG").substr(before.size());
        if (*c.message == '\0') {
            EXPECT_THAT(added, IsEmpty()) << c.expression;
        } else {
            EXPECT_THAT(added, HasSubstr(c.message)) << c.expression;
        }
    }
}

// A register named without a space is looked up in GPUF0REG, as the logged access shows. Names of
// values are found by the number read: FLD has two, for 0 and 1, so 0x01 in bits 15:8 gives ON,
// while 0xA5 succeeds with an empty name.
TEST_F(RegisterAccessTest, ReadsRegistersAndFieldsWithTheirValueNames)
{
    mm.registers[0x1234] = 0x000101A5;
    const Result whole = Evaluate("REG_A");
    EXPECT_TRUE(whole.ok);
    EXPECT_EQ(whole.offset, 0x1234u);
    EXPECT_EQ(whole.value, 0x000101A5u);
    EXPECT_TRUE(whole.isRead);
    EXPECT_EQ(whole.name, "");

    const Result named = Evaluate("gpuf0reg : reg_a . fld");
    EXPECT_TRUE(named.ok);
    EXPECT_EQ(named.value, 1u);
    EXPECT_EQ(named.name, "ON");

    mm.registers[0x1234] = 0x0000A500;
    const Result unnamed = Evaluate("REG_A.FLD");
    EXPECT_TRUE(unnamed.ok);
    EXPECT_EQ(unnamed.value, 0xA5u);
    EXPECT_EQ(unnamed.name, "");

    // A range after a field counts from the field's lowest bit, and a range after a register from
    // bit 0. With 0xA500, FLD[3:0] is bits 11:8 and gives 5, FLD[2] is bit 10 and gives 1, and
    // REG_A[15:12] gives 0xA.
    EXPECT_EQ(Evaluate("REG_A.FLD[3:0]").value, 0x5u);
    EXPECT_EQ(Evaluate("REG_A.FLD[2]").value, 1u);
    EXPECT_EQ(Evaluate("REG_A[15:12]").value, 0xAu);
    // Six evaluations make six reads: a field costs one access, and nothing is cached between
    // expressions.
    EXPECT_THAT(mm.trace, ElementsAre("R 0x1234", "R 0x1234", "R 0x1234", "R 0x1234", "R 0x1234", "R 0x1234"));
    EXPECT_THAT(Log(), HasSubstr("(Debug) CRegisterAccess::EvaluateExpression() : REG_A.FLD[2]\n"));
    EXPECT_THAT(Log(), HasSubstr("(Debug) Reg Read  : GPUF0REG:0x1234 = 0xa500\n"));
}

// Instances count from zero through the offsets listed for the register, and a missing instance
// means the first. INST has three offsets, so INST(2) reads 0x300 and INST(3) fails.
TEST_F(RegisterAccessTest, InstancesSelectTheOffsetsOfTheSpace)
{
    mm.registers = {{0x100, 1}, {0x200, 2}, {0x300, 3}};
    EXPECT_EQ(Evaluate("INST").value, 1u);
    const Result third = Evaluate("INST(2)");
    EXPECT_TRUE(third.ok);
    EXPECT_EQ(third.offset, 0x300u);
    EXPECT_EQ(third.value, 3u);
    EXPECT_FALSE(Evaluate("INST(3)").ok);
}

TEST_F(RegisterAccessTest, WritesFieldsByNumberOrName)
{
    struct Case {
        const char* expression;
        std::uint32_t before;
        std::uint32_t after;
    };
    // Values wider than the field are cut to its width: 0x1F in the four bits of NIB leaves 0xF,
    // giving 0xF0. Value names match in any case, and a number is picked out of surrounding text,
    // so junk0x10zz writes 0x10. Bits outside the target are kept: writing 3 to bits 7:4 of 0xFFFF
    // gives 0xFF3F.
    const Case cases[] = {
        {"REG_A.NIB=0x5", 0xFF, 0x5F},          {"REG_A.NIB=12", 0xFF, 0xCF},
        {"REG_A.NIB=0x1F", 0x00, 0xF0},         {"REG_A.ENA=enabled", 0x0, 0x10000},
        {"REG_A.FLD=On", 0xFFFF, 0x01FF},       {"REG_A=0x12345678", 0xFF, 0x12345678},
        {"REG_A=junk0x10zz", 0xFF, 0x10},       {"REG_A[7:4]=3", 0xFFFF, 0xFF3F},
    };
    for (const Case& c : cases) {
        mm.registers[0x1234] = c.before;
        mm.trace.clear();
        const Result result = Evaluate(c.expression);
        EXPECT_TRUE(result.ok) << c.expression;
        EXPECT_FALSE(result.isRead) << c.expression;
        // A write reports zero rather than the value written or the one replaced.
        EXPECT_EQ(result.value, 0u) << c.expression;
        EXPECT_EQ(mm.registers[0x1234], c.after) << c.expression;
        // Even a write of the whole register starts with a read, which matters for registers where
        // reading has a side effect.
        EXPECT_EQ(mm.trace.front(), "R 0x1234") << c.expression;
    }
    EXPECT_THAT(Log(), HasSubstr("(Debug) Reg Write : GPUF0REG: 0x1234 = 0xff3f\n"));
}

TEST_F(RegisterAccessTest, RefusedWritesTouchNothing)
{
    CToolLog::Instance()->SetVerbosity(1);
    mm.registers[0x1234] = 0xFF;
    // The value is judged after the register has been read, so each refusal leaves one read and no
    // write. Both 0x100000000 and 4294967296 are one past the largest 32-bit number, and NIB has
    // no value names for "on" to match.
    for (const char* expression : {"REG_A.ENA=maybe", "REG_A.NIB=on", "REG_A=0x100000000", "REG_A=4294967296", "REG_A=0xZZ"}) {
        mm.trace.clear();
        EXPECT_FALSE(Evaluate(expression).ok) << expression;
        EXPECT_THAT(mm.trace, ElementsAre("R 0x1234")) << expression;
    }
    EXPECT_EQ(mm.registers[0x1234], 0xFFu);
    EXPECT_THAT(Log(), HasSubstr("CRegisterAccess::EvaluateExpression - value is not a 32-bit number : REG_A=0xZZ\n"));
}

// The range is resolved to absolute bits before it is checked: FLD starts at bit 8, so FLD[40:0]
// ends at bit 48. A field of a 64-bit register is refused too when it ends above bit 31, as
// WIDE.HIGH does at bit 40.
TEST_F(RegisterAccessTest, BitRangesBeyondTheRegisterAreRefused)
{
    CToolLog::Instance()->SetVerbosity(1);
    struct Case {
        const char* expression;
        const char* message;
    };
    const Case cases[] = {
        {"REG_A.FLD[40:0]", "(Error) CRegisterAccess::EvaluateExpression - field_end ends up being too large (48) for register "
                            "expression : REG_A.FLD[40:0]\n"},
        {"REG_A[40]", "field_end ends up being too large (40)"},
        {"REG_A[0:5]", "(Error) CRegisterAccess::EvaluateExpression - field_start (5) lies beyond field_end (0) for register "
                       "expression : REG_A[0:5]\n"},
        {"WIDE.HIGH", "field_end ends up being too large (40)"},
        {"REG_A[2147483647]", "field_end ends up being too large (2147483647)"},
        {"REG_A.FLD[2147483647:2147483647]", "field_end ends up being too large (2147483655)"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Evaluate(c.expression).ok) << c.expression;
        // The same expression is tried as a write, which has to fail on the same check.
        EXPECT_FALSE(Evaluate(std::string(c.expression) + "=1").ok) << c.expression;
        EXPECT_THAT(Log(), HasSubstr(c.message)) << c.expression;
    }
    // In contrast to a refused value, a refused range stops the evaluation before the first read.
    EXPECT_THAT(mm.trace, IsEmpty());
    const Details details = Retrieve("REG_A.FLD[40:0]");
    EXPECT_FALSE(details.ok);
    EXPECT_THAT(Log(), HasSubstr("(Error) CRegisterAccess::RetrieveRegisterDetails - field_end ends up being too large (48)"));
}

// The space in the expression picks the device, so offset 0x4 goes to configuration space and 0x8
// to I/O. The I/O trace holds the plain read first, then the read and write made by the
// assignment.
TEST_F(RegisterAccessTest, SpacesReachTheirDeviceAccessors)
{
    cfg.registers[0x4] = 0x6;
    io.registers[0x8] = 0x99;
    EXPECT_EQ(Evaluate("GPUF0PCIE:PCI_CMD.MEM").value, 1u);
    EXPECT_EQ(Evaluate("gpublockio:io_reg").value, 0x99u);
    EXPECT_TRUE(Evaluate("GPUBLOCKIO:IO_REG=0x42").ok);
    EXPECT_THAT(io.trace, ElementsAre("R 0x8", "R 0x8", "W 0x8=0x42"));
    EXPECT_THAT(cfg.trace, ElementsAre("R 0x4"));
    EXPECT_THAT(mm.trace, IsEmpty());
}

TEST_F(RegisterAccessTest, IndirectSpacesGoThroughTheirIndexAndDataRegisters)
{
    // The seeds have bits set outside the index fields, so the trace shows whether those bits
    // survive selecting an offset.
    mm.registers = {{0x38, 0xABCD0000}, {0x3C, 0x55}, {0x40, 0xFFFF00FF}, {0x44, 0x12340077}};
    EXPECT_EQ(Evaluate("TESTIND:REG_I").value, 0x55u);
    // Selecting an offset merges it into the index field: 0x10 in bits 7:0 of 0xABCD0000 gives
    // 0xABCD0010. The index has to be written before the data register is read, or the data would
    // belong to another offset.
    EXPECT_THAT(mm.trace, ElementsAre("R 0x38", "W 0x38=0xABCD0010", "R 0x3C"));
    mm.trace.clear();
    EXPECT_TRUE(Evaluate("TESTIND:REG_I=0x66").ok);
    // An assignment reads the indirect register first and then selects it again for the write,
    // each time through the index. The data register is itself read before it is written, which
    // makes seven accesses.
    EXPECT_THAT(mm.trace, ElementsAre("R 0x38", "W 0x38=0xABCD0010", "R 0x3C", "R 0x38", "W 0x38=0xABCD0010", "R 0x3C",
                                      "W 0x3C=0x66"));
    mm.trace.clear();
    // XIND names no data register: X_INDEX_LO gives X_DATA, field X_INDEX gives X_DATA.
    EXPECT_EQ(Evaluate("XIND:REG_I").value, 0x77u);
    // REG_I lies at 0x22 in XIND, and the index field is bits 15:8, so 0xFFFF00FF becomes
    // 0xFFFF22FF. The data field is bits 15:0, which cuts 0x12340077 to 0x77.
    EXPECT_THAT(mm.trace, ElementsAre("R 0x40", "W 0x40=0xFFFF22FF", "R 0x44"));
    EXPECT_THAT(Log(), HasSubstr("(Warning) CRegisterAccess::BuildRegRWList() - Indirect Space \"XIND\" is missing indirect "
                                 "space data register name. Attempting to reuse index register name\n"));
    EXPECT_THAT(Log(), HasSubstr("(Warning) CRegisterAccess::BuildRegRWList() - Indirect Space \"BADIND\" failed to identify "
                                 "offset of indirect space index register : NO_SUCH_REG\n"));
}

TEST_F(RegisterAccessTest, SpacesWithoutAnAccessorFailTheEvaluation)
{
    // Three ways to have no accessor: ORPHAN has no device behind it, BADIND's index register
    // cannot be found, and MMREG is not a space of this chip.
    for (const char* expression : {"ORPHAN:LOST", "BADIND:REG_I", "MMREG:REG_A"}) {
        EXPECT_FALSE(Evaluate(expression).ok) << expression;
    }
    EXPECT_THAT(Log(), HasSubstr("(Error) CRegisterAccess::EvaluateExpression - exception : GetRegRW(): cannot find matching "
                                 "register space\n"));
    // GetRegRW itself throws; EvaluateExpression catches that, logs it and returns false. Direct
    // callers have to handle the exception.
    EXPECT_THROW(access->GetRegRW("ORPHAN"), std::runtime_error);
    EXPECT_EQ(access->GetRegRW("testind")->GetKind(), CREGRW::kIndirect);
}

// Details come from the chip description alone, with bit positions counted in the register:
// FLD[3:0] gives 8 to 11. MMREG is accepted here with kind 1, although evaluating an expression in
// that space fails.
TEST_F(RegisterAccessTest, DetailsWithoutTouchingTheHardware)
{
    struct Case {
        const char* expression;
        std::uint32_t kind;
        std::uint32_t offset;
        std::uint32_t start;
        std::uint32_t end;
    };
    const Case cases[] = {
        {"MMREG:REG_A", 1, 0x1234, 0, 31},   {"REG_A[7:4]", 1, 0x1234, 4, 7},   {"REG_A.FLD[3:0]", 1, 0x1234, 8, 11},
        {"reg_a.fld[2]", 1, 0x1234, 10, 10}, {"INST(1)", 1, 0x200, 0, 31},      {"GPUF0PCIE:PCI_CMD.MEM", 6, 0x4, 1, 1},
    };
    for (const Case& c : cases) {
        const Details details = Retrieve(c.expression);
        EXPECT_TRUE(details.ok) << c.expression;
        EXPECT_EQ(details.kind, c.kind) << c.expression;
        EXPECT_EQ(details.offset, c.offset) << c.expression;
        EXPECT_EQ(details.start, c.start) << c.expression;
        EXPECT_EQ(details.end, c.end) << c.expression;
    }
    EXPECT_THAT(mm.trace, IsEmpty());
    EXPECT_THAT(cfg.trace, IsEmpty());

    struct Failure {
        const char* expression;
        const char* message;
    };
    // Each entry stops at a later step: parsing, finding the register's offset, finding the field,
    // and mapping the space to a kind. GPUBLOCKIO can be evaluated but has no kind here.
    const Failure failures[] = {
        {"REG;", "(Error) Parse failed : REG;\n"},
        {"TESTIND:NOPE(2)", "(Error) Cannot obtain register offset : reg_space = TESTIND, name = NOPE, instance = 2\n"},
        {"REG_A.NOPE", "(Error) Cannot obtain register field info : REG_A\n"},
        {"GPUBLOCKIO:IO_REG", "(Error) Unknown register space : GPUBLOCKIO\n"},
    };
    for (const Failure& f : failures) {
        Details details;
        // A preset of 7 shows that failure resets the kind to zero instead of leaving the caller's
        // value.
        details.kind = 7;
        details.ok = access->RetrieveRegisterDetails(f.expression, &details.kind, &details.offset, &details.start, &details.end);
        EXPECT_FALSE(details.ok) << f.expression;
        EXPECT_EQ(details.kind, 0u) << f.expression;
        EXPECT_THAT(Log(), HasSubstr(f.message)) << f.expression;
    }
}

// Names a value the caller supplies instead of one read from the register. A value without a name,
// or an expression without a field, still succeeds with an empty name; an unknown register fails
// and sets the value to zero.
TEST_F(RegisterAccessTest, ValueNamesForGivenValues)
{
    std::uint32_t value = 9;
    std::string name = "unset";
    EXPECT_TRUE(access->LookupFieldValueName("REG_A.ENA", 1, &value, name));
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(name, "ENABLED");
    EXPECT_TRUE(access->LookupFieldValueName("REG_A.FLD", 7, &value, name));
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(name, "");
    EXPECT_TRUE(access->LookupFieldValueName("REG_A", 1, &value, name));
    EXPECT_FALSE(access->LookupFieldValueName("NOPE.FLD", 1, &value, name));
    EXPECT_EQ(value, 0u);
    EXPECT_THAT(mm.trace, IsEmpty());
}

}  // namespace
