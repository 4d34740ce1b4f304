#include "pravik/families/shared/apu/smu_apu_services.h"

#include <array>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/clock_observation_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/clocks/rlc_gpu_clock.h"
#include "pravik/hwaccess/resource_lock.h"

namespace pravik::smu_apu_services {

namespace {

constexpr int kSmuBiosMessageLock = 2;
constexpr std::uint32_t kSmcIndex = 0x82;
constexpr std::uint32_t kSmcData = 0x83;
// The room the device interface gives a counter name, its terminator included.
constexpr std::size_t kCounterNameRoom = 256;
constexpr std::uint32_t kEngineClockCounter = 11;
constexpr std::uint32_t kLinkClockCounter = 0;

}  // namespace

void MicroSecondDelay(CGraphicsDevice& device, const char* className, std::uint32_t microseconds)
{
    if (!WaitOnRlcGpuClock(device, microseconds)) {
        Error() << className << "::MicroSecondDelay - RLC_GPU_CLOCK_COUNT not incrementing."
                << std::endl;
    }
}

void RequireSmuIndexLock(const CResourceLock& lock, const char* className, const char* operation)
{
    if (!lock.Taken()) {
        throw std::runtime_error(std::string(className) + "::" + operation +
                                 "() - TOOLS_SMU_INDEX0_MUTEX not taken");
    }
}

std::uint32_t ReadSmu(CGraphicsDevice& device, const char* className, std::uint32_t offset)
{
    const CResourceLock lock(kSmuIndexLock);
    RequireSmuIndexLock(lock, className, "SMUINDConfigRegRead32");
    device.MMRegWrite32(kSmcIndex, offset);
    return device.MMRegRead32(kSmcData);
}

void WriteSmu(CGraphicsDevice& device, const char* className, std::uint32_t offset,
              std::uint32_t value)
{
    const CResourceLock lock(kSmuIndexLock);
    RequireSmuIndexLock(lock, className, "SMUINDConfigRegWrite32");
    device.MMRegWrite32(kSmcIndex, offset);
    device.MMRegWrite32(kSmcData, value);
}

bool RunBiosService(const char* className, std::uint32_t serviceIndex,
                    const std::function<bool()>& request)
{
    const CResourceLock lock(kSmuBiosMessageLock);
    if (!lock.Taken()) {
        Error() << className
                << "::SMU_BIOS_ServiceRequest() - SMU BIOS message lock not taken, service index = "
                << std::dec << serviceIndex << std::endl;
        return false;
    }
    Debug() << className << "::SMU_BIOS_ServiceRequest() - service index = " << std::dec
            << serviceIndex << std::endl;
    return request();
}

bool RefuseDriverService(const char* className, std::uint32_t serviceIndex)
{
    Error() << className
            << "::SMU_DRIVER_ServiceRequest() - Not Implemented - service index = " << std::dec
            << serviceIndex << std::endl;
    return false;
}

bool ClockFromCounter(CClockObservationControl* observation, const char* className, char* name,
                      std::uint32_t counterId, std::uint32_t* clock)
{
    if (observation == nullptr) {
        Error() << className
                << "::GetClockFromCounter() - valid ClockObservationControl instance could not be "
                   "found."
                << std::endl;
        return false;
    }
    const std::uint32_t id = counterId & 0xFFFF;
    if (id >= observation->GetClockCounterCount()) {
        Debug() << className << "::GetClockFromCounter() - measured clock ID = " << std::dec << id
                << " out of range." << std::endl;
        return false;
    }
    std::array<char, kCounterNameRoom> counterName{};
    if (!observation->GetClockCounterName(id, counterName.data())) {
        Error() << className
                << "::GetClockFromCounter() - failed to obtain clock counter name for ID = "
                << std::dec << id << std::endl;
        return false;
    }
    if (!observation->GetClockMeasured(id, clock)) {
        return false;
    }
    std::memcpy(name, counterName.data(), std::strlen(counterName.data()) + 1);
    return true;
}

bool RealTimeClocks(CClockObservationControl* observation, std::uint32_t* engineClock,
                    std::uint32_t* linkClock)
{
    std::uint32_t engine = 0;
    std::uint32_t link = 0;
    const bool measured = observation != nullptr &&
                          observation->GetClockMeasured(kEngineClockCounter, &engine) &&
                          observation->GetClockMeasured(kLinkClockCounter, &link);
    *engineClock = engine;
    *linkClock = link;
    return measured;
}

}  // namespace pravik::smu_apu_services
