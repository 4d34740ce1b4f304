/*
 * Joins the shared tool and status blocks and hands them what is particular to this family: the
 * DMA source register and the selected MCD.
 */
#include "pravik/platform/sim/varrow/varrow_mc_config_blocks.h"

#include "pravik/platform/sim/blocks/latest_select.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kVarrowDmaSource = 0xC085;

}  // namespace

VarrowMcConfigBlocks::VarrowMcConfigBlocks(VarrowRegisterBlock& model, Machine& machine)
    : McToolBlocks(
          model, machine,
          [&model] {
              // Evaluated at each call, so it follows later select writes.
              return (model.McdSelection() >> LatestSelect::kCopy.shift) & LatestSelect::kCopy.mask;
          },
          kVarrowDmaSource),
      TamselMcStatus(model, machine, BoardBusyReads(model))
{
}

}  // namespace pravik::sim
