/*
 * Builds the Farvale GPU in two steps: the Tamsel base model receives the MCD select encodings and
 * the banked registers, then the body adds one block group per control area.
 */
#include "pravik/platform/sim/farvale/farvale_register_block.h"

#include "pravik/platform/sim/farvale/farvale_mc_blocks.h"
#include "pravik/platform/sim/farvale/farvale_power_blocks.h"
#include "pravik/platform/sim/farvale/farvale_powertune_blocks.h"
#include "pravik/platform/sim/farvale/farvale_mctools_blocks.h"

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/model_registry.h"

namespace pravik::sim {

namespace {

const ModelRegistration<FarvaleRegisterBlock> kRegistration("farvale_registers");

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

// Each entry gives the register, the read field and the write mask. Writing 0x21 to 0x800 makes
// reads see MCD 2 while writes go to MCD 0.
constexpr LatestSelect::Encoding kMcdSelects[] = {{Byte(0x800), {4, 0x3}, {0, 0xF}},
                                                  {Byte(0x828), {8, 0x7}, {0, 0x3F}}};
constexpr RegisterRun kMcdRegisters[] = {{0x9F3, 1}, {0x9F7, 3}, {0xA27, 1},
                                         {0xA77, 6}, {0xACB, 1}, {0xAD9, 4}};

}  // namespace

FarvaleRegisterBlock::FarvaleRegisterBlock(const ModelSetup& setup)
    : TamselGenerationModel(setup, {kMcdRegisters, kMcdSelects})
{
    // The groups call into the model from their constructors, so they can be made only once the
    // base is built.
    AddAreaGroups(setup.machine);
}

void FarvaleRegisterBlock::AddAreaGroups(Machine& machine)
{
    AddGroup<FarvalePowerBlocks>(machine);
    AddGroup<FarvalePowerTuneBlocks>(machine);
    AddGroup<FarvaleMcBlocks>(machine);
    AddGroup<FarvaleMcToolsBlocks>(machine);
}

}  // namespace pravik::sim
