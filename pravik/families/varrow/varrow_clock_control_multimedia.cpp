// The multimedia, display and deep-sleep clocks of the Varrow clock control: DIDs behind the
// main PLL, set with a wait for the divider before and after the write.
#include <cmath>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/wattmode_clock_control.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/register_bits.h"
#include "pravik/families/shared/clocks/did_divider_codec.h"
#include "pravik/families/varrow/varrow_clock_control.h"

namespace {

// Capability masks.
constexpr std::uint32_t kDividedClockQuery = 0x8F;
constexpr std::uint32_t kDprefclkQuery = 0x0F;
constexpr std::uint32_t kDeepSleepQuery = 0x0D;

constexpr std::uint32_t kBypassed = 0x10;
constexpr std::uint32_t kDidBits = 0x7F;
constexpr std::uint32_t kDidRequest = 1u << 8;

constexpr std::uint32_t kDisplayClocks = 0x124;
constexpr std::uint32_t kDisplayControl = 0x131;
constexpr std::uint32_t kDisplayControlCleared = 0x000E3F0F;
constexpr std::uint32_t kDisplayControlSet = 0x000100F0;

constexpr std::uint32_t kDeepSleep = 0xC0200080;
constexpr std::uint32_t kDeepSleepInDpm = 0xC0200088;
constexpr unsigned kDeepSleepOnBit = 31;
constexpr std::uint32_t kEngineDomain = 0;

enum class DriverClock { kDecoderDclk, kDecoderVclk, kEncoder, kAcp, kSam };

}  // namespace

// A DID clock behind the main PLL: its registers and the display driver's clock it moves.
struct CVarrowClockControl::MultimediaClock {
    const char* name;
    std::uint32_t (CVarrowClockControl::*status)();
    std::uint32_t control;
    std::uint32_t statusRegister;
    std::uint32_t currentDids;
    unsigned currentShift;
    std::uint32_t fallback;
    DriverClock driver;
    // The driver step's Debug line, and its Error lines when no target is found and when the
    // driver refuses.
    const char* updating;
    const char* noTarget;
    const char* driverFailed;
    // The control register is read before the DID-in-force word (ECLK and ACLK).
    bool controlReadFirst;
};

// A display clock of dword 0x124: the low bits of its DID in force and of its requested DID,
// and its done bit.
struct CVarrowClockControl::DisplayClock {
    const char* setter;
    const char* name;
    unsigned currentShift;
    unsigned requestShift;
    unsigned doneBit;
};

