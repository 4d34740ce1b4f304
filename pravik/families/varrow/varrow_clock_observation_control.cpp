#include "pravik/families/varrow/varrow_clock_observation_control.h"

#include <cstring>
#include <ostream>

#include "pravik/base/tool_log.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kClkTestA = 3;
constexpr std::uint32_t kClkTestB = 4;

constexpr std::uint32_t kModeControl = 0xC050014C;
constexpr std::uint32_t kModeBits = 0xF;
constexpr std::uint32_t kTopMode = 7;
constexpr std::uint32_t kLowModeOnA = 1u << 7;
constexpr std::uint32_t kTopModeOnA = 1u << 8;
constexpr std::uint32_t kSelectControl = 0xC05001B0;
constexpr unsigned kChannelSelectBit = 27;
constexpr unsigned kPinBSelectShift = 8;
constexpr std::uint32_t kSelectBits = 0xFF;

constexpr std::uint32_t kCounterControl = 0xC05001C0;
constexpr std::uint32_t kCounterCount = 0xC05001C4;
constexpr std::uint32_t kCounterSelectBits = 0x1F;
constexpr std::uint32_t kCounterClearBits = 0x3E0;
constexpr std::uint32_t kCounterPeriod = 0x3FC00;
constexpr std::uint32_t kCounterStart = 1u << 17;
constexpr unsigned kCounterChannelBit = 18;
constexpr unsigned kCountShift = 17;
constexpr std::uint32_t kSettleReads = 100000000;
// The counter counts 127 for 100 units of 10 kHz.
constexpr std::uint32_t kCountUnits = 100;
constexpr std::uint32_t kCountPeriod = 127;

using Signal = CVarrowClockObservationControl::ObservableClock;

std::vector<Signal> ScopableSignals()
{
    return {
        {"SPLL_PRE_REF", 0, 0, -1, false},
        {"SPLL_POST_REF", 1, 0, -1, false},
        {"SPLL_VCO_DIV_4", 2, 0, -1, false},
        {"SPLL_OFBDIVCLK", 3, 0, -1, false},
        {"PCIE reference clock (BCLK)", 7, 0, -1, true},
        {"Crystal clock (XTALIN)     ", 7, 1, -1, true},
        {"SPLL DFSoutput (clock root)", 7, 2, -1, true},
        {"Leaf SCLK (from CG)        ", 7, 3, -1, true},
        {"Leaf from toplevel H tree  ", 7, 4, -1, true},
        {"ACLK                       ", 7, 5, -1, true},
        {"SAMCLK                     ", 7, 6, -1, true},
        {"DCLK                       ", 7, 7, -1, true},
        {"VCLK                       ", 7, 8, -1, true},
        {"ECLK                       ", 7, 9, -1, true},
        {"INTDISPCLK                 ", 7, 10, -1, true},
        {"DISPCLK                    ", 7, 11, -1, true},
        {"DPREFCLK                   ", 7, 12, -1, true},
        {"DBGPCLK                    ", 7, 13, -1, true},
        {"PIXCLK                     ", 7, 14, -1, true},
        {"Core MCLK, channel A       ", 7, 15, 0, true},
        {"Core MCLK, channel E       ", 7, 15, 1, true},
        {"Core MCLK, channel B       ", 7, 16, 0, true},
        {"Core MCLK, channel F       ", 7, 16, 1, true},
        {"Core MCLK, channel C       ", 7, 17, 0, true},
        {"Core MCLK, channel G       ", 7, 17, 1, true},
        {"Core MCLK, channel D       ", 7, 18, 0, true},
        {"Core MCLK, channel H       ", 7, 18, 1, true},
        {"SMC_INT_THERM", 7, 0, -1, false},
        {"SMC_INT_DGAP", 7, 1, -1, false},
        {"SMC_INT_CAC", 7, 2, -1, false},
        {"SMC_INT_OCP", 7, 3, -1, false},
        {"SYSTEM_IDLE", 7, 4, -1, false},
        {"DISPLAY_GAP", 7, 6, -1, false},
        {"CONSTANT_0", 7, 30, -1, false},
        {"CONSTANT_1", 7, 31, -1, false},
    };
}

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

CVarrowClockObservationControl::CVarrowClockObservationControl(CGraphicsDevice* device)
    : CClockObservationControl(device), m_signals(ScopableSignals())
{
    for (const Signal& signal : m_signals) {
        if (signal.measurable) {
            m_counters.push_back(signal);
        }
    }
}

