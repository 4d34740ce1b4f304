#include "pravik/platform/sim/calvik/moxen_clock_blocks.h"

#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kReferenceMegahertz = 100;

}  // namespace

MoxenClockBlocks::MoxenClockBlocks(CalvikRegisterBlock& gpu, Machine& machine)
{
    AddRlcGpuClockCount(gpu, machine.Clock(), kReferenceMegahertz);
}

}  // namespace pravik::sim
