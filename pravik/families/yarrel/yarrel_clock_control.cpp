/*
 * Turns clock requests for a Yarrel APU into dividers of the main PLL and back. A set divides the
 * PLL clock by the requested clock and hands the quotient to a divider setter; a get gives
 * DividedClock the matching divider getter. The static codec functions bind the shared DID codec
 * to this class's name and line choice, while the information queries go straight to
 * CVANTABIOSClockControl.
 */
#include "pravik/families/yarrel/yarrel_clock_control.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/clocks/did_divider_codec.h"

namespace {

constexpr const char* kOwner = "CYarrelClockControl";

constexpr VarrowDidClock kSclk = {0xC050008C, 0xC0500090, VarrowDidClock::kNoBypassBit, true};

}  // namespace

CYarrelClockControl::CYarrelClockControl(CGraphicsDevice* device)
    : CApuMainPllClockControl(device, kOwner)
{
}

bool CYarrelClockControl::FindDivider(double divisor, std::uint32_t* code, bool roundToNearest)
{
    // The walk-line choice has to stay equal to the one DividerWalkLines() returns: a static
    // function cannot ask the virtual one.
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

bool CYarrelClockControl::QueryClockInfo(std::uint32_t kind)
{
    // The qualified name switches virtual dispatch off, so an override in a class between this one
    // and CVANTABIOSClockControl is skipped. The four queries below do the same.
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

bool CYarrelClockControl::SetSCLK(std::uint32_t clock, ClockFlags flags)
{
    std::uint32_t pll = 0;
    // The cast keeps the fraction: a PLL of 360000 and a request of 100000 give 3.6, not 3. If the
    // PLL clock cannot be read, && stops here and no divider is written.
    return GetMAINPLLCLK(&pll) &&
           SetSCLKDivider(static_cast<double>(pll) / clock, flags.UseNearest != 0);
}

bool CYarrelClockControl::GetSCLK(std::uint32_t* clock)
{
    Debug() << "CYarrelClockControl::GetSCLK()" << std::endl;
    return DividedClock("SCLK", clock, &CVarrowClockControl::GetSCLKDivider);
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

bool CYarrelClockControl::SetDPREFCLKDivider(double /*divisor*/, bool /*roundToNearest*/)
{
    // Both arguments are ignored and no register is touched.
    Error() << "CYarrelClockControl::SetDPREFCLKDivider() - cannot set DPREFCLK" << std::endl;
    return false;
}