namespace {

using Clock = CVarrowClockControl;

const Clock::MultimediaClock kDclk = {
    "DCLK",
    &Clock::GetDCLKStatus,
    0xC050009C,
    0xC05000A0,
    0xC05000B4,
    16,
    0xC0500010,
    DriverClock::kDecoderDclk,
    "CVarrowClockControl::SetDCLKDivider() - DPM enabled, wattmode clock control available, "
    "updating QVX clocks used by wattmode",
    "CVarrowClockControl::SetDCLKDivider() - Error while trying to determine suitable target DCLK "
    "used for wattmode clock control /w rounding to nearest in mind",
    "CVarrowClockControl::SetDCLKDivider - DCLK change in driver failed",
    false};
const Clock::MultimediaClock kVclk = {
    "VCLK",
    &Clock::GetVCLKStatus,
    0xC05000A4,
    0xC05000A8,
    0xC05000B4,
    24,
    0xC050000C,
    DriverClock::kDecoderVclk,
    "CGlentClockControl::SetVCLK() - DPM enabled, wattmode clock control available, updating QVX "
    "clocks used by wattmode",
    "CGlentClockControl::SetVCLK() - Error while trying to determine suitable target DCLK used "
    "for wattmode clock control /w rounding to nearest in mind",
    "CGlentClockControl::SetVCLK() - DCLK change in driver failed",
    false};
const Clock::MultimediaClock kEclk = {
    "ECLK",
    &Clock::GetECLKStatus,
    0xC05000AC,
    0xC05000B0,
    0xC05000B8,
    0,
    0xC050001C,
    DriverClock::kEncoder,
    "CVarrowClockControl::SetECLKDivider() - DPM enabled, wattmode clock control available, "
    "updating QVN clock used by wattmode",
    "CVarrowClockControl::SetECLKDivider() - Error while trying to determine suitable target ECLK "
    "used for wattmode clock control /w rounding to nearest in mind",
    "CVarrowClockControl::SetECLKDivider() - ECLK change in driver failed",
    true};
const Clock::MultimediaClock kAclk = {
    "ACLK",
    &Clock::GetACLKStatus,
    0xC05000DC,
    0xC05000E0,
    0xC05000B8,
    8,
    0xC0500024,
    DriverClock::kAcp,
    "CVarrowClockControl::SetACLKDivider() - DPM enabled, wattmode clock control available, "
    "updating ACP clock used by wattmode",
    "CVarrowClockControl::SetACLKDivider() - Error while trying to determine suitable target ACP "
    "CLK used for wattmode clock control /w rounding to nearest in mind",
    "CVarrowClockControl::SetACLKDivider() - ACP CLK change in driver failed",
    true};
const Clock::MultimediaClock kSamclk = {
    "SAMCLK",
    &Clock::GetSAMCLKStatus,
    0xC05000E4,
    0xC05000E8,
    0xC05000B8,
    15,
    0xC0500028,
    DriverClock::kSam,
    "CVarrowClockControl::SetSAMCLKDivider() - DPM enabled, wattmode clock control available, "
    "updating SAM clock used by wattmode",
    "CVarrowClockControl::SetSAMCLKDivider() - Error while trying to determine suitable target "
    "ACP CLK used for wattmode clock control /w rounding to nearest in mind",
    "CVarrowClockControl::SetSAMCLKDivider() - SAM CLK change in driver failed",
    false};

const Clock::DisplayClock kDispclk = {"SetDISPCLKDivider", "DISPCLK", 8, 0, 19};
const Clock::DisplayClock kDprefclk = {"SetDPREFCLK", "DPREFCLK", 24, 24, 20};

// The driver's operation for the clock; false when the driver has none.
bool SetDriverClock(CClockControl& driver, DriverClock which, std::uint32_t clock)
{
    if (which == DriverClock::kDecoderDclk) {
        return driver.SetDriverQVXClocks(0, clock);
    }
    if (which == DriverClock::kDecoderVclk) {
        return driver.SetDriverQVXClocks(clock, 0);
    }
    auto* wattmode = dynamic_cast<CWattmodeClockControl*>(&driver);
    if (wattmode == nullptr) {
        return false;
    }
    switch (which) {
    case DriverClock::kEncoder:
        return wattmode->SetDriverEClock(clock);
    case DriverClock::kAcp:
        return wattmode->SetDriverACPClock(clock);
    default:
        return wattmode->SetDriverSAMClock(clock);
    }
}

std::uint32_t WithDid(std::uint32_t value, unsigned shift, std::uint32_t code)
{
    return (value & ~(kDidBits << shift)) | (code << shift);
}

}  // namespace

