#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pravik/device/vbios_command_table.h"
#include "pravik/device/vbios_image_view.h"
#include "pravik/device/vbios_indirect_io.h"
#include "pravik/device/vbios_opcodes.h"

// Runs command tables of one image on one table of hardware operations. One object serves
// one run: its state starts at zero.
class CCommandTableInterpreter {
public:
    // A run stops after this many instructions, and when calls nest deeper than this.
    static constexpr std::uint32_t kInstructionBudget = 1u << 22;
    static constexpr std::uint32_t kMaxCallDepth = 32;

    CCommandTableInterpreter(CommandTableContext& context, CCommandTableHardware& hardware,
                             std::uint32_t instructionBudget = kInstructionBudget);

    std::uint32_t Run(std::uint8_t tableIndex);

private:
    static constexpr std::uint32_t kWorkSpaceDwords = 64;

    struct Frame {
        std::uint32_t start;
        std::uint32_t end;
        std::uint32_t ip;
        std::uint32_t parameterBase;
        std::uint32_t parameterDwords;
        std::uint32_t workDwords;
        std::array<std::uint32_t, kWorkSpaceDwords> work;
    };

    // The helpers of the instructions are inlined into the dispatch of each one.
    // How the code bytes of an instruction are read: unchecked once the whole instruction is
    // known to lie inside its table, or each byte against the table's end, for an instruction
    // that may run past it and for what follows a switch.
    enum class CodeBound : std::uint8_t { Instruction, EachByte };

    void PrepareParameters();
    void ReturnParameters();
    void LogStop(std::uint8_t tableIndex, const CommandTableStop& stop) const;

    bool Step();
    [[gnu::always_inline]] inline bool FitsInTable(const CommandOpcode& info) const;
    template <CodeBound kBound>
    bool Execute(const CommandOpcode& info, std::uint8_t opcode);
    void EnterTable(std::uint32_t offset, std::uint32_t parameterBase);
    bool EndTable();
    [[gnu::always_inline]] inline void DecodeAttribute(std::uint8_t attribute);

    template <CodeBound kBound>
    [[gnu::always_inline]] inline std::uint8_t Code8();
    template <CodeBound kBound>
    [[gnu::always_inline]] inline std::uint16_t Code16();
    template <CodeBound kBound>
    [[gnu::always_inline]] inline std::uint32_t Code32();
    template <CodeBound kBound, std::uint32_t kBytes>
    [[gnu::always_inline]] inline std::uint32_t CodeValue();
    template <CodeBound kBound>
    [[gnu::always_inline]] inline std::uint32_t CodeImmediate();
    void JumpTo(std::uint16_t target);

    template <CodeBound kBound>
    [[gnu::always_inline]] inline void DecodeDestination();
    [[gnu::always_inline]] inline std::uint32_t LoadDestination();
    [[gnu::always_inline]] inline void StoreDestination(std::uint32_t value);
    template <CodeBound kBound>
    [[gnu::always_inline]] inline std::uint32_t LoadSource();
    [[gnu::always_inline]] inline std::uint32_t ReadRegisterOperand(std::uint32_t index);
    [[gnu::always_inline]] inline void WriteRegisterOperand(std::uint32_t index,
                                                            std::uint32_t value);
    std::uint32_t RunIndirectProgram(std::uint8_t programId, std::uint32_t index,
                                     std::uint32_t value);
    [[gnu::always_inline]] inline std::uint32_t& Parameter(std::uint32_t index);
    std::uint32_t& FirstUseOfParameter(std::uint32_t position);
    [[gnu::always_inline]] inline std::uint32_t& WorkDword(std::uint32_t index);
    [[gnu::always_inline]] inline std::uint32_t ReadWork(std::uint32_t index);
    [[gnu::always_inline]] inline void WriteWork(std::uint32_t index, std::uint32_t value);
    [[gnu::always_inline]] inline unsigned AccessBits() const;

    [[gnu::always_inline]] inline std::uint32_t SourceField(std::uint32_t source) const;
    [[gnu::always_inline]] inline std::uint32_t PlacedSource(std::uint32_t source) const;
    [[gnu::always_inline]] inline std::uint32_t DestinationMask() const;

    template <CodeBound kBound>
    [[gnu::always_inline]] inline void Move();
    template <CodeBound kBound>
    [[gnu::always_inline]] inline void Combine(CommandOperation operation);
    template <CodeBound kBound>
    [[gnu::always_inline]] inline void ShiftField(bool left);
    template <CodeBound kBound>
    [[gnu::always_inline]] inline void ClearField();
    template <CodeBound kBound>
    [[gnu::always_inline]] inline void Mask();
    template <CodeBound kBound>
    [[gnu::always_inline]] inline void Arithmetic(CommandOperation operation);
    template <CodeBound kBound>
    [[gnu::always_inline]] inline void Jump(std::uint8_t opcode);
    template <CodeBound kBound>
    void Switch();
    template <CodeBound kBound>
    void CallTable();
    template <CodeBound kBound>
    void SetDataBlock();
    template <CodeBound kBound>
    void SkipData();

    CommandTableContext& context;
    CCommandTableHardware& hardware;
    CVbiosImageView image;
    CIndirectIoTable indirectIo;
    std::vector<Frame> frames;
    Frame* current = nullptr;
    // The parameter dwords of the run, as far as it has used them; those past the caller's
    // block start at zero. A run reaches up to parameterReach dwords.
    std::vector<std::uint32_t> parameters;
    std::uint32_t parameterReach = 0;
    std::uint32_t budget;
    std::uint32_t executed = 0;
    std::uint32_t instructionStart = 0;

    CommandOperandKind destinationKind = CommandOperandKind::Register;
    std::uint32_t destinationIndex = 0;
    std::uint8_t sourceType = 0;
    std::uint8_t sourceAlignment = 0;
    std::uint8_t destinationAlignment = 0;

    std::uint32_t quotient = 0;
    std::uint32_t remainder = 0;
    std::uint32_t frameBufferBase = 0;
    std::uint32_t ioTemporary = 0;
    std::uint16_t registerBlock = 0;
    std::uint16_t dataBlock = 0;
    std::uint16_t portAttribute = 0;
    std::uint8_t ioMode = 0;
    std::uint8_t indirectProgram = 0;
    std::uint8_t compareFlag = 0;
    std::uint8_t shiftCount = 0;
};
