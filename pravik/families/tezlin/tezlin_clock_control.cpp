#include "pravik/families/tezlin/tezlin_clock_control.h"

#include <array>
#include <cmath>
#include <ostream>

#include "pravik/base/device_access.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/register_bits.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/shared/apu/lclk_fstate_dids.h"
#include "pravik/families/varrow/varrow_wattmode_table.h"

namespace {

constexpr const char* kOwner = "CTezlinClockControl";

constexpr std::uint32_t kLclkControl = 0xC0500094;
constexpr std::uint32_t kLclkStatus = 0xC0500098;
constexpr std::uint32_t kBypassControl = 0xC0500118;
constexpr std::uint32_t kLclkDpmState = 0x0003F818;
constexpr unsigned kLclkDpmRunningBit = 2;

constexpr std::uint32_t kBypassed = 0x10;

constexpr unsigned kEclkBypass = 0;
constexpr unsigned kLclkBypass = 1;
constexpr unsigned kDclkBypass = 3;
constexpr unsigned kVclkBypass = 4;
constexpr unsigned kAclkBypass = 7;
constexpr unsigned kSamclkBypass = 10;
constexpr unsigned kSclkBypass = 11;

constexpr VarrowDidClock kLclk = {kLclkControl, kLclkStatus, kLclkBypass, false};

constexpr std::uint32_t kEngineDomain = 0;
constexpr std::uint32_t kSmcRunningId = 5;
constexpr std::uint32_t kDriverClockMargin = 5;

constexpr std::uint32_t kToMegahertz = 0;
constexpr std::uint32_t kFixed8_8 = 1;
constexpr CVarrowClockControl::DpmStateInfo kDpmInfos[] = {
    {1, 0x3F058, 28, kToMegahertz}, {2, 0x3FF34, 0, kToMegahertz}, {3, 0x3FED4, 4, kFixed8_8},
    {4, 0x3FD0C, 20, kToMegahertz}, {5, 0x3FF38, 0, kToMegahertz}, {6, 0x3FEF4, 4, kFixed8_8},
    {7, 0x3F148, 16, kToMegahertz}, {8, 0x3FF3C, 0, kToMegahertz}, {9, 0x3F14C, 16, kToMegahertz},
    {10, 0x3FF40, 0, kToMegahertz}, {11, 0x3FF14, 4, kFixed8_8},
};
constexpr std::uint32_t kFirstResidencyInfo = 1;
constexpr std::uint32_t kLastResidencyInfo = 11;

}  // namespace

CTezlinClockControl::CTezlinClockControl(CGraphicsDevice* device)
    : CApuMainPllClockControl(device, kOwner)
{
}

bool CTezlinClockControl::ClearedBypass(unsigned bit, bool result)
{
    const std::uint32_t bypass = m_pDevice->SMUINDConfigRegRead32(kBypassControl);
    if (Bits(bypass, bit, bit) != 0) {
        m_pDevice->SMUINDConfigRegWrite32(kBypassControl, bypass & ~(1u << bit));
    }
    return result;
}

std::uint32_t CTezlinClockControl::GetLCLKStatus()
{
    return StatusOf(kLclk);
}

bool CTezlinClockControl::ClockUnlessBypassed(const char* name, std::uint32_t status,
                                              std::uint32_t* clock,
                                              bool (CVarrowClockControl::*divider)(std::uint32_t*,
                                                                                   double*))
{
    if ((status & kBypassed) != 0) {
        *clock = IsBypassClockKnown() ? GetBypassClock() : 0;
        return IsBypassClockKnown();
    }
    return DividedClock(name, clock, divider);
}

bool CTezlinClockControl::GetSCLK(std::uint32_t* clock)
{
    Debug() << "CTezlinClockControl::GetSCLK()" << std::endl;
    return ClockUnlessBypassed("SCLK", GetSCLKStatus(), clock,
                               &CVarrowClockControl::GetSCLKDivider);
}

bool CTezlinClockControl::GetLCLK(std::uint32_t* clock)
{
    return ClockUnlessBypassed("LCLK", GetLCLKStatus(), clock,
                               &CVarrowClockControl::GetLCLKDivider);
}

bool CTezlinClockControl::SetSCLK(std::uint32_t clock, ClockFlags flags)
{
    std::uint32_t pll = 0;
    if (!GetMAINPLLCLK(&pll)) {
        return false;
    }
    const double divisor = static_cast<double>(pll) / clock;
    return ClearedBypass(kSclkBypass, SetSCLKDivider(divisor, flags.UseNearest != 0));
}

bool CTezlinClockControl::RetargetDriver(double divisor, bool roundToNearest)
{
    std::uint32_t pll = 0;
    if (!GetMAINPLLCLK(&pll)) {
        return false;
    }
    std::uint32_t reached = 0;
    if (!FindSCLKTarget(static_cast<std::uint32_t>(pll / divisor), &reached, roundToNearest)) {
        Error() << "CTezlinClockControl::SetSCLKDivider() - SCLK change requested while DPM is "
                   "still on, and Wattmode method not available."
                << std::endl;
        return false;
    }
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    if (!m_pDevice->GetWattmodeClockControl()->SetClocks(reached + kDriverClockMargin, &engine, 0,
                                                         &memory, ClockFlags{})) {
        Error() << "CTezlinClockControl::SetSCLKDivider() - Error while trying to determine "
                   "suitable target SCLK used for Wattmode clock control /w rounding to nearest "
                   "in mind"
                << std::endl;
        return false;
    }
    return true;
}

