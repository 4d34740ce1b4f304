// The Glent clock control's reads: the capability answers, the main PLL and reference clock, the
// divider clocks and their DIDs, the sleep clocks and the status words.
#include "pravik/families/glent/glent_clock_control.h"

#include <ostream>
#include <stdexcept>
#include <string>

#include "pravik/base/device_access.h"
#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/glent/glent_did_clocks.h"
#include "pravik/families/shared/clocks/did_divider_codec.h"
#include "pravik/platform/files.h"

namespace {

constexpr const char* kOwner = "CGlentClockControl";

// D18F3 and D18F6 of the north bridge (bus 0, device 0x18).
constexpr std::uint8_t kD18F3 = 0xC3;
constexpr std::uint8_t kD18F6 = 0xC6;
constexpr std::uint32_t kPllMultiplier = 0xD4;
constexpr std::uint32_t kPllMultiplierEnable = 1u << 6;
constexpr std::uint32_t kPllMultiplierBits = 0x3F;
constexpr std::uint32_t kPllMultiplierBase = 16;
constexpr std::uint32_t kNclkSelect = 0x98;
constexpr std::uint32_t kNclkSelectBit = 1u << 2;
constexpr std::uint32_t kNclkDid = 0x90;
constexpr std::uint32_t kNclkFallbackDid = 0xDC;
constexpr unsigned kNclkFallbackShift = 20;

constexpr std::uint32_t kSclkDpmControl = 0x1B8;
constexpr std::uint32_t kSclkDpmEnabled = 1u << 18;
constexpr std::uint32_t kSclkDpmStatus = 0x19B;
constexpr unsigned kSclkDpmStateShift = 9;
constexpr std::uint32_t kLclkDpmControl = 0x434;
constexpr std::uint32_t kLclkDpmEnabled = 1u << 0;

constexpr std::uint32_t kDeepSleep = 0x206;
constexpr std::uint32_t kDeepSleepEnabled = 1u << 31;
constexpr std::uint32_t kDeepSleepStates = 0x1C9;
constexpr std::uint32_t kShallowSleep = 0x207;
constexpr std::uint32_t kShallowSleepEnabled = 1u << 0;
constexpr std::uint32_t kShallowSleepStates = 0x20C;
constexpr std::uint32_t kLclkDeepSleepControl = 0x1D;
constexpr std::uint32_t kLclkDeepSleepEnabled = 1u << 12;
constexpr std::uint32_t kLclkDeepSleepSetting = 0x1B;
constexpr std::uint32_t kSettingBits = 0x7;

constexpr double kMegahertzPerUnit = 0.01;

constexpr std::uint32_t kStatusDidZero = 1u << 3;
constexpr std::uint32_t kStatusBusy = 1u << 0;
constexpr std::uint32_t kStatusDone = 1u << 1;

std::uint32_t ReadConfig(CGraphicsDevice& device, std::uint8_t devfn, std::uint32_t reg,
                         const char* failure)
{
    std::uint32_t value = 0;
    if (!device.GetDeviceAccess().ReadPCIConfig32(0, devfn, reg, &value)) {
        throw std::runtime_error(failure);
    }
    return value;
}

}  // namespace

CGlentClockControl::CGlentClockControl(CGraphicsDevice* device)
    : CVANTABIOSClockControl(device), m_referenceClock(device->GetReferenceClock())
{
    IsRefclkExternal();
}

bool CGlentClockControl::GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                                   ClockGetFlags /*flags*/)
{
    Debug() << ClassName() << "::GetClocks - getting VANTABIOS clocks" << std::endl;
    *engineClock = 0;
    *memoryClock = 0;
    return GetSCLK(engineClock);
}

std::uint32_t CGlentClockControl::currentSclkDPMState()
{
    return (m_pDevice->MMRegRead32(kSclkDpmStatus) >> kSclkDpmStateShift) & kSettingBits;
}

bool CGlentClockControl::IsSCLKDPMEnabled()
{
    return (m_pDevice->MMRegRead32(kSclkDpmControl) & kSclkDpmEnabled) != 0;
}

bool CGlentClockControl::IsLCLKDPMEnabled()
{
    return (m_pDevice->ReadRCUIND32(kLclkDpmControl) & kLclkDpmEnabled) != 0;
}

bool CGlentClockControl::GetREFCLK(std::uint32_t* clock)
{
    *clock = m_referenceClock;
    return true;
}

