#include "pravik/hwaccess/smdriver/sm_driver_services.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "pravik/base/log_streams.h"
#include "pravik/platform/clock.h"
#include "pravik/platform/low_level_protocol.h"

namespace platform = pravik::platform;
namespace ll = pravik::platform::lowlevel;

namespace {

constexpr const char* kIoctlFailed = "IO control not supported/Invalid parameters!";
constexpr const char* kIncorrectSize = "Incorrect data size!";
constexpr const char* kUnsupportedSize = "Unsupported data size request!";
constexpr const char* kThirtyTwoBitOnly = "This IO call is 32 bit OS specific!";
constexpr const char* kAddressTooWide = "Process address does not fit the request!";

constexpr std::uint32_t kStopTimeoutMs = 5000;
constexpr std::uint32_t kStopPollMs = 40;

// Process-wide state of the last load attempt.
std::string g_driverName;
bool g_use64BitRequests = false;

bool Failed(char* failure, const char* text)
{
    std::snprintf(failure, CSMDriverServices::kFailureTextSize, "%s", text);
    return false;
}

bool IsRegisterSize(std::uint32_t size)
{
    return size == 1 || size == 2 || size == 4;
}

std::uint32_t ConfigWord(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg)
{
    return (std::uint32_t{bus} << 16) + (std::uint32_t{devfn} << 8) + reg;
}

std::uint32_t Low(std::uint64_t value)
{
    return static_cast<std::uint32_t>(value);
}

std::uint32_t High(std::uint64_t value)
{
    return static_cast<std::uint32_t>(value >> 32);
}

std::uint64_t AddressOf(const void* pointer)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

std::uint32_t WordAt(const std::uint8_t* bytes, std::size_t index)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes + index * 4, 4);
    return value;
}

// The first 8 characters of the name decide, as the driver names are 8 characters long.
bool Is64BitDriver(const char* name)
{
    const platform::OsVersion version = platform::GetOsVersion();
    if (version.major >= 6) {
        return std::strncmp(name, CSMDriverServices::kX64DriverName, 8) == 0;
    }
    return version.minor >= 2;
}

}  // namespace

CSMDriverServices::CSMDriverServices(std::string driverDirectory)
    : m_DriverDirectory(std::move(driverDirectory))
{
}

CSMDriverServices::~CSMDriverServices()
{
    if (m_hDevice != platform::kInvalidDriverHandle) {
        platform::CloseDevice(m_hDevice);
    }
}

bool CSMDriverServices::Uses64BitRequests()
{
    return g_use64BitRequests;
}

const std::string& CSMDriverServices::DriverName()
{
    return g_driverName;
}

bool CSMDriverServices::LoadDeviceDriver(const char* name, std::uint32_t* error)
{
    g_use64BitRequests = Is64BitDriver(name);
    g_driverName = name;
    const std::string directory =
        m_DriverDirectory.empty() ? platform::ExecutableDirectory() : m_DriverDirectory;
    const std::string path = directory + "\\" + name + ".sys";
    Debug() << "CSMDriverServices::LoadDeviceDriver : driver path = " << path << std::endl;
    const platform::ServiceHandle manager = platform::OpenServiceManager();
    StartDriver(manager, name, path);
    const bool opened = OpenDevice(name);
    if (!opened) {
        *error = platform::LastError();
        Warning() << "CSMDriverServices::LoadDeviceDriver : error = " << std::dec << *error
                  << std::endl;
    }
    platform::CloseServiceHandle(manager);
    return opened;
}

bool CSMDriverServices::StartDriver(platform::ServiceHandle manager, const char* name,
                                    const std::string& path)
{
    platform::ServiceHandle service = platform::OpenService(manager, name);
    if (service == platform::kNoServiceHandle) {
        service = platform::CreateKernelDriverService(manager, name, name, path);
        if (service == platform::kNoServiceHandle) {
            Warning() << "CSMDriverServices::StartDriver : schService == NULL " << std::endl;
            return false;
        }
    } else if (!platform::ChangeKernelDriverServiceConfig(service, path)) {
        Warning() << "CSMDriverServices::StartDriver : ChangeServiceConfig = " << std::dec
                  << platform::LastError() << std::endl;
        platform::CloseServiceHandle(service);
        return false;
    }
    const bool started = platform::StartService(service);
    if (!started) {
        Warning() << "CSMDriverServices::StartDriver : StartService = " << std::dec
                  << platform::LastError() << std::endl;
    }
    platform::CloseServiceHandle(service);
    return started;
}

