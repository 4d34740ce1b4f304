/*
 * Adds two status blocks to a GPU model, one for the idle bits and one for the training handshake,
 * both driven by the machine's clock. The read count for the idle bits is an argument, which a
 * caller can take from BoardBusyReads.
 */
#include "pravik/platform/sim/generations/tamsel_mc_status.h"

#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

const SettlingBits::Layout kMcIdle = {Byte(0x394), 0x3F00, 0};
const Handshake::Layout kTraining = {Byte(0xA32), 1u << 0, Byte(0xA3A), 0xC0000000};
constexpr HandshakeDelay kTrainingDelay = {1, 0};
constexpr std::uint32_t kBusyReads = 2;
constexpr std::uint32_t kMaximumBusyReads = 1000000;

}  // namespace

TamselMcStatus::TamselMcStatus(TamselGenerationModel& model, Machine& machine,
                               std::uint32_t busyReads)
{
    m_idle = &model.AddBlock<SettlingBits>(model, machine.Clock(), kMcIdle,
                                           HandshakeDelay{busyReads, 0});
    // The selection is passed as a callback, so the block can ask for the MCD selected at that
    // moment instead of one fixed at construction. The lambda refers to the model, which must
    // still exist when it is called.
    m_trainingDone = &model.AddBlock<SelectedHandshake>(
        model, machine.Clock(), [&model] { return model.McdSelection(); }, kTraining,
        model.McdCount(), kTrainingDelay);
}

std::uint32_t TamselMcStatus::BoardBusyReads(TamselGenerationModel& model)
{
    return static_cast<std::uint32_t>(
        model.Params().Number("mc_busy_reads", kMaximumBusyReads, kBusyReads));
}

}  // namespace pravik::sim
