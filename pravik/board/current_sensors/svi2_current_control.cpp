#include "pravik/board/current_sensors/svi2_current_control.h"

#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/graphics_device.h"

CSVI2CurrentControl::CSVI2CurrentControl(CGraphicsDevice* device)
    : CCurrentControl(device), m_pVoltageControl(device->GetVoltageControl())
{
    if (m_pVoltageControl != nullptr) {
        m_bSupported = true;
        m_HasCurrentDeviceType[11] = m_pVoltageControl->HasVoltageDeviceType12();
    }
}

double CSVI2CurrentControl::GetCurrent(std::uint32_t source)
{
    if (m_pVoltageControl == nullptr) {
        return 0.0;
    }
    if (source == kVDDC) {
        return m_pVoltageControl->GetVDDCCurrent();
    }
    return source == kVDDCI ? m_pVoltageControl->GetVDDCICurrent() : 0.0;
}
