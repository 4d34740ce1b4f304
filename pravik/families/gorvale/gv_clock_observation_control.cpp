#include "pravik/families/gorvale/gv_clock_observation_control.h"

#include <cstring>
#include <ostream>

#include "pravik/base/tool_log.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kClkTestA = 3;
constexpr std::uint32_t kClkTestB = 4;
constexpr std::uint32_t kGroupControl = 0x183;
constexpr std::uint32_t kGroupBits = 0x7;
constexpr std::uint32_t kTopGroup = 7;
constexpr std::uint32_t kTopGroupOnA = 1u << 7;
constexpr std::uint32_t kLowGroupOnA = 1u << 6;
constexpr std::uint32_t kSelectControl = 0x207;
constexpr unsigned kChannelSelectBit = 27;
constexpr unsigned kPinBSelectShift = 8;
constexpr std::uint32_t kSelectBits = 0xFF;

constexpr std::uint32_t kCounter = 0x19A;
constexpr std::uint32_t kCounterSelectBits = 0xF;
constexpr std::uint32_t kCounterClearBits = 0xF0;
constexpr unsigned kCounterChannelBit = 16;
constexpr std::uint32_t kCounterPeriod = 0xFF00;
constexpr std::uint32_t kCounterStopped = 1u << 15;
constexpr unsigned kCountShift = 17;
constexpr std::uint32_t kSettleReads = 100000000;
// The counter counts 127 for 100 units of 10 kHz.
constexpr std::uint32_t kCountUnits = 100;
constexpr std::uint32_t kCountPeriod = 127;

using Signal = CGVClockObservationControl::CGOutputClock;

// The group-7 signals from select 16 on, none of them countable.
constexpr const char* kSmcSignals[] = {
    "smc_idle",        "smc_int_pm0",   "smc_int_pm1", "smc_int_therm",
    "smc_int_pwrgate", "smc_int_dgap",  "smc_int_cac", "smc_int_adc",
    "smc_int_msg",     "gearlift_idle", "gfx_busy",    "sscr",
    "disp_allow_stop", "disp_gat",      "constant_0",  "constant_1",
};
constexpr std::uint32_t kFirstSmcSelect = 16;

std::vector<Signal> ScopableSignals()
{
    std::vector<Signal> signals = {
        {"spll_pre_ref", 0, 0, -1, false},
        {"spll_post_ref", 1, 0, -1, false},
        {"spll_vco_div_4", 2, 0, -1, false},
        {"spll_post_div_a", 3, 0, -1, false},
        {"spll_post_div_b", 4, 0, -1, false},
        {"PCIE reference clock (BCLK)", 7, 0, -1, true},
        {"SPLL output (clock root)   ", 7, 1, -1, true},
        {"Leaf SCLK (from CG)        ", 7, 2, -1, true},
        {"Leaf from toplevel H tree  ", 7, 3, -1, true},
        {"Core MCLK, channel A       ", 7, 4, 0, true},
        {"Core MCLK, channel E       ", 7, 4, 1, true},
        {"Crystal clock (XTALIN)     ", 7, 5, -1, true},
        {"TEST SCLK                  ", 7, 6, -1, true},
        {"Display PLL output (PIXCLK)", 7, 7, -1, true},
        {"Core MCLK, channel B       ", 7, 8, 0, true},
        {"Core MCLK, channel F       ", 7, 8, 1, true},
        {"VCLK (QVX PLL)             ", 7, 9, -1, true},
        {"DCLK (QVX PLL)             ", 7, 10, -1, true},
        {"Core MCLK, channel C       ", 7, 11, 0, true},
        {"Core MCLK, channel G       ", 7, 11, 1, true},
        {"Core MCLK, channel D       ", 7, 12, 0, true},
        {"Core MCLK, channel H       ", 7, 12, 1, true},
        {"EVCLK (QVN PLL)            ", 7, 13, -1, true},
        {"ECCLK (QVN PLL)            ", 7, 14, -1, true},
        {"DISPCLK                    ", 7, 15, -1, true},
    };
    std::uint32_t select = kFirstSmcSelect;
    for (const char* name : kSmcSignals) {
        signals.push_back({name, kTopGroup, select++, -1, false});
    }
    return signals;
}

std::uint32_t ChannelBit(std::int32_t channel)
{
    return static_cast<std::uint32_t>(channel) & 1u;
}

}  // namespace

CGVClockObservationControl::CGVClockObservationControl(CGraphicsDevice* device)
    : CClockObservationControl(device), m_signals(ScopableSignals())
{
    for (const Signal& signal : m_signals) {
        if (signal.countable) {
            m_counters.push_back(signal);
        }
    }
}

bool CGVClockObservationControl::SelectModeAgrees(std::int32_t channel, std::int32_t otherPin) const
{
    return channel == -1 || otherPin == -1 || channel == otherPin;
}

