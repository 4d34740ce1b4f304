/*
 * Hooks two effects onto the SMU service requests, each of which moves the current F-state word in
 * the SMU's plain store. They reach that store through the CalvikDeviceBlocks group of the same
 * GPU.
 */
#include "pravik/platform/sim/calvik/calvik_gnb_dpm_blocks.h"

#include "pravik/platform/sim/blocks/lclk_fstate_words.h"
#include "pravik/platform/sim/calvik/calvik_device_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kStateBits = 0xFF;
constexpr std::uint32_t kOn = 1;
constexpr LclkFstateWords kWords{CalvikGnbDpmBlocks::kFirstState, CalvikGnbDpmBlocks::kStateStride,
                                 CalvikGnbDpmBlocks::kCurrentState, 0};

void ApplyTable(IndexedStore& smu)
{
    // Only the low byte counts: 0x101 is on, 0x102 is not.
    if ((smu.Read(CalvikGnbDpmBlocks::kControl) & kStateBits) == kOn) {
        kWords.RunHighestValid(smu);
    }
}

}  // namespace

CalvikGnbDpmBlocks::CalvikGnbDpmBlocks(CalvikRegisterBlock& gpu, Machine& /*machine*/)
{
    CalvikDeviceBlocks& device = gpu.Blocks<CalvikDeviceBlocks>();
    IndexedStore& smu = device.Smu();
    device.OnService(kApplyService, [&smu] { ApplyTable(smu); });
    // The forced state is read when the service runs, so software must write it before the
    // request.
    device.OnService(kForceService, [&smu] { kWords.SetCurrent(smu, smu.Read(kForcedState)); });
}

}  // namespace pravik::sim
