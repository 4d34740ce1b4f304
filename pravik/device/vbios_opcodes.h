#pragma once

#include <array>
#include <cstdint>

// What a command-table opcode does.
enum class CommandOperation : std::uint8_t {
    Move,
    And,
    Or,
    ShiftFieldLeft,
    ShiftFieldRight,
    Multiply,
    Divide,
    Add,
    Subtract,
    SelectMmPort,
    SelectPciPort,
    SelectSysIoPort,
    SetRegisterBlock,
    SetFrameBufferBase,
    Compare,
    Switch,
    Jump,
    Test,
    DelayMilliseconds,
    DelayMicroseconds,
    CallTable,
    NotSupported,
    ClearField,
    NoOperation,
    EndOfTable,
    Mask,
    PostCode,
    SetDataBlock,
    Xor,
    ShiftLeft,
    ShiftRight,
    DebugCode,
    SkipData,
};

// Destination kinds, in the order the groups of six opcodes cover them.
enum class CommandOperandKind : std::uint8_t { Register, Parameter, Work, FrameBuffer, Pll, Mc };

struct CommandOpcode {
    CommandOperation operation;
    CommandOperandKind destination;
    // 2: opcode and attribute byte are stepped over before the operands; 1: the opcode alone;
    // 0: the operation moves the instruction pointer itself.
    std::uint8_t step;
    // Code bytes after the opcode that every instruction of it has: the attribute, the
    // destination and a field shift's count, or the operands of one without an attribute.
    std::uint8_t fixedBytes;
    // Operands after those whose size the attribute gives: none (0), the source (1), or a
    // mask's immediate and the source (2). A switch's case list is not counted.
    std::uint8_t sizedOperands;
};

constexpr std::uint8_t kFirstCommandOpcode = 0x01;
constexpr std::uint8_t kLastCommandOpcode = 0x7A;

// Opcodes kFirstCommandOpcode to kLastCommandOpcode, at their values.
extern const std::array<CommandOpcode, kLastCommandOpcode + 1> kCommandOpcodes;

// Opcodes kFirstCommandOpcode to kLastCommandOpcode.
inline const CommandOpcode& LookupCommandOpcode(std::uint8_t opcode)
{
    return kCommandOpcodes[opcode];
}
