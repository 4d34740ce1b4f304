#include "pravik/families/tezlin/tezlin_graphics_device.h"

#include <ostream>

#include "pravik/base/device_registry.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/families/shared/apu/smu_apu_services.h"

namespace {

const bool kRegistered = pravik::RegisterFamilyFactory(
    pravik::DeviceFamily::Tezlin, pravik::CreateFamilyDevice<CTezlinGraphicsDevice>);

constexpr const char* kClassName = "CTezlinGraphicsDevice";
constexpr std::uint32_t kReferenceClock = 10000;

constexpr std::uint32_t kServiceRequest = 0xC2100000;
constexpr std::uint32_t kServiceStatus = 0xC2100004;
constexpr std::uint32_t kServiceArgument = 0xC210003C;

constexpr std::uint32_t kDeviceStatus = 0x3F918;
constexpr unsigned kDeviceStatusShift = 8;

}  // namespace

CTezlinGraphicsDevice::CTezlinGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                             std::uint32_t registerApertureLow,
                                             std::uint32_t registerApertureHigh,
                                             std::uint32_t memoryApertureLow,
                                             std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
    : CMoxenGraphicsDevice(bus, devfn, registerApertureLow, registerApertureHigh, memoryApertureLow,
                           memoryApertureHigh, ioBase)
{
}

bool CTezlinGraphicsDevice::Initialize()
{
    return InitializeAs(kClassName);
}

std::uint32_t CTezlinGraphicsDevice::GetReferenceClock()
{
    if (!m_bReferenceClockKnown) {
        Debug() << "REFCLK on TEZLIN fixed to 100Mhz." << std::endl;
        SetReferenceClock(kReferenceClock);
        Debug() << "Reference Clock = " << std::dec << m_ReferenceClock << std::endl;
        m_bReferenceClockKnown = true;
    }
    return m_ReferenceClock;
}

void CTezlinGraphicsDevice::MicroSecondDelay(std::uint32_t microseconds)
{
    pravik::smu_apu_services::MicroSecondDelay(*this, kClassName, microseconds);
}

std::uint32_t CTezlinGraphicsDevice::SMUINDConfigRegRead32(std::uint32_t offset)
{
    return pravik::smu_apu_services::ReadSmu(*this, kClassName, offset);
}

void CTezlinGraphicsDevice::SMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value)
{
    pravik::smu_apu_services::WriteSmu(*this, kClassName, offset, value);
}

bool CTezlinGraphicsDevice::SMU_BIOS_ServiceRequest(std::uint32_t serviceIndex,
                                                    std::uint32_t argument)
{
    return pravik::smu_apu_services::RunBiosService(kClassName, serviceIndex, [&] {
        return RequestToggledService({kServiceRequest, kServiceStatus, kServiceArgument},
                                     serviceIndex, argument);
    });
}

bool CTezlinGraphicsDevice::SMU_DRIVER_ServiceRequest(std::uint32_t serviceIndex)
{
    return pravik::smu_apu_services::RefuseDriverService(kClassName, serviceIndex);
}

bool CTezlinGraphicsDevice::IsRealTimeClockSupported()
{
    return GetClockObservationControl() != nullptr;
}

bool CTezlinGraphicsDevice::GetRealTimeClockInfo(std::uint32_t* engineClock,
                                                 std::uint32_t* linkClock, std::uint32_t /*unused*/)
{
    return pravik::smu_apu_services::RealTimeClocks(GetClockObservationControl(), engineClock,
                                                    linkClock);
}

bool CTezlinGraphicsDevice::GetClockFromCounter(char* name, std::uint32_t counterId,
                                                std::uint32_t* clock)
{
    return pravik::smu_apu_services::ClockFromCounter(GetClockObservationControl(), kClassName,
                                                      name, counterId, clock);
}

bool CTezlinGraphicsDevice::GetDeviceStatusValue(double* value)
{
    CSMCControl* smc = GetSMCControl();
    if (smc == nullptr || !smc->IsSMCRunning()) {
        *value = 0.0;
        return false;
    }
    *value = static_cast<double>(SMUINDConfigRegRead32(kDeviceStatus) >> kDeviceStatusShift);
    return true;
}
