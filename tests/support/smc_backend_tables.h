#pragma once

#include <nlohmann/json.hpp>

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

}  // namespace pravik::test
