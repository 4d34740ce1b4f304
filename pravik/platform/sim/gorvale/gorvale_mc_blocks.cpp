#include "pravik/platform/sim/gorvale/gorvale_mc_blocks.h"

#include <algorithm>

#include "pravik/platform/sim/blocks/counter_restart.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/virtual_clock.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

const BankedRegisters::Layout kMccCrossbar = {
    Byte(0x800), Byte(0xC8B), 2, GorvaleMcBlocks::kMccCount, {4, 0x3}, {0, 0xF}};

constexpr std::uint32_t kSeqCounterControl = 0xA77;
constexpr std::uint32_t kSeqCounts[] = {0xA79, 0xA7A, 0xA7B, 0xA7C, 0xAD9, 0xADA, 0xADB, 0xADC};

constexpr std::uint32_t kChannelMap = 0x801;
constexpr std::uint32_t kChannelRemap = 0x802;
constexpr unsigned kChannelCodeShift = 12;
// The channel code of two channels a tile, by tile count 1 to 6: 2, 4, 6, 8, 10, 12 channels.
constexpr std::uint32_t kChannelCodes[] = {1, 2, 5, 3, 6, 7};
constexpr std::uint32_t kMaximumTiles = 6;
constexpr std::uint32_t kRemapPositions = 8;

constexpr std::uint32_t kTimerSelect = 0x30D4;
constexpr std::uint32_t kTimerCount = 0x30D5;
constexpr std::uint32_t kTimerId = 13;
constexpr std::uint64_t kReferencePeriodsPerCount = 8192;
constexpr std::uint64_t kTicksPerMillisecond = VirtualClock::kFrequency / 1000;
constexpr std::uint64_t kReferenceKhz = 27000;
constexpr std::uint64_t kMaximumReferenceKhz = 1'000'000;

}  // namespace

bool JoinedBlocks::Serves(std::uint32_t offset) const
{
    return Owner(offset) != nullptr;
}

RegisterBlock* JoinedBlocks::Owner(std::uint32_t offset) const
{
    const auto found =
        std::find_if(m_blocks.begin(), m_blocks.end(),
                     [offset](RegisterBlock* block) { return block->Serves(offset); });
    return found == m_blocks.end() ? nullptr : *found;
}

std::uint32_t JoinedBlocks::Read(std::uint32_t offset)
{
    RegisterBlock* owner = Owner(offset);
    return owner == nullptr ? 0xFFFFFFFF : owner->Read(offset);
}

void JoinedBlocks::Write(std::uint32_t offset, std::uint32_t value)
{
    if (RegisterBlock* owner = Owner(offset)) {
        owner->Write(offset, value);
    }
}

SelectedTimeCounter::SelectedTimeCounter(RegisterStore& store, VirtualClock& clock,
                                         std::uint32_t referenceKhz)
    : m_store(store), m_clock(clock), m_referenceKhz(referenceKhz)
{
    Claim(Byte(kTimerSelect));
    Claim(Byte(kTimerCount));
}

std::uint32_t SelectedTimeCounter::Count() const
{
    const std::uint64_t elapsed = m_clock.Now() - m_startTicks;
    return static_cast<std::uint32_t>(elapsed * m_referenceKhz /
                                      (kTicksPerMillisecond * kReferencePeriodsPerCount));
}

std::uint32_t SelectedTimeCounter::Read(std::uint32_t offset)
{
    const std::uint32_t stored = m_store.Peek(offset);
    return offset == Byte(kTimerCount) && m_running ? stored + Count() : stored;
}

void SelectedTimeCounter::Write(std::uint32_t offset, std::uint32_t value)
{
    m_store.Poke(offset, value);
    const bool starts = offset == Byte(kTimerSelect) && value == kTimerId && !m_running;
    if (starts || (offset == Byte(kTimerCount) && m_running)) {
        m_running = true;
        m_startTicks = m_clock.Now();
    }
}

GorvaleMcBlocks::GorvaleMcBlocks(GorvaleRegisterBlock& model, Machine& machine)
{
    m_mccs = &model.AddBlock<BankedRegisters>(model, kMccCrossbar);
    m_seqCounts = std::make_unique<JoinedBlocks>(std::vector<RegisterBlock*>{
        &model.McdBankOf(kSeqCounts[0]), &model.McdBankOf(kSeqCounts[4])});
    std::vector<std::uint32_t> counts;
    for (const std::uint32_t count : kSeqCounts) {
        counts.push_back(Byte(count));
    }
    model.AddBlock<CounterRestart>(model, Byte(kSeqCounterControl), *m_seqCounts, counts);
    const auto referenceKhz = static_cast<std::uint32_t>(
        model.Params().Number("reference_khz", kMaximumReferenceKhz, kReferenceKhz));
    model.AddBlock<SelectedTimeCounter>(model, machine.Clock(), referenceKhz);
    PresetChannels(model);
}

void GorvaleMcBlocks::PresetChannels(GorvaleRegisterBlock& model)
{
    const auto tiles =
        static_cast<std::uint32_t>(model.Params().Number("mc_tiles", kMaximumTiles, kMaximumTiles));
    const std::uint32_t code = kChannelCodes[std::max(tiles, 1u) - 1];
    model.Preset(Byte(kChannelMap), code << kChannelCodeShift);
    std::uint32_t remap = 0;
    for (std::uint32_t position = 0; position < kRemapPositions; ++position) {
        remap |= position << (3 * position);
    }
    model.Preset(Byte(kChannelRemap), remap);
}

}  // namespace pravik::sim
