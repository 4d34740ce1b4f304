#include "pravik/families/tamsel/tamsel_dc_counter_control.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "pravik/device/graphics_device.h"

namespace {

struct ControllerRegisters {
    std::uint32_t enable;
    std::uint32_t underflowStatus;
    std::uint32_t scalerStatus;
    std::uint32_t digStatus;
};
constexpr ControllerRegisters kControllers[] = {
    {7068, 6896, 6994, 7178},     {7836, 7664, 7762, 7946},     {16796, 16624, 16722, 16906},
    {17564, 17392, 17490, 17674}, {18332, 18160, 18258, 18442}, {19100, 18928, 19026, 19210},
};
constexpr std::uint32_t kControllerEnabled = 1u << 0;
constexpr std::uint32_t kDataUnderflow = 1u << 0;
constexpr std::uint32_t kRequestUnderflow = 1u << 1;
constexpr std::uint32_t kUnderflowClear = 0x300;
constexpr std::uint32_t kStatusBit = 1u << 0;
constexpr std::uint32_t kStatusClear = 1u << 8;

constexpr std::uint32_t kCommonControl = 759;
constexpr std::uint32_t kCommonEnable = 1u << 16;
constexpr std::uint32_t kUrgentOnly = 1u << 17;
constexpr unsigned kSourceShift = 20;
constexpr std::uint32_t kSourceBits = 0x7u << kSourceShift;
constexpr std::uint32_t kDMIFUnderflow = 1u << 28;
constexpr std::uint32_t kLatencyIndex = 786;
constexpr std::uint32_t kLatencyData = 787;
constexpr std::uint32_t kLatencySelect = 7;
constexpr std::uint32_t kFBCStatus = 5872;
constexpr std::uint32_t kFBCError = 0x3;
constexpr std::uint32_t kFBCClear = 1u << 16;

enum CommonCounter : std::uint32_t { kLatencyMax, kLatencyMin, kDMIF, kFBC };

std::uint32_t Bit(std::uint32_t value, std::uint32_t bit)
{
    return (value & bit) != 0 ? 1 : 0;
}

[[noreturn]] void OutOfRange(const char* operation, const char* id)
{
    throw std::range_error(std::string("CTamselDCCounterControl::") + operation + "() - " + id +
                           " out of range");
}

}  // namespace

CTamselDCCounterControl::CTamselDCCounterControl(CGraphicsDevice* device)
    : CDCCounterControl(device),
      m_commonNames{{{"DC-MC Latency Count Max", "DC-MC Latency Count Min", "DMIF Underflow Status",
                      "FBC Decompress Error Status"},
                     {"DC-MC Latency Count Max", "DC-MC Latency Count Min",
                      "DMIF Underflow Counter", "FBC Decompress Error Counter"}}},
      m_counterNames{{{"Data Underflow Status", "Request Underflow Status",
                       "Scaler Underflow Status", "DIG FIFO Level Error Status"},
                      {"Data Underflow Counter", "Request Underflow Counter",
                       "Scaler Underflow Counter", "DIG FIFO Level Error Counter"}}}
{
    EnumerateControllers();
    m_counts.assign(m_controllers.size() * kCounters, 0);
    m_enabled.assign(m_controllers.size(), false);
    m_commonCounterCount = kCounters;
    m_counterCountPerController = kCounters;
    m_commonCounterSourceSelSupport = 1;
}

void CTamselDCCounterControl::EnumerateControllers()
{
    m_controllers.clear();
    for (std::uint32_t number = 0; number < std::size(kControllers); ++number) {
        const ControllerRegisters& registers = kControllers[number];
        if ((m_pDevice->MMRegRead32(registers.enable) & kControllerEnabled) != 0) {
            m_controllers.push_back(
                {number, registers.underflowStatus, registers.scalerStatus, registers.digStatus});
        }
    }
    m_controllerCount = static_cast<std::uint32_t>(m_controllers.size());
}

const CTamselDCCounterControl::Controller& CTamselDCCounterControl::ControllerAt(
    std::uint32_t controller, const char* operation) const
{
    if (controller >= m_controllers.size()) {
        OutOfRange(operation, "controller_id");
    }
    return m_controllers[controller];
}

