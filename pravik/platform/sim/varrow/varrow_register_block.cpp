/*
 * Assembles the GPU's register model in two stages. The base model is constructed first, from the
 * memory controller's static lists and the BACO hook, since no block group exists yet at that
 * point. The constructor body then adds the groups, and a group's constructor can look up groups
 * added before it through Blocks. Last, the finished SMC space is checked against the model's
 * "smc_registers" parameter.
 */
#include "pravik/platform/sim/varrow/varrow_register_block.h"

#include "pravik/platform/sim/hidden_space_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/sim/varrow/varrow_arbiter_blocks.h"
#include "pravik/platform/sim/varrow/varrow_baco_blocks.h"
#include "pravik/platform/sim/varrow/varrow_clock_blocks.h"
#include "pravik/platform/sim/varrow/varrow_didt_blocks.h"
#include "pravik/platform/sim/varrow/varrow_display_blocks.h"
#include "pravik/platform/sim/varrow/varrow_display_clock_blocks.h"
#include "pravik/platform/sim/varrow/varrow_dpm_blocks.h"
#include "pravik/platform/sim/varrow/varrow_id_blocks.h"
#include "pravik/platform/sim/varrow/varrow_mc_blocks.h"
#include "pravik/platform/sim/varrow/varrow_mc_config_blocks.h"
#include "pravik/platform/sim/varrow/varrow_pcie_blocks.h"
#include "pravik/platform/sim/varrow/varrow_power_blocks.h"
#include "pravik/platform/sim/varrow/varrow_rlc_blocks.h"
#include "pravik/platform/sim/varrow/varrow_sdma_blocks.h"
#include "pravik/platform/sim/varrow/varrow_smc_blocks.h"
#include "pravik/platform/sim/varrow/varrow_smc_mailbox_blocks.h"
#include "pravik/platform/sim/varrow/varrow_thermal_blocks.h"

namespace pravik::sim {

namespace {

const ModelRegistration<VarrowRegisterBlock> kRegistration("varrow_registers");

}  // namespace

VarrowRegisterBlock::VarrowRegisterBlock(const ModelSetup& setup)
    : TamselGenerationModel(setup, {VarrowMcBlocks::McdRegisters(), VarrowMcBlocks::McdSelects(),
                                    true, &AddVarrowBaco, VarrowMcBlocks::kMcds})
{
    AddAreaGroups(setup.machine);
    // Needs the SMC group, so it follows AddAreaGroups. The space is addressed in bytes, so the +
    // 3 extends the range to the last byte of the last fuse word.
    RefuseHiddenSpaceValues(
        Params(), "smc_registers", Blocks<VarrowSmcBlocks>().Space(),
        FuseWordRange{VarrowIdBlocks::kFirstFuseWord, VarrowIdBlocks::kLastFuseWord + 3});
}

// The order matters: the mailbox and thermal constructors fetch VarrowSmcBlocks from the GPU, and
// the lookup throws std::logic_error while that group is absent. A group that looks up another
// must be added below it.
void VarrowRegisterBlock::AddAreaGroups(Machine& machine)
{
    AddGroup<VarrowSmcBlocks>(machine);
    AddGroup<VarrowSmcMailboxBlocks>(machine);
    AddGroup<VarrowClockBlocks>(machine);
    AddGroup<VarrowIdBlocks>(machine);
    AddGroup<VarrowDisplayBlocks>(machine);
    AddGroup<VarrowPcieBlocks>(machine);
    AddGroup<VarrowPowerBlocks>(machine);
    AddGroup<VarrowDidtBlocks>(machine);
    AddGroup<VarrowArbiterBlocks>(machine);
    AddGroup<VarrowMcBlocks>(machine);
    AddGroup<VarrowMcConfigBlocks>(machine);
    AddGroup<VarrowThermalBlocks>(machine);
    AddGroup<VarrowBacoBlocks>(machine);
    AddGroup<VarrowDpmBlocks>(machine);
    AddGroup<VarrowSdmaBlocks>(machine);
    AddGroup<VarrowDisplayClockBlocks>(machine);
    AddGroup<VarrowRlcBlocks>(machine);
}

}  // namespace pravik::sim
