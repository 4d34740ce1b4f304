#include "pravik/platform/sim/gorvale/gorvale_mc_config_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kBusyReads = 2;
constexpr std::uint32_t kMaximumBusyReads = 1000000;

std::uint32_t BusyReads(GorvaleRegisterBlock& model)
{
    return static_cast<std::uint32_t>(
        model.Params().Number("mc_busy_reads", kMaximumBusyReads, kBusyReads));
}

}  // namespace

GorvaleMcConfigBlocks::GorvaleMcConfigBlocks(GorvaleRegisterBlock& model, Machine& machine)
    : TamselMcStatus(model, machine, BusyReads(model))
{
}

}  // namespace pravik::sim
