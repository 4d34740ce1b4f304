#include "pravik/families/shared/voltage/vid_ads1112_voltage_control.h"

#include <exception>

#include "pravik/base/log_streams.h"
#include "pravik/board/current_sensors/ads1112.h"
#include "pravik/board/regulators/vid_volt_jostra.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint16_t kVIDBoard = 0x9442;
constexpr std::uint32_t kConverterLine = 2;

}  // namespace

CSorlenVoltageControl::CSorlenVoltageControl(CGraphicsDevice* device)
    : CVoltageControl(device), m_RegAccess(device)
{
    if (device->GetDeviceID() != kVIDBoard) {
        return;
    }
    Debug() << "CSorlenVoltageControl::CSorlenVoltageControl() - VDDC change via VID available"
            << std::endl;
    m_pRegulator = std::make_unique<CVIDVoltJostra>(&m_RegAccess);
    VDDCSupported = true;
    m_pConverter = DetectADS1112(*device, kConverterLine);
    MVDDCSupported = m_pConverter != nullptr;
}

std::unique_ptr<CADS1112> DetectADS1112(CGraphicsDevice& device, std::uint32_t line)
{
    CI2CControl* i2c = device.GetI2CControl();
    if (i2c == nullptr) {
        return nullptr;
    }
    try {
        auto converter = std::make_unique<CADS1112>(i2c, line);
        return converter->Detect() ? std::move(converter) : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

CSorlenVoltageControl::~CSorlenVoltageControl() = default;

double CSorlenVoltageControl::GetVDDC()
{
    if (m_pConverter != nullptr) {
        Debug() << "CSorlenVoltageControl::GetVDDC() - reading VDDC from ADS1112" << std::endl;
        return m_pConverter->ReadInput3();
    }
    double volts = 0.0;
    if (m_pRegulator != nullptr && m_pRegulator->GetVolt(&volts)) {
        return volts;
    }
    return 0.0;
}

bool CSorlenVoltageControl::SetVDDC(double volts)
{
    return m_pRegulator != nullptr && m_pRegulator->SetVolt(volts);
}

double CSorlenVoltageControl::GetMVDDC()
{
    return m_pConverter != nullptr ? m_pConverter->ReadInput1() : 0.0;
}
