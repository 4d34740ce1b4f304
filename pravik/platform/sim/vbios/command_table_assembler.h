#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pravik::sim {

// Assembles one video BIOS command table, header included, from text: one instruction per
// line, "name:" labels for jump and case targets, ';' comments.
//
// Directives: .workspace <bytes>, .parameters <dwords>, .revision <format>, <content>,
// .byte <b>, ... (raw bytes, for malformed tables).
//
// Operands: reg[i] (u16 dword index), ps[i], ws[i], fb[i], pll[i], mc[i] (u8), as a source also
// id[i] (u16 offset into the data block) and immediates. A field follows as [hi:lo]: [31:0],
// [15:0], [23:8], [31:16], [7:0], [15:8], [23:16], [31:24] on a source; on a destination any
// 32-, 16- or 8-bit field starting at bit 0, 8, 16 or 24. Without a field an operand takes the
// width of the other side at bit 0 (32 bits when neither names one); an immediate takes the
// width of the field.
//
//   MOVE AND OR XOR ADD SUB MUL DIV COMPARE TEST SHIFT_LEFT SHIFT_RIGHT   dst, src
//   MASK dst, keep, src       SHIFT_FIELD_LEFT / SHIFT_FIELD_RIGHT dst[f], count
//   CLEAR dst[f]              SET_FB_BASE src          SET_REG_BLOCK u16
//   SWITCH src / CASE value, target / END_SWITCH
//   JUMP JUMP_EQ JUMP_NE JUMP_BELOW JUMP_ABOVE JUMP_BELOW_EQ JUMP_ABOVE_EQ   target
//   SET_MM_PORT id   SET_PCI_PORT   SET_SYSIO_PORT   SET_DATA_BLOCK id   CALL_TABLE index
//   DELAY_MS n   DELAY_US n   POST_CODE n   DEBUG_CODE n   SKIP_DATA b, ...   NOP   END
//
// Throws AssemblerError on a syntax error.
std::vector<std::uint8_t> AssembleCommandTable(std::string_view source);

}  // namespace pravik::sim
