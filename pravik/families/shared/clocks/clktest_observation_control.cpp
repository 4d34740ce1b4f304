#include "pravik/families/shared/clocks/clktest_observation_control.h"

#include <cstring>
#include <ostream>
#include <utility>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kClkTestA = 3;
constexpr std::uint32_t kClkTestB = 4;
constexpr unsigned kChannelSelectBit = 27;
constexpr unsigned kPinBSelectShift = 8;
constexpr std::uint32_t kSelectBits = 0xFF;
constexpr unsigned kCountShift = 17;
// Two reads agree within a few reads on the hardware; a counter that never stops is given up.
constexpr std::uint32_t kSettleReads = 100000;
// The counter counts 127 for 100 units of 10 kHz.
constexpr std::uint32_t kCountUnits = 100;
constexpr std::uint32_t kCountPeriod = 127;

// A signal without a channel (-1) sets the bit.
std::uint32_t ChannelBit(std::int32_t channel)
{
    return static_cast<std::uint32_t>(channel) & 1u;
}

bool ChannelsAgree(std::int32_t channel, std::int32_t otherPin)
{
    return channel == -1 || otherPin == -1 || channel == otherPin;
}

}  // namespace

CClkTestObservationControl::CClkTestObservationControl(CGraphicsDevice* device,
                                                       const ClkTestObservationLayout& layout,
                                                       std::vector<ObservableClock> signals)
    : CClockObservationControl(device), m_layout(layout), m_signals(std::move(signals))
{
    for (const ObservableClock& signal : m_signals) {
        if (signal.measurable) {
            m_counters.push_back(signal);
        }
    }
}

std::uint32_t CClkTestObservationControl::Read(std::uint32_t reg)
{
    return m_layout.smcRegisters ? m_pDevice->SMUINDConfigRegRead32(reg)
                                 : m_pDevice->MMRegRead32(reg);
}

void CClkTestObservationControl::Write(std::uint32_t reg, std::uint32_t value)
{
    if (m_layout.smcRegisters) {
        m_pDevice->SMUINDConfigRegWrite32(reg, value);
    } else {
        m_pDevice->MMRegWrite32(reg, value);
    }
}

void CClkTestObservationControl::RouteSignal(std::uint32_t control, const ObservableClock& signal)
{
    std::uint32_t mode =
        (Read(m_layout.modeControl) & ~m_layout.modeBits) | (signal.mode & m_layout.modeBits);
    if (control == kClkTestA) {
        mode &= ~(m_layout.topModeOnA | m_layout.lowModeOnA);
        mode |= signal.mode == m_layout.topMode ? m_layout.topModeOnA : m_layout.lowModeOnA;
    }
    Write(m_layout.modeControl, mode);

    const unsigned shift = control == kClkTestA ? 0 : kPinBSelectShift;
    std::uint32_t select = Read(m_layout.selectControl);
    select &= ~((1u << kChannelSelectBit) | (kSelectBits << shift));
    select |= (ChannelBit(signal.channel) << kChannelSelectBit) |
              ((signal.select & kSelectBits) << shift);
    Write(m_layout.selectControl, select);
}

bool CClkTestObservationControl::SetCGClockOutputPinControl(std::uint32_t control,
                                                            std::uint32_t signalId)
{
    Debug() << std::hex << m_layout.owner
            << "::SetCGClockOutputPinControl --  control = " << control << " val = " << signalId
            << std::dec << std::endl;
    if (signalId >= m_signals.size()) {
        Error() << m_layout.owner << "::SetCGClockOutputPinControl() - counter ID = " << signalId
                << " not supported." << std::endl;
        return false;
    }
    if (control != kClkTestA && control != kClkTestB) {
        Debug() << m_layout.owner << "::SetCGClockOutputPinControl() - control ID = " << control
                << " not supported." << std::endl;
        return false;
    }
    const ObservableClock& signal = m_signals[signalId];
    const bool pinA = control == kClkTestA;
    if (!ChannelsAgree(signal.channel, pinA ? m_clkTestBChannel : m_clkTestAChannel)) {
        Debug() << m_layout.owner
                << "::SetCGClockOutputPinControl() - select mode of CLKTESTA and CLKTESTB must "
                   "be the same."
                << std::endl;
        return false;
    }
    (pinA ? m_clkTestAChannel : m_clkTestBChannel) = signal.channel;
    RouteSignal(control, signal);
    return true;
}

bool CClkTestObservationControl::GetCGOutputClockDescription(std::uint32_t /*pin*/,
                                                             std::uint32_t signalId,
                                                             std::string& text)
{
    if (signalId >= m_signals.size()) {
        Error() << m_layout.owner
                << "::GetCGOutputClockDescription() - Scopable signal ID = " << signalId
                << " not supported." << std::endl;
        return false;
    }
    text = m_signals[signalId].name;
    return true;
}

std::uint32_t CClkTestObservationControl::GetClockCounterCount()
{
    return static_cast<std::uint32_t>(m_counters.size());
}

bool CClkTestObservationControl::GetClockCounterName(std::uint32_t counterId, char* name)
{
    if (counterId >= m_counters.size()) {
        Error() << m_layout.owner << "::GetClockCounterName() - counter ID = " << counterId
                << " not supported." << std::endl;
        return false;
    }
    const std::string& text = m_counters[counterId].name;
    std::memcpy(name, text.c_str(), text.size() + 1);
    return true;
}

void CClkTestObservationControl::StartCount(const ObservableClock& counter)
{
    std::uint32_t control = Read(m_layout.counterControl);
    control &= ~(m_layout.counterClearBits | m_layout.counterSelectBits |
                 (1u << m_layout.counterChannelBit) | m_layout.counterPeriod);
    control |= (counter.select & m_layout.counterSelectBits) | m_layout.counterPeriod;
    if (counter.channel != -1) {
        control |= ChannelBit(counter.channel) << m_layout.counterChannelBit;
    }
    Write(m_layout.counterControl, control);
    Write(m_layout.counterControl, Read(m_layout.counterControl) & ~m_layout.counterStart);
}

bool CClkTestObservationControl::SettledCount(std::uint32_t* count)
{
    std::uint32_t last = Read(m_layout.countRegister) >> kCountShift;
    for (std::uint32_t read = 0; read < kSettleReads; ++read) {
        const std::uint32_t value = Read(m_layout.countRegister) >> kCountShift;
        if (value == last) {
            *count = value;
            return true;
        }
        last = value;
    }
    return false;
}

bool CClkTestObservationControl::GetClockMeasured(std::uint32_t counterId, std::uint32_t* clock)
{
    const auto id = static_cast<std::uint16_t>(counterId);
    if (id >= m_counters.size()) {
        Error() << m_layout.owner << "::GetClockMeasured() - counter ID = " << id
                << " not supported." << std::endl;
        return false;
    }
    StartCount(m_counters[id]);
    std::uint32_t count = 0;
    if (!SettledCount(&count)) {
        Error() << m_layout.owner
                << "::GetClockMeasured() - timeout while waiting for counter to stop." << std::endl;
        return false;
    }
    *clock = count * kCountUnits / kCountPeriod;
    return true;
}
