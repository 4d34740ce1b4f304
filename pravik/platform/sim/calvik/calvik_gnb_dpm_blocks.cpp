#include "pravik/platform/sim/calvik/calvik_gnb_dpm_blocks.h"

#include "pravik/platform/sim/calvik/calvik_device_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kStateBits = 0xFF;
constexpr std::uint32_t kStates = 8;
constexpr std::uint32_t kOn = 1;

void SetCurrentState(IndexedStore& smu, std::uint32_t state)
{
    const std::uint32_t current = smu.Read(CalvikGnbDpmBlocks::kCurrentState) & ~kStateBits;
    smu.Write(CalvikGnbDpmBlocks::kCurrentState, current | (state & kStateBits));
}

void ApplyTable(IndexedStore& smu)
{
    if ((smu.Read(CalvikGnbDpmBlocks::kControl) & kStateBits) != kOn) {
        return;
    }
    for (std::uint32_t state = kStates; state-- > 0;) {
        const std::uint32_t word =
            CalvikGnbDpmBlocks::kFirstState + CalvikGnbDpmBlocks::kStateStride * state;
        if ((smu.Read(word) & kStateBits) == kOn) {
            SetCurrentState(smu, state);
            return;
        }
    }
}

}  // namespace

CalvikGnbDpmBlocks::CalvikGnbDpmBlocks(CalvikRegisterBlock& gpu, Machine& /*machine*/)
{
    CalvikDeviceBlocks& device = gpu.Blocks<CalvikDeviceBlocks>();
    IndexedStore& smu = device.Smu();
    device.OnService(kApplyService, [&smu] { ApplyTable(smu); });
    device.OnService(kForceService, [&smu] { SetCurrentState(smu, smu.Read(kForcedState)); });
}

}  // namespace pravik::sim