bool CTezlinClockControl::SetSCLKDivider(double divisor, bool roundToNearest)
{
    if (!CApuMainPllClockControl::SetSCLKDivider(divisor, roundToNearest)) {
        return false;
    }
    return m_pDevice->GetWattmodeClockControl() == nullptr ||
           RetargetDriver(divisor, roundToNearest);
}

bool CTezlinClockControl::SetLCLK(std::uint32_t clock, ClockFlags flags)
{
    Debug() << "CTezlinClockControl::SetLCLK() = " << std::dec << clock << std::endl;
    std::uint32_t pll = 0;
    if (!GetMAINPLLCLK(&pll)) {
        return false;
    }
    const double divisor = static_cast<double>(pll) / clock;
    if (Bits(m_pDevice->SMUINDConfigRegRead32(kLclkDpmState), kLclkDpmRunningBit,
             kLclkDpmRunningBit) == 0) {
        return SetLCLKDivider(divisor, flags.UseNearest != 0);
    }
    std::uint32_t did = 0;
    return FindDivider(divisor, &did, false) && SetLclkDidOfAllFstates(*m_pDevice, did, kOwner);
}

std::uint32_t CTezlinClockControl::ReadFunction(std::uint8_t function, std::uint32_t reg)
{
    std::uint32_t value = 0;
    m_pDevice->GetDeviceAccess().ReadPCIConfigEx32(0, static_cast<std::uint8_t>(0xC0 | function),
                                                   reg, &value);
    return value;
}

void CTezlinClockControl::WriteFunction(std::uint8_t function, std::uint32_t reg,
                                        std::uint32_t value)
{
    m_pDevice->GetDeviceAccess().WritePCIConfigEx32(0, static_cast<std::uint8_t>(0xC0 | function),
                                                    reg, value);
}

bool CTezlinClockControl::SetDCLK(std::uint32_t clock, ClockFlags flags)
{
    return ClearedBypass(kDclkBypass, CVarrowClockControl::SetDCLK(clock, flags));
}

bool CTezlinClockControl::SetDCLKDivider(double divisor, bool roundToNearest)
{
    return ClearedBypass(kDclkBypass, CVarrowClockControl::SetDCLKDivider(divisor, roundToNearest));
}

bool CTezlinClockControl::SetVCLK(std::uint32_t clock, ClockFlags flags)
{
    return ClearedBypass(kVclkBypass, CVarrowClockControl::SetVCLK(clock, flags));
}

bool CTezlinClockControl::GetVCLKDivider(std::uint32_t* code, double* divisor)
{
    return ClearedBypass(kVclkBypass, CVarrowClockControl::GetVCLKDivider(code, divisor));
}

bool CTezlinClockControl::SetECLK(std::uint32_t clock, ClockFlags flags)
{
    return ClearedBypass(kEclkBypass, CVarrowClockControl::SetECLK(clock, flags));
}

bool CTezlinClockControl::GetECLKDivider(std::uint32_t* code, double* divisor)
{
    return ClearedBypass(kEclkBypass, CVarrowClockControl::GetECLKDivider(code, divisor));
}

bool CTezlinClockControl::SetACLK(std::uint32_t clock, ClockFlags flags)
{
    return ClearedBypass(kAclkBypass, CVarrowClockControl::SetACLK(clock, flags));
}

bool CTezlinClockControl::GetACLKDivider(std::uint32_t* code, double* divisor)
{
    return ClearedBypass(kAclkBypass, CVarrowClockControl::GetACLKDivider(code, divisor));
}

bool CTezlinClockControl::SetSAMCLK(std::uint32_t clock, ClockFlags flags)
{
    return ClearedBypass(kSamclkBypass, CVarrowClockControl::SetSAMCLK(clock, flags));
}

bool CTezlinClockControl::GetSAMCLKDivider(std::uint32_t* code, double* divisor)
{
    return ClearedBypass(kSamclkBypass, CVarrowClockControl::GetSAMCLKDivider(code, divisor));
}

bool CTezlinClockControl::GetDPMStatesInfo(std::uint32_t infoId, double* value, std::uint32_t level)
{
    return ReadDpmStateInfo(kDpmInfos, kOwner, infoId, value, level);
}

bool CTezlinClockControl::GetDPMResidencyInfo(std::uint32_t infoId)
{
    const auto kind = static_cast<std::int32_t>(infoId);
    return kind >= static_cast<std::int32_t>(kFirstResidencyInfo) &&
           kind <= static_cast<std::int32_t>(kLastResidencyInfo);
}

bool CTezlinClockControl::GetDPMMonitorStatus(std::uint32_t id, std::uint32_t* status)
{
    if (id != kSmcRunningId) {
        return CNoDPMMonitor::GetDPMMonitorStatus(id, status);
    }
    CSMCControl* smc = m_pDevice->GetSMCControl();
    *status = smc != nullptr && smc->IsSMCRunning() ? 1 : 0;
    return true;
}

bool CTezlinClockControl::IsDPMEnabled()
{
    CWattmodeControl* wattmode = m_pDevice->GetWattmodeControl();
    return wattmode != nullptr && wattmode->IsDPMEnabled(kEngineDomain);
}

bool CTezlinClockControl::SetSCLKDirect(std::uint32_t clock, ClockFlags flags)
{
    return ClearedBypass(kSclkBypass, CApuMainPllClockControl::SetSCLKDirect(clock, flags));
}
