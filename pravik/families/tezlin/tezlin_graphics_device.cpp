#include "pravik/families/tezlin/tezlin_graphics_device.h"

#include <array>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>

#include "pravik/base/device_registry.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/controls/clock_observation_control.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/families/shared/rlc_gpu_clock.h"
#include "pravik/hwaccess/resource_lock.h"

namespace {

const bool kRegistered = pravik::RegisterFamilyFactory(
    pravik::DeviceFamily::Tezlin, pravik::CreateFamilyDevice<CTezlinGraphicsDevice>);

constexpr const char* kClassName = "CTezlinGraphicsDevice";
constexpr std::uint32_t kReferenceClock = 10000;

constexpr int kSmuBiosMessageLock = 2;
constexpr std::uint32_t kSmcIndex = 0x82;
constexpr std::uint32_t kSmcData = 0x83;

constexpr std::uint32_t kServiceRequest = 0xC2100000;
constexpr std::uint32_t kServiceStatus = 0xC2100004;
constexpr std::uint32_t kServiceArgument = 0xC210003C;

constexpr std::uint32_t kEngineClockCounter = 11;
constexpr std::uint32_t kLinkClockCounter = 0;
constexpr std::uint32_t kDeviceStatus = 0x3F918;
constexpr unsigned kDeviceStatusShift = 8;
// The room the device interface gives a counter name, its terminator included.
constexpr std::size_t kCounterNameRoom = 256;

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

void CTezlinGraphicsDevice::RequireSmuIndexLock(const CResourceLock& lock, const char* className,
                                                const char* operation)
{
    if (!lock.Taken()) {
        throw std::runtime_error(std::string(className) + "::" + operation +
                                 "() - TOOLS_SMU_INDEX0_MUTEX not taken");
    }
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
    if (!pravik::WaitOnRlcGpuClock(*this, microseconds)) {
        Error() << "CTezlinGraphicsDevice::MicroSecondDelay - RLC_GPU_CLOCK_COUNT not incrementing."
                << std::endl;
    }
}

std::uint32_t CTezlinGraphicsDevice::SMUINDConfigRegRead32(std::uint32_t offset)
{
    const CResourceLock lock(kSmuIndexLock);
    RequireSmuIndexLock(lock, kClassName, "SMUINDConfigRegRead32");
    MMRegWrite32(kSmcIndex, offset);
    return MMRegRead32(kSmcData);
}

void CTezlinGraphicsDevice::SMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value)
{
    const CResourceLock lock(kSmuIndexLock);
    RequireSmuIndexLock(lock, kClassName, "SMUINDConfigRegWrite32");
    MMRegWrite32(kSmcIndex, offset);
    MMRegWrite32(kSmcData, value);
}

std::uint32_t CTezlinGraphicsDevice::ReadTCC32(std::uint32_t offset)
{
    return CGraphicsDevice::ReadTCC32(offset);
}

void CTezlinGraphicsDevice::WriteTCC32(std::uint32_t offset, std::uint32_t value)
{
    CGraphicsDevice::WriteTCC32(offset, value);
}

bool CTezlinGraphicsDevice::SMU_BIOS_ServiceRequest(std::uint32_t serviceIndex,
                                                    std::uint32_t argument)
{
    const CResourceLock lock(kSmuBiosMessageLock);
    if (!lock.Taken()) {
        Error() << "CTezlinGraphicsDevice::SMU_BIOS_ServiceRequest() - SMU BIOS message lock not "
                   "taken, service index = "
                << std::dec << serviceIndex << std::endl;
        return false;
    }
    Debug() << "CTezlinGraphicsDevice::SMU_BIOS_ServiceRequest() - service index = " << std::dec
            << serviceIndex << std::endl;
    return RequestToggledService({kServiceRequest, kServiceStatus, kServiceArgument}, serviceIndex,
                                 argument);
}

bool CTezlinGraphicsDevice::SMU_DRIVER_ServiceRequest(std::uint32_t serviceIndex)
{
    Error() << "CTezlinGraphicsDevice::SMU_DRIVER_ServiceRequest() - Not Implemented - service "
               "index = "
            << std::dec << serviceIndex << std::endl;
    return false;
}

bool CTezlinGraphicsDevice::IsRealTimeClockSupported()
{
    return GetClockObservationControl() != nullptr;
}

bool CTezlinGraphicsDevice::GetRealTimeClockInfo(std::uint32_t* engineClock,
                                                 std::uint32_t* linkClock, std::uint32_t /*unused*/)
{
    CClockObservationControl* observation = GetClockObservationControl();
    std::uint32_t engine = 0;
    std::uint32_t link = 0;
    const bool measured = observation != nullptr &&
                          observation->GetClockMeasured(kEngineClockCounter, &engine) &&
                          observation->GetClockMeasured(kLinkClockCounter, &link);
    *engineClock = engine;
    *linkClock = link;
    return measured;
}

bool CTezlinGraphicsDevice::GetClockFromCounter(char* name, std::uint32_t counterId,
                                                std::uint32_t* clock)
{
    CClockObservationControl* observation = GetClockObservationControl();
    if (observation == nullptr) {
        Error() << "CTezlinGraphicsDevice::GetClockFromCounter() - valid ClockObservationControl "
                   "instance could not be found."
                << std::endl;
        return false;
    }
    const std::uint32_t id = counterId & 0xFFFF;
    if (id >= observation->GetClockCounterCount()) {
        Debug() << "CTezlinGraphicsDevice::GetClockFromCounter() - measured clock ID = " << std::dec
                << id << " out of range." << std::endl;
        return false;
    }
    std::array<char, kCounterNameRoom> counterName{};
    if (!observation->GetClockCounterName(id, counterName.data())) {
        Error() << "CTezlinGraphicsDevice::GetClockFromCounter() - failed to obtain clock counter "
                   "name for ID = "
                << std::dec << id << std::endl;
        return false;
    }
    if (!observation->GetClockMeasured(id, clock)) {
        return false;
    }
    std::memcpy(name, counterName.data(), std::strlen(counterName.data()) + 1);
    return true;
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
