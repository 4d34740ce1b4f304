#pragma once

#include <cstdint>

#include "pravik/hwaccess/processor_record.h"

// Port I/O (16-bit port numbers). noPin false pins the calling thread to the object's processor.
class IO {
public:
    virtual ~IO() = default;
    virtual void setCPU(const ProcessorRecord* processor) = 0;
    virtual bool read(std::uint16_t port, std::uint32_t* value) { return readDWord(port, value, true); }
    virtual bool write(std::uint16_t port, std::uint32_t value) { return writeDWord(port, value, true); }
    virtual bool readByte(std::uint16_t port, std::uint8_t* value, bool noPin) = 0;
    virtual bool writeByte(std::uint16_t port, std::uint8_t value, bool noPin) = 0;
    virtual bool readWord(std::uint16_t port, std::uint16_t* value, bool noPin) = 0;
    virtual bool writeWord(std::uint16_t port, std::uint16_t value, bool noPin) = 0;
    virtual bool readDWord(std::uint16_t port, std::uint32_t* value, bool noPin) = 0;
    virtual bool writeDWord(std::uint16_t port, std::uint32_t value, bool noPin) = 0;
};