bool CSMDriverServices::OpenDevice(const char* name)
{
    m_hDevice = platform::OpenDevice(std::string(ll::kDevicePrefix) + name);
    if (m_hDevice == platform::kInvalidDriverHandle) {
        Warning() << "CSMDriverServices::OpenDevice : INVALID_HANDLE_VALUE" << std::endl;
        return false;
    }
    return true;
}

bool CSMDriverServices::StopDriver(platform::ServiceHandle manager, const char* name)
{
    const platform::ServiceHandle service = platform::OpenService(manager, name);
    if (service == platform::kNoServiceHandle) {
        Warning() << "CSMDriverServices::StopDriver : schService == NULL" << std::endl;
        return false;
    }
    bool result = true;
    platform::ServiceState state = platform::ServiceState::Running;
    if (platform::StopService(service, &state)) {
        const std::uint32_t deadline = platform::TickCount() + kStopTimeoutMs;
        while (state != platform::ServiceState::Stopped) {
            if (platform::TickCount() >= deadline) {
                Warning() << "CSMDriverServices::StopDriver : Timeout stopping kernel driver"
                          << std::endl;
                result = false;
                break;
            }
            platform::Sleep(kStopPollMs);
            if (!platform::QueryServiceState(service, &state)) {
                break;
            }
        }
    } else {
        Warning() << "CSMDriverServices::StopDriver : ControlService failed : " << std::dec
                  << platform::LastError() << std::endl;
        result = false;
    }
    if (!platform::DeleteService(service)) {
        Warning() << "CSMDriverServices::StopDriver : DeleteService failed : " << std::dec
                  << platform::LastError() << std::endl;
        result = false;
    }
    platform::CloseServiceHandle(service);
    return result;
}

bool CSMDriverServices::UnloadDeviceDriver(const char* name)
{
    const platform::ServiceHandle manager = platform::OpenServiceManager();
    StopDriver(manager, name);
    platform::CloseServiceHandle(manager);
    return true;
}

bool CSMDriverServices::Send(std::uint32_t function, std::span<const std::uint32_t> request,
                             std::span<std::uint8_t> reply, std::uint32_t expected, char* failure)
{
    std::uint32_t returned = 0;
    if (!platform::IoControl(m_hDevice, ll::CodeOf(function), request.data(),
                             static_cast<std::uint32_t>(request.size_bytes()), reply.data(),
                             static_cast<std::uint32_t>(reply.size()), &returned)) {
        return Failed(failure, kIoctlFailed);
    }
    if (returned != expected) {
        return Failed(failure, kIncorrectSize);
    }
    return true;
}

template <typename T>
bool CSMDriverServices::ReadPort(std::uint16_t port, T* value, char* failure)
{
    const std::array<std::uint32_t, 2> request{port, sizeof(T)};
    std::array<std::uint8_t, 8> reply{};
    if (!Send(ll::kPortRead, request, reply, sizeof(T), failure)) {
        return false;
    }
    std::memcpy(value, reply.data(), sizeof(T));
    return true;
}

template <typename T>
bool CSMDriverServices::WritePort(std::uint16_t port, T value, char* failure)
{
    const std::array<std::uint32_t, 3> request{port, sizeof(T), value};
    return Send(ll::kPortWrite, request, {}, 0, failure);
}

bool CSMDriverServices::ReadPort8(std::uint16_t port, std::uint8_t* value, char* failure)
{
    return ReadPort(port, value, failure);
}

bool CSMDriverServices::ReadPort16(std::uint16_t port, std::uint16_t* value, char* failure)
{
    return ReadPort(port, value, failure);
}

bool CSMDriverServices::ReadPort32(std::uint16_t port, std::uint32_t* value, char* failure)
{
    return ReadPort(port, value, failure);
}

bool CSMDriverServices::WritePort8(std::uint16_t port, std::uint8_t value, char* failure)
{
    return WritePort(port, value, failure);
}

bool CSMDriverServices::WritePort16(std::uint16_t port, std::uint16_t value, char* failure)
{
    return WritePort(port, value, failure);
}

bool CSMDriverServices::WritePort32(std::uint16_t port, std::uint32_t value, char* failure)
{
    return WritePort(port, value, failure);
}

