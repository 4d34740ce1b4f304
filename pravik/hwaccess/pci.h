#pragma once

#include <cstdint>

// PCI configuration space. Legacy registers are bytes 0-255; the Ex forms reach the extended
// space (registers up to 4095) of a segment. Not bound to a processor.
class PCI {
public:
    virtual ~PCI() = default;
    virtual bool read(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                      std::uint32_t* value)
    {
        return readDWord(bus, device, function, reg, value);
    }
    virtual bool write(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                       std::uint32_t value)
    {
        return writeDWord(bus, device, function, reg, value);
    }
    virtual bool readByte(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                          std::uint8_t* value) = 0;
    virtual bool writeByte(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                           std::uint8_t value) = 0;
    virtual bool readWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                          std::uint16_t* value) = 0;
    virtual bool writeWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                           std::uint16_t value) = 0;
    virtual bool readDWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                           std::uint32_t* value) = 0;
    virtual bool writeDWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                            std::uint32_t value) = 0;
    virtual bool readByteEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                            std::uint16_t reg, std::uint8_t* value) = 0;
    virtual bool writeByteEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                             std::uint16_t reg, std::uint8_t value) = 0;
    virtual bool readWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                            std::uint16_t reg, std::uint16_t* value) = 0;
    virtual bool writeWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                             std::uint16_t reg, std::uint16_t value) = 0;
    virtual bool readDWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                             std::uint16_t reg, std::uint32_t* value) = 0;
    virtual bool writeDWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                              std::uint16_t reg, std::uint32_t value) = 0;
    virtual bool isDevicePresent(std::uint8_t bus, std::uint8_t device, std::uint8_t function) = 0;
    virtual bool isExtendedSpacePresent(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                                        std::uint8_t function) = 0;
};
