#include "pravik/platform/sim/yarrel/yarrel_device_blocks.h"

namespace pravik::sim {

namespace {

constexpr unsigned kRevisionShift = 28;
constexpr std::uint64_t kRevisionMaximum = 0xF;
constexpr StickyStatus::Clear kOverflowClear = {0x1, 0x2};

}  // namespace

YarrelDeviceBlocks::YarrelDeviceBlocks(YarrelRegisterBlock& gpu, Machine& /*machine*/)
    : m_overflowStatus(&gpu.AddBlock<StickyStatus>(
          gpu, std::vector<StickyStatus::Register>{{kOverflowStatus * 4, {kOverflowClear}}}))
{
    const auto revision =
        static_cast<std::uint32_t>(gpu.Params().Number("revision", kRevisionMaximum, 0));
    gpu.Preset(kRevision * 4, revision << kRevisionShift);
}

}  // namespace pravik::sim
