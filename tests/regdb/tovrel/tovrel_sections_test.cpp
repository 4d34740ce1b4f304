/*
 * Feeds short descriptions through ParseText, section by section, and checks both the resulting
 * objects and the exact diagnostics. Small builders wrap a fragment in the surrounding sections,
 * so that a test spells out just the part it is about. The expected messages contain line numbers,
 * which ties them to how many lines those builders put before the fragment. Tests that read values
 * assert a successful parse first, while the error tables walk through their cases and go on after
 * a mismatch. Some tests also read the chip after a failed parse, to pin down what is kept.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/regdb/tovrel/tovrel_files.h"

namespace {

using pravik::test::ChipWithRegisters;
using pravik::test::ChipWithSection;
using pravik::test::kChipHeader;
using pravik::test::ParseText;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kInfo = "SECTION_START CHIP_INFO DESCRIPTION = \"d\"; RELEASE = \"r\"; SECTION_END\n";

std::string WithSpace(const std::string& attributes)
{
    return std::string(kInfo) + "SECTION_START CHIP_SPACES\nCHIP_SPACE SP {\n" + attributes + "\n};\nSECTION_END\n";
}

// Takes the last space in the chip's list, which is the one WithSpace declared. The list must not
// be empty, so callers assert that the parse opened before they call this. The result refers into
// the chip held by the outcome, which has to stay alive while it is used.
const cADDRSPACE& OnlySpace(const pravik::test::ParseOutcome& outcome)
{
    return *outcome.chip->getAddrSpaces().back();
}

// Covers what decides success for a file as a whole: required sections, the parse mode, skipped
// and unknown sections, and order. The same text can pass or fail by mode: the info section alone
// fails under kParseWholeFile for want of CHIP_SPACES but opens under kParseChipInfo.
TEST(TovrelSections, FileLevelRules)
{
    struct Case {
        std::string text;
        int mode;
        bool opened;
        std::vector<std::string> messages;
    };
    // Follows the skipped CHIP_REGISTERS section in one case. The file still opens, so the junk
    // inside the skipped section does no harm and reading picks up again at the next section.
    const std::string blocks = "SECTION_START BLOCK_INFO DESCRIPTION = \"b\"; SECTION_END\n";
    const Case cases[] = {
        {"", kParseWholeFile, false,
         {"  chip.tovrel (0): error -> A CHIP_INFO section is required in this file.\n",
          "  chip.tovrel (0): error -> A CHIP_SPACES section is required in this file.\n"}},
        {kInfo, kParseWholeFile, false, {"  chip.tovrel (1): error -> A CHIP_SPACES section is required in this file.\n"}},
        {kInfo, kParseChipInfo, true, {}},
        {std::string(kInfo) + "SECTION_START BLOCK_INFO junk", kParseUpToBlocks, true, {}},
        {std::string(kChipHeader) + "SECTION_START CHIP_REGISTERS DESCRIPTION junk ; SECTION_END\n" + blocks,
         kParseWholeFile, true, {"\n  WARNING:  Skipping section 'CHIP_REGISTERS' (unrecognized)....\n\n"}},
        {std::string(kChipHeader) + "SECTION_START MY_SECTION SECTION_END\n", kParseWholeFile, false, {}},
        {std::string(kChipHeader) + "DESCRIPTION", kParseWholeFile, false,
         {"chip.tovrel(8): error a1536: Asic: 'DESCRIPTION' Expected section start token 'SECTION_START'.\n\n"}},
        {std::string(kChipHeader) + "SECTION_START BLOCK_REGISTERS SECTION_END\n", kParseWholeFile, false,
         {"  ERROR: readBlockRegisters() Block object is null\n"}},
        {std::string(kChipHeader) + kInfo, kParseWholeFile, false, {"  ERROR:  CHIP_INFO redefined on line 8\n"}},
        {std::string(kChipHeader) + "SECTION_START CHIP_INFO DESCRIPTION = \"d\" RELEASE", kParseWholeFile, false,
         {"chip.tovrel(8): error s779: Syntax: ';' expected\n\n"}},
    };
    for (const Case& c : cases) {
        const auto outcome = ParseText(c.text, c.mode);
        EXPECT_EQ(outcome.opened, c.opened) << c.text << "\n" << outcome.output;
        for (const std::string& message : c.messages) {
            EXPECT_THAT(outcome.output, HasSubstr(message)) << c.text;
        }
        // An empty message list is a check of its own: the output must not contain the lower-case
        // word "error". That holds for the MY_SECTION case as well, which fails to open without
        // such a message.
        if (c.messages.empty()) {
            EXPECT_THAT(outcome.output, Not(HasSubstr("error"))) << c.text;
        }
    }
}

// Shows how repeated statements differ. A second DESCRIPTION is reported but still replaces the
// first, a second ASIC_VENDOR_ID replaces the first value, and each ASIC_DEVICE_ID is added to a
// list in file order.
TEST(TovrelSections, ChipInfoStatements)
{
    const auto outcome = ParseText(std::string(R"(SECTION_START CHIP_INFO
CHIP_NAME = "chip"; DESCRIPTION = "one"; ASIC_VENDOR_ID = 0x1022; ASIC_VENDOR_ID = 0x1002;
ASIC_DEVICE_ID = 0x6700; ASIC_DEVICE_ID = 0x6701; DESCRIPTION = "two";
SECTION_END
)") + kChipHeader);
    EXPECT_FALSE(outcome.opened);
    EXPECT_THAT(outcome.output, HasSubstr("  ERROR:  Chip DESCRIPTION redefined on line 3\n"));
    EXPECT_THAT(outcome.output, HasSubstr("  chip.tovrel (4): error -> No RELEASE has been defined for this ASIC in the "
                                          "CHIP_INFO section.\n"));
    // The parse has failed by now, yet the chip is still there with the values that were read, so
    // these checks do not depend on success.
    EXPECT_EQ(outcome.chip->nameView(), "chip");
    EXPECT_EQ(outcome.chip->description.view(), "two");
    EXPECT_EQ(outcome.chip->vendorId, 0x1002);
    EXPECT_EQ(outcome.chip->getDeviceIds(), (std::vector<std::uint32_t>{0x6700, 0x6701}));

    // SIZE is a proper attribute of an address space, but keywords are checked per section, so
    // CHIP_INFO turns it down.
    const auto unknown = ParseText("SECTION_START CHIP_INFO SIZE = 1; SECTION_END\n");
    EXPECT_THAT(unknown.output, HasSubstr("chip.tovrel(1): error a1024: Asic: 'SIZE' illegal/unexpected keyword.\n\n"));
}

// Each description here is valid; the checks are on values that are derived or filled in by
// default, not just copied from the text.
TEST(TovrelSections, AddressSpaceValues)
{
    // 4 KB becomes 4 * 1024 = 4096 bytes. With no TRAP_RANGE given, the range covers the whole
    // space, so its high end is 4096 - 1 = 4095, and the trap default is set to disabled.
    const auto sized = ParseText(WithSpace("TYPE = MM; DESCRIPTION = \"x\"; BASE = FIXED 0x100; SIZE = 4 KB;"));
    ASSERT_TRUE(sized.opened) << sized.output;
    EXPECT_EQ(OnlySpace(sized).size, 4096u);
    EXPECT_EQ(OnlySpace(sized).baseAddress, 0x100u);
    EXPECT_EQ(OnlySpace(sized).getTrapRanges()[0].high, 4095u);
    EXPECT_EQ(OnlySpace(sized).flags, cADDRSPACE::kTrapDefaultDisable);

    // A sparse space has no SIZE of its own. It gets 0xFFFFFFFF as its size, and its trap range
    // runs from 0 to that same value, without the subtraction of one seen for a sized space.
    const auto sparse = ParseText(WithSpace("TYPE = IO; DESCRIPTION = \"x\"; BASE = SPARSE;"));
    ASSERT_TRUE(sparse.opened) << sparse.output;
    EXPECT_EQ(OnlySpace(sparse).size, 0xFFFFFFFFu);
    ASSERT_EQ(OnlySpace(sparse).getTrapRanges().size(), 1u);
    EXPECT_EQ(OnlySpace(sparse).getTrapRanges()[0].high, 0xFFFFFFFFu);
    EXPECT_EQ(OnlySpace(sparse).getTrapRanges()[0].low, 0u);

    // A TRAP_RANGE with a single number means a range of one address, so high and low are both
    // 0x10. It takes the place of the default range, which is why the list still holds one entry.
    const auto trapped = ParseText(WithSpace("TYPE = CFG; DESCRIPTION = \"x\"; BASE = OFFSET GPUF0REG 8; SIZE = 256; "
                                             "IRQ = REQUIRED; IRQ_DEFAULT = ENABLE; TRAP_RANGE = 0x10; TRAP_DEFAULT = ENABLE;"));
    ASSERT_TRUE(trapped.opened) << trapped.output;
    const cADDRSPACE& cfg = OnlySpace(trapped);
    ASSERT_EQ(cfg.getTrapRanges().size(), 1u);
    EXPECT_EQ(cfg.getTrapRanges()[0].high, 0x10u);
    EXPECT_EQ(cfg.getTrapRanges()[0].low, 0x10u);
    EXPECT_EQ(cfg.flags, cADDRSPACE::kIrqRequired | cADDRSPACE::kIrqDefaultEnable | cADDRSPACE::kTrapDefaultEnable);
    EXPECT_EQ(cfg.offsetBaseName.view(), "GPUF0REG");

    // The three BASE_ names and the shift together make up the base calculation that a BLOCK space
    // needs. Without ALLOCATE the allocation equals the size, 16 bytes. The shift keeps its low
    // eight bits: 0x10C is stored as 0x0C.
    const auto block = ParseText(WithSpace("TYPE = MM; DESCRIPTION = \"x\"; BASE = BLOCK; SIZE = 16; BASE_BLOCK_NAME = \"B\"; "
                                           "BASE_REG_NAME = \"R\"; BASE_FLD_NAME = \"F\"; BASE_LEFT_SHIFT_BITS = 0x10C;"));
    ASSERT_TRUE(block.opened) << block.output;
    EXPECT_TRUE(OnlySpace(block).hasBaseCalc);
    EXPECT_EQ(OnlySpace(block).allocation, 16u);
    EXPECT_EQ(OnlySpace(block).baseLeftShift, 0x0C);

    // SYSTEM is stored as the internal type, and such a space opens with neither DESCRIPTION nor
    // BASE, which an MM space must have. 2 MB is 2 << 20 = 2097152 bytes.
    const auto other = ParseText(WithSpace("TYPE = SYSTEM; SIZE = 2 MB; DOC_TOKEN = \"none\";"));
    ASSERT_TRUE(other.opened) << other.output;
    EXPECT_EQ(OnlySpace(other).type, cADDRSPACE::kInternal);
    EXPECT_EQ(OnlySpace(other).size, 2u << 20);
}

// Each case breaks a rule on one attribute or on a combination of them. Combinations can be judged
// only once the whole space has been read, so several missing attributes are reported together, as
// the first case shows.
TEST(TovrelSections, AddressSpaceRules)
{
    struct Case {
        const char* attributes;
        std::vector<std::string> messages;
    };
    const std::string at = "  chip.tovrel (5): error -> ";
    const std::string object = "  chip.tovrel (3): error -> 'SP' ";
    // Ranges are written high first, so 0 : 0x10 is refused. In a 16 byte space the offsets run
    // from 0 to 15, so 0x10 is one past the end. Allocating a DWORD gives 4 bytes, too few for the
    // 8 byte BLOCK space. Keywords are also checked per attribute: ENABLE suits IRQ_DEFAULT but
    // not IRQ.
    const Case cases[] = {
        {"SIZE = 4;", {at + "'SP' No TYPE has been defined for this space in the CHIP_SPACES section.\n",
                       at + "'SP' No DESCRIPTION has been defined for this space in the CHIP_SPACES section.\n",
                       at + "'SP' No BASE has been defined for this space in the CHIP_SPACES section.\n"}},
        {"TYPE = MM; DESCRIPTION = \"x\"; BASE = SPARSE; SIZE = 4;",
         {at + "'SP' SPARSE spaces cannot have a defined SIZE in the CHIP_SPACES section.\n"}},
        {"TYPE = INT;", {at + "'SP' Non-SPARSE spaces must have a defined SIZE in the CHIP_SPACES section.\n"}},
        {"TYPE = INT; SIZE = 4; BASE_LEFT_SHIFT_BITS = 2;",
         {at + "You have to specify BASE_BLOCK_NAME, BASE_REG_NAME, and BASE_FLD_NAME  if you have a specified "
               "BASE_LEFT_SHIFT_BITS for this address space.\n"}},
        {"TYPE = MM; DESCRIPTION = \"x\"; BASE = FIXED 0; SIZE = 4; ALLOCATE = DWORD;",
         {object + "You can only specify a COBBEL_ALLOCATE parameter for BLOCK apertures.\n"}},
        {"TYPE = INT; SIZE = 4; TRAP_RANGE = 1;", {at + "No COBBEL_TRAP_DEFAULT has been defined in this CHIP_SPACE section.\n"}},
        {"TYPE = INT; SIZE = 4; TRAP_DEFAULT = DISABLE;",
         {at + "No COBBEL_TRAP_RANGE has been defined in this CHIP_SPACE section although a COBBEL_TRAP_DEFAULT has.\n"}},
        {"TYPE = CFG; DESCRIPTION = \"x\"; BASE = FIXED 0; SIZE = 4;",
         {at + "No COBBEL_IRQ has been defined in this configuration CHIP_SPACE section.\n",
          at + "No COBBEL_IRQ_DEFAULT has been defined in this configuration CHIP_SPACE section.\n"}},
        {"TYPE = INT; SIZE = 4; IRQ = NONE;",
         {at + "COBBEL_IRQ and COBBEL_IRQ_DEFAULT can only be specified for configuration (CFG) spaces.\n"}},
        {"TYPE = INT; SIZE = 4; TYPE = INT;", {"  ERROR:  Address Space TYPE redefined on line 4\n"}},
        {"TYPE = MM; DESCRIPTION = \"x\"; BASE = BLOCK; SIZE = 4;",
         {object + "Aperture is BLOCK mapped but there is no base calculation specified in the TOVREL file.\n",
          at + "readChipSpaces(): AddrSpace could not be validated\n"}},
        {"TYPE = MM; DESCRIPTION = \"x\"; BASE = BLOCK; SIZE = 8; ALLOCATE = DWORD; BASE_BLOCK_NAME = \"B\"; "
         "BASE_REG_NAME = \"R\"; BASE_FLD_NAME = \"F\"; BASE_LEFT_SHIFT_BITS = 4;",
         {object + "Only allocating 4 bytes for a 8 byte BLOCK aperture.\n"}},
        {"TYPE = INT; SIZE = 4; TRAP_RANGE = 0 : 0x10; TRAP_DEFAULT = ENABLE;",
         {"  chip.tovrel (4): error -> 'RANGE' must be high:low where high >= low.\n"}},
        {"TYPE = INT; SIZE = 16; TRAP_RANGE = 0x10 : 0; TRAP_DEFAULT = ENABLE;",
         {"  chip.tovrel (4): error -> 'RANGE' Trap range (0x10:0x0) lies outside the 16 byte 'SP' aperture (0 bytes "
          "allocated).\n"}},
        {"TYPE = INT; SIZE = 4; IRQ = ENABLE;", {"chip.tovrel(4): error a1024: Asic: 'ENABLE' illegal/unexpected keyword.\n"}},
        {"TYPE = INT; SIZE = 4; ALLOCATE = KB;", {"chip.tovrel(4): error a1024: Asic: 'KB' illegal/unexpected keyword.\n"}},
        {"TYPE = INT; SIZE = 4; BASE = R;", {"chip.tovrel(4): error a1024: Asic: 'R' illegal/unexpected keyword.\n"}},
        {"TYPE = INT; SIZE = 4; CHIP_NAME = \"x\";",
         {"chip.tovrel(4): error a1024: Asic: 'CHIP_NAME' illegal/unexpected keyword.\n"}},
    };
    for (const Case& c : cases) {
        const auto outcome = ParseText(WithSpace(c.attributes));
        EXPECT_FALSE(outcome.opened) << c.attributes;
        // Messages are matched as substrings, so a case may print more than it lists. The list
        // names what must appear, not the full output.
        for (const std::string& message : c.messages) {
            EXPECT_THAT(outcome.output, HasSubstr(message)) << c.attributes;
        }
    }
}

// Reads three kinds of chip-level sections from one file and checks the numbers and sizes worked
// out for their entries.
TEST(TovrelSections, StreamsMemoriesAndBoardConfigurations)
{
    const auto outcome = ParseText(ChipWithSection(R"(SECTION_START CHIP_STREAMS
CHIP_STREAM S0 { DESCRIPTION = "a"; DIRECTION = INPUT; };
CHIP_STREAM S1 { DESCRIPTION = "b"; DIRECTION = BIDIRECTIONAL; TYPE = DWORD; };
CHIP_STREAM S7 { DESCRIPTION = "c"; DIRECTION = OUTPUT; STREAM_ID = 7; };
SECTION_END
SECTION_START CHIP_MEMORIES
CHIP_MEMORY M0 { DESCRIPTION = "m"; SIZE = 32 x 1024; FLAGS = R; };
CHIP_MEMORY M1 { DESCRIPTION = "n"; SIZE = 2 KB; };
SECTION_END
SECTION_START CHIP_PARAMETERS
COBBEL_BOARD_CFGS { BOARD_A = "first"; BOARD_B = "second  "; };
SECTION_END)"));
    ASSERT_TRUE(outcome.opened) << outcome.output;
    const auto& streams = outcome.chip->getStreams();
    ASSERT_EQ(streams.size(), 3u);
    // S0 and S1 give no STREAM_ID and are numbered 0 and 1 by position. S7 states its own, so it
    // gets 7 although it is third in the list.
    EXPECT_EQ(streams[0]->number, 0u);
    EXPECT_EQ(streams[1]->number, 1u);
    EXPECT_EQ(streams[2]->number, 7u);
    // BIDIRECTIONAL has no separate query here; it answers true to both directions.
    EXPECT_TRUE(streams[1]->isInput() && streams[1]->isOutput());
    EXPECT_EQ(streams[1]->typeName.view(), "DWORD");
    const auto& memories = outcome.chip->getMemories();
    ASSERT_EQ(memories.size(), 2u);
    // The form 32 x 1024 means entry width in bits times number of entries: 32 * 1024 = 32768
    // bits, or 4096 bytes. M1 gives a plain size instead, and 2 KB is taken as 2048 bytes.
    EXPECT_EQ(memories[0]->sizeInBytes(), 4096u);
    EXPECT_EQ(memories[0]->entryWidth, 32u);
    EXPECT_EQ(memories[0]->entryCount, 1024u);
    EXPECT_EQ(memories[0]->access, cMEMORY::kReadOnly);
    EXPECT_EQ(memories[1]->sizeInBytes(), 2048u);
    EXPECT_EQ(memories[1]->number, 1u);
    const auto& cfgs = outcome.chip->getBoardCfgs();
    ASSERT_EQ(cfgs.size(), 2u);
    EXPECT_EQ(cfgs[1]->cfgName.view(), "BOARD_B");
    // The source text ends in two blanks, which are cut off before the text is stored.
    EXPECT_EQ(cfgs[1]->cfgText.view(), "second");
}

TEST(TovrelSections, StreamMemoryAndParameterErrors)
{
    struct Case {
        const char* section;
        std::vector<std::string> messages;
    };
    // The second FLAGS statement yields two messages, one for the repeated statement and one for
    // the access value already set. The missing SIZE is reported as well, so one run shows all the
    // faults of that memory.
    const Case cases[] = {
        {"SECTION_START CHIP_STREAMS CHIP_STREAM S { DESCRIPTION = \"a\"; DIRECTION = MEMORY; }; SECTION_END",
         {"  chip.tovrel (8): error -> 'S' - Illegal stream direction 'MEMORY' specified.\n"}},
        {"SECTION_START CHIP_STREAMS CHIP_STREAM S { }; SECTION_END",
         {"  chip.tovrel (8): error -> 'S' No DIRECTION has been defined for this stream in the BLOCK_STREAM section.\n",
          "  chip.tovrel (8): error -> 'S' No DESCRIPTION has been defined for this stream in the BLOCK_STREAM section.\n"}},
        {"SECTION_START CHIP_MEMORIES CHIP_MEMORY M { FLAGS = RW; FLAGS = W; }; SECTION_END",
         {"  ERROR:  Memory FLAGS redefined on line 8\n", "  ERROR:  Memory FLAGS (access) redefined on line 8\n",
          "  chip.tovrel (8): error -> 'M' No SIZE has been defined for this memory in the BLOCK_MEMORY section.\n",
          "chip.tovrel(8): error a1538: Asic: Error parsing section 'CHIP_MEMORIES'.\n\n"}},
        {"SECTION_START CHIP_PARAMETERS SECTION_END",
         {"  chip.tovrel (0): error -> ' ' You must specifiy at least one Cobbel Board Configuration.\n"}},
        {"SECTION_START CHIP_PARAMETERS BOARD = \"x\"; SECTION_END", {"  chip.tovrel (8): error -> COBBEL_BOARD_CFGS expected.\n"}},
        {"SECTION_START CHIP_PARAMETERS", {"  chip.tovrel (8): error -> popToken returned NULL.\n"}},
    };
    for (const Case& c : cases) {
        const auto outcome = ParseText(ChipWithSection(c.section));
        EXPECT_FALSE(outcome.opened) << c.section;
        for (const std::string& message : c.messages) {
            EXPECT_THAT(outcome.output, HasSubstr(message)) << c.section;
        }
    }
}

// Uses SIZE as both a register name and a field name, to show that a keyword is accepted where a
// name is expected. The semicolon after the last register's closing brace may be left out, as
// NARROW does.
TEST(TovrelSections, RegisterHeadsAndWidths)
{
    const auto outcome = ParseText(ChipWithSection(R"(SECTION_START BLOCK_INFO DESCRIPTION = "b"; SECTION_END
SECTION_START BLOCK_REGISTERS
SIZE <GPUF0REG:0x10, 0x20> <TESTIND:4> <GPUF0REG:0x30> 64 R W OVERLAP {
  SIZE 63:32 NUM; x 0 NUM R; };
NARROW <GPUF0REG:0x40> 8 { B 7:0 NUM; } SECTION_END)"));
    ASSERT_TRUE(outcome.opened) << outcome.output;
    const auto& regs = outcome.chip->getBlocks()[0]->getRegisters();
    ASSERT_EQ(regs.size(), 2u);
    const cREGISTER& wide = *regs[0];
    EXPECT_EQ(wide.width, 64u);
    EXPECT_EQ(wide.flags, cREGISTER::kReadable | cREGISTER::kWritable | cREGISTER::kOverlap);
    // Three groups give four offsets, since the first holds two addresses. They stay in written
    // order, 0x10, 0x20, 4 and 0x30, each with the space name of its own group.
    ASSERT_EQ(wide.countOffsets(), 4u);
    EXPECT_EQ(wide.getOffsets()[2].spaceName.view(), "TESTIND");
    EXPECT_EQ(wide.getOffsets()[3].offset, 0x30u);
    EXPECT_EQ(wide.getOffsets()[3].nameView(), "SIZE");
    // The end offset is the last byte covered. A 64-bit register takes 8 bytes, so from 0x30 it
    // ends at 0x30 + 8 - 1 = 0x37.
    EXPECT_EQ(wide.getOffsets()[3].getEndOffset(), 0x37u);
    // A field given as a single number is one bit wide: high and low are both that number.
    EXPECT_EQ(wide.getFields()[1].low, 0u);
    EXPECT_EQ(wide.getFields()[1].high, 0u);

    // Field F uses bit 0 alone, so it fits each width and a failure can come only from the width
    // itself.
    for (const char* width : {"8", "16", "24", "32", "64"}) {
        EXPECT_TRUE(ParseText(ChipWithRegisters(std::string("R <GPUF0REG:0> ") + width + " { F 0 NUM; };")).opened) << width;
    }
    // 12 bits are not a whole number of bytes, so the register is refused.
    const auto odd = ParseText(ChipWithRegisters("R <GPUF0REG:0> 12 { F 0 NUM; };"));
    EXPECT_FALSE(odd.opened);
    EXPECT_THAT(odd.output, HasSubstr("  ERROR:  Registers must be byte-widths wide.\n"));

    const auto noGroup = ParseText(ChipWithRegisters("R GPUF0REG:0> 32 { F 0 NUM; };"));
    EXPECT_THAT(noGroup.output, HasSubstr("chip.tovrel(10): error s779: Syntax: '<' expected\n"));
    // Register access flags are separate words, as in R W. The joined form RW is not accepted
    // here.
    const auto badFlag = ParseText(ChipWithRegisters("R <GPUF0REG:0> 32 RW { F 0 NUM; };"));
    EXPECT_THAT(badFlag.output, HasSubstr("chip.tovrel(10): error a1024: Asic: 'RW' illegal/unexpected keyword.\n"));
}

// A failing register is not taken out again. What was read before the error stays in the tree, and
// the cases stop at different points: within an offset group, at an unknown flag, and at a field
// that does not fit.
TEST(TovrelSections, ARegisterThatFailsKeepsWhatWasRead)
{
    struct Case {
        const char* registers;
        std::vector<std::uint32_t> offsets;
        std::vector<std::string> fields;
    };
    // In the last case B 40:0 exceeds the 32-bit register, yet B itself is kept because it was
    // added before the failure was final. C comes after the error and is missing.
    const Case cases[] = {
        {"R <GPUF0REG:0x10, 0x20 ; 32 { A 0 NUM; };", {0x10, 0x20}, {}},
        {"R <GPUF0REG:0x10> <TESTIND:4> 32 X { A 0 NUM; };", {0x10, 4}, {}},
        {"R <GPUF0REG:0x10> 32 { A 3:0 NUM; B 40:0 NUM; C 1 NUM; };", {0x10}, {"A", "B"}},
    };
    for (const Case& test : cases) {
        const auto outcome = ParseText(ChipWithRegisters(test.registers));
        EXPECT_FALSE(outcome.opened) << test.registers;
        // The register is in its block's list even though reading it failed, and the test relies
        // on that to reach it here.
        const cREGISTER& reg = *outcome.chip->getBlocks()[0]->getRegisters()[0];
        std::vector<std::uint32_t> offsets;
        for (const cOFFSET& offset : reg.getOffsets()) {
            offsets.push_back(offset.offset);
            // Compares addresses: each kept offset must refer to the very register that sits in
            // the block's list, also after a failure.
            EXPECT_EQ(offset.getRegister(), &reg);
        }
        std::vector<std::string> fields;
        for (const cFIELD& field : reg.getFields()) {
            fields.emplace_back(field.nameView());
        }
        EXPECT_EQ(offsets, test.offsets) << test.registers;
        EXPECT_EQ(fields, test.fields) << test.registers;
    }
}

// One register with a field of each kind. The flags are compared for equality, so a flag set
// without need fails the test as much as a missing one.
TEST(TovrelSections, FieldKindsAndFlags)
{
    const auto outcome = ParseText(ChipWithRegisters(R"(R <GPUF0REG:0> 32 {
  A 3:0 NUM DEF = 5 R W;
  B 7:4 ALPHA = MY_MACRO FIX = 3;
  C 11:8 ALPHA { "ZERO", "TWO" = 2, "THREE" } DEF ( ) { X = 1, Y } ZERO(9:8) SET(11);
  D 15:12 INDEX = TESTIND;
  E 31:16 DATA = TESTIND;
};)"));
    ASSERT_TRUE(outcome.opened) << outcome.output;
    // Has to remain a reference. The last check compares the address of fields[4] with the pointer
    // the block returns, and a copy of the list would have other addresses.
    const auto& fields = outcome.chip->getBlocks()[0]->getRegisters()[0]->getFields();
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0].kind, cFIELD::kNum);
    EXPECT_EQ(fields[0].flags, cFIELD::kReadable | cFIELD::kWritable | cFIELD::kHasDefault);
    EXPECT_EQ(fields[0].defaultValue, 5u);
    EXPECT_EQ(fields[1].alphaMacroName.view(), "MY_MACRO");
    // A field that names a macro stores just the name; its own value table stays empty.
    EXPECT_EQ(fields[1].getAlpha().tableSize(), 0u);
    // B states no access flag and no DEF. FIX = 3 alone makes it readable, fixed and supplied with
    // a default.
    EXPECT_EQ(fields[1].flags, cFIELD::kReadable | cFIELD::kHasDefault | cFIELD::kFixed);
    const cFIELD& alpha = fields[2];
    EXPECT_EQ(alpha.flags, cFIELD::kHasDefault | cFIELD::kHasDefaultList);
    // Bits 11:8 are four bits, so the table has 2^4 = 16 entries. "ZERO" takes index 0, "TWO" is
    // placed at 2, and "THREE" goes on from there at 3. Index 1 was passed over and counts as
    // reserved.
    EXPECT_EQ(alpha.getAlpha().tableSize(), 16u);
    EXPECT_STREQ(alpha.getAlpha().getAlpha(0), "ZERO");
    EXPECT_TRUE(alpha.getAlpha().isReserved(1));
    EXPECT_STREQ(alpha.getAlpha().getAlpha(3), "THREE");
    // The masks use bit positions of the register, not of the field: ZERO(9:8) gives 0x200 + 0x100
    // = 0x300, and SET(11) gives 0x800.
    EXPECT_EQ(alpha.getZeroBits(), 0x300u);
    EXPECT_EQ(alpha.getSetBits(), 0x800u);
    EXPECT_EQ(fields[3].kind, cFIELD::kIndex);
    EXPECT_EQ(fields[4].indirectSpaceName.view(), "TESTIND");
    // The block finds a DATA field by the space it gives access to, and returns the field held in
    // the register, not a copy.
    EXPECT_EQ(outcome.chip->getBlocks()[0]->findData("TESTIND"), &fields[4]);
}

// Line breaks and comments must not change the result, so the checks look at what would be lost if
// a token were missed: flags before a brace, indexes after "=", and flags after a value list.
TEST(TovrelSections, PartsOfARegisterOnLinesOfTheirOwnAndAfterComments)
{
    // Each "{", "=", ":" and separator that the reader looks at before its statement part
    // takes it comes first on its line or after a comment.
    const auto outcome = ParseText(ChipWithRegisters(R"(R <GPUF0REG:0> 32 R W
  /* fields */ {
  A 3:0 ALPHA
    { "TWO"
      = 2 // index
      , "THREE" /* next */
    } R;
  B 7 /* high */ :4 ALPHA // inline list
  { "ZERO" } W;
  C 8
    NUM;
};)"));
    ASSERT_TRUE(outcome.opened) << outcome.output;
    const cREGISTER& reg = *outcome.chip->getBlocks()[0]->getRegisters()[0];
    EXPECT_EQ(reg.flags, cREGISTER::kReadable | cREGISTER::kWritable);
    ASSERT_EQ(reg.getFields().size(), 3u);
    const cALPHA& a = reg.getFields()[0].getAlpha();
    // "TWO" is placed at 2 and nothing fills index 1 before it, so that entry is reserved. "THREE"
    // follows at 3 although a line break and a comment stand around its comma.
    EXPECT_TRUE(a.isReserved(1));
    EXPECT_STREQ(a.getAlpha(2), "TWO");
    EXPECT_STREQ(a.getAlpha(3), "THREE");
    // The access flag after the closing brace belongs to the field, not to the register: A gets R
    // alone and B gets W alone, while the register keeps both of its own.
    EXPECT_EQ(reg.getFields()[0].flags, cFIELD::kReadable);
    EXPECT_STREQ(reg.getFields()[1].getAlpha().getAlpha(0), "ZERO");
    EXPECT_EQ(reg.getFields()[1].flags, cFIELD::kWritable);
    EXPECT_EQ(reg.getFields()[1].low, 4u);
    EXPECT_EQ(reg.getFields()[2].low, 8u);
    EXPECT_EQ(reg.getFields()[2].high, 8u);
}

