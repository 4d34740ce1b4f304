#pragma once

#include <cstdint>

#include "pravik/platform/sim/block_groups.h"
#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/gpu_register_model.h"

namespace pravik::sim {

// The CU masks 0x226F (fused off) and 0x2270 (inactive) of each shader array of an APU's
// shader engines: copy 2 x engine + array, by bit 16 (engine) and bit 8 (array) of 0xC200.
// One or two engines: the Tezlin APU has one, the Yarrel APU two.
//
// Parameters: "inactive_cus" ({copy: mask of 0x2270}), "fused_cus" ({copy: mask of 0x226F}).
class ShaderArrayMasks : public BlockGroup {
public:
    ShaderArrayMasks(GpuRegisterModel& gpu, std::uint32_t engines);

    BankedRegisters& Masks() { return *m_masks; }

private:
    BankedRegisters* m_masks;
};

}  // namespace pravik::sim
