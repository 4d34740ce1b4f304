#pragma once

#include <cstdint>
#include <vector>

// Bytes of the VRAM information table (data table 28) as the power-state manager reads it: the
// memory modules with their type, vendor and memory-clock ranges, and in format 2 tables the
// memory-controller register-info block (the register list and the value sets of the modules).
// Tests that need a malformed table edit the bytes.
namespace pravik::sim {

struct VramModule {
    std::uint8_t memoryType = 0;  // byte 11, high nibble
    std::uint8_t vendor = 0;      // byte 28, low nibble
    std::uint8_t rangeEntrySize = 24;
    std::vector<std::uint32_t> rangeWords;  // first dword of each entry, from byte 32
};

// One register of the list: its MC register index and data kind (4: the value is in the data
// block, 0: the value of the previous register).
struct McRegister {
    std::uint16_t index = 0;
    std::uint8_t dataKind = 4;
};

// One data block: the module it belongs to, the highest memory clock (10 kHz) and a value per
// register of kind 4.
struct McValueSet {
    std::uint8_t module = 0;
    std::uint32_t highestClock = 0;
    std::vector<std::uint32_t> values;
};

struct VramInfo {
    std::uint8_t formatRevision = 2;
    std::uint8_t contentRevision = 1;
    std::vector<VramModule> modules;
    // Format 2: the register list (an end entry follows it) and the data blocks, each as long
    // as the longest, then a header of 0.
    std::vector<McRegister> registers;
    std::vector<McValueSet> valueSets;
};

// The module count stands at byte 19 in format 1 tables and at byte 16 from format 2 on; the
// register-info block follows the modules, its offset at byte 6 (format 2 only).
std::vector<std::uint8_t> VramInfoTable(const VramInfo& info);

}  // namespace pravik::sim
