#include "pravik/hwaccess/tools/tools_interface.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/platform/byte_fields.h"
#include "pravik/platform/platform_errors.h"
#include "pravik/platform/processor.h"
#include "pravik/platform/tools_protocol.h"

namespace platform = pravik::platform;
namespace tools = pravik::platform::tools;
using platform::Get16;
using platform::Get32;
using platform::Get64;
using platform::Get8;
using platform::Put16;
using platform::Put32;
using platform::Put64;
using platform::Put8;

namespace {

std::uint64_t Combine(std::uint32_t low, std::uint32_t high)
{
    return (std::uint64_t{high} << 32) | low;
}

template <typename T>
T LowBytes(std::uint32_t value)
{
    return static_cast<T>(value);
}

using PortRequest = std::array<std::uint8_t, tools::port::kSize>;
using LegacyConfigRequest = std::array<std::uint8_t, tools::pci::kSize>;
using ExtendedConfigRequest = std::array<std::uint8_t, tools::pciex::kSize>;

PortRequest MakePortRequest(std::uint16_t port, unsigned width)
{
    PortRequest request{};
    Put16(request, tools::port::kPort, port);
    Put16(request, tools::port::kWidth, static_cast<std::uint16_t>(width));
    return request;
}

LegacyConfigRequest MakeConfigRequest(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                                      unsigned width)
{
    LegacyConfigRequest request{};
    Put8(request, tools::pci::kBus, bus);
    Put8(request, tools::pci::kDevice, device);
    Put8(request, tools::pci::kFunction, function);
    Put8(request, tools::pci::kWidth, static_cast<std::uint8_t>(width));
    Put8(request, tools::pci::kRegister, reg);
    return request;
}

ExtendedConfigRequest MakeConfigRequest(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                                        std::uint8_t function, std::uint16_t reg, unsigned width)
{
    ExtendedConfigRequest request{};
    Put8(request, tools::pciex::kSegment, segment);
    Put8(request, tools::pciex::kBus, bus);
    Put8(request, tools::pciex::kDevice, device);
    Put8(request, tools::pciex::kFunction, function);
    Put8(request, tools::pciex::kWidth, static_cast<std::uint8_t>(width));
    Put16(request, tools::pciex::kRegister, reg);
    return request;
}

void SetStatus(RequestStatus* status, std::uint32_t code, std::uint16_t driverStatus, std::uint32_t lastError,
               bool ok)
{
    if (status != nullptr) {
        *status = RequestStatus{code, driverStatus, lastError, static_cast<std::uint8_t>(ok ? 1 : 0)};
    }
}

}  // namespace

ToolsInterface::ToolsInterface() : m_guid(tools::kInterfaceGuid) {}

ToolsInterface::~ToolsInterface() = default;

bool ToolsInterface::IsOpen() const
{
    return m_handle != 0 && m_handle != platform::kInvalidDriverHandle;
}

bool ToolsInterface::FindToolsDeviceInterface(std::string* path) const
{
    return platform::FindDeviceInterface(m_guid, path);
}

bool ToolsInterface::Open(RequestStatus* status)
{
    SetStatus(status, 0, 0, 0, true);
    std::string path;
    platform::DriverHandle handle = platform::kInvalidDriverHandle;
    if (FindToolsDeviceInterface(&path)) {
        handle = platform::OpenDevice(path);
    }
    if (handle == platform::kInvalidDriverHandle) {
        SetStatus(status, 0, 0, platform::LastError(), false);
        return false;
    }
    m_handle = handle;
    return true;
}

bool ToolsInterface::Close()
{
    if (!IsOpen()) {
        return true;
    }
    const bool closed = platform::CloseDevice(m_handle);
    m_handle = platform::kInvalidDriverHandle;
    return closed;
}

template <typename Body>
bool ToolsInterface::WithHandle(RequestStatus* status, Body body)
{
    const bool opened = !IsOpen() && Open(status);
    const bool result = IsOpen() && body();
    if (opened) {
        Close();
    }
    return result;
}

bool ToolsInterface::Issue(std::uint32_t code, std::span<std::uint8_t> buffer, RequestStatus* status)
{
    std::uint32_t returned = 0;
    const bool ok = platform::IoControl(m_handle, code, buffer.data(), static_cast<std::uint32_t>(buffer.size()),
                                        &returned);
    SetStatus(status, code, tools::ReplyStatus(code, buffer), ok ? 0 : platform::LastError(), ok);
    return ok;
}

