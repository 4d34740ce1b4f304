/*
 * Ties SMC mailbox messages to bits and fields of SMU words through constant tables, and puts the
 * RLC RAM behind an index/data pair. The mailbox comes from TezlinSmcBlocks, so that group must be
 * in the model before this one is constructed.
 */
#include "pravik/platform/sim/tezlin/tezlin_dpm_blocks.h"

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/smc_dpm_messages.h"
#include "pravik/platform/sim/tezlin/tezlin_smc_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kEnables = 0x3F818;
constexpr std::uint32_t kEngineMask = 0x3F924;
constexpr std::uint32_t kMultimediaMasks = 0x3F928;
constexpr std::uint32_t kEngineLevel = 0xC0200014;

using Messages = SmcDpmMessages;
// A row holds two messages and a bit number of kEnables: 0x154 and 0x155 act on bit 3, mask 0x8.
constexpr Messages::Switch kSwitches[] = {
    {0x14E, 0x14F, 0}, {0x154, 0x155, 3}, {0x15A, 0x15B, 4}, {0x158, 0x159, 5}, {0x156, 0x157, 6}};
constexpr Messages::Force kForces[] = {{0x104, 0x41, 18, {kEngineLevel, 16, 5}}};
// A field is given as word, lowest bit and width. The four masks of 0x3F928 start at bits 24, 0, 8
// and 16, so they share the word without overlapping.
constexpr Messages::Mask kMasks[] = {{0x145, {kEngineMask, 24, 4}},
                                     {0x12D, {kMultimediaMasks, 24, 8}},
                                     {0x12E, {kMultimediaMasks, 0, 8}},
                                     {0x12F, {kMultimediaMasks, 8, 8}},
                                     {0x130, {kMultimediaMasks, 16, 8}}};

constexpr IndexDataPair::Layout kRlcRam = {
    .index = 0x30E2 * 4, .data = 0x30E3 * 4, .addressMask = 0xFFF, .increment = 1};

}  // namespace

TezlinDpmBlocks::TezlinDpmBlocks(TezlinRegisterBlock& gpu, Machine& /*machine*/)
    : m_ram(std::make_unique<MisreadingStore>(
          gpu.Params().Numbers("rlc_misreads", kRlcRam.addressMask)))
{
    AddSmcDpmEffects(gpu.Blocks<TezlinSmcBlocks>().Smc(), gpu.Smu(),
                     {kEnables, kSwitches, kForces, kMasks}, false);
    gpu.AddBlock<IndexDataPair>(kRlcRam).AddSpace(0, *m_ram);
}

}  // namespace pravik::sim
