#pragma once

#include <cstdint>

#include "pravik/families/shared/mc_tool_port.h"

// The AC-parameter display of the memory controllers with the timing sets at 0xA28-0xA2C
// (normal) and 0xA9B-0xA9E, 0xAD3 (low power): the timing lines in clocks, and the change of
// one parameter from the console's input.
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

// With bounded, an entered value is cut to its field's width and the tREF line shows no value
// without an engine clock; else a value reaches the fields beside it and tREF shows 0.00.
struct AcDisplay {
    CMcToolPort& port;
    AcFacts facts;
    // The timing set: the normal one, else the low-power one.
    bool normalSet;
    // The refresh byte of MC_ARB_RFSH_RATE.
    std::uint32_t refresh;
    bool bounded;
};

// Clocks in 10 kHz units.
void PrintAcParameters(const AcDisplay& display, std::uint32_t engineClock,
                       std::uint32_t memoryClock);
// Prompts for the parameter's new value and writes it into its timing register.
void EditAcParameter(const AcDisplay& display, const char* name);

}  // namespace pravik::mc