bool ToolsInterface::Send(std::uint32_t code, std::span<std::uint8_t> buffer, RequestStatus* status)
{
    return WithHandle(status, [&] { return Issue(code, buffer, status); });
}

bool ToolsInterface::IoctlReadMSR(std::uint32_t msr, std::uint32_t* low, std::uint32_t* high, std::uint32_t maskLow,
                                  std::uint32_t maskHigh, RequestStatus* status)
{
    std::array<std::uint8_t, tools::msr::kSize> request{};
    Put32(request, tools::msr::kIndex, msr);
    Put32(request, tools::msr::kMaskLow, maskLow);
    Put32(request, tools::msr::kMaskHigh, maskHigh);
    const bool ok = Send(tools::kReadMsr, request, status);
    *low = ok ? Get32(request, tools::msr::kValueLow) : 0;
    *high = ok ? Get32(request, tools::msr::kValueHigh) : 0;
    return ok;
}

bool ToolsInterface::IoctlWriteMSR(std::uint32_t msr, std::uint32_t low, std::uint32_t high, std::uint32_t maskLow,
                                   std::uint32_t maskHigh, RequestStatus* status)
{
    std::array<std::uint8_t, tools::msr::kSize> request{};
    Put32(request, tools::msr::kIndex, msr);
    Put32(request, tools::msr::kValueLow, low);
    Put32(request, tools::msr::kValueHigh, high);
    Put32(request, tools::msr::kMaskLow, maskLow);
    Put32(request, tools::msr::kMaskHigh, maskHigh);
    return Send(tools::kWriteMsr, request, status);
}

template <typename T>
bool ToolsInterface::ReadPort(std::uint16_t port, T* value, RequestStatus* status)
{
    PortRequest request = MakePortRequest(port, sizeof(T));
    if (!Send(tools::kReadPort, request, status)) {
        return false;
    }
    *value = LowBytes<T>(Get32(request, tools::port::kData));
    return true;
}

template <typename T>
bool ToolsInterface::WritePort(std::uint16_t port, T value, RequestStatus* status)
{
    PortRequest request = MakePortRequest(port, sizeof(T));
    Put32(request, tools::port::kData, value);
    return Send(tools::kWritePort, request, status);
}

bool ToolsInterface::IoctlReadPort8(std::uint16_t port, std::uint8_t* value, RequestStatus* status)
{
    return ReadPort(port, value, status);
}

bool ToolsInterface::IoctlReadPort16(std::uint16_t port, std::uint16_t* value, RequestStatus* status)
{
    return ReadPort(port, value, status);
}

bool ToolsInterface::IoctlReadPort32(std::uint16_t port, std::uint32_t* value, RequestStatus* status)
{
    return ReadPort(port, value, status);
}

bool ToolsInterface::IoctlWritePort8(std::uint16_t port, std::uint8_t value, RequestStatus* status)
{
    return WritePort(port, value, status);
}

bool ToolsInterface::IoctlWritePort16(std::uint16_t port, std::uint16_t value, RequestStatus* status)
{
    return WritePort(port, value, status);
}

bool ToolsInterface::IoctlWritePort32(std::uint16_t port, std::uint32_t value, RequestStatus* status)
{
    return WritePort(port, value, status);
}

// Chunks of at most 256 bytes at addresses 256 apart. A chunk ends the transfer when the call
// fails, when the driver refuses it (its status comes back in the record) or when the driver
// reports another length than the one asked for.
bool ToolsInterface::TransferMemory(std::uint32_t code, std::uint64_t address, std::uint16_t length,
                                    std::uint8_t* destination, const std::uint8_t* source, RequestStatus* status)
{
    return WithHandle(status, [&] {
        SetStatus(status, code, 0, 0, true);
        std::size_t done = 0;
        while (done < length) {
            const auto chunk = static_cast<std::uint16_t>(std::min<std::size_t>(length - done, tools::chunk::kMaxData));
            std::array<std::uint8_t, tools::chunk::kSize> request{};
            Put64(request, tools::chunk::kAddress, address);
            Put16(request, tools::chunk::kLength, chunk);
            if (source != nullptr) {
                std::copy_n(source + done, chunk, request.begin() + tools::chunk::kData);
            }
            if (!Issue(code, request, status)) {
                return false;
            }
            if (tools::ReplyStatus(code, request) != tools::kStatusOk) {
                return true;
            }
            const std::uint16_t reported = Get16(request, tools::chunk::kLength);
            if (reported != chunk) {
                Error() << "ToolsInterface - the driver reported " << std::dec << reported
                        << " bytes for a chunk of " << chunk << " at 0x" << std::hex << address
                        << std::dec << std::endl;
                SetStatus(status, code, 0, platform::kErrorInvalidData, false);
                return false;
            }
            if (destination != nullptr) {
                std::copy_n(request.begin() + tools::chunk::kData, chunk, destination + done);
            }
            done += chunk;
            address += tools::chunk::kMaxData;
        }
        return true;
    });
}

