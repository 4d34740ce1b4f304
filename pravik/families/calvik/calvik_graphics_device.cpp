#include "pravik/families/calvik/calvik_graphics_device.h"

#include <array>
#include <cstring>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "pravik/base/device_registry.h"
#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/families/glent/glent_nbmisc.h"

namespace {

const bool kRegistered = pravik::RegisterFamilyFactory(
    pravik::DeviceFamily::Calvik, pravik::CreateFamilyDevice<CCalvikGraphicsDevice>);

constexpr const char* kClassName = "CCalvikGraphicsDevice";

constexpr std::uint32_t kSmcIndex = 0x82;
constexpr std::uint32_t kSmcData = 0x83;
constexpr std::uint32_t kDeviceStatus = 0x1F15C;
constexpr std::uint32_t kDeviceStatusBits = 0xFF;

// The SMU BIOS service: request 0xE0003000 (toggle bit 0, index bits 16:1), status 0xE0003004.
constexpr std::uint32_t kServiceRequest = 0xE0003000;
constexpr std::uint32_t kServiceStatus = 0xE0003004;
constexpr std::uint32_t kServiceToggle = 1u << 0;
constexpr std::uint32_t kServiceIndexBits = 0xFFFF;
constexpr std::uint32_t kServiceKept = 0xFFFE0000;
constexpr std::uint32_t kServiceDone = 1u << 0;
constexpr std::uint32_t kServiceReady = 1u << 1;
constexpr int kServicePolls = 1000;

constexpr std::uint32_t kEclkCounterId = 6;
constexpr const char* kEclkCounterName = "             ECLK";

[[noreturn]] void RetiredCall(const char* loggedAs, const char* calledAs)
{
    Error() << "CCalvikGraphicsDevice::" << loggedAs
            << " - This call should not be used on Calvik. Indicates software bug." << std::endl;
    throw std::logic_error(std::string("Invalid call CCalvikGraphicsDevice::") + calledAs +
                           "() on Calvik.");
}

}  // namespace

CCalvikGraphicsDevice::CCalvikGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                             std::uint32_t registerApertureLow,
                                             std::uint32_t registerApertureHigh,
                                             std::uint32_t memoryApertureLow,
                                             std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
    : CGlentGraphicsDevice(bus, devfn, registerApertureLow, registerApertureHigh, memoryApertureLow,
                           memoryApertureHigh, ioBase)
{
}

bool CCalvikGraphicsDevice::Initialize()
{
    return InitializeAs(kClassName);
}

bool CCalvikGraphicsDevice::GetRealTimeClockInfo(std::uint32_t* engineClock,
                                                 std::uint32_t* linkClock, std::uint32_t unused)
{
    CGlentGraphicsDevice::GetRealTimeClockInfo(engineClock, linkClock, unused);
    const auto log = [&](std::ostream& stream) {
        stream << "CCalvikGraphicsDevice::GetRealTimeClockInfo() - EngCLK = " << std::dec
               << *engineClock << "LCLK = " << *linkClock << std::endl;
    };
    log(Debug());
    if (*engineClock == 0 || *linkClock == 0) {
        log(Error());
    }
    return true;
}

bool CCalvikGraphicsDevice::GetClockFromCounter(char* name, std::uint32_t counterId,
                                                std::uint32_t* clock)
{
    if ((counterId & 0xFFFF) != kEclkCounterId) {
        return CGlentGraphicsDevice::GetClockFromCounter(name, counterId, clock);
    }
    std::strcpy(name, kEclkCounterName);
    *clock = GetClockMeasured(counterId);
    return true;
}

std::uint32_t CCalvikGraphicsDevice::GetClockMeasured(std::uint32_t clockId)
{
    const std::uint32_t reference = GetReferenceClock();
    const TestCount measured = CountTestClock(clockId, reference);
    Debug() << "CCalvikGraphicsDevice::GetClockMeasured() - pll_test_cntl = " << std::hex
            << measured.lastRaw << std::dec << std::endl;
    Debug() << "CCalvikGraphicsDevice::GetClockMeasured() - id = " << clockId
            << ", test count = " << measured.count << std::endl;
    return ClockOfCount(reference, measured.count);
}

bool CCalvikGraphicsDevice::GetDeviceStatusValue(double* value)
{
    *value = SMUINDConfigRegRead32_SMC_IND1(kDeviceStatus) & kDeviceStatusBits;
    return true;
}

std::uint32_t CCalvikGraphicsDevice::ReadRCUIND32(std::uint32_t /*offset*/)
{
    RetiredCall("ReadRCUIND32", "ReadRCUIND32");
}

void CCalvikGraphicsDevice::WriteRCUIND32(std::uint32_t /*offset*/, std::uint32_t /*value*/)
{
    RetiredCall("WriteRCUIND32", "WriteRCUIND32");
}

// Both name the read in their Error line.
std::uint32_t CCalvikGraphicsDevice::RCUINDRegRead32(std::uint32_t /*offset*/)
{
    RetiredCall("RCUINDRegRead32", "RCUINDRegRead32");
}

void CCalvikGraphicsDevice::RCUINDRegWrite32(std::uint32_t /*offset*/, std::uint32_t /*value*/)
{
    RetiredCall("RCUINDRegRead32", "RCUINDRegWrite32");
}

