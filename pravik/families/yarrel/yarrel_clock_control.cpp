#include "pravik/families/yarrel/yarrel_clock_control.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/apu/apu_did_dividers.h"
#include "pravik/families/shared/clocks/did_divider_codec.h"

namespace {

constexpr const char* kOwner = "CYarrelClockControl";

constexpr VarrowDidClock kSclk = {0xC050008C, 0xC0500090, VarrowDidClock::kNoBypassBit, true};

}  // namespace

CYarrelClockControl::CYarrelClockControl(CGraphicsDevice* device)
    : CNoDPMMonitor(device, "CYarrelClockControl", false)
{
    m_statusPollLimit = 1000;
}

bool CYarrelClockControl::FindDivider(double divisor, std::uint32_t* code, bool roundToNearest)
{
    return pravik::did::FindDivider(kOwner, divisor, code, roundToNearest,
                                    pravik::did::WalkLines::kPreviousDivisor);
}

bool CYarrelClockControl::DecodeDivider(std::uint32_t code, double* divisor)
{
    return pravik::did::DecodeDivider(kOwner, code, divisor);
}

bool CYarrelClockControl::DecodeDeepSleepDivider(std::uint32_t code, double* divisor)
{
    return pravik::did::DecodeDeepSleepDivider(kOwner, code, divisor);
}

bool CYarrelClockControl::SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                                    std::uint32_t /*memoryClock*/,
                                    std::uint32_t* /*memoryClockOut*/, ClockFlags flags)
{
    bool result = true;
    if (flags.FamilyFlag4 != 0) {
        std::uint32_t engine = 0;
        std::uint32_t memory = 0;
        if (!CVANTABIOSClockControl::SetClocks(engineClock, &engine, 0, &memory, flags)) {
            Error() << "CYarrelClockControl:SetClocks - SetSCLKDirect() failed." << std::endl;
            result = false;
        }
    } else if (!SetSCLK(engineClock, flags)) {
        Error() << "CYarrelClockControl:SetClocks - SetSCLK() failed." << std::endl;
        result = false;
    }
    if (!GetSCLK(engineClockOut)) {
        Error() << "CYarrelClockControl:SetClocks - GetSCLK() failed." << std::endl;
        result = false;
    }
    return result;
}

bool CYarrelClockControl::GetClocks(std::uint32_t* engineClock, std::uint32_t* /*memoryClock*/,
                                    ClockGetFlags /*flags*/)
{
    if (!GetSCLK(engineClock)) {
        Error() << "CYarrelClockControl:GetClocks - GetSCLK() failed." << std::endl;
        return false;
    }
    return true;
}

bool CYarrelClockControl::QueryClockInfo(std::uint32_t kind)
{
    return CVANTABIOSClockControl::QueryClockInfo(kind);
}

bool CYarrelClockControl::GetClockInfo(std::uint32_t kind, double* value, std::uint32_t indexLow,
                                       std::uint32_t indexHigh)
{
    return CVANTABIOSClockControl::GetClockInfo(kind, value, indexLow, indexHigh);
}

bool CYarrelClockControl::GetDPMStatesInfo(std::uint32_t infoId, double* value, std::uint32_t level)
{
    return CVANTABIOSClockControl::GetDPMStatesInfo(infoId, value, level);
}

bool CYarrelClockControl::GetDPMResidencyInfo(std::uint32_t infoId)
{
    return CVANTABIOSClockControl::GetDPMResidencyInfo(infoId);
}

double CYarrelClockControl::ConvertSMUReg(std::uint32_t kind, std::uint32_t raw)
{
    return CVANTABIOSClockControl::ConvertSMUReg(kind, raw);
}

bool CYarrelClockControl::GetMAINPLLCLK(std::uint32_t* clock)
{
    return pravik::apu_did::MainPllClock(*m_pDevice, *this, kOwner, clock);
}

bool CYarrelClockControl::DividedClock(const char* name, std::uint32_t* clock,
                                       bool (CVarrowClockControl::*divider)(std::uint32_t*,
                                                                            double*))
{
    if (!ClockOfDivider(kOwner, name, clock, divider)) {
        return false;
    }
    if (*clock == 0) {
        Error() << "CYarrelClockControl::Get" << name << "() - " << name << " = 0" << std::endl;
    }
    return true;
}

bool CYarrelClockControl::SetSCLK(std::uint32_t clock, ClockFlags flags)
{
    std::uint32_t pll = 0;
    return GetMAINPLLCLK(&pll) &&
           SetSCLKDivider(static_cast<double>(pll) / clock, flags.UseNearest != 0);
}

bool CYarrelClockControl::GetSCLK(std::uint32_t* clock)
{
    Debug() << "CYarrelClockControl::GetSCLK()" << std::endl;
    return DividedClock("SCLK", clock, &CVarrowClockControl::GetSCLKDivider);
}

bool CYarrelClockControl::GetSCLKDivider(std::uint32_t* code, double* divisor)
{
    return pravik::apu_did::CurrentDid(*m_pDevice, kOwner, "SCLK", 8, &DecodeDivider, code,
                                       divisor);
}

bool CYarrelClockControl::SetSCLKDivider(double divisor, bool roundToNearest)
{
    std::uint32_t did = 0;
    return FindDivider(divisor, &did, roundToNearest) &&
           pravik::apu_did::WriteSclkDid(*m_pDevice, kOwner, m_statusPollLimit, did);
}

std::uint32_t CYarrelClockControl::GetSCLKStatus()
{
    return StatusOf(kSclk);
}

bool CYarrelClockControl::SetLCLK(std::uint32_t clock, ClockFlags flags)
{
    return SetThroughDivider("LCLK", clock, flags, &CVarrowClockControl::SetLCLKDivider);
}

bool CYarrelClockControl::GetLCLK(std::uint32_t* clock)
{
    return DividedClock("LCLK", clock, &CVarrowClockControl::GetLCLKDivider);
}

bool CYarrelClockControl::GetLCLKDivider(std::uint32_t* code, double* divisor)
{
    return pravik::apu_did::CurrentDid(*m_pDevice, kOwner, "LCLK", 0, &DecodeDivider, code,
                                       divisor);
}

bool CYarrelClockControl::SetLCLKDivider(double divisor, bool roundToNearest)
{
    std::uint32_t did = 0;
    return FindDivider(divisor, &did, roundToNearest) &&
           pravik::apu_did::WriteLclkDid(*m_pDevice, kOwner, m_statusPollLimit, did);
}

bool CYarrelClockControl::GetNCLK(std::uint32_t* clock)
{
    *clock = pravik::apu_did::NorthbridgeClock(*m_pDevice);
    return true;
}

bool CYarrelClockControl::SetDPREFCLKDivider(double /*divisor*/, bool /*roundToNearest*/)
{
    Error() << "CYarrelClockControl::SetDPREFCLKDivider() - cannot set DPREFCLK" << std::endl;
    return false;
}
