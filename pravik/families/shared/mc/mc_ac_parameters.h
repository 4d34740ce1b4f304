#pragma once

#include <cstdint>
#include <functional>

#include "pravik/families/shared/mc/mc_tool_port.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

// The AC-parameter display of the memory controllers: the timing lines in clocks, and the change
// of one parameter from the console's input.
namespace pravik::mc {

struct AcFacts {
    bool gddr5 = false;
    std::uint32_t bankBits = 0;
    std::uint32_t asicCasLatency = 0;
    std::uint32_t dramCasLatency = 0;
    std::uint32_t asicWriteLatency = 0;
    std::uint32_t dramWriteLatency = 0;
    std::uint32_t asicBurstLog2 = 0;
    std::uint32_t dramBurstLog2 = 0;
    std::uint32_t dramWriteRecovery = 0;
};

// A controller's five timing registers (RAS, CAS, MISC, MISC2, PMG) and the register whose bit
// 16 the heading shows as "S".
struct AcTimingRegisters {
    std::uint32_t timings[5];
    std::uint32_t status;
};

inline constexpr AcTimingRegisters kNormalAcTimings = {
    {sorlen_regs::kMcSeqRasTiming, sorlen_regs::kMcSeqCasTiming, sorlen_regs::kMcSeqMiscTiming,
     sorlen_regs::kMcSeqMiscTiming2, sorlen_regs::kMcSeqPmgTiming},
    sorlen_regs::kMcTimingSet};
inline constexpr AcTimingRegisters kLowPowerAcTimings = {
    {sorlen_regs::kMcSeqRasTimingLp, sorlen_regs::kMcSeqCasTimingLp,
     sorlen_regs::kMcSeqMiscTimingLp, sorlen_regs::kMcSeqMiscTiming2Lp,
     sorlen_regs::kMcSeqPmgTimingLp},
    sorlen_regs::kMcTimingSet};

// How the display reaches the timing registers.
struct AcRegisterAccess {
    std::function<std::uint32_t(std::uint32_t)> read;
    std::function<void(std::uint32_t, std::uint32_t)> write;
};

// The registers of a tool port by dword index.
AcRegisterAccess PortAccess(CMcToolPort& port);

// What becomes of an entered value: written as entered (reaching the fields beside it), cut to
// its field's width, or refused (logged, the register kept) when it does not fit its field.
// Except as entered, the tREF line shows no value without an engine clock; else 0.00.
enum class AcInput { kAsEntered, kMasked, kChecked };

struct AcDisplay {
    AcRegisterAccess access;
    AcFacts facts;
    const AcTimingRegisters& registers;
    // The refresh byte of MC_ARB_RFSH_RATE.
    std::uint32_t refresh;
    AcInput input;
};

// Clocks in 10 kHz units.
void PrintAcParameters(const AcDisplay& display, std::uint32_t engineClock,
                       std::uint32_t memoryClock);
// Prompts for the parameter's new value and writes it into its timing register.
void EditAcParameter(const AcDisplay& display, const char* name);

}  // namespace pravik::mc