// Either failed access of a read logs the index text.
std::uint32_t CCalvikGraphicsDevice::ReadNBMISC(std::uint32_t index)
{
    std::uint32_t data = 0;
    try {
        data = pravik::glent::ReadNbmisc(Access(), kClassName, index);
    } catch (const std::runtime_error&) {
        Error() << "CCalvikGraphicsDevice::ReadNBMISC() - PCI write operation of NBMISC index "
                   "failed."
                << std::endl;
        return 0;
    }
    Debug() << "CCalvikGraphicsDevice::ReadNBMISC() - index = 0x" << pravik::Hex(index, 8)
            << ", data = 0x" << pravik::Hex(data, 8) << std::endl;
    return data;
}

// The failed data write comes after the Debug line; the failed index write has none.
void CCalvikGraphicsDevice::WriteNBMISC(std::uint32_t index, std::uint32_t value)
{
    std::string failure;
    try {
        pravik::glent::WriteNbmisc(Access(), kClassName, index, value);
    } catch (const std::runtime_error& error) {
        failure = error.what();
    }
    const bool dataFailed = failure.find("data") != std::string::npos;
    if (failure.empty() || dataFailed) {
        Debug() << "CCalvikGraphicsDevice::WriteNBMISC() - index = 0x" << pravik::Hex(index, 8)
                << ", data = 0x" << pravik::Hex(value, 8) << std::endl;
    }
    if (!failure.empty()) {
        Error() << failure << "." << std::endl;
    }
}

std::uint32_t CCalvikGraphicsDevice::SMUINDConfigRegRead32_SMC_IND1(std::uint32_t offset)
{
    Debug() << "CCalvikGraphicsDevice::SMUINDConfigRegRead32_SMC_IND1 - offset = 0x"
            << pravik::Hex(offset, 8) << std::endl;
    return ReadSmcInd1(offset);
}

std::uint32_t CCalvikGraphicsDevice::ReadSmcInd1(std::uint32_t offset)
{
    MMRegWrite32(kSmcIndex, offset);
    return MMRegRead32(kSmcData);
}

void CCalvikGraphicsDevice::SMUINDConfigRegWrite32_SMC_IND1(std::uint32_t offset,
                                                            std::uint32_t value)
{
    WriteSmcInd1(offset, value);
}

void CCalvikGraphicsDevice::WriteSmcInd1(std::uint32_t offset, std::uint32_t value)
{
    MMRegWrite32(kSmcIndex, offset);
    MMRegWrite32(kSmcData, value);
}

std::uint32_t CCalvikGraphicsDevice::FamilySMUINDConfigRegRead32(std::uint32_t offset)
{
    Debug() << "CCalvikGraphicsDevice::SMUINDConfigRegRead32 - offset = 0x"
            << pravik::Hex(offset, 8) << std::endl;
    return ReadSmcInd1(offset);
}

// The value is not logged.
void CCalvikGraphicsDevice::FamilySMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value)
{
    Debug() << "CCalvikGraphicsDevice::SMUINDConfigRegWrite32 - offset = 0x"
            << pravik::Hex(offset, 8) << std::endl;
    WriteSmcInd1(offset, value);
}

bool CCalvikGraphicsDevice::WaitForServiceStatus(std::uint32_t status, std::uint32_t bit)
{
    for (int poll = 0; poll < kServicePolls; ++poll) {
        if ((SMUINDConfigRegRead32(status) & bit) != 0) {
            return true;
        }
    }
    return false;
}

bool CCalvikGraphicsDevice::RequestToggledService(const ServiceRegisters& registers,
                                                  std::uint32_t serviceIndex,
                                                  std::uint32_t argument)
{
    if (!WaitForServiceStatus(registers.status, kServiceReady)) {
        return false;
    }
    if (registers.argument.has_value()) {
        SMUINDConfigRegWrite32(*registers.argument, argument);
    }
    const std::uint32_t request = SMUINDConfigRegRead32(registers.request);
    SMUINDConfigRegWrite32(registers.request, (~request & kServiceToggle) |
                                                  ((serviceIndex & kServiceIndexBits) << 1) |
                                                  (request & kServiceKept));
    return WaitForServiceStatus(registers.status, kServiceDone) &&
           WaitForServiceStatus(registers.status, kServiceReady);
}

bool CCalvikGraphicsDevice::SMU_BIOS_ServiceRequest(std::uint32_t serviceIndex)
{
    Debug() << "CCalvikGraphicsDevice::SMU_BIOS_ServiceRequest() - service index = " << std::dec
            << serviceIndex << std::endl;
    return RequestToggledService({kServiceRequest, kServiceStatus, std::nullopt}, serviceIndex);
}

bool CCalvikGraphicsDevice::SMU_DRIVER_ServiceRequest(std::uint32_t serviceIndex)
{
    Error() << "CCalvikGraphicsDevice::SMU_DRIVER_ServiceRequest() - Not Implemented - service "
               "index = "
            << std::dec << serviceIndex << std::endl;
    return false;
}

bool CCalvikGraphicsDevice::UpdateReferenceClock()
{
    Initialize();
    return RefreshReferenceClock(kClassName);
}
