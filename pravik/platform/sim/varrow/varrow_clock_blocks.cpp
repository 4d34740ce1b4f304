#include "pravik/platform/sim/varrow/varrow_clock_blocks.h"

#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr LatchedClockCounter::Layout kGpuCounter = {0x30E4 * 4, 0x30E5 * 4, 0x30E6 * 4};
constexpr std::uint32_t kCrystalMegahertz = 27;

}  // namespace

VarrowClockBlocks::VarrowClockBlocks(VarrowRegisterBlock& gpu, Machine& machine)
{
    gpu.AddBlock<LatchedClockCounter>(kGpuCounter, machine.Clock(), kCrystalMegahertz,
                                      gpu.Params().Bool("gpu_counter_stopped", false));
}

}  // namespace pravik::sim
