#include "pravik/families/yarrel/yarrel_clock_control.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/register_bits.h"
#include "pravik/families/shared/apu_did_dividers.h"
#include "pravik/families/shared/did_divider_codec.h"

namespace {

constexpr const char* kOwner = "CYarrelClockControl";

constexpr std::uint32_t kSclkControl = 0xC050008C;
constexpr std::uint32_t kSclkStatus = 0xC0500090;

// Status word bits.
constexpr std::uint32_t kChanging = 0x01;
constexpr std::uint32_t kSettled = 0x02;
constexpr std::uint32_t kSclkStatusBit2 = 0x04;
constexpr std::uint32_t kDidZero = 0x08;

}  // namespace

CYarrelClockControl::CYarrelClockControl(CGraphicsDevice* device) : CVarrowClockControl(device)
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

// The interface's answers: no clock information, DPM tables or SMU conversions.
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

bool CYarrelClockControl::SetDPMMonitorControl(std::uint32_t /*id*/, std::uint32_t /*value*/)
{
    Error() << "CYarrelClockControl::SetDPMMonitorControl - unsupported." << std::endl;
    return false;
}

bool CYarrelClockControl::GetDPMMonitorStatus(std::uint32_t /*id*/, std::uint32_t* /*status*/)
{
    Error() << "CYarrelClockControl:GetDPMMonitorControl - unsupported." << std::endl;
    return false;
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
    std::uint32_t word =
        Bits(m_pDevice->SMUINDConfigRegRead32(kSclkControl), 6, 0) == 0 ? kDidZero : 0;
    const std::uint32_t status = m_pDevice->SMUINDConfigRegRead32(kSclkStatus);
    word |= Bits(status, 0, 0) != 0 ? kSettled : kChanging;
    if (Bits(status, 2, 2) != 0) {
        word |= kSclkStatusBit2;
    }
    return word;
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
