#include "pravik/platform/sim/yarrel/yarrel_power_blocks.h"

#include "pravik/platform/sim/blocks/handshake_group.h"
#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr std::uint32_t kGatingRequest = 0x38F8;
constexpr std::uint32_t kGateBit = 1u << 8;
constexpr std::uint32_t kStatusWords[] = {0x38FA, 0x38FB};
constexpr std::uint32_t kGatedBit = 1u << 1;

}  // namespace

YarrelPowerBlocks::YarrelPowerBlocks(YarrelRegisterBlock& gpu, Machine& machine)
    : ApuEventCounters(gpu.Smu())
{
    const bool follows = gpu.Params().Bool("qvx_gating_follows", true);
    HandshakeGroup& group = gpu.AddBlock<HandshakeGroup>(gpu, machine.Clock());
    for (std::size_t word = 0; word < m_qvxStatus.size(); ++word) {
        m_qvxStatus[word] =
            &group.Add({Byte(kGatingRequest), kGateBit, Byte(kStatusWords[word]), kGatedBit}, {});
        if (!follows) {
            m_qvxStatus[word]->SetFault(Handshake::Fault::kNever);
        }
    }
}

}  // namespace pravik::sim
