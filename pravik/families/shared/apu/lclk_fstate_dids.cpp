#include "pravik/families/shared/apu/lclk_fstate_dids.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/gnb_dpm_control.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kLclkFstates = 8;

bool Failed(const char* owner, const char* text)
{
    Error() << owner << "::SetLCLK() - " << text << std::endl;
    return false;
}

}  // namespace

bool SetLclkDidOfAllFstates(CGraphicsDevice& device, std::uint32_t did, const char* owner)
{
    CGNBDPMControl* dpm = device.GetGNBDPMControl();
    if (dpm == nullptr) {
        return false;
    }
    if (!dpm->SetDPMControl(0)) {
        return Failed(owner, "Failed to disable LCLK DPM");
    }
    for (std::uint32_t state = 0; state < kLclkFstates; ++state) {
        if (!dpm->SetFstateLCLKDID(state, did)) {
            return Failed(owner, "Failed to set LCLK DID");
        }
    }
    if (!dpm->SetDPMControl(1)) {
        return Failed(owner, "Failed to re-enable LCLK DPM");
    }
    return true;
}
