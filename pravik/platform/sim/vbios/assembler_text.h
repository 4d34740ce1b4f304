#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pravik::sim {

// A syntax error in assembler text; the message names the line.
class AssemblerError : public std::runtime_error {
public:
    AssemblerError(int line, const std::string& message);
};

// One source line: an optional label ("name:"), a mnemonic and comma-separated operands.
// Comments run from ';' to the end of the line.
struct AsmLine {
    int number = 0;
    std::string label;
    std::string mnemonic;
    std::vector<std::string> operands;
};

std::vector<AsmLine> SplitAssembly(std::string_view text);

// Decimal or 0x-prefixed hexadecimal, at most 32 bits.
std::uint32_t ParseAsmNumber(const std::string& text, int line);
bool IsAsmNumber(const std::string& text);

// The operand as a number that fits in the given number of bits.
std::uint32_t ParseAsmField(const std::string& text, unsigned bits, int line);

void ExpectOperandCount(const AsmLine& line, std::size_t count);

void AppendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, unsigned width);
void StoreLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value,
                       unsigned width);

}  // namespace pravik::sim
