// The DPM queries, the status report, the RLC load and the SCLK save and restore of the Glent
// Wattmode control.
#include <sstream>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/base/text_copy.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/glent/glent_wattmode_control.h"
#include "pravik/families/shared/engines/rlc_microcode_loader.h"

namespace {

// DPM registers.
constexpr std::uint32_t kDPMControl = 0x1B8;
constexpr std::uint32_t kForcedStateBits = 0x7;
constexpr std::uint32_t kForce = 1u << 3;
constexpr unsigned kDPMEnableShift = 18;
constexpr std::uint32_t kDPMEnable = 1u << kDPMEnableShift;
constexpr std::uint32_t kActiveLow = 0x1A1;
constexpr std::uint32_t kActiveHigh = 0x1A2;
constexpr std::uint32_t kStates = 0x19B;
constexpr std::uint32_t kGeneral = 0x18F;
constexpr std::uint32_t kEngineClockManagement = 0x191;

// The engine clock divider.
constexpr std::uint32_t kSCLKControl = 0x180;
constexpr std::uint32_t kSCLKStatus = 0x181;
constexpr std::uint32_t kSCLKDone = 0x1;
constexpr std::uint32_t kCurrentDividers = 0x188;
constexpr unsigned kCurrentSCLKShift = 8;
constexpr std::uint32_t kDividerBits = 0x7F;

// RLC.
constexpr std::uint32_t kRLCCleared[] = {0xFC4, 0xFC3, 0xFC8, 0xFC7, 0xFC5,
                                         0xFC6, 0xFD1, 0xFD2, 0xFCB};
constexpr pravik::rlc::Registers kRLC = {
    0xFC0, 0x398, 1u << 13, (1u << 1) | (1u << 19) | (1u << 20), kRLCCleared, 0xFCB, 0xFCC, 0x1C0};
// Words 443 on are zero.
constexpr pravik::rlc::BuiltInImage kRLCImage = {CGlentWattmodeControl::kRLCImageWords, 443,
                                                 0x2C000000, 0x9E3779B1};

const char* const kDescriptions[] = {"Low", "Medium", "High"};

const char* OnOff(bool on)
{
    return on ? "ON" : "OFF";
}

bool Bit(std::uint32_t value, unsigned bit)
{
    return ((value >> bit) & 1u) != 0;
}

std::uint32_t CurrentState(std::uint32_t states)
{
    return (states >> 9) & 0x7;
}

}  // namespace

std::uint32_t CGlentWattmodeControl::ReadModifyWrite(std::uint32_t reg, std::uint32_t clear,
                                                     std::uint32_t set)
{
    const std::uint32_t value = m_pDevice->MMRegRead32(reg);
    m_pDevice->MMRegWrite32(reg, (value & ~clear) | set);
    return value;
}

std::uint32_t CGlentWattmodeControl::ForceDPMState(std::uint32_t controller, std::uint32_t state)
{
    if (controller != kDPMController) {
        return 2;
    }
    if (!IsDpmStateActive(kDPMController, state)) {
        return 1;
    }
    ReadModifyWrite(kDPMControl, kForcedStateBits, state & kForcedStateBits);
    ReadModifyWrite(kDPMControl, 0, kForce);
    return 0;
}

std::uint32_t CGlentWattmodeControl::UnForceDPMState(std::uint32_t controller)
{
    if (controller != kDPMController) {
        return 2;
    }
    ReadModifyWrite(kDPMControl, kForce, 0);
    return 0;
}

std::uint32_t CGlentWattmodeControl::IsForcedDPMState(std::uint32_t controller)
{
    if (controller != kDPMController) {
        return 2;
    }
    return (m_pDevice->MMRegRead32(kDPMControl) & kForce) != 0 ? 0 : 1;
}

std::uint32_t CGlentWattmodeControl::GetDPMStatus(std::uint32_t controller)
{
    return controller == kDPMController ? 0 : 2;
}

bool CGlentWattmodeControl::IsDPMEnabled(std::uint32_t controller)
{
    return controller == kDPMController && (m_pDevice->MMRegRead32(kDPMControl) & kDPMEnable) != 0;
}

bool CGlentWattmodeControl::EnableDPM(std::uint32_t controller, bool enable)
{
    if (controller != kDPMController) {
        return false;
    }
    ReadModifyWrite(kDPMControl, kDPMEnable, enable ? kDPMEnable : 0);
    return true;
}

std::uint32_t CGlentWattmodeControl::GetCurrentDPMState(std::uint32_t controller)
{
    return controller == kDPMController ? CurrentState(m_pDevice->MMRegRead32(kStates)) : 0;
}

std::uint32_t CGlentWattmodeControl::GetMaxNumDPMStates(std::uint32_t controller)
{
    return controller == kDPMController ? kDPMStates : 0;
}

