/*
 * Writes the board's arbiter set into one of the SMC's own words once, at construction, and keeps
 * no state.
 */
#include "pravik/platform/sim/varrow/varrow_arbiter_blocks.h"

#include "pravik/platform/sim/varrow/varrow_power_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint64_t kDefaultSet = 0x0A;
constexpr std::uint64_t kLastSet = 0xFF;
constexpr unsigned kSetShift = 8;

}  // namespace

VarrowArbiterBlocks::VarrowArbiterBlocks(VarrowRegisterBlock& gpu, Machine& /*machine*/)
{
    const auto set =
        static_cast<std::uint32_t>(gpu.Params().Number("smc_arbiter_set", kLastSet, kDefaultSet));
    // The default 0x0A makes the word 0x00000A00, its other bits 0.
    gpu.Blocks<VarrowPowerBlocks>().OwnWords().Write(kArbiterWord, set << kSetShift);
}

}  // namespace pravik::sim