bool CGlentClockControl::GetMAINPLLCLK(std::uint32_t* clock)
{
    const std::uint32_t multiplier = ReadConfig(*m_pDevice, kD18F3, kPllMultiplier,
                                                "CGlentClockControl::GetMAINPLLCLK() - PCI read "
                                                "from D18F3xD4 failed");
    std::uint32_t reference = 0;
    if (!GetREFCLK(&reference)) {
        Error() << "CGlentClockControl::GetMAINPLLCLK() - failed to obtain REFCLK" << std::endl;
        return false;
    }
    const std::uint32_t factor = (multiplier & kPllMultiplierEnable) != 0
                                     ? (multiplier & kPllMultiplierBits) + kPllMultiplierBase
                                     : kPllMultiplierBase;
    *clock = factor * reference;
    return true;
}

const CGlentClockControl::DidClockTable& CGlentClockControl::DidClocks() const
{
    static constexpr DidClockTable kClocks = {&glent::kSclk, &glent::kLclk,    &glent::kDclk,
                                              &glent::kVclk, &glent::kDispclk, &glent::kDprefclk};
    return kClocks;
}

const GlentDidClock& CGlentClockControl::DidClock(DidClockId id) const
{
    return *DidClocks()[static_cast<std::size_t>(id)];
}

bool CGlentClockControl::ReadDid(const GlentDidClock& clock, std::uint32_t* code, double* divisor)
{
    *code = (m_pDevice->MMRegRead32(clock.current) >> clock.currentShift) & glent::kDidBits;
    if (!DecodeDivider(*code, divisor)) {
        Error() << ClassName() << "::Get" << clock.name
                << "Divider() - failed to decode divider = 0x" << std::hex << *code << std::dec
                << std::endl;
        return false;
    }
    return true;
}

bool CGlentClockControl::ReadDividedClock(const GlentDidClock& clock, DividerRead readDivider,
                                          std::uint32_t* value, const char* owner)
{
    std::uint32_t pll = 0;
    if (!GetMAINPLLCLK(&pll)) {
        return false;
    }
    std::uint32_t code = 0;
    double divisor = 0.0;
    if (!(this->*readDivider)(&code, &divisor)) {
        Error() << owner << "::Get" << clock.name << "() - failed to obtain " << clock.name
                << " divider and divisor" << std::endl;
        return false;
    }
    *value = static_cast<std::uint32_t>(pll / divisor);
    Debug() << owner << "::Get" << clock.name << "() - " << clock.name << " = "
            << *value * kMegahertzPerUnit << std::endl;
    return true;
}

bool CGlentClockControl::GetSCLK(std::uint32_t* clock)
{
    Debug() << "CGlentClockControl::GetMAINPLLCLK() : pDevice = " << m_pDevice << std::endl;
    Debug() << "CGlentClockControl::GetSCLK()" << std::endl;
    if (!ReadDividedClock(glent::kSclk, &CGlentClockControl::GetSCLKDivider, clock)) {
        return false;
    }
    if (*clock == 0) {
        Error() << "CGlentClockControl::GetSCLK() - SCLK = 0" << std::endl;
        return false;
    }
    return true;
}

bool CGlentClockControl::GetLCLK(std::uint32_t* clock)
{
    if (!ReadDividedClock(glent::kLclk, &CGlentClockControl::GetLCLKDivider, clock)) {
        return false;
    }
    if (*clock == 0) {
        Error() << "CGlentClockControl::GetLCLK() - LCLK = 0" << std::endl;
    }
    return true;
}

bool CGlentClockControl::GetDCLK(std::uint32_t* clock)
{
    return ReadDividedClock(glent::kDclk, &CGlentClockControl::GetDCLKDivider, clock);
}

bool CGlentClockControl::GetVCLK(std::uint32_t* clock)
{
    return ReadDividedClock(glent::kVclk, &CGlentClockControl::GetVCLKDivider, clock);
}

bool CGlentClockControl::GetDISPCLK(std::uint32_t* clock)
{
    return ReadDividedClock(glent::kDispclk, &CGlentClockControl::GetDISPCLKDivider, clock);
}

bool CGlentClockControl::GetDPREFCLK(std::uint32_t* clock)
{
    return ReadDividedClock(glent::kDprefclk, &CGlentClockControl::GetDPREFCLKDivider, clock);
}

bool CGlentClockControl::GetSCLKDivider(std::uint32_t* code, double* divisor)
{
    return ReadDid(DidClock(DidClockId::kSclk), code, divisor);
}

bool CGlentClockControl::GetLCLKDivider(std::uint32_t* code, double* divisor)
{
    return ReadDid(DidClock(DidClockId::kLclk), code, divisor);
}

bool CGlentClockControl::GetDCLKDivider(std::uint32_t* code, double* divisor)
{
    return ReadDid(DidClock(DidClockId::kDclk), code, divisor);
}

bool CGlentClockControl::GetVCLKDivider(std::uint32_t* code, double* divisor)
{
    return ReadDid(DidClock(DidClockId::kVclk), code, divisor);
}

