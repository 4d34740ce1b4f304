#pragma once

#include "pravik/platform/sim/blocks/shader_array_masks.h"
#include "pravik/platform/sim/tezlin/tezlin_register_block.h"

namespace pravik::sim {

// The inactive-CU masks 0x226F and 0x2270 of a Tezlin APU's two shader arrays, the copy by
// bit 8 of 0xC200 (one shader engine).
//
// Parameters: "inactive_cus" ({array: mask of 0x2270}), "fused_cus" ({array: mask of 0x226F}).
class TezlinIdBlocks : public ShaderArrayMasks {
public:
    TezlinIdBlocks(TezlinRegisterBlock& gpu, Machine& machine);
};

}  // namespace pravik::sim
