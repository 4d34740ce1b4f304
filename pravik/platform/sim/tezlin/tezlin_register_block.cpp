/*
 * Assembles the Tezlin register model from its block groups and registers it by name. Groups look
 * each other up through the model while they are being constructed, so the order of the calls is
 * part of the design: a group that takes something from another must come later.
 */
#include "pravik/platform/sim/tezlin/tezlin_register_block.h"

#include "pravik/platform/sim/blocks/apu_clock_counter_blocks.h"
#include "pravik/platform/sim/blocks/apu_smu_device_blocks.h"
#include "pravik/platform/sim/blocks/apu_video_memory.h"
#include "pravik/platform/sim/hidden_space_values.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/sim/tezlin/tezlin_clock_blocks.h"
#include "pravik/platform/sim/tezlin/tezlin_dpm_blocks.h"
#include "pravik/platform/sim/tezlin/tezlin_gating_blocks.h"
#include "pravik/platform/sim/tezlin/tezlin_gnb_dpm_blocks.h"
#include "pravik/platform/sim/tezlin/tezlin_id_blocks.h"
#include "pravik/platform/sim/tezlin/tezlin_power_blocks.h"
#include "pravik/platform/sim/tezlin/tezlin_smc_blocks.h"
#include "pravik/platform/sim/tezlin/tezlin_thermal_blocks.h"
#include "pravik/platform/sim/tezlin/tezlin_voltage_blocks.h"

namespace pravik::sim {

namespace {

// Registers the model through the construction of a file-scope object; no call is needed.
const ModelRegistration<TezlinRegisterBlock> kRegistration("tezlin_registers");

}  // namespace

TezlinRegisterBlock::TezlinRegisterBlock(const ModelSetup& setup) : ApuSmuModel(setup, "Tezlin")
{
    // Stands before the voltage and GNB DPM groups, whose constructors attach effects to its
    // service mailbox.
    AddGroup<ApuSmuDeviceBlocks>(setup.machine);
    // Must precede TezlinDpmBlocks, which adds its effects to this mailbox.
    AddGroup<TezlinSmcBlocks>(setup.machine);
    AddGroup<ApuClockCounterBlocks>(setup.machine);
    AddGroup<TezlinPowerBlocks>(setup.machine);
    AddGroup<TezlinClockBlocks>(setup.machine);
    // Must precede the thermal group, which takes a pointer to the TCC window made here.
    AddGroup<TezlinVoltageBlocks>(setup.machine);
    AddGroup<TezlinThermalBlocks>(setup.machine);
    AddGroup<TezlinIdBlocks>(setup.machine);
    AddGroup<TezlinGatingBlocks>(setup.machine);
    AddGroup<ApuVideoMemory>(setup.machine);
    AddGroup<TezlinGnbDpmBlocks>(setup.machine);
    AddGroup<TezlinDpmBlocks>(setup.machine);
    // Runs last, when the groups have all been constructed and have set up their parts of the SMU
    // space.
    RefuseHiddenSpaceValues(Params(), "smu", Smu());
}

}  // namespace pravik::sim
