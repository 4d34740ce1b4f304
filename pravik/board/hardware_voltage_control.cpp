#include "pravik/board/hardware_voltage_control.h"

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

const void* Address(const void* pointer)
{
    return pointer;
}

}  // namespace

std::uint32_t CHardwareVoltageControl::CDevRegAccess::RegRead32(std::uint32_t index)
{
    return m_pDevice->MMRegRead32(index);
}

void CHardwareVoltageControl::CDevRegAccess::RegWrite32(std::uint32_t index, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(index, value);
}

CHardwareVoltageControl::CHardwareVoltageControl(CGraphicsDevice* device)
    : CVoltageControl(device), m_pRegAccess(std::make_shared<CDevRegAccess>(device))
{
}

CHardwareVoltageControl::CHardwareVoltageControl(const CHardwareVoltageControl& other)
    : CVoltageControl(other.m_pDevice),
      m_pRegAccess(other.m_pRegAccess),
      m_Regulators(other.m_Regulators),
      m_bDetected(other.m_bDetected),
      m_bTableRead(other.m_bTableRead),
      m_pVoltageObjectInfo(other.m_pVoltageObjectInfo),
      m_bI2CObjectsPresent(other.m_bI2CObjectsPresent),
      m_I2CObjects(other.m_I2CObjects),
      m_RegulatorIds(other.m_RegulatorIds),
      m_BoardCode(other.m_BoardCode)
{
    VDDCSupported = other.VDDCSupported;
    VDDCISupported = other.VDDCISupported;
    MVDDCSupported = other.MVDDCSupported;
    MVDDQSupported = other.MVDDQSupported;
    m_HasVoltageDeviceType = other.m_HasVoltageDeviceType;
    m_bHasOtherVoltageDevice = other.m_bHasOtherVoltageDevice;
}

std::unique_ptr<CHardwareVoltageControl> CHardwareVoltageControl::Clone() const
{
    return std::unique_ptr<CHardwareVoltageControl>(new CHardwareVoltageControl(*this));
}

double CHardwareVoltageControl::GetVDDC()
{
    const Regulator& regulator = RegulatorOf(kRailVDDC);
    if (regulator == nullptr) {
        return 0.0;
    }
    double volts = 0.0;
    const bool read = regulator->GetVolt(&volts);
    Debug() << "CHardwareVoltageControl::GetVDDC(), this = " << Address(this)
            << ", volt = " << volts << ", status = " << read << ", device = ("
            << unsigned{m_pDevice->GetBusNumber()} << "," << unsigned{m_pDevice->GetDevFn()} << ")"
            << std::endl;
    return read ? volts : 0.0;
}

bool CHardwareVoltageControl::SetVDDC(double volts)
{
    const Regulator& regulator = RegulatorOf(kRailVDDC);
    if (regulator == nullptr) {
        return false;
    }
    const bool set = regulator->SetVolt(volts);
    Debug() << "CHardwareVoltageControl::SetVDDC(), this = " << Address(this)
            << ", volt = " << volts << ", status = " << set << std::endl;
    return set;
}

double CHardwareVoltageControl::GetVDDCI()
{
    Debug() << "CHardwareVoltageControl::GetVDDCI(), this = " << Address(this) << std::endl;
    return ReadRail(kRailVDDCI);
}

bool CHardwareVoltageControl::SetVDDCI(double volts)
{
    return SetRail(kRailVDDCI, volts);
}

double CHardwareVoltageControl::GetMVDDC()
{
    return ReadRail(kRailMVDDC);
}

bool CHardwareVoltageControl::SetMVDDC(double volts)
{
    return SetRail(kRailMVDDC, volts);
}

double CHardwareVoltageControl::GetMVDDQ()
{
    return ReadRail(kRailMVDDQ);
}

bool CHardwareVoltageControl::SetMVDDQ(double volts)
{
    return SetRail(kRailMVDDQ, volts);
}

double CHardwareVoltageControl::ReadRail(Rail rail)
{
    const Regulator& regulator = RegulatorOf(rail);
    double volts = 0.0;
    if (regulator == nullptr || !regulator->GetVolt(&volts)) {
        return 0.0;
    }
    return volts;
}

bool CHardwareVoltageControl::SetRail(Rail rail, double volts)
{
    const Regulator& regulator = RegulatorOf(rail);
    return regulator != nullptr && regulator->SetVolt(volts);
}

// The caller's list holds CGenericVoltageControl::kMaxVoltageListEntries entries, the most any
// regulator lists.
bool CHardwareVoltageControl::GetVoltageList(std::uint32_t* list, std::uint32_t* count,
                                             std::uint32_t rail)
{
    if (rail > kRailMVDDQ) {
        return false;
    }
    const Regulator& regulator = RegulatorOf(static_cast<Rail>(rail));
    if (regulator == nullptr) {
        return false;
    }
    if (rail == kRailVDDC) {
        Debug() << "CHardwareVoltageControl::GetVoltageLisst VDDC " << std::endl;
    } else if (rail == kRailVDDCI) {
        Debug() << "CHardwareVoltageControl::GetVoltagelist VDDCI " << std::endl;
    }
    return regulator->GetVoltageList(list, count);
}

bool CHardwareVoltageControl::GetVDDCRegulatorType(std::uint8_t* id)
{
    ReadVoltageObjectInfo();
    if (!VDDCSupported || !m_bI2CObjectsPresent) {
        return false;
    }
    *id = m_RegulatorIds[kRailVDDC];
    return true;
}
