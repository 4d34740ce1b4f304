/*
 * Adds the sticky underflow bits as one block and puts the latency store behind its own index/data
 * pair. The two share nothing.
 */
#include "pravik/platform/sim/varrow/varrow_display_blocks.h"

#include <vector>

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kBlenderStatus[] = {0x1B71, 0x1E71, 0x4171, 0x4471, 0x4771, 0x4A71};
constexpr std::uint32_t kXdmaStatus = 0x3E3;
constexpr IndexDataPair::Layout kWriteLatencyPair = {0x316 * 4, 0x317 * 4};

std::vector<StickyStatus::Register> StatusRegisters()
{
    std::vector<StickyStatus::Register> status;
    for (const std::uint32_t blender : kBlenderStatus) {
        // Register numbers count 32-bit words, so 0x1B71 becomes byte offset 0x6DC4. The pair
        // holds the status bit, then the bit that clears it.
        status.push_back({blender * 4, {{0x1, 1u << 8}}});
    }
    status.push_back({kXdmaStatus * 4, {{1u << 12, 1u << 14}}});
    return status;
}

}  // namespace

VarrowDisplayBlocks::VarrowDisplayBlocks(VarrowRegisterBlock& gpu, Machine& /*machine*/)
{
    m_status = &gpu.AddBlock<StickyStatus>(gpu, StatusRegisters());
    gpu.AddBlock<IndexDataPair>(kWriteLatencyPair).AddSpace(0, m_writeLatency);
}

}  // namespace pravik::sim
