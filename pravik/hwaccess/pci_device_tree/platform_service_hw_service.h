#pragma once

#include "pravik/hwaccess/pci_device_tree/platform_service.h"

// Configuration access over the hardware service's PCI object: registers below 256 through
// the legacy operations, the others through the extended ones of segment 0.
class CPlatformServiceHWService : public pravik::CPlatformService {
public:
    bool ReadConfig32(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                      std::uint16_t reg, std::uint32_t* value) override;
    bool WriteConfig32(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                       std::uint16_t reg, std::uint32_t value) override;
    bool ReadConfig16(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                      std::uint16_t reg, std::uint16_t* value) override;
    bool WriteConfig16(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                       std::uint16_t reg, std::uint16_t value) override;
    bool ReadConfig8(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                     std::uint16_t reg, std::uint8_t* value) override;
    bool WriteConfig8(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                      std::uint16_t reg, std::uint8_t value) override;
    void Sleep(std::uint32_t milliseconds) override;
};
