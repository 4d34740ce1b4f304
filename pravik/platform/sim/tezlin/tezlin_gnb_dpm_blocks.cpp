#include "pravik/platform/sim/tezlin/tezlin_gnb_dpm_blocks.h"

#include "pravik/platform/sim/tezlin/tezlin_device_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kStateBits = 0xFF;
constexpr std::uint32_t kStates = 8;
constexpr std::uint32_t kValidShift = 24;
constexpr std::uint32_t kValid = 1;
constexpr std::uint32_t kForce = 0x1C;
constexpr std::uint32_t kEnable = 0x1E;
constexpr std::uint32_t kDisable = 0x1F;

void SetCurrentState(RoutedSpace& smu, std::uint32_t state)
{
    const std::uint32_t current = smu.Read(TezlinGnbDpmBlocks::kCurrentState) & ~kStateBits;
    smu.Write(TezlinGnbDpmBlocks::kCurrentState, current | (state & kStateBits));
}

void Start(RoutedSpace& smu)
{
    smu.Write(TezlinGnbDpmBlocks::kStatus,
              smu.Read(TezlinGnbDpmBlocks::kStatus) | TezlinGnbDpmBlocks::kRunning);
    for (std::uint32_t state = kStates; state-- > 0;) {
        const std::uint32_t word =
            TezlinGnbDpmBlocks::kFirstState + TezlinGnbDpmBlocks::kStateStride * state;
        if (((smu.Read(word) >> kValidShift) & kStateBits) == kValid) {
            SetCurrentState(smu, state);
            return;
        }
    }
}

void Stop(RoutedSpace& smu)
{
    smu.Write(TezlinGnbDpmBlocks::kStatus,
              smu.Read(TezlinGnbDpmBlocks::kStatus) & ~TezlinGnbDpmBlocks::kRunning);
}

}  // namespace

TezlinGnbDpmBlocks::TezlinGnbDpmBlocks(TezlinRegisters& gpu, Machine& /*machine*/)
{
    RoutedSpace& smu = gpu.Smu();
    Mailbox& service = gpu.Blocks<TezlinDeviceBlocks>().Service();
    service.SetEffect(kEnable, [&smu](const Mailbox::Message&) { Start(smu); });
    service.SetEffect(kDisable, [&smu](const Mailbox::Message&) { Stop(smu); });
    service.SetEffect(
        kForce, [&smu](const Mailbox::Message&) { SetCurrentState(smu, smu.Read(kForcedState)); });
}

}  // namespace pravik::sim