bool ToolsInterface::IoctlReadMemory(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint16_t length,
                                     std::uint8_t* destination, RequestStatus* status)
{
    return TransferMemory(tools::kReadMemory, Combine(addressLow, addressHigh), length, destination, nullptr, status);
}

bool ToolsInterface::IoctlWriteMemory(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint16_t length,
                                      const std::uint8_t* source, RequestStatus* status)
{
    return TransferMemory(tools::kWriteMemory, Combine(addressLow, addressHigh), length, nullptr, source, status);
}

bool ToolsInterface::IoctlSearchMemory(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint32_t rangeLength,
                                       const std::uint8_t* pattern, std::uint32_t patternLength, std::uint32_t step,
                                       std::uint64_t* found, std::uint8_t* out, std::uint32_t outLength,
                                       RequestStatus* status)
{
    *found = 0;
    const std::uint32_t sentPattern = std::min<std::uint32_t>(patternLength, tools::search::kMaxPattern);
    const std::uint32_t returned = std::min<std::uint32_t>(outLength, tools::search::kMaxOut);
    std::vector<std::uint8_t> request(tools::search::kSize, 0);
    Put64(request, tools::search::kStart, Combine(addressLow, addressHigh));
    Put32(request, tools::search::kRange, rangeLength);
    Put32(request, tools::search::kStep, step);
    Put32(request, tools::search::kPatternLength, sentPattern);
    Put32(request, tools::search::kOutLength, returned);
    std::copy_n(pattern, sentPattern, request.begin() + tools::search::kPattern);
    if (!Send(tools::kSearchMemory, request, status)) {
        return false;
    }
    if (tools::ReplyStatus(tools::kSearchMemory, request) == tools::kStatusOk) {
        *found = Get64(request, tools::search::kFound);
        std::copy_n(request.begin() + tools::search::kOut, returned, out);
    }
    return true;
}

template <typename T>
bool ToolsInterface::ReadPCI(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg, T* value,
                             RequestStatus* status)
{
    LegacyConfigRequest request = MakeConfigRequest(bus, device, function, reg, sizeof(T));
    if (!Send(tools::kReadPci, request, status)) {
        return false;
    }
    *value = LowBytes<T>(Get32(request, tools::pci::kData));
    return true;
}

template <typename T>
bool ToolsInterface::WritePCI(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg, T value,
                              RequestStatus* status)
{
    LegacyConfigRequest request = MakeConfigRequest(bus, device, function, reg, sizeof(T));
    Put32(request, tools::pci::kData, value);
    return Send(tools::kWritePci, request, status);
}

template <typename T>
bool ToolsInterface::ReadPCIEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                               std::uint16_t reg, T* value, RequestStatus* status)
{
    ExtendedConfigRequest request = MakeConfigRequest(segment, bus, device, function, reg, sizeof(T));
    if (!Send(tools::kReadPciEx, request, status)) {
        return false;
    }
    *value = LowBytes<T>(Get32(request, tools::pciex::kData));
    return true;
}

template <typename T>
bool ToolsInterface::WritePCIEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                                std::uint16_t reg, T value, RequestStatus* status)
{
    ExtendedConfigRequest request = MakeConfigRequest(segment, bus, device, function, reg, sizeof(T));
    Put32(request, tools::pciex::kData, value);
    return Send(tools::kWritePciEx, request, status);
}

bool ToolsInterface::IoctlReadPCI8(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                                   std::uint8_t* value, RequestStatus* status)
{
    return ReadPCI(bus, device, function, reg, value, status);
}

