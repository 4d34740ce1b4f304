#pragma once

#include "pravik/hwaccess/pci.h"
#include "pravik/hwaccess/tools/tools_access_object.h"

class PCI_win : public PCI {
public:
    PCI_win();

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
    bool readByteEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                    std::uint16_t reg, std::uint8_t* value) override;
    bool writeByteEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                     std::uint16_t reg, std::uint8_t value) override;
    bool readWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                    std::uint16_t reg, std::uint16_t* value) override;
    bool writeWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                     std::uint16_t reg, std::uint16_t value) override;
    bool readDWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                     std::uint16_t reg, std::uint32_t* value) override;
    bool writeDWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                      std::uint16_t reg, std::uint32_t value) override;
    bool isDevicePresent(std::uint8_t bus, std::uint8_t device, std::uint8_t function) override;
    bool isExtendedSpacePresent(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                                std::uint8_t function) override;

private:
    ToolsAccessObject m_access;
};
