#include "pravik/families/yarrel/yarrel_voltage_control.h"

#include <ostream>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/apu/nb_pstate_walk.h"

namespace {

constexpr const char* kOwner = "CYarrelVoltageControl";
constexpr ApuSviVoltageLayout kSviLayout = {
    kOwner, 0x1F428, 123, false, 0x3B, 1000.0, kNbPstateWalkKeepsBit12};

// The CG client of the request that carries VDDNB.
constexpr std::uint32_t kVddnbClient = 1;

}  // namespace

CYarrelVoltageControl::CYarrelVoltageControl(CGraphicsDevice* device)
    : CApuServiceVoltageRequests(device, kSviLayout)
{
}

bool CYarrelVoltageControl::SetVDDNB(double volts, std::uint32_t flags)
{
    Debug() << "CYarrelVoltageControl::SetVDDNB() - volt = " << volts << ", flags = 0x"
            << pravik::Hex(flags, 8) << std::endl;
    if (RefusedVolts("SetVDDNB", volts)) {
        return false;
    }
    const std::uint32_t target = Volt2SVID(volts);
    if (!LowerUnbTo(target)) {
        return false;
    }
    Debug() << "flags = 0x" << pravik::Hex(flags, 8) << std::endl;
    if (!SetGNBVoltageRequest(kVddnbClient, target, 0, true)) {
        Error() << "CYarrelVoltageControl::SetVDDNB() - voltage update by requesting failed"
                << std::endl;
        return false;
    }
    return true;
}
