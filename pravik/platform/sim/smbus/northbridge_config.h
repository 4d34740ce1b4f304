#pragma once

#include <array>
#include <cstdint>

namespace pravik::sim {

class Machine;

// The northbridge's configuration registers that a clock change adjusts, put in front of bus
// 0 device 0 (functions 0 and 1, which must be in the machine's pci list): function 1 answers
// only while bit 0 of function 0's dword 0x4C is set (all ones and dropped writes otherwise);
// function 0's dwords 0xC8 (index) and 0xCC (data) reach 256 indirect registers, a data write
// taking effect only when the index was written with bit 8 (0x100) set. Each indirect access
// leaves a trace line "nb_index WRITE index=0x1C value=0x200000", each access of function 1 one
// "nb_function1 READ reg=0x44 value=0x...".
class NorthbridgeConfig {
public:
    // Attaches the registers to the machine's bus 0 device 0, whose bus keeps them.
    static NorthbridgeConfig& AttachTo(Machine& machine);

    std::uint32_t IndexRegister(std::uint8_t index) const { return m_indexed[index]; }
    void SetIndexRegister(std::uint8_t index, std::uint32_t value) { m_indexed[index] = value; }

private:
    friend class NorthbridgeFunction0;
    friend class NorthbridgeFunction1;

    explicit NorthbridgeConfig(Machine& machine) : m_machine(machine) {}
    void Note(const char* what, const char* access, const char* key, std::uint32_t at,
              std::uint32_t value);

    Machine& m_machine;
    std::array<std::uint32_t, 256> m_indexed{};
    std::uint32_t m_index = 0;
};

}  // namespace pravik::sim
