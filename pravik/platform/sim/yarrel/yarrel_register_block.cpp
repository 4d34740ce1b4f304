#include "pravik/platform/sim/yarrel/yarrel_register_block.h"

#include "pravik/platform/sim/blocks/apu_clock_counter_blocks.h"
#include "pravik/platform/sim/blocks/apu_smu_device_blocks.h"
#include "pravik/platform/sim/blocks/apu_video_memory.h"
#include "pravik/platform/sim/hidden_space_values.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/sim/yarrel/yarrel_clock_blocks.h"
#include "pravik/platform/sim/yarrel/yarrel_device_blocks.h"
#include "pravik/platform/sim/yarrel/yarrel_dma_blocks.h"
#include "pravik/platform/sim/yarrel/yarrel_dram_controller_blocks.h"
#include "pravik/platform/sim/yarrel/yarrel_edc_blocks.h"
#include "pravik/platform/sim/yarrel/yarrel_id_blocks.h"
#include "pravik/platform/sim/yarrel/yarrel_power_blocks.h"
#include "pravik/platform/sim/yarrel/yarrel_voltage_blocks.h"

namespace pravik::sim {

namespace {

const ModelRegistration<YarrelRegisterBlock> kRegistration("yarrel_registers");
constexpr std::uint64_t kMemoryTypeMaximum = 0xF;

}  // namespace

YarrelRegisterBlock::YarrelRegisterBlock(const ModelSetup& setup)
    : ApuSmuModel(setup, "Yarrel"),
      m_memoryType(
          static_cast<std::uint32_t>(Params().Number("memory_type", kMemoryTypeMaximum, kDdr3)))
{
    AddGroup<ApuSmuDeviceBlocks>(setup.machine);
    AddGroup<ApuClockCounterBlocks>(setup.machine);
    AddGroup<ApuVideoMemory>(setup.machine);
    AddGroup<YarrelDeviceBlocks>(setup.machine);
    AddGroup<YarrelClockBlocks>(setup.machine);
    AddGroup<YarrelPowerBlocks>(setup.machine);
    AddGroup<YarrelVoltageBlocks>(setup.machine);
    AddGroup<YarrelDramControllerBlocks>(setup.machine);
    AddGroup<YarrelEdcBlocks>(setup.machine);
    AddGroup<YarrelIdBlocks>(setup.machine);
    AddGroup<YarrelDmaBlocks>(setup.machine);
    RefuseHiddenSpaceValues(
        Params(), "smu", Smu(),
        FuseWordRange{YarrelIdBlocks::kFirstFuseWord, YarrelIdBlocks::kLastFuseWord});
}

}  // namespace pravik::sim
