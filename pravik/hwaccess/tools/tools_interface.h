#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pravik/platform/driver_channel.h"

// Outcome of one tools-driver request.
struct RequestStatus {
    std::uint32_t code = 0;          // I/O control code (0 when opening the driver failed)
    std::uint16_t driverStatus = 0;  // status field of the reply, 0 where the request has none
    std::uint32_t lastError = 0;     // error of the failing call, 0 on success
    std::uint8_t ok = 0;             // 1 when the I/O control call succeeded
};

// What a map request returned; an unmap can send it back whole.
struct MappedRange {
    std::uint64_t physical = 0;
    std::uint32_t length = 0;
    std::uint16_t status = 0;
    std::uint64_t handle = 0;
    std::uint64_t address = 0;  // mapped address in the process
    std::uint8_t flag = 0;
};

// The channel to the tools driver. Each request opens the driver for its own duration when the
// handle is closed; owners open it once and keep it open. Request functions return true when
// the I/O control call succeeded; the driver's own status comes back in the status record.
class ToolsInterface {
public:
    ToolsInterface();
    // Does not close the handle: the owner calls Close first.
    virtual ~ToolsInterface();

    ToolsInterface(const ToolsInterface&) = delete;
    ToolsInterface& operator=(const ToolsInterface&) = delete;

    bool Open(RequestStatus* status = nullptr);
    bool Close();
    bool IsOpen() const;

    // A failed read yields 0 for both dwords.
    bool IoctlReadMSR(std::uint32_t msr, std::uint32_t* low, std::uint32_t* high, std::uint32_t maskLow,
                      std::uint32_t maskHigh, RequestStatus* status = nullptr);
    bool IoctlWriteMSR(std::uint32_t msr, std::uint32_t low, std::uint32_t high, std::uint32_t maskLow,
                       std::uint32_t maskHigh, RequestStatus* status = nullptr);

    bool IoctlReadPort8(std::uint16_t port, std::uint8_t* value, RequestStatus* status = nullptr);
    bool IoctlReadPort16(std::uint16_t port, std::uint16_t* value, RequestStatus* status = nullptr);
    bool IoctlReadPort32(std::uint16_t port, std::uint32_t* value, RequestStatus* status = nullptr);
    bool IoctlWritePort8(std::uint16_t port, std::uint8_t value, RequestStatus* status = nullptr);
    bool IoctlWritePort16(std::uint16_t port, std::uint16_t value, RequestStatus* status = nullptr);
    bool IoctlWritePort32(std::uint16_t port, std::uint32_t value, RequestStatus* status = nullptr);

    // Transfers in chunks of at most 256 bytes; stops at the first chunk that fails, that the
    // driver refuses or whose reply length differs from the one requested.
    bool IoctlReadMemory(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint16_t length,
                         std::uint8_t* destination, RequestStatus* status = nullptr);
    bool IoctlWriteMemory(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint16_t length,
                          const std::uint8_t* source, RequestStatus* status = nullptr);
    // The pattern is cut to 256 bytes, the returned bytes to 8192.
    bool IoctlSearchMemory(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint32_t rangeLength,
                           const std::uint8_t* pattern, std::uint32_t patternLength, std::uint32_t step,
                           std::uint64_t* found, std::uint8_t* out, std::uint32_t outLength,
                           RequestStatus* status = nullptr);

    bool IoctlReadPCI8(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                       std::uint8_t* value, RequestStatus* status = nullptr);
    bool IoctlReadPCI16(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                        std::uint16_t* value, RequestStatus* status = nullptr);
    bool IoctlReadPCI32(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                        std::uint32_t* value, RequestStatus* status = nullptr);
    bool IoctlWritePCI8(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                        std::uint8_t value, RequestStatus* status = nullptr);
    bool IoctlWritePCI16(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                         std::uint16_t value, RequestStatus* status = nullptr);
    bool IoctlWritePCI32(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                         std::uint32_t value, RequestStatus* status = nullptr);

    bool IoctlReadPCIEx8(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                         std::uint16_t reg, std::uint8_t* value, RequestStatus* status = nullptr);
    bool IoctlReadPCIEx16(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                          std::uint16_t reg, std::uint16_t* value, RequestStatus* status = nullptr);
    bool IoctlReadPCIEx32(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                          std::uint16_t reg, std::uint32_t* value, RequestStatus* status = nullptr);
    bool IoctlWritePCIEx8(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                          std::uint16_t reg, std::uint8_t value, RequestStatus* status = nullptr);
    bool IoctlWritePCIEx16(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                           std::uint16_t reg, std::uint16_t value, RequestStatus* status = nullptr);
    bool IoctlWritePCIEx32(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                           std::uint16_t reg, std::uint32_t value, RequestStatus* status = nullptr);

    // On success the reply (handle, mapped address, flag) is stored in *range.
    bool IoctlMapMemory(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint32_t length,
                        std::uint8_t flag, MappedRange* range, RequestStatus* status = nullptr);
    // Sends the whole map reply back.
    bool IoctlUnmapMemory(const MappedRange& range, RequestStatus* status = nullptr);
    // Sends only the handle.
    bool IoctlUnmapMemory(std::uint64_t handle, RequestStatus* status = nullptr);

private:
    template <typename T>
    bool ReadPort(std::uint16_t port, T* value, RequestStatus* status);
    template <typename T>
    bool WritePort(std::uint16_t port, T value, RequestStatus* status);
    template <typename T>
    bool ReadPCI(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg, T* value,
                 RequestStatus* status);
    template <typename T>
    bool WritePCI(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg, T value,
                  RequestStatus* status);
    template <typename T>
    bool ReadPCIEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                   std::uint16_t reg, T* value, RequestStatus* status);
    template <typename T>
    bool WritePCIEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                    std::uint16_t reg, T value, RequestStatus* status);
    bool TransferMemory(std::uint32_t code, std::uint64_t address, std::uint16_t length, std::uint8_t* destination,
                        const std::uint8_t* source, RequestStatus* status);

    // Runs the body with the handle open, opening it for the call when it is closed.
    template <typename Body>
    bool WithHandle(RequestStatus* status, Body body);
    // One I/O control on the open handle; fills the status record.
    bool Issue(std::uint32_t code, std::span<std::uint8_t> buffer, RequestStatus* status);
    bool Send(std::uint32_t code, std::span<std::uint8_t> buffer, RequestStatus* status);
    bool FindToolsDeviceInterface(std::string* path) const;

    pravik::platform::DriverHandle m_handle = pravik::platform::kInvalidDriverHandle;
    pravik::platform::Guid m_guid;
};

// Affinity of the calling thread; returns the previous mask (0 when the mask was refused).
std::uint64_t PinThreadToCPU(std::uint64_t mask);
// The affinity mask of the process.
bool GetProcessAffinity(std::uint64_t* mask);
