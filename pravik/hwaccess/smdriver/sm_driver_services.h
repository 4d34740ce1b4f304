#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pravik/platform/driver_channel.h"
#include "pravik/platform/service_control.h"

// The low-level kernel driver as a service of the system: installed or updated, started and
// opened by LoadDeviceDriver, stopped and removed by UnloadDeviceDriver, and one method per
// driver request. Each request method writes a failure text (at most kFailureTextSize bytes with
// its terminator) into its last argument and returns whether the request succeeded: the I/O
// control went through and the driver returned exactly the expected number of bytes.
class CSMDriverServices {
public:
    static constexpr std::size_t kFailureTextSize = 48;

    // The three builds of the driver; the service, device and ".sys" file carry the name.
    static constexpr const char* kStandardDriverName = "smdriver";
    static constexpr const char* kX64DriverName = "smdrvx64";
    static constexpr const char* kIA64DriverName = "smdrvi64";

    // An empty directory means the directory of the process's executable file.
    explicit CSMDriverServices(std::string driverDirectory);
    virtual ~CSMDriverServices();

    CSMDriverServices(const CSMDriverServices&) = delete;
    CSMDriverServices& operator=(const CSMDriverServices&) = delete;

    // Process-wide: whether the driver of the last load attempt takes the 64-bit layout, and its
    // name.
    static bool Uses64BitRequests();
    static const std::string& DriverName();

    bool LoadDeviceDriver(const char* name, std::uint32_t* error);
    bool StartDriver(pravik::platform::ServiceHandle manager, const char* name,
                     const std::string& path);
    bool OpenDevice(const char* name);
    bool StopDriver(pravik::platform::ServiceHandle manager, const char* name);
    // Always true.
    bool UnloadDeviceDriver(const char* name);

    bool ReadPort8(std::uint16_t port, std::uint8_t* value, char* failure);
    bool ReadPort16(std::uint16_t port, std::uint16_t* value, char* failure);
    bool ReadPort32(std::uint16_t port, std::uint32_t* value, char* failure);
    bool WritePort8(std::uint16_t port, std::uint8_t value, char* failure);
    bool WritePort16(std::uint16_t port, std::uint16_t value, char* failure);
    bool WritePort32(std::uint16_t port, std::uint32_t value, char* failure);

    bool ReadPhysical(std::uint32_t address, std::uint8_t size, std::uint32_t* value,
                      char* failure);
    bool ReadPhysical64(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint8_t size,
                        std::uint32_t* value, char* failure);
    bool WritePhysical(std::uint32_t address, std::uint8_t size, const std::uint32_t* value,
                       char* failure);
    bool WritePhysical64(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint8_t size,
                         const std::uint32_t* value, char* failure);

    bool ReadPCI8(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg, std::uint8_t* value,
                  char* failure);
    bool ReadPCI16(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg, std::uint16_t* value,
                   char* failure);
    bool ReadPCI32(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg, std::uint32_t* value,
                   char* failure);
    bool WritePCI8(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg, std::uint8_t value,
                   char* failure);
    bool WritePCI16(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg, std::uint16_t value,
                    char* failure);
    bool WritePCI32(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg, std::uint32_t value,
                    char* failure);

    bool ReadMemory(std::uint32_t address, std::uint32_t length, std::uint8_t* buffer,
                    char* failure);
    bool ReadMemory64(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint32_t length,
                      std::uint8_t* buffer, char* failure);
    // The driver takes the data from this process at the buffer's address; the 32-bit layout
    // cannot name an address above 4 GB, so such a write is refused without a request.
    bool WriteMemory(std::uint32_t address, std::uint32_t length, const std::uint8_t* buffer,
                     char* failure);
    bool WriteMemory64(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint32_t length,
                       const std::uint8_t* buffer, char* failure);

    // A 32-bit process address cannot address this process, so the 32-bit form sends nothing.
    bool MapMemory(std::uint32_t address, std::uint32_t size, std::uint32_t* processAddress,
                   char* failure);
    bool MapMemory64(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint32_t size,
                     std::uint64_t* processAddress, char* failure);

    bool ReadMSR(std::uint32_t msr, std::uint64_t* value, char* failure);
    bool WriteMSR(std::uint32_t msr, std::uint32_t low, std::uint32_t high, char* failure);

    bool ReadMemoryKVA(std::uint32_t address, std::uint32_t length, std::uint8_t* buffer,
                       char* failure);
    bool ReadMemoryKVA64(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint32_t length,
                         std::uint8_t* buffer, char* failure);

private:
    template <typename T>
    bool ReadPort(std::uint16_t port, T* value, char* failure);
    template <typename T>
    bool WritePort(std::uint16_t port, T value, char* failure);
    template <typename T>
    bool ReadPCI(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg, T* value, char* failure);
    template <typename T>
    bool WritePCI(std::uint8_t bus, std::uint8_t devfn, std::uint8_t reg, T value, char* failure);
    bool ReadBlock(std::uint32_t function, std::uint32_t addressLow, std::uint32_t addressHigh,
                   bool wide, std::uint32_t length, std::uint8_t* buffer, char* failure);
    // One request: the I/O control and the check of the returned byte count.
    bool Send(std::uint32_t function, std::span<const std::uint32_t> request,
              std::span<std::uint8_t> reply, std::uint32_t expected, char* failure);

    pravik::platform::DriverHandle m_hDevice = pravik::platform::kInvalidDriverHandle;
    std::string m_DriverDirectory;
};
