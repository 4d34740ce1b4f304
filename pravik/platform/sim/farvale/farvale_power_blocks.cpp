/*
 * Scripts the halt and resume messages onto the SMC mailbox the model already has, so that mailbox
 * must exist before this group is built.
 */
#include "pravik/platform/sim/farvale/farvale_power_blocks.h"

#include "pravik/platform/sim/blocks/smc_mailbox.h"

namespace pravik::sim {

namespace {

constexpr SmcRegisters kSmc = {128 * 4, 129 * 4, 130 * 4, 131 * 4, 0x801};
constexpr SmcHalting kHalting = {16, 17, 1u << 2};

}  // namespace

FarvalePowerBlocks::FarvalePowerBlocks(FarvaleRegisterBlock& gpu, Machine& /*machine*/)
{
    ScriptSmcHalting(gpu.Smc(), kSmc, kHalting);
}

}  // namespace pravik::sim
