#pragma once

#include <cstdint>

#include "pravik/hwaccess/processor_record.h"

// Physical memory: read, write and pattern search. Addresses are passed high dword first.
class memory {
public:
    virtual ~memory() = default;
    virtual void setCPU(const ProcessorRecord* processor) = 0;
    virtual bool read(std::uint32_t high, std::uint32_t low, std::uint8_t* buffer, std::uint32_t length,
                      bool noPin) = 0;
    virtual bool write(std::uint32_t high, std::uint32_t low, const std::uint8_t* buffer, std::uint32_t length,
                       bool noPin) = 0;
    // Searches rangeLength bytes from start, every step bytes, for the pattern; on success *found
    // receives the low dword of the address and out the outLength bytes from there.
    virtual bool searchMemory(std::int32_t start, std::uint32_t rangeLength, const std::uint8_t* pattern,
                              std::uint32_t patternLength, std::uint32_t step, std::uint8_t* out,
                              std::uint32_t outLength, std::uint32_t* found, bool noPin) = 0;
};
