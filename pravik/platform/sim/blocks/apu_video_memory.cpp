/*
 * Adds a frame-buffer window with a 1 MB carve-out to the GPU model and keeps a pointer to it.
 */
#include "pravik/platform/sim/blocks/apu_video_memory.h"

namespace pravik::sim {

namespace {

// MM 6 as a byte offset, 24.
constexpr std::uint32_t kUpperIndex = 6 * 4;
constexpr std::uint64_t kCarveOut = 0x100000;

}  // namespace

ApuVideoMemory::ApuVideoMemory(GpuRegisterModel& gpu, Machine& /*machine*/)
    : m_videoMemory(&gpu.AddBlock<FrameBufferWindow>(gpu, kUpperIndex, kCarveOut))
{
}

}  // namespace pravik::sim
