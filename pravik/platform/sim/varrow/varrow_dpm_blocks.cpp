/*
 * Connects the DPM messages of the mailbox that VarrowPowerBlocks holds to the SMC space, then
 * sets the alert inputs' start value. It works only through the other groups and keeps nothing
 * itself.
 */
#include "pravik/platform/sim/varrow/varrow_dpm_blocks.h"

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/varrow/varrow_power_blocks.h"
#include "pravik/platform/sim/varrow/varrow_smc_blocks.h"
#include "pravik/platform/sim/varrow/varrow_smc_mailbox_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kAlertInputs = 0x185 * 4;
constexpr std::uint64_t kDefaultAlertInputs = 0xA0020;

}  // namespace

VarrowDpmBlocks::VarrowDpmBlocks(VarrowRegisterBlock& gpu, Machine& /*machine*/)
{
    AddSmcDpmEffects(gpu.Blocks<VarrowPowerBlocks>().Smc(), gpu.Blocks<VarrowSmcBlocks>().Space(),
                     VarrowSmcMailboxBlocks::kDpmMessages, false);
    // The default 0xA0020 is bits 5, 17 and 19.
    gpu.Poke(kAlertInputs, static_cast<std::uint32_t>(gpu.Params().Number(
                               "alert_inputs", 0xFFFFFFFF, kDefaultAlertInputs)));
}

}  // namespace pravik::sim
