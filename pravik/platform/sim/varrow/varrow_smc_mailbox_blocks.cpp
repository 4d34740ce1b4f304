/*
 * Teaches the SMC's mailbox which messages it knows, in layers. Every message starts out as
 * unknown; the acknowledged ones, the DPM messages with their effects on the SMC space, and the
 * answers from the model's parameters are then laid over that default. The layers must be added in
 * this order for the parameters to have the last word.
 */
#include "pravik/platform/sim/varrow/varrow_smc_mailbox_blocks.h"

#include "pravik/platform/sim/blocks/smc_mailbox.h"
#include "pravik/platform/sim/blocks/smc_message_mailbox.h"
#include "pravik/platform/sim/varrow/varrow_smc_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kDpmEnables = 0x3F818;
constexpr std::uint32_t kActiveMasks = 0x3FD70;
constexpr std::uint32_t kMoreActiveMasks = 0x3FD74;
constexpr std::uint32_t kEngineMemoryLevels = 0xC0200014;
constexpr std::uint32_t kOtherLevels = 0xE0003028;

using Messages = SmcDpmMessages;
// Enable message, disable message, enable bit: 0x136 sets bit 7 and 0x13D clears it.
constexpr Messages::Switch kSwitches[] = {{0x14E, 0x14F, 0}, {0x150, 0x151, 1}, {0x136, 0x13D, 7},
                                          {0x154, 0x155, 3}, {0x15A, 0x15B, 4}, {0x158, 0x159, 5},
                                          {0x156, 0x157, 6}};
// Force message, unforce message, forced bit, then the level's field as register, low bit and
// width. Message 0x104 with argument 3 puts 3 into bits 20:16, which is 0x30000 in the register.
constexpr Messages::Force kForces[] = {{0x104, 0x41, 18, {kEngineMemoryLevels, 16, 5}},
                                       {0x131, 0x132, 19, {kEngineMemoryLevels, 8, 4}},
                                       {0x147, 0x148, 21, {kOtherLevels, 3, 3}}};
// Message, then the field that takes its argument: 0x145 with 0x0F puts 0x0F000000 into the top
// byte.
constexpr Messages::Mask kMasks[] = {
    {0x145, {kActiveMasks, 24, 8}},    {0x146, {kActiveMasks, 16, 8}},
    {0x167, {kActiveMasks, 0, 8}},     {0x12D, {kMoreActiveMasks, 24, 8}},
    {0x12E, {kMoreActiveMasks, 0, 8}}, {0x12F, {kMoreActiveMasks, 8, 8}},
    {0x130, {kMoreActiveMasks, 16, 8}}};

constexpr std::uint32_t kAcknowledged[] = {0x5B, 0x5C, 0x5D, 0x90, 0x91};
constexpr std::uint64_t kMessages = 0xFFFF;

}  // namespace

const SmcDpmMessages VarrowSmcMailboxBlocks::kDpmMessages = {kDpmEnables, kSwitches, kForces,
                                                             kMasks};

VarrowSmcMailboxBlocks::VarrowSmcMailboxBlocks(VarrowRegisterBlock& gpu, Machine& /*machine*/)
    : m_smc(AddSmcMessageMailbox(gpu, false)), m_space(gpu.Blocks<VarrowSmcBlocks>().Space())
{
    m_smc.SetDefaultScript({Mailbox::Answer::kNotOk, kSmcMessageUnknown, {}});
    for (const std::uint32_t message : kAcknowledged) {
        m_smc.SetScript(message, {});
    }
    AddDpmEffects();
    AddAnswers(gpu);
}

void VarrowSmcMailboxBlocks::AddDpmEffects()
{
    AddSmcDpmEffects(m_smc, m_space, kDpmMessages, true);
}

// The SMC answers a message alike on either of its mailboxes; "mailbox_answers" are this one's.
void VarrowSmcMailboxBlocks::AddAnswers(VarrowRegisterBlock& gpu)
{
    // The answers common to both mailboxes come first, so that this mailbox's own replace them
    // where a message has both.
    ScriptSmcAnswers(m_smc, gpu.Params(), kMessages);
    SetSmcMessageAnswers(m_smc, gpu);
}

}  // namespace pravik::sim
