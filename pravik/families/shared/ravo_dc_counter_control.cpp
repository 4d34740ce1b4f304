#include "pravik/families/shared/ravo_dc_counter_control.h"

#include <stdexcept>

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kUnderflow[] = {6473, 6985};
constexpr std::uint32_t kScaler[] = {6516, 7028};
constexpr std::uint32_t kModeData = 1u << 0;
constexpr std::uint32_t kModeRequest = 1u << 1;
constexpr std::uint32_t kScalerUnderflow = 1u << 0;
constexpr std::uint32_t kUnderflowClear = 0x300;
constexpr std::uint32_t kScalerClear = 0x100;
constexpr std::uint32_t kCommonControl = 6957;
constexpr std::uint32_t kCommonEnable = 1u << 8;
constexpr std::uint32_t kLatencyCounter = 0x8F;

}  // namespace

CRavoDCCounterControl::CRavoDCCounterControl(CGraphicsDevice* device)
    : CRavoDCCounterControl(device, {"CRavoDCCounterControl", 8188, 8189, false, 0})
{
}

CRavoDCCounterControl::CRavoDCCounterControl(CGraphicsDevice* device, const Layout& layout)
    : CDCCounterControl(device),
      m_layout(layout),
      m_commonNames{"DC-MC Latency Count Max", "DC-MC Latency Count Min"},
      m_statusNames{"Mode Data Underflow Status", "Mode Request Underflow Status",
                    "Scaler Underflow Status"},
      m_counterNames{"Mode Data Underflow Counter", "Mode Request Underflow Counter",
                     "Scaler Underflow Counter"}
{
    m_commonCounterCount = static_cast<std::uint32_t>(m_commonNames.size());
    m_counterCountPerController = kCounters;
    m_controllerCount = kControllers;
}

void CRavoDCCounterControl::OutOfRange(const char* operation, const char* id) const
{
    throw std::range_error(std::string(m_layout.className) + "::" + operation + "() - " + id +
                           " out of range");
}

void CRavoDCCounterControl::CheckController(std::uint32_t controller, const char* operation) const
{
    if (controller >= kControllers) {
        OutOfRange(operation, "controller_id");
    }
}

const std::string& CRavoDCCounterControl::GetCounterName(std::uint32_t counter)
{
    const std::vector<std::string>& names = m_swCounterStatus != 0 ? m_counterNames : m_statusNames;
    if (counter >= names.size()) {
        OutOfRange("GetCounterName", "counter_id");
    }
    return names[counter];
}

void CRavoDCCounterControl::ClearStatus(std::uint32_t controller, std::uint32_t underflow,
                                        std::uint32_t scaler)
{
    const std::uint32_t a = kUnderflow[controller];
    const std::uint32_t b = kScaler[controller];
    m_pDevice->MMRegWrite32(a, underflow | kUnderflowClear);
    m_pDevice->MMRegWrite32(a, underflow & ~kUnderflowClear);
    m_pDevice->MMRegWrite32(b, scaler | kScalerClear);
    m_pDevice->MMRegWrite32(b, scaler & ~kScalerClear);
}

bool CRavoDCCounterControl::RefreshCounters(std::uint32_t controller)
{
    CheckController(controller, "RefreshCounter");
    if (m_swCounterStatus == 0) {
        return true;
    }
    const std::uint32_t underflow = m_pDevice->MMRegRead32(kUnderflow[controller]);
    const std::uint32_t scaler = m_pDevice->MMRegRead32(kScaler[controller]);
    std::uint32_t* counts = &m_counts[kCounters * controller];
    counts[0] += (underflow & kModeData) != 0 ? 1 : 0;
    counts[1] += (underflow & kModeRequest) != 0 ? 1 : 0;
    counts[2] += (scaler & kScalerUnderflow) != 0 ? 1 : 0;
    ClearStatus(controller, underflow, scaler);
    return true;
}

std::uint32_t CRavoDCCounterControl::ReadCounter(std::uint32_t controller, std::uint32_t counter)
{
    CheckController(controller, "ReadCounter");
    if (counter >= m_statusNames.size()) {
        OutOfRange("ReadCounter", "counter_id");
    }
    if (m_swCounterStatus != 0) {
        return m_counts[kCounters * controller + counter];
    }
    if (counter == 2) {
        return m_pDevice->MMRegRead32(kScaler[controller]) & kScalerUnderflow;
    }
    return (m_pDevice->MMRegRead32(kUnderflow[controller]) >> counter) & 1u;
}

