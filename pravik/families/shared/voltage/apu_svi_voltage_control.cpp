#include "pravik/families/shared/voltage/apu_svi_voltage_control.h"

#include <exception>
#include <ostream>
#include <stdexcept>
#include <string>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/apu/nb_pstate_walk.h"
#include "pravik/families/shared/voltage/svi_vid_coding.h"

namespace {

constexpr std::uint32_t kSvi2 = 1u << 29;
constexpr NbPstateVidLayout kUnbLayout = {10, 0x7F, 21, 12, 23, 7};
constexpr std::uint32_t kSvi2TopVid = pravik::svi::kSvi2ZeroVid;
constexpr std::uint32_t kSvi1TopVid = 125;
constexpr double kTopVolts = 1.55;

}  // namespace

CApuSviVoltageControl::CApuSviVoltageControl(CGraphicsDevice* device,
                                             const ApuSviVoltageLayout& layout)
    : CApuVoltageControl(device, layout.owner), m_layout(layout)
{
    m_bSVI2 = (device->SMUINDConfigRegRead32(layout.sviModeRegister) & kSvi2) != 0;
}

bool CApuSviVoltageControl::ApplyGNBVoltageLevel(std::uint32_t /*level*/)
{
    NotAvailable("ApplyGNBVoltageLevel");
}

double CApuSviVoltageControl::SVID2Volt(std::uint32_t vid) const
{
    return pravik::svi::VoltsOfVid(m_layout.owner, m_bSVI2, vid, m_layout.lastSvi1VoltVid);
}

std::uint32_t CApuSviVoltageControl::Volt2SVID(double volts) const
{
    return pravik::svi::VidOfVolts(m_layout.owner, m_bSVI2, volts);
}

bool CApuSviVoltageControl::VoltsInRange(double volts)
{
    return volts >= 0.0 && volts <= kTopVolts;
}

bool CApuSviVoltageControl::RefusedVolts(const char* operation, double volts) const
{
    if (VoltsInRange(volts)) {
        return false;
    }
    Error() << m_layout.owner << "::" << operation << "() - voltage " << volts
            << " has no VID (0 to 1.55 V)" << std::endl;
    return true;
}

std::uint32_t CApuSviVoltageControl::SVIDFromUNB()
{
    NbPstateFunctionAccess access(*m_pDevice);
    return VidOfCurrentNbPstate(access, kUnbLayout, m_layout.owner);
}

bool CApuSviVoltageControl::AdjustVDDNBFromUNB(std::uint32_t vid)
{
    NbPstateFunctionAccess access(*m_pDevice);
    return WalkNbPstatesToVid(access, kUnbLayout, m_layout.owner, vid, m_layout.walkClearedControl);
}

double CApuSviVoltageControl::GetVDDNB(std::uint32_t flags)
{
    Debug() << m_layout.owner << "::GetVDDNB() - flags = 0x" << pravik::Hex(flags, 8) << std::endl;
    NbPstateFunctionAccess access(*m_pDevice);
    const std::uint32_t vid = NbPstateStatusVid(access, kUnbLayout);
    Debug() << m_layout.owner << "::SVIDFromUNB() - svid = 0x" << std::hex << vid << std::dec
            << std::endl;
    return SVID2Volt(vid);
}

bool CApuSviVoltageControl::GetGNBVoltageFromCNB(double* volts)
{
    Debug() << m_layout.owner << "::GetGNBVoltageFromCNB()" << std::endl;
    try {
        *volts = SVID2Volt(SVIDFromUNB());
        return true;
    } catch (const std::exception& error) {
        Error() << m_layout.owner << "::GetGNBVoltageFromCNB() - exception: " << error.what()
                << std::endl;
        return false;
    }
}

std::uint32_t CApuSviVoltageControl::CnbVid()
{
    Debug() << "Obtain CNB Settings" << std::endl;
    const std::uint32_t current = SVIDFromUNB();
    Debug() << "svid_from_cnb = 0x" << std::hex << current << std::dec << std::endl;
    return current;
}

