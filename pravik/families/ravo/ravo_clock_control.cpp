#include "pravik/families/ravo/ravo_clock_control.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/platform/files.h"

namespace {

constexpr std::uint32_t kSpll = 384;
constexpr std::uint32_t kPulseSkip = 385;
constexpr std::uint32_t kMpll = 388;
constexpr std::uint32_t kSclkPowerManagement = 392;
constexpr std::uint32_t kMclkPowerManagement = 393;
constexpr std::uint32_t kFirstStep = 402;
constexpr std::uint32_t kSteps = 20;
constexpr std::uint32_t kFirstLevel = 442;
constexpr std::uint32_t kLevels = 4;
constexpr std::uint32_t kProfiles[] = {448, 449, 450};
constexpr std::uint32_t kProfileOfCode[] = {450, 449, 448, 447};
constexpr std::uint32_t kProfileIndex = 451;
constexpr std::uint32_t kMpllExtension = 502;
constexpr std::uint32_t kRestartStatus = 6477;
constexpr std::uint32_t kRestartDone = 1u << 12;
constexpr std::uint32_t kRelatch = 1u << 25;
constexpr std::uint32_t kLocked = 1u << 29;
constexpr std::uint32_t kProfileValid = 1u << 10;
constexpr std::uint32_t kStepInUse = 1u << 31;
constexpr std::uint32_t kPowerManagementOn = 1u << 0;
constexpr std::uint32_t kMaxWaitReads = 1000000;

constexpr std::uint32_t Bits(std::uint32_t value, unsigned high, unsigned low)
{
    return (value >> low) & ((1u << (high - low + 1)) - 1);
}

// "0x" and eight upper-case hexadecimal digits.
std::string Hex8(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// A dump line: the name padded as the dump aligns it, " = " and the register's value.
struct DumpedRegister {
    const char* name;
    std::uint32_t reg;
};

const DumpedRegister kDumped[] = {
    {"mmGENERAL_PWRMGT       ", 390},
    {"mmCG_SPLL_FUNC_CNTL    ", 384},
    {"mmSCLK_PULSE_SKP_CNTL  ", 385},
    {"mmMPLL_FUNC_CNTL       ", 388},
    {"mmSCLK_PWRMGT_CNTL     ", 392},
    {"mmMCLK_PWRMGT_CNTL     ", 393},
    {"mmVID_RESPONSE_TIME    ", 446},
    {"mmLOWER_GPIO_ENABLE    ", 452},
    {"mmUPPER_GPIO_ENABLE    ", 453},
    {"mmHIGH_VID_LOWER_GPIO_CNTL  ", 455},
    {"mmMEDIUM_VID_LOWER_GPIO_CNTL", 456},
    {"mmLOW_VID_LOWER_GPIO_CNTL   ", 457},
    {"mmTARGET_AND_CURRENT_PROFILE_INDEX ", 451},
    {"mmLOW_PROFILE_INDEX    ", 450},
    {"mmMED_PROFILE_INDEX    ", 449},
    {"mmHIGH_PROFILE_INDEX   ", 448},
};

}  // namespace

CRavoClockControl::CRavoClockControl(CGraphicsDevice* device)
    : CVANTABIOSClockControl(device), m_referenceClock(device->GetReferenceClock())
{
}

bool CRavoClockControl::IsDPMRunning()
{
    CWattmodeControl* wattmode = m_pDevice->GetWattmodeControl();
    return wattmode != nullptr && wattmode->IsDPMEnabled(0);
}

std::uint32_t CRavoClockControl::FindDPMIndexRegister()
{
    std::uint32_t valid = 0;
    for (const std::uint32_t profile : kProfiles) {
        if ((m_pDevice->MMRegRead32(profile) & kProfileValid) != 0) {
            m_dpmIndexRegister = profile;
            ++valid;
        }
    }
    return valid;
}

// Only steps 0 to 19 exist: a larger index would make the step writes land on the memory
// levels and the registers after them.
bool CRavoClockControl::CurrentStep(std::uint32_t* step, std::uint32_t* level)
{
    const std::uint32_t index = m_pDevice->MMRegRead32(m_dpmIndexRegister);
    *step = Bits(index, 8, 4);
    *level = Bits(index, 3, 2);
    if (*step >= kSteps) {
        Error() << "CRavoClockControl - DPM step " << *step << " out of range" << std::endl;
        return false;
    }
    return true;
}

bool CRavoClockControl::SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                                  std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                                  ClockFlags flags)
{
    const bool dpm = IsDPMRunning();
    if (dpm && (FindDPMIndexRegister() == 0 || !SuspendDPM())) {
        return false;
    }
    const bool result = CVANTABIOSClockControl::SetClocks(engineClock, engineClockOut, memoryClock,
                                                          memoryClockOut, flags);
    if (!dpm) {
        return result;
    }
    UpdateDPMStep();
    return ResumeDPM() && result;
}

