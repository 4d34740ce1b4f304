// The Varrow clock control's view of the power-state firmware: the DPM levels' clocks and
// values it keeps in SMC RAM, two clock values, and whether it runs.
#include <array>
#include <optional>
#include <ostream>
#include <span>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/varrow/varrow_clock_control.h"

namespace {

constexpr std::uint32_t kLevels = 8;
constexpr std::uint32_t kSmcRunningId = 5;
constexpr std::uint32_t kFirstClockInfo = 15;
constexpr std::array<std::uint32_t, 2> kClockInfoAddresses = {0x3FF5C, 0x3FF60};

enum Conversion : std::uint32_t { kToMegahertz = 0, kFixed8_8 = 1, kRaw = 2 };
constexpr double kUnitsPerMegahertz = 100.0;
constexpr double kFixedPointScale = 1.0 / 256.0;

using DpmStateInfo = CVarrowClockControl::DpmStateInfo;
constexpr DpmStateInfo kDpmInfos[] = {
    {1, 0x3F134, 56, kToMegahertz}, {2, 0x3FF34, 0, kToMegahertz}, {3, 0x3FED4, 4, kFixed8_8},
    {7, 0x3F594, 16, kToMegahertz}, {8, 0x3FF3C, 0, kToMegahertz}, {9, 0x3F598, 16, kToMegahertz},
    {10, 0x3FF40, 0, kToMegahertz}, {11, 0x3FF14, 4, kFixed8_8},
};

const DpmStateInfo* DpmInfoOf(std::span<const DpmStateInfo> infos, std::uint32_t id)
{
    for (const DpmStateInfo& info : infos) {
        if (info.id == id) {
            return &info;
        }
    }
    return nullptr;
}

std::optional<std::uint32_t> ClockInfoAddress(std::uint32_t item)
{
    if (item < kFirstClockInfo || item - kFirstClockInfo >= kClockInfoAddresses.size()) {
        return std::nullopt;
    }
    return kClockInfoAddresses[item - kFirstClockInfo];
}

}  // namespace

bool CVarrowClockControl::QueryClockInfo(std::uint32_t item)
{
    return ClockInfoAddress(item).has_value();
}

bool CVarrowClockControl::GetClockInfo(std::uint32_t item, double* value, std::uint32_t /*unused1*/,
                                       std::uint32_t /*unused2*/)
{
    const std::optional<std::uint32_t> address = ClockInfoAddress(item);
    if (!address) {
        return false;
    }
    *value = m_pDevice->SMUINDConfigRegRead32(*address);
    return true;
}

bool CVarrowClockControl::GetDPMMonitorStatus(std::uint32_t id, std::uint32_t* status)
{
    if (id != kSmcRunningId) {
        Error() << "CVarrowClockControl:GetDPMMonitorControl - unsupported." << std::endl;
        return false;
    }
    CSMCControl* smc = m_pDevice->GetSMCControl();
    if (smc == nullptr) {
        return false;
    }
    *status = smc->IsSMCRunning() ? 1 : 0;
    return true;
}

bool CVarrowClockControl::GetDPMStatesInfo(std::uint32_t infoId, double* value, std::uint32_t level)
{
    return ReadDpmStateInfo(kDpmInfos, "CVarrowClockControl", infoId, value, level);
}

bool CVarrowClockControl::ReadDpmStateInfo(std::span<const DpmStateInfo> infos, const char* owner,
                                           std::uint32_t infoId, double* value, std::uint32_t level)
{
    if (level >= kLevels) {
        Debug() << owner << "::GetDPMStatesInfo() - DPM state " << std::dec << level
                << " is not supported for the hardware." << std::endl;
        *value = 0.0;
        return false;
    }
    const DpmStateInfo* info = DpmInfoOf(infos, infoId);
    if (info == nullptr) {
        Debug() << owner
                << "::GetDPMStatesInfo() - DPM state info id is not supported for the hardware."
                << std::endl;
        *value = 0.0;
        return false;
    }
    *value = ConvertSMUReg(info->conversion,
                           m_pDevice->SMUINDConfigRegRead32(info->address + info->stride * level));
    return true;
}

bool CVarrowClockControl::GetDPMResidencyInfo(std::uint32_t infoId)
{
    return DpmInfoOf(kDpmInfos, infoId) != nullptr;
}

double CVarrowClockControl::ConvertSMUReg(std::uint32_t kind, std::uint32_t raw)
{
    switch (kind) {
    case kToMegahertz:
        return raw / kUnitsPerMegahertz;
    case kFixed8_8:
        return raw * kFixedPointScale;
    case kRaw:
        return raw;
    default:
        Debug() << "CVarrowClockControl::ConvertSMUReg() : Unsupported conversion type requested."
                << std::endl;
        return 0.0;
    }
}