#define VARROW_MULTIMEDIA_CLOCK(NAME, CLOCK)                                                     \
    std::uint32_t CVarrowClockControl::Query##NAME()                                             \
    {                                                                                            \
        return kDividedClockQuery;                                                               \
    }                                                                                            \
    bool CVarrowClockControl::Get##NAME(std::uint32_t* clock)                                    \
    {                                                                                            \
        return GetMultimediaClock(CLOCK, clock, &CVarrowClockControl::Get##NAME##Divider);       \
    }                                                                                            \
    bool CVarrowClockControl::Set##NAME(std::uint32_t clock, ClockFlags flags)                   \
    {                                                                                            \
        return SetThroughDivider(#NAME, clock, flags, &CVarrowClockControl::Set##NAME##Divider); \
    }                                                                                            \
    bool CVarrowClockControl::Get##NAME##Divider(std::uint32_t* code, double* divisor)           \
    {                                                                                            \
        return GetMultimediaDivider(CLOCK, code, divisor);                                       \
    }                                                                                            \
    bool CVarrowClockControl::Set##NAME##Divider(double divisor, bool roundToNearest)            \
    {                                                                                            \
        return SetMultimediaDivider(CLOCK, divisor, roundToNearest);                             \
    }

VARROW_MULTIMEDIA_CLOCK(DCLK, kDclk)
VARROW_MULTIMEDIA_CLOCK(VCLK, kVclk)
VARROW_MULTIMEDIA_CLOCK(ECLK, kEclk)
VARROW_MULTIMEDIA_CLOCK(ACLK, kAclk)
VARROW_MULTIMEDIA_CLOCK(SAMCLK, kSamclk)

#undef VARROW_MULTIMEDIA_CLOCK

// Bypassed: the bypass clock, when it is known.
bool CVarrowClockControl::GetMultimediaClock(const MultimediaClock& clock, std::uint32_t* value,
                                             bool (CVarrowClockControl::*divider)(std::uint32_t*,
                                                                                  double*))
{
    if (((this->*clock.status)() & kBypassed) != 0) {
        *value = IsBypassClockKnown() ? GetBypassClock() : 0;
        return IsBypassClockKnown();
    }
    return ClockOfDivider(ClockClassName(), clock.name, value, divider);
}

bool CVarrowClockControl::ClockOfDivider(const char* owner, const char* name, std::uint32_t* clock,
                                         bool (CVarrowClockControl::*divider)(std::uint32_t*,
                                                                              double*))
{
    std::uint32_t pll = 0;
    if (!GetMAINPLLCLK(&pll)) {
        return false;
    }
    std::uint32_t code = 0;
    double divisor = 0.0;
    if (!(this->*divider)(&code, &divisor)) {
        Error() << owner << "::Get" << name << "() - failed to obtain " << name
                << " divider and divisor" << std::endl;
        return false;
    }
    *clock = static_cast<std::uint32_t>(std::trunc(pll / divisor));
    Debug() << owner << "::Get" << name << "() - " << name << " = " << *clock * 0.01 << std::endl;
    return true;
}

bool CVarrowClockControl::SetThroughDivider(const char* name, std::uint32_t clock, ClockFlags flags,
                                            bool (CVarrowClockControl::*setDivider)(double, bool))
{
    Debug() << ClockClassName() << "::Set" << name << "() = " << clock << std::endl;
    std::uint32_t pll = 0;
    if (!GetMAINPLLCLK(&pll)) {
        return false;
    }
    return (this->*setDivider)(static_cast<double>(pll) / clock, flags.UseNearest != 0);
}

namespace {

// The code decoded; one that does not decode: its Error line.
bool Decoded(const char* owner, const char* name, std::uint32_t code, std::uint32_t* codeOut,
             double* divisor)
{
    *codeOut = code;
    if (!pravik::did::DecodeDivider(owner, code, divisor)) {
        Error() << owner << "::Get" << name << "Divider() - failed to decode divider = 0x"
                << std::hex << code << std::dec << std::endl;
        return false;
    }
    return true;
}

}  // namespace

bool CVarrowClockControl::GetMultimediaDivider(const MultimediaClock& clock, std::uint32_t* code,
                                               double* divisor)
{
    const auto readCurrent = [&] {
        return Bits(m_pDevice->SMUINDConfigRegRead32(clock.currentDids), clock.currentShift + 6,
                    clock.currentShift);
    };
    const auto readRequested = [&] {
        return m_pDevice->SMUINDConfigRegRead32(clock.control) & kDidBits;
    };
    std::uint32_t current = 0;
    std::uint32_t requested = 0;
    if (clock.controlReadFirst) {
        requested = readRequested();
        current = readCurrent();
    } else {
        current = readCurrent();
        requested = readRequested();
    }
    const std::uint32_t did = current == requested
                                  ? current
                                  : m_pDevice->SMUINDConfigRegRead32(clock.fallback) & kDidBits;
    return Decoded(ClockClassName(), clock.name, did, code, divisor);
}

bool CVarrowClockControl::WaitForDivider(const MultimediaClock& clock, const char* when)
{
    std::uint32_t status = m_pDevice->SMUINDConfigRegRead32(clock.statusRegister);
    for (std::uint32_t reads = 0; (status & 1) == 0;) {
        status = m_pDevice->SMUINDConfigRegRead32(clock.statusRegister);
        if (++reads == m_statusPollLimit) {
            Error() << ClockClassName() << "::Set" << clock.name
                    << "Divider() - timeout while polling " << clock.name << " status " << when
                    << " setting " << clock.name << std::endl;
            return false;
        }
    }
    return true;
}

bool CVarrowClockControl::SetMultimediaDivider(const MultimediaClock& clock, double divisor,
                                               bool roundToNearest)
{
    std::uint32_t code = 0;
    if (!pravik::did::FindDivider(ClockClassName(), divisor, &code, roundToNearest,
                                  DividerWalkLines())) {
        return false;
    }
    const std::uint32_t control = m_pDevice->SMUINDConfigRegRead32(clock.control) & ~kDidRequest;
    m_pDevice->SMUINDConfigRegWrite32(clock.control, control);
    if (!WaitForDivider(clock, "before")) {
        return false;
    }
    m_pDevice->SMUINDConfigRegWrite32(clock.control, WithDid(control, 0, code));
    if (!WaitForDivider(clock, "after")) {
        return false;
    }
    return !FollowsDriverClocks() || RetargetDriver(clock, divisor, roundToNearest);
}

bool CVarrowClockControl::FollowsDriverClocks()
{
    return m_pDevice->GetWattmodeClockControl() != nullptr;
}

// The target comes from the divisor asked for, not from the DID that was found for it.
bool CVarrowClockControl::RetargetDriver(const MultimediaClock& clock, double divisor,
                                         bool roundToNearest)
{
    std::uint32_t pll = 0;
    if (!GetMAINPLLCLK(&pll)) {
        return false;
    }
    Debug() << clock.updating << std::endl;
    std::uint32_t adjusted = 0;
    if (!FindSCLKTarget(static_cast<std::uint32_t>(std::trunc(pll / divisor)), &adjusted,
                        roundToNearest)) {
        Error() << clock.noTarget << std::endl;
        return false;
    }
    if (!SetDriverClock(*m_pDevice->GetWattmodeClockControl(), clock.driver,
                        adjusted + m_driverClockMargin)) {
        Error() << clock.driverFailed << std::endl;
        return false;
    }
    return true;
}

std::uint32_t CVarrowClockControl::QueryDISPCLK()
{
    return kDividedClockQuery;
}

std::uint32_t CVarrowClockControl::QueryDPREFCLK()
{
    return kDprefclkQuery;
}

bool CVarrowClockControl::GetDISPCLK(std::uint32_t* clock)
{
    return ClockOfDivider(ClockClassName(), "DISPCLK", clock,
                          &CVarrowClockControl::GetDISPCLKDivider);
}

bool CVarrowClockControl::GetDPREFCLK(std::uint32_t* clock)
{
    return ClockOfDivider(ClockClassName(), "DPREFCLK", clock,
                          &CVarrowClockControl::GetDPREFCLKDivider);
}

bool CVarrowClockControl::GetDisplayDivider(const DisplayClock& clock, std::uint32_t* code,
                                            double* divisor)
{
    const std::uint32_t value = m_pDevice->MMRegRead32(kDisplayClocks);
    return Decoded(ClockClassName(), clock.name,
                   Bits(value, clock.currentShift + 6, clock.currentShift), code, divisor);
}

bool CVarrowClockControl::GetDISPCLKDivider(std::uint32_t* code, double* divisor)
{
    return GetDisplayDivider(kDispclk, code, divisor);
}

bool CVarrowClockControl::GetDPREFCLKDivider(std::uint32_t* code, double* divisor)
{
    return GetDisplayDivider(kDprefclk, code, divisor);
}

bool CVarrowClockControl::SetDISPCLK(std::uint32_t clock, ClockFlags flags)
{
    return SetThroughDivider("DISPCLK", clock, flags, &CVarrowClockControl::SetDISPCLKDivider);
}

bool CVarrowClockControl::SetDISPCLKDivider(double divisor, bool roundToNearest)
{
    std::uint32_t code = 0;
    return pravik::did::FindDivider(ClockClassName(), divisor, &code, roundToNearest,
                                    DividerWalkLines()) &&
           SetDisplayDivider(kDispclk, code);
}

bool CVarrowClockControl::SetDPREFCLK(std::uint32_t clock, ClockFlags flags)
{
    std::uint32_t pll = 0;
    std::uint32_t code = 0;
    return GetMAINPLLCLK(&pll) &&
           pravik::did::FindDivider(ClockClassName(), static_cast<double>(pll) / clock, &code,
                                    flags.UseNearest != 0, DividerWalkLines()) &&
           SetDisplayDivider(kDprefclk, code);
}

bool CVarrowClockControl::WaitForDisplay(const DisplayClock& clock, std::uint32_t* value,
                                         const char* when)
{
    for (std::uint32_t reads = 0; Bits(*value, clock.doneBit, clock.doneBit) == 0;) {
        *value = m_pDevice->MMRegRead32(kDisplayClocks);
        if (++reads == m_statusPollLimit) {
            Error() << ClockClassName() << "::" << clock.setter << "() - timeout while polling "
                    << clock.name << " status " << when << " setting " << clock.name << std::endl;
            return false;
        }
        m_pDevice->MicroSecondDelay(1);
    }
    return true;
}

bool CVarrowClockControl::SetDisplayDivider(const DisplayClock& clock, std::uint32_t code)
{
    std::uint32_t value = m_pDevice->MMRegRead32(kDisplayClocks);
    const std::uint32_t control = m_pDevice->MMRegRead32(kDisplayControl);
    if (!WaitForDisplay(clock, &value, "before")) {
        return false;
    }
    m_pDevice->MMRegWrite32(kDisplayControl,
                            (control & ~kDisplayControlCleared) | kDisplayControlSet);
    m_pDevice->MMRegWrite32(kDisplayClocks, WithDid(value, clock.requestShift, code));
    value = m_pDevice->MMRegRead32(kDisplayClocks);
    return WaitForDisplay(clock, &value, "after");
}

std::uint32_t CVarrowClockControl::QueryDEEPSLEEPSCLK()
{
    return kDeepSleepQuery;
}

bool CVarrowClockControl::GetDEEPSLEEPSCLKDivider(std::uint32_t* code, double* divisor)
{
    CWattmodeControl* wattmode = m_pDevice->GetWattmodeControl();
    const bool inDpm = wattmode != nullptr && wattmode->IsDPMEnabled(kEngineDomain);
    *code = m_pDevice->SMUINDConfigRegRead32(inDpm ? kDeepSleepInDpm : kDeepSleep) & 0x7;
    if (!pravik::did::DecodeDeepSleepDivider(ClockClassName(), *code, divisor)) {
        Error() << ClockClassName() << "::GetDEEPSLEEPSCLKDivider() - failed to decode divider = 0x"
                << std::hex << *code << std::dec << std::endl;
        return false;
    }
    return true;
}

bool CVarrowClockControl::GetDEEPSLEEPSCLK(std::uint32_t* clock)
{
    const std::uint32_t deepSleep = m_pDevice->SMUINDConfigRegRead32(kDeepSleep);
    if (!GetSCLK(clock)) {
        Error() << ClockClassName() << "::GetDEEPSLEEPSCLK() - failed to obtain current SCLK"
                << std::endl;
        return false;
    }
    if (Bits(deepSleep, kDeepSleepOnBit, kDeepSleepOnBit) == 0) {
        return false;
    }
    std::uint32_t code = 0;
    double divisor = 0.0;
    if (!GetDEEPSLEEPSCLKDivider(&code, &divisor)) {
        Error() << ClockClassName() << "::GetDEEPSLEEPSCLK() - failed to obtain deep sleep divisor"
                << std::endl;
        return false;
    }
    *clock = static_cast<std::uint32_t>(std::trunc(*clock / divisor));
    return true;
}