bool ToolsInterface::IoctlReadPCI16(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                                    std::uint16_t* value, RequestStatus* status)
{
    return ReadPCI(bus, device, function, reg, value, status);
}

bool ToolsInterface::IoctlReadPCI32(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                                    std::uint32_t* value, RequestStatus* status)
{
    return ReadPCI(bus, device, function, reg, value, status);
}

bool ToolsInterface::IoctlWritePCI8(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                                    std::uint8_t value, RequestStatus* status)
{
    return WritePCI(bus, device, function, reg, value, status);
}

bool ToolsInterface::IoctlWritePCI16(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                                     std::uint16_t value, RequestStatus* status)
{
    return WritePCI(bus, device, function, reg, value, status);
}

bool ToolsInterface::IoctlWritePCI32(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                                     std::uint32_t value, RequestStatus* status)
{
    return WritePCI(bus, device, function, reg, value, status);
}

bool ToolsInterface::IoctlReadPCIEx8(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                                     std::uint8_t function, std::uint16_t reg, std::uint8_t* value,
                                     RequestStatus* status)
{
    return ReadPCIEx(segment, bus, device, function, reg, value, status);
}

bool ToolsInterface::IoctlReadPCIEx16(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                                      std::uint8_t function, std::uint16_t reg, std::uint16_t* value,
                                      RequestStatus* status)
{
    return ReadPCIEx(segment, bus, device, function, reg, value, status);
}

bool ToolsInterface::IoctlReadPCIEx32(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                                      std::uint8_t function, std::uint16_t reg, std::uint32_t* value,
                                      RequestStatus* status)
{
    return ReadPCIEx(segment, bus, device, function, reg, value, status);
}

bool ToolsInterface::IoctlWritePCIEx8(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                                      std::uint8_t function, std::uint16_t reg, std::uint8_t value,
                                      RequestStatus* status)
{
    return WritePCIEx(segment, bus, device, function, reg, value, status);
}

bool ToolsInterface::IoctlWritePCIEx16(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                                       std::uint8_t function, std::uint16_t reg, std::uint16_t value,
                                       RequestStatus* status)
{
    return WritePCIEx(segment, bus, device, function, reg, value, status);
}

bool ToolsInterface::IoctlWritePCIEx32(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                                       std::uint8_t function, std::uint16_t reg, std::uint32_t value,
                                       RequestStatus* status)
{
    return WritePCIEx(segment, bus, device, function, reg, value, status);
}

bool ToolsInterface::IoctlMapMemory(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint32_t length,
                                    std::uint8_t flag, MappedRange* range, RequestStatus* status)
{
    std::array<std::uint8_t, tools::map::kSize> request{};
    Put64(request, tools::map::kPhysical, Combine(addressLow, addressHigh));
    Put32(request, tools::map::kLength, length);
    Put8(request, tools::map::kFlag, flag);
    if (!Send(tools::kMapMemory, request, status)) {
        return false;
    }
    *range = MappedRange{Get64(request, tools::map::kPhysical), Get32(request, tools::map::kLength),
                         Get16(request, tools::map::kStatus),   Get64(request, tools::map::kHandle),
                         Get64(request, tools::map::kAddress),  Get8(request, tools::map::kFlag)};
    return true;
}

bool ToolsInterface::IoctlUnmapMemory(const MappedRange& range, RequestStatus* status)
{
    std::array<std::uint8_t, tools::map::kSize> request{};
    Put64(request, tools::map::kPhysical, range.physical);
    Put32(request, tools::map::kLength, range.length);
    Put16(request, tools::map::kStatus, range.status);
    Put64(request, tools::map::kHandle, range.handle);
    Put64(request, tools::map::kAddress, range.address);
    Put8(request, tools::map::kFlag, range.flag);
    return Send(tools::kUnmapMemory, request, status);
}

bool ToolsInterface::IoctlUnmapMemory(std::uint64_t handle, RequestStatus* status)
{
    std::array<std::uint8_t, tools::map::kSize> request{};
    Put64(request, tools::map::kHandle, handle);
    return Send(tools::kUnmapMemory, request, status);
}

std::uint64_t PinThreadToCPU(std::uint64_t mask)
{
    return platform::SetThreadAffinity(mask);
}

bool GetProcessAffinity(std::uint64_t* mask)
{
    *mask = platform::ProcessAffinity();
    return *mask != 0;
}
