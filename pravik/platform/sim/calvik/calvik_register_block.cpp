#include "pravik/platform/sim/calvik/calvik_register_block.h"

#include "pravik/platform/sim/blocks/apu_video_memory.h"
#include "pravik/platform/sim/calvik/calvik_clock_blocks.h"
#include "pravik/platform/sim/calvik/calvik_device_blocks.h"
#include "pravik/platform/sim/calvik/calvik_gnb_dpm_blocks.h"
#include "pravik/platform/sim/calvik/calvik_northbridge_blocks.h"
#include "pravik/platform/sim/calvik/calvik_power_blocks.h"
#include "pravik/platform/sim/calvik/calvik_smc_blocks.h"
#include "pravik/platform/sim/calvik/calvik_thermal_blocks.h"
#include "pravik/platform/sim/calvik/calvik_voltage_blocks.h"
#include "pravik/platform/sim/calvik/calvik_wattmode_blocks.h"
#include "pravik/platform/sim/calvik/moxen_clock_blocks.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/model_registry.h"

namespace pravik::sim {

namespace {

const ModelRegistration<CalvikRegisterBlock> kRegistration("calvik_registers");

}  // namespace

CalvikRegisterBlock::CalvikRegisterBlock(const ModelSetup& setup) : GpuRegisterModel(setup)
{
    AddGroup<CalvikDeviceBlocks>(setup.machine);
    AddGroup<CalvikClockBlocks>(setup.machine);
    AddGroup<CalvikVoltageBlocks>(setup.machine);
    AddGroup<CalvikNorthbridgeBlocks>(setup.machine);
    AddGroup<MoxenClockBlocks>(setup.machine);
    AddGroup<CalvikSmcBlocks>(setup.machine);
    AddGroup<CalvikPowerBlocks>(setup.machine);
    AddGroup<CalvikThermalBlocks>(setup.machine);
    AddGroup<CalvikGnbDpmBlocks>(setup.machine);
    AddGroup<CalvikWattmodeBlocks>(setup.machine);
    AddGroup<ApuVideoMemory>(setup.machine);
}

}  // namespace pravik::sim
