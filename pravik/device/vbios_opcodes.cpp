#include "pravik/device/vbios_opcodes.h"

#include <array>

namespace {

using Op = CommandOperation;
using Kind = CommandOperandKind;

using OpcodeTable = std::array<CommandOpcode, kLastCommandOpcode + 1>;

// The operands of an instruction without an attribute.
constexpr std::uint8_t OperandBytes(Op operation)
{
    switch (operation) {
    case Op::SelectMmPort:
    case Op::SetRegisterBlock:
    case Op::Jump:
    case Op::SkipData: return 2;
    case Op::DelayMilliseconds:
    case Op::DelayMicroseconds:
    case Op::CallTable:
    case Op::PostCode:
    case Op::DebugCode:
    case Op::SetDataBlock: return 1;
    default: return 0;
    }
}

// A group's instructions: the attribute, the destination (a register index takes two bytes),
// then a field shift's count, or the source, after a mask's immediate.
constexpr void SetGroup(OpcodeTable& table, std::uint8_t first, Op operation)
{
    const bool shift = operation == Op::ShiftFieldLeft || operation == Op::ShiftFieldRight;
    const std::uint8_t sized =
        shift || operation == Op::ClearField ? 0 : operation == Op::Mask ? 2 : 1;
    for (std::uint8_t kind = 0; kind < 6; ++kind) {
        const auto destination = static_cast<Kind>(kind);
        const std::uint8_t fixed = 1 + (destination == Kind::Register ? 2 : 1) + (shift ? 1 : 0);
        table[first + kind] = {operation, destination, 2, fixed, sized};
    }
}

// An instruction with an attribute outside the groups has the source alone.
constexpr void Set(OpcodeTable& table, std::uint8_t opcode, Op operation, std::uint8_t step)
{
    if (step == 2) {
        table[opcode] = {operation, Kind::Register, step, 1, 1};
    } else {
        table[opcode] = {operation, Kind::Register, step, OperandBytes(operation), 0};
    }
}

constexpr OpcodeTable BuildOpcodeTable()
{
    OpcodeTable table{};
    SetGroup(table, 0x01, Op::Move);
    SetGroup(table, 0x07, Op::And);
    SetGroup(table, 0x0D, Op::Or);
    SetGroup(table, 0x13, Op::ShiftFieldLeft);
    SetGroup(table, 0x19, Op::ShiftFieldRight);
    SetGroup(table, 0x1F, Op::Multiply);
    SetGroup(table, 0x25, Op::Divide);
    SetGroup(table, 0x2B, Op::Add);
    SetGroup(table, 0x31, Op::Subtract);
    Set(table, 0x37, Op::SelectMmPort, 0);
    Set(table, 0x38, Op::SelectPciPort, 0);
    Set(table, 0x39, Op::SelectSysIoPort, 0);
    Set(table, 0x3A, Op::SetRegisterBlock, 0);
    Set(table, 0x3B, Op::SetFrameBufferBase, 2);
    SetGroup(table, 0x3C, Op::Compare);
    Set(table, 0x42, Op::Switch, 2);
    for (std::uint8_t opcode = 0x43; opcode <= 0x49; ++opcode) {
        Set(table, opcode, Op::Jump, 0);
    }
    SetGroup(table, 0x4A, Op::Test);
    Set(table, 0x50, Op::DelayMilliseconds, 0);
    Set(table, 0x51, Op::DelayMicroseconds, 0);
    Set(table, 0x52, Op::CallTable, 0);
    Set(table, 0x53, Op::NotSupported, 0);
    SetGroup(table, 0x54, Op::ClearField);
    Set(table, 0x5A, Op::NoOperation, 1);
    Set(table, 0x5B, Op::EndOfTable, 0);
    SetGroup(table, 0x5C, Op::Mask);
    Set(table, 0x62, Op::PostCode, 0);
    for (std::uint8_t opcode = 0x63; opcode <= 0x65; ++opcode) {
        Set(table, opcode, Op::NotSupported, 0);
    }
    Set(table, 0x66, Op::SetDataBlock, 0);
    SetGroup(table, 0x67, Op::Xor);
    SetGroup(table, 0x6D, Op::ShiftLeft);
    SetGroup(table, 0x73, Op::ShiftRight);
    Set(table, 0x79, Op::DebugCode, 0);
    Set(table, 0x7A, Op::SkipData, 0);
    return table;
}

}  // namespace

constinit const OpcodeTable kCommandOpcodes = BuildOpcodeTable();
