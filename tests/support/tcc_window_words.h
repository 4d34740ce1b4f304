#pragma once

#include <cstdint>

#include "tests/support/family_board.h"
#include "tests/support/hex_key.h"

namespace pravik::test {

// The TCC words of the on-die sensors: the valid bit of a sensor word, TCON_CONFIG0 and the
// word whose bit 7 selects the fine scale.
inline constexpr std::uint32_t kValid = 1u << 11;
inline constexpr std::uint32_t kTconConfig0 = 0x380;
inline constexpr std::uint32_t kTcenRange = 0x382;

// A word of the APU's TCC window at start.
inline void SetTcc(GpuBoard& board, std::uint32_t offset, std::uint32_t word)
{
    board.block["tcc"]["words"][HexKey(offset)] = word;
}

}  // namespace pravik::test
