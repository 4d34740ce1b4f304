#pragma once

#include "pravik/platform/sim/block_groups.h"
#include "pravik/platform/sim/blocks/frame_buffer_window.h"
#include "pravik/platform/sim/gpu_register_model.h"

namespace pravik::sim {

// An APU's video memory behind the register aperture's memory index: MM 0 with bit 31 set,
// the address bits above 30 in MM 6, the data in MM 1. The carve-out is 1 MB; higher addresses
// alias into it. The Glent, Calvik and Moxen models take it.
class ApuVideoMemory : public BlockGroup {
public:
    ApuVideoMemory(GpuRegisterModel& gpu, Machine& machine);

    FrameBufferWindow& VideoMemory() { return *m_videoMemory; }

private:
    FrameBufferWindow* m_videoMemory;
};

}  // namespace pravik::sim
