#pragma once

#include <cstdint>

namespace pravik {

// Configuration-space access by bus, device and function for the PCI device tree.
class CPlatformService {
public:
    // The process-wide service over the hardware service, built on first use.
    static CPlatformService* Instance();

    virtual bool ReadConfig32(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                              std::uint16_t reg, std::uint32_t* value) = 0;
    virtual bool WriteConfig32(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                               std::uint16_t reg, std::uint32_t value) = 0;
    virtual bool ReadConfig16(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                              std::uint16_t reg, std::uint16_t* value) = 0;
    virtual bool WriteConfig16(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                               std::uint16_t reg, std::uint16_t value) = 0;
    virtual bool ReadConfig8(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                             std::uint16_t reg, std::uint8_t* value) = 0;
    virtual bool WriteConfig8(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                              std::uint16_t reg, std::uint8_t value) = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
    virtual ~CPlatformService() = default;
};

}  // namespace pravik
