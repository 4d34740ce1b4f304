#include "pravik/families/shared/display/dc_status_counter_control.h"

#include <algorithm>
#include <stdexcept>

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kControllerEnabled = 1u << 0;

using LatencySelect = DCStatusCounterLayout::LatencySelect;

std::vector<std::string> Texts(std::span<const char* const> names)
{
    return {names.begin(), names.end()};
}

}  // namespace

CDCStatusCounterControl::CDCStatusCounterControl(CGraphicsDevice* device,
                                                 const DCStatusCounterLayout& layout)
    : CDCCounterControl(device),
      m_layout(layout),
      m_counterNames{Texts(layout.statusNames), Texts(layout.counterNames)},
      m_commonNames{Texts(layout.commonStatusNames), Texts(layout.commonCounterNames)}
{
    m_layout.statusNames = {};
    m_layout.counterNames = {};
    m_layout.commonStatusNames = {};
    m_layout.commonCounterNames = {};
    EnumerateControllers(m_layout.controllers.size());
    m_commonCounterCount = static_cast<std::uint32_t>(layout.commonStatusNames.size());
    m_counterCountPerController = static_cast<std::uint32_t>(layout.counters.size());
}

void CDCStatusCounterControl::EnumerateControllers(std::size_t controllers)
{
    m_controllers.clear();
    for (std::uint32_t number = 0; number < controllers; ++number) {
        const DCStatusCounterLayout::Controller& controller = m_layout.controllers[number];
        if (controller.enable == 0 ||
            (m_pDevice->MMRegRead32(controller.enable) & kControllerEnabled) != 0) {
            m_controllers.push_back(
                {number, std::span(controller.status).first(m_layout.clearBits.size())});
        }
    }
    m_controllerCount = static_cast<std::uint32_t>(m_controllers.size());
    m_counts.assign(m_controllers.size() * m_layout.counters.size(), 0);
    m_enabled.assign(m_controllers.size(), false);
}

void CDCStatusCounterControl::OutOfRange(const char* operation, const char* id) const
{
    throw std::range_error(std::string(m_layout.className) + "::" + operation + "() - " + id +
                           " out of range");
}

const CDCStatusCounterControl::Controller& CDCStatusCounterControl::ControllerAt(
    std::uint32_t controller, const char* operation) const
{
    if (controller >= m_controllers.size()) {
        OutOfRange(operation, "controller_id");
    }
    return m_controllers[controller];
}

std::uint32_t CDCStatusCounterControl::ControllerNumber(std::uint32_t controller,
                                                        const char* operation) const
{
    return ControllerAt(controller, operation).number;
}

const std::vector<std::string>& CDCStatusCounterControl::NamesOf(const Names& names) const
{
    return names[SoftwareMode() ? 1 : 0];
}

const std::string& CDCStatusCounterControl::GetCounterName(std::uint32_t counter)
{
    const std::vector<std::string>& names = NamesOf(m_counterNames);
    if (counter >= names.size()) {
        OutOfRange("GetCounterName", "counter_id");
    }
    return names[counter];
}

const std::string& CDCStatusCounterControl::GetCommonCounterName(std::uint32_t counter)
{
    const std::vector<std::string>& names = NamesOf(m_commonNames);
    if (counter >= names.size()) {
        OutOfRange("GetCommonCounterName", "counter_id");
    }
    return names[counter];
}

bool CDCStatusCounterControl::SetSWCounterStatus(bool status)
{
    m_swCounterStatus = status ? 1 : 0;
    return true;
}

std::vector<std::uint32_t> CDCStatusCounterControl::ReadStatus(const Controller& controller)
{
    std::vector<std::uint32_t> status;
    for (const std::uint32_t reg : controller.status) {
        status.push_back(m_pDevice->MMRegRead32(reg));
    }
    return status;
}

void CDCStatusCounterControl::ClearStatus(const Controller& controller,
                                          const std::vector<std::uint32_t>& status)
{
    for (std::size_t i = 0; i < status.size(); ++i) {
        PulseClearBit(controller.status[i], status[i], m_layout.clearBits[i]);
    }
}

bool CDCStatusCounterControl::RefreshCounters(std::uint32_t controller)
{
    const Controller& hardware = ControllerAt(controller, "RefreshCounter");
    if (!SoftwareMode()) {
        return true;
    }
    const std::vector<std::uint32_t> status = ReadStatus(hardware);
    const std::size_t first = std::size_t{controller} * m_layout.counters.size();
    for (std::size_t i = 0; i < m_layout.counters.size(); ++i) {
        const DCStatusCounterLayout::Counter& counter = m_layout.counters[i];
        m_counts[first + i] += Bit(status[counter.source], counter.bit);
    }
    ClearStatus(hardware, status);
    return true;
}

std::uint32_t CDCStatusCounterControl::ReadCounter(std::uint32_t controller, std::uint32_t counter)
{
    const Controller& hardware = ControllerAt(controller, "ReadCounter");
    if (counter >= m_layout.counters.size()) {
        OutOfRange("ReadCounter", "counter_id");
    }
    if (SoftwareMode()) {
        return m_counts[std::size_t{controller} * m_layout.counters.size() + counter];
    }
    const DCStatusCounterLayout::Counter& field = m_layout.counters[counter];
    return Bit(m_pDevice->MMRegRead32(hardware.status[field.source]), field.bit);
}

