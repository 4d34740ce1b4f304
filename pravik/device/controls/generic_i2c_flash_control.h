#pragma once

#include <cstdint>
#include <vector>

#include "pravik/device/controls/device_control.h"

class CI2CControl;

// Programs, erases and dumps a small I2C EEPROM or flash part byte by byte through the
// device's I2C engine, and toggles a GPIO pad. devAddr is the 8-bit address with the read bit
// clear; flags bit 0 selects two-byte memory addresses (else one byte). A range that passes
// the end of the part's address space is refused before anything is sent.
class CGenericI2CFlashControl : public CDeviceControl {
public:
    static constexpr std::uint32_t kTwoByteAddressing = 0x1;
    // The part's write cycle, waited after every byte.
    static constexpr std::uint32_t kByteCycleMicroseconds = 5000;

    // Takes the device's I2C control once; every operation fails when it has none.
    explicit CGenericI2CFlashControl(CGraphicsDevice* device);

    // Writes the file's bytes from start on.
    virtual bool GenericI2CFlash(std::uint32_t line, std::uint8_t devAddr, std::uint32_t start,
                                 const char* fileName, std::uint32_t flags);
    // Writes 0xFF to count bytes from start on.
    virtual bool GenericI2CErase(std::uint32_t line, std::uint8_t devAddr, std::uint32_t start,
                                 std::uint32_t count, std::uint32_t flags);
    // Reads count bytes from start on into the file.
    virtual bool GenericI2CRead(std::uint32_t line, std::uint8_t devAddr, std::uint32_t start,
                                const char* fileName, std::uint32_t count, std::uint32_t flags);
    // Drives GPIO pad (pad mod 32) to the inverse of its present level.
    virtual bool ToggleGPIO(std::uint32_t pad, std::uint32_t ignored);

private:
    // Checks the range and selects the line; false with a log line.
    bool Prepare(const char* caller, std::uint32_t line, std::uint32_t start, std::uint64_t count,
                 std::uint32_t flags);
    // Writes each byte at start, start + 1, ... in one whole transaction, then waits.
    bool WriteBytes(std::uint8_t devAddr, std::uint32_t start, const std::vector<std::uint8_t>& bytes,
                    std::uint32_t flags);
    // The address bytes of a transfer: devAddr, then the memory address in one or two bytes.
    static std::vector<std::uint8_t> Frame(std::uint8_t devAddr, std::uint32_t address,
                                           std::uint32_t flags);

    CI2CControl* m_pI2C;
};