// Each case fails inside a single field. The list of value names gets the most cases, since each
// token in it limits what may come next.
TEST(TovrelSections, FieldErrors)
{
    struct Case {
        const char* fields;
        std::vector<std::string> messages;
    };
    // A 32-bit register has bits 0 to 31, so bit 32 is out, and 3:5 fails because the high bit
    // comes first. Value indexes stop at 1023 even where the field is wider: 11:0 could hold 1024,
    // but it is refused, and using 1023 twice is a redefinition.
    const Case cases[] = {
        {"F 3 NUM DEF F;", {"Fatal Error:  (2:1059) Unknown error code\n\n"}},
        {"F 3 NUM RW;", {"chip.tovrel(11): error a1024: Asic: 'RW' illegal/unexpected keyword.\n"}},
        {"F 3 CONST;", {"chip.tovrel(11): error a1024: Asic: 'CONST' illegal/unexpected keyword.\n"}},
        {"F 32 NUM;", {"  chip.tovrel (11): error -> 'F' Field bits 32:32 do not fit the 32-bit register.\n"}},
        {"F 3:5 NUM;", {"  chip.tovrel (11): error -> 'F' Field bits 3:5 do not fit the 32-bit register.\n"}},
        {"F 11:0 ALPHA { \"A\" = 1023, \"B\" = 1024, \"C\" = 1023 };",
         {"  ERROR:  Index 1024 exceeds alpha definition width\n", "  ERROR:  Alpha entry at index 1023 is redefined\n",
          "chip.tovrel(11): error a1538: Asic: Error parsing section 'ALPHA_MACROS'.\n\n"}},
        {"F 1:0 ALPHA { \"A\" ; };", {"chip.tovrel(11): error a1024: Asic: ';' illegal/unexpected keyword.\n"}},
        // After a name: one index at most, then the separator; a name in its place is taken with it.
        {"F 1:0 ALPHA { \"A\" = 1 ; };", {"chip.tovrel(11): error a1024: Asic: ';' illegal/unexpected keyword.\n"}},
        {"F 1:0 ALPHA { \"A\" = 1 = 2 };", {"chip.tovrel(11): error a1024: Asic: '=' illegal/unexpected keyword.\n"}},
        {"F 1:0 ALPHA { \"A\" = };", {"chip.tovrel(11): error s780: Syntax: '}' number expected\n"}},
        {"F 1:0 ALPHA { \"A\" B };", {"chip.tovrel(11): error a1024: Asic: '}' illegal/unexpected keyword.\n"}},
        {"F 1:0 ALPHA { A };", {"chip.tovrel(11): error s779: Syntax: '\"' expected\n"}},
    };
    for (const Case& c : cases) {
        const auto outcome = ParseText(ChipWithRegisters(std::string("R <GPUF0REG:0> 32 {\n") + c.fields + "\n};"));
        EXPECT_FALSE(outcome.opened) << c.fields;
        for (const std::string& message : c.messages) {
            EXPECT_THAT(outcome.output, HasSubstr(message)) << c.fields;
        }
    }
    // Bits 63:0 fit this 64-bit register, so the bit range passes and the separate limit of 32
    // bits for value lists is what fails. No list is built then, which leads to the second
    // message.
    const auto wide = ParseText(ChipWithRegisters("R <GPUF0REG:0> 64 {\n F 63:0 ALPHA { \"A\" };\n};"));
    EXPECT_FALSE(wide.opened);
    EXPECT_THAT(wide.output, HasSubstr("  ERROR:  Alpha fields can only range from 1 to 32 bits. width=64\n"));
    EXPECT_THAT(wide.output, HasSubstr("  ERROR: ALPHA setAlpha() aAlpha is null\n"));
}

// The accepted side of the index limit. Twelve bits could count 4096 values, but the table stops
// at 1024 entries, so 1023 is the last index that can have a name. "LOW" takes 0, and "HIGH" jumps
// straight to the end.
TEST(TovrelSections, TwelveBitValueSetTakesIndexesUpTo1023)
{
    const auto outcome = ParseText(ChipWithRegisters("R <GPUF0REG:0> 32 { F 11:0 ALPHA { \"LOW\", \"HIGH\" = 1023 }; };"));
    ASSERT_TRUE(outcome.opened) << outcome.output;
    const cALPHA& alpha = outcome.chip->getBlocks()[0]->getRegisters()[0]->getFields()[0].getAlpha();
    EXPECT_EQ(alpha.tableSize(), 1024u);
    EXPECT_STREQ(alpha.getAlpha(1023), "HIGH");
}

}  // namespace
