// The Calvik clock control's reads: the divider clocks on this APU's registers, the main PLL,
// NCLK, the sleep clocks, the DPM flags and the status words.
#include "pravik/families/calvik/calvik_clock_control.h"

#include <ostream>

#include "pravik/base/device_access.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/calvik/calvik_did_clocks.h"

namespace {

constexpr std::uint32_t kSclkDpmFlag = 0x1F100;
constexpr std::uint32_t kLclkDpmFlag = 0x1F300;
constexpr std::uint32_t kDpmFlagBits = 0xFF;

// GCK_PLL_FUSES (bit 0 enable, bits 6:1 multiplier) and MAIN_PLL_OP_FREQ (100 MHz units).
constexpr std::uint32_t kPllFuses = 0xFF000000;
constexpr std::uint32_t kPllOperatingFrequency = 0xE0003020;
constexpr std::uint32_t kPllMultiplierBits = 0x3F;
constexpr std::uint32_t kPllMultiplierBase = 16;
constexpr std::uint32_t kUnitsPer100MHz = 10000;

constexpr std::uint8_t kD18F5 = 5;
constexpr std::uint32_t kNbPstateStatus = 0x174;
constexpr unsigned kNclkFidShift = 3;
constexpr std::uint32_t kNclkFidBits = 0x3F;
constexpr std::uint32_t kNclkFidBase = 4;
constexpr std::uint32_t kNclkHalved = 1u << 9;

constexpr std::uint32_t kDeepSleep = 0x1E4;
constexpr std::uint32_t kDeepSleepEnabled = 1u << 31;
constexpr std::uint32_t kShallowSleep = 0x1E5;
constexpr std::uint32_t kShallowSleepEnabled = 1u << 0;
constexpr std::uint32_t kSleepUnderDpm = 0x1E6;
constexpr std::uint32_t kLclkDeepSleep = 0x1E8;
constexpr std::uint32_t kLclkDeepSleepEnabled = 1u << 31;
constexpr std::uint32_t kSettingBits = 0x7;

constexpr std::uint32_t kSclkBypass = 1u << 2;

}  // namespace

CCalvikClockControl::CCalvikClockControl(CGraphicsDevice* device)
    : CNoDPMMonitor(device, "CCalvikClockControl", true)
{
}

const CGlentClockControl::DidClockTable& CCalvikClockControl::DidClocks() const
{
    static constexpr DidClockTable kClocks = {&calvik::kSclk,    &calvik::kLclk,
                                              &calvik::kDclk,    &calvik::kVclk,
                                              &calvik::kDispclk, &calvik::kDprefclk};
    return kClocks;
}

bool CCalvikClockControl::IsSCLKDPMEnabled()
{
    return (m_pDevice->SMUINDConfigRegRead32(kSclkDpmFlag) & kDpmFlagBits) == 1;
}

bool CCalvikClockControl::IsLCLKDPMEnabled()
{
    return (m_pDevice->SMUINDConfigRegRead32(kLclkDpmFlag) & kDpmFlagBits) == 1;
}

bool CCalvikClockControl::GetMAINPLLCLK(std::uint32_t* clock)
{
    const std::uint32_t fuses = m_pDevice->SMUINDConfigRegRead32(kPllFuses);
    std::uint32_t reference = 0;
    if (!GetREFCLK(&reference)) {
        Error() << "CCalvikClockControl::GetMAINPLLCLK() - failed to obtain REFCLK" << std::endl;
        return false;
    }
    const std::uint32_t operating = m_pDevice->SMUINDConfigRegRead32(kPllOperatingFrequency);
    const std::uint32_t factor = (fuses & 1u) != 0
                                     ? ((fuses >> 1) & kPllMultiplierBits) + kPllMultiplierBase
                                     : kPllMultiplierBase;
    *clock = factor * reference;
    const std::uint64_t expected = std::uint64_t{operating} * kUnitsPer100MHz;
    if (*clock != expected) {
        Error() << "CCalvikClockControl::GetMAINPLLCLK() - mismatch between GCK_PLL_FUSES and "
                   "MAIN_PLL_OP_FREQ : "
                << std::dec << *clock << " vs " << expected << std::endl;
    }
    return true;
}

bool CCalvikClockControl::GetDPREFCLK(std::uint32_t* clock)
{
    return ReadDividedClock(calvik::kDprefclk, &CGlentClockControl::GetDPREFCLKDivider, clock,
                            calvik::kOwner);
}

bool CCalvikClockControl::GetECLK(std::uint32_t* clock)
{
    return ReadDividedClock(calvik::kEclk, &CGlentClockControl::GetECLKDivider, clock);
}

bool CCalvikClockControl::GetECLKDivider(std::uint32_t* code, double* divisor)
{
    const std::uint32_t control = m_pDevice->MMRegRead32(calvik::kEclk.control);
    if ((m_pDevice->MMRegRead32(calvik::kEclk.done) & calvik::kEclk.doneBit) == 0) {
        Error() << "CCalvikClockControl::GetECLKDivider() - previous ECLK change request not "
                   "complete."
                << std::endl;
        return false;
    }
    *code = control & glent::kDidBits;
    if (!DecodeDivider(*code, divisor)) {
        Error() << "CCalvikClockControl::GetECLKDivider() - failed to decode divider = 0x"
                << std::hex << *code << std::dec << std::endl;
        return false;
    }
    return true;
}

