#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pravik/device/command_table_hardware.h"
#include "pravik/device/vbios_command_table.h"

namespace pravik::test {

// A register map with behaviour for the command-table interpreter: registers read back what
// was written, a status bit can appear after a number of reads, and every access is traced
// as one line ("R 0x10 = 0x5", "W 0x0 = 0x48d0", "DELAY_US 10", "PCI R16 0x4", ...).
class RegisterMapHardware : public CCommandTableHardware {
public:
    void DelayMilliseconds(std::uint32_t count) override;
    void DelayMicroseconds(std::uint32_t count) override;
    std::uint32_t ReadRegister(std::uint32_t index) override;
    void WriteRegister(std::uint32_t index, std::uint32_t value) override;
    std::uint32_t ReadIndReg32(std::uint32_t index) override;
    void WriteIndReg32(std::uint32_t index, std::uint32_t value) override;
    void PostCode(std::uint8_t code) override;
    std::uint32_t ReadPCIReg(std::uint32_t index, unsigned bits) override;
    void WritePCIReg(std::uint32_t index, std::uint32_t value, unsigned bits) override;
    std::uint32_t ReadSysIOReg(std::uint32_t index, unsigned bits) override;
    std::uint32_t ReadFrameBuffer32(std::uint32_t index) override;
    void WritePLL32(std::uint32_t index, std::uint32_t value) override;

    // Bits that read as set from the given read of the register on (1 = the first read).
    void SetBitsAfterReads(std::uint32_t index, std::uint32_t bits, std::uint32_t reads);

    std::map<std::uint32_t, std::uint32_t> registers;
    std::vector<std::string> trace;
    std::uint32_t delayedMicroseconds = 0;

private:
    struct Flip {
        std::uint32_t bits;
        std::uint32_t reads;
        std::uint32_t seen = 0;
    };
    std::uint32_t Read(const char* kind, std::uint32_t index);
    void Write(const char* kind, std::uint32_t index, std::uint32_t value);
    void Record(const std::string& kind, std::uint32_t index, std::uint32_t value);

    std::map<std::uint32_t, Flip> flips;
};

// One command-table run of an image made with the image builder.
struct TableRun {
    std::uint32_t result = 0;
    std::vector<std::uint32_t> parameters;
};

TableRun RunImageTable(const std::vector<std::uint8_t>& image, std::uint8_t index,
                       std::vector<std::uint32_t> parameters, CCommandTableHardware& hardware);

// An image whose command table 1 is the given assembler text (and, when given, data table 23
// the indirect I/O programs), run with the parameter block.
TableRun RunSource(std::string_view source, std::vector<std::uint32_t> parameters,
                   RegisterMapHardware& hardware, std::string_view indirectIo = {});

}  // namespace pravik::test
