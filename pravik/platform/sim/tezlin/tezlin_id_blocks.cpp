#include "pravik/platform/sim/tezlin/tezlin_id_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kArraySelect = 0xC200 * 4;
constexpr std::uint32_t kShaderArrays = 2;
constexpr std::uint32_t kFusedMask = 0x226F * 4;
constexpr std::uint32_t kInactiveMask = 0x2270 * 4;
const BankedRegisters::Layout kMasks = {0, kFusedMask, 2, kShaderArrays, {0, 0x1}};

}  // namespace

TezlinIdBlocks::TezlinIdBlocks(TezlinRegisters& gpu, Machine& /*machine*/)
{
    auto& masks = gpu.AddBlock<BankedRegisters>(
        [&gpu] { return (gpu.Peek(kArraySelect) >> 8) & 1u; }, kMasks);
    for (const auto& [mask, parameter] :
         {std::pair{kInactiveMask, "inactive_cus"}, std::pair{kFusedMask, "fused_cus"}}) {
        for (const auto& [array, value] : gpu.Params().Numbers(parameter, kShaderArrays - 1)) {
            masks.Poke(array, mask, value);
        }
    }
}

}  // namespace pravik::sim
