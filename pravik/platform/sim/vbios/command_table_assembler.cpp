#include "pravik/platform/sim/vbios/command_table_assembler.h"

#include <map>
#include <string>

#include "pravik/platform/sim/vbios/assembler_text.h"

namespace pravik::sim {

namespace {

constexpr std::size_t kHeaderSize = 6;

enum class OperandKind { Register, Parameter, Work, FrameBuffer, Pll, Mc, Data, Immediate, Label };

struct Operand {
    OperandKind kind = OperandKind::Immediate;
    std::uint32_t value = 0;
    std::string label;
    bool hasField = false;
    unsigned width = 32;
    unsigned low = 0;
};

struct NamedKind {
    const char* name;
    OperandKind kind;
};

constexpr NamedKind kOperandKinds[] = {
    {"reg", OperandKind::Register}, {"ps", OperandKind::Parameter},
    {"ws", OperandKind::Work},      {"fb", OperandKind::FrameBuffer},
    {"pll", OperandKind::Pll},      {"mc", OperandKind::Mc},
    {"id", OperandKind::Data},
};

// Position in the opcode groups of six (REG, PS, WS, FB, PLL, MC).
int DestinationSlot(OperandKind kind)
{
    switch (kind) {
    case OperandKind::Register: return 0;
    case OperandKind::Parameter: return 1;
    case OperandKind::Work: return 2;
    case OperandKind::FrameBuffer: return 3;
    case OperandKind::Pll: return 4;
    case OperandKind::Mc: return 5;
    default: return -1;
    }
}

std::uint8_t SourceType(OperandKind kind)
{
    switch (kind) {
    case OperandKind::Register: return 0;
    case OperandKind::Parameter: return 1;
    case OperandKind::Work: return 2;
    case OperandKind::FrameBuffer: return 3;
    case OperandKind::Data: return 4;
    case OperandKind::Immediate: return 5;
    case OperandKind::Pll: return 6;
    default: return 7;
    }
}

unsigned IndexBytes(OperandKind kind)
{
    return kind == OperandKind::Register || kind == OperandKind::Data ? 2 : 1;
}

// Width of an immediate in the code for a source alignment.
unsigned ImmediateBytes(unsigned sourceAlignment)
{
    if (sourceAlignment == 0) {
        return 4;
    }
    return sourceAlignment < 4 ? 2 : 1;
}

unsigned SourceAlignment(unsigned width, unsigned low, int line)
{
    if (width == 32 && low == 0) {
        return 0;
    }
    if (width == 16 && low <= 16 && low % 8 == 0) {
        return 1 + low / 8;
    }
    if (width == 8 && low <= 24 && low % 8 == 0) {
        return 4 + low / 8;
    }
    throw AssemblerError(line, "no source alignment for a field of " + std::to_string(width) +
                                   " bits at bit " + std::to_string(low));
}

unsigned DestinationAlignment(unsigned width, unsigned low, int line)
{
    if (low % 8 != 0 || low + width > 32) {
        throw AssemblerError(line, "no destination alignment for a field of " +
                                       std::to_string(width) + " bits at bit " +
                                       std::to_string(low));
    }
    return low / 8;
}

void ParseField(const std::string& text, Operand& operand, int line)
{
    const std::size_t colon = text.find(':');
    if (text.size() < 5 || text.front() != '[' || text.back() != ']' ||
        colon == std::string::npos) {
        throw AssemblerError(line, "bad field '" + text + "'");
    }
    const std::uint32_t high = ParseAsmNumber(text.substr(1, colon - 1), line);
    const std::uint32_t low = ParseAsmNumber(text.substr(colon + 1, text.size() - colon - 2), line);
    const std::uint32_t width = high + 1 - low;
    if (high > 31 || low > high || (width != 32 && width != 16 && width != 8)) {
        throw AssemblerError(line, "bad field '" + text + "'");
    }
    operand.hasField = true;
    operand.width = width;
    operand.low = low;
}

Operand ParseOperand(const std::string& text, int line)
{
    Operand operand;
    const std::size_t open = text.find('[');
    if (open == std::string::npos) {
        if (IsAsmNumber(text)) {
            operand.value = ParseAsmNumber(text, line);
        } else {
            operand.kind = OperandKind::Label;
            operand.label = text;
        }
        return operand;
    }
    const std::size_t close = text.find(']', open);
    const std::string name = text.substr(0, open);
    bool known = false;
    for (const NamedKind& entry : kOperandKinds) {
        if (name == entry.name) {
            operand.kind = entry.kind;
            known = true;
        }
    }
    if (!known || close == std::string::npos) {
        throw AssemblerError(line, "bad operand '" + text + "'");
    }
    operand.value = ParseAsmField(text.substr(open + 1, close - open - 1),
                                  8 * IndexBytes(operand.kind), line);
    if (close + 1 < text.size()) {
        ParseField(text.substr(close + 1), operand, line);
    }
    return operand;
}

class CommandTableAssembler {
public:
    std::vector<std::uint8_t> Assemble(std::string_view source);

private:
    void AssembleLine(const AsmLine& line);
    void Directive(const AsmLine& line);
    bool FieldOperation(const AsmLine& line);
    bool ControlOperation(const AsmLine& line);
    bool SimpleOperation(const AsmLine& line);
    void FieldShift(const AsmLine& line, std::uint8_t base);
    void Clear(const AsmLine& line);
    unsigned SourceOnly(const AsmLine& line, std::uint8_t opcode);
    void Switch(const AsmLine& line);
    void Case(const AsmLine& line);
    void Target(const std::string& text, int line);
    void Destination(const Operand& operand, std::uint8_t base, int line);
    void SourceOperand(const Operand& operand, unsigned sourceAlignment);
    Operand Source(const AsmLine& line, std::size_t index) const;
    void FieldPair(const AsmLine& line, std::uint8_t base, std::size_t sourceIndex);
    void Emit(std::uint32_t value, unsigned width) { AppendLittleEndian(code, value, width); }

