#include "pravik/platform/sim/gorvale/gorvale_mc_config_blocks.h"

#include "pravik/platform/sim/tamsel_mc_status.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kBusyReads = 2;
constexpr std::uint32_t kMaximumBusyReads = 1000000;

}  // namespace

GorvaleMcConfigBlocks::GorvaleMcConfigBlocks(GorvaleRegisterBlock& model, Machine& machine)
{
    const auto busyReads = static_cast<std::uint32_t>(
        model.Params().Number("mc_busy_reads", kMaximumBusyReads, kBusyReads));
    const TamselMcStatus status = AddTamselMcStatus(model, machine, busyReads);
    m_idle = status.idle;
    m_trainingDone = status.trainingDone;
}

}  // namespace pravik::sim
