/*
 * Makes three service messages of the SMU device mailbox act on LCLK DPM words. Each effect reads
 * and writes the SMU space when its message arrives, and no state is kept in the group itself.
 * ApuSmuDeviceBlocks must already be in the model, since the constructor takes its mailbox.
 */
#include "pravik/platform/sim/tezlin/tezlin_gnb_dpm_blocks.h"

#include "pravik/platform/sim/blocks/apu_smu_device_blocks.h"
#include "pravik/platform/sim/blocks/lclk_fstate_words.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kForce = 0x1C;
constexpr std::uint32_t kEnable = 0x1E;
constexpr std::uint32_t kDisable = 0x1F;
constexpr LclkFstateWords kWords{TezlinGnbDpmBlocks::kFirstState, TezlinGnbDpmBlocks::kStateStride,
                                 TezlinGnbDpmBlocks::kCurrentState, 24};

// Changes bit 2 alone, because the SMC's switch messages use other bits of the same word: 0x9
// becomes 0xD on start and 0x9 again on stop.
void SetRunning(RoutedSpace& smu, bool running)
{
    const std::uint32_t status = smu.Read(TezlinGnbDpmBlocks::kStatus);
    smu.Write(TezlinGnbDpmBlocks::kStatus, running ? status | TezlinGnbDpmBlocks::kRunning
                                                   : status & ~TezlinGnbDpmBlocks::kRunning);
}

}  // namespace

TezlinGnbDpmBlocks::TezlinGnbDpmBlocks(TezlinRegisterBlock& gpu, Machine& /*machine*/)
{
    RoutedSpace& smu = gpu.Smu();
    Mailbox& service = gpu.Blocks<ApuSmuDeviceBlocks>().Service();
    service.SetEffect(kEnable, [&smu](const Mailbox::Message&) {
        SetRunning(smu, true);
        kWords.RunHighestValid(smu);
    });
    service.SetEffect(kDisable, [&smu](const Mailbox::Message&) { SetRunning(smu, false); });
    // The state to force is read at this moment, so it has to be in 0x3FDF0 before the message is
    // sent.
    service.SetEffect(kForce, [&smu](const Mailbox::Message&) {
        kWords.SetCurrent(smu, smu.Read(kForcedState));
    });
}

}  // namespace pravik::sim