    struct Fixup {
        std::size_t position;
        std::string label;
        int line;
    };

    std::vector<std::uint8_t> code;
    std::map<std::string, std::size_t> labels;
    std::vector<Fixup> fixups;
    std::uint32_t workSpaceBytes = 0;
    std::uint32_t parameterDwords = 0;
    std::uint8_t formatRevision = 1;
    std::uint8_t contentRevision = 1;
    bool inSwitch = false;
    unsigned switchAlignment = 0;
};

struct NamedOpcode {
    const char* name;
    std::uint8_t opcode;
};

constexpr NamedOpcode kBinaryOperations[] = {
    {"MOVE", 0x01}, {"AND", 0x07},         {"OR", 0x0D},         {"MUL", 0x1F},
    {"DIV", 0x25},  {"ADD", 0x2B},         {"SUB", 0x31},        {"COMPARE", 0x3C},
    {"TEST", 0x4A}, {"XOR", 0x67},         {"SHIFT_LEFT", 0x6D}, {"SHIFT_RIGHT", 0x73},
};

constexpr NamedOpcode kJumps[] = {
    {"JUMP", 0x43},       {"JUMP_EQ", 0x44},       {"JUMP_BELOW", 0x45},
    {"JUMP_ABOVE", 0x46}, {"JUMP_BELOW_EQ", 0x47}, {"JUMP_ABOVE_EQ", 0x48},
    {"JUMP_NE", 0x49},
};

// Instructions of an opcode and one u8 operand.
constexpr NamedOpcode kByteOperations[] = {
    {"DELAY_MS", 0x50},   {"DELAY_US", 0x51},       {"CALL_TABLE", 0x52},
    {"POST_CODE", 0x62},  {"SET_DATA_BLOCK", 0x66}, {"DEBUG_CODE", 0x79},
};

constexpr NamedOpcode kBareOperations[] = {
    {"SET_PCI_PORT", 0x38}, {"SET_SYSIO_PORT", 0x39}, {"NOP", 0x5A}, {"END", 0x5B},
};

const NamedOpcode* Find(const auto& table, const std::string& name)
{
    for (const NamedOpcode& entry : table) {
        if (name == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

std::vector<std::uint8_t> CommandTableAssembler::Assemble(std::string_view source)
{
    code.assign(kHeaderSize, 0);
    for (const AsmLine& line : SplitAssembly(source)) {
        AssembleLine(line);
    }
    if (inSwitch) {
        throw AssemblerError(0, "SWITCH without END_SWITCH");
    }
    for (const Fixup& fixup : fixups) {
        const auto found = labels.find(fixup.label);
        if (found == labels.end()) {
            throw AssemblerError(fixup.line, "unknown label '" + fixup.label + "'");
        }
        StoreLittleEndian(code, fixup.position, static_cast<std::uint32_t>(found->second), 2);
    }
    if (code.size() > 0xFFFF) {
        throw AssemblerError(0, "table larger than 64 KB");
    }
    StoreLittleEndian(code, 0, static_cast<std::uint32_t>(code.size()), 2);
    code[2] = formatRevision;
    code[3] = contentRevision;
    StoreLittleEndian(code, 4, workSpaceBytes | parameterDwords << 10, 2);
    return code;
}

void CommandTableAssembler::AssembleLine(const AsmLine& line)
{
    if (!line.label.empty()) {
        if (!labels.emplace(line.label, code.size()).second) {
            throw AssemblerError(line.number, "label '" + line.label + "' defined twice");
        }
    }
    if (line.mnemonic.empty()) {
        return;
    }
    if (line.mnemonic.front() == '.') {
        Directive(line);
        return;
    }
    if (inSwitch != (line.mnemonic == "CASE" || line.mnemonic == "END_SWITCH")) {
        throw AssemblerError(line.number, inSwitch ? "only CASE or END_SWITCH inside a SWITCH"
                                                   : line.mnemonic + " outside a SWITCH");
    }
    if (!FieldOperation(line) && !ControlOperation(line) && !SimpleOperation(line)) {
        throw AssemblerError(line.number, "unknown instruction '" + line.mnemonic + "'");
    }
}

void CommandTableAssembler::Directive(const AsmLine& line)
{
    if (line.mnemonic == ".BYTE") {
        for (const std::string& operand : line.operands) {
            Emit(ParseAsmField(operand, 8, line.number), 1);
        }
    } else if (line.mnemonic == ".WORKSPACE") {
        ExpectOperandCount(line, 1);
        workSpaceBytes = ParseAsmField(line.operands[0], 8, line.number);
    } else if (line.mnemonic == ".PARAMETERS") {
        ExpectOperandCount(line, 1);
        parameterDwords = ParseAsmField(line.operands[0], 5, line.number);
    } else if (line.mnemonic == ".REVISION") {
        ExpectOperandCount(line, 2);
        formatRevision = static_cast<std::uint8_t>(ParseAsmField(line.operands[0], 8, line.number));
        contentRevision = static_cast<std::uint8_t>(ParseAsmField(line.operands[1], 8, line.number));
    } else {
        throw AssemblerError(line.number, "unknown directive '" + line.mnemonic + "'");
    }
}

bool CommandTableAssembler::FieldOperation(const AsmLine& line)
{
    if (const NamedOpcode* binary = Find(kBinaryOperations, line.mnemonic)) {
        ExpectOperandCount(line, 2);
        FieldPair(line, binary->opcode, 1);
    } else if (line.mnemonic == "MASK") {
        ExpectOperandCount(line, 3);
        FieldPair(line, 0x5C, 2);
    } else if (line.mnemonic == "SHIFT_FIELD_LEFT") {
        FieldShift(line, 0x13);
    } else if (line.mnemonic == "SHIFT_FIELD_RIGHT") {
        FieldShift(line, 0x19);
    } else if (line.mnemonic == "CLEAR") {
        Clear(line);
    } else if (line.mnemonic == "SET_FB_BASE") {
        SourceOnly(line, 0x3B);
    } else {
        return false;
    }
    return true;
}

bool CommandTableAssembler::ControlOperation(const AsmLine& line)
{
    if (const NamedOpcode* jump = Find(kJumps, line.mnemonic)) {
        ExpectOperandCount(line, 1);
        Emit(jump->opcode, 1);
        Target(line.operands[0], line.number);
    } else if (line.mnemonic == "SWITCH") {
        Switch(line);
    } else if (line.mnemonic == "CASE") {
        Case(line);
    } else if (line.mnemonic == "END_SWITCH") {
        ExpectOperandCount(line, 0);
        Emit(0x5A5A, 2);
        inSwitch = false;
    } else {
        return false;
    }
    return true;
}

bool CommandTableAssembler::SimpleOperation(const AsmLine& line)
{
    if (const NamedOpcode* byteOperation = Find(kByteOperations, line.mnemonic)) {
        ExpectOperandCount(line, 1);
        Emit(byteOperation->opcode, 1);
        Emit(ParseAsmField(line.operands[0], 8, line.number), 1);
    } else if (const NamedOpcode* bare = Find(kBareOperations, line.mnemonic)) {
        ExpectOperandCount(line, 0);
        Emit(bare->opcode, 1);
    } else if (line.mnemonic == "SET_MM_PORT") {
        ExpectOperandCount(line, 1);
        Emit(0x37, 1);
        Emit(ParseAsmField(line.operands[0], 8, line.number), 1);
        Emit(0, 1);
    } else if (line.mnemonic == "SET_REG_BLOCK") {
        ExpectOperandCount(line, 1);
        Emit(0x3A, 1);
        Emit(ParseAsmField(line.operands[0], 16, line.number), 2);
    } else if (line.mnemonic == "SKIP_DATA") {
        Emit(0x7A, 1);
        Emit(static_cast<std::uint32_t>(line.operands.size()), 2);
        for (const std::string& operand : line.operands) {
            Emit(ParseAsmField(operand, 8, line.number), 1);
        }
    } else {
        return false;
    }
    return true;
}

Operand CommandTableAssembler::Source(const AsmLine& line, std::size_t index) const
{
    Operand operand = ParseOperand(line.operands[index], line.number);
    if (operand.kind == OperandKind::Label) {
        throw AssemblerError(line.number, "bad source '" + line.operands[index] + "'");
    }
    if (operand.kind == OperandKind::Immediate && operand.hasField) {
        throw AssemblerError(line.number, "an immediate takes no field");
    }
    return operand;
}

// Opcode, attribute and operands of an operation on a destination field and a source field;
// a mask operation has its kept-bits immediate between the two.
void CommandTableAssembler::FieldPair(const AsmLine& line, std::uint8_t base,
                                      std::size_t sourceIndex)
{
    Operand destination = ParseOperand(line.operands[0], line.number);
    Operand source = Source(line, sourceIndex);
    if (!destination.hasField && source.hasField) {
        destination.width = source.width;
    }
    if (!source.hasField) {
        source.width = destination.width;
    }
    if (source.width != destination.width) {
        throw AssemblerError(line.number, "fields of different widths");
    }
    const unsigned alignment = SourceAlignment(source.width, source.low, line.number);
    const unsigned shift = DestinationAlignment(destination.width, destination.low, line.number);
    Destination(destination, base, line.number);
    Emit(SourceType(source.kind) | alignment << 3 | shift << 6, 1);
    SourceOperand(destination, 0);
    if (sourceIndex == 2) {
        Emit(ParseAsmField(line.operands[1], source.width, line.number),
             ImmediateBytes(alignment));
    }
    if (source.kind == OperandKind::Immediate) {
        ParseAsmField(line.operands[sourceIndex], source.width, line.number);
    }
    SourceOperand(source, alignment);
}

void CommandTableAssembler::FieldShift(const AsmLine& line, std::uint8_t base)
{
    ExpectOperandCount(line, 2);
    const Operand destination = ParseOperand(line.operands[0], line.number);
    const unsigned alignment = SourceAlignment(destination.width, destination.low, line.number);
    Destination(destination, base, line.number);
    Emit(alignment << 3, 1);
    SourceOperand(destination, 0);
    Emit(ParseAsmField(line.operands[1], 8, line.number), 1);
}

void CommandTableAssembler::Clear(const AsmLine& line)
{
    ExpectOperandCount(line, 1);
    const Operand destination = ParseOperand(line.operands[0], line.number);
    const unsigned alignment = SourceAlignment(destination.width, destination.low, line.number);
    Destination(destination, 0x54, line.number);
    Emit(alignment << 3, 1);
    SourceOperand(destination, 0);
}

unsigned CommandTableAssembler::SourceOnly(const AsmLine& line, std::uint8_t opcode)
{
    ExpectOperandCount(line, 1);
    const Operand source = Source(line, 0);
    const unsigned alignment = SourceAlignment(source.width, source.low, line.number);
    Emit(opcode, 1);
    Emit(SourceType(source.kind) | alignment << 3, 1);
    SourceOperand(source, alignment);
    return alignment;
}

void CommandTableAssembler::Switch(const AsmLine& line)
{
    switchAlignment = SourceOnly(line, 0x42);
    inSwitch = true;
}

void CommandTableAssembler::Case(const AsmLine& line)
{
    ExpectOperandCount(line, 2);
    const unsigned bytes = ImmediateBytes(switchAlignment);
    Emit(0x63, 1);
    Emit(ParseAsmField(line.operands[0], 8 * bytes, line.number), bytes);
    Target(line.operands[1], line.number);
}

void CommandTableAssembler::Target(const std::string& text, int line)
{
    if (IsAsmNumber(text)) {
        Emit(ParseAsmField(text, 16, line), 2);
        return;
    }
    fixups.push_back({code.size(), text, line});
    Emit(0, 2);
}

void CommandTableAssembler::Destination(const Operand& operand, std::uint8_t base, int line)
{
    const int slot = DestinationSlot(operand.kind);
    if (slot < 0) {
        throw AssemblerError(line, "bad destination");
    }
    Emit(base + static_cast<std::uint32_t>(slot), 1);
}

// The operand bytes: an index, or an immediate in the width of the source alignment.
void CommandTableAssembler::SourceOperand(const Operand& operand, unsigned sourceAlignment)
{
    if (operand.kind == OperandKind::Immediate) {
        Emit(operand.value, ImmediateBytes(sourceAlignment));
        return;
    }
    Emit(operand.value, IndexBytes(operand.kind));
}

}  // namespace

std::vector<std::uint8_t> AssembleCommandTable(std::string_view source)
{
    return CommandTableAssembler().Assemble(source);
}

}  // namespace pravik::sim
