#include "pravik/families/varrow/varrow_dc_counter_control.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "pravik/device/graphics_device.h"

namespace {

// DIG FIFO level error and blender underflow (bit 0, cleared by bit 8) of each controller.
constexpr DCStatusCounterLayout::Controller kControllers[] = {
    {0x1B9C, {0x1C0A, 0x1B71}}, {0x1E9C, {0x1F0A, 0x1E71}}, {0x419C, {0x420A, 0x4171}},
    {0x449C, {0x450A, 0x4471}}, {0x479C, {0x480A, 0x4771}}, {0x4A9C, {0x4B0A, 0x4A71}},
};
constexpr std::uint32_t kClearBits[] = {1u << 8, 1u << 8};
constexpr DCStatusCounterLayout::Counter kCounterBits[] = {{0, 1u << 0}, {1, 1u << 0}};
constexpr const char* kStatusNames[] = {"DIG FIFO Level Error Status", "BLND Underflow Status"};
constexpr const char* kCounterNames[] = {"DIG FIFO Level Error Counter", "BLND Underflow Counter"};
constexpr const char* kLatencyNames[] = {
    "DMIF-MC Read Latency Count Max", "DMIF-MC Read Latency Count Min",
    "MCIF-MC Write Latency Count Max", "MCIF-MC Write Latency Count Min"};

constexpr std::uint32_t kDMIFControl = 0x2F7;
constexpr std::uint32_t kDMIFEnable = 1u << 16;
constexpr std::uint32_t kDMIFUrgentOnly = 1u << 17;
constexpr unsigned kSourceShift = 20;
constexpr std::uint32_t kSourceBits = 0x7u << kSourceShift;
constexpr std::uint32_t kMCIFControl = 0x314;
constexpr std::uint32_t kMCIFEnable = 1u << 30;
constexpr std::uint32_t kMCIFUrgentOnly = 1u << 31;
constexpr std::uint32_t kMCIFLatencyIndex = 0x316;
constexpr std::uint32_t kMCIFLatencyData = 0x317;
constexpr std::uint32_t kMCIFLatencySelect = 0x17;

enum CommonCounter : std::uint32_t { kMCIFMaximum = 2, kMCIFMinimum = 3, kFirstStatusCounter = 4 };

using CommonStatus = CVarrowDCCounterControl::CommonStatus;

// The status bits of common counters 4 to 6 and the bits that clear them.
constexpr CommonStatus kCommonStatus[] = {
    {"DMIF Underflow Status", "DMIF Underflow Counter", kDMIFControl, 1u << 28, 1u << 28},
    {"FBC Decompress Error Status", "FBC Decompress Error Counter", 0x16F0, 0x3, 1u << 16},
    {"XDMA Cache Buffer Underflow Status", "XDMA Cache Buffer Underflow Counter", 0x3E3, 1u << 12,
     1u << 14}};

// The names of the common counters, hardware mode and software mode.
struct CommonNames {
    std::vector<const char*> status;
    std::vector<const char*> counter;
};

CommonNames CommonNamesOf(std::span<const CommonStatus> statuses)
{
    CommonNames names{{std::begin(kLatencyNames), std::end(kLatencyNames)},
                      {std::begin(kLatencyNames), std::end(kLatencyNames)}};
    for (const CommonStatus& status : statuses) {
        names.status.push_back(status.statusName);
        names.counter.push_back(status.counterName);
    }
    return names;
}

DCStatusCounterLayout LayoutOf(const char* className, std::size_t controllers,
                               const CommonNames& names)
{
    return {className,
            std::span(kControllers).first(controllers),
            kClearBits,
            kCounterBits,
            kStatusNames,
            kCounterNames,
            names.status,
            names.counter,
            kDMIFControl,
            kDMIFEnable,
            kDMIFUrgentOnly,
            0x312,
            0x313,
            7,
            DCStatusCounterLayout::LatencySelect::kAfterCheck};
}

}  // namespace

CVarrowDCCounterControl::CVarrowDCCounterControl(CGraphicsDevice* device)
    : CVarrowDCCounterControl(device, "CVarrowDCCounterControl", std::size(kControllers),
                              kCommonStatus)
{
}