bool CRavoClockControl::SuspendDPM()
{
    std::uint32_t step = 0;
    std::uint32_t level = 0;
    if (!CurrentStep(&step, &level) ||
        (m_pDevice->MMRegRead32(kFirstStep + 2 * step + 1) & kStepInUse) == 0) {
        return false;
    }
    m_pDevice->GetWattmodeControl()->EnableDPM(0, false);
    return true;
}

void CRavoClockControl::UpdateDPMStep()
{
    std::uint32_t step = 0;
    std::uint32_t level = 0;
    if (!CurrentStep(&step, &level)) {
        return;
    }
    const std::uint32_t spll = m_pDevice->MMRegRead32(kSpll);
    const std::uint32_t pulseSkip = m_pDevice->MMRegRead32(kPulseSkip);
    const std::uint32_t mpll = m_pDevice->MMRegRead32(kMpll);
    const std::uint32_t part1Register = kFirstStep + 2 * step;
    const std::uint32_t levelRegister = kFirstLevel + level;
    const std::uint32_t part1 = m_pDevice->MMRegRead32(part1Register);
    const std::uint32_t part2 = m_pDevice->MMRegRead32(part1Register + 1);
    const std::uint32_t levelValue = m_pDevice->MMRegRead32(levelRegister);
    m_pDevice->MMRegWrite32(part1Register, (part1 & 0xFFF80000) | Bits(spll, 4, 2) << 16 |
                                               Bits(spll, 12, 5) << 8 | Bits(spll, 23, 16));
    m_pDevice->MMRegWrite32(part1Register + 1, (part2 & 0xBFFFFC00) |
                                                   Bits(pulseSkip, 31, 31) << 30 |
                                                   Bits(spll, 24, 24) << 9 | Bits(pulseSkip, 8, 0));
    m_pDevice->MMRegWrite32(levelRegister, (levelValue & 0xFFF00000) | Bits(mpll, 24, 24) << 19 |
                                               Bits(mpll, 4, 2) << 16 | Bits(mpll, 12, 5) << 8 |
                                               Bits(mpll, 23, 16));
}

bool CRavoClockControl::WaitForBits(std::uint32_t reg, std::uint32_t bits, const char* caller)
{
    for (std::uint32_t reads = 0; reads < kMaxWaitReads; ++reads) {
        if ((m_pDevice->MMRegRead32(reg) & bits) == bits) {
            return true;
        }
    }
    Error() << caller << " - register " << reg << " did not confirm" << std::endl;
    return false;
}

bool CRavoClockControl::ResumeDPM()
{
    const std::uint32_t sclk = m_pDevice->MMRegRead32(kSclkPowerManagement);
    const std::uint32_t mclk = m_pDevice->MMRegRead32(kMclkPowerManagement);
    m_pDevice->MMRegWrite32(kSclkPowerManagement, sclk | kPowerManagementOn);
    m_pDevice->MMRegWrite32(kMclkPowerManagement, mclk | kPowerManagementOn);
    m_pDevice->GetWattmodeControl()->EnableDPM(0, true);
    bool confirmed = WaitForBits(kRestartStatus, kRestartDone);
    const std::uint32_t spll = m_pDevice->MMRegRead32(kSpll);
    for (int edge = 0; confirmed && edge < 3; ++edge) {
        m_pDevice->MMRegWrite32(kSpll, edge % 2 == 0 ? spll | kRelatch : spll & ~kRelatch);
        confirmed = WaitForBits(kSpll, kLocked);
    }
    m_pDevice->MMRegWrite32(kSpll, spll & ~kRelatch);
    m_pDevice->MMRegWrite32(kSclkPowerManagement, sclk & ~kPowerManagementOn);
    m_pDevice->MMRegWrite32(kMclkPowerManagement, mclk & ~kPowerManagementOn);
    return confirmed;
}

