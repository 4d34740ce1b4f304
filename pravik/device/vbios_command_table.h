#pragma once

#include <cstdint>

class CCommandTableHardware;
class CGraphicsDevice;

// What a caller hands the command-table interpreter. The interpreter reads and writes the
// caller's parameter block and reads the image; it keeps neither.
struct CommandTableContext {
    std::uint32_t* parameterSpace = nullptr;
    std::uint32_t parameterSpaceDwords = 0;
    void* callerContext = nullptr;  // the caller's own, not read here
    const std::uint8_t* image = nullptr;
    std::uint32_t imageSize = 0;    // bytes of the image buffer
    std::uint32_t callerFlags = 0;  // the caller's own, not read here
};

// Results of a run.
enum CommandTableResult : std::uint32_t {
    kCommandTableOk = 0,
    kCommandTableBadOpcode = 129,
    kCommandTableNotSupported = 130,
    kCommandTableNoMemory = 135,
    // A read outside the image or the running table, a jump or case target outside the
    // table, a broken switch list or indirect I/O table, a work-space index past the frame.
    kCommandTableMalformed = 136,
    kCommandTableDivideByZero = 137,
    kCommandTableBudgetExhausted = 138,
    kCommandTableTooDeep = 139,
};

// Runs command table tableIndex of the context's image on the device (CHwServDiag); without a
// device its accesses log and read 0. An absent table runs nothing and succeeds.
std::uint32_t RunCommandTable(CommandTableContext& context, std::uint8_t tableIndex,
                              CGraphicsDevice* device);

// The same on the given hardware.
std::uint32_t RunCommandTable(CommandTableContext& context, std::uint8_t tableIndex,
                              CCommandTableHardware& hardware);
