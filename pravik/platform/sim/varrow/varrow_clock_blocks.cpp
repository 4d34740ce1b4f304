/*
 * Gives the GPU its latched clock counter, which counts on the machine's clock; the group keeps no
 * state.
 */
#include "pravik/platform/sim/varrow/varrow_clock_blocks.h"

#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kCrystalMegahertz = 27;

}  // namespace

VarrowClockBlocks::VarrowClockBlocks(VarrowRegisterBlock& gpu, Machine& machine)
{
    AddRlcGpuClockCount(gpu, machine.Clock(), kCrystalMegahertz);
}

}  // namespace pravik::sim
