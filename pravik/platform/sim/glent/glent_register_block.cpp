#include "pravik/platform/sim/glent/glent_register_block.h"

#include "pravik/platform/sim/blocks/apu_video_memory.h"
#include "pravik/platform/sim/glent/glent_clock_blocks.h"
#include "pravik/platform/sim/glent/glent_device_blocks.h"
#include "pravik/platform/sim/glent/glent_dpm_blocks.h"
#include "pravik/platform/sim/glent/glent_lclk_blocks.h"
#include "pravik/platform/sim/glent/glent_rlc_blocks.h"
#include "pravik/platform/sim/glent/glent_smu_blocks.h"
#include "pravik/platform/sim/glent/glent_voltage_blocks.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/model_registry.h"

namespace pravik::sim {

namespace {

const ModelRegistration<GlentRegisterBlock> kRegistration("glent_registers");

}  // namespace

GlentRegisterBlock::GlentRegisterBlock(const ModelSetup& setup) : GpuRegisterModel(setup)
{
    AddGroup<GlentDeviceBlocks>(setup.machine);
    AddGroup<GlentClockBlocks>(setup.machine);
    AddGroup<GlentVoltageBlocks>(setup.machine);
    AddGroup<GlentDpmBlocks>(setup.machine);
    AddGroup<GlentSmuBlocks>(setup.machine);
    AddGroup<GlentLclkBlocks>(setup.machine);
    AddGroup<GlentRlcBlocks>(setup.machine);
    AddGroup<ApuVideoMemory>(setup.machine);
}

}  // namespace pravik::sim