bool CGlentClockControl::GetDISPCLKDivider(std::uint32_t* code, double* divisor)
{
    return ReadDid(DidClock(DidClockId::kDispclk), code, divisor);
}

bool CGlentClockControl::GetDPREFCLKDivider(std::uint32_t* code, double* divisor)
{
    return ReadDid(DidClock(DidClockId::kDprefclk), code, divisor);
}

bool CGlentClockControl::GetNCLK(std::uint32_t* clock)
{
    std::uint32_t pll = 0;
    if (!GetMAINPLLCLK(&pll)) {
        return false;
    }
    std::uint32_t code = 0;
    double divisor = 0.0;
    if (!GetNCLKDivider(&code, &divisor)) {
        Error() << "CGlentClockControl::GetNCLK() - failed to obtain NCLK divider and divisor"
                << std::endl;
        return false;
    }
    *clock = static_cast<std::uint32_t>(pll / divisor);
    Debug() << "CGlentClockControl::GetNCLK() - NCLK = " << *clock * kMegahertzPerUnit << std::endl;
    return true;
}

// The texts name the voltage control, as they always have.
bool CGlentClockControl::GetNCLKDivider(std::uint32_t* code, double* divisor)
{
    const std::uint32_t select =
        ReadConfig(*m_pDevice, kD18F6, kNclkSelect,
                   "CGlentVoltageControl::GetNCLKDivider() - PCI read from D18F6x98 failed");
    if ((select & kNclkSelectBit) != 0) {
        *code =
            ReadConfig(*m_pDevice, kD18F6, kNclkDid,
                       "CGlentVoltageControl::GetNCLKDivider() - PCI read from D18F6x90 failed") &
            glent::kDidBits;
    } else {
        *code =
            (ReadConfig(*m_pDevice, kD18F3, kNclkFallbackDid,
                        "CGlentVoltageControl::GetNCLKDivider() - PCI read from D18F3xDC failed") >>
             kNclkFallbackShift) &
            glent::kDidBits;
    }
    Debug() << "CGlentVoltageControl::GetNCLKDivider() - divider = 0x" << pravik::Hex(*code, 8)
            << std::endl;
    if (!DecodeNCLKDivider(*code, divisor)) {
        Error() << "CGlentClockControl::GetNCLKDivider() - failed to decode divider = 0x"
                << std::hex << *code << std::dec << std::endl;
        return false;
    }
    return true;
}

std::uint32_t CGlentClockControl::SleepSetting(std::uint32_t dpmRegister, std::uint32_t plain,
                                               unsigned plainShift)
{
    if (IsSCLKDPMEnabled()) {
        const unsigned shift = 3 * currentSclkDPMState();
        return (m_pDevice->MMRegRead32(dpmRegister) >> shift) & kSettingBits;
    }
    return (m_pDevice->MMRegRead32(plain) >> plainShift) & kSettingBits;
}

bool CGlentClockControl::GetDEEPSLEEPSCLKDivider(std::uint32_t* code, double* divisor)
{
    *code = SleepSetting(kDeepSleepStates, kDeepSleep, 0);
    if (!DecodeDeepSleepDivider(*code, divisor)) {
        Error() << "CGlentClockControl::GetDEEPSLEEPSCLKDivider() - failed to decode divider = 0x"
                << std::hex << *code << std::dec << std::endl;
        return false;
    }
    return true;
}

bool CGlentClockControl::GetSHALLOWSLEEPSCLKDivider(std::uint32_t* code, double* divisor)
{
    *code = SleepSetting(kShallowSleepStates, kShallowSleep, 1);
    if (!DecodeDeepSleepDivider(*code, divisor)) {
        Error() << "CGlentClockControl::GetSHALLOWSLEEPSCLK() - failed to decode divider = 0x"
                << std::hex << *code << std::dec << std::endl;
        return false;
    }
    return true;
}

bool CGlentClockControl::GetCLOCK15Divider(std::uint32_t* code, double* divisor)
{
    *code = m_pDevice->SMUINDConfigRegRead32(kLclkDeepSleepSetting) & kSettingBits;
    return DecodeDeepSleepDivider(*code, divisor);
}

bool CGlentClockControl::GetDEEPSLEEPSCLK(std::uint32_t* clock)
{
    const std::uint32_t deepSleep = m_pDevice->MMRegRead32(kDeepSleep);
    if (!GetSCLK(clock)) {
        Error() << "CGlentClockControl::GetDEEPSLEEPSCLK() - failed to obtain current SCLK"
                << std::endl;
        return false;
    }
    if ((deepSleep & kDeepSleepEnabled) == 0) {
        return false;
    }
    std::uint32_t code = 0;
    double divisor = 0.0;
    if (!GetDEEPSLEEPSCLKDivider(&code, &divisor)) {
        Error() << "CGlentClockControl::GetDEEPSLEEPSCLK() - failed to obtain deep sleep divisor"
                << std::endl;
        return false;
    }
    *clock = static_cast<std::uint32_t>(*clock / divisor);
    return true;
}

