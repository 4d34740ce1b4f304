#include "pravik/platform/sim/gorvale/gorvale_wattmode_blocks.h"

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/gorvale/gorvale_smc_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr IndexDataPair::Layout kRlcRam = {Byte(0x30CB), Byte(0x30CC), 0x7FF, 0, 1, 0};
constexpr std::uint32_t kDpmState = Byte(486);
constexpr std::uint32_t kStepUp = 0x18;
constexpr std::uint32_t kStepDown = 0x19;

}  // namespace

GorvaleWattmodeBlocks::GorvaleWattmodeBlocks(GorvaleRegisterBlock& gpu, Machine& /*machine*/)
    : m_rlcRam(std::make_unique<MisreadingStore>(
          gpu.Params().Numbers("gv_rlc_misreads", kRlcRam.addressMask)))
{
    gpu.AddBlock<IndexDataPair>(kRlcRam).AddSpace(0, *m_rlcRam);
    Mailbox& smc = gpu.Blocks<GorvaleSmcBlocks>().Smc();
    smc.SetFieldStep(kStepUp, {kDpmState, 4, 4, 1});
    smc.SetFieldStep(kStepDown, {kDpmState, 4, 4, -1});
}

}  // namespace pravik::sim
