#include "pravik/platform/sim/varrow/varrow_register_block.h"

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/sim/varrow/varrow_clock_blocks.h"
#include "pravik/platform/sim/varrow/varrow_mc_blocks.h"
#include "pravik/platform/sim/varrow/varrow_mc_config_blocks.h"
#include "pravik/platform/sim/varrow/varrow_power_blocks.h"
#include "pravik/platform/sim/varrow/varrow_rlc_blocks.h"
#include "pravik/platform/sim/varrow/varrow_smc_blocks.h"
#include "pravik/platform/sim/varrow/varrow_smc_mailbox_blocks.h"
#include "pravik/platform/sim/varrow/varrow_thermal_blocks.h"

namespace pravik::sim {

namespace {

const ModelRegistration<VarrowRegisterBlock> kRegistration("varrow_registers");

}  // namespace

VarrowRegisterBlock::VarrowRegisterBlock(const ModelSetup& setup)
    : TamselGenerationModel(setup, {VarrowMcBlocks::McdRegisters(), VarrowMcBlocks::McdSelects(),
                                    true, nullptr, VarrowMcBlocks::kMcds})
{
    AddAreaGroups(setup.machine);
}

void VarrowRegisterBlock::AddAreaGroups(Machine& machine)
{
    AddGroup<VarrowSmcBlocks>(machine);
    AddGroup<VarrowSmcMailboxBlocks>(machine);
    AddGroup<VarrowClockBlocks>(machine);
    AddGroup<VarrowThermalBlocks>(machine);
    AddGroup<VarrowPowerBlocks>(machine);
    AddGroup<VarrowRlcBlocks>(machine);
    AddGroup<VarrowMcBlocks>(machine);
    AddGroup<VarrowMcConfigBlocks>(machine);
}

}  // namespace pravik::sim
