#include "pravik/platform/sim/yarrel/yarrel_dma_blocks.h"

#include "pravik/platform/sim/blocks/apu_video_memory.h"
#include "pravik/platform/sim/generations/mc_tool_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kDmaSource = 0xC085;
constexpr std::uint32_t kFrameBufferLocation = 0x809 * 4;
constexpr unsigned kLocationUnitShift = 24;

}  // namespace

YarrelDmaBlocks::YarrelDmaBlocks(YarrelRegisterBlock& gpu, Machine& machine) : m_gpu(gpu)
{
    m_dma = &gpu.AddBlock<CopyEngine>(
        gpu, McToolBlocks::DmaLayout(kDmaSource), gpu.Blocks<ApuVideoMemory>().VideoMemory(),
        [this](std::uint64_t address) { return FrameBufferOffset(address); });
    m_dmaBusy = &McToolBlocks::AddDmaBusy(gpu, machine);
}

std::optional<std::uint64_t> YarrelDmaBlocks::FrameBufferOffset(std::uint64_t address)
{
    const std::uint64_t start = std::uint64_t{m_gpu.Peek(kFrameBufferLocation) & 0xFFFF}
                                << kLocationUnitShift;
    if (address < start) {
        return std::nullopt;
    }
    return address - start;
}

}  // namespace pravik::sim
