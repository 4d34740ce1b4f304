#include "pravik/platform/sim/gorvale/gorvale_register_block.h"

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/gorvale/gorvale_control_blocks.h"
#include "pravik/platform/sim/gorvale/gorvale_power_blocks.h"
#include "pravik/platform/sim/gorvale/gorvale_powertune_blocks.h"
#include "pravik/platform/sim/gorvale/gorvale_smc_blocks.h"
#include "pravik/platform/sim/gorvale/gorvale_thermal_blocks.h"
#include "pravik/platform/sim/gorvale/gorvale_wattmode_blocks.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/model_registry.h"

namespace pravik::sim {

namespace {

const ModelRegistration<GorvaleRegisterBlock> kRegistration("gorvale_registers");

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr LatestSelect::Encoding kMcdSelects[] = {{Byte(0x800), {4, 0x3}, {0, 0xF}}};
// The performance monitor's counts.
constexpr RegisterRun kMcdRegisters[] = {{0x9F7, 3}};

constexpr IndexDataPair::Layout kRomPair = {Byte(0x2A), Byte(0x2B), 0x1FFFC, 0, 4, 0};
constexpr std::uint64_t kRomAddress = 0xFE080000;
constexpr std::uint64_t kMaximumAddress = 0xFFFFFFFF;

}  // namespace

GorvaleRegisterBlock::GorvaleRegisterBlock(const ModelSetup& setup)
    : TamselGenerationModel(setup, {kMcdRegisters, kMcdSelects, true, &GorvaleBaco::AddTo})
{
    AddRomWindow(setup.machine);
    AddAreaGroups(setup.machine);
}

void GorvaleRegisterBlock::AddRomWindow(Machine& machine)
{
    m_romWindow = std::make_unique<MemoryWindowSpace>(
        machine.Memory(), Params().Number("rom_address", kMaximumAddress, kRomAddress));
    AddBlock<IndexDataPair>(kRomPair).AddSpace(0, *m_romWindow);
}

void GorvaleRegisterBlock::AddAreaGroups(Machine& machine)
{
    AddGroup<GorvaleThermalBlocks>(machine);
    AddGroup<GorvaleControlBlocks>(machine);
    AddGroup<GorvaleSmcBlocks>(machine);
    AddGroup<GorvaleWattmodeBlocks>(machine);
    AddGroup<GorvalePowerBlocks>(machine);
}

}  // namespace pravik::sim