bool CRavoDCCounterControl::ResetCounter(std::uint32_t controller)
{
    CheckController(controller, "ResetCounter");
    if (m_swCounterStatus != 0) {
        for (std::uint32_t k = 0; k < kCounters; ++k) {
            m_counts[kCounters * controller + k] = 0;
        }
        return true;
    }
    ClearStatus(controller, m_pDevice->MMRegRead32(kUnderflow[controller]),
                m_pDevice->MMRegRead32(kScaler[controller]));
    return true;
}

bool CRavoDCCounterControl::EnableCounter(std::uint32_t controller, bool enable)
{
    CheckController(controller, "EnableCounter");
    m_enabled[controller] = enable;
    return true;
}

std::uint32_t CRavoDCCounterControl::GetCounterStatus(std::uint32_t controller)
{
    CheckController(controller, "GetStatus");
    return m_enabled[controller] ? 1 : 0;
}

const std::string& CRavoDCCounterControl::GetCommonCounterName(std::uint32_t counter)
{
    if (counter >= m_commonNames.size()) {
        OutOfRange("GetCommonCounterName", "counter_id");
    }
    return m_commonNames[counter];
}

bool CRavoDCCounterControl::RefreshCommonCounters()
{
    return true;
}

std::uint32_t CRavoDCCounterControl::ReadCommonCounter(std::uint32_t counter)
{
    const bool known = counter < m_commonNames.size();
    if (!known && !m_layout.selectOnRead) {
        OutOfRange("ReadCommonCounter", "counter_id");
    }
    if (m_layout.selectOnRead) {
        m_pDevice->MMRegWrite32(m_layout.latencyIndex, kLatencyCounter);
    }
    const std::uint32_t latency = m_pDevice->MMRegRead32(m_layout.latencyData);
    if (!known) {
        OutOfRange("ReadCommonCounter", "counter_id");
    }
    return counter == 0 ? latency >> 16 : latency & 0xFFFF;
}

bool CRavoDCCounterControl::ResetCommonCounter()
{
    const std::uint32_t value = m_pDevice->MMRegRead32(kCommonControl);
    m_pDevice->MMRegWrite32(kCommonControl, value & ~kCommonEnable);
    m_pDevice->MMRegWrite32(kCommonControl, value | kCommonEnable);
    return true;
}

bool CRavoDCCounterControl::EnableCommonCounter(bool enable)
{
    const std::uint32_t value = m_pDevice->MMRegRead32(kCommonControl);
    if (enable) {
        m_pDevice->MMRegWrite32(kCommonControl, value | kCommonEnable);
        m_pDevice->MMRegWrite32(m_layout.latencyIndex, kLatencyCounter);
    } else {
        m_pDevice->MMRegWrite32(kCommonControl, value & ~kCommonEnable);
    }
    m_commonEnabled = enable;
    return true;
}

bool CRavoDCCounterControl::GetCommonCounterStatus()
{
    return m_commonEnabled;
}

bool CRavoDCCounterControl::SetSWCounterStatus(bool status)
{
    m_swCounterStatus = status ? 1 : 0;
    return true;
}

bool CRavoDCCounterControl::SetCommonCounterSource(std::uint32_t /*source*/)
{
    return true;
}

bool CRavoDCCounterControl::SetCommonCounterUrgentOnly(bool urgentOnly)
{
    if (m_layout.urgentOnlyBit != 0) {
        const std::uint32_t value = m_pDevice->MMRegRead32(kCommonControl);
        m_pDevice->MMRegWrite32(kCommonControl, urgentOnly ? value | m_layout.urgentOnlyBit
                                                           : value & ~m_layout.urgentOnlyBit);
    }
    return true;
}

std::uint32_t CRavoDCCounterControl::GetCommonCounterUrgentOnly()
{
    if (m_layout.urgentOnlyBit == 0) {
        return 0;
    }
    return (m_pDevice->MMRegRead32(kCommonControl) & m_layout.urgentOnlyBit) != 0 ? 1 : 0;
}