bool CRavoClockControl::GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                                  ClockGetFlags flags)
{
    if (flags.IncludeDPMClocks == 0 || !IsDPMRunning()) {
        Debug() << "CRavoClockControl::GetClocks - getting VANTABIOS clocks" << std::endl;
        return CVANTABIOSClockControl::GetClocks(engineClock, memoryClock, flags);
    }
    Debug() << "CRavoClockControl::GetClocks - getting DPM clocks" << std::endl;
    const bool engine = GetDPMEngineClock(engineClock);
    const bool memory = GetDPMMemoryClock(memoryClock);
    const bool result = engine && memory;
    Debug() << std::dec << "CRavoClockControl::GetClocks - EngClock = " << *engineClock
            << std::endl;
    Debug() << "CRavoClockControl::GetClocks - MemClock = " << *memoryClock << std::endl;
    Debug() << "CRavoClockControl::GetClocks - ret = " << (result ? 1 : 0) << std::endl;
    return result;
}

std::uint32_t CRavoClockControl::CurrentProfileRegister()
{
    return kProfileOfCode[Bits(m_pDevice->MMRegRead32(kProfileIndex), 3, 2)];
}

bool CRavoClockControl::GetDPMEngineClock(std::uint32_t* clock)
{
    const std::uint32_t profile = m_pDevice->MMRegRead32(CurrentProfileRegister());
    Debug() << "CRavoClockControl::GetClocks - getting DPM ENG clocks" << std::endl;
    if ((profile & kProfileValid) == 0) {
        return false;
    }
    const std::uint32_t step = Bits(profile, 8, 4);
    if (step >= kSteps) {
        return false;
    }
    const std::uint32_t part1 = m_pDevice->MMRegRead32(kFirstStep + 2 * step);
    const std::uint32_t part2 = m_pDevice->MMRegRead32(kFirstStep + 2 * step + 1);
    std::uint32_t value = (2 * Bits(part1, 15, 9) + 2) * m_referenceClock;
    value /= Bits(part1, 18, 16) + 1;
    value /= (Bits(part1, 7, 4) + Bits(part1, 3, 0) + 1) * Bits(part2, 9, 9) + 1;
    if (Bits(part2, 30, 30) != 0) {
        value = (Bits(part2, 8, 0) * value) >> 8;
    }
    *clock = value;
    return true;
}

bool CRavoClockControl::GetDPMMemoryClock(std::uint32_t* clock)
{
    const std::uint32_t profile = m_pDevice->MMRegRead32(CurrentProfileRegister());
    Debug() << "CRavoClockControl::GetClocks - getting DPM MEM clocks" << std::endl;
    if ((profile & kProfileValid) == 0) {
        return false;
    }
    const std::uint32_t level = m_pDevice->MMRegRead32(kFirstLevel + Bits(profile, 3, 2));
    const std::uint32_t extension = m_pDevice->MMRegRead32(kMpllExtension);
    const std::uint32_t feedback = ((Bits(extension, 3, 0) * 256 + Bits(level, 15, 8)) | 1u) + 1;
    std::uint32_t value =
        feedback * m_referenceClock / (Bits(extension, 6, 4) * 8 + Bits(level, 18, 16) + 1);
    const std::uint32_t post =
        ((Bits(level, 7, 4) + Bits(level, 3, 0)) * Bits(level, 19, 19) + 1) * Bits(level, 8, 8) + 1;
    *clock = (value / post) >> 1;
    return true;
}

void CRavoClockControl::DumpDPMRegisters(const std::string& fileName)
{
    std::string text = "DPM_INDEX_REG = " + Hex8(m_dpmIndexRegister) + "\n";
    const auto line = [&](const std::string& name, std::uint32_t reg) {
        text += name + " = " + Hex8(m_pDevice->MMRegRead32(reg)) + "\n";
    };
    for (const DumpedRegister& dumped : kDumped) {
        line(dumped.name, dumped.reg);
    }
    for (std::uint32_t k = 0; k < kSteps; ++k) {
        const std::string step = "mmSCLK_FREQ_SETTING_STEP_" + std::to_string(k);
        line(step + "_PART1", kFirstStep + 2 * k);
        line(step + "_PART2", kFirstStep + 2 * k + 1);
    }
    for (std::uint32_t k = 0; k < kLevels; ++k) {
        line("mmMPLL_FREQ_LEVEL" + std::to_string(k), kFirstLevel + k);
    }
    std::string error;
    if (!pravik::platform::WriteWholeFile(fileName, text, &error)) {
        Error() << "CRavoClockControl::DumpDPMRegisters() - " << error << std::endl;
    }
}
