#pragma once

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/vbios/vram_info_table.h"

// The command tables the SMC-based power-state back ends run, as a video BIOS image
// description takes them: the engine and memory dividers of command 60 (reference code 3, post
// divider 2, feedback integer 40), the memory settings of command 63 (the request word into
// the live MC register 0xA28, the memory clock into the DRAM timing register 0x9DD) and the
// voltage queries of command 67 (mask 0x700, SMIO 0xA0 << 16 | mV, 1200 mV otherwise).
namespace pravik::test {

inline nlohmann::json SmcBackEndCommandTables()
{
    return {{"60", {"MOVE ps[0], 0x00280000", "MOVE ps[1], 0x00000203", "END"}},
            {"63", {"MOVE reg[0xA28], ps[0]", "MOVE reg[0x9DD], ps[1]", "END"}},
            {"67",
             {"COMPARE ps[0][15:8], 2", "JUMP_EQ mask", "COMPARE ps[0][15:8], 1", "JUMP_EQ smio",
              "MOVE ps[0][31:16], 1200", "END", "mask:", "MOVE ps[0], 0x00000700", "END",
              "smio:", "MOVE ps[0][15:0], ps[0][31:16]", "MOVE ps[0][31:16], 0xA0", "END"}}};
}

// VRAM information of one GDDR5 module whose MC register block holds 0xA28 and 0xA81, which
// change between the memory-clock ranges up to 20000, 60000 and 100000, and 0xA50, which does
// not.
inline sim::VramInfo SmcBackEndVramInfo()
{
    sim::VramInfo vram;
    vram.modules = {{.memoryType = 5, .vendor = 1, .rangeWords = {100000}}};
    vram.registers = {{0xA28, 4}, {0xA81, 4}, {0xA50, 4}};
    vram.valueSets = {{0, 20000, {0x100, 0x11112222, 7}},
                      {0, 60000, {0x200, 0x33334444, 7}},
                      {0, 100000, {0x300, 0x55556666, 7}}};
    return vram;
}

}  // namespace pravik::test
