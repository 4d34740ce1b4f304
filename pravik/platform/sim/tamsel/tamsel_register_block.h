#pragma once

#include <cstdint>

#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/platform/sim/tamsel/display_i2c_engine.h"
#include "pravik/platform/sim/tamsel/tamsel_clock_counter_block.h"

namespace pravik::sim {

// The register BAR of a Tamsel-family GPU ("tamsel_registers"): the GPU register file with
// its display I2C lines (GpuRegisterModel) and the blocks of the family's registers that
// behave: the configuration mirror (dword 4096: the function's vendor and device id), the
// scratch register 6219, the GPU clock counter (4046-4048), the clock counter block (439), the
// GENERIC I2C engine (6196-6202; the line by the pin pair in 6203) and the DC I2C engine
// (6169-6195; the line in bits 10:8 of 6169). Each I2C transaction adds a "tamsel_i2c" trace
// line with its status.
//
// Parameters besides those of "gpu_registers": "config_mirror" (the value of dword 4096),
// "counter_mhz" (the clock counter's rate, 100), "counter_stopped" (false), "clocks_mhz"
// ({clock id: MHz} of the counter block), "scratch_misreads" ({value written: value read
// back} of 6219) and "engine_timeout_done" (a line time-out also reports done; false).
class TamselRegisterBlock : public GpuRegisterModel {
public:
    static constexpr std::uint32_t kConfigMirror = 4096;
    static constexpr std::uint32_t kScratch = 6219;
    static constexpr std::uint32_t kPinSelect = 6203;

    explicit TamselRegisterBlock(const ModelSetup& setup);

    // Dword-index forms of Peek and Poke, for tests.
    std::uint32_t PeekIndex(std::uint32_t index) { return Peek(index * 4); }
    void PokeIndex(std::uint32_t index, std::uint32_t value) { Poke(index * 4, value); }

    TamselClockCounterBlock& ClockCounters() { return *m_clockCounters; }
    void SetEngineTimeoutWithDone(bool on);

    // The line code whose pin pair the pin-select value holds, 0 for none.
    static std::uint32_t LineOfPinSelect(std::uint32_t pinSelect);

private:
    // Blocks of the model, kept for their knobs.
    TamselClockCounterBlock* m_clockCounters = nullptr;
    DisplayI2CEngine* m_generic = nullptr;
    DisplayI2CEngine* m_dc = nullptr;
};

// The Tamsel register block of the BAR that holds the address, or null.
TamselRegisterBlock* FindTamselRegisters(Machine& machine, std::uint64_t address);

}  // namespace pravik::sim