bool CGlentWattmodeControl::GetDPMStateDescription(std::uint32_t controller, std::uint32_t state,
                                                   char* buffer, std::uint32_t size)
{
    if (buffer == nullptr || size == 0 || controller != kDPMController) {
        return false;
    }
    buffer[0] = '\0';
    if (state >= std::size(kDescriptions)) {
        return false;
    }
    return pravik::CopyTextToBuffer(kDescriptions[state], buffer, size);
}

bool CGlentWattmodeControl::IsDpmStateActive(std::uint32_t controller, std::uint32_t state)
{
    if (controller != kDPMController || state >= kDPMStates) {
        return false;
    }
    const std::uint32_t reg = state < 4 ? kActiveLow : kActiveHigh;
    return Bit(m_pDevice->MMRegRead32(reg), 8 * (state & 3) + 7);
}

bool CGlentWattmodeControl::QueryDPMStatusReport(char* buffer, std::uint32_t size,
                                                 std::uint32_t /*detail*/)
{
    return buffer != nullptr && pravik::CopyTextToBuffer(DPMStatusReport(), buffer, size);
}

CGlentWattmodeControl::DPMReportSources CGlentWattmodeControl::ReadDPMReportSources()
{
    const std::uint32_t states = m_pDevice->MMRegRead32(kStates);
    return {.features = m_pDevice->MMRegRead32(kGeneral),
            .engineClockManagement = m_pDevice->MMRegRead32(kEngineClockManagement),
            .currentState = CurrentState(states),
            .targetState = (states >> 6) & 0x7};
}

std::string CGlentWattmodeControl::DPMStatusReport()
{
    std::ostringstream report;
    if (!IsDPMEnabled(kDPMController)) {
        report << "        Power Management Disabled.\n";
        return report.str();
    }
    const DPMReportSources sources = ReadDPMReportSources();
    const std::uint32_t general = sources.features;
    const std::uint32_t engine = sources.engineClockManagement;
    report << "\n          [Global Power Management Control]\n\n";
    report << "                        ACPI : " << OnOff(Bit(general, 1)) << "\n";
    report << "                   GEN2 PCIE : " << OnOff(Bit(general, 4)) << "\n";
    report << "                    AVP SCLK : " << OnOff(Bit(general, 12)) << "\n";
    report << "                   IDCT SCLK : " << OnOff(Bit(general, 13)) << "\n";
    report << "       SCLK Power Management : " << OnOff(!Bit(engine, 0)) << "\n";
    report << "           Dynamic GFX clock : " << OnOff(Bit(engine, 7)) << "\n";
    report << "\n        [CURRENT STATUS]\n\n";
    report << "         CURRENT STATE : " << sources.currentState << "\n";
    report << "          TARGET STATE : " << sources.targetState << "\n";
    report << "    CURRENT SCLK INDEX : " << sources.currentState << "\n\n";
    return report.str();
}

bool CGlentWattmodeControl::LoadRLCMicroCode(bool force)
{
    static const std::vector<std::uint32_t> image = pravik::rlc::BuildImage(kRLCImage);
    return pravik::rlc::Load(
        *m_pDevice, kRLC, [] { return std::span(image); }, force);
}

bool CGlentWattmodeControl::WaitSCLKDone(const char* operation)
{
    for (std::uint32_t read = 0; read < kSCLKDoneReads; ++read) {
        if ((m_pDevice->MMRegRead32(kSCLKStatus) & kSCLKDone) != 0) {
            return true;
        }
    }
    Error() << "CGlentWattmodeControl::" << operation << "() - SCLK divider change not done after "
            << std::dec << kSCLKDoneReads << " reads" << std::endl;
    return false;
}

bool CGlentWattmodeControl::SaveSCLK()
{
    m_savedDPMEnable = (ReadModifyWrite(kDPMControl, kDPMEnable, 0) >> kDPMEnableShift) & 1u;
    m_savedSCLKDivider =
        (m_pDevice->MMRegRead32(kCurrentDividers) >> kCurrentSCLKShift) & kDividerBits;
    m_bSCLKSaved = true;
    if (!WaitSCLKDone("SaveSCLK")) {
        return false;
    }
    ReadModifyWrite(kSCLKControl, 0, kDividerBits);
    return WaitSCLKDone("SaveSCLK");
}

// The DPM enable comes back also when the divider change is not seen done.
void CGlentWattmodeControl::RestoreSCLK()
{
    if (!m_bSCLKSaved) {
        Error() << "CGlentWattmodeControl::RestoreSCLK() - saved SCLK information not available"
                << std::endl;
        return;
    }
    ReadModifyWrite(kSCLKControl, kDividerBits, m_savedSCLKDivider);
    WaitSCLKDone("RestoreSCLK");
    ReadModifyWrite(kDPMControl, kDPMEnable, m_savedDPMEnable << kDPMEnableShift);
    m_bSCLKSaved = false;
}
