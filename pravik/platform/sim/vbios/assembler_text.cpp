/*
 * Turns assembly text into lines of label, mnemonic and operands, and gives assemblers the helpers
 * to read numbers and emit little-endian bytes. SplitAssembly cuts the text at newlines and passes
 * each piece to ParseLine, which strips the comment, then takes off the label, the mnemonic and
 * the operands in turn. Operands stay text until a caller parses them. Malformed input throws
 * AssemblerError with the source line's number.
 */
#include "pravik/platform/sim/vbios/assembler_text.h"

#include <cctype>
#include <charconv>

namespace pravik::sim {

namespace {

std::string Trim(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // The cast matters here and below: the ctype functions are undefined for negative char values.
    // Trimming also removes the carriage return of a CRLF line.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string Upper(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::vector<std::string> SplitOperands(const std::string& text, int line)
{
    std::vector<std::string> operands;
    // No text means no operands; past this point each comma must have something on both sides, so
    // "a,,b" and "a," throw.
    if (text.empty()) {
        return operands;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // Without a further comma the length is huge, and substr cuts it to the rest of the text.
        std::string operand = Trim(std::string_view(text).substr(start, comma - start));
        if (operand.empty()) {
            throw AssemblerError(line, "empty operand");
        }
        operands.push_back(operand);
        if (comma == std::string::npos) {
            return operands;
        }
        start = comma + 1;
    }
}

bool IsLabelName(const std::string& text)
{
    // A label can't begin with a digit, which keeps it distinct from a number (IsAsmNumber).
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') {
            return false;
        }
    }
    return true;
}

AsmLine ParseLine(std::string_view raw, int number)
{
    AsmLine line;
    line.number = number;
    std::string text = Trim(raw.substr(0, raw.find(';')));
    const std::size_t colon = text.find(':');
    const std::size_t bracket = text.find('[');
    // A colon after an opening bracket belongs to an operand: "x: MOV" has the label x, "MOV
    // [a:b]" has none.
    if (colon != std::string::npos && (bracket == std::string::npos || colon < bracket)) {
        line.label = Trim(std::string_view(text).substr(0, colon));
        if (!IsLabelName(line.label)) {
            throw AssemblerError(number, "bad label '" + line.label + "'");
        }
        text = Trim(std::string_view(text).substr(colon + 1));
    }
    const std::size_t space = text.find_first_of(" \t");
    // Only the mnemonic is put in upper case; labels and operands keep theirs. After a bare label
    // it is empty.
    line.mnemonic = Upper(text.substr(0, space));
    if (space != std::string::npos) {
        line.operands = SplitOperands(Trim(std::string_view(text).substr(space)), number);
    }
    return line;
}

}  // namespace

AssemblerError::AssemblerError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message)
{
}

std::vector<AsmLine> SplitAssembly(std::string_view text)
{
    std::vector<AsmLine> lines;
    int number = 0;
    std::size_t start = 0;
    // The <= lets the text after the last newline through even when it is empty; the last pass
    // sets start to size + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Counted before blank and comment-only lines are dropped, so error messages match the
        // source text.
        AsmLine line = ParseLine(text.substr(start, end - start), ++number);
        if (!line.label.empty() || !line.mnemonic.empty()) {
            lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    return lines;
}

bool IsAsmNumber(const std::string& text)
{
    // Looks at the first character only; "12ab" passes here and is refused by ParseAsmNumber.
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
}

std::uint32_t ParseAsmNumber(const std::string& text, int line)
{
    // A bare "0x" is too short to count as hex, so it is read as decimal, stops at the x and is
    // refused below.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    // The whole text must be consumed, and the 64-bit value lets 0x100000000 be seen as too large
    // instead of wrapping to 0.
    if (error != std::errc() || end != last || first == last || value > 0xFFFFFFFFull) {
        throw AssemblerError(line, "bad number '" + text + "'");
    }
    return static_cast<std::uint32_t>(value);
}

std::uint32_t ParseAsmField(const std::string& text, unsigned bits, int line)
{
    const std::uint32_t value = ParseAsmNumber(text, line);
    // Shifting a 32-bit value by 32 is undefined, hence the first test. For 8 bits, 0xFF passes
    // and 0x1FF leaves 1 and throws.
    if (bits < 32 && value >> bits != 0) {
        throw AssemblerError(line, "'" + text + "' does not fit in " + std::to_string(bits) +
                                       " bits");
    }
    return value;
}

void ExpectOperandCount(const AsmLine& line, std::size_t count)
{
    if (line.operands.size() != count) {
        throw AssemblerError(line.number, line.mnemonic + " takes " + std::to_string(count) +
                                              " operand(s)");
    }
}

// Appends the low bytes, lowest first: 0x1234 with width 2 gives 34 12. Higher bytes are dropped
// without an error, and width must not exceed 4.
void AppendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, unsigned width)
{
    for (unsigned i = 0; i < width; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void StoreLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value,
                       unsigned width)
{
    for (unsigned i = 0; i < width; ++i) {
        // Overwrites bytes already there and never grows the vector; at() throws std::out_of_range
        // past its end.
        bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace pravik::sim