void CVarrowClockObservationControl::RouteSignal(std::uint32_t control, const Signal& signal)
{
    std::uint32_t mode =
        (m_pDevice->SMUINDConfigRegRead32(kModeControl) & ~kModeBits) | (signal.mode & kModeBits);
    if (control == kClkTestA) {
        mode &= ~(kTopModeOnA | kLowModeOnA);
        mode |= signal.mode == kTopMode ? kTopModeOnA : kLowModeOnA;
    }
    m_pDevice->SMUINDConfigRegWrite32(kModeControl, mode);

    const unsigned shift = control == kClkTestA ? 0 : kPinBSelectShift;
    std::uint32_t select = m_pDevice->SMUINDConfigRegRead32(kSelectControl);
    select &= ~((1u << kChannelSelectBit) | (kSelectBits << shift));
    select |= (ChannelBit(signal.channel) << kChannelSelectBit) |
              ((signal.select & kSelectBits) << shift);
    m_pDevice->SMUINDConfigRegWrite32(kSelectControl, select);
}

bool CVarrowClockObservationControl::SetCGClockOutputPinControl(std::uint32_t control,
                                                                std::uint32_t signalId)
{
    CToolLog* log = CToolLog::Instance();
    log->Debug << std::hex
               << "CVarrowClockObservationControl::SetCGClockOutputPinControl --  control = "
               << control << " val = " << signalId << std::dec << std::endl;
    if (signalId >= m_signals.size()) {
        log->Error << "CVarrowClockObservationControl::SetCGClockOutputPinControl() - counter ID = "
                   << signalId << " not supported." << std::endl;
        return false;
    }
    if (control != kClkTestA && control != kClkTestB) {
        log->Debug << "CVarrowClockObservationControl::SetCGClockOutputPinControl() - control ID = "
                   << control << " not supported." << std::endl;
        return false;
    }
    const Signal& signal = m_signals[signalId];
    const bool pinA = control == kClkTestA;
    if (!ChannelsAgree(signal.channel, pinA ? m_clkTestBChannel : m_clkTestAChannel)) {
        log->Debug << "CVarrowClockObservationControl::SetCGClockOutputPinControl() - select mode "
                      "of CLKTESTA and CLKTESTB must be the same."
                   << std::endl;
        return false;
    }
    (pinA ? m_clkTestAChannel : m_clkTestBChannel) = signal.channel;
    RouteSignal(control, signal);
    return true;
}

bool CVarrowClockObservationControl::GetCGOutputClockDescription(std::uint32_t /*pin*/,
                                                                 std::uint32_t signalId,
                                                                 std::string& text)
{
    if (signalId >= m_signals.size()) {
        CToolLog::Instance()->Error << "CVarrowClockObservationControl::"
                                       "GetCGOutputClockDescription() - Scopable signal ID = "
                                    << signalId << " not supported." << std::endl;
        return false;
    }
    text = m_signals[signalId].name;
    return true;
}

std::uint32_t CVarrowClockObservationControl::GetClockCounterCount()
{
    return static_cast<std::uint32_t>(m_counters.size());
}

bool CVarrowClockObservationControl::GetClockCounterName(std::uint32_t counterId, char* name)
{
    if (counterId >= m_counters.size()) {
        CToolLog::Instance()->Error
            << "CVarrowClockObservationControl::GetClockCounterName() - counter ID = " << counterId
            << " not supported." << std::endl;
        return false;
    }
    const std::string& text = m_counters[counterId].name;
    std::memcpy(name, text.c_str(), text.size() + 1);
    return true;
}

bool CVarrowClockObservationControl::SettledCount(std::uint32_t* count)
{
    std::uint32_t last = m_pDevice->SMUINDConfigRegRead32(kCounterCount) >> kCountShift;
    for (std::uint32_t read = 0; read < kSettleReads; ++read) {
        const std::uint32_t value = m_pDevice->SMUINDConfigRegRead32(kCounterCount) >> kCountShift;
        if (value == last) {
            *count = value;
            return true;
        }
        last = value;
    }
    return false;
}

bool CVarrowClockObservationControl::GetClockMeasured(std::uint32_t counterId, std::uint32_t* clock)
{
    CToolLog* log = CToolLog::Instance();
    const auto id = static_cast<std::uint16_t>(counterId);
    if (id >= m_counters.size()) {
        log->Error << "CVarrowClockObservationControl::GetClockMeasured() - counter ID = " << id
                   << " not supported." << std::endl;
        return false;
    }
    const Signal& counter = m_counters[id];
    std::uint32_t control = m_pDevice->SMUINDConfigRegRead32(kCounterControl);
    control &= ~(kCounterClearBits | kCounterSelectBits | (1u << kCounterChannelBit));
    control |= (counter.select & kCounterSelectBits) | kCounterPeriod |
               ((counter.channel == -1 ? 0u : ChannelBit(counter.channel)) << kCounterChannelBit);
    m_pDevice->SMUINDConfigRegWrite32(kCounterControl, control);
    m_pDevice->SMUINDConfigRegWrite32(
        kCounterControl, m_pDevice->SMUINDConfigRegRead32(kCounterControl) & ~kCounterStart);
    std::uint32_t count = 0;
    if (!SettledCount(&count)) {
        log->Error << "CVarrowClockObservationControl::GetClockMeasured() - timeout while waiting "
                      "for counter to stop."
                   << std::endl;
        return false;
    }
    *clock = count * kCountUnits / kCountPeriod;
    return true;
}
