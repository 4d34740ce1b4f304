#include "pravik/platform/sim/vbios/indirect_io_assembler.h"

#include <string>

#include "pravik/platform/sim/vbios/assembler_text.h"

namespace pravik::sim {

namespace {

constexpr std::size_t kHeaderSize = 4;

struct Entry {
    const char* name;
    std::uint8_t op;
    std::size_t operands;
    unsigned firstOperandBits;
};

constexpr Entry kEntries[] = {
    {"NOP", 0, 0, 0},          {"PROGRAM", 1, 1, 8},          {"READ", 2, 1, 16},
    {"WRITE", 3, 1, 16},       {"CLEAR_BITS", 4, 2, 8},       {"SET_BITS", 5, 2, 8},
    {"INSERT_INDEX", 6, 3, 8}, {"INSERT_ATTRIBUTE", 7, 3, 8}, {"INSERT_VALUE", 8, 3, 8},
};

void AssembleEntry(std::vector<std::uint8_t>& table, const AsmLine& line)
{
    if (!line.label.empty()) {
        throw AssemblerError(line.number, "labels are not used here");
    }
    if (line.mnemonic == "END_PROGRAM") {
        ExpectOperandCount(line, 0);
        const auto distance = static_cast<std::uint32_t>(table.size() - kHeaderSize + 1);
        table.push_back(9);
        AppendLittleEndian(table, distance, 2);
        return;
    }
    for (const Entry& entry : kEntries) {
        if (line.mnemonic != entry.name) {
            continue;
        }
        ExpectOperandCount(line, entry.operands);
        table.push_back(entry.op);
        for (std::size_t i = 0; i < entry.operands; ++i) {
            const unsigned bits = i == 0 ? entry.firstOperandBits : 8;
            AppendLittleEndian(table, ParseAsmField(line.operands[i], bits, line.number),
                               bits / 8);
        }
        return;
    }
    throw AssemblerError(line.number, "unknown entry '" + line.mnemonic + "'");
}

}  // namespace

std::vector<std::uint8_t> AssembleIndirectIoTable(std::string_view source)
{
    std::vector<std::uint8_t> table(kHeaderSize, 0);
    for (const AsmLine& line : SplitAssembly(source)) {
        AssembleEntry(table, line);
    }
    table.push_back(0);
    if (table.size() > 0xFFFF) {
        throw AssemblerError(0, "table larger than 64 KB");
    }
    StoreLittleEndian(table, 0, static_cast<std::uint32_t>(table.size()), 2);
    table[2] = 1;
    table[3] = 1;
    return table;
}

}  // namespace pravik::sim
