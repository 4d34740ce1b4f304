#include "pravik/platform/sim/calvik/calvik_power_blocks.h"

#include "pravik/platform/sim/calvik/calvik_device_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kMessage = 0x8B * 4;
constexpr std::uint32_t kResponse = 0x8C * 4;
constexpr std::uint32_t kDpmEvents = 0x19E * 4;
constexpr std::uint32_t kDpmRunning = 1u << 21;
constexpr std::uint32_t kArgumentMessages[] = {258, 260, 274};
constexpr std::uint64_t kU32 = 0xFFFFFFFF;

Mailbox::Layout MailboxLayout()
{
    Mailbox::Layout layout;
    layout.message = kMessage;
    layout.response = kResponse;
    return layout;
}

}  // namespace

CalvikPowerBlocks::CalvikPowerBlocks(CalvikRegisterBlock& gpu, Machine& /*machine*/)
    : m_mailbox(gpu.AddBlock<Mailbox>(gpu, MailboxLayout()))
{
    IndexedStore& smu = gpu.Blocks<CalvikDeviceBlocks>().Smu();
    for (const std::uint32_t message : kArgumentMessages) {
        m_mailbox.SetEffect(message, [this, &smu](const Mailbox::Message& sent) {
            m_arguments[sent.message].push_back(smu.Read(kArgument));
        });
    }
    for (const auto& [message, response] : gpu.Params().Numbers("smu_answers", kU32)) {
        m_mailbox.SetScript(message, {.response = response, .results = {}});
    }
    gpu.Poke(kDpmEvents, gpu.Peek(kDpmEvents) | kDpmRunning);
}

}  // namespace pravik::sim
