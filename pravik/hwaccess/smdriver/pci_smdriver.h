#pragma once

#include "pravik/hwaccess/pci.h"

class CSMDriverServices;

// Configuration space over the low-level driver: registers 0-255 only. Extended registers read
// all ones and fail, and writes to them send nothing.
class PCI_smdriver : public PCI {
public:
    explicit PCI_smdriver(CSMDriverServices* services);

    bool readByte(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                  std::uint8_t* value) override;
    bool writeByte(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                   std::uint8_t value) override;
    bool readWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                  std::uint16_t* value) override;
    bool writeWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                   std::uint16_t value) override;
    bool readDWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                   std::uint32_t* value) override;
    bool writeDWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                    std::uint32_t value) override;
    bool readByteEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                    std::uint8_t function, std::uint16_t reg, std::uint8_t* value) override;
    bool writeByteEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                     std::uint8_t function, std::uint16_t reg, std::uint8_t value) override;
    bool readWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                    std::uint8_t function, std::uint16_t reg, std::uint16_t* value) override;
    bool writeWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                     std::uint8_t function, std::uint16_t reg, std::uint16_t value) override;
    bool readDWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                     std::uint8_t function, std::uint16_t reg, std::uint32_t* value) override;
    bool writeDWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                      std::uint8_t function, std::uint16_t reg, std::uint32_t value) override;
    // The result of a byte read of register 0.
    bool isDevicePresent(std::uint8_t bus, std::uint8_t device, std::uint8_t function) override;
    bool isExtendedSpacePresent(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                                std::uint8_t function) override;

private:
    template <typename T>
    bool ReadExtended(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                      std::uint16_t reg, T* value);
    template <typename T>
    bool WriteExtended(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                       std::uint16_t reg, T value);

    CSMDriverServices* m_pServices;
};
