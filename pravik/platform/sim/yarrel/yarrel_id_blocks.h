#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/fuse_array.h"
#include "pravik/platform/sim/blocks/shader_array_masks.h"
#include "pravik/platform/sim/yarrel/yarrel_register_block.h"

namespace pravik::sim {

// The identification registers of a Yarrel APU: the CU masks of its two shader engines' arrays
// (ShaderArrayMasks) and the efuses, fuse word w at SMU 0xC0100000 + 4 x w, read only.
//
// Parameters: "inactive_cus" and "fused_cus" ({copy 2 x engine + array: mask of 0x2270 and of
// 0x226F}), "fuses" ({word: value}).
class YarrelIdBlocks : public ShaderArrayMasks {
public:
    static constexpr std::uint32_t kFuseWords = 64;
    static constexpr std::uint32_t kFirstFuseWord = 0xC0100000;
    static constexpr std::uint32_t kLastFuseWord = kFirstFuseWord + 4 * kFuseWords - 1;

    YarrelIdBlocks(YarrelRegisterBlock& gpu, Machine& machine);

    FuseArray& Fuses() { return m_fuses; }

private:
    FuseArray m_fuses{0, kFuseWords};
    FuseWordWindow m_fuseWords;
};

}  // namespace pravik::sim
