#include "pravik/platform/sim/calvik/calvik_gnb_dpm_blocks.h"

#include "pravik/platform/sim/calvik/calvik_device_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kStateBits = 0xFF;

}  // namespace

CalvikGnbDpmBlocks::CalvikGnbDpmBlocks(CalvikRegisterBlock& gpu, Machine& /*machine*/)
{
    CalvikDeviceBlocks& device = gpu.Blocks<CalvikDeviceBlocks>();
    IndexedStore& smu = device.Smu();
    device.OnService(kForceService, [&smu] {
        const std::uint32_t current = smu.Read(kCurrentState) & ~kStateBits;
        smu.Write(kCurrentState, current | (smu.Read(kForcedState) & kStateBits));
    });
}

}  // namespace pravik::sim
