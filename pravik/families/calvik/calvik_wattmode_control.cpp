#include "pravik/families/calvik/calvik_wattmode_control.h"

#include <ostream>
#include <span>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/calvik/calvik_smc_control.h"
#include "pravik/families/shared/engines/rlc_microcode_loader.h"

namespace {

// DPM registers.
constexpr std::uint32_t kDPMFeatures = 0x19C;
constexpr std::uint32_t kDPMEnable = 0x1;
constexpr std::uint32_t kEngineClockManagement = 0x19E;
constexpr std::uint32_t kStates = 0x1A1;
constexpr std::uint32_t kStateWords = 0x1F000;
constexpr std::uint32_t kStateWordStride = 0x20;
constexpr std::uint32_t kStateActive = 1;

// SMC messages.
constexpr std::uint32_t kForceState = 0x104;
constexpr std::uint32_t kReleaseState = 0x41;
// IsForcedDPMState's answer: the SMC does not say whether a state is forced.
constexpr std::uint32_t kForcedUnknown = 3;

// RLC.
constexpr std::uint32_t kRLCCleared[] = {0xFC3, 0xFD1, 0xFD2, 0xFCB};
constexpr pravik::rlc::Registers kRLC = {0xFC0,       0x398, 1u << 13, (1u << 19) | (1u << 20),
                                         kRLCCleared, 0xFCB, 0xFCC,    0x1C0};
// Words 1336 on are zero.
constexpr pravik::rlc::BuiltInImage kRLCImage = {CCalvikWattmodeControl::kRLCImageWords, 1336,
                                                 0x3C000000, 0x85EBCA77};

}  // namespace

CCalvikWattmodeControl::CCalvikWattmodeControl(CGraphicsDevice* device)
    : CGlentWattmodeControl(device)
{
    Debug() << "CCalvikWattmodeControl::CCalvikWattmodeControl()" << std::endl;
}

CCalvikWattmodeControl::~CCalvikWattmodeControl() = default;

CCalvikSMCControl* CCalvikWattmodeControl::RunningSMC(const char* operation)
{
    auto* smc = dynamic_cast<CCalvikSMCControl*>(m_pDevice->GetSMCControl());
    if (smc == nullptr || !smc->IsSMCRunning()) {
        Debug() << "CCalvikWattmodeControl::" << operation << "() : SMC not active" << std::endl;
        return nullptr;
    }
    return smc;
}

std::uint32_t CCalvikWattmodeControl::ForceDPMState(std::uint32_t controller, std::uint32_t state)
{
    if (controller != kDPMController) {
        return 2;
    }
    if (state >= GetMaxNumDPMStates(kDPMController)) {
        return 1;
    }
    CCalvikSMCControl* smc = RunningSMC("ForceDPMState");
    if (smc == nullptr) {
        return 1;
    }
    if (!smc->set_cmd_option(state)) {
        Debug() << "CCalvikWattmodeControl::ForceDPMState() : Failure in set_cmd_option()"
                << std::endl;
        return 1;
    }
    if (!smc->send_cmd(kForceState)) {
        Debug() << "CCalvikWattmodeControl::ForceDPMState() : Failure in send_cmd()" << std::endl;
        return 1;
    }
    return 0;
}

std::uint32_t CCalvikWattmodeControl::UnForceDPMState(std::uint32_t controller)
{
    if (controller != kDPMController) {
        return 2;
    }
    CCalvikSMCControl* smc = RunningSMC("UnForceDPMState");
    if (smc == nullptr) {
        return 1;
    }
    if (!smc->send_cmd(kReleaseState)) {
        Debug() << "CCalvikWattmodeControl::UnForceDPMState() : Failure in send_cmd()" << std::endl;
        return 1;
    }
    return 0;
}

std::uint32_t CCalvikWattmodeControl::IsForcedDPMState(std::uint32_t controller)
{
    if (controller != kDPMController) {
        return 2;
    }
    return RunningSMC("IsForcedDPMState") == nullptr ? 1 : kForcedUnknown;
}

bool CCalvikWattmodeControl::IsDPMEnabled(std::uint32_t controller)
{
    return controller == kDPMController && (m_pDevice->MMRegRead32(kDPMFeatures) & kDPMEnable) != 0;
}

bool CCalvikWattmodeControl::EnableDPM(std::uint32_t controller, bool enable)
{
    if (controller != kDPMController) {
        return false;
    }
    const std::uint32_t features = m_pDevice->MMRegRead32(kDPMFeatures) & ~kDPMEnable;
    m_pDevice->MMRegWrite32(kDPMFeatures, features | (enable ? kDPMEnable : 0));
    return true;
}

std::uint32_t CCalvikWattmodeControl::GetCurrentDPMState(std::uint32_t controller)
{
    return controller == kDPMController ? (m_pDevice->MMRegRead32(kStates) >> 4) & 0xF : 0;
}

bool CCalvikWattmodeControl::IsDpmStateActive(std::uint32_t controller, std::uint32_t state)
{
    if (controller != kDPMController || state >= kDPMStates) {
        return false;
    }
    const std::uint32_t word =
        m_pDevice->SMUINDConfigRegRead32(kStateWords + kStateWordStride * state);
    return (word & 0xFF) == kStateActive;
}

// The report prints state indices as numbers, also those of 8 and more.
CGlentWattmodeControl::DPMReportSources CCalvikWattmodeControl::ReadDPMReportSources()
{
    const std::uint32_t states = m_pDevice->MMRegRead32(kStates);
    return {.features = m_pDevice->MMRegRead32(kDPMFeatures),
            .engineClockManagement = m_pDevice->MMRegRead32(kEngineClockManagement),
            .currentState = (states >> 8) & 0xFF,
            .targetState = (states >> 16) & 0xFF};
}

bool CCalvikWattmodeControl::LoadRLCMicroCode(bool force)
{
    static const std::vector<std::uint32_t> image = pravik::rlc::BuildImage(kRLCImage);
    return pravik::rlc::Load(
        *m_pDevice, kRLC, [] { return std::span(image); }, force);
}
