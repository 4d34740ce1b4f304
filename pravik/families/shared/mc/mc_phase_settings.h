#pragma once

#include <cstdint>

// The transmit and receive phases of the memory PHY on the controllers with D0/D1 PHY halves
// and IO-debug phase words (0x100-0x13F): each phase goes into every byte of its words and their
// copies, a value of 0x7F leaves its setting alone.
namespace pravik::mc {

inline constexpr std::int8_t kPhaseUnchanged = 0x7F;
// The receive VREF step that selects the calibrated VREF.
inline constexpr std::int8_t kCalibratedVrefStep = 0x3F;

// What the phase settings need of their control.
class CMcPhasePort {
public:
    // Dwords by index, IO-debug words, and a setting with its copies (space 1 a dword, 3 an
    // IO-debug word).
    virtual std::uint32_t PhaseRead(std::uint32_t reg) = 0;
    virtual void PhaseWrite(std::uint32_t reg, std::uint32_t value) = 0;
    virtual std::uint32_t PhaseReadIoDebug(std::uint32_t index) = 0;
    virtual void PhaseBroadcast(std::uint32_t reg, std::uint32_t value, std::uint8_t space) = 0;
    // The family's MCLK/YCLK sync after the transmit phases.
    virtual void PhaseSync() = 0;
    // Non-zero while the receivers use a fixed VREF step.
    virtual std::uint32_t PhaseReceiverLevel() = 0;

protected:
    ~CMcPhasePort() = default;
};

// The memory the phases are set on: its type, the strobe-mode register that also holds the data
// and DBI phases (mode 0 none) and the receivers' highest VREF step.
struct McPhaseMemory {
    bool gddr5;
    bool ddr3;
    std::uint32_t strobeMode;
    std::uint32_t strobeReg;
    std::int8_t lastVrefStep;
};

// Clock, address, command, data (with WCK) and DBI/EDC: with the training held and the clock
// gating set for it, Gray-decoded first when MC_IO_PAD_CNTL bit 16 says so, then the sync.
void SetTransmitPhases(CMcPhasePort& port, const McPhaseMemory& memory, std::int8_t clock,
                       std::int8_t address, std::int8_t command, std::int8_t data, std::int8_t dbi);
// Data and DBI/EDC, then the VREF step: 0x3F the calibrated VREF, 0 to lastVrefStep a fixed
// level (70 + 5 x step percent), a larger step only the selection of a fixed level.
void SetReceivePhases(CMcPhasePort& port, const McPhaseMemory& memory, std::int8_t data,
                      std::int8_t dbi, std::int8_t vrefStep);

}  // namespace pravik::mc
