#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/support/family_board.h"

namespace pravik::test {

// The TCC words of the on-die sensors: the valid bit of a sensor word, TCON_CONFIG0 and the
// word whose bit 7 selects the fine scale.
inline constexpr std::uint32_t kValid = 1u << 11;
inline constexpr std::uint32_t kTconConfig0 = 0x380;
inline constexpr std::uint32_t kTcenRange = 0x382;

// "0x<upper-case hex>", the key of a register in a machine's parameters.
inline std::string HexKey(std::uint32_t value)
{
    char text[16] = {};
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// A word of the APU's TCC window at start.
inline void SetTcc(GpuBoard& board, std::uint32_t offset, std::uint32_t word)
{
    board.block["tcc"]["words"][HexKey(offset)] = word;
}

}  // namespace pravik::test
