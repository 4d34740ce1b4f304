#include "pravik/platform/sim/gorvale/gorvale_mc_config_blocks.h"

namespace pravik::sim {

GorvaleMcConfigBlocks::GorvaleMcConfigBlocks(GorvaleRegisterBlock& model, Machine& machine)
    : TamselMcStatus(model, machine, BoardBusyReads(model))
{
}

}  // namespace pravik::sim
