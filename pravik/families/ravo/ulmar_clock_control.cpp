#include "pravik/families/ravo/ulmar_clock_control.h"

#include <ostream>
#include <string>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kSpll = 384;
constexpr std::uint32_t kPulseSkip = 385;
constexpr std::uint32_t kMpll = 388;
constexpr std::uint32_t kGeneralPowerManagement = 390;
constexpr std::uint32_t kFirstStep = 402;
constexpr std::uint32_t kSteps = 20;
constexpr std::uint32_t kFirstLevel = 442;
constexpr std::uint32_t kLevels = 4;
constexpr std::uint32_t kHighProfile = 448;
constexpr std::uint32_t kMedProfile = 449;
constexpr std::uint32_t kLowProfile = 450;
constexpr std::uint32_t kDPMStatus = 6477;
constexpr std::uint32_t kDPMReady = 1u << 12;
constexpr std::uint32_t kProfileValid = 1u << 10;
constexpr std::uint32_t kStepInUse = 1u << 31;
constexpr std::uint32_t kProfileFieldBits = 0x3;
constexpr unsigned kGeneralProfileShift = 6;

constexpr std::uint32_t Bits(std::uint32_t value, unsigned high, unsigned low)
{
    return (value >> low) & ((1u << (high - low + 1)) - 1);
}

// The decoded fields of a DPM clock, one Debug line each.
void LogClockFields(const char* operation, std::uint32_t feedback, std::uint32_t reference,
                    std::uint32_t vco, std::uint32_t divEnable, std::uint32_t high,
                    std::uint32_t low, std::uint32_t clock)
{
    const std::string prefix = std::string("CUlmarClockControl::") + operation + " -- ";
    Debug() << std::dec << prefix << " fbdiv = " << feedback << std::endl;
    Debug() << prefix << "refdiv = " << reference << std::endl;
    Debug() << prefix << "   vco = " << vco << std::endl;
    Debug() << prefix << " diven = " << divEnable << std::endl;
    Debug() << prefix << " hilen = " << high << std::endl;
    Debug() << prefix << " lolen = " << low << std::endl;
    Debug() << prefix << " clock = " << clock << std::endl;
}

}  // namespace

CUlmarClockControl::CUlmarClockControl(CGraphicsDevice* device)
    : CNoSclkDPMStates(device, "CUlmarClockControl"),
      m_vcoMultiplier(device->IsLaterRavoChip() ? 4 : 2)
{
    m_dpmIndexRegister = kMedProfile;
}

bool CUlmarClockControl::SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                                   ClockFlags flags)
{
    const bool result = CVANTABIOSClockControl::SetClocks(engineClock, engineClockOut, memoryClock,
                                                          memoryClockOut, flags);
    Debug() << "CUlmarClockControl::SetClocks, result = " << pravik::Hex(result ? 1u : 0u, 8)
            << std::endl;
    return result;
}

bool CUlmarClockControl::GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                                   ClockGetFlags flags)
{
    Debug() << "CUlmarClockControl::GetClocks, flags = " << flags << std::endl;
    return CRavoClockControl::GetClocks(engineClock, memoryClock, flags);
}

std::uint32_t CUlmarClockControl::Vco(std::uint32_t feedback, std::uint32_t reference) const
{
    return m_vcoMultiplier * m_referenceClock * (feedback / 2) / (reference + 1);
}

bool CUlmarClockControl::GetDPMEngineClock(std::uint32_t* clock)
{
    const std::uint32_t profile = m_pDevice->MMRegRead32(CurrentProfileRegister());
    Debug() << "CUlmarClockControl::GetDPMEngClock - getting DPM ENG clocks" << std::endl;
    if ((profile & kProfileValid) == 0) {
        return false;
    }
    const std::uint32_t step = Bits(profile, 8, 4);
    const std::uint32_t part1 = m_pDevice->MMRegRead32(kFirstStep + 2 * step);
    const std::uint32_t part2 = m_pDevice->MMRegRead32(kFirstStep + 2 * step + 1);
    const std::uint32_t feedback = Bits(part1, 15, 8);
    const std::uint32_t reference = Bits(part1, 18, 16);
    const std::uint32_t low = Bits(part1, 3, 0);
    const std::uint32_t high = Bits(part1, 7, 4);
    const std::uint32_t divEnable = Bits(part2, 9, 9);
    const std::uint32_t vco = Vco(feedback, reference);
    std::uint32_t value = divEnable != 0 ? vco / (low + high + 2) : vco;
    if (Bits(part2, 30, 30) != 0) {
        value = value * Bits(part2, 8, 0) / 256;
    }
    *clock = value;
    LogClockFields("GetDPMEngClock", feedback, reference, vco, divEnable, high, low, value);
    return true;
}

