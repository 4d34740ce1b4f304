#include "pravik/platform/sim/gorvale/gorvale_mc_config_blocks.h"

#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

const SettlingBits::Layout kMcIdle = {Byte(0x394), 0x3F00, 0};
constexpr std::uint32_t kBusyReads = 2;
constexpr std::uint32_t kMaximumBusyReads = 1000000;
const Handshake::Layout kTraining = {Byte(0xA32), 1u << 0, Byte(0xA3A), 0xC0000000};
constexpr HandshakeDelay kTrainingDelay = {1, 0};

}  // namespace

GorvaleMcConfigBlocks::GorvaleMcConfigBlocks(GorvaleRegisterBlock& model, Machine& machine)
{
    const auto busyReads = static_cast<std::uint32_t>(
        model.Params().Number("mc_busy_reads", kMaximumBusyReads, kBusyReads));
    m_idle = &model.AddBlock<SettlingBits>(model, machine.Clock(), kMcIdle,
                                           HandshakeDelay{busyReads, 0});
    m_trainingDone = &model.AddBlock<SelectedHandshake>(
        model, machine.Clock(), [&model] { return model.McdSelection(); }, kTraining,
        model.McdCount(), kTrainingDelay);
}

}  // namespace pravik::sim
