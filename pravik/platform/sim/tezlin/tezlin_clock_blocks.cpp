/*
 * Builds the clock side of a Tezlin APU in one constructor. The dividers are laid over the SMU
 * space of the GPU, while the two north bridge functions go to the machine's PCI bus, so the group
 * touches both.
 */
#include "pravik/platform/sim/tezlin/tezlin_clock_blocks.h"

#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint8_t kNorthbridgeDevice = 0x18;
constexpr std::uint64_t kConfigRegisters = 0xFFF;
// The dword register number times 4 is the byte offset, here 0x490.
constexpr std::uint32_t kDisplayClocks = 0x124 * 4;
constexpr std::uint32_t kDisplayClocksDone = (1u << 19) | (1u << 20);

void AttachFunction(Machine& machine, ModelParams& params, std::uint8_t function, const char* name)
{
    machine.Pci().Attach(
        {0, 0, kNorthbridgeDevice, function},
        std::make_unique<ConfigDwordFunction>(params.Numbers(name, kConfigRegisters)));
}

}  // namespace

TezlinClockBlocks::TezlinClockBlocks(TezlinRegisterBlock& gpu, Machine& machine)
    : m_dividers(std::make_unique<SmcClockDividers>(gpu.Smu(), SmcClockDividers::kClocks))
{
    // One flag is read once and given to each divider, so they are held unsettled together or not
    // at all.
    const bool unsettled = gpu.Params().Bool("dividers_unsettled", false);
    for (std::size_t clock = 0; clock < SmcClockDividers::kClocks; ++clock) {
        m_dividers->Divider(clock).HoldUnsettled(unsettled);
    }
    AttachFunction(machine, gpu.Params(), 2, "d18f2");
    AttachFunction(machine, gpu.Params(), 4, "d18f4");
    gpu.Preset(kDisplayClocks, kDisplayClocksDone);
}

}  // namespace pravik::sim
