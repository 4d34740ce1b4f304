#include "pravik/platform/sim/glent/glent_smu_blocks.h"

#include "pravik/platform/sim/glent/glent_device_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kRequest = 0x48 * 4;
constexpr std::uint32_t kHandshake = 0x49 * 4;
constexpr std::uint32_t kDone = 1u << 1;
constexpr std::uint32_t kAcknowledgedAndDone = 3;
constexpr std::uint32_t kQvxStatus = 0x47 * 4;
constexpr std::uint32_t kQvxPowered = 1u << 14;
constexpr std::uint32_t kQvxPowerUp = 2;
constexpr std::uint32_t kQvxPowerDown = 3;
constexpr std::uint64_t kU32 = 0xFFFFFFFF;

Mailbox::Layout MailboxLayout()
{
    Mailbox::Layout layout{.message = kRequest, .arguments = {}, .response = kHandshake};
    layout.ok = kAcknowledgedAndDone;
    layout.messageBits = 0x1FE;
    layout.requestBits = 1;
    layout.responseBits = kAcknowledgedAndDone;
    return layout;
}

}  // namespace

GlentSmuBlocks::GlentSmuBlocks(GlentRegisterBlock& gpu, Machine& /*machine*/)
{
    m_smu = &gpu.AddBlock<Mailbox>(gpu, MailboxLayout());
    gpu.Poke(kHandshake, kDone);
    m_smu->SetChanges(kQvxPowerUp, {{.offset = kQvxStatus, .set = kQvxPowered}});
    m_smu->SetChanges(kQvxPowerDown, {{.offset = kQvxStatus, .clear = kQvxPowered}});

    IndexedStore& rcu = gpu.Blocks<GlentDeviceBlocks>().Rcu();
    ModelParams& params = gpu.Params();
    rcu.Write(kFirmwareVersion,
              static_cast<std::uint32_t>(params.Number("smu_firmware_version", kU32, 0)));
    const auto handshake =
        static_cast<std::uint32_t>(params.Number("smu_upload_handshake", kU32, 0x0101));
    if (params.Take("smu_uploaded_version") != nullptr) {
        m_uploaded = static_cast<std::uint32_t>(params.Number("smu_uploaded_version", kU32, 0));
    }
    m_smu->SetEffect(kUploadMessage, [this, &rcu, handshake](const Mailbox::Message&) {
        rcu.Write(kUploadHandshake, handshake);
        if (m_uploaded.has_value()) {
            rcu.Write(kFirmwareVersion, *m_uploaded);
        }
    });
}

}  // namespace pravik::sim
