/*
 * Adds a banked register set to the GPU model, with one copy per shader array, and fills its masks
 * from the parameters. The copy is worked out from the select register whenever the set asks for
 * it, so the registers follow the latest selection, while the start values are poked by copy
 * number and need none.
 */
#include "pravik/platform/sim/blocks/shader_array_masks.h"

#include <utility>

namespace pravik::sim {

namespace {

constexpr std::uint32_t kArraySelect = 0xC200 * 4;
constexpr std::uint32_t kShaderArrays = 2;
constexpr std::uint32_t kFusedMask = 0x226F * 4;
constexpr std::uint32_t kInactiveMask = 0x2270 * 4;

BankedRegisters::Layout LayoutOf(std::uint32_t engines)
{
    return {0, kFusedMask, 2, engines * kShaderArrays, {0, engines * kShaderArrays - 1}};
}

}  // namespace

ShaderArrayMasks::ShaderArrayMasks(GpuRegisterModel& gpu, std::uint32_t engines)
    : m_masks(&gpu.AddBlock<BankedRegisters>(
          [&gpu] {
              const std::uint32_t select = gpu.Peek(kArraySelect);
              // A select value of 0x00010100 has both bits set and gives copy 1 * 2 + 1 = 3.
              return ((select >> 16) & 1u) * kShaderArrays + ((select >> 8) & 1u);
          },
          LayoutOf(engines)))
{
    const std::uint32_t copies = engines * kShaderArrays;
    for (const auto& [mask, parameter] :
         {std::pair{kInactiveMask, "inactive_cus"}, std::pair{kFusedMask, "fused_cus"}}) {
        for (const auto& [copy, value] : gpu.Params().Numbers(parameter, copies - 1)) {
            m_masks->Poke(copy, mask, value);
        }
    }
}

}  // namespace pravik::sim