bool CUlmarClockControl::GetDPMMemoryClock(std::uint32_t* clock)
{
    const std::uint32_t profile = m_pDevice->MMRegRead32(CurrentProfileRegister());
    Debug() << "CUlmarClockControl::GetClocks - getting DPM MEM clocks" << std::endl;
    if ((profile & kProfileValid) == 0) {
        return false;
    }
    const std::uint32_t level = m_pDevice->MMRegRead32(kFirstLevel + Bits(profile, 3, 2));
    const std::uint32_t feedback = Bits(level, 19, 8);
    const std::uint32_t reference = Bits(level, 25, 20);
    const std::uint32_t low = Bits(level, 3, 0);
    const std::uint32_t high = Bits(level, 7, 4);
    const std::uint32_t divEnable = Bits(level, 28, 28);
    const std::uint32_t stages = Bits(level, 8, 8);
    const std::uint32_t vco = Vco(feedback, reference);
    const std::uint32_t divider = ((low + high) * divEnable + 1) * stages + 1;
    const std::uint32_t value = vco / divider / 2;
    *clock = value;
    LogClockFields("GetDPMMemClock", feedback, reference, vco, divEnable, high, low, value);
    return true;
}

std::uint32_t CUlmarClockControl::ProfileField()
{
    std::uint32_t field = m_pDevice->MMRegRead32(kLowProfile) & kProfileFieldBits;
    for (const std::uint32_t profile : {kHighProfile, kMedProfile}) {
        const std::uint32_t value = m_pDevice->MMRegRead32(profile);
        if ((value & kProfileValid) != 0) {
            field = value & kProfileFieldBits;
        }
    }
    return field;
}

bool CUlmarClockControl::SuspendDPM()
{
    const std::uint32_t general = m_pDevice->MMRegRead32(kGeneralPowerManagement);
    m_pDevice->MMRegWrite32(kGeneralPowerManagement,
                            (general & ~(kProfileFieldBits << kGeneralProfileShift)) |
                                ProfileField() << kGeneralProfileShift);
    const std::uint32_t step = Bits(m_pDevice->MMRegRead32(m_dpmIndexRegister), 8, 4);
    if ((m_pDevice->MMRegRead32(kFirstStep + 2 * step + 1) & kStepInUse) == 0 ||
        !WaitForBits(kDPMStatus, kDPMReady, "CUlmarClockControl::SuspendDPM()")) {
        return false;
    }
    m_pDevice->GetWattmodeControl()->EnableDPM(0, false);
    return true;
}

void CUlmarClockControl::UpdateDPMStep()
{
    const std::uint32_t spll = m_pDevice->MMRegRead32(kSpll);
    const std::uint32_t pulseSkip = m_pDevice->MMRegRead32(kPulseSkip);
    const std::uint32_t mpll = m_pDevice->MMRegRead32(kMpll);
    for (std::uint32_t step = 0; step < kSteps; ++step) {
        const std::uint32_t part1Register = kFirstStep + 2 * step;
        const std::uint32_t part1 = m_pDevice->MMRegRead32(part1Register);
        m_pDevice->MMRegWrite32(part1Register, (part1 & 0xFFF80000) | Bits(spll, 4, 2) << 16 |
                                                   Bits(spll, 12, 5) << 8 | Bits(spll, 23, 16));
        const std::uint32_t part2 = m_pDevice->MMRegRead32(part1Register + 1);
        m_pDevice->MMRegWrite32(part1Register + 1,
                                (part2 & 0xBFFFFC00) | Bits(pulseSkip, 31, 31) << 30 |
                                    Bits(spll, 24, 24) << 9 | Bits(pulseSkip, 8, 0));
    }
    for (std::uint32_t level = 0; level < kLevels; ++level) {
        const std::uint32_t value = m_pDevice->MMRegRead32(kFirstLevel + level);
        m_pDevice->MMRegWrite32(kFirstLevel + level,
                                (value & 0xEC000000) | Bits(mpll, 24, 24) << 28 |
                                    Bits(mpll, 4, 2) << 20 | Bits(mpll, 12, 5) << 8 |
                                    Bits(mpll, 23, 16));
    }
    const std::uint32_t field = ProfileField();
    for (const std::uint32_t profile : {kLowProfile, kMedProfile, kHighProfile}) {
        const std::uint32_t value = m_pDevice->MMRegRead32(profile);
        m_pDevice->MMRegWrite32(profile, (value & ~kProfileFieldBits) | field);
    }
}