std::uint32_t CCalvikClockControl::ReadNorthbridge(std::uint8_t function, std::uint32_t reg)
{
    std::uint32_t value = 0;
    m_pDevice->GetDeviceAccess().ReadPCIConfigEx32(0, static_cast<std::uint8_t>(0xC0 | function),
                                                   reg, &value);
    return value;
}

void CCalvikClockControl::WriteNorthbridge(std::uint8_t function, std::uint32_t reg,
                                           std::uint32_t value)
{
    m_pDevice->GetDeviceAccess().WritePCIConfigEx32(0, static_cast<std::uint8_t>(0xC0 | function),
                                                    reg, value);
}

// The status read is not tested: a failed read gives the lowest frequency ID.
bool CCalvikClockControl::GetNCLK(std::uint32_t* clock)
{
    const std::uint32_t status = ReadNorthbridge(kD18F5, kNbPstateStatus);
    const std::uint32_t nclk =
        (((status >> kNclkFidShift) & kNclkFidBits) + kNclkFidBase) * kUnitsPer100MHz;
    *clock = (status & kNclkHalved) != 0 ? nclk >> 1 : nclk;
    return true;
}

bool CCalvikClockControl::GetNCLKDivider(std::uint32_t* /*code*/, double* /*divisor*/)
{
    return true;
}

bool CCalvikClockControl::DecodeSleepSetting(std::uint32_t setting, std::uint32_t* code,
                                             double* divisor, const char* operation)
{
    *code = setting;
    if (!DecodeDeepSleepDivider(*code, divisor)) {
        Error() << "CCalvikClockControl::" << operation << "() - failed to decode divider = 0x"
                << std::hex << *code << std::dec << std::endl;
        return false;
    }
    return true;
}

bool CCalvikClockControl::GetDEEPSLEEPSCLKDivider(std::uint32_t* code, double* divisor)
{
    const std::uint32_t setting = IsSCLKDPMEnabled() ? m_pDevice->MMRegRead32(kSleepUnderDpm)
                                                     : m_pDevice->MMRegRead32(kDeepSleep);
    return DecodeSleepSetting(setting & kSettingBits, code, divisor, "GetDEEPSLEEPSCLKDivider");
}

// The decode text names the clock operation, as it always has.
bool CCalvikClockControl::GetSHALLOWSLEEPSCLKDivider(std::uint32_t* code, double* divisor)
{
    const std::uint32_t setting = IsSCLKDPMEnabled() ? m_pDevice->MMRegRead32(kSleepUnderDpm) >> 3
                                                     : m_pDevice->MMRegRead32(kShallowSleep) >> 1;
    return DecodeSleepSetting(setting & kSettingBits, code, divisor, "GetSHALLOWSLEEPSCLK");
}

bool CCalvikClockControl::SleepClock(std::uint32_t* clock, bool enabled, DividerRead readDivider,
                                     const char* operation, const char* divisorName)
{
    if (!GetSCLK(clock)) {
        Error() << "CCalvikClockControl::" << operation << "() - failed to obtain current SCLK"
                << std::endl;
        return false;
    }
    if (!enabled) {
        return false;
    }
    std::uint32_t code = 0;
    double divisor = 0.0;
    if (!(this->*readDivider)(&code, &divisor)) {
        Error() << "CCalvikClockControl::" << operation << "() - failed to obtain " << divisorName
                << " divisor" << std::endl;
        return false;
    }
    *clock = static_cast<std::uint32_t>(*clock / divisor);
    return true;
}

bool CCalvikClockControl::GetDEEPSLEEPSCLK(std::uint32_t* clock)
{
    const bool enabled = (m_pDevice->MMRegRead32(kDeepSleep) & kDeepSleepEnabled) != 0;
    return SleepClock(clock, enabled, &CGlentClockControl::GetDEEPSLEEPSCLKDivider,
                      "GetDEEPSLEEPSCLK", "deep sleep");
}

// The lines name the set operation, as they always have.
bool CCalvikClockControl::GetSHALLOWSLEEPSCLK(std::uint32_t* clock)
{
    const bool enabled = (m_pDevice->MMRegRead32(kDeepSleep) & kDeepSleepEnabled) != 0 &&
                         (m_pDevice->MMRegRead32(kShallowSleep) & kShallowSleepEnabled) != 0;
    return SleepClock(clock, enabled, &CGlentClockControl::GetSHALLOWSLEEPSCLKDivider,
                      "SetSHALLOWSLEEPSCLK", "shallow sleep");
}

bool CCalvikClockControl::GetCLOCK15Divider(std::uint32_t* code, double* divisor)
{
    *code = m_pDevice->MMRegRead32(kLclkDeepSleep) & kSettingBits;
    return DecodeDeepSleepDivider(*code, divisor);
}

bool CCalvikClockControl::GetCLOCK15(std::uint32_t* clock)
{
    const bool enabled = (m_pDevice->MMRegRead32(kLclkDeepSleep) & kLclkDeepSleepEnabled) != 0;
    std::uint32_t lclk = 0;
    return GetLCLK(&lclk) && enabled && LinkClockOverClock15Divider(lclk, clock);
}

std::uint32_t CCalvikClockControl::GetSCLKStatus()
{
    const bool bypassed = (m_pDevice->MMRegRead32(calvik::kSclk.done) & kSclkBypass) != 0;
    return StatusOf(calvik::kSclk) | (bypassed ? kSclkBypass : 0);
}

std::uint32_t CCalvikClockControl::GetECLKStatus()
{
    return StatusOf(calvik::kEclk);
}