bool CApuSviVoltageControl::LowerUnbTo(std::uint32_t target)
{
    if (CnbVid() >= target) {
        return true;
    }
    Debug() << "target_svid = 0x" << std::hex << target << std::dec << std::endl;
    if (AdjustVDDNBFromUNB(target)) {
        return true;
    }
    Error() << "Failed to update VDDNB request from UNB. Cannot set target VDDNB." << std::endl;
    return false;
}

bool CApuSviVoltageControl::SetGNBVoltageFromCNB(double volts)
{
    Debug() << m_layout.owner << "::SetGNBVoltageFromCNB() - volt = " << volts << std::endl;
    if (RefusedVolts("SetGNBVoltageFromCNB", volts)) {
        return false;
    }
    try {
        const std::uint32_t target = Volt2SVID(volts);
        CnbVid();
        return AdjustVDDNBFromUNB(target) || !m_layout.cnbChangeReportsWalk;
    } catch (const std::exception& error) {
        Error() << m_layout.owner << "::SetGNBVoltageFromCNB() - exception: " << error.what()
                << std::endl;
        return false;
    }
}

bool CApuSviVoltageControl::GetServiceClientRequest(std::uint32_t id,
                                                    const std::function<std::uint32_t()>& smuVid,
                                                    std::uint32_t* vid, double* volts, bool* forced,
                                                    bool* valid)
{
    Debug() << m_layout.owner << "::GetGNBVoltageRequest() - id = " << std::dec
            << static_cast<std::int32_t>(id) << std::endl;
    if (id <= 5 || id == 9) {
        return false;
    }
    if (id == 8) {
        *volts = GetVDDNB(0);
        *vid = 0;
        *valid = true;
        *forced = false;
        return true;
    }
    if (id != 6 && id != 7) {
        Error() << m_layout.owner << "::GetGNBVoltageRequest() - invalid client id = "
                << static_cast<std::int32_t>(id) << std::endl;
        return false;
    }
    *vid = id == 6 ? smuVid() : SVIDFromUNB();
    *valid = true;
    *forced = false;
    *volts = SVID2Volt(*vid);
    Debug() << m_layout.owner << "::GetGNBVoltageRequest() - id = " << id << ", vid = " << *vid
            << ", voltage = " << *volts << std::endl;
    return true;
}

bool CApuSviVoltageControl::VidOfVoltsFromZero(double volts, std::uint32_t* vid) const
{
    if (!(volts >= 0.0)) {
        Error() << m_layout.owner << "::GetGNBVoltageIDFromVoltage() - voltage " << volts
                << " has no VID" << std::endl;
        return false;
    }
    *vid = Volt2SVID(volts);
    return true;
}

bool CApuSviVoltageControl::RequestServiceVoltage(double volts)
{
    const auto argument = static_cast<std::uint32_t>(volts * m_layout.serviceUnitsPerVolt);
    return m_pDevice->SMU_BIOS_ServiceRequest(m_layout.setVoltageService, argument);
}

bool CApuSviVoltageControl::SendServiceVoltage(std::uint32_t id, std::uint32_t vid,
                                               std::uint32_t forced)
{
    Debug() << m_layout.owner << "::SetGNBVoltageRequest() - id = " << std::dec << id
            << ", vid = " << vid << ", forced = " << forced << std::endl;
    return RequestServiceVoltage(SVID2Volt(vid));
}

bool CApuSviVoltageControl::GetGNBVoltageIDMax(std::uint32_t* highestVid)
{
    *highestVid = m_bSVI2 ? kSvi2TopVid : kSvi1TopVid;
    return true;
}

bool CApuSviVoltageControl::GetGNBVoltageFromID(std::uint32_t vid, double* volts)
{
    if (vid > (m_bSVI2 ? kSvi2TopVid : kSvi1TopVid)) {
        return false;
    }
    *volts = SVID2Volt(vid);
    return true;
}
