#include "pravik/families/ravo/ulmar_voltage_control.h"

#include "pravik/base/log_streams.h"
#include "pravik/board/current_sensors/ads1112.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/ravo/vid_volt_fasko.h"
#include "pravik/families/shared/voltage/vid_ads1112_voltage_control.h"

namespace {

constexpr std::uint32_t kConverterLine = 4;

}  // namespace

std::uint32_t CUlmarVoltageControl::CDevRegAccess::RegRead32(std::uint32_t index)
{
    const std::uint32_t value = m_pDevice->MMRegRead32(index);
    Debug() << std::hex << "CDevRegAcccess::RegRead32 : offset = 0x" << index << ", data = 0x"
            << value << std::endl;
    return value;
}

void CUlmarVoltageControl::CDevRegAccess::RegWrite32(std::uint32_t index, std::uint32_t value)
{
    Debug() << std::hex << "CDevRegAcccess::RegWrite32 : offset = 0x" << index << ", data = 0x"
            << value << std::endl;
    m_pDevice->MMRegWrite32(index, value);
}

CUlmarVoltageControl::CUlmarVoltageControl(CGraphicsDevice* device)
    : CVANTABIOSVoltageControl(device), m_RegAccess(device)
{
    if (!pravik::IsFaskoDevice(device) || pravik::IsFaskoAltDevice(device)) {
        return;
    }
    Debug() << "CUlmarVoltageControl::CUlmarVoltageControl(), Quabb detected" << std::endl;
    m_pRegulator = std::make_unique<CVIDVoltFasko>(&m_RegAccess);
    VDDCSupported = true;
    m_pConverter = DetectADS1112(*device, kConverterLine);
    MVDDCSupported = m_pConverter != nullptr;
}

CUlmarVoltageControl::~CUlmarVoltageControl() = default;

double CUlmarVoltageControl::GetVDDC()
{
    if (m_pConverter != nullptr) {
        return m_pConverter->ReadInput3();
    }
    if (m_pRegulator != nullptr) {
        double volts = 0.0;
        return m_pRegulator->GetVolt(&volts) ? volts : 0.0;
    }
    return CVANTABIOSVoltageControl::GetVDDC();
}

bool CUlmarVoltageControl::SetVDDC(double volts)
{
    if (m_pRegulator != nullptr) {
        return m_pRegulator->SetVolt(volts);
    }
    return CVANTABIOSVoltageControl::SetVDDC(volts);
}

double CUlmarVoltageControl::GetMVDDC()
{
    if (m_pConverter != nullptr) {
        return m_pConverter->ReadInput1();
    }
    return CVANTABIOSVoltageControl::GetMVDDC();
}
