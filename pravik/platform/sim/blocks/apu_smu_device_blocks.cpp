/*
 * Gives the GPU model its scratch register and clock counter, and puts the service mailbox into a
 * block space over the SMU's registers. The model's parameters set the misreads, the polls before
 * an answer and the answers themselves.
 */
#include "pravik/platform/sim/blocks/apu_smu_device_blocks.h"

#include "pravik/platform/sim/blocks/latched_clock_counter.h"
#include "pravik/platform/sim/blocks/misreading_register.h"
#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kScratch = 0x184A * 4;
constexpr std::uint32_t kReferenceMegahertz = 100;
constexpr std::uint64_t kU32 = 0xFFFFFFFF;

constexpr std::uint32_t kServiceBits = 0x1FFFE;
// An answered request shows both bits, done (0x1) and ready (0x2).
constexpr std::uint32_t kDoneAndReady = 0x3;
constexpr std::uint32_t kReady = 0x2;

Mailbox::Layout ServiceLayout(ModelParams& params)
{
    Mailbox::Layout layout{.message = ApuSmuDeviceBlocks::kServiceRequest,
                           .arguments = {ApuSmuDeviceBlocks::kServiceArgument},
                           .response = ApuSmuDeviceBlocks::kServiceStatus};
    layout.polls = static_cast<std::uint32_t>(params.Number("service_polls", kU32, 0));
    layout.ok = kDoneAndReady;
    layout.messageBits = kServiceBits;
    return layout;
}

}  // namespace

// m_smuBlocks is declared before m_service, so the space already exists when the mailbox is added
// to it.
ApuSmuDeviceBlocks::ApuSmuDeviceBlocks(ApuSmuModel& gpu, Machine& machine)
    : m_smuBlocks(gpu.Smu()),
      m_service(m_smuBlocks.Add<Mailbox>(m_smuBlocks, ServiceLayout(gpu.Params())))
{
    gpu.AddBlock<MisreadingRegister>(gpu, kScratch, gpu.Params().Numbers("scratch_misreads", kU32));
    AddRlcGpuClockCount(gpu, machine.Clock(), kReferenceMegahertz);
    // Ready without done: before the first request the service looks idle, not finished.
    m_smuBlocks.Poke(kServiceStatus, kReady);
    m_service.SetAnswers(gpu.Params().Numbers("service_answers", kU32), 0);
}

}  // namespace pravik::sim
