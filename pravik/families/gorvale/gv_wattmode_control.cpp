#include "pravik/families/gorvale/gv_wattmode_control.h"

#include <array>
#include <ostream>
#include <sstream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/base/text_copy.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kGeneralPowerManagement = 480;
constexpr std::uint32_t kDPMEnable = 0x1;
constexpr std::uint32_t kEngineClockPowerManagement = 482;
constexpr std::uint32_t kTargetAndCurrentState = 486;
constexpr std::uint32_t kDPMSettle = 100000;  // us
constexpr std::uint32_t kStepDown = 0x19;
constexpr std::uint32_t kStepUp = 0x18;
constexpr std::uint32_t kForced = 0;
constexpr std::uint32_t kForceFailed = 1;
constexpr std::uint32_t kOtherDomain = 2;
constexpr std::uint32_t kMostStates = 5;

std::uint32_t Bits(std::uint32_t value, unsigned high, unsigned low)
{
    return (value >> low) & ((1u << (high - low + 1)) - 1);
}

bool Bit(std::uint32_t value, unsigned bit)
{
    return (value >> bit & 1u) != 0;
}

const char* OnOff(bool on)
{
    return on ? "ON" : "OFF";
}

// The report's name of a state field; the number itself past the named ones.
std::string ReportName(std::uint32_t state)
{
    static const char* const kNames[] = {"LOW", "MEDIUM", "HIGH", "BOOST"};
    return state < std::size(kNames) ? kNames[state] : std::to_string(state);
}

const char* DescriptionOf(std::uint32_t state, std::uint32_t states)
{
    static const std::array<const char*, kMostStates> kFive = {"Low", "Medium", "High1", "High2",
                                                               "Boost"};
    static const std::array<const char*, kMostStates> kOther = {"Low", "Medium", "High", "Boost",
                                                                "Boost"};
    return (states == kMostStates ? kFive : kOther)[state];
}

}  // namespace

CGVWattmodeControl::CGVWattmodeControl(CGraphicsDevice* device) : CFVWattmodeControl(device) {}

bool CGVWattmodeControl::IsDPMEnabled(std::uint32_t domain)
{
    return domain == kDPMDomain &&
           (m_pDevice->MMRegRead32(kGeneralPowerManagement) & kDPMEnable) != 0;
}

bool CGVWattmodeControl::EnableDPM(std::uint32_t domain, bool enable)
{
    if (domain != kDPMDomain) {
        return false;
    }
    const std::uint32_t value = m_pDevice->MMRegRead32(kGeneralPowerManagement);
    m_pDevice->MMRegWrite32(kGeneralPowerManagement,
                            enable ? value | kDPMEnable : value & ~kDPMEnable);
    m_pDevice->MicroSecondDelay(kDPMSettle);
    return true;
}

std::uint32_t CGVWattmodeControl::GetCurrentDPMState(std::uint32_t domain)
{
    return domain == kDPMDomain ? Bits(m_pDevice->MMRegRead32(kTargetAndCurrentState), 7, 4) : 0;
}

bool CGVWattmodeControl::GetDPMStateDescription(std::uint32_t domain, std::uint32_t state,
                                                char* buffer, std::uint32_t size)
{
    if (buffer == nullptr || size == 0 || domain != kDPMDomain) {
        return false;
    }
    buffer[0] = '\0';
    const std::uint32_t states = GetMaxNumDPMStates(kDPMDomain);
    if (state >= states || state >= kMostStates) {
        return false;
    }
    std::string text = DescriptionOf(state, states);
    if (!IsDpmStateActive(kDPMDomain, state)) {
        text += " (Inactive)";
    }
    return pravik::CopyTextToBuffer(text, buffer, size);
}

std::uint32_t CGVWattmodeControl::ForceDPMState(std::uint32_t domain, std::uint32_t state)
{
    if (domain != kDPMDomain) {
        return kOtherDomain;
    }
    if (state >= GetMaxNumDPMStates(kDPMDomain)) {
        Debug() << "CGVWattmodeControl::ForceDPMState() : state is out of range." << std::endl;
        return kForceFailed;
    }
    if (!IsSMCRunning()) {
        Debug() << "CGVWattmodeControl::ForceDPMState() : SMC not active" << std::endl;
        return kForceFailed;
    }
    Debug() << std::dec << "CGVWattmodeControl::ForceDPMState() : forcing to state " << state
            << std::endl;
    EnableDPM(kDPMDomain, false);
    const std::uint32_t current = GetCurrentDPMState(kDPMDomain);
    const std::uint32_t message = state < current ? kStepDown : kStepUp;
    const std::uint32_t steps = state < current ? current - state : state - current;
    for (std::uint32_t step = 0; step < steps; ++step) {
        if (!SendSMC(message)) {
            Debug() << std::dec << "CGVWattmodeControl::ForceDPMState() : failed to send smc msg 0x"
                    << std::hex << message << std::dec << state << std::endl;
            return kForceFailed;
        }
    }
    return kForced;
}

bool CGVWattmodeControl::QueryDPMStatusReport(char* buffer, std::uint32_t size,
                                              std::uint32_t /*detail*/)
{
    return buffer != nullptr && pravik::CopyTerminatedText(GorvaleDPMStatusReport(), buffer, size);
}

std::string CGVWattmodeControl::GorvaleDPMStatusReport()
{
    const std::uint32_t general = m_pDevice->MMRegRead32(kGeneralPowerManagement);
    std::ostringstream report;
    if ((general & kDPMEnable) == 0) {
        report << "        Power Management Disabled.\n";
        return report.str();
    }
    const std::uint32_t engine = m_pDevice->MMRegRead32(kEngineClockPowerManagement);
    report << "\n          [Global Power Management Control]\n\n";
    report << "                      ACPI : " << OnOff(Bit(general, 1)) << "\n";
    report << "        Thermal Protection : " << OnOff(!Bit(general, 2)) << "\n";
    report << "     SCLK Power Management : " << OnOff(!Bit(engine, 0)) << "\n";
    report << "  Voltage Power Management : " << OnOff(Bit(general, 10)) << "\n";
    report << "         Dynamic GFX clock : " << OnOff(Bit(engine, 7)) << "\n";
    const std::uint32_t state = m_pDevice->MMRegRead32(kTargetAndCurrentState);
    report << "\n                   [CURRENT STATUS]\n\n";
    report << "             CURRENT STATE : " << ReportName(Bits(state, 7, 4)) << "\n";
    report << "              TARGET STATE : " << ReportName(Bits(state, 3, 0)) << "\n";
    report << "        CURRENT SCLK INDEX : " << Bits(state, 20, 16) << "\n";
    report << "        CURRENT MCLK INDEX : " << Bits(state, 11, 8) << "\n";
    report << "         CURRENT VID INDEX : " << Bits(state, 29, 28) << "\n\n";
    return report.str();
}

void CGVWattmodeControl::ResetSMIOStatus()
{
    Debug() << "CGVWattmodeControl::ResetSMIOStatus() - SMIO status reset is no longer required."
            << std::endl;
}
