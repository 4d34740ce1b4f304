#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/platform/sim/vbios/assembler_text.h"
#include "pravik/platform/sim/vbios/command_table_assembler.h"
#include "pravik/platform/sim/vbios/indirect_io_assembler.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using pravik::sim::AssembleCommandTable;
using pravik::sim::AssemblerError;

Bytes Code(const std::string& source)
{
    const Bytes table = AssembleCommandTable(source);
    return Bytes(table.begin() + 6, table.end());
}

struct Encoding {
    const char* source;
    Bytes code;
};

// Attribute byte: source type in bits 0-2, source alignment in 3-5, destination alignment
// in 6-7; the opcode of a group of six follows the destination kind.
TEST(CommandTableAssembler, EncodesOperandsAlignmentsAndImmediates)
{
    const Encoding encodings[] = {
        {"MOVE reg[0x1234], 0x11223344", {0x01, 0x05, 0x34, 0x12, 0x44, 0x33, 0x22, 0x11}},
        {"MOVE ws[0][23:16], 0x5A", {0x03, 0xA5, 0x00, 0x5A}},
        {"MOVE ps[1][15:0], 0x1234", {0x02, 0x0D, 0x01, 0x34, 0x12}},
        {"AND ws[0], ps[1][15:0]", {0x09, 0x09, 0x00, 0x01}},
        {"OR fb[2][31:24], reg[0x10][23:16]", {0x10, 0xF0, 0x02, 0x10, 0x00}},
        {"XOR pll[3], mc[4]", {0x6B, 0x07, 0x03, 0x04}},
        {"ADD mc[1][15:8], id[0x0102][15:8]", {0x30, 0x6C, 0x01, 0x02, 0x01}},
        {"SUB ws[2][31:16], ws[3][31:16]", {0x33, 0x9A, 0x02, 0x03}},
        {"SHIFT_FIELD_LEFT ws[0][15:8], 4", {0x15, 0x28, 0x00, 0x04}},
        {"SHIFT_FIELD_RIGHT reg[1], 2", {0x19, 0x00, 0x01, 0x00, 0x02}},
        {"CLEAR ps[0][23:8]", {0x55, 0x10, 0x00}},
        {"MASK ps[0][15:8], 0x0F, 0xA0", {0x5D, 0x65, 0x00, 0x0F, 0xA0}},
        {"MUL ps[0][23:16], 7", {0x20, 0xA5, 0x00, 0x07}},
        {"DIV ws[0], ps[1]", {0x27, 0x01, 0x00, 0x01}},
        {"COMPARE reg[2], 5", {0x3C, 0x05, 0x02, 0x00, 0x05, 0x00, 0x00, 0x00}},
        {"TEST ws[1][7:0], 0x80", {0x4C, 0x25, 0x01, 0x80}},
        {"SHIFT_LEFT ps[0], ws[67]", {0x6E, 0x02, 0x00, 0x43}},
        {"SHIFT_RIGHT ps[0], 3", {0x74, 0x05, 0x00, 0x03, 0x00, 0x00, 0x00}},
        {"SET_FB_BASE ws[2]", {0x3B, 0x02, 0x02}},
        {"SET_MM_PORT 1", {0x37, 0x01, 0x00}},
        {"SET_PCI_PORT", {0x38}},
        {"SET_SYSIO_PORT", {0x39}},
        {"SET_REG_BLOCK 0x0120", {0x3A, 0x20, 0x01}},
        {"SET_DATA_BLOCK 0xFF", {0x66, 0xFF}},
        {"CALL_TABLE 67", {0x52, 0x43}},
        {"DELAY_MS 10", {0x50, 0x0A}},
        {"DELAY_US 20", {0x51, 0x14}},
        {"POST_CODE 0x42", {0x62, 0x42}},
        {"DEBUG_CODE 3", {0x79, 0x03}},
        {"SKIP_DATA 1, 2, 3", {0x7A, 0x03, 0x00, 0x01, 0x02, 0x03}},
        {"NOP", {0x5A}},
        {"END", {0x5B}},
        {".byte 0x53, 0", {0x53, 0x00}},
    };
    for (const Encoding& encoding : encodings) {
        SCOPED_TRACE(encoding.source);
        EXPECT_EQ(Code(encoding.source), encoding.code);
    }
}

