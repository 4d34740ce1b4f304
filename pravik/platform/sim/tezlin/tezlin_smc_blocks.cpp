#include "pravik/platform/sim/tezlin/tezlin_smc_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kMessage = 0x96 * 4;
constexpr std::uint32_t kResponse = 0x97 * 4;
constexpr std::uint32_t kArgument = 0xA5 * 4;
constexpr std::uint32_t kNotOk = 0xFF;
constexpr std::uint32_t kUnknown = 0xFE;
constexpr std::uint32_t kHalfBits = 0xFFFF;
constexpr std::uint64_t kU32 = 0xFFFFFFFF;

Mailbox::Layout MailboxLayout(ModelParams& params)
{
    Mailbox::Layout layout{.message = kMessage, .arguments = {kArgument}, .response = kResponse};
    layout.polls = static_cast<std::uint32_t>(params.Number("smc_polls", kU32, 0));
    layout.notOk = kNotOk;
    layout.messageBits = kHalfBits;
    layout.responseBits = kHalfBits;
    return layout;
}

}  // namespace

TezlinSmcBlocks::TezlinSmcBlocks(TezlinRegisters& gpu, Machine& /*machine*/)
    : m_smc(gpu.AddBlock<Mailbox>(gpu, MailboxLayout(gpu.Params())))
{
    m_smc.SetAnswers(gpu.Params().Numbers("smc_answers", kHalfBits), kUnknown);
}

}  // namespace pravik::sim
