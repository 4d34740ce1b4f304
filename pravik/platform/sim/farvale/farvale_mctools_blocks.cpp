/*
 * Gives McToolBlocks a function that looks up the selected MCD at each call; an MC_CONFIG of 0x20
 * selects MCD 2.
 */
#include "pravik/platform/sim/farvale/farvale_mctools_blocks.h"

namespace pravik::sim {
namespace {

constexpr std::uint32_t kMcConfig = 0x800 * 4;

}  // namespace

FarvaleMcToolsBlocks::FarvaleMcToolsBlocks(FarvaleRegisterBlock& model, Machine& machine)
    : McToolBlocks(model, machine, [&model] { return (model.Peek(kMcConfig) >> 4) & 0x3; })
{
}

}  // namespace pravik::sim
