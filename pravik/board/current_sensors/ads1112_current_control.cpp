#include "pravik/board/current_sensors/ads1112_current_control.h"

#include <exception>
#include <stdexcept>

#include "pravik/device/graphics_device.h"

CADS1112CurrentControl::CADS1112CurrentControl(CGraphicsDevice* device, std::uint32_t line)
    : CCurrentControl(device)
{
    try {
        m_pConverter = std::make_unique<CADS1112>(device->GetI2CControl(), line);
        if (device->GetI2CControl() == nullptr || !m_pConverter->Detect()) {
            m_pConverter.reset();
            throw std::runtime_error(
                "ADS1112CurrentControl not available because ADS1112 is not detected");
        }
    } catch (const std::exception&) {
        throw;
    } catch (...) {
        m_pConverter.reset();
        throw std::runtime_error("Unknown error in CADS1112CurrentControl constructor");
    }
    m_bSupported = true;
    m_HasCurrentDeviceType[1] = true;
}

double CADS1112CurrentControl::GetCurrent(std::uint32_t source)
{
    if (m_pConverter == nullptr || source != kVDDC) {
        return 0.0;
    }
    return m_pConverter->ReadInput2();
}
