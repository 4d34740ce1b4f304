#include "pravik/platform/sim/calvik/moxen_clock_blocks.h"

#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr LatchedClockCounter::Layout kGpuCounter = {0x30E4 * 4, 0x30E5 * 4, 0x30E6 * 4};
constexpr std::uint32_t kReferenceMegahertz = 100;

}  // namespace

MoxenClockBlocks::MoxenClockBlocks(CalvikRegisterBlock& gpu, Machine& machine)
{
    gpu.AddBlock<LatchedClockCounter>(kGpuCounter, machine.Clock(), kReferenceMegahertz,
                                      gpu.Params().Bool("gpu_counter_stopped", false));
}

}  // namespace pravik::sim
