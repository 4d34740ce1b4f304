#pragma once

#include <cstdint>

#include "pravik/platform/sim/block_groups.h"
#include "pravik/platform/sim/yarrel/yarrel_register_block.h"

namespace pravik::sim {

class Machine;

// The memory sequencer's counters of each Yarrel DCT bank: a write of the counter control F2
// 0xDDC with bit 31 set zeroes the bank's eight counters (F2 0xDE4-0xDF0, 0xF64-0xF70), which
// otherwise hold what the board or a test put there. The event selects (F2 0xDE0, 0xFF4), the
// EDC enables (F2 0xC9C), the injection register (F2 0xF2C) and the capture control (F2 0xF9C)
// are the bank's plain registers.
class YarrelEdcBlocks : public BlockGroup {
public:
    static constexpr std::uint32_t kCounterControl = 0xDDC;
    static constexpr std::uint32_t kCounters[] = {0xDE4, 0xDE8, 0xDEC, 0xDF0,
                                                  0xF64, 0xF68, 0xF6C, 0xF70};

    YarrelEdcBlocks(YarrelRegisterBlock& gpu, Machine& machine);
};

}  // namespace pravik::sim
