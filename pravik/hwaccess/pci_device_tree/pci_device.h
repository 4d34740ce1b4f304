#pragma once

#include <cstdint>
#include <string>

#include "pravik/hwaccess/pci_device_tree/pci_device_node.h"

namespace pravik {

// One PCI function; its configuration accessors read the live configuration space. A read
// that fails gives all ones, as an absent function does.
class CPCIDevice : public CPCIDeviceNode {
public:
    CPCIDevice(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
               std::string typeName = "GENERIC_PCI_DEVICE");
    ~CPCIDevice() override = default;

    virtual std::uint64_t ReadConfig64(std::uint16_t reg);
    virtual void WriteConfig64(std::uint16_t reg, std::uint32_t low, std::uint32_t high);
    virtual std::uint32_t ReadConfig32(std::uint16_t reg);
    virtual void WriteConfig32(std::uint16_t reg, std::uint32_t value);
    virtual std::uint16_t ReadConfig16(std::uint16_t reg);
    virtual void WriteConfig16(std::uint16_t reg, std::uint16_t value);
    virtual std::uint8_t ReadConfig8(std::uint16_t reg);
    virtual void WriteConfig8(std::uint16_t reg, std::uint8_t value);
    // Bit 7 of the header type.
    virtual bool IsMultiFunction();
    virtual bool query() { return false; }

    std::uint16_t GetVendorID() { return static_cast<std::uint16_t>(ReadConfig32(0x00)); }
    std::uint16_t GetDeviceID() { return static_cast<std::uint16_t>(ReadConfig32(0x00) >> 16); }
    std::uint8_t GetBaseClass() { return static_cast<std::uint8_t>(ReadConfig32(0x08) >> 24); }
    std::uint8_t GetSubClass() { return static_cast<std::uint8_t>(ReadConfig32(0x08) >> 16); }
    std::uint8_t GetProgIF() { return static_cast<std::uint8_t>(ReadConfig32(0x08) >> 8); }
    std::uint8_t GetHeaderType() { return (ReadConfig32(0x0C) >> 16) & 0x7F; }

    std::uint8_t GetBusNumber() const { return m_Bus; }
    std::uint8_t GetDeviceNumber() const { return m_Device; }
    std::uint8_t GetFunctionNumber() const { return m_Function; }
    const std::string& GetTypeName() const { return m_TypeName; }

    CPCIDevice* GetNextFunction() const { return m_pNextFunction; }
    void SetNextFunction(CPCIDevice* next) { m_pNextFunction = next; }

private:
    std::uint8_t m_Bus;
    std::uint8_t m_Device;
    std::uint8_t m_Function;
    CPCIDevice* m_pNextFunction = nullptr;
    std::string m_TypeName;
};

}  // namespace pravik
