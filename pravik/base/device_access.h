#pragma once

#include <cstdint>

// Hardware access of one device: registers in its register aperture, ports relative to its
// I/O base, configuration space of any function and physical memory. devfn is the device
// number times 8 plus the function number.
class CDeviceAccess {
public:
    virtual ~CDeviceAccess() = default;

    virtual bool ReadMMReg32(std::uint32_t offset, std::uint32_t* value) = 0;
    virtual bool WriteMMReg32(std::uint32_t offset, std::uint32_t value) = 0;
    virtual bool ReadIOReg32(std::uint16_t offset, std::uint32_t* value) = 0;
    virtual bool ReadIOReg16(std::uint16_t offset, std::uint16_t* value) = 0;
    virtual bool ReadIOReg8(std::uint16_t offset, std::uint8_t* value) = 0;
    virtual bool WriteIOReg32(std::uint16_t offset, std::uint32_t value) = 0;
    virtual bool WriteIOReg16(std::uint16_t offset, std::uint16_t value) = 0;
    virtual bool WriteIOReg8(std::uint16_t offset, std::uint8_t value) = 0;
    virtual bool ReadPCIConfig32(std::uint32_t bus, std::uint8_t devfn, std::uint32_t reg,
                                 std::uint32_t* value) = 0;
    virtual bool ReadPCIConfig16(std::uint32_t bus, std::uint8_t devfn, std::uint32_t reg,
                                 std::uint16_t* value) = 0;
    virtual bool ReadPCIConfig8(std::uint32_t bus, std::uint8_t devfn, std::uint32_t reg,
                                std::uint8_t* value) = 0;
    virtual bool WritePCIConfig32(std::uint32_t bus, std::uint8_t devfn, std::uint32_t reg,
                                  std::uint32_t value) = 0;
    virtual bool WritePCIConfig16(std::uint32_t bus, std::uint8_t devfn, std::uint32_t reg,
                                  std::uint16_t value) = 0;
    virtual bool WritePCIConfig8(std::uint32_t bus, std::uint8_t devfn, std::uint32_t reg,
                                 std::uint8_t value) = 0;
    virtual bool ReadPCIConfigEx32(std::uint32_t bus, std::uint8_t devfn, std::uint32_t reg,
                                   std::uint32_t* value) = 0;
    virtual bool WritePCIConfigEx32(std::uint32_t bus, std::uint8_t devfn, std::uint32_t reg,
                                    std::uint32_t value) = 0;
    virtual bool ReadPhysicalMemory(std::uint32_t addressLow, std::uint32_t addressHigh,
                                    std::uint32_t length, std::uint8_t* buffer,
                                    std::uint32_t flag) = 0;
    // Returns the mapping handle, 0 when the range cannot be mapped.
    virtual std::uint32_t MapPhysicalMemory(std::uint32_t addressLow, std::uint32_t addressHigh,
                                            std::uint32_t size, std::uint64_t* mapped) = 0;
    virtual bool UnmapPhysicalMemory(std::uint32_t handle) = 0;
};
