/*
 * Banks the inactive-CU registers by the selected shader array and opens the fuse array to reads
 * through the SMC space. Both get their start values from the board's parameters.
 */
#include "pravik/platform/sim/varrow/varrow_id_blocks.h"

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/varrow/varrow_smc_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kArraySelect = 0xC200 * 4;
constexpr std::uint32_t kShaderArrays = 2;
constexpr std::uint32_t kCUCopies = 4;
const BankedRegisters::Layout kInactiveCUs = {0, 0x226F * 4, 2, kCUCopies, {0, 0x3}};
constexpr std::uint32_t kInactiveMask = 0x2270 * 4;

}  // namespace

VarrowIdBlocks::VarrowIdBlocks(VarrowRegisterBlock& gpu, Machine& /*machine*/)
{
    m_inactiveCUs = &gpu.AddBlock<BankedRegisters>(
        [&gpu] {
            const std::uint32_t select = gpu.Peek(kArraySelect);
            // The select register is read afresh at each call: 0x00010100 gives 1 * 2 + 1 = 3, the
            // last copy.
            return ((select >> 16) & 1u) * kShaderArrays + ((select >> 8) & 1u);
        },
        kInactiveCUs);
    for (const auto& [copy, mask] : gpu.Params().Numbers("inactive_cus", kCUCopies - 1)) {
        m_inactiveCUs->Poke(copy, kInactiveMask, mask);
    }
    for (const auto& [word, value] : gpu.Params().Numbers("fuses", kFuseWords - 1)) {
        m_fuses.Program(word, value);
    }
    m_fuseWords = std::make_unique<FuseWordWindow>(m_fuses, kFirstFuseWord);
    // The inclusive range ends at 0xC01000FF, the last byte of word 63.
    gpu.Blocks<VarrowSmcBlocks>().Space().Route(kFirstFuseWord, kLastFuseWord + 3, *m_fuseWords);
}

}  // namespace pravik::sim