void CTamselDCCounterControl::CheckCounter(std::uint32_t counter, const char* operation)
{
    if (counter >= kCounters) {
        OutOfRange(operation, "counter_id");
    }
}

const std::string& CTamselDCCounterControl::GetCounterName(std::uint32_t counter)
{
    CheckCounter(counter, "GetCounterName");
    return m_counterNames[SoftwareMode() ? 1 : 0][counter];
}

const std::string& CTamselDCCounterControl::GetCommonCounterName(std::uint32_t counter)
{
    CheckCounter(counter, "GetCommonCounterName");
    return m_commonNames[SoftwareMode() ? 1 : 0][counter];
}

bool CTamselDCCounterControl::SetSWCounterStatus(bool status)
{
    m_swCounterStatus = status ? 1 : 0;
    return true;
}

CTamselDCCounterControl::Status CTamselDCCounterControl::ReadStatus(const Controller& controller)
{
    return {m_pDevice->MMRegRead32(controller.underflowStatus),
            m_pDevice->MMRegRead32(controller.scalerStatus),
            m_pDevice->MMRegRead32(controller.digStatus)};
}

// Each status register is written with its clear bits set and then clear.
void CTamselDCCounterControl::ClearStatus(const Controller& controller, const Status& status)
{
    m_pDevice->MMRegWrite32(controller.underflowStatus, status.underflow | kUnderflowClear);
    m_pDevice->MMRegWrite32(controller.underflowStatus, status.underflow & ~kUnderflowClear);
    m_pDevice->MMRegWrite32(controller.scalerStatus, status.scaler | kStatusClear);
    m_pDevice->MMRegWrite32(controller.scalerStatus, status.scaler & ~kStatusClear);
    m_pDevice->MMRegWrite32(controller.digStatus, status.dig | kStatusClear);
    m_pDevice->MMRegWrite32(controller.digStatus, status.dig & ~kStatusClear);
}

bool CTamselDCCounterControl::RefreshCounters(std::uint32_t controller)
{
    const Controller& hardware = ControllerAt(controller, "RefreshCounter");
    if (!SoftwareMode()) {
        return true;
    }
    const Status status = ReadStatus(hardware);
    std::uint32_t* counts = &m_counts[std::size_t{controller} * kCounters];
    counts[0] += Bit(status.underflow, kDataUnderflow);
    counts[1] += Bit(status.underflow, kRequestUnderflow);
    counts[2] += Bit(status.scaler, kStatusBit);
    counts[3] += Bit(status.dig, kStatusBit);
    ClearStatus(hardware, status);
    return true;
}

std::uint32_t CTamselDCCounterControl::ReadCounter(std::uint32_t controller, std::uint32_t counter)
{
    const Controller& hardware = ControllerAt(controller, "ReadCounter");
    CheckCounter(counter, "ReadCounter");
    if (SoftwareMode()) {
        return m_counts[std::size_t{controller} * kCounters + counter];
    }
    switch (counter) {
    case 0:
        return Bit(m_pDevice->MMRegRead32(hardware.underflowStatus), kDataUnderflow);
    case 1:
        return Bit(m_pDevice->MMRegRead32(hardware.underflowStatus), kRequestUnderflow);
    case 2:
        return Bit(m_pDevice->MMRegRead32(hardware.scalerStatus), kStatusBit);
    default:
        return Bit(m_pDevice->MMRegRead32(hardware.digStatus), kStatusBit);
    }
}

bool CTamselDCCounterControl::ResetCounter(std::uint32_t controller)
{
    const Controller& hardware = ControllerAt(controller, "ResetCounter");
    const Status status = ReadStatus(hardware);
    if (SoftwareMode()) {
        std::fill_n(m_counts.begin() + std::size_t{controller} * kCounters, kCounters, 0);
    } else {
        ClearStatus(hardware, status);
    }
    return true;
}

bool CTamselDCCounterControl::EnableCounter(std::uint32_t controller, bool enable)
{
    ControllerAt(controller, "EnableCounter");
    m_enabled[controller] = enable;
    return true;
}

std::uint32_t CTamselDCCounterControl::GetCounterStatus(std::uint32_t controller)
{
    ControllerAt(controller, "GetStatus");
    return m_enabled[controller] ? 1 : 0;
}