// The lines name the set operation, as they always have.
bool CGlentClockControl::GetSHALLOWSLEEPSCLK(std::uint32_t* clock)
{
    const std::uint32_t deepSleep = m_pDevice->MMRegRead32(kDeepSleep);
    const std::uint32_t shallowSleep = m_pDevice->MMRegRead32(kShallowSleep);
    if (!GetSCLK(clock)) {
        Error() << "CGlentClockControl::SetSHALLOWSLEEPSCLK() - failed to obtain current SCLK"
                << std::endl;
        return false;
    }
    if ((deepSleep & kDeepSleepEnabled) == 0 || (shallowSleep & kShallowSleepEnabled) == 0) {
        return false;
    }
    std::uint32_t code = 0;
    double divisor = 0.0;
    if (!GetSHALLOWSLEEPSCLKDivider(&code, &divisor)) {
        Error() << "CGlentClockControl::SetSHALLOWSLEEPSCLK() - failed to obtain shallow sleep "
                   "divisor"
                << std::endl;
        return false;
    }
    *clock = static_cast<std::uint32_t>(*clock / divisor);
    return true;
}

bool CGlentClockControl::GetCLOCK15(std::uint32_t* clock)
{
    std::uint32_t lclk = 0;
    if (!GetLCLK(&lclk)) {
        return false;
    }
    if ((m_pDevice->SMUINDConfigRegRead32(kLclkDeepSleepControl) & kLclkDeepSleepEnabled) == 0) {
        return false;
    }
    return LinkClockOverClock15Divider(lclk, clock);
}

bool CGlentClockControl::LinkClockOverClock15Divider(std::uint32_t lclk, std::uint32_t* clock)
{
    std::uint32_t code = 0;
    double divisor = 0.0;
    if (!GetCLOCK15Divider(&code, &divisor)) {
        return false;
    }
    *clock = code == 0 ? 0 : static_cast<std::uint32_t>(lclk / divisor);
    return true;
}

std::uint32_t CGlentClockControl::StatusOf(const GlentDidClock& clock)
{
    const std::uint32_t did =
        (m_pDevice->MMRegRead32(clock.statusDid) >> clock.statusDidShift) & glent::kDidBits;
    const bool done = (m_pDevice->MMRegRead32(clock.done) & clock.doneBit) != 0;
    return (did == 0 ? kStatusDidZero : 0) | (done ? kStatusDone : kStatusBusy);
}

std::uint32_t CGlentClockControl::GetDCLKStatus()
{
    return StatusOf(DidClock(DidClockId::kDclk));
}

std::uint32_t CGlentClockControl::GetVCLKStatus()
{
    return StatusOf(DidClock(DidClockId::kVclk));
}

std::uint32_t CGlentClockControl::GetDISPCLKStatus()
{
    return StatusOf(DidClock(DidClockId::kDispclk));
}

std::uint32_t CGlentClockControl::GetDPREFCLKStatus()
{
    return StatusOf(DidClock(DidClockId::kDprefclk));
}

bool CGlentClockControl::FindDivider(double divisor, std::uint32_t* code, bool roundToNearest)
{
    return pravik::did::FindDivider(ClassName(), divisor, code, roundToNearest);
}

bool CGlentClockControl::DecodeDivider(std::uint32_t code, double* divisor)
{
    return pravik::did::DecodeDivider(ClassName(), code, divisor);
}

bool CGlentClockControl::FindSCLKTarget(std::uint32_t target, std::uint32_t* adjusted, bool roundUp)
{
    std::uint32_t pll = 0;
    return GetMAINPLLCLK(&pll) &&
           pravik::did::FindTarget(ClassName(), pll, target, adjusted, roundUp);
}

bool CGlentClockControl::DecodeDeepSleepDivider(std::uint32_t setting, double* divisor)
{
    return pravik::did::DecodeDeepSleepDivider(ClassName(), setting, divisor);
}

bool CGlentClockControl::DecodeNCLKDivider(std::uint32_t code, double* divisor)
{
    return pravik::did::DecodeNCLKDivider(kOwner, code, divisor);
}

void CGlentClockControl::DumpRegs(const char* path)
{
    std::string error;
    pravik::platform::WriteWholeFile(
        path, std::string("FIXME: ") + ClassName() + "::DumpRegs() not implemented\n", &error);
}
