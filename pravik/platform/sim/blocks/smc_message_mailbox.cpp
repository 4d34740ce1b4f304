/*
 * Builds a mailbox layout from fixed registers and the model's parameters, adds the mailbox to the
 * GPU as a block, and in a separate step loads the scripted answers into it.
 */
#include "pravik/platform/sim/blocks/smc_message_mailbox.h"

#include "pravik/platform/sim/gpu_register_model.h"

namespace pravik::sim {

namespace {

// Registers are numbered in dwords and the layout takes byte offsets, so 0x96 becomes 0x258.
constexpr std::uint32_t kMessage = 0x96 * 4;
constexpr std::uint32_t kResponse = 0x97 * 4;
constexpr std::uint32_t kArgument = 0xA5 * 4;
constexpr std::uint32_t kOk = 1;
constexpr std::uint32_t kNotOk = 0xFF;
constexpr std::uint32_t kHalfBits = 0xFFFF;

}  // namespace

Mailbox& AddSmcMessageMailbox(GpuRegisterModel& gpu, bool clearsResponse)
{
    ModelParams& params = gpu.Params();
    Mailbox::Layout layout{.message = kMessage, .arguments = {kArgument}, .response = kResponse};
    layout.polls = static_cast<std::uint32_t>(params.Number("mailbox_polls", 0xFFFFFFFF, 0));
    layout.ok = kOk;
    layout.notOk = kNotOk;
    layout.messageClearsResponse = params.Bool("mailbox_clears_response", clearsResponse);
    layout.messageBits = kHalfBits;
    layout.responseBits = kHalfBits;
    return gpu.AddBlock<Mailbox>(gpu, layout);
}

void SetSmcMessageAnswers(Mailbox& smc, GpuRegisterModel& gpu)
{
    // Message numbers are bounded by the 16 bits that the message register carries.
    smc.SetAnswers(gpu.Params().Numbers("mailbox_answers", kHalfBits), kSmcMessageUnknown);
}

}  // namespace pravik::sim
