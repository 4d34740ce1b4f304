#include "pravik/platform/sim/calvik/calvik_power_blocks.h"

#include "pravik/platform/sim/calvik/calvik_device_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kMessage = 0x8B * 4;
constexpr std::uint32_t kResponse = 0x8C * 4;
constexpr std::uint32_t kDpmEvents = 0x19E * 4;
constexpr std::uint32_t kDpmRunning = 1u << 21;
constexpr std::uint32_t kForceLevel = 260;
constexpr std::uint32_t kArgumentMessages[] = {258, kForceLevel, 274};
constexpr std::uint32_t kLevelState = 0x1A1 * 4;
constexpr unsigned kCurrentLevelShift = 4;
constexpr std::uint32_t kCurrentLevelBits = 0xFu << kCurrentLevelShift;
constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr IndexDataPair::Layout kClockGatingPair = {0x23E * 4, 0x23F * 4};
constexpr std::uint32_t kPowered = 0xFF00;
constexpr std::uint32_t kQvxReadyBits = 3u << 19;
constexpr std::uint32_t kQvxPowerDown = 96;
constexpr std::uint32_t kQvxPowerUp = 97;
constexpr std::uint32_t kQvnPowerDown = 270;
constexpr std::uint32_t kQvnPowerUp = 271;
constexpr std::uint32_t kQvxGating = 0x398 * 4;
constexpr std::uint32_t kQvxPoweringOff = 1u << 18;

Mailbox::Layout MailboxLayout()
{
    Mailbox::Layout layout;
    layout.message = kMessage;
    layout.response = kResponse;
    return layout;
}

void SetCurrentLevel(CalvikRegisterBlock& gpu, std::uint32_t level)
{
    const std::uint32_t kept = gpu.Peek(kLevelState) & ~kCurrentLevelBits;
    gpu.Poke(kLevelState, kept | ((level << kCurrentLevelShift) & kCurrentLevelBits));
}

void SetPowered(IndexedStore& smu, std::uint32_t address, bool powered)
{
    const std::uint32_t word = smu.Read(address) & ~kPowered;
    smu.Write(address, word | (powered ? kPowered : 0));
}

}  // namespace

CalvikPowerBlocks::CalvikPowerBlocks(CalvikRegisterBlock& gpu, Machine& /*machine*/)
    : m_mailbox(gpu.AddBlock<Mailbox>(gpu, MailboxLayout()))
{
    IndexedStore& smu = gpu.Blocks<CalvikDeviceBlocks>().Smu();
    for (const std::uint32_t message : kArgumentMessages) {
        m_mailbox.SetEffect(message, [this, &smu, &gpu](const Mailbox::Message& sent) {
            m_arguments[sent.message].push_back(smu.Read(kArgument));
            if (sent.message == kForceLevel) {
                SetCurrentLevel(gpu, smu.Read(kArgument));
            }
        });
    }
    const std::uint32_t heldLevel =
        (gpu.Peek(kLevelState) & kCurrentLevelBits) >> kCurrentLevelShift;
    SetCurrentLevel(
        gpu, static_cast<std::uint32_t>(gpu.Params().Number("current_level", 15, heldLevel)));
    for (const auto& [message, response] : gpu.Params().Numbers("smu_answers", kU32)) {
        m_mailbox.SetScript(message, {.response = response, .results = {}});
    }
    gpu.Poke(kDpmEvents, gpu.Peek(kDpmEvents) | kDpmRunning);
    gpu.AddBlock<IndexDataPair>(kClockGatingPair).AddSpace(0, m_cgLocals);
    AddPowerStatus(gpu, smu);
}

void CalvikPowerBlocks::AddPowerStatus(CalvikRegisterBlock& gpu, IndexedStore& smu)
{
    ModelParams& params = gpu.Params();
    SetPowered(smu, kQvxStatus, params.Bool("qvx_powered", false));
    SetPowered(smu, kQvnStatus, params.Bool("qvn_powered", false));
    if (params.Bool("power_status_sticks", false)) {
        return;
    }
    const auto power = [&smu](std::uint32_t address, bool powered) {
        return [&smu, address, powered](const Mailbox::Message&) {
            SetPowered(smu, address, powered);
        };
    };
    m_mailbox.SetEffect(kQvxPowerDown, [&smu, &gpu](const Mailbox::Message&) {
        if ((gpu.Peek(kQvxGating) & kQvxPoweringOff) != 0) {
            SetPowered(smu, kQvxStatus, false);
        }
    });
    m_mailbox.SetEffect(kQvnPowerDown, power(kQvnStatus, false));
    m_mailbox.SetEffect(kQvnPowerUp, power(kQvnStatus, true));
    m_mailbox.SetEffect(kQvxPowerUp, [&smu](const Mailbox::Message&) {
        smu.Write(kQvxReady, smu.Read(kQvxReady) | kQvxReadyBits);
        SetPowered(smu, kQvxStatus, true);
    });
}

}  // namespace pravik::sim