bool CTamselDCCounterControl::RefreshCommonCounters()
{
    if (!SoftwareMode()) {
        return true;
    }
    const std::uint32_t control = m_pDevice->MMRegRead32(kCommonControl);
    const std::uint32_t fbc = m_pDevice->MMRegRead32(kFBCStatus);
    m_commonCounts[kDMIF] += Bit(control, kDMIFUnderflow);
    m_commonCounts[kFBC] += Bit(fbc, kFBCError);
    m_pDevice->MMRegWrite32(kCommonControl, control | kDMIFUnderflow);
    m_pDevice->MMRegWrite32(kCommonControl, control & ~kDMIFUnderflow);
    m_pDevice->MMRegWrite32(kFBCStatus, fbc | kFBCClear);
    m_pDevice->MMRegWrite32(kFBCStatus, fbc & ~kFBCClear);
    return true;
}

std::uint32_t CTamselDCCounterControl::ReadCommonCounter(std::uint32_t counter)
{
    CheckCounter(counter, "ReadCommonCounter");
    m_pDevice->MMRegWrite32(kLatencyIndex, kLatencySelect);
    const std::uint32_t latency = m_pDevice->MMRegRead32(kLatencyData);
    switch (counter) {
    case kLatencyMax:
        return latency >> 16;
    case kLatencyMin:
        return latency & 0xFFFF;
    case kDMIF:
        return SoftwareMode() ? m_commonCounts[kDMIF]
                              : Bit(m_pDevice->MMRegRead32(kCommonControl), kDMIFUnderflow);
    default:
        return SoftwareMode() ? m_commonCounts[kFBC]
                              : Bit(m_pDevice->MMRegRead32(kFBCStatus), kFBCError);
    }
}

bool CTamselDCCounterControl::ResetCommonCounter()
{
    const std::uint32_t control = m_pDevice->MMRegRead32(kCommonControl);
    const std::uint32_t fbc = m_pDevice->MMRegRead32(kFBCStatus);
    if (SoftwareMode()) {
        m_commonCounts.fill(0);
        return true;
    }
    m_pDevice->MMRegWrite32(kCommonControl, control & ~kCommonEnable);
    m_pDevice->MMRegWrite32(kCommonControl, control | kCommonEnable);
    m_pDevice->MMRegWrite32(kCommonControl, control | kDMIFUnderflow);
    m_pDevice->MMRegWrite32(kCommonControl, control & ~kDMIFUnderflow);
    m_pDevice->MMRegWrite32(kFBCStatus, fbc | kFBCClear);
    m_pDevice->MMRegWrite32(kFBCStatus, fbc & ~kFBCClear);
    return true;
}

bool CTamselDCCounterControl::EnableCommonCounter(bool enable)
{
    const std::uint32_t control = m_pDevice->MMRegRead32(kCommonControl);
    if (enable) {
        m_pDevice->MMRegWrite32(kCommonControl, control | kCommonEnable);
        m_pDevice->MMRegWrite32(kLatencyIndex, kLatencySelect);
    } else {
        m_pDevice->MMRegWrite32(kCommonControl, control & ~kCommonEnable);
    }
    m_bCommonCountersEnabled = enable;
    return true;
}

bool CTamselDCCounterControl::GetCommonCounterStatus()
{
    return m_bCommonCountersEnabled;
}

bool CTamselDCCounterControl::SetCommonCounterSource(std::uint32_t controller)
{
    const Controller& hardware = ControllerAt(controller, "SetCommonCounterSource");
    EnableCommonCounter(false);
    const std::uint32_t control = m_pDevice->MMRegRead32(kCommonControl);
    m_pDevice->MMRegWrite32(kCommonControl,
                            (control & ~kSourceBits) | (hardware.number << kSourceShift));
    EnableCommonCounter(true);
    return true;
}

bool CTamselDCCounterControl::SetCommonCounterUrgentOnly(bool urgentOnly)
{
    const std::uint32_t control = m_pDevice->MMRegRead32(kCommonControl);
    m_pDevice->MMRegWrite32(kCommonControl,
                            urgentOnly ? control | kUrgentOnly : control & ~kUrgentOnly);
    return true;
}

std::uint32_t CTamselDCCounterControl::GetCommonCounterUrgentOnly()
{
    return Bit(m_pDevice->MMRegRead32(kCommonControl), kUrgentOnly);
}
