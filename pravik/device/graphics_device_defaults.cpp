// The answers of a device whose family lacks an operation.
#include "pravik/device/graphics_device.h"

#include <stdexcept>

namespace {

[[noreturn]] void ThrowNotSupported()
{
    throw std::logic_error("Not supported");
}

}  // namespace

bool CGraphicsDevice::IsGUIIdle()
{
    return false;
}

bool CGraphicsDevice::CheckMCIdle()
{
    return false;
}

bool CGraphicsDevice::IsRealTimeClockSupported()
{
    return false;
}

bool CGraphicsDevice::GetRealTimeClockInfo(std::uint32_t* /*first*/, std::uint32_t* /*second*/,
                                           std::uint32_t /*unused*/)
{
    return false;
}

bool CGraphicsDevice::GetClockFromCounter(char* /*name*/, std::uint32_t /*counterId*/,
                                          std::uint32_t* /*clock*/)
{
    return false;
}

bool CGraphicsDevice::IsLaterRavoChip()
{
    return false;
}

std::uint32_t CGraphicsDevice::GetMeasuredClock()
{
    return 0;
}

bool CGraphicsDevice::IsIntegratedGPU()
{
    return false;
}

bool CGraphicsDevice::IsGNBOnly()
{
    return false;
}

std::uint32_t CGraphicsDevice::GetASICRevisionId()
{
    return ~std::uint32_t{0};
}

std::uint32_t CGraphicsDevice::GetAdjustedVIDRegOffset(std::uint32_t reg)
{
    return reg;
}

bool CGraphicsDevice::GetDeviceStatusFlag(bool* /*flag*/)
{
    return false;
}

bool CGraphicsDevice::GetACPStatus(std::uint8_t* /*status*/)
{
    return false;
}

bool CGraphicsDevice::GetDeviceStatusValue(double* /*value*/)
{
    return false;
}

bool CGraphicsDevice::QueryStatusFlag1()
{
    return false;
}

bool CGraphicsDevice::QueryStatusFlag2()
{
    return false;
}

bool CGraphicsDevice::QueryStatusFlag3()
{
    return false;
}

bool CGraphicsDevice::QueryStatusFlag4()
{
    return false;
}

bool CGraphicsDevice::IsNexilInitRequired()
{
    return false;
}

std::uint32_t CGraphicsDevice::ReadPCIEReg32(std::uint32_t /*index*/)
{
    ThrowNotSupported();
}

std::uint32_t CGraphicsDevice::SMUINDConfigRegRead32(std::uint32_t /*reg*/)
{
    ThrowNotSupported();
}

void CGraphicsDevice::SMUINDConfigRegWrite32(std::uint32_t /*reg*/, std::uint32_t /*value*/)
{
    ThrowNotSupported();
}

std::uint32_t CGraphicsDevice::ReadRCUIND32(std::uint32_t /*reg*/)
{
    ThrowNotSupported();
}

void CGraphicsDevice::WriteRCUIND32(std::uint32_t /*reg*/, std::uint32_t /*value*/)
{
    ThrowNotSupported();
}

std::uint32_t CGraphicsDevice::ReadNBMISC32(std::uint32_t /*reg*/)
{
    ThrowNotSupported();
}

void CGraphicsDevice::WriteNBMISC32(std::uint32_t /*reg*/, std::uint32_t /*value*/)
{
    ThrowNotSupported();
}

std::uint32_t CGraphicsDevice::ReadTCC32(std::uint32_t /*reg*/)
{
    ThrowNotSupported();
}

void CGraphicsDevice::WriteTCC32(std::uint32_t /*reg*/, std::uint32_t /*value*/)
{
    ThrowNotSupported();
}

bool CGraphicsDevice::SMU_BIOS_ServiceRequest(std::uint32_t /*request*/,
                                              std::uint32_t /*argument*/)
{
    ThrowNotSupported();
}

bool CGraphicsDevice::DriverServiceRequest(std::uint32_t /*request*/)
{
    ThrowNotSupported();
}
