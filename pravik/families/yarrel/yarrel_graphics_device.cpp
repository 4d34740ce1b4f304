/*
 * Supplies the Yarrel-specific parts of the graphics device and registers its factory when the
 * program loads. Most methods forward to the shared APU SMU helpers, passing the device or its
 * clock observation control along with the class name. The revision lookup and the ACP status read
 * use memory-mapped registers directly, and the latter depends on the former to decide whether a
 * control register must be changed around the read.
 */
#include "pravik/families/yarrel/yarrel_graphics_device.h"

#include "pravik/base/device_registry.h"
#include "pravik/families/shared/apu/smu_apu_services.h"

namespace {

// The variable exists for its initializer: the registration call runs during static
// initialization, before any code here is called.
const bool kRegistered = pravik::RegisterFamilyFactory(
    pravik::DeviceFamily::Yarrel, pravik::CreateFamilyDevice<CYarrelGraphicsDevice>);

constexpr const char* kClassName = "CYarrelGraphicsDevice";

constexpr std::uint32_t kServiceRequest = 0xC2100000;
constexpr std::uint32_t kServiceStatus = 0xC2100004;
constexpr std::uint32_t kServiceArgument = 0xC210003C;

constexpr std::uint32_t kRevisionRegister = 0x1559;
constexpr unsigned kRevisionShift = 28;
constexpr std::uint32_t kFirstRevisionField = 0;
constexpr std::uint32_t kSecondRevisionField = 1;
constexpr std::uint32_t kFirstRevision = 4;
constexpr std::uint32_t kSecondRevision = 6;
constexpr std::uint32_t kUnknownRevision = 0xFFFFFFFF;

constexpr std::uint32_t kACPControl = 0x14E3;
constexpr std::uint32_t kACPControlSet = 1u << 8;
constexpr std::uint32_t kACPControlClear = 1u << 9;
constexpr std::uint32_t kACPStatusRegister = 0x5288;
constexpr std::uint32_t kACPStatusBit = 1u << 0;

}  // namespace

bool CYarrelGraphicsDevice::Initialize()
{
    return InitializeAs(kClassName);
}

void CYarrelGraphicsDevice::MicroSecondDelay(std::uint32_t microseconds)
{
    pravik::smu_apu_services::MicroSecondDelay(*this, kClassName, microseconds);
}

bool CYarrelGraphicsDevice::IsRealTimeClockSupported()
{
    // The two clock readers below work through this same object, so its presence is the whole
    // test.
    return GetClockObservationControl() != nullptr;
}

bool CYarrelGraphicsDevice::GetRealTimeClockInfo(std::uint32_t* engineClock,
                                                 std::uint32_t* linkClock, std::uint32_t /*unused*/)
{
    return pravik::smu_apu_services::RealTimeClocks(GetClockObservationControl(), engineClock,
                                                    linkClock);
}

bool CYarrelGraphicsDevice::GetClockFromCounter(char* name, std::uint32_t counterId,
                                                std::uint32_t* clock)
{
    return pravik::smu_apu_services::ClockFromCounter(GetClockObservationControl(), kClassName,
                                                      name, counterId, clock);
}

std::uint32_t CYarrelGraphicsDevice::GetASICRevisionId()
{
    // The top four bits hold the field: 0x1ABCDEF0 >> 28 is 1, which gives revision 6. Fields
    // other than 0 and 1 are reported as unknown.
    switch (MMRegRead32(kRevisionRegister) >> kRevisionShift) {
    case kFirstRevisionField:
        return kFirstRevision;
    case kSecondRevisionField:
        return kSecondRevision;
    default:
        return kUnknownRevision;
    }
}

bool CYarrelGraphicsDevice::GetACPStatus(std::uint8_t* status)
{
    // Read before anything is changed, so that the first revision can get its exact value back.
    const std::uint32_t saved = MMRegRead32(kACPControl);
    const bool firstRevision = GetASICRevisionId() == kFirstRevision;
    if (firstRevision) {
        // On the first revision the status is read with bit 8 set and bit 9 clear: a saved 0x200
        // becomes 0x100 for the read.
        MMRegWrite32(kACPControl, (saved & ~kACPControlClear) | kACPControlSet);
    }
    *status = (MMRegRead32(kACPStatusRegister) & kACPStatusBit) != 0 ? 1 : 0;
    // Uses the revision found earlier, so the restore happens exactly when the change was made. An
    // early return added between the two would leave the control register altered.
    if (firstRevision) {
        MMRegWrite32(kACPControl, saved);
    }
    // There is no failure result, and status must not be null because it is written
    // unconditionally.
    return true;
}

std::uint32_t CYarrelGraphicsDevice::SMUINDConfigRegRead32(std::uint32_t offset)
{
    return pravik::smu_apu_services::ReadSmu(*this, kClassName, offset);
}

void CYarrelGraphicsDevice::SMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value)
{
    pravik::smu_apu_services::WriteSmu(*this, kClassName, offset, value);
}

bool CYarrelGraphicsDevice::SMU_BIOS_ServiceRequest(std::uint32_t serviceIndex,
                                                    std::uint32_t argument)
{
    // The request is passed as a callable that captures by reference, so it must run before this
    // method returns. The braces list the request, status and argument registers in that order.
    return pravik::smu_apu_services::RunBiosService(kClassName, serviceIndex, [&] {
        return RequestToggledService({kServiceRequest, kServiceStatus, kServiceArgument},
                                     serviceIndex, argument);
    });
}

bool CYarrelGraphicsDevice::SMU_DRIVER_ServiceRequest(std::uint32_t serviceIndex)
{
    // The index goes to the refusal helper alone; this method writes no service register.
    return pravik::smu_apu_services::RefuseDriverService(kClassName, serviceIndex);
}
