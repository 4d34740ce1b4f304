/*
 * Sets the north-bridge voltage through the SMU and reports the VID it runs at. Both setters
 * refuse out-of-range volts first, then clear the driver's request at the SMC, and end in
 * RequestVoltage, which asks the service and compares the SMU's VID with the target; SetVDDNB adds
 * the UNB walk just before that. A refused voltage, a failed walk or a failed service request
 * gives false, while a failed clear or a differing VID is only logged.
 */
#include "pravik/families/tezlin/tezlin_voltage_control.h"

#include <exception>
#include <ostream>
#include <stdexcept>
#include <string>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/apu/nb_pstate_walk.h"

namespace {

constexpr const char* kOwner = "CTezlinVoltageControl";
constexpr ApuSviVoltageLayout kSviLayout = {
    kOwner, 0x3F9D8, 123, false, 0x3A, 4000.0, kNbPstateWalkClearsBits14To9};

constexpr std::uint32_t kSmuVidValid = 0xC0200090;

constexpr std::uint32_t kClearDriverRequest = 0x125;

}  // namespace

CTezlinVoltageControl::CTezlinVoltageControl(CGraphicsDevice* device)
    : CApuServiceVoltageRequests(device, kSviLayout)
{
}

std::uint32_t CTezlinVoltageControl::GetSMUGNBVID()
{
    // Until this bit is set the result is 0, so RequestVoltage logs a mismatch for a nonzero
    // target.
    if ((m_pDevice->SMUINDConfigRegRead32(kSmuVidValid) & 1u) == 0) {
        return 0;
    }
    return CApuServiceVoltageRequests::GetSMUGNBVID();
}

// The argument is the whole volts times 4000, as the firmware's driver interface takes it.
void CTezlinVoltageControl::ClearDriverRequest(double volts)
{
    CSMCControl* smc = m_pDevice->GetSMCControl();
    if (smc == nullptr) {
        return;
    }
    std::uint32_t response = 0;
    // Converting a negative double to unsigned is undefined, so callers must have passed
    // RefusedVolts first.
    const auto wholeVolts = static_cast<std::uint32_t>(volts);
    if (!smc->send_cmd(kClearDriverRequest, wholeVolts * 4000, &response)) {
        Warning() << "Fail to clear voltage driver request " << std::endl;
    }
}

bool CTezlinVoltageControl::RequestVoltage(const char* operation, double volts,
                                           std::uint32_t target)
{
    if (!RequestServiceVoltage(volts)) {
        Error() << kOwner << "::" << operation << "() - voltage update by requesting failed"
                << std::endl;
        return false;
    }
    // The log line reads the VID afresh, so the printed value can differ from the one compared
    // here.
    if (GetSMUGNBVID() != target) {
        Error() << kOwner << "::" << operation << "() - voltage update failed, requested svid = 0x"
                << std::hex << target << ", current svid = 0x" << GetSMUGNBVID() << std::dec
                << std::endl;
    }
    return true;
}

bool CTezlinVoltageControl::SetVDDNB(double volts, std::uint32_t flags)
{
    Debug() << "CTezlinVoltageControl::SetVDDNB() - volt = " << volts << ", flags = 0x"
            << pravik::Hex(flags, 8) << std::endl;
    if (RefusedVolts("SetVDDNB", volts)) {
        return false;
    }
    ClearDriverRequest(volts);
    const std::uint32_t target = Volt2SVID(volts);
    // When the walk fails the service is never asked, but the driver request has already been
    // cleared.
    if (!LowerUnbTo(target)) {
        return false;
    }
    Debug() << "flags = 0x" << pravik::Hex(flags, 8) << std::endl;
    return RequestVoltage("SetVDDNB", volts, target);
}

bool CTezlinVoltageControl::SetGNBVoltageLevel(std::uint32_t /*level*/, double volts)
{
    Debug() << "CTezlinVoltageControl::SetGNBVoltageLevel() - volt = " << volts << std::endl;
    if (RefusedVolts("SetGNBVoltageLevel", volts)) {
        return false;
    }
    ClearDriverRequest(volts);
    return RequestVoltage("SetGNBVoltageLevel", volts, Volt2SVID(volts));
}

// The level is taken as a VID and converted, not used as an index; volts must not be null.
bool CTezlinVoltageControl::GetGNBVoltageLevel(std::uint32_t level, double* volts)
{
    *volts = SVID2Volt(level);
    return true;
}
