#include "pravik/platform/sim/gorvale/gorvale_mc_tool_blocks.h"

namespace pravik::sim {
namespace {

constexpr std::uint32_t kTileSelect = 0x828 * 4;

}  // namespace

GorvaleMcToolBlocks::GorvaleMcToolBlocks(GorvaleRegisterBlock& model, Machine& machine)
    : McToolBlocks(model, machine, [&model] { return (model.Peek(kTileSelect) >> 8) & 0x7; })
{
}

}  // namespace pravik::sim
