#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pravik::sim {

// Assembles the indirect register-access programs of data table 23, with its 4-byte header
// and the 0 byte that ends the table, from text (one entry per line, ';' comments):
//
//   PROGRAM id                        READ reg             WRITE reg
//   CLEAR_BITS width, shift           SET_BITS width, shift
//   INSERT_INDEX width, from, to      INSERT_ATTRIBUTE width, from, to
//   INSERT_VALUE width, from, to      END_PROGRAM          NOP
//
// A register read through the interpreter runs program id p, a write program p + 0x80.
// Throws AssemblerError on a syntax error.
std::vector<std::uint8_t> AssembleIndirectIoTable(std::string_view source);

}  // namespace pravik::sim
