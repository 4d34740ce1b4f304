#include "pravik/device/controls/wattmode_voltage_control.h"

#include <algorithm>
#include <memory>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/controls/driver_power_states.h"
#include "pravik/device/controls/generic_voltage_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/hwaccess/environment/yadx_wrapper.h"

namespace {

namespace driverstates = pravik::driverstates;

// The table holds millivolts as u16.
constexpr std::uint32_t kHighestMillivolts = 0xFFFF;

// The texts of one rail's operations.
struct RailTexts {
    const char* setter;
    const char* set;
    const char* newValue;
    const char* exception;
    const char* volt;
    const char* restartFailed;
};

const RailTexts& TextsOf(CVoltageControl::Rail rail)
{
    static const RailTexts vddc{
        "CWattmodeVoltageControl::SetVDDC()",
        "CWattmodeVoltageControl::SetWattmodeVDDC()",
        "CWattmodeVoltageControl::SetWattmodeVDDC() - new VDDC = ",
        "CWattmodeVoltageControl::SetWattmodeVDDC() - exception while updating wattmode table",
        "CWattmodeVoltageControl::SetVDDC(), volt = ",
        "CWattmodeVoltageControl::SetVDDC() FAIL while restarting wattmode."};
    static const RailTexts vddci{
        "CWattmodeVoltageControl::SetVDDCI()",
        "CWattmodeVoltageControl::SetWattmodeVDDCI()",
        "CWattmodeVoltageControl::SetWattmodeVDDCI() - new VDDCI = ",
        "CWattmodeVoltageControl::SetWattmodeVDDCI() - exception while updating wattmode table",
        "CWattmodeVoltageControl::SetVDDCI(), volt = ",
        "CWattmodeVoltageControl::SetVDDCI() FAIL while restarting wattmode."};
    return rail == CVoltageControl::kRailVDDC ? vddc : vddci;
}

}  // namespace

CWattmodeVoltageControl::CWattmodeVoltageControl(CGraphicsDevice* device) : CVoltageControl(device)
{
    initHDC();
    if (CVoltageControl* vid = device->GetVIDVoltageControl(); vid != nullptr) {
        m_pVIDControl = vid;
    }
    initVoltageList();
}

CWattmodeVoltageControl::~CWattmodeVoltageControl() = default;

bool CWattmodeVoltageControl::initHDC()
{
    if (m_DriverID.nameValid != 0) {
        return true;
    }
    Debug() << "CWattmodeVoltageControl::initHDC:Device Handle = " << m_pDevice->GetDeviceIndex()
            << std::endl;
    m_DriverID = pravik::toolroot::Environment()->GetDriverIDInfo(m_pDevice);
    return m_DriverID.nameValid != 0;
}

bool CWattmodeVoltageControl::initVoltageList()
{
    CWattmodeTable* table =
        driverstates::DeviceTable(m_pDevice, "CWattmodeVoltageControl::initVoltageList()");
    if (table == nullptr) {
        return false;
    }
    if (m_pDevice->GetVBIOSImage() == nullptr) {
        Error() << "CWattmodeVoltageControl::CWattmodeVoltageControl() - cannot find valid ROM "
                   "image."
                << std::endl;
        return false;
    }
    try {
        const std::unique_ptr<CWattmodeTable> boot = table->Clone();
        if (boot == nullptr || !boot->Initialize()) {
            return false;
        }
        bool result = false;
        if (boot->GetVDDCList(m_VDDCList) > 0) {
            VDDCSupported = true;
            Debug() << "CWattmodeVoltageControl::CWattmodeVoltageControl() - VDDC supported"
                    << std::endl;
            result = true;
        }
        if (boot->GetVDDCIList(m_VDDCIList) > 0) {
            VDDCISupported = true;
            result = true;
        }
        return result;
    } catch (...) {
        Debug() << "CWattmodeVoltageControl::CWattmodeVoltageControl() - exception while updating "
                   "wattmode table"
                << std::endl;
    }
    return false;
}

double CWattmodeVoltageControl::GetVDDC()
{
    return m_pVIDControl != nullptr ? m_pVIDControl->GetVDDC() : 0.0;
}

bool CWattmodeVoltageControl::GetVoltageList(std::uint32_t* list, std::uint32_t* count,
                                             std::uint32_t rail)
{
    if (rail != kRailVDDC && rail != kRailVDDCI) {
        return false;
    }
    const std::vector<std::uint32_t>& levels = rail == kRailVDDC ? m_VDDCList : m_VDDCIList;
    const std::size_t kept =
        std::min<std::size_t>(levels.size(), CGenericVoltageControl::kMaxVoltageListEntries);
    std::copy_n(levels.begin(), kept, list);
    *count = static_cast<std::uint32_t>(kept);
    return true;
}

bool CWattmodeVoltageControl::SetWattmodeVoltage(Rail rail, std::uint32_t millivolts)
{
    const RailTexts& texts = TextsOf(rail);
    CWattmodeTable* table = driverstates::DeviceTable(m_pDevice, texts.set);
    if (table == nullptr) {
        return false;
    }
    if (millivolts > kHighestMillivolts) {
        Error() << texts.set << " - " << millivolts << " mV does not fit the table" << std::endl;
        return false;
    }
    try {
        Debug() << texts.set << std::endl;
        const auto value = static_cast<std::uint16_t>(millivolts);
        if (rail == kRailVDDC) {
            table->SetVDDCAll(value);
        } else {
            table->SetVDDCIAll(value);
        }
        Debug() << texts.newValue << millivolts << std::endl;
        driverstates::DumpTable("Wattmode table after changes..", *table);
        return driverstates::UploadTable(m_pDevice, *table);
    } catch (...) {
        Debug() << texts.exception << std::endl;
    }
    return false;
}

bool CWattmodeVoltageControl::SetWattmodeVDDC(std::uint32_t millivolts)
{
    return SetWattmodeVoltage(kRailVDDC, millivolts);
}

bool CWattmodeVoltageControl::SetWattmodeVDDCI(std::uint32_t millivolts)
{
    return SetWattmodeVoltage(kRailVDDCI, millivolts);
}

bool CWattmodeVoltageControl::SetVoltage(Rail rail, double volts)
{
    const RailTexts& texts = TextsOf(rail);
    Debug() << texts.volt << volts << std::endl;
    if (!(volts >= 0.0 && volts * 1000.0 < kHighestMillivolts + 1.0)) {
        Error() << texts.setter << " - " << volts << " V is no voltage the table holds"
                << std::endl;
        return false;
    }
    const auto millivolts = static_cast<std::uint32_t>(volts * 1000.0);
    if (!SetWattmodeVoltage(rail, millivolts)) {
        return false;
    }
    CYadxWrapper* library = driverstates::DriverLibrary(m_DriverID);
    if (library != nullptr && library->RestartWattmode(m_DriverID.index)) {
        return true;
    }
    Debug() << texts.restartFailed << std::endl;
    return false;
}

bool CWattmodeVoltageControl::SetVDDC(double volts)
{
    return SetVoltage(kRailVDDC, volts);
}

bool CWattmodeVoltageControl::SetVDDCI(double volts)
{
    return SetVoltage(kRailVDDCI, volts);
}
