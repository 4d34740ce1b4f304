#include "pravik/platform/sim/varrow/varrow_register_block.h"

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/sim/varrow/varrow_clock_blocks.h"
#include "pravik/platform/sim/varrow/varrow_power_blocks.h"
#include "pravik/platform/sim/varrow/varrow_rlc_blocks.h"
#include "pravik/platform/sim/varrow/varrow_smc_blocks.h"
#include "pravik/platform/sim/varrow/varrow_smc_mailbox_blocks.h"
#include "pravik/platform/sim/varrow/varrow_thermal_blocks.h"

namespace pravik::sim {

namespace {

const ModelRegistration<VarrowRegisterBlock> kRegistration("varrow_registers");

// The memory controller's MCD select of the Tamsel generation and the performance monitor's
// counts.
constexpr LatestSelect::Encoding kMcdSelects[] = {{0x800 * 4, {4, 0x3}, {0, 0xF}}};
constexpr RegisterRun kMcdRegisters[] = {{0x9F7, 3}};

}  // namespace

VarrowRegisterBlock::VarrowRegisterBlock(const ModelSetup& setup)
    : TamselGenerationModel(setup, {kMcdRegisters, kMcdSelects, true, nullptr})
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
}

}  // namespace pravik::sim
