#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pravik/families/shared/mc/mc_field_control.h"

// The field layout of the memory controllers whose pads are set through pad registers of each
// signal group (Sorlen's Hemro and Gorlo parts, Ravo's): sequencer pad registers (bit 12
// calibration on, bit 13 off, bits 11:4 strength with a copy in 23:16) and IO pad registers
// (bits 7:0 termination, 15:8 driver impedance, 17:16 receiver duty, 19:18 driver duty), read
// adjust registers (a byte in every byte) and write delay registers (clock 2:0, command 5:3,
// address 8:6; data and strobe a 3-bit delay in every field). Each register has copies; getters
// read the first, setters write all. There are no offsets and no internal VREF.

// The registers of one such controller: the first copy of each, and where its copies are.
struct McPadRegisters {
    // The groups in argument order: clock, address, command, data, strobe.
    std::array<std::uint32_t, 5> sequencer;
    std::array<std::uint32_t, 5> io;
    // Data (MADJ), strobe 1 and strobe 2.
    std::array<std::uint32_t, 3> readAdjust;
    std::uint32_t writeControl;
    std::uint32_t writeData;
    std::uint32_t writeStrobe;
    // The copies' distances from the first, of the sequencer pad registers and of all others.
    std::span<const std::uint32_t> sequencerCopies;
    std::span<const std::uint32_t> ioCopies;
    std::uint32_t impedance;
    // Receiver duty and termination write the strobe before the data.
    bool strobeFirst;
    // Both strength fields of a register are written together, else the low fields of every
    // group first.
    bool strengthInOneWrite;
};

class CMcPadLayout {
public:
    CMcPadLayout(const McPadRegisters& registers, const McConfiguration& configuration);
    CMcPadLayout(const CMcPadLayout&) = delete;
    CMcPadLayout& operator=(const CMcPadLayout&) = delete;

    const McLayout& Layout() const { return m_layout; }

private:
    enum Operation { kAdj, kWdly, kAutocal, kRcvdc, kDrvdc, kDrv, kStr, kTerm, kOperations };

    std::span<const std::uint32_t> CopiesOf(std::uint32_t first,
                                            std::span<const std::uint32_t> distances);
    void AddRead(Operation operation, std::uint8_t slot, const McField& field);
    void AddWrite(Operation operation, std::uint8_t slot, const McField& field,
                  std::span<const std::uint32_t> copies, std::uint32_t spread = 1);
    McFieldTable Table(Operation operation, std::span<const std::uint32_t> allowed) const;

    std::vector<std::uint32_t> m_copies;
    std::array<std::vector<McFieldRead>, kOperations> m_reads;
    std::array<std::vector<McFieldWrite>, kOperations> m_writes;
    std::array<std::uint32_t, 1> m_impedance;
    McLayout m_layout;
};
