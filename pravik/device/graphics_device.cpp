#include "pravik/device/graphics_device.h"

#include <exception>

#include "pravik/asicinit/nexil_control.h"
#include "pravik/device/controls/baco_control.h"
#include "pravik/frame/device_access.h"
#include "pravik/frame/tool_log.h"

CGraphicsDevice::CGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                 std::uint64_t registerAperture, std::uint64_t memoryAperture,
                                 std::uint16_t ioBase)
    : CDevice(bus, devfn, registerAperture, memoryAperture, ioBase)
{
}

CGraphicsDevice::CGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                 std::uint32_t registerApertureLow,
                                 std::uint32_t registerApertureHigh,
                                 std::uint32_t memoryApertureLow,
                                 std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
    : CGraphicsDevice(bus, devfn, (std::uint64_t{registerApertureHigh} << 32) | registerApertureLow,
                      (std::uint64_t{memoryApertureHigh} << 32) | memoryApertureLow, ioBase)
{
}

CGraphicsDevice::~CGraphicsDevice()
{
    DeleteControls();
}

void CGraphicsDevice::DeleteControls()
{
    m_pBacoControl.reset();
    m_pNexilControl.reset();
}

CBacoControl* CGraphicsDevice::GetBacoControl()
{
    return m_pBacoControl.get();
}

CNexilControl* CGraphicsDevice::GetNexilControl()
{
    if (m_bNexilControlTried || m_pNexilControl) {
        return m_pNexilControl.get();
    }
    CToolLog::Instance()->Debug << "== Nexil Control ==" << std::endl;
    try {
        m_pNexilControl = std::make_unique<CNexilControl>(this);
    } catch (const std::exception& error) {
        CToolLog::Instance()->Debug << "CGraphicsDevice::GetNexilControl() - Error : "
                                    << error.what() << std::endl;
    }
    m_bNexilControlTried = true;
    return m_pNexilControl.get();
}

std::uint32_t CGraphicsDevice::ReadMMReg32(std::uint32_t offset)
{
    std::uint32_t value = 0;
    if (offset < kDirectRegisterLimit) {
        return Access().ReadMMReg32(offset, &value) ? value : 0;
    }
    Access().WriteMMReg32(kMMIndexOffset, offset);
    return Access().ReadMMReg32(kMMDataOffset, &value) ? value : 0;
}

void CGraphicsDevice::WriteMMReg32(std::uint32_t offset, std::uint32_t value)
{
    if (offset < kDirectRegisterLimit) {
        Access().WriteMMReg32(offset, value);
        return;
    }
    Access().WriteMMReg32(kMMIndexOffset, offset);
    Access().WriteMMReg32(kMMDataOffset, value);
}

std::uint32_t CGraphicsDevice::MMRegRead32(std::uint32_t index)
{
    return ReadMMReg32(index * 4u);
}

void CGraphicsDevice::MMRegWrite32(std::uint32_t index, std::uint32_t value)
{
    WriteMMReg32(index * 4u, value);
}

bool CGraphicsDevice::GetDeviceStatusFlag(bool* /*flag*/)
{
    return false;
}

bool CGraphicsDevice::IsInBaco(bool* inBaco)
{
    CBacoControl* baco = GetBacoControl();
    if (baco == nullptr) {
        return false;
    }
    *inBaco = baco->Status();
    return true;
}

bool CGraphicsDevice::GetDeviceStatusValue(double* /*value*/)
{
    return false;
}
