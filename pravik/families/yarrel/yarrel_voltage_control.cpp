#include "pravik/families/yarrel/yarrel_voltage_control.h"

#include <ostream>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr ApuSviVoltageLayout kSviLayout = {"CYarrelVoltageControl", 0x1F428, 123, false};

constexpr std::uint32_t kSmuVid = 0xC0200094;

constexpr std::uint32_t kSetVoltageService = 0x3B;
constexpr double kServiceUnitsPerVolt = 1000.0;

// The CG client of the request that carries VDDNB.
constexpr std::uint32_t kVddnbClient = 1;

}  // namespace

CYarrelVoltageControl::CYarrelVoltageControl(CGraphicsDevice* device)
    : CCalvikVoltageControl(device, kSviLayout)
{
}

std::uint32_t CYarrelVoltageControl::GetSMUGNBVID()
{
    return (m_pDevice->SMUINDConfigRegRead32(kSmuVid) >> 1) & 0xFF;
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

bool CYarrelVoltageControl::GetGNBVoltageRequest(std::uint32_t id, std::uint32_t* vid,
                                                 double* volts, bool* forced, bool* valid)
{
    return GetServiceClientRequest(
        id, [this] { return GetSMUGNBVID(); }, vid, volts, forced, valid);
}

bool CYarrelVoltageControl::SetGNBVoltageRequest(std::uint32_t id, std::uint32_t vid,
                                                 std::uint32_t forced, bool /*valid*/)
{
    return SendServiceVoltage(kSetVoltageService, kServiceUnitsPerVolt, id, vid, forced);
}
