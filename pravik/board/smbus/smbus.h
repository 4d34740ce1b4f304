#pragma once

#include <cstdint>

// An SMBus host controller. Addresses are the slave's 8-bit address byte; each operation sets
// bit 0 itself. Every operation is true when its transfer ran to completion without an error
// bit.
class CSMBUS {
public:
    CSMBUS() = default;
    virtual ~CSMBUS() = default;

    CSMBUS(const CSMBUS&) = delete;
    CSMBUS& operator=(const CSMBUS&) = delete;

    virtual bool SingleBlockRead(std::uint8_t command, std::uint8_t* buffer, std::uint8_t address,
                                 std::uint8_t count) = 0;
    virtual bool SingleBlockWrite(std::uint8_t command, const std::uint8_t* buffer,
                                  std::uint8_t address, std::uint8_t count) = 0;
    // Blocks moved in chunks of at most nine bytes, the command moving on with each chunk.
    virtual bool BlockWrite(std::uint8_t command, const std::uint8_t* buffer, std::uint8_t address,
                            std::uint8_t count) = 0;
    virtual bool BlockRead(std::uint8_t command, std::uint8_t* buffer, std::uint8_t address,
                           std::uint8_t count) = 0;
    virtual bool WordDataWrite(std::uint8_t command, std::uint16_t word, std::uint8_t address) = 0;
    virtual bool WordDataRead(std::uint8_t command, std::uint16_t* word, std::uint8_t address) = 0;
    virtual bool ByteDataWrite(std::uint8_t command, std::uint8_t data, std::uint8_t address) = 0;
    virtual bool ByteDataRead(std::uint8_t command, std::uint8_t* data, std::uint8_t address) = 0;
    virtual bool ByteWrite(std::uint8_t data, std::uint8_t address) = 0;
    virtual bool ByteRead(std::uint8_t* data, std::uint8_t address) = 0;
    virtual bool QuickWrite(std::uint8_t address) = 0;
    virtual bool QuickRead(std::uint8_t address) = 0;
    virtual bool SetHostMode(std::uint8_t mode) = 0;
    virtual bool SetTiming(std::uint8_t value) = 0;
    virtual bool GetTiming(std::uint8_t* value) = 0;
};
