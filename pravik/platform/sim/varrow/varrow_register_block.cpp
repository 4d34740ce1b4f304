#include "pravik/platform/sim/varrow/varrow_register_block.h"

#include <string>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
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
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

const ModelRegistration<VarrowRegisterBlock> kRegistration("varrow_registers");
constexpr std::uint64_t kU32 = 0xFFFFFFFF;

}  // namespace

VarrowRegisterBlock::VarrowRegisterBlock(const ModelSetup& setup)
    : TamselGenerationModel(setup, {VarrowMcBlocks::McdRegisters(), VarrowMcBlocks::McdSelects(),
                                    true, &AddVarrowBaco, VarrowMcBlocks::kMcds})
{
    AddAreaGroups(setup.machine);
    RefuseHiddenSmcRegisters();
}

// A start value of "smc_registers" at a fuse word would never be seen: the fuses serve it.
void VarrowRegisterBlock::RefuseHiddenSmcRegisters()
{
    const std::string field = Params().Field("smc_registers");
    for (const auto& item : Params().Object("smc_registers").items()) {
        const std::string where = field + "." + item.key();
        const auto address = static_cast<std::uint32_t>(NumberAt(item.key(), where, kU32) & ~3u);
        if (address >= VarrowIdBlocks::kFirstFuseWord && address <= VarrowIdBlocks::kLastFuseWord) {
            throw MachineError(where + ": " +
                               platform::TraceText()
                                   .Hex("address", address)
                                   .Word("is a fuse word (\"fuses\") and would hide the value")
                                   .Text());
        }
    }
}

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