TEST(CommandTableAssembler, ResolvesLabelsFromTheTableStart)
{
    const Bytes code = Code("start: NOP\n"
                            "SWITCH ps[0][7:0]\n"
                            "CASE 1, start\n"
                            "CASE 2, done\n"
                            "END_SWITCH\n"
                            "JUMP_NE start ; back\n"
                            "done: END");
    EXPECT_EQ(code, (Bytes{0x5A, 0x42, 0x21, 0x00, 0x63, 0x01, 0x06, 0x00, 0x63, 0x02, 0x17, 0x00,
                           0x5A, 0x5A, 0x49, 0x06, 0x00, 0x5B}));
}

TEST(CommandTableAssembler, WritesTheHeader)
{
    const Bytes table = AssembleCommandTable(".workspace 8\n.parameters 3\n.revision 2, 1\nEND");
    EXPECT_EQ(table, (Bytes{0x07, 0x00, 0x02, 0x01, 0x08, 0x0C, 0x5B}));
}

TEST(CommandTableAssembler, RejectsBadText)
{
    const char* sources[] = {
        "FROB ps[0]",
        "MOVE ps[0]",
        "MOVE 5, ps[0]",
        "MOVE ps[0][15:0], ps[1][7:0]",
        "MOVE ps[0][11:4], 1",
        "MOVE ps[0], ps[1][19:4]",
        "MOVE ps[0][7:0], 0x100",
        "MOVE ps[256], 1",
        "MOVE xx[1], 1",
        "JUMP nowhere",
        "a: NOP\na: NOP",
        "SWITCH ps[0]\nNOP",
        "SWITCH ps[0]",
        "CASE 1, a",
        ".parameters 32",
        ".workspace 256",
    };
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        EXPECT_THROW(AssembleCommandTable(source), AssemblerError);
    }
}

TEST(IndirectIoAssembler, WritesEntriesEndDistancesAndTerminator)
{
    const Bytes table = pravik::sim::AssembleIndirectIoTable("PROGRAM 1\n"
                                                            "READ 0x1234\n"
                                                            "INSERT_INDEX 16, 0, 2\n"
                                                            "END_PROGRAM\n"
                                                            "PROGRAM 0x81\n"
                                                            "CLEAR_BITS 8, 24\n"
                                                            "SET_BITS 1, 31\n"
                                                            "INSERT_ATTRIBUTE 4, 0, 8\n"
                                                            "INSERT_VALUE 0, 0, 0\n"
                                                            "WRITE 0x1235\n"
                                                            "NOP\n"
                                                            "END_PROGRAM");
    EXPECT_EQ(table, (Bytes{0x28, 0x00, 0x01, 0x01,                         // header
                            0x01, 0x01, 0x02, 0x34, 0x12, 0x06, 0x10, 0x00, 0x02,
                            0x09, 0x0A, 0x00,                               // distance 9 + 1
                            0x01, 0x81, 0x04, 0x08, 0x18, 0x05, 0x01, 0x1F, 0x07, 0x04, 0x00,
                            0x08, 0x08, 0x00, 0x00, 0x00, 0x03, 0x35, 0x12, 0x00,
                            0x09, 0x21, 0x00, 0x00}));
    EXPECT_THROW(pravik::sim::AssembleIndirectIoTable("READ 0x10000"), AssemblerError);
    EXPECT_THROW(pravik::sim::AssembleIndirectIoTable("JUMP 1"), AssemblerError);
}

}  // namespace
