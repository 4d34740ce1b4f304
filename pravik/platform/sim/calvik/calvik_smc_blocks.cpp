#include "pravik/platform/sim/calvik/calvik_smc_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kNotOk = 0xFF;
constexpr std::uint32_t kUnknown = 0xFE;

Mailbox::Layout MailboxLayout(ModelParams& params)
{
    Mailbox::Layout layout{.message = 0x8D * 4, .arguments = {}, .response = 0x8E * 4};
    layout.polls = static_cast<std::uint32_t>(params.Number("mailbox_polls", 0xFFFFFFFF, 0));
    layout.notOk = kNotOk;
    layout.messageClearsResponse = false;
    return layout;
}

}  // namespace

CalvikSmcBlocks::CalvikSmcBlocks(CalvikRegisterBlock& gpu, Machine& /*machine*/)
    : m_smc(gpu.AddBlock<Mailbox>(gpu, MailboxLayout(gpu.Params())))
{
    m_smc.SetAnswers(gpu.Params().Numbers("mailbox_answers", 0xFFFFFFFF), kUnknown);
}

}  // namespace pravik::sim
