#pragma once

#include <memory>

#include "pravik/hwaccess/pci.h"
#include "pravik/hwaccess/pci_ext/pci_ext_helper.h"
#include "pravik/hwaccess/tools/tools_access_object.h"

// Configuration space over the tools driver. Built with the extended-configuration helper, its
// dword accesses from register 256 on go processor by processor through the helper's method
// (the memory-mapped window or the extended ports) when one could be set up.
class PCI_win : public PCI {
public:
    explicit PCI_win(bool withExtendedHelper = false);
    ~PCI_win() override;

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
    std::unique_ptr<SystemAccessor> m_pSystemAccessor;
    std::unique_ptr<PCIExtHelper> m_pExtHelper;
};
