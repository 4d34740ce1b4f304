#pragma once

#include <cstdint>
#include <string>

// The channel to a kernel driver: find its device interface, open it, send I/O controls with one
// buffer in both directions, close it.
namespace pravik::platform {

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};

    friend bool operator==(const Guid&, const Guid&) = default;
};

using DriverHandle = std::intptr_t;
constexpr DriverHandle kInvalidDriverHandle = -1;

// Path of the first present device interface of the class; false (LastError set) when none.
bool FindDeviceInterface(const Guid& interfaceClass, std::string* path);
// kInvalidDriverHandle (LastError set) when the device cannot be opened.
DriverHandle OpenDevice(const std::string& path);
// The driver reads the request from buffer and writes its reply over it; false (LastError set)
// when the call fails, in which case the buffer is left as it was.
bool IoControl(DriverHandle handle, std::uint32_t code, void* buffer, std::uint32_t size,
               std::uint32_t* returned);
// The same with the request and the reply in buffers of their own (the low-level driver's
// form); *returned is the number of reply bytes the driver reports.
bool IoControl(DriverHandle handle, std::uint32_t code, const void* request,
               std::uint32_t requestSize, void* reply, std::uint32_t replySize,
               std::uint32_t* returned);
bool CloseDevice(DriverHandle handle);
// Why the system offers no drivers at all (a machine file that cannot be used), for the
// caller's error text; empty when it offers them.
std::string DriversUnavailable();

// Error of the calling thread's last failed platform call.
std::uint32_t LastError();
void SetLastError(std::uint32_t error);

}  // namespace pravik::platform
