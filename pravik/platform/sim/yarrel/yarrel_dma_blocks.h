#pragma once

#include <cstdint>
#include <optional>

#include "pravik/platform/sim/block_groups.h"
#include "pravik/platform/sim/blocks/copy_engine.h"
#include "pravik/platform/sim/blocks/settling_bits.h"
#include "pravik/platform/sim/yarrel/yarrel_register_block.h"

namespace pravik::sim {

// The DMA copy engine of a Yarrel APU at MM 0xC085-0xC089 (the layout of the memory-controller
// tools' engine) over the carve-out's video memory from the frame buffer's start (MM 0x809 bits
// 15:0, 16 MB units) on, and its busy bit 0x21A0 bit 22 that settles after a few reads (knob:
// stuck).
class YarrelDmaBlocks : public BlockGroup {
public:
    YarrelDmaBlocks(YarrelRegisterBlock& gpu, Machine& machine);

    CopyEngine& Dma() { return *m_dma; }
    SettlingBits& DmaBusy() { return *m_dmaBusy; }

private:
    std::optional<std::uint64_t> FrameBufferOffset(std::uint64_t address);

    YarrelRegisterBlock& m_gpu;
    CopyEngine* m_dma = nullptr;
    SettlingBits* m_dmaBusy = nullptr;
};

}  // namespace pravik::sim
