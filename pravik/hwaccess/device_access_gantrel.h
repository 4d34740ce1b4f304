#pragma once

#include <cstdint>
#include <vector>

#include "pravik/base/device_access.h"

// The device access object over the hardware service: every operation takes the service at
// the call and forwards to its MMIO, IO, PCI or memory access object.
class CDeviceAccessGantrel : public CDeviceAccess {
public:
    CDeviceAccessGantrel(std::uint32_t registerApertureLow, std::uint32_t registerApertureHigh,
                         std::uint16_t ioBase);

    bool ReadMMReg32(std::uint32_t offset, std::uint32_t* value) override;
    bool WriteMMReg32(std::uint32_t offset, std::uint32_t value) override;
    bool ReadIOReg32(std::uint16_t offset, std::uint32_t* value) override;
    bool ReadIOReg16(std::uint16_t offset, std::uint16_t* value) override;
    bool ReadIOReg8(std::uint16_t offset, std::uint8_t* value) override;
    bool WriteIOReg32(std::uint16_t offset, std::uint32_t value) override;
    bool WriteIOReg16(std::uint16_t offset, std::uint16_t value) override;
    bool WriteIOReg8(std::uint16_t offset, std::uint8_t value) override;
    bool ReadPCIConfig32(std::uint32_t bus, std::uint8_t devfn, std::uint32_t reg,
                         std::uint32_t* value) override;
    bool ReadPCIConfig16(std::uint32_t bus, std::uint8_t devfn, std::uint32_t reg,
                         std::uint16_t* value) override;
    bool ReadPCIConfig8(std::uint32_t bus, std::uint8_t devfn, std::uint32_t reg,
                        std::uint8_t* value) override;
    bool WritePCIConfig32(std::uint32_t bus, std::uint8_t devfn, std::uint32_t reg,
                          std::uint32_t value) override;
    bool WritePCIConfig16(std::uint32_t bus, std::uint8_t devfn, std::uint32_t reg,
                          std::uint16_t value) override;
    bool WritePCIConfig8(std::uint32_t bus, std::uint8_t devfn, std::uint32_t reg,
                         std::uint8_t value) override;
    bool ReadPCIConfigEx32(std::uint32_t bus, std::uint8_t devfn, std::uint32_t reg,
                           std::uint32_t* value) override;
    bool WritePCIConfigEx32(std::uint32_t bus, std::uint8_t devfn, std::uint32_t reg,
                            std::uint32_t value) override;
    bool ReadPhysicalMemory(std::uint32_t addressLow, std::uint32_t addressHigh,
                            std::uint32_t length, std::uint8_t* buffer,
                            std::uint32_t flag) override;
    std::uint32_t MapPhysicalMemory(std::uint32_t addressLow, std::uint32_t addressHigh,
                                    std::uint32_t size, std::uint64_t* mapped) override;
    bool UnmapPhysicalMemory(std::uint32_t handle) override;

private:
    struct PhysicalMapping {
        std::uint32_t handle;
        std::uint64_t address;
        std::uint64_t token;
    };

    std::uint16_t Port(std::uint16_t offset) const;

    std::uint64_t m_RegisterAperture;
    std::uint16_t m_IOBase;
    std::vector<PhysicalMapping> m_Mappings;
    std::uint32_t m_MappingCounter = 0;
};
