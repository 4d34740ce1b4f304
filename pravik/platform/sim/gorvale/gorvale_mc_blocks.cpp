#include "pravik/platform/sim/gorvale/gorvale_mc_blocks.h"

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/virtual_clock.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr std::uint32_t kTimerSelect = 0x30D4;
constexpr std::uint32_t kTimerCount = 0x30D5;
constexpr std::uint32_t kTimerId = 13;
constexpr std::uint64_t kReferencePeriodsPerCount = 8192;
constexpr std::uint64_t kTicksPerMillisecond = VirtualClock::kFrequency / 1000;
constexpr std::uint64_t kReferenceKhz = 27000;
constexpr std::uint64_t kMaximumReferenceKhz = 1'000'000;

}  // namespace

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
    : TamselMcBanks(model, kMaximumTiles)
{
    const auto referenceKhz = static_cast<std::uint32_t>(
        model.Params().Number("reference_khz", kMaximumReferenceKhz, kReferenceKhz));
    model.AddBlock<SelectedTimeCounter>(model, machine.Clock(), referenceKhz);
}

}  // namespace pravik::sim
