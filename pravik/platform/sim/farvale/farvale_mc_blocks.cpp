#include "pravik/platform/sim/farvale/farvale_mc_blocks.h"

#include "pravik/platform/sim/gpu_register_model.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

const McdMemoryController::Layout kMemoryController = {
    {{Byte(0x800), {4, 0x3}, {0, 0xF}}, {Byte(0x828), {8, 0x3}, {0, 0xF}}},
    {{0x9F3, 1}, {0x9F6, 4}, {0xA27, 1}, {0xA77, 6}, {0xACB, 1}, {0xAD9, 4}},
    0x9F6,
    {0x9F8, 0x9F9},
    512,
    {Byte(0xA91), Byte(0xA92)},
    6,
};

const SettlingBits::Layout kMcIdle = {Byte(0x394), 0x3F00, 0};
constexpr HandshakeDelay kIdleDelay = {2, 0};
const Handshake::Layout kTraining = {Byte(0xA32), 1u << 0, Byte(0xA3A), 0xC0000000};
constexpr HandshakeDelay kTrainingDelay = {1, 0};

constexpr std::uint32_t kSeqMisc0 = 0xA80;
constexpr std::uint32_t kGddr5 = 0x50000000;
constexpr std::uint32_t kChannelMap = 0x801;
constexpr std::uint32_t kFourChannels = 0x2000;
constexpr std::uint32_t kChannelRemap = 0x802;
constexpr std::uint32_t kChannelsInOrder = 0xFAC688;

}  // namespace

FarvaleMcBlocks::FarvaleMcBlocks(GpuRegisterModel& model, VirtualClock& clock)
    : m_controller(model, kMemoryController)
{
    m_idle = &model.AddBlock<SettlingBits>(model, clock, kMcIdle, kIdleDelay);
    m_trainingDone =
        &model.AddBlock<SelectedHandshake>(model, clock, m_controller.Selection(), kTraining,
                                           McdMemoryController::kMcdCount, kTrainingDelay);
    model.Preset(Byte(kSeqMisc0), kGddr5);
    model.Preset(Byte(kChannelMap), kFourChannels);
    model.Preset(Byte(kChannelRemap), kChannelsInOrder);
}

}  // namespace pravik::sim
