/*
 * Builds a register model around one SMU space: start values first, then the index/data pairs that
 * reach it, then the block groups. Both pairs lead to the same m_smu, so they show the same words.
 * A group may ask the model for another through Blocks, which throws for one that has not been
 * added, so the order of the AddGroup calls matters.
 */
#include "pravik/platform/sim/tezlin/tezlin_registers.h"

#include "pravik/platform/sim/blocks/apu_video_memory.h"
#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/sim/tezlin/tezlin_clock_blocks.h"
#include "pravik/platform/sim/tezlin/tezlin_clock_counter_blocks.h"
#include "pravik/platform/sim/tezlin/tezlin_device_blocks.h"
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

const ModelRegistration<TezlinRegisters> kRegistration("tezlin_registers");

// Dword numbers times 4 give byte offsets: 0x208 for the address and 0x20C for the data.
constexpr IndexDataPair::Layout kSmcInd1 = {0x82 * 4, 0x83 * 4};
constexpr IndexDataPair::Layout kSmcInd0 = {0x80 * 4, 0x81 * 4};
constexpr std::uint64_t kU32 = 0xFFFFFFFF;

}  // namespace

TezlinRegisters::TezlinRegisters(const ModelSetup& setup) : GpuRegisterModel(setup)
{
    // The start values are in place before the first group is constructed, so a constructor that
    // reads the space finds them. They go to the plain store directly and so pass by any routed
    // range.
    for (const auto& [address, value] : Params().Numbers("smu", kU32)) {
        m_smu.Plain().Write(address, value);
    }
    // The pairs have separate address registers, so selecting a word through one leaves the
    // other's selection alone.
    AddBlock<IndexDataPair>(kSmcInd1).AddSpace(0, m_smu);
    AddBlock<IndexDataPair>(kSmcInd0).AddSpace(0, m_smu);
    AddGroup<TezlinDeviceBlocks>(setup.machine);
    AddGroup<TezlinSmcBlocks>(setup.machine);
    AddGroup<TezlinClockCounterBlocks>(setup.machine);
    AddGroup<TezlinPowerBlocks>(setup.machine);
    AddGroup<TezlinClockBlocks>(setup.machine);
    AddGroup<TezlinVoltageBlocks>(setup.machine);
    // Takes the TCC window from the voltage group, hence its place after it.
    AddGroup<TezlinThermalBlocks>(setup.machine);
    AddGroup<TezlinIdBlocks>(setup.machine);
    AddGroup<TezlinGatingBlocks>(setup.machine);
    AddGroup<ApuVideoMemory>(setup.machine);
    AddGroup<TezlinGnbDpmBlocks>(setup.machine);
    // Adds effects to the mailbox of TezlinSmcBlocks, so that group has to exist by now.
    AddGroup<TezlinDpmBlocks>(setup.machine);
}

}  // namespace pravik::sim
