#pragma once

#include <cstdint>

class CCommandTableHardware;
class CVbiosImageView;

// What an indirect I/O program works on: the I/O temporary it reads into and writes from,
// and the values its insert entries take bits from.
struct IndirectIoAccess {
    std::uint32_t& temporary;
    std::uint32_t registerIndex;
    std::uint16_t portAttribute;
    std::uint32_t value;
};

// The register-access programs of master data table 23: each starts with an op-1 entry that
// names it and ends with op 9. Reads through program p, writes through p + 0x80.
class CIndirectIoTable {
public:
    CIndirectIoTable(const CVbiosImageView& image, CCommandTableHardware& hardware);

    // Runs the program; false when the table holds no program of that id. A table that runs
    // off its end or holds an unknown op ends the command-table run as malformed.
    bool Run(std::uint8_t programId, IndirectIoAccess& access);

private:
    std::uint32_t FindProgram(std::uint8_t programId, std::uint32_t end) const;
    std::uint32_t TableEnd(std::uint32_t table) const;
    std::uint32_t EntrySize(std::uint32_t position, std::uint32_t end) const;
    void RunEntry(std::uint32_t position, IndirectIoAccess& access);

    const CVbiosImageView& image;
    CCommandTableHardware& hardware;
    std::uint32_t table = 0;
};
