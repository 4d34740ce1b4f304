#include "pravik/platform/sim/calvik/calvik_power_blocks.h"

#include "pravik/platform/sim/calvik/calvik_device_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kMessage = 0x8B * 4;
constexpr std::uint32_t kResponse = 0x8C * 4;
constexpr IndexDataPair::Layout kSmuPair = {0x80 * 4, 0x81 * 4};
constexpr IndexDataPair::Layout kClockGatingPair = {0x23E * 4, 0x23F * 4};
constexpr std::uint32_t kPowered = 0xFF00;
constexpr std::uint32_t kQvxReadyBits = 3u << 19;
constexpr std::uint32_t kQvxPowerDown = 96;
constexpr std::uint32_t kQvxPowerUp = 97;
constexpr std::uint32_t kQvnPowerDown = 270;
constexpr std::uint32_t kQvnPowerUp = 271;

void SetPowered(IndexedStore& smu, std::uint32_t address, bool powered)
{
    const std::uint32_t word = smu.Read(address) & ~kPowered;
    smu.Write(address, word | (powered ? kPowered : 0));
}

}  // namespace

CalvikPowerBlocks::CalvikPowerBlocks(CalvikRegisterBlock& gpu, Machine& /*machine*/)
{
    CalvikDeviceBlocks& device = gpu.Blocks<CalvikDeviceBlocks>();
    IndexedStore& smu = device.Smu();
    gpu.AddBlock<IndexDataPair>(kSmuPair).AddSpace(0, device.SmuSpace());
    gpu.AddBlock<IndexDataPair>(kClockGatingPair).AddSpace(0, m_cgLocals);
    m_smu = &gpu.AddBlock<Mailbox>(
        gpu, Mailbox::Layout{.message = kMessage, .arguments = {}, .response = kResponse});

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
    m_smu->SetEffect(kQvxPowerDown, power(kQvxStatus, false));
    m_smu->SetEffect(kQvnPowerDown, power(kQvnStatus, false));
    m_smu->SetEffect(kQvnPowerUp, power(kQvnStatus, true));
    m_smu->SetEffect(kQvxPowerUp, [&smu](const Mailbox::Message&) {
        smu.Write(kQvxReady, smu.Read(kQvxReady) | kQvxReadyBits);
        SetPowered(smu, kQvxStatus, true);
    });
}

}  // namespace pravik::sim