CVarrowDCCounterControl::CVarrowDCCounterControl(CGraphicsDevice* device, const char* className,
                                                 std::size_t controllers,
                                                 std::span<const CommonStatus> statuses)
    : CDCStatusCounterControl(device, LayoutOf(className, controllers, CommonNamesOf(statuses))),
      m_commonCounts(kFirstStatusCounter + statuses.size()),
      m_statuses(statuses.begin(), statuses.end())
{
    m_commonCounterSourceSelSupport = 1;
}

std::span<const CVarrowDCCounterControl::CommonStatus>
CVarrowDCCounterControl::VarrowCommonStatuses()
{
    return kCommonStatus;
}

bool CVarrowDCCounterControl::RefreshCommonCounters()
{
    if (!SoftwareMode()) {
        return true;
    }
    std::vector<std::uint32_t> values(m_statuses.size());
    for (std::size_t i = 0; i < m_statuses.size(); ++i) {
        values[i] = m_pDevice->MMRegRead32(m_statuses[i].reg);
        m_commonCounts[kFirstStatusCounter + i] += Bit(values[i], m_statuses[i].bits);
    }
    for (std::size_t i = 0; i < m_statuses.size(); ++i) {
        PulseClearBit(m_statuses[i].reg, values[i], m_statuses[i].clear);
    }
    return true;
}

std::uint32_t CVarrowDCCounterControl::ReadOwnCommonCounter(std::uint32_t counter)
{
    if (counter == kMCIFMaximum || counter == kMCIFMinimum) {
        m_pDevice->MMRegWrite32(kMCIFLatencyIndex, kMCIFLatencySelect);
        const std::uint32_t latency = m_pDevice->MMRegRead32(kMCIFLatencyData);
        return counter == kMCIFMaximum ? latency >> 16 : latency & 0xFFFF;
    }
    if (SoftwareMode()) {
        return m_commonCounts[counter];
    }
    const CommonStatus& status = m_statuses[counter - kFirstStatusCounter];
    return Bit(m_pDevice->MMRegRead32(status.reg), status.bits);
}

bool CVarrowDCCounterControl::ResetCommonCounter()
{
    const std::uint32_t dmif = m_pDevice->MMRegRead32(kDMIFControl);
    const std::uint32_t mcif = m_pDevice->MMRegRead32(kMCIFControl);
    std::vector<std::uint32_t> values(m_statuses.size());
    for (std::size_t i = 0; i < m_statuses.size(); ++i) {
        values[i] =
            m_statuses[i].reg == kDMIFControl ? dmif : m_pDevice->MMRegRead32(m_statuses[i].reg);
    }
    if (SoftwareMode()) {
        std::fill(m_commonCounts.begin(), m_commonCounts.end(), 0);
        return true;
    }
    PulseCommonEnable(dmif);
    m_pDevice->MMRegWrite32(kMCIFControl, mcif & ~kMCIFEnable);
    m_pDevice->MMRegWrite32(kMCIFControl, mcif | kMCIFEnable);
    for (std::size_t i = 0; i < m_statuses.size(); ++i) {
        PulseClearBit(m_statuses[i].reg, values[i], m_statuses[i].clear);
    }
    return true;
}

bool CVarrowDCCounterControl::EnableCommonCounter(bool enable)
{
    CDCStatusCounterControl::EnableCommonCounter(enable);
    const std::uint32_t mcif = m_pDevice->MMRegRead32(kMCIFControl);
    m_pDevice->MMRegWrite32(kMCIFControl, enable ? mcif | kMCIFEnable : mcif & ~kMCIFEnable);
    return true;
}

bool CVarrowDCCounterControl::SetCommonCounterSource(std::uint32_t controller)
{
    SelectCommonSource(controller, kSourceShift, kSourceBits);
    return true;
}

bool CVarrowDCCounterControl::SetCommonCounterUrgentOnly(bool urgentOnly)
{
    CDCStatusCounterControl::SetCommonCounterUrgentOnly(urgentOnly);
    const std::uint32_t mcif = m_pDevice->MMRegRead32(kMCIFControl);
    m_pDevice->MMRegWrite32(kMCIFControl,
                            urgentOnly ? mcif | kMCIFUrgentOnly : mcif & ~kMCIFUrgentOnly);
    return true;
}

std::uint32_t CVarrowDCCounterControl::GetCommonCounterUrgentOnly()
{
    return CDCStatusCounterControl::GetCommonCounterUrgentOnly() != 0 &&
                   (m_pDevice->MMRegRead32(kMCIFControl) & kMCIFUrgentOnly) != 0
               ? 1
               : 0;
}
