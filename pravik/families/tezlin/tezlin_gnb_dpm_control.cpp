#include "pravik/families/tezlin/tezlin_gnb_dpm_control.h"

#include "pravik/families/tezlin/tezlin_clock_control.h"
#include "pravik/families/tezlin/tezlin_graphics_device.h"

namespace {

constexpr std::uint32_t kRunning = 1u << 2;

constexpr CCalvikGNBDPMControl::Layout kTezlinLayout{
    .classPrefix = "CTezlinGNBDPMControl::",
    .firstState = CTezlinGNBDPMControl::kFirstState,
    .stateStride = CTezlinGNBDPMControl::kStateStride,
    .control = CTezlinGNBDPMControl::kControl,
    .currentState = CTezlinGNBDPMControl::kCurrentState,
    .forcedState = CTezlinGNBDPMControl::kForcedState,
    .validShift = 24,
    .didShift = 16,
    .vidShift = 8,
    .enableShift = 24,
    .entryOperation = nullptr};

}  // namespace

CTezlinGNBDPMControl::CTezlinGNBDPMControl(CTezlinGraphicsDevice* device)
    : CCalvikGNBDPMControl(device, kTezlinLayout), m_pTezlinDevice(device)
{
}

bool CTezlinGNBDPMControl::DividedMainPll(std::uint32_t did, std::uint32_t* clock)
{
    auto* control = dynamic_cast<CTezlinClockControl*>(m_pTezlinDevice->GetClockControl());
    std::uint32_t pll = 0;
    double divisor = 0.0;
    if (control == nullptr || !control->GetMAINPLLCLK(&pll) ||
        !CTezlinClockControl::DecodeDivider(did, &divisor) || divisor <= 0.0) {
        return false;
    }
    *clock = static_cast<std::uint32_t>(pll / divisor);
    return true;
}

bool CTezlinGNBDPMControl::IsLCLKDPMEnabled()
{
    return (ReadSmuLogged("CurrentLCLKDPMStatus", kStatus) & kRunning) != 0;
}

std::uint32_t CTezlinGNBDPMControl::ApplyService(bool on) const
{
    return on ? kEnableService : kDisableService;
}