bool CSMDriverServices::ReadPhysical(std::uint32_t address, std::uint8_t size, std::uint32_t* value,
                                     char* failure)
{
    if (g_use64BitRequests) {
        return ReadPhysical64(address, 0, size, value, failure);
    }
    const std::array<std::uint32_t, 2> request{address, size};
    std::array<std::uint8_t, 8> reply{};
    const bool sent = Send(ll::kPhysicalRegisterRead, request, reply, size, failure);
    if (!IsRegisterSize(size)) {
        return Failed(failure, kUnsupportedSize);
    }
    if (sent) {
        *value = 0;
        std::memcpy(value, reply.data(), size);
    }
    return sent;
}

bool CSMDriverServices::ReadPhysical64(std::uint32_t addressLow, std::uint32_t addressHigh,
                                       std::uint8_t size, std::uint32_t* value, char* failure)
{
    const std::array<std::uint32_t, 4> request{addressLow, addressHigh, size, 0};
    std::array<std::uint8_t, 16> reply{};
    const bool sent = Send(ll::kPhysicalRegisterRead, request, reply, size, failure);
    if (!IsRegisterSize(size)) {
        return Failed(failure, kUnsupportedSize);
    }
    if (sent) {
        *value = 0;
        std::memcpy(value, reply.data(), size);
    }
    return sent;
}

bool CSMDriverServices::WritePhysical(std::uint32_t address, std::uint8_t size,
                                      const std::uint32_t* value, char* failure)
{
    if (g_use64BitRequests) {
        return WritePhysical64(address, 0, size, value, failure);
    }
    const std::array<std::uint32_t, 3> request{address, size, *value};
    std::array<std::uint8_t, 12> reply{};
    return Send(ll::kPhysicalRegisterWrite, request, reply, 0, failure);
}

bool CSMDriverServices::WritePhysical64(std::uint32_t addressLow, std::uint32_t addressHigh,
                                        std::uint8_t size, const std::uint32_t* value,
                                        char* failure)
{
    const std::array<std::uint32_t, 6> request{addressLow, addressHigh, size, 0, *value, 0};
    std::array<std::uint8_t, 24> reply{};
    return Send(ll::kPhysicalRegisterWrite, request, reply, 0, failure);
}

template <typename T>
bool CSMDriverServices::ReadPCI(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg, T* value,
                                char* failure)
{
    const std::array<std::uint32_t, 2> request{ConfigWord(bus, devfn, reg), sizeof(T)};
    std::array<std::uint8_t, 8> reply{};
    if (!Send(ll::kConfigRead, request, reply, sizeof(T), failure)) {
        return false;
    }
    std::memcpy(value, reply.data(), sizeof(T));
    return true;
}

template <typename T>
bool CSMDriverServices::WritePCI(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg, T value,
                                 char* failure)
{
    const std::array<std::uint32_t, 3> request{ConfigWord(bus, devfn, reg), sizeof(T), value};
    std::array<std::uint8_t, 12> reply{};
    return Send(ll::kConfigWrite, request, reply, 0, failure);
}

bool CSMDriverServices::ReadPCI8(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg,
                                 std::uint8_t* value, char* failure)
{
    return ReadPCI(bus, devfn, reg, value, failure);
}

bool CSMDriverServices::ReadPCI16(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg,
                                  std::uint16_t* value, char* failure)
{
    return ReadPCI(bus, devfn, reg, value, failure);
}

bool CSMDriverServices::ReadPCI32(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg,
                                  std::uint32_t* value, char* failure)
{
    return ReadPCI(bus, devfn, reg, value, failure);
}

bool CSMDriverServices::WritePCI8(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg,
                                  std::uint8_t value, char* failure)
{
    return WritePCI(bus, devfn, reg, value, failure);
}

bool CSMDriverServices::WritePCI16(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg,
                                   std::uint16_t value, char* failure)
{
    return WritePCI(bus, devfn, reg, value, failure);
}

bool CSMDriverServices::WritePCI32(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg,
                                   std::uint32_t value, char* failure)
{
    return WritePCI(bus, devfn, reg, value, failure);
}