bool CDCStatusCounterControl::ResetCounter(std::uint32_t controller)
{
    const Controller& hardware = ControllerAt(controller, "ResetCounter");
    const std::vector<std::uint32_t> status = ReadStatus(hardware);
    if (SoftwareMode()) {
        const std::size_t first = std::size_t{controller} * m_layout.counters.size();
        std::fill_n(m_counts.begin() + static_cast<std::ptrdiff_t>(first), m_layout.counters.size(),
                    0);
    } else {
        ClearStatus(hardware, status);
    }
    return true;
}

bool CDCStatusCounterControl::EnableCounter(std::uint32_t controller, bool enable)
{
    ControllerAt(controller, "EnableCounter");
    m_enabled[controller] = enable;
    return true;
}

std::uint32_t CDCStatusCounterControl::GetCounterStatus(std::uint32_t controller)
{
    ControllerAt(controller, "GetStatus");
    return m_enabled[controller] ? 1 : 0;
}

bool CDCStatusCounterControl::RefreshCommonCounters()
{
    return true;
}

std::uint32_t CDCStatusCounterControl::ReadCommonCounter(std::uint32_t counter)
{
    const bool known = counter < m_commonCounterCount;
    const LatencySelect when = m_layout.latencySelectWhen;
    if (!known && when != LatencySelect::kBeforeCheck) {
        OutOfRange("ReadCommonCounter", "counter_id");
    }
    if (when != LatencySelect::kOnEnable) {
        m_pDevice->MMRegWrite32(m_layout.latencyIndex, m_layout.latencySelect);
    }
    const std::uint32_t latency = m_pDevice->MMRegRead32(m_layout.latencyData);
    if (!known) {
        OutOfRange("ReadCommonCounter", "counter_id");
    }
    switch (counter) {
    case 0:
        return latency >> 16;
    case 1:
        return latency & 0xFFFF;
    default:
        return ReadOwnCommonCounter(counter);
    }
}

std::uint32_t CDCStatusCounterControl::ReadOwnCommonCounter(std::uint32_t /*counter*/)
{
    return 0;
}

void CDCStatusCounterControl::PulseCommonEnable(std::uint32_t control)
{
    m_pDevice->MMRegWrite32(m_layout.commonControl, control & ~m_layout.commonEnable);
    m_pDevice->MMRegWrite32(m_layout.commonControl, control | m_layout.commonEnable);
}

std::uint32_t CDCStatusCounterControl::Bit(std::uint32_t value, std::uint32_t bits)
{
    return (value & bits) != 0 ? 1 : 0;
}

void CDCStatusCounterControl::PulseClearBit(std::uint32_t reg, std::uint32_t value,
                                            std::uint32_t clear)
{
    m_pDevice->MMRegWrite32(reg, value | clear);
    m_pDevice->MMRegWrite32(reg, value & ~clear);
}

void CDCStatusCounterControl::SelectCommonSource(std::uint32_t controller, unsigned shift,
                                                 std::uint32_t field)
{
    const std::uint32_t number = ControllerNumber(controller, "SetCommonCounterSource");
    EnableCommonCounter(false);
    const std::uint32_t control = m_pDevice->MMRegRead32(m_layout.commonControl);
    m_pDevice->MMRegWrite32(m_layout.commonControl, (control & ~field) | (number << shift));
    EnableCommonCounter(true);
}

bool CDCStatusCounterControl::ResetCommonCounter()
{
    PulseCommonEnable(m_pDevice->MMRegRead32(m_layout.commonControl));
    return true;
}

bool CDCStatusCounterControl::EnableCommonCounter(bool enable)
{
    const std::uint32_t control = m_pDevice->MMRegRead32(m_layout.commonControl);
    if (enable) {
        m_pDevice->MMRegWrite32(m_layout.commonControl, control | m_layout.commonEnable);
        m_pDevice->MMRegWrite32(m_layout.latencyIndex, m_layout.latencySelect);
    } else {
        m_pDevice->MMRegWrite32(m_layout.commonControl, control & ~m_layout.commonEnable);
    }
    m_commonEnabled = enable;
    return true;
}

bool CDCStatusCounterControl::GetCommonCounterStatus()
{
    return m_commonEnabled;
}

bool CDCStatusCounterControl::SetCommonCounterSource(std::uint32_t /*source*/)
{
    return true;
}

bool CDCStatusCounterControl::SetCommonCounterUrgentOnly(bool urgentOnly)
{
    const std::uint32_t bit = m_layout.urgentOnlyBit;
    if (bit != 0) {
        const std::uint32_t control = m_pDevice->MMRegRead32(m_layout.commonControl);
        m_pDevice->MMRegWrite32(m_layout.commonControl,
                                urgentOnly ? control | bit : control & ~bit);
    }
    return true;
}

std::uint32_t CDCStatusCounterControl::GetCommonCounterUrgentOnly()
{
    const std::uint32_t bit = m_layout.urgentOnlyBit;
    return bit == 0 ? 0 : Bit(m_pDevice->MMRegRead32(m_layout.commonControl), bit);
}