void CGVClockObservationControl::RouteSignal(std::uint32_t control, const Signal& signal)
{
    std::uint32_t group =
        (m_pDevice->MMRegRead32(kGroupControl) & ~kGroupBits) | (signal.group & kGroupBits);
    if (control == kClkTestA) {
        const bool top = signal.group == kTopGroup;
        group &= ~(kTopGroupOnA | kLowGroupOnA);
        group |= top ? kTopGroupOnA : kLowGroupOnA;
    }
    m_pDevice->MMRegWrite32(kGroupControl, group);

    const unsigned shift = control == kClkTestA ? 0 : kPinBSelectShift;
    std::uint32_t select = m_pDevice->MMRegRead32(kSelectControl);
    select &= ~((1u << kChannelSelectBit) | (kSelectBits << shift));
    select |= (ChannelBit(signal.channel) << kChannelSelectBit) |
              ((signal.select & kSelectBits) << shift);
    m_pDevice->MMRegWrite32(kSelectControl, select);
}

bool CGVClockObservationControl::SetCGClockOutputPinControl(std::uint32_t control,
                                                            std::uint32_t signalId)
{
    CToolLog* log = CToolLog::Instance();
    log->Debug << std::hex
               << "CGVClockObservationControl::SetCGClockOutputPinControl --  control = " << control
               << " val = " << signalId << std::dec << std::endl;
    if (signalId >= m_signals.size()) {
        log->Error << "CGVClockObservationControl::SetCGClockOutputPinControl() - counter ID = "
                   << signalId << " not supported." << std::endl;
        return false;
    }
    const Signal& signal = m_signals[signalId];
    if (control != kClkTestA && control != kClkTestB) {
        log->Debug << "CGVClockObservationControl::SetCGClockOutputPinControl() - control ID = "
                   << control << " not supported." << std::endl;
        return false;
    }
    const bool pinA = control == kClkTestA;
    if (!SelectModeAgrees(signal.channel, pinA ? m_clkTestBSelect : m_clkTestASelect)) {
        log->Debug << "CGVClockObservationControl::SetCGClockOutputPinControl() - select mode of "
                      "CLKTESTA and CLKTESTB must be the same."
                   << std::endl;
        return false;
    }
    (pinA ? m_clkTestASelect : m_clkTestBSelect) = signal.channel;
    RouteSignal(control, signal);
    return true;
}

bool CGVClockObservationControl::GetCGOutputClockDescription(std::uint32_t /*pin*/,
                                                             std::uint32_t signalId,
                                                             std::string& text)
{
    if (signalId >= m_signals.size()) {
        CToolLog::Instance()->Error
            << "CGVClockObservationControl::GetCGOutputClockDescription() - Scopable signal ID = "
            << signalId << " not supported." << std::endl;
        return false;
    }
    text = m_signals[signalId].name;
    return true;
}

std::uint32_t CGVClockObservationControl::GetClockCounterCount()
{
    return static_cast<std::uint32_t>(m_counters.size());
}

bool CGVClockObservationControl::GetClockCounterName(std::uint32_t counterId, char* name)
{
    if (counterId >= m_counters.size()) {
        CToolLog::Instance()->Error
            << "CGVClockObservationControl::GetClockCounterName() - counter ID = " << counterId
            << " not supported." << std::endl;
        return false;
    }
    const std::string& text = m_counters[counterId].name;
    std::memcpy(name, text.c_str(), text.size() + 1);
    return true;
}

bool CGVClockObservationControl::SettledCount(std::uint32_t* count)
{
    std::uint32_t last = m_pDevice->MMRegRead32(kCounter) >> kCountShift;
    for (std::uint32_t read = 0; read < kSettleReads; ++read) {
        const std::uint32_t value = m_pDevice->MMRegRead32(kCounter) >> kCountShift;
        if (value == last) {
            *count = value;
            return true;
        }
        last = value;
    }
    return false;
}

bool CGVClockObservationControl::GetClockMeasured(std::uint32_t counterId, std::uint32_t* clock)
{
    CToolLog* log = CToolLog::Instance();
    if (counterId >= m_counters.size()) {
        log->Error << "CGVClockObservationControl::GetClockMeasured() - counter ID = " << counterId
                   << " not supported." << std::endl;
        return false;
    }
    const Signal& counter = m_counters[counterId];
    std::uint32_t control = m_pDevice->MMRegRead32(kCounter);
    control &=
        ~(kCounterClearBits | kCounterSelectBits | (1u << kCounterChannelBit) | kCounterPeriod);
    control |= (counter.select & kCounterSelectBits) | kCounterPeriod;
    if (counter.channel != -1) {
        control |= ChannelBit(counter.channel) << kCounterChannelBit;
    }
    m_pDevice->MMRegWrite32(kCounter, control);
    m_pDevice->MMRegWrite32(kCounter, m_pDevice->MMRegRead32(kCounter) & ~kCounterStopped);
    std::uint32_t count = 0;
    if (!SettledCount(&count)) {
        log->Error << "CGVClockObservationControl::GetClockMeasured() - timeout while waiting for "
                      "counter to stop."
                   << std::endl;
        return false;
    }
    *clock = count * kCountUnits / kCountPeriod;
    return true;
}
