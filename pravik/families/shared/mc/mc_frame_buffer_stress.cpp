#include "pravik/families/shared/mc/mc_frame_buffer_stress.h"

namespace pravik::mc {
namespace {

constexpr std::uint32_t kStressEnd = kStressRegionBytes;

void WritePattern(const FrameBufferAccess& memory)
{
    for (std::uint32_t offset = 0; offset < kStressEnd; offset += 8) {
        memory.write(offset, 0x55555555);
        memory.write(offset + 4, 0xAAAAAAAA);
    }
}

}  // namespace

void StressFrameBuffer(const FrameBufferAccess& memory, std::uint32_t mode,
                       std::uint32_t repetitions)
{
    if (mode == 1) {
        for (std::uint32_t pass = 0; pass < repetitions; ++pass) {
            WritePattern(memory);
        }
    } else if (mode == 0) {
        WritePattern(memory);
        for (std::uint32_t pass = 0; pass < repetitions; ++pass) {
            for (std::uint32_t offset = 0; offset < kStressEnd; offset += 8) {
                memory.read(offset);
            }
        }
    }
}

}  // namespace pravik::mc
