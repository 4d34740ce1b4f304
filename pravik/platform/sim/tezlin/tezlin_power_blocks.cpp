/*
 * Adds the message mailbox and the DiDt pair to the GPU and gives three messages an effect on SMU
 * words. The enable mask needs two messages: the first only parks its argument in m_sentMask, the
 * second writes it out. The effects use the plain store of the SMU space, not its routed side.
 */
#include "pravik/platform/sim/tezlin/tezlin_power_blocks.h"

#include "pravik/platform/sim/blocks/index_data_pair.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kMessage = 0x94 * 4;
constexpr std::uint32_t kResponse = 0x95 * 4;
constexpr std::uint32_t kArgument = 0xA4 * 4;
constexpr std::uint32_t kFieldBits = 0xFFFF;
constexpr std::uint32_t kUnknown = 0xFE;
constexpr std::uint32_t kForceLevel = 260;
constexpr std::uint32_t kSendMask = 325;
constexpr std::uint32_t kLatchMask = 354;
constexpr unsigned kLevelShift = 4;
constexpr std::uint32_t kLevelBits = 0xFu << kLevelShift;
constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr IndexDataPair::Layout kDidtPair = {0x3280 * 4, 0x3281 * 4};

Mailbox::Layout MailboxLayout()
{
    Mailbox::Layout layout{.message = kMessage, .arguments = {kArgument}, .response = kResponse};
    layout.messageBits = kFieldBits;
    layout.responseBits = kFieldBits;
    return layout;
}

}  // namespace

TezlinPowerBlocks::TezlinPowerBlocks(TezlinRegisterBlock& gpu, Machine& /*machine*/)
    : m_mailbox(gpu.AddBlock<Mailbox>(gpu, MailboxLayout()))
{
    IndexedStore& smu = gpu.Smu().Plain();
    m_mailbox.SetAnswers(gpu.Params().Numbers("smu_answers", kU32), kUnknown);
    // The effect captures this, so the group must stay at its address for as long as the mailbox
    // can run it.
    m_mailbox.SetEffect(
        kSendMask, [this](const Mailbox::Message& sent) { m_sentMask = sent.arguments.at(0); });
    // The parked mask is not cleared: a second latch writes it again, and one with no mask sent
    // before writes 0.
    m_mailbox.SetEffect(
        kLatchMask, [this, &smu](const Mailbox::Message&) { smu.Write(kEnableMask, m_sentMask); });
    m_mailbox.SetEffect(kForceLevel, [&smu](const Mailbox::Message& sent) {
        // Argument 3 puts 0x30 into the word; 0x12 keeps only its low nibble and gives 0x20. The
        // bits outside 7:4 survive.
        const std::uint32_t kept = smu.Read(kLevelStatus) & ~kLevelBits;
        smu.Write(kLevelStatus, kept | ((sent.arguments.at(0) << kLevelShift) & kLevelBits));
    });
    gpu.AddBlock<IndexDataPair>(kDidtPair).AddSpace(0, m_didt);
}

}  // namespace pravik::sim
