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
#include "pravik/families/shared/lclk_fstate_dids.h"
#include "pravik/families/varrow/varrow_wattmode_table.h"

namespace {

constexpr const char* kOwner = "CTezlinClockControl";

constexpr std::uint32_t kPllFuses = 0xC0500000;
constexpr std::uint32_t kPllOperatingFrequency = 0xE0003020;
constexpr std::uint32_t kSclkControl = 0xC050008C;
constexpr std::uint32_t kSclkStatus = 0xC0500090;
constexpr std::uint32_t kLclkControl = 0xC0500094;
constexpr std::uint32_t kLclkStatus = 0xC0500098;
constexpr std::uint32_t kCurrentDids = 0xC05000B4;
constexpr std::uint32_t kBypassControl = 0xC0500118;
constexpr std::uint32_t kLclkDpmState = 0x0003F818;
constexpr unsigned kLclkDpmRunningBit = 2;

constexpr std::uint32_t kDidBits = 0x7F;
constexpr std::uint32_t kDidRequest = 1u << 8;
constexpr std::uint32_t kBypassed = 0x10;
constexpr std::uint32_t kPllFuseBase = 16;
constexpr std::uint32_t kClockPerOperatingUnit = 10000;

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

CTezlinClockControl::CTezlinClockControl(CGraphicsDevice* device) : CVarrowClockControl(device)
{
    m_statusPollLimit = 1000;
}

bool CTezlinClockControl::ClearedBypass(unsigned bit, bool result)
{
    const std::uint32_t bypass = m_pDevice->SMUINDConfigRegRead32(kBypassControl);
    if (Bits(bypass, bit, bit) != 0) {
        m_pDevice->SMUINDConfigRegWrite32(kBypassControl, bypass & ~(1u << bit));
    }
    return result;
}

// The last re-read, the one that reaches the limit, is not looked at.
bool CTezlinClockControl::PollDivider(std::uint32_t status)
{
    for (std::uint32_t rereads = 0;; ++rereads) {
        const std::uint32_t value = m_pDevice->SMUINDConfigRegRead32(status);
        if (rereads == m_statusPollLimit) {
            return false;
        }
        if ((value & 1u) != 0) {
            return true;
        }
    }
}

bool CTezlinClockControl::GetMAINPLLCLK(std::uint32_t* clock)
{
    const std::uint32_t fuses = m_pDevice->SMUINDConfigRegRead32(kPllFuses);
    std::uint32_t reference = 0;
    if (!GetREFCLK(&reference)) {
        Error() << "CTezlinClockControl::GetMAINPLLCLK() - failed to obtain REFCLK" << std::endl;
        return false;
    }
    const std::uint32_t operating = m_pDevice->SMUINDConfigRegRead32(kPllOperatingFrequency);
    const std::uint32_t multiplier =
        (fuses & 1u) != 0 ? Bits(fuses, 6, 1) + kPllFuseBase : kPllFuseBase;
    *clock = multiplier * reference;
    if (*clock != operating * kClockPerOperatingUnit) {
        Error() << "CTezlinClockControl::GetMAINPLLCLK() - mismatch between GCK_PLL_FUSES and "
                   "MAIN_PLL_OP_FREQ : "
                << std::dec << *clock << " vs " << operating * kClockPerOperatingUnit << std::endl;
    }
    return true;
}

// The DID is given back also when it does not decode.
bool CTezlinClockControl::GetSCLKDivider(std::uint32_t* code, double* divisor)
{
    *code = Bits(m_pDevice->SMUINDConfigRegRead32(kCurrentDids), 14, 8);
    if (!DecodeDivider(*code, divisor)) {
        Error() << "CTezlinClockControl::GetSCLKDivider() - failed to decode divider = 0x"
                << std::hex << *code << std::dec << std::endl;
        return false;
    }
    return true;
}

bool CTezlinClockControl::GetLCLKDivider(std::uint32_t* code, double* divisor)
{
    *code = Bits(m_pDevice->SMUINDConfigRegRead32(kCurrentDids), 6, 0);
    if (!DecodeDivider(*code, divisor)) {
        Error() << "CTezlinClockControl::GetLCLKDivider() - failed to decode divider = 0x"
                << std::hex << *code << std::dec << std::endl;
        return false;
    }
    return true;
}

std::uint32_t CTezlinClockControl::GetLCLKStatus()
{
    return StatusOf(kLclk);
}

bool CTezlinClockControl::DividedClock(const char* name, std::uint32_t status, std::uint32_t* clock,
                                       bool (CVarrowClockControl::*divider)(std::uint32_t*,
                                                                            double*))
{
    if ((status & kBypassed) != 0) {
        *clock = IsBypassClockKnown() ? GetBypassClock() : 0;
        return IsBypassClockKnown();
    }
    if (!ClockOfDivider(kOwner, name, clock, divider)) {
        return false;
    }
    if (*clock == 0) {
        Error() << "CTezlinClockControl::Get" << name << "() - " << name << " = 0" << std::endl;
    }
    return true;
}

bool CTezlinClockControl::GetSCLK(std::uint32_t* clock)
{
    Debug() << "CTezlinClockControl::GetSCLK()" << std::endl;
    return DividedClock("SCLK", GetSCLKStatus(), clock, &CVarrowClockControl::GetSCLKDivider);
}

bool CTezlinClockControl::GetLCLK(std::uint32_t* clock)
{
    return DividedClock("LCLK", GetLCLKStatus(), clock, &CVarrowClockControl::GetLCLKDivider);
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
    std::uint32_t did = 0;
    if (!FindDivider(divisor, &did, roundToNearest)) {
        return false;
    }
    const std::uint32_t control = m_pDevice->SMUINDConfigRegRead32(kSclkControl) & ~kDidRequest;
    m_pDevice->SMUINDConfigRegWrite32(kSclkControl, control);
    if (!PollDivider(kSclkStatus)) {
        Error() << "CTezlinClockControl::SetSCLKDivider() - timeout while polling SCLK status "
                   "before setting SCLK"
                << std::endl;
        return false;
    }
    m_pDevice->SMUINDConfigRegWrite32(kSclkControl, (control & ~kDidBits) | did);
    if (!PollDivider(kSclkStatus)) {
        Error() << "CTezlinClockControl::SetSCLKDivider() - timeout while polling SCLK status "
                   "after setting SCLK"
                << std::endl;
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

// A pending request (bit 8) is first taken back to the DID in force.
bool CTezlinClockControl::SetLCLKDivider(double divisor, bool roundToNearest)
{
    const auto timeout = [](const char* when) {
        Error() << "CTezlinClockControl::SetLCLKDivider() - timeout while polling LCLK status "
                << when << " setting LCLK" << std::endl;
        return false;
    };
    std::uint32_t did = 0;
    if (!FindDivider(divisor, &did, roundToNearest)) {
        return false;
    }
    if (!PollDivider(kLclkStatus)) {
        return timeout("before");
    }
    std::uint32_t control = m_pDevice->SMUINDConfigRegRead32(kLclkControl);
    if ((control & kDidRequest) != 0) {
        const std::uint32_t current = m_pDevice->SMUINDConfigRegRead32(kCurrentDids) & kDidBits;
        control = ((control & ~kDidBits) | current) & ~kDidRequest;
        m_pDevice->SMUINDConfigRegWrite32(kLclkControl, control);
    }
    if (!PollDivider(kLclkStatus)) {
        return timeout("before");
    }
    m_pDevice->SMUINDConfigRegWrite32(kLclkControl, (control & ~kDidBits) | did);
    if (!PollDivider(kLclkStatus)) {
        return timeout("after");
    }
    return true;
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

bool CTezlinClockControl::GetNCLK(std::uint32_t* clock)
{
    const std::uint32_t status = ReadFunction(5, 0x174);
    *clock = (Bits(status, 8, 3) + 4) * 10000;
    if (Bits(status, 9, 9) != 0) {
        *clock >>= 1;
    }
    return true;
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

bool CTezlinClockControl::SetDPMMonitorControl(std::uint32_t /*id*/, std::uint32_t /*value*/)
{
    Error() << "CTezlinClockControl::SetDPMMonitorControl - unsupported." << std::endl;
    return false;
}

bool CTezlinClockControl::GetDPMMonitorStatus(std::uint32_t id, std::uint32_t* status)
{
    if (id != kSmcRunningId) {
        Error() << "CTezlinClockControl:GetDPMMonitorControl - unsupported." << std::endl;
        return false;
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
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    return ClearedBypass(kSclkBypass,
                         CVANTABIOSClockControl::SetClocks(clock, &engine, 0, &memory, flags));
}

bool CTezlinClockControl::GetClocks(std::uint32_t* engineClock, std::uint32_t* /*memoryClock*/,
                                    ClockGetFlags /*flags*/)
{
    if (!GetSCLK(engineClock)) {
        Error() << "CTezlinClockControl:GetClocks - GetSCLK() failed." << std::endl;
        return false;
    }
    return true;
}
