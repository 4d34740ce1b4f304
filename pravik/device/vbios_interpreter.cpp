#include "pravik/device/vbios_interpreter.h"

#include <algorithm>
#include <array>
#include <new>
#include <sstream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/command_table_hardware.h"

namespace {

// Field of a source alignment: mask and shift; where a destination alignment puts it.
constexpr std::uint32_t kFieldMask[8] = {0xFFFFFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                         0xFF,       0xFF,   0xFF,   0xFF};
constexpr std::uint32_t kSourceShift[8] = {0, 0, 8, 16, 0, 8, 16, 24};
constexpr std::uint32_t kDestinationShift[4] = {0, 8, 16, 24};

constexpr std::uint32_t kTableHeaderSize = 6;
constexpr std::uint16_t kSwitchEnd = 0x5A5A;
constexpr std::uint8_t kSwitchCase = 0x63;
constexpr std::uint8_t kDataBlockNone = 0;
constexpr std::uint8_t kDataBlockThisTable = 0xFF;
constexpr std::uint8_t kWriteProgramOffset = 0x80;

// Work-space indices above the frame's dwords address interpreter state.
enum WorkIndex : std::uint32_t {
    kWorkQuotient = 64,
    kWorkRemainder = 65,
    kWorkDataBlock = 66,
    kWorkShiftCount = 67,
    kWorkShiftBit = 68,
    kWorkShiftBitInverse = 69,
    kWorkFrameBufferBase = 70,
    kWorkPortAttribute = 71,
    kWorkRegisterBlock = 72,
};

enum SourceType : std::uint8_t {
    kSourceRegister = 0,
    kSourceParameter = 1,
    kSourceWork = 2,
    kSourceFrameBuffer = 3,
    kSourceData = 4,
    kSourceImmediate = 5,
    kSourcePll = 6,
    kSourceMc = 7,
};

enum CompareFlag : std::uint8_t { kBelow = 0, kEqual = 1, kAbove = 2, kTestNonZero = 3 };

enum IoMode : std::uint8_t { kIoMemoryMapped = 0, kIoPci = 1, kIoSystem = 2 };

std::string Hex(std::uint32_t value)
{
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

// Bytes of an immediate in the width of a source alignment.
constexpr std::uint8_t ImmediateBytes(unsigned alignment)
{
    if (alignment == 0) {
        return 4;
    }
    return alignment < 4 ? 2 : 1;
}

constexpr std::uint8_t SourceBytes(std::uint8_t attribute)
{
    switch (attribute & 7) {
    case kSourceRegister:
    case kSourceData: return 2;
    case kSourceImmediate: return ImmediateBytes((attribute >> 3) & 7);
    default: return 1;
    }
}

// Bytes of the operands an attribute sizes, by attribute: the source, and a mask's immediate
// with it.
struct SizedOperandBytes {
    std::array<std::uint8_t, 256> source;
    std::array<std::uint8_t, 256> immediateAndSource;
};

constexpr SizedOperandBytes MakeSizedOperandBytes()
{
    SizedOperandBytes bytes{};
    for (unsigned attribute = 0; attribute < 256; ++attribute) {
        const auto byte = static_cast<std::uint8_t>(attribute);
        bytes.source[attribute] = SourceBytes(byte);
        bytes.immediateAndSource[attribute] =
            static_cast<std::uint8_t>(ImmediateBytes((attribute >> 3) & 7) + SourceBytes(byte));
    }
    return bytes;
}

constexpr SizedOperandBytes kSizedOperandBytes = MakeSizedOperandBytes();

// The stops that instructions may reach, built out of their way.
[[noreturn, gnu::cold]] void StopBudgetExhausted(std::uint32_t budget)
{
    throw CommandTableStop{kCommandTableBudgetExhausted,
                           "no end after " + std::to_string(budget) + " instructions"};
}

[[noreturn, gnu::cold]] void StopCodeOverrun(std::uint32_t end)
{
    StopMalformed("code runs past the end of the table at " + Hex(end));
}

[[noreturn, gnu::cold]] void StopJumpOutside(std::uint16_t target, std::uint32_t tableSize)
{
    StopMalformed("target " + Hex(target) + " outside the table of " + Hex(tableSize) + " bytes");
}

[[noreturn, gnu::cold]] void StopParameterOutOfReach(std::uint32_t position)
{
    StopMalformed("parameter dword " + std::to_string(position) + " out of reach");
}

[[noreturn, gnu::cold]] void StopWorkDwordBeyondFrame(std::uint32_t index, std::uint32_t workDwords)
{
    StopMalformed("work-space dword " + std::to_string(index) + " beyond the frame's " +
                  std::to_string(workDwords) + " dwords");
}

bool JumpTaken(std::uint8_t opcode, std::uint8_t flag)
{
    switch (opcode) {
    case 0x44: return flag == kEqual;
    case 0x45: return flag == kBelow;
    case 0x46: return flag == kAbove;
    case 0x47: return flag == kBelow || flag == kEqual;
    case 0x48: return flag == kAbove || flag == kEqual;
    case 0x49: return flag != kEqual;
    default: return true;
    }
}

}  // namespace

CCommandTableInterpreter::CCommandTableInterpreter(CommandTableContext& run,
                                                   CCommandTableHardware& callbacks,
                                                   std::uint32_t instructionBudget)
    : context(run),
      hardware(callbacks),
      image(run.image, run.image != nullptr ? run.imageSize : 0),
      indirectIo(image, callbacks),
      budget(instructionBudget)
{
}

std::uint32_t CCommandTableInterpreter::Run(std::uint8_t tableIndex)
{
    std::uint32_t result = kCommandTableOk;
    try {
        frames.reserve(kMaxCallDepth);
        PrepareParameters();
        const std::uint16_t table = image.CommandTableOffset(tableIndex);
        if (table != 0) {
            EnterTable(table, 0);
            while (Step()) {
            }
        }
    } catch (const CommandTableStop& stop) {
        LogStop(tableIndex, stop);
        result = stop.result;
    } catch (const std::bad_alloc&) {
        result = kCommandTableNoMemory;
    }
    ReturnParameters();
    return result;
}

// The tables address the caller's block and, in nested calls, the dwords after it; they all
// live in one array of the interpreter, which reaches every index at every depth and grows
// as the run uses it.
void CCommandTableInterpreter::PrepareParameters()
{
    const std::uint32_t reach = 31 * (kMaxCallDepth - 1) + 256;
    const std::uint32_t callerDwords =
        context.parameterSpace != nullptr ? context.parameterSpaceDwords : 0;
    parameterReach = std::max(reach, callerDwords);
    parameters.assign(context.parameterSpace, context.parameterSpace + callerDwords);
}

void CCommandTableInterpreter::ReturnParameters()
{
    if (context.parameterSpace != nullptr) {
        const std::size_t count =
            std::min<std::size_t>(context.parameterSpaceDwords, parameters.size());
        std::copy_n(parameters.begin(), count, context.parameterSpace);
    }
}

void CCommandTableInterpreter::LogStop(std::uint8_t tableIndex, const CommandTableStop& stop) const
{
    if (stop.reason.empty()) {
        return;
    }
    auto error = Error();
    error << "RunCommandTable() - command table " << std::dec << unsigned{tableIndex}
          << " stopped with result " << stop.result << ": " << stop.reason;
    if (current != nullptr) {
        error << " (table at " << Hex(current->start) << ", instruction at "
              << Hex(instructionStart) << ")";
    }
    error << std::endl;
}

// Runs one instruction; false once the first table has ended.
bool CCommandTableInterpreter::Step()
{
    if (++executed > budget) {
        StopBudgetExhausted(budget);
    }
    instructionStart = current->ip;
    const std::uint8_t opcode = Code8<CodeBound::EachByte>();
    if (opcode < kFirstCommandOpcode || opcode > kLastCommandOpcode) {
        throw CommandTableStop{kCommandTableBadOpcode, {}};
    }
    const CommandOpcode& info = LookupCommandOpcode(opcode);
    destinationKind = info.destination;
    if (FitsInTable(info)) {
        return Execute<CodeBound::Instruction>(info, opcode);
    }
    return Execute<CodeBound::EachByte>(info, opcode);
}

// Whether the rest of the instruction lies inside the table, as far as its opcode and attribute
// tell its length; a switch's case list and skipped data are checked as they are reached.
bool CCommandTableInterpreter::FitsInTable(const CommandOpcode& info) const
{
    const std::uint32_t available = current->end - current->ip;
    if (available < info.fixedBytes) {
        return false;
    }
    if (info.sizedOperands == 0) {
        return true;
    }
    const std::uint8_t attribute = image.Data()[current->ip];
    const std::uint8_t sized = info.sizedOperands == 1
                                   ? kSizedOperandBytes.source[attribute]
                                   : kSizedOperandBytes.immediateAndSource[attribute];
    return available - info.fixedBytes >= sized;
}

template <CCommandTableInterpreter::CodeBound kBound>
bool CCommandTableInterpreter::Execute(const CommandOpcode& info, std::uint8_t opcode)
{
    if (info.step == 2) {
        DecodeAttribute(Code8<kBound>());
    }
    switch (info.operation) {
    case CommandOperation::Move: Move<kBound>(); break;
    case CommandOperation::And:
    case CommandOperation::Or:
    case CommandOperation::Xor:
    case CommandOperation::Add:
    case CommandOperation::Subtract:
    case CommandOperation::ShiftLeft:
    case CommandOperation::ShiftRight: Combine<kBound>(info.operation); break;
    case CommandOperation::ShiftFieldLeft: ShiftField<kBound>(true); break;
    case CommandOperation::ShiftFieldRight: ShiftField<kBound>(false); break;
    case CommandOperation::ClearField: ClearField<kBound>(); break;
    case CommandOperation::Mask: Mask<kBound>(); break;
    case CommandOperation::Multiply:
    case CommandOperation::Divide:
    case CommandOperation::Compare:
    case CommandOperation::Test: Arithmetic<kBound>(info.operation); break;
    case CommandOperation::SelectMmPort:
        ioMode = kIoMemoryMapped;
        indirectProgram = Code8<kBound>();
        Code8<kBound>();
        break;
    case CommandOperation::SelectPciPort: ioMode = kIoPci; break;
    case CommandOperation::SelectSysIoPort: ioMode = kIoSystem; break;
    case CommandOperation::SetRegisterBlock: registerBlock = Code16<kBound>(); break;
    case CommandOperation::SetFrameBufferBase:
        frameBufferBase = SourceField(LoadSource<kBound>());
        break;
    case CommandOperation::Switch: Switch<kBound>(); break;
    case CommandOperation::Jump: Jump<kBound>(opcode); break;
    case CommandOperation::DelayMilliseconds: hardware.DelayMilliseconds(Code8<kBound>()); break;
    case CommandOperation::DelayMicroseconds: hardware.DelayMicroseconds(Code8<kBound>()); break;
    case CommandOperation::CallTable: CallTable<kBound>(); break;
    case CommandOperation::NotSupported: throw CommandTableStop{kCommandTableNotSupported, {}};
    case CommandOperation::NoOperation: break;
    case CommandOperation::EndOfTable: return EndTable();
    case CommandOperation::PostCode: hardware.PostCode(Code8<kBound>()); break;
    case CommandOperation::DebugCode: hardware.DebugCode(Code8<kBound>()); break;
    case CommandOperation::SetDataBlock: SetDataBlock<kBound>(); break;
    case CommandOperation::SkipData: SkipData<kBound>(); break;
    }
    return true;
}

void CCommandTableInterpreter::EnterTable(std::uint32_t offset, std::uint32_t parameterBase)
{
    if (frames.size() == kMaxCallDepth) {
        throw CommandTableStop{kCommandTableTooDeep, "calls nested deeper than " +
                                                         std::to_string(kMaxCallDepth) +
                                                         " tables"};
    }
    const std::uint32_t size = image.Word(offset);
    if (size < kTableHeaderSize || !image.Contains(offset, size)) {
        StopMalformed("command table at " + Hex(offset) + " of size " + Hex(size) +
                      " lies outside the image");
    }
    const std::uint16_t attributes = image.Word(offset + 4);
    Frame& frame = frames.emplace_back();
    frame.start = offset;
    frame.end = offset + size;
    frame.ip = offset + kTableHeaderSize;
    frame.parameterBase = parameterBase;
    frame.parameterDwords = (attributes >> 10) & 0x1F;
    frame.workDwords = ((attributes & 0xFFu) + 3) / 4;
    current = &frame;
}

// The end of a table: back to the calling table, whose parameter space is where it was.
bool CCommandTableInterpreter::EndTable()
{
    frames.pop_back();
    if (frames.empty()) {
        current = nullptr;
        return false;
    }
    current = &frames.back();
    return true;
}

void CCommandTableInterpreter::DecodeAttribute(std::uint8_t attribute)
{
    sourceType = attribute & 7;
    sourceAlignment = (attribute >> 3) & 7;
    destinationAlignment = attribute >> 6;
}

template <CCommandTableInterpreter::CodeBound kBound>
std::uint8_t CCommandTableInterpreter::Code8()
{
    if constexpr (kBound == CodeBound::EachByte) {
        if (current->ip >= current->end) {
            StopCodeOverrun(current->end);
        }
    }
    return image.Data()[current->ip++];
}

template <CCommandTableInterpreter::CodeBound kBound>
std::uint16_t CCommandTableInterpreter::Code16()
{
    return static_cast<std::uint16_t>(CodeValue<kBound, 2>());
}

template <CCommandTableInterpreter::CodeBound kBound>
std::uint32_t CCommandTableInterpreter::Code32()
{
    return CodeValue<kBound, 4>();
}

// The next bytes of the code, little-endian; inside an instruction known to fit, the
// instruction pointer moves once.
template <CCommandTableInterpreter::CodeBound kBound, std::uint32_t kBytes>
std::uint32_t CCommandTableInterpreter::CodeValue()
{
    std::uint32_t value = 0;
    if constexpr (kBound == CodeBound::EachByte) {
        for (std::uint32_t index = 0; index < kBytes; ++index) {
            value |= std::uint32_t{Code8<kBound>()} << 8 * index;
        }
    } else {
        const std::uint8_t* const code = image.Data() + current->ip;
        current->ip += kBytes;
        for (std::uint32_t index = 0; index < kBytes; ++index) {
            value |= std::uint32_t{code[index]} << 8 * index;
        }
    }
    return value;
}

// An immediate in the width of the source alignment.
template <CCommandTableInterpreter::CodeBound kBound>
std::uint32_t CCommandTableInterpreter::CodeImmediate()
{
    if (sourceAlignment == 0) {
        return Code32<kBound>();
    }
    return sourceAlignment < 4 ? Code16<kBound>() : Code8<kBound>();
}

void CCommandTableInterpreter::JumpTo(std::uint16_t target)
{
    if (target < kTableHeaderSize || target >= current->end - current->start) {
        StopJumpOutside(target, current->end - current->start);
    }
    current->ip = current->start + target;
}

template <CCommandTableInterpreter::CodeBound kBound>
void CCommandTableInterpreter::DecodeDestination()
{
    switch (destinationKind) {
    case CommandOperandKind::Register: destinationIndex = Code16<kBound>() + registerBlock; break;
    case CommandOperandKind::FrameBuffer:
        destinationIndex = Code8<kBound>() + frameBufferBase / 4;
        break;
    default: destinationIndex = Code8<kBound>(); break;
    }
}

std::uint32_t CCommandTableInterpreter::LoadDestination()
{
    switch (destinationKind) {
    case CommandOperandKind::Register: return ReadRegisterOperand(destinationIndex);
    case CommandOperandKind::Parameter: return Parameter(destinationIndex);
    case CommandOperandKind::Work: return ReadWork(destinationIndex);
    case CommandOperandKind::FrameBuffer: return hardware.ReadFrameBuffer32(destinationIndex);
    case CommandOperandKind::Pll: return hardware.ReadPLL32(destinationIndex);
    case CommandOperandKind::Mc: return hardware.ReadMC32(destinationIndex);
    }
    return 0;
}

void CCommandTableInterpreter::StoreDestination(std::uint32_t value)
{
    switch (destinationKind) {
    case CommandOperandKind::Register: WriteRegisterOperand(destinationIndex, value); break;
    case CommandOperandKind::Parameter: Parameter(destinationIndex) = value; break;
    case CommandOperandKind::Work: WriteWork(destinationIndex, value); break;
    case CommandOperandKind::FrameBuffer: hardware.WriteFrameBuffer32(destinationIndex, value); break;
    case CommandOperandKind::Pll: hardware.WritePLL32(destinationIndex, value); break;
    case CommandOperandKind::Mc: hardware.WriteMC32(destinationIndex, value); break;
    }
}

// Decodes and reads the source operand. An immediate is the field itself: its alignment
// becomes 0, 1 or 4 after it is read.
template <CCommandTableInterpreter::CodeBound kBound>
std::uint32_t CCommandTableInterpreter::LoadSource()
{
    switch (sourceType) {
    case kSourceRegister: return ReadRegisterOperand(Code16<kBound>() + registerBlock);
    case kSourceParameter: return Parameter(Code8<kBound>());
    case kSourceWork: return ReadWork(Code8<kBound>());
    case kSourceFrameBuffer:
        return hardware.ReadFrameBuffer32(Code8<kBound>() + frameBufferBase / 4);
    case kSourceData: return image.Dword(dataBlock + std::uint32_t{Code16<kBound>()});
    case kSourceImmediate: {
        const std::uint32_t value = CodeImmediate<kBound>();
        sourceAlignment = sourceAlignment == 0 ? 0 : sourceAlignment < 4 ? 1 : 4;
        return value;
    }
    case kSourcePll: return hardware.ReadPLL32(Code8<kBound>());
    default: return hardware.ReadMC32(Code8<kBound>());
    }
}

unsigned CCommandTableInterpreter::AccessBits() const
{
    if (sourceAlignment == 0) {
        return 32;
    }
    return sourceAlignment < 4 ? 16 : 8;
}

std::uint32_t CCommandTableInterpreter::ReadRegisterOperand(std::uint32_t index)
{
    switch (ioMode) {
    case kIoPci: return hardware.ReadPCIReg(index, AccessBits());
    case kIoSystem: return hardware.ReadSysIOReg(index, AccessBits());
    default:
        return indirectProgram == 0 ? hardware.ReadRegister(index)
                                    : RunIndirectProgram(indirectProgram, index, 0);
    }
}

// Register 0 takes byte addresses.
void CCommandTableInterpreter::WriteRegisterOperand(std::uint32_t index, std::uint32_t value)
{
    switch (ioMode) {
    case kIoPci: hardware.WritePCIReg(index, value, AccessBits()); break;
    case kIoSystem: hardware.WriteSysIOReg(index, value, AccessBits()); break;
    default:
        if (indirectProgram == 0) {
            hardware.WriteRegister(index, index == 0 ? value * 4 : value);
        } else {
            RunIndirectProgram(static_cast<std::uint8_t>(indirectProgram + kWriteProgramOffset),
                               index, value);
        }
        break;
    }
}

// The I/O temporary after the program; 0 when the image has no such program.
std::uint32_t CCommandTableInterpreter::RunIndirectProgram(std::uint8_t programId,
                                                           std::uint32_t index,
                                                           std::uint32_t value)
{
    IndirectIoAccess access{ioTemporary, index, portAttribute, value};
    return indirectIo.Run(programId, access) ? ioTemporary : 0;
}

// The dwords in use never pass the reach, so one in use needs no further check.
std::uint32_t& CCommandTableInterpreter::Parameter(std::uint32_t index)
{
    const std::uint32_t position = current->parameterBase + index;
    if (position < parameters.size()) {
        return parameters[position];
    }
    return FirstUseOfParameter(position);
}

std::uint32_t& CCommandTableInterpreter::FirstUseOfParameter(std::uint32_t position)
{
    if (position >= parameterReach) {
        StopParameterOutOfReach(position);
    }
    parameters.resize(position + 1);
    return parameters[position];
}

std::uint32_t& CCommandTableInterpreter::WorkDword(std::uint32_t index)
{
    if (index >= current->workDwords) {
        StopWorkDwordBeyondFrame(index, current->workDwords);
    }
    return current->work[index];
}

// The frame's own dwords first: the indices of the interpreter's state all lie above them.
std::uint32_t CCommandTableInterpreter::ReadWork(std::uint32_t index)
{
    static_assert(kWorkQuotient >= kWorkSpaceDwords, "state indices lie above the frame's dwords");
    if (index < kWorkSpaceDwords) {
        return WorkDword(index);
    }
    switch (index) {
    case kWorkQuotient: return quotient;
    case kWorkRemainder: return remainder;
    case kWorkDataBlock: return dataBlock;
    case kWorkShiftCount: return 0;
    case kWorkShiftBit: return shiftCount < 32 ? 1u << shiftCount : 0;
    case kWorkShiftBitInverse: return shiftCount < 32 ? ~(1u << shiftCount) : 0xFFFFFFFF;
    case kWorkFrameBufferBase: return frameBufferBase;
    case kWorkPortAttribute: return portAttribute;
    case kWorkRegisterBlock: return registerBlock;
    default: return 0;
    }
}

void CCommandTableInterpreter::WriteWork(std::uint32_t index, std::uint32_t value)
{
    if (index < kWorkSpaceDwords) {
        WorkDword(index) = value;
        return;
    }
    switch (index) {
    case kWorkQuotient: quotient = value; break;
    case kWorkRemainder: remainder = value; break;
    case kWorkDataBlock: dataBlock = static_cast<std::uint16_t>(value); break;
    case kWorkShiftCount: shiftCount = static_cast<std::uint8_t>(value); break;
    case kWorkFrameBufferBase: frameBufferBase = value; break;
    case kWorkPortAttribute: portAttribute = static_cast<std::uint16_t>(value); break;
    case kWorkRegisterBlock: registerBlock = static_cast<std::uint16_t>(value); break;
    default: break;
    }
}

std::uint32_t CCommandTableInterpreter::SourceField(std::uint32_t source) const
{
    return (source >> kSourceShift[sourceAlignment]) & kFieldMask[sourceAlignment];
}

std::uint32_t CCommandTableInterpreter::PlacedSource(std::uint32_t source) const
{
    return SourceField(source) << kDestinationShift[destinationAlignment];
}

std::uint32_t CCommandTableInterpreter::DestinationMask() const
{
    return kFieldMask[sourceAlignment] << kDestinationShift[destinationAlignment];
}

template <CCommandTableInterpreter::CodeBound kBound>
void CCommandTableInterpreter::Move()
{
    DecodeDestination<kBound>();
    if (sourceAlignment == 0) {
        StoreDestination(LoadSource<kBound>());
        return;
    }
    const std::uint32_t destination = LoadDestination();
    const std::uint32_t source = PlacedSource(LoadSource<kBound>());
    StoreDestination((destination & ~DestinationMask()) | source);
}

template <CCommandTableInterpreter::CodeBound kBound>
void CCommandTableInterpreter::Combine(CommandOperation operation)
{
    DecodeDestination<kBound>();
    std::uint32_t value = LoadDestination();
    const std::uint32_t source = PlacedSource(LoadSource<kBound>());
    switch (operation) {
    case CommandOperation::And: value &= source | ~DestinationMask(); break;
    case CommandOperation::Or: value |= source; break;
    case CommandOperation::Xor: value ^= source; break;
    case CommandOperation::Add: value += source; break;
    case CommandOperation::Subtract: value -= source; break;
    case CommandOperation::ShiftLeft: value <<= source % 32; break;
    default: value >>= source % 32; break;
    }
    StoreDestination(value);
}

// The source alignment names the destination field whose bits move.
template <CCommandTableInterpreter::CodeBound kBound>
void CCommandTableInterpreter::ShiftField(bool left)
{
    DecodeDestination<kBound>();
    const std::uint32_t value = LoadDestination();
    const std::uint8_t count = Code8<kBound>();
    const std::uint32_t field = kFieldMask[sourceAlignment] << kSourceShift[sourceAlignment];
    std::uint32_t bits = 0;
    if (count < 32) {
        bits = left ? (value & field) << count : (value & field) >> count;
    }
    StoreDestination((value & ~field) | (bits & field));
}

template <CCommandTableInterpreter::CodeBound kBound>
void CCommandTableInterpreter::ClearField()
{
    DecodeDestination<kBound>();
    const std::uint32_t value = LoadDestination();
    StoreDestination(value & ~(kFieldMask[sourceAlignment] << kSourceShift[sourceAlignment]));
}

template <CCommandTableInterpreter::CodeBound kBound>
void CCommandTableInterpreter::Mask()
{
    DecodeDestination<kBound>();
    const std::uint32_t value = LoadDestination();
    const std::uint32_t keep = CodeImmediate<kBound>() << kDestinationShift[destinationAlignment];
    const std::uint32_t source = PlacedSource(LoadSource<kBound>());
    StoreDestination((value & (keep | ~DestinationMask())) | source);
}

// Operations on the destination's field and the source's field that leave the destination.
template <CCommandTableInterpreter::CodeBound kBound>
void CCommandTableInterpreter::Arithmetic(CommandOperation operation)
{
    DecodeDestination<kBound>();
    const std::uint32_t a =
        (LoadDestination() >> kDestinationShift[destinationAlignment]) & kFieldMask[sourceAlignment];
    const std::uint32_t b = SourceField(LoadSource<kBound>());
    switch (operation) {
    case CommandOperation::Multiply: quotient = a * b; break;
    case CommandOperation::Divide:
        if (b == 0) {
            throw CommandTableStop{kCommandTableDivideByZero, "division by zero"};
        }
        quotient = a / b;
        remainder = a % b;
        break;
    case CommandOperation::Compare: compareFlag = a == b ? kEqual : a < b ? kBelow : kAbove; break;
    default: compareFlag = (a & b) != 0 ? kTestNonZero : kEqual; break;
    }
}

template <CCommandTableInterpreter::CodeBound kBound>
void CCommandTableInterpreter::Jump(std::uint8_t opcode)
{
    const std::uint16_t target = Code16<kBound>();
    if (JumpTaken(opcode, compareFlag)) {
        JumpTo(target);
    }
}

// Cases follow the source: 0x63, a value in the source's width and a target, up to 0x5A5A.
template <CCommandTableInterpreter::CodeBound kBound>
void CCommandTableInterpreter::Switch()
{
    const std::uint32_t value = SourceField(LoadSource<kBound>());
    while (true) {
        const std::uint8_t marker = Code8<CodeBound::EachByte>();
        if (marker == (kSwitchEnd & 0xFF) && current->ip < current->end &&
            image.Data()[current->ip] == (kSwitchEnd >> 8)) {
            ++current->ip;
            return;
        }
        if (marker != kSwitchCase) {
            StopMalformed("switch list entry starts with " + Hex(marker));
        }
        const std::uint32_t caseValue = CodeImmediate<CodeBound::EachByte>();
        const std::uint16_t target = Code16<CodeBound::EachByte>();
        if (caseValue == value) {
            JumpTo(target);
            return;
        }
    }
}

// A called table's parameter space starts after the calling table's own.
template <CCommandTableInterpreter::CodeBound kBound>
void CCommandTableInterpreter::CallTable()
{
    const std::uint16_t table = image.CommandTableOffset(Code8<kBound>());
    if (table != 0) {
        EnterTable(table, current->parameterBase + current->parameterDwords);
    }
}

template <CCommandTableInterpreter::CodeBound kBound>
void CCommandTableInterpreter::SetDataBlock()
{
    const std::uint8_t id = Code8<kBound>();
    if (id == kDataBlockNone) {
        dataBlock = 0;
    } else if (id == kDataBlockThisTable) {
        dataBlock = static_cast<std::uint16_t>(current->start);
    } else {
        dataBlock = image.DataTableOffset(id);
    }
}

template <CCommandTableInterpreter::CodeBound kBound>
void CCommandTableInterpreter::SkipData()
{
    const std::uint16_t length = Code16<kBound>();
    if (length > current->end - current->ip) {
        StopMalformed("skipped data runs past the end of the table");
    }
    current->ip += length;
}
