#include "pravik/families/moxen/moxen_graphics_device.h"

#include <ostream>

#include "pravik/base/device_registry.h"
#include "pravik/base/log_streams.h"
#include "pravik/families/shared/clocks/rlc_gpu_clock.h"

namespace {

const bool kRegistered = pravik::RegisterFamilyFactory(
    pravik::DeviceFamily::Moxen, pravik::CreateFamilyDevice<CMoxenGraphicsDevice>);

constexpr const char* kClassName = "CMoxenGraphicsDevice";

constexpr std::uint32_t kACPStatusRegister = 0x5288;
constexpr std::uint32_t kACPStatusBit = 1u << 0;

// The SMU BIOS service: request 0xC2100000, status 0xC2100004, argument 0xC210003C.
constexpr std::uint32_t kServiceRequest = 0xC2100000;
constexpr std::uint32_t kServiceStatus = 0xC2100004;
constexpr std::uint32_t kServiceArgument = 0xC210003C;

}  // namespace

CMoxenGraphicsDevice::CMoxenGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                           std::uint32_t registerApertureLow,
                                           std::uint32_t registerApertureHigh,
                                           std::uint32_t memoryApertureLow,
                                           std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
    : CSmuApuDevice(bus, devfn, registerApertureLow, registerApertureHigh, memoryApertureLow,
                    memoryApertureHigh, ioBase)
{
}

bool CMoxenGraphicsDevice::Initialize()
{
    return InitializeAs(kClassName);
}

void CMoxenGraphicsDevice::MicroSecondDelay(std::uint32_t microseconds)
{
    if (!pravik::WaitOnRlcGpuClock(*this, microseconds)) {
        Error() << "CMoxenGraphicsDevice::MicroSecondDelay - RLC_GPU_CLOCK_COUNT not incrementing."
                << std::endl;
    }
}

bool CMoxenGraphicsDevice::GetACPStatus(std::uint8_t* status)
{
    *status = (MMRegRead32(kACPStatusRegister) & kACPStatusBit) != 0 ? 1 : 0;
    return true;
}

std::uint32_t CMoxenGraphicsDevice::SMUINDConfigRegRead32(std::uint32_t offset)
{
    return ReadSmcInd1(offset);
}

void CMoxenGraphicsDevice::SMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value)
{
    SMUINDConfigRegWrite32_SMC_IND1(offset, value);
}

bool CMoxenGraphicsDevice::SMU_BIOS_ServiceRequest(std::uint32_t serviceIndex)
{
    Debug() << "CMoxenGraphicsDevice::SMU_BIOS_ServiceRequest() - service index = " << std::dec
            << serviceIndex << std::endl;
    return RequestToggledService({kServiceRequest, kServiceStatus, kServiceArgument}, serviceIndex);
}

bool CMoxenGraphicsDevice::SMU_DRIVER_ServiceRequest(std::uint32_t serviceIndex)
{
    Error() << "CMoxenGraphicsDevice::SMU_DRIVER_ServiceRequest() - Not Implemented - service "
               "index = "
            << std::dec << serviceIndex << std::endl;
    return false;
}
