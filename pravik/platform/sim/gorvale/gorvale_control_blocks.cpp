#include "pravik/platform/sim/gorvale/gorvale_control_blocks.h"

#include <utility>

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/model_params.h"

namespace pravik::sim {
namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr std::uint32_t kCounter = Byte(0x19A);
constexpr std::uint32_t kCountField = 0xFFFE0000;
constexpr unsigned kCountShift = 17;
constexpr std::uint32_t kSelectBits = 0xF;
constexpr unsigned kChannelBit = 16;
constexpr std::uint32_t kRunningReads = 3;
constexpr std::uint32_t kCountPeriod = 127;
constexpr std::uint32_t kCountUnits = 100;

constexpr std::uint32_t kIndexSelect = Byte(0x200B);
constexpr std::uint32_t kShaderArrays = 2;
constexpr std::uint32_t kCUCopies = 4;
const BankedRegisters::Layout kInactiveCUs = {0, Byte(0x226F), 2, kCUCopies, {0, 0x3}};
constexpr std::uint32_t kInactiveMask = Byte(0x2270);

}  // namespace

ObservedClockCounter::ObservedClockCounter(RegisterStore& store,
                                           std::map<std::uint32_t, std::uint32_t> clocks)
    : m_store(store), m_clocks(std::move(clocks))
{
    Claim(kCounter);
}

std::uint32_t ObservedClockCounter::SettledCount(std::uint32_t control) const
{
    const std::uint32_t signal = (control & kSelectBits) | (((control >> kChannelBit) & 1u) << 4);
    const auto clock = m_clocks.find(signal);
    return clock == m_clocks.end() ? 0 : clock->second * kCountPeriod / kCountUnits;
}

std::uint32_t ObservedClockCounter::Read(std::uint32_t offset)
{
    const std::uint32_t control = m_store.Peek(offset);
    const std::uint32_t count =
        m_never || m_reads < kRunningReads ? m_reads : SettledCount(control);
    ++m_reads;
    return (control & ~kCountField) | ((count << kCountShift) & kCountField);
}

void ObservedClockCounter::Write(std::uint32_t offset, std::uint32_t value)
{
    m_store.Poke(offset, value & ~kCountField);
    m_reads = 0;
}

GorvaleControlBlocks::GorvaleControlBlocks(GorvaleRegisterBlock& model, Machine& /*machine*/)
{
    ModelParams& params = model.Params();
    model.PortRegisters().SetSpeedLayout(kGorvalePortLinkSpeed);
    m_counter =
        &model.AddBlock<ObservedClockCounter>(model, params.Numbers("observed_clocks", 0x1F));
    m_inactiveCUs = &model.AddBlock<BankedRegisters>(
        [&model] {
            const std::uint32_t select = model.Peek(kIndexSelect);
            return ((select >> 16) & 1u) * kShaderArrays + ((select >> 8) & 1u);
        },
        kInactiveCUs);
    for (const auto& [copy, mask] : params.Numbers("inactive_cus", kCUCopies - 1)) {
        m_inactiveCUs->Poke(copy, kInactiveMask, mask);
    }
}

}  // namespace pravik::sim
