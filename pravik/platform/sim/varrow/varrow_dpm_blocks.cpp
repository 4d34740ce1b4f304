#include "pravik/platform/sim/varrow/varrow_dpm_blocks.h"

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/varrow/varrow_power_blocks.h"
#include "pravik/platform/sim/varrow/varrow_smc_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kCurrentLevels = 0xC0200014;
constexpr std::uint32_t kForceEngineLevel = 0x104;
constexpr std::uint32_t kForceMemoryLevel = 0x131;
constexpr std::uint32_t kAlertInputs = 0x185 * 4;
constexpr std::uint64_t kDefaultAlertInputs = 0xA0020;

}  // namespace

VarrowDpmBlocks::VarrowDpmBlocks(VarrowRegisterBlock& gpu, Machine& /*machine*/)
{
    Mailbox& smc = gpu.Blocks<VarrowPowerBlocks>().Smc();
    IndexedSpace& space = gpu.Blocks<VarrowSmcBlocks>().Space();
    smc.SetArgumentField(kForceEngineLevel, {kCurrentLevels, 16, 5, &space});
    smc.SetArgumentField(kForceMemoryLevel, {kCurrentLevels, 8, 4, &space});
    gpu.Poke(kAlertInputs, static_cast<std::uint32_t>(gpu.Params().Number(
                               "alert_inputs", 0xFFFFFFFF, kDefaultAlertInputs)));
}

}  // namespace pravik::sim