bool CSMDriverServices::ReadBlock(std::uint32_t function, std::uint32_t addressLow,
                                  std::uint32_t addressHigh, bool wide, std::uint32_t length,
                                  std::uint8_t* buffer, char* failure)
{
    const std::span<std::uint8_t> reply(buffer, length);
    if (wide) {
        const std::array<std::uint32_t, 4> request{addressLow, addressHigh, length, 0};
        return Send(function, request, reply, length, failure);
    }
    const std::array<std::uint32_t, 2> request{addressLow, length};
    return Send(function, request, reply, length, failure);
}

bool CSMDriverServices::ReadMemory(std::uint32_t address, std::uint32_t length,
                                   std::uint8_t* buffer, char* failure)
{
    return ReadBlock(ll::kMemoryRead, address, 0, g_use64BitRequests, length, buffer, failure);
}

bool CSMDriverServices::ReadMemory64(std::uint32_t addressLow, std::uint32_t addressHigh,
                                     std::uint32_t length, std::uint8_t* buffer, char* failure)
{
    return ReadBlock(ll::kMemoryRead, addressLow, addressHigh, true, length, buffer, failure);
}

bool CSMDriverServices::WriteMemory(std::uint32_t address, std::uint32_t length,
                                    const std::uint8_t* buffer, char* failure)
{
    if (g_use64BitRequests) {
        return WriteMemory64(address, 0, length, buffer, failure);
    }
    const std::uint64_t source = AddressOf(buffer);
    if (High(source) != 0) {
        return Failed(failure, kAddressTooWide);
    }
    const std::array<std::uint32_t, 3> request{address, length, Low(source)};
    std::array<std::uint8_t, 12> reply{};
    return Send(ll::kMemoryWrite, request, reply, 0, failure);
}

// The data address goes as it is, low dword then high dword: a user address is never
// sign-extended into a kernel one.
bool CSMDriverServices::WriteMemory64(std::uint32_t addressLow, std::uint32_t addressHigh,
                                      std::uint32_t length, const std::uint8_t* buffer,
                                      char* failure)
{
    const std::uint64_t source = AddressOf(buffer);
    const std::array<std::uint32_t, 6> request{addressLow, addressHigh, length,
                                               0,          Low(source), High(source)};
    std::array<std::uint8_t, 24> reply{};
    return Send(ll::kMemoryWrite, request, reply, 0, failure);
}

bool CSMDriverServices::MapMemory(std::uint32_t, std::uint32_t, std::uint32_t*, char* failure)
{
    return Failed(failure, g_use64BitRequests ? kThirtyTwoBitOnly : kAddressTooWide);
}

bool CSMDriverServices::MapMemory64(std::uint32_t addressLow, std::uint32_t addressHigh,
                                    std::uint32_t size, std::uint64_t* processAddress,
                                    char* failure)
{
    const std::array<std::uint32_t, 4> request{addressLow, addressHigh, size, 0};
    std::array<std::uint8_t, 16> reply{};
    if (!Send(ll::kMapMemory, request, reply, 8, failure)) {
        return false;
    }
    *processAddress = WordAt(reply.data(), 0) | (std::uint64_t{WordAt(reply.data(), 1)} << 32);
    return true;
}

bool CSMDriverServices::ReadMSR(std::uint32_t msr, std::uint64_t* value, char* failure)
{
    const std::array<std::uint32_t, 1> request{msr};
    std::array<std::uint8_t, 8> reply{};
    if (!Send(ll::kMsrRead, request, reply, 8, failure)) {
        return false;
    }
    *value = WordAt(reply.data(), 0) | (std::uint64_t{WordAt(reply.data(), 1)} << 32);
    return true;
}

bool CSMDriverServices::WriteMSR(std::uint32_t msr, std::uint32_t low, std::uint32_t high,
                                 char* failure)
{
    const std::array<std::uint32_t, 3> request{msr, low, high};
    std::array<std::uint8_t, 12> reply{};
    return Send(ll::kMsrWrite, request, reply, 0, failure);
}

bool CSMDriverServices::ReadMemoryKVA(std::uint32_t address, std::uint32_t length,
                                      std::uint8_t* buffer, char* failure)
{
    return ReadBlock(ll::kKernelMemoryRead, address, 0, g_use64BitRequests, length, buffer,
                     failure);
}

bool CSMDriverServices::ReadMemoryKVA64(std::uint32_t addressLow, std::uint32_t addressHigh,
                                        std::uint32_t length, std::uint8_t* buffer, char* failure)
{
    return ReadBlock(ll::kKernelMemoryRead, addressLow, addressHigh, true, length, buffer, failure);
}
