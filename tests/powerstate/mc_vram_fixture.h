#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/vbios/vram_info_table.h"

// VRAM information of the MC register-table tests: one GDDR5 module with the registers given
// and a value set per highest clock; register r's value in set s is valueOf(r, s).
namespace pravik::test {

template <typename ValueOf>
sim::VramInfo McVram(const std::vector<std::uint16_t>& registers,
                     const std::vector<std::uint32_t>& highestClocks, ValueOf valueOf)
{
    sim::VramInfo vram;
    vram.modules = {{.memoryType = 5, .vendor = 1, .rangeWords = {}}};
    for (const std::uint16_t reg : registers) {
        vram.registers.push_back({reg, 4});
    }
    for (std::uint32_t s = 0; s < highestClocks.size(); ++s) {
        sim::McValueSet set{.module = 0, .highestClock = highestClocks[s], .values = {}};
        for (std::uint32_t r = 0; r < registers.size(); ++r) {
            set.values.push_back(valueOf(r, s));
        }
        vram.valueSets.push_back(set);
    }
    return vram;
}

// Registers 0x900 + i.
inline std::vector<std::uint16_t> PlainMcRegisters(std::uint32_t count)
{
    std::vector<std::uint16_t> registers;
    for (std::uint32_t i = 0; i < count; ++i) {
        registers.push_back(static_cast<std::uint16_t>(0x900 + i));
    }
    return registers;
}

}  // namespace pravik::test
