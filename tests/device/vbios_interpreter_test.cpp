#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/vbios_command_table.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "tests/device/vbios_test_hardware.h"
#include "tests/support/scratch_dir.h"

namespace {

using pravik::test::RegisterMapHardware;
using pravik::test::RunImageTable;
using pravik::test::RunSource;

// A table run whose results come back in the parameter block.
struct ParameterCase {
    const char* name;
    const char* source;
    std::vector<std::uint32_t> parametersIn;
    std::vector<std::uint32_t> parametersOut;
};

class ParameterResult : public testing::TestWithParam<ParameterCase> {};

TEST_P(ParameterResult, LeavesExpectedParameters)
{
    RegisterMapHardware hardware;
    const auto run = RunSource(GetParam().source, GetParam().parametersIn, hardware);
    EXPECT_EQ(run.result, kCommandTableOk);
    EXPECT_EQ(run.parameters, GetParam().parametersOut);
}

const ParameterCase kParameterCases[] = {
    {"MoveByteIntoField",
     ".workspace 4\n"
     "MOVE ws[0], 0x11223344\n"
     "MOVE ws[0][23:16], 0x5A\n"
     "MOVE ps[0], ws[0]\n"
     "END",
     {0}, {0x115A3344}},
    {"AndLowHalfKeepsHighHalf",
     ".workspace 4\n"
     "MOVE ws[0], 0xFFFFFFFF\n"
     "AND ws[0], ps[1][15:0]\n"
     "MOVE ps[0], ws[0]\n"
     "END",
     {0, 0x1234F0F0}, {0xFFFFF0F0, 0x1234F0F0}},
    {"OrXorIntoFields",
     "OR ps[0][31:24], ps[2][7:0]\n"
     "XOR ps[1][15:0], 0x0FF0\n"
     "END",
     {0x00000001, 0xFF00FF00, 0xAB}, {0xAB000001, 0xFF00F0F0, 0xAB}},
    {"AddAndSubtractCarryOutOfTheField",
     "ADD ps[0][7:0], 0x01\n"
     "SUB ps[1][7:0], 0x01\n"
     "END",
     {0xFF, 0x100}, {0x100, 0xFF}},
    {"ShiftBySourceCountsModulo32",
     "SHIFT_LEFT ps[0], 33\n"
     "SHIFT_RIGHT ps[1], ps[2][15:8]\n"
     "END",
     {1, 0x80000000, 0x1F00}, {2, 1, 0x1F00}},
    {"ShiftFieldMovesOnlyTheFieldsBits",
     "SHIFT_FIELD_LEFT ps[0][15:8], 4\n"
     "SHIFT_FIELD_RIGHT ps[1][31:16], 8\n"
     "SHIFT_FIELD_LEFT ps[2][7:0], 40\n"
     "END",
     {0x12345678, 0x12345678, 0x12345678}, {0x12346078, 0x00125678, 0x12345600}},
    {"ClearField",
     "CLEAR ps[0][23:8]\n"
     "END",
     {0xFFFFFFFF}, {0xFF0000FF}},
    {"MaskKeepsBitsAndInsertsSource",
     "MASK ps[0][15:8], 0x0F, 0xA0\n"
     "END",
     {0x12345678}, {0x1234A678}},
    {"MultiplyFieldsIntoQuotientLeavesDestination",
     "MUL ps[0][23:16], 7\n"
     "MOVE ps[1], ws[64]\n"
     "END",
     {0x00050000, 0}, {0x00050000, 35}},
    {"DivideGivesQuotientAndRemainder",
     "DIV ps[0], 7\n"
     "MOVE ps[1], ws[64]\n"
     "MOVE ps[2], ws[65]\n"
     "END",
     {100, 0, 0}, {100, 14, 2}},
    {"ShiftCountWorkSpaceIndices",
     "MOVE ws[67], 5\n"
     "MOVE ps[0], ws[68]\n"
     "MOVE ps[1], ws[69]\n"
     "MOVE ps[2], ws[67]\n"
     "MOVE ws[73], 9\n"
     "MOVE ps[3], ws[73]\n"
     "END",
     {1, 1, 1, 1}, {0x20, 0xFFFFFFDF, 0, 0}},
    {"StateWorkSpaceIndicesHoldTheLow16Bits",
     "MOVE ws[66], 0x12345678\n"
     "MOVE ws[71], 0xABCDEF01\n"
     "MOVE ws[72], 0x00010002\n"
     "MOVE ps[0], ws[66]\n"
     "MOVE ps[1], ws[71]\n"
     "MOVE ps[2], ws[72]\n"
     "END",
     {0, 0, 0}, {0x5678, 0xEF01, 0x0002}},
    {"CallToAbsentTableContinues",
     "CALL_TABLE 50\n"
     "MOVE ps[0], 1\n"
     "END",
     {0}, {1}},
    {"SwitchTakesMatchingCase",
     "SWITCH ps[0][7:0]\n"
     "CASE 1, one\n"
     "CASE 2, two\n"
     "END_SWITCH\n"
     "MOVE ps[1], 0xEE\n"
     "END\n"
     "one: MOVE ps[1], 1\n"
     "END\n"
     "two: MOVE ps[1], 2\n"
     "END",
     {0x302, 0}, {0x302, 2}},
    {"SwitchWithoutMatchGoesOnAfterTheList",
     "SWITCH ps[0][15:0]\n"
     "CASE 0x1234, hit\n"
     "END_SWITCH\n"
     "MOVE ps[1], 0xEE\n"
     "END\n"
     "hit: MOVE ps[1], 1\n"
     "END",
     {0x1235, 0}, {0x1235, 0xEE}},
    {"SkipDataStepsOverItsBytes",
     "SKIP_DATA 0x5B, 0x00, 0x5B\n"
     "MOVE ps[0], 1\n"
     "END",
     {0}, {1}},
    {"DataBlockOfTheRunningTable",
     "SET_DATA_BLOCK 0xFF\n"
     "MOVE ps[0], id[0x11]\n"
     "END\n"
     "SKIP_DATA 0x78, 0x56, 0x34, 0x12",
     {0}, {0x12345678}},
    {"DataBlockOfADataTable",
     "SET_DATA_BLOCK 4\n"
     "MOVE ps[0], id[8]\n"
     "SET_DATA_BLOCK 0\n"
     "MOVE ps[1], ws[66]\n"
     "END",
     {0, 1}, {60000, 0}},
    {"WritesBeyondTheCallersBlockStayInTheRun",
     "MOVE ps[200], 0xBAD\n"
     "MOVE ps[0], ps[200]\n"
     "END",
     {0}, {0xBAD}},
};

INSTANTIATE_TEST_SUITE_P(Opcodes, ParameterResult, testing::ValuesIn(kParameterCases),
                         [](const auto& entry) { return std::string(entry.param.name); });

// The block the interpreter saw has one dword; the two after it are the caller's.
TEST(ParameterSpace, CallersMemoryPastTheBlockIsNotWritten)
{
    pravik::sim::VbiosImageBuilder builder;
    builder.SetCommandTableSource(1, "MOVE ps[1], 0xBAD\nMOVE ps[255], 0xBAD\nMOVE ps[0], 7\nEND");
    const std::vector<std::uint8_t> image = builder.Build();
    std::uint32_t block[3] = {0, 0x600D, 0x600D};
    CommandTableContext context;
    context.parameterSpace = block;
    context.parameterSpaceDwords = 1;
    context.image = image.data();
    context.imageSize = static_cast<std::uint32_t>(image.size());
    RegisterMapHardware hardware;
    EXPECT_EQ(RunCommandTable(context, 1, hardware), kCommandTableOk);
    EXPECT_EQ(block[0], 7u);
    EXPECT_EQ(block[1], 0x600Du);
    EXPECT_EQ(block[2], 0x600Du);
}

// A called table's parameter space starts after the caller's own; after the call the caller
// addresses its own space again, and its work space is its own.
TEST(ParameterSpace, NestedCallMovesAndRestoresThePointer)
{
    pravik::sim::VbiosImageBuilder builder;
    builder.SetCommandTableSource(1, ".parameters 2\n"
                                     ".workspace 4\n"
                                     "MOVE ws[0], 7\n"
                                     "MOVE ps[2], 0x55\n"
                                     "CALL_TABLE 2\n"
                                     "MOVE ps[0], ws[0]\n"
                                     "END");
    builder.SetCommandTableSource(2, ".workspace 4\n"
                                     "MOVE ws[0], 9\n"
                                     "MOVE ps[1], ps[0]\n"
                                     "END");
    RegisterMapHardware hardware;
    const auto run = RunImageTable(builder.Build(), 1, {0, 0, 0, 0}, hardware);
    EXPECT_EQ(run.result, kCommandTableOk);
    EXPECT_EQ(run.parameters, (std::vector<std::uint32_t>{7, 0, 0x55, 0x55}));
}

// Which conditional jumps each compare and test result takes.
TEST(Jumps, FollowTheCompareFlag)
{
    struct Flag {
        const char* setter;
        const char* name;
        bool taken[7];  // JUMP, _EQ, _BELOW, _ABOVE, _BELOW_EQ, _ABOVE_EQ, _NE
    };
    const Flag flags[] = {
        {"COMPARE ps[0], 5", "equal", {true, true, false, false, true, true, false}},
        {"COMPARE ps[0], 6", "below", {true, false, true, false, true, false, true}},
        {"COMPARE ps[0], 4", "above", {true, false, false, true, false, true, true}},
        {"COMPARE ps[0][15:8], 0", "equal field", {true, true, false, false, true, true, false}},
        {"TEST ps[0], 0x0A", "disjoint test", {true, true, false, false, true, true, false}},
        {"TEST ps[0], 0x04", "overlapping test", {true, false, false, false, false, false, true}},
    };
    const char* jumps[] = {"JUMP",          "JUMP_EQ",       "JUMP_BELOW", "JUMP_ABOVE",
                           "JUMP_BELOW_EQ", "JUMP_ABOVE_EQ", "JUMP_NE"};
    for (const Flag& flag : flags) {
        for (int jump = 0; jump < 7; ++jump) {
            SCOPED_TRACE(std::string(flag.name) + " " + jumps[jump]);
            const std::string source = std::string(flag.setter) + "\n" + jumps[jump] +
                                       " taken\nMOVE ps[1], 1\nEND\ntaken: MOVE ps[1], 2\nEND";
            RegisterMapHardware hardware;
            const auto run = RunSource(source, {5, 0}, hardware);
            EXPECT_EQ(run.result, kCommandTableOk);
            EXPECT_EQ(run.parameters[1], flag.taken[jump] ? 2u : 1u);
        }
    }
}

TEST(Registers, MoveToRegisterZeroWritesTheByteAddress)
{
    RegisterMapHardware hardware;
    RunSource("MOVE reg[0], 0x1234\nMOVE reg[1], 0x1234\nEND", {}, hardware);
    EXPECT_EQ(hardware.trace, (std::vector<std::string>{"W 0x0 = 0x48d0", "W 0x1 = 0x1234"}));
}

// A whole-dword move writes without reading; a field move reads the register first; the
// register block is added to destination and source indices.
TEST(Registers, FieldMovesReadFirstAndRegisterBlockOffsetsIndices)
{
    RegisterMapHardware hardware;
    hardware.registers[0x110] = 0xAABBCCDD;
    const auto run = RunSource("SET_REG_BLOCK 0x100\n"
                               "MOVE reg[0x10][15:8], 0x11\n"
                               "MOVE reg[0x20], reg[0x10]\n"
                               "MOVE ps[0], ws[72]\n"
                               "END",
                               {0}, hardware);
    EXPECT_EQ(run.parameters[0], 0x100u);
    EXPECT_EQ(hardware.trace, (std::vector<std::string>{
                                  "R 0x110 = 0xaabbccdd", "W 0x110 = 0xaabb11dd",
                                  "R 0x110 = 0xaabb11dd", "W 0x120 = 0xaabb11dd"}));
}

// Configuration and system I/O accesses take the width of the source alignment.
TEST(Registers, PortModesChooseSpaceAndWidth)
{
    RegisterMapHardware hardware;
    const auto run = RunSource("SET_PCI_PORT\n"
                               "MOVE reg[4], 0x12345678\n"
                               "MOVE ps[0], reg[4][15:0]\n"
                               "SET_SYSIO_PORT\n"
                               "MOVE ps[1], reg[0x10][31:24]\n"
                               "SET_MM_PORT 0\n"
                               "MOVE ps[2], reg[4]\n"
                               "END",
                               {0, 0, 0}, hardware);
    EXPECT_EQ(run.result, kCommandTableOk);
    EXPECT_EQ(hardware.trace,
              (std::vector<std::string>{"PCI W32 0x4 = 0x12345678", "PCI R16 0x4 = 0x12345678",
                                        "IO R8 0x10 = 0x0", "R 0x4 = 0x12345678"}));
    EXPECT_EQ(run.parameters, (std::vector<std::uint32_t>{0x5678, 0, 0x12345678}));
}

TEST(Registers, FrameBufferAndPllOperandsReachTheirCallbacks)
{
    RegisterMapHardware hardware;
    RunSource("SET_FB_BASE 0x40\nMOVE ps[0], fb[2]\nMOVE pll[3], 9\nEND", {0}, hardware);
    EXPECT_EQ(hardware.trace, (std::vector<std::string>{"FB R 0x12 = 0x0", "PLL W 0x3 = 0x9"}));
}

TEST(Registers, DelaysAndPostCodesReachTheirCallbacks)
{
    RegisterMapHardware hardware;
    RunSource("DELAY_MS 2\nDELAY_US 7\nPOST_CODE 0x42\nDEBUG_CODE 1\nNOP\nEND", {}, hardware);
    EXPECT_EQ(hardware.trace,
              (std::vector<std::string>{"DELAY_MS 2", "DELAY_US 7", "POST 0x42"}));
}

// A poll that ends when the status bit appears on the fifth read.
TEST(Registers, PollEndsWhenTheStatusBitFlips)
{
    RegisterMapHardware hardware;
    hardware.SetBitsAfterReads(0x51, 0x80000000, 5);
    const auto run = RunSource("MOVE reg[0x50], 1\n"
                               "poll: DELAY_US 10\n"
                               "TEST reg[0x51], 0x80000000\n"
                               "JUMP_EQ poll\n"
                               "MOVE ps[0], reg[0x51]\n"
                               "END",
                               {0}, hardware);
    EXPECT_EQ(run.result, kCommandTableOk);
    EXPECT_EQ(run.parameters[0], 0x80000000u);
    EXPECT_EQ(std::count(hardware.trace.begin(), hardware.trace.end(), "R 0x51 = 0x80000000"), 2);
    EXPECT_EQ(std::count(hardware.trace.begin(), hardware.trace.end(), "R 0x51 = 0x0"), 4);
    EXPECT_EQ(hardware.delayedMicroseconds, 50u);
}

// Reads and writes through the programs of data table 23: an index/data pair, the register
// index and the port attribute word inserted into the index.
TEST(IndirectIo, ProgramsCarryReadsAndWrites)
{
    const char* programs = "PROGRAM 1\n"
                           "READ 0x20\n"
                           "INSERT_INDEX 16, 0, 0\n"
                           "INSERT_ATTRIBUTE 8, 0, 24\n"
                           "WRITE 0x20\n"
                           "READ 0x21\n"
                           "END_PROGRAM\n"
                           "PROGRAM 0x81\n"
                           "NOP\n"
                           "INSERT_INDEX 16, 0, 0\n"
                           "CLEAR_BITS 8, 24\n"
                           "SET_BITS 1, 31\n"
                           "WRITE 0x20\n"
                           "INSERT_VALUE 0, 0, 0\n"
                           "WRITE 0x21\n"
                           "END_PROGRAM\n";
    RegisterMapHardware hardware;
    const auto run = RunSource("MOVE ws[71], 0x3C\n"
                               "SET_MM_PORT 1\n"
                               "MOVE reg[0x1234], 0xCAFE\n"
                               "MOVE ps[0], reg[0x1234]\n"
                               "SET_MM_PORT 2\n"
                               "MOVE ps[1], reg[0x10]\n"
                               "END",
                               {0, 1}, hardware, programs);
    EXPECT_EQ(run.result, kCommandTableOk);
    EXPECT_EQ(hardware.trace, (std::vector<std::string>{
                                  "IW 0x20 = 0x80001234", "IW 0x21 = 0xcafe",
                                  "IR 0x20 = 0x80001234", "IW 0x20 = 0x3c001234",
                                  "IR 0x21 = 0xcafe"}));
    EXPECT_EQ(run.parameters, (std::vector<std::uint32_t>{0xCAFE, 0}))
        << "a program the table lacks reads 0";
}

struct FailureCase {
    const char* name;
    const char* source;
    std::uint32_t result;
    const char* logged;  // empty: no log line
};

class Failure : public testing::TestWithParam<FailureCase> {};

TEST_P(Failure, StopsWithItsResult)
{
    RegisterMapHardware hardware;
    const auto run = RunSource(GetParam().source, {0}, hardware);
    EXPECT_EQ(run.result, GetParam().result);
    const std::string log = pravik::test::ReadFile("TOOL.LOG");
    if (*GetParam().logged == '\0') {
        EXPECT_EQ(log.find("RunCommandTable()"), std::string::npos) << log;
    } else {
        const std::string prefix = "(Error) RunCommandTable() - command table 1 stopped with "
                                   "result " + std::to_string(GetParam().result) + ": ";
        const std::size_t line = log.find(prefix);
        ASSERT_NE(line, std::string::npos) << log;
        EXPECT_NE(log.substr(line, log.find('\n', line) - line).find(GetParam().logged),
                  std::string::npos)
            << log;
    }
}

const FailureCase kFailureCases[] = {
    {"OpcodeZero", "MOVE ps[0], 1\n.byte 0", kCommandTableBadOpcode, ""},
    {"OpcodeAboveTable", ".byte 0x7B", kCommandTableBadOpcode, ""},
    {"NotSupported53", ".byte 0x53", kCommandTableNotSupported, ""},
    {"NotSupported63", ".byte 0x63", kCommandTableNotSupported, ""},
    {"NotSupported65", ".byte 0x65", kCommandTableNotSupported, ""},
    {"DivideByZero", "DIV ps[0], 0\nEND", kCommandTableDivideByZero, "division by zero"},
    {"EndlessLoop", "loop: JUMP loop", kCommandTableBudgetExhausted,
     "no end after 4194304 instructions"},
    {"CallsItself", "CALL_TABLE 1\nEND", kCommandTableTooDeep,
     "calls nested deeper than 32 tables"},
    {"JumpPastTheTable", "JUMP 0x7FFF\nEND", kCommandTableMalformed,
     "target 0x7fff outside the table of 0xa bytes"},
    {"JumpIntoTheHeader", "JUMP 2\nEND", kCommandTableMalformed, "target 0x2 outside"},
    {"CaseTargetPastTheTable", "SWITCH ps[0][7:0]\nCASE 0, 0x4000\nEND_SWITCH\nEND",
     kCommandTableMalformed, "target 0x4000 outside"},
    {"NoEndOfTable", "MOVE ps[0], 1", kCommandTableMalformed,
     "code runs past the end of the table"},
    {"TruncatedOperand", ".byte 0x02, 0x0D, 0x00", kCommandTableMalformed,
     "code runs past the end of the table"},
    // SWITCH ps[0][7:0] and a broken case list.
    {"SwitchListWithoutEnd", ".byte 0x42, 0x21, 0x00, 0x63, 1, 0x10, 0x00",
     kCommandTableMalformed, "code runs past the end of the table"},
    {"SwitchEntryOfNeitherKind", ".byte 0x42, 0x21, 0x00, 0x11\nEND", kCommandTableMalformed,
     "switch list entry starts with 0x11"},
    {"WorkSpacePastTheFrame", ".workspace 4\nMOVE ws[1], 1\nEND", kCommandTableMalformed,
     "work-space dword 1 beyond the frame's 1 dwords"},
    {"WorkSpaceOfAFrameWithNone", "MOVE ps[0], ws[0]\nEND", kCommandTableMalformed,
     "work-space dword 0 beyond the frame's 0 dwords"},
    {"DataReadPastTheImage", "SET_DATA_BLOCK 0xFF\nMOVE ps[0], id[0xFFFF]\nEND",
     kCommandTableMalformed, "outside the image of 0x10000 bytes"},
    {"SkipPastTheTable", ".byte 0x7A, 0xFF, 0x00\nEND", kCommandTableMalformed,
     "skipped data runs past the end of the table"},
    {"IndirectProgramWithoutTable", "SET_MM_PORT 1\nMOVE ps[0], reg[1]\nEND",
     kCommandTableMalformed, "indirect I/O program 0x1 used but the image has no indirect I/O"},
};

INSTANTIATE_TEST_SUITE_P(Malformed, Failure, testing::ValuesIn(kFailureCases),
                         [](const auto& entry) { return std::string(entry.param.name); });

TEST(IndirectIo, TableWithoutTerminatorOrEndStopsTheRun)
{
    const struct {
        std::vector<std::uint8_t> table;
        const char* logged;
    } cases[] = {
        {{6, 0, 1, 1, 1, 2}, "indirect I/O table at"},             // no 0 byte
        {{9, 0, 1, 1, 1, 1, 2, 0x20, 0}, "runs off its table"},    // no op 9
        {{8, 0, 1, 1, 1, 1, 0x0C, 0}, "unknown indirect I/O op 0xc"},
        {{0xFF, 0xFF, 1, 1, 1, 1, 9, 3, 0, 0}, "lies outside the image"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.logged);
        pravik::sim::VbiosImageBuilder builder;
        builder.SetDataTable(23, entry.table);
        builder.SetCommandTableSource(1, "SET_MM_PORT 1\nMOVE ps[0], reg[1]\nEND");
        RegisterMapHardware hardware;
        const auto run = RunImageTable(builder.Build(), 1, {0}, hardware);
        EXPECT_EQ(run.result, kCommandTableMalformed);
        EXPECT_NE(pravik::test::ReadFile("TOOL.LOG").find(entry.logged), std::string::npos);
    }
}

TEST(Tables, AbsentTableRunsNothing)
{
    RegisterMapHardware hardware;
    const auto run = RunImageTable(pravik::sim::VbiosImageBuilder().Build(), 7, {0}, hardware);
    EXPECT_EQ(run.result, kCommandTableOk);
    EXPECT_TRUE(hardware.trace.empty());
}

TEST(Tables, HeaderOutsideTheImageOrTooShortIsMalformed)
{
    for (std::uint16_t size : {std::uint16_t{4}, std::uint16_t{0xFFFF}}) {
        SCOPED_TRACE(size);
        pravik::sim::VbiosImageBuilder builder;
        builder.SetCommandTable(1, {static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                                    1, 1, 0, 0, 0x5B});
        RegisterMapHardware hardware;
        EXPECT_EQ(RunImageTable(builder.Build(), 1, {}, hardware).result, kCommandTableMalformed);
    }
}

TEST(Tables, NoImageIsMalformed)
{
    CommandTableContext context;
    context.imageSize = 0x20000;
    RegisterMapHardware hardware;
    EXPECT_EQ(RunCommandTable(context, 0, hardware), kCommandTableMalformed);
}

}  // namespace
